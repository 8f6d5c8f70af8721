      *> A GnuCOBOL host (free format). Reals are COMP-2; counts and
      *> positions BINARY-DOUBLE, native-endian (COMP is big-endian and
      *> gives wrong counts); OMITTED passes NULL in an unread slot.
      *> Build: cobc -x -free -fstatic-call host.cob -L<libdir> -lzebprops
      *>            -Q -Wl,-rpath,<libdir>
      *> or, loading the library at run time (which needs the development
      *> link libzebprops.so): cobc -x -free host.cob, then run it with
      *> COB_PRE_LOAD=libzebprops COB_LIBRARY_PATH=<libdir>.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. HOST.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
      *> GnuCOBOL 3.1 rounds a decimal literal down when it converts it to
      *> COMP-2 (0.1 becomes 0x3FB9999999999999, not 0x3FB999999999999A),
      *> so the state is given as the bits of each binary64: the
      *> temperature 298.15 at position 1, the composition 0.1, 0.2, 0.3,
      *> 0.4 at 3 to 6.
       01 WORK-BITS.
          05 FILLER       BINARY-DOUBLE VALUE 4643952726460753510.
          05 FILLER       BINARY-DOUBLE VALUE 0.
          05 FILLER       BINARY-DOUBLE VALUE 4591870180066957722.
          05 FILLER       BINARY-DOUBLE VALUE 4596373779694328218.
          05 FILLER       BINARY-DOUBLE VALUE 4599075939470750515.
          05 FILLER       BINARY-DOUBLE VALUE 4600877379321698714.
       01 WORK-VECTOR REDEFINES WORK-BITS.
          05 WORK-ENTRY   COMP-2 OCCURS 6 TIMES.
       01 NCOMP           BINARY-DOUBLE VALUE 4.
       01 POSITIONS.
          05 FILLER       BINARY-DOUBLE VALUE 1.
          05 FILLER       BINARY-DOUBLE VALUE 2.
          05 FILLER       BINARY-DOUBLE VALUE 3.
       01 RESULT-AT       BINARY-DOUBLE VALUE 1.
       01 VISCOSITY       COMP-2.
      *> DISPLAY shows a COMP-2 with 16 digits, which need not read back
      *> to the same double; 22 decimals are enough here.
       01 SHOWN           PIC -(4)9.9(22).
       PROCEDURE DIVISION.
      *> RETURNING NOTHING: otherwise RETURN-CODE picks up whatever the
      *> return register holds.
           CALL "QV72NL_ZEBVISC" USING WORK-VECTOR NCOMP VISCOSITY
               OMITTED POSITIONS RESULT-AT OMITTED
               RETURNING NOTHING
           MOVE VISCOSITY TO SHOWN
           DISPLAY "viscosity " FUNCTION TRIM(SHOWN) " Pa.s"
           STOP RUN.
