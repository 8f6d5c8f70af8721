// A C# host using the binding Zebprops.cs (which the build writes), compiled with it.
// Build: mcs -out:Host.exe Zebprops.cs Host.cs   (or add both to a .NET project)
// Run:   mono Host.exe   (libzebprops.so.1 beside Host.exe or found by the
//        loader; on Windows zebprops.dll beside Host.exe)
using System;
using System.Globalization;
using Zebprops;

static class Host
{
    // "G17" reads back to the same double.
    static void Show(string name, double value, string unit)
    {
        Console.WriteLine(name + " " + value.ToString("G17", CultureInfo.InvariantCulture) + " " + unit);
    }

    static void Main()
    {
        double[] x = { 0.1, 0.2, 0.3, 0.4 };  // one to four entries, component 1 first, any scale
        Show("average_molecular_weight", Mixture.AverageMolecularWeight(x), "kg/kmol");
        Show("density", Mixture.Density(x), "kg/m3");
        Show("enthalpy", Mixture.Enthalpy(298.15, x), "kJ/mol");
        Show("viscosity", Mixture.Viscosity(298.15, x), "Pa.s");
        double[] weights = Mixture.MolecularWeights(4);
        for (int k = 1; k <= 4; ++k)
            Show("molecular_weight_" + k, weights[k - 1], "kg/kmol");
        // An array of temperatures gives one value per temperature.
        double[] temperatures = { 280.0, 300.0, 320.0 };
        double[] viscosities = Mixture.Viscosity(temperatures, x);
        for (int i = 0; i < temperatures.Length; ++i)
            Show("viscosity_at_" + temperatures[i].ToString(CultureInfo.InvariantCulture),
                 viscosities[i], "Pa.s");
    }
}
