"""Runs every shell block of the README and docs/ as a reader would: in the
order the pages are read (the README, then docs/ in the order its contents
list gives), each block as written, in a fresh copy of the source tree.

A block is a fenced ```sh block. A comment on the line before it may mark it:

  <!-- docs-test: skip: REASON -->   not run; the reason is printed
  <!-- docs-test: without "TEXT": REASON -->
                                     run without its lines that hold TEXT;
                                     the reason is printed
  <!-- docs-test: root -->           changes the system (installs packages)
                                     or needs what such a block installed:
                                     run in a throwaway root, never on this
                                     machine itself. The root blocks of one
                                     page share one throwaway root, made at
                                     the first and discarded after the page.

Every other block runs with bash -euo pipefail in the copy, with HOME set to
an empty folder of the copy's own, so nothing reaches the user's files.
Blocks share the copy: a later block sees what an earlier one built, as a
reader's shell would.

usage: python3 tests/docs/run_doc_commands.py [--list] [--keep] [--from N]
  --list    print the blocks and their marks, run nothing
  --keep    keep the copy afterwards (its path is printed)
  --from N  start at block N (1-based), for re-running after a fix
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support", "python"))
from throwaway_root import ThrowawayRoot  # noqa: E402

FENCE = re.compile(r"^```(\w*)\s*$")
MARK = re.compile(r'^<!--\s*docs-test:\s*(skip|root|without "[^"]+")\s*(?::\s*(.*?))?\s*-->\s*$')


class Block:
    def __init__(self, page, line, text, mark, reason):
        self.page, self.line, self.text, self.mark, self.reason = page, line, text, mark, reason

    def where(self):
        return f"{self.page}:{self.line}"


def pages_in_reading_order():
    """The README, then the docs/ pages its contents list links, then any
    other page of docs/."""
    order = ["README.md"]
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        for link in re.findall(r"\]\((docs/[^)#]+\.md)\)", f.read()):
            if link not in order:
                order.append(link)
    for name in sorted(os.listdir(os.path.join(SOURCE, "docs"))):
        page = "docs/" + name
        if name.endswith(".md") and page not in order:
            order.append(page)
    return order


def blocks_of(page):
    with open(os.path.join(SOURCE, page), encoding="utf-8") as f:
        lines = f.read().split("\n")
    found, i = [], 0
    while i < len(lines):
        opening = FENCE.match(lines[i])
        if not opening or not opening.group(1):
            i += 1
            continue
        start, language = i, opening.group(1)
        i += 1
        while i < len(lines) and not FENCE.match(lines[i]):
            i += 1
        if language == "sh":
            mark = MARK.match(lines[start - 1]) if start > 0 else None
            found.append(Block(page, start + 1, "\n".join(lines[start + 1:i]) + "\n",
                               mark.group(1) if mark else None,
                               (mark.group(2) or "") if mark else ""))
        i += 1
    return found


def fresh_copy(into):
    """The files a clone would have, as they stand in the working tree."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            cwd=SOURCE, check=True, capture_output=True).stdout
    for name in filter(None, listed.decode().split("\0")):
        source = os.path.join(SOURCE, name)
        if not os.path.lexists(source):
            continue  # deleted in the working tree
        target = os.path.join(into, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.islink(source):
            os.symlink(os.readlink(source), target)
        else:
            shutil.copy2(source, target)
    subprocess.run(["git", "init", "-q"], cwd=into, check=True)


class Shell:
    """Where blocks run: the copy itself, or one page's throwaway root."""

    def __init__(self, copy, home):
        self.copy, self.home = copy, home
        self.page, self.root, self.root_folder = None, None, None

    def run(self, block):
        if block.page != self.page:
            self.close()
            self.page = block.page
        if block.mark != "root":
            env = dict(os.environ, HOME=self.home)
            return subprocess.run(["bash", "-euo", "pipefail", "-c", block.text],
                                  cwd=self.copy, env=env).returncode
        if self.root is None:
            # The copy lies on the host's file system, which is the root's
            # lower layer, so the root sees it at the same path.
            self.root_folder = tempfile.mkdtemp(prefix="zebprops-docs-root-")
            self.root = ThrowawayRoot(self.root_folder).__enter__()
        script = "cd %s\n%s" % (shlex.quote(self.copy), block.text)
        result = self.root.run("bash", "-euo", "pipefail", "-c", script, check=False)
        sys.stdout.write(result.stdout + result.stderr)
        return result.returncode

    def close(self):
        if self.root is not None:
            self.root.__exit__(None, None, None)
            os.rmdir(self.root_folder)
            self.root, self.root_folder = None, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--from", dest="first", type=int, default=1)
    args = parser.parse_args()

    blocks = [b for page in pages_in_reading_order() for b in blocks_of(page)]
    if args.list:
        for n, b in enumerate(blocks, 1):
            tag = f"{b.mark}: {b.reason}" if b.reason else (b.mark or "run")
            print(f"{n:3} {b.where():28} {tag}")
        return 0

    copy = tempfile.mkdtemp(prefix="zebprops-docs-")
    home = os.path.join(copy, "build", "docs-home")
    os.makedirs(home)
    fresh_copy(copy)
    passed = failed = skipped = 0
    shell = Shell(copy, home)
    try:
        for n, b in enumerate(blocks, 1):
            if n < args.first:
                continue
            if b.mark == "skip":
                print(f"--- block {n} {b.where()} not run: {b.reason}", flush=True)
                skipped += 1
                continue
            if b.mark == "root" and os.geteuid() != 0:
                print(f"--- block {n} {b.where()} not run: a throwaway root needs root",
                      flush=True)
                skipped += 1
                continue
            if b.mark and b.mark.startswith("without"):
                left_out = b.mark[len('without "'):-1]
                print(f"--- block {n}: lines with '{left_out}' left out: {b.reason}")
                b.text = "".join(line for line in b.text.splitlines(keepends=True)
                                 if left_out not in line)
                b.mark = None
            print(f"--- block {n} {b.where()}{' (throwaway root)' if b.mark else ''}\n{b.text}",
                  end="", flush=True)
            began = time.monotonic()
            status = shell.run(b)
            seconds = time.monotonic() - began
            if status == 0:
                print(f"--- block {n} ok ({seconds:.0f} s)", flush=True)
                passed += 1
            else:
                print(f"--- block {n} {b.where()} FAILED with status {status}", flush=True)
                failed += 1
                break  # later blocks build on this one
    finally:
        shell.close()
        if args.keep:
            print(f"copy kept in {copy}")
        else:
            shutil.rmtree(copy, ignore_errors=True)
    print(f"docs: {passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
