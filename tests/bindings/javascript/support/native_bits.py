"""The native library's results for a list of calls, through direct_calls
(the library called straight through ctypes): the reference the module is
compared with. Reads JSON from stdin, a list of calls
    {"routine": "VISC", "temperature": BITS, "composition": [BITS, ...]}
    {"routine": "MOLWTS", "count": N}
with every real as its binary64 bits in hex (the integer, as the golden
sweep writes them), and writes the list of
results (a list of bits for MOLWTS) as JSON on stdout."""

import json
import os
import struct
import sys

from direct_calls import DirectCalls

NATIVE = os.environ["ZEBPROPS_NATIVE_LIBRARY"]


def real(hex_bits):
    return struct.unpack(">d", bytes.fromhex(hex_bits))[0]


def bits(value):
    return struct.pack(">d", value).hex()


def main():
    lib = DirectCalls(NATIVE)
    out = []
    for call in json.load(sys.stdin):
        if call["routine"] == "MOLWTS":
            out.append([bits(w) for w in lib.molecular_weights(call["count"])])
            continue
        value = lib.single(f"QV72NL_ZEB{call['routine']}", real(call["temperature"]),
                           [real(x) for x in call["composition"]])
        out.append(bits(value))
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
