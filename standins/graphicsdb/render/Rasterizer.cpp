#include "graphicsdb/render/Rasterizer.h"

#include "graphicsdb/viewing/WindowEdges.h"

#include "graphicsdb/render/RenderWorkers.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <thread>
#include <cmath>
#include <vector>

// Drawing loops that set up once what a run of primitives shares need the code for each primitive in
// line, which the compiler otherwise declines for code it also inlines elsewhere.
// And the loops for the common case keep their registers to themselves when the rare case is a call.
#if defined(__GNUC__)
#define GRAPHICSDB_RENDER_INLINE inline __attribute__((always_inline))
#define GRAPHICSDB_RENDER_OUT_OF_LINE __attribute__((noinline))
#else
#define GRAPHICSDB_RENDER_INLINE inline
#define GRAPHICSDB_RENDER_OUT_OF_LINE
#endif

namespace graphicsdb {
namespace {

// The pixel range [first, last] of positions between low and high, clipped to 0 .. size - 1; empty
// (first > last) when nothing lies inside. Safe for values far outside the int range: only values
// already within the target are rounded, by integer conversion (exact there, and cheaper than the
// library's rounding on targets without a rounding instruction).
inline void pixelRange(double low, double high, int size, int &first, int &last)
{
    const double top = static_cast<double>(size - 1);
    // A bound that is not a number leaves that side at the target's edge.
    int lo = 0;
    if (low > 0.0) {
        if (!(low <= top)) {
            first = 1;
            last = 0;
            return;
        }
        const int t = static_cast<int>(low);
        lo = t < low ? t + 1 : t;
    }
    int hi = size - 1;
    if (high < top) {
        if (!(high >= 0.0)) {
            first = 1;
            last = 0;
            return;
        }
        hi = static_cast<int>(high);
    }
    if (!(lo <= hi)) {
        first = 1;
        last = 0;
        return;
    }
    first = lo;
    last = hi;
}

Rgb mix(const Rgb &a, const Rgb &b, const Rgb &c, double la, double lb, double lc)
{
    return Rgb{static_cast<float>(a.r * la + b.r * lb + c.r * lc), static_cast<float>(a.g * la + b.g * lb + c.g * lc),
               static_cast<float>(a.b * la + b.b * lb + c.b * lc)};
}

Rgb lerp(const Rgb &a, const Rgb &b, double t)
{
    return Rgb{static_cast<float>(a.r + (b.r - a.r) * t), static_cast<float>(a.g + (b.g - a.g) * t),
               static_cast<float>(a.b + (b.b - a.b) * t)};
}

inline int nearestPixel(double v)
{
    // Callers pass values already within the target (plus a small margin), so the conversion cannot
    // overflow; it truncates, and stepping down where it rounded up gives floor(v + 0.5).
    const double shifted = v + 0.5;
    const int t = static_cast<int>(shifted);
    return t > shifted ? t - 1 : t;
}

// Whether a stamp centred at (x, y) may cover a pixel of the target; a centre further out also keeps
// the pixel arithmetic within the int range.
bool stampMayReach(int width, int height, double x, double y)
{
    const double limit = Rasterizer::kMaxLinePixels + 1.0;
    return x > -limit && y > -limit && x < width + limit && y < height + limit;
}

bool stampMayReach(const RenderTarget &target, double x, double y)
{
    return stampMayReach(target.width(), target.height(), x, y);
}

// More steps than a line can take within the int range: only a line whose clipped ends were lost to
// rounding far outside the target gets here, and it has nothing to draw.
constexpr double kMaxLineSteps = 1e9;

// A stamp of side pixels centred on the pixel nearest (x, y). Kept here rather than in square() so
// that the line loop gets it inlined: the exported member cannot be.
inline void stamp(RenderTarget &target, double x, double y, double z, int size, const Rgb &color, const Paint &paint)
{
    if (!stampMayReach(target, x, y)) {
        return;
    }
    const int cx = nearestPixel(x);
    const int cy = nearestPixel(y);
    const int side = std::clamp(size, 1, Rasterizer::kMaxLinePixels + 1);
    const int low = -(side - 1) / 2;
    const float depth = static_cast<float>(z);
    if (side == 1) {
        target.plotClipped(cx, cy, depth, color, paint);
        return;
    }
    for (int dy = low; dy < low + side; ++dy) {
        for (int dx = low; dx < low + side; ++dx) {
            target.plotClipped(cx + dx, cy + dy, depth, color, paint);
        }
    }
}

// The length of a line. A solid line never reads it beyond the finiteness check, so the plain root
// does, falling back to the overflow-safe form where the squares overflow; a patterned line places its
// dashes by it and keeps the exact form.
inline double lineLength(double dx, double dy, bool solid)
{
    if (solid) {
        const double length = std::sqrt(dx * dx + dy * dy);
        if (std::isfinite(length)) {
            return length;
        }
    }
    return std::hypot(dx, dy);
}

// Writes pixels by index as RenderTarget::plot does, with the paint's choice between replacing and
// blending made once for a whole primitive rather than at every pixel.
template <bool Blend>
class PixelWriter {
public:
    PixelWriter(RenderTarget &target, const Paint &paint)
        : target_(target), bias_(paint.depthBias), transmission_(paint.transmission)
    {
    }

    void put(std::size_t i, float z, const Rgb &color) const
    {
        if (Blend) {
            target_.blendAt(i, z, bias_, color, transmission_);
        } else {
            target_.replaceAt(i, z, bias_, color);
        }
    }

private:
    RenderTarget &target_;
    float bias_;
    Rgb transmission_;
};

// The pixel box a triangle may cover, already clipped to the target.
struct TriangleSpan {
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
};

// Edge functions of a triangle wound so that its inside has positive values: their values at the first
// pixel of the span and their steps along x and y. Values are stepped by addition, pixel by pixel and
// row by row, so that every pixel sees the same sums whichever loop visits it.
struct EdgeFunctions {
    EdgeFunctions(const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c, int x0, int y0)
        : stepXab(-(b.y - a.y)), stepYab(b.x - a.x), stepXbc(-(c.y - b.y)), stepYbc(c.x - b.x), stepXca(-(a.y - c.y)),
          stepYca(a.x - c.x), rowAb((b.x - a.x) * (y0 - a.y) - (b.y - a.y) * (x0 - a.x)),
          rowBc((c.x - b.x) * (y0 - b.y) - (c.y - b.y) * (x0 - b.x)),
          rowCa((a.x - c.x) * (y0 - c.y) - (a.y - c.y) * (x0 - c.x))
    {
    }
    void nextRow()
    {
        rowAb += stepYab;
        rowBc += stepYbc;
        rowCa += stepYca;
    }
    double stepXab, stepYab, stepXbc, stepYbc, stepXca, stepYca;
    double rowAb, rowBc, rowCa;
};

// The first row of a triangle's span inside the band. Rows above the band are stepped over, not drawn,
// so that the rows in it see the same sums whatever band draws them.
GRAPHICSDB_RENDER_INLINE int firstRowInBand(EdgeFunctions &e, int y0, int last, RowBand band)
{
    int y = y0;
    for (; y < band.first && y <= last; ++y)
        e.nextRow();
    return y;
}

// Whether a pixel whose edge functions are these lies inside the triangle (none below zero or not a number).
inline bool insideEdges(double eAb, double eBc, double eCa)
{
    return eAb >= 0.0 && eBc >= 0.0 && eCa >= 0.0;
}

// Writes the pixel of a triangle whose edge functions there are eAb, eBc, eCa (all >= 0).
template <bool Blend, bool Flat>
class TrianglePixels {
public:
    TrianglePixels(RenderTarget &target, const Paint &paint, const ScreenVertex &a, const ScreenVertex &b,
                   const ScreenVertex &c, double inverseArea)
        : pixels_(target, paint), a_(a), b_(b), c_(c), inverseArea_(inverseArea)
    {
    }

