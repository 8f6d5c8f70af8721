// Zebprops.cs: zebprops for .NET and Mono, as one source file to compile
// into a program or a class library (C# 5 or later; nothing beyond the
// .NET Framework 4.5 and .NET Standard 2.0 APIs).
//
// Native holds the five routines declared exactly as the library exports
// them; Mixture lays the state out and calls them, and checks its inputs
// first, since the library itself validates nothing.
//
// Which library loads:
// - Linux, under Mono and under .NET (Core): libzebprops.so.1, the SONAME,
//   which the libzebprops1 package installs. The name contains ".so", so
//   both runtimes pass it to the loader as it is: no dllmap and no
//   development link are needed. Elsewhere than the loader's own search
//   path, put its folder in LD_LIBRARY_PATH, or (Mono) map the name to a
//   full path in the program's .config file:
//   <dllmap dll="libzebprops.so.1" target="/path/to/libzebprops.so.1"/>
// - Windows: zebprops.dll, through Native.Windows, the same declarations
//   under that name. Mixture picks one set when it starts, so one compiled
//   assembly serves both systems.
//
// The array overloads (a double[] of temperatures, a double[,] of
// compositions) hand each array to the array loop in one call:
// libzebprops_arrays.so.1 (zebprops_arrays.dll), which calls the routines
// of the zebprops library loaded beside it for every state. Put it where
// the library is found (the same folder, the same dllmap, LD_LIBRARY_PATH).
//
// Calling convention: CallingConvention.Winapi, DllImport's default, said
// explicitly: stdcall on 32-bit Windows, the only convention elsewhere. A
// 32-bit .NET process (x86, or AnyCPU with "Prefer 32-bit") therefore takes
// zebprops.dll from zebprops-<version>-win32-stdcall.zip; 64-bit processes
// take the win64 one. The cdecl DLL in a stdcall process corrupts its stack.
using System;
using System.Runtime.InteropServices;

namespace Zebprops
{
    /// <summary>The five routines, with the library's seven slots each.
    /// Every count and position is a 64-bit integer passed by reference
    /// (ref long, long[]): a ref int or int[] there makes the routine read
    /// eight bytes from a four-byte variable and crash or compute garbage.
    /// Positions are 1-based. Unread slots are IntPtr: pass IntPtr.Zero.</summary>
    public static class Native
    {
        /// <summary>The SONAME, which Mono and .NET load by the system's search.</summary>
        public const string LibraryName = "libzebprops.so.1";

