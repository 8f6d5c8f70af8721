#!/usr/bin/env python3
"""Writes the seed corpus of the temperature-from-enthalpy fuzz target into
the folder it is given (the build's, never the source tree): one file per
case, in the layout of temperature_from_enthalpy_fuzzer.cpp."""
import math
import pathlib
import struct
import sys

from make_seed_corpus import bits, write_corpus

RAW_ENTRIES, RAW_H = 1, 2
DOMAIN_LOW, DOMAIN_HIGH = 200.0, 2000.0


def seed(n, x=(0.1, 0.2, 0.3, 0.4), h=None, t=298.15, nudge=0):
    """Raw entries; h as given (raw) or the enthalpy at t moved by nudge."""
    mode = RAW_ENTRIES | (RAW_H if h is not None else 0) | ((nudge + 32) << 2)
    last = bits(h) if h is not None else bits(t) - bits(DOMAIN_LOW)
    words = [bits(float(v)) for v in x] + [last]
    return bytes([(n + 1) % 7, mode]) + struct.pack("<H", 1100) + b"".join(
        struct.pack("<Q", w) for w in words)


def seeds():
    t_ref = struct.unpack("<f", struct.pack("<f", 273.15))[0]
    for t in (DOMAIN_LOW, t_ref, 273.15, 298.15, 1900.0, DOMAIN_HIGH):
        yield f"docs-at-{t}", seed(4, t=t)
        yield f"pure-4-at-{t}", seed(4, x=(0, 0, 0, 1), t=t)
    # Where the rounding bound is tightest: a pure component, powers of two
    # (whose products with d are exact), and component 4 where its weight
    # peaks, near 1889 K.
    yield "pure-1-at-1999", seed(4, x=(1, 0, 0, 0), t=1999.0)
    yield "powers-of-two-at-1950", seed(4, x=(2, 0.5, 1, 0), t=1950.0, nudge=1)
    yield "pure-4-at-1889", seed(4, x=(0, 0, 0, 1), t=1889.4, nudge=-1)
    yield "docs-between", seed(4, t=1234.5, nudge=1)
    yield "docs-beside", seed(4, t=555.5, nudge=-7)
    yield "one-entry", seed(1, x=(1, 0, 0, 0), t=700.0)
    yield "scaled-1e-300", seed(4, x=(1e-301, 2e-301, 3e-301, 4e-301), t=1500.0)
    yield "largest-2^-1000", seed(4, x=(0, 2.0 ** -1000, 5e-324, 0), t=t_ref, nudge=3)
    yield "huge", seed(4, x=(1e304, 2e304, 3e304, 4e304), t=DOMAIN_HIGH, nudge=5)
    for name, h in (("plus-inf", math.inf), ("minus-inf", -math.inf), ("nan", math.nan),
                    ("plus-zero", 0.0), ("minus-zero", -0.0), ("far-above", 1e300),
                    ("far-below", -1e300)):
        yield f"h-{name}", seed(4, h=h)
    yield "all-zero", seed(4, x=(0, 0, 0, 0), h=1.0)
    yield "negative", seed(4, x=(1, -1e-300, 1, 1))
    yield "tiny", seed(4, x=(2.0 ** -1001, 0, 0, 0), h=1e-300)
    yield "overflowing", seed(4, x=(1e306, 0, 0, 0), h=1.0)
    for n in (0, 5):
        yield f"count-{n}", seed(n, h=1.0)


def main():
    write_corpus(pathlib.Path(sys.argv[1]), seeds())


if __name__ == "__main__":
    main()
