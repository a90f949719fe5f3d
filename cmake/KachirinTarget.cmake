# Settings every target of ours gets, applied per target.
function(kachirin_target_settings target)
    target_compile_features(${target} PRIVATE cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    if(MSVC)
        # The sources are UTF-8 and so are the words they hold.
        target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
        if(KACHIRIN_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
        return()
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(MINGW)
        # Sections on page boundaries in the file as well as in memory, so
        # that a loader can map the code from the file and share it: Wine
        # copies any section that is not into the process's own memory
        # (about 900 KiB of code for the timer).
        target_link_options(${target} PRIVATE -Wl,--file-alignment,4096)
    endif()
    if(KACHIRIN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(KACHIRIN_HARDENING)
        # As dpkg-buildflags gives them with hardening=+all (PIE is GCC's default
        # on Debian). Fortify needs an optimised build.
        target_compile_options(${target} PRIVATE -fstack-protector-strong -fstack-clash-protection -fcf-protection
                                                 -Wformat -Werror=format-security)
        target_compile_options(${target} PRIVATE
                               "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
        target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
    endif()
    if(KACHIRIN_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
