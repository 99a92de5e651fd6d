// The libtiff memory adaptor: the synthetic file it serves, its seek and
// write rules, and strips that match what libtiff writes to a real file.

#include "DOD/COS/Filter/TiffStream.h"

#include "dod/FilterTestSupport.h"

#include <cstring>

using namespace CorvantaTest;
using Corvanta::DOD::ERR_NOT_ENOUGH_MEMORY;
using Corvanta::DOD::ERR_NOT_INITIALIZED;
using Filter::TiffStream;
namespace IO = Corvanta::DOD::IO;

namespace {

// Reads up to size bytes from an offset. The result is cut to the count that the callback returns,
// so a short read at the end of the file gives a shorter string and an error gives an empty one.
std::string ReadAt(TiffStream& s, toff_t at, tmsize_t size)
{
    EXPECT_EQ(TiffStream::seek(&s, at, SEEK_SET), at);
    std::string out(static_cast<std::size_t>(size), '?');
    const tmsize_t got = TiffStream::read(&s, &out[0], size);
    out.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return out;
}

// Writes `data` as one LZW strip to a real TIFF file and reads the strip's
// raw bytes back.
std::string StripOfRealFile(const std::string& path, const std::string& data)
{
    TIFF* out = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(out, nullptr);
    if (!out)
        return std::string();
    // One row, as wide as the data is long, with one 8-bit sample per pixel: the single strip then
    // holds the data byte for byte. libtiff needs these tags before the strip is written, since
    // they settle its size and codec.
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(data.size()));
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, 1);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(out, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    EXPECT_GT(TIFFWriteEncodedStrip(out, 0, const_cast<char*>(data.data()), static_cast<tmsize_t>(data.size())), 0);
    // Closing writes the directory, so the file can be opened for reading only after this.
    TIFFClose(out);
    TIFF* in = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(in, nullptr);
    if (!in)
        return std::string();
    // The size of the strip as stored, that is compressed, not the size of the data.
    std::string raw(static_cast<std::size_t>(TIFFRawStripSize(in, 0)), '\0');
    EXPECT_EQ(TIFFReadRawStrip(in, 0, &raw[0], static_cast<tmsize_t>(raw.size())), static_cast<tmsize_t>(raw.size()));
    TIFFClose(in);
    return raw;
}

} // namespace

class TIFFStream : public FilterTest {};

TEST_F(TIFFStream, RefusesMissingOrEmptyBuffers)
{
    std::string empty;
    std::string some = "x";
    char block[8];
    auto out = std::make_shared<IO::MemBuffer>(block, sizeof block);
    // Empty input, missing input and missing output are all refused by the constructor, with the
    // same code.
    ExpectDODError([&] { TiffStream s(std::make_shared<IO::ConstStringBuffer>(empty), out); }, ERR_NOT_ENOUGH_MEMORY);
    ExpectDODError([&] { TiffStream s(nullptr, out); }, ERR_NOT_ENOUGH_MEMORY);
    ExpectDODError([&] { TiffStream s(std::make_shared<IO::ConstStringBuffer>(some), nullptr); },
                   ERR_NOT_ENOUGH_MEMORY);
    // A stream made without buffers is allowed, but it opens no TIFF and reports this with a null
    // pointer instead of an error.
    TiffStream none;
    EXPECT_EQ(none.makeFileStream(), nullptr);
}

TEST_F(TIFFStream, ServesTheSyntheticFileByOffset)
{
    const std::string input = "0123456789abcdef";
    char block[16];
    TiffStream s(std::make_shared<IO::ConstStringBuffer>(input), std::make_shared<IO::MemBuffer>(block, sizeof block));
    // The setter is static and changes the header template, so the count has to be set before
    // libtiff reads the header. Otherwise the directory would state a strip length that does not
    // belong to this input.
    TiffStream::SetStripByteCount(static_cast<int>(input.size()));
    ASSERT_NE(s.makeFileStream(), nullptr);

    // Whatever order libtiff reads in, every offset gives the same bytes.
    EXPECT_EQ(ReadAt(s, 0, 8), std::string("MM\0*\0\0\0\x08", 8));
    // The strip starts at offset 204, and from there the file's bytes are the input's.
    EXPECT_EQ(ReadAt(s, TiffStream::kStripOffset, 4), "0123");
    EXPECT_EQ(ReadAt(s, TiffStream::kStripOffset + 10, 100), "abcdef"); // never past the input
    // The directory starts at 8 with its entry count, 6, high byte first. Six entries of 12 bytes
    // and the 4-byte link to a next directory end at 86, where the zero filling read next begins.
    EXPECT_EQ(ReadAt(s, 8, 2), std::string("\0\x06", 2));
    EXPECT_EQ(ReadAt(s, 86, 4), std::string(4, '\0'));
    // Bytes 200 to 203 are filling and 204 to 207 are input, so one read has to join both sources.
    EXPECT_EQ(ReadAt(s, 200, 8), std::string(4, '\0') + "0123"); // across the strip's start
    EXPECT_EQ(ReadAt(s, TiffStream::kStripOffset + 16, 4), "");
    // 204 bytes before the strip and 16 bytes of input make 220.
    EXPECT_EQ(TiffStream::size(&s), static_cast<toff_t>(TiffStream::kStripOffset + 16));

    // libtiff itself finds one strip holding exactly the input; it expects a
    // file it opens to stand at its start.
    TiffStream::seek(&s, 0, SEEK_SET);
    TIFF* tiff = TIFFClientOpen("check", "r", &s, TiffStream::read, TiffStream::write, TiffStream::seek,
                                TiffStream::close, TiffStream::size, TiffStream::map, TiffStream::unmap);
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(TIFFNumberOfStrips(tiff), 1u);
    std::string raw(input.size(), '\0');
    EXPECT_EQ(TIFFReadRawStrip(tiff, 0, &raw[0], static_cast<tmsize_t>(raw.size())),
              static_cast<tmsize_t>(input.size()));
    EXPECT_EQ(raw, input);
    TIFFClose(tiff);
}