    void put(std::size_t index, double eAb, double eBc, double eCa) const
    {
        const double la = eBc * inverseArea_;
        const double lb = eCa * inverseArea_;
        const double lc = eAb * inverseArea_;
        const float z = static_cast<float>(a_.z * la + b_.z * lb + c_.z * lc);
        pixels_.put(index, z, Flat ? a_.color : mix(a_.color, b_.color, c_.color, la, lb, lc));
    }

private:
    PixelWriter<Blend> pixels_;
    const ScreenVertex &a_;
    const ScreenVertex &b_;
    const ScreenVertex &c_;
    double inverseArea_;
};

#ifdef GRAPHICSDB_RENDER_SSE2
// One channel of the three corners, in both lanes.
struct CornerValues {
    CornerValues(double a, double b, double c) : a(_mm_set1_pd(a)), b(_mm_set1_pd(b)), c(_mm_set1_pd(c)) {}
    __m128d a, b, c;
};

// The weights TrianglePixels gives the corners at two pixels of a row at once, lane by lane: la = eBc / area,
// lb = eCa / area, lc = eAb / area by the same products.
struct PairWeights {
    PairWeights(__m128d eAb, __m128d eBc, __m128d eCa, double inverseArea)
    {
        const __m128d inverse = _mm_set1_pd(inverseArea);
        la = _mm_mul_pd(eBc, inverse);
        lb = _mm_mul_pd(eCa, inverse);
        lc = _mm_mul_pd(eAb, inverse);
    }
    // a la + b lb + c lc, summed in that order as TrianglePixels sums.
    __m128d of(const CornerValues &v) const
    {
        return _mm_add_pd(_mm_add_pd(_mm_mul_pd(v.a, la), _mm_mul_pd(v.b, lb)), _mm_mul_pd(v.c, lc));
    }
    __m128d la, lb, lc;
};

// The opaque pixels of a triangle in one colour: the depth is the same products and sums as
// TrianglePixels takes, converted by the same rounding.
class FlatTrianglePixels {
public:
    FlatTrianglePixels(RenderTarget &target, const Paint &paint, const ScreenVertex &a, const ScreenVertex &b,
                       const ScreenVertex &c, double inverseArea)
        : texels_(target.texels()), bias_(_mm_set1_ps(paint.depthBias)),
          color_(_mm_set_ps(0.0f, a.color.b, a.color.g, a.color.r)),
          depthLane_(_mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0))), blue_(_mm_set1_ps(a.color.b)), az_(a.z), bz_(b.z),
          cz_(c.z),
          depths_(a.z, b.z, c.z), inverseArea_(inverseArea)
    {
    }

    void put(std::size_t index, double eAb, double eBc, double eCa) const
    {
        const __m128 z = depth(eAb, eBc, eCa);
        RenderTarget::replaceTested(texels_[index], _mm_or_ps(color_, _mm_and_ps(depthLane_, z)), _mm_sub_ps(z, bias_));
    }
    // put() for the two pixels at `at` whose edge functions are the lanes of eAb, eBc and eCa, where
    // `inside` (one mask for each pixel's two lanes) says they are inside.
    void putPair(Texel *at, __m128d eAb, __m128d eBc, __m128d eCa, __m128 inside) const
    {
        const __m128 depths = _mm_cvtpd_ps(PairWeights(eAb, eBc, eCa, inverseArea_).of(depths_));
        // (blue, depth) for each pixel, then red and green put in front: three shuffles make both texels.
        const __m128 blueDepths = _mm_unpacklo_ps(blue_, depths);
        RenderTarget::replacePair(at, _mm_shuffle_ps(color_, blueDepths, _MM_SHUFFLE(1, 0, 1, 0)),
                                  _mm_shuffle_ps(color_, blueDepths, _MM_SHUFFLE(3, 2, 1, 0)), _mm_sub_ps(depths, bias_),
                                  inside);
    }

private:
    // The depth in every lane.
    __m128 depth(double eAb, double eBc, double eCa) const
    {
        const double la = eBc * inverseArea_;
        const double lb = eCa * inverseArea_;
        const double lc = eAb * inverseArea_;
        const __m128 z = _mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(az_ * la + bz_ * lb + cz_ * lc));
        return _mm_shuffle_ps(z, z, _MM_SHUFFLE(0, 0, 0, 0));
    }

    Texel *texels_;
    __m128 bias_;
    __m128 color_;
    __m128 depthLane_;
    __m128 blue_;           // the colour's blue in every lane
    double az_, bz_, cz_;
    CornerValues depths_;   // the same for putPair
    double inverseArea_;
};

// The opaque pixels of a triangle whose corners differ in colour, most of a lit mesh: the colour and the
// depth are the same products and sums as mix() and TrianglePixels take, worked out two channels at a
// time, (red, green) and (blue, depth).
class MixedTrianglePixels {
public:
    MixedTrianglePixels(RenderTarget &target, const Paint &paint, const ScreenVertex &a, const ScreenVertex &b,
                        const ScreenVertex &c, double inverseArea)
        : texels_(target.texels()), bias_(_mm_set1_ps(paint.depthBias)), aRg_(redGreen(a)), aBz_(blueDepth(a)),
          bRg_(redGreen(b)), bBz_(blueDepth(b)), cRg_(redGreen(c)), cBz_(blueDepth(c)), inverseArea_(inverseArea)
    {
    }

    void put(std::size_t index, double eAb, double eBc, double eCa) const
    {
        RenderTarget::replaceTexel(texels_[index], texel(eAb, eBc, eCa), bias_);
    }
private:
    __m128 texel(double eAb, double eBc, double eCa) const
    {
        const __m128d la = _mm_set1_pd(eBc * inverseArea_);
        const __m128d lb = _mm_set1_pd(eCa * inverseArea_);
        const __m128d lc = _mm_set1_pd(eAb * inverseArea_);
        const __m128d rg = _mm_add_pd(_mm_add_pd(_mm_mul_pd(aRg_, la), _mm_mul_pd(bRg_, lb)), _mm_mul_pd(cRg_, lc));
        const __m128d bz = _mm_add_pd(_mm_add_pd(_mm_mul_pd(aBz_, la), _mm_mul_pd(bBz_, lb)), _mm_mul_pd(cBz_, lc));
        return _mm_movelh_ps(_mm_cvtpd_ps(rg), _mm_cvtpd_ps(bz));
    }

    static __m128d redGreen(const ScreenVertex &v) { return _mm_set_pd(v.color.g, v.color.r); }
    static __m128d blueDepth(const ScreenVertex &v) { return _mm_set_pd(v.z, v.color.b); }

    Texel *texels_;
    __m128 bias_;
    __m128d aRg_, aBz_, bRg_, bBz_, cRg_, cBz_;
    double inverseArea_;
};
#endif

// The pixels of a triangle, row by row; the pixels inside a row form one run (each edge function steps
// with one sign along it), so the row ends where the run does.
template <class Pixels>
GRAPHICSDB_RENDER_INLINE void fillTriangleRows(const Pixels &pixels, std::size_t stride, const TriangleSpan &span, EdgeFunctions e, RowBand band)
{
    const int last = std::min(span.y1, band.last);
    for (int y = firstRowInBand(e, span.y0, last, band); y <= last; ++y) {
        double eAb = e.rowAb;
        double eBc = e.rowBc;
        double eCa = e.rowCa;
        const std::size_t row = static_cast<std::size_t>(y) * stride;
        int x = span.x0;
        while (x <= span.x1 && !insideEdges(eAb, eBc, eCa)) {
            eAb += e.stepXab;
            eBc += e.stepXbc;
            eCa += e.stepXca;
            ++x;
        }
        while (x <= span.x1 && insideEdges(eAb, eBc, eCa)) {
            pixels.put(row + static_cast<std::size_t>(x), eAb, eBc, eCa);
            eAb += e.stepXab;
            eBc += e.stepXbc;
            eCa += e.stepXca;
            ++x;
        }
        e.nextRow();
    }
}

template <class Pixels>
GRAPHICSDB_RENDER_INLINE void fillTriangle(RenderTarget &target, const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c,
                  double inverseArea, const TriangleSpan &span, const Paint &paint, RowBand band)
{
    const Pixels pixels(target, paint, a, b, c, inverseArea);
    const EdgeFunctions e(a, b, c, span.x0, span.y0);
    fillTriangleRows(pixels, target.stride(), span, e, band);
}

