# Where `cmake --install` puts things, relative to the prefix. On a Debian
# multiarch system the library goes to lib/<triplet> (lib/x86_64-linux-gnu,
# lib/aarch64-linux-gnu) for every prefix, not only /usr: the packages and a
# prefix install then have one layout, the tool finds the library at the one
# place relative to bin/ that was compiled into it, and Debian's loader
# already searches /usr/local/lib/<triplet>. The triplet is the target's
# (the compiler's library architecture), so a cross build gets its own.
# -DCMAKE_INSTALL_LIBDIR=lib on the command line chooses a flat lib/.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
        AND CMAKE_LIBRARY_ARCHITECTURE)
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH
        "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)
