# The sanitizer build's LeakSanitizer suppressions, one file for every test.
set(KACHIRIN_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)

# kachirin_test(NAME <name> COMMAND <command...> [TIMEOUT <seconds>] [LABELS <label...>]
#               [ENVIRONMENT <VAR=value...>] [PROCESSORS <n>] [RESOURCE_LOCK <name...>])
# Registers a test with a timeout (120 s unless given), its labels, and in the
# sanitizer build the LeakSanitizer suppressions. PROCESSORS is what a test of
# the real program keeps busy (a whole desktop, a screen reader, a sound
# server): ctest -jN starts no more tests at once than their processors add
# up to N, and one that asks for more than N runs alone.
function(kachirin_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT;PROCESSORS" "COMMAND;LABELS;ENVIRONMENT;RESOURCE_LOCK")
    if(NOT arg_NAME OR NOT arg_COMMAND)
        message(FATAL_ERROR "kachirin_test: NAME and COMMAND are required")
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()
    set(environment ${arg_ENVIRONMENT})
    # Under Wine, in the run's prefix (cmake/KachirinWine.cmake).
    if(KACHIRIN_WINE_RUN)
        list(APPEND environment ${KACHIRIN_WINE_ENVIRONMENT})
        list(APPEND arg_LABELS wine)
    endif()
    if(KACHIRIN_SANITIZE)
        list(APPEND environment LSAN_OPTIONS=suppressions=${KACHIRIN_LSAN_SUPPRESSIONS})
    endif()
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    if(environment)
        set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    if(arg_LABELS)
        set_tests_properties(${arg_NAME} PROPERTIES LABELS "${arg_LABELS}")
    endif()
    if(arg_PROCESSORS)
        set_tests_properties(${arg_NAME} PROPERTIES PROCESSORS ${arg_PROCESSORS})
    endif()
    if(arg_RESOURCE_LOCK)
        set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK "${arg_RESOURCE_LOCK}")
    endif()
    # Under Wine: the run's prefix, one test at a time (cmake/KachirinWine.cmake).
    if(KACHIRIN_WINE_RUN)
        set_tests_properties(${arg_NAME} PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK "wine_session;${arg_RESOURCE_LOCK}")
    endif()
endfunction()

# kachirin_qt_test(<name> SOURCES <files...> LINK <targets...> [COMMAND <wrapper...>]
#                  [ENVIRONMENT <VAR=value...>] [TIMEOUT <seconds>] [TEST_NAME <name>] [LABELS <label...>])
# A QtTest program and its test (of the same name unless TEST_NAME), run on the offscreen
# platform unless ENVIRONMENT says otherwise; COMMAND puts a wrapper (a
# private X server, say) in front of it.
function(kachirin_qt_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;TEST_NAME" "SOURCES;LINK;COMMAND;ENVIRONMENT;LABELS")
    add_executable(${name} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${arg_LINK} Qt6::Test)
    kachirin_target_settings(${name})
    set(environment ${arg_ENVIRONMENT})
    if(NOT environment MATCHES "QT_QPA_PLATFORM=")
        list(APPEND environment QT_QPA_PLATFORM=offscreen)
    endif()
    if(NOT arg_TEST_NAME)
        set(arg_TEST_NAME ${name})
    endif()
    kachirin_test(NAME ${arg_TEST_NAME} COMMAND ${arg_COMMAND} $<TARGET_FILE:${name}> TIMEOUT ${arg_TIMEOUT}
                  ENVIRONMENT ${environment} LABELS ${arg_LABELS})
endfunction()

# kachirin_gtest(<target>): the GoogleTest program's tests, each on its own
# natively; under Wine as one test (one process), since each start of a
# Windows program is a start of Wine.
function(kachirin_gtest target)
    if(KACHIRIN_WINE_RUN)
        kachirin_test(NAME win.${target} COMMAND ${target} --gtest_brief=1)
    else()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
    endif()
endfunction()
