/*
 * zebprops_arrays_temperature_from_enthalpy: the temperature at which the
 * mixture has a given enthalpy, found with calls of the host's resolved
 * QV72NL_ZEBENTH alone (ENTH below). Nothing of the formula or of the
 * component constants is copied here except the rounding bound below,
 * derived from them.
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
 *   least 0.041 per kelvin there (component 1 at 200 K). ENTH is H plus
 *   rounding, and between adjacent doubles it may step down.
 *   1. ENTH at 200 and 2000 K. An h at or beyond one of them is searched
 *      for from that end (step 3).
 *   2. ENTH at 464, 1100 and 1736 K (near the Chebyshev points): the
 *      quartic P through the five values is H within a few of their
 *      rounding errors. T0 solves P(T0) = h + 2^-47 (|h| + |ENTH(2000)|/64)
 *      by Newton's method, safeguarded by bisection; one call gives
 *      ENTH(T0), and T1 = T0 - (ENTH(T0) - h) / P'(T0) lies within the
 *      rounding noise of the crossing. T0 is aimed just above the crossing,
 *      where it usually proves that no T above it can compete (step 3).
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
 *   With every operation correctly rounded and e_j its error, the kernel's
 *   nested polynomial ((a3 T + a2) T + a1) T + a0 gives exactly
 *       c^ - c = T^2 (e1 + e2) + T (e3 + e4) + e5 + e6,
 *   each |e_j| at most half an ulp of its operation's result: the products
 *   a3 T, q3 T, q2 T and the sums q3 = a3 T + a2, q2, c. On each 1/20 K of
 *   an interval and for each component, the binades of those six
 *   magnitudes (the larger at the two ends, widened by 2^-30 for the
 *   values between) and the larger T bound the sum, over the lesser c_k;
 *   so does the rounding of d = (T - t_ref) 0.001: the subtraction is exact
 *   up to 2 t_ref (Sterbenz) and loses half an ulp of T - t_ref above it,
 *   the scaling 2^-53 relative. The table's weight for T's interval holds
 *   the sum of the two relative errors, the largest over the components,
 *   the interval and those below it, in units of 2^-53, rounded up to
 *   eighths with room of at least 0.02. Each term (x_k d^) c^ adds two
 *   products, 2^-53 relative each, and the sum of n terms n - 1 additions;
 *   the terms share the sign of d (x_k >= 0, every c_k > 0 on the domain),
 *   so no partial sum exceeds the whole and
 *       |ENTH(T) - H(T)| <= rho |H(T)| + alpha,
 *       rho = (weight + n + 1 + 1/8) 2^-53,
 *   where the 1/8 covers every product of two errors (below 2^-40 of rho)
 *   and the rounding in the lemma's tests below. Underflow in the two
 *   products of a term adds at most 2^-1075 (c^ + 2) < 2^-1065 to it:
 *   alpha = 2^-1062.
 *   rho is 10 2^-53 near 200 K and 16.6 2^-53 near 2000 K for n = 4; the
 *   sampled errors reach 3 to 7.5 2^-53 (tests/bindings/arrays).
 *
 * Why no T outside the scan can be better
 *   Lemma. Let P be a point where ENTH was called, rho* >= rho on
 *   [200, P], Y = max(|L|, |ENTH(P)|) and
 *       L - ENTH(P) > 2 (rho* Y + alpha) / (1 - rho*).
 *   Then ENTH(T) < L, strictly worse than the best, for every T <= P.
 *   Proof. Suppose ENTH(T) >= L. If H(T) < 0, then L <= ENTH(T) <=
 *   H(T) + rho |H(T)| + alpha gives |H(T)| (1 - rho*) <= |L| + alpha;
 *   otherwise 0 <= H(T) <= H(P). Either way, with |H(P)| <= (|ENTH(P)| +
 *   alpha) / (1 - rho*), |H(T)| and |H(P)| are at most (Y + alpha) /
 *   (1 - rho*). Then L - rho* |H(T)| - alpha <= H(T) <= H(P) <= ENTH(P) +
 *   rho* |H(P)| + alpha, so L - ENTH(P) <= 2 (rho* Y + alpha) / (1 - rho*),
 *   against the assumption.
 *   The scan tests the lemma at its least value, so for every T below it,
 *   with rho at its top: the weights never fall as T rises. The mirror
 *   lemma, for R and the largest value, holds for T in [P, C] when
 *   rho* >= rho there. Above the scan, C is T0 when T0 lies above it and
 *   the mirror lemma at T0 with the bound of the whole domain holds (every
 *   T above T0 is then outside the band too); else C = 2000 with that
 *   bound. L and R are h -+ delta, or v itself on v's side of h, so h is
 *   never added to an infinity. The inequalities are evaluated so that
 *   rounding can only shrink the gap and grow the margin (see
 *   beyond_band); a best that improves later only widens the gap.
 *
 * No allocation, no state: any number of threads may call at once.
 */
