# The Windows build's tests run under Wine, in one prefix made for each ctest
# run (win.prefix sets it up, win.prefix_end stops its server). Every Wine test
# requires that fixture; those that start a session of their own (an X server,
# a sound server, the program) also take the one Wine lock, as the prefix's
# desktop and tray are one for all.
find_program(KACHIRIN_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(KACHIRIN_WINESERVER wineserver PATHS /usr/lib/wine REQUIRED)
set(KACHIRIN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# The rest of Wine's settings are the harness's (tests/harness/wine.sh).
set(KACHIRIN_WINE_ENVIRONMENT WINEPREFIX=${KACHIRIN_WINE_PREFIX} KACHIRIN_WINE=${KACHIRIN_WINE}
                              KACHIRIN_WINESERVER=${KACHIRIN_WINESERVER})
set(KACHIRIN_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/win32/wine_run.sh)

function(kachirin_wine_fixture)
    set(script ${PROJECT_SOURCE_DIR}/tests/win32/wine_prefix.sh)
    kachirin_test(NAME win.prefix COMMAND ${script} up TIMEOUT 180 ENVIRONMENT ${KACHIRIN_WINE_ENVIRONMENT}
                  LABELS wine)
    kachirin_test(NAME win.prefix_end COMMAND ${script} down TIMEOUT 60 ENVIRONMENT ${KACHIRIN_WINE_ENVIRONMENT}
                  LABELS wine)
    set_tests_properties(win.prefix PROPERTIES FIXTURES_SETUP wine_prefix RESOURCE_LOCK wine_session)
    set_tests_properties(win.prefix_end PROPERTIES FIXTURES_CLEANUP wine_prefix RESOURCE_LOCK wine_session)
endfunction()

# kachirin_wine_test(NAME <name> COMMAND <command...> [SESSION] [TIMEOUT <s>] [LABELS <l...>]
#                    [ENVIRONMENT <VAR=value...>])
# A test in the shared prefix. A COMMAND that is a target runs under Wine
# (tests/win32/wine_run.sh);
# SESSION marks a test that starts a session of its own (it takes the lock).
function(kachirin_wine_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "SESSION" "NAME;TIMEOUT" "COMMAND;LABELS;ENVIRONMENT")
    list(GET arg_COMMAND 0 first)
    if(TARGET ${first})
        list(POP_FRONT arg_COMMAND)
        set(arg_COMMAND ${KACHIRIN_WINE_RUN} $<TARGET_FILE:${first}> ${arg_COMMAND})
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()
    kachirin_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND} TIMEOUT ${arg_TIMEOUT} LABELS wine ${arg_LABELS}
                  ENVIRONMENT ${KACHIRIN_WINE_ENVIRONMENT} ${arg_ENVIRONMENT})
    set_tests_properties(${arg_NAME} PROPERTIES FIXTURES_REQUIRED wine_prefix)
    if(arg_SESSION)
        set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK wine_session PROCESSORS 2)
    endif()
endfunction()

# GoogleTest from Debian's sources, built with the cross compiler.
function(kachirin_windows_gtest)
    set(gtest_disable_pthreads OFF CACHE INTERNAL "")
    set(INSTALL_GTEST OFF CACHE INTERNAL "")
    set(BUILD_GMOCK OFF CACHE INTERNAL "")
    # Its own CMake names the targets GTest::gtest and GTest::gtest_main.
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endfunction()
