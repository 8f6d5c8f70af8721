// A host program for test_dotnet.py: runs the calls the driver sends on
// standard input through Zebprops.Mixture and answers each on one line, so
// that the table of cases and the reference values live in the driver.
//
// Every double crosses as its 64-bit pattern in hex, both ways, so nothing
// is lost to decimal formatting or parsing. A request is
//   FUNCTION ARG...   (ARG: a double's bits, "[bits,bits,...]", "[]",
//                      "null", an int for MolecularWeights, a matrix
//                      "mROWSxCOLUMNS:bits,bits,..." in row-major order,
//                      "nullmatrix"; and last, for the overloads that write
//                      into the caller's array, "result:N", N entries each
//                      holding Sentinel, "result:null", or "result:t", the
//                      temperatures' own array)
// and the answer is "ok BITS..." (for a result array, its entries) or
// "throws TYPE PARAMETER RESULT MESSAGE": the exception's type, its
// parameter ("-" for none), whether the result array was left as it was
// ("untouched", "written", or "-" for none) and the first line of its
// message.
// "declarations" lists what the binding declares as reflection sees it;
// "loaded" names the zebprops library and loop mapped into the process;
// "as-windows" makes the binding take its Windows choice from then on.
using System;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using Zebprops;

static class ZebpropsCheck
{
    // What each entry of a "result:N" array holds before the call: a NaN
    // that no routine writes.
    const long Sentinel = 0x7ff4deadbeef0001;

