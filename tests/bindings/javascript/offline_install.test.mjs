// The package as users get it: npm installs the .tgz offline into a
// throwaway project (an empty cache, no registry reachable), and a program
// there uses it by `import { load } from "zebprops"`. The tarball holds
// what `npm pack` would pack, and its manifest says what Node needs.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { after, test } from "node:test";

import { PACKAGE_FOLDER, bits, loadPackage } from "./support/bits.mjs";

const TGZ = process.env.ZEBPROPS_PACKAGE_TGZ;
const VERSION = process.env.ZEBPROPS_VERSION;
const NPM = process.env.ZEBPROPS_NPM;
const NODE = process.env.ZEBPROPS_NODE;

const scratch = mkdtempSync(join(tmpdir(), "zebprops-npm-"));
after(() => rmSync(scratch, { recursive: true, force: true }));

// npm with nothing of this machine's own configuration, and a registry
// that cannot answer, so that only the file given can satisfy the install.
const npmEnvironment = {
    ...process.env,
    npm_config_userconfig: join(scratch, "npmrc"),
    npm_config_cache: join(scratch, "cache"),
    npm_config_registry: "http://127.0.0.1:9/",
    npm_config_offline: "true",
    npm_config_audit: "false",
    npm_config_fund: "false",
    npm_config_update_notifier: "false",
};
writeFileSync(join(scratch, "npmrc"), "");

const tarMembers = () => execFileSync("tar", ["-tzf", TGZ], { encoding: "utf8" })
    .split("\n").filter((name) => name && !name.endsWith("/")).sort();

test("the tarball is zebprops-VERSION.tgz and holds what npm pack would pack", () => {
    assert.equal(basename(TGZ), `zebprops-${VERSION}.tgz`);
    const dry = JSON.parse(execFileSync(NPM, ["pack", "--dry-run", "--json", "--ignore-scripts"],
        { cwd: PACKAGE_FOLDER, env: npmEnvironment, encoding: "utf8" }));
    assert.deepEqual(tarMembers(), dry[0].files.map((f) => `package/${f.path}`).sort());
    assert.deepEqual(tarMembers(), ["LICENSE", "README.md", "index.d.ts", "index.js", "package.json", "zebprops.wasm"]
        .map((name) => `package/${name}`));
});

test("its manifest names the package, the version, an ES module and its exports", () => {
    const manifest = JSON.parse(execFileSync("tar", ["-xzOf", TGZ, "package/package.json"], { encoding: "utf8" }));
    assert.equal(manifest.name, "zebprops");
    assert.equal(manifest.version, VERSION);
    assert.equal(manifest.type, "module");
    assert.deepEqual(manifest.exports["."], { types: "./index.d.ts", default: "./index.js" });
    assert.equal(manifest.engines.node, ">=18");
});

test("npm installs it offline and a program imports it by name", async () => {
    const project = join(scratch, "consumer");
    execFileSync("mkdir", ["-p", project]);
    writeFileSync(join(project, "package.json"), JSON.stringify({ name: "consumer", private: true, type: "module" }));
    copyFileSync(TGZ, join(project, basename(TGZ)));
    execFileSync(NPM, ["install", `./${basename(TGZ)}`], { cwd: project, env: npmEnvironment, stdio: "pipe" });
    const installed = JSON.parse(readFileSync(join(project, "node_modules", "zebprops", "package.json"), "utf8"));
    assert.equal(installed.version, VERSION);

    writeFileSync(join(project, "program.js"), [
        'import { load } from "zebprops";',
        "const z = await load();",
        "const x = [0.1, 0.2, 0.3, 0.4];",
        "console.log(JSON.stringify([z.averageMolecularWeight(x), ...z.molecularWeights(4), z.density(x),",
        "    z.enthalpy(310, x), z.viscosity(310, x), ...z.viscosity([250, 300], x)]));",
    ].join("\n"));
    const printed = JSON.parse(execFileSync(NODE, ["program.js"], { cwd: project, encoding: "utf8" }));

    const z = await loadPackage();
    const x = [0.1, 0.2, 0.3, 0.4];
    const expected = [z.averageMolecularWeight(x), ...z.molecularWeights(4), z.density(x), z.enthalpy(310, x),
        z.viscosity(310, x), ...z.viscosity([250, 300], x)];
    assert.deepEqual(printed.map(bits), expected.map(bits));
});
