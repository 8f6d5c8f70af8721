% zebprops.viscosity over an array of temperatures in Octave, with one
% composition and with a composition matrix (a row per point), against the
% library's own cost per call: a C loop over the same states
% (benchmarks/octave_array_speed.c), built as a MEX file the way the
% gateway is and timed inside C, so nothing of Octave's is counted in it.
% Both run side by side in one process, interleaved; the fastest of
% REPEATS runs of each, per point, and their ratio.
%
%   octave-cli --norc --no-history benchmarks/octave_array_speed.m [GATEWAY LOOP [POINTS [REPEATS]]]
%
% GATEWAY and LOOP are the two MEX files, by default those the default
% build makes (build/default/bindings/matlab/zebprops_mex.mex and
% build/default/benchmarks/octave_array_speed.mex); the build's target
% octave_array_speed passes its own. POINTS defaults to 1000000 and
% REPEATS to 7. The goal is at most 1.3x the C loop per point.
1;

function seconds = time_viscosity(T, x)
  start = tic();
  zebprops.viscosity(T, x);
  seconds = toc(start);
end

source = fileparts(fileparts(mfilename('fullpath')));
args = argv();
build = fullfile(source, 'build', 'default');
gateway = fullfile(build, 'bindings', 'matlab', 'zebprops_mex.mex');
loop = fullfile(build, 'benchmarks', 'octave_array_speed.mex');
points = 1e6;
repeats = 7;
if numel(args) == 1 || numel(args) > 4
  error('usage: octave_array_speed.m [GATEWAY LOOP [POINTS [REPEATS]]]');
end
if numel(args) >= 2, gateway = args{1}; loop = args{2}; end
if numel(args) >= 3, points = str2double(args{3}); end
if numel(args) >= 4, repeats = str2double(args{4}); end
for mex_file = {gateway, loop}
  if ~exist(mex_file{1}, 'file')
    error('no %s: build it first (cmake --build --preset default)', mex_file{1});
  end
end
addpath(fileparts(gateway));
addpath(fileparts(loop));
addpath(fullfile(source, 'bindings', 'matlab'));

x = [0.1 0.2 0.3 0.4];
T = 250 + 200 * (0:points - 1) / points;
rand('seed', 1);
X = rand(points, 4);

% The same values both ways, before any timing.
for composition = {x, X}
  [~, reference] = octave_array_speed(T, composition{1});
  if ~isequal(num2hex(zebprops.viscosity(T, composition{1})), num2hex(reference))
    error('zebprops.viscosity gives other values than the C loop');
  end
end

% Interleaved, so that a slower or faster spell of the machine falls on
% both alike.
c_loop = [Inf Inf];
octave = [Inf Inf];
for r = 1:repeats
  c_loop(1) = min(c_loop(1), octave_array_speed(T, x));
  octave(1) = min(octave(1), time_viscosity(T, x));
  c_loop(2) = min(c_loop(2), octave_array_speed(T, X));
  octave(2) = min(octave(2), time_viscosity(T, X));
end
printf('viscosity at %d states, fastest of %d, Octave %s\n', points, repeats, version());
names = {'one composition', 'a composition matrix'};
for k = 1:2
  printf('  %-22s C loop %7.2f ns/point  zebprops.viscosity %7.2f ns/point  %.2fx\n', ...
         names{k}, c_loop(k) / points * 1e9, octave(k) / points * 1e9, octave(k) / c_loop(k));
end
