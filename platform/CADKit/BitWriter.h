#pragma once
// The bit-coded values of a DWG R2000 file: bits are written most
// significant first within each byte, raw multi-byte values little-endian.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Corvanta {
namespace Platform {
namespace CADKit {

// CRC-16 (polynomial 0xA001, reflected) over `size` bytes, starting from
// `seed`, as the DWG sections and objects carry it.
std::uint16_t CRC16(const std::uint8_t* bytes, std::size_t size, std::uint16_t seed);

class BitWriter {
public:
    std::size_t BitCount() const { return m_bits; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    void B(bool bit)
    {
        if (m_bits % 8 == 0)
            m_bytes.push_back(0);
        if (bit)
            m_bytes.back() |= static_cast<std::uint8_t>(0x80u >> (m_bits % 8));
        ++m_bits;
    }
    void Bits(std::uint64_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            B((value >> i) & 1u);
    }
    void BB(unsigned v) { Bits(v & 3u, 2); }
    void RC(std::uint8_t v) { Bits(v, 8); }
    void RS(std::uint16_t v)
    {
        RC(static_cast<std::uint8_t>(v));
        RC(static_cast<std::uint8_t>(v >> 8));
    }
    void RL(std::uint32_t v)
    {
        RS(static_cast<std::uint16_t>(v));
        RS(static_cast<std::uint16_t>(v >> 16));
    }
    void RD(double v)
    {
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        RL(static_cast<std::uint32_t>(u));
        RL(static_cast<std::uint32_t>(u >> 32));
    }
    void RD2(double x, double y)
    {
        RD(x);
        RD(y);
    }
    void BS(int v)
    {
        if (v == 0) {
            BB(2);
        } else if (v == 256) {
            BB(3);
        } else if (v > 0 && v < 256) {
            BB(1);
            RC(static_cast<std::uint8_t>(v));
        } else {
            BB(0);
            RS(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
    }
    void BL(std::int64_t v)
    {
        if (v == 0) {
            BB(2);
        } else if (v > 0 && v < 256) {
            BB(1);
            RC(static_cast<std::uint8_t>(v));
        } else {
            BB(0);
            RL(static_cast<std::uint32_t>(v));
        }
    }
    void BD(double v)
    {
        if (v == 0.0 && !std::signbit(v)) {
            BB(2);
        } else if (v == 1.0) {
            BB(1);
        } else {
            BB(0);
            RD(v);
        }
    }
    void BD2(double x, double y)
    {
        BD(x);
        BD(y);
    }
    void BD3(double x, double y, double z)
    {
        BD(x);
        BD(y);
        BD(z);
    }
    // A double with a default: unchanged, or given whole.
    void DD(double v, double def)
    {
        if (std::memcmp(&v, &def, sizeof v) == 0) {
            BB(0);
        } else {
            BB(3);
            RD(v);
        }
    }
    // Extrusion and thickness of R2000: one bit for the usual value.
    void BE(double x, double y, double z)
    {
        if (x == 0.0 && y == 0.0 && z == 1.0) {
            B(true);
        } else {
            B(false);
            BD3(x, y, z);
        }
    }
    void BT(double v)
    {
        if (v == 0.0) {
            B(true);
        } else {
            B(false);
            BD(v);
        }
    }
    // A handle reference: code, byte count, the handle's bytes most
    // significant first.
    void H(unsigned code, std::uint64_t handle)
    {
        int count = 0;
        for (std::uint64_t h = handle; h; h >>= 8)
            ++count;
        RC(static_cast<std::uint8_t>((code & 15u) << 4 | static_cast<unsigned>(count)));
        for (int i = count - 1; i >= 0; --i)
            RC(static_cast<std::uint8_t>(handle >> (8 * i)));
    }
    // Text of R2000: its length as a bit short, then its bytes and a
    // terminating zero, which the length counts. An empty text is length 0.
    void T(const std::string& text)
    {
        if (text.empty()) {
            BS(0);
            return;
        }
        BS(static_cast<int>(text.size() + 1));
        for (const char c : text)
            RC(static_cast<std::uint8_t>(c));
        RC(0);
    }
    // Overwrites the 32 bits at bit position `at` with a raw long.
    void PatchRL(std::size_t at, std::uint32_t v)
    {
        for (int byte = 0; byte < 4; ++byte)
            for (int bit = 0; bit < 8; ++bit) {
                const std::size_t pos = at + static_cast<std::size_t>(byte * 8 + bit);
                const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (pos % 8));
                if ((v >> (byte * 8 + 7 - bit)) & 1u)
                    m_bytes[pos / 8] |= mask;
                else
                    m_bytes[pos / 8] &= static_cast<std::uint8_t>(~mask);
            }
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_bits = 0;
};

} // namespace CADKit
} // namespace Platform
} // namespace Corvanta
