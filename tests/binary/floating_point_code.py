"""The floating-point instructions a built binary was compiled to: plain
binary64 arithmetic without fused multiply-add (a contraction that changes
results), and on x86 SSE2 scalar arithmetic only, no x87 (extended
precision)."""

import re
import subprocess

X87 = re.compile(r"f(ld|st|add|sub|mul|div|init|yl2x)")
FUSED = re.compile(r"v?f(n)?m(add|sub)")
# A64's fused forms: the scalar multiply-adds and the vector
# multiply-accumulates a vectorised loop would use.
A64_FUSED = re.compile(r"(fn?m(add|sub)|fml[as])$")


def instructions_of(objdump, binary):
    code = subprocess.run([objdump, "-d", "--no-show-raw-insn", binary], capture_output=True,
                          text=True, check=True).stdout
    return re.findall(r"^\s+[0-9a-f]+:\s+(\S+)", code, re.MULTILINE)


def check_sse2_without_fused_multiply_add(test, objdump, binary):
    instructions = instructions_of(objdump, binary)
    test.assertEqual([i for i in instructions if X87.match(i)], [])
    test.assertEqual([i for i in instructions if FUSED.match(i)], [])
    test.assertIn("divsd", instructions)


def check_a64_without_fused_multiply_add(test, objdump, binary):
    instructions = instructions_of(objdump, binary)
    test.assertEqual([i for i in instructions if A64_FUSED.match(i)], [])
    # The divisions show that the disassembly saw the floating-point code.
    test.assertIn("fdiv", instructions)
