/*
 * zebprops_arrays_temperature_from_enthalpy: the temperature at which the
 * mixture has a given enthalpy, found with calls of the host's resolved
 * QV72NL_ZEBENTH alone (ENTH below). Nothing of the formula or of the
 * component constants is copied here but t_ref, where the enthalpy
 * vanishes, and the rounding bound below, derived from them.
 *
 * Result
 *   Of the doubles T in [200, 2000], the smallest that minimises
 *   |ENTH(T) - h|, distances compared exactly. An h that ENTH attains
 *   therefore gives the smallest T that attains it (equality is ==, so -0
 *   and +0 are one h, that of t_ref), and any other h the T nearest to it.
 *   h = +inf gives the smallest T of the largest ENTH on the domain, -inf
 *   that of the smallest. The result is a function of (h, x) alone: the
 *   search below only decides how many calls find it.
 *
 * Special cases (quiet NaN, before any call unless said)
 *   h NaN
 *   ncomp outside 1 .. 4               (no entry read)
 *   an entry negative, infinite or NaN (-0 is an entry >= 0)
 *   the largest entry below 2^-1000    (all zero: every T has H = 0)
 *   ENTH(200) or ENTH(2000) not finite (after those two calls)
 *
 * Method
 *   The exact enthalpy H(T) = sum_k x_k (T - t_ref) 0.001 c_k(T) is a
 *   polynomial of degree four in T, strictly increasing on the domain for
 *   every composition of entries >= 0: each component's d(d c_k)/dT is at
 *   least 0.04 per kelvin there (0.041 for component 1 at 200 K). ENTH is
 *   H plus rounding, and between adjacent doubles it may step down.
 *   1. ENTH at 200 and 2000 K. An h at or beyond one of them is searched
 *      for from that end (step 3).
 *   2. ENTH at 650 and 1550 K. H vanishes at t_ref, the one temperature
 *      whose enthalpy the contract names (exactly 0, from d = 0), so
 *      H / (T - t_ref) is a cubic: the cubic G through the four values
 *      ENTH(T_i) / (T_i - t_ref) makes P = (T - t_ref) G, which is H
 *      within a few of their rounding errors, and exact at t_ref. T0
 *      solves P(T0) = h by Newton's method, safeguarded by bisection; one
 *      call gives ENTH(T0), and T1 = T0 - (ENTH(T0) - h) / P'(T0) lies
 *      within the rounding noise of the crossing. T0 usually does too, and
 *      the scan then finds its value known. The guess only decides where
 *      the scan starts: a poor one would cost calls, never change a result.
 *   3. Scan the doubles outward from T1, one call each, first toward h,
 *      keeping the best so far: v = ENTH(best), delta = |v - h|. Only a T
 *      with ENTH(T) in the band [L, R] = [h - delta, h + delta] can beat
 *      or tie the best. A side ends when the lemma below proves that every
 *      T beyond it lies outside the band, or at the domain's end.
 *   The calls it takes, and their time, are in docs/benchmarks.md.
 *
 * Exact distances
 *   Values on one side of h compare as values. For a below h below b,
 *   h - a and b - h are each held exactly as a double and its error
 *   (Fast2Sum of the operands in order of magnitude): the rounded parts
 *   order the distances unless equal, and then the errors do. At most one
 *   of the two overflows (their sum is below 2^1025), and that one is the
 *   farther.
 *
 * The rounding bound (enthalpy_rounding_bound.h)
 *   Every operation is correctly rounded, with error e_j below.
 *   d = (T - t_ref) 0.001. t_ref = 273.15f is a multiple of 2^-15, and so
 *   of the ulp of every T in the domain; there |T - t_ref| < T, so the
 *   difference, a multiple of T's ulp, is a double: exact. The scaling
 *   errs by at most half an ulp of d's binade.
 *   The nested polynomial ((a3 T + a2) T + a1) T + a0 gives exactly
 *       c^ - c = T^2 (e1 + e2) + T (e3 + e4) + e5 + e6,
 *   e1, e3, e5 the errors of the products a3 T, q3 T, q2 T and e2, e4, e6
 *   those of the sums q3 = a3 T + a2, q2 and c. Each |e_j| is at most half
 *   an ulp of its result's binade, and a sum's is 0 when that ulp is no
 *   larger than the quantum of each operand (a double of binade E is a
 *   multiple of 2^(E - 52); a constant, of its lowest set bit, 2^(E - 23)
 *   or more for a0, single precision): the exact sum is then a double.
 *   On each 1/20 K of a band and for each component, the binades of the
 *   six results and of d at the two ends, widened by 2^-30 either way for
 *   the values between, and the larger T bound the sum; over the lesser
 *   c, plus d's rounding over the lesser |d| (or 2^-53 where d changes
 *   sign), they give that twentieth's relative error. The widening holds:
 *   each result is within 2^-49 of its exact value (by the terms above,
 *   as for c), a polynomial in T that passes its values at the ends of
 *   1/20 K by less than 2^-31 of itself; the tests sample it too.
 *   Component k's weight for a 50 K band is the largest over its
 *   twentieths, in units of 2^-53, rounded up to eighths with room of at
 *   least 0.02.
 *   Each term (x_k d^) c^_k adds the rounding of its two products, 2^-53
 *   relative each, but the first is exact when x_k is a power of two
 *   (q_k = 0 then, else 1), underflow aside. Every c_k > 1 on the domain,
 *   so c^_k > 0, and x_k >= 0: the terms share the sign of d, no partial
 *   sum exceeds the whole, and of the n - 1 additions only those of two
 *   nonzero terms round, m - 1 of them for m nonzero entries. So
 *       |ENTH(T) - H(T)| <= rho |H(T)| + alpha,
 *       rho = (max_k (weight_k + q_k) + m + 1/8) 2^-53,
 *   k over the nonzero entries, where the 1/8 covers every product of two
 *   errors (below 2^-40 of rho) and the rounding in the lemma's tests
 *   below. Underflow in the two products of a term adds at most
 *   2^-1075 (c^ + 2) < 2^-1065 to it, so alpha = 2^-1062 holds the four
 *   terms' with room of a factor 2, which covers alpha's share of those
 *   roundings. No weight exceeds 9, so rho <= 14.125 2^-53 < 2^-49
 *   (rho_max) everywhere. For a pure component rho is 3.75 to 10.125
 *   2^-53 (7 for component 4 near 2000 K, where a bound by n alone gave
 *   16.6); sampled errors reach 0.9 of it (tests/bindings/arrays).
 *
 * Why no T outside the scan can be better
 *   Lemma. Let P be a point where ENTH was called, eps = 2^-30 K,
 *   rho* >= rho on [P - eps, P] (within the domain),
 *   Y = max(|L|, |ENTH(P)|) and
 *       L - ENTH(P) > 2 (rho* Y + alpha) / (1 - rho*).
 *   Then ENTH(T) < L, strictly worse than the best, for every T <= P.
 *   Proof. Near P: suppose ENTH(T) >= L for some T in [P - eps, P]. If
 *   H(T) < 0, then L <= ENTH(T) <= H(T) + rho* |H(T)| + alpha gives
 *   |H(T)| (1 - rho*) <= |L| + alpha; otherwise 0 <= H(T) <= H(P). Either
 *   way, with |H(P)| <= (|ENTH(P)| + alpha) / (1 - rho*), |H(T)| and
 *   |H(P)| are at most (Y + alpha) / (1 - rho*). Then L - rho* |H(T)| -
 *   alpha <= H(T) <= H(P) <= ENTH(P) + rho* |H(P)| + alpha, so L - ENTH(P)
 *   <= 2 (rho* Y + alpha) / (1 - rho*), against the assumption.
 *   Far from P: for T < P - eps, with X the sum of the entries
 *   (>= 2^-1000), H rises by at least 0.04 X per kelvin and |H| <= 1000 X
 *   on the domain (each |d c_k| is at most 1000; the tests check both), so
 *   H(T) <= H(P) - 0.04 eps X, H(P) <= ENTH(P) + rho* |H(P)| + alpha < L
 *   as above, and ENTH(T) <= H(T) + 1000 rho_max X + alpha. As
 *   0.04 eps > 2^-35 > 1000 rho_max + 2^-62 >= 1000 rho_max + alpha / X,
 *   ENTH(T) < L.
 *   So only the bound near P counts. The scan tests the lemma at its
 *   least value, with rho* the bound of the bands within 2^-20 K of T1
 *   while the scan stays within 2^-21 K of T1 (rounding moves those ends
 *   by at most 2^-43 K), and of the whole domain beyond. The mirror
 *   lemma, for R and the largest value, holds for every T >= P with
 *   rho* >= rho on [P, P + eps]. L and R are h -+ delta, or v itself on
 *   v's side of h, so h is never added to an infinity. The inequalities
 *   are evaluated so that rounding can only shrink the gap and grow the
 *   margin (see beyond_band); a best that improves later only widens the
 *   gap.
 *
 * No allocation, no state: any number of threads may call at once.
 */
