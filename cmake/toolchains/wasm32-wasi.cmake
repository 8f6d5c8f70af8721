# Cross-compiles the WebAssembly module (bindings/javascript/) with Debian's
# clang 14 and lld 14 against wasi-libc (packages clang-14, lld-14,
# wasi-libc, libclang-rt-14-dev-wasm32); libc++-14-dev-wasm32 gives the C++
# headers the sources include (<cmath>, <cstdint>). The module is linked
# without an entry point and imports nothing, so it runs in any
# WebAssembly host: Node, every current browser.
#
# CMake 3.25 has no platform file for WASI; Generic is a platform without
# shared libraries or an operating system, which is what the module needs.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(wasm_target wasm32-wasi)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${wasm_target})
set(CMAKE_CXX_COMPILER_TARGET ${wasm_target})

# Debian installs wasi-libc under /usr/include/wasm32-wasi and
# /usr/lib/wasm32-wasi, which clang finds with /usr as the sysroot; the
# C++ headers sit beside the C ones.
set(CMAKE_SYSROOT /usr)
set(CMAKE_CXX_FLAGS_INIT "-isystem /usr/include/wasm32-wasi/c++/v1")
# clang 14 does not find lld as wasm-ld by itself on Debian.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=/usr/bin/wasm-ld-14")

# The compiler checks compile without linking a program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