#ifdef GRAPHICSDB_RENDER_SSE2
// The pixels of a triangle at most 2 Pairs columns wide, row by row, every column of the span worked out
// two at a time without a branch on what it finds: most triangles of a mesh cover a few pixels, and a
// row's run of them is as unpredictable as the mesh. The edge functions are stepped by the same
// additions as fillTriangleRows steps them, lane by lane, and a pixel outside writes nothing (its texel
// takes its own value again), so the pixels are the same. Columns up to x0 + 2 Pairs - 1 must lie within
// the target's row: those beyond the span are masked off.
template <int Pairs, class Pixels>
GRAPHICSDB_RENDER_INLINE void fillNarrowTriangleRows(const Pixels &pixels, Texel *texels, std::size_t stride,
                                                     const TriangleSpan &span, EdgeFunctions e, RowBand band)
{
    const int last = std::min(span.y1, band.last);
    int y = firstRowInBand(e, span.y0, last, band);
    // Lanes (ab, bc) and (ca, unused) of the edge functions and their steps.
    __m128d rowAbBc = _mm_set_pd(e.rowBc, e.rowAb);
    __m128d rowCa = _mm_set_sd(e.rowCa);
    const __m128d stepXAbBc = _mm_set_pd(e.stepXbc, e.stepXab);
    const __m128d stepXCa = _mm_set_sd(e.stepXca);
    const __m128d stepYAbBc = _mm_set_pd(e.stepYbc, e.stepYab);
    const __m128d stepYCa = _mm_set_sd(e.stepYca);
    // The columns of the last pair that lie within the span: both, or the first only.
    const bool oddWidth = (span.x1 - span.x0) % 2 == 0;
    const __m128 lastPair = _mm_castsi128_ps(_mm_set_epi32(oddWidth ? 0 : -1, oddWidth ? 0 : -1, -1, -1));
    const __m128d zero = _mm_setzero_pd();
    for (; y <= last; ++y) {
        Texel *at = texels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(span.x0);
        __m128d abBc = rowAbBc;
        __m128d ca = rowCa;
        for (int pair = 0; pair < Pairs; ++pair) {
            const __m128d nextAbBc = _mm_add_pd(abBc, stepXAbBc);
            const __m128d nextCa = _mm_add_pd(ca, stepXCa);
            const __m128d eAb = _mm_unpacklo_pd(abBc, nextAbBc);
            const __m128d eBc = _mm_unpackhi_pd(abBc, nextAbBc);
            const __m128d eCa = _mm_unpacklo_pd(ca, nextCa);
            // Not a number compares false, as insideEdges has it.
            __m128 inside = _mm_castpd_ps(_mm_and_pd(_mm_and_pd(_mm_cmpge_pd(eAb, zero), _mm_cmpge_pd(eBc, zero)),
                                                     _mm_cmpge_pd(eCa, zero)));
            if (pair == Pairs - 1) {
                inside = _mm_and_ps(inside, lastPair);
            }
            pixels.putPair(at + 2 * pair, eAb, eBc, eCa, inside);
            abBc = _mm_add_pd(nextAbBc, stepXAbBc);
            ca = _mm_add_pd(nextCa, stepXCa);
        }
        rowAbBc = _mm_add_pd(rowAbBc, stepYAbBc);
        rowCa = _mm_add_pd(rowCa, stepYCa);
    }
}

// Columns a triangle may span to take the narrow way.
constexpr int kNarrowColumns = 12;

// fillTriangle, the narrow way where the triangle's span allows.
template <class Pixels>
GRAPHICSDB_RENDER_INLINE void fillMeshTriangle(RenderTarget &target, const ScreenVertex &a, const ScreenVertex &b,
                                               const ScreenVertex &c, double inverseArea, const TriangleSpan &span,
                                               const Paint &paint, RowBand band)
{
    const int columns = span.x1 - span.x0 + 1;
    const int pairs = (columns + 1) / 2;
    if (columns > kNarrowColumns || span.x0 + 2 * pairs > target.width()) {
        fillTriangle<Pixels>(target, a, b, c, inverseArea, span, paint, band);
        return;
    }
    const Pixels pixels(target, paint, a, b, c, inverseArea);
    const std::size_t stride = target.stride();
    const EdgeFunctions e(a, b, c, span.x0, span.y0);
    Texel *texels = target.texels();
    switch (pairs) {
    case 1:
        fillNarrowTriangleRows<1>(pixels, texels, stride, span, e, band);
        break;
    case 2:
        fillNarrowTriangleRows<2>(pixels, texels, stride, span, e, band);
        break;
    case 3:
        fillNarrowTriangleRows<3>(pixels, texels, stride, span, e, band);
        break;
    case 4:
        fillNarrowTriangleRows<4>(pixels, texels, stride, span, e, band);
        break;
    case 5:
        fillNarrowTriangleRows<5>(pixels, texels, stride, span, e, band);
        break;
    default:
        fillNarrowTriangleRows<6>(pixels, texels, stride, span, e, band);
        break;
    }
}
#endif

// A triangle wound so that its inside has positive edge functions, with the pixels it may cover in the
// band's rows.
struct TriangleSetup {
    const ScreenVertex *b = nullptr;
    const ScreenVertex *c = nullptr;
    TriangleSpan span;
    double inverseArea = 0.0;
};

// Whether the triangle may cover a pixel of the band's rows, and if so how it is set up.
inline bool setUpTriangle(int width, int height, const ScreenVertex &a, const ScreenVertex &b0, const ScreenVertex &c0,
                          RowBand band, TriangleSetup &setup)
{
    // Most triangles of a kept list lie in other bands: their rows say so before anything else.
    const double top = std::min({a.y, b0.y, c0.y});
    const double bottom = std::max({a.y, b0.y, c0.y});
    if (bottom < band.first - 1.0 || top > band.last + 1.0) {
        return false;
    }
    double area = (b0.x - a.x) * (c0.y - a.y) - (c0.x - a.x) * (b0.y - a.y);
    if (!(std::fabs(area) > 0.0) || !std::isfinite(area)) {
        return false;
    }
    // Wind the triangle so that its inside has positive edge functions.
    const ScreenVertex &b = area > 0.0 ? b0 : c0;
    const ScreenVertex &c = area > 0.0 ? c0 : b0;
    area = std::fabs(area);
    TriangleSpan &span = setup.span;
    // The corners are finite here (the area is), so their order does not change the rows.
    pixelRange(top, bottom, height, span.y0, span.y1);
    if (span.y0 > span.y1 || span.y1 < band.first || span.y0 > band.last) {
        return false;
    }
    pixelRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), width, span.x0, span.x1);
    if (span.x0 > span.x1) {
        return false;
    }
    setup.b = &b;
    setup.c = &c;
    setup.inverseArea = 1.0 / area;
    return true;
}

// The pixels of the triangle in the band's rows; Narrow lets opaque triangles in one colour take the
// narrow way, as those of a mesh do (a lone triangle keeps to the rows of fillTriangle, which the narrow
// way is tested against). Triangles whose corners differ in colour keep to the rows: the mixed colour
// made the narrow way's pairs dearer than the branches it spares, most of all for meshes of pixel-sized
// triangles, whose runs are as regular as the mesh.
template <bool Narrow>
void drawTriangle(RenderTarget &target, const ScreenVertex &a, const ScreenVertex &b0, const ScreenVertex &c0,
                  const Paint &paint, RowBand band)
{
    TriangleSetup setup;
    if (!setUpTriangle(target.width(), target.height(), a, b0, c0, band, setup)) {
        return;
    }
    const ScreenVertex &b = *setup.b;
    const ScreenVertex &c = *setup.c;
    const TriangleSpan &span = setup.span;
    const double inverseArea = setup.inverseArea;
    const bool flatColor = a.color == b.color && b.color == c.color;
    if (paint.blend) {
        if (flatColor) {
            fillTriangle<TrianglePixels<true, true>>(target, a, b, c, inverseArea, span, paint, band);
        } else {
            fillTriangle<TrianglePixels<true, false>>(target, a, b, c, inverseArea, span, paint, band);
        }
    } else if (flatColor) {
#ifdef GRAPHICSDB_RENDER_SSE2
        if (Narrow) {
            fillMeshTriangle<FlatTrianglePixels>(target, a, b, c, inverseArea, span, paint, band);
        } else {
            fillTriangle<FlatTrianglePixels>(target, a, b, c, inverseArea, span, paint, band);
        }
#else
        fillTriangle<TrianglePixels<false, true>>(target, a, b, c, inverseArea, span, paint, band);
#endif
    } else {
#ifdef GRAPHICSDB_RENDER_SSE2
        fillTriangle<MixedTrianglePixels>(target, a, b, c, inverseArea, span, paint, band);
#else
        fillTriangle<TrianglePixels<false, false>>(target, a, b, c, inverseArea, span, paint, band);
#endif
    }
}

