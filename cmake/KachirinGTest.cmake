# GoogleTest for the plain C++ tests: the installed one, else built from the
# sources Debian ships in /usr/src/googletest (as for a MinGW-w64 build, which
# has no GoogleTest of its own).
find_package(GTest QUIET)
if(NOT TARGET GTest::gtest_main)
    set(KACHIRIN_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, for a build without an installed one")
    if(NOT EXISTS ${KACHIRIN_GTEST_SOURCE_DIR}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest not found: install it, or set KACHIRIN_GTEST_SOURCE_DIR to its sources")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${KACHIRIN_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    if(NOT TARGET GTest::gtest_main) # GoogleTest 1.12 names them itself
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
endif()
include(GoogleTest)
