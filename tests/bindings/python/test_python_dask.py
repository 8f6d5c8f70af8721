"""The package on Dask clusters. DaskCluster: two worker processes on the
loopback address; viscosity and density mapped over a chunked array of a
million states, each with its own composition, give the direct call's
bits. The workers load the library under test from the Library pickled to
them. LostWorker (python_dask_lost_worker): a scheduler and three workers,
each in a network namespace of its own joined over a bridge
(namespace_cluster.py), one worker killed with SIGKILL while its tasks
run; the result complete, each chunk once, the direct call's bits, and no
namespace left behind, however the run ends."""

import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import time
import unittest

import dask
import dask.array
import numpy
from dask.distributed import Client, LocalCluster

import zebprops

from direct_calls import DirectCalls
from library_under_test import LIBRARY
import namespace_cluster
from waiting import PATIENCE

STATES = 1_000_000
WORKERS = 2
CHUNK = 125_000


class DaskCluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Dask's own limits for a worker to start and connect are 30 s and
        # less: limits for a hung process, too short on a busy 2-core machine.
        cls.patience = dask.config.set({"distributed.comm.timeouts.connect": f"{PATIENCE}s",
                                        "distributed.comm.timeouts.tcp": f"{PATIENCE}s"})
        cls.cluster = LocalCluster(n_workers=WORKERS, threads_per_worker=2, processes=True,
                                   host="127.0.0.1", dashboard_address=None)
        try:
            cls.client = Client(cls.cluster, timeout=f"{PATIENCE}s")
            # Both workers, before anything asks them: a cluster returns
            # once its processes run, not once they have registered.
            cls.client.wait_for_workers(WORKERS, timeout=PATIENCE)
        except BaseException:
            cls.cluster.close()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.client.close()
        finally:
            cls.cluster.close()
            cls.patience.__exit__(None, None, None)

    def test_workers_are_processes_of_their_own(self):
        pids = set(self.client.run(os.getpid).values())
        self.assertEqual(len(pids), WORKERS)
        self.assertNotIn(os.getpid(), pids)

    def test_a_million_states_each_with_its_composition(self):
        lib = zebprops.load(LIBRARY)
        rng = numpy.random.default_rng(11)
        t = rng.uniform(250.0, 450.0, STATES)
        x = rng.uniform(0.0, 1.0, (STATES, 4))
        t[::1000] = numpy.nan
        x[7::1000, 2] = -0.0
        T = dask.array.from_array(t, chunks=CHUNK)
        X = dask.array.from_array(x, chunks=(CHUNK, 4))
        # Block i of T with block i of X (all four entries of its states).
        viscosity = dask.array.blockwise(lib.viscosity, "i", T, "i", X, "ij",
                                         concatenate=True, dtype=numpy.float64)
        density = X.map_blocks(lib.density, drop_axis=1, dtype=numpy.float64)
        got_viscosity, got_density = self.client.compute([viscosity, density], sync=True)
        self.assertEqual(got_viscosity.view(numpy.uint64).tolist(),
                         lib.viscosity(t, x).view(numpy.uint64).tolist())
        self.assertEqual(got_density.view(numpy.uint64).tolist(),
                         lib.density(x).view(numpy.uint64).tolist())


# What each kind of run puts the cluster in: a user namespace where this
# user is root of its own network, mount and PID namespaces (no privilege
# needed where the system allows unprivileged user namespaces, as Debian
# 12 does), or the same without the user namespace, as root. Since the
# cluster's first process is the first of its PID namespace, and unshare
# takes it down when unshare itself dies, nothing of it outlives the run.
WITHOUT_ROOT = ["--user", "--map-root-user"]
NAMESPACES = ["--net", "--mount", "--pid", "--mount-proc", "--fork", "--kill-child"]
TOOLS = ("unshare", "nsenter", "ip")


def namespace_command():
    """(how the namespaces are made, the unshare command that makes them);
    AssertionError saying why where this system cannot make them."""
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        raise AssertionError(f"cannot make network namespaces: {', '.join(missing)} not on "
                             "PATH (Debian: util-linux, iproute2)")
    tried = []
    for how, options in (("as an unprivileged user", WITHOUT_ROOT), ("as root", [])):
        if options == [] and os.geteuid() != 0:
            tried.append("as root: this is not root")
            continue
        probe = subprocess.run(["unshare", *options, *NAMESPACES, "ip", "link", "add", "zprobe",
                                "type", "bridge"], capture_output=True, text=True, timeout=60)
        if probe.returncode == 0:
            return how, ["unshare", *options, *NAMESPACES]
        tried.append(f"{how}: {probe.stderr.strip() or f'status {probe.returncode}'}")
    raise AssertionError("cannot make network namespaces: " + "; ".join(tried))


