"""A headless LibreOffice of the tests' own, driven through UNO from
Debian's /usr/bin/python3 (the Python that has the uno module).

    with CalcOffice(work_folder) as office:
        office.add_extension(path_to_oxt)
        doc = office.new_sheet()

The office runs on a throwaway user profile under `work_folder`, never the
user's own, and listens on a named pipe of its own (a local socket in /tmp
named after the test process). Not on a TCP port found free: another
program (a Dask worker, a web server, another office) may take that port
before the office listens on it, and the connection then reaches that
program, whose hanging up ends the set-up with a DisposedException. The
extension is installed through the running office's own extension
manager, the route of Tools > Extension Manager: it takes effect at once
and works as root too, where `unopkg add` refuses a user install.

The office runs in a process group of its own. On leaving, it is told to
terminate, its whole group is killed whatever it did, and the profile is
removed. A watchdog of office_processes.py does the same if the test's
process dies first (CTest's timeout kills it). An office found still
running on the profile at the start, left by a run that was killed before
its watchdog could act, is named on stderr and ended before the new one
starts.
"""

import contextlib
import glob
import os
import shutil
import signal
import subprocess
import sys
import time

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.lang import DisposedException
from com.sun.star.task import XInteractionHandler
from com.sun.star.ucb import XCommandEnvironment, XProgressHandler

import office_processes

# soffice on PATH is a script that starts the office as a child of its
# own; the office itself is soffice.bin beside it, so the process started
# here is the one to end.
SOFFICE = os.environ.get("ZEBPROPS_SOFFICE") or shutil.which("soffice") or "/usr/bin/soffice"
OFFICE = os.path.join(os.path.dirname(os.path.realpath(SOFFICE)), "soffice.bin")
# soffice.bin exits with this after setting up a new profile, to be started again.
RESTART = 81
# How long to wait for the office to answer or to end: a limit for a hung
# office, not a measure of speed.
PATIENCE = 120

# Calc's error codes, as XCell.getError() gives them.
ERRORS = {502: "Err:502", 503: "#NUM!", 504: "Err:504", 519: "#VALUE!", 525: "#NAME?"}
NUM, VALUE = 503, 519


def properties(**values):
    out = []
    for name, value in values.items():
        item = PropertyValue()
        item.Name, item.Value = name, value
        out.append(item)
    return tuple(out)


def accept_argument(pipe):
    return f"--accept=pipe,name={pipe};urp;"


def connect(launch, pipe, log):
    """Starts an office with launch() and returns (its process, the
    component context it answers with on `pipe`). The office is started
    again where it exits to be restarted after setting a new profile up.
    A connection that drops while the office comes up is tried once more,
    and says so; an office that exits, or answers with nothing in time,
    is a failure."""
    process = launch()
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    url = f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext"
    deadline = time.monotonic() + PATIENCE
    dropped = False
    while True:
        try:
            return process, resolver.resolve(url)
        except NoConnectException:
            pass
        except DisposedException as error:
            if dropped or process.poll() is not None:
                raise
            dropped = True
            print(f"office: the connection to {OFFICE} pid {process.pid} dropped while it "
                  f"started ({error.Message}); connecting once more", file=sys.stderr)
        status = process.poll()
        if status == RESTART:
            process = launch()
        elif status is not None:
            raise RuntimeError(f"{OFFICE} exited with {status}; see {log}")
        if time.monotonic() > deadline:
            raise RuntimeError(f"waited {PATIENCE} s for {OFFICE} pid {process.pid} to answer "
                               f"on the pipe {pipe}; it is still running without answering; "
                               f"see {log}")
        time.sleep(0.05)



def office_environment():
    """The environment the office starts in. Its embedded Python is the
    system's, and it looks for its standard library by the first python3
    on PATH: another Python there (pyenv's, a venv's) hands it the library
    of another build, and adding the extension then fails inside the office
    (std::bad_alloc). So PATH keeps no folder whose python3 is not the
    system's, and the caller's PYTHONHOME and PYTHONPATH stay out."""
    system = os.path.realpath("/usr/bin/python3")
    folders = []
    for folder in os.environ.get("PATH", "").split(os.pathsep):
        found = os.path.join(folder, "python3")
        if folder and (not os.path.exists(found) or os.path.realpath(found) == system):
            folders.append(folder)
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONHOME", "PYTHONPATH")}
    env["PATH"] = os.pathsep.join(folders)
    return env

class _Approve(unohelper.Base, XCommandEnvironment, XInteractionHandler, XProgressHandler):
    """Answers the extension manager's questions (install for this user?)
    with yes, as a user clicking OK would."""

    def getInteractionHandler(self):
        return self

    def getProgressHandler(self):
        return self

    def handle(self, request):
        approve = uno.getTypeByName("com.sun.star.task.XInteractionApprove")
        for continuation in request.getContinuations():
            if continuation.queryInterface(approve):
                continuation.select()
                return

    def push(self, status):
        pass

    def update(self, status):
        pass

    def pop(self):
        pass


