Attribute VB_Name = "zebprops"
' zebprops worksheet functions for Excel: ZEBAVMOLW, ZEBMOLWTS, ZEBDMASS,
' ZEBENTH and ZEBVISC, with the names and arguments of the LibreOffice Calc
' extension's, so that a workbook computes alike in both.
'
' Import it in the VBA editor (Alt+F11) with File > Import File. Put
' zebprops.dll beside the workbook: bin\zebprops.dll of
' zebprops-<version>-win64.zip for 64-bit Office, of
' zebprops-<version>-win32-stdcall.zip for 32-bit Office. It is loaded from
' there before the first call, so nothing needs to be on PATH.
'
' Before any call, each function refuses with #VALUE! a composition of no
' cells or more than four, an empty or text entry, a count outside 1 to 4
' and a temperature that is not one number. An error cell gives its own
' error; a NaN or infinite result shows #NUM!. Each cell holds exactly the
' double the library wrote.
Option Explicit

#If VBA7 And Win64 Then
' 64-bit Office: the x64 DLL. Counts and positions are 64-bit integers
' passed by reference; an unread slot is a null pointer passed by value.
Private Declare PtrSafe Sub QV72NL_ZEBAVMOLW Lib "zebprops.dll" ( _
    ByRef work As Double, ByRef ncomp As LongLong, ByRef results As Double, _
    ByVal unread4 As LongPtr, ByRef composition_position As LongLong, _
    ByRef result_position As LongLong, ByVal unread7 As LongPtr)
Private Declare PtrSafe Sub QV72NL_ZEBDMASS Lib "zebprops.dll" ( _
    ByRef work As Double, ByRef ncomp As LongLong, ByRef results As Double, _
    ByVal unread4 As LongPtr, ByRef positions As LongLong, _
    ByRef result_position As LongLong, ByVal unread7 As LongPtr)
Private Declare PtrSafe Sub QV72NL_ZEBENTH Lib "zebprops.dll" ( _
    ByRef work As Double, ByRef ncomp As LongLong, ByRef results As Double, _
    ByVal unread4 As LongPtr, ByRef positions As LongLong, _
    ByRef result_position As LongLong, ByVal unread7 As LongPtr)
Private Declare PtrSafe Sub QV72NL_ZEBMOLWTS Lib "zebprops.dll" ( _
    ByVal unread1 As LongPtr, ByVal unread2 As LongPtr, ByRef results As Double, _
    ByRef ncomp As LongLong, ByVal unread5 As LongPtr, _
    ByRef result_position As LongLong, ByVal unread7 As LongPtr)
Private Declare PtrSafe Sub QV72NL_ZEBVISC Lib "zebprops.dll" ( _
    ByRef work As Double, ByRef ncomp As LongLong, ByRef results As Double, _
    ByVal unread4 As LongPtr, ByRef positions As LongLong, _
    ByRef result_position As LongLong, ByVal unread7 As LongPtr)
Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" ( _
    ByVal lpLibFileName As LongPtr) As LongPtr
#Else
' 32-bit Office: the stdcall DLL, whose convention is Declare's. VBA has no
' 64-bit integer there, so each count or position is the first of two
' Longs: the low word, then the high word (0 for the values used here).
' Pointers are 32 bits: an unread slot is a Long 0 passed by value.
Private Declare Sub QV72NL_ZEBAVMOLW Lib "zebprops.dll" ( _
    ByRef work As Double, ByRef ncomp As Long, ByRef results As Double, _
    ByVal unread4 As Long, ByRef composition_position As Long, _
    ByRef result_position As Long, ByVal unread7 As Long)
Private Declare Sub QV72NL_ZEBDMASS Lib "zebprops.dll" ( _
    ByRef work As Double, ByRef ncomp As Long, ByRef results As Double, _
    ByVal unread4 As Long, ByRef positions As Long, _
    ByRef result_position As Long, ByVal unread7 As Long)
Private Declare Sub QV72NL_ZEBENTH Lib "zebprops.dll" ( _
    ByRef work As Double, ByRef ncomp As Long, ByRef results As Double, _
    ByVal unread4 As Long, ByRef positions As Long, _
    ByRef result_position As Long, ByVal unread7 As Long)
Private Declare Sub QV72NL_ZEBMOLWTS Lib "zebprops.dll" ( _
    ByVal unread1 As Long, ByVal unread2 As Long, ByRef results As Double, _
    ByRef ncomp As Long, ByVal unread5 As Long, _
    ByRef result_position As Long, ByVal unread7 As Long)
Private Declare Sub QV72NL_ZEBVISC Lib "zebprops.dll" ( _
    ByRef work As Double, ByRef ncomp As Long, ByRef results As Double, _
    ByVal unread4 As Long, ByRef positions As Long, _
    ByRef result_position As Long, ByVal unread7 As Long)
