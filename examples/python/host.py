"""A Python host: the zebprops package lays the state out and calls the
library; every value is exactly the float the library wrote.
Run: PYTHONPATH=<zebprops>/bindings/python python3 host.py
(the library is found through $ZEBPROPS_LIBRARY or beside the package)."""

import zebprops

lib = zebprops.load()
x = [0.1, 0.2, 0.3, 0.4]  # one to four entries, component 1 first, any scale

# repr() reads back to the same float.
print("average_molecular_weight", repr(lib.average_molecular_weight(x)), "kg/kmol")
print("density", repr(lib.density(x)), "kg/m3")
print("enthalpy", repr(lib.enthalpy(298.15, x)), "kJ/mol")
print("viscosity", repr(lib.viscosity(298.15, x)), "Pa.s")
for k, weight in enumerate(lib.molecular_weights(), start=1):
    print(f"molecular_weight_{k}", repr(weight), "kg/kmol")
# A sequence of temperatures gives one value per temperature.
for t, mu in zip([280.0, 300.0, 320.0], lib.viscosity([280.0, 300.0, 320.0], x)):
    print(f"viscosity_at_{t:g}", repr(mu), "Pa.s")
