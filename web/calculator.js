// The calculator page: one state's five properties, and a temperature sweep
// as a table, a plot and a CSV. The fields and the address are fields.js's,
// the numbers results.js's, the plot plot.js's; this draws them and keeps
// them current. Whatever a field that does not read feeds is cleared and
// says why, with its downloads disabled, and the address always holds
// every field as it stands, an invalid one included, so that a link shows
// what its sender saw.
"use strict";

// The sweep table's first rows are shown; the CSV holds them all.
const TABLE_ROWS = 100;
// The only property that may be plotted on a logarithmic axis: positive
// wherever it is finite, and spanning decades near 0 K.
const LOGARITHMIC_PROPERTIES = ["viscosity"];

const byId = (id) => document.getElementById(id);

function element(tag, attributes = {}, text) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
    if (text !== undefined) made.textContent = text;
    return made;
}

const compositionText = (x) => x.map(formatNumber).join(", ");

let zebprops;
// What the address gave that could not be used, until the fields are
// edited and the address is theirs again.
let addressNotes = { notes: {}, unknown: "" };
// The texts each part of the page was last drawn from, so that an edit
// redraws only what depends on it.
let drawn = {};
// The current sweep's values; null while a field it depends on does not read.
let sweep = null;

function fieldTexts() {
    return Object.fromEntries(pageFields().map((field) => [field.id, byId(field.id).value]));
}

// A field's error beside it, tied to it for assistive technology (its
// aria-describedby names the message), and what the address said of it.
function showField(id, error, note) {
    const input = byId(id);
    byId(`${id}-error`).textContent = [error, note].filter(Boolean).join("; ");
    input.classList.toggle("invalid", error !== undefined);
    if (error === undefined) input.removeAttribute("aria-invalid");
    else input.setAttribute("aria-invalid", "true");
}

function showState(given, values, errors) {
    const body = document.querySelector("#results tbody");
    const caption = byId("results-caption");
    const x = values.composition, found = given === "enthalpy";
    const T = stateTemperature(zebprops, given, values);
    const rows = stateRows(zebprops, T, x, found);
    byId("temperature-field").hidden = found;
    byId("enthalpy-field").hidden = !found;
    if (rows === null) {
        body.replaceChildren();
        caption.textContent = "No results while the composition does not read.";
        return;
    }
    body.replaceChildren(...rows.map(({ name, label, unit, value }) => {
        const row = element("tr", { "data-name": name });
        row.append(element("th", { scope: "row" }, label),
            value === null ? element("td", { class: "not-current" }, "—")
                : element("td", { class: "number" }, formatNumber(value)),
            element("td", {}, unit));
        return row;
    }));
    const missing = rows.filter((r) => r.value === null).map((r) => r.label);
    const source = found ? "enthalpy" : "temperature";
    if (missing.length > 0) {
        caption.textContent = `At x = ${compositionText(x)}; ${missing.join(" and ")} ` +
            `${missing.length > 1 ? "are" : "is"} not shown while the ${source} does not read (${errors[source]}).`;
    } else if (!found) {
        caption.textContent = `At T = ${formatNumber(T)} K and x = ${compositionText(x)}.`;
    } else {
        const h = values.enthalpy, reached = rows.find((r) => r.name === "enthalpy").value;
        const which = Number.isNaN(T) ? "no temperature: the search takes no such enthalpy or composition"
            : reached === h ? `T = ${formatNumber(T)} K, the smallest temperature in 200 to 2000 K with that enthalpy`
            : `T = ${formatNumber(T)} K: no temperature in 200 to 2000 K has that enthalpy, and this one's is nearest`;
        caption.textContent = `At H = ${formatNumber(h)} kJ/mol and x = ${compositionText(x)}: ${which}.`;
    }
}

function notReading(errors, ids, what) {
    const names = pageFields().filter((field) => ids.includes(field.id) && field.id in errors)
        .map((field) => field.name);
    return `No ${what} while ${names.join(" and ")} ${names.length > 1 ? "do" : "does"} not read.`;
}

