// The package's viscosity(T, x) over a Float64Array of a million
// temperatures in Node, against the native library's C loop over the same
// temperatures (viscosity_loop.c), interleaved in one run: prints the
// fastest repetition of each per point and their ratio, and how many of
// the points the two give different bits for (wasi-libc's pow against the
// native C library's).
//
//   node viscosity_speed.mjs PACKAGE_FOLDER C_LOOP NATIVE_LIBRARY [POINTS [REPETITIONS]]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [folder, loop, library, pointsText = "1000000", repetitionsText = "7"] = process.argv.slice(2);
if (!library) {
    console.error("usage: node viscosity_speed.mjs PACKAGE_FOLDER C_LOOP NATIVE_LIBRARY [POINTS [REPETITIONS]]");
    process.exit(2);
}
const points = Number(pointsText), repetitions = Number(repetitionsText);

const { load } = await import(pathToFileURL(join(folder, "index.js")).href);
const zebprops = await load();
const T = Float64Array.from({ length: points }, (_, i) => 250 + (200 * i) / points);
const x = [0.25, 0.25, 0.25, 0.25];

const scratch = mkdtempSync(join(tmpdir(), "zebprops-speed-"));
const resultsFile = join(scratch, "native.bin");
let fastestC = Infinity, fastestJs = Infinity, values;
try {
    for (let r = 0; r < repetitions; r++) {
        const perPoint = Number(execFileSync(loop, [library, String(points), resultsFile], { encoding: "utf8" }));
        fastestC = Math.min(fastestC, perPoint);
        const start = process.hrtime.bigint();
        values = zebprops.viscosity(T, x);
        fastestJs = Math.min(fastestJs, Number(process.hrtime.bigint() - start) / points);
    }
    const native = new Float64Array(readFileSync(resultsFile).buffer.slice(0));
    const a = new BigUint64Array(values.buffer), b = new BigUint64Array(native.buffer);
    // Positive doubles: their bit patterns are ordered as their values.
    let differing = 0, most = 0n;
    for (let i = 0; i < points; i++) {
        if (a[i] === b[i]) continue;
        differing++;
        const d = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
        if (d > most) most = d;
    }
    console.log(`points: ${points}, repetitions: ${repetitions}, Node ${process.versions.node}`);
    console.log(`C loop calling QV72NL_ZEBVISC          ${fastestC.toFixed(2)} ns per point (fastest)`);
    console.log(`viscosity(T, x), T a Float64Array      ${fastestJs.toFixed(2)} ns per point (fastest)`);
    console.log(`ratio                                  ${(fastestJs / fastestC).toFixed(2)}x the C loop (goal: at most 2x)`);
    console.log(`points whose bits differ               ${differing}, by at most ${most} units in the last place`);
} finally {
    rmSync(scratch, { recursive: true, force: true });
}
