#!/usr/bin/env python3
"""Writes the committed seed corpus of the fuzz targets (fuzz/corpus/).

Run it deliberately after changing the input layout (fuzz_case.h); the
fuzz runs themselves never write into fuzz/corpus/.
"""
import math
import pathlib
import struct

ROUTINES = {"avmolw": 0, "dmass": 1, "enth": 2, "molwts": 3, "visc": 4}
SNAN = 0x7FF0BAD0BAD0BAD0
QNAN_PAYLOAD = 0x7FF8000000C0FFEE
NEG_QNAN = 0xFFF8000000000042
SNAN_ENTRY = 0x7FF4000000000123
INT_MIN = -(2**63)


def bits(value):
    if isinstance(value, int):
        return value & 0xFFFFFFFFFFFFFFFF
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def seed(routine, ncomp, t=300.0, x=(0.25, 0.25, 0.25, 0.25), comp=3, temp=1, result=1,
         second_raw=False, unread_raw=False, alias=0, scale=0, raw=0, filler=SNAN):
    control = int(second_raw) | (int(unread_raw) << 1) | (alias << 2)
    head = bytes([ROUTINES[routine], (ncomp + 2) % 9, comp - 1, temp - 1, result - 1, control])
    head += struct.pack("<h", scale) + struct.pack("<q", raw)
    words = [bits(t)] + [bits(v) for v in x] + [bits(filler)]
    return head + b"".join(struct.pack("<Q", w) for w in words)


def seeds():
    tiny = 5e-324
    yield "avmolw-ordinary", seed("avmolw", 4, x=(0.1, 0.2, 0.3, 0.4), comp=5, result=3)
    yield "avmolw-two", seed("avmolw", 2, x=(1, 1, 0, 0), alias=1)
    yield "avmolw-cancelling", seed("avmolw", 4, x=(1, -1, 0, 0))
    yield "avmolw-overflowing-total", seed("avmolw", 4, x=(1e308, 1e308, 0, 0), scale=-3)
    yield "avmolw-largest", seed("avmolw", 4, x=(1.7976931348623157e308,) * 4)
    yield "avmolw-subnormal", seed("avmolw", 3, x=(tiny, 3 * tiny, 2 * tiny, 0), scale=1000)
    yield "avmolw-nan-payload", seed("avmolw", 4, x=(0.5, QNAN_PAYLOAD, 0.25, 0.25))
    yield "avmolw-infinite", seed("avmolw", 4, x=(math.inf, 1, 1, 1))
    yield "dmass-ordinary", seed("dmass", 4, t=math.nan, x=(3, 1, 4, 1.5), scale=40)
    yield "dmass-zero", seed("dmass", 4, x=(0, -0.0, 0, 0), unread_raw=True, raw=INT_MIN)
    yield "dmass-overflowing-masses", seed("dmass", 4, x=(1e306, 2e306, 1e306, 0), scale=2)
    yield "dmass-opposed-largest", seed("dmass", 2, x=(1.7976931348623157e308, -1.7976931348623157e308, 0, 0))
    yield "dmass-signalling", seed("dmass", 4, x=(SNAN_ENTRY, 1, 1, 1))
    yield "enth-ordinary", seed("enth", 4, t=350.0, x=(0.1, 0.2, 0.3, 0.4), temp=8, comp=2)
    yield "enth-reference-temperature", seed("enth", 4, t=float(struct.unpack("<f", struct.pack("<f", 273.15))[0]))
    yield "enth-hot", seed("enth", 3, t=2000.0, x=(2, 0.5, 1, 0), alias=0, second_raw=True, raw=-1)
    yield "enth-huge-temperature", seed("enth", 4, t=1e110)
    yield "enth-negative-nan", seed("enth", 4, t=NEG_QNAN)
    yield "enth-overlapping", seed("enth", 4, t=300.0, temp=4, comp=3, alias=3)
    yield "visc-ordinary", seed("visc", 4, t=320.0, x=(0.7, -0.2, 0.3, 0.2), result=4)
    yield "visc-cold", seed("visc", 4, t=1.2, x=(1, 1, 1, 1))
    yield "visc-plus-zero", seed("visc", 4, t=0.0, x=(0, 1, 1, 1))
    yield "visc-minus-zero", seed("visc", 4, t=-0.0)
    yield "visc-subnormal-temperature", seed("visc", 2, t=tiny)
    yield "visc-infinite", seed("visc", 4, t=math.inf, x=(1, 2, 3, 4), alias=2)
    yield "molwts-three", seed("molwts", 3, result=2)
    yield "molwts-above-four", seed("molwts", 6, result=3)
    yield "molwts-none", seed("molwts", -1, unread_raw=True, raw=INT_MIN)
    for name, n in (("zero", 0), ("minus-two", -2), ("five", 5), ("six", 6)):
        yield f"count-{name}", seed("visc", n, unread_raw=True, second_raw=True, raw=INT_MIN)
    yield "count-five-avmolw", seed("avmolw", 5, comp=1)


def write_corpus(folder, cases):
    """Replaces the files in `folder` with one file per (name, bytes) case."""
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    for name, data in cases:
        (folder / name).write_bytes(data)


def main():
    # One seed corpus: both targets decode the same input layout.
    write_corpus(pathlib.Path(__file__).resolve().parent / "corpus", seeds())


if __name__ == "__main__":
    main()
