// The calculator page's own scripts, as the build staged them, run in a
// context of their own as a browser runs classic scripts: one after the
// other, sharing their globals. The page's fields and results do nothing
// with the page's elements, so they run here as they are; the context
// holds their functions and constants.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import vm from "node:vm";

export const PAGE_FOLDER = process.env.ZEBPROPS_PAGE_FOLDER;

// The scripts in the page's order, up to calculator.js, which draws the
// page. zebprops.js looks for its own script element, which the context
// gives it.
const SCRIPTS = ["zebprops-module.js", "zebprops.js", "mixture.js", "fields.js", "results.js", "plot.js"];

export function pageScripts() {
    const context = vm.createContext({
        document: { currentScript: { src: new URL(`file://${join(PAGE_FOLDER, "zebprops.js")}`).href } },
        atob,
        URL,
        WebAssembly,
    });
    for (const name of SCRIPTS) {
        vm.runInContext(readFileSync(join(PAGE_FOLDER, name), "utf8"), context, { filename: name });
    }
    return context;
}

// A constant of the scripts (a const is no property of the context).
export function pageConstant(context, name) {
    return vm.runInContext(name, context);
}

// The module the page loads, from the bytes it carries.
export async function pageModule(context) {
    return vm.runInContext("zebprops.load(Uint8Array.from(atob(zebpropsModuleBase64), (c) => c.charCodeAt(0)))",
        context);
}
