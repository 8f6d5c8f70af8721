function w = molecular_weights(n)
% MOLECULAR_WEIGHTS  Molecular weights of components 1 to n, kg/kmol.
%   w = zebprops.molecular_weights(n) is a 1-by-n row vector; n is an
%   integer from 1 to 4, of any numeric class (4 or int64(4)).
%
%   See also zebprops.average_molecular_weight.
w = zebprops_mex('molecular_weights', n);
end
