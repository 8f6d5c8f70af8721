% zebprops.viscosity over an array of temperatures in Octave, against the
% library's own cost per call: a C loop over the same temperatures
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
% REPEATS to 7. The goal is at most 2x the C loop per point.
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

% The same values both ways, before any timing.
[~, reference] = octave_array_speed(T, x);
if ~isequal(num2hex(zebprops.viscosity(T, x)), num2hex(reference))
  error('zebprops.viscosity gives other values than the C loop');
end

% Interleaved, so that a slower or faster spell of the machine falls on
% both alike.
c_loop = Inf;
octave = Inf;
for r = 1:repeats
  c_loop = min(c_loop, octave_array_speed(T, x));
  octave = min(octave, time_viscosity(T, x));
end
printf('viscosity at %d temperatures, fastest of %d, Octave %s\n', points, repeats, version());
printf('  %-32s %7.2f ns/point\n', 'C loop calling QV72NL_ZEBVISC', c_loop / points * 1e9);
printf('  %-32s %7.2f ns/point  %.2fx the C loop (goal: at most 2x)\n', ...
       'zebprops.viscosity(T, x)', octave / points * 1e9, octave / c_loop);
