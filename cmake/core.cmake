# The pure core and the settings it is built with; shared by the main build
# and the Wine test build. KWIRLAX_SOURCE_DIR is the repository's top.
set(KWIRLAX_SITE_URL "http://zappler.example" CACHE STRING "The maker's web address, ending the toasts and the help")
set(KWIRLAX_SITE_DOMAIN "zappler.example" CACHE STRING "The maker's web domain, in the help box")
set(KWIRLAX_RESULT_CAPACITY 4096 CACHE STRING "Bytes of the host's result buffer, NUL included")
# Off leaves only the byte-by-byte paths, which processors without SSE2 take.
option(KWIRLAX_VECTOR_PATHS
  "Use the SSE2, SSSE3 and AVX2 paths of the transforms where the processor has them" ON)
set(KWIRLAX_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "The googletest sources the tests build with")

# Every target of ours, and the test framework, in C++17, whatever the
# compiler's default (GCC 12's is C++17, Clang 14's C++14).
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)

# The settings above, which the Wine test build, a project of its own, takes
# from the main build: a setting named in this list reaches both.
set(KWIRLAX_SHARED_SETTINGS
  KWIRLAX_SITE_URL KWIRLAX_SITE_DOMAIN KWIRLAX_RESULT_CAPACITY KWIRLAX_VECTOR_PATHS KWIRLAX_GOOGLETEST_DIR)

# The DLL's file name, written here alone: the DLL's target, its version
# resource, the host interface, the release's list and scripts/check-reproducible
# all take it from this variable.
set(KWIRLAX_PLUGIN_FILE_NAME "KwIrLaX plugin.dll")
get_filename_component(KWIRLAX_PLUGIN_NAME "${KWIRLAX_PLUGIN_FILE_NAME}" NAME_WLE)

configure_file(${KWIRLAX_SOURCE_DIR}/plugin/settings.h.in
  ${PROJECT_BINARY_DIR}/generated/plugin/settings.h @ONLY)

# The host interface (host_api/), which the plug-in, the host and the tests share.
configure_file(${KWIRLAX_SOURCE_DIR}/host_api/build_settings.h.in
  ${PROJECT_BINARY_DIR}/generated/host_api/build_settings.h @ONLY)
