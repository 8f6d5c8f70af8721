// The module's own results for a list of calls, through its raw routines
// (raw_calls.mjs), for tests outside Node (the page's). Reads JSON from
// stdin, a list of {"routine", "temperature", "composition"},
// {"routine": "MOLWTS", "count"} or {"routine": "TFROMH", "enthalpy",
// "composition"} (the temperature at a given enthalpy), with reals as
// numbers or "nan", "inf", "-inf", "-0"; writes the results' bits (a list
// of them for MOLWTS).
import { readFileSync } from "node:fs";

import { bits } from "./bits.mjs";
import { instantiate } from "./raw_calls.mjs";

const WORDS = { nan: NaN, inf: Infinity, "-inf": -Infinity, "-0": -0 };
const number = (value) => (typeof value === "string" ? WORDS[value] : value);

const raw = await instantiate(readFileSync(process.env.ZEBPROPS_TEST_LIBRARY));
const calls = JSON.parse(readFileSync(0, "utf8"));
const results = calls.map((call) => {
    if (call.routine === "MOLWTS") {
        return raw.molecularWeightBits(call.count, 1, call.count, "0000000000000000");
    }
    const x = call.composition.map(number);
    if (call.routine === "TFROMH") return bits(raw.temperatureFromEnthalpy(number(call.enthalpy), x));
    return bits(raw.result(call.routine, number(call.temperature), x, x.length));
});
process.stdout.write(JSON.stringify(results));
