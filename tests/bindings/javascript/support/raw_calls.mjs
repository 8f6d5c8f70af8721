// The module's routines called by the slot convention alone, with vectors
// placed by its own malloc, the way a host without the package does: the
// state scattered through a larger vector, so that nothing here shares a
// layout with the package's wrapper.
const TEMPERATURE_AT = 17n, SECOND_AT = 5n, COMPOSITION_AT = 21n, RESULT_AT = 7n;
const WORK_LENGTH = 40, RESULTS_LENGTH = 12;

export class RawCalls {
    constructor(exports) {
        this.exports = exports;
        const m = exports;
        this.work = m.malloc(WORK_LENGTH * 8);
        this.results = m.malloc(RESULTS_LENGTH * 8);
        this.ncomp = m.malloc(8);
        this.positions = m.malloc(24);
        this.compositionPosition = m.malloc(8);
        this.resultPosition = m.malloc(8);
    }

    get reals() { return new Float64Array(this.exports.memory.buffer); }
    get integers() { return new BigInt64Array(this.exports.memory.buffer); }

    // Any count the routines take, -1 and 5 included; the work vector holds
    // the entries given and -1.5 elsewhere, results a canary.
    single(name, temperature, composition, count = composition.length, canary = -7.25) {
        const reals = this.reals, integers = this.integers;
        reals.fill(-1.5, this.work / 8, this.work / 8 + WORK_LENGTH);
        reals.fill(canary, this.results / 8, this.results / 8 + RESULTS_LENGTH);
        reals[this.work / 8 + Number(TEMPERATURE_AT) - 1] = temperature;
        composition.forEach((x, k) => { reals[this.work / 8 + Number(COMPOSITION_AT) - 1 + k] = x; });
        integers[this.ncomp / 8] = BigInt(count);
        integers.set([TEMPERATURE_AT, SECOND_AT, COMPOSITION_AT], this.positions / 8);
        integers[this.compositionPosition / 8] = COMPOSITION_AT;
        integers[this.resultPosition / 8] = RESULT_AT;
        const slot5 = name === "AVMOLW" ? this.compositionPosition : this.positions;
        this.exports[`QV72NL_ZEB${name}`](this.work, this.ncomp, this.results, 0, slot5, this.resultPosition, 0);
        return this.reals.slice(this.results / 8, this.results / 8 + RESULTS_LENGTH);
    }

    result(name, temperature, composition, count) {
        return this.single(name, temperature, composition, count)[Number(RESULT_AT) - 1];
    }

    // The temperature at a given enthalpy through the module's own entry,
    // the enthalpy where the temperature goes and the entries scattered as
    // above, one point.
    temperatureFromEnthalpy(enthalpy, composition) {
        const reals = this.reals, work = this.work / 8;
        reals.fill(-1.5, work, work + WORK_LENGTH);
        reals[work + Number(TEMPERATURE_AT) - 1] = enthalpy;
        composition.forEach((x, k) => { reals[work + Number(COMPOSITION_AT) - 1 + k] = x; });
        const address = (vector, position) => vector + 8 * (Number(position) - 1);
        this.exports.zebprops_arrays_temperature_from_enthalpy_linked(1n, address(this.work, TEMPERATURE_AT), 1n,
            address(this.work, COMPOSITION_AT), 0n, 1n, BigInt(composition.length),
            address(this.results, RESULT_AT), 1n);
        return this.reals[this.results / 8 + Number(RESULT_AT) - 1];
    }

    // The bits of elements 1 .. length of the results vector, first filled
    // with the canary's bits (a signalling NaN stays one only as an integer),
    // after MOLWTS writes from position `first`.
    molecularWeightBits(count, first, length, canaryBits) {
        const words = new BigUint64Array(this.exports.memory.buffer, this.results, RESULTS_LENGTH);
        words.fill(BigInt(`0x${canaryBits}`));
        const integers = this.integers;
        integers[this.ncomp / 8] = BigInt(count);
        integers[this.resultPosition / 8] = BigInt(first);
        this.exports.QV72NL_ZEBMOLWTS(0, 0, this.results, this.ncomp, 0, this.resultPosition, 0);
        return Array.from(words.slice(0, length), (w) => w.toString(16).padStart(16, "0"));
    }
}

export async function instantiate(bytes) {
    const { instance } = await WebAssembly.instantiate(bytes, {});
    return new RawCalls(instance.exports);
}
