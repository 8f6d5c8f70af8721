"""bindings/excel/zebprops.bas run, not read: its procedures as
VBA-compatible Basic (Option VBASupport 1) in a headless LibreOffice, with
stand-ins for the DLL's routines in place of its Declare block. What the
worksheet functions refuse and with which error, what they hand the
routines (which routine, how many components, which positions, the
temperature), and how Finite() tells a number from NaN and the
infinities, bit for bit.

Two things are not the module's own here:
- The Declares: each stand-in records what it was handed and writes the
  result the test chose. The procedures' `#If VBA7 And Win64` branches are
  resolved to their 32-bit side, with its pairs of Longs, as 32-bit
  Office compiles them: LibreOffice would compile the declarations of both
  sides, which declare the same names, and refuse the module.
- ReadNumbers' branch for an Excel Range (see harness_source).
- `LSet w = d`: LibreOffice Basic's LSet copies strings, not the bytes of
  a user-defined type (it raises an error there). The one line is replaced
  by a copy of the same eight bytes made through UNO's data streams, which
  write a double's bytes and read them back as two Longs: the high word
  then the low word. Finite()'s own test of those words is the module's."""

import os
import struct
import unittest

from calc_office import CalcOffice
from extension_build import WORK

SOURCE = os.environ["ZEBPROPS_SOURCE_DIR"]
MODULE = os.path.join(SOURCE, "bindings", "excel", "zebprops.bas")
XL_ERR_VALUE, XL_ERR_NUM, XL_ERR_DIV0, XL_ERR_NA = 2015, 2036, 2007, 2042
ROUTINES = ("QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", "QV72NL_ZEBVISC")

STAND_INS = """
' Stand-ins for the DLL's routines: each records what it was handed and
' writes the result the test chose.
Private chosenResult As Double
Private calls As Long, calledRoutine As String, handedWork As Double
Private handedCount As Long, handedPosition As Long, handedResultPosition As Long

Private Sub Record(ByVal routine As String, ByVal work As Double, ByVal ncomp As Long, _
                   ByVal position As Long, ByVal resultPosition As Long)
    calls = calls + 1
    calledRoutine = routine
    handedWork = work
    handedCount = ncomp
    handedPosition = position
    handedResultPosition = resultPosition
End Sub
""" + "".join(f"""
Private Sub {routine}(work As Double, ncomp As Long, results As Double, _
    ByVal unread4 As Long, position As Long, result_position As Long, ByVal unread7 As Long)
    Record "{routine}", work, ncomp, position, result_position
    results = chosenResult
End Sub
""" for routine in ROUTINES) + """
Private Sub QV72NL_ZEBMOLWTS(ByVal unread1 As Long, ByVal unread2 As Long, results As Double, _
    ncomp As Long, ByVal unread5 As Long, result_position As Long, ByVal unread7 As Long)
    Record "QV72NL_ZEBMOLWTS", 0, ncomp, 0, result_position
    results = chosenResult
End Sub

Private Function LoadLibraryW(ByVal lpLibFileName As Long) As Long
    LoadLibraryW = 0
End Function
"""

# The eight bytes of d as the two Longs of w, as the module's LSet does.
BYTE_COPY = """    Dim pipe As Object, bytesOut As Object, bytesIn As Object
    pipe = CreateUnoService("com.sun.star.io.Pipe")
    bytesOut = CreateUnoService("com.sun.star.io.DataOutputStream")
    bytesOut.setOutputStream(pipe)
    bytesOut.writeDouble(d.number)
    bytesIn = CreateUnoService("com.sun.star.io.DataInputStream")
    bytesIn.setInputStream(pipe)
    w.high = bytesIn.readLong()
    w.low = bytesIn.readLong()"""

