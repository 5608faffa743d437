# Outputs that depend on nothing but the sources: no build folder in the
# object files, and no link time in the PE headers. With the time stamp at
# zero the header checksum, which covers it, is fixed as well.
# __DATE__ and __TIME__ would date the build: a warning, so an error here.
add_compile_options(
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
  -ffile-prefix-map=${PROJECT_BINARY_DIR}/=
  -Wdate-time)
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
