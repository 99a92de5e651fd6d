/*
 * Read walks the bytes once with a single cursor: signature and screen block, then extensions and
 * images until the trailer byte. Control data found before an image waits in a pending frame and
 * moves into the next image. That image's sub-blocks are joined into one buffer, which DecodeLZW
 * turns into palette indices. Damage shows up in flags: a structural break leaves valid false,
 * while a bad code stream only leaves that frame's decoded flag false.
 */
#pragma once
// A small GIF reader for the tests, written from the GIF89a format alone so
// that it checks the encoder independently: frames with their colour tables,
// decoded indices, delays and the raw layout facts the tests look at.

#include <cstdint>
#include <string>
#include <vector>

namespace GifTest {

struct Frame {
    unsigned width = 0, height = 0;
    unsigned char flags = 0;
    unsigned minCodeSize = 0;
    unsigned delay = 0;
    unsigned char controlFlags = 0;
    std::vector<unsigned char> table;   // RGB triples
    std::vector<unsigned char> indices; // one per pixel
    std::vector<unsigned> blockLengths;
    bool decoded = false;
};

struct File {
    bool valid = false;
    unsigned screenWidth = 0, screenHeight = 0;
    unsigned char screenFlags = 0;
    bool loops = false;
    bool trailer = false;
    std::size_t headerBytes = 0; // bytes before the first frame
    std::vector<Frame> frames;
};

// Returns true only if the end code is reached and exactly `pixels` indices come out; on failure
// `out` keeps what was decoded so far. Indices are appended, so the caller passes an empty vector.
inline bool DecodeLZW(const std::vector<unsigned char>& data, unsigned minCode, std::size_t pixels,
                      std::vector<unsigned char>& out)
{
    const unsigned clear = 1u << minCode, end = clear + 1;
    std::vector<std::vector<unsigned char>> dict;
    auto reset = [&]() {
        // The clear and end codes get empty slots, so the first learned string lands on end + 1:
        // code 6 when minCode is 2.
        dict.assign(end + 1, {});
        for (unsigned i = 0; i < clear; ++i)
            dict[i] = {static_cast<unsigned char>(i)};
    };
    reset();
    unsigned width = minCode + 1;
    std::size_t bitPos = 0;
    int prev = -1;
    for (;;) {
        if (bitPos + width > data.size() * 8)
            return false;
        unsigned code = 0;
        for (unsigned b = 0; b < width; ++b, ++bitPos)
            code |= ((data[bitPos / 8] >> (bitPos % 8)) & 1u) << b;
        if (code == clear) {
            reset();
            width = minCode + 1;
            prev = -1;
            continue;
        }
        if (code == end)
            break;
        std::vector<unsigned char> entry;
        if (prev < 0) {
            if (code >= clear)
                return false;
            entry = dict[code];
        } else {
            if (code < dict.size() && code != clear && code != end) {
                entry = dict[code];
                auto added = dict[prev];
                added.push_back(entry[0]);
                dict.push_back(added);
            } else if (code == dict.size()) {
                // The code names the string being built right now, which can only be the previous
                // string plus its own first index. With minCode 2, the codes 3, 6 after a clear
                // give {3} and then {3, 3}.
                entry = dict[prev];
                entry.push_back(dict[prev][0]);
                dict.push_back(entry);
            } else {
                return false;
            }
            // The next code may equal dict.size(), so it must fit the new width: at 8 entries,
            // code 8 needs 4 bits, not 3. Width stops at 12 bits even if the dictionary keeps
            // growing.
            if (dict.size() == (1u << width) && width < 12)
                ++width;
        }
        out.insert(out.end(), entry.begin(), entry.end());
        prev = static_cast<int>(code);
    }
    return out.size() == pixels;
}

inline File Read(const std::vector<unsigned char>& b)
{
    File f;
    std::size_t p = 0;
    auto need = [&](std::size_t n) { return p + n <= b.size(); };
    auto u16 = [&](std::size_t at) { return unsigned(b[at]) | (unsigned(b[at + 1]) << 8); };
    if (!need(13) || std::string(b.begin(), b.begin() + 6) != "GIF89a")
        return f;
    f.screenWidth = u16(6);
    f.screenHeight = u16(8);
    f.screenFlags = b[10];
    p = 13;
    if (f.screenFlags & 0x80)
        p += 3u << ((f.screenFlags & 7) + 1);
    Frame pending;
    bool firstFrame = true;
    while (need(1)) {
        const unsigned char tag = b[p++];
        if (tag == 0x3B) {
            f.trailer = true;
            break;
        }
        if (tag == 0x21) {
            if (!need(1))
                return f;
            const unsigned char label = b[p++];
            // The cursor is past the tag and label, so the extension starts two bytes back. The
            // field stays 0 when no such extension precedes the first image.
            if (firstFrame && label == 0xF9)
                f.headerBytes = p - 2;
            if (label == 0xF9 && need(6)) {
                pending.controlFlags = b[p + 1];
                pending.delay = u16(p + 2);
            }
            if (label == 0xFF && need(12) && std::string(b.begin() + p + 1, b.begin() + p + 12) == "NETSCAPE2.0")
                f.loops = true;
            while (need(1) && b[p] != 0)
                p += 1 + b[p];
            // Steps over the zero terminator. On truncated data the cursor ends past the buffer,
            // need fails and the loop ends without a trailer.
            ++p;
            continue;
        }
        if (tag != 0x2C || !need(10))
            return f;
        firstFrame = false;
        Frame fr = pending;
        pending = Frame();
        fr.width = u16(p + 4);
        fr.height = u16(p + 6);
        fr.flags = b[p + 8];
        p += 9;
        if (fr.flags & 0x80) {
            // Three bytes per entry: flags 0x82 gives 3 << 3 = 24 bytes, eight colours.
            const std::size_t n = 3u << ((fr.flags & 7) + 1);
            if (!need(n))
                return f;
            fr.table.assign(b.begin() + p, b.begin() + p + n);
            p += n;
        }
        if (!need(1))
            return f;
        fr.minCodeSize = b[p++];
        std::vector<unsigned char> data;
        while (need(1) && b[p] != 0) {
            const unsigned len = b[p];
            if (!need(1 + len))
                return f;
            fr.blockLengths.push_back(len);
            data.insert(data.end(), b.begin() + p + 1, b.begin() + p + 1 + len);
            p += 1 + len;
        }
        ++p;
        fr.decoded = DecodeLZW(data, fr.minCodeSize, std::size_t(fr.width) * fr.height, fr.indices);
        f.frames.push_back(std::move(fr));
    }
    f.valid = f.trailer;
    return f;
}

} // namespace GifTest
