"""A Dask cluster of four hosts, each a network namespace of its own joined
to a bridge, with a worker killed while its tasks run. Run by
test_python_dask.LostWorker inside namespaces that unshare made for it
(a user, network, mount and PID namespace), where it is root of its own
namespaces only:

    python3 namespace_cluster.py WORK LIBRARY [--hold]

The bridge lives in this process's network namespace, which also holds
the client at 10.77.0.1; the scheduler (10.77.0.2) and three workers
(10.77.0.3 to .5, one thread each, no nanny to bring one back) run in
network namespaces of their own, each reached through a veth pair, so
every message between them is real TCP over the bridge. STATES states,
each with its own composition, go out in CHUNKS tasks. Every task first
says on a Dask queue that it has started on its worker, and then waits for
a Dask event; once each worker has said so, worker w1 is killed with
SIGKILL, and only then is the event set. The results (each chunk's index, viscosities
and densities) go to WORK/results.npz; one JSON line on stdout reports
what happened, and the inodes of every network namespace made, so that
the test can check none outlives the run. With --hold it reports the
namespaces once the cluster is up and then waits, to be killed.

Every wait has a deadline, and on one it says what it awaited and what it
saw. Since this process is the first of its PID namespace, every process
it started dies with it, however it ends; and with them the namespaces."""

import json
import os
import select
import signal
import subprocess
import sys
import time
import warnings

import numpy

STATES = 1_000_000
CHUNKS = 40
SCHEDULER = "10.77.0.2"
PORT = 8786
WORKERS = {"w1": "10.77.0.3", "w2": "10.77.0.4", "w3": "10.77.0.5"}
VICTIM = "w1"
DEADLINE = 240  # seconds for each wait, far beyond what any takes
STARTED, GO = "zebprops-started", "zebprops-go"


def states(n=STATES):
    """The states, each with its own temperature and composition, special
    values among them; the same on every call."""
    rng = numpy.random.default_rng(30)
    t = rng.uniform(250.0, 450.0, n)
    x = rng.uniform(0.0, 1.0, (n, 4))
    t[::997] = numpy.nan
    x[5::1009, 1] = -0.0
    x[7::1013] = 0.0
    return t, x


def evaluate(lib, index, t, x):
    """A task: says where it started, waits for the go, then computes."""
    from distributed import Event, Queue, get_worker
    Queue(STARTED).put((index, get_worker().name))
    if not Event(GO).wait(timeout=DEADLINE):
        raise TimeoutError(f"task {index} waited {DEADLINE} s for the event {GO}")
    return index, lib.viscosity(t, x), lib.density(x)


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs)


def network_namespace(pid="self"):
    return os.stat(f"/proc/{pid}/ns/net").st_ino


def until(what, done, seen=lambda: "nothing yet"):
    """Waits for done() to be true, up to DEADLINE; polls, since what it
    waits for is another process's state."""
    deadline = time.monotonic() + DEADLINE
    while not done():
        if time.monotonic() > deadline:
            raise TimeoutError(f"awaited {what} for {DEADLINE} s; saw {seen()}")
        time.sleep(0.05)


