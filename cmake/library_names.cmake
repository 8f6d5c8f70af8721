# The file names that the library and the array loop go by on each
# platform: what hosts ask their system's loader for, and so what every
# binding, package and test names. Derived here, once, from the targets'
# names and the major version, as CMake names a versioned shared library
# on Linux (lib<name>.so.<SOVERSION>, the SONAME) and a DLL on Windows
# (<name>.dll, without the prefix, as src/ and bindings/arrays/ set it).
# The library_file_names test checks them against the files each build
# makes.
set(ZEBPROPS_SOVERSION ${PROJECT_VERSION_MAJOR})
foreach(target IN ITEMS zebprops zebprops_arrays)
    set(ZEBPROPS_${target}_LINUX_FILE lib${target}.so.${ZEBPROPS_SOVERSION})
    set(ZEBPROPS_${target}_WINDOWS_FILE ${target}.dll)
endforeach()

# The module of the Python package that the build writes: the version,
# these names by sys.platform, and the mixture's facts
# (cmake/mixture_facts.cmake). The installed package, the wheels and the
# Calc extension's copy of the package all carry it; a source checkout's
# package reads its build trees' copy.
set(ZEBPROPS_PYTHON_VERSION_MODULE ${PROJECT_BINARY_DIR}/bindings/python/_version.py)
file(CONFIGURE OUTPUT ${ZEBPROPS_PYTHON_VERSION_MODULE} @ONLY CONTENT [[
"""Written by the build: the version, the file names of the library and
of its array loop on each platform (by sys.platform), and the mixture's
facts: its number of components and its property table (key, label, unit,
routine), from include/zebprops.h and host/properties.csv."""
__version__ = "@PROJECT_VERSION@"
LIBRARY_FILES = {"linux": "@ZEBPROPS_zebprops_LINUX_FILE@", "win32": "@ZEBPROPS_zebprops_WINDOWS_FILE@"}
LOOP_FILES = {"linux": "@ZEBPROPS_zebprops_arrays_LINUX_FILE@", "win32": "@ZEBPROPS_zebprops_arrays_WINDOWS_FILE@"}
MAX_COMPONENTS = @ZEBPROPS_MAX_COMPONENTS@
PROPERTIES = (
@ZEBPROPS_PYTHON_PROPERTIES@)
]])
