// Scilab's array functions over a million states against the C loop of
// benchmarks/states_reference.c, which calls the routine of the same linked
// library and times itself: viscosity with one composition and with a
// composition per state, density with a composition per state. Each way
// runs REPEATS times in turn (interleaved); the fastest, per state, and its
// ratio to the C loop. Run by benchmarks/scilab_array_speed.py, which
// passes: FUNCTIONS LIBRARY REFERENCE STATES REPEATS.
args = sciargs();
args = args($ - 4:$);
exec(args(1), -1);
zebprops_load(args(2));
ilib_verbose(0);
link(args(3), "zebprops_reference_loop_r", "c");
n = evstr(args(4));
repeats = evstr(args(5));

rand("seed", 1);
T = 250 + 200 * rand(n, 1);
X = rand(n, 4);
one = [0.1 0.2 0.3 0.4];

// The C loop over the same states: x_stride and x_entry_stride as the
// matrix lies in memory (column-major), or 0 and 1 for one composition.
function [seconds, values] = c_loop(code, T, t_stride, x, x_stride, x_entry_stride)
    [values, seconds] = call("zebprops_reference_loop_r", code, 1, "i", size(T, "*"), 2, "i", ..
                             T, 3, "d", t_stride, 4, "i", x, 5, "d", x_stride, 6, "i", ..
                             x_entry_stride, 7, "i", 4, 8, "i", ..
                             "out", [size(T, "*") 1], 9, "d", [1 1], 10, "d");
    if seconds < 0 then
        error("the C loop found no zebprops library loaded");
    end
endfunction

names = ["zebprops_viscosity(T, x)", "zebprops_viscosity(T, X)", "zebprops_density(X)"];
function [seconds, values] = host(w, T, X, one)
    tic();
    select w
    case 1 then values = zebprops_viscosity(T, one);
    case 2 then values = zebprops_viscosity(T, X);
    case 3 then values = zebprops_density(X);
    end
    seconds = toc();
endfunction
function [seconds, values] = reference(w, T, X, one, n)
    select w
    case 1 then [seconds, values] = c_loop(4, T, 1, one, 0, 1);
    case 2 then [seconds, values] = c_loop(4, T, 1, X, 1, n);
    case 3 then [seconds, values] = c_loop(2, T, 0, X, 1, n);
    end
endfunction

// The same bits both ways, before any timing.
for w = 1:3
    [s, a] = host(w, T, X, one);
    [s, b] = reference(w, T, X, one, n);
    if ~and(a == b) then
        error(names(w) + " gives other values than the C loop");
    end
end
best_c = %inf * ones(1, 3);
best_host = %inf * ones(1, 3);
for r = 1:repeats
    for w = 1:3
        best_c(w) = min(best_c(w), reference(w, T, X, one, n));
        best_host(w) = min(best_host(w), host(w, T, X, one));
    end
end
v = getversion();
mprintf("%d states, fastest of %d, %s\n", n, repeats, v);
for w = 1:3
    mprintf("  %-28s C loop %7.2f ns/state  Scilab %7.2f ns/state  %.2fx\n", names(w), ..
            best_c(w) / n * 1e9, best_host(w) / n * 1e9, best_host(w) / best_c(w));
end