// Whether every point with an image has the same colour, as Rgb compares them: then every triangle of
// them is drawn in one colour, that of its first corner.
bool oneColor(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount)
{
    const ScreenVertex *first = nullptr;
    for (std::size_t i = 0; i < pointCount; ++i) {
        if (!valid[i]) {
            continue;
        }
        if (first == nullptr) {
            first = &points[i];
        }
        // Compared with itself too: a colour that is not a number equals none, itself included.
        if (!(points[i].color == first->color)) {
            return false;
        }
    }
    return true;
}

#ifdef GRAPHICSDB_RENDER_SSE2
// The opaque triangles of a call whose points have one colour (oneColor), each drawn as drawTriangle
// draws it, in one loop that sets up what they share once; without CheckValid every point has an image.
template <bool CheckValid>
void drawOneColorTriangles(RenderTarget &target, const ScreenVertex *points, const unsigned char *valid,
                           const std::uint32_t *corners, std::size_t count, const Paint &paint, RowBand band)
{
    const int width = target.width();
    const int height = target.height();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t *t = corners + 3 * k;
        if (CheckValid && (!valid[t[0]] || !valid[t[1]] || !valid[t[2]])) {
            continue;
        }
        const ScreenVertex &a = points[t[0]];
        TriangleSetup setup;
        if (setUpTriangle(width, height, a, points[t[1]], points[t[2]], band, setup)) {
            fillMeshTriangle<FlatTrianglePixels>(target, a, *setup.b, *setup.c, setup.inverseArea, setup.span, paint,
                                                 band);
        }
    }
}
#endif

// Whether every one of the points has an image.
bool allDrawn(const unsigned char *valid, std::size_t pointCount)
{
    return std::find(valid, valid + pointCount, static_cast<unsigned char>(0)) == valid + pointCount;
}

// The triangles of a call (three point indices each) whose corners all have an image, in order, in the
// band's rows; sameColor says the points have one colour (oneColor), allValid that all have an image
// (allDrawn).
void drawTriangles(RenderTarget &target, const ScreenVertex *points, const unsigned char *valid,
                   const std::uint32_t *corners, std::size_t count, const Paint &paint, bool sameColor, bool allValid,
                   RowBand band)
{
#ifdef GRAPHICSDB_RENDER_SSE2
    if (sameColor && !paint.blend) {
        if (allValid) {
            drawOneColorTriangles<false>(target, points, valid, corners, count, paint, band);
        } else {
            drawOneColorTriangles<true>(target, points, valid, corners, count, paint, band);
        }
        return;
    }
#else
    (void)sameColor;
#endif
    (void)allValid;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t *t = corners + 3 * k;
        if (valid[t[0]] && valid[t[1]] && valid[t[2]]) {
            drawTriangle<true>(target, points[t[0]], points[t[1]], points[t[2]], paint, band);
        }
    }
}

// The fractions i / n (0 <= i <= n) a line of n steps samples at, for the short lines that make up most
// of a picture, computed once by the same division the steps would do.
class StepFractions {
public:
    static constexpr int kMaxSteps = 64;

    StepFractions()
    {
        for (int n = 1; n <= kMaxSteps; ++n) {
            rows_[n] = &table_[start(n)];
            for (int i = 0; i <= n; ++i) {
                table_[start(n) + static_cast<std::size_t>(i)] = static_cast<double>(i) / n;
            }
        }
    }
    // The fractions of a line of n steps (1 <= n <= kMaxSteps).
    const double *of(int n) const { return rows_[n]; }

    static const StepFractions &instance()
    {
        static const StepFractions fractions;
        return fractions;
    }

private:
    static constexpr std::size_t start(int n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2 - 1; }

    double table_[(kMaxSteps + 1) * (kMaxSteps + 2) / 2] = {};
    const double *rows_[kMaxSteps + 1] = {};
};

// PixelWriter for one colour throughout, as lines and stamps draw: the texel's colour part is made up once.
template <bool Blend>
class SolidPixels {
public:
    SolidPixels(RenderTarget &target, const Paint &paint, const Rgb &color)
        : pixels_(target, paint), color_(color)
#ifdef GRAPHICSDB_RENDER_SSE2
          ,
          texels_(target.texels()), bias_(_mm_set1_ps(paint.depthBias)),
          texelColor_(_mm_set_ps(0.0f, color.b, color.g, color.r)), depthLane_(_mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0)))
#endif
    {
    }

    void put(std::size_t i, float z) const
    {
#ifdef GRAPHICSDB_RENDER_SSE2
        if (!Blend) {
            const __m128 depth = _mm_set1_ps(z);
            RenderTarget::replaceTested(texels_[i], _mm_or_ps(texelColor_, _mm_and_ps(depthLane_, depth)),
                                        _mm_sub_ps(depth, bias_));
            return;
        }
#endif
        pixels_.put(i, z, color_);
    }

private:
    PixelWriter<Blend> pixels_;
    Rgb color_;
#ifdef GRAPHICSDB_RENDER_SSE2
    Texel *texels_;
    __m128 bias_;
    __m128 texelColor_;   // red, green, blue and a zero depth
    __m128 depthLane_;    // the depth's lane set
#endif
};

// ceil(v) for a v that is not below zero (nor, where it is not a number, anything else): by integer
// conversion where v is small, as line steps are, the library's otherwise.
inline double ceilSteps(double v)
{
    if (v < 1e9) {
        const int t = static_cast<int>(v);
        return t < v ? t + 1 : t;
    }
    return std::ceil(v);
}

// The steps of an unclipped thin line whose pixel centres lie within the target, each at its fraction
// s of the line; with CheckRows only those in the band's rows.
template <bool CheckRows, bool Blend>
inline void wholeLineSteps(const SolidPixels<Blend> &pixels, double az, double ez, double x0, double y0, double ex,
                           double ey, const double *fractions, int n, std::size_t stride, RowBand band)
{
    for (int i = 0; i <= n; ++i) {
        const double s = fractions[i];
        const float z = static_cast<float>(az + ez * s);
        // Positions within the target convert to the same whole number at any width: the wide
        // conversion spares widening the index afterwards.
        const std::int64_t cx = static_cast<std::int64_t>(x0 + ex * s + 0.5);
        const std::int64_t cy = static_cast<std::int64_t>(y0 + ey * s + 0.5);
        if (CheckRows && (cy < band.first || cy > band.last)) {
            continue;
        }
        pixels.put(static_cast<std::size_t>(cy) * stride + static_cast<std::size_t>(cx), z);
    }
}

