"""The fenced code blocks of the README and the docs/ pages, the docs-test
marks that say how each is checked, and the checks themselves.

tests/docs/run_doc_commands.py runs the pages' shell blocks with these
checks (its docstring describes the marks for the pages' writers);
tests/docs/test_host_examples.py applies the checks that need no run
in the default suite, so a shown file that drifted from its original or a
block with no mark fails there too, in seconds.
"""

import os
import re

# An opening fence: up to three spaces (a block inside a list item keeps
# its indentation), three or more backticks, an optional language.
OPENING = re.compile(r"^( {0,3})(`{3,})\s*([^`\s]*)\s*$")
MARK_LINE = re.compile(r"^\s*<!--\s*docs-test:(.*?)-->\s*$")
ANY_MARK = re.compile(r"^\s*<!--\s*docs-test")

# Blocks whose lines the test runs: the rest are shown, and are checked by
# their mark.
RUN_LANGUAGES = ("sh",)

# What the example hosts print, "name value unit": a property, optionally
# at another temperature of the same composition ("viscosity_at_280").
VALUE_NAME = re.compile(
    r"^(average_molecular_weight|density|enthalpy|viscosity|molecular_weight_[1-9])"
    r"(?:_at_([0-9][0-9.eE+-]*))?$")
UNITS = {"average_molecular_weight": "kg/kmol", "molecular_weight": "kg/kmol",
         "density": "kg/m3", "enthalpy": "kJ/mol", "viscosity": "Pa.s"}


class Mark:
    """One `<!-- docs-test: ... -->` line. kind is skip, not-run, without,
    root, file, state or output."""

    def __init__(self, kind, reason="", text="", path="", temperature=None, composition=None):
        self.kind, self.reason, self.text, self.path = kind, reason, text, path
        self.temperature, self.composition = temperature, composition

    def describe(self):
        if self.kind in ("skip", "not-run"):
            return f"{self.kind}: {self.reason}"
        if self.kind == "without":
            return f'without "{self.text}": {self.reason}'
        if self.kind == "file":
            return f"file {self.path}"
        if self.kind == "state":
            return "state %r %s" % (self.temperature, ",".join(map(repr, self.composition)))
        return self.kind


def parse_mark(body):
    """The Mark that the text between "docs-test:" and "-->" states;
    ValueError, saying what is wrong, for anything else."""
    body = body.strip()
    if body in ("root", "output"):
        return Mark(body)
    found = re.fullmatch(r"(skip|not-run):\s*(\S.*)", body)
    if found:
        return Mark(found.group(1), reason=found.group(2).rstrip("."))
    found = re.fullmatch(r'without\s+"([^"]+)":\s*(\S.*)', body)
    if found:
        return Mark("without", text=found.group(1), reason=found.group(2))
    found = re.fullmatch(r"file\s+(\S+)", body)
    if found:
        path = found.group(1)
        if os.path.isabs(path) or ".." in path.split("/"):
            raise ValueError(f"file {path}: not a path inside the repository")
        return Mark("file", path=path)
    found = re.fullmatch(r"state\s+(\S+)\s+(\S+)", body)
    if found:
        try:
            return Mark("state", temperature=float(found.group(1)),
                        composition=[float(x) for x in found.group(2).split(",")])
        except ValueError:
            raise ValueError(f"state {found.group(1)} {found.group(2)}: "
                             "not a temperature and a composition x1,x2,...") from None
    raise ValueError(f"unknown mark '{body}' (skip: REASON, not-run: REASON, "
                     "without \"TEXT\": REASON, root, file PATH, state T x1,..., output)")


class Block:
    """A fenced block: its page, the line of its opening fence (1-based),
    its language ("" when it names none), its text (every line ending in a
    newline), its marks, and the problems the checks found."""

    def __init__(self, page, line, language, text, marks, mark_line):
        self.page, self.line, self.language, self.text = page, line, language, text
        self.marks, self.mark_line = marks, mark_line
        self.problems = []
        self.visible_paragraph = None  # the text just above the marks

    def where(self):
        return f"{self.page}:{self.line}"

    def mark(self, kind):
        return next((m for m in self.marks if m.kind == kind), None)

    def runs(self):
        """Whether the test runs this block's lines (or a part of them)."""
        return (self.language in RUN_LANGUAGES
                and not self.mark("skip") and not self.mark("not-run"))