TEST_F(TIFFStream, SeekRules)
{
    const std::string input = "abc";
    char block[32];
    TiffStream s(std::make_shared<IO::ConstStringBuffer>(input), std::make_shared<IO::MemBuffer>(block, sizeof block));
    // Offsets count in the synthetic file, so 10 is valid although the input has only 3 bytes.
    EXPECT_EQ(TiffStream::seek(&s, 10, SEEK_SET), 10u);
    EXPECT_EQ(TiffStream::seek(&s, 5, SEEK_CUR), 15u);
    // Reading and writing share the effect of a seek: both positions move to 10 + 5 = 15.
    EXPECT_EQ(s.ReadPosition(), 15);
    EXPECT_EQ(s.WritePosition(), 15);
    // 7 is not a valid origin. The seek fails and the positions stay where they were.
    EXPECT_EQ(TiffStream::seek(&s, 0, 7), static_cast<toff_t>(-1));
    EXPECT_EQ(s.ReadPosition(), 15);
    // toff_t is unsigned, so -20 arrives as a huge number and must still be taken as a step back.
    // 15 - 20 would lie before the start, which is refused.
    EXPECT_EQ(TiffStream::seek(&s, static_cast<toff_t>(-20), SEEK_CUR), static_cast<toff_t>(-1));
    EXPECT_EQ(TiffStream::seek(&s, 0, SEEK_END), static_cast<toff_t>(TiffStream::kStripOffset + 3));
}

TEST_F(TIFFStream, EncodedStripMatchesARealFile)
{
    Corvanta::TestSupport::ScratchDir dir;
    // A long compressible run followed by random bytes, so that the encoder meets data that
    // shrinks well and data that does not. It is also long enough to fill the LZW code table and
    // force it to start again.
    const std::string data = CompressibleBytes(50000, 11) + RandomBytes(5000, 12);
    std::string ours = data;
    // Encodes in place, which is why it works on a copy: the real file needs the data unchanged.
    Filter::LZWEncode(ours);
    EXPECT_EQ(ours, StripOfRealFile(dir / "real.tif", data));
}

TEST_F(TIFFStream, OutputTooSmallFailsTheStripWrite)
{
    // A thousand random bytes cannot be packed into the 16 that the output holds.
    const std::string data = RandomBytes(1000, 5);
    char block[16];
    TiffStream s(std::make_shared<IO::ConstStringBuffer>(data), std::make_shared<IO::MemBuffer>(block, sizeof block));
    // Has to come before the TIFF is opened, because opening is when libtiff would try to read a
    // header.
    s.SetReadingOff();
    TIFF* tiff = s.makeFileStream();
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1000);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    EXPECT_LE(TIFFWriteEncodedStrip(tiff, 0, const_cast<char*>(data.data()), 1000), 0);
    // The output is filled to its last byte and not beyond; the failure shows in the result of the
    // strip write.
    EXPECT_EQ(s.BytesWritten(), 16);
    // Reading is off: libtiff gets no header.
    char b[4];
    EXPECT_EQ(TiffStream::read(&s, b, 4), -1);
}

TEST_F(TIFFStream, TemplateSetters)
{
    // Points into the template itself, so each setter's change can be seen through it at once.
    // Entries of 12 bytes start at offset 10 and keep their value 8 bytes in, which puts the
    // values at 18, 30, 42, 54, 66 and 78.
    const unsigned char* t = TiffStream::HeaderTemplate();
    TiffStream::SetWidth(0x01020304);
    EXPECT_EQ(std::memcmp(t + 18, "\x01\x02\x03\x04", 4), 0);
    // 640 is 0x0280, stored high byte first like the rest of the header.
    TiffStream::SetHeight(640);
    EXPECT_EQ(std::memcmp(t + 30, "\x00\x00\x02\x80", 4), 0);
    TiffStream::SetStripByteCount(5);
    EXPECT_EQ(std::memcmp(t + 78, "\x00\x00\x00\x05", 4), 0);
    // A negative argument selects TIFF compression 4 (CCITT Group 4) and 0 selects 3 (Group 3).
    // These are 16-bit values at the front of their 4-byte field, so two bytes are compared.
    TiffStream::SetAlgorithm(-1);
    EXPECT_EQ(std::memcmp(t + 42, "\x00\x04", 2), 0);
    TiffStream::SetAlgorithm(0);
    EXPECT_EQ(std::memcmp(t + 42, "\x00\x03", 2), 0);
    TiffStream::SetPhotoInter(false);
    EXPECT_EQ(std::memcmp(t + 54, "\x00\x01", 2), 0);
    TiffStream::SetPhotoInter(true);
    EXPECT_EQ(std::memcmp(t + 54, "\x00\x01", 2), 0);
    // The strip offset never moves.
    EXPECT_EQ(std::memcmp(t + 66, "\x00\x00\x00\xCC", 4), 0);
}
