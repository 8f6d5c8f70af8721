function M = average_molecular_weight(x)
% AVERAGE_MOLECULAR_WEIGHT  Average molecular weight of the mixture, kg/kmol.
%   M = zebprops.average_molecular_weight(x) for a composition x of 1 to 4
%   entries (component k is entry k) in any scale: the library normalises
%   it by its sum.
%
%   See also zebprops.molecular_weights, zebprops.density.
M = zebprops_mex('average_molecular_weight', x);
end
