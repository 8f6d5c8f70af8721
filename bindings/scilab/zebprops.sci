// zebprops from Scilab: the mixture's properties through the native library,
// called with link() and call(), so no compiler is needed.
//
//   exec("zebprops.sci", -1);
//   zebprops_load("/usr/lib/x86_64-linux-gnu/libzebprops.so.1");
//   zebprops_viscosity([280 300 320], [0.1 0.2 0.3 0.4])   // Pa.s, one per T
//
// call() passes every argument by reference, as the library wants, but it
// has no 64-bit integer type: "i" is a 32-bit one. Each count and position
// is therefore passed as a pair of "i" values, [n 0], which lie in memory
// as the little-endian 64-bit integer n (valid for 0 <= n < 2^31). Unread
// slots get any variable. The state is laid out as work = [T, 0, x1 .. xn]:
// the temperature at position 1, the composition from position 3.

// Links the five routines of the library at path; a library linked before
// is unlinked first, so every call goes to this one.
function zebprops_load(path)
    global zebprops__link
    if type(path) <> 10 | size(path, "*") <> 1 then
        error("zebprops_load: path must be one string, the file of the zebprops library");
    end
    if ~isfile(path) then
        error(msprintf("zebprops_load: there is no file %s", path));
    end
    routines = ["QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH", ..
                "QV72NL_ZEBMOLWTS", "QV72NL_ZEBVISC"];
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
        error(msprintf("zebprops_load: %s is not the zebprops library: %s", path, lasterror()));
    end
    ilib_verbose(verbose);
endfunction

// Average molecular weight (kg/kmol), the composition normalised by its sum.
function M = zebprops_average_molecular_weight(x)
    [work, n] = zebprops__state("zebprops_average_molecular_weight", x);
    // Slot 5 of this routine is one integer, the composition's position.
    M = call("QV72NL_ZEBAVMOLW", work, 1, "d", n, 2, "i", 0, 4, "d", [3 0], 5, "i", ..
             [1 0], 6, "i", 0, 7, "d", "out", [1 1], 3, "d");
endfunction

// Molecular weights (kg/kmol) of components 1 to n, a 1-by-n row.
function w = zebprops_molecular_weights(n)
    k = zebprops__count("zebprops_molecular_weights", n);
    // The count is in slot 4 here; slots 1, 2 and 5 are not read.
    w = call("QV72NL_ZEBMOLWTS", 0, 1, "d", 0, 2, "d", [k 0], 4, "i", 0, 5, "d", ..
             [1 0], 6, "i", 0, 7, "d", "out", [1 k], 3, "d");
endfunction

// Mass density (kg/m3); it does not depend on temperature.
function rho = zebprops_density(x)
    [work, n] = zebprops__state("zebprops_density", x);
    rho = call("QV72NL_ZEBDMASS", work, 1, "d", n, 2, "i", 0, 4, "d", [1 0 2 0 3 0], 5, "i", ..
               [1 0], 6, "i", 0, 7, "d", "out", [1 1], 3, "d");
endfunction

// Enthalpy (kJ/mol of the composition's basis) from the ice point, at each
// temperature of T (kelvin), in T's shape.
function h = zebprops_enthalpy(T, x)
    h = zebprops__over_temperatures("QV72NL_ZEBENTH", "zebprops_enthalpy", T, x);
endfunction

// Viscosity (Pa.s) at each temperature of T (kelvin), in T's shape.
function mu = zebprops_viscosity(T, x)
    mu = zebprops__over_temperatures("QV72NL_ZEBVISC", "zebprops_viscosity", T, x);
endfunction

// What the five share: the checks, and the loop over temperatures.

function zebprops__require_loaded(caller)
    global zebprops__link
    if zebprops__link == [] then
        error(msprintf("%s: no library loaded: call zebprops_load(path) first", caller));
    end
endfunction

function zebprops__require_real(caller, what, value)
    if type(value) <> 1 then
        error(msprintf("%s: %s must be real numbers (a matrix of doubles), not %s", ..
                       caller, what, typeof(value)));
    end
    if ~isreal(value) then
        error(msprintf("%s: %s must be real numbers, not complex ones", caller, what));
    end
endfunction

// The state vector [T, 0, x1 .. xn] with T = 0, and the count as a pair.
function [work, n] = zebprops__state(caller, x)
    zebprops__require_loaded(caller);
    zebprops__require_real(caller, "the composition", x);
    if ndims(x) <> 2 | (size(x, 1) <> 1 & size(x, 2) <> 1) | size(x, "*") < 1 | size(x, "*") > 4 then
        error(msprintf("%s: the composition must be a vector of 1 to 4 entries, not %s", ..
                       caller, strcat(string(size(x)), "x")));
    end
    work = [0, 0, matrix(x, 1, -1)];
    n = [size(x, "*"), 0];
endfunction

function k = zebprops__count(caller, n)
    zebprops__require_loaded(caller);
    if (type(n) <> 1 & type(n) <> 8) | ~isreal(n) then
        error(msprintf("%s: n must be a real number, not %s", caller, typeof(n)));
    end
    if size(n, "*") <> 1 then
        error(msprintf("%s: n must be one integer from 1 to 4", caller));
    end
    k = double(n);
    if ~(k >= 1 & k <= 4 & k == floor(k)) then
        error(msprintf("%s: n must be an integer from 1 to 4, not %s", caller, string(k)));
    end
endfunction

function r = zebprops__over_temperatures(routine, caller, T, x)
    zebprops__require_loaded(caller);
    zebprops__require_real(caller, "T", T);
    [work, n] = zebprops__state(caller, x);
    r = zeros(T);
    for k = 1:size(T, "*")
        work(1) = T(k);
        r(k) = call(routine, work, 1, "d", n, 2, "i", 0, 4, "d", [1 0 2 0 3 0], 5, "i", ..
                    [1 0], 6, "i", 0, 7, "d", "out", [1 1], 3, "d");
    end
endfunction
