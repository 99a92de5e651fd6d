/*
 * Writes an animated GIF frame by frame. GIFStart opens the file and returns the encoder state as
 * an opaque handle, GIFAdd appends a frame, and GIFEnd writes the trailer and frees the state. A
 * frame becomes palette indices, the caller's own or those QuantizeColors finds, and GIFPutLine
 * turns them into LZW codes. GIFCompressOutput packs the codes into bytes, GIFBufferedOutput
 * gathers these into sub-blocks, and Put writes them. The coder's state lives in the handle, so
 * calls on one handle must not overlap, and GIFStartFrameCoding has to reset it before a frame's
 * first row.
 */
#include "converter/Util/GIF.h"

#include "converter/Error.h"
#include "converter/Util/File.h"
#include "converter/Util/StringConv.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// CodeMask[n] has the low n bits set; GIFAdd inverts it to find index bits that do not fit the
// code size.
const unsigned char CodeMask[9] = {0x00, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};

// The application extension that makes viewers repeat the animation; bytes
// 16 and 17 are the repetition count, 0 = forever.
const unsigned char NetscapeExtBuf[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                          'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};

// A power of two, so that a mask wraps the probe, and twice the 4096 possible codes, so that a
// search always reaches an empty slot.
constexpr int kHashSize = 8192;
// No stored entry can equal this value: codes are added only below kMaxNextCode, so the low 12
// bits of an entry are never all ones.
constexpr std::uint32_t kHashEmpty = 0xFFFFFFFFu;
constexpr int kNoCode = 4097;   // no pixel of the frame read yet
constexpr int kMaxNextCode = 4095;

using GIFWriteFunc = std::size_t (*)(void*, const unsigned char*, std::size_t);

struct GIF {
    std::uint32_t screenWidth = 0;
    std::uint32_t screenHeight = 0;
    std::uint16_t imageLeft = 0;
    std::uint16_t imageTop = 0;
    std::uint16_t imageWidth = 0;
    std::uint16_t imageHeight = 0;

    int minCodeSize = 0;
    int clearCode = 0;
    int endCode = 0;
    int nextCode = 0;
    int codeWidth = 0;
    // Equals 1 << codeWidth, the first value that no longer fits the current width.
    int widthLimit = 0;
    int currentCode = kNoCode;
    std::uint32_t bitCount = 0;
    // Bits not yet written, the oldest lowest. At most 7 remain between codes, so a further 12-bit
    // code needs no more than 19 of the 32 bits.
    std::uint32_t accumulator = 0;
    std::uint64_t pixelsLeft = 0;

    GIFWriteFunc write = nullptr;
    void* userData = nullptr;
    // block[0] is the number of data bytes, at most 255, and the data follows it, just as a GIF
    // sub-block is stored.
    unsigned char block[256] = {};
    // LZW dictionary: key (previous code x 256 + pixel) in the upper 20
    // bits, code in the lower 12; all ones is empty.
    std::vector<std::uint32_t> hashTable;
    std::unique_ptr<File> file;
    // The file's path, for the errors of its writes.
    std::string path;
};

void Put(GIF& gif, const unsigned char* bytes, std::size_t length)
{
    // Cleared first so that a short write which sets no errno is reported as EIO and not with a
    // stale value.
    errno = 0;
    if (gif.write(gif.userData, bytes, length) != length)
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO, gif.path);
}

