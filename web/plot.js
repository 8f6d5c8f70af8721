// The sweep's plot: one property against temperature, a line for each
// composition, as a self-contained SVG (every style an attribute, so the
// file downloaded looks as the page does). Axes have ticks at round
// values with light grid lines; the value axis may be logarithmic. The
// legend stands below the axes, a line each, so it never covers them.
"use strict";

// A colour and a dash for each composition a sweep may have
// (MAX_SWEEP_COMPOSITIONS, fields.js), no two alike in either.
const SERIES_STYLES = [
    { colour: "#1f77b4", dash: "" },
    { colour: "#d62728", dash: "8 4" },
    { colour: "#2ca02c", dash: "2 3" },
    { colour: "#9467bd", dash: "10 3 2 3" },
    { colour: "#ff7f0e", dash: "5 5" },
    { colour: "#8c564b", dash: "1 5" },
    { colour: "#e377c2", dash: "14 4" },
    { colour: "#17becf", dash: "8 3 2 3 2 3" },
    { colour: "#7f7f7f", dash: "4 2 1 2" },
    { colour: "#bcbd22", dash: "12 3 5 3" },
];

// Sizes in the SVG's units, which are CSS pixels where it is drawn at its
// width (the page draws it at the width it has, up to widest).
const PLOT = { widest: 640, narrowest: 280, axesHeight: 300, top: 30, right: 16, font: 11, line: 18 };
const SVG_NS = "http://www.w3.org/2000/svg";

// A round step for about `count` intervals over a span: 1, 2 or 5 times a
// power of ten.
function roundStep(span, count) {
    const raw = span / count;
    const power = 10 ** Math.floor(Math.log10(raw));
    const leading = raw / power;
    return { step: (leading <= 1 ? 1 : leading <= 2 ? 2 : leading <= 5 ? 5 : 10) * power, power };
}

// An axis: its ends (low, high) and ticks ({ at, label }) in the axis's
// own units, and position(v), a value's place in those units.

// A linear axis over [low, high], both finite, of about `count` steps: its
// ends widened to round values, its ticks, and their labels, written with
// as many decimals as the step needs (in powers of ten where that is
// shorter).
function linearAxis(low, high, count) {
    // Halves, so that the span of two extreme doubles cannot overflow.
    if (!(high / 2 - low / 2 > 0)) {
        const pad = Math.abs(low) / 20 || 1;
        low -= pad;
        high += pad;
    }
    let { step, power } = roundStep(high / 2 - low / 2, count / 2);
    if (step === 10 * power) power *= 10;
    const values = [];
    for (let k = Math.floor(low / step); k <= Math.ceil(high / step); k++) {
        if (Number.isFinite(k * step)) values.push(k * step);
    }
    const exponent = Math.round(Math.log10(power));
    const scientific = exponent < -5 || Math.max(...values.map(Math.abs)) >= 1e6;
    const label = (v) => {
        if (v === 0) return "0";
        if (!scientific) return v.toFixed(Math.max(0, -exponent));
        return v.toExponential(Math.max(0, Math.floor(Math.log10(Math.abs(v))) - exponent)).replace("e+", "e");
    };
    return { low: Math.min(low, values[0]), high: Math.max(high, values[values.length - 1]),
             ticks: values.map((v) => ({ at: v, label: label(v) })), position: (v) => v };
}

// A logarithmic axis over [low, high], both positive and finite: whole
// decades, a tick each (every second, fifth... decade when they are many;
// with 2 and 5 between them when they are few). Its units are log10.
function logarithmicAxis(low, high) {
    let first = Math.floor(Math.log10(low)), last = Math.ceil(Math.log10(high));
    if (first === last) last += 1;
    const decades = last - first;
    const every = decades <= 8 ? 1 : roundStep(decades, 6).step;
    first = Math.floor(first / every) * every;
    last = Math.ceil(last / every) * every;
    const label = (m, k) => (Math.abs(k) <= 4 ? formatNumber(Number(`${m}e${k}`)) : `${m}e${k}`);
    const ticks = [];
    for (let k = first; k <= last; k += every) {
        ticks.push({ at: k, label: label(1, k) });
        if (decades <= 2 && k < last) {
            for (const m of [2, 5]) ticks.push({ at: k + Math.log10(m), label: label(m, k) });
        }
    }
    return { low: first, high: last, ticks, position: Math.log10 };
}

