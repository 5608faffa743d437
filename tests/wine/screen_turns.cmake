# Run by CTest after the Wine tests are discovered: gives each test that the
# test program declares on screen (SCREEN_TEST, SCREEN_TEST_F in screen.h)
# the kwirlax_screen lock, and KWIRLAX_SCREEN_TURN=1, on which
# scripts/wine-run takes the prefix's screen from other CTest runs too.
# The program is asked again only when it has changed, as the discovery does.
if(NOT EXISTS "${screen_tests_program}")
  return()
endif()
if(NOT EXISTS "${screen_tests_list}" OR "${screen_tests_program}" IS_NEWER_THAN "${screen_tests_list}")
  execute_process(
    COMMAND "${screen_tests_emulator}" "${screen_tests_program}" --kwirlax_list_screen_tests
    WORKING_DIRECTORY "${screen_tests_folder}"
    OUTPUT_VARIABLE listed
    RESULT_VARIABLE result
    TIMEOUT 180)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${screen_tests_program} did not list its screen tests: ${result}")
  endif()
  string(REPLACE "\r" "" listed "${listed}")  # the program writes CRLF
  file(WRITE "${screen_tests_list}" "${listed}")
endif()
file(STRINGS "${screen_tests_list}" screen_tests)
foreach(name IN LISTS screen_tests)
  list(FIND kwirlax_wine_tests "${name}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name} is declared on screen but is no test that CTest knows")
  endif()
  set_tests_properties("${name}" PROPERTIES RESOURCE_LOCK kwirlax_screen
    ENVIRONMENT KWIRLAX_SCREEN_TURN=1)
endforeach()
