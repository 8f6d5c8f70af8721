"""Temperature ranges as the command line writes them, FROM:TO:STEP.

Point i is FROM + i*STEP, each computed afresh (no running sum, so no drift),
for i = 0, 1, ... while it lies between FROM and TO; TO is included exactly
when some point lands on it; a range of more than MAX_POINTS points is
refused. The host tool's sweep generates the same points, with the same
limit (docs/tool.md)."""

import math

MAX_POINTS = 1_000_000


def parse_range(text):
    """The temperatures of "FROM:TO:STEP"; ValueError with a one-line reason."""
    fields = text.split(":")
    if len(fields) != 3:
        raise ValueError(f"temperature range '{text}' is not FROM:TO:STEP")
    values = []
    for field in fields:
        try:
            value = float(field)
        except ValueError:
            raise ValueError(f"temperature range '{text}': '{field}' is not a number") from None
        if not math.isfinite(value):
            raise ValueError(f"temperature range '{text}': '{field}' is not a finite number")
        values.append(value)
    first, last, step = values
    if step == 0:
        raise ValueError(f"temperature range '{text}': the step is zero")
    if (last > first and step < 0) or (last < first and step > 0):
        raise ValueError(f"temperature range '{text}': a step of {fields[2]} never reaches "
                         f"{fields[1]} from {fields[0]}")
    # A range far too long is refused without walking it; near the limit the
    # points themselves are counted.
    if (last - first) / step > 2 * MAX_POINTS:
        raise ValueError(f"temperature range '{text}' has more than {MAX_POINTS} points")
    points = []
    i = 0
    while True:
        t = first + i * step
        if (step > 0 and t > last) or (step < 0 and t < last):
            return points
        if i == MAX_POINTS:
            raise ValueError(f"temperature range '{text}' has more than {MAX_POINTS} points")
        points.append(t)
        i += 1
