# The sanitizer build's LeakSanitizer suppressions, one file for every test.
set(KACHIRIN_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)

# kachirin_test(NAME <name> COMMAND <command...> [TIMEOUT <seconds>] [LABELS <label...>]
#               [ENVIRONMENT <VAR=value...>])
# Registers a test with a timeout (120 s unless given), its labels, and in the
# sanitizer build the LeakSanitizer suppressions.
function(kachirin_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT" "COMMAND;LABELS;ENVIRONMENT")
    if(NOT arg_NAME OR NOT arg_COMMAND)
        message(FATAL_ERROR "kachirin_test: NAME and COMMAND are required")
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()
    set(environment ${arg_ENVIRONMENT})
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
endfunction()
