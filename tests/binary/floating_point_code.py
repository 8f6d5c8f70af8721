"""The floating-point instructions a built binary was compiled to: SSE2
scalar arithmetic only, no x87 (extended precision) and no fused
multiply-add (a contraction that changes results)."""

import re
import subprocess

X87 = re.compile(r"f(ld|st|add|sub|mul|div|init|yl2x)")
FUSED = re.compile(r"v?f(n)?m(add|sub)")


def check_sse2_without_fused_multiply_add(test, objdump, binary):
    code = subprocess.run([objdump, "-d", "--no-show-raw-insn", binary], capture_output=True,
                          text=True, check=True).stdout
    instructions = re.findall(r"^\s+[0-9a-f]+:\s+(\S+)", code, re.MULTILINE)
    test.assertEqual([i for i in instructions if X87.match(i)], [])
    test.assertEqual([i for i in instructions if FUSED.match(i)], [])
    test.assertIn("divsd", instructions)
