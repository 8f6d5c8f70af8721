{ A Free Pascal and Delphi host linked against zebprops.
  Every argument is passed by reference: "var" for the vectors, the count
  and the positions (Free Pascal's "constref", or pointers, do as well; a
  "const Int64" parameter is passed by value, and the routine would take
  the number for an address), a nil Pointer for each slot the routine
  never reads. The calling convention is stdcall on 32-bit Windows, for
  the DLL of the win32-stdcall zip, and cdecl elsewhere.
  Build: fpc -Fl<libdir> -k-rpath=<libdir> host.pas   (the run path lets
  the program find libzebprops.so.1 there; Delphi: dcc32 or dcc64 host.pas) }
program host;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}
{$IFDEF MSWINDOWS}
  {$APPTYPE CONSOLE}
{$ENDIF}

uses
  SysUtils;

const
{$IFDEF MSWINDOWS}
  Zebprops = 'zebprops.dll';
{$ELSE}
  Zebprops = 'zebprops'; { linked as -lzebprops; runs with libzebprops.so.1 }
{$ENDIF}

procedure QV72NL_ZEBAVMOLW(var work: Double; var ncomp: Int64; var results: Double;
  unread4: Pointer; var compositionPosition: Int64; var resultPosition: Int64;
  unread7: Pointer); {$IFDEF WIN32} stdcall; {$ELSE} cdecl; {$ENDIF} external Zebprops;
procedure QV72NL_ZEBDMASS(var work: Double; var ncomp: Int64; var results: Double;
  unread4: Pointer; var positions: Int64; var resultPosition: Int64;
  unread7: Pointer); {$IFDEF WIN32} stdcall; {$ELSE} cdecl; {$ENDIF} external Zebprops;
procedure QV72NL_ZEBENTH(var work: Double; var ncomp: Int64; var results: Double;
  unread4: Pointer; var positions: Int64; var resultPosition: Int64;
  unread7: Pointer); {$IFDEF WIN32} stdcall; {$ELSE} cdecl; {$ENDIF} external Zebprops;
{ The count is in slot 4 here. }
procedure QV72NL_ZEBMOLWTS(unread1: Pointer; unread2: Pointer; var results: Double;
  var ncomp: Int64; unread5: Pointer; var resultPosition: Int64;
  unread7: Pointer); {$IFDEF WIN32} stdcall; {$ELSE} cdecl; {$ENDIF} external Zebprops;
procedure QV72NL_ZEBVISC(var work: Double; var ncomp: Int64; var results: Double;
  unread4: Pointer; var positions: Int64; var resultPosition: Int64;
  unread7: Pointer); {$IFDEF WIN32} stdcall; {$ELSE} cdecl; {$ENDIF} external Zebprops;

var
  { The temperature at position 1, a second state value (never read) at 2,
    the composition at 3 to 6. A vector passes as its first element. }
  work: array[1..6] of Double = (298.15, 0.0, 0.1, 0.2, 0.3, 0.4);
  positions: array[1..3] of Int64 = (1, 2, 3);
  ncomp: Int64 = 4;
  at: array[1..5] of Int64 = (1, 2, 3, 4, 5);
  results: array[1..8] of Double = (0, 0, 0, 0, 0, 0, 0, 0);
  numbers: TFormatSettings;
  k: Integer;

procedure Show(const name: string; value: Double; const units: string);
begin
  { Seventeen significant digits read back to the same double. }
  WriteLn(name, ' ', FloatToStrF(value, ffExponent, 17, 3, numbers), ' ', units);
end;

begin
  numbers := FormatSettings;
  numbers.DecimalSeparator := '.';
  { positions[3] is the composition's position, the one integer slot 5
    takes here. }
  QV72NL_ZEBAVMOLW(work[1], ncomp, results[1], nil, positions[3], at[1], nil);
  QV72NL_ZEBDMASS(work[1], ncomp, results[1], nil, positions[1], at[2], nil);
  QV72NL_ZEBENTH(work[1], ncomp, results[1], nil, positions[1], at[3], nil);
  QV72NL_ZEBVISC(work[1], ncomp, results[1], nil, positions[1], at[4], nil);
  { The four molecular weights fill elements 5 to 8. }
  QV72NL_ZEBMOLWTS(nil, nil, results[1], ncomp, nil, at[5], nil);

  Show('average_molecular_weight', results[1], 'kg/kmol');
  Show('density', results[2], 'kg/m3');
  Show('enthalpy', results[3], 'kJ/mol');
  Show('viscosity', results[4], 'Pa.s');
  for k := 1 to 4 do
    Show('molecular_weight_' + IntToStr(k), results[4 + k], 'kg/kmol');
end.
