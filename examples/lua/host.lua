-- A LuaJIT host calling zebprops through its FFI. ffi.cdef takes no
-- preprocessor lines, so the header goes through cpp first.
-- Run: luajit host.lua path/to/zebprops.h path/to/libzebprops.so.1
local ffi = require("ffi")
local header, library = arg[1], arg[2]

local cpp = assert(io.popen("cpp -P '" .. header .. "'"))
ffi.cdef(cpp:read("*a"))
assert(cpp:close(), "cpp failed")
local zeb = ffi.load(library)

-- The FFI is strict about types: a Lua number is not an int64_t pointer,
-- so every count and position lives in an int64_t array; nil is NULL.
local work = ffi.new("double[6]", 298.15, 0, 0.1, 0.2, 0.3, 0.4) -- T at 1, x at 3 to 6
local ncomp = ffi.new("int64_t[1]", 4)
local positions = ffi.new("int64_t[3]", 1, 2, 3)
local results = ffi.new("double[8]")
local function at(k) return ffi.new("int64_t[1]", k) end

-- positions + 2 points at the composition's position.
zeb.QV72NL_ZEBAVMOLW(work, ncomp, results, nil, positions + 2, at(1), nil)
zeb.QV72NL_ZEBDMASS(work, ncomp, results, nil, positions, at(2), nil)
zeb.QV72NL_ZEBENTH(work, ncomp, results, nil, positions, at(3), nil)
zeb.QV72NL_ZEBVISC(work, ncomp, results, nil, positions, at(4), nil)
zeb.QV72NL_ZEBMOLWTS(nil, nil, results, ncomp, nil, at(5), nil)

-- %.17g reads back to the same double.
local function show(name, value, unit) print(string.format("%s %.17g %s", name, value, unit)) end
show("average_molecular_weight", results[0], "kg/kmol")
show("density", results[1], "kg/m3")
show("enthalpy", results[2], "kJ/mol")
show("viscosity", results[3], "Pa.s")
for k = 1, 4 do show("molecular_weight_" .. k, results[3 + k], "kg/kmol") end
