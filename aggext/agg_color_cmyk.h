#pragma once
// CMYK colour with 8-bit channels and an opacity, in the manner of AGG's
// colour types. 0 means no ink, 255 full ink.

#include <agg_basics.h>

namespace agg {

// Byte offsets of the channels in a CMYK pixel.
struct order_cmyk {
    enum cmyk_e { C = 0, M = 1, Y = 2, K = 3, N = 4 };
};

struct cmyka8 {
    typedef int8u value_type;
    typedef int32u calc_type;
    typedef int32 long_type;
    enum base_scale_e { base_shift = 8, base_scale = 1 << base_shift, base_mask = base_scale - 1 };

    value_type c;
    value_type m;
    value_type y;
    value_type k;
    value_type a; // opacity, 255 opaque

    cmyka8() : c(0), m(0), y(0), k(0), a(0) {}
    cmyka8(unsigned c_, unsigned m_, unsigned y_, unsigned k_, unsigned a_ = base_mask)
        : c(value_type(c_)), m(value_type(m_)), y(value_type(y_)), k(value_type(k_)), a(value_type(a_))
    {
    }

    bool is_transparent() const { return a == 0; }
    bool is_opaque() const { return a == base_mask; }

    static cmyka8 no_color() { return cmyka8(0, 0, 0, 0, 0); }
};

} // namespace agg