def processes_in(namespaces):
    """The processes whose network namespace is one of these inodes."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            link = os.readlink(f"/proc/{pid}/ns/net")
        except OSError:  # gone, or not ours to look at
            continue
        match = re.fullmatch(r"net:\[(\d+)\]", link)
        if match and int(match.group(1)) in namespaces:
            found.append(int(pid))
    return found


class LostWorker(unittest.TestCase):
    DEADLINE = 420  # for the whole run, far beyond the seconds it takes

    @classmethod
    def setUpClass(cls):
        cls.how, cls.unshare = namespace_command()
        print(f"namespaces made {cls.how}", file=sys.stderr)

    def setUp(self):
        self.work = os.path.join(os.getcwd(), "lost_worker")
        shutil.rmtree(self.work, ignore_errors=True)
        self.command = self.unshare + [sys.executable, namespace_cluster.__file__, self.work,
                                       LIBRARY]

    def assert_no_namespace_left(self, namespaces):
        deadline = time.monotonic() + 60
        while processes_in(namespaces):
            if time.monotonic() > deadline:
                self.fail(f"awaited the end of every process in the namespaces {namespaces}; "
                          f"these still run: {processes_in(namespaces)}")
            time.sleep(0.05)

    def test_a_killed_worker_loses_nothing_and_duplicates_nothing(self):
        try:
            done = subprocess.run(self.command, capture_output=True, text=True,
                                  timeout=self.DEADLINE)
        except subprocess.TimeoutExpired as expired:
            self.fail(f"awaited the cluster's run for {self.DEADLINE} s; it printed "
                      f"{expired.stdout!r} {expired.stderr!r}")
        lines = done.stdout.strip().splitlines()
        self.assertTrue(lines, f"the run reported nothing (status {done.returncode}): "
                        f"{done.stderr[-3000:]}")
        report = json.loads(lines[-1])
        self.assertNotIn("error", report, json.dumps(report, indent=1) + done.stderr[-3000:])
        self.assertEqual(done.returncode, 0, done.stderr[-3000:])
        self.assertEqual(len(set(report["namespaces"])), 5, "client, scheduler, 3 workers")
        self.assert_no_namespace_left(report["namespaces"])

        # The victim ran tasks when it was killed, and each ran again on
        # another worker.
        killed = report["killed"]
        self.assertTrue(killed["tasks_running_there"], report)
        for index in killed["tasks_running_there"]:
            elsewhere = [w for i, w in report["starts"] if i == index and w != killed["worker"]]
            self.assertTrue(elsewhere, f"chunk {index} never ran again after the kill")

        results = numpy.load(os.path.join(self.work, "results.npz"))
        self.assertEqual(results["indexes"].tolist(), list(range(namespace_cluster.CHUNKS)),
                         "every chunk once, in order")
        t, x = namespace_cluster.states()
        lib = zebprops.load(LIBRARY)
        self.assertEqual(results["viscosity"].view(numpy.uint64).tolist(),
                         lib.viscosity(t, x).view(numpy.uint64).tolist())
        self.assertEqual(results["density"].view(numpy.uint64).tolist(),
                         lib.density(x).view(numpy.uint64).tolist())
        # The package's array path is itself held to the direct call state
        # by state (python_arrays); a sample of the states here once more.
        direct = DirectCalls(LIBRARY)
        for i in range(0, namespace_cluster.STATES, 9973):
            self.assertEqual(results["viscosity"][i].tobytes(),
                             numpy.float64(direct.viscosity(t[i], list(x[i]))).tobytes(), i)

    def test_killed_itself_the_run_leaves_no_namespace(self):
        run = subprocess.Popen(self.command + ["--hold"], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        try:
            # The report comes once the cluster is up.
            ready, _, _ = select.select([run.stdout], [], [], self.DEADLINE)
            line = run.stdout.readline() if ready else ""
            report = json.loads(line) if line.startswith("{") else {}
            self.assertIn("namespaces", report, f"awaited the cluster's report for "
                          f"{self.DEADLINE} s; saw {line!r} and status {run.poll()}")
            self.assertGreaterEqual(len(processes_in(report["namespaces"])), 5)
        finally:
            run.send_signal(signal.SIGKILL)
            run.wait(60)
            run.stdout.close()
            run.stderr.close()
        self.assert_no_namespace_left(report["namespaces"])


if __name__ == "__main__":
    unittest.main()