function svgElement(tag, attributes = {}, text) {
    const made = document.createElementNS(SVG_NS, tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
    if (text !== undefined) made.textContent = text;
    return made;
}

// The width a label takes, near enough for the margins.
const textWidth = (text) => 0.62 * PLOT.font * text.length;

// The plot of `key` (a swept property) over the sweep, `width` wide:
// { svg, width, indexAt, cursor }. indexAt(x) gives the point nearest to x
// (in the SVG's own units); cursor(i) marks point i and returns what it
// reads there.
function sweepPlot(sweep, key, logarithmic, width) {
    const property = sweptProperties().find((p) => p.key === key);
    const T = sweep.temperatures;
    const plotted = (v) => Number.isFinite(v) && (!logarithmic || v > 0);
    let low = Infinity, high = -Infinity;
    for (const { values } of sweep.series) {
        for (let i = 0; i < T.length; i++) {
            const v = valueAt(values[key], i);
            if (plotted(v)) {
                low = Math.min(low, v);
                high = Math.max(high, v);
            }
        }
    }
    // About a tick every 90 units across, and five up.
    const x = linearAxis(Math.min(T[0], T[T.length - 1]), Math.max(T[0], T[T.length - 1]),
        Math.max(2, Math.round((width - 100) / 90)));
    const y = low > high ? null : logarithmic ? logarithmicAxis(low, high) : linearAxis(low, high, 5);
    const left = 12 + Math.max(40, ...(y ? y.ticks.map((t) => textWidth(t.label)) : []));
    const bottom = PLOT.top + PLOT.axesHeight;
    const right = width - PLOT.right;
    const legendTop = bottom + 34 + PLOT.line;
    const height = legendTop + PLOT.line * sweep.series.length + 6;
    const px = (t) => left + ((t - x.low) / (x.high - x.low)) * (right - left);
    const yAt = (u) => bottom - ((u - y.low) / (y.high - y.low)) * (bottom - PLOT.top);
    const py = (v) => yAt(y.position(v));

    const title = `${property.label} (${property.unit}) against temperature (K)` +
        (logarithmic ? ", logarithmic" : "");
    const svg = svgElement("svg", { xmlns: SVG_NS, viewBox: `0 0 ${width} ${height}`, width,
        height, role: "img", "font-family": "system-ui, sans-serif", "font-size": PLOT.font });
    svg.append(svgElement("title", {}, title),
        svgElement("rect", { x: 0, y: 0, width, height, fill: "#fff" }));
    const grid = svgElement("g", { class: "grid", stroke: "#e6e6e6", "stroke-width": 1 });
    const labels = svgElement("g", { class: "ticks", fill: "#333" });
    for (const tick of x.ticks) {
        const at = px(tick.at);
        grid.append(svgElement("line", { x1: at, y1: PLOT.top, x2: at, y2: bottom }));
        labels.append(svgElement("text", { x: at, y: bottom + 14, "text-anchor": "middle" }, tick.label));
    }
    for (const tick of y ? y.ticks : []) {
        const at = yAt(tick.at);
        grid.append(svgElement("line", { x1: left, y1: at, x2: right, y2: at }));
        labels.append(svgElement("text", { x: left - 5, y: at + 4, "text-anchor": "end" }, tick.label));
    }
    svg.append(grid, labels,
        svgElement("path", { class: "axes", d: `M${left},${PLOT.top} V${bottom} H${right}`, fill: "none",
            stroke: "#444" }),
        svgElement("text", { x: 4, y: PLOT.top - 12, fill: "#333" }, `${property.label} (${property.unit})`),
        svgElement("text", { x: (left + right) / 2, y: bottom + 30, "text-anchor": "middle", fill: "#333" },
            "temperature (K)"));
    if (y === null) {
        svg.append(svgElement("text", { x: (left + right) / 2, y: (PLOT.top + bottom) / 2, "text-anchor": "middle" },
            logarithmic ? "no positive finite values to plot" : "no finite values to plot"));
    }

    const lines = svgElement("g", { class: "series", fill: "none", "stroke-width": 2 });
    const legend = svgElement("g", { class: "legend", fill: "#333" });
    sweep.series.forEach(({ composition, values }, s) => {
        const { colour, dash } = SERIES_STYLES[s];
        // A point without a value to plot breaks the line.
        let d = "", pen = "M";
        for (let i = 0; y !== null && i < T.length; i++) {
            const v = valueAt(values[key], i);
            if (plotted(v)) {
                d += `${pen}${px(T[i]).toFixed(2)},${py(v).toFixed(2)}`;
                pen = "L";
            } else {
                pen = "M";
            }
        }
        lines.append(svgElement("path", { d, stroke: colour, "stroke-dasharray": dash, "data-series": s + 1 }));
        const row = legendTop + PLOT.line * s;
        legend.append(svgElement("line", { x1: left, y1: row - 4, x2: left + 36, y2: row - 4, stroke: colour,
            "stroke-width": 2, "stroke-dasharray": dash }));
        const text = `${s + 1}: x = ${composition.map(formatNumber).join(", ")}`;
        const room = right - (left + 44);
        legend.append(svgElement("text", { x: left + 44, y: row,
            ...(textWidth(text) > room ? { textLength: room, lengthAdjust: "spacingAndGlyphs" } : {}) }, text));
    });
    const cursor = svgElement("g", { class: "cursor", visibility: "hidden" });
    svg.append(lines, legend, cursor);

    return {
        svg,
        width,
        indexAt(svgX) {
            let best = 0;
            for (let i = 1; i < T.length; i++) if (Math.abs(px(T[i]) - svgX) < Math.abs(px(T[best]) - svgX)) best = i;
            return best;
        },
        cursor(i) {
            const at = px(T[i]);
            cursor.replaceChildren(svgElement("line", { x1: at, y1: PLOT.top, x2: at, y2: bottom, stroke: "#888",
                "stroke-dasharray": "3 3" }));
            const read = sweep.series.map(({ composition, values }, s) => {
                const v = valueAt(values[key], i);
                if (y !== null && plotted(v)) {
                    cursor.append(svgElement("circle", { cx: at, cy: py(v), r: 4, fill: SERIES_STYLES[s].colour }));
                }
                return `${s + 1} (x = ${composition.map(formatNumber).join(",")}): ${formatNumber(v)}`;
            });
            cursor.setAttribute("visibility", "visible");
            return `At ${formatNumber(T[i])} K, ${property.label} (${property.unit}): ${read.join("; ")}`;
        },
    };
}
