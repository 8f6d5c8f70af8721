# Builds one compiled example host as docs/hosts.md builds it, then runs it,
# its standard output left as the test's: the Free Pascal, Go, Rust and C#
# examples, which CMake does not build (their compilers are no build
# requirement). The compiler's own output is shown only when it fails.
# Everything written, the Go build cache included, stays under OUT_DIR, and
# the program finds the library through the rpath the build embeds.
#   cmake -DLANGUAGE=pascal|go|rust|dotnet -DCOMPILER=... -DSOURCE=... -DINCLUDE_DIR=...
#         -DLIBRARY=path/to/the/library -DOUT_DIR=... -P build_example.cmake
# and for dotnet -DBINDING=Zebprops.cs -DRUNNER=mono -DLOOP=path/to/the/array/loop
# -DLIBRARY_FILE=... -DLOOP_FILE=... (the file names the binding opens).
#
# A trap the docs name is shown the same way: -DSLIP_FROM=TEXT -DSLIP_TO=TEXT
# builds a copy of SOURCE with that one slip in it (at the first TEXT), and
# -DREFUSED=REGEX says the compiler must refuse it with a matching message,
# or -DCRASHES=REGEX that it builds and the program must fail with one.
foreach(name LANGUAGE COMPILER SOURCE INCLUDE_DIR LIBRARY OUT_DIR)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "build_example.cmake needs -D${name}=...")
    endif()
endforeach()
# Linked with -lzebprops from the library's folder (the development link
# lives beside it in the build tree), which is also the rpath.
get_filename_component(LIBRARY_DIR ${LIBRARY} DIRECTORY)

file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR}/objects ${OUT_DIR}/tmp)
if(DEFINED SLIP_FROM)
    file(READ ${SOURCE} text)
    string(FIND "${text}" "${SLIP_FROM}" at)
    if(at LESS 0)
        message(FATAL_ERROR "${SOURCE} has no '${SLIP_FROM}' to turn into the slip")
    endif()
    # The first occurrence only: one slip, in one place.
    string(LENGTH "${SLIP_FROM}" length)
    string(SUBSTRING "${text}" 0 ${at} before)
    math(EXPR rest "${at} + ${length}")
    string(SUBSTRING "${text}" ${rest} -1 after)
    set(text "${before}${SLIP_TO}${after}")
    get_filename_component(name ${SOURCE} NAME)
    set(SOURCE ${OUT_DIR}/${name})
    file(WRITE ${SOURCE} "${text}")
    message(NOTICE "built with the slip '${SLIP_FROM}' -> '${SLIP_TO}'")
endif()
set(program ${OUT_DIR}/${LANGUAGE}_host)
# Compilers and linkers put their scratch files in TMPDIR.
set(ENV{TMPDIR} ${OUT_DIR}/tmp)

if(LANGUAGE STREQUAL "pascal")
    # -FU keeps the object files out of the source tree; FPC calls ld
    # itself, so the rpath goes to ld as it is. Warnings and notes are
    # errors here.
    set(command ${COMPILER} -Sewn -vewn -Fl${LIBRARY_DIR} -k-rpath=${LIBRARY_DIR}
        -FU${OUT_DIR}/objects -o${program} ${SOURCE})
elseif(LANGUAGE STREQUAL "go")
    # The build cache, module cache and home of this build alone; nothing
    # is fetched (the example imports only the standard library and C).
    file(MAKE_DIRECTORY ${OUT_DIR}/home)
    set(ENV{HOME} ${OUT_DIR}/home)
    set(ENV{GOCACHE} ${OUT_DIR}/go-cache)
    set(ENV{GOPATH} ${OUT_DIR}/go-path)
    set(ENV{GOFLAGS} -mod=mod)
    set(ENV{GOPROXY} off)
    set(ENV{GOTOOLCHAIN} local)
    set(ENV{CGO_ENABLED} 1)
    set(ENV{CGO_CFLAGS} -I${INCLUDE_DIR})
    set(ENV{CGO_LDFLAGS} "-L${LIBRARY_DIR} -Wl,-rpath,${LIBRARY_DIR}")
    set(command ${COMPILER} build -o ${program} ${SOURCE})
elseif(LANGUAGE STREQUAL "dotnet")
    # Compiled together with the binding, run under RUNNER (mono); the
    # binding opens the library, and the array loop the build puts beside
    # it, beside the program first: links there, under the names it opens,
    # to this build's files. Mono's home is this build's own.
    file(MAKE_DIRECTORY ${OUT_DIR}/home)
    set(ENV{HOME} ${OUT_DIR}/home)
    set(ENV{XDG_CONFIG_HOME} ${OUT_DIR}/home/.config)
    set(program ${OUT_DIR}/Host.exe)
    file(CREATE_LINK ${LIBRARY} ${OUT_DIR}/${LIBRARY_FILE} SYMBOLIC)
    file(CREATE_LINK ${LOOP} ${OUT_DIR}/${LOOP_FILE} SYMBOLIC)
    set(command ${COMPILER} -warnaserror -out:${program} ${BINDING} ${SOURCE})
elseif(LANGUAGE STREQUAL "rust")
    set(command ${COMPILER} --edition 2021 -D warnings ${SOURCE} -L ${LIBRARY_DIR}
        -C link-arg=-Wl,-rpath,${LIBRARY_DIR} -o ${program})
else()
    message(FATAL_ERROR "no build for LANGUAGE=${LANGUAGE}")
endif()

execute_process(COMMAND ${command} WORKING_DIRECTORY ${OUT_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(DEFINED REFUSED)
    if(result EQUAL 0)
        message(FATAL_ERROR "the slip compiled; the compiler must refuse it")
    endif()
    if(NOT output MATCHES "${REFUSED}")
        message(FATAL_ERROR "the compile failed, but not with '${REFUSED}':\n${output}")
    endif()
    message(NOTICE "refused, as it must be:\n${output}")
    return()
endif()
if(NOT result EQUAL 0)
    list(JOIN command " " shown)
    message(FATAL_ERROR "${shown}\nfailed (${result}):\n${output}")
endif()

# Only the rpath may find the library.
unset(ENV{LD_LIBRARY_PATH})
message(NOTICE "running ${program}, which loads ${LIBRARY} through its rpath")
if(DEFINED CRASHES)
    execute_process(COMMAND ${RUNNER} ${program} RESULT_VARIABLE result
        OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(result EQUAL 0 OR NOT output MATCHES "${CRASHES}")
        message(FATAL_ERROR "with the slip, ${program} exited with ${result}, where it must "
            "fail with '${CRASHES}':\n${output}")
    endif()
    message(NOTICE "failed, as it must (exit status ${result}):\n${output}")
    return()
endif()
execute_process(COMMAND ${RUNNER} ${program} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} exited with ${result}")
endif()
