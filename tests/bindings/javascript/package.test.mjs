// The package's functions against the native library called directly,
// bit for bit: a table of states with the special values, random states,
// arrays and a composition per point; every refusal; every way to load.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { test } from "node:test";

import { PACKAGE_FOLDER, bits, loadPackage, moduleBytes, nativeResults, real, ulpDistance } from "./support/bits.mjs";

const zebprops = await loadPackage();
const { load } = await import(join(PACKAGE_FOLDER, "index.js"));

const big = Number.MAX_VALUE, tiny = Number.MIN_VALUE;
const TEMPERATURES = [298.15, 250, 450, 273.1499938964844, 0, -0, 1, 1.5, 1e-300, -10, 1e308,
    Infinity, -Infinity, NaN, tiny];
const COMPOSITIONS = [[0.25, 0.25, 0.25, 0.25], [1], [0, 1], [1, 1, 0], [0.1, 0.2, 0.3, 0.4], [3, 1, 4, 1.5],
    [1e308, 1e308, 0, 0], [1e307], [-0, 1], [tiny, tiny], [NaN, 1], [Infinity, 0], [0, 0, 0, 0], [1, -1],
    [-big, -big], [big, big], [-0, -0, -0, -0]];

// A random state: 1 to 4 entries in [0, 1), T in [200, 600) K, from a
// fixed seed so that a failure repeats.
function randomStates(count) {
    let seed = 0x9e3779b97f4a7c15n;
    const next = () => {
        seed ^= seed << 13n; seed &= 0xffffffffffffffffn;
        seed ^= seed >> 7n;
        seed ^= seed << 17n; seed &= 0xffffffffffffffffn;
        return Number(seed >> 11n) / 2 ** 53;
    };
    return Array.from({ length: count }, () => ({
        temperature: 200 + 400 * next(),
        composition: Array.from({ length: 1 + Math.floor(4 * next()) }, next),
    }));
}

const sameBits = (a, b) => bits(a) === bits(b) || (Number.isNaN(a) && Number.isNaN(b));

// Every routine over the states; VISC may differ by a few units in the
// last place where the two C libraries' pow round otherwise.
function compareWithNative(states, label) {
    const calls = [];
    for (const { temperature, composition } of states) {
        for (const routine of ["AVMOLW", "DMASS", "ENTH", "VISC"]) calls.push({ routine, temperature, composition });
    }
    const expected = nativeResults(calls);
    const got = states.flatMap(({ temperature: T, composition: x }) =>
        [zebprops.averageMolecularWeight(x), zebprops.density(x), zebprops.enthalpy(T, x), zebprops.viscosity(T, x)]);
    const wrong = [];
    let viscDiffering = 0, viscMost = 0;
    calls.forEach((call, i) => {
        if (sameBits(got[i], expected[i])) return;
        const what = `${call.routine}(${call.temperature}, [${call.composition}]): ${got[i]}, native ${expected[i]}`;
        if (call.routine === "VISC" && ulpDistance(got[i], expected[i]) <= 4) {
            viscDiffering++;
            viscMost = Math.max(viscMost, ulpDistance(got[i], expected[i]));
        } else {
            wrong.push(what);
        }
    });
    console.log(`${label}: ${states.length} states; VISC differs in ${viscDiffering}, ` +
        `by at most ${viscMost} units in the last place`);
    assert.deepEqual(wrong, []);
}

test("every function gives the native bits over the table of special states", () => {
    compareWithNative(TEMPERATURES.flatMap((temperature) =>
        COMPOSITIONS.map((composition) => ({ temperature, composition }))), "special states");
});

test("every function gives the native bits over random states", () => {
    compareWithNative(randomStates(20000), "random states");
});

test("molecularWeights(n) gives the native weights for every count", () => {
    const expected = nativeResults([1, 2, 3, 4].map((count) => ({ routine: "MOLWTS", count })));
    for (const n of [1, 2, 3, 4]) {
        const got = zebprops.molecularWeights(n);
        assert.ok(got instanceof Float64Array);
        assert.deepEqual(Array.from(got, bits), expected[n - 1].map(bits));
    }
});