#include <stddef.h>
#include <string.h>

#include "array_shape.h"
#include "enthalpy_rounding_bound.h"
#include "zebprops_arrays.h"

enum { max_entries = ZEBPROPS_MAX_COMPONENTS, node_count = 4 };

static const double domain_low = 200.0, domain_high = 2000.0;
/* t_ref, where every composition's enthalpy is exactly 0: 273.15 held in
 * single precision, widened (0x1.112666p+8 is 273.15f's bit pattern). */
static const double zero_of_enthalpy = 0x1.112666p+8;
static const double nodes[node_count] = {200.0, 650.0, 1550.0, 2000.0};

/* The state as a single call lays it out: temperature at position 1, the
 * unread second value at 2, the composition from 3. */
static const int64_t state_positions[3] = {1, 2, 3};
static const int64_t result_position = 1;

static uint64_t bits_of(double v)
{
    uint64_t b;
    memcpy(&b, &v, sizeof b);
    return b;
}

static double from_bits(uint64_t b)
{
    double v;
    memcpy(&v, &b, sizeof v);
    return v;
}

static double quiet_nan(void) { return from_bits(0x7ff8000000000000u); }
static double magnitude(double v) { return v < 0 ? -v : v; }
static double larger(double a, double b) { return a > b ? a : b; }
static double smaller(double a, double b) { return a < b ? a : b; }
static int is_finite(double v) { return v - v == 0; }

