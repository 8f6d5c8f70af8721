// zebprops for JavaScript: the five routines of the WebAssembly module
// zebprops.wasm, for Node 18 and later and for current browsers.
//
//   import { load } from "zebprops";
//   const zebprops = await load();
//   zebprops.viscosity(298.15, [0.25, 0.25, 0.25, 0.25]);
//
// Every result is the routine's own: the wrapper writes the host's numbers
// into the module's memory, calls the routine with the slot convention of
// include/zebprops.h and reads the result back, with no arithmetic of its
// own. Arguments are checked before the first call, so a refused call
// leaves nothing half done; NaN and infinities are numbers and go through.

// Where the module sits: beside this file, in Node and in a browser alike.
const HERE = import.meta.url;

const MAX_ENTRIES = 4;

function isNode() {
    return typeof process === "object" && process !== null && typeof process.versions === "object" &&
        typeof process.versions.node === "string";
}

async function bytesOfResponse(response) {
    if (!response.ok) {
        throw new Error(`zebprops: cannot fetch the module ${response.url}: HTTP ${response.status}`);
    }
    return response.arrayBuffer();
}

// The module's bytes from what load() was given: nothing (the module beside
// this file), bytes, a URL (a string is read as one, relative to this
// file), a Response, or a compiled WebAssembly.Module.
async function moduleSource(source) {
    if (source === undefined) {
        source = new URL("./zebprops.wasm", HERE);
    }
    if (typeof source === "string") {
        source = new URL(source, HERE);
    }
    if (source instanceof WebAssembly.Module || source instanceof ArrayBuffer ||
        ArrayBuffer.isView(source)) {
        return source;
    }
    if (source instanceof URL) {
        if (source.protocol === "file:" && isNode()) {
            const { readFile } = await import("node:fs/promises");
            return readFile(source);
        }
        return bytesOfResponse(await fetch(source));
    }
    if (typeof Response !== "undefined" && source instanceof Response) {
        return bytesOfResponse(source);
    }
    throw new TypeError("zebprops: load(source) takes bytes, a URL, a Response or a WebAssembly.Module");
}

function isVector(value) {
    return Array.isArray(value) || value instanceof Float64Array;
}

function checkedNumber(value, what) {
    if (typeof value !== "number") {
        throw new TypeError(`zebprops: ${what} is ${typeof value}, not a number`);
    }
}

function checkedComposition(x, what) {
    if (!isVector(x)) {
        throw new TypeError(`zebprops: ${what} must be an array or a Float64Array`);
    }
    if (x.length < 1 || x.length > MAX_ENTRIES) {
        throw new RangeError(`zebprops: ${what} has ${x.length} entries; it takes 1 to ${MAX_ENTRIES}`);
    }
    for (let k = 0; k < x.length; k++) {
        checkedNumber(x[k], `entry ${k + 1} of ${what}`);
    }
}

// One composition, or a composition per point: an array of compositions.
// Returns the list of compositions and whether it is one per point.
function checkedCompositions(x) {
    if (Array.isArray(x) && x.length > 0 && x.some(isVector)) {
        x.forEach((entry, i) => checkedComposition(entry, `composition ${i + 1} of x`));
        return { list: x, perPoint: true };
    }
    checkedComposition(x, "the composition x");
    return { list: [x], perPoint: false };
}

function checkedTemperatures(T) {
    if (typeof T === "number") {
        return null;
    }
    if (!isVector(T)) {
        throw new TypeError("zebprops: T must be a number, an array or a Float64Array");
    }
    for (let i = 0; i < T.length; i++) {
        checkedNumber(T[i], `temperature ${i + 1} of T`);
    }
    return T;
}

// The host's vectors in the module's memory, placed once per instance.
// Byte offsets within the block; every integer is a 64-bit count or
// position, as the routines read them.
const WORK = 0;           // 6 doubles: temperature at 1, second value at 2, entries at 3..6
const RESULTS = 48;       // 4 doubles: the result, or the molecular weights from 1
const NCOMP = 80;         // int64
const POSITIONS = 88;     // 3 int64: 1, 2, 3
const RESULT_AT = 112;    // int64: 1
const BLOCK_BYTES = 120;

