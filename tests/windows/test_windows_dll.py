"""zebprops.dll as a Windows machine sees it: its export table (five
undecorated names, ordinals 1 to 5 in alphabetical order, nothing else), its
import table (KERNEL32 and the system C runtime only, so it loads where no
compiler runtime is installed), its entry point, its import library, and the
floating-point instructions it was compiled to."""

import os
import re
import subprocess
import unittest

from floating_point_code import check_sse2_without_fused_multiply_add

DLL = os.environ["ZEBPROPS_DLL"]
IMPORT_LIBRARY = os.environ["ZEBPROPS_IMPORT_LIBRARY"]
OBJDUMP = os.environ["ZEBPROPS_OBJDUMP"]
NM = os.environ["ZEBPROPS_NM"]

# Alphabetical, which is also the order of the ordinals.
ROUTINES = ["QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", "QV72NL_ZEBMOLWTS",
            "QV72NL_ZEBVISC"]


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


def is_system_dll(name):
    name = name.lower()
    return (name in ("kernel32.dll", "msvcrt.dll", "ucrtbase.dll")
            or re.fullmatch(r"api-ms-win-crt-[a-z0-9-]+\.dll", name) is not None)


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
            self.assertEqual(rvas[ordinal], symbols[name] - image_base, name)

    def test_module_name(self):
        self.assertEqual(os.path.basename(DLL), "zebprops.dll")
        self.assertRegex(self.headers, r"\nName\s+[0-9a-f]+ zebprops\.dll\n")


class ImportTable(unittest.TestCase):
    headers = read_headers()

    def test_imports_only_kernel32_and_the_system_c_runtime(self):
        names = re.findall(r"^\s+DLL Name: (\S+)$", self.headers, re.M)
        self.assertIn("kernel32.dll", [n.lower() for n in names])
        self.assertEqual([n for n in names if not is_system_dll(n)], [])


class EntryPoint(unittest.TestCase):
    headers = read_headers()

    def test_entry_point_is_dll_main(self):
        # The library's own DllMain, with no C runtime start-up before it.
        entry = header_number(self.headers, "AddressOfEntryPoint")
        dll_main = symbol_addresses()["DllMain"]
        self.assertEqual(entry, dll_main - header_number(self.headers, "ImageBase"))

    def test_no_static_constructors(self):
        # Nothing would run them: the constructor list holds only its two
        # end markers.
        symbols = symbol_addresses()
        self.assertEqual(symbols["__DTOR_LIST__"] - symbols["__CTOR_LIST__"], 16)

    def test_no_thread_local_storage(self):
        # A DLL with static TLS gets per-thread callbacks whatever
        # DisableThreadLibraryCalls asks for.
        tls = re.search(r"^Entry 9 ([0-9a-f]+) ([0-9a-f]+) Thread Storage Directory", self.headers, re.M)
        self.assertEqual(int(tls.group(2), 16), 0)


class ImportLibrary(unittest.TestCase):
    def test_links_the_five_routines_from_zebprops_dll(self):
        symbols = tool(NM, IMPORT_LIBRARY)
        imports = sorted(re.findall(r" I __imp_(QV72NL_\w+)$", symbols, re.M))
        self.assertEqual(imports, ROUTINES)
        self.assertIn("zebprops_dll_iname", symbols)


class Instructions(unittest.TestCase):
    def test_arithmetic_is_sse2_without_fused_multiply_add(self):
        check_sse2_without_fused_multiply_add(self, OBJDUMP, DLL)

if __name__ == "__main__":
    unittest.main()
