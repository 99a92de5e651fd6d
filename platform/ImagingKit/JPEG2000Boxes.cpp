/*
 * Walks the length-and-type boxes of a JP2 or JPX file, both to gather what they say about the
 * image and to turn a JP2 file into a JPX one. Boxes checks the bounds and returns offsets, so the
 * same walk serves the top level, the inside of a superbox and an output buffer. ReadJP2Boxes
 * finds the header superbox and passes it to ReadHeaderBox, which fills one JP2Boxes; MakeJPXFile
 * copies boxes across and patches the colour box in the copy.
 */
#include "platform/ImagingKit/JPEG2000Boxes.h"

#include <cstring>

namespace Corvanta {
namespace Platform {
namespace ImagingKit {

namespace {

constexpr std::uint8_t kSignature[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};

std::uint32_t U32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// Packs four characters the way U32 reads a box type, so the two compare as numbers; t needs at
// least four characters.
std::uint32_t Tag(const char* t)
{
    return U32(reinterpret_cast<const std::uint8_t*>(t));
}

struct Box {
    std::uint32_t type;
    std::size_t start;   // of the box header
    std::size_t content; // of the contents
    std::size_t end;
};

// The boxes in [from, to), in order; a box reaching beyond `to` ends the list.
std::vector<Box> Boxes(const std::uint8_t* data, std::size_t from, std::size_t to)
{
    std::vector<Box> boxes;
    std::size_t pos = from;
    while (pos < to && to - pos >= 8) {
        std::uint64_t length = U32(data + pos);
        const std::uint32_t type = U32(data + pos + 4);
        std::size_t header = 8;
        // Length 1 means the real length is the 64 bits after the type, which makes the header 16
        // bytes; length 0 means the box runs to the end of the range.
        if (length == 1) {
            if (to - pos < 16)
                break;
            length = (std::uint64_t(U32(data + pos + 8)) << 32) | U32(data + pos + 12);
            header = 16;
        } else if (length == 0) {
            length = to - pos;
        }
        // A 64-bit length of 0 would stall the loop, and one beyond the range would give offsets
        // outside the data. The comparison comes before the length is narrowed to size_t.
        if (length < header || length > to - pos)
            break;
        boxes.push_back({type, pos, pos + header, pos + static_cast<std::size_t>(length)});
        pos += static_cast<std::size_t>(length);
    }
    return boxes;
}

void ReadHeaderBox(const std::uint8_t* data, const Box& superbox, JP2Boxes& out)
{
    bool haveColour = false;
    for (const Box& b : Boxes(data, superbox.content, superbox.end)) {
        const std::uint8_t* c = data + b.content;
        const std::size_t n = b.end - b.content;
        if (b.type == Tag("ihdr") && n >= 14) {
            out.height = U32(c);
            out.width = U32(c + 4);
            out.components = U16(c + 8);
        } else if (b.type == Tag("colr") && n >= 3 && !haveColour) {
            // The first colour box wins, even when its method is not one handled below.
            haveColour = true;
            out.method = c[0];
            if (out.method == 1 && n >= 7) {
                out.enumerated = U32(c + 3);
                // The six 32-bit Lab values follow seven bytes of fixed fields, hence 31 bytes in
                // all.
                if (out.enumerated == 14 && n >= 7 + 24) {
                    out.hasLabParams = true;
                    for (int i = 0; i < 6; ++i)
                        out.lab[i] = U32(c + 7 + 4 * i);
                }
            }
        } else if (b.type == Tag("pclr") && n >= 3) {
            const unsigned columns = c[2];
            if (n >= 3u + columns) {
                out.paletteEntries = U16(c);
                out.paletteDepths.assign(c + 3, c + 3 + columns);
            }
        } else if (b.type == Tag("cmap")) {
            for (std::size_t i = 0; i + 4 <= n; i += 4)
                out.mappings.push_back({U16(c + i), c[i + 2], c[i + 3]});
        } else if (b.type == Tag("cdef") && n >= 2) {
            const std::size_t count = U16(c);
            // The stored count is only an upper bound: with count 4 but n = 14, just the two
            // entries that fit are read.
            for (std::size_t i = 0; i < count && 2 + 6 * i + 6 <= n; ++i) {
                const std::uint8_t* e = c + 2 + 6 * i;
                out.channels.push_back({U16(e), U16(e + 2), U16(e + 4)});
            }
        }
    }
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

} // namespace

bool IsJP2File(const std::uint8_t* data, std::size_t size)
{
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool IsCodestream(const std::uint8_t* data, std::size_t size)
{
    return size >= 4 && data[0] == 0xFF && data[1] == 0x4F && data[2] == 0xFF && data[3] == 0x51;
}

JP2Boxes ReadJP2Boxes(const std::uint8_t* data, std::size_t size)
{
    JP2Boxes out;
    if (!IsJP2File(data, size))
        return out;
    for (const Box& b : Boxes(data, 0, size)) {
        if (b.type == Tag("jp2h")) {
            out.hasHeader = true;
            ReadHeaderBox(data, b, out);
            break;
        }
        if (b.type == Tag("jp2c"))
            break;
    }
    return out;
}

std::vector<std::uint8_t> MakeJPXFile(const std::vector<std::uint8_t>& jp2, unsigned components)
{
    std::vector<std::uint8_t> out;
    out.reserve(jp2.size() + 64);
    out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
    // File type: JPX brand, compatible with JPX, JP2 and the JPX baseline.
    Put32(out, 28);
    Put32(out, Tag("ftyp"));
    Put32(out, Tag("jpx "));
    Put32(out, 0);
    Put32(out, Tag("jpx "));
    Put32(out, Tag("jp2 "));
    Put32(out, Tag("jpxb"));
    // Reader requirements: one-byte masks; standard features 1 (no
    // extensions) and 5 (an unrestricted Part 1 codestream), both needed to
    // decode and to display; no vendor features.
    static const std::uint8_t rreq[] = {0, 0, 0, 21, 'r',  'r', 'e', 'q',  1, 0x80, 0x80,
                                        0, 2, 0, 1,  0x80, 0,   5,   0x80, 0, 0};
    out.insert(out.end(), rreq, rreq + sizeof rreq);
    for (const Box& b : Boxes(jp2.data(), 0, jp2.size())) {
        // Both were written anew above, so the old ones are left out.
        if (b.type == Tag("jP  ") || b.type == Tag("ftyp"))
            continue;
        const std::size_t at = out.size();
        out.insert(out.end(), jp2.begin() + b.start, jp2.begin() + b.end);
        if (b.type != Tag("jp2h") || components != 4)
            continue;
        // The copy is laid out like its source, so the header size b.content - b.start (8 or 16)
        // leads to the same contents in out. Nothing is inserted during this loop, so c stays
        // valid.
        for (const Box& h : Boxes(out.data(), at + (b.content - b.start), out.size())) {
            std::uint8_t* c = out.data() + h.content;
            if (h.type == Tag("colr") && h.end - h.content >= 7 && c[0] == 1 && U32(c + 3) == 0) {
                // Overwriting four bytes in place leaves the box lengths as they are.
                c[3] = 0;
                c[4] = 0;
                c[5] = 0;
                c[6] = 12; // CMYK
            }
        }
    }
    return out;
}

} // namespace ImagingKit
} // namespace Platform
} // namespace Corvanta
