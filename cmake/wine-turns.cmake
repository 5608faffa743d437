# What the tests that run Windows programs under Wine share: the prefix's one
# desktop, and the prefix itself, which must hold nothing of ours once they
# are done.

# Tests that show windows on the desktop, or run a program that does (the
# stand-in host shows its help box on /config and its pop-ups), take turns:
# the kwirlax_screen lock within one CTest run, and with KWIRLAX_SCREEN_TURN
# set, scripts/wine-run takes the prefix's screen from any other run. Under
# CTest, scripts/wine-run refuses to run the host for a test without its
# turn, so a new test of the host cannot miss this. (The GoogleTest tests
# under Wine declare theirs in their sources: tests/wine/screen.h.)
function(kwirlax_screen_tests)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK kwirlax_screen)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT KWIRLAX_SCREEN_TURN=1)
endfunction()

# The check that runs after every test requiring kwirlax_wine_programs: no
# program started from the folder given is left running in the prefix.
function(kwirlax_wine_programs_check folder)
  add_test(NAME WinePrefix.NoProgramOfOursLeftRunning
    COMMAND bash ${KWIRLAX_SOURCE_DIR}/tests/wine/nothing_left_test.sh ${folder})
  set_tests_properties(WinePrefix.NoProgramOfOursLeftRunning PROPERTIES
    FIXTURES_CLEANUP kwirlax_wine_programs TIMEOUT 60)
endfunction()
