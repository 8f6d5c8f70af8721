"""A Python host calling zebprops through cffi, in its ABI mode: no compiler
needed, only the header, run through the C preprocessor first, since cdef()
takes no #include or #ifdef.
Run: python3 cffi_host.py path/to/zebprops.h path/to/libzebprops.so.1"""

import subprocess
import sys

import cffi

header, library = sys.argv[1], sys.argv[2]
ffi = cffi.FFI()
ffi.cdef(subprocess.run(["cpp", "-P", header], check=True, capture_output=True,
                        text=True).stdout)
lib = ffi.dlopen(library)

# cffi is strict about types: every count and position is an int64_t it
# allocates (a Python int is refused), and an unread slot is ffi.NULL.
work = ffi.new("double[]", [298.15, 0.0, 0.1, 0.2, 0.3, 0.4])  # T at 1, x at 3 to 6
ncomp = ffi.new("int64_t *", 4)
positions = ffi.new("int64_t[3]", [1, 2, 3])
results = ffi.new("double[8]")
at = [ffi.new("int64_t *", k) for k in range(1, 6)]  # result positions 1 to 5

# A pointer into the middle of positions is the composition's position.
lib.QV72NL_ZEBAVMOLW(work, ncomp, results, ffi.NULL, positions + 2, at[0], ffi.NULL)
lib.QV72NL_ZEBDMASS(work, ncomp, results, ffi.NULL, positions, at[1], ffi.NULL)
lib.QV72NL_ZEBENTH(work, ncomp, results, ffi.NULL, positions, at[2], ffi.NULL)
lib.QV72NL_ZEBVISC(work, ncomp, results, ffi.NULL, positions, at[3], ffi.NULL)
lib.QV72NL_ZEBMOLWTS(ffi.NULL, ffi.NULL, results, ncomp, ffi.NULL, at[4], ffi.NULL)

# repr() reads back to the same float.
for name, k, unit in [("average_molecular_weight", 0, "kg/kmol"), ("density", 1, "kg/m3"),
                      ("enthalpy", 2, "kJ/mol"), ("viscosity", 3, "Pa.s")]:
    print(name, repr(results[k]), unit)
for k in range(1, 5):
    print(f"molecular_weight_{k}", repr(results[3 + k]), "kg/kmol")