// One-pixel solid flat-coloured line from a to b, as line() draws it with weight 1.
template <bool Blend>
GRAPHICSDB_RENDER_OUT_OF_LINE void thinLine(const SolidPixels<Blend> &pixels, const WindowRect &reach, int width, int height,
                                            std::size_t stride, RowBand band, const ScreenVertex &a, const ScreenVertex &b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The length only says whether the line can be drawn; lengths this small are always finite.
    if (!(std::fabs(dx) < 1e150 && std::fabs(dy) < 1e150) && !std::isfinite(lineLength(dx, dy, true))) {
        return;
    }
    if (!std::isfinite(a.z) || !std::isfinite(b.z)) {
        return;
    }
    double x0 = a.x;
    double y0 = a.y;
    double x1 = b.x;
    double y1 = b.y;
    double t0 = 0.0;
    double t1 = 1.0;
    const bool whole = reach.contains(x0, y0) && reach.contains(x1, y1);
    if (!whole && !ClipSegmentToRect(reach, x0, y0, x1, y1, t0, t1)) {
        return;
    }
    x0 = a.x + t0 * dx;
    y0 = a.y + t0 * dy;
    x1 = a.x + t1 * dx;
    y1 = a.y + t1 * dy;
    const double steps = ceilSteps(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
    if (!(steps <= kMaxLineSteps)) {
        return;
    }
    const int n = static_cast<int>(steps);
    const double ex = x1 - x0;
    const double ey = y1 - y0;
    const double et = t1 - t0;
    const double ez = b.z - a.z;
    if (n == 0) {
        if (stampMayReach(width, height, x0, y0)) {
            const int cx = nearestPixel(x0);
            const int cy = nearestPixel(y0);
            if (cx >= 0 && cy >= band.first && cx < width && cy <= band.last) {
                pixels.put(static_cast<std::size_t>(cy) * stride + static_cast<std::size_t>(cx),
                           static_cast<float>(a.z + ez * t0));
            }
        }
        return;
    }
    // Every step lies between the ends (to rounding): where both ends are pixel centres well inside, no
    // step needs its own bounds check.
    const double low = std::min(y0, y1);
    const double high = std::max(y0, y1);
    if (high < band.first - 1.0 || low > band.last + 1.0) {
        return;   // no step reaches the band's rows
    }
    // Pixel centres within the target: truncation of v + 0.5 is its floor and no column check is needed.
    const bool acrossTarget = std::min(x0, x1) >= 0.0 && std::max(x0, x1) <= width - 1 && low >= 0.0 &&
                              high <= height - 1;
    const bool inside = acrossTarget && low >= band.first && high <= band.last;
    const double *fractions = n <= StepFractions::kMaxSteps ? StepFractions::instance().of(n) : nullptr;
    if (acrossTarget && whole && fractions != nullptr) {
        // Not clipped: t0 + (t1 - t0) s is s itself.
        if (inside) {
            wholeLineSteps<false>(pixels, a.z, ez, x0, y0, ex, ey, fractions, n, stride, band);
        } else {
            wholeLineSteps<true>(pixels, a.z, ez, x0, y0, ex, ey, fractions, n, stride, band);
        }
        return;
    }
    for (int i = 0; i <= n; ++i) {
        const double s = fractions != nullptr ? fractions[i] : static_cast<double>(i) / n;
        const double t = t0 + et * s;
        const float z = static_cast<float>(a.z + ez * t);
        const double x = x0 + ex * s;
        const double y = y0 + ey * s;
        if (inside) {
            // Both coordinates lie above -0.5 here, so truncation of v + 0.5 is its floor.
            const std::size_t cx = static_cast<std::size_t>(static_cast<int>(x + 0.5));
            const std::size_t cy = static_cast<std::size_t>(static_cast<int>(y + 0.5));
            pixels.put(cy * stride + cx, z);
            continue;
        }
        if (!stampMayReach(width, height, x, y)) {
            continue;
        }
        const int cx = nearestPixel(x);
        const int cy = nearestPixel(y);
        if (cx >= 0 && cy >= band.first && cx < width && cy <= band.last) {
            pixels.put(static_cast<std::size_t>(cy) * stride + static_cast<std::size_t>(cx), z);
        }
    }
}

// Pixel centres of the target's columns and the band's rows, as the ends of most lines are.
struct CentreBox {
    CentreBox(int width, RowBand band) : right(width - 1), top(band.first), bottom(band.last) {}

    bool contains(const ScreenVertex &v) const { return v.x >= 0.0 && v.x <= right && v.y >= top && v.y <= bottom; }

    double right;
    double top;
    double bottom;
};

// thinLine() for a line whose ends lie in the CentreBox with finite depths, most lines of a picture, where
// that is short work: the line is whole, its steps lie between its ends to rounding (so within the
// target's columns and the band's rows, on the pixels thinLine's unclipped steps give), and its fractions
// are at hand. False where thinLine() has to draw it after all (no step or too many).
// With CheckRows the ends need only lie in the target's pixel centres: steps outside the band's rows are
// then left out, as thinLine() leaves them out.
template <bool CheckRows, bool Blend>
inline bool thinLineInside(const SolidPixels<Blend> &pixels, const StepFractions &fractions, std::size_t stride,
                           RowBand band, const ScreenVertex &a, const ScreenVertex &b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The ends as thinLine() works them out from the whole line's t0 = 0 and t1 = 1: there the start is
    // a.x + 0 dx, which differs from a.x (finite here, as dx is) at most in the sign of a zero. A zero's
    // sign goes no further than the step positions, and a step at zero lies at 0.5 either way, so the
    // start is taken as it is.
    const double x0 = a.x;
    const double y0 = a.y;
    const double ex = (a.x + dx) - x0;
    const double ey = (a.y + dy) - y0;
    const int n = static_cast<int>(ceilSteps(std::max(std::fabs(ex), std::fabs(ey))));
    if (n < 1 || n > StepFractions::kMaxSteps) {
        return false;
    }
    wholeLineSteps<CheckRows>(pixels, a.z, b.z - a.z, x0, y0, ex, ey, fractions.of(n), n, stride, band);
    return true;
}

// What thinLinesWith asks of each end of a line, worked out once for each point rather than for each of
// the lines that meet there.
class LineEnds {
public:
    static constexpr unsigned char kDrawn = 1;     // the point has an image
    // and lies in the CentreBox with a finite depth (thinLine() draws nothing of a line with another)
    static constexpr unsigned char kCentred = 2;
    // and lies in the pixel centres of the whole target with a finite depth, as the ends of a line that
    // crosses the band's edge mostly do
    static constexpr unsigned char kInTarget = 4;
    // and lies above the rows from rowLow to rowHigh, or below them: a line with both ends on one side
    // has no pixel in the band's rows
    static constexpr unsigned char kAbove = 8;
    static constexpr unsigned char kBelow = 16;

    LineEnds(const ScreenVertex *points, const unsigned char *valid, std::size_t count, const CentreBox &centres,
             const CentreBox &target, double rowLow, double rowHigh)
    {
        unsigned char *flags = own_;
        if (count > kOwn) {
            more_.resize(count);
            flags = more_.data();
        }
        // Drawn at once, the band is the whole target and both boxes are one.
        const bool wholeTarget = centres.top == target.top && centres.bottom == target.bottom;
        for (std::size_t i = 0; i < count; ++i) {
            const bool finite = std::isfinite(points[i].z);
            const bool centred = finite && centres.contains(points[i]);
            const bool inTarget = wholeTarget ? centred : finite && target.contains(points[i]);
            const double y = points[i].y;
            const unsigned char side = y < rowLow ? kAbove : y > rowHigh ? kBelow : 0;
            flags[i] = valid[i] ? static_cast<unsigned char>(kDrawn | (centred ? kCentred : 0) | (inTarget ? kInTarget : 0) | side)
                                : 0;
        }
        flags_ = flags;
    }
    LineEnds(const LineEnds &) = delete;
    LineEnds &operator=(const LineEnds &) = delete;

    // What both ends of the line from point i to point j are.
    unsigned char both(std::uint32_t i, std::uint32_t j) const { return flags_[i] & flags_[j]; }

private:
    // Most shells have few points: their flags need no allocation.
    static constexpr std::size_t kOwn = 512;
    unsigned char own_[kOwn];
    std::vector<unsigned char> more_;
    const unsigned char *flags_ = nullptr;
};

template <bool Blend>
void thinLinesWith(RenderTarget &target, const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                   const std::uint32_t *pairs, std::size_t pairCount, const Rgb &color, const Paint &paint, RowBand band)
{
    const SolidPixels<Blend> pixels(target, paint, color);
    const int width = target.width();
    const int height = target.height();
    // The pixel centres of the target widened by one pixel, as line() clips a line of weight 1.
    const double margin = 1.0;
    const WindowRect reach{-margin, width - 1 + margin, -margin, height - 1 + margin};
    const CentreBox centres(width, band);
    const double rowLow = band.first - 2.0;
    const double rowHigh = band.last + 2.0;
    const std::size_t stride = target.stride();
    const StepFractions &fractions = StepFractions::instance();
    const CentreBox targetCentres(width, RowBand{0, height - 1});
    const LineEnds ends(points, valid, pointCount, centres, targetCentres, rowLow, rowHigh);
    for (std::size_t k = 0; k < pairCount; ++k) {
        const std::uint32_t i = pairs[2 * k];
        const std::uint32_t j = pairs[2 * k + 1];
        const unsigned char both = ends.both(i, j);
        if (!(both & LineEnds::kDrawn)) {
            continue;
        }
        const ScreenVertex &a = points[i];
        const ScreenVertex &b = points[j];
        if ((both & LineEnds::kCentred) && thinLineInside<false>(pixels, fractions, stride, band, a, b)) {
            continue;
        }
        // A line's pixels lie in the rows between its ends: none in the band's where both lie on one side.
        if (both & (LineEnds::kAbove | LineEnds::kBelow)) {
            continue;
        }
        if ((both & LineEnds::kInTarget) && thinLineInside<true>(pixels, fractions, stride, band, a, b)) {
            continue;
        }
        thinLine(pixels, reach, width, height, stride, band, a, b);
    }
}

} // namespace

