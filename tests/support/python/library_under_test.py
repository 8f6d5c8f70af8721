"""The library a Python test works on: the one its build made, named by
CTest in $ZEBPROPS_TEST_LIBRARY, never found by a search, and printed so
that the log shows what was tested."""

import os
import sys

LIBRARY = os.environ["ZEBPROPS_TEST_LIBRARY"]
print(f"library under test: {LIBRARY}", file=sys.stderr)
