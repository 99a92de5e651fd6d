#pragma once
// Outline storage in AGG's serialized integer path format: one 8-byte vertex
// after the other, x then y as signed 32-bit integers holding the coordinate
// in 26.6 fixed point shifted left by one bit, the freed low bits carrying the
// command (2 * low bit of y + low bit of x: 0 move-to, 1 line-to, 2 quadratic
// point, 3 cubic point). AGG's serialized_integer_path_adaptor<int32, 6> reads
// it back.
//
// AGG's own path_storage_integer builds the same bytes by shifting signed
// values left, which is undefined for the negative coordinates every glyph
// has; this one does the shift on unsigned values.

#include <agg_array.h>
#include <agg_basics.h>

#include <cstring>

namespace agg {

class path_storage_int32 {
public:
    typedef int32 value_type;
    enum coord_scale_e { coord_shift = 6, coord_scale = 1 << coord_shift };
    enum path_cmd { cmd_move_to = 0, cmd_line_to = 1, cmd_curve3 = 2, cmd_curve4 = 3 };

    struct vertex_type {
        int32 x;
        int32 y;
    };

    void remove_all() { m_storage.remove_all(); }

    void move_to(int32 x, int32 y) { add(x, y, cmd_move_to); }
    void line_to(int32 x, int32 y) { add(x, y, cmd_line_to); }
    void curve3(int32 x_ctrl, int32 y_ctrl, int32 x_to, int32 y_to)
    {
        add(x_ctrl, y_ctrl, cmd_curve3);
        add(x_to, y_to, cmd_curve3);
    }
    void curve4(int32 x_ctrl1, int32 y_ctrl1, int32 x_ctrl2, int32 y_ctrl2, int32 x_to, int32 y_to)
    {
        add(x_ctrl1, y_ctrl1, cmd_curve4);
        add(x_ctrl2, y_ctrl2, cmd_curve4);
        add(x_to, y_to, cmd_curve4);
    }
    // Contours are closed by the reader at every move-to and at the end.
    void close_polygon() {}

    unsigned size() const { return m_storage.size(); }
    unsigned byte_size() const { return m_storage.size() * unsigned(sizeof(vertex_type)); }

    // The coordinate of vertex `idx` in 26.6 units (command bits removed).
    int32 x26p6(unsigned idx) const { return m_storage[idx].x >> 1; }
    int32 y26p6(unsigned idx) const { return m_storage[idx].y >> 1; }

    void serialize(int8u* ptr) const
    {
        for (unsigned i = 0; i < m_storage.size(); ++i) {
            std::memcpy(ptr, &m_storage[i], sizeof(vertex_type));
            ptr += sizeof(vertex_type);
        }
    }

private:
    void add(int32 x, int32 y, unsigned cmd)
    {
        vertex_type v;
        v.x = int32((int32u(x) << 1) | (cmd & 1));
        v.y = int32((int32u(y) << 1) | (cmd >> 1));
        m_storage.add(v);
    }

    pod_bvector<vertex_type, 6> m_storage;
};

} // namespace agg
