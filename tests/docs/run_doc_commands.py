"""Checks every fenced code block of the README and docs/ as a reader would
meet it: in the order the pages are read (the README, then docs/ in the
order its contents list gives), in a fresh copy of the source tree. Shell
blocks (```sh) run as written; every block of another language is either
the exact content of a repository file that a shell block of the page runs,
or what a shell block printed, or stands under a visible line saying why it
is not run. A block with none of these fails, named by page and line.

A comment on the line right before a block's opening fence marks it (a
block may carry several, one a line, where they go together):

  <!-- docs-test: skip: REASON -->   an sh block not run (another suite
                                     runs it); the reason is printed
  <!-- docs-test: without "TEXT": REASON -->
                                     an sh block run without its lines that
                                     hold TEXT; the reason is printed
  <!-- docs-test: root -->           an sh block that changes the system
                                     (installs packages) or needs what such
                                     a block installed: run in a throwaway
                                     root, never on this machine itself. The
                                     root blocks of one page share one
                                     throwaway root, made at the first and
                                     discarded after the page
  <!-- docs-test: state T x1,x2,... -->
                                     an sh block whose program prints the
                                     properties of that state: besides
                                     exiting 0, every line it prints must be
                                     "name value [unit]", name one of
                                     average_molecular_weight, density,
                                     enthalpy, viscosity, molecular_weight_K,
                                     or NAME_at_T for the same composition at
                                     temperature T, the value reading back to
                                     the double that the copy's tool gives
                                     (zebprops --library <the copy's
                                     build/default/lib library>
                                     eval ... --format json), bit for bit,
                                     the unit (if any) the property's. A line
                                     of anything else fails the block
  <!-- docs-test: file PATH -->      a block of any other language that is
                                     PATH, a file of the repository, byte for
                                     byte; a shell block of the same page
                                     that runs must name PATH (it builds or
                                     runs the program, as written)
  <!-- docs-test: output -->         a block showing what a command prints:
                                     its lines must be lines that the last
                                     shell block run before it on the page
                                     printed on its standard output, all of
                                     them or a run of them one after the
                                     other, exactly as shown
  <!-- docs-test: not-run: REASON -->
                                     a block of any language not run or
                                     checked, for the reader as much as for
                                     the test: the paragraph right above the
                                     mark must be the visible line
                                     "Not run here: REASON." (the same
                                     reason), so no page presents an
                                     untested block as a tested one

An sh block with no mark runs as written. skip and not-run go alone;
root, without and state go together; file, output and not-run are for
blocks that are not sh, and such a block takes exactly one of them. A mark
that is unknown, malformed or not right above a fence fails too.

Shell blocks run with bash -euo pipefail in the copy, with HOME set to an
empty folder of the copy's own and no ZEBPROPS_* variable of the caller's,
so nothing reaches the user's files and nothing of the user's steers a
block. Blocks share the copy: a later block sees what an earlier one
built, as a reader's shell would. After a shell block fails no later one
runs (they build on it). The run ends with the list of every block that was
not run, each with its page, line and reason, then the line
"docs: N passed, N failed, N skipped" (a skipped block is one not run).

usage: python3 tests/docs/run_doc_commands.py [--list] [--keep] [--from N]
  --list    print the blocks and their marks and the problems found without
            running anything; run nothing; exit 1 if there is a problem
  --keep    keep the copy afterwards (its path is printed)
  --from N  start at block N (1-based), for re-running after a fix
"""

import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support", "python"))
import doc_blocks  # noqa: E402
from throwaway_root import ThrowawayRoot  # noqa: E402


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
    """Where shell blocks run: the copy itself, or one page's throwaway
    root. run() returns the exit status and what the block printed on its
    standard output (also shown as it comes)."""

    def __init__(self, copy, home):
        self.copy = copy
        self.env = {name: value for name, value in os.environ.items()
                    if not name.startswith("ZEBPROPS_")}
        self.env["HOME"] = home
        self.page, self.root, self.root_folder = None, None, None

    def run(self, block, text, in_root):
        if block.page != self.page:
            self.close()
            self.page = block.page
        if not in_root:
            process = subprocess.Popen(["bash", "-euo", "pipefail", "-c", text],
                                       cwd=self.copy, env=self.env, stdout=subprocess.PIPE)
            printed = bytearray()
            for line in process.stdout:
                sys.stdout.buffer.write(line)
                sys.stdout.buffer.flush()
                printed += line
            return process.wait(), printed.decode("utf-8", errors="replace")
        if self.root is None:
            # The copy lies on the host's file system, which is the root's
            # lower layer, so the root sees it at the same path.
            self.root_folder = tempfile.mkdtemp(prefix="zebprops-docs-root-")
            self.root = ThrowawayRoot(self.root_folder).__enter__()
        script = "cd %s\n%s" % (shlex.quote(self.copy), text)
        result = self.root.run("bash", "-euo", "pipefail", "-c", script, check=False)
        sys.stdout.write(result.stdout + result.stderr)
        return result.returncode, result.stdout

    def close(self):
        if self.root is not None:
            self.root.__exit__(None, None, None)
            os.rmdir(self.root_folder)
            self.root, self.root_folder = None, None


