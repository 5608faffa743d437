# The plug-in and the stand-in host: Win32 threads. The posix model's static
# thread library keeps memory of every load of the DLL that it never returns.
# The Wine tests, a build of their own, take the posix model's toolchain file.
set(KWIRLAX_MINGW_THREADS win32)
set(KWIRLAX_MINGW_COMPILER gcc)
set(KWIRLAX_POSIX_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_DIR}/mingw-i686-posix.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake)
