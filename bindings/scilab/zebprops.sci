// zebprops from Scilab: the mixture's properties through the native library,
// called with link() and call(), so no compiler is needed.
//
//   exec("zebprops.sci", -1);
//   zebprops_load("/usr/lib/x86_64-linux-gnu/libzebprops.so.1");  // the SONAME
//   zebprops_viscosity([280 300 320], [0.1 0.2 0.3 0.4])   // Pa.s, one per T
//   zebprops_viscosity([280 300], [0.1 0.9; 0.5 0.5])      // one composition per row
//
// A refusal is an error whose message begins "zebprops: ", then names the
// function (without its prefix, "density: ") and the argument.
//
// A composition is a vector of 1 to 4 entries, or one per row of an N-by-n
// matrix (n from 1 to 4; a column of up to four entries is one
// composition). Arrays go to the array loop, libzebprops_arrays
// (zebprops_arrays.dll), in one call() for the whole array: the loop calls
// the routines of the library linked here for every state. zebprops_load
// links it from beside the library, or from the path given as its second
// argument; one state needs no loop.
//
// call() passes every argument by reference, as the library wants, but it
// has no 64-bit integer type: "i" is a 32-bit one. Each count and position
// is therefore passed as a pair of "i" values, [n 0], which lie in memory
// as the little-endian 64-bit integer n (valid for 0 <= n < 2^31). Unread
// slots get any variable. The state is laid out as work = [T, 0, x1 .. xn]:
// the temperature at position 1, the composition from position 3.

// Links the five routines of the library at path, and the array loop from
// loop (by default the loop's file beside the library) when that file is
// there; a library linked before is unlinked first, so every call goes to
// this one.
function zebprops_load(path, loop)
    global zebprops__link zebprops__loop_link zebprops__loop_path
    if type(path) <> 10 | size(path, "*") <> 1 then
        error("zebprops: load: path must be one string, the file of the zebprops library");
    end
    if ~isfile(path) then
        error(msprintf("zebprops: load: there is no file %s", path));
    end
    loop_given = argn(2) > 1;
    if loop_given then
        if type(loop) <> 10 | size(loop, "*") <> 1 then
            error("zebprops: load: loop must be one string, the file of the array loop");
        end
        if ~isfile(loop) then
            error(msprintf("zebprops: load: there is no file %s", loop));
        end
    else
        // The loop's file is named as the library's, zebprops_arrays for
        // zebprops (libzebprops_arrays.so.N beside libzebprops.so.N).
        [folder, name, extension] = fileparts(path);
        loop = fullfile(folder, strsubst(name + extension, "zebprops", "zebprops_arrays"));
    end
    routines = ["QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", ..
                "QV72NL_ZEBMOLWTS", "QV72NL_ZEBVISC"];
    if zebprops__loop_link <> [] then
        ulink(zebprops__loop_link);
        zebprops__loop_link = [];
    end
    if zebprops__link <> [] then
        ulink(zebprops__link);
        zebprops__link = [];
    end
    verbose = ilib_verbose();
    ilib_verbose(0);
    try
        zebprops__link = link(path, routines, "c");
    catch
        ilib_verbose(verbose);
        error(msprintf("zebprops: load: %s is not the zebprops library: %s", path, lasterror()));
    end
    // The loop needs the library by its file name, which the system's
    // loader finds already loaded: the one just linked.
    zebprops__loop_path = loop;
    if isfile(loop) then
        try
            zebprops__loop_link = link(loop, "zebprops_arrays_apply_code_r", "c");
        catch
            ilib_verbose(verbose);
            error(msprintf("zebprops: load: %s is not the array loop: %s", loop, lasterror()));
        end
    end
    ilib_verbose(verbose);
endfunction

// Average molecular weight (kg/kmol), the composition normalised by its
// sum; N-by-1 for N compositions, one per row.
function M = zebprops_average_molecular_weight(x)
    caller = "average_molecular_weight";
    [x, per_row, rows, n] = zebprops__compositions(caller, x);
    if per_row then
        M = zebprops__loop(caller, 1, 0, 0, x, 1, rows, n, rows);
        return;
    end
    work = [0, 0, x];
    // Slot 5 of this routine is one integer, the composition's position.
    M = call("QV72NL_ZEBAVMOLW", work, 1, "d", [n 0], 2, "i", 0, 4, "d", [3 0], 5, "i", ..
             [1 0], 6, "i", 0, 7, "d", "out", [1 1], 3, "d");
endfunction

// Molecular weights (kg/kmol) of components 1 to n, a 1-by-n row.
function w = zebprops_molecular_weights(n)
    k = zebprops__count("molecular_weights", n);
    // The count is in slot 4 here; slots 1, 2 and 5 are not read.
    w = call("QV72NL_ZEBMOLWTS", 0, 1, "d", 0, 2, "d", [k 0], 4, "i", 0, 5, "d", ..
             [1 0], 6, "i", 0, 7, "d", "out", [1 k], 3, "d");
endfunction

// Mass density (kg/m3); it does not depend on temperature. N-by-1 for N
// compositions, one per row.
function rho = zebprops_density(x)
    caller = "density";
    [x, per_row, rows, n] = zebprops__compositions(caller, x);
    if per_row then
        rho = zebprops__loop(caller, 2, 0, 0, x, 1, rows, n, rows);
        return;
    end
    work = [0, 0, x];
    rho = call("QV72NL_ZEBDMASS", work, 1, "d", [n 0], 2, "i", 0, 4, "d", [1 0 2 0 3 0], 5, "i", ..
               [1 0], 6, "i", 0, 7, "d", "out", [1 1], 3, "d");
endfunction

