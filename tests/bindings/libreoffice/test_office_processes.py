"""A test's LibreOffice never outlives it: the office ends with its whole
process group when the test leaves it by an exception, and its watchdog
ends it when the test's process is killed, as CTest's timeout does. An
office found running on the test's profile, left by such a run, is named
and ended before a new one starts. Connecting to a starting office, a
connection that drops is tried once more and says so, and an office that
exits is a failure."""

import io
import os
import signal
import socket
import subprocess
import sys
import threading
import unittest
from contextlib import redirect_stderr

import uno
from com.sun.star.lang import DisposedException

import calc_office
from calc_office import OFFICE, PATIENCE, CalcOffice
from extension_build import WORK
import office_processes
from office_processes import live_members, offices_of, profile_argument
from waiting import read_line, wait_for


def profile_url(work):
    return uno.systemPathToFileUrl(os.path.join(os.path.abspath(work), "profile"))


def wait_until_gone(url):
    return wait_for(f"every office on {url} to end", lambda: offices_of(url),
                    until=lambda pids: not pids)


def log_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def in_a_test_process(work, body):
    """Starts a Python that opens an office on `work` and then runs `body`
    (code with `office` bound); returns the Popen, once the office runs,
    and the office's pid it printed."""
    code = ("import sys\n"
            "from calc_office import CalcOffice\n"
            f"office = CalcOffice({work!r}).__enter__()\n"
            "print(office.process.pid, flush=True)\n"
            + body)
    child = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE, text=True,
                             cwd=os.path.dirname(os.path.abspath(__file__)))
    pid = int(read_line(child.stdout, "the test process to print its office's pid"))
    return child, pid


class OfficeProcesses(unittest.TestCase):
    def test_an_exception_ends_the_office_and_its_group(self):
        work = os.path.join(WORK, "exception")
        url = profile_url(work)
        code = ("import sys\n"
                "from calc_office import CalcOffice\n"
                f"with CalcOffice({work!r}) as office:\n"
                "    print(office.process.pid, flush=True)\n"
                "    raise RuntimeError('a failing test')\n")
        done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                              cwd=os.path.dirname(os.path.abspath(__file__)), timeout=PATIENCE)
        self.assertIn("RuntimeError: a failing test", done.stderr)
        pid = int(done.stdout.split()[0])
        # Ended on the way out, not by the watchdog after the process.
        self.assertEqual(offices_of(url), [])
        self.assertEqual(live_members(pid), [])

    def test_a_killed_test_process_leaves_no_office(self):
        work = os.path.join(WORK, "killed")
        url = profile_url(work)
        child, pid = in_a_test_process(work, "import signal\nsignal.pause()\n")
        self.assertIn(pid, offices_of(url))
        child.kill()  # as CTest ends a test past its timeout
        child.wait()
        child.stdout.close()
        # The line, then the office gone: the watchdog writes the one
        # before it ends the other.
        said = f"office watchdog: test process {child.pid} is gone"
        log = os.path.join(work, "office.log")
        wait_for(f"the line '{said}' in {log}", lambda: log_text(log),
                 until=lambda text: said in text)
        self.assertEqual(wait_until_gone(url), [])
        self.assertEqual(live_members(pid), [])

    def test_a_watchdog_leaves_a_profile_that_a_later_run_took_over(self):
        # The watchdog of an earlier run whose process has not gone yet,
        # as when the next run starts at once: the next run claims the
        # profile, and the old watchdog, once its process is gone, must
        # leave the new office alone.
        work = os.path.abspath(os.path.join(WORK, "taken-over"))
        url = profile_url(work)
        owner = os.path.join(work, "office.owner")
        os.makedirs(work, exist_ok=True)
        earlier = subprocess.Popen([sys.executable, "-c", "import signal; signal.pause()"])
        try:
            with open(os.path.join(work, "office.log"), "ab") as log:
                old_watchdog = office_processes.start_watchdog(url, owner, log, earlier.pid)
            with CalcOffice(work) as office:
                earlier.kill()
                earlier.wait()
                wait_for(f"the old watchdog, pid {old_watchdog}, to end",
                         lambda: office_processes.alive(old_watchdog),
                         until=lambda alive: not alive)
                self.assertEqual(offices_of(url), [office.process.pid])
                self.assertIsNone(office.process.poll())
        finally:
            if earlier.poll() is None:
                earlier.kill()
                earlier.wait()
        self.assertEqual(offices_of(url), [])

    def test_an_office_left_on_the_profile_is_named_and_ended(self):
        work = os.path.abspath(os.path.join(WORK, "left"))
        url = profile_url(work)
        os.makedirs(os.path.join(work, "profile"), exist_ok=True)
        # An office on the profile that no watchdog minds, as one left
        # behind by a run killed with its watchdog. It listens on a pipe
        # only so that the test knows when it is up for good, past the
        # restart that setting a new profile up takes.
        pipe = office_processes.pipe_name()
        launched = []

        def launch():
            launched.append(subprocess.Popen(
                [OFFICE, profile_argument(url), "--headless", "--invisible", "--norestore",
                 "--nodefault", "--nologo", calc_office.accept_argument(pipe)],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True))
            return launched[-1]

        try:
            left, _ = calc_office.connect(launch, pipe, "its output, which goes nowhere")
            said = io.StringIO()
            with redirect_stderr(said), CalcOffice(work) as office:
                self.assertIsNotNone(left.poll(), "the office left running was not ended")
                self.assertEqual(offices_of(url), [office.process.pid])
                sheet = office.new_sheet().Sheets.getByIndex(0)
                sheet.getCellRangeByName("A1").setFormula("=1+1")
                self.assertEqual(sheet.getCellRangeByName("A1").getValue(), 2.0)
            print(said.getvalue(), file=sys.stderr, end="")
            self.assertIn(f"found LibreOffice still running on this test's profile", said.getvalue())
            self.assertIn(str(left.pid), said.getvalue())
            self.assertEqual(offices_of(url), [])
        finally:
            for left in launched:
                if left.poll() is None:
                    os.killpg(left.pid, signal.SIGKILL)
                left.wait()
            office_processes.remove_pipes(pipe)


