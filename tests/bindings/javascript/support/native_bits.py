"""The native library's results for a list of calls, through direct_calls
(the library called straight through ctypes): the reference the module is
compared with. Reads JSON from stdin, a list of calls
    {"routine": "VISC", "temperature": BITS, "composition": [BITS, ...]}
    {"routine": "MOLWTS", "count": N}
    {"routine": "TFROMH", "enthalpy": BITS, "composition": [BITS, ...]}
the last the temperature at a given enthalpy, of the native array loop
beside the library ($ZEBPROPS_NATIVE_ARRAYS) on the library's
QV72NL_ZEBENTH,
with every real as its binary64 bits in hex (the integer, as the golden
sweep writes them), and writes the list of
results (a list of bits for MOLWTS) as JSON on stdout."""

import ctypes
import json
import os
import struct
import sys

from direct_calls import DirectCalls

NATIVE = os.environ["ZEBPROPS_NATIVE_LIBRARY"]
ARRAYS = os.environ["ZEBPROPS_NATIVE_ARRAYS"]


def real(hex_bits):
    return struct.unpack(">d", bytes.fromhex(hex_bits))[0]


def bits(value):
    return struct.pack(">d", value).hex()


def search(lib):
    """The native temperature at a given enthalpy, on the library's ENTH."""
    entry = ctypes.CDLL(ARRAYS).zebprops_arrays_temperature_from_enthalpy
    entry.restype = ctypes.c_double
    entry.argtypes = (ctypes.c_void_p, ctypes.c_double, ctypes.POINTER(ctypes.c_double), ctypes.c_int64)
    enth = ctypes.cast(lib.lib.QV72NL_ZEBENTH, ctypes.c_void_p)
    return lambda h, x: entry(enth, h, (ctypes.c_double * len(x))(*x), len(x))


def main():
    lib = DirectCalls(NATIVE)
    temperature_from_enthalpy = search(lib)
    out = []
    for call in json.load(sys.stdin):
        if call["routine"] == "MOLWTS":
            out.append([bits(w) for w in lib.molecular_weights(call["count"])])
            continue
        if call["routine"] == "TFROMH":
            out.append(bits(temperature_from_enthalpy(real(call["enthalpy"]),
                                                      [real(x) for x in call["composition"]])))
            continue
        value = lib.single(f"QV72NL_ZEB{call['routine']}", real(call["temperature"]),
                           [real(x) for x in call["composition"]])
        out.append(bits(value))
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