void PutU16(unsigned char* out, unsigned value)
{
    // GIF stores 16-bit numbers low byte first: 300 becomes 0x2C, 0x01.
    out[0] = static_cast<unsigned char>(value & 0xFF);
    out[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

void InitHashTable(GIF& gif)
{
    gif.hashTable.assign(kHashSize, kHashEmpty);
}

void GIFWriteScreenDesc(GIF& gif)
{
    unsigned char desc[7];
    PutU16(desc, gif.screenWidth);
    PutU16(desc + 2, gif.screenHeight);
    desc[4] = 0x70; // no global colour table, 8-bit colour resolution
    desc[5] = 0;
    desc[6] = 0;
    Put(gif, desc, sizeof desc);
}

void GIFWriteNetscapeAnimationExtension(GIF& gif)
{
    unsigned char ext[sizeof NetscapeExtBuf];
    std::copy(std::begin(NetscapeExtBuf), std::end(NetscapeExtBuf), ext);
    ext[16] = 0;
    Put(gif, ext, sizeof ext);
}

void GIFWriteGraphicsControlExtension(GIF& gif, unsigned short delay)
{
    // The packed byte 0x06 means disposal method 1, which leaves the frame in place, with the
    // user-input flag set and no transparent colour.
    unsigned char ext[8] = {0x21, 0xF9, 0x04, 0x06, 0, 0, 0, 0};
    PutU16(ext + 4, delay);
    Put(gif, ext, sizeof ext);
}

void GIFWriteImageDesc(GIF& gif, int tableBits)
{
    unsigned char desc[10];
    desc[0] = 0x2C;
    PutU16(desc + 1, gif.imageLeft);
    PutU16(desc + 3, gif.imageTop);
    PutU16(desc + 5, gif.imageWidth);
    PutU16(desc + 7, gif.imageHeight);
    // The top bit announces a local colour table and the low three bits hold its size in bits less
    // one: 16 colours have tableBits 4 and give 0x83.
    desc[9] = static_cast<unsigned char>(0x80 | ((tableBits - 1) & 7));
    Put(gif, desc, sizeof desc);
}

struct GIFColor {
    unsigned char red = 0, green = 0, blue = 0;
};

struct ColorMap {
    using Ptr = std::shared_ptr<ColorMap>;
    int colorCount = 0;
    int bitsPerPixel = 8;
    std::array<GIFColor, 256> colors{};
};

void GIFWriteColorTable(GIF& gif, const ColorMap& map, int tableBits)
{
    // The table is written at its full power of two. Five colours have tableBits 3, so 8 entries
    // or 24 bytes go out, and the unused ones stay black from the ColorMap defaults.
    const std::size_t entries = std::size_t(1) << tableBits;
    std::vector<unsigned char> table(entries * 3, 0);
    for (std::size_t i = 0; i < entries; ++i) {
        table[i * 3] = map.colors[i].red;
        table[i * 3 + 1] = map.colors[i].green;
        table[i * 3 + 2] = map.colors[i].blue;
    }
    Put(gif, table.data(), table.size());
}

// ---- Median-cut colour reduction ------------------------------------------

struct HistogramEntry {
    unsigned char rgb[3] = {0, 0, 0}; // 5-bit components
    int index = 0;
    std::uint32_t count = 0;
    // Sums of the real 8-bit components of the entry's pixels, so that each
    // palette colour is the mean of the colours it stands for.
    std::uint64_t sum[3] = {0, 0, 0};
};

// A part of the colour cube and the histogram entries inside it. min and width are on the 8-bit
// scale while the entries hold 5-bit components, hence the factor 8 when a box is cut.
struct Box {
    unsigned char min[3] = {0, 0, 0};
    unsigned char width[3] = {255, 255, 255};
    std::vector<int> entries; // histogram indices
    std::uint64_t count = 0;  // pixels of the entries
};

// Reduces `pixelCount` RGB pixels to at most 256 colours. Fills `indices`
// (one byte per pixel) and returns the colour map; `boxesUsed` receives the
// number of colours. The sort axis is a local of this call, so frames may be
// quantised on several threads at once.
ColorMap::Ptr QuantizeColors(const unsigned char* rgb, std::size_t pixelCount, unsigned char* indices,
                             int& boxesUsed)
{
    // One entry for each 15-bit colour, found from the top five bits of each component: (200, 100,
    // 50) gives 25, 12 and 6, which is entry 25 x 1024 + 12 x 32 + 6 = 25990.
    std::vector<HistogramEntry> histogram(32768);
    for (int i = 0; i < 32768; ++i) {
        histogram[i].rgb[0] = static_cast<unsigned char>((i >> 10) & 0x1F);
        histogram[i].rgb[1] = static_cast<unsigned char>((i >> 5) & 0x1F);
        histogram[i].rgb[2] = static_cast<unsigned char>(i & 0x1F);
    }
    for (std::size_t p = 0; p < pixelCount; ++p) {
        const unsigned char* px = rgb + p * 3;
        HistogramEntry& e = histogram[((px[0] >> 3) << 10) | ((px[1] >> 3) << 5) | (px[2] >> 3)];
        ++e.count;
        e.sum[0] += px[0];
        e.sum[1] += px[1];
        e.sum[2] += px[2];
    }

    std::vector<Box> boxes;
    boxes.reserve(256);
    boxes.emplace_back();
    for (int i = 0; i < 32768; ++i)
        if (histogram[i].count)
            boxes[0].entries.push_back(i);
    boxes[0].count = pixelCount;

    // Each round splits the box with the widest side among those with at least two entries. It
    // ends at 256 boxes or when no box can be split, so an image with up to 256 distinct 15-bit
    // colours keeps a palette entry for each.
    while (boxes.size() < 256) {
        int chosen = -1;
        int axis = 0;
        // Starts below 0 so that a box whose widths are all 0 can still be chosen when it holds
        // several entries.
        int largest = -1;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].entries.size() < 2)
                continue;
            for (int a = 0; a < 3; ++a) {
                if (boxes[b].width[a] > largest) {
                    largest = boxes[b].width[a];
                    chosen = static_cast<int>(b);
                    axis = a;
                }
            }
        }
        if (chosen < 0)
            break;

        Box& box = boxes[static_cast<std::size_t>(chosen)];
        std::vector<int>& list = box.entries;
        // Stable, so that entries with equal components keep their order and the split does not
        // depend on how the library sorts.
        std::stable_sort(list.begin(), list.end(), [&histogram, axis](int l, int r) {
            return histogram[l].rgb[axis] < histogram[r].rgb[axis];
        });

        // Walk to the median of the pixel count; at least one entry stays
        // and at least one moves.
        std::uint64_t kept = histogram[list[0]].count;
        std::size_t taken = 1;
        // With counts 5, 3, 4 and 8 the budget starts at 10 - 5 = 5. The second entry lowers it to
        // 2 and stays, the third would make it -2, so two entries with 8 pixels stay and two with
        // 12 move.
        std::int64_t budget = static_cast<std::int64_t>(box.count / 2) - histogram[list[0]].count;
        while (taken < list.size()) {
            budget -= histogram[list[taken]].count;
            if (budget < 0 || taken + 1 >= list.size())
                break;
            kept += histogram[list[taken]].count;
            ++taken;
        }

        Box moved;
        moved.entries.assign(list.begin() + static_cast<std::ptrdiff_t>(taken), list.end());
        list.resize(taken);
        // Each box counts the pixels of its own entries.
        moved.count = box.count - kept;
        box.count = kept;

        std::copy(std::begin(box.min), std::end(box.min), moved.min);
        std::copy(std::begin(box.width), std::end(box.width), moved.width);
        // Both limits are read after the resize, so list.back() is the last entry that stayed. If
        // its component is 12 and that of the first moved entry is 15, a side from 0 to 255
        // becomes 0 to 96 and 120 to 255.
        const unsigned char low = static_cast<unsigned char>(histogram[moved.entries.front()].rgb[axis] * 8);
        const unsigned char high = static_cast<unsigned char>(histogram[list.back()].rgb[axis] * 8);
        moved.min[axis] = low;
        moved.width[axis] = static_cast<unsigned char>(box.min[axis] + box.width[axis] - low);
        box.width[axis] = static_cast<unsigned char>(high - box.min[axis]);
        boxes.push_back(std::move(moved));
    }

    auto map = std::make_shared<ColorMap>();
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const Box& box = boxes[k];
        // Guards the divisions below. A call with no pixels ends here too, because its single box
        // has no entries.
        if (box.entries.empty() || box.count == 0)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        std::uint64_t sum[3] = {0, 0, 0};
        for (int i : box.entries) {
            histogram[i].index = static_cast<int>(k);
            for (int c = 0; c < 3; ++c)
                sum[c] += histogram[i].sum[c];
        }
        GIFColor& color = map->colors[k];
        // Adding half the count rounds the mean to the nearest value: a sum of 11 over 4 pixels
        // gives (11 + 2) / 4 = 3.
        color.red = static_cast<unsigned char>((sum[0] + box.count / 2) / box.count);
        color.green = static_cast<unsigned char>((sum[1] + box.count / 2) / box.count);
        color.blue = static_cast<unsigned char>((sum[2] + box.count / 2) / box.count);
    }
    for (std::size_t p = 0; p < pixelCount; ++p) {
        const unsigned char* px = rgb + p * 3;
        indices[p] = static_cast<unsigned char>(
            histogram[((px[0] >> 3) << 10) | ((px[1] >> 3) << 5) | (px[2] >> 3)].index);
    }
    boxesUsed = static_cast<int>(boxes.size());
    map->colorCount = boxesUsed;
    return map;
}

