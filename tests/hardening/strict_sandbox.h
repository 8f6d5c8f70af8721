// Runs a piece of code in a child process under seccomp strict mode, where
// the kernel allows only read, write, exit and sigreturn and kills the
// process with SIGKILL on any other system call.
#pragma once

#include <string>
#include <vector>

namespace zebprops_test {

struct sandbox_outcome {
    bool sandbox_entered = false;  // false: the kernel refused strict mode
    std::string refusal;           // why, when it refused
    bool killed_by_kernel = false; // SIGKILL: a system call outside the four
    int other_signal = 0;          // any other signal that ended the child
    int exit_status = -1;          // when it exited normally
    std::vector<unsigned char> output;  // everything the child wrote
};

// Forks; the child enters strict mode and runs body(output_fd, context),
// which may send its findings with write(output_fd, ...), then ends with the
// raw exit system call (exit_group, behind exit() and _exit(), is not one
// of the four). Everything body touches must be ready before this is
// called: loaded, bound (link with -z now) and allocated.
sandbox_outcome run_in_strict_mode(void (*body)(int output_fd, const void* context),
                                   const void* context);

// Sends a block of bytes from inside the sandbox.
void send_to_parent(int output_fd, const void* data, unsigned long size);

}  // namespace zebprops_test
