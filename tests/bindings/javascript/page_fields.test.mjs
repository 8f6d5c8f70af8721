// The page's fields read numbers and ranges as the zebprops tool reads its
// arguments: over one table of texts, each is taken by both, with the same
// value, or refused by both, for the same reason. The page's readers run as
// the page runs them (support/page_scripts.mjs), the tool is the native
// one of the same sources.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { test } from "node:test";

import { bits } from "./support/bits.mjs";
import { pageConstant, pageScripts } from "./support/page_scripts.mjs";

const TOOL = process.env.ZEBPROPS_TOOL;
const page = pageScripts();
const MAX_SWEEP_POINTS = pageConstant(page, "MAX_SWEEP_POINTS");

// The tool's verdict on a text: { value } (the number it echoes, as the
// number that text stands for) or { error } (its message, after
// "zebprops: ").
function tool(args) {
    const done = spawnSync(TOOL, args, { encoding: "utf8" });
    if (done.status === 0) return { output: done.stdout };
    assert.equal(done.status, 2, `${args.join(" ")}: ${done.stderr}`);
    assert.match(done.stderr, /^zebprops: /);
    return { error: done.stderr.trim().slice("zebprops: ".length) };
}

const WORDS = { inf: Infinity, "-inf": -Infinity, nan: NaN };
const readBack = (text) => (text in WORDS ? WORDS[text] : Number(text));

function toolNumber(text) {
    const verdict = tool(["eval", "--temperature", text, "--composition", "1"]);
    if ("error" in verdict) return verdict;
    return { value: readBack(verdict.output.split("\n")[1].trim().split(/\s+/)[1]) };
}

function toolRange(text) {
    const verdict = tool(["sweep", "--temperature", text, "--composition", "1", "--format", "csv"]);
    if ("error" in verdict) return verdict;
    return { value: verdict.output.trim().split("\n").slice(1).map((line) => readBack(line.split(",")[0])) };
}

// Why a text was refused, in the words both use: a number's reason, or
// the range's.
function reason(message) {
    const number = / is (not a number|out of range|not a finite number)$/.exec(message);
    if (number) return number[1];
    for (const words of ["the step is zero", "never reaches", "FROM:TO:STEP", "points"]) {
        if (message.includes(words)) return words;
    }
    return message;
}

function sameVerdict(what, pageVerdict, toolVerdict) {
    assert.equal("error" in pageVerdict, "error" in toolVerdict,
        `${what}: the page gives ${JSON.stringify(pageVerdict)}, the tool ${JSON.stringify(toolVerdict)}`);
    if ("error" in toolVerdict) {
        assert.equal(reason(pageVerdict.error), reason(toolVerdict.error),
            `${what}: '${pageVerdict.error}' against '${toolVerdict.error}'`);
        return;
    }
    const values = [pageVerdict.value].flat(), expected = [toolVerdict.value].flat();
    assert.deepEqual(values.map(bits), expected.map((v) => bits(v)), what);
}

const NUMBERS = [
    // plain decimals and their forms
    "300", "298.15", "-0", "0", "+5", "1.", ".5", "1e5", "1E+05", "00012", "1.5e-3", "-1e-300",
    // special values, in any case, with a sign
    "inf", "-inf", "+inf", "Infinity", "iNfInItY", "nan", "NaN", "-nan", "nan(123)", "nan(abc_1)", "nan()",
    // a sign given twice: not a number
    "+-1", "+-inf", "-+1", "++1",
    // the edges of binary64
    "1.7976931348623157e308", "1.7976931348623158e308", "4.9e-324", "2.4703282292062328e-324", "0e-400",
    "0.0e-99999", "123456789012345678901234567890",
    // out of range: too large, or not zero and rounding to zero
    "1e400", "-1e400", "1e+0400", "1.7976931348623159e308", "1e-400", "2e-324", "2.4703282292062327e-324",
    // not numbers: spaces around, other notations and near misses
    " 300", "300 ", " 300 ", "3O0", "warm", "", "-", "+", ".", "1e", "1e+", ".e3", "e3", "0x10", "1_0",
    "infinit", "nan(-)", "1,5", "١",
];

test("the page's numbers are the tool's: the same texts taken, with the same bits, and refused", () => {
    for (const text of NUMBERS) {
        if (text === "") continue;  // the page asks for a temperature; see below
        sameVerdict(`'${text}'`, page.readNumber(text), toolNumber(text));
    }
    assert.deepEqual(plain(page.readTemperature("")), { error: "give a temperature" });
    assert.ok("error" in toolNumber(""));
});

const RANGES = [
    "250:300:10", "300:200:-25", "1:2:0.5", "0:0:1", "1:1.05:0.1", "-0:1:1", "+1:3:+1", "1e2:2e2:5e1",
    "1:2", "1:2:3:4", "1:2:-1", "2:1:1", "1:2:0", "1:inf:1", "nan:1:1", "1: 2:1", "1:2:1 ", ":2:1",
    "1:1e400:1", "a:b:c", "1:2:0x1",
    // the page's limit, and one point more: the tool takes both, the page only the first
    `1:${MAX_SWEEP_POINTS}:1`,
];

test("the page's ranges are the tool's, within the page's limit", () => {
    const read = (text) => page.readRange(text, MAX_SWEEP_POINTS);
    for (const text of RANGES) sameVerdict(`'${text}'`, read(text), toolRange(text));
    const oneMore = `0:${MAX_SWEEP_POINTS}:1`;
    assert.equal(toolRange(oneMore).value.length, MAX_SWEEP_POINTS + 1);
    assert.deepEqual(plain(read(oneMore)), { error: `more than ${MAX_SWEEP_POINTS} points` });
});

const COMPOSITIONS = ["1", "0.25,0.25,0.25,0.25", "-0,1", "nan,inf", "1,2,3,4,5", "1,,2", "1,", ",1", "1, 2",
    "", "0.5,x", "1e400,1"];

test("the page's compositions are the tool's", () => {
    for (const text of COMPOSITIONS) {
        const verdict = tool(["eval", "--temperature", "300", "--composition", text]);
        const toolVerdict = "error" in verdict ? verdict : { value: compositionOf(verdict.output) };
        const pageVerdict = page.readComposition(text);
        assert.equal("error" in pageVerdict, "error" in toolVerdict, `'${text}': ${JSON.stringify(pageVerdict)}`);
        if (!("error" in toolVerdict)) assert.deepEqual(Array.from(pageVerdict.value, bits), toolVerdict.value.map(bits));
    }
});

function compositionOf(table) {
    return table.split("\n").filter((line) => line.startsWith("composition_"))
        .map((line) => readBack(line.trim().split(/\s+/)[1]));
}

// A value of the page's context as a plain one of this realm.
function plain(value) {
    return JSON.parse(JSON.stringify(value));
}
