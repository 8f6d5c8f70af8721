// The page's address and field readers driven with generated addresses:
// random bytes, percent-encoding good and broken, huge and tiny numbers,
// many entries and parts, every key and near misses of them. Each address
// is handed over as a browser hands the page its fragment (WHATWG URL
// parsing, as location.hash gives it), and the page's own scripts
// (support/page_scripts.mjs) must never throw, must end every field valid
// or with its error, must draw what is valid without a number that is not
// one, and must write an address that gives the same fields back.
//
// Seeded and reproducible: ZEBPROPS_FUZZ_SEED (a 32-bit integer) and
// ZEBPROPS_FUZZ_CASES choose another run; a failure names its seed and case.
import assert from "node:assert/strict";
import { test } from "node:test";
import vm from "node:vm";

import { pageConstant, pageModule, pageScripts } from "./support/page_scripts.mjs";

const SEED = BigInt(process.env.ZEBPROPS_FUZZ_SEED ?? "0x9e3779b9");
const CASES = Number(process.env.ZEBPROPS_FUZZ_CASES ?? "3000");

const page = pageScripts();
const fields = Array.from(page.pageFields());
const keys = fields.map((f) => f.key);
const MAX_SWEEP_POINTS = pageConstant(page, "MAX_SWEEP_POINTS");

// What the plot draws, recorded: every attribute it sets must be a real
// number where it is one, and every path's coordinates too.
class Drawn {
    constructor(tag) { this.tag = tag; this.attributes = {}; this.children = []; }
    setAttribute(name, value) { this.attributes[name] = value; }
    append(...children) { this.children.push(...children); }
    replaceChildren(...children) { this.children = children; }
    set textContent(text) { this.text = text; }
    *all() { yield this; for (const child of this.children) yield* child.all(); }
}
vm.runInContext("document.createElementNS = (ns, tag) => new Drawn(tag)", Object.assign(page, { Drawn }));

// xorshift32, so that a seed gives the same cases everywhere.
function generator(seed) {
    let state = (Number(BigInt.asUintN(32, seed)) >>> 0) || 1;
    const next = () => {
        state ^= state << 13;
        state ^= state >>> 17;
        state ^= state << 5;
        return (state >>> 0) / 2 ** 32;
    };
    const below = (n) => Math.floor(next() * n);
    const pick = (list) => list[below(list.length)];
    const repeat = (n, make) => Array.from({ length: n }, make);
    return { next, below, pick, repeat };
}

const NUMBER_TEXTS = ["300", "298.15", "-0", "0", "1e400", "-1e400", "1e-400", "4.9e-324", "1.7976931348623157e308",
    "inf", "-inf", "nan", "NaN", "nan(1)", "+-1", " 300", "300 ", "3O0", "", "1e", ".", "0x10", "1,5", "273.1499938964844",
    "9".repeat(400), `0.${"0".repeat(400)}1`, "1e99999999999999999999", "-1e-320"];
const ALPHABET = [..."0123456789.,;:+-eE&=#%?/ ", "\t", "\n", "\r", "\0", "\u00a0", "é", "١", "\u2028", "😀", "\uD800",
    "\uDC00", "inf", "nan", "x", "T", "%2", "%GG", "%E0%A4", "%ED%A0%80", "%C3%A9", "%26", "%3D", "%23", "%0A"];

function numberText(g) {
    if (g.next() < 0.6) return g.pick(NUMBER_TEXTS);
    const digits = g.repeat(1 + g.below(25), () => g.below(10)).join("");
    const point = g.below(digits.length + 1);
    const mantissa = g.next() < 0.5 ? digits : `${digits.slice(0, point)}.${digits.slice(point)}`;
    const exponent = g.next() < 0.5 ? "" : `e${g.pick(["", "+", "-"])}${g.below(g.next() < 0.5 ? 400 : 20000)}`;
    return `${g.pick(["", "-", "+"])}${mantissa}${exponent}`;
}

function randomText(g) {
    return g.repeat(g.below(12), () => g.pick(ALPHABET)).join("");
}

// 1 to 5 items mostly, else none or many: at most one list of a case is long.
function list(g, separator, item, long = true) {
    const n = g.next() < 0.8 || !long ? 1 + g.below(5) : g.pick([0, 11, 100, 3000]);
    return g.repeat(n, () => item(g)).join(separator);
}

// A value for a key: what the field takes, what it nearly takes, or anything.
function valueFor(g, key) {
    const field = fields.find((f) => f.key === key);
    const roll = g.next();
    if (roll < 0.15) return randomText(g);
    if (field?.choices) {
        return roll < 0.7 ? g.pick(field.choices)[0] : g.pick(["Viscosity", "VISCOSITY", "viscosity ", "", "log10",
            "molecular_weight", "temperature", randomText(g)]);
    }
    switch (key) {
    case "T": case "H": return numberText(g);
    case "x": return list(g, ",", numberText);
    case "compositions": {
        const long = g.next() < 0.5;
        return list(g, ";", (h) => list(h, ",", numberText, !long), long);
    }
    case "sweep": {
        if (roll < 0.3) return `${g.below(500)}:${g.below(1000)}:${g.pick([1, 5, 10, 0.5, -5, 0.001])}`;
        return g.repeat(g.pick([3, 3, 3, 2, 4]), () => numberText(g)).join(":");
    }
    default: return randomText(g);
    }
}