test("arrays and a composition per point give what each point gives alone", () => {
    const T = [250, 298.15, NaN, 400, -0];
    const x = [0.1, 0.2, 0.3, 0.4];
    const xs = [[1], [0, 1], [1, 1, 0], [NaN, 1], [0.25, 0.25, 0.25, 0.25]];
    const cases = [
        ["enthalpy, T an array", zebprops.enthalpy(T, x), T.map((t) => zebprops.enthalpy(t, x))],
        ["viscosity, T a Float64Array", zebprops.viscosity(Float64Array.from(T), Float64Array.from(x)),
            T.map((t) => zebprops.viscosity(t, x))],
        ["viscosity, a composition per point", zebprops.viscosity(T, xs), T.map((t, i) => zebprops.viscosity(t, xs[i]))],
        ["enthalpy, one T and a composition per point", zebprops.enthalpy(300, xs), xs.map((c) => zebprops.enthalpy(300, c))],
        ["averageMolecularWeight per composition", zebprops.averageMolecularWeight(xs), xs.map(zebprops.averageMolecularWeight)],
        ["density per composition", zebprops.density(xs.map((c) => Float64Array.from(c))), xs.map(zebprops.density)],
        ["no temperatures", zebprops.viscosity([], x), []],
    ];
    for (const [what, got, expected] of cases) {
        assert.ok(got instanceof Float64Array, what);
        assert.deepEqual(Array.from(got, bits), expected.map(bits), what);
    }
    assert.equal(typeof zebprops.viscosity(300, x), "number");
});

// The temperature at a given enthalpy (docs/numerical.md) over one table of
// enthalpies and compositions: the enthalpies at the round-trip
// temperatures (the domain's ends and the doubles inside them, t_ref and
// the double nearest 273.15, 298.15, 1900) and the doubles beside those
// enthalpies; the special values; the compositions of the docs and the
// tests, pure component 4 and one scaled to 1e-300; and the compositions
// the inverse gives NaN for (all zero, negative, below 2^-1000,
// overflowing, not finite).
const T_REF = 273.1499938964844;
function nextAfter(v, up) {
    if (v === 0) return up ? Number.MIN_VALUE : -Number.MIN_VALUE;
    const b = BigInt(`0x${bits(v)}`);
    return real((v > 0 === up ? b + 1n : b - 1n).toString(16).padStart(16, "0"));
}
const ROUND_TRIPS = [200, nextAfter(200, true), T_REF, 273.15, 298.15, 1900, 2000, nextAfter(2000, false)];
const INVERSE_COMPOSITIONS = [[0.25, 0.25, 0.25, 0.25], [1], [0, 1], [1, 1, 0], [0.1, 0.2, 0.3, 0.4],
    [3, 1, 4, 1.5], [0, 0, 0, 1], [1e-300, 2.5e-300, 7e-300, 1e-300], [-0, 1]];
const NAN_COMPOSITIONS = [[0, 0, 0, 0], [1, -1], [1e-302], [1e308, 1e308], [NaN, 1], [Infinity, 0]];
const SPECIAL_ENTHALPIES = [NaN, Infinity, -Infinity, 0, -0, 1e300, -1e300, 5e-324];

function inverseTable() {
    const table = [];
    for (const x of INVERSE_COMPOSITIONS) {
        for (const T of ROUND_TRIPS) {
            const h = zebprops.enthalpy(T, x);
            // The enthalpy of T, and the doubles beside it, which no
            // temperature need have.
            for (const enthalpy of [h, nextAfter(h, true), nextAfter(h, false)]) table.push({ T, enthalpy, x });
        }
        for (const enthalpy of SPECIAL_ENTHALPIES) table.push({ enthalpy, x });
    }
    for (const x of NAN_COMPOSITIONS) for (const enthalpy of [0, 1, NaN]) table.push({ enthalpy, x });
    return table;
}

