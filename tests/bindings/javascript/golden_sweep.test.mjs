// The golden sweep (tests/golden/sweep.txt), the bits every native build
// gives, replayed on the module's raw routines with the slot convention:
// every count from -1 to 5, every special state. AVMOLW, DMASS, ENTH and
// MOLWTS give the same bits; VISC may differ where wasi-libc's pow rounds
// otherwise than the native one, and the test says where and by how much.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { bits, moduleBytes, real, ulpDistance } from "./support/bits.mjs";
import { instantiate } from "./support/raw_calls.mjs";

const SWEEP = process.env.ZEBPROPS_GOLDEN_SWEEP;
// Canary of the recorded MOLWTS window (tests/support/bits.h).
const CANARY = "7ff0c0ffee15dead";

function records() {
    return readFileSync(SWEEP, "utf8").split("\n").filter((line) => line && !line.startsWith("#")).map((line) => {
        const words = line.split(" ");
        const arrow = words.indexOf("->");
        const record = { line, routine: words[0], count: Number(words[1]), outputs: words.slice(arrow + 1) };
        if (record.routine !== "MOLWTS") {
            record.temperature = real(words[3]);
            record.entries = words.slice(5, 9).map(real);
        }
        return record;
    });
}

const sweep = records();
const raw = await instantiate(moduleBytes());

function sameOrBothNaN(got, expected) {
    return bits(got) === bits(expected) || (Number.isNaN(got) && Number.isNaN(expected));
}

test("the golden sweep holds every routine and every count", () => {
    for (const routine of ["AVMOLW", "DMASS", "ENTH", "MOLWTS", "VISC"]) {
        for (let count = -1; count <= 5; count++) {
            assert.ok(sweep.some((r) => r.routine === routine && r.count === count), `${routine} ${count}`);
        }
    }
});

for (const routine of ["AVMOLW", "DMASS", "ENTH"]) {
    test(`${routine} gives the golden bits in every recorded state`, () => {
        const wrong = sweep.filter((r) => r.routine === routine).filter((r) =>
            !sameOrBothNaN(raw.result(routine, r.temperature, r.entries, r.count), real(r.outputs[0])));
        assert.deepEqual(wrong.map((r) => r.line), []);
    });
}

test("MOLWTS writes the golden window, the canary kept where it writes nothing", () => {
    for (const r of sweep.filter((r) => r.routine === "MOLWTS")) {
        assert.deepEqual(raw.molecularWeightBits(r.count, 1, r.outputs.length, CANARY), r.outputs, r.line);
    }
});

test("VISC gives the golden bits but where pow rounds otherwise, by a few units in the last place", () => {
    const recorded = sweep.filter((r) => r.routine === "VISC");
    let differing = 0, most = 0;
    for (const r of recorded) {
        const got = raw.result("VISC", r.temperature, r.entries, r.count), expected = real(r.outputs[0]);
        assert.equal(Number.isNaN(got), Number.isNaN(expected), r.line);
        assert.equal(Number.isFinite(got), Number.isFinite(expected), r.line);
        if (!sameOrBothNaN(got, expected)) {
            differing++;
            most = Math.max(most, ulpDistance(got, expected));
        }
    }
    console.log(`VISC over the golden sweep: ${differing} of ${recorded.length} states differ from the ` +
        `native bits, by at most ${most} units in the last place`);
    assert.ok(most <= 4, `VISC differs by ${most} units in the last place`);
});