void Rasterizer::triangle(const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c, const Paint &paint)
{
    flush();
    drawTriangle<false>(target_, a, b, c, paint, allRows());
}

void Rasterizer::polygon(const ScreenVertex *points, int count, const Rgb &color, const Paint &paint)
{
    flush();
    if (count < 3) {
        return;
    }
    // The outline's plane by Newell's method: z = z0 - (nx (x - x0) + ny (y - y0)) / nz.
    double nx = 0.0;
    double ny = 0.0;
    double nz = 0.0;
    double minY = points[0].y;
    double maxY = points[0].y;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const ScreenVertex &p = points[j];
        const ScreenVertex &q = points[i];
        nx += (p.y - q.y) * (p.z + q.z);
        ny += (p.z - q.z) * (p.x + q.x);
        nz += (p.x - q.x) * (p.y + q.y);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    if (!(std::fabs(nz) > 0.0) || !std::isfinite(nz)) {
        return;
    }
    const ScreenVertex &origin = points[0];
    int y0 = 0;
    int y1 = 0;
    pixelRange(minY, maxY, target_.height(), y0, y1);
    std::vector<double> crossings;
    for (int y = y0; y <= y1; ++y) {
        crossings.clear();
        for (int i = 0, j = count - 1; i < count; j = i++) {
            // The same half-open rule as the pick's even-odd test.
            double x = 0.0;
            if (EdgeCrossesRow(points[i], points[j], y, x)) {
                crossings.push_back(x);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            int x0 = 0;
            int x1 = 0;
            // Pixels x with crossing[k] <= x < crossing[k + 1].
            pixelRange(crossings[k], std::nextafter(crossings[k + 1], crossings[k]), target_.width(), x0, x1);
            for (int x = x0; x <= x1; ++x) {
                const double z = origin.z - (nx * (x - origin.x) + ny * (y - origin.y)) / nz;
                target_.plot(x, y, static_cast<float>(z), color, paint);
            }
        }
    }
}

bool Rasterizer::clipLine(double &x0, double &y0, double &x1, double &y1, double &t0, double &t1, double margin) const
{
    // The pixel centres of the target, widened by the margin on every side.
    const WindowRect reach{-margin, target_.width() - 1 + margin, -margin, target_.height() - 1 + margin};
    // Most lines lie wholly within reach, and clipping would keep them whole (t0 = 0, t1 = 1).
    if (!(reach.contains(x0, y0) && reach.contains(x1, y1)) && !ClipSegmentToRect(reach, x0, y0, x1, y1, t0, t1)) {
        return false;
    }
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double ax = x0;
    const double ay = y0;
    x0 = ax + t0 * dx;
    y0 = ay + t0 * dy;
    x1 = ax + t1 * dx;
    y1 = ay + t1 * dy;
    return true;
}

void Rasterizer::line(const ScreenVertex &a, const ScreenVertex &b, int weight, const LineDash &dash, double &distance,
                      const Paint &paint)
{
    flush();
    const bool solid = dash.solid();
    const double length = lineLength(b.x - a.x, b.y - a.y, solid);
    if (!std::isfinite(length) || !std::isfinite(a.z) || !std::isfinite(b.z)) {
        return;
    }
    const int size = std::clamp(weight, 1, kMaxLinePixels);
    const double start = distance;
    distance += length;
    double x0 = a.x;
    double y0 = a.y;
    double x1 = b.x;
    double y1 = b.y;
    double t0 = 0.0;
    double t1 = 1.0;
    if (!clipLine(x0, y0, x1, y1, t0, t1, size)) {
        return;
    }
    const double steps = std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
    if (!(steps <= kMaxLineSteps)) {
        return;
    }
    const int n = static_cast<int>(steps);
    const bool flatColor = a.color == b.color;
    for (int i = 0; i <= n; ++i) {
        const double s = n == 0 ? 0.0 : static_cast<double>(i) / n;
        const double t = t0 + (t1 - t0) * s;
        if (!solid && !dash.on(start + t * length)) {
            continue;
        }
        const double z = a.z + (b.z - a.z) * t;
        stamp(target_, x0 + (x1 - x0) * s, y0 + (y1 - y0) * s, z, size, flatColor ? a.color : lerp(a.color, b.color, t),
              paint);
    }
}

namespace {

// The pixels of a stamp as it is drawn: byte offsets from the stamp's pixel (RenderTarget::byteOffset)
// sorted by row, and where each row's run of them starts. A stamp's pixels are distinct and all take one
// depth and colour, so their order changes no pixel; sorted, the rows of a stamp that a band takes are
// one run of them.
struct StampPixels {
    const std::ptrdiff_t *offsets = nullptr;
    std::size_t count = 0;
    // starts[r - lowest]: the first offset of row r or below it, for r = lowest .. highest + 1.
    const std::uint32_t *starts = nullptr;
    int lowest = 0;
    int highest = -1;

    // The pixels (dx[k], dy[k]) in a target of this stride, appended to offsets and starts; lowest and
    // highest take their rows' range. fill is room for the work.
    static void sort(const int *dx, const int *dy, std::size_t count, std::size_t stride,
                     std::vector<std::ptrdiff_t> &offsets, std::vector<std::uint32_t> &starts, int &lowest, int &highest,
                     std::vector<std::uint32_t> &fill)
    {
        lowest = 0;
        highest = -1;
        if (count > 0) {
            lowest = *std::min_element(dy, dy + count);
            highest = *std::max_element(dy, dy + count);
        }
        // Counted by row, then placed row by row in their order.
        const std::size_t at = starts.size();
        const std::size_t rows = static_cast<std::size_t>(highest - lowest + 1);
        starts.resize(at + rows + 1, 0);
        std::uint32_t *start = starts.data() + at;
        for (std::size_t k = 0; k < count; ++k) {
            ++start[static_cast<std::size_t>(dy[k] - lowest) + 1];
        }
        for (std::size_t r = 1; r <= rows; ++r) {
            start[r] += start[r - 1];
        }
        const std::size_t first = offsets.size();
        offsets.resize(first + count);
        fill.assign(start, start + rows);
        for (std::size_t k = 0; k < count; ++k) {
            const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(dy[k]) * static_cast<std::ptrdiff_t>(stride) + dx[k];
            offsets[first + fill[static_cast<std::size_t>(dy[k] - lowest)]++] = RenderTarget::byteOffset(offset);
        }
    }
};

// The stamps of Rasterizer::stamps() in the band's rows; OwnColors says the points have their own colours.
template <bool OwnColors>
void stampPointsIn(RenderTarget &target, const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                   const Rgb *colors, const Rgb &color, const StampPixels &stamp, int reach, float depthBias,
                   RowBand band)
{
    const std::ptrdiff_t *offsets = stamp.offsets;
    const std::size_t offsetCount = stamp.count;
    const std::size_t stride = target.stride();
    // The rows a stamp's centre may lie in to reach the band's rows, and to lie wholly within them.
    const int reachFirst = band.first - reach;
    const int reachLast = band.last + reach;
    const int wholeFirst = band.first + reach;
    const int wholeLast = band.last - reach;
    for (std::size_t i = 0; i < pointCount; ++i) {
        if (!valid[i]) {
            continue;
        }
        const ScreenVertex &at = points[i];
        // The caller made sure that the stamp lies inside: the pixel nearest the point is the truncation
        // of its position plus a half.
        const int cy = static_cast<int>(at.y + 0.5);
        if (cy < reachFirst || cy > reachLast) {
            continue;
        }
        const int cx = static_cast<int>(at.x + 0.5);
        const Rgb &own = OwnColors ? colors[i] : color;
        const std::size_t base = static_cast<std::size_t>(cy) * stride + static_cast<std::size_t>(cx);
        const float z = static_cast<float>(at.z);
        if (cy >= wholeFirst && cy <= wholeLast) {
            target.replaceStamp(base, offsets, offsetCount, z, depthBias, own);
            continue;
        }
        // A stamp across the band's edge: only its rows in the band, one run of its pixels.
        const int low = std::max(band.first - cy, stamp.lowest);
        const int high = std::min(band.last - cy, stamp.highest);
        if (low > high) {
            continue;
        }
        const std::uint32_t begin = stamp.starts[low - stamp.lowest];
        const std::uint32_t end = stamp.starts[high - stamp.lowest + 1];
        target.replaceStamp(base, offsets + begin, end - begin, z, depthBias, own);
    }
}

void stampPoints(RenderTarget &target, const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                 const Rgb *colors, const Rgb &color, const StampPixels &stamp, int reach, const Paint &paint,
                 RowBand band)
{
    if (colors != nullptr) {
        stampPointsIn<true>(target, points, valid, pointCount, colors, color, stamp, reach, paint.depthBias, band);
    } else {
        stampPointsIn<false>(target, points, valid, pointCount, colors, color, stamp, reach, paint.depthBias, band);
    }
}

// Bands a kept list is replayed in, per thread: more than one, so that a thread whose rows hold little
// takes another band, and few, since calls that reach into several bands are set up in each.
constexpr unsigned kBandsPerThread = 8;

// The colours PointShading gives the points, as a painter colouring them itself gives them: the light's
// intensities a run of points at a time (runs of an even length, so that they pair normals as one call
// over all of them would).
void shadePoints(ScreenVertex *points, std::size_t count, const PointShading &shading)
{
    constexpr std::size_t kRun = 64;
    float intensity[kRun];
    for (std::size_t i = 0; i < count; i += kRun) {
        const std::size_t n = std::min(kRun, count - i);
        shading.light.intensities(shading.normals + 3 * i, shading.normalSet + i, n, intensity);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t point = i + k;
            Rgb color = shading.color;
            if (shading.colors != nullptr && shading.colorSet[point]) {
                const float *v = shading.colors + 3 * point;
                color = Rgb{v[0], v[1], v[2]};
            }
            points[point].color = Headlight::shade(color, intensity[k]);
        }
    }
}

// Shaded calls a task of the shading phase takes, at most: many, so that threads even out.
constexpr std::size_t kShadedCallsPerTask = 16;

} // namespace