/* Neighbours among the positive doubles, whose bit patterns are ordered. */
static double next_up(double t) { return from_bits(bits_of(t) + 1); }
static double next_down(double t) { return from_bits(bits_of(t) - 1); }

struct mixture {
    zebprops_mixture_fn enth;
    int64_t ncomp;
    double work[2 + max_entries];
};

static double enthalpy(struct mixture *m, double t)
{
    double h;
    m->work[0] = t;
    m->enth(m->work, &m->ncomp, &h, NULL, state_positions, &result_position, NULL);
    return h;
}

/* s + e == a + b exactly, for |a| >= |b| and a finite s. */
static void fast_two_sum(double a, double b, double *s, double *e)
{
    *s = a + b;
    *e = b - (*s - a);
}

static void exact_difference(double a, double b, double *s, double *e)
{
    if (magnitude(a) >= magnitude(b))
        fast_two_sum(a, -b, s, e);
    else
        fast_two_sum(-b, a, s, e);
}

/* The sign of |a - h| - |b - h|, exactly. */
static int compare_distances(double a, double b, double h)
{
    if (a == b)
        return 0;
    if (a >= h && b >= h)
        return a < b ? -1 : 1;
    if (a <= h && b <= h)
        return a > b ? -1 : 1;
    const double below = a < b ? a : b, above = a < b ? b : a;
    double p, p_error, q, q_error;
    exact_difference(h, below, &p, &p_error);
    exact_difference(above, h, &q, &q_error);
    int below_farther;
    if (p != q)
        below_farther = p > q ? 1 : -1; /* an overflowed part is the larger */
    else
        below_farther = p_error > q_error ? 1 : (p_error < q_error ? -1 : 0);
    return a == below ? below_farther : -below_farther;
}

struct search {
    struct mixture m;
    double h;
    double best_t, best_f;
    /* Values already known at the ends and at T0, so no call repeats. */
    double known_t[3], known_f[3];
    int known;
};

static double value_at(struct search *s, double t)
{
    for (int i = 0; i < s->known; ++i)
        if (s->known_t[i] == t)
            return s->known_f[i];
    return enthalpy(&s->m, t);
}

static void remember(struct search *s, double t, double f)
{
    s->known_t[s->known] = t;
    s->known_f[s->known] = f;
    ++s->known;
}

static void consider(struct search *s, double t, double f)
{
    const int c = compare_distances(f, s->best_f, s->h);
    if (c < 0 || (c == 0 && t < s->best_t)) {
        s->best_t = t;
        s->best_f = f;
    }
}

/* 2 (rho y + alpha) / (1 - rho), overstated: the room in rho's 1/8 and in
 * alpha covers the division and the roundings of these few operations. */
static double margin(double rho, double y) { return 2.0 * (rho * y + enthalpy_absolute_bound); }

