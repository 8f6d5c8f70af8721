C     The legacy host's calls with the module's interfaces in scope: they
C     compile unchanged, and link against the library alone.
      PROGRAM MODHOST
      USE ZEBPROPS
      INCLUDE 'legacy_calls.inc'
      END
