function rho = density(x)
% DENSITY  Mass density of the mixture, kg/m^3.
%   rho = zebprops.density(x) for a composition x of 1 to 4 entries in any
%   scale. The density does not depend on temperature.
%
%   See also zebprops.average_molecular_weight.
rho = zebprops_mex('density', x);
end
