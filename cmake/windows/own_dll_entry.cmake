# zebprops_own_dll_entry(<target>)
# A Windows DLL of this project that starts at its own DllMain, without
# MinGW's C runtime start-up: that start-up would add a thread-local-storage
# callback that runs on every thread the host starts, resetting the
# thread's x87 control word, and would keep the loader from honouring
# DisableThreadLibraryCalls. So the DLL needs no run-time initialisation
# (no constructors, no thread-local storage, no atexit), imports only what
# its code calls, keeps GCC's runtime libraries, should any be needed,
# inside (-static), and fails to link rather than leave imported data for
# the start-up to patch. zebprops.dll and the Excel add-in are built so.
function(zebprops_own_dll_entry target)
    # 32-bit Windows decorates __stdcall names with their argument bytes.
    set(entry DllMain)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(entry _DllMain@12)
    endif()
    target_link_options(${target} PRIVATE
        -static -nostartfiles
        LINKER:--entry=${entry}
        LINKER:--no-undefined
        LINKER:--disable-runtime-pseudo-reloc)
endfunction()
