// Image XObjects are placed from their dictionaries: the page pass hands on
// each image's box without decoding its samples, a stream whose data cannot
// be decoded still has its box, and only the writers that draw pictures
// read the samples. A document of three pages of pictures without text
// (Flate, DCT and JPEG 2000 streams) is written by the test.

#include "PDFDrawTestSupport.h"

#include "converter/input/PDF/Image.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace PDFSourceTest;
using namespace PDFDrawTest;

namespace {

namespace ADP = DOD::ADP;

// 40 x 30 RGB samples, a gradient.
std::string Samples()
{
    std::string s;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            s += static_cast<char>(x * 6);
            s += static_cast<char>(y * 8);
            s += static_cast<char>(128);
        }
    return s;
}

std::string Deflate(const std::string& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

struct Picture {
    std::string filter; // the stream's /Filter entry, or empty
    std::string data;   // the stream's bytes
    bool decodable;
};

// One page per picture, each picture drawn at 100 x 80 from (50, 600) and,
// on the first page, once more at 200 x 150 from (300, 100). `broken` keeps
// only the two damaged streams (a DCT and a JPEG 2000 stream of bytes that
// are no such data).
std::vector<Picture> Pictures(bool broken)
{
    std::vector<Picture> pictures;
    if (!broken)
        pictures.push_back({"/FlateDecode", Deflate(Samples()), true});
    pictures.push_back({"/DCTDecode", std::string(600, 'x'), false});
    pictures.push_back({"/JPXDecode", std::string("\xFF\x4F\xFF\x51 not a codestream", 22), false});
    return pictures;
}

std::string PicturePages(const std::vector<Picture>& pictures)
{
    PdfWriter w;
    std::string kids;
    const int n = static_cast<int>(pictures.size());
    for (int i = 0; i < n; ++i)
        kids += std::to_string(10 + 3 * i) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
    for (int i = 0; i < n; ++i) {
        const int page = 10 + 3 * i;
        w.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(page + 1) +
                           " 0 R /Resources << /XObject << /Im0 " + std::to_string(page + 2) + " 0 R >> >> >>");
        std::string content = "q 100 0 0 80 50 600 cm /Im0 Do Q";
        if (i == 0)
            content += "\nq 200 0 0 150 300 100 cm /Im0 Do Q";
        w.Stream(page + 1, "", content);
        const Picture& p = pictures[static_cast<std::size_t>(i)];
        w.Stream(page + 2,
                 "/Type /XObject /Subtype /Image /Width 40 /Height 30 /ColorSpace /DeviceRGB /BitsPerComponent 8" +
                     (p.filter.empty() ? std::string() : " /Filter " + p.filter),
                 p.data);
    }
    return w.Finish();
}

VUD::PDF::Image* PDFImage(const VUD::TokenizerGlyph& glyph)
{
    return dynamic_cast<VUD::PDF::Image*>(glyph.pImage.get());
}

} // namespace

class PDFLazyImages : public PDFSource {};

