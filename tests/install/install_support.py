"""What the install and package tests share: the files one installation
holds (an installed prefix and the .deb hold the same), and running a
command with its output shown when it fails."""

import os
import shlex
import subprocess

ENV = os.environ


def directories():
    """The GNUInstallDirs paths the build was configured with."""
    return {name: ENV["ZEBPROPS_INSTALL_" + name.upper()]
            for name in ("bindir", "libdir", "includedir", "datadir", "docdir")}


def soname():
    return "libzebprops.so." + ENV["ZEBPROPS_VERSION"].split(".")[0]


def expected_files():
    """Every regular file and symbolic link, as paths relative to the prefix."""
    d = directories()
    config = (ENV.get("ZEBPROPS_BUILD_TYPE") or "noconfig").lower()
    package = d["libdir"] + "/cmake/zebprops/"
    files = {
        d["bindir"] + "/zebprops",
        d["includedir"] + "/zebprops.h",
        d["libdir"] + "/" + soname(),
        d["libdir"] + "/libzebprops.so",
        d["libdir"] + "/pkgconfig/zebprops.pc",
        d["libdir"] + "/libzebprops_fortran.a",
        d["libdir"] + "/pkgconfig/zebprops-fortran.pc",
        package + "zebprops-config.cmake",
        package + "zebprops-config-version.cmake",
        package + "zebprops-targets.cmake",
        package + "zebprops-targets-" + config + ".cmake",
        d["docdir"] + "/README.md",
    }
    # The language bindings, once their sources are in the tree.
    source = ENV["ZEBPROPS_SOURCE_DIR"]
    if os.path.exists(os.path.join(source, "bindings/fortran/zebprops.f90")):
        files.add(d["datadir"] + "/zebprops/fortran/zebprops.f90")
    python_package = os.path.join(source, "bindings/python/zebprops")
    for root, dirs, names in os.walk(python_package):
        dirs[:] = [n for n in dirs if n != "__pycache__"]
        for name in names:
            if not name.endswith(".pyc"):
                relative = os.path.relpath(os.path.join(root, name), python_package)
                files.add(d["libdir"] + "/python3/dist-packages/zebprops/" + relative)
    return files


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
