#pragma once
// Boolean operations on two AGG vertex sources through the Clipper library
// (Debian's libpolyclipping): the result is a set of closed polygons, holes
// oriented opposite to their outers so that the non-zero rule keeps them
// open. Each operand has its own fill type; coordinates are multiplied by
// 10^scaling_factor and rounded to Clipper's 64-bit integers, so a scaling
// factor of 2 makes the result exact to 1/100 of a unit.
//
// Coordinates are clamped to a range Clipper computes exactly in, and a
// coordinate that is not finite drops its operand's polygon. Clipper's own
// exceptions never leave the adaptor: an operation that fails gives an
// empty result. Open subpaths count as closed, as a rasteriser fills them.

#include <agg_basics.h>

#include "aggext/agg_thread_scratch.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace agg {

enum clipper_op_e { clipper_or, clipper_and, clipper_xor, clipper_a_minus_b, clipper_b_minus_a };
enum clipper_PolyFillType { clipper_even_odd, clipper_non_zero, clipper_positive, clipper_negative };

namespace detail {

// A clipper and operand buffers kept by a thread for its next operation
// (see thread_scratch).
struct clipper_scratch {
    ClipperLib::Paths a, b;

    ClipperLib::Clipper& clipper()
    {
        if (!m_clipper)
            m_clipper = std::make_unique<ClipperLib::Clipper>();
        return *m_clipper;
    }
    // The next operation gets a new clipper.
    void discard() { m_clipper.reset(); }

    // The operand buffers are emptied by the operation itself.
    void clear() {}
    bool oversized() const
    {
        std::size_t room = a.capacity() + b.capacity();
        for (const ClipperLib::Path& path : a)
            room += path.capacity();
        for (const ClipperLib::Path& path : b)
            room += path.capacity();
        return room > kKeptPoints;
    }

    static constexpr std::size_t kKeptPoints = 65536;

private:
    std::unique_ptr<ClipperLib::Clipper> m_clipper;
};

} // namespace detail

