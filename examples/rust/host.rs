// A Rust host linked against zebprops. Every count and position is an i64
// passed by pointer; each slot a routine never reads takes a null pointer.
// #[link(name = "zebprops")] links -lzebprops, the development link
// libzebprops.so; the program then needs only libzebprops.so.1.
// extern "C" is cdecl on 32-bit Windows (the win32-cdecl zip's DLL); write
// extern "system" there for the stdcall DLL.
// Build: rustc --edition 2021 host.rs -L <libdir> -C link-arg=-Wl,-rpath,<libdir>
// (the run path lets the program find libzebprops.so.1 in <libdir>)
use std::os::raw::c_void;
use std::ptr::null;

#[link(name = "zebprops")]
extern "C" {
    fn QV72NL_ZEBAVMOLW(work: *const f64, ncomp: *const i64, results: *mut f64,
                        unread4: *const c_void, composition_position: *const i64,
                        result_position: *const i64, unread7: *const c_void);
    fn QV72NL_ZEBDMASS(work: *const f64, ncomp: *const i64, results: *mut f64,
                       unread4: *const c_void, positions: *const i64,
                       result_position: *const i64, unread7: *const c_void);
    fn QV72NL_ZEBENTH(work: *const f64, ncomp: *const i64, results: *mut f64,
                      unread4: *const c_void, positions: *const i64,
                      result_position: *const i64, unread7: *const c_void);
    // The count is in slot 4 here.
    fn QV72NL_ZEBMOLWTS(unread1: *const c_void, unread2: *const c_void, results: *mut f64,
                        ncomp: *const i64, unread5: *const c_void,
                        result_position: *const i64, unread7: *const c_void);
    fn QV72NL_ZEBVISC(work: *const f64, ncomp: *const i64, results: *mut f64,
                      unread4: *const c_void, positions: *const i64,
                      result_position: *const i64, unread7: *const c_void);
}

fn main() {
    // The temperature at position 1, a second state value (never read) at
    // 2, the composition at 3 to 6.
    let work = [298.15, 0.0, 0.1, 0.2, 0.3, 0.4];
    let ncomp: i64 = 4;
    let positions: [i64; 3] = [1, 2, 3];
    let at: [i64; 5] = [1, 2, 3, 4, 5];
    let mut results = [0.0f64; 8];

    let out = results.as_mut_ptr();
    // The routines read only the elements the positions name, and write
    // only results[at - 1], all inside these arrays.
    unsafe {
        // &positions[2] is the composition's position, the one integer slot
        // 5 takes here.
        QV72NL_ZEBAVMOLW(work.as_ptr(), &ncomp, out, null(), &positions[2], &at[0], null());
        QV72NL_ZEBDMASS(work.as_ptr(), &ncomp, out, null(), positions.as_ptr(), &at[1], null());
        QV72NL_ZEBENTH(work.as_ptr(), &ncomp, out, null(), positions.as_ptr(), &at[2], null());
        QV72NL_ZEBVISC(work.as_ptr(), &ncomp, out, null(), positions.as_ptr(), &at[3], null());
        // The weights fill elements 5 to 8.
        QV72NL_ZEBMOLWTS(null(), null(), out, &ncomp, null(), &at[4], null());
    }

    // Display prints the shortest decimal that reads back to the same f64.
    let show = |name: &str, value: f64, unit: &str| println!("{} {} {}", name, value, unit);
    show("average_molecular_weight", results[0], "kg/kmol");
    show("density", results[1], "kg/m3");
    show("enthalpy", results[2], "kJ/mol");
    show("viscosity", results[3], "Pa.s");
    for k in 1..=4 {
        show(&format!("molecular_weight_{}", k), results[3 + k], "kg/kmol");
    }
}