TEST_F(PDFLazyImages, ThePagePassPlacesImagesWithoutDecodingThem)
{
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "damaged streams" : "sound and damaged streams");
        const std::vector<Picture> pictures = Pictures(broken);
        const auto doc = OpenBytes(PicturePages(pictures));
        ASSERT_EQ(doc->GetPagesNum(), pictures.size());
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n));
            GlyphRecorder recorder;
            GlyphPass(*doc, n);
            const std::vector<VUD::TokenizerGlyph> images = recorder.Images();
            // Every picture is placed, a damaged one too: its box comes from
            // the dictionary and the transform.
            const bool twice = n == 1;
            ASSERT_EQ(images.size(), twice ? 2u : 1u);
            EXPECT_FLOAT_EQ(images[0].fX, 50);
            EXPECT_FLOAT_EQ(images[0].fWidth, 100);
            EXPECT_FLOAT_EQ(images[0].fHeight, 80);
            EXPECT_FLOAT_EQ(images[0].fY, 792 - 600);
            if (twice) {
                EXPECT_FLOAT_EQ(images[1].fX, 300);
                EXPECT_FLOAT_EQ(images[1].fWidth, 200);
                EXPECT_FLOAT_EQ(images[1].fHeight, 150);
                EXPECT_FLOAT_EQ(images[1].fY, 792 - 100);
                // One image object for both places.
                EXPECT_EQ(images[0].pImage, images[1].pImage);
            }
            VUD::PDF::Image* image = PDFImage(images[0]);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, 40u);
            EXPECT_EQ(image->height, 30u);
            EXPECT_FALSE(image->SamplesRead());

            // A writer that draws it reads the samples then; a stream that
            // cannot be decoded gives no bitmap, and its box stays.
            const std::shared_ptr<VUD::ImageConverter> bitmap = image->GetBitmap(false, 0, nullptr, false, 0);
            EXPECT_TRUE(image->SamplesRead());
            const bool decodable = pictures[n - 1].decodable;
            ASSERT_EQ(bitmap != nullptr, decodable);
            EXPECT_EQ(image->GetColorSpace().IsEmpty(), !decodable);
            EXPECT_EQ(image->width, 40u);
            if (decodable) {
                EXPECT_EQ(bitmap->GetWidth(), 40);
                EXPECT_EQ(bitmap->GetHeight(), 30);
                // Row 0, column 10 of the samples (in Adobe RGB, so only
                // roughly the values drawn).
                const std::uint8_t* row = bitmap->GetPixels();
                ASSERT_TRUE(row);
                EXPECT_NEAR(row[10 * 3 + 2], 128, 24);
            }
        }
    }
}

namespace {

// What a conversion wrote: the file's bytes, the members of a ZIP package
// one after another (but its dates), or every file of a folder by name.
std::string Written(const std::string& path)
{
    namespace fs = std::filesystem;
    std::string all;
    std::vector<std::string> files;
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string text = bytes.str();
        if (text.compare(0, 2, "PK") == 0) {
            // The package's dates (docProps/core.xml, meta.xml) say when it
            // was written, not what.
            const TestTools::Result r = TestTools::Run({"unzip", "-p", file, "-x", "docProps/*", "meta.xml"});
            if (r.started && r.status == 0)
                text = r.output;
        }
        all += fs::path(file).filename().string() + "\n" + text;
    }
    return all;
}

struct Writer {
    const char* name;
    // With ImagesToBkgrnd off: pictures are written as pictures, not left
    // to the page background (which the renderer draws from the file).
    bool imagesApart;
    // Whether it writes pictures of its own (and so reads their samples).
    bool draws;
    std::function<void(VUD::Document&, const std::wstring&)> convert;
};

} // namespace

