"""Packs the benchmarks' floor add-in into an extension of its own, beside
which the zebprops extension installs:

    python3 write_floor_oxt.py --interface RDB --component SO --out OXT

ZEBFLOOR(temperature; composition) in the Function Wizard's Add-In
category; the component is registered for Linux x86-64, the only platform
it is built for."""

import argparse
import os
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "packaging"))
from reproducible_archive import Member, write_zip  # noqa: E402

IMPLEMENTATION = "org.zebprops.benchmark.Floor"

MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="http://openoffice.org/2001/manifest">
  <manifest:file-entry manifest:full-path="types/floor.rdb"
                       manifest:media-type="application/vnd.sun.star.uno-typelibrary;type=RDB"/>
  <manifest:file-entry
      manifest:full-path="floor.components"
      manifest:media-type="application/vnd.sun.star.uno-components;platform=Linux_x86_64"/>
  <manifest:file-entry manifest:full-path="CalcAddIns.xcu"
                       manifest:media-type="application/vnd.sun.star.configuration-data"/>
</manifest:manifest>
"""

DESCRIPTION = """<?xml version="1.0" encoding="UTF-8"?>
<description xmlns="http://openoffice.org/extensions/description/2006"
             xmlns:d="http://openoffice.org/extensions/description/2006">
  <identifier value="org.zebprops.benchmark.floor"/>
  <version value="1.0.0"/>
  <display-name><name lang="en">zebprops benchmark floor</name></display-name>
</description>
"""

COMPONENTS = f"""<?xml version="1.0" encoding="UTF-8"?>
<components xmlns="http://openoffice.org/2010/uno-components">
  <component loader="com.sun.star.loader.SharedLibrary" uri="floor.uno.so">
    <implementation name="{IMPLEMENTATION}">
      <service name="com.sun.star.sheet.AddIn"/>
    </implementation>
  </component>
</components>
"""


def add_ins():
    parameters = "".join(
        f'<node oor:name="{name}" oor:op="replace">'
        f'<prop oor:name="DisplayName"><value xml:lang="en">{name}</value></prop>'
        f'<prop oor:name="Description"><value xml:lang="en">{name}</value></prop></node>'
        for name in ("temperature", "composition"))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<oor:component-data xmlns:oor="http://openoffice.org/2001/registry"
                    xmlns:xs="http://www.w3.org/2001/XMLSchema"
                    oor:name="CalcAddIns" oor:package="org.openoffice.Office">
  <node oor:name="AddInInfo">
    <node oor:name="{IMPLEMENTATION}" oor:op="replace">
      <node oor:name="AddInFunctions">
        <node oor:name="zebfloor" oor:op="replace">
          <prop oor:name="DisplayName"><value xml:lang="en">ZEBFLOOR</value></prop>
          <prop oor:name="Description"><value xml:lang="en">Its temperatures, back.</value></prop>
          <prop oor:name="Category"><value>Add-In</value></prop>
          <node oor:name="Parameters">{parameters}</node>
        </node>
      </node>
    </node>
  </node>
</oor:component-data>
"""


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--interface", required=True)
    parser.add_argument("--component", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args(argv)
    component = Member.of_file("floor.uno.so", args.component)
    component.executable = False
    write_zip(os.path.abspath(args.out), [
        Member("META-INF/manifest.xml", MANIFEST.encode()),
        Member("description.xml", DESCRIPTION.encode()),
        Member("floor.components", COMPONENTS.encode()),
        Member("CalcAddIns.xcu", add_ins().encode()),
        Member.of_file("types/floor.rdb", args.interface),
        component])
    print(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
