function h = enthalpy(T, x)
% ENTHALPY  Enthalpy of the mixture from the ice point, kJ/mol.
%   h = zebprops.enthalpy(T, x) at temperatures T (kelvin), a scalar or an
%   array of any shape, for a composition x of 1 to 4 entries. h has the
%   shape of T. The composition is not normalised: h is per mole of x's
%   own basis. x may also be an N-by-n matrix (n from 1 to 4), one
%   composition per row: T is then a scalar (h is N-by-1) or has N elements
%   (h has T's shape); other sizes are refused with zebprops:size.
%
%   See also zebprops.viscosity.
h = zebprops_mex('enthalpy', T, x);
end
