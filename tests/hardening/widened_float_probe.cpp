// Deliberately wrong, and never part of a build that ships: a binary64
// constant initialised from a single-precision figure without a cast, the
// slip that shifts a result in its last places. The project's warnings
// must refuse to compile it.
double scale_widened_by_accident() {
    const double scale = 0.001f;
    return scale;
}