/* The lemma's test: the value f lies beyond the band by more than the
 * margin, on the side below the band (side -1) or above it (side +1).
 * With v on that side of h the band's end is v, and the rounded gap g
 * understates the true one by at most a factor 1 + 2^-53 (none when g is
 * subnormal, for a subtraction is then exact), which the factor
 * 1 + 2^-50 on the margin outweighs. Otherwise the end is h -+ delta: the
 * gap |h - f| is measured against delta plus the margin, both rounded, and
 * the factor 1 + 2^-49 outweighs the three roundings. An infinite gap is
 * a true one; an infinite margin or end never passes. */
static int beyond_band(const struct search *s, double f, double rho, int side)
{
    const double v = s->best_f, h = s->h;
    const double toward = side * (h - v); /* v's distance past h, on f's side */
    if (toward <= 0) {
        const double y = larger(magnitude(v), magnitude(f));
        return side * (f - v) > margin(rho, y) * (1 + 0x1p-50);
    }
    const double y = larger((magnitude(h) + toward) * (1 + 0x1p-50), magnitude(f));
    return side * (f - h) > (toward + margin(rho, y)) * (1 + 0x1p-49);
}

/* Step 3, from t1. */
static double scan(struct search *s, double t1)
{
    const double *x = s->m.work + 2;
    const int64_t n = s->m.ncomp;
    /* rho_near bounds the error within 2^-20 K of t1, so it serves the
     * lemma at any point within 2^-21 K of it; beyond, rho_domain. */
    const double rho_near = enthalpy_relative_bound(larger(t1 - 0x1p-20, domain_low),
                                                    smaller(t1 + 0x1p-20, domain_high), x, n);
    const double near_low = t1 - 0x1p-21, near_high = t1 + 0x1p-21;
    double rho_domain = 0.0;
    const double f1 = value_at(s, t1);
    consider(s, t1, f1);
    double low = t1, high = t1, least = f1, most = f1;

    for (int pass = 0; pass < 2; ++pass) {
        const int side = (pass == 0) == (f1 < s->h) ? 1 : -1;
        while (side > 0 ? high < domain_high : low > domain_low) {
            const int near = low >= near_low && high <= near_high;
            if (!near && rho_domain == 0.0)
                rho_domain = enthalpy_relative_bound(domain_low, domain_high, x, n);
            if (beyond_band(s, side > 0 ? most : least, near ? rho_near : rho_domain, side))
                break;
            const double t = side > 0 ? (high = next_up(high)) : (low = next_down(low));
            const double f = value_at(s, t);
            consider(s, t, f);
            most = larger(most, f);
            least = smaller(least, f);
        }
    }
    return s->best_t;
}

/* A power of two that brings |v| (finite, nonzero) near 1. */
static double reciprocal_scale(double v)
{
    int k = 1023 - (int)((bits_of(v) >> 52) & 0x7ff);
    if (k > 1000)
        k = 1000;
    if (k < -1022)
        k = -1022;
    return from_bits((uint64_t)(k + 1023) << 52);
}

/* The enthalpy over T - t_ref, a cubic, through the nodes in Newton's
 * form. */
struct model {
    double c[node_count];
};

/* The divisions are by constants, written as products with their
 * reciprocals, which the compiler folds: a rounded reciprocal moves only
 * the guess. */
static struct model interpolate(const double *y)
{
    struct model p;
    double dd[node_count];
    for (int i = 0; i < node_count; ++i)
        dd[i] = y[i] * (1.0 / (nodes[i] - zero_of_enthalpy));
    p.c[0] = dd[0];
    for (int j = 1; j < node_count; ++j) {
        for (int i = 0; i + j < node_count; ++i)
            dd[i] = (dd[i + 1] - dd[i]) * (1.0 / (nodes[i + j] - nodes[i]));
        p.c[j] = dd[0];
    }
    return p;
}

static double evaluate(const struct model *p, double t, double *slope)
{
    double v = p->c[node_count - 1], d = 0.0;
    for (int i = node_count - 2; i >= 0; --i) {
        d = d * (t - nodes[i]) + v;
        v = v * (t - nodes[i]) + p->c[i];
    }
    const double from_zero = t - zero_of_enthalpy;
    *slope = v + from_zero * d;
    return from_zero * v;
}

/* The T in [200, 2000) where the model meets target, below y[last]. */
static double solve(const struct model *p, const double *y, double target)
{
    int i = 0;
    while (i < node_count - 2 && y[i + 1] <= target)
        ++i;
    double a = nodes[i], b = nodes[i + 1];
    double t = a + (b - a) * ((target - y[i]) / (y[i + 1] - y[i]));
    if (!(t >= a && t <= b))
        t = 0.5 * (a + b);
    for (int step = 0; step < 60; ++step) {
        double slope;
        const double r = evaluate(p, t, &slope) - target;
        if (r < 0)
            a = t;
        else
            b = t;
        const double next = t - r / slope;
        /* Converging quadratically, a step this small leaves next within
         * about 2^-52 of the root. */
        if (magnitude(next - t) <= 0x1p-26 * t)
            return next;
        t = next > a && next < b ? next : 0.5 * (a + b);
    }
    return t;
}

