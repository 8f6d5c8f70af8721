"""The platforms the Calc extension carries a library for, and which one the
running LibreOffice is. Shipped in the extension beside the add-in, which
picks its library with it; build_oxt.py places each library by it.

A platform is (system, machine, pointer bits) of the LibreOffice process
itself: a DLL loads only into a process of its own bitness, and 32-bit
Windows takes the cdecl DLL, the convention ctypes.CDLL calls there."""

import platform
import struct
import sys
import sysconfig

# platform -> the folder inside the extension that holds its library: one
# file, under the name the platform's build gave it.
LIBRARIES = {
    ("linux", "x86_64", 64): "lib/linux-x86_64",
    ("linux", "aarch64", 64): "lib/linux-aarch64",
    ("windows", "x86_64", 64): "lib/windows-x86_64",
    ("windows", "x86", 32): "lib/windows-x86",
}

# What LibreOffice's extension manager calls each platform in a manifest's
# platform= entry (its $_OS and $_ARCH joined by "_"; compared ignoring case).
OFFICE_NAMES = {
    ("linux", "x86_64", 64): "Linux_x86_64",
    ("linux", "aarch64", 64): "Linux_AARCH64",
    ("windows", "x86_64", 64): "Windows_x86_64",
    ("windows", "x86", 32): "Windows_x86",
}

_MACHINES = {"amd64": "x86_64", "x64": "x86_64", "arm64": "aarch64",
             "i386": "x86", "i486": "x86", "i586": "x86", "i686": "x86"}
# What a Windows Python was built for, which is the process's own machine
# (platform.machine() gives the system's: AMD64 under a 32-bit Office too).
_WINDOWS_BUILDS = {"win-amd64": "x86_64", "win32": "x86", "win-arm64": "aarch64"}


def running_platform():
    """(system, machine, pointer bits) of this process."""
    return platform_of(sys.platform, platform.machine(), sysconfig.get_platform(),
                       struct.calcsize("P") * 8)


def platform_of(system, machine, build, bits):
    """(system, machine, pointer bits) of a process from what Python reports:
    sys.platform, platform.machine(), sysconfig.get_platform() and the
    size of a pointer in bits. The machine is the process's, not the
    system's: a 32-bit office runs on 64-bit kernels of both systems."""
    if system == "win32":
        system = "windows"
        machine = _WINDOWS_BUILDS.get(build, build)
    else:
        machine = machine.lower()
        machine = _MACHINES.get(machine, machine)
    if machine == "x86_64" and bits == 32:
        machine = "x86"  # a 32-bit process on a 64-bit kernel
    return system, machine, bits


def library_of(where):
    """The folder inside the extension that holds the library for the
    platform `where`, or None where the extension has no place for one."""
    return LIBRARIES.get(where)


def folder_of(where):
    """The folder under lib/ that holds the library for `where`:
    linux-x86_64, windows-x86, ..."""
    return LIBRARIES[where].split("/")[-1]


def name_of(where):
    """How the docs and messages name a platform: Linux x86-64, 32-bit Windows, ..."""
    system, machine, bits = where
    system = {"linux": "Linux", "windows": "Windows"}.get(system, system)
    if machine == "x86":
        return f"32-bit {system}"
    return f"{system} {'x86-64' if machine == 'x86_64' else machine}"