class Page:
    def __init__(self, name, blocks, problems):
        self.name, self.blocks, self.problems = name, blocks, problems


def parse_page(name, text):
    """The blocks of one page, and the problems of the page itself: a mark
    that is not right above a fence, a fence never closed."""
    lines = text.split("\n")
    blocks, problems, i = [], [], 0
    marked_lines = set()  # mark lines above a fence, and lines inside blocks
    while i < len(lines):
        opening = OPENING.match(lines[i])
        if not opening:
            i += 1
            continue
        indent, fence, language = opening.groups()
        start = i
        body, i = [], i + 1
        closing = re.compile(r"^ {0,3}" + fence[0] + "{" + str(len(fence)) + r",}\s*$")
        while i < len(lines) and not closing.match(lines[i]):
            line = lines[i]
            marked_lines.add(i)
            body.append(line[len(indent):] if line.startswith(indent) else line.lstrip(" "))
            i += 1
        if i == len(lines):
            problems.append(f"{name}:{start + 1}: a code block that is never closed")
        i += 1
        # The mark lines right above the fence, nearest last.
        marks, first = [], start
        while first > 0 and MARK_LINE.match(lines[first - 1]):
            first -= 1
        block = Block(name, start + 1, language, "".join(line + "\n" for line in body),
                      [], first + 1)
        for k in range(first, start):
            marked_lines.add(k)
            try:
                block.marks.append(parse_mark(MARK_LINE.match(lines[k]).group(1)))
            except ValueError as error:
                block.problems.append(f"line {k + 1}: {error}")
        # The paragraph above the marks (blank lines between are allowed).
        k = first - 1
        while k >= 0 and not lines[k].strip():
            k -= 1
        paragraph = []
        while k >= 0 and lines[k].strip():
            paragraph.insert(0, lines[k].strip())
            k -= 1
        block.visible_paragraph = " ".join(" ".join(paragraph).split())
        blocks.append(block)
    for k, line in enumerate(lines):
        if ANY_MARK.match(line) and k not in marked_lines:
            problems.append(f"{name}:{k + 1}: a docs-test mark that is not on the lines "
                            "right before a code block's opening fence")
    return Page(name, blocks, problems)


def pages_in_reading_order(source):
    """The README, then the pages its links name in order (docs/ and
    tests/README.md), then any other page of docs/."""
    order = ["README.md"]
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        for link in re.findall(r"\]\(((?:docs|tests)/[^)#]+\.md)\)", f.read()):
            if link not in order:
                order.append(link)
    for name in sorted(os.listdir(os.path.join(source, "docs"))):
        page = "docs/" + name
        if name.endswith(".md") and page not in order:
            order.append(page)
    return order


def read_pages(source):
    pages = []
    for name in pages_in_reading_order(source):
        with open(os.path.join(source, name), encoding="utf-8") as f:
            pages.append(parse_page(name, f.read()))
    return pages


def check_page(page, source):
    """The checks that need no run, each problem appended to its block's
    problems: which marks go together, a not-run block's visible line, a
    shown file that must equal the repository's and be run by a shell block
    of the page, an output block that must follow a shell block that runs,
    and no block of another language left unmarked."""
    run_before = False
    for block in page.blocks:
        kinds = [m.kind for m in block.marks]
        for kind in set(kinds):
            if kinds.count(kind) > 1:
                block.problems.append(f"the mark {kind} is given {kinds.count(kind)} times")
        alone = [k for k in kinds if k in ("skip", "not-run")]
        if alone and len(kinds) > 1:
            block.problems.append(f"{alone[0]} goes alone: it cannot be combined with "
                                  + ", ".join(k for k in kinds if k != alone[0]))
        if block.language in RUN_LANGUAGES:
            wrong = [k for k in kinds if k in ("file", "output")]
            if wrong:
                block.problems.append(f"{', '.join(wrong)}: a mark for blocks that are shown, "
                                      f"not for a {block.language} block, which runs")
        else:
            wrong = [k for k in kinds if k in ("skip", "without", "root", "state")]
            if wrong:
                block.problems.append(f"{', '.join(wrong)}: a mark for sh blocks only")
            shown = [k for k in kinds if k in ("file", "output", "not-run")]
            if not shown:
                block.problems.append(
                    f"a {block.language or 'plain'} block with no mark: give it "
                    "`<!-- docs-test: file PATH -->`, `<!-- docs-test: output -->` or, under "
                    "a line \"Not run here: REASON.\", `<!-- docs-test: not-run: REASON -->`")
            elif len(shown) > 1:
                block.problems.append(f"{' and '.join(shown)}: one of them only")
        not_run = block.mark("not-run")
        if not_run:
            wanted = f"Not run here: {not_run.reason}."
            if block.visible_paragraph != " ".join(wanted.split()):
                block.problems.append(
                    f"not run, so the paragraph right above it must be the line "
                    f"\"{wanted}\"; it is \"{block.visible_paragraph}\"")
        shown_file = block.mark("file")
        if shown_file:
            block.problems.extend(file_problems(block, shown_file.path, page, source))
        if block.mark("output") and not run_before:
            block.problems.append("output of what? No shell block that runs comes before "
                                  "it on the page")
        if block.runs():
            run_before = True


