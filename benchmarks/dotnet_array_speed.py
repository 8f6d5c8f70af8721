"""Mixture's array overloads in Mono over a million states against the C
loop of benchmarks/states_reference.c calling the same loaded library
(benchmarks/DotnetArraySpeed.cs prints both and their ratio).

    python3 benchmarks/dotnet_array_speed.py [LIBRARY] [--states N] [--repeats R]

LIBRARY defaults to the library of build/default; the array loop is
taken from beside it. Needs Debian's mono-mcs and mono-runtime."""

import os
import subprocess
import tempfile

from states_reference import HERE, SOURCE, argument_parser, build_reference


def main():
    args = argument_parser(__doc__, repeats=7).parse_args()
    with tempfile.TemporaryDirectory() as folder:
        build_reference(folder)
        program = os.path.join(folder, "DotnetArraySpeed.exe")
        subprocess.run(["mcs", "-optimize+", "-warnaserror", "-out:" + program,
                        os.path.join(SOURCE, "build", "default", "bindings", "dotnet", "Zebprops.cs"),
                        os.path.join(HERE, "DotnetArraySpeed.cs")], check=True)
        # The library and the loop from the loader's path, as a user's program
        # finds them; the C loop finds that same loaded library.
        env = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(os.path.abspath(args.library))
                   + os.pathsep + folder)
        subprocess.run(["mono", program, str(args.states), str(args.repeats)], env=env,
                       check=True)


if __name__ == "__main__":
    main()
