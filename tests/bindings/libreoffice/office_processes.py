"""The processes of a test's LibreOffice, found by its profile, and ended
with their whole process group. Run as a program, it is the watchdog of
one test's office:

    python3 office_processes.py TEST_PID PROFILE_URL OWNER_FILE

forks the watchdog, prints its pid and exits; the watchdog waits until the
test's process TEST_PID is gone, however it went (passed, failed, or
killed by CTest's timeout), then ends every office still running on
PROFILE_URL, unless OWNER_FILE names another process by then: a later run
of the same test has taken the profile over, and its office is not to be
touched. It runs in a session of its own, so that what
kills the test's process group leaves it to clean up.

Only the standard library: the watchdog needs no uno."""

import glob
import os
import signal
import sys
import time
import uuid

# How long an office gets to end on SIGTERM before SIGKILL, and to be gone
# after it: limits for a hung office, not measures of speed.
PATIENCE = 30


def pipe_name(test_pid=None):
    """A name for the pipe an office of the test process `test_pid` (this
    one unless given) listens on, used by no other: the process's id and a
    random part. The id lets the watchdog find what it leaves."""
    test_pid = os.getpid() if test_pid is None else test_pid
    return f"zebprops-{test_pid}-{uuid.uuid4().hex[:12]}"


def remove_pipes(pattern):
    """Removes the socket files of the pipes whose names match `pattern`
    (a glob): an office that is killed leaves its pipe's file in the
    temporary folder, as /tmp/OSL_PIPE_<uid>_<name>."""
    for path in glob.glob(f"/tmp/OSL_PIPE_*_{pattern}"):
        try:
            os.unlink(path)
        except FileNotFoundError:
            pass


def profile_argument(profile_url):
    return "-env:UserInstallation=" + profile_url


def offices_of(profile_url):
    """The process ids of every process started with this profile."""
    wanted = profile_argument(profile_url).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                arguments = f.read().split(b"\0")
        except OSError:
            continue  # gone meanwhile, or not ours to read
        if wanted in arguments:
            found.append(int(entry))
    return found


def live_members(group):
    """The processes of a process group that have not ended (a zombie has:
    it only waits for a parent to reap it)."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat", encoding="ascii", errors="replace") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if fields[0] != "Z" and int(fields[2]) == group:
                found.append(int(entry))
    return found


def _signal_group(pid, signal_number):
    """Signals the process group of `pid`, or the process alone if its
    group is no longer there."""
    try:
        os.killpg(os.getpgid(pid), signal_number)
    except (ProcessLookupError, PermissionError):
        try:
            os.kill(pid, signal_number)
        except ProcessLookupError:
            pass


def end_offices(profile_url):
    """Ends the process group of every office running on this profile now
    (not of one started meanwhile): SIGTERM, then SIGKILL for those still
    there. Returns the ids it found."""
    found = offices_of(profile_url)

    def remaining():
        return [pid for pid in offices_of(profile_url) if pid in found]

    for pid in found:
        _signal_group(pid, signal.SIGTERM)
    deadline = time.monotonic() + PATIENCE
    while remaining() and time.monotonic() < deadline:
        time.sleep(0.1)
    for pid in remaining():
        _signal_group(pid, signal.SIGKILL)
    deadline = time.monotonic() + PATIENCE
    while remaining() and time.monotonic() < deadline:
        time.sleep(0.1)
    return found


def claim(owner_file, test_pid):
    """Marks the profile as the test process's, for the watchdogs of
    earlier runs."""
    with open(owner_file, "w", encoding="ascii") as f:
        f.write(f"{test_pid}\n")


def _owner(owner_file):
    try:
        with open(owner_file, encoding="ascii") as f:
            return int(f.read())
    except (OSError, ValueError):
        return None


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A zombie has ended: it only waits for its parent to reap it.
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def watch(test_pid, profile_url, owner_file):
    while alive(test_pid):
        time.sleep(0.2)
    if _owner(owner_file) not in (test_pid, None):
        return  # a later run's profile now
    found = offices_of(profile_url)
    if found:
        # Written before the office ends, so that whoever sees it gone
        # finds the line too.
        print(f"office watchdog: test process {test_pid} is gone; ending the office of "
              f"{profile_url}: pid {', '.join(map(str, found))}", file=sys.stderr, flush=True)
        end_offices(profile_url)
    remove_pipes(f"zebprops-{test_pid}-*")


def start_watchdog(profile_url, owner_file, log, test_pid=None):
    """Starts the watchdog of the office on `profile_url` of the process
    `test_pid` (this one unless given), writing to the open file `log`;
    returns its pid, for stop_watchdog. It
    is no child of this process by the time this returns (the started
    process forks it and exits), so that a runner that ends this process's
    descendants on a time-out leaves it to clean up after them."""
    import subprocess
    test_pid = os.getpid() if test_pid is None else test_pid
    claim(owner_file, test_pid)
    starter = subprocess.Popen(
        [sys.executable, os.path.abspath(__file__), str(test_pid), profile_url, owner_file],
        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log,
        start_new_session=True, close_fds=True)
    pid = int(starter.stdout.readline())
    starter.stdout.close()
    starter.wait()
    return pid


def stop_watchdog(pid):
    """Ends a watchdog whose office has ended: it has nothing left to do."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass


if __name__ == "__main__":
    child = os.fork()
    if child == 0:
        # Its own output goes to the log the starter was given as stderr.
        os.dup2(2, 1)
        watch(int(sys.argv[1]), sys.argv[2], sys.argv[3])
    else:
        print(child, flush=True)
    os._exit(0)
