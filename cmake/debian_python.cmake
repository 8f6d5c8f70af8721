# ZEBPROPS_PYTHON: the Python that builds the wheels and runs the binding
# tests. Debian's own python3 carries pip, setuptools and wheel (and numpy,
# matplotlib, cffi), where a python3 earlier on PATH (pyenv, a venv) may not.
include_guard(GLOBAL)
if(EXISTS /usr/bin/python3)
    set(default_python /usr/bin/python3)
else()
    find_package(Python3 COMPONENTS Interpreter)
    set(default_python "${Python3_EXECUTABLE}")
endif()
set(ZEBPROPS_PYTHON "${default_python}" CACHE FILEPATH
    "Python with pip, setuptools and wheel for the wheels; with numpy, matplotlib and cffi for the binding tests")
if(NOT ZEBPROPS_PYTHON)  # left empty in the cache by an older configure
    set_property(CACHE ZEBPROPS_PYTHON PROPERTY VALUE "${default_python}")
endif()