// A lone surrogate as U+FFFD, which encodeURIComponent needs, as the page
// itself makes a text well formed.
const wellFormed = (text) => page.wellFormed(text);

function encodedPart(g, text) {
    switch (g.below(4)) {
    case 0: return text;                      // raw, as typed into the address bar
    case 1: return encodeURIComponent(wellFormed(text));  // as a careful link writes it
    case 2: return text.length > 200 ? text    // some characters encoded
        : text.replace(/./gu, (c) => (g.next() < 0.3 ? encodeURIComponent(wellFormed(c)) : c));
    default: return `${text}${g.pick(["%", "%4", "%ZZ", "%E0%A4", "%ED%A0%80", "%FF"])}`;  // broken
    }
}

function address(g) {
    const parts = [];
    const count = g.next() < 0.9 ? g.below(9) : g.pick([50, 400]);
    for (let i = 0; i < count; i++) {
        const key = g.next() < 0.8 ? g.pick(keys)
            : g.pick(["t", "X", "Property", "foo", "", "T ", "sweep[]", randomText(g)]);
        const roll = g.next();
        if (roll < 0.05) parts.push(encodedPart(g, key));
        else if (roll < 0.1) parts.push("");
        else parts.push(`${encodedPart(g, key)}=${encodedPart(g, valueFor(g, key))}`);
    }
    if (g.next() < 0.05) return randomText(g);
    return parts.join(g.next() < 0.95 ? "&" : g.pick(["&&", ";", "#"]));
}

// The fragment a page at file:///page.html sees for an address typed after its "#".
const fragmentOf = (raw) => new URL(`file:///page.html#${raw}`).hash;

function checkDrawn(drawn, what) {
    for (const node of drawn.all()) {
        for (const [name, value] of Object.entries(node.attributes)) {
            assert.ok(!/NaN|Infinity|undefined/.test(value), `${what}: <${node.tag} ${name}="${value}">`);
        }
    }
}

const zebprops = await pageModule(page);

test(`${CASES} generated addresses, seed ${SEED}: no throw, every field valid or with its error, ` +
     "and the address written back gives the same fields", () => {
    const g = generator(SEED);
    for (let n = 0; n < CASES; n++) {
        const raw = address(g);
        const what = `case ${n} of seed ${SEED}, address #${raw.length > 200 ? `${raw.slice(0, 200)}…` : raw}`;
        const { texts, notes, unknown } = page.readAddress(fragmentOf(raw));
        assert.deepEqual(Object.keys(texts).sort(), fields.map((f) => f.id).sort(), what);
        assert.equal(typeof unknown, "string", what);
        for (const field of fields) {
            const text = texts[field.id];
            assert.equal(typeof text, "string", what);
            assert.ok(!/[\r\n]/.test(text), `${what}: ${field.id} holds a line break`);
            if (field.choices) assert.ok(field.choices.some(([c]) => c === text), `${what}: ${field.id} '${text}'`);
            if (field.id in notes) assert.ok(notes[field.id].length > 0, what);
        }

        const { values, errors } = page.readFields(texts);
        for (const field of fields) {
            const valid = field.id in values, refused = field.id in errors;
            assert.ok(valid !== refused, `${what}: ${field.id} is ${valid ? "both valid and refused" : "neither"}`);
            if (refused) assert.ok(typeof errors[field.id] === "string" && errors[field.id].length > 0, what);
        }

        // What the fields feed is computed and drawn without a throw, and
        // without a coordinate that is not a number.
        const given = texts["state-given"];
        const rows = page.stateRows(zebprops, page.stateTemperature(zebprops, given, values), values.composition,
            given === "enthalpy");
        assert.equal(rows === null, !("composition" in values), what);
        const T = values["sweep-temperature"], xs = values["sweep-compositions"];
        if (T && xs) {
            assert.ok(T.length * xs.length <= MAX_SWEEP_POINTS, what);
            const sweep = page.sweepValues(zebprops, T, xs);
            assert.equal(page.sweepCsv(sweep).split("\n").length, T.length * xs.length + 2, what);
            const plot = page.sweepPlot(sweep, texts["sweep-property"], texts["sweep-scale"] === "log", 320 + g.below(321));
            checkDrawn(plot.svg, what);
            plot.cursor(g.below(T.length));
            checkDrawn(plot.svg, what);
        }

        // The address the page writes for these fields, as the browser
        // keeps it, gives them back, with nothing to say about it.
        const again = page.readAddress(fragmentOf(page.addressOf(texts).slice(1)));
        assert.deepEqual({ ...again.texts }, { ...texts }, `${what}: written back as ${page.addressOf(texts)}`);
        assert.deepEqual({ ...again.notes }, {}, what);
        assert.equal(again.unknown, "", what);
    }
});
