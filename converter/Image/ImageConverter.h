#pragma once
// One raster image in memory (8-bit gray or 24-bit RGB, with an optional
// alpha plane and a BMP-style header with palette) that can be cropped,
// turned and written as BMP, PNG, JPEG, GIF or TIFF.

#include "converter/Image/BufferPtr.h"
#include "converter/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class ImageConverter {
public:
    using Ptr = std::shared_ptr<ImageConverter>;
    using ConstPtr = std::shared_ptr<const ImageConverter>;
    using ImgVector = std::vector<Ptr>;

    ImageConverter() = default;
    virtual ~ImageConverter() = default;

    // Null or an empty converter: becomes empty; otherwise shares the other's
    // buffers.
    void Reset(ImageConverter* other);

    // Copies `pixels` (width x height, rows `stride` bytes apart, 8, 24 or 32
    // bits per pixel; 32-bit sources give an alpha plane from their fourth
    // byte). With `flip` the source is first mirrored top to bottom, then
    // turned clockwise by `angle` (a multiple of 90). With `bgr` the source
    // holds blue, green, red. A failed load leaves the converter empty.
    void Load(const unsigned char* pixels, long width, long height, char bitsPerPixel, long stride, bool flip,
              long angle, bool bgr);
    // The pixel copy alone (the header is kept).
    void LoadFromArray(const unsigned char* pixels, long width, long height, char bitsPerPixel, long stride,
                       bool flip, long angle, bool bgr);

    // Takes `pixels` (width x height, 8-bit gray or 24-bit RGB rows of
    // width x 1 or 3 bytes, top row first) as the image's own, without a
    // copy; the converter gets the header Load would give those rows.
    void Adopt(std::shared_ptr<unsigned char[]> pixels, long width, long height, char bitsPerPixel);

    // Palette entries 0x00RRGGBB and the colours-used count of the header;
    // ERR_NOT_INITIALIZED before the first load.
    const unsigned long* GetPaletteQuads() const;
    unsigned long GetPaletteCount() const;

    void Flip();
    void Rotate(int angle);
    void Copy(const ImageConverter& other);
    // Keeps columns min(x1,x2) .. max(x1,x2)-1 and rows min(y1,y2) ..
    // max(y1,y2)-1, clipped to the image; an empty result empties the
    // converter and raises ERR_WRONG_PARAM.
    void Crop(int x1, int y1, int x2, int y2);

    void EncodeBMP(unsigned char** out, std::size_t& size);
    void SaveBMP(const std::wstring& path);
    void EncodePNG(unsigned char** out, std::size_t& size);
    void SavePNG(const std::wstring& path);
    void EncodeJPEG(unsigned char** out, std::size_t& size, ImageQuality quality);
    void EncodeJPEG(BufferPtr& out, ImageQuality quality);
    void SaveJPEG(const std::wstring& path, ImageQuality quality);
    void SaveTIFF(const std::wstring& path) const;
    static void SaveTIFF(const std::wstring& path, const ImgVector& images);
    void SaveGIF(const std::wstring& path) const;
    static void SaveGIF(const std::wstring& path, const ImgVector& images);

    bool IsLoaded() const { return m_loaded; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint8_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    std::size_t GetRowLength() const { return m_rowLength; }
    const unsigned char* GetPixels() const { return m_pixels.get(); }
    const unsigned char* GetAlpha() const { return m_alpha.get(); }
    std::uint16_t GetFrameDelay() const { return m_frameDelay; }
    void SetFrameDelay(std::uint16_t delay) { m_frameDelay = delay; }

private:
    struct Header {
        unsigned char info[40];
        unsigned long palette[256];
        std::size_t length; // 40 or 1064
    };

    static std::shared_ptr<Header> MakeHeader(std::uint32_t width, std::uint32_t height, int bits, long stride);
    void Clear();
    void RequireLoaded() const;
    const Header& RequireHeader() const;
    void SetHeaderGeometry(std::uint32_t width, std::uint32_t height);
    static void WriteTIFF(const std::wstring& path, const std::vector<const ImageConverter*>& images);
    static void WriteGIF(const std::wstring& path, const std::vector<const ImageConverter*>& images, bool single);

    bool m_loaded = false;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint8_t m_bitsPerPixel = 0;
    std::size_t m_rowLength = 0;
    std::uint16_t m_frameDelay = 0;
    std::shared_ptr<unsigned char[]> m_pixels;
    std::shared_ptr<unsigned char[]> m_alpha;
    std::shared_ptr<Header> m_header;
};

} // namespace VUD
} // namespace Corvanta