class Host:
    """A process in a network namespace of its own, joined to the bridge
    at `address`: started held, so that its network is there before its
    program runs, which writes to WORK/NAME.log."""

    HELD = 'echo held; read go; exec "$@" >"$ZEBPROPS_HOST_LOG" 2>&1'

    def __init__(self, k, name, address, command, work):
        self.name, self.address = name, address
        self.log = os.path.join(work, name + ".log")
        env = dict(os.environ, ZEBPROPS_HOST_LOG=self.log)
        self.process = subprocess.Popen(["unshare", "--net", "sh", "-c", self.HELD, "sh",
                                         *command], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, env=env)
        ready, _, _ = select.select([self.process.stdout], [], [], DEADLINE)
        line = self.process.stdout.readline() if ready else ""
        if line != "held\n":
            raise RuntimeError(f"host {name}: awaited 'held' from its shell in a namespace of "
                               f"its own; saw {line!r} (status {self.process.poll()})")
        self.pid = self.process.pid
        self.join_bridge(k)
        self.process.stdin.write("go\n")
        self.process.stdin.close()

    def join_bridge(self, k):
        inside, outside = f"zh{k}", f"zv{k}"
        run(["ip", "link", "add", outside, "type", "veth", "peer", "name", inside])
        run(["ip", "link", "set", outside, "master", "zbr", "up"])
        run(["ip", "link", "set", inside, "netns", str(self.pid)])
        enter = ["nsenter", f"--net=/proc/{self.pid}/ns/net"]
        run(enter + ["ip", "addr", "add", f"{self.address}/24", "dev", inside])
        run(enter + ["ip", "link", "set", inside, "up"])
        run(enter + ["ip", "link", "set", "lo", "up"])
        self.namespace = network_namespace(self.pid)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def tail(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return "(no log)"


def start_cluster(work):
    run(["ip", "link", "set", "lo", "up"])
    run(["ip", "link", "add", "zbr", "type", "bridge"])
    run(["ip", "addr", "add", "10.77.0.1/24", "dev", "zbr"])
    run(["ip", "link", "set", "zbr", "up"])
    python = [sys.executable, "-m"]
    hosts = [Host(1, "scheduler", SCHEDULER, python + [
        "distributed.cli.dask_scheduler", "--host", SCHEDULER, "--port", str(PORT),
        "--no-dashboard", "--no-show"], work)]
    for k, (name, address) in enumerate(WORKERS.items(), start=2):
        hosts.append(Host(k, name, address, python + [
            "distributed.cli.dask_worker", f"tcp://{SCHEDULER}:{PORT}", "--host", address,
            "--name", name, "--nthreads", "1", "--no-nanny", "--no-dashboard",
            "--local-directory", os.path.join(work, name)], work))
    return hosts


def compute(client, lib, hosts, report):
    """The states in CHUNKS tasks, VICTIM killed while its task runs; the
    chunks' results by index, each once."""
    from distributed import Event, Queue, wait
    # The states travel inside the tasks on purpose: the scheduler holds
    # them, so it can hand a lost worker's tasks to another.
    warnings.filterwarnings("ignore", "Large object", UserWarning)
    t, x = states()
    started, go = Queue(STARTED, client=client), Event(GO, client=client)
    futures = [client.submit(evaluate, lib, i, t_chunk, x_chunk, key=f"chunk-{i}")
               for i, (t_chunk, x_chunk) in enumerate(zip(numpy.array_split(t, CHUNKS),
                                                          numpy.array_split(x, CHUNKS)))]
    # Killed once every worker runs a task.
    starts = []
    deadline = time.monotonic() + DEADLINE
    while {name for _, name in starts} != set(WORKERS):
        if time.monotonic() > deadline:
            raise TimeoutError(f"awaited a task started on each of {sorted(WORKERS)}; "
                               f"saw starts {starts}")
        starts.append(tuple(started.get(timeout=DEADLINE)))
    victim = next(h for h in hosts if h.name == VICTIM)
    os.kill(victim.pid, signal.SIGKILL)
    victim.process.wait(DEADLINE)
    until(f"the scheduler to drop {VICTIM}",
          lambda: VICTIM not in {w["name"] for w in
                                 client.scheduler_info()["workers"].values()},
          lambda: sorted(w["name"] for w in client.scheduler_info()["workers"].values()))
    go.set()
    done, pending = wait(futures, timeout=DEADLINE)
    if pending:
        raise TimeoutError(f"awaited {CHUNKS} chunks for {DEADLINE} s; "
                           f"{len(pending)} still pending")
    results = client.gather(futures)
    while True:  # the starts after the kill: the victim's tasks again
        try:
            starts.append(tuple(started.get(timeout=1)))
        except TimeoutError:
            break
    report["killed"] = {"worker": VICTIM, "signal": "SIGKILL",
                        "tasks_running_there": sorted(i for i, n in starts if n == VICTIM)}
    report["starts"] = [[i, n] for i, n in starts]
    return results


def main(argv):
    work, library = argv[1], argv[2]
    hold = "--hold" in argv[3:]
    os.makedirs(work, exist_ok=True)
    report = {"client_namespace": network_namespace()}
    hosts = []
    try:
        hosts = start_cluster(work)
        report["namespaces"] = [report["client_namespace"]] + [h.namespace for h in hosts]
        if hold:
            print(json.dumps(report), flush=True)
            signal.pause()
        import zebprops
        from distributed import Client
        lib = zebprops.load(library)
        with Client(f"tcp://{SCHEDULER}:{PORT}", timeout=DEADLINE) as client:
            client.wait_for_workers(len(WORKERS), timeout=DEADLINE)
            results = compute(client, lib, hosts, report)
        indexes = [r[0] for r in results]
        numpy.savez(os.path.join(work, "results.npz"), indexes=numpy.array(indexes),
                    viscosity=numpy.concatenate([r[1] for r in results]),
                    density=numpy.concatenate([r[2] for r in results]))
        report["chunks"] = len(results)
    except BaseException as error:
        report["error"] = f"{type(error).__name__}: {error}"
        report["logs"] = {h.name: h.tail() for h in hosts}
    finally:
        for host in hosts:
            host.stop()
    print(json.dumps(report), flush=True)
    return 1 if "error" in report else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
