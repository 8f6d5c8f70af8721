# Instrumented builds (ZEBPROPS_SANITIZE): everything is instrumented, the
# library included, so a fault inside a routine is reported where it
# happens. The first report ends the run: a build that recovers and carries
# on would let a test pass over a fault.

# The sanitizer runtime that a host which is not itself instrumented (a
# Python test loading the library through ctypes) must preload; empty when
# none is needed.
set(ZEBPROPS_SANITIZER_PRELOAD "")

if(ZEBPROPS_SANITIZE)
    add_compile_options(
        -fsanitize=${ZEBPROPS_SANITIZE}
        -fno-sanitize-recover=all
        -fno-omit-frame-pointer
        -g)
    add_link_options(-fsanitize=${ZEBPROPS_SANITIZE})

    # The runtime every instrumented host and the library share.
    string(REPLACE "," ";" sanitizer_list "${ZEBPROPS_SANITIZE}")
    set(runtime_kind "")
    if("address" IN_LIST sanitizer_list)
        set(runtime_kind asan)
    elseif("thread" IN_LIST sanitizer_list)
        set(runtime_kind tsan)
    endif()
    set(runtime_name "")
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        # clang links its runtime statically into programs by default; the
        # library is loaded into programs at run time and links with
        # --no-undefined, so all of them use the shared runtime instead,
        # found through the run path.
        add_link_options(-shared-libsan)
        if(runtime_kind)
            # clang names its runtimes after its own target's architecture
            # (x86_64, i386, aarch64), which its builtins library shows.
            execute_process(
                COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name --rtlib=compiler-rt
                OUTPUT_VARIABLE builtins
                OUTPUT_STRIP_TRAILING_WHITESPACE)
            string(REGEX REPLACE "^.*libclang_rt\\.builtins-([^/]+)\\.a$" "\\1"
                runtime_arch "${builtins}")
            set(runtime_name libclang_rt.${runtime_kind}-${runtime_arch}.so)
        endif()
    elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND runtime_kind)
        set(runtime_name lib${runtime_kind}.so)
    endif()
    if(runtime_name)
        execute_process(
            COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_name}
            OUTPUT_VARIABLE ZEBPROPS_SANITIZER_PRELOAD
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            get_filename_component(runtime_dir "${ZEBPROPS_SANITIZER_PRELOAD}" DIRECTORY)
            add_link_options(LINKER:-rpath,${runtime_dir})
        endif()
    endif()
endif()