test("temperatureFromEnthalpy gives the native loop's bits over the table, and closes every round trip", () => {
    const table = inverseTable();
    const expected = nativeResults(table.map(({ enthalpy, x }) => ({ routine: "TFROMH", enthalpy, composition: x })));
    const got = table.map(({ enthalpy, x }) => zebprops.temperatureFromEnthalpy(enthalpy, x));
    const wrong = table.filter((_, i) => !sameBits(got[i], expected[i]))
        .map(({ enthalpy, x }, i) => `h ${enthalpy}, x [${x}]: ${got[i]}, native ${expected[i]}`);
    assert.deepEqual(wrong, []);
    table.forEach(({ T, enthalpy, x }, i) => {
        if (!Number.isNaN(got[i])) assert.ok(got[i] >= 200 && got[i] <= 2000, `h ${enthalpy}: ${got[i]}`);
        if (T !== undefined && enthalpy === zebprops.enthalpy(T, x)) {
            // An enthalpy some temperature has: the smallest such comes back.
            assert.equal(bits(zebprops.enthalpy(got[i], x)), bits(enthalpy), `T ${T}, x [${x}]`);
            assert.ok(got[i] <= T, `T ${T}, x [${x}]: ${got[i]}`);
        }
    });
    for (const x of NAN_COMPOSITIONS) assert.ok(Number.isNaN(zebprops.temperatureFromEnthalpy(0, x)), `[${x}]`);
});

// The golden table (tests/golden/temperature_from_enthalpy.txt): the
// answers every host on every platform gives, each state alone and each
// number of entries as one array call.
test("temperatureFromEnthalpy gives the golden table's bits", () => {
    const table = readFileSync(join(process.env.ZEBPROPS_SOURCE_DIR, "tests/golden/temperature_from_enthalpy.txt"), "ascii")
        .split("\n").filter((line) => line && !line.startsWith("#")).map((line) => {
            const words = line.split(" ");
            const arrow = words.indexOf("->");
            return { line, h: real(words[1]), x: words.slice(3, arrow).map(real), answer: words[arrow + 1] };
        });
    assert.ok(table.length >= 300, `${table.length} states`);
    const right = (got, answer) => (answer === "nan" ? Number.isNaN(got) : bits(got) === answer);
    assert.deepEqual(table.filter((s) => !right(zebprops.temperatureFromEnthalpy(s.h, s.x), s.answer))
        .map((s) => s.line), []);
    for (let n = 1; n <= 4; n++) {
        const group = table.filter((s) => s.x.length === n);
        if (group.length === 0) continue;
        const found = zebprops.temperatureFromEnthalpy(group.map((s) => s.h), group.map((s) => s.x));
        assert.deepEqual(group.filter((s, i) => !right(found[i], s.answer)).map((s) => s.line), [], `${n} entries`);
    }
});

test("temperatureFromEnthalpy over arrays and a composition per point gives what each point gives alone", () => {
    const h = [zebprops.enthalpy(300, [1]), 0, NaN, 40, -3];
    const xs = [[1], [0, 1], [1, 1, 0], [0.1, 0.2, 0.3, 0.4], [0, 0, 0, 1]];
    const one = (value, x) => zebprops.temperatureFromEnthalpy(value, x);
    const cases = [
        ["h an array", zebprops.temperatureFromEnthalpy(h, [1]), h.map((v) => one(v, [1]))],
        ["h a Float64Array", zebprops.temperatureFromEnthalpy(Float64Array.from(h), Float64Array.from([0, 1])),
            h.map((v) => one(v, [0, 1]))],
        ["a composition per point", zebprops.temperatureFromEnthalpy(h, xs), h.map((v, i) => one(v, xs[i]))],
        ["one h and a composition per point", zebprops.temperatureFromEnthalpy(10, xs), xs.map((x) => one(10, x))],
        ["no enthalpies", zebprops.temperatureFromEnthalpy([], [1]), []],
    ];
    for (const [what, got, expected] of cases) {
        assert.ok(got instanceof Float64Array, what);
        assert.deepEqual(Array.from(got, bits), expected.map(bits), what);
    }
    assert.equal(typeof one(0, [1]), "number");
});

