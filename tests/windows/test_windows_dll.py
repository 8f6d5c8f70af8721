"""zebprops.dll as a Windows machine sees it: its machine type, its export
table (five undecorated names, ordinals 1 to 5 in alphabetical order,
nothing else), its import table (KERNEL32 and the system C runtime only, so
it loads where no compiler runtime is installed, and the runtime's pow), its
entry point, its import library, and the floating-point instructions it was
compiled to. The 32-bit builds are checked in their calling convention
(ZEBPROPS_CONVENTION: stdcall or cdecl; empty for the 64-bit build)."""

import os
import re
import subprocess
import unittest

from floating_point_code import check_sse2_without_fused_multiply_add
from library_files import WINDOWS_LIBRARY

DLL = os.environ["ZEBPROPS_DLL"]
IMPORT_LIBRARY = os.environ["ZEBPROPS_IMPORT_LIBRARY"]
OBJDUMP = os.environ["ZEBPROPS_OBJDUMP"]
NM = os.environ["ZEBPROPS_NM"]
CONVENTION = os.environ.get("ZEBPROPS_CONVENTION", "")
X86 = CONVENTION != ""
POINTER_BYTES = 4 if X86 else 8

# Alphabetical, which is also the order of the ordinals.
ROUTINES = ["QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", "QV72NL_ZEBMOLWTS",
            "QV72NL_ZEBVISC"]


def c_symbol(name, argument_bytes=None):
    """A C function's name as the linker sees it: 32-bit Windows puts an
    underscore before it and, for __stdcall, the bytes of its arguments
    after it."""
    if not X86:
        return name
    return "_" + name + ("" if argument_bytes is None else "@%d" % argument_bytes)


def routine_symbol(name):
    # Seven pointers of arguments.
    return c_symbol(name, 7 * POINTER_BYTES if CONVENTION == "stdcall" else None)


def tool(*args):
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


def read_headers():
    return tool(OBJDUMP, "-p", DLL)


def header_number(text, field):
    return int(re.search(r"^" + field + r"\s+([0-9a-f]+)", text, re.M).group(1), 16)


def symbol_addresses():
    """Name -> address of every symbol in the DLL's own symbol table."""
    return {name: int(address, 16) for address, kind, name in
            (line.split() for line in tool(NM, DLL).splitlines() if line.count(" ") == 2)}


def imported_names(headers):
    """DLL name (lower case) -> the names imported from it."""
    imports = {}
    for dll, table in re.findall(r"^\s+DLL Name: (\S+)\n(.*?)\n\n", headers, re.M | re.S):
        imports[dll.lower()] = re.findall(r"^\s+[0-9a-f]+\s+\d+\s+(\S+)$", table, re.M)
    return imports


def is_system_dll(name):
    name = name.lower()
    return (name in ("kernel32.dll", "msvcrt.dll", "ucrtbase.dll")
            or re.fullmatch(r"api-ms-win-crt-[a-z0-9-]+\.dll", name) is not None)


class MachineType(unittest.TestCase):
    def test_the_bitness_of_the_build(self):
        # A DLL loads only into a process of its own bitness.
        magic = header_number(read_headers(), "Magic")
        self.assertEqual(magic, 0x10b if X86 else 0x20b)  # PE32 or PE32+


class ExportTable(unittest.TestCase):
    headers = read_headers()

    def test_five_names_at_ordinals_one_to_five_alphabetically(self):
        base = int(re.search(r"^Ordinal Base\s+(\d+)", self.headers, re.M).group(1))
        table = self.headers.split("[Ordinal/Name Pointer] Table", 1)[1]
        table = table.split("\n\n", 1)[0]
        named = {name: int(index) + base
                 for index, name in re.findall(r"^\s+\[\s*(\d+)\]\s+(\S+)$", table, re.M)}
        self.assertEqual(named, {name: k + 1 for k, name in enumerate(ROUTINES)})
        self.assertEqual(ROUTINES, sorted(ROUTINES))

    def test_no_export_without_a_name(self):
        # Every slot of the address table is one of the five: no ordinal-only
        # export and no gap.
        count = re.search(r"Export Address Table\s+([0-9a-f]+)\n", self.headers).group(1)
        self.assertEqual(int(count, 16), len(ROUTINES))

    def test_each_ordinal_is_the_routine_of_its_name(self):
        image_base = header_number(self.headers, "ImageBase")
        rvas = {int(ordinal): int(rva, 16) for ordinal, rva in
                re.findall(r"\+base\[\s*(\d+)\]\s+([0-9a-f]+) Export RVA", self.headers)}
        symbols = symbol_addresses()
        for ordinal, name in enumerate(ROUTINES, start=1):
            self.assertEqual(rvas[ordinal], symbols[routine_symbol(name)] - image_base, name)

    def test_module_name(self):
        self.assertEqual(os.path.basename(DLL), WINDOWS_LIBRARY)
        self.assertRegex(self.headers, r"\nName\s+[0-9a-f]+ zebprops\.dll\n")


