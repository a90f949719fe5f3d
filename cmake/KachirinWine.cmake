# The Windows build's tests run under Wine, in one prefix made for each ctest
# run: win.prefix sets it up (with its server kept running), win.prefix_end
# stops that server. Every test of this build requires that fixture and
# takes the one Wine session lock (see kachirin_test): the prefix's desktop
# opens on one X server at a time, so a test with a display of its own starts
# the prefix's processes anew, which no other Wine test may see.
find_program(KACHIRIN_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(KACHIRIN_WINESERVER wineserver PATHS /usr/lib/wine REQUIRED)
set(KACHIRIN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# The rest of Wine's settings are the harness's (tests/harness/wine.sh).
set(KACHIRIN_WINE_ENVIRONMENT WINEPREFIX=${KACHIRIN_WINE_PREFIX} KACHIRIN_WINE=${KACHIRIN_WINE}
                              KACHIRIN_WINESERVER=${KACHIRIN_WINESERVER})
# A test whose command is one of the build's programs runs it through this.
set(KACHIRIN_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/win32/wine_run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KACHIRIN_WINE_RUN})

set(script ${PROJECT_SOURCE_DIR}/tests/win32/wine_prefix.sh)
add_test(NAME win.prefix COMMAND ${script} up)
add_test(NAME win.prefix_end COMMAND ${script} down)
set_tests_properties(win.prefix PROPERTIES FIXTURES_SETUP wine_prefix RESOURCE_LOCK wine_session TIMEOUT 180
                                           ENVIRONMENT "${KACHIRIN_WINE_ENVIRONMENT}" LABELS wine)
set_tests_properties(win.prefix_end PROPERTIES FIXTURES_CLEANUP wine_prefix RESOURCE_LOCK wine_session
                                               TIMEOUT 60 ENVIRONMENT "${KACHIRIN_WINE_ENVIRONMENT}" LABELS wine)

# kachirin_wine_session(<test>): the test starts a session of its own (an X
# server, the program, a sound server).
function(kachirin_wine_session test)
    set_tests_properties(${test} PROPERTIES PROCESSORS 2)
    # The title the build gives the program, as the Linux tests have it.
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "KACHIRIN_TITLE=${KACHIRIN_TITLE}")
endfunction()
