"""A root file system to install packages into and then throw away.

It is an overlay whose lower layer is the host's / (read, never written)
and whose upper layer is a tmpfs, mounted in a mount namespace of its own
and entered with chroot, with the host's /dev and /proc bound in. Every
write, dpkg's database included, lands in the tmpfs; the tmpfs, the overlay
and the namespace all end with the process that holds them, so nothing
reaches the host's disk or its mount table.

This needs root: in a user namespace the host's / cannot be an overlay's
lower layer (the mounts below it are locked), and files owned by the real
root could not be written through it anyway.
"""

import os
import shlex
import subprocess

from waiting import PATIENCE, read_line

# Runs in the new mount namespace; holds it until its standard input closes.
_HOLDER = r"""
set -eu
state=$1
mount -t tmpfs -o mode=0755 zebprops-throwaway-root "$state"
mkdir "$state/upper" "$state/work" "$state/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$state/upper,workdir=$state/work" "$state/root"
mount --rbind /dev "$state/root/dev"
mount --rbind /proc "$state/root/proc"
echo ready
read -r _ || true
"""

# What a root login would have: nothing of the test's own environment.
_ENVIRONMENT = {
    "PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
    "HOME": "/root",
    "LC_ALL": "C.UTF-8",
    "DEBIAN_FRONTEND": "noninteractive",
}


class ThrowawayRoot:
    """`with ThrowawayRoot(folder) as root: root.run("dpkg", "-i", ...)`.
    folder is an empty directory of the host's; the tmpfs is mounted on it
    inside the namespace only."""

    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        self.root = os.path.join(self.folder, "root")
        self.upper = os.path.join(self.folder, "upper")
        self.holder = None

    def __enter__(self):
        if os.geteuid() != 0:
            raise PermissionError("a throwaway root needs root (an overlay of / and chroot)")
        os.makedirs(self.folder, exist_ok=True)
        if os.listdir(self.folder):
            raise FileExistsError("%s is not empty" % self.folder)
        self.holder = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "private", "sh", "-c", _HOLDER, "sh",
             self.folder],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # The holder says "ready" once the root is mounted, or ends.
        try:
            said = read_line(self.holder.stdout, "the throwaway root to be mounted")
        except AssertionError as error:
            self.holder.kill()
            _, errors = self.holder.communicate(timeout=PATIENCE)
            raise OSError(f"{error}; its holder said: {errors}") from None
        if said != "ready\n":
            _, errors = self.holder.communicate(timeout=PATIENCE)
            raise OSError("cannot make the throwaway root: " + errors)
        return self

    def __exit__(self, *_):
        # Its standard input closed, the holder ends, and the namespace
        # with everything mounted in it goes with it.
        self.holder.communicate(timeout=PATIENCE)

    def in_namespace(self, *args):
        """args as a command run in the namespace, outside the chroot."""
        # Entering a mount namespace moves a process to that namespace's own
        # root; --root keeps the holder's, which differs when the tests
        # themselves run inside a chroot.
        return ["nsenter", "--target", str(self.holder.pid), "--mount", "--root", "--", *args]

    def run(self, *args, check=True, env=None):
        """Runs args inside the root, with a clean environment plus env;
        returns the CompletedProcess (raising, with its output, if check
        and it failed)."""
        environment = dict(_ENVIRONMENT, **(env or {}))
        command = self.in_namespace(
            "chroot", self.root, "env", "-i",
            *("%s=%s" % item for item in sorted(environment.items())), *args)
        result = subprocess.run(command, capture_output=True, text=True, timeout=600)
        if check and result.returncode != 0:
            raise AssertionError("in the throwaway root, %s exited %d\n%s%s" % (
                shlex.join(args), result.returncode, result.stdout, result.stderr))
        return result

    def written_files(self, under="/"):
        """Everything but directories that the root's writes left below
        `under` (a path inside the root): files, links, and the whiteouts
        that stand for deleted host files."""
        top = os.path.join(self.upper, under.lstrip("/"))
        result = subprocess.run(
            self.in_namespace("sh", "-c", 'test ! -e "$1" || find "$1" ! -type d', "sh", top),
            capture_output=True, text=True, check=True)
        return sorted("/" + os.path.relpath(line, self.upper)
                      for line in result.stdout.splitlines())
