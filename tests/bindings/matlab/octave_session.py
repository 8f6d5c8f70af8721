"""Runs Octave scripts for the Octave tests, hermetically: a home of their
own under the test's work folder (nothing of the user's ~/.octaverc,
history or package lists is read or written), no startup files, scratch
files in the work folder, and no library path from the caller's
environment, so the gateway loads the library its run path names.

Values travel back as the hex of their binary64 bits (num2hex), so the
comparison sees every bit."""

import os
import shlex
import shutil
import struct
import subprocess

OCTAVE = os.environ.get("ZEBPROPS_OCTAVE") or "octave-cli"
# What the caller's environment may hold that would steer Octave, the
# loader or the build away from what a test names.
_STRIPPED = ("LD_LIBRARY_PATH", "LD_PRELOAD", "ZEBPROPS_LIBRARY", "PKG_CONFIG_PATH",
             "PKG_CONFIG_LIBDIR", "CPATH", "C_INCLUDE_PATH", "LIBRARY_PATH", "CFLAGS",
             "LDFLAGS", "MKOCTFILE")

# Octave functions every script may call: show(label, value) prints the
# value's size and each element's bits in Octave's (column-major) order;
# loaded_libraries() prints each zebprops library the process has mapped.
PRELUDE = r"""1;
function show(label, value)
  dims = sprintf("%dx", size(value));
  printf("%s size %s\n", label, dims(1:end-1));
  for k = 1:numel(value)
    printf("%s %d %s\n", label, k, num2hex(value(k)));
  end
end
function loaded_libraries()
  maps = fileread("/proc/self/maps");
  found = unique(regexp(maps, "/\\S*libzebprops\\.so\\S*", "match"));
  for k = 1:numel(found)
    printf("loaded %s\n", found{k});
  end
end
"""


def bits(value):
    """A float's binary64 pattern as num2hex writes it (big-endian hex)."""
    return struct.pack(">d", float(value)).hex()


def octave_doubles(values):
    """An Octave column vector holding exactly these doubles."""
    if not values:
        return "zeros(0, 1)"
    return "hex2num({%s})" % ", ".join("'%s'" % bits(float(v)) for v in values)


def octave_available():
    return shutil.which(OCTAVE) is not None


class OctaveSession:
    """A work folder and the environment Octave runs in there."""

    def __init__(self, work):
        self.work = work
        shutil.rmtree(work, ignore_errors=True)
        self.home = os.path.join(work, "home")
        self.scratch = os.path.join(work, "tmp")
        self.cwd = os.path.join(work, "cwd")  # empty: nothing found by the current folder
        for folder in (self.home, self.scratch, self.cwd):
            os.makedirs(folder)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in _STRIPPED and not k.startswith(("OCTAVE", "XDG_"))}
        self.env.update(HOME=self.home, TMPDIR=self.scratch)

    def run(self, name, body, env=None, check=True):
        """Runs the prelude and body as script NAME.m; its CompletedProcess."""
        if not octave_available():
            raise AssertionError(f"{OCTAVE} is not installed "
                                 "(scripts/install-dependencies.sh installs it)")
        script = os.path.join(self.work, name + ".m")
        with open(script, "w", encoding="utf-8") as f:
            f.write(PRELUDE + body + "\n")
        command = [OCTAVE, "--norc", "--no-history", "--quiet", script]
        done = subprocess.run(command, cwd=self.cwd, env=dict(self.env, **(env or {})),
                              capture_output=True, text=True, timeout=240)
        if check and done.returncode != 0:
            raise AssertionError(f"{shlex.join(command)} exited {done.returncode}\n"
                                 f"{done.stdout}{done.stderr}")
        return done


def shown(stdout):
    """{label: (size, [bits of each element])} of what show() printed, and
    the libraries loaded_libraries() printed."""
    values, loaded = {}, []
    for line in stdout.splitlines():
        fields = line.split(" ")
        if fields[0] == "loaded":
            loaded.append(line[len("loaded "):])
        elif len(fields) >= 3 and fields[1] == "size":
            values[fields[0]] = (tuple(int(n) for n in fields[2].split("x")), [])
        elif len(fields) == 3 and fields[0] in values:
            values[fields[0]][1].append(fields[2])
    return values, loaded
