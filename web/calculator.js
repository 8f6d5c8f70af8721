// The calculator page: one state's five properties, and a temperature sweep
// as a table, an SVG plot and the CSV of `zebprops sweep --format csv`.
// Its state lives in the address's fragment, so a link reproduces it. A
// field that does not read is marked beside itself and changes nothing else.
// MAX_COMPONENTS and PROPERTIES, the property table, come from mixture.js,
// which the build writes.
"use strict";

// The properties with one value per state: the sweep's columns, in order.
const STATE_PROPERTIES = PROPERTIES.filter((p) => p.routine !== "QV72NL_ZEBMOLWTS");
// How the page asks the module for each routine's value: T is one
// temperature or a Float64Array of them; a routine that reads no
// temperature gives one value for all.
const CALLS = {
    QV72NL_ZEBAVMOLW: (zebprops, T, x) => zebprops.averageMolecularWeight(x),
    QV72NL_ZEBDMASS: (zebprops, T, x) => zebprops.density(x),
    QV72NL_ZEBENTH: (zebprops, T, x) => zebprops.enthalpy(T, x),
    QV72NL_ZEBVISC: (zebprops, T, x) => zebprops.viscosity(T, x),
};
// A sweep's most points. Each one is a row of the table and a point of the
// plot, and a page with far more of them is slow to redraw on every key
// typed; the tool's sweep takes longer ranges (docs/tool.md).
const MAX_SWEEP_POINTS = 10000;
const PLOT_COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"];

// The page's fields and their names in the address.
const FIELDS = {
    temperature: "T",
    composition: "x",
    "sweep-property": "property",
    "sweep-temperature": "sweep",
    "sweep-compositions": "compositions",
};

// The shortest text that reads back to the same binary64 (JavaScript's own
// conversion), with the tool's words for what has no digits and the sign of
// a negative zero kept.
function formatNumber(value) {
    if (Number.isNaN(value)) return "nan";
    if (value === Infinity) return "inf";
    if (value === -Infinity) return "-inf";
    if (value === 0 && 1 / value < 0) return "-0";
    return String(value);
}

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

function parseNumber(text, what) {
    const t = text.trim();
    if (/^[+-]?inf(inity)?$/i.test(t)) return t.startsWith("-") ? -Infinity : Infinity;
    if (/^[+-]?nan$/i.test(t)) return NaN;
    if (!DECIMAL.test(t)) throw new Error(t === "" ? `give ${what}` : `'${t}' is not a number`);
    return Number(t);
}

function parseComposition(text) {
    const fields = text.split(",");
    if (text.trim() === "" || fields.length > MAX_COMPONENTS) {
        throw new Error(`give 1 to ${MAX_COMPONENTS} entries, comma-separated (not ${text.trim() === "" ? 0 : fields.length})`);
    }
    return fields.map((field, k) => {
        try {
            return parseNumber(field, "a number");
        } catch (error) {
            throw new Error(`entry ${k + 1}: ${error.message}`);
        }
    });
}

function parseCompositions(text) {
    return text.split(";").map((part, i, all) => {
        try {
            return parseComposition(part);
        } catch (error) {
            throw new Error(all.length > 1 ? `composition ${i + 1}: ${error.message}` : error.message);
        }
    });
}

// FROM:TO:STEP as the tool reads it: point i is FROM + i·STEP, computed
// afresh, while it lies between FROM and TO; at most MAX_SWEEP_POINTS.
function parseRange(text) {
    const fields = text.split(":");
    if (fields.length !== 3) throw new Error("give FROM:TO:STEP");
    const [first, last, step] = fields.map((field) => {
        const value = parseNumber(field, "a number");
        if (!Number.isFinite(value)) throw new Error(`'${field.trim()}' is not a finite number`);
        return value;
    });
    if (step === 0) throw new Error("the step is zero");
    if ((last > first && step < 0) || (last < first && step > 0)) {
        throw new Error(`a step of ${fields[2].trim()} never reaches ${fields[1].trim()} from ${fields[0].trim()}`);
    }
    const tooMany = `more than ${MAX_SWEEP_POINTS} points`;
    if ((last - first) / step > 2 * MAX_SWEEP_POINTS) throw new Error(tooMany);
    const points = [];
    for (let i = 0; ; i++) {
        const t = first + i * step;
        if (step > 0 ? t > last : t < last) return points;
        if (i === MAX_SWEEP_POINTS) throw new Error(tooMany);
        points.push(t);
    }
}

function element(tag, attributes = {}, text) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
    if (text !== undefined) made.textContent = text;
    return made;
}

