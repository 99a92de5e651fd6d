#pragma once
// The engine's own decoder of Windows bitmap (BMP) files: uncompressed 8-bit
// (colour table) and 24-bit images, with a header of 40 bytes or one of its
// longer forms. Every size in the headers is checked against the file before
// anything is allocated.

#include "pdfcreator/Error.h"

#include <cstdint>
#include <string>

namespace Corvanta {
namespace PCR {

class CBitmap {
public:
    // The file header, as in the file.
    struct FileHeader {
        std::uint16_t type = 0;
        std::uint32_t size = 0;
        std::uint16_t reserved1 = 0;
        std::uint16_t reserved2 = 0;
        std::uint32_t offBits = 0;
    };
    // The fields of the bitmap info header used here.
    struct InfoHeader {
        std::uint32_t size = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::uint16_t planes = 0;
        std::uint16_t bitCount = 0;
        std::uint32_t compression = 0;
        std::uint32_t sizeImage = 0;
        std::int32_t xPelsPerMeter = 0;
        std::int32_t yPelsPerMeter = 0;
        std::uint32_t clrUsed = 0;
        std::uint32_t clrImportant = 0;
    };

    // Decodes the file into `pixels`: RGB rows, top row first, three bytes
    // per pixel, no filler. False when the file cannot be opened or is no
    // BMP. Throws ERR_INTERNAL (bit count as extra value) for a depth other
    // than 8 and 24, ERR_FILE_WRONG_FORMAT for run-length and bit-field
    // images and for headers the file does not back (a header too short,
    // a colour table or rows beyond the file's end, a width or height of 0
    // or -2147483648), ERR_NOT_ENOUGH_RESOURCES beyond the pixel limit. A
    // colour index beyond the colour table is black.
    bool Load(const std::wstring& path, std::string& pixels);

    const FileHeader& GetFileHeader() const { return m_fileHeader; }
    const InfoHeader& GetInfoHeader() const { return m_infoHeader; }
    // The image size (absolute values of the header's).
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;

private:
    FileHeader m_fileHeader;
    InfoHeader m_infoHeader;
};

} // namespace PCR
} // namespace Corvanta
