# The transforms' sources, one file per instruction set; both the main build
# and the Wine test build take them through cmake/core.cmake.
set(KWIRLAX_TRANSFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/transform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu_features.cpp
  ${CMAKE_CURRENT_LIST_DIR}/characters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_page_writers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grapheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grapheme_writers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/leet_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shared_splats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scalar/kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scalar/pairs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sse2/kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ssse3/kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/avx2/kernels.cpp)
# The size of a whole leet text, which only the tests, the fuzzer and the
# benchmarks ask: a library of its own, which the DLL does not link.
set(KWIRLAX_LEET_SIZE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/leet_size.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sse2/leet_size.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ssse3/leet_size.cpp)
# The AVX2 block loops, a few instructions each, start a 64-byte line of
# code: placed across two lines by the linker, the same loop of backwards
# took 1.6x as long on 4 KiB. (The SSE2 and SSSE3 loops, longer, gained
# nothing from it, and SSE2 backwards lost.)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/avx2/kernels.cpp
  PROPERTIES COMPILE_OPTIONS -falign-loops=64)
# What a code page is and where its texts are cut, and reading the system's:
# small rather than fast, so that the DLL keeps within its budget.
# The writers' loops character by character too, and those of a double-byte
# code page byte by byte (the vector paths' tails): unrolled, they would not
# fit, and rolled they keep within the bounds of bench/README.md.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/characters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_page_writers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grapheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grapheme_writers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scalar/pairs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../runtime/system_code_page.cpp
  PROPERTIES COMPILE_OPTIONS $<IF:$<CXX_COMPILER_ID:Clang>,-Oz,-Os>)
# The leet tables that a process fills (transform/leet_tables.cpp): built
# small, as it runs once, and without a section of their own, in which GCC's
# Windows target would place zeroed data among the file's initialised data.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/leet_tables.cpp
  PROPERTIES COMPILE_OPTIONS "$<IF:$<CXX_COMPILER_ID:Clang>,-Oz,-Os>;-fno-data-sections")