// ---- LZW --------------------------------------------------------------------

void GIFBufferedOutput(GIF& gif, unsigned char byte)
{
    // A full block is written only when another byte arrives. The last block of a frame is
    // therefore never empty at the flush, and GIFFlushBlock gets to write the terminator.
    if (gif.block[0] == 255) {
        Put(gif, gif.block, 256);
        gif.block[0] = 0;
    }
    gif.block[++gif.block[0]] = byte;
}

void GIFFlushBlock(GIF& gif)
{
    if (gif.block[0] == 0)
        return;
    // The extra byte is the length itself. The zero written afterwards is an empty sub-block,
    // which ends the image data.
    Put(gif, gif.block, gif.block[0] + 1u);
    gif.block[0] = 0;
    const unsigned char terminator = 0;
    Put(gif, &terminator, 1);
}

void GIFCompressOutput(GIF& gif, int code)
{
    // New codes go above the waiting bits: at width 3, code 4 followed by code 1 gives 4 | (1 <<
    // 3) = 12 in six bits.
    gif.accumulator |= static_cast<std::uint32_t>(code) << gif.bitCount;
    gif.bitCount += static_cast<std::uint32_t>(gif.codeWidth);
    while (gif.bitCount >= 8) {
        GIFBufferedOutput(gif, static_cast<unsigned char>(gif.accumulator & 0xFF));
        gif.accumulator >>= 8;
        gif.bitCount -= 8;
    }
    // A decoder adds each entry one code later than this coder does, so the width is tested before
    // the caller adds its entry. With minCodeSize 2, nextCode starts at 6 and the limit is 8:
    // three codes after the clear code take 3 bits, the fourth takes 4.
    if (gif.nextCode >= gif.widthLimit && code < 4096) {
        ++gif.codeWidth;
        gif.widthLimit = 1 << gif.codeWidth;
    }
}