HARNESS = """
' The test's entry: calls a function of the module on arguments built from
' their descriptions, and describes what it returned and what the
' stand-ins were handed.
Public Function HarnessCall(ByVal name As String, a As Variant, b As Variant, _
                            ByVal result As Double) As Variant
    Dim got As Variant
    On Error GoTo Failed
    chosenResult = result
    calls = 0: calledRoutine = "": handedWork = -1: handedCount = -1
    handedPosition = -1: handedResultPosition = -1
    Select Case name
    Case "ZEBAVMOLW": got = ZEBAVMOLW(Built(a))
    Case "ZEBDMASS": got = ZEBDMASS(Built(a))
    Case "ZEBENTH": got = ZEBENTH(Built(a), Built(b))
    Case "ZEBVISC": got = ZEBVISC(Built(a), Built(b))
    Case "ZEBMOLWTS": got = ZEBMOLWTS(Built(a))
    Case "Finite": got = Finite(result)
    End Select
    HarnessCall = Array(Described(got), calls, calledRoutine, handedWork, handedCount, _
                        handedPosition, handedResultPosition)
    Exit Function
Failed:
    HarnessCall = Array(Array("Basic error", Err.Number & ": " & Err.Description & _
                              " (line " & Erl & ")"))
End Function

Private Function Described(got As Variant) As Variant
    If IsError(got) Then
        Described = Array("error", CLng(got))
    ElseIf IsArray(got) Then
        Described = Array("row", got)
    Else
        Described = Array(TypeName(got), Words(got))
    End If
End Function

' The high and the low word of a double's bits: UNO hands a Variant's
' double over as an integer where it has an integer's value, which would
' lose the sign of -0.
Private Function Words(ByVal x As Double) As Variant
    Dim pipe As Object, bytesOut As Object, bytesIn As Object
    pipe = CreateUnoService("com.sun.star.io.Pipe")
    bytesOut = CreateUnoService("com.sun.star.io.DataOutputStream")
    bytesOut.setOutputStream(pipe)
    bytesOut.writeDouble(x)
    bytesIn = CreateUnoService("com.sun.star.io.DataInputStream")
    bytesIn.setInputStream(pipe)
    Words = Array(bytesIn.readLong(), bytesIn.readLong())
End Function

' An argument as Excel hands one over, from the test's description: a
' value (number, text, logical, empty, error), a 1-based row of values (an
' inline array) or a 1-based block of them (a range's Value2).
Private Function Built(d As Variant) As Variant
    Dim r As Long, c As Long, out As Variant
    Select Case d(0)
    Case "number": Built = CDbl(d(1))
    Case "text": Built = CStr(d(1))
    Case "logical": Built = CBool(d(1))
    Case "empty": Built = Empty
    Case "error": Built = CVErr(CLng(d(1)))
    Case "row"
        If UBound(d(1)) < 0 Then
            Built = Array()
            Exit Function
        End If
        ReDim out(1 To UBound(d(1)) + 1)
        For c = 0 To UBound(d(1))
            out(c + 1) = Built(d(1)(c))
        Next c
        Built = out
    Case "block"
        ReDim out(1 To UBound(d(1)) + 1, 1 To UBound(d(1)(0)) + 1)
        For r = 0 To UBound(d(1))
            For c = 0 To UBound(d(1)(r))
                out(r + 1, c + 1) = Built(d(1)(r)(c))
            Next c
        Next r
        Built = out
    End Select
End Function
"""


def harness_source():
    """The module as LibreOffice runs it: VBA support on, the Declare block
    replaced by the stand-ins, the one LSet by the byte copy."""
    with open(MODULE, encoding="ascii") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    assert lines[0].startswith("Attribute VB_Name"), lines[0]
    start = lines.index("#If VBA7 And Win64 Then")
    end = lines.index("#End If", start)
    assert all("Declare" in line or not line.startswith("Private")
               for line in lines[start:end]), "the first #If block is the Declares"
    lines[start:end + 1] = STAND_INS.split("\n")
    # The procedures' own branches, resolved as 32-bit Office's compiler
    # does: LibreOffice compiles the declarations of both branches, and
    # each declares the same names.
    while "#If VBA7 And Win64 Then" in lines:
        start = lines.index("#If VBA7 And Win64 Then")
        middle = lines.index("#Else", start)
        end = lines.index("#End If", middle)
        lines[start:end + 1] = lines[middle + 1:end]
    # ReadNumbers' branch for a Range object, Excel's own: LibreOffice
    # raises "Object variable not set" on entering a procedure that names a
    # member of its Variant argument when that argument holds a number. The
    # test hands over what the branch does, a range's Value2: a 1-based
    # 2-D array.
    start = lines.index('    If TypeName(argument) = "Range" Then')
    middle = lines.index("    Else", start)
    end = lines.index("    End If", middle)
    assert lines[middle + 1:end] == ["        values = argument"], lines[middle + 1:end]
    lines[start:end + 1] = lines[middle + 1:end]
    copies = [k for k, line in enumerate(lines) if line.strip() == "LSet w = d"]
    assert len(copies) == 1, copies
    lines[copies[0]:copies[0] + 1] = BYTE_COPY.split("\n")
    return "\n".join(["Option VBASupport 1", *lines[1:], HARNESS])