TEST(PDFLazyImagesWriters, OnlyWritersThatDrawPicturesReadThem)
{
    VUDTest::StartedEngine engine(true);
    if (!engine.Started())
        GTEST_SKIP() << "the engine did not start";
    if (!TestTools::HaveProgram("unzip"))
        GTEST_SKIP() << "unzip is not installed";
    TestSupport::ScratchDir scratch;
    const std::string pdf = scratch / "pictures.pdf";
    {
        std::ofstream out(pdf, std::ios::binary);
        // Sound streams only: one read in advance must decode.
        out << PicturePages({{"/FlateDecode", Deflate(Samples()), true}, {"", Samples(), true}});
    }
    using D = VUD::Document;
    const auto txt = [](D& d, const std::wstring& o) { d.ConvertToText(o, nullptr); };
    const auto html = [](D& d, const std::wstring& o) { d.ConvertToHTML(o, nullptr); };
    const auto rtfSimple = [](D& d, const std::wstring& o) { d.ConvertToRTF(o, nullptr, D::RTF_Simple); };
    const auto odt = [](D& d, const std::wstring& o) { d.ConvertToOOoWriter(o, nullptr); };
    const std::vector<Writer> writers = {
        {"txt", false, false, txt},
        {"txt", true, false, txt},
        {"csv", true, false, [](D& d, const std::wstring& o) { d.ConvertToCSV(o, nullptr); }},
        {"xlsx", true, false, [](D& d, const std::wstring& o) { d.ConvertToMSExcel2007(o, nullptr); }},
        {"ods", true, false, [](D& d, const std::wstring& o) { d.ConvertToOOoCalc(o, nullptr); }},
        {"xml2003", true, false, [](D& d, const std::wstring& o) { d.ConvertToXMLSpreadsheet(o, nullptr); }},
        {"html", false, false, html},
        {"html", true, true, html},
        {"rtf-simple", false, false, rtfSimple},
        {"odt", false, false, odt},
        {"xml", false, true, [](D& d, const std::wstring& o) { d.ConvertToXMLDocument(o, nullptr); }},
        {"rtf", false, true, [](D& d, const std::wstring& o) { d.ConvertToRTF(o, nullptr, D::RTF_Standard); }},
        {"docx", false, true,
         [](D& d, const std::wstring& o) { d.ConvertToMSWord2007(o, nullptr, D::MSWord2007_Standard); }},
        {"odp", false, true, [](D& d, const std::wstring& o) { d.ConvertToOOoImpress(o, nullptr); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(std::string(w.name) + (w.imagesApart ? ", pictures apart" : ""));
        // Each conversion twice: with the images read as the page pass
        // meets them, and with every image stream read in advance (as an
        // image the document had already loaded is placed).
        std::string outputs[2];
        for (const bool inAdvance : {false, true}) {
            std::unique_ptr<VUD::PDF::Document> doc = std::make_unique<VUD::PDF::Document>(
                VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false, nullptr, "");
            doc->ConvOptions.SetImagesToBkgrnd(!w.imagesApart);
            doc->SelectAllPages();
            doc->SetReplaceExistingOutput(true);
            std::vector<std::unique_ptr<ADP::Memory::AutoLockPtr>> pins;
            std::vector<ADP::Stream_XObject_ImagePtr> streams;
            if (inAdvance)
                for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
                    const ADP::Dictionary_ResourcePtr resources = doc->GetPDFPage(n)->GetResources();
                    ADP::Memory::AutoLockPtr pin(resources);
                    for (const auto& entry : resources->m_XObject.Entries1) {
                        streams.push_back(entry.second);
                        pins.push_back(std::make_unique<ADP::Memory::AutoLockPtr>(streams.back()));
                        EXPECT_EQ(streams.back()->width, 40u);
                    }
                }
            // The same names in two folders: the HTML names its companion
            // folder.
            const std::string folder = scratch / (inAdvance ? "read" : "placed");
            std::filesystem::create_directories(folder);
            const std::string out = folder + "/out." + w.name;
            GlyphRecorder recorder;
            try {
                w.convert(*doc, VUDTest::StartedEngine::Wide(out));
            } catch (const VUD::Error& error) {
                FAIL() << "engine error " << error.Code();
            } catch (const DOD::Error& error) {
                FAIL() << "library error " << error.Code();
            }
            const std::vector<VUD::TokenizerGlyph> images = recorder.Images();
            ASSERT_FALSE(images.empty());
            if (!inAdvance)
                for (const VUD::TokenizerGlyph& g : images) {
                    const VUD::PDF::Image* image = PDFImage(g);
                    ASSERT_TRUE(image);
                    EXPECT_EQ(image->SamplesRead(), w.draws);
                }
            outputs[inAdvance] = Written(out);
            const std::string companion = folder + "/out_files";
            if (std::filesystem::exists(companion))
                outputs[inAdvance] += Written(companion);
            pins.clear();
            std::filesystem::remove_all(folder);
        }
        EXPECT_FALSE(outputs[0].empty());
        EXPECT_TRUE(outputs[0] == outputs[1]) << "the output depends on when the images were read";
    }
}
