function rho = density(x)
% DENSITY  Mass density of the mixture, kg/m^3.
%   rho = zebprops.density(x) for a composition x of 1 to 4 entries in any
%   scale. The density does not depend on temperature. For an N-by-n
%   matrix x (n from 1 to 4), one composition per row, rho is N-by-1.
%
%   See also zebprops.average_molecular_weight.
rho = zebprops_mex('density', x);
end