void GIFFlushBits(GIF& gif)
{
    // A last partial byte goes out with zeros in its upper bits.
    while (gif.bitCount > 0) {
        GIFBufferedOutput(gif, static_cast<unsigned char>(gif.accumulator & 0xFF));
        gif.accumulator >>= 8;
        gif.bitCount = gif.bitCount > 8 ? gif.bitCount - 8 : 0;
    }
    gif.accumulator = 0;
    gif.bitCount = 0;
    GIFFlushBlock(gif);
}

void GIFStartFrameCoding(GIF& gif, int tableBits)
{
    // GIF has no LZW code size below 2, so a two-colour frame is coded with size 2 although its
    // table needs one bit.
    gif.minCodeSize = std::max(2, tableBits);
    gif.clearCode = 1 << gif.minCodeSize;
    gif.endCode = gif.clearCode + 1;
    gif.nextCode = gif.endCode + 1;
    gif.codeWidth = gif.minCodeSize + 1;
    gif.widthLimit = 1 << gif.codeWidth;
    gif.currentCode = kNoCode;
    gif.accumulator = 0;
    gif.bitCount = 0;
    gif.pixelsLeft = std::uint64_t(gif.imageWidth) * gif.imageHeight;
    gif.block[0] = 0;
    std::fill(gif.hashTable.begin(), gif.hashTable.end(), kHashEmpty);
    // Comes after the resets because it is written at the new codeWidth; a decoder expects it as
    // the first code.
    GIFCompressOutput(gif, gif.clearCode);
}