function showSweepTable(errors) {
    const table = byId("sweep-table");
    // The caption names the table, the note above it says what it holds: a
    // caption is as wide as its table, which may be wider than the page.
    const note = byId("sweep-note");
    const columns = sweepColumns();
    const names = element("tr"), units = element("tr", { class: "units" });
    for (const { name, unit } of columns) {
        names.append(element("th", { scope: "col" }, name));
        units.append(element("th", { scope: "col" }, unit));
    }
    table.tHead.replaceChildren(names, units);
    if (sweep === null) {
        table.tBodies[0].replaceChildren();
        note.textContent = notReading(errors, ["sweep-temperature", "sweep-compositions"], "sweep");
        return;
    }
    const rows = [];
    for (const cells of sweepRows(sweep)) {
        if (rows.length === TABLE_ROWS) break;
        const row = element("tr");
        cells.forEach((cell, k) => row.append(element("td", k === 0 ? {} : { class: "number" }, cell)));
        rows.push(row);
    }
    table.tBodies[0].replaceChildren(...rows);
    const points = sweep.series.length * sweep.temperatures.length;
    note.textContent = `The sweep: ${points} points, ${sweep.temperatures.length} temperatures for each of ` +
        `${sweep.series.length} composition${sweep.series.length > 1 ? "s" : ""}` +
        (points > TABLE_ROWS ? `. The first ${TABLE_ROWS} rows are shown; the CSV holds all ${points}.` : ".");
}

// The plot is drawn at the width the page gives it, so that its text keeps
// its size on a phone; a new width draws it again.
function plotWidth() {
    return Math.min(PLOT.widest, Math.max(PLOT.narrowest, Math.floor(byId("sweep-plot").clientWidth) - 2));
}

// The point of the plot under the pointer, in the SVG's own units: the
// drawing scales to its box.
function svgX(plot, event) {
    const box = plot.svg.getBoundingClientRect();
    return ((event.clientX - box.left) / box.width) * plot.width;
}

function showPlot(errors, property, scale) {
    const holder = byId("sweep-plot"), readout = byId("sweep-readout");
    for (const id of ["sweep-download", "plot-download"]) byId(id).disabled = sweep === null;
    if (sweep === null) {
        holder.replaceChildren(element("p", { class: "not-current" },
            notReading(errors, ["sweep-temperature", "sweep-compositions"], "plot")));
        readout.textContent = "";
        return;
    }
    const plot = sweepPlot(sweep, property, scale === "log" && LOGARITHMIC_PROPERTIES.includes(property),
        plotWidth());
    plot.svg.setAttribute("tabindex", "0");
    plot.svg.setAttribute("aria-describedby", "sweep-readout");
    readout.textContent = "Point at the plot, or focus it and press the arrow keys, to read its values.";
    const last = sweep.temperatures.length - 1;
    let index = 0;
    const show = (i) => {
        index = Math.min(last, Math.max(0, i));
        readout.textContent = plot.cursor(index);
    };
    plot.svg.addEventListener("pointermove", (event) => show(plot.indexAt(svgX(plot, event))));
    plot.svg.addEventListener("focus", () => show(index));
    plot.svg.addEventListener("keydown", (event) => {
        const moves = { ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1, Home: -last, End: last };
        if (!(event.key in moves)) return;
        event.preventDefault();
        show(index + moves[event.key]);
    });
    holder.replaceChildren(plot.svg);
}

// Draws every part of the page whose fields changed since it was last drawn.
function draw() {
    const texts = { ...fieldTexts(), "plot-width": plotWidth() };
    const { values, errors } = readFields(texts);
    for (const { id } of pageFields()) showField(id, errors[id], addressNotes.notes[id]);
    byId("address-note").textContent = addressNotes.unknown;
    byId("sweep-scale").disabled = !LOGARITHMIC_PROPERTIES.includes(texts["sweep-property"]);
    const changed = (part, ...ids) => {
        const key = JSON.stringify(ids.map((id) => texts[id]));
        if (drawn[part] === key) return false;
        drawn[part] = key;
        return true;
    };
    if (changed("state", "state-given", "temperature", "enthalpy", "composition")) {
        showState(texts["state-given"], values, errors);
    }
    const sweepChanged = changed("sweep", "sweep-temperature", "sweep-compositions");
    if (sweepChanged) {
        const temperatures = values["sweep-temperature"], compositions = values["sweep-compositions"];
        sweep = temperatures && compositions ? sweepValues(zebprops, temperatures, compositions) : null;
        showSweepTable(errors);
    }
    if (changed("plot", "sweep-property", "sweep-scale", "plot-width") || sweepChanged) {
        showPlot(errors, texts["sweep-property"], texts["sweep-scale"]);
    }
}

