# The release zip: the DLL, the user's README.txt, the change log and the
# checksums of the three. `cmake --workflow --preset release` builds it into
# dist/ and tests what it unpacks to.
#
# CPack stages the files; packaging/make-zip.cmake, run by CPack's External
# generator, writes the zip itself, because the ZIP generator records the
# packager's user and group ids: two people would get two different zips.
set(KWIRLAX_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Where the release zip is written")
set(KWIRLAX_RELEASE_NAME KwIrLaX-plugin-${PROJECT_VERSION}-win32)

# Notepad reads it: CRLF line ends, whatever the checkout's.
configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt
  ${PROJECT_BINARY_DIR}/release/README.txt @ONLY NEWLINE_STYLE CRLF)

install(FILES $<TARGET_FILE:kwirlax_plugin> ${PROJECT_BINARY_DIR}/release/README.txt
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION .)

set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/make-zip.cmake)
set(CPACK_PACKAGE_NAME KwIrLaX-plugin)
set(CPACK_PACKAGE_FILE_NAME ${KWIRLAX_RELEASE_NAME})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Read by make-zip.cmake: the zip's entries in their order, where it goes,
# and the repository whose last commit dates them.
set(CPACK_KWIRLAX_ENTRIES "${KWIRLAX_PLUGIN_FILE_NAME};README.txt;CHANGELOG.md;SHA256SUMS")
set(CPACK_KWIRLAX_ZIP ${KWIRLAX_DIST_DIR}/${KWIRLAX_RELEASE_NAME}.zip)
set(CPACK_KWIRLAX_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)

# What scripts/check-reproducible compares between two builds: the DLL, the
# stand-in host and the zip, one a line, relative to the source folder.
file(RELATIVE_PATH zip_in_source ${PROJECT_SOURCE_DIR} ${CPACK_KWIRLAX_ZIP})
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/reproducible-outputs.txt CONTENT
"$<PATH:RELATIVE_PATH,$<TARGET_FILE:kwirlax_plugin>,${PROJECT_SOURCE_DIR}>
$<PATH:RELATIVE_PATH,$<TARGET_FILE:kwirlax_host>,${PROJECT_SOURCE_DIR}>
${zip_in_source}
")

if(KWIRLAX_RELEASE_TEST)
  enable_testing()
  set(zip_test_arguments ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION}
    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:kwirlax_host>)
  add_test(NAME Release.Zip
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/release/zip_test.sh
      ${CPACK_KWIRLAX_ZIP} ${zip_test_arguments})
  # Packed again in another time zone: the same zip, and dated as the rule says.
  add_test(NAME Release.ZipPackedInAnotherTimeZone
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/release/repack_test.sh
      ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}/CPackConfig.cmake
      ${PROJECT_BINARY_DIR}/repacked ${CPACK_KWIRLAX_ZIP} ${zip_test_arguments})
  set_tests_properties(Release.Zip Release.ZipPackedInAnotherTimeZone PROPERTIES TIMEOUT 180
    FIXTURES_REQUIRED kwirlax_wine_programs)
  # Both run the host's transcript, whose /config shows the help box.
  kwirlax_screen_tests(Release.Zip Release.ZipPackedInAnotherTimeZone)
  kwirlax_wine_programs_check(${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endif()
