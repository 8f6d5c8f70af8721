function mu = viscosity(T, x)
% VISCOSITY  Viscosity of the mixture, Pa*s.
%   mu = zebprops.viscosity(T, x) at temperatures T (kelvin), a scalar or
%   an array of any shape, for a composition x of 1 to 4 entries. mu has
%   the shape of T. The composition is not normalised. x may also be an
%   N-by-n matrix (n from 1 to 4), one composition per row: T is then a
%   scalar (mu is N-by-1) or has N elements (mu has T's shape); other sizes
%   are refused with zebprops:size.
%
%   See also zebprops.enthalpy.
mu = zebprops_mex('viscosity', T, x);
end
