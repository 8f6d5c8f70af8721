// What the calculator shows, computed by the module: one state's rows, a
// sweep's values and the sweep's CSV. Nothing here does arithmetic on a
// result or touches the page; every number shown is a routine's result as
// it came back.
"use strict";

// How the page asks the module for each routine's value: T is one
// temperature or a Float64Array of them, and a routine that reads no
// temperature gives one value for all of them.
const CALLS = {
    QV72NL_ZEBAVMOLW: { readsTemperature: false, call: (zebprops, T, x) => zebprops.averageMolecularWeight(x) },
    QV72NL_ZEBDMASS: { readsTemperature: false, call: (zebprops, T, x) => zebprops.density(x) },
    QV72NL_ZEBENTH: { readsTemperature: true, call: (zebprops, T, x) => zebprops.enthalpy(T, x) },
    QV72NL_ZEBVISC: { readsTemperature: true, call: (zebprops, T, x) => zebprops.viscosity(T, x) },
};

// The state's temperature: the one typed, or, where the enthalpy is what
// is known, the one the module finds for it (docs/numerical.md);
// undefined while a field it comes from does not read.
function stateTemperature(zebprops, given, values) {
    if (given === "temperature") return values.temperature;
    const { enthalpy, composition } = values;
    return enthalpy === undefined || composition === undefined ? undefined
        : zebprops.temperatureFromEnthalpy(enthalpy, composition);
}

// One state's rows, [{ name, label, unit, value }], the molecular weights
// one row a component, and first the temperature where it was found for an
// enthalpy; value is null where the temperature, which that routine reads,
// is undefined (the field it comes from does not read). Null without a
// composition.
function stateRows(zebprops, T, x, found) {
    if (x === undefined) return null;
    const temperature = found ? [{ name: "temperature", label: "temperature", unit: "K", value: T ?? null }] : [];
    return temperature.concat(PROPERTIES.flatMap((p) => {
        if (p.routine === "QV72NL_ZEBMOLWTS") {
            return Array.from(zebprops.molecularWeights(x.length),
                (value, k) => ({ name: `${p.key}_${k + 1}`, label: `${p.label} ${k + 1}`, unit: p.unit, value }));
        }
        const { readsTemperature, call } = CALLS[p.routine];
        const value = readsTemperature && T === undefined ? null : call(zebprops, T, x);
        return [{ name: p.key, label: p.label, unit: p.unit, value }];
    }));
}

// A sweep: { temperatures, series }, a series for each composition, in
// order, with each swept property's values over the temperatures (a
// Float64Array, or one number where the routine reads no temperature).
function sweepValues(zebprops, temperatures, compositions) {
    const T = Float64Array.from(temperatures);
    const properties = sweptProperties();
    return {
        temperatures: T,
        series: compositions.map((x) => ({
            composition: x,
            values: Object.fromEntries(properties.map((p) => [p.key, CALLS[p.routine].call(zebprops, T, x)])),
        })),
    };
}

function valueAt(values, i) {
    return typeof values === "number" ? values : values[i];
}

// The sweep's rows in order, each [composition, temperature, value...] as
// text: the CSV's, and the table's first rows.
function sweepRow(sweep, s, i) {
    const { composition, values } = sweep.series[s];
    return [composition.map(formatNumber).join(","), formatNumber(sweep.temperatures[i]),
        ...sweptProperties().map((p) => formatNumber(valueAt(values[p.key], i)))];
}

function sweepColumns() {
    return [{ name: "composition", unit: "-" }, { name: "temperature", unit: "K" },
        ...sweptProperties().map((p) => ({ name: p.key, unit: p.unit }))];
}

function* sweepRows(sweep) {
    for (let s = 0; s < sweep.series.length; s++) {
        for (let i = 0; i < sweep.temperatures.length; i++) yield sweepRow(sweep, s, i);
    }
}

// The sweep as CSV, with the header of `zebprops sweep --format csv` of
// several compositions: every row names its composition, quoted.
function sweepCsv(sweep) {
    const lines = [sweepColumns().map((c) => c.name).join(",")];
    for (const [composition, ...rest] of sweepRows(sweep)) lines.push(`"${composition}",${rest.join(",")}`);
    return lines.join("\n") + "\n";
}