template <class VSA, class VSB> class conv_clipper {
public:
    typedef VSA source_a_type;
    typedef VSB source_b_type;

    conv_clipper(source_a_type& a, source_b_type& b, clipper_op_e op = clipper_or,
                 clipper_PolyFillType subjFillType = clipper_even_odd,
                 clipper_PolyFillType clipFillType = clipper_even_odd, int scaling_factor = 0)
        : m_src_a(&a), m_src_b(&b), m_operation(op), m_subjFillType(subjFillType), m_clipFillType(clipFillType)
    {
        this->scaling_factor(scaling_factor);
    }

    void attach1(VSA& source) { m_src_a = &source; }
    void attach2(VSB& source) { m_src_b = &source; }
    void operation(clipper_op_e v) { m_operation = v; }
    void subject_fill(clipper_PolyFillType v) { m_subjFillType = v; }
    void clip_fill(clipper_PolyFillType v) { m_clipFillType = v; }

    // Decimal digits kept: 0 to 6.
    void scaling_factor(int digits)
    {
        if (digits < 0)
            digits = 0;
        if (digits > 6)
            digits = 6;
        m_scaling = std::pow(10.0, digits);
    }

    void rewind(unsigned path_id)
    {
        m_result.clear();
        m_polygon = 0;
        m_vertex = 0;
        m_closing = false;
        // The thread's clipper and operand buffers serve call after call; a
        // call made while they are in use (a source that clips in turn)
        // gets its own.
        thread_scratch<detail::clipper_scratch> use;
        detail::clipper_scratch& scratch = *use;
        std::size_t used_a = collect(*m_src_a, path_id, scratch.a);
        std::size_t used_b = collect(*m_src_b, 0, scratch.b);
        const ClipperLib::Paths* a = &scratch.a;
        const ClipperLib::Paths* b = &scratch.b;
        clipper_PolyFillType subjFill = m_subjFillType, clipFill = m_clipFillType;
        if (m_operation == clipper_b_minus_a) {
            std::swap(a, b);
            std::swap(used_a, used_b);
            std::swap(subjFill, clipFill);
        }
        try {
            ClipperLib::Clipper& clipper = scratch.clipper();
            for (std::size_t i = 0; i < used_a; ++i)
                clipper.AddPath((*a)[i], ClipperLib::ptSubject, true);
            for (std::size_t i = 0; i < used_b; ++i)
                clipper.AddPath((*b)[i], ClipperLib::ptClip, true);
            const bool done = clipper.Execute(clip_type(), m_result, fill_type(subjFill), fill_type(clipFill));
            // A clipper that did not finish may keep state from this call:
            // the next call gets a new one.
            if (done)
                clipper.Clear();
            else
                scratch.discard();
        } catch (...) {
            m_result.clear();
            scratch.discard();
        }
    }

    unsigned vertex(double* x, double* y)
    {
        while (m_polygon < m_result.size()) {
            const ClipperLib::Path& poly = m_result[m_polygon];
            if (m_closing) {
                m_closing = false;
                ++m_polygon;
                m_vertex = 0;
                *x = *y = 0;
                return path_cmd_end_poly | path_flags_close;
            }
            if (m_vertex < poly.size()) {
                *x = double(poly[m_vertex].X) / m_scaling;
                *y = double(poly[m_vertex].Y) / m_scaling;
                return m_vertex++ == 0 ? path_cmd_move_to : path_cmd_line_to;
            }
            if (poly.empty()) {
                ++m_polygon;
                continue;
            }
            m_closing = true;
        }
        return path_cmd_stop;
    }

private:
    // Well inside Clipper's exact range, far outside any device.
    static constexpr double kLimit = 1e15;

    // The closed subpaths of `source` with more than two finite points into
    // the first elements of `out` (whose other elements are spare room);
    // their number.
    template <class VS> std::size_t collect(VS& source, unsigned path_id, ClipperLib::Paths& out) const
    {
        source.rewind(path_id);
        std::size_t used = 0;
        bool open = false;
        bool bad = false;
        double x = 0, y = 0;
        auto flush = [&] {
            if (open && !bad && out[used].size() > 2)
                ++used;
            open = false;
            bad = false;
        };
        for (;;) {
            const unsigned cmd = source.vertex(&x, &y);
            if (is_stop(cmd))
                break;
            if (is_move_to(cmd))
                flush();
            if (is_vertex(cmd)) {
                if (!std::isfinite(x) || !std::isfinite(y)) {
                    bad = true;
                    continue;
                }
                if (!open) {
                    if (used == out.size())
                        out.emplace_back();
                    out[used].clear();
                    // Most subpaths are short: room for them at once.
                    if (out[used].capacity() == 0)
                        out[used].reserve(16);
                    open = true;
                }
                out[used].push_back(ClipperLib::IntPoint(to_int(x), to_int(y)));
            } else if (is_end_poly(cmd)) {
                flush();
            }
        }
        flush();
        return used;
    }

    ClipperLib::cInt to_int(double v) const
    {
        v *= m_scaling;
        if (v > kLimit)
            v = kLimit;
        if (v < -kLimit)
            v = -kLimit;
        return ClipperLib::cInt(std::llround(v));
    }

    ClipperLib::ClipType clip_type() const
    {
        switch (m_operation) {
        case clipper_or:
            return ClipperLib::ctUnion;
        case clipper_and:
            return ClipperLib::ctIntersection;
        case clipper_xor:
            return ClipperLib::ctXor;
        default:
            return ClipperLib::ctDifference;
        }
    }

    static ClipperLib::PolyFillType fill_type(clipper_PolyFillType t)
    {
        switch (t) {
        case clipper_non_zero:
            return ClipperLib::pftNonZero;
        case clipper_positive:
            return ClipperLib::pftPositive;
        case clipper_negative:
            return ClipperLib::pftNegative;
        default:
            return ClipperLib::pftEvenOdd;
        }
    }

    source_a_type* m_src_a;
    source_b_type* m_src_b;
    clipper_op_e m_operation;
    clipper_PolyFillType m_subjFillType;
    clipper_PolyFillType m_clipFillType;
    double m_scaling = 1.0;
    ClipperLib::Paths m_result;
    std::size_t m_polygon = 0;
    std::size_t m_vertex = 0;
    bool m_closing = false;
};

} // namespace agg
