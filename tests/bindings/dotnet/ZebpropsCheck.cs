// A host program for test_dotnet.py: runs the calls the driver sends on
// standard input through Zebprops.Mixture and answers each on one line, so
// that the table of cases and the reference values live in the driver.
//
// Every double crosses as its 64-bit pattern in hex, both ways, so nothing
// is lost to decimal formatting or parsing. A request is
//   FUNCTION ARG...   (ARG: a double's bits, "[bits,bits,...]", "[]",
//                      "null", an int for MolecularWeights, or a matrix
//                      "mROWSxCOLUMNS:bits,bits,..." in row-major order)
// and the answer is "ok BITS..." or "throws EXCEPTION-TYPE PARAMETER" (for a
// library that cannot be loaded, "throws EXCEPTION-TYPE MESSAGE").
// "declarations" lists the P/Invoke declarations as reflection sees them;
// "loaded" names the zebprops library mapped into the process.
using System;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using Zebprops;

static class ZebpropsCheck
{
    static double Real(string bits)
    {
        return BitConverter.Int64BitsToDouble(
            long.Parse(bits, NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture));
    }

    static double[] Reals(string text)
    {
        if (text == "null")
            return null;
        if (!text.StartsWith("[") || !text.EndsWith("]"))
            throw new FormatException("not a list: " + text);
        string inner = text.Substring(1, text.Length - 2);
        return inner.Length == 0 ? new double[0] : inner.Split(',').Select(Real).ToArray();
    }

    static bool IsMatrix(string text)
    {
        return text.StartsWith("m");
    }

    static double[,] Matrix(string text)
    {
        int colon = text.IndexOf(':'), x = text.IndexOf('x');
        int rows = int.Parse(text.Substring(1, x - 1), CultureInfo.InvariantCulture);
        int columns = int.Parse(text.Substring(x + 1, colon - x - 1), CultureInfo.InvariantCulture);
        var flat = Reals("[" + text.Substring(colon + 1) + "]");
        var matrix = new double[rows, columns];
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                matrix[i, j] = flat[i * columns + j];
        return matrix;
    }

    static string Bits(double value)
    {
        return BitConverter.DoubleToInt64Bits(value).ToString("x16", CultureInfo.InvariantCulture);
    }

    static double[] Call(string function, string[] a)
    {
        switch (function)
        {
            // A matrix of compositions selects the overloads over rows;
            // "nullmatrix" passes a null double[,].
            case "AverageMolecularWeight":
                if (IsMatrix(a[0]) || a[0] == "nullmatrix")
                    return Mixture.AverageMolecularWeight(a[0] == "nullmatrix" ? null : Matrix(a[0]));
                return new[] { Mixture.AverageMolecularWeight(Reals(a[0])) };
            case "MolecularWeights":
                return Mixture.MolecularWeights(int.Parse(a[0], CultureInfo.InvariantCulture));
            case "Density":
                if (IsMatrix(a[0]) || a[0] == "nullmatrix")
                    return Mixture.Density(a[0] == "nullmatrix" ? null : Matrix(a[0]));
                return new[] { Mixture.Density(Reals(a[0])) };
            // A list as the first argument selects the overload over temperatures.
            case "Enthalpy":
                if (IsMatrix(a[1]) || a[1] == "nullmatrix")
                    return Mixture.Enthalpy(Reals(a[0]), a[1] == "nullmatrix" ? null : Matrix(a[1]));
                return a[0].StartsWith("[") || a[0] == "null"
                    ? Mixture.Enthalpy(Reals(a[0]), Reals(a[1]))
                    : new[] { Mixture.Enthalpy(Real(a[0]), Reals(a[1])) };
            case "Viscosity":
                if (IsMatrix(a[1]) || a[1] == "nullmatrix")
                    return Mixture.Viscosity(Reals(a[0]), a[1] == "nullmatrix" ? null : Matrix(a[1]));
                return a[0].StartsWith("[") || a[0] == "null"
                    ? Mixture.Viscosity(Reals(a[0]), Reals(a[1]))
                    : new[] { Mixture.Viscosity(Real(a[0]), Reals(a[1])) };
            default:
                throw new FormatException("no such function: " + function);
        }
    }

    // One line per declaration: class, routine, library, convention,
    // spelling, then each slot's type with its marshalling direction.
    static void Declarations()
    {
        foreach (var type in new[] { typeof(Native), typeof(Native.Windows), typeof(Native.Arrays),
                                     typeof(Native.Arrays.Windows) })
        {
            foreach (var method in type.GetMethods(BindingFlags.Public | BindingFlags.Static)
                         .Where(m => (m.Attributes & MethodAttributes.PinvokeImpl) != 0)
                         .OrderBy(m => m.Name, StringComparer.Ordinal))
            {
                var import = (DllImportAttribute)method
                    .GetCustomAttributes(typeof(DllImportAttribute), false).Single();
                var slots = method.GetParameters().Select(p =>
                    p.ParameterType.Name + (p.IsIn ? ":in" : "") + (p.IsOut ? ":out" : ""));
                Console.WriteLine(string.Join(" ", new[] {
                    type.FullName, method.Name, import.Value, import.CallingConvention.ToString(),
                    import.ExactSpelling ? "exact" : "inexact", method.ReturnType.Name }
                    .Concat(slots)));
            }
        }
    }

    // The files behind the library's mapping and the array loop's, as the
    // loader opened them.
    static void Loaded()
    {
        var paths = File.ReadAllLines("/proc/self/maps")
            .Select(line => line.Split(new[] { ' ' }, 6, StringSplitOptions.RemoveEmptyEntries))
            .Where(f => f.Length == 6 && Path.GetFileName(f[5]).StartsWith("libzebprops"))
            .Select(f => f[5]).Distinct();
        foreach (var path in paths)
            Console.WriteLine("loaded " + path);
    }

    static int Main()
    {
        string line;
        while ((line = Console.ReadLine()) != null)
        {
            var fields = line.Split(' ');
            if (fields[0] == "declarations")
                Declarations();
            else if (fields[0] == "loaded")
                Loaded();
            else
            {
                try
                {
                    var values = Call(fields[0], fields.Skip(1).ToArray());
                    Console.WriteLine(string.Join(" ", new[] { "ok" }.Concat(values.Select(Bits))));
                }
                catch (ArgumentException e)
                {
                    Console.WriteLine("throws " + e.GetType().FullName + " " + e.ParamName);
                }
                catch (DllNotFoundException e)
                {
                    // The array loop missing: its message names the file.
                    Console.WriteLine("throws " + e.GetType().FullName + " " +
                                      e.Message.Split('\n')[0]);
                }
            }
            Console.Out.Flush();
        }
        return 0;
    }
}