class CalcOffice:
    def __init__(self, work):
        self.work = os.path.abspath(work)
        self.profile = os.path.join(self.work, "profile")
        self.log = os.path.join(self.work, "office.log")
        self.profile_url = uno.systemPathToFileUrl(self.profile)
        self.process = None
        self.pipe = None
        self.groups = []
        self.watchdog = None
        self.context = None
        self.desktop = None

    def __enter__(self):
        self._end_leftovers()
        shutil.rmtree(self.profile, ignore_errors=True)
        os.makedirs(self.profile)
        with open(self.log, "ab") as log:
            self.watchdog = office_processes.start_watchdog(
                self.profile_url, os.path.join(self.work, "office.owner"), log)
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *_):
        self.stop()

    def _end_leftovers(self):
        """Ends an office still running on this profile, left by an earlier
        run of the same test that was killed before it could end it."""
        leftovers = office_processes.offices_of(self.profile_url)
        if leftovers:
            print(f"office: found LibreOffice still running on this test's profile "
                  f"{self.profile} (pid {', '.join(map(str, leftovers))}), left by an earlier "
                  f"run; ending it and starting clean", file=sys.stderr)
            office_processes.end_offices(self.profile_url)

    def _launch(self):
        with open(self.log, "ab") as log:
            process = subprocess.Popen(
                [OFFICE, office_processes.profile_argument(self.profile_url),
                 "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
                 "--nolockcheck", "--nofirststartwizard", accept_argument(self.pipe)],
                env=office_environment(), stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
        self.process = process
        self.groups.append(process.pid)  # its own process group's id
        return process

    def _start(self):
        self.pipe = office_processes.pipe_name()
        self.process, self.context = connect(self._launch, self.pipe, self.log)
        self.desktop = self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", self.context)
        print(f"office: {OFFICE} pid {self.process.pid}, profile {self.profile}",
              file=sys.stderr)

    def add_extension(self, oxt):
        manager = self.context.getValueByName(
            "/singletons/com.sun.star.deployment.ExtensionManager")
        added = manager.addExtension(uno.systemPathToFileUrl(os.path.abspath(oxt)), (), "user",
                                     None, _Approve())
        print(f"extension: {oxt} installed as {added.getIdentifier().Value} "
              f"{added.getVersion()}", file=sys.stderr)
        return added

    def restart(self, between=None):
        """Ends the office and starts it again on the same profile, as a
        user restarts LibreOffice after adding an extension: its add-in
        then runs inside the office, not in the helper process that serves
        an extension added to a running office. `between` is called while
        no office runs on the profile."""
        documents = self.desktop.getComponents().createEnumeration()
        while documents.hasMoreElements():
            documents.nextElement().close(True)  # so that none vetoes the end
        with contextlib.suppress(Exception):  # the bridge goes down with the office
            self.desktop.terminate()
        self.process.wait(PATIENCE)  # TimeoutExpired for an office that hangs
        office_processes.end_offices(self.profile_url)  # and its helper processes
        office_processes.remove_pipes(glob.escape(self.pipe))  # the next one has a new name
        self.groups = []
        if between is not None:
            between()
        self._start()

    def new_sheet(self):
        return self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                 properties(Hidden=True))

    def open(self, path):
        return self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)),
                                                 "_blank", 0, properties(Hidden=True))

    def save(self, doc, path, filter_name):
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(path)),
                       properties(FilterName=filter_name, Overwrite=True))

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            try:
                # Closed first, so that none vetoes the end or keeps a lock file.
                documents = self.desktop.getComponents().createEnumeration()
                while documents.hasMoreElements():
                    documents.nextElement().close(True)
            except Exception:
                pass
            try:
                self.desktop.terminate()
            except Exception:  # the bridge goes down with the office
                pass
            try:
                self.process.wait(PATIENCE)
            except subprocess.TimeoutExpired:
                pass
        # Whatever the office left in its process groups, and any office
        # still on the profile, whether it ended or not.
        for group in self.groups:
            try:
                os.killpg(group, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        office_processes.end_offices(self.profile_url)
        if self.process is not None:
            self.process.wait(PATIENCE)
        if self.pipe is not None:
            office_processes.remove_pipes(glob.escape(self.pipe))
        self.process = self.context = self.desktop = self.pipe = None
        self.groups = []
        shutil.rmtree(self.profile, ignore_errors=True)
        if self.watchdog is not None:
            office_processes.stop_watchdog(self.watchdog)
            self.watchdog = None
