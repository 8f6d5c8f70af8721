C     A legacy fixed-form host, as written before modules: the routines
C     are EXTERNAL, counts and positions INTEGER*8. It links unchanged
C     against the name library and the library:
C       gfortran -std=legacy legacy_host.f -lzebprops_fortran -lzebprops
      PROGRAM LEGACY
      EXTERNAL QV72NL_ZEBAVMOLW, QV72NL_ZEBDMASS, QV72NL_ZEBENTH
      EXTERNAL QV72NL_ZEBMOLWTS, QV72NL_ZEBVISC
      INCLUDE 'legacy_calls.inc'
      END
