% An Octave (or MATLAB) host using the +zebprops functions, which call the
% library through the MEX gateway zebprops_mex. Both must be on the path:
% the folder holding +zebprops and the one holding the gateway, or just
% `pkg load zebprops` once the Octave package is installed.
% Run: octave-cli --path GATEWAY_FOLDER --path bindings/matlab examples/octave/host.m
x = [0.1 0.2 0.3 0.4];  % component k is entry k, in any scale
T = 298.15;             % kelvin

% %.17g reads back to the same double.
show = @(name, value, unit) fprintf('%s %.17g %s\n', name, value, unit);
show('average_molecular_weight', zebprops.average_molecular_weight(x), 'kg/kmol');
show('density', zebprops.density(x), 'kg/m3');
show('enthalpy', zebprops.enthalpy(T, x), 'kJ/mol');
show('viscosity', zebprops.viscosity(T, x), 'Pa.s');
% The count is a double like any Octave number; the gateway hands the
% library the 64-bit integer it needs.
weights = zebprops.molecular_weights(4);  % a 1-by-4 row
for k = 1:4
  show(sprintf('molecular_weight_%d', k), weights(k), 'kg/kmol');
end

% T may be an array of any shape, and the result has its shape: one library
% call per element, in a loop in C.
temperatures = [280 300 320];
viscosities = zebprops.viscosity(temperatures, x);
for k = 1:numel(temperatures)
  show(sprintf('viscosity_at_%g', temperatures(k)), viscosities(k), 'Pa.s');
end
