"""What the install and package tests share: the files one installation
holds, by install component (a prefix install holds them all, each .deb
one component's), and running a command with its output shown when it
fails."""

import os
import shlex
import subprocess
from library_files import LINUX_LOOP

ENV = os.environ
PYTHON_PACKAGE_DIR = "lib/python3/dist-packages/zebprops"

# Install component -> Debian package (the component names are install.cmake's).
PACKAGES = {
    "runtime": "libzebprops1",
    "arrays": "libzebprops-arrays1",
    "dev": "libzebprops-dev",
    "tool": "zebprops",
    "python": "python3-zebprops",
}


def directories():
    """The GNUInstallDirs paths the build was configured with."""
    return {name: ENV["ZEBPROPS_INSTALL_" + name.upper()]
            for name in ("bindir", "libdir", "includedir", "datadir", "mandir", "docdir")}


def soname():
    return "libzebprops.so." + ENV["ZEBPROPS_VERSION"].split(".")[0]


def python_package_files():
    source = os.path.join(ENV["ZEBPROPS_SOURCE_DIR"], "bindings/python/zebprops")
    files = set()
    for root, dirs, names in os.walk(source):
        dirs[:] = [n for n in dirs if n != "__pycache__"]
        for name in names:
            if not name.endswith(".pyc"):
                relative = os.path.relpath(os.path.join(root, name), source)
                files.add(PYTHON_PACKAGE_DIR + "/" + relative)
    # The version module the build writes (the source tree has none).
    return files | {PYTHON_PACKAGE_DIR + "/_version.py"}


def expected_files_by_component():
    """Every regular file and symbolic link of each install component, as
    paths relative to the prefix."""
    d = directories()
    config = (ENV.get("ZEBPROPS_BUILD_TYPE") or "noconfig").lower()
    package = d["libdir"] + "/cmake/zebprops/"
    # The Fortran module's source and the name library, which builds with
    # ZEBPROPS_BUILD_FORTRAN off leave out.
    fortran = {
        d["datadir"] + "/zebprops/fortran/zebprops.f90",
        d["libdir"] + "/libzebprops_fortran.a",
        d["libdir"] + "/pkgconfig/zebprops-fortran.pc",
    } if ENV.get("ZEBPROPS_FORTRAN_NAME_LIBRARY") == "1" else set()
    # So do the C# binding's source and the Scilab functions.
    dotnet = {d["datadir"] + "/zebprops/dotnet/Zebprops.cs",
              d["datadir"] + "/zebprops/scilab/zebprops.sci"} \
        if ENV.get("ZEBPROPS_DOTNET_BINDING") == "1" else set()
    return {
        "runtime": {d["libdir"] + "/" + soname()},
        # The array loop beside the library; nothing links against it, so no
        # development link.
        "arrays": {d["libdir"] + "/" + LINUX_LOOP},
        "dev": {
            d["includedir"] + "/zebprops.h",
            d["libdir"] + "/libzebprops.so",
            d["libdir"] + "/pkgconfig/zebprops.pc",
            package + "zebprops-config.cmake",
            package + "zebprops-config-version.cmake",
            package + "zebprops-targets.cmake",
            package + "zebprops-targets-" + config + ".cmake",
        } | fortran | dotnet,
        "tool": {
            d["bindir"] + "/zebprops",
            d["mandir"] + "/man1/zebprops.1.gz",
            d["docdir"] + "/README.md",
        },
        "python": python_package_files(),
    }


def expected_files():
    """Every file of a prefix install: all components together."""
    return set().union(*expected_files_by_component().values())


def files_under(root):
    """Regular files and symbolic links below root, relative to it."""
    found = set()
    for here, dirs, names in os.walk(root):
        for name in names + [n for n in dirs if os.path.islink(os.path.join(here, n))]:
            found.add(os.path.relpath(os.path.join(here, name), root))
    return found


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def run(*args, **kwargs):
    """A command's standard output; its whole output in the failure if it fails."""
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError("%s exited %d\n%s%s" % (shlex.join(args), result.returncode,
                                                     result.stdout, result.stderr))
    return result.stdout