def number(x):
    return ("number", x)


def text(s):
    return ("text", s)


EMPTY = ("empty", None)
TRUE = ("logical", True)


def error(code):
    return ("error", code)


def row(*entries):
    return ("row", tuple(entries))


def block(*rows):
    return ("block", tuple(tuple(r) for r in rows))


# A composition argument -> the count the routine is handed, or the error.
COMPOSITIONS = (
    (number(0.5), 1),
    (row(number(0.1)), 1),
    (row(number(0.1), number(0.9)), 2),
    (row(number(0.2), number(0.3), number(0.5)), 3),
    (row(number(0.1), number(0.2), number(0.3), number(0.4)), 4),
    (block([number(0.1), number(0.2)], [number(0.3), number(0.4)]), 4),
    (block([number(0.1)], [number(0.2)], [number(0.7)]), 3),
    (row(number(0.0), number(-1.0)), 2),
    (row(*[number(0.1)] * 5), ("error", XL_ERR_VALUE)),
    (block(*[[number(0.1), number(0.2)]] * 3), ("error", XL_ERR_VALUE)),
    (row(), ("error", XL_ERR_VALUE)),
    (block([EMPTY, EMPTY]), ("error", XL_ERR_VALUE)),
    (EMPTY, ("error", XL_ERR_VALUE)),
    (row(number(0.1), EMPTY, number(0.3)), ("error", XL_ERR_VALUE)),
    (row(number(0.1), text("0.3")), ("error", XL_ERR_VALUE)),
    (text("0.5"), ("error", XL_ERR_VALUE)),
    (row(number(0.5), TRUE), ("error", XL_ERR_VALUE)),
    (TRUE, ("error", XL_ERR_VALUE)),
    (row(number(0.1), error(XL_ERR_DIV0)), ("error", XL_ERR_DIV0)),
    (block([number(0.1), error(XL_ERR_NA)], [number(0.3), number(0.4)]), ("error", XL_ERR_NA)),
    (error(XL_ERR_DIV0), ("error", XL_ERR_DIV0)),
)
# A temperature argument -> None where it is taken, or the error.
TEMPERATURES = (
    (number(298.15), None),
    (row(number(310.0)), None),
    (number(-5.0), None),
    (row(number(300.0), number(310.0)), ("error", XL_ERR_VALUE)),
    (text("298.15"), ("error", XL_ERR_VALUE)),
    (EMPTY, ("error", XL_ERR_VALUE)),
    (TRUE, ("error", XL_ERR_VALUE)),
    (row(), ("error", XL_ERR_VALUE)),
    (error(XL_ERR_DIV0), ("error", XL_ERR_DIV0)),
)
COUNTS = (
    (number(1.0), 1), (number(2.0), 2), (number(4.0), 4), (row(number(3.0)), 3),
    (number(0.0), ("error", XL_ERR_VALUE)), (number(5.0), ("error", XL_ERR_VALUE)),
    (number(2.5), ("error", XL_ERR_VALUE)), (number(-1.0), ("error", XL_ERR_VALUE)),
    (text("two"), ("error", XL_ERR_VALUE)), (EMPTY, ("error", XL_ERR_VALUE)),
    (TRUE, ("error", XL_ERR_VALUE)), (row(number(1.0), number(2.0)), ("error", XL_ERR_VALUE)),
    (error(XL_ERR_NA), ("error", XL_ERR_NA)),
)


