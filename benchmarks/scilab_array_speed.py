"""Scilab's array functions over a million states against the C loop of
benchmarks/states_reference.c calling the same linked library
(benchmarks/scilab_array_speed.sce prints both and their ratio).

    python3 benchmarks/scilab_array_speed.py [LIBRARY] [--states N] [--repeats R]

LIBRARY defaults to the library of build/default; zebprops_load links
the array loop from beside it. The functions are the ones build/default
wrote. Needs Debian's scilab-cli."""

import os
import subprocess
import tempfile

from states_reference import HERE, SOURCE, argument_parser, build_reference


def main():
    args = argument_parser(__doc__, repeats=7).parse_args()
    with tempfile.TemporaryDirectory() as folder:
        reference = build_reference(folder)
        # Scilab's settings stay in the scratch folder.
        env = dict(os.environ, HOME=folder)
        subprocess.run(["scilab-cli", "-nwni", "-nb", "-quit", "-f",
                        os.path.join(HERE, "scilab_array_speed.sce"), "-args",
                        os.path.join(SOURCE, "build", "default", "bindings", "scilab",
                                     "zebprops.sci"),
                        os.path.abspath(args.library), reference, str(args.states),
                        str(args.repeats)], env=env, check=True)


if __name__ == "__main__":
    main()