// A frame left early (something threw) may still have workers replaying a list this object owns.
Rasterizer::~Rasterizer()
{
    if (handedOff_ != nullptr && workers_ != nullptr) {
        workers_->abandon();
    }
}

void Rasterizer::keepIn(RenderWorkers *workers)
{
    flush();
    workers_ = workers;
    list_ = workers != nullptr ? &lists_[0] : nullptr;
    if (workers != nullptr) {
        for (DrawList &list : lists_) {
            list.reserve();
        }
    }
}

int Rasterizer::bandCount() const
{
    return workers_ != nullptr && workers_->threads() > 1 ? static_cast<int>(kBandsPerThread * workers_->threads()) : 1;
}

RowBand Rasterizer::band(int index) const
{
    const int height = target_.height();
    const int bands = bandCount();
    return RowBand{index * height / bands, (index + 1) * height / bands - 1};
}

void Rasterizer::finishHandedOff()
{
    if (handedOff_ == nullptr) {
        return;
    }
    workers_->wait();
    handedOff_->clear();
    handedOff_ = nullptr;
}

int Rasterizer::shadingTasks(const DrawList &list)
{
    return static_cast<int>((list.shaded.size() + kShadedCallsPerTask - 1) / kShadedCallsPerTask);
}

void Rasterizer::shade(DrawList &list, int task)
{
    // Each call has points of its own in the list and a command of its own: tasks write apart.
    const std::size_t first = static_cast<std::size_t>(task) * kShadedCallsPerTask;
    const std::size_t last = std::min(list.shaded.size(), first + kShadedCallsPerTask);
    for (std::size_t k = first; k < last; ++k) {
        const ShadedCall &call = list.shaded[k];
        DrawCommand &command = list.commands[call.command];
        ScreenVertex *points = list.points.data() + command.points;
        shadePoints(points, command.pointCount, call.shading);
        command.sameColor = oneColor(points, list.valid.data() + command.points, command.pointCount);
    }
}

std::function<void(int)> Rasterizer::replayJob(DrawList &list, int &count)
{
    const int shading = shadingTasks(list);
    count = shading + bandCount();
    shadedTasks_.store(0, std::memory_order_relaxed);
    // Tasks are handed out in order: every shading task is taken before any band is, and runs to its end
    // (shading throws nothing), so a band that waits until all are done waits for running tasks only.
    return [this, &list, shading](int index) {
        if (index < shading) {
            shade(list, index);
            shadedTasks_.fetch_add(1, std::memory_order_release);
            return;
        }
        while (shadedTasks_.load(std::memory_order_acquire) < shading) {
            std::this_thread::yield();
        }
        replay(list, band(index - shading));
    };
}

void Rasterizer::handOff()
{
    finishHandedOff();
    handedOff_ = list_;
    int count = 0;
    handedOffTask_ = replayJob(*handedOff_, count);
    workers_->start(count, handedOffTask_);
    list_ = handedOff_ == &lists_[0] ? &lists_[1] : &lists_[0];
    reused_ = nullptr;
}

void Rasterizer::flush()
{
    finishHandedOff();
    if (list_ == nullptr || list_->empty()) {
        return;
    }
    int count = 0;
    const std::function<void(int)> task = replayJob(*list_, count);
    if (workers_ != nullptr) {
        workers_->run(count, task);
    } else {
        for (int index = 0; index < count; ++index) {
            task(index);
        }
    }
    list_->clear();
    reused_ = nullptr;
}

void Rasterizer::keptRows(DrawCommand &command, const PointBounds &bounds) const
{
    const double low = bounds.top;
    const double high = bounds.bottom;
    // Kept one-pixel lines reach half a row beyond their points, kept stamps at most half the largest
    // stamp (kMaxLinePixels + 1 across); one row more covers rounding.
    const double reach = (kMaxLinePixels + 1) / 2 + 1.0;
    const double last = target_.height() - 1;
    command.rowFirst = static_cast<int>(std::clamp(std::floor(low - reach), 0.0, last));
    command.rowLast = static_cast<int>(std::clamp(std::ceil(high + reach), 0.0, last));
    if (!(low <= high)) {
        command.rowFirst = 1;
        command.rowLast = 0;   // no point has an image: nothing to draw
    }
}