// Enthalpy (kJ/mol of the composition's basis) from the ice point, at each
// temperature of T (kelvin), in T's shape. With N compositions, one per
// row, T is one temperature (N-by-1 results) or N of them (in T's shape).
function h = zebprops_enthalpy(T, x)
    h = zebprops__over_temperatures("QV72NL_ZEBENTH", 3, "enthalpy", T, x);
endfunction

// Viscosity (Pa.s) at each temperature of T (kelvin), as zebprops_enthalpy.
function mu = zebprops_viscosity(T, x)
    mu = zebprops__over_temperatures("QV72NL_ZEBVISC", 4, "viscosity", T, x);
endfunction

// What the five share: the checks, and the loop over temperatures.

function zebprops__require_loaded(caller)
    global zebprops__link
    if zebprops__link == [] then
        error(msprintf("zebprops: %s: no library loaded: call zebprops_load(path) first", caller));
    end
endfunction

// The mixture's number of components, ZEBPROPS_MAX_COMPONENTS of
// include/zebprops.h. This file runs as it stands in the source tree, with
// no build step to hand it the header's value, so it keeps this one copy;
// the default suite's mixture_facts test checks that the two agree.
function n = zebprops__max_components()
    n = 4;
endfunction

function zebprops__require_real(caller, what, value)
    if type(value) <> 1 then
        error(msprintf("zebprops: %s: %s must be real numbers (a matrix of doubles), not %s", ..
                       caller, what, typeof(value)));
    end
    if ~isreal(value) then
        error(msprintf("zebprops: %s: %s must be real numbers, not complex ones", caller, what));
    end
endfunction

// The compositions x holds: one, a 1-by-n row of its entries (per_row %f,
// rows 1), or one per row of an N-by-n matrix (per_row %t, rows N).
function [x, per_row, rows, n] = zebprops__compositions(caller, x)
    zebprops__require_loaded(caller);
    zebprops__require_real(caller, "x", x);
    dims = size(x);
    most = zebprops__max_components();
    if ndims(x) == 2 & (dims(1) == 1 | dims(2) == 1) & size(x, "*") >= 1 & size(x, "*") <= most then
        x = matrix(x, 1, -1);
        per_row = %f;
        rows = 1;
        n = size(x, "*");
        return;
    end
    if ndims(x) <> 2 | dims(1) < 2 | dims(2) < 1 | dims(2) > most then
        error(msprintf("zebprops: %s: x must be a vector of 1 to %d entries or a matrix " + ..
                       "of 1 to %d columns, one composition per row, not %s", ..
                       caller, most, most, strcat(string(dims), "x")));
    end
    per_row = %t;
    rows = dims(1);
    n = dims(2);
endfunction

// One call() of the array loop over count states: state i (from 0) at
// temperature t(i * t_stride + 1), entry j of its composition at
// x(i * x_stride + j * x_entry_stride + 1); a count-by-1 result.
function r = zebprops__loop(caller, code, t, t_stride, x, x_stride, x_entry_stride, n, count)
    global zebprops__loop_link zebprops__loop_path
    if zebprops__loop_link == [] then
        error(msprintf("zebprops: %s: arrays need the array loop, and there is no file %s; " + ..
                       "give its path: zebprops_load(library, loop)", caller, zebprops__loop_path));
    end
    [r, status] = call("zebprops_arrays_apply_code_r", code, 1, "i", count, 2, "i", ..
                       t, 3, "d", t_stride, 4, "i", x, 5, "d", x_stride, 6, "i", ..
                       x_entry_stride, 7, "i", n, 8, "i", 1, 10, "i", ..
                       "out", [count 1], 9, "d", [1 1], 11, "i");
    if status <> 0 then
        error(msprintf("zebprops: %s: the array loop refused its arguments (%d)", caller, status));
    end
endfunction

function k = zebprops__count(caller, n)
    zebprops__require_loaded(caller);
    if (type(n) <> 1 & type(n) <> 8) | ~isreal(n) then
        error(msprintf("zebprops: %s: n must be a real number, not %s", caller, typeof(n)));
    end
    most = zebprops__max_components();
    if size(n, "*") <> 1 then
        error(msprintf("zebprops: %s: n must be one integer from 1 to %d", caller, most));
    end
    k = double(n);
    if ~(k >= 1 & k <= most & k == floor(k)) then
        error(msprintf("zebprops: %s: n must be an integer from 1 to %d, not %s", caller, most, string(k)));
    end
endfunction

// One state is one call of the routine; arrays are one call of the loop.
function r = zebprops__over_temperatures(routine, code, caller, T, x)
    zebprops__require_loaded(caller);
    zebprops__require_real(caller, "T", T);
    [x, per_row, rows, n] = zebprops__compositions(caller, x);
    points = size(T, "*");
    if ~per_row & points == 1 then
        work = [T, 0, x];
        r = call(routine, work, 1, "d", [n 0], 2, "i", 0, 4, "d", [1 0 2 0 3 0], 5, "i", ..
                 [1 0], 6, "i", 0, 7, "d", "out", [1 1], 3, "d");
    elseif ~per_row then
        // Every state the same composition: a composition stride of 0.
        if points == 0 then
            r = zeros(T);
        else
            r = matrix(zebprops__loop(caller, code, T, 1, x, 0, 1, n, points), size(T));
        end
    elseif points == rows then
        r = matrix(zebprops__loop(caller, code, T, 1, x, 1, rows, n, rows), size(T));
    elseif points == 1 then
        r = zebprops__loop(caller, code, T, 0, x, 1, rows, n, rows);
    else
        error(msprintf("zebprops: %s: T has %d elements and x has %d rows; " + ..
                       "give one temperature, or one per row of x", caller, points, rows));
    end
endfunction