function svgElement(tag, attributes = {}, text) {
    const made = document.createElementNS("http://www.w3.org/2000/svg", tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
    if (text !== undefined) made.textContent = text;
    return made;
}

// The text of each field as last read, which the address holds.
const accepted = {};

// Each field read, or its message shown beside it; null when it does not read.
function readField(id, parse) {
    const input = document.getElementById(id);
    const message = document.getElementById(`${id}-error`);
    try {
        const value = parse(input.value);
        input.classList.remove("invalid");
        message.textContent = "";
        accepted[id] = input.value;
        return { value };
    } catch (error) {
        input.classList.add("invalid");
        message.textContent = error.message;
        return null;
    }
}

function showState(zebprops) {
    const temperature = readField("temperature", (text) => parseNumber(text, "a temperature"));
    const composition = readField("composition", parseComposition);
    if (!temperature || !composition) return false;
    const T = temperature.value, x = composition.value;
    // [name, label, unit, value]; the molecular weights one row a component.
    const rows = PROPERTIES.flatMap((p) => (p.routine === "QV72NL_ZEBMOLWTS"
        ? Array.from(zebprops.molecularWeights(x.length),
            (w, k) => [`${p.key}_${k + 1}`, `${p.label} ${k + 1}`, p.unit, w])
        : [[p.key, p.label, p.unit, CALLS[p.routine](zebprops, T, x)]]));
    const body = document.querySelector("#results tbody");
    body.replaceChildren(...rows.map(([name, label, unit, value]) => {
        const row = element("tr", { "data-name": name });
        row.append(element("td", {}, label), element("td", { class: "number" }, formatNumber(value)),
            element("td", {}, unit));
        return row;
    }));
    return true;
}

// The rows of `zebprops sweep --format csv`: [composition,] temperature and
// the state properties, the composition column only for several
// compositions.
function sweepRows(zebprops, temperatures, compositions) {
    const rows = [];
    compositions.forEach((x, c) => {
        const T = Float64Array.from(temperatures);
        const values = STATE_PROPERTIES.map((p) => CALLS[p.routine](zebprops, T, x));
        T.forEach((t, i) => {
            const row = { composition: c, entries: x, temperature: t };
            STATE_PROPERTIES.forEach((p, k) => {
                row[p.key] = typeof values[k] === "number" ? values[k] : values[k][i];
            });
            rows.push(row);
        });
    });
    return rows;
}

function sweepCsv(rows, several) {
    const header = [...(several ? ["composition"] : []), "temperature", ...STATE_PROPERTIES.map((p) => p.key)];
    const lines = [header.join(",")];
    for (const row of rows) {
        const cells = [formatNumber(row.temperature), ...STATE_PROPERTIES.map((p) => formatNumber(row[p.key]))];
        if (several) cells.unshift(`"${row.entries.map(formatNumber).join(",")}"`);
        lines.push(cells.join(","));
    }
    return lines.join("\n") + "\n";
}

function sweepTable(rows, several) {
    const table = document.getElementById("sweep-table");
    const names = [...(several ? ["composition"] : []), "temperature", ...STATE_PROPERTIES.map((p) => p.key)];
    const units = [...(several ? ["-"] : []), "K", ...STATE_PROPERTIES.map((p) => p.unit)];
    const head = element("tr");
    names.forEach((name, k) => head.append(element("th", {}, `${name} (${units[k]})`)));
    table.tHead.replaceChildren(head);
    table.tBodies[0].replaceChildren(...rows.map((row) => {
        const line = element("tr");
        if (several) line.append(element("td", {}, row.entries.map(formatNumber).join(",")));
        line.append(element("td", { class: "number" }, formatNumber(row.temperature)));
        for (const p of STATE_PROPERTIES) line.append(element("td", { class: "number" }, formatNumber(row[p.key])));
        return line;
    }));
}

function sweepPlot(rows, compositions, propertyName) {
    const property = STATE_PROPERTIES.find((p) => p.key === propertyName);
    const width = 640, height = 360, left = 90, right = 20, top = 20, bottom = 60;
    const finite = rows.filter((r) => Number.isFinite(r.temperature) && Number.isFinite(r[propertyName]));
    const svg = svgElement("svg", { width, height, viewBox: `0 0 ${width} ${height}`, role: "img" });
    svg.append(svgElement("title", {}, `${property.label} (${property.unit}) against temperature (K)`));
    const plot = document.getElementById("sweep-plot");
    if (finite.length === 0) {
        svg.append(svgElement("text", { x: left, y: height / 2 }, "no finite values to plot"));
        plot.replaceChildren(svg);
        return;
    }
    const span = (values) => {
        let low = Math.min(...values), high = Math.max(...values);
        if (low === high) { low -= Math.abs(low) * 0.05 || 1; high += Math.abs(high) * 0.05 || 1; }
        return [low, high];
    };
    const [t0, t1] = span(finite.map((r) => r.temperature));
    const [y0, y1] = span(finite.map((r) => r[propertyName]));
    const px = (t) => left + ((t - t0) / (t1 - t0)) * (width - left - right);
    const py = (y) => height - bottom - ((y - y0) / (y1 - y0)) * (height - top - bottom);
    svg.append(svgElement("line", { class: "axis", x1: left, y1: height - bottom, x2: width - right, y2: height - bottom }),
        svgElement("line", { class: "axis", x1: left, y1: top, x2: left, y2: height - bottom }));
    for (const [t, anchor] of [[t0, "start"], [t1, "end"]]) {
        svg.append(svgElement("text", { x: px(t), y: height - bottom + 15, "text-anchor": anchor }, formatNumber(t)));
    }
    for (const y of [y0, y1]) {
        svg.append(svgElement("text", { x: left - 5, y: py(y) + 4, "text-anchor": "end" }, y.toPrecision(6)));
    }
    svg.append(svgElement("text", { x: (left + width - right) / 2, y: height - bottom + 32, "text-anchor": "middle" },
        "temperature (K)"));
    svg.append(svgElement("text", { x: 12, y: top - 6 }, `${property.label} (${property.unit})`));
    compositions.forEach((x, c) => {
        const colour = PLOT_COLOURS[c % PLOT_COLOURS.length];
        // A point without a finite value breaks the line.
        let path = "", pen = "M";
        for (const r of rows.filter((row) => row.composition === c)) {
            if (Number.isFinite(r[propertyName])) {
                path += `${pen}${px(r.temperature).toFixed(2)},${py(r[propertyName]).toFixed(2)} `;
                pen = "L";
            } else {
                pen = "M";
            }
        }
        svg.append(svgElement("path", { d: path.trim(), fill: "none", stroke: colour, "stroke-width": 2 }));
        svg.append(svgElement("text", { x: left + 10 + 150 * (c % 3), y: height - 8 - 14 * Math.floor(c / 3), fill: colour },
            `x = ${x.map(formatNumber).join(", ")}`));
    });
    plot.replaceChildren(svg);
}

function showSweep(zebprops) {
    const temperatures = readField("sweep-temperature", parseRange);
    const compositions = readField("sweep-compositions", parseCompositions);
    if (!temperatures || !compositions) return false;
    const propertyName = document.getElementById("sweep-property").value;
    const several = compositions.value.length > 1;
    const rows = sweepRows(zebprops, temperatures.value, compositions.value);
    sweepTable(rows, several);
    sweepPlot(rows, compositions.value, propertyName);
    document.getElementById("sweep-download").href =
        `data:text/csv;charset=utf-8,${encodeURIComponent(sweepCsv(rows, several))}`;
    return true;
}

function fieldsFromAddress() {
    const params = new URLSearchParams(location.hash.slice(1));
    for (const [id, key] of Object.entries(FIELDS)) {
        if (params.has(key)) document.getElementById(id).value = params.get(key);
    }
}

function addressFromFields() {
    const params = new URLSearchParams();
    accepted["sweep-property"] = document.getElementById("sweep-property").value;
    for (const [id, key] of Object.entries(FIELDS)) {
        if (id in accepted) params.set(key, accepted[id]);
    }
    history.replaceState(null, "", `#${params}`);
}

function moduleBytes() {
    const text = atob(globalThis.zebpropsModuleBase64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
}

// The sweep's choice of property, from the table, and its limit, said
// beside it.
function fillSweepFields() {
    const select = document.getElementById("sweep-property");
    select.replaceChildren(...STATE_PROPERTIES.map((p) => element("option", { value: p.key }, p.label)));
    select.value = "viscosity";
    document.getElementById("sweep-limit").textContent =
        `A sweep has at most ${MAX_SWEEP_POINTS} points: each is a row of the table and a point of the plot, ` +
        "which a browser is slow to redraw for many more. The zebprops tool's sweep takes longer ranges.";
}

async function start() {
    fillSweepFields();
    let zebprops;
    try {
        zebprops = await globalThis.zebprops.load(moduleBytes());
    } catch (error) {
        document.getElementById("load-error").textContent = `The module did not load: ${error.message}`;
        return;
    }
    const update = (show) => () => {
        if (show(zebprops)) addressFromFields();
    };
    fieldsFromAddress();
    showState(zebprops);
    showSweep(zebprops);
    for (const id of ["temperature", "composition"]) {
        document.getElementById(id).addEventListener("input", update(showState));
    }
    for (const id of ["sweep-temperature", "sweep-compositions", "sweep-property"]) {
        document.getElementById(id).addEventListener(id === "sweep-property" ? "change" : "input", update(showSweep));
    }
    window.addEventListener("hashchange", () => {
        fieldsFromAddress();
        showState(zebprops);
        showSweep(zebprops);
    });
    document.body.dataset.ready = "true";
}

start();
