# Writes the module of the Python package that the build makes: the
# version, the libraries' file names by sys.platform
# (cmake/library_names.cmake), and the mixture's facts
# (cmake/mixture_facts.cmake). The installed package, the wheels and the
# Calc extension's copy of the package all carry it; a source checkout's
# package reads its build trees' copy, and the tests read the names from it.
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
