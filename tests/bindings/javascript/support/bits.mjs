// What the module's tests share: binary64 bits, distances in units in the
// last place, the module and the native library under test, and the native
// library's results for a list of calls (native_bits.py, through the
// project's direct_calls helper).
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const HERE = dirname(fileURLToPath(import.meta.url));

export const MODULE = process.env.ZEBPROPS_TEST_LIBRARY;
export const NATIVE = process.env.ZEBPROPS_NATIVE_LIBRARY;
export const PACKAGE_FOLDER = process.env.ZEBPROPS_PACKAGE_FOLDER;
console.error(`library under test: ${MODULE}`);
console.error(`native library it is compared with: ${NATIVE}`);

const scratch = new DataView(new ArrayBuffer(8));

export function bits(value) {
    scratch.setFloat64(0, value, true);
    return scratch.getBigUint64(0, true).toString(16).padStart(16, "0");
}

export function real(hexBits) {
    scratch.setBigUint64(0, BigInt(`0x${hexBits}`), true);
    return scratch.getFloat64(0, true);
}

// Ordered integers for binary64 values, so that their difference counts
// the doubles between them; NaN has none.
function ordinal(value) {
    scratch.setFloat64(0, value, true);
    const n = scratch.getBigInt64(0, true);
    return n < 0n ? -(n & 0x7fffffffffffffffn) : n;
}

export function ulpDistance(a, b) {
    if (Number.isNaN(a) || Number.isNaN(b)) return Number.isNaN(a) && Number.isNaN(b) ? 0 : Infinity;
    const d = ordinal(a) - ordinal(b);
    return Number(d < 0n ? -d : d);
}

// The module's bytes and the package's index.js, both from the build.
export function moduleBytes() {
    return readFileSync(MODULE);
}

export async function loadPackage() {
    const { load } = await import(join(PACKAGE_FOLDER, "index.js"));
    return load();
}

// calls: [{routine, temperature, composition}] with numbers,
// {routine: "MOLWTS", count}, or {routine: "TFROMH", enthalpy, composition}
// (the temperature at a given enthalpy). Returns numbers (arrays of them
// for MOLWTS).
export function nativeResults(calls) {
    const request = calls.map((c) => c.routine === "MOLWTS" ? c : c.routine === "TFROMH"
        ? { routine: c.routine, enthalpy: bits(c.enthalpy), composition: c.composition.map(bits) }
        : { routine: c.routine, temperature: bits(c.temperature), composition: c.composition.map(bits) });
    const done = execFileSync(process.env.ZEBPROPS_PYTHON, [join(HERE, "native_bits.py")],
        { input: JSON.stringify(request), maxBuffer: 1 << 28 });
    return JSON.parse(done).map((r) => Array.isArray(r) ? r.map(real) : real(r));
}
