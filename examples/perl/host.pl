# A Perl host calling zebprops through FFI::Platypus (Debian:
# libffi-platypus-perl). A sint64* argument takes a reference to a scalar;
# double[N] and sint64[N] take an array reference, copied in (and back, for
# an array the routine writes); opaque takes undef as NULL.
# Run: perl host.pl path/to/libzebprops.so.1
use strict;
use warnings;
use FFI::Platypus 2.00;

my $ffi = FFI::Platypus->new(api => 2, lib => $ARGV[0]);
$ffi->attach(QV72NL_ZEBVISC =>
    ['double[6]', 'sint64*', 'double*', 'opaque', 'sint64[3]', 'sint64*', 'opaque'] => 'void');
$ffi->attach(QV72NL_ZEBMOLWTS =>
    ['opaque', 'opaque', 'double[4]', 'sint64*', 'opaque', 'sint64*', 'opaque'] => 'void');

my ($ncomp, $first, $viscosity) = (4, 1, 0.0);
my @weights = (0.0) x 4;
# The temperature at position 1, the composition at 3 to 6.
QV72NL_ZEBVISC([298.15, 0, 0.1, 0.2, 0.3, 0.4], \$ncomp, \$viscosity, undef, [1, 2, 3],
               \$first, undef);
# The count goes in slot 4 here.
QV72NL_ZEBMOLWTS(undef, undef, \@weights, \$ncomp, undef, \$first, undef);

# %.17g reads back to the same double.
printf "viscosity %.17g Pa.s\n", $viscosity;
printf "molecular_weight_%d %.17g kg/kmol\n", $_ + 1, $weights[$_] for 0 .. 3;
