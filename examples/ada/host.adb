--  An Ada host: Convention => Fortran passes every argument by reference,
--  which is what each slot of the routines holds. Under Convention => C an
--  "in Integer_64" would go by value, and the routine, reading it as an
--  address, would crash.
--  Build: gnatmake host.adb -largs -L<libdir> -lzebprops -Wl,-rpath,<libdir>
with Ada.Long_Float_Text_IO;
with Ada.Text_IO;
with Interfaces; use Interfaces;

procedure Host is
   type Reals is array (Positive range <>) of Long_Float with Convention => Fortran;
   type Integers is array (Positive range <>) of Integer_64 with Convention => Fortran;

   --  The unread slots take any variable: Fortran convention has no null.
   procedure Viscosity
     (Work : Reals; Ncomp : Integer_64; Results : in out Reals;
      Unread_4 : Integer_64; Positions : Integers; Result_Position : Integer_64;
      Unread_7 : Integer_64)
   with Import, Convention => Fortran, External_Name => "QV72NL_ZEBVISC";

   procedure Density
     (Work : Reals; Ncomp : Integer_64; Results : in out Reals;
      Unread_4 : Integer_64; Positions : Integers; Result_Position : Integer_64;
      Unread_7 : Integer_64)
   with Import, Convention => Fortran, External_Name => "QV72NL_ZEBDMASS";

   --  Long_Float'Image gives 15 digits, which need not read back to the
   --  same double; 17 significant digits always do.
   procedure Show (Name : String; Value : Long_Float; Unit : String) is
   begin
      Ada.Text_IO.Put (Name & " ");
      Ada.Long_Float_Text_IO.Put (Value, Fore => 1, Aft => 16, Exp => 3);
      Ada.Text_IO.Put_Line (" " & Unit);
   end Show;

   --  The temperature at position 1, the composition at 3 to 6.
   Work    : constant Reals (1 .. 6) := (298.15, 0.0, 0.1, 0.2, 0.3, 0.4);
   Results : Reals (1 .. 2) := (others => 0.0);
begin
   Viscosity (Work, 4, Results, 0, (1, 2, 3), 1, 0);
   Density (Work, 4, Results, 0, (1, 2, 3), 2, 0);
   Show ("viscosity", Results (1), "Pa.s");
   Show ("density", Results (2), "kg/m3");
end Host;