def from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def bits_of(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


# Results as the routine writes them: NaN of each kind and the infinities
# show #NUM!; every finite double comes back as itself.
NOT_NUMBERS = (0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001,
               0x7FF4000000000000, 0x7FFFFFFFFFFFFFFF, 0x7FF0000000000000, 0xFFF0000000000000)
NUMBERS = (0x7FEFFFFFFFFFFFFF, 0xFFEFFFFFFFFFFFFF, 0x0000000000000001, 0x000FFFFFFFFFFFFF,
           0x0010000000000000, 0x8000000000000000, 0x0000000000000000, 0x3FF0000000000000,
           0x3F44462D9E17A5E5, 0x7FE0000000000000)


class ExcelModule(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.office = CalcOffice(os.path.join(WORK, "office")).__enter__()
        try:
            cls.doc = cls.office.new_sheet()
            libraries = cls.doc.BasicLibraries
            libraries.VBACompatibilityMode = True
            if not libraries.hasByName("Standard"):
                libraries.createLibrary("Standard")
            libraries.getByName("Standard").insertByName("zebprops", harness_source())
            cls.script = cls.doc.getScriptProvider().getScript(
                "vnd.sun.star.script:Standard.zebprops.HarnessCall?language=Basic"
                "&location=document")
        except BaseException:
            cls.office.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.office.stop()

    def call(self, name, a=EMPTY, b=EMPTY, result=0.0):
        """((kind, value), calls, routine, work, count, position,
        result_position) of the module's function `name`."""
        described = self.script.invoke((name, a, b, result), (), ())[0]
        self.assertIsNotNone(described, f"{name}({a}, {b}) gave nothing")
        (kind, value), *rest = described
        self.assertNotEqual(kind, "Basic error", f"{name}({a}, {b}): {value}")
        if kind == "Double":
            high, low = value
            value = from_bits((high & 0xFFFFFFFF) << 32 | (low & 0xFFFFFFFF))
        return ((kind, value), *rest)

    def test_the_module_compiles_and_runs(self):
        (kind, value), calls, routine, *_ = self.call("ZEBAVMOLW", number(1.0), result=2.5)
        self.assertEqual((kind, value, calls, routine), ("Double", 2.5, 1, "QV72NL_ZEBAVMOLW"))

    def test_compositions(self):
        # (function, routine, temperature given, position of the composition)
        functions = (("ZEBAVMOLW", "QV72NL_ZEBAVMOLW", None, 3),
                     ("ZEBDMASS", "QV72NL_ZEBDMASS", None, 1),
                     ("ZEBENTH", "QV72NL_ZEBENTH", 310.5, 1),
                     ("ZEBVISC", "QV72NL_ZEBVISC", 310.5, 1))
        for function, routine, temperature, position in functions:
            for argument, expected in COMPOSITIONS:
                with self.subTest(function, composition=argument):
                    if temperature is None:
                        got = self.call(function, argument, result=1.25)
                    else:
                        got = self.call(function, number(temperature), argument, result=1.25)
                    if isinstance(expected, tuple):
                        self.assertEqual((got[0], got[1]), (expected, 0), "refused before a call")
                    else:
                        self.assertEqual(got[0], ("Double", 1.25))
                        self.assertEqual(got[1:], (1, routine, temperature or 0.0, expected,
                                                   position, 1))

    def test_temperatures(self):
        x = row(number(0.4), number(0.6))
        for function in ("ZEBENTH", "ZEBVISC"):
            for argument, expected in TEMPERATURES:
                with self.subTest(function, temperature=argument):
                    got = self.call(function, argument, x, result=3.5)
                    if expected is None:
                        value = argument[1] if argument[0] == "number" else argument[1][0][1]
                        self.assertEqual(got[0], ("Double", 3.5))
                        self.assertEqual((got[1], got[3], got[4]), (1, value, 2))
                    else:
                        self.assertEqual((got[0], got[1]), (expected, 0))

    def test_counts(self):
        for argument, expected in COUNTS:
            with self.subTest(count=argument):
                got = self.call("ZEBMOLWTS", argument, result=106.25)
                if isinstance(expected, tuple):
                    self.assertEqual((got[0], got[1]), (expected, 0))
                else:
                    kind, weights = got[0]
                    self.assertEqual(kind, "row")
                    # The stand-in writes the first weight; the rest stay 0.
                    self.assertEqual(tuple(weights), (106.25,) + (0.0,) * (expected - 1))
                    self.assertEqual(got[1:], (1, "QV72NL_ZEBMOLWTS", 0.0, expected, 0, 1))

    def test_finite_tells_nan_and_the_infinities_from_numbers(self):
        for bits in NOT_NUMBERS + NUMBERS:
            x = from_bits(bits)
            for name, a, b in (("Finite", EMPTY, EMPTY),
                               ("ZEBVISC", number(300.0), row(number(1.0))),
                               ("ZEBAVMOLW", row(number(1.0)), EMPTY)):
                with self.subTest(name, result=f"{bits:016x}"):
                    (kind, value), *_ = self.call(name, a, b, result=x)
                    if bits in NOT_NUMBERS:
                        self.assertEqual((kind, value), ("error", XL_ERR_NUM))
                    else:
                        self.assertEqual(kind, "Double")
                        self.assertEqual(f"{bits_of(value):016x}", f"{bits:016x}")


if __name__ == "__main__":
    unittest.main()