class Connecting(unittest.TestCase):
    def test_a_dropped_connection_is_tried_once_more_and_an_exit_fails(self):
        # Not an office on the pipe: it takes each connection and hangs up,
        # as a connection that drops while the office starts does.
        pipe = office_processes.pipe_name()
        stranger = socket.socket(socket.AF_UNIX)
        stranger.bind(f"/tmp/OSL_PIPE_{os.getuid()}_{pipe}")
        self.addCleanup(office_processes.remove_pipes, pipe)
        self.addCleanup(stranger.close)
        stranger.listen()
        taken = []

        def hang_up():
            while True:
                try:
                    connection, _ = stranger.accept()
                except OSError:
                    return  # closed
                taken.append(connection)
                connection.recv(4096)
                connection.close()

        threading.Thread(target=hang_up, daemon=True).start()
        launched = []

        def launch():  # an office that runs on, answering nothing itself
            launched.append(subprocess.Popen([sys.executable, "-c",
                                              "import signal; signal.pause()"]))
            return launched[-1]

        said = io.StringIO()
        try:
            with redirect_stderr(said), self.assertRaises(DisposedException):
                calc_office.connect(launch, pipe, "no log")
        finally:
            for process in launched:
                process.kill()
                process.wait()
        self.assertEqual((len(taken), len(launched)), (2, 1))
        self.assertEqual(said.getvalue().count("dropped while it started"), 1, said.getvalue())

        def exits():
            return subprocess.Popen([sys.executable, "-c", "raise SystemExit(3)"])

        with self.assertRaisesRegex(RuntimeError, "exited with 3"):
            calc_office.connect(exits, office_processes.pipe_name(), "no log")


if __name__ == "__main__":
    unittest.main()