// The fields as the address gives them, every field it does not give at
// its initial text.
function applyAddress() {
    const { texts, notes, unknown } = readAddress(location.hash);
    for (const [id, text] of Object.entries(texts)) byId(id).value = text;
    addressNotes = { notes, unknown };
    draw();
}

// An edit: the address becomes the fields', and what the old one said is
// gone with it.
function edited() {
    addressNotes = { notes: {}, unknown: "" };
    history.replaceState(null, "", addressOf(fieldTexts()));
    draw();
}

function download(name, type, text) {
    const url = URL.createObjectURL(new Blob([text], { type }));
    const link = element("a", { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    // Long enough for the browser to have read it.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function plotFile() {
    const svg = byId("sweep-plot").querySelector("svg").cloneNode(true);
    for (const name of ["tabindex", "aria-describedby"]) svg.removeAttribute(name);
    svg.querySelector(".cursor").remove();
    return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(svg)}\n`;
}

function moduleBytes() {
    const text = atob(globalThis.zebpropsModuleBase64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
}

// The page's source, opened from a checkout: the build writes the scripts
// that hold the module and the mixture's facts beside the built page only.
function built() {
    return typeof MAX_COMPONENTS === "number" && typeof PROPERTIES === "object" &&
        typeof globalThis.zebprops === "object" && typeof globalThis.zebpropsModuleBase64 === "string";
}

function sayThisIsTheSource() {
    for (const section of document.querySelectorAll("section")) section.hidden = true;
    byId("page-status").textContent = "This is the calculator page's source, which the build completes: open " +
        "the built page, build/wasm/web/index.html (after cmake --preset wasm && cmake --build --preset wasm), " +
        "or index.html in the release's zebprops-web-VERSION.zip.";
    document.body.dataset.ready = "source";
}

// The fields' choices and limits, which come from the mixture's facts.
function fillFields() {
    for (const span of document.querySelectorAll(".max-components")) span.textContent = MAX_COMPONENTS;
    for (const field of pageFields()) {
        if (field.choices) {
            byId(field.id).replaceChildren(...field.choices.map(([value, label]) =>
                element("option", { value }, label)));
        }
    }
    byId("sweep-limit").textContent = `A sweep has at most ${MAX_SWEEP_POINTS} points in all (temperatures ` +
        `times compositions) and ${MAX_SWEEP_COMPOSITIONS} compositions: every point is computed and drawn at ` +
        "each edit, which a browser does for that many within a tenth of a second. The zebprops tool's " +
        "sweep takes up to a million temperatures.";
}

async function start() {
    if (!built()) {
        sayThisIsTheSource();
        return;
    }
    try {
        fillFields();
        zebprops = await globalThis.zebprops.load(moduleBytes());
        applyAddress();
        for (const field of pageFields()) {
            byId(field.id).addEventListener(field.choices ? "change" : "input", edited);
        }
        window.addEventListener("hashchange", applyAddress);
        window.addEventListener("resize", draw);
        byId("sweep-download").addEventListener("click", () =>
            download("zebprops-sweep.csv", "text/csv;charset=utf-8", sweepCsv(sweep)));
        byId("plot-download").addEventListener("click", () =>
            download("zebprops-sweep.svg", "image/svg+xml", plotFile()));
    } catch (error) {
        byId("page-status").textContent = `The calculator could not start: ${error.message}`;
    } finally {
        document.body.dataset.ready = "true";
    }
}

start();
