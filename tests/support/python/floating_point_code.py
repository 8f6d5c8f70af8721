"""The floating-point instructions a built binary was compiled to: plain
binary64 arithmetic without fused multiply-add (a contraction that changes
results), and on x86 SSE2 scalar arithmetic only, no x87 (extended
precision)."""

import re
import subprocess

# On x86 every mnemonic that begins with f is an x87 one (fild and fistp,
# the 64-bit integer conversions of 32-bit code, and fnstcw included),
# fxsave and fxrstor aside, which save and restore the whole state.
X87 = re.compile(r"f(?!xsave|xrstor)")
FUSED = re.compile(r"v?f(n)?m(add|sub)")
# A64's fused forms: the scalar multiply-adds and the vector
# multiply-accumulates a vectorised loop would use.
A64_FUSED = re.compile(r"(fn?m(add|sub)|fml[as])$")


def disassembly_of(objdump, binary):
    """(mnemonic, operands) of every instruction."""
    code = subprocess.run([objdump, "-d", "--no-show-raw-insn", binary], capture_output=True,
                          text=True, check=True).stdout
    # 32-bit addresses start their lines; 64-bit ones are indented.
    return re.findall(r"^\s*[0-9a-f]+:\s+(\S+)[ \t]*(.*)$", code, re.MULTILINE)


def instructions_of(objdump, binary):
    return [mnemonic for mnemonic, _ in disassembly_of(objdump, binary)]


def stray_x87(lines, x87_results_of):
    """The x87 instructions among lines (mnemonic, operands) except those
    that store a double returned in st(0), as 32-bit x86 code returns it,
    by a call to one of the functions x87_results_of names: the first x87
    instruction after such a call, when it is an fstpl to memory, moves
    the result into SSE2 arithmetic, exactly and once."""
    stray = []
    awaiting_result = False
    for mnemonic, operands in lines:
        if mnemonic.startswith(("call", "jmp", "ret")):
            callee = re.search(r"<([^>+]+)>", operands)
            awaiting_result = (mnemonic.startswith("call") and callee is not None
                               and callee.group(1) in x87_results_of)
        elif X87.match(mnemonic):
            if not (awaiting_result and mnemonic == "fstpl" and "(" in operands):
                stray.append((mnemonic + " " + operands).strip())
            awaiting_result = False
    return stray


def check_sse2_without_fused_multiply_add(test, objdump, binary, x87_results_of=()):
    lines = disassembly_of(objdump, binary)
    instructions = [mnemonic for mnemonic, _ in lines]
    test.assertEqual(stray_x87(lines, x87_results_of), [])
    test.assertEqual([i for i in instructions if FUSED.match(i)], [])
    test.assertIn("divsd", instructions)


def check_a64_without_fused_multiply_add(test, objdump, binary):
    instructions = instructions_of(objdump, binary)
    test.assertEqual([i for i in instructions if A64_FUSED.match(i)], [])
    # The divisions show that the disassembly saw the floating-point code.
    test.assertIn("fdiv", instructions)
