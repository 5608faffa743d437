# The build of cmake/mingw-i686.cmake, compiled by Clang: the plug-in and the
# stand-in host in the Win32 thread model, the Wine tests in the posix one.
set(KWIRLAX_MINGW_THREADS win32)
set(KWIRLAX_MINGW_COMPILER clang)
set(KWIRLAX_POSIX_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_DIR}/mingw-i686-clang-posix.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake)
