# The windows and the program. Both windows are built on the platform layer.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_subdirectory(kachirin102)
add_subdirectory(kachirin102m)

add_executable(kachirin main.cpp ${PROJECT_SOURCE_DIR}/resources/kachirin.qrc)
set_target_properties(kachirin PROPERTIES AUTORCC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src)
target_compile_definitions(kachirin PRIVATE KACHIRIN_APP_ID="${KACHIRIN_APP_ID}")
target_link_libraries(kachirin PRIVATE kachirin102 kachirin102m platform countdown Qt6::Widgets)
kachirin_target_settings(kachirin)
# Not linked: loaded at the first chime, from beside the program.
add_dependencies(kachirin kachirin-chime)

# The chime is looked up beside the program, so a build runs with it in place.
add_custom_command(TARGET kachirin POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/resources/Chime.wav
            $<TARGET_FILE_DIR:kachirin>/Chime.wav
    VERBATIM)