add_library(kwirlax_host_api INTERFACE)
target_include_directories(kwirlax_host_api INTERFACE
  ${KWIRLAX_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# Our own code: warnings are errors. Third-party code keeps its own flags.
add_library(kwirlax_warnings INTERFACE)
target_compile_options(kwirlax_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)

# Transforms, record filling, command decisions, published texts.
include(${KWIRLAX_SOURCE_DIR}/transform/sources.cmake)
add_library(kwirlax_core STATIC
  ${KWIRLAX_TRANSFORM_SOURCES}
  ${KWIRLAX_SOURCE_DIR}/toast/toast_record.cpp
  ${KWIRLAX_SOURCE_DIR}/plugin/command.cpp
  ${KWIRLAX_SOURCE_DIR}/plugin/published.cpp)
target_include_directories(kwirlax_core PUBLIC ${KWIRLAX_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(kwirlax_core PUBLIC kwirlax_host_api PRIVATE kwirlax_warnings)
# Each program that links the core fills the leet tables at its start
# (transform/leet_tables_at_start.cpp); a DLL fills them from its entry point.
target_sources(kwirlax_core INTERFACE
  $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${KWIRLAX_SOURCE_DIR}/transform/leet_tables_at_start.cpp>)
if(NOT KWIRLAX_VECTOR_PATHS)
  # Public: the tests check that a build with vector paths takes them.
  target_compile_definitions(kwirlax_core PUBLIC KWIRLAX_NO_VECTOR_PATHS)
endif()
# What the tests, the fuzzer and the benchmarks link beside the core.
add_library(kwirlax_leet_size STATIC ${KWIRLAX_LEET_SIZE_SOURCES})
target_link_libraries(kwirlax_leet_size PUBLIC kwirlax_core PRIVATE kwirlax_warnings)

# Run-time libraries linked in, so that programs import system DLLs only.
set(KWIRLAX_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

if(WIN32)
  # How the code of the DLL is built, which links no run-time of the
  # toolchain's (kwirlax_harden): no exceptions and no RTTI, which would need
  # the C++ run-time, no unwind tables, which nothing would read, and no
  # compiler's name in each object.
  add_library(kwirlax_no_runtime INTERFACE)
  target_compile_options(kwirlax_no_runtime INTERFACE
    -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-ident)
  target_link_libraries(kwirlax_core PRIVATE kwirlax_no_runtime)
  # No padding after jumps (loops keep theirs): the DLL keeps within its
  # budget, and no kernel's time moved by it.
  target_compile_options(kwirlax_core PRIVATE $<$<CXX_COMPILER_ID:GNU>:-falign-jumps=1>
    $<$<CXX_COMPILER_ID:Clang>:-fno-unroll-loops> -ffunction-sections -fdata-sections)

  # The stack protector, with the guard and its failure path of our own
  # (runtime/stack_guard.cpp) in place of the compiler's support, which
  # would import ADVAPI32.
  add_library(kwirlax_stack_guard STATIC ${KWIRLAX_SOURCE_DIR}/runtime/stack_guard.cpp)
  target_include_directories(kwirlax_stack_guard PUBLIC ${KWIRLAX_SOURCE_DIR})
  target_link_libraries(kwirlax_stack_guard PRIVATE kwirlax_warnings kwirlax_no_runtime)
  add_library(kwirlax_stack_protector INTERFACE)
  target_compile_options(kwirlax_stack_protector INTERFACE -fstack-protector-strong)
  target_link_libraries(kwirlax_stack_protector INTERFACE kwirlax_stack_guard)
  target_link_libraries(kwirlax_core PRIVATE kwirlax_stack_protector)
endif()

# Hardens a Windows image of ours, a DLL or a console program:
# - the stack protector, the guard seeded by the image's own entry point
#   (runtime/dll_entry.cpp, runtime/program_entry.cpp) before anything else
#   of it runs;
# - the NO_SEH flag: none of our code nor its run-time registers an exception
#   handler on the stack (they unwind with DWARF tables), so the system is
#   told to run no handler inside the image, whatever an overwritten
#   exception record points at.
# A DLL also carries no run-time of the toolchain's: no C++ run-time, no
# libgcc and no MinGW-w64 start-up or C run-time. Its entry point of our own
# calls DllMain, the compiler's calls of memcpy and the like go to
# runtime/memory_functions.cpp, and it imports KERNEL32 and USER32 alone.
# Its linker map, beside it as <target>.map, tells the Wine tests where the
# guard and each object's code lie, and which objects it holds.
function(kwirlax_harden target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(memory_functions ${KWIRLAX_SOURCE_DIR}/runtime/memory_functions.cpp)
    target_sources(${target} PRIVATE ${KWIRLAX_SOURCE_DIR}/runtime/dll_entry.cpp
      ${memory_functions})
    # (GCC's flag; Clang's -ffreestanding alone keeps loops from becoming such calls.)
    set_source_files_properties(${memory_functions} PROPERTIES
      COMPILE_OPTIONS "-ffreestanding;$<$<CXX_COMPILER_ID:GNU>:-fno-tree-loop-distribute-patterns>")
    target_link_libraries(${target} PRIVATE kwirlax_no_runtime kernel32 user32)
    # Each function and datum in a section of its own, and those that nothing
    # of the DLL reaches left out: the core's writers for tests and
    # benchmarks alone stay out of it.
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
    target_link_options(${target} PRIVATE -nostdlib -Wl,--gc-sections)
    set(entry _KwirlaxDllEntry@12)
  else()
    target_sources(${target} PRIVATE ${KWIRLAX_SOURCE_DIR}/runtime/program_entry.cpp)
    set(entry _KwirlaxProgramEntry)
  endif()
  target_link_libraries(${target} PRIVATE kwirlax_stack_protector)
  target_link_options(${target} PRIVATE -Wl,--no-seh -Wl,-e,${entry}
    -Wl,-Map=$<TARGET_FILE_DIR:${target}>/${target}.map)
endfunction()

# The Wine tests' turns on the screen, and the check of the prefix after them.
include(${CMAKE_CURRENT_LIST_DIR}/wine-turns.cmake)
