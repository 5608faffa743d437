# The Wine test programs compiled by Clang: the test framework needs
# std::thread and std::mutex.
set(KWIRLAX_MINGW_THREADS posix)
set(KWIRLAX_MINGW_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake)
