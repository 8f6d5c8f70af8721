"""Waiting for what another process does: the test polls the very thing
it then checks, until a deadline meant for a 2-core machine whose cores
are both busy, and on the deadline fails saying what it awaited and what
it saw instead. Never a fixed sleep."""

import threading
import time

# A limit for something hung, not a measure of speed: on a busy 2-core
# machine an office or a browser takes tens of seconds to start.
PATIENCE = 120


def wait_for(awaited, look, until=bool, patience=PATIENCE, every=0.05):
    """Calls look() until until(what it gave) holds, and returns what it
    gave then. After `patience` seconds, raises AssertionError naming
    `awaited` and what look() gave last."""
    deadline = time.monotonic() + patience
    while True:
        seen = look()
        if until(seen):
            return seen
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {patience} s for {awaited}; saw {seen!r}")
        time.sleep(every)


def read_line(stream, awaited, patience=PATIENCE):
    """The next line of a child's pipe, or AssertionError naming `awaited`
    when none has come within `patience` seconds or the pipe closed. A
    thread reads it, since a line already in the pipe's buffer would not
    wake a select()."""
    got = []
    reader = threading.Thread(target=lambda: got.append(stream.readline()), daemon=True)
    reader.start()
    reader.join(patience)
    if reader.is_alive():
        raise AssertionError(f"waited {patience} s for {awaited}; nothing came")
    if not got[0]:
        raise AssertionError(f"awaited {awaited}; the pipe closed instead")
    return got[0]
