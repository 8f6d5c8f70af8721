function mu = viscosity(T, x)
% VISCOSITY  Viscosity of the mixture, Pa*s.
%   mu = zebprops.viscosity(T, x) at temperatures T (kelvin), a scalar or
%   an array of any shape, for a composition x of 1 to 4 entries. mu has
%   the shape of T. The composition is not normalised.
%
%   See also zebprops.enthalpy.
mu = zebprops_mex('viscosity', T, x);
end