static double clamp_to_domain(double t)
{
    return t < domain_low ? domain_low : (t > domain_high ? domain_high : t);
}

static double invert(struct mixture *m, double h)
{
    if (h != h)
        return quiet_nan();
    struct search s;
    s.m = *m;
    s.h = h;
    s.known = 0;
    const double f_low = enthalpy(&s.m, domain_low), f_high = enthalpy(&s.m, domain_high);
    if (!is_finite(f_low) || !is_finite(f_high))
        return quiet_nan();
    remember(&s, domain_low, f_low);
    remember(&s, domain_high, f_high);
    s.best_t = domain_low;
    s.best_f = f_low;
    consider(&s, domain_high, f_high);
    if (!(h > f_low))
        return scan(&s, domain_low);
    if (!(h < f_high))
        return scan(&s, domain_high);

    /* In units near ENTH(2000), which is positive, so the interpolation
     * neither overflows nor underflows for any composition. */
    const double scale = reciprocal_scale(f_high);
    double y[node_count];
    y[0] = f_low * scale;
    y[node_count - 1] = f_high * scale;
    for (int i = 1; i < node_count - 1; ++i)
        y[i] = enthalpy(&s.m, nodes[i]) * scale;
    const struct model p = interpolate(y);
    const double hs = h * scale;
    /* The root lies in the domain, but the last Newton step may leave it
     * by a few ulps at either end. */
    const double t0 = clamp_to_domain(solve(&p, y, hs));
    const double f0 = value_at(&s, t0);
    remember(&s, t0, f0);
    consider(&s, t0, f0);
    double slope;
    evaluate(&p, t0, &slope);
    const double t1 = t0 - (f0 * scale - hs) / slope;
    return scan(&s, is_finite(t1) ? clamp_to_domain(t1) : t0);
}

static int composition_accepted(const double *entries, int64_t ncomp)
{
    double largest = 0.0;
    for (int64_t k = 0; k < ncomp; ++k) {
        if (!(entries[k] >= 0.0 && is_finite(entries[k])))
            return 0;
        largest = larger(largest, entries[k]);
    }
    return largest >= 0x1p-1000;
}

/* One point: the composition's entry j at x[j * x_entry_stride]. */
static double one_point(zebprops_mixture_fn enth, double h, const double *x,
                        int64_t x_entry_stride, int64_t ncomp)
{
    if (!enth || ncomp < 1 || ncomp > max_entries)
        return quiet_nan();
    struct mixture m = {enth, ncomp, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
    for (int64_t j = 0; j < ncomp; ++j)
        m.work[2 + j] = x[j * x_entry_stride];
    if (!composition_accepted(m.work + 2, ncomp))
        return quiet_nan();
    return invert(&m, h);
}

double zebprops_arrays_temperature_from_enthalpy(zebprops_mixture_fn enthalpy, double h,
                                                 const double *x, int64_t ncomp)
{
    return one_point(enthalpy, h, x, 1, ncomp);
}

int64_t zebprops_arrays_temperature_from_enthalpy_apply(
    zebprops_mixture_fn enthalpy, int64_t ndim, const int64_t *shape, const double *h,
    const int64_t *h_strides, const double *x, const int64_t *x_strides,
    int64_t x_entry_stride, int64_t ncomp, double *out, const int64_t *out_strides)
{
    if (!enthalpy)
        return ZEBPROPS_ARRAYS_BAD_ROUTINE;
    const int64_t shape_status = zebprops_array_shape(ndim, shape);
    if (shape_status != 0)
        return shape_status < 0 ? shape_status : ZEBPROPS_ARRAYS_OK;

    int64_t index[ZEBPROPS_ARRAYS_MAX_DIMENSIONS] = {0};
    do {
        out[zebprops_array_offset(index, out_strides, ndim)] =
            one_point(enthalpy, h[zebprops_array_offset(index, h_strides, ndim)],
                      x + zebprops_array_offset(index, x_strides, ndim), x_entry_stride, ncomp);
    } while (zebprops_array_next(index, shape, ndim));
    return ZEBPROPS_ARRAYS_OK;
}
