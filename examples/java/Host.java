// A Java host calling zebprops through JNA (Debian: libjna-java, whose jar is
// /usr/share/java/jna.jar). JNA copies a primitive array in before the call
// and back after it, and passes null as NULL.
// Build: javac -cp /usr/share/java/jna.jar Host.java
// Run:   java -cp /usr/share/java/jna.jar:. Host path/to/libzebprops.so.1
import java.io.File;

import com.sun.jna.Library;
import com.sun.jna.Native;
import com.sun.jna.Pointer;

public class Host {
    // Counts and positions are long[]: a Java long is 64 bits, and an array
    // is what JNA passes by reference. An int or an int[] would be 32 bits.
    public interface Zebprops extends Library {
        void QV72NL_ZEBAVMOLW(double[] work, long[] ncomp, double[] results, Pointer unread4,
                              long[] compositionPosition, long[] resultPosition, Pointer unread7);
        void QV72NL_ZEBVISC(double[] work, long[] ncomp, double[] results, Pointer unread4,
                            long[] positions, long[] resultPosition, Pointer unread7);
        void QV72NL_ZEBMOLWTS(Pointer unread1, Pointer unread2, double[] results, long[] ncomp,
                              Pointer unread5, long[] resultPosition, Pointer unread7);
    }

    public static void main(String[] args) {
        // JNA reads anything but an absolute path as a library name to
        // search for, so a relative path is made absolute first.
        String path = new File(args[0]).getAbsolutePath();
        Zebprops zebprops = Native.load(path, Zebprops.class);
        double[] work = {298.15, 0, 0.1, 0.2, 0.3, 0.4}; // T at 1, x at 3 to 6
        long[] ncomp = {4}, positions = {1, 2, 3};
        double[] results = new double[6];
        // There is no pointer into the middle of a Java array, so the
        // composition's position is a one-element array of its own.
        zebprops.QV72NL_ZEBAVMOLW(work, ncomp, results, null, new long[] {3}, new long[] {1}, null);
        zebprops.QV72NL_ZEBVISC(work, ncomp, results, null, positions, new long[] {2}, null);
        zebprops.QV72NL_ZEBMOLWTS(null, null, results, ncomp, null, new long[] {3}, null);

        // Double.toString reads back to the same double.
        System.out.println("average_molecular_weight " + results[0] + " kg/kmol");
        System.out.println("viscosity " + results[1] + " Pa.s");
        for (int k = 1; k <= 4; ++k) {
            System.out.println("molecular_weight_" + k + " " + results[1 + k] + " kg/kmol");
        }
    }
}