#include <stddef.h>
#include <string.h>

#include "array_shape.h"
#include "enthalpy_rounding_bound.h"
#include "zebprops_arrays.h"

enum { max_entries = 4, node_count = 5 };

static const double domain_low = 200.0, domain_high = 2000.0;
static const double nodes[node_count] = {200.0, 464.0, 1100.0, 1736.0, 2000.0};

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

/* 2 (rho y + alpha) / (1 - rho), overstated: the room in rho's 1/8 covers
 * the division and the roundings of these few operations. */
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

/* Step 3. t0 is the aimed point of step 2, or domain_high. */
static double scan(struct search *s, double t1, double t0)
{
    const int64_t n = s->m.ncomp;
    const double rho_domain = enthalpy_relative_bound(domain_high, n);
    const double f1 = value_at(s, t1);
    consider(s, t1, f1);
    double low = t1, high = t1, least = f1, most = f1;
    const double f0 = t0 < domain_high ? value_at(s, t0) : 0.0;

    /* Above the scan, rho at t0 serves up to t0 and the domain's beyond. */
    const double rho_near = t0 < domain_high ? enthalpy_relative_bound(t0, n) : rho_domain;
    for (int pass = 0; pass < 2; ++pass) {
        if ((pass == 0) == (f1 < s->h)) {
            while (high < domain_high) {
                if (beyond_band(s, most, rho_near, 1) &&
                    ((t0 > high && beyond_band(s, f0, rho_domain, 1)) ||
                     beyond_band(s, most, rho_domain, 1)))
                    break;
                high = next_up(high);
                const double f = value_at(s, high);
                consider(s, high, f);
                most = larger(most, f);
            }
        } else {
            const double rho_below = enthalpy_relative_bound(high, n);
            while (low > domain_low) {
                if (beyond_band(s, least, rho_below, -1))
                    break;
                low = next_down(low);
                const double f = value_at(s, low);
                consider(s, low, f);
                least = f < least ? f : least;
            }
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

/* The quartic through the nodes, in Newton's form. */
struct quartic {
    double c[node_count];
};

static struct quartic interpolate(const double *y)
{
    struct quartic p;
    double dd[node_count];
    memcpy(dd, y, sizeof dd);
    p.c[0] = dd[0];
    for (int j = 1; j < node_count; ++j) {
        for (int i = 0; i + j < node_count; ++i)
            dd[i] = (dd[i + 1] - dd[i]) / (nodes[i + j] - nodes[i]);
        p.c[j] = dd[0];
    }
    return p;
}

static double evaluate(const struct quartic *p, double t, double *slope)
{
    double v = p->c[node_count - 1], d = 0.0;
    for (int i = node_count - 2; i >= 0; --i) {
        d = d * (t - nodes[i]) + v;
        v = v * (t - nodes[i]) + p->c[i];
    }
    *slope = d;
    return v;
}

/* The T in [200, 2000) where P meets target, below y[4]. */
static double solve(const struct quartic *p, const double *y, double target)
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
        return scan(&s, domain_low, domain_high);
    if (!(h < f_high))
        return scan(&s, domain_high, domain_high);

    /* In units near ENTH(2000), which is positive, so the interpolation
     * neither overflows nor underflows for any composition. */
    const double scale = reciprocal_scale(f_high);
    double y[node_count];
    y[0] = f_low * scale;
    y[node_count - 1] = f_high * scale;
    for (int i = 1; i < node_count - 1; ++i)
        y[i] = enthalpy(&s.m, nodes[i]) * scale;
    const struct quartic p = interpolate(y);
    const double hs = h * scale;
    const double aim = hs + 0x1p-47 * (magnitude(hs) + 0x1p-6 * y[node_count - 1]);
    const double t0 = aim < y[node_count - 1] ? solve(&p, y, aim) : domain_high;
    const double f0 = value_at(&s, t0);
    remember(&s, t0, f0);
    consider(&s, t0, f0);
    double slope;
    evaluate(&p, t0, &slope);
    const double t1 = t0 - (f0 * scale - hs) / slope;
    return scan(&s, is_finite(t1) ? clamp_to_domain(t1) : t0, t0);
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

    /* An odometer over the indices, each step moving the three bases. */
    int64_t index[ZEBPROPS_ARRAYS_MAX_DIMENSIONS] = {0};
    for (;;) {
        ptrdiff_t h_at = 0, x_at = 0, out_at = 0;
        for (int64_t k = 0; k < ndim; ++k) {
            h_at += index[k] * h_strides[k];
            x_at += index[k] * x_strides[k];
            out_at += index[k] * out_strides[k];
        }
        out[out_at] = one_point(enthalpy, h[h_at], x + x_at, x_entry_stride, ncomp);
        int64_t k = ndim - 1;
        while (k >= 0 && ++index[k] == shape[k])
            index[k--] = 0;
        if (k < 0)
            return ZEBPROPS_ARRAYS_OK;
    }
}