function bind(exports) {
    const { memory } = exports;
    const base = exports.malloc(BLOCK_BYTES);
    if (base === 0) {
        throw new Error("zebprops: the module could not allocate its vectors");
    }
    const work = base + WORK, results = base + RESULTS, ncomp = base + NCOMP;
    const positions = base + POSITIONS, resultAt = base + RESULT_AT;
    const compositionAt = positions + 16;  // the third position: the first entry
    let reals, integers;

    // Views are made afresh whenever the memory has grown (a host that uses
    // the raw routines may allocate), which replaces its buffer.
    function views() {
        if (reals === undefined || reals.buffer !== memory.buffer) {
            reals = new Float64Array(memory.buffer);
            integers = new BigInt64Array(memory.buffer);
        }
    }
    views();
    integers.set([1n, 2n, 3n], positions / 8);
    integers[resultAt / 8] = 1n;

    const at = (address) => address / 8;
    const temperatureElement = at(work);
    const firstEntry = at(work) + 2;
    const resultElement = at(results);

    function place(x) {
        integers[at(ncomp)] = BigInt(x.length);
        for (let k = 0; k < x.length; k++) {
            reals[firstEntry + k] = x[k];
        }
    }

    // slot5: the one composition position (ZEBAVMOLW) or the three positions.
    function compositionRoutine(routine, slot5) {
        return (x) => {
            const { list, perPoint } = checkedCompositions(x);
            views();
            const call = (entries) => {
                place(entries);
                routine(work, ncomp, results, 0, slot5, resultAt, 0);
                return reals[resultElement];
            };
            return perPoint ? Float64Array.from(list, call) : call(list[0]);
        };
    }

    function stateRoutine(routine) {
        return (T, x) => {
            const temperatures = checkedTemperatures(T);
            const { list, perPoint } = checkedCompositions(x);
            if (perPoint && temperatures !== null && temperatures.length !== list.length) {
                throw new RangeError(`zebprops: ${temperatures.length} temperatures but ${list.length} compositions`);
            }
            views();
            const call = () => {
                routine(work, ncomp, results, 0, positions, resultAt, 0);
                return reals[resultElement];
            };
            if (temperatures === null) {
                reals[temperatureElement] = T;
                if (!perPoint) {
                    place(list[0]);
                    return call();
                }
                return Float64Array.from(list, (entries) => (place(entries), call()));
            }
            const out = new Float64Array(temperatures.length);
            if (perPoint) {
                for (let i = 0; i < out.length; i++) {
                    place(list[i]);
                    reals[temperatureElement] = temperatures[i];
                    out[i] = call();
                }
                return out;
            }
            // The loop a million points go through: nothing in it but the
            // temperature stored, the call and the result read.
            place(list[0]);
            const memoryReals = reals;
            for (let i = 0; i < out.length; i++) {
                memoryReals[temperatureElement] = temperatures[i];
                routine(work, ncomp, results, 0, positions, resultAt, 0);
                out[i] = memoryReals[resultElement];
            }
            return out;
        };
    }

    function molecularWeights(n) {
        checkedNumber(n, "the count n");
        if (!Number.isInteger(n) || n < 1 || n > MAX_ENTRIES) {
            throw new RangeError(`zebprops: the count n is ${n}; it takes 1 to ${MAX_ENTRIES}`);
        }
        views();
        integers[at(ncomp)] = BigInt(n);
        exports.QV72NL_ZEBMOLWTS(0, 0, results, ncomp, 0, resultAt, 0);
        return reals.slice(resultElement, resultElement + n);
    }

    return Object.freeze({
        averageMolecularWeight: compositionRoutine(exports.QV72NL_ZEBAVMOLW, compositionAt),
        molecularWeights,
        density: compositionRoutine(exports.QV72NL_ZEBDMASS, positions),
        enthalpy: stateRoutine(exports.QV72NL_ZEBENTH),
        viscosity: stateRoutine(exports.QV72NL_ZEBVISC),
        // The module's own exports: the five routines, memory, malloc, free.
        raw: exports,
        memory,
    });
}

// A promise of the five routines of a fresh instance of the module.
async function load(source) {
    const bytes = await moduleSource(source);
    const instantiated = await WebAssembly.instantiate(bytes, {});
    const instance = instantiated instanceof WebAssembly.Instance ? instantiated : instantiated.instance;
    return bind(instance.exports);
}

export { load };
