"""python3 -m zebprops plot: a property of the mixture against temperature,
one line per composition, drawn with matplotlib into an image file."""

import argparse
import sys

from ._build_facts import PROPERTIES
from .library import MAX_COMPONENTS, load
from .temperatures import parse_range

# The properties the command draws, each a Library method of its key's name:
# key: (label, unit), from the build's property table.
PLOTTED = {key: (label, unit) for key, label, unit, _ in PROPERTIES
           if key in ("density", "enthalpy", "viscosity")}


def parse_composition(text):
    entries = []
    for item in text.split(","):
        try:
            entries.append(float(item))
        except ValueError:
            raise ValueError(f"composition entry '{item}' is not a number") from None
    if len(entries) > MAX_COMPONENTS:
        raise ValueError(f"composition '{text}' has {len(entries)} entries; the mixture "
                         f"has {MAX_COMPONENTS} components")
    return entries


def _argument(parse):
    """parse as an argparse type: its refusal becomes argparse's error,
    which names the argument."""
    def convert(text):
        try:
            return parse(text)
        except ValueError as error:
            raise argparse.ArgumentTypeError(str(error)) from None
    return convert


def _labelled_composition(text):
    return text, parse_composition(text)


def build_parser():
    parser = argparse.ArgumentParser(prog="python3 -m zebprops",
                                     description="Properties of the zebprops mixture.")
    parser.add_argument("--library", help="the library to load (default: zebprops.load())")
    commands = parser.add_subparsers(dest="command", required=True)
    plot = commands.add_parser("plot", help="draw a property against temperature")
    plot.add_argument("--property", required=True, choices=sorted(PLOTTED))
    plot.add_argument("--temperature", required=True, metavar="FROM:TO:STEP",
                      type=_argument(parse_range),
                      help="kelvin; points FROM + i*STEP up to TO")
    plot.add_argument("--composition", required=True, action="append", metavar="x1,..,xn",
                      type=_argument(_labelled_composition),
                      help="one to four entries in any scale; repeat for more lines")
    plot.add_argument("-o", "--output", required=True, metavar="FILE",
                      help="image file; its extension picks the format (.png, .svg, .pdf)")
    return parser


def plot(args):
    temperatures, compositions = args.temperature, args.composition
    try:
        from matplotlib.figure import Figure
    except ImportError:
        print(f"zebprops: plot needs matplotlib, which {sys.executable} cannot import; "
              "install it (Debian: python3-matplotlib; pip: matplotlib)", file=sys.stderr)
        return 2
    try:
        lib = load(args.library)
    except OSError as error:  # its message begins "zebprops: "
        print(error, file=sys.stderr)
        return 2

    label, unit = PLOTTED[args.property]
    figure = Figure(figsize=(7, 4.5))
    axes = figure.add_subplot()
    for text, x in compositions:
        if args.property == "density":  # the same at every temperature
            values = [lib.density(x)] * len(temperatures)
        else:
            values = getattr(lib, args.property)(temperatures, x)
        axes.plot(temperatures, values, label=text)
    axes.set_xlabel("Temperature (K)")
    axes.set_ylabel(f"{label.capitalize()} ({unit})")
    axes.set_title(f"zebprops: {args.property}")
    axes.grid(True, alpha=0.3)
    axes.legend(title="composition")
    figure.tight_layout()
    try:
        figure.savefig(args.output, dpi=100)
    except (OSError, ValueError) as error:
        print(f"zebprops: cannot write {args.output}: {error}", file=sys.stderr)
        return 2
    return 0


def main(argv=None):
    args = build_parser().parse_args(argv)
    return plot(args)


if __name__ == "__main__":
    sys.exit(main())
