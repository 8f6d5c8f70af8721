# An R host calling zebprops through .C, which hands each routine a pointer
# to a copy of each vector and returns the copies. (.Fortran would lowercase
# the names, which the library does not export.)
# Run: Rscript host.R path/to/libzebprops.so.1
library_path <- commandArgs(trailingOnly = TRUE)[1]
dyn.load(library_path)

# Counts and positions are 64-bit integers, which R lacks: pass their bytes
# in raw vectors. A plain integer vector is 32-bit and crashes the call.
int64 <- function(v) writeBin(as.integer(v), raw(), size = 8)

# The temperature at position 1, a second state value (never read) at 2,
# the composition at 3 to 6.
work <- c(298.15, 0, 0.1, 0.2, 0.3, 0.4)
ncomp <- int64(4)
positions <- int64(c(1, 2, 3))
# .C cannot point into the middle of a vector, so the composition's position
# for QV72NL_ZEBAVMOLW is a vector of its own.
composition_position <- int64(3)
first <- int64(1)
unread <- raw(8)  # R has no null pointer; any vector will do

single <- function(routine, slot5) {
    .C(routine, work, ncomp, results = double(1), unread, slot5, first, unread)$results
}
weights <- .C("QV72NL_ZEBMOLWTS", unread, unread, results = double(4), ncomp, unread,
              first, unread)$results

# %.17g reads back to the same double.
show <- function(name, value, unit) cat(sprintf("%s %.17g %s\n", name, value, unit))
show("average_molecular_weight", single("QV72NL_ZEBAVMOLW", composition_position), "kg/kmol")
show("density", single("QV72NL_ZEBDMASS", positions), "kg/m3")
show("enthalpy", single("QV72NL_ZEBENTH", positions), "kJ/mol")
show("viscosity", single("QV72NL_ZEBVISC", positions), "Pa.s")
for (k in 1:4) show(sprintf("molecular_weight_%d", k), weights[k], "kg/kmol")
