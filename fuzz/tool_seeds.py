#!/usr/bin/env python3
"""Writes the seed corpora of the tool's fuzz targets into the folders it
is given (the build's, never the source tree): fuzz_states, files of
states as people and programs write them and as they go wrong, each after
its control byte (states_fuzzer.cpp); fuzz_numbers, numbers and ranges as
the command line and the files write them (numbers_fuzzer.cpp)."""
import pathlib
import sys

from make_seed_corpus import write_corpus

COMMA, SEMICOLON, TAB, JSON = 0, 1, 2, 4


def small_reads(n):
    """The control bits for reads of at most n bytes."""
    return n << 3


STATES = {
    "plain": (COMMA, "temperature,x1,x2\n300,0.5,0.5\n310,0.4,0.6\n"),
    "plain-json": (JSON, "temperature,x1\n300,1\n0,1\nnan,-inf\n"),
    "pandas-index": (COMMA, ",temperature,x1,x2\n0,300.0,0.5,0.5\n1,310.5,0.25,0.75\n"),
    "quoted-all": (COMMA, '"temperature","x1","x2"\r\n"300","0.5","0.5"\r\n'),
    "carried-quotes": (COMMA, 'sample,temperature,x1,note\n"B, 2",300,1,"said ""hi"",\nthen"\n'),
    "carried-json": (JSON, 'id,temperature,x1,when\n7,300,1,"08:00"\n8,310,1,"\u00e9t\u00e9"\n'),
    "other-order": (COMMA, "x2,id,temperature,x1\n0.75,7,310.5,0.25\n"),
    "semicolon-bom": (SEMICOLON, "\ufeffProbe;temperature;x1;x2\r\n3,5 bar;300;0.5;0.5\r\n"),
    "tab": (TAB, "temperature\tx1\tx2\twhere\n300\t0.5\t0.5\tline 1\n"),
    "by-enthalpy": (COMMA, "id,enthalpy,x1,x2\na,3.79685537001191,0.5,0.5\nb,1e9,1,0\nc,nan,1,1\n"
                    "d,0,0,0\ne,-0,1,-1\n"),
    "by-enthalpy-json": (JSON, "x1,enthalpy\n1,3.470390165106207\n1,-inf\n"),
    "full-precision": (COMMA, "temperature,x1,x2,x3,x4\n"
                       "301.23456789012346,0.30000000000000004,0.1234567890123456,"
                       "0.5000000000000001,1e-300\n"),
    "one-composition": (COMMA, "temperature,x1,x2,x3,x4\n" +
                        "".join(f"{250 + k},0.1,0.2,0.3,0.4\n" for k in range(20))),
    "small-reads": (small_reads(3), 'a,temperature,x1\n"x\ny",300,1\n,310,+1\n'),
    "empty-lines": (COMMA, "\n\ntemperature,x1\n\r\n300,1\n\n"),
    "bad-number": (COMMA, "temperature,x1\n300,1\n300,abc\n"),
    "bad-after-quoted-lines": (COMMA, 'n,temperature,x1\n"a\nb\r\nc",300,1\n\nd,x,1\n'),
    "decimal-comma": (SEMICOLON, "temperature;x1\n298,15;1\n"),
    "out-of-range": (COMMA, "temperature,x1\n1e400,1\n"),
    "no-closing-quote": (COMMA, 'temperature,x1\n300,"1\n'),
    "text-after-quote": (COMMA, 'temperature,x1\n300,"1"x\n'),
    "fields-missing": (COMMA, "temperature,x1,x2\n300,1\n"),
    "fields-past": (COMMA, "temperature,x1\n300,1,2\n"),
    "header-x5": (COMMA, "temperature,x1,x2,x3,x4,x5\n"),
    "header-twice": (COMMA, "temperature,x1,x1\n"),
    "header-own-name": (COMMA, "temperature,x1,density\n"),
    "utf16": (COMMA, b"\xff\xfet\x00e\x00"),
    "long-line": (COMMA, "temperature,x1,note\n300,1," + "n" * 70000 + "\n300,1,x\n"),
    "long-header": (COMMA, ",".join(["temperature", "x1"] + [f"c{k}" for k in range(9000)]) + "\n"),
    "truncated": (COMMA, "temperature,x1\n300,"),
}

NUMBERS = [
    "300", "+300", "-0", "0.25", "2.5e-1", "1E-300", ".5", "5.", "nan", "-inf", "Infinity",
    "1e400", "-1e400", "1e-400", "2e-324", "4e-324", "1.7976931348623157e308", "+-1", " 300",
    "298,15", "0x10", "0.30000000000000004", "0.30000000000000005", "301.23456789012346",
    "0.1234567890123456", "123456789012345", "1234567890123456", "0.000012345678901234567",
    "250:450:5", "0:999999:1", "0:1000000:1", "450:250:-0.5", "1:2:0", "-1e308:1e308:1e-300",
    "250:1e400:5", "nan:300:5", "1:1:1", "0.1:0.3:0.1",
]


def main():
    states, numbers = (pathlib.Path(folder) for folder in sys.argv[1:3])
    write_corpus(states, ((name, bytes([control]) +
                           (text if isinstance(text, bytes) else text.encode()))
                          for name, (control, text) in STATES.items()))
    write_corpus(numbers, ((f"n{k}", text.encode()) for k, text in enumerate(NUMBERS)))


if __name__ == "__main__":
    main()
