// The calculator's fields and the address that holds them: what each field
// holds, how its text reads (as the zebprops tool reads its arguments), and
// how an address becomes the fields' texts and back. Nothing here touches
// the page, which calculator.js draws from what these functions give, so
// the tests run this file in Node as it is. MAX_COMPONENTS and PROPERTIES
// come from mixture.js, which the build writes; they are read only inside
// functions, so that the page's source, opened where the build has not
// written mixture.js, can still say what it is.
"use strict";

// A sweep's most points in all, temperatures times compositions: each one
// is computed and plotted at every edit, and a browser shows 10000 well
// within a tenth of a second (docs/benchmarks.md). The tool's sweep takes
// a million temperatures (docs/tool.md).
const MAX_SWEEP_POINTS = 10000;
// A sweep's most compositions: each is a line of the plot with a colour
// and a dash of its own (SERIES_STYLES, plot.js) and a line of the legend.
const MAX_SWEEP_COMPOSITIONS = 10;

// A number as the tool reads one: one optional sign, then a decimal
// (digits with an optional point, an optional exponent), inf, infinity,
// nan or nan(letters, digits and _), in any case. Nothing may stand before
// or after it, a space or a second sign included.
const NUMBER_TEXT = /^(?:\+|(-))?(?:((\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?)|(inf(?:inity)?)|(nan(?:\(\w*\))?))$/i;

// A text quoted in a message, cut short if it is long.
function quoted(text) {
    return `'${text.length > 60 ? `${text.slice(0, 57)}…` : text}'`;
}

// { value } or { error }. A decimal beyond binary64's range, or one that is
// not zero but rounds to zero, is out of range, as in the tool.
function readNumber(text) {
    const match = NUMBER_TEXT.exec(text);
    if (match === null) return { error: `${quoted(text)} is not a number` };
    const [, minus = "", decimal, digits, infinity] = match;
    if (decimal === undefined) {
        const value = infinity === undefined ? NaN : Infinity;
        return { value: minus ? -value : value };
    }
    const value = Number(minus + decimal);
    if (!Number.isFinite(value) || (value === 0 && /[1-9]/.test(digits))) {
        return { error: `${quoted(text)} is out of range` };
    }
    return { value };
}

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

function readTemperature(text) {
    return text === "" ? { error: "give a temperature" } : readNumber(text);
}

function readEnthalpy(text) {
    return text === "" ? { error: "give an enthalpy" } : readNumber(text);
}

// 1 to MAX_COMPONENTS entries, comma-separated.
function readComposition(text) {
    const fields = text === "" ? [] : text.split(",");
    if (fields.length < 1 || fields.length > MAX_COMPONENTS) {
        return { error: `give 1 to ${MAX_COMPONENTS} entries, comma-separated (not ${fields.length})` };
    }
    const entries = [];
    for (const [k, field] of fields.entries()) {
        const entry = field === "" ? { error: "give a number" } : readNumber(field);
        if ("error" in entry) return { error: `entry ${k + 1}: ${entry.error}` };
        entries.push(entry.value);
    }
    return { value: entries };
}

// 1 to MAX_SWEEP_COMPOSITIONS compositions, separated by ";".
function readCompositions(text) {
    const parts = text.split(";");
    if (parts.length > MAX_SWEEP_COMPOSITIONS) {
        return { error: `give 1 to ${MAX_SWEEP_COMPOSITIONS} compositions, separated by ';' (not ${parts.length})` };
    }
    const compositions = [];
    for (const [i, part] of parts.entries()) {
        const composition = readComposition(part);
        if ("error" in composition) {
            return { error: parts.length > 1 ? `composition ${i + 1}: ${composition.error}` : composition.error };
        }
        compositions.push(composition.value);
    }
    return { value: compositions };
}

// FROM:TO:STEP as the tool reads it: point i is FROM + i·STEP, computed
// afresh, while it lies between FROM and TO; at most `limit` points.
function readRange(text, limit) {
    const fields = text.split(":");
    if (fields.length !== 3) return { error: "give FROM:TO:STEP" };
    const values = [];
    for (const field of fields) {
        const read = readNumber(field);
        if ("error" in read) return read;
        if (!Number.isFinite(read.value)) return { error: `${quoted(field)} is not a finite number` };
        values.push(read.value);
    }
    const [first, last, step] = values;
    if (step === 0) return { error: "the step is zero" };
    if ((last > first && step < 0) || (last < first && step > 0)) {
        return { error: `a step of ${fields[2]} never reaches ${fields[1]} from ${fields[0]}` };
    }
    const tooMany = { error: `more than ${limit} points` };
    // A range far too long is refused without walking it; near the limit
    // the points themselves are counted.
    if ((last - first) / step > 2 * limit) return tooMany;
    const points = [];
    for (let i = 0; ; i++) {
        const t = first + i * step;
        if (step > 0 ? t > last : t < last) return { value: points };
        if (i === limit) return tooMany;
        points.push(t);
    }
}

// The properties with one value per state, in the table's order: the
// sweep's columns and the properties it can plot.
function sweptProperties() {
    return PROPERTIES.filter((p) => p.routine !== "QV72NL_ZEBMOLWTS");
}

// The page's fields, in the address's order: each one's element, its key
// in the address, what messages call it, its text where the address gives
// none, and either how its text reads ({ value } or { error }) or the
// choices it offers ([value, label] pairs).
function pageFields() {
    return [
        { id: "state-given", key: "given", name: "what is known", initial: "temperature",
          choices: [["temperature", "the temperature"], ["enthalpy", "the enthalpy"]] },
        { id: "temperature", key: "T", name: "the temperature", initial: "298.15",
          read: readTemperature },
        // 0 is the enthalpy at t_ref for every composition.
        { id: "enthalpy", key: "H", name: "the enthalpy", initial: "0", read: readEnthalpy },
        { id: "composition", key: "x", name: "the composition", initial: "0.25,0.25,0.25,0.25",
          read: readComposition },
        { id: "sweep-temperature", key: "sweep", name: "the temperatures", initial: "250:450:10",
          read: (text) => readRange(text, MAX_SWEEP_POINTS) },
        { id: "sweep-compositions", key: "compositions", name: "the compositions",
          initial: "0.25,0.25,0.25,0.25", read: readCompositions },
        { id: "sweep-property", key: "property", name: "the property plotted", initial: "viscosity",
          choices: sweptProperties().map((p) => [p.key, p.label]) },
        { id: "sweep-scale", key: "scale", name: "the value axis", initial: "linear",
          choices: [["linear", "linear"], ["log", "logarithmic (viscosity)"]] },
    ];
}

// Each field's value, or the error its text gives: { values, errors },
// both keyed by the field's id. The sweep's points in all are counted
// against its limit beside the compositions, the field that multiplies
// them.
function readFields(texts) {
    const values = {}, errors = {};
    for (const field of pageFields()) {
        const text = texts[field.id];
        const read = field.choices ? { value: text } : field.read(text);
        if ("error" in read) errors[field.id] = read.error;
        else values[field.id] = read.value;
    }
    const temperatures = values["sweep-temperature"], compositions = values["sweep-compositions"];
    if (temperatures && compositions && temperatures.length * compositions.length > MAX_SWEEP_POINTS) {
        errors["sweep-compositions"] = `${compositions.length} compositions of ${temperatures.length} ` +
            `temperatures are ${temperatures.length * compositions.length} points; a sweep has at most ` +
            `${MAX_SWEEP_POINTS}`;
        delete values["sweep-compositions"];
    }
    return { values, errors };
}

// The address of the fields' texts: every field, key=text, in the order
// above, so that opening it shows the same fields, an invalid text
// included. Commas, colons and semicolons, which the texts are full of and
// a fragment may hold, stay as they are.
function addressOf(texts) {
    return "#" + pageFields().map((field) => `${field.key}=${encoded(texts[field.id])}`).join("&");
}

// The text with each lone surrogate, which has no UTF-8 form and so no
// percent-encoding, as U+FFFD: String.prototype.toWellFormed, which
// Debian 12's Node 18 lacks.
function wellFormed(text) {
    return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, "\uFFFD");
}

