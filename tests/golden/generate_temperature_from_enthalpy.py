"""Writes the golden table of the temperature at a given enthalpy
(temperature_from_enthalpy.txt beside this file) from a built library and
its array loop:

    python3 tests/golden/generate_temperature_from_enthalpy.py \\
        build/default/lib/libzebprops.so.1 build/default/lib/libzebprops_arrays.so.1 \\
        > tests/golden/temperature_from_enthalpy.txt

The answer depends on (h, x) alone, so every host on every platform must
give these bits: the loop's C test under each build, the tool, Python and
the WebAssembly module replay the table. Regenerating it is a deliberate
act, as for the golden sweep (docs/testing.md); no test runs this.

The states: for the compositions of the docs and tests, pure component 4,
one entry, one the fuzzer found, scales near the smallest and the largest accepted, the enthalpy
of temperatures across the domain (its ends and the doubles beside them
included), the doubles either side of it and a value between two
neighbours that no temperature may have; the infinities, the zeros and
values far outside the domain's enthalpies; and refusals, whose answer is
NaN."""

import ctypes
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support", "python"))
from direct_calls import DirectCalls  # noqa: E402

COMPOSITIONS = [
    [0.1, 0.2, 0.3, 0.4],
    [0.25, 0.25, 0.25, 0.25],
    [0.0, 0.0, 0.0, 1.0],
    [1.0],
    [2.0, 0.5, 1.0],
    [0.7, -0.0, 0.3, 5e-324],
    [1e-301, 2e-301, 3e-301, 4e-301],
    [2.0**-1001, 2.0**-1000, 0.0, 2.0**-1002],
    [1e304, 2e304, 3e304, 4e304],
]
# Found by the fuzzer: a first guess that left the domain by an ulp.
FUZZED = ([float.fromhex(v) for v in ("0x1p-9", "0x1.f8p-3", "0x1.fe4cccccccce8p-3",
                                      "0x1.ff80000001a18p-3")],
          float.fromhex("0x1.f7cf4bbd954c2p+8"))
TEMPERATURES = [200.0, math.nextafter(200.0, math.inf), 273.15, 298.15, 410.0, 1234.5,
                1900.0, math.nextafter(2000.0, 0.0), 2000.0]
SPECIAL = [math.inf, -math.inf, 0.0, -0.0, 1e300, -1e300]
REFUSED = [
    (math.nan, [0.1, 0.2, 0.3, 0.4]),
    (1.0, [0.0, 0.0, 0.0, 0.0]),
    (0.0, [-0.0, -0.0]),
    (1.0, [1.0, -1e-300, 1.0, 1.0]),
    (1e-300, [2.0**-1001, 0.0, 0.0, 0.0]),
    (1.0, [1e306, 0.0, 0.0, 0.0]),
    (1.0, [math.inf, 1.0, 1.0, 1.0]),
    (1.0, [math.nan, 1.0, 1.0, 1.0]),
]


def hex_bits(value):
    return struct.pack(">d", value).hex()


def main(library, arrays):
    direct = DirectCalls(library)
    search = ctypes.CDLL(arrays).zebprops_arrays_temperature_from_enthalpy
    search.restype = ctypes.c_double
    search.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.POINTER(ctypes.c_double),
                       ctypes.c_int64]
    enth = ctypes.cast(direct.lib.QV72NL_ZEBENTH, ctypes.c_void_p)

    def inverse(h, x):
        return search(enth, h, (ctypes.c_double * len(x))(*x), len(x))

    states = []
    for x in COMPOSITIONS:
        for t in TEMPERATURES:
            h = direct.enthalpy(t, x)
            between = h + (direct.enthalpy(math.nextafter(math.nextafter(t, 3000), 3000), x) - h) / 2
            states += [(v, x) for v in (h, math.nextafter(h, math.inf),
                                        math.nextafter(h, -math.inf), between)]
        states += [(h, x) for h in SPECIAL]
    states += [(FUZZED[1], FUZZED[0])] + REFUSED

    print("# zebprops golden table of the temperature at a given enthalpy, written by")
    print("# generate_temperature_from_enthalpy.py beside it. Each line: 'h', the")
    print("# enthalpy, 'x' and the composition's entries (one to four), '->' and the")
    print("# temperature, all as binary64 bit patterns in hex; 'nan' where the")
    print("# answer is NaN, whichever NaN a platform gives.")
    for h, x in states:
        t = inverse(h, x)
        answer = "nan" if math.isnan(t) else hex_bits(t)
        print(f"h {hex_bits(h)} x {' '.join(hex_bits(v) for v in x)} -> {answer}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: generate_temperature_from_enthalpy.py LIBRARY ARRAY_LOOP")
    main(sys.argv[1], sys.argv[2])