def file_problems(block, path, page, source):
    full = os.path.join(source, path)
    if not os.path.isfile(full):
        return [f"file {path}: no such file in the repository"]
    with open(full, "rb") as f:
        content = f.read()
    problems = []
    shown = block.text.encode("utf-8")
    if shown != content:
        problems.append(f"differs from {path}: {first_difference(shown, content)}")
    if not any(other.runs() and path in other.text for other in page.blocks):
        problems.append(f"file {path}: no shell block of {page.name} that runs names it, "
                        "so nothing shows it works as written")
    return problems


def first_difference(shown, content):
    shown_lines, file_lines = shown.split(b"\n"), content.split(b"\n")
    for n, (a, b) in enumerate(zip(shown_lines, file_lines), 1):
        if a != b:
            return (f"line {n} of the block is {a.decode(errors='replace')!r}, "
                    f"the file's is {b.decode(errors='replace')!r}")
    if not content.endswith(b"\n"):
        return "the file's last line has no newline, which a block cannot show"
    return f"the block has {len(shown_lines) - 1} lines, the file {len(file_lines) - 1}"


def output_problem(expected, printed):
    """None when the lines of an output block are lines printed one after
    the other (all of them or a run of them); else what is wrong."""
    want = expected.split("\n")[:-1]
    got = printed.split("\n")
    if not want:
        return "an empty output block"
    for start in range(len(got) - len(want) + 1):
        if got[start:start + len(want)] == want:
            return None
    for line in want:
        if line not in got:
            return f"the line {line!r} is not among the lines printed"
    return "each line was printed, but not these lines in this order, one after the other"


def state_problems(printed, temperature, composition, reference):
    """What is wrong with a state block's output: every line must be
    "name value [unit]", the value reading back to reference(T, x)[name]
    bit for bit (T the mark's, or the one a name_at_T gives), the unit the
    property's. reference is tool_reference.tool_values or alike."""
    problems, lines = [], printed.splitlines()
    if not lines:
        return ["printed nothing, where name value [unit] lines were due"]
    expected = {}
    for line in lines:
        fields = line.split()
        found = VALUE_NAME.match(fields[0]) if len(fields) in (2, 3) else None
        if not found:
            problems.append(f"not a 'name value [unit]' line of a known property: {line!r}")
            continue
        prop, at = found.groups()
        try:
            value = float(fields[1])
            at_temperature = float(at) if at else temperature
        except ValueError:
            problems.append(f"not a number: {line!r}")
            continue
        if at_temperature not in expected:
            expected[at_temperature] = reference(at_temperature, composition)
        want = expected[at_temperature].get(prop)
        if want is None:
            problems.append(f"the tool gives no {prop}: {line!r}")
            continue
        if value.hex() != want.hex():
            problems.append(f"{fields[0]}: printed {fields[1]} ({value.hex()}), the tool gives "
                            f"{want!r} ({want.hex()})")
        unit = UNITS[re.sub(r"_[0-9]+$", "", prop)]
        if len(fields) == 3 and fields[2] != unit:
            problems.append(f"{fields[0]}: unit {fields[2]}, not {unit}")
    return problems
