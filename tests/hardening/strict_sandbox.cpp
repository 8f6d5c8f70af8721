/*
 * Forks a child, puts it under seccomp strict mode and collects over a pipe what it reports. The
 * child's first byte says whether the mode took hold; after it comes either the body's output or
 * the errno of the refusal. The parent drains the pipe, then reaps the child, and builds the
 * outcome from both the bytes and the wait status.
 */
#include "strict_sandbox.h"

#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zebprops_test {
namespace {

// The first byte the child sends: whether the sandbox is on.
constexpr unsigned char sandbox_on = 1;
constexpr unsigned char sandbox_refused = 0;

[[noreturn]] void leave_child(int status) {
    syscall(SYS_exit, status);
    __builtin_unreachable();
}

void read_all(int fd, std::vector<unsigned char>& into) {
    unsigned char block[4096];
    for (;;) {
        // A read cut short by a signal is retried; end of file and any other error both end the
        // loop, keeping what has arrived.
        const ssize_t got = read(fd, block, sizeof block);
        if (got > 0) {
            into.insert(into.end(), block, block + got);
        } else if (got == 0 || errno != EINTR) {
            return;
        }
    }
}

}  // namespace

void send_to_parent(int output_fd, const void* data, unsigned long size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // A pipe may take only part of the block, so the loop advances by what was accepted.
        const ssize_t put = write(output_fd, bytes, size);
        if (put <= 0) leave_child(4);
        bytes += put;
        size -= static_cast<unsigned long>(put);
    }
}

sandbox_outcome run_in_strict_mode(void (*body)(int, const void*), const void* context) {
    sandbox_outcome outcome;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        outcome.refusal = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    const pid_t child = fork();
    if (child < 0) {
        outcome.refusal = std::string("fork: ") + std::strerror(errno);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return outcome;
    }
    if (child == 0) {
        close(pipe_fds[0]);
        const int out = pipe_fds[1];
        if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_STRICT, 0, 0, 0) != 0) {
            // Saved first, because the writes below may change errno.
            const int error = errno;
            send_to_parent(out, &sandbox_refused, 1);
            send_to_parent(out, &error, sizeof error);
            leave_child(3);
        }
        send_to_parent(out, &sandbox_on, 1);
        body(out, context);
        leave_child(0);
    }

    // While the parent holds a write end, its own read would never see end of file.
    close(pipe_fds[1]);
    std::vector<unsigned char> bytes;
    // Reading comes before waiting: a child with more output than the pipe holds would block in
    // write and never exit.
    read_all(pipe_fds[0], bytes);
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (!bytes.empty() && bytes[0] == sandbox_on) {
        outcome.sandbox_entered = true;
        outcome.output.assign(bytes.begin() + 1, bytes.end());
    } else if (bytes.size() >= 1 + sizeof(int)) {
        int error = 0;
        // The int starts at offset 1, so it is copied out rather than read through a possibly
        // misaligned pointer.
        std::memcpy(&error, bytes.data() + 1, sizeof error);
        outcome.refusal = std::string("prctl(PR_SET_SECCOMP, SECCOMP_MODE_STRICT): ") +
                          std::strerror(error);
    } else {
        outcome.refusal = "the child ended before it could enter the sandbox";
    }
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGKILL) {
            outcome.killed_by_kernel = true;
        } else {
            outcome.other_signal = WTERMSIG(status);
        }
    } else if (WIFEXITED(status)) {
        outcome.exit_status = WEXITSTATUS(status);
    }
    return outcome;
}

}  // namespace zebprops_test