// The refusals a caller can meet, each before any call: the module's
// memory is the same bytes after it, and so is every argument the caller
// handed over. The package writes no caller's array (every result is a new
// one), so there is no output array of the wrong size to refuse.
// [what, function, arguments, error]
const REFUSALS = [
    // shapes that do not match
    ["fewer compositions than temperatures", "viscosity", [[300, 310, 320], [[1], [1]]], RangeError],
    ["more compositions than temperatures", "enthalpy", [[300], [[1], [0, 1]]], RangeError],
    ["more compositions than temperatures, a Float64Array", "viscosity",
        [new Float64Array([300, 310]), [[1], [1], [1]]], RangeError],
    // counts outside 1 to 4
    ["five entries", "density", [[1, 2, 3, 4, 5]], RangeError],
    ["five entries, Float64Array", "enthalpy", [300, new Float64Array(5)], RangeError],
    ["five entries in the second of several", "viscosity", [[300, 310], [[1], [1, 2, 3, 4, 5]]], RangeError],
    ["a count of 0", "molecularWeights", [0], RangeError],
    ["a count of 5", "molecularWeights", [5], RangeError],
    ["a count of 2.5", "molecularWeights", [2.5], RangeError],
    ["a count of NaN", "molecularWeights", [NaN], RangeError],
    // empty arrays
    ["an empty composition", "averageMolecularWeight", [[]], RangeError],
    ["an empty Float64Array composition", "viscosity", [[300], new Float64Array(0)], RangeError],
    ["an empty composition among several", "density", [[[1], []]], RangeError],
    // what is not a number
    ["a string entry", "averageMolecularWeight", [["1"]], TypeError],
    ["a null entry", "viscosity", [300, [1, null]], TypeError],
    ["a BigInt entry", "density", [[1n]], TypeError],
    ["a string composition", "density", ["0.25"], TypeError],
    ["no composition", "viscosity", [300], TypeError],
    ["a bad entry in the last composition", "viscosity", [[1, 2], [[1], [1, "2"]]], TypeError],
    ["a composition mixed with a number", "viscosity", [300, [[1], 2]], TypeError],
    ["a string temperature", "enthalpy", ["300", [1]], TypeError],
    ["a string among the temperatures", "viscosity", [[300, "310"], [1]], TypeError],
    ["an Int32Array of temperatures", "viscosity", [new Int32Array([300]), [1]], TypeError],
    ["a string count", "molecularWeights", ["2"], TypeError],
    ["no count", "molecularWeights", [], TypeError],
    // the temperature at a given enthalpy takes the same shapes
    ["more compositions than enthalpies", "temperatureFromEnthalpy", [[1, 2], [[1], [1], [1]]], RangeError],
    ["fewer compositions than enthalpies", "temperatureFromEnthalpy", [new Float64Array(3), [[1], [1]]], RangeError],
    ["five entries for an enthalpy", "temperatureFromEnthalpy", [0, [1, 1, 1, 1, 1]], RangeError],
    ["an empty composition for an enthalpy", "temperatureFromEnthalpy", [0, []], RangeError],
    ["a string enthalpy", "temperatureFromEnthalpy", ["0", [1]], TypeError],
    ["a null among the enthalpies", "temperatureFromEnthalpy", [[0, null], [1]], TypeError],
];

for (const [what, name, args, kind] of REFUSALS) {
    test(`refused: ${what}`, () => {
        zebprops.viscosity(298.15, [0.25, 0.25, 0.25, 0.25]);
        const memory = new Uint8Array(zebprops.memory.buffer).slice();
        const given = structuredClone(args);
        assert.throws(() => zebprops[name](...args),
            (error) => error instanceof kind && error.message.startsWith("zebprops: "));
        assert.deepEqual(new Uint8Array(zebprops.memory.buffer), memory);
        assert.deepEqual(args, given);
    });
}

test("molecularWeights gives an array of the caller's own, which no later call writes", () => {
    const four = zebprops.molecularWeights(4);
    const expected = Array.from(four, bits);
    assert.notEqual(four.buffer, zebprops.memory.buffer);
    // The caller may write it: no later call writes it back, or reads it
    // (an array the package kept and handed out again would do both).
    four.fill(-1);
    const two = zebprops.molecularWeights(2);
    zebprops.viscosity([250, 300], [[1, 2, 3, 4], [4, 3, 2, 1]]);
    zebprops.averageMolecularWeight([9, 9, 9, 9]);
    assert.deepEqual(Array.from(four), [-1, -1, -1, -1]);
    assert.deepEqual(Array.from(two, bits), expected.slice(0, 2));
    assert.deepEqual(Array.from(zebprops.molecularWeights(4), bits), expected);
});

