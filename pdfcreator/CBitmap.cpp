/*
 * Decodes an uncompressed BMP file into RGB rows from the top down. Load reads the file header and
 * the info header into the members, checks them against the file's length, then fetches the colour
 * table and converts one row at a time. Until the "BM" signature is found, a failure returns
 * false; after that, damage is thrown as an error. The members keep what was read even when Load
 * throws, so the size getters then describe a refused image.
 */
#include "pdfcreator/CBitmap.h"

#include "pdfcreator/ImageReaders.h"
#include "pdfcreator/Util/Path.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace Corvanta {
namespace PCR {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderMinSize = 40;

std::uint16_t U16(const unsigned char* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

// Puts the bytes together lowest first, whatever the machine's own byte order. Each byte is
// widened before its shift, since a high byte moved up by 24 bits would not fit a signed int. The
// bytes 36 04 00 00 (hex) give 0x436, which is 1078.
std::uint32_t U32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadAt(std::FILE* file, std::uint64_t offset, void* buffer, std::size_t length)
{
    // fseek takes a long, so a larger offset is refused before the cast could change it.
    if (offset > std::uint64_t(std::numeric_limits<long>::max()) || std::fseek(file, long(offset), SEEK_SET) != 0)
        return false;
    return std::fread(buffer, 1, length, file) == length;
}

[[noreturn]] void Damaged(const char* function, unsigned line, const char* what)
{
    throw Error(ERR_FILE_WRONG_FORMAT, function, line, what);
}

} // namespace

std::uint32_t CBitmap::GetWidth() const
{
    // Negated as unsigned, which is defined for every value: -5 gives 5, and -2147483648 gives
    // 2147483648, which a signed negation could not hold.
    return m_infoHeader.width < 0 ? std::uint32_t(0) - std::uint32_t(m_infoHeader.width)
                                  : std::uint32_t(m_infoHeader.width);
}

std::uint32_t CBitmap::GetHeight() const
{
    return m_infoHeader.height < 0 ? std::uint32_t(0) - std::uint32_t(m_infoHeader.height)
                                   : std::uint32_t(m_infoHeader.height);
}

bool CBitmap::Load(const std::wstring& path, std::string& pixels)
{
    pixels.clear();
    std::unique_ptr<std::FILE, FileCloser> file(FileOpen(path, L"rb"));
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(file.get());
    if (end < 0)
        return false;
    const std::uint64_t fileSize = std::uint64_t(end);

    unsigned char head[kFileHeaderSize + kInfoHeaderMinSize];
    if (fileSize < kFileHeaderSize || !ReadAt(file.get(), 0, head, kFileHeaderSize))
        return false;
    m_fileHeader.type = U16(head);
    if (head[0] != 'B' || head[1] != 'M')
        return false;
    m_fileHeader.size = U32(head + 2);
    m_fileHeader.reserved1 = U16(head + 6);
    m_fileHeader.reserved2 = U16(head + 8);
    m_fileHeader.offBits = U32(head + 10);

    // A file with the signature but fewer than 54 bytes ends here.
    if (!ReadAt(file.get(), kFileHeaderSize, head + kFileHeaderSize, kInfoHeaderMinSize))
        Damaged(CORVANTA_HERE, "Bitmap header cut short");
    const unsigned char* info = head + kFileHeaderSize;
    m_infoHeader.size = U32(info);
    m_infoHeader.width = std::int32_t(U32(info + 4));
    m_infoHeader.height = std::int32_t(U32(info + 8));
    m_infoHeader.planes = U16(info + 12);
    m_infoHeader.bitCount = U16(info + 14);
    m_infoHeader.compression = U32(info + 16);
    m_infoHeader.sizeImage = U32(info + 20);
    m_infoHeader.xPelsPerMeter = std::int32_t(U32(info + 24));
    m_infoHeader.yPelsPerMeter = std::int32_t(U32(info + 28));
    m_infoHeader.clrUsed = U32(info + 32);
    m_infoHeader.clrImportant = U32(info + 36);

    // Added in 64 bits, so a huge header size cannot wrap around and pass as small.
    if (m_infoHeader.size < kInfoHeaderMinSize || kFileHeaderSize + std::uint64_t(m_infoHeader.size) > fileSize)
        Damaged(CORVANTA_HERE, "Unsupported bitmap header");
    if (m_infoHeader.compression != 0)
        Damaged(CORVANTA_HERE, "Compressed bitmaps are not supported");
    const unsigned bits = m_infoHeader.bitCount;
    if (bits != 8 && bits != 24)
        throw Error(ERR_INTERNAL, CORVANTA_HERE, bits);
    if (m_infoHeader.width <= 0 || m_infoHeader.height == 0 ||
        m_infoHeader.height == std::numeric_limits<std::int32_t>::min())
        Damaged(CORVANTA_HERE, "Bitmap size out of range");
    const std::uint64_t width = GetWidth();
    const std::uint64_t height = GetHeight();
    // Width and height come straight from the file, so they are checked before the buffers are
    // sized by them. The 3 stands for the output's bytes per pixel, whatever the depth in the
    // file.
    CheckImageSize(width, height, 3);

    // The colour table: as many entries as the header says, 0 meaning all,
    // never more than the depth can index; it must lie before the pixels.
    std::vector<unsigned char> table;
    if (bits == 8) {
        std::uint64_t entries = m_infoHeader.clrUsed == 0 ? 256 : m_infoHeader.clrUsed;
        if (entries > 256)
            entries = 256;
        // The table follows the info header at its stated size, so the longer header forms are
        // skipped correctly.
        const std::uint64_t tableStart = kFileHeaderSize + std::uint64_t(m_infoHeader.size);
        if (tableStart + entries * 4 > fileSize)
            Damaged(CORVANTA_HERE, "Bitmap colour table beyond the file");
        table.resize(std::size_t(entries * 4));
        if (!ReadAt(file.get(), tableStart, table.data(), table.size()))
            Damaged(CORVANTA_HERE, "Bitmap colour table cannot be read");
    }

    // Stored rows are filled up to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and
    // are stored as 12, and 5 pixels of 8 bits are stored as 8.
    const std::uint64_t rowLength = (width * bits / 8 + 3) / 4 * 4;
    if (std::uint64_t(m_fileHeader.offBits) + rowLength * height > fileSize)
        Damaged(CORVANTA_HERE, "Bitmap rows beyond the file");

    // Rows are stored bottom row first unless the height is negative.
    const bool bottomUp = m_infoHeader.height > 0;
    const std::size_t outRow = std::size_t(width * 3);
    // The zero fill is also the black that pixels keep when their index has no table entry.
    pixels.assign(outRow * std::size_t(height), '\0');
    std::vector<unsigned char> row(static_cast<std::size_t>(rowLength));
    // The check above keeps this offset within the file's length, which itself came from a long,
    // so the cast loses nothing.
    if (std::fseek(file.get(), long(m_fileHeader.offBits), SEEK_SET) != 0)
        Damaged(CORVANTA_HERE, "Bitmap rows cannot be read");
    for (std::uint64_t y = 0; y < height; ++y) {
        if (std::fread(row.data(), 1, row.size(), file.get()) != row.size())
            Damaged(CORVANTA_HERE, "Bitmap rows cannot be read");
        // In a bottom-up image of height 4 the first row read (y = 0) goes to output row 3 and the
        // last to row 0.
        char* out = &pixels[std::size_t(bottomUp ? height - 1 - y : y) * outRow];
        for (std::uint64_t x = 0; x < width; ++x, out += 3) {
            if (bits == 24) {
                // The file stores blue, green, red; the output wants red first. The filler at the
                // row's end is read but not used.
                const unsigned char* bgr = &row[std::size_t(x * 3)];
                out[0] = char(bgr[2]);
                out[1] = char(bgr[1]);
                out[2] = char(bgr[0]);
            } else {
                const std::size_t index = row[std::size_t(x)];
                // Entries are four bytes, of which the fourth is ignored. With 16 entries the
                // table has 64 bytes: index 15 starts at 60 and is used, index 16 starts at 64 and
                // is not.
                if (index * 4 < table.size()) {
                    out[0] = char(table[index * 4 + 2]);
                    out[1] = char(table[index * 4 + 1]);
                    out[2] = char(table[index * 4]);
                }
            }
        }
    }
    return true;
}

} // namespace PCR
} // namespace Corvanta