class ImportTable(unittest.TestCase):
    headers = read_headers()

    def test_imports_only_kernel32_and_the_system_c_runtime(self):
        names = re.findall(r"^\s+DLL Name: (\S+)$", self.headers, re.M)
        self.assertIn("kernel32.dll", [n.lower() for n in names])
        self.assertEqual([n for n in names if not is_system_dll(n)], [])

    def test_pow_is_the_system_c_runtimes(self):
        # Its results do not depend on the host's x87 precision control.
        self.assertEqual(imported_names(self.headers).get("msvcrt.dll"), ["pow"])
        self.assertEqual(imported_names(self.headers).get("kernel32.dll"),
                         ["DisableThreadLibraryCalls"])


class EntryPoint(unittest.TestCase):
    headers = read_headers()

    def test_entry_point_is_dll_main(self):
        # The library's own DllMain, with no C runtime start-up before it.
        entry = header_number(self.headers, "AddressOfEntryPoint")
        # A __stdcall function of three arguments on 32-bit Windows.
        dll_main = symbol_addresses()[c_symbol("DllMain", 12)]
        self.assertEqual(entry, dll_main - header_number(self.headers, "ImageBase"))

    def test_no_static_constructors(self):
        # Nothing would run them: the constructor list holds only its two
        # end markers.
        symbols = symbol_addresses()
        self.assertEqual(symbols[c_symbol("__DTOR_LIST__")] - symbols[c_symbol("__CTOR_LIST__")],
                         2 * POINTER_BYTES)

    def test_no_thread_local_storage(self):
        # A DLL with static TLS gets per-thread callbacks whatever
        # DisableThreadLibraryCalls asks for.
        tls = re.search(r"^Entry 9 ([0-9a-f]+) ([0-9a-f]+) Thread Storage Directory", self.headers, re.M)
        self.assertEqual(int(tls.group(2), 16), 0)


def import_library_sections(section):
    """The contents of one section in every member of the import library."""
    dump = tool(OBJDUMP, "-s", "-j", section, IMPORT_LIBRARY)
    contents = []
    for block in re.split(r"\nContents of section [^\n]*:\n", dump)[1:]:
        words = re.findall(r"^ [0-9a-f]+ ((?:[0-9a-f]{2,8} ?){1,4})", block, re.M)
        contents.append(bytes.fromhex("".join(words).replace(" ", "")))
    return contents


class ImportLibrary(unittest.TestCase):
    def test_defines_the_names_a_host_compiled_with_the_header_calls(self):
        # _QV72NL_ZEBVISC@28 for the stdcall build, _QV72NL_ZEBVISC for the
        # cdecl one, QV72NL_ZEBVISC on 64-bit Windows.
        imports = re.findall(r" I __imp_(\S+)$", tool(NM, IMPORT_LIBRARY), re.M)
        self.assertEqual(sorted(n for n in imports if "QV72NL_" in n),
                         [routine_symbol(name) for name in ROUTINES])

    def test_imports_them_by_their_undecorated_names_from_zebprops_dll(self):
        # Each entry is a two-byte hint and the name the loader looks up.
        names = sorted(entry[2:].rstrip(b"\0").decode() for entry in
                       import_library_sections(".idata$6"))
        self.assertEqual(names, ROUTINES)
        dlls = [entry.rstrip(b"\0") for entry in import_library_sections(".idata$7")]
        self.assertEqual([d for d in dlls if d], [WINDOWS_LIBRARY.encode()])


class Instructions(unittest.TestCase):
    def test_arithmetic_is_sse2_without_fused_multiply_add(self):
        # 32-bit x86 returns a double in st(0): the stores that take pow's
        # result from there are the only x87 instructions.
        check_sse2_without_fused_multiply_add(self, OBJDUMP, DLL,
                                              x87_results_of=[c_symbol("pow")] if X86 else [])

    def test_pow_jumps_to_the_system_c_runtimes(self):
        # The DLL's pow is a jump through msvcrt.dll's import slot (on 64-bit
        # Windows after loading the slot's address), not code of its own.
        code = tool(OBJDUMP, "-d", "--no-show-raw-insn", DLL)
        pow_code = r"^[0-9a-f]+ <%s>:\n(.*?)(\n\n|\n[0-9a-f]+ <)" % re.escape(c_symbol("pow"))
        body = re.search(pow_code, code, re.M | re.S).group(1)
        instructions = [i for i in re.findall(r"^\s*[0-9a-f]+:\s+(.*?)\s*$", body, re.M)
                        if i not in ("nop", "xchg   %ax,%ax")]
        self.assertRegex(instructions[-1], r"jmp\s+\*", instructions)
        self.assertEqual(len(instructions), 1 if X86 else 2, instructions)

if __name__ == "__main__":
    unittest.main()