// Each function in turn makes the first call after the memory has grown
// (by an allocation of a host using the raw exports beside the package),
// so each must find the new memory itself, not by the call before it.
test("results stay right after the module's memory has grown", () => {
    const states = [[298.15, [0.25, 0.25, 0.25, 0.25]], [250, [1]], [400, [0, 1, 2]], [NaN, [1, 1]]];
    const xs = states.map(([, x]) => x), Ts = states.map(([T]) => T);
    const ofCompositions = [...xs.map((x) => [x]), [xs]];
    const ofStates = [...states, ...states.map(([T, x]) => [[T, 300], x]), [Ts, xs]];
    // [function, the arguments of each of its calls]
    const calls = [
        ["averageMolecularWeight", ofCompositions], ["density", ofCompositions],
        ["enthalpy", ofStates], ["viscosity", ofStates], ["temperatureFromEnthalpy", ofStates],
        ["molecularWeights", [[1], [2], [3], [4]]],
    ];
    // A result that is no number (read from a detached memory) is shown as it is.
    const bitsOf = (result) => (result instanceof Float64Array ? Array.from(result, bits)
        : [typeof result === "number" ? bits(result) : String(result)]);
    const results = (name, argumentLists) => argumentLists.flatMap((args) => bitsOf(zebprops[name](...args)));
    const before = calls.map(([name, argumentLists]) => results(name, argumentLists));
    const blocks = [];
    try {
        calls.forEach(([name, argumentLists], i) => {
            const buffer = zebprops.memory.buffer;
            blocks.push(zebprops.raw.malloc(16 << 20));
            assert.notEqual(blocks.at(-1), 0, name);
            assert.notEqual(zebprops.memory.buffer, buffer, `${name}: the memory did not grow`);
            assert.deepEqual(results(name, argumentLists), before[i], name);
        });
    } finally {
        blocks.forEach((block) => zebprops.raw.free(block));
    }
});

test("the module imports nothing and exports the five routines, the inverse, its memory, malloc and free", () => {
    const module = new WebAssembly.Module(moduleBytes());
    assert.deepEqual(WebAssembly.Module.imports(module), []);
    assert.deepEqual(WebAssembly.Module.exports(module).map((e) => `${e.kind} ${e.name}`).sort(), [
        "function QV72NL_ZEBAVMOLW", "function QV72NL_ZEBDMASS", "function QV72NL_ZEBENTH",
        "function QV72NL_ZEBMOLWTS", "function QV72NL_ZEBVISC", "function free", "function malloc",
        "function zebprops_arrays_temperature_from_enthalpy_linked", "memory memory"]);
    assert.deepEqual(Object.keys(zebprops.raw).sort(), WebAssembly.Module.exports(module).map((e) => e.name).sort());
});

test("load() takes the module from beside the package, or from bytes, a URL, a Response or a Module", async () => {
    const bytes = moduleBytes();
    const fileUrl = pathToFileURL(join(PACKAGE_FOLDER, "zebprops.wasm"));
    const server = createServer((request, response) => {
        response.writeHead(request.url === "/zebprops.wasm" ? 200 : 404, { "content-type": "application/wasm" });
        response.end(request.url === "/zebprops.wasm" ? bytes : "");
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    const http = `http://127.0.0.1:${server.address().port}`;
    try {
        const sources = {
            "nothing": undefined,
            "bytes": bytes,
            "an ArrayBuffer": bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length),
            "a file URL": fileUrl,
            "a file URL as a string": fileUrl.href,
            // As the docs show it: relative to the package, whatever the working directory.
            "a relative string": "./zebprops.wasm",
            "a relative string without ./": "zebprops.wasm",
            "an http URL": new URL(`${http}/zebprops.wasm`),
            "a Response": new Response(bytes),
            "a Module": new WebAssembly.Module(bytes),
        };
        const expected = bits(zebprops.viscosity(298.15, [0.25, 0.25, 0.25, 0.25]));
        for (const [what, source] of Object.entries(sources)) {
            const loaded = await load(source);
            assert.equal(bits(loaded.viscosity(298.15, [0.25, 0.25, 0.25, 0.25])), expected, what);
        }
        await assert.rejects(load(42), TypeError);
        await assert.rejects(load(`${http}/missing.wasm`), /HTTP 404/);
    } finally {
        server.close();
    }
});
