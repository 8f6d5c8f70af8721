"""The golden table of the temperature at a given enthalpy
(tests/golden/temperature_from_enthalpy.txt): the answers every host on
every platform must give, bit for bit."""

import os
import struct



def real(hex_bits):
    return struct.unpack(">d", bytes.fromhex(hex_bits))[0]


def states():
    """[(h, composition, temperature)], the temperature None where the
    answer is NaN (whichever NaN a platform gives)."""
    table = []
    path = os.path.join(os.environ["ZEBPROPS_SOURCE_DIR"], "tests", "golden",
                        "temperature_from_enthalpy.txt")
    with open(path, encoding="ascii") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            words = line.split()
            arrow = words.index("->")
            answer = words[arrow + 1]
            table.append((real(words[1]), [real(w) for w in words[3:arrow]],
                          None if answer == "nan" else real(answer)))
    return table


def by_count():
    """The table's states grouped by the number of entries: {n: [...]}."""
    groups = {}
    for state in states():
        groups.setdefault(len(state[1]), []).append(state)
    return groups