    const BindingFlags Private = BindingFlags.NonPublic | BindingFlags.Static;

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
        return text.StartsWith("m") || text == "nullmatrix";
    }

    static double[,] Matrix(string text)
    {
        if (text == "nullmatrix")
            return null;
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

    // The result array a request names, or null for none or "result:null".
    static double[] Result(string text, double[] t)
    {
        string size = text.Substring("result:".Length);
        if (size == "null")
            return null;
        if (size == "t")
            return t;
        var result = new double[int.Parse(size, CultureInfo.InvariantCulture)];
        for (int i = 0; i < result.Length; ++i)
            result[i] = BitConverter.Int64BitsToDouble(Sentinel);
        return result;
    }

    // The overload each request names. A matrix of compositions selects
    // the overloads over rows, a list of temperatures the overloads over
    // temperatures, a last "result:..." the form that writes into it.
    static double[] Call(string function, string[] a, ref double[] result)
    {
        bool into = a.Length > 0 && a[a.Length - 1].StartsWith("result:");
        switch (function)
        {
            case "MolecularWeights":
                return Mixture.MolecularWeights(int.Parse(a[0], CultureInfo.InvariantCulture));
            case "AverageMolecularWeight":
            case "Density":
                bool average = function == "AverageMolecularWeight";
                if (!IsMatrix(a[0]))
                    return new[] { average ? Mixture.AverageMolecularWeight(Reals(a[0]))
                                           : Mixture.Density(Reals(a[0])) };
                if (!into)
                    return average ? Mixture.AverageMolecularWeight(Matrix(a[0]))
                                   : Mixture.Density(Matrix(a[0]));
                result = Result(a[1], null);
                if (average)
                    Mixture.AverageMolecularWeight(Matrix(a[0]), result);
                else
                    Mixture.Density(Matrix(a[0]), result);
                return result;
            case "Enthalpy":
            case "Viscosity":
                bool enthalpy = function == "Enthalpy";
                if (!a[0].StartsWith("[") && a[0] != "null")
                    return new[] { enthalpy ? Mixture.Enthalpy(Real(a[0]), Reals(a[1]))
                                            : Mixture.Viscosity(Real(a[0]), Reals(a[1])) };
                double[] t = Reals(a[0]);
                if (IsMatrix(a[1]))
                {
                    if (!into)
                        return enthalpy ? Mixture.Enthalpy(t, Matrix(a[1]))
                                        : Mixture.Viscosity(t, Matrix(a[1]));
                    result = Result(a[2], t);
                    if (enthalpy)
                        Mixture.Enthalpy(t, Matrix(a[1]), result);
                    else
                        Mixture.Viscosity(t, Matrix(a[1]), result);
                    return result;
                }
                if (!into)
                    return enthalpy ? Mixture.Enthalpy(t, Reals(a[1]))
                                    : Mixture.Viscosity(t, Reals(a[1]));
                result = Result(a[2], t);
                if (enthalpy)
                    Mixture.Enthalpy(t, Reals(a[1]), result);
                else
                    Mixture.Viscosity(t, Reals(a[1]), result);
                return result;
            default:
                throw new FormatException("no such function: " + function);
        }
    }

    static string ResultState(double[] result, bool given)
    {
        if (!given || result == null)
            return "-";
        return result.All(v => BitConverter.DoubleToInt64Bits(v) == Sentinel) ? "untouched" : "written";
    }

    static void Answer(string[] fields)
    {
        double[] result = null;
        bool given = fields.Last().StartsWith("result:");
        try
        {
            var values = Call(fields[0], fields.Skip(1).ToArray(), ref result);
            Console.WriteLine(string.Join(" ", new[] { "ok" }.Concat(values.Select(Bits))));
        }
        catch (Exception e)
        {
            if (!(e is ArgumentException || e is DllNotFoundException ||
                  e is EntryPointNotFoundException))
                throw;
            var argument = e as ArgumentException;
            Console.WriteLine(string.Join(" ", "throws", e.GetType().FullName,
                argument == null ? "-" : argument.ParamName, ResultState(result, given),
                e.Message.Split('\n')[0]));
        }
    }

    static string Slot(ParameterInfo p)
    {
        return p.ParameterType.Name + (p.IsIn ? ":in" : "") + (p.IsOut ? ":out" : "");
    }

    // One line per declaration, each as reflection sees it:
    //   entry CLASS NAME DELEGATE        a public entry point and its type
    //   signature DELEGATE CONVENTION RETURN SLOT...
    //   files PLATFORM LIBRARY LOOP      what each system's choice opens
    //   loader PLATFORM NAME LIBRARY CONVENTION CHARSET lasterror|- RETURN SLOT...
    static void Declarations()
    {
        var signatures = new[] { typeof(Native), typeof(Native.Arrays) }
            .SelectMany(type => type.GetProperties(BindingFlags.Public | BindingFlags.Static)
                .Where(p => typeof(Delegate).IsAssignableFrom(p.PropertyType))
                .OrderBy(p => p.Name, StringComparer.Ordinal)
                .Select(p =>
                {
                    Console.WriteLine(string.Join(" ", "entry", type.FullName, p.Name,
                        p.PropertyType.Name));
                    return p.PropertyType;
                }))
            .ToList();
        foreach (var signature in signatures.Distinct().OrderBy(s => s.Name, StringComparer.Ordinal))
        {
            var convention = (UnmanagedFunctionPointerAttribute)signature
                .GetCustomAttributes(typeof(UnmanagedFunctionPointerAttribute), false).Single();
            var invoke = signature.GetMethod("Invoke");
            Console.WriteLine(string.Join(" ", new[] { "signature", signature.Name,
                convention.CallingConvention.ToString(), invoke.ReturnType.Name }
                .Concat(invoke.GetParameters().Select(Slot))));
        }
        foreach (var platform in new[] { "Linux", "Windows" })
        {
            var type = typeof(Native).GetNestedType(platform, BindingFlags.NonPublic);
            var chosen = Activator.CreateInstance(type, true);
            var files = type.BaseType;
            Console.WriteLine(string.Join(" ", "files", platform,
                files.GetField("LibraryFile", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(chosen),
                files.GetField("LoopFile", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(chosen)));
            foreach (var method in type.GetMethods(Private)
                         .Where(m => (m.Attributes & MethodAttributes.PinvokeImpl) != 0)
                         .OrderBy(m => m.Name, StringComparer.Ordinal))
            {
                var import = (DllImportAttribute)method
                    .GetCustomAttributes(typeof(DllImportAttribute), false).Single();
                Console.WriteLine(string.Join(" ", new[] { "loader", platform, method.Name,
                    import.Value, import.CallingConvention.ToString(), import.CharSet.ToString(),
                    import.SetLastError ? "lasterror" : "-", method.ReturnType.Name }
                    .Concat(method.GetParameters().Select(Slot))));
            }
        }
    }

    // From now on the binding takes the choice it makes on Windows: its
    // files and its loader, whatever system this is.
    static void AsWindows()
    {
        var platform = typeof(Native).GetNestedType("Platform", BindingFlags.NonPublic);
        var windows = typeof(Native).GetNestedType("Windows", BindingFlags.NonPublic);
        platform.GetField("Current", BindingFlags.NonPublic | BindingFlags.Static)
            .SetValue(null, Activator.CreateInstance(windows, true));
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
            else if (fields[0] == "as-windows")
                AsWindows();
            else
                Answer(fields);
            Console.Out.Flush();
        }
        return 0;
    }
}
