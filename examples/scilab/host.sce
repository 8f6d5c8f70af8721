// A Scilab host using the zebprops functions, which call the library
// through link() and call(), so no compiler is needed.
// Run: scilab-cli -nwni -nb -quit -f examples/scilab/host.sce
//          -args path/to/zebprops.sci path/to/libzebprops.so.1
args = sciargs();
exec(args($ - 1), -1);
zebprops_load(args($));

x = [0.1 0.2 0.3 0.4];  // component k is entry k, in any scale
T = 298.15;             // kelvin

// %.17g reads back to the same double.
function show(name, value, unit)
    mprintf("%s %.17g %s\n", name, value, unit);
endfunction
show("average_molecular_weight", zebprops_average_molecular_weight(x), "kg/kmol");
show("density", zebprops_density(x), "kg/m3");
show("enthalpy", zebprops_enthalpy(T, x), "kJ/mol");
show("viscosity", zebprops_viscosity(T, x), "Pa.s");
weights = zebprops_molecular_weights(4);  // a 1-by-4 row
for k = 1:4
    show(msprintf("molecular_weight_%d", k), weights(k), "kg/kmol");
end

// T may be a matrix of any shape, and the result has its shape.
temperatures = [280 300 320];
viscosities = zebprops_viscosity(temperatures, x);
for k = 1:size(temperatures, "*")
    show(msprintf("viscosity_at_%g", temperatures(k)), viscosities(k), "Pa.s");
end
