// The module zebprops.wasm without the package: instantiated with no
// imports, its vectors placed with its own malloc, each routine called by
// the slot convention (pointers are byte offsets into its memory, counts
// and positions 64-bit integers there).
//
//   node raw_host.mjs PATH/TO/zebprops.wasm
import { readFileSync } from "node:fs";

const { instance } = await WebAssembly.instantiate(readFileSync(process.argv[2]), {});
const m = instance.exports;

// work: temperature at position 1, the second state value at 2, the
// composition at 3..6; results: four doubles; then the integers.
const work = m.malloc(6 * 8), results = m.malloc(4 * 8);
const ncomp = m.malloc(8), positions = m.malloc(3 * 8), resultPosition = m.malloc(8);
const reals = new Float64Array(m.memory.buffer);
const integers = new BigInt64Array(m.memory.buffer);
reals.set([298.15, 0, 0.25, 0.25, 0.25, 0.25], work / 8);
integers[ncomp / 8] = 4n;
integers.set([1n, 2n, 3n], positions / 8);
integers[resultPosition / 8] = 1n;
const compositionPosition = positions + 16;  // ZEBAVMOLW's one position: the third

m.QV72NL_ZEBAVMOLW(work, ncomp, results, 0, compositionPosition, resultPosition, 0);
console.log("average_molecular_weight", reals[results / 8], "kg/kmol");
m.QV72NL_ZEBMOLWTS(0, 0, results, ncomp, 0, resultPosition, 0);
for (let k = 0; k < 4; k++) console.log(`molecular_weight_${k + 1}`, reals[results / 8 + k], "kg/kmol");
for (const [routine, name, unit] of [["QV72NL_ZEBDMASS", "density", "kg/m3"],
                                     ["QV72NL_ZEBENTH", "enthalpy", "kJ/mol"],
                                     ["QV72NL_ZEBVISC", "viscosity", "Pa.s"]]) {
    m[routine](work, ncomp, results, 0, positions, resultPosition, 0);
    console.log(name, reals[results / 8], unit);
}
m.free(work); m.free(results); m.free(ncomp); m.free(positions); m.free(resultPosition);