// Greedy LZW: currentCode stands for the longest known string read so far and carries over between
// rows. A pixel that extends it to an unknown string causes the code to be written and starts a
// new string. With minCodeSize 2, the pixels 1, 1, 1 give clear code 4, then 1 (adding entry 6 for
// "1, 1"), then 6 and end code 5.
void GIFPutLine(GIF& gif, const unsigned char* line, std::size_t length)
{
    gif.pixelsLeft -= length;
    std::size_t i = 0;
    if (gif.currentCode == kNoCode && length > 0)
        gif.currentCode = line[i++];
    for (; i < length; ++i) {
        const unsigned pixel = line[i];
        const std::uint32_t key = (static_cast<std::uint32_t>(gif.currentCode) << 8) | pixel;
        // Folds the upper key bits into the slot number: code 300 and pixel 7 make key 76807,
        // which is XORed with 18 and masked to slot 3093. Collisions move on to the next slot.
        unsigned h = (key ^ (key >> 12)) & (kHashSize - 1);
        bool found = false;
        while (gif.hashTable[h] != kHashEmpty) {
            if ((gif.hashTable[h] >> 12) == key) {
                gif.currentCode = static_cast<int>(gif.hashTable[h] & 0x0FFF);
                found = true;
                break;
            }
            h = (h + 1) & (kHashSize - 1);
        }
        if (found)
            continue;
        GIFCompressOutput(gif, gif.currentCode);
        if (gif.nextCode < kMaxNextCode) {
            // The search stopped at h because that slot is empty, so the new string can go there
            // directly.
            gif.hashTable[h] = (key << 12) | static_cast<std::uint32_t>(gif.nextCode & 0x0FFF);
            ++gif.nextCode;
        } else {
            // The clear code must go out at the old width, since a decoder resets only after
            // reading it. No pixel is lost, as the current one starts the next string below.
            GIFCompressOutput(gif, gif.clearCode);
            gif.nextCode = gif.endCode + 1;
            gif.codeWidth = gif.minCodeSize + 1;
            gif.widthLimit = 1 << gif.codeWidth;
            std::fill(gif.hashTable.begin(), gif.hashTable.end(), kHashEmpty);
        }
        gif.currentCode = static_cast<int>(pixel);
    }
    // The last string is still pending when the pixels run out, so its code goes out before the
    // end code. The rows must add up to exactly imageWidth x imageHeight for this to happen.
    if (gif.pixelsLeft == 0) {
        GIFCompressOutput(gif, gif.currentCode);
        GIFCompressOutput(gif, gif.endCode);
        GIFFlushBits(gif);
    }
}

int TableBitsFor(unsigned count)
{
    // Starts at 1 because the smallest GIF colour table has two entries: counts 1 and 2 give 1, 5
    // gives 3 and 256 gives 8.
    int b = 1;
    while ((1u << b) < count)
        ++b;
    return b;
}

} // namespace

std::size_t GIFFileWriter(void* userData, const unsigned char* bytes, std::size_t length)
{
    if (!userData)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (length == 0)
        return 0;
    return std::fwrite(bytes, 1, length, static_cast<FILE*>(userData));
}

void* GIFStart(const std::wstring& path, unsigned short height, unsigned short width, bool loop)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::unique_ptr<GIF> gif;
    try {
        gif.reset(new GIF);
        InitHashTable(*gif);
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
    gif->screenWidth = width;
    gif->screenHeight = height;
    gif->file.reset(new File(path, true, false, true, true));
    gif->path = ToU8(path);
    FILE* stream = gif->file->GetHandle();
    // Has to come before the first write, as setvbuf is only valid on a stream that has not been
    // used yet.
    std::setvbuf(stream, nullptr, _IOFBF, 16384);
    gif->write = &GIFFileWriter;
    gif->userData = stream;

    static const unsigned char kHeader[6] = {'G', 'I', 'F', '8', '9', 'a'};
    Put(*gif, kHeader, sizeof kHeader);
    GIFWriteScreenDesc(*gif);
    if (loop)
        GIFWriteNetscapeAnimationExtension(*gif);
    // Ownership passes to the caller only here; an exception before this point frees the state
    // and, with its File object, removes the unfinished file.
    return gif.release();
}

