// The .NET array overloads over a million states against the C loop of
// benchmarks/states_reference.c, which calls the routine of the same loaded
// library and times itself: viscosity with one composition and with a
// composition per state, and density with a composition per state, each
// allocating its result and, as a loop that reuses its memory would, into
// one array given each time. Each way runs REPEATS times in turn
// (interleaved); the fastest, per state, and its ratio to the C loop. Run
// by benchmarks/dotnet_array_speed.py.
using System;
using System.Diagnostics;
using System.Globalization;
using System.Runtime.InteropServices;
using Zebprops;

static class DotnetArraySpeed
{
    [DllImport("libzebprops_states_reference.so", CallingConvention = CallingConvention.Cdecl)]
    static extern void zebprops_reference_loop_r(ref int code, ref int n, double[] t,
        ref int tStride, double[] x, ref int xStride, ref int xEntryStride, ref int ncomp,
        [Out] double[] values, out double seconds);

    static double CLoop(int code, double[] t, int tStride, double[] x, int xStride,
                        double[] values)
    {
        int n = values.Length, entryStride = 1, ncomp = 4;
        double seconds;
        zebprops_reference_loop_r(ref code, ref n, t, ref tStride, x, ref xStride,
            ref entryStride, ref ncomp, values, out seconds);
        if (seconds < 0)
            throw new InvalidOperationException("the C loop found no zebprops library loaded");
        return seconds;
    }

    static double Timed(Func<double[]> run, out double[] values)
    {
        var watch = Stopwatch.StartNew();
        values = run();
        return watch.Elapsed.TotalSeconds;
    }

    static void Same(double[] a, double[] b, string what)
    {
        for (int i = 0; i < a.Length; ++i)
            if (BitConverter.DoubleToInt64Bits(a[i]) != BitConverter.DoubleToInt64Bits(b[i]))
                throw new InvalidOperationException(what + " gives other bits than the C loop at " + i);
    }

    static int Main(string[] args)
    {
        int n = args.Length > 0 ? int.Parse(args[0], CultureInfo.InvariantCulture) : 1000000;
        int repeats = args.Length > 1 ? int.Parse(args[1], CultureInfo.InvariantCulture) : 7;
        var random = new Random(1);
        var t = new double[n];
        var rows = new double[n, 4];
        var flat = new double[n * 4];
        for (int i = 0; i < n; ++i)
        {
            t[i] = 250.0 + 200.0 * random.NextDouble();
            for (int j = 0; j < 4; ++j)
                flat[i * 4 + j] = rows[i, j] = random.NextDouble();
        }
        double[] one = { 0.1, 0.2, 0.3, 0.4 };
        // Loads the library, which the C loop then finds.
        Mixture.MolecularWeights(4);

        // (name, C loop, the overload): the same states both ways.
        var c = new double[n];
        var given = new double[n];
        var ways = new[] {
            Tuple.Create("Viscosity(double[] t, double[] x)",
                (Func<double>)(() => CLoop(4, t, 1, one, 0, c)),
                (Func<double[]>)(() => Mixture.Viscosity(t, one))),
            Tuple.Create("Viscosity(double[] t, double[] x, double[] result)",
                (Func<double>)(() => CLoop(4, t, 1, one, 0, c)),
                (Func<double[]>)(() => { Mixture.Viscosity(t, one, given); return given; })),
            Tuple.Create("Viscosity(double[] t, double[,] x)",
                (Func<double>)(() => CLoop(4, t, 1, flat, 4, c)),
                (Func<double[]>)(() => Mixture.Viscosity(t, rows))),
            Tuple.Create("Viscosity(double[] t, double[,] x, double[] result)",
                (Func<double>)(() => CLoop(4, t, 1, flat, 4, c)),
                (Func<double[]>)(() => { Mixture.Viscosity(t, rows, given); return given; })),
            Tuple.Create("Density(double[,] x)",
                (Func<double>)(() => CLoop(2, t, 0, flat, 4, c)),
                (Func<double[]>)(() => Mixture.Density(rows))),
            Tuple.Create("Density(double[,] x, double[] result)",
                (Func<double>)(() => CLoop(2, t, 0, flat, 4, c)),
                (Func<double[]>)(() => { Mixture.Density(rows, given); return given; })),
        };
        var bestC = new double[ways.Length];
        var bestHost = new double[ways.Length];
        for (int w = 0; w < ways.Length; ++w)
        {
            bestC[w] = bestHost[w] = double.PositiveInfinity;
            double[] values;
            ways[w].Item2();
            Timed(ways[w].Item3, out values);
            Same(c, values, ways[w].Item1);
        }
        for (int r = 0; r < repeats; ++r)
        {
            for (int w = 0; w < ways.Length; ++w)
            {
                double[] values;
                bestC[w] = Math.Min(bestC[w], ways[w].Item2());
                bestHost[w] = Math.Min(bestHost[w], Timed(ways[w].Item3, out values));
            }
        }
        var mono = Type.GetType("Mono.Runtime");
        var displayName = mono == null ? null : mono.GetMethod("GetDisplayName",
            System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
        Console.WriteLine("{0} states, fastest of {1}, {2}", n, repeats, displayName != null
            ? "Mono " + displayName.Invoke(null, null) : ".NET " + Environment.Version);
        for (int w = 0; w < ways.Length; ++w)
        {
            Console.WriteLine(string.Format(CultureInfo.InvariantCulture,
                "  {0,-52} C loop {1,7:F2} ns/state  Mixture {2,7:F2} ns/state  {3:F2}x",
                ways[w].Item1, bestC[w] / n * 1e9, bestHost[w] / n * 1e9, bestHost[w] / bestC[w]));
        }
        return 0;
    }
}
