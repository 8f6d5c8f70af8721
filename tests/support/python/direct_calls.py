"""The library called straight through ctypes, the way the slot table says,
as the reference that every binding and example is compared with. The state
is scattered through a larger vector, so nothing here shares a layout with
the code under test."""

import ctypes
import struct

c_double, c_int64 = ctypes.c_double, ctypes.c_int64

TEMPERATURE_AT, SECOND_AT, COMPOSITION_AT, RESULT_AT = 17, 5, 21, 7


def bits(value):
    """A float's binary64 pattern, for comparisons that see every bit."""
    return struct.pack("<d", value).hex()


class DirectCalls:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)

    def single(self, name, temperature, composition):
        work = (c_double * 40)(*([-1.5] * 40))
        work[TEMPERATURE_AT - 1] = temperature
        for k, entry in enumerate(composition):
            work[COMPOSITION_AT - 1 + k] = entry
        results = (c_double * 9)()
        ncomp = c_int64(len(composition))
        positions = (c_int64 * 3)(TEMPERATURE_AT, SECOND_AT, COMPOSITION_AT)
        composition_position = c_int64(COMPOSITION_AT)
        slot5 = ctypes.byref(composition_position) if name == "QV72NL_ZEBAVMOLW" else positions
        at = c_int64(RESULT_AT)
        getattr(self.lib, name)(work, ctypes.byref(ncomp), results, None, slot5,
                                ctypes.byref(at), None)
        return results[RESULT_AT - 1]

    def average_molecular_weight(self, composition):
        return self.single("QV72NL_ZEBAVMOLW", 0.0, composition)

    def density(self, composition):
        return self.single("QV72NL_ZEBDMASS", 0.0, composition)

    def enthalpy(self, temperature, composition):
        return self.single("QV72NL_ZEBENTH", temperature, composition)

    def viscosity(self, temperature, composition):
        return self.single("QV72NL_ZEBVISC", temperature, composition)

    def molecular_weights(self, n):
        out = (c_double * (n + 2))()
        ncomp, at = c_int64(n), c_int64(2)
        self.lib.QV72NL_ZEBMOLWTS(None, None, out, ctypes.byref(ncomp), None,
                                  ctypes.byref(at), None)
        return list(out)[1:n + 1]