Private Declare Function LoadLibraryW Lib "kernel32" ( _
    ByVal lpLibFileName As Long) As Long
#End If

' ZEBPROPS_MAX_COMPONENTS of include/zebprops.h: VBA has no build step to
' hand it the header's value, so the module keeps this copy, which the
' default suite's mixture_facts test checks.
Private Const MAX_COMPONENTS As Long = 4
Private Const AVMOLW As Long = 1
Private Const DMASS As Long = 2
Private Const ENTH As Long = 3
Private Const VISC As Long = 4

' A double and the same eight bytes as two Longs, to see its exponent.
Private Type DoubleBytes
    number As Double
End Type
Private Type LongPair
    low As Long
    high As Long
End Type

Private triedLoading As Boolean

' Average molecular weight in kg/kmol of one to four components.
Public Function ZEBAVMOLW(composition As Variant) As Variant
    Dim x(1 To MAX_COMPONENTS) As Double, n As Long, failure As Variant
    If Not ReadNumbers(composition, MAX_COMPONENTS, x, n, failure) Then
        ZEBAVMOLW = failure
        Exit Function
    End If
    ZEBAVMOLW = Mixture(AVMOLW, 0#, x, n)
End Function

' Molecular weights in kg/kmol of components 1 to count, as a row: enter
' it as an array formula over count cells of a row.
Public Function ZEBMOLWTS(count As Variant) As Variant
    Dim c(1 To 1) As Double, m As Long, failure As Variant
    Dim weights(1 To MAX_COMPONENTS) As Double, row() As Variant, k As Long
    If Not ReadNumbers(count, 1, c, m, failure) Then
        ZEBMOLWTS = failure
        Exit Function
    End If
    If c(1) <> Int(c(1)) Or c(1) < 1 Or c(1) > MAX_COMPONENTS Then
        ZEBMOLWTS = CVErr(xlErrValue)
        Exit Function
    End If
    LoadBesideWorkbook
#If VBA7 And Win64 Then
    Dim ncomp As LongLong, first As LongLong
    ncomp = CLng(c(1))
    first = 1
    QV72NL_ZEBMOLWTS 0, 0, weights(1), ncomp, 0, first, 0
#Else
    Dim ncomp(1 To 2) As Long, first(1 To 2) As Long
    ncomp(1) = CLng(c(1))
    first(1) = 1
    QV72NL_ZEBMOLWTS 0, 0, weights(1), ncomp(1), 0, first(1), 0
#End If
    ReDim row(1 To CLng(c(1)))
    For k = 1 To CLng(c(1))
        row(k) = weights(k)
    Next k
    ZEBMOLWTS = row
End Function

' Mass density in kg/m3 of one to four components.
Public Function ZEBDMASS(composition As Variant) As Variant
    Dim x(1 To MAX_COMPONENTS) As Double, n As Long, failure As Variant
    If Not ReadNumbers(composition, MAX_COMPONENTS, x, n, failure) Then
        ZEBDMASS = failure
        Exit Function
    End If
    ZEBDMASS = Mixture(DMASS, 0#, x, n)
End Function

' Enthalpy from the ice point in kJ/mol at the temperature in kelvin.
Public Function ZEBENTH(temperature As Variant, composition As Variant) As Variant
    ZEBENTH = AtTemperature(ENTH, temperature, composition)
End Function

' Viscosity in Pa s at the temperature in kelvin.
Public Function ZEBVISC(temperature As Variant, composition As Variant) As Variant
    ZEBVISC = AtTemperature(VISC, temperature, composition)
End Function

Private Function AtTemperature(ByVal routine As Long, temperature As Variant, _
                               composition As Variant) As Variant
    Dim t(1 To 1) As Double, m As Long
    Dim x(1 To MAX_COMPONENTS) As Double, n As Long, failure As Variant
    If Not ReadNumbers(temperature, 1, t, m, failure) Then
        AtTemperature = failure
        Exit Function
    End If
    If Not ReadNumbers(composition, MAX_COMPONENTS, x, n, failure) Then
        AtTemperature = failure
        Exit Function
    End If
    AtTemperature = Mixture(routine, t(1), x, n)
End Function

' One of the four single-result routines on the state [T, unread, x1..xn]:
' the temperature at position 1, the composition from position 3.
Private Function Mixture(ByVal routine As Long, ByVal temperature As Double, _
                         x() As Double, ByVal n As Long) As Variant
    Dim work(1 To 2 + MAX_COMPONENTS) As Double, result As Double, k As Long
    work(1) = temperature
    For k = 1 To n
        work(2 + k) = x(k)
    Next k
    LoadBesideWorkbook
#If VBA7 And Win64 Then
    Dim ncomp As LongLong, positions(1 To 3) As LongLong, first As LongLong
    ncomp = n
    positions(1) = 1: positions(2) = 2: positions(3) = 3
    first = 1
    Select Case routine
    Case AVMOLW
        ' One integer, the composition's position: the third of positions.
        QV72NL_ZEBAVMOLW work(1), ncomp, result, 0, positions(3), first, 0
    Case DMASS
        QV72NL_ZEBDMASS work(1), ncomp, result, 0, positions(1), first, 0
    Case ENTH
        QV72NL_ZEBENTH work(1), ncomp, result, 0, positions(1), first, 0
    Case VISC
        QV72NL_ZEBVISC work(1), ncomp, result, 0, positions(1), first, 0
    End Select
#Else
    Dim ncomp(1 To 2) As Long, positions(1 To 6) As Long, first(1 To 2) As Long
    ncomp(1) = n
    positions(1) = 1: positions(3) = 2: positions(5) = 3
    first(1) = 1
    Select Case routine
    Case AVMOLW
        ' One integer, the composition's position: the third pair of positions.
        QV72NL_ZEBAVMOLW work(1), ncomp(1), result, 0, positions(5), first(1), 0
    Case DMASS
        QV72NL_ZEBDMASS work(1), ncomp(1), result, 0, positions(1), first(1), 0
    Case ENTH
        QV72NL_ZEBENTH work(1), ncomp(1), result, 0, positions(1), first(1), 0
    Case VISC
        QV72NL_ZEBVISC work(1), ncomp(1), result, 0, positions(1), first(1), 0
    End Select
#End If
    Mixture = Finite(result)
End Function

' The result, or #NUM! for a NaN or an infinity (every exponent bit set),
' told by its bytes: VBA arithmetic on a NaN raises an error.
Private Function Finite(ByVal result As Double) As Variant
    Dim d As DoubleBytes, w As LongPair
    d.number = result
    LSet w = d
    If (w.high And &H7FF00000) = &H7FF00000 Then
        Finite = CVErr(xlErrNum)
    Else
        Finite = result
    End If
End Function

' The numbers of an argument, row by row: a range of one area, an inline
' array or one value. False, with failure set, for none or more than limit
' of them, for an entry that is not a number (empty, text, logical), and for
' an error cell, whose own error failure then is.
Private Function ReadNumbers(argument As Variant, ByVal limit As Long, x() As Double, _
                             n As Long, failure As Variant) As Boolean
    Dim values As Variant, r As Long, c As Long
    failure = CVErr(xlErrValue)
    n = 0
    If TypeName(argument) = "Range" Then
        If argument.Areas.Count <> 1 Then Exit Function
        If argument.Cells.CountLarge > limit Then Exit Function
        values = argument.Value2
    Else
        values = argument
    End If
    Select Case Dimensions(values)
    Case 0
        If Not Take(values, limit, x, n, failure) Then Exit Function
    Case 1
        For c = LBound(values) To UBound(values)
            If Not Take(values(c), limit, x, n, failure) Then Exit Function
        Next c
    Case 2
        For r = LBound(values, 1) To UBound(values, 1)
            For c = LBound(values, 2) To UBound(values, 2)
                If Not Take(values(r, c), limit, x, n, failure) Then Exit Function
            Next c
        Next r
    Case Else
        Exit Function
    End Select
    ReadNumbers = n >= 1
End Function

Private Function Take(entry As Variant, ByVal limit As Long, x() As Double, n As Long, _
                      failure As Variant) As Boolean
    If IsError(entry) Then
        failure = entry
        Exit Function
    End If
    If n = limit Then Exit Function
    Select Case VarType(entry)
    Case vbDouble, vbSingle, vbLong, vbInteger, vbCurrency, vbByte
        n = n + 1
        x(n) = CDbl(entry)
        Take = True
    End Select
End Function

' How many dimensions an array has; 0 for a value that is none.
Private Function Dimensions(values As Variant) As Long
    Dim d As Long, bound As Long
    If Not IsArray(values) Then Exit Function
    On Error GoTo Done
    For d = 1 To 60
        bound = UBound(values, d)
        Dimensions = d
    Next d
Done:
End Function

' Loads zebprops.dll from the workbook's folder, where it is there, before
' the first call: Windows then takes the DLL of that name already loaded for
' the Declares above, wherever PATH points.
Private Sub LoadBesideWorkbook()
    Dim path As String
    If triedLoading Then Exit Sub
    triedLoading = True
    If Len(ThisWorkbook.Path) = 0 Then Exit Sub
    path = ThisWorkbook.Path & Application.PathSeparator & "zebprops.dll"
    If Len(Dir(path)) > 0 Then LoadLibraryW StrPtr(path)
End Sub
