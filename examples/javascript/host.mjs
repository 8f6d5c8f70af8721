// The zebprops package in Node: one state's properties, then the
// viscosity over an array of temperatures, one "name value unit" a line.
import { load } from "zebprops";

const zebprops = await load();
const T = 298.15;
const x = [0.25, 0.25, 0.25, 0.25];

console.log("average_molecular_weight", zebprops.averageMolecularWeight(x), "kg/kmol");
zebprops.molecularWeights(x.length).forEach((weight, k) => console.log(`molecular_weight_${k + 1}`, weight, "kg/kmol"));
console.log("density", zebprops.density(x), "kg/m3");
console.log("enthalpy", zebprops.enthalpy(T, x), "kJ/mol");
console.log("viscosity", zebprops.viscosity(T, x), "Pa.s");

const temperatures = [280, 300, 320];
zebprops.viscosity(temperatures, x).forEach((value, i) => console.log(`viscosity_at_${temperatures[i]}`, value, "Pa.s"));
