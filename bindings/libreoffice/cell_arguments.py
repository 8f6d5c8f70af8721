"""What the Calc functions make of their arguments, without an office:
shipped in the extension beside the add-in, which imports it.

Calc passes every argument (a number, one cell, a range or an inline
array) as rows of values: a float for a number, a str for text and, for
an empty cell, "" or None as the office version has it. A bool is never a
number here, though Python counts it as an int. Each refusal raises
Refused, whose message begins "zebprops:", names the argument and, in a
range, the entry refused (the add-in hands it to Calc, which shows
#VALUE!).

The shapes the functions take:
- a composition: 1 to 4 cells, a row, a column or a block read row by
  row, is one composition;
- a block of N > 1 rows and 2 to 4 columns is N compositions, one a row,
  where a function gives a result per composition (ZEBAVMOLW, ZEBDMASS),
  or where the temperatures are N cells (ZEBENTH, ZEBVISC);
- temperatures: one number, or a range of N > 1 cells, whose results come
  back in its shape.
"""

import glob
import os
import runpy


def _package_build():
    """The build's facts of the zebprops package this file ships with, read
    by that package's own reader (its _build_facts.py): in the extension, the
    package's private copy beside this file; in a source tree,
    bindings/python/zebprops."""
    here = os.path.dirname(os.path.abspath(__file__))
    readers = sorted(glob.glob(os.path.join(here, "*", "_build_facts.py"))) + \
        [os.path.join(os.path.dirname(here), "python", "zebprops", "_build_facts.py")]
    reader = next((path for path in readers if os.path.isfile(path)), readers[-1])
    return runpy.run_path(reader)


MAX_COMPONENTS = _package_build()["MAX_COMPONENTS"]


class Refused(ValueError):
    """An argument the functions do not take, or a call they cannot make;
    Calc shows #VALUE!."""

    def __init__(self, message):
        ValueError.__init__(self, "zebprops: " + message)


def shape(argument, what):
    """(rows, columns) of the cell argument `what`; refused when its rows
    differ in length, which no range or inline array of Calc's has."""
    rows = len(argument)
    columns = len(argument[0]) if rows else 0
    if any(len(row) != columns for row in argument):
        raise Refused(f"{what}: its rows have {sorted({len(r) for r in argument})} cells")
    return rows, columns


def cells(argument):
    """The values of a cell argument, row by row."""
    return [value for row in argument for value in row]


def is_number(value):
    return isinstance(value, float) or (isinstance(value, int) and not isinstance(value, bool))


def numbers(values, what, row=None):
    """The values as floats, each checked to be a number; `what` and `row`
    name them in a refusal."""
    out = list(values)
    if all(type(value) is float for value in out):  # how Calc passes numbers
        return out
    if row is not None:
        what = f"{what} row {row}"
    for k, value in enumerate(out, start=1):
        if value is None or value == "":
            raise Refused(f"{what} entry {k} is an empty cell")
        if not is_number(value):
            raise Refused(f"{what} entry {k} is not a number: {value!r}")
        out[k - 1] = float(value)
    return out


def composition(values):
    """One composition of the values of a cell argument."""
    if not 1 <= len(values) <= MAX_COMPONENTS:
        raise Refused(f"composition has {len(values)} cells; it takes 1 to {MAX_COMPONENTS}")
    return numbers(values, "composition")


def is_block(rows, columns):
    return rows > 1 and 2 <= columns <= MAX_COMPONENTS


def compositions(argument, count=None):
    """The compositions of a composition argument: [x] for one, or one per
    row of a block. `count` is how many the temperatures call for (None
    where there are none): a block of `count` rows gives one per row, and
    anything else one composition for all."""
    rows, columns = shape(argument, "composition")
    per_row = is_block(rows, columns) and (count is None or rows == count)
    if per_row:
        return [numbers(row, "composition", r) for r, row in enumerate(argument, start=1)]
    return [composition(cells(argument))]


def temperatures(argument):
    """((rows, columns), [T, ...]) of a temperature argument of one number
    or more."""
    rows, columns = shape(argument, "temperature")
    values = cells(argument)
    if not values:
        raise Refused("temperature is no cell")
    if len(values) == 1 and not is_number(values[0]):
        raise Refused(f"temperature must be one number, not {values[0]!r}")
    return (rows, columns), numbers(values, "temperature")


def states(temperature, composition_argument):
    """((rows, columns), [(T, x), ...]) of ZEBENTH's and ZEBVISC's
    arguments: one composition for every temperature, or one a row of a
    block with as many rows as there are temperatures."""
    where, ts = temperatures(temperature)
    xs = compositions(composition_argument, len(ts))
    if len(xs) == 1:
        return where, [(t, xs[0]) for t in ts]
    return where, list(zip(ts, xs))


def count(argument):
    """ZEBMOLWTS' count: one integer from 1 to 4."""
    shape(argument, "count")
    values = cells(argument)
    if len(values) != 1 or not is_number(values[0]):
        shown = values[0] if len(values) == 1 else f"{len(values)} cells"
        raise Refused(f"count must be one number, not {shown!r}")
    value = float(values[0])
    # The range first: a NaN or an infinity is no integer either.
    if not 1 <= value <= MAX_COMPONENTS or value != int(value):
        raise Refused(f"count must be an integer from 1 to {MAX_COMPONENTS}, not {value!r}")
    return int(value)


def in_shape(results, where):
    """The results as rows of `where` = (rows, columns), for Calc."""
    rows, columns = where
    return tuple(tuple(results[r * columns:(r + 1) * columns]) for r in range(rows))