DrawCommand &Rasterizer::keep(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount)
{
    if (list_->full()) {
        if (workers_ != nullptr) {
            handOff();
        } else {
            flush();
        }
    }
    DrawList &list = *list_;
    list.commands.emplace_back();
    DrawCommand &command = list.commands.back();
    command.pointCount = pointCount;
    if (points == reused_ && pointCount == reusedCount_) {
        command.points = reusedAt_;
        command.rowFirst = reusedRowFirst_;
        command.rowLast = reusedRowLast_;
        return command;
    }
    command.points = list.points.size();
    list.points.insert(list.points.end(), points, points + pointCount);
    list.valid.insert(list.valid.end(), valid, valid + pointCount);
    keptRows(command, points == announced_ ? announcedBounds_ : PointBounds::of(points, valid, pointCount));
    reused_ = points;
    reusedCount_ = pointCount;
    reusedAt_ = command.points;
    reusedRowFirst_ = command.rowFirst;
    reusedRowLast_ = command.rowLast;
    return command;
}

void Rasterizer::triangles(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                           const std::uint32_t *corners, std::size_t triangleCount, const Paint &paint)
{
    if (list_ == nullptr) {
        drawTriangles(target_, points, valid, corners, triangleCount, paint, oneColor(points, valid, pointCount),
                      allDrawn(valid, pointCount), allRows());
        return;
    }
    DrawCommand &command = keep(points, valid, pointCount);
    command.kind = DrawCommand::Kind::Triangles;
    command.paint = paint;
    command.sameColor = oneColor(points, valid, pointCount);
    command.allValid = allDrawn(valid, pointCount);
    command.first = list_->indices.size();
    list_->indices.insert(list_->indices.end(), corners, corners + 3 * triangleCount);
    command.count = triangleCount;
}

void Rasterizer::shadedTriangles(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                                 const std::uint32_t *corners, std::size_t triangleCount, const PointShading &shading,
                                 const Paint &paint)
{
    // The call takes a copy of the points of its own, so that colouring them later changes no other call.
    reused_ = nullptr;
    // keep() may hand the list off: the call's place in it is known only after.
    DrawCommand &command = keep(points, valid, pointCount);
    DrawList &list = *list_;
    list.shaded.push_back(ShadedCall{list.commands.size() - 1, shading});
    command.kind = DrawCommand::Kind::Triangles;
    command.paint = paint;
    command.allValid = allDrawn(valid, pointCount);
    command.first = list.indices.size();
    list.indices.insert(list.indices.end(), corners, corners + 3 * triangleCount);
    command.count = triangleCount;
}

void Rasterizer::thinLines(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                           const LinePairs &pairs, const Rgb &color, const Paint &paint)
{
    if (list_ == nullptr) {
        std::size_t count = 0;
        const std::uint32_t *list = pairs.pairs(count);
        if (paint.blend) {
            thinLinesWith<true>(target_, points, valid, pointCount, list, count, color, paint, allRows());
        } else {
            thinLinesWith<false>(target_, points, valid, pointCount, list, count, color, paint, allRows());
        }
        return;
    }
    DrawCommand &command = keep(points, valid, pointCount);
    command.kind = DrawCommand::Kind::Lines;
    command.paint = paint;
    command.color = color;
    command.pairs = &pairs;
}

void Rasterizer::stamps(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount, const Rgb *colors,
                        const Rgb &color, const int *dx, const int *dy, std::size_t offsetCount, int reach,
                        const Paint &paint)
{
    if (list_ == nullptr) {
        // Drawn at once, straight from the caller's points; the pixels of the last stamp are kept for the
        // next, which is mostly the same marker.
        if (!(stampDx_.size() == offsetCount && std::equal(dx, dx + offsetCount, stampDx_.begin()) &&
              std::equal(dy, dy + offsetCount, stampDy_.begin()))) {
            stampOffsets_.clear();
            stampRowStarts_.clear();
            StampPixels::sort(dx, dy, offsetCount, target_.stride(), stampOffsets_, stampRowStarts_, stampLowest_,
                              stampHighest_, stampFill_);
            stampDx_.assign(dx, dx + offsetCount);
            stampDy_.assign(dy, dy + offsetCount);
        }
        StampPixels stamp;
        stamp.offsets = stampOffsets_.data();
        stamp.count = offsetCount;
        stamp.starts = stampRowStarts_.data();
        stamp.lowest = stampLowest_;
        stamp.highest = stampHighest_;
        stampPoints(target_, points, valid, pointCount, colors, color, stamp, reach, paint, allRows());
        reused_ = nullptr;
        return;
    }
    DrawCommand &command = keep(points, valid, pointCount);
    command.kind = DrawCommand::Kind::Stamps;
    command.paint = paint;
    command.color = color;
    command.ownColors = colors != nullptr;
    command.colors = list_->colors.size();
    if (colors != nullptr) {
        list_->colors.insert(list_->colors.end(), colors, colors + pointCount);
    }
    command.offsetCount = offsetCount;
    command.reach = reach;
    keepOffsets(command, dx, dy, offsetCount);
}

void Rasterizer::keepOffsets(DrawCommand &command, const int *dx, const int *dy, std::size_t offsetCount)
{
    DrawList &list = *list_;
    // Shells one after the other mostly stamp the same marker: its pixels are kept once for all of them.
    const bool same = list.hasLastStamp && list.lastDx.size() == offsetCount &&
                      std::equal(dx, dx + offsetCount, list.lastDx.begin()) &&
                      std::equal(dy, dy + offsetCount, list.lastDy.begin());
    if (!same) {
        KeptStamp &kept = list.lastStamp;
        kept.first = list.offsets.size();
        kept.rowStarts = list.offsetRowStarts.size();
        StampPixels::sort(dx, dy, offsetCount, target_.stride(), list.offsets, list.offsetRowStarts, kept.lowestRow,
                          kept.highestRow, stampFill_);
        list.lastDx.assign(dx, dx + offsetCount);
        list.lastDy.assign(dy, dy + offsetCount);
        list.hasLastStamp = true;
    }
    command.stamp = list.lastStamp;
}

void Rasterizer::replay(const DrawList &list, RowBand band)
{
    for (const DrawCommand &command : list.commands) {
        if (command.rowLast < band.first || command.rowFirst > band.last) {
            continue;
        }
        const ScreenVertex *points = list.points.data() + command.points;
        const unsigned char *valid = list.valid.data() + command.points;
        switch (command.kind) {
        case DrawCommand::Kind::Triangles:
            drawTriangles(target_, points, valid, list.indices.data() + command.first, command.count, command.paint,
                          command.sameColor, command.allValid, band);
            break;
        case DrawCommand::Kind::Lines: {
            std::size_t count = 0;
            const std::uint32_t *pairs = command.pairs->pairs(count);
            if (command.paint.blend) {
                thinLinesWith<true>(target_, points, valid, command.pointCount, pairs, count, command.color, command.paint,
                                    band);
            } else {
                thinLinesWith<false>(target_, points, valid, command.pointCount, pairs, count, command.color,
                                     command.paint, band);
            }
            break;
        }
        case DrawCommand::Kind::Stamps:
        {
            StampPixels stamp;
            stamp.offsets = list.offsets.data() + command.stamp.first;
            stamp.count = command.offsetCount;
            stamp.starts = list.offsetRowStarts.data() + command.stamp.rowStarts;
            stamp.lowest = command.stamp.lowestRow;
            stamp.highest = command.stamp.highestRow;
            stampPoints(target_, points, valid, command.pointCount,
                        command.ownColors ? list.colors.data() + command.colors : nullptr, command.color, stamp,
                        command.reach, command.paint, band);
            break;
        }
        }
    }
}

void Rasterizer::square(double x, double y, double z, int size, const Rgb &color, const Paint &paint)
{
    flush();
    stamp(target_, x, y, z, size, color, paint);
}

void Rasterizer::disc(double x, double y, double z, int size, bool filled, const Rgb &color, const Paint &paint)
{
    flush();
    if (!stampMayReach(target_, x, y)) {
        return;
    }
    const int cx = nearestPixel(x);
    const int cy = nearestPixel(y);
    const double radius = std::clamp(size, 1, kMaxLinePixels + 1) / 2.0;
    const int reach = static_cast<int>(std::ceil(radius));
    const float depth = static_cast<float>(z);
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const double r = std::hypot(dx, dy);
            if (r > radius || (!filled && r < radius - 1.0)) {
                continue;
            }
            target_.plotClipped(cx + dx, cy + dy, depth, color, paint);
        }
    }
}

} // namespace graphicsdb
