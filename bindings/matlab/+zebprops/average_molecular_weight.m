function M = average_molecular_weight(x)
% AVERAGE_MOLECULAR_WEIGHT  Average molecular weight of the mixture, kg/kmol.
%   M = zebprops.average_molecular_weight(x) for a composition x of 1 to 4
%   entries (component k is entry k) in any scale: the library normalises
%   it by its sum. For an N-by-n matrix x (n from 1 to 4), one composition
%   per row, M is N-by-1. A column of up to four entries is one composition.
%
%   See also zebprops.molecular_weights, zebprops.density.
M = zebprops_mex('average_molecular_weight', x);
end
