// Typings of the zebprops package (index.js).

/** A composition: 1 to 4 entries, component k at index k - 1, in any scale.
 * The average molecular weight and the density divide it by its sum; the
 * enthalpy and the viscosity take it as it stands, so [50, 50] gives 100
 * times what [0.5, 0.5] gives. */
export type Composition = readonly number[] | Float64Array;

/** One composition, or a composition per point (one per temperature). */
export type Compositions = Composition | readonly Composition[];

/** The module's own exports, for hosts that follow the slot convention of
 * include/zebprops.h: pointers are 32-bit byte offsets into `memory`,
 * counts and positions 64-bit integers there. */
export interface RawExports {
    readonly memory: WebAssembly.Memory;
    malloc(bytes: number): number;
    free(pointer: number): void;
    QV72NL_ZEBAVMOLW(work: number, ncomp: number, results: number, unread4: number,
                     compositionPosition: number, resultPosition: number, unread7: number): void;
    QV72NL_ZEBDMASS(work: number, ncomp: number, results: number, unread4: number,
                    positions: number, resultPosition: number, unread7: number): void;
    QV72NL_ZEBENTH(work: number, ncomp: number, results: number, unread4: number,
                   positions: number, resultPosition: number, unread7: number): void;
    QV72NL_ZEBMOLWTS(unread1: number, unread2: number, results: number, ncomp: number,
                     unread5: number, resultPosition: number, unread7: number): void;
    QV72NL_ZEBVISC(work: number, ncomp: number, results: number, unread4: number,
                   positions: number, resultPosition: number, unread7: number): void;
    /** The temperature at a given enthalpy for n points, on the module's
     * own QV72NL_ZEBENTH: point i's enthalpy at h + 8 i hStride, its entries
     * from x + 8 (i xStride + j xEntryStride), its temperature to
     * out + 8 i outStride (strides in doubles); returns 0, or a negative
     * status for a bad n. */
    zebprops_arrays_temperature_from_enthalpy_linked(n: bigint, h: number, hStride: bigint, x: number,
        xStride: bigint, xEntryStride: bigint, ncomp: bigint, out: number, outStride: bigint): bigint;
}

export interface Zebprops {
    /** Average molecular weight, kg/kmol (the composition normalised by its sum). */
    averageMolecularWeight(x: Composition): number;
    averageMolecularWeight(x: readonly Composition[]): Float64Array;
    /** Molecular weights of components 1 to n (1 to 4), kg/kmol. */
    molecularWeights(n: number): Float64Array;
    /** Mass density, kg/m³. */
    density(x: Composition): number;
    density(x: readonly Composition[]): Float64Array;
    /** Enthalpy from 273.1499938964844 K, kJ/mol; T in kelvin. */
    enthalpy(T: number, x: Composition): number;
    enthalpy(T: number | readonly number[] | Float64Array, x: Compositions): Float64Array;
    /** Viscosity, Pa·s; T in kelvin. */
    viscosity(T: number, x: Composition): number;
    viscosity(T: number | readonly number[] | Float64Array, x: Compositions): Float64Array;
    /** The temperature in [200, 2000] K at which the enthalpy is h (kJ/mol):
     * the smallest that has it, else the one whose enthalpy is nearest;
     * NaN for a NaN h or a composition with an entry below 0 or not
     * finite, or all below 2^-1000 (docs/numerical.md). */
    temperatureFromEnthalpy(h: number, x: Composition): number;
    temperatureFromEnthalpy(h: number | readonly number[] | Float64Array, x: Compositions): Float64Array;
    readonly raw: RawExports;
    readonly memory: WebAssembly.Memory;
}

/** Instantiates the module: by default the zebprops.wasm beside the
 * package (read from disk in Node, fetched by the module's URL in a
 * browser); else the bytes, URL, Response or compiled module given. */
export function load(
    source?: ArrayBuffer | ArrayBufferView | URL | string | Response | WebAssembly.Module
): Promise<Zebprops>;