        [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
        public static extern void QV72NL_ZEBAVMOLW(double[] work, ref long ncomp,
            [In, Out] double[] results, IntPtr unread4, ref long compositionPosition,
            ref long resultPosition, IntPtr unread7);

        [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
        public static extern void QV72NL_ZEBDMASS(double[] work, ref long ncomp,
            [In, Out] double[] results, IntPtr unread4, long[] positions,
            ref long resultPosition, IntPtr unread7);

        [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
        public static extern void QV72NL_ZEBENTH(double[] work, ref long ncomp,
            [In, Out] double[] results, IntPtr unread4, long[] positions,
            ref long resultPosition, IntPtr unread7);

        // The count is in slot 4 here, not slot 2.
        [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
        public static extern void QV72NL_ZEBMOLWTS(IntPtr unread1, IntPtr unread2,
            [In, Out] double[] results, ref long ncomp, IntPtr unread5,
            ref long resultPosition, IntPtr unread7);

        [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
        public static extern void QV72NL_ZEBVISC(double[] work, ref long ncomp,
            [In, Out] double[] results, IntPtr unread4, long[] positions,
            ref long resultPosition, IntPtr unread7);

        /// <summary>The array loop's by-code entry: n states, state i at
        /// temperature t[i * tStride] (t may be IntPtr.Zero for the
        /// composition-only routines), entry j of its composition at
        /// x[i * xStride + j * xEntryStride], its result at out[i * outStride].
        /// Strides count doubles. Returns 0, or a negative status when it
        /// refused its arguments before any call.</summary>
        public static class Arrays
        {
            public const string LibraryName = "libzebprops_arrays.so.1";

            public const long AverageMolecularWeight = 1, Density = 2, Enthalpy = 3, Viscosity = 4;

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
            public static extern long zebprops_arrays_apply_code(long code, long n, IntPtr t,
                long tStride, IntPtr x, long xStride, long xEntryStride, long ncomp, IntPtr out_,
                long outStride);

            /// <summary>The same for Windows.</summary>
            public static class Windows
            {
                public const string LibraryName = "zebprops_arrays.dll";

                [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
                public static extern long zebprops_arrays_apply_code(long code, long n, IntPtr t,
                    long tStride, IntPtr x, long xStride, long xEntryStride, long ncomp,
                    IntPtr out_, long outStride);
            }
        }

        /// <summary>The same five declarations for Windows, where the
        /// library is zebprops.dll (found beside the program or on the DLL
        /// search path).</summary>
        public static class Windows
        {
            public const string LibraryName = "zebprops.dll";

            [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
            public static extern void QV72NL_ZEBAVMOLW(double[] work, ref long ncomp,
                [In, Out] double[] results, IntPtr unread4, ref long compositionPosition,
                ref long resultPosition, IntPtr unread7);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
            public static extern void QV72NL_ZEBDMASS(double[] work, ref long ncomp,
                [In, Out] double[] results, IntPtr unread4, long[] positions,
                ref long resultPosition, IntPtr unread7);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
            public static extern void QV72NL_ZEBENTH(double[] work, ref long ncomp,
                [In, Out] double[] results, IntPtr unread4, long[] positions,
                ref long resultPosition, IntPtr unread7);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
            public static extern void QV72NL_ZEBMOLWTS(IntPtr unread1, IntPtr unread2,
                [In, Out] double[] results, ref long ncomp, IntPtr unread5,
                ref long resultPosition, IntPtr unread7);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Winapi, ExactSpelling = true)]
            public static extern void QV72NL_ZEBVISC(double[] work, ref long ncomp,
                [In, Out] double[] results, IntPtr unread4, long[] positions,
                ref long resultPosition, IntPtr unread7);
        }
    }

    /// <summary>The mixture's properties. A composition is one to four
    /// entries, component 1 first, in any scale; temperatures are in kelvin.
    /// Each value is exactly the double the library wrote: nothing here does
    /// arithmetic on it.</summary>
    public static class Mixture
    {
        public const int MaxComponents = 4;

        static readonly bool OnWindows = Environment.OSVersion.Platform == PlatformID.Win32NT;

        /// <summary>Average molecular weight (kg/kmol), the composition
        /// normalised by its sum.</summary>
        public static double AverageMolecularWeight(double[] x)
        {
            var state = new State(x);
            // Slot 5 is one integer here: the composition's position.
            long compositionPosition = State.CompositionPosition;
            if (OnWindows)
                Native.Windows.QV72NL_ZEBAVMOLW(state.Work, ref state.Ncomp, state.Result,
                    IntPtr.Zero, ref compositionPosition, ref state.First, IntPtr.Zero);
            else
                Native.QV72NL_ZEBAVMOLW(state.Work, ref state.Ncomp, state.Result,
                    IntPtr.Zero, ref compositionPosition, ref state.First, IntPtr.Zero);
            return state.Result[0];
        }

        /// <summary>Molecular weights (kg/kmol) of components 1 to n.</summary>
        public static double[] MolecularWeights(int n)
        {
            if (n < 1 || n > MaxComponents)
                throw new ArgumentOutOfRangeException("n", n,
                    "the mixture has components 1 to " + MaxComponents);
            var results = new double[n];
            long ncomp = n, first = 1;
            if (OnWindows)
                Native.Windows.QV72NL_ZEBMOLWTS(IntPtr.Zero, IntPtr.Zero, results, ref ncomp,
                    IntPtr.Zero, ref first, IntPtr.Zero);
            else
                Native.QV72NL_ZEBMOLWTS(IntPtr.Zero, IntPtr.Zero, results, ref ncomp,
                    IntPtr.Zero, ref first, IntPtr.Zero);
            return results;
        }

        /// <summary>Mass density (kg/m³); it does not depend on temperature.</summary>
        public static double Density(double[] x)
        {
            var state = new State(x);
            state.Call(Routine.Density);
            return state.Result[0];
        }

        /// <summary>Average molecular weight of each row of x, one
        /// composition of 1 to 4 entries per row.</summary>
        public static double[] AverageMolecularWeight(double[,] x)
        {
            return Rows(Native.Arrays.AverageMolecularWeight, null, x);
        }

        /// <summary>Mass density of each row of x.</summary>
        public static double[] Density(double[,] x)
        {
            return Rows(Native.Arrays.Density, null, x);
        }

        /// <summary>Enthalpy of each state: temperature t[i] with the
        /// composition in row i of x.</summary>
        public static double[] Enthalpy(double[] t, double[,] x)
        {
            if (t == null)
                throw new ArgumentNullException("t");
            return Rows(Native.Arrays.Enthalpy, t, x);
        }

        /// <summary>Viscosity of each state: temperature t[i] with the
        /// composition in row i of x.</summary>
        public static double[] Viscosity(double[] t, double[,] x)
        {
            if (t == null)
                throw new ArgumentNullException("t");
            return Rows(Native.Arrays.Viscosity, t, x);
        }

        // One composition per row of x (row-major: entry j of row i is
        // element i * columns + j), checked before the one call of the loop.
        static double[] Rows(long code, double[] t, double[,] x)
        {
            if (x == null)
                throw new ArgumentNullException("x");
            int rows = x.GetLength(0), columns = x.GetLength(1);
            if (columns < 1 || columns > MaxComponents)
                throw new ArgumentException("the compositions have " + columns +
                    " entries; give one to " + MaxComponents + " per row", "x");
            if (t != null && t.Length != rows)
                throw new ArgumentException("there are " + t.Length + " temperatures and " +
                    rows + " rows of compositions; give one row per temperature", "x");
            var values = new double[rows];
            Loop(code, rows, t, 1, x, columns, 1, columns, values);
            return values;
        }

        // The array loop over n states, with every array pinned for the call.
        static void Loop(long code, long n, double[] t, long tStride, Array x, long xStride,
                         long xEntryStride, long ncomp, double[] values)
        {
            GCHandle tPin = t == null ? default(GCHandle) : GCHandle.Alloc(t, GCHandleType.Pinned);
            GCHandle xPin = GCHandle.Alloc(x, GCHandleType.Pinned);
            GCHandle outPin = GCHandle.Alloc(values, GCHandleType.Pinned);
            try
            {
                IntPtr tAt = t == null ? IntPtr.Zero : tPin.AddrOfPinnedObject();
                IntPtr xAt = xPin.AddrOfPinnedObject(), outAt = outPin.AddrOfPinnedObject();
                long status;
                try
                {
                    status = OnWindows
                        ? Native.Arrays.Windows.zebprops_arrays_apply_code(code, n, tAt, tStride,
                            xAt, xStride, xEntryStride, ncomp, outAt, 1)
                        : Native.Arrays.zebprops_arrays_apply_code(code, n, tAt, tStride, xAt,
                            xStride, xEntryStride, ncomp, outAt, 1);
                }
                catch (DllNotFoundException e)
                {
                    throw new DllNotFoundException("the array overloads need the array loop, " +
                        (OnWindows ? Native.Arrays.Windows.LibraryName : Native.Arrays.LibraryName) +
                        ", beside the zebprops library: " + e.Message, e);
                }
                if (status != 0)
                    throw new InvalidOperationException("the array loop refused its arguments (" +
                        status + ")");
            }
            finally
            {
                outPin.Free();
                xPin.Free();
                if (t != null)
                    tPin.Free();
            }
        }

        /// <summary>Enthalpy (kJ/mol of the composition's basis) from the ice point.</summary>
        public static double Enthalpy(double t, double[] x)
        {
            return new State(x).At(Routine.Enthalpy, t);
        }

        /// <summary>Enthalpy at each temperature of t.</summary>
        public static double[] Enthalpy(double[] t, double[] x)
        {
            return new State(x).Over(Routine.Enthalpy, t);
        }

        /// <summary>Viscosity (Pa·s).</summary>
        public static double Viscosity(double t, double[] x)
        {
            return new State(x).At(Routine.Viscosity, t);
        }

        /// <summary>Viscosity at each temperature of t.</summary>
        public static double[] Viscosity(double[] t, double[] x)
        {
            return new State(x).Over(Routine.Viscosity, t);
        }

        enum Routine { Density, Enthalpy, Viscosity }

        // One host vector, work = [T, second value, x1 .. xn]: the
        // temperature at position 1, the composition from position 3. A loop
        // over temperatures only stores each one and calls.
        sealed class State
        {
            internal const long CompositionPosition = 3;
            // The temperature, a second state value that no routine reads,
            // the first composition entry.
            readonly long[] positions = { 1, 2, CompositionPosition };
            internal readonly double[] Work;
            internal readonly double[] Result = new double[1];
            internal long Ncomp;
            internal long First = 1;

            internal State(double[] x)
            {
                if (x == null)
                    throw new ArgumentNullException("x");
                if (x.Length < 1 || x.Length > MaxComponents)
                    throw new ArgumentException("the composition has " + x.Length +
                        " entries; give one to " + MaxComponents, "x");
                Work = new double[2 + x.Length];
                Array.Copy(x, 0, Work, 2, x.Length);
                Ncomp = x.Length;
            }

            internal double At(Routine routine, double t)
            {
                Work[0] = t;
                Call(routine);
                return Result[0];
            }

            // Every temperature of t with this composition, in one call of
            // the array loop: a composition stride of 0 gives every state
            // the same entries.
            internal double[] Over(Routine routine, double[] t)
            {
                if (t == null)
                    throw new ArgumentNullException("t");
                var values = new double[t.Length];
                var x = new double[Ncomp];
                Array.Copy(Work, 2, x, 0, x.Length);
                Loop(routine == Routine.Enthalpy ? Native.Arrays.Enthalpy : Native.Arrays.Viscosity,
                    t.Length, t, 1, x, 0, 1, Ncomp, values);
                return values;
            }

            internal void Call(Routine routine)
            {
                switch (routine)
                {
                    case Routine.Density:
                        if (OnWindows)
                            Native.Windows.QV72NL_ZEBDMASS(Work, ref Ncomp, Result, IntPtr.Zero,
                                positions, ref First, IntPtr.Zero);
                        else
                            Native.QV72NL_ZEBDMASS(Work, ref Ncomp, Result, IntPtr.Zero,
                                positions, ref First, IntPtr.Zero);
                        break;
                    case Routine.Enthalpy:
                        if (OnWindows)
                            Native.Windows.QV72NL_ZEBENTH(Work, ref Ncomp, Result, IntPtr.Zero,
                                positions, ref First, IntPtr.Zero);
                        else
                            Native.QV72NL_ZEBENTH(Work, ref Ncomp, Result, IntPtr.Zero,
                                positions, ref First, IntPtr.Zero);
                        break;
                    default:
                        if (OnWindows)
                            Native.Windows.QV72NL_ZEBVISC(Work, ref Ncomp, Result, IntPtr.Zero,
                                positions, ref First, IntPtr.Zero);
                        else
                            Native.QV72NL_ZEBVISC(Work, ref Ncomp, Result, IntPtr.Zero,
                                positions, ref First, IntPtr.Zero);
                        break;
                }
            }
        }
    }
}