class Reference:
    """The copy's tool and library, as the state marks compare with them."""

    def __init__(self, copy):
        self.copy, self.values = copy, None

    def library_file(self):
        """The library's file name, from the module the copy's build wrote."""
        os.environ["ZEBPROPS_VERSION_MODULE"] = os.path.join(
            self.copy, "build/default/bindings/python/_version.py")
        import library_files
        return library_files.LINUX_LIBRARY

    def __call__(self, temperature, composition):
        if self.values is None:
            # tool_reference reads these when imported, and names the
            # library it compares with.
            os.environ["ZEBPROPS_TOOL"] = os.path.join(self.copy, "build/default/bin/zebprops")
            os.environ["ZEBPROPS_TEST_LIBRARY"] = os.path.join(
                self.copy, "build/default/lib", self.library_file())
            import tool_reference
            self.values = tool_reference.tool_values
        return self.values(temperature, composition)


def list_blocks(pages):
    problems = 0
    for n, b in enumerate((b for page in pages for b in page.blocks), 1):
        tag = "; ".join(m.describe() for m in b.marks) or ("run" if b.runs() else "no mark")
        print(f"{n:3} {b.where():28} {b.language or '-':8} {tag}")
        for problem in b.problems:
            print(f"      PROBLEM: {problem}")
            problems += 1
    for page in pages:
        for problem in page.problems:
            print(f"PROBLEM: {problem}")
            problems += 1
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--from", dest="first", type=int, default=1)
    args = parser.parse_args()

    pages = doc_blocks.read_pages(SOURCE)
    for page in pages:
        doc_blocks.check_page(page, SOURCE)
    if args.list:
        return list_blocks(pages)

    copy = tempfile.mkdtemp(prefix="zebprops-docs-")
    home = os.path.join(copy, "build", "docs-home")
    os.makedirs(home)
    fresh_copy(copy)
    passed = failed = 0
    not_run, left_out = [], []  # (where, reason)
    shell = Shell(copy, home)
    reference = Reference(copy)

    def fail(n, b, problems):
        nonlocal failed
        for problem in problems:
            print(f"--- block {n} {b.where()}: {problem}", flush=True)
        print(f"--- block {n} {b.where()} FAILED", flush=True)
        failed += 1

    for page in pages:
        for problem in page.problems:
            print(f"--- {problem}")
            failed += 1
    try:
        stopped = None  # the shell block that failed, after which none runs
        printed = {}  # page: (block number, what it printed) of its last run block
        blocks = [b for page in pages for b in page.blocks]
        for n, b in enumerate(blocks, 1):
            if n < args.first:
                continue
            if b.problems:
                fail(n, b, b.problems)
                if b.language in doc_blocks.RUN_LANGUAGES and not stopped:
                    stopped = b
                continue
            quiet = b.mark("skip") or b.mark("not-run")
            if quiet:
                print(f"--- block {n} {b.where()} not run: {quiet.reason}", flush=True)
                not_run.append((b.where(), quiet.reason))
                continue
            shown = b.mark("file")
            if shown:
                print(f"--- block {n} {b.where()} is {shown.path}: ok", flush=True)
                passed += 1
                continue
            if b.mark("output"):
                last = printed.get(b.page)
                if last is None:
                    reason = "the shell block before it was not run" + (
                        f" (an earlier block, {stopped.where()}, failed)" if stopped else "")
                    print(f"--- block {n} {b.where()} not checked: {reason}", flush=True)
                    not_run.append((b.where(), reason))
                    continue
                problem = doc_blocks.output_problem(b.text, last[1])
                if problem:
                    fail(n, b, [f"not what block {last[0]} printed: {problem}"])
                else:
                    print(f"--- block {n} {b.where()} is what block {last[0]} printed: ok",
                          flush=True)
                    passed += 1
                continue
            # A shell block that runs.
            printed.pop(b.page, None)
            if stopped:
                not_run.append((b.where(), f"an earlier block, {stopped.where()}, failed"))
                continue
            in_root = bool(b.mark("root"))
            if in_root and os.geteuid() != 0:
                reason = "a throwaway root needs root"
                print(f"--- block {n} {b.where()} not run: {reason}", flush=True)
                not_run.append((b.where(), reason))
                continue
            text = b.text
            without = b.mark("without")
            if without:
                print(f"--- block {n}: lines with '{without.text}' left out: {without.reason}")
                left_out.append((b.where(), f"lines with '{without.text}': {without.reason}"))
                text = "".join(line for line in text.splitlines(keepends=True)
                               if without.text not in line)
            print(f"--- block {n} {b.where()}{' (throwaway root)' if in_root else ''}\n{text}",
                  end="", flush=True)
            began = time.monotonic()
            status, out = shell.run(b, text, in_root)
            seconds = time.monotonic() - began
            problems = [] if status == 0 else [f"exited with status {status}"]
            state = b.mark("state")
            if state and status == 0:
                try:
                    problems = doc_blocks.state_problems(out, state.temperature,
                                                         state.composition, reference)
                except AssertionError as error:  # the tool itself failed
                    problems = [str(error)]
            if problems:
                fail(n, b, problems)
                stopped = b
                continue
            printed[b.page] = (n, out)
            checked = f", {len(out.splitlines())} values as the tool's" if state else ""
            print(f"--- block {n} ok ({seconds:.0f} s{checked})", flush=True)
            passed += 1
    finally:
        shell.close()
        if args.keep:
            print(f"copy kept in {copy}")
        else:
            shutil.rmtree(copy, ignore_errors=True)
    print(f"blocks not run: {len(not_run)}")
    for where, reason in not_run:
        print(f"  {where:28} {reason}")
    if left_out:
        print(f"blocks run in part: {len(left_out)}")
        for where, reason in left_out:
            print(f"  {where:28} {reason}")
    print(f"docs: {passed} passed, {failed} failed, {len(not_run)} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
