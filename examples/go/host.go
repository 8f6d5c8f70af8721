// A Go host calling zebprops through cgo, against the library's own header,
// so the compiler checks every argument: a C.int count, or a Go int, does
// not compile where the routine takes a *C.int64_t.
// Build: CGO_CFLAGS=-I<zebprops>/include \
//        CGO_LDFLAGS="-L<libdir> -Wl,-rpath,<libdir>" go build host.go
// (the run path lets the program find libzebprops.so.1 in <libdir>)
package main

/*
#cgo LDFLAGS: -lzebprops
#include "zebprops.h"
*/
import "C"

import (
	"fmt"
	"strconv"
)

func main() {
	// The temperature at position 1, a second state value (never read) at
	// 2, the composition at 3 to 6.
	work := []C.double{298.15, 0, 0.1, 0.2, 0.3, 0.4}
	ncomp := C.int64_t(4)
	positions := []C.int64_t{1, 2, 3}
	at := []C.int64_t{1, 2, 3, 4, 5}
	results := make([]C.double, 8)

	// A slice passes as the address of its first element; nil is NULL.
	// &positions[2] is the composition's position, the one integer slot 5
	// takes here.
	C.QV72NL_ZEBAVMOLW(&work[0], &ncomp, &results[0], nil, &positions[2], &at[0], nil)
	C.QV72NL_ZEBDMASS(&work[0], &ncomp, &results[0], nil, &positions[0], &at[1], nil)
	C.QV72NL_ZEBENTH(&work[0], &ncomp, &results[0], nil, &positions[0], &at[2], nil)
	C.QV72NL_ZEBVISC(&work[0], &ncomp, &results[0], nil, &positions[0], &at[3], nil)
	// The count is in slot 4 here; the weights fill elements 5 to 8.
	C.QV72NL_ZEBMOLWTS(nil, nil, &results[0], &ncomp, nil, &at[4], nil)

	// The shortest decimal that reads back to the same float64.
	show := func(name string, value C.double, unit string) {
		fmt.Println(name, strconv.FormatFloat(float64(value), 'g', -1, 64), unit)
	}
	show("average_molecular_weight", results[0], "kg/kmol")
	show("density", results[1], "kg/m3")
	show("enthalpy", results[2], "kJ/mol")
	show("viscosity", results[3], "Pa.s")
	for k := 1; k <= 4; k++ {
		show("molecular_weight_"+strconv.Itoa(k), results[3+k], "kg/kmol")
	}
}