void GIFAdd(void* handle, const unsigned char* pixels, unsigned short height, unsigned short width,
            unsigned char bitsPerPixel, const unsigned long* palette, unsigned int paletteCount,
            unsigned short delay)
{
    if (!handle || !pixels)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    GIF& gif = *static_cast<GIF*>(handle);
    if (width == 0 || height == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::size_t pixelCount = std::size_t(width) * height;

    ColorMap::Ptr map;
    int tableBits = 0;
    std::vector<unsigned char> quantised;
    const unsigned char* indices = pixels;
    try {
        if (bitsPerPixel == 1 || bitsPerPixel == 8) {
            if (!palette || paletteCount == 0 || paletteCount > 256)
                throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, paletteCount);
            tableBits = TableBitsFor(paletteCount);
            map = std::make_shared<ColorMap>();
            map->colorCount = 1 << tableBits;
            map->bitsPerPixel = tableBits;
            for (unsigned i = 0; i < paletteCount; ++i) {
                map->colors[i].red = static_cast<unsigned char>((palette[i] >> 16) & 0xFF);
                map->colors[i].green = static_cast<unsigned char>((palette[i] >> 8) & 0xFF);
                map->colors[i].blue = static_cast<unsigned char>(palette[i] & 0xFF);
            }
        } else if (bitsPerPixel == 24) {
            // Caught separately so that the error carries the pixel count; other failed
            // allocations reach the outer handler, which reports none.
            try {
                quantised.resize(pixelCount);
            } catch (const std::bad_alloc&) {
                throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(pixelCount));
            }
            int colours = 0;
            map = QuantizeColors(pixels, pixelCount, quantised.data(), colours);
            tableBits = TableBitsFor(static_cast<unsigned>(colours));
            map->colorCount = 1 << tableBits;
            map->bitsPerPixel = tableBits;
            indices = quantised.data();
        } else {
            throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, bitsPerPixel);
        }
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }

    // Every index must fit the code size; checked before anything of the
    // frame is written, so that a refused frame leaves the file as it was.
    const int minCodeSize = std::max(2, tableBits);
    // With 5 palette entries minCodeSize is 3 and outside is 0xF8, so index 8 is refused. An index
    // from 5 to 7 passes and shows as black.
    const unsigned char outside = static_cast<unsigned char>(~CodeMask[minCodeSize]);
    for (std::size_t i = 0; i < pixelCount; ++i)
        if (indices[i] & outside)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, indices[i] & outside);

    gif.imageLeft = 0;
    gif.imageTop = 0;
    gif.imageWidth = width;
    gif.imageHeight = height;
    // The order is fixed by the format: the control extension applies to the image that follows
    // it, and the colour table and the code size stand between the descriptor and the coded data.
    GIFWriteGraphicsControlExtension(gif, delay);
    GIFWriteImageDesc(gif, tableBits);
    GIFWriteColorTable(gif, *map, tableBits);
    const unsigned char codeSizeByte = static_cast<unsigned char>(minCodeSize);
    Put(gif, &codeSizeByte, 1);
    GIFStartFrameCoding(gif, tableBits);
    // These rows supply exactly the number of pixels set in GIFStartFrameCoding, so the last one
    // also writes the end code and flushes the data.
    for (unsigned row = 0; row < height; ++row)
        GIFPutLine(gif, indices + std::size_t(row) * width, width);
}

void GIFEnd(void* handle)
{
    if (!handle)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The state is freed on every path; a file left unfinished is removed
    // with its File object.
    std::unique_ptr<GIF> gif(static_cast<GIF*>(handle));
    const unsigned char trailer = 0x3B;
    Put(*gif, &trailer, 1);
    // An explicit close keeps the file and lets a failure to write the buffered rest reach the
    // caller.
    gif->file->Close();
}

} // namespace VUD
} // namespace Corvanta