function encoded(text) {
    return encodeURIComponent(wellFormed(text)).replace(/%2C/g, ",").replace(/%3A/g, ":").replace(/%3B/g, ";");
}

function decoded(text) {
    try {
        return decodeURIComponent(text);
    } catch {
        return null;
    }
}

// The fields' texts from an address's fragment (with or without its "#"):
// { texts, notes, unknown }. Each field the address does not give keeps
// its initial text. What the address gives that cannot be used is left
// out and said: beside its field in notes (keyed by the field's id: a key
// given twice, a value that is not percent-encoded UTF-8, a choice the
// field does not offer), or, for a part that names no field, in unknown,
// a message for the page. A text the field cannot read is not left out:
// it is the field's text, and the field shows why it does not read.
function readAddress(fragment) {
    const fields = pageFields();
    const texts = Object.fromEntries(fields.map((field) => [field.id, field.initial]));
    const notes = {}, given = new Set(), unknown = [];
    const body = fragment.startsWith("#") ? fragment.slice(1) : fragment;
    for (const part of body.split("&")) {
        if (part === "") continue;
        const equals = part.indexOf("=");
        const rawKey = equals < 0 ? part : part.slice(0, equals);
        const key = decoded(rawKey);
        const field = fields.find((f) => f.key === key);
        if (field === undefined) {
            unknown.push(key === null ? rawKey : key);
            continue;
        }
        if (given.has(field.id)) {
            notes[field.id] ??= `the address gives ${key} more than once: the first applies`;
            continue;
        }
        given.add(field.id);
        const value = decoded(equals < 0 ? "" : part.slice(equals + 1));
        if (value === null) {
            notes[field.id] = `the address's ${key} is not percent-encoded text: left out`;
            continue;
        }
        // A text field holds no line breaks: the page drops them as it sets the field.
        const text = value.replace(/[\r\n]/g, "");
        if (field.choices && !field.choices.some(([choice]) => choice === text)) {
            notes[field.id] = `the address's ${key} ${quoted(text)} is not one of ` +
                `${field.choices.map(([choice]) => choice).join(", ")}: left out`;
            continue;
        }
        texts[field.id] = text;
    }
    return { texts, notes, unknown: unknown.length === 0 ? "" : unknownParts(unknown) };
}

function unknownParts(keys) {
    const shown = keys.slice(0, 3).map(quoted).join(", ");
    const more = keys.length > 3 ? ` and ${keys.length - 3} more` : "";
    return `The address's ${shown}${more} ${keys.length === 1 ? "is" : "are"} not a field of this page, ` +
        `and ${keys.length === 1 ? "was" : "were"} left out.`;
}
