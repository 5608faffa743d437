# The plug-in and the stand-in host: Win32 threads. The posix model's static
# thread library keeps memory of every load of the DLL that it never returns.
set(KWIRLAX_MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686-common.cmake)
