# Cross-build for 32-bit Windows with Debian's MinGW-w64 toolchain, in the
# thread model that KWIRLAX_MINGW_THREADS names (win32 or posix), compiled
# by the compiler that KWIRLAX_MINGW_COMPILER names (gcc or clang).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

if(KWIRLAX_MINGW_COMPILER STREQUAL "clang")
  # Clang for the same target, with MinGW-w64's headers and libraries and
  # GNU binutils (ld, ar, windres). The sysroot keeps the build machine's own
  # headers and libraries out.
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET i686-w64-mingw32)
  set(CMAKE_CXX_COMPILER_TARGET i686-w64-mingw32)
  set(CMAKE_SYSROOT /usr/i686-w64-mingw32)
  set(CMAKE_AR i686-w64-mingw32-ar)
  set(CMAKE_RANLIB i686-w64-mingw32-ranlib)
  # GCC's C++ library and its support libraries, of the same thread model,
  # which Clang does not find in Debian's versioned folder (12-posix, ...):
  # their headers, and the folder of libgcc, libstdc++ and of GCC's crtbegin.o,
  # which registers each image's DWARF unwind tables for its exceptions.
  execute_process(COMMAND i686-w64-mingw32-gcc-${KWIRLAX_MINGW_THREADS} -print-libgcc-file-name
    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(gcc_dir ${libgcc} DIRECTORY)
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${gcc_dir}/include/c++ ${gcc_dir}/include/c++/i686-w64-mingw32 ${gcc_dir}/include/c++/backward)
  set(link_flags "-B${gcc_dir} -L${gcc_dir}")
  if(KWIRLAX_MINGW_THREADS STREQUAL "posix")
    # What the posix driver of GCC adds: the pthread library.
    string(APPEND link_flags " -pthread")
  endif()
  foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "${link_flags}")
  endforeach()
else()
  set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${KWIRLAX_MINGW_THREADS})
  set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${KWIRLAX_MINGW_THREADS})
endif()
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Windows programs run under Wine, in a prefix of our own with no display.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
