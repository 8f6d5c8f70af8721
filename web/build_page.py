"""Stages the calculator page (index.html, its script and style, the
mixture's facts the build wrote for it, the package's index.js as a
classic script, the module's bytes inside a script) and zips it
reproducibly (packaging/reproducible_archive.py).

A page opened from disk may neither fetch the module nor import an ES
module, so both come as classic scripts: zebprops.js is index.js with its
one `import.meta.url` and its one `export` line turned into a global
`zebprops`, and zebprops-module.js holds the module in base64.

    build_page.py --version V --module zebprops.wasm --package index.js --facts mixture.js \
        --folder DIR --zip OUT
"""

import argparse
import base64
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "packaging"))

from reproducible_archive import fail, members_of_tree, write_zip  # noqa: E402

PAGE_FILES = ("index.html", "calculator.js", "calculator.css")
MODULE_URL = "const HERE = import.meta.url;"
EXPORTS = "export { load };"


def classic_script(module_text):
    """index.js as a classic script that sets globalThis.zebprops."""
    for line in (MODULE_URL, EXPORTS):
        if module_text.count(line) != 1:
            fail(f"index.js must hold '{line}' exactly once")
    body = module_text.replace(
        MODULE_URL, "const HERE = document.currentScript ? document.currentScript.src : location.href;")
    body = body.replace(EXPORTS, "return { load };")
    return ("// zebprops: the package's index.js as a classic script, for pages opened from disk.\n"
            "globalThis.zebprops = (function () {\n\"use strict\";\n" + body + "})();\n")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--version", "--module", "--package", "--facts", "--folder", "--zip"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    shutil.rmtree(args.folder, ignore_errors=True)
    os.makedirs(args.folder)
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(HERE, name), os.path.join(args.folder, name))
    shutil.copyfile(args.facts, os.path.join(args.folder, "mixture.js"))
    with open(args.package, encoding="utf-8") as f:
        script = classic_script(f.read())
    with open(os.path.join(args.folder, "zebprops.js"), "w", encoding="utf-8") as f:
        f.write(script)
    with open(args.module, "rb") as f:
        encoded = base64.b64encode(f.read()).decode("ascii")
    with open(os.path.join(args.folder, "zebprops-module.js"), "w", encoding="utf-8") as f:
        f.write("// The zebprops WebAssembly module, zebprops.wasm, in base64.\n"
                f'globalThis.zebpropsModuleBase64 = "{encoded}";\n')

    members = members_of_tree(f"zebprops-web-{args.version}", args.folder)
    for member in members:
        member.executable = False
    write_zip(args.zip, members)


if __name__ == "__main__":
    main()
