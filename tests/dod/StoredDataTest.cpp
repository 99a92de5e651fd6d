// Images whose dictionary alone changed keep their stored data: a JPEG, a
// CCITT, a JBIG2 (our own encoder) and, when opj_compress is installed, a
// JPEG 2000 image are placed in a file made here, changed ("Interpolate"
// added), and saved incrementally and rewritten whole; the saved file holds
// the very bytes, filters and decoding parameters of the original, and the
// JPEG 2000 image stored without "ColorSpace" gains none. Images changed in
// memory and swapped out keep them too; an image whose samples did change
// is encoded anew.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/ADP/Stream_XObject_Image.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/JBIG2Filter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include "DocumentTestFiles.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using namespace Corvanta::DOD;
using CorvantaTest::PdfBuilder;

struct Placed {
    COS::ObjectNumber number;
    const char* what;
    std::string dictionary; // without /Length
    std::string data;       // as stored
};

std::string Samples(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * seed + i / 5 * 3) & 0xFF);
    return s;
}

// One-bit rows of `w` pixels: bars and noise-free edges that code well.
std::string Bilevel(std::uint32_t w, std::uint32_t h)
{
    const std::size_t row = (w + 7) / 8;
    std::string s(row * h, '\0');
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            if ((x / 4 + y / 3) % 3 == 0)
                s[y * row + x / 8] |= static_cast<char>(0x80 >> (x % 8));
    return s;
}

std::string Text(const COS::ConstObjectPtr& o)
{
    if (!o)
        return "absent";
    std::string bytes;
    COS::ReaderWriter(std::make_shared<IO::StringBuffer>(bytes), nullptr, PDF_VERSION_1_7, false).WriteObject(*o);
    return bytes;
}

class StoredDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Error error = ADP::Initialize(m_dir.Path());
        ASSERT_FALSE(error.Failed()) << error.Code();
        MakeFile();
    }
    void TearDown() override { EXPECT_FALSE(ADP::UnInitialize().Failed()); }

    void Place(COS::ObjectNumber n, const char* what, const std::string& dictionary, const std::string& data)
    {
        m_placed.push_back({n, what, dictionary, data});
    }

    void MakeFile()
    {
        // A JPEG image.
        std::string jpeg = Samples(32 * 24 * 3, 7);
        COS::ObjectPtr parms;
        COS::Filter::DCTEncode(jpeg, parms, 32, 24, 8, "DeviceRGB", 75);
        Place(10, "JPEG",
              "/Type /XObject /Subtype /Image /Width 32 /Height 24 /ColorSpace /DeviceRGB "
              "/BitsPerComponent 8 /Filter /DCTDecode",
              jpeg);
        // A CCITT image (Group 4) and a JBIG2 image of the same bars.
        std::string fax = Bilevel(40, 30);
        COS::Filter::CCITTFaxEncode(fax, parms, 40, 30, 1);
        Place(11, "CCITT",
              "/Type /XObject /Subtype /Image /Width 40 /Height 30 /ImageMask true "
              "/Filter [/CCITTFaxDecode] /DecodeParms [<< /K -1 /Columns 40 /Rows 30 /BlackIs1 true >>]",
              fax);
        std::string jbig2 = Bilevel(40, 30);
        for (char& c : jbig2)
            c = static_cast<char>(~c);
        COS::ObjectPtr none;
        COS::Filter::JBIG2Encode(jbig2, none, 40, 30, 1);
        Place(12, "JBIG2",
              "/Subtype /Image /Width 40 /Height 30 /ColorSpace /DeviceGray /BitsPerComponent 1 "
              "/Filter /JBIG2Decode",
              jbig2);
        // An image stored as it is, which the write settings would compress.
        Place(13, "plain",
              "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray "
              "/BitsPerComponent 8",
              Samples(64, 3));
        if (TestTools::HaveProgram("opj_compress")) {
            std::string pgm = "P5\n16 12\n255\n" + Samples(16 * 12, 11);
            Corvanta::TestSupport::WriteFile(m_dir / "in.pgm", pgm);
            const TestTools::Result r = TestTools::Run(
                {"opj_compress", "-i", m_dir / "in.pgm", "-o", m_dir / "out.jp2", "-n", "3", "-r", "20"});
            ASSERT_TRUE(r.started && r.status == 0) << r.output;
            // No "ColorSpace": the colour spec is inside the data.
            Place(14, "JPEG 2000", "/Type /XObject /Subtype /Image /Width 16 /Height 12 /Filter /JPXDecode",
                  Corvanta::TestSupport::ReadFile(m_dir / "out.jp2"));
        }

        PdfBuilder b("1.7");
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        std::string xobjects;
        std::string content;
        for (const Placed& p : m_placed) {
            const std::string name = "/I" + std::to_string(p.number);
            xobjects += name + " " + std::to_string(p.number) + " 0 R ";
            content += "q 50 0 0 50 0 0 cm " + name + " Do Q ";
        }
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << " +
                        xobjects + ">> >> >>");
        b.Stream(4, "", content);
        for (const Placed& p : m_placed)
            b.Stream(p.number, p.dictionary, p.data);
        b.ClassicXRef("/Size " + std::to_string(m_placed.back().number + 1) + " /Root 1 0 R");
        m_file = b.data;
    }

    std::unique_ptr<ADP::Document> Open(std::string& bytes)
    {
        auto stream = std::make_shared<IO::StringBuffer>(bytes);
        auto engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        return std::make_unique<ADP::Document>(engine, stream, nullptr, nullptr, 0);
    }

    // Every placed image gets "Interpolate"; `change` may do more.
    void ChangeDictionaries(ADP::Document& doc, std::vector<ADP::Stream_XObject_ImagePtr>& images)
    {
        for (const Placed& p : m_placed) {
            ADP::Stream_XObject_ImagePtr image =
                ADP::Stream_XObject_Image::Create(doc, std::make_shared<COS::Object>(p.number, 0), true);
            ASSERT_FALSE(image.IsEmpty()) << p.what;
            image.MarkModified();
            image->interpolate = true;
            images.push_back(image);
        }
    }

    // The saved file holds each image's original stored form, with
    // "Interpolate" added; `password` opens it.
    void ExpectStoredData(const std::string& saved, const char* password, const char* how,
                          COS::ObjectNumber changed = 0)
    {
        SCOPED_TRACE(how);
        COS::SecurityHandler::Ptr handler;
        if (password)
            handler = std::make_shared<COS::StandardSecurityHandler>(password);
        COS::Document doc(std::make_shared<IO::ConstStringBuffer>(saved), true, handler, 0, COS::Options());
        COS::Document original(std::make_shared<IO::ConstStringBuffer>(m_file), true, nullptr, 0, COS::Options());
        for (const Placed& p : m_placed) {
            SCOPED_TRACE(p.what);
            const COS::ObjectPtr was = original.ReadIndirectObject(p.number, 0);
            const COS::ObjectPtr now = doc.ReadIndirectObject(p.number, 0);
            ASSERT_EQ(now->type, COS::OBJ_STREAM);
            EXPECT_EQ(Text(now->dictionary.Get("Interpolate")), "true ");
            if (p.number == changed) {
                EXPECT_NE(now->value, was->value);
                continue;
            }
            EXPECT_TRUE(now->value == was->value) << now->value.size() << " bytes instead of " << was->value.size();
            EXPECT_EQ(Text(now->dictionary.Get("Filter")), Text(was->dictionary.Get("Filter")));
            EXPECT_EQ(Text(now->dictionary.Get("DecodeParms")), Text(was->dictionary.Get("DecodeParms")));
            EXPECT_EQ(Text(now->dictionary.Get("ColorSpace")), Text(was->dictionary.Get("ColorSpace")));
            // And they still decode to the samples.
            COS::ObjectPtr decoded = doc.ReadIndirectObject(p.number, 0);
            COS::ObjectPtr expected = original.ReadIndirectObject(p.number, 0);
            doc.DecodeIndirectObject(*decoded);
            original.DecodeIndirectObject(*expected);
            EXPECT_TRUE(decoded->value == expected->value);
        }
    }

    TestSupport::ScratchDir m_dir;
    std::vector<Placed> m_placed;
    std::string m_file;
};

TEST_F(StoredDataTest, IncrementalSaveKeepsStoredBytes)
{
    std::string bytes = m_file;
    {
        auto doc = Open(bytes);
        std::vector<ADP::Stream_XObject_ImagePtr> images;
        ChangeDictionaries(*doc, images);
        doc->Save();
    }
    ASSERT_GT(bytes.size(), m_file.size());
    EXPECT_EQ(bytes.compare(0, m_file.size(), m_file), 0) << "an incremental update appends";
    ExpectStoredData(bytes, nullptr, "incremental");
}

TEST_F(StoredDataTest, FullRewriteKeepsStoredBytes)
{
    std::string bytes = m_file;
    {
        auto doc = Open(bytes);
        std::vector<ADP::Stream_XObject_ImagePtr> images;
        ChangeDictionaries(*doc, images);
        doc->EncryptDecrypt(std::make_shared<COS::StandardSecurityHandler>("user", "owner", 0xFFFFFFFC, true, true,
                                                                           true, COS::SecurityHandler::KeyLength128));
        doc->Save();
    }
    ExpectStoredData(bytes, "user", "rewritten");
}

TEST_F(StoredDataTest, SwappedOutAndSavedTwiceKeepsStoredBytes)
{
    std::string bytes = m_file;
    {
        auto doc = Open(bytes);
        doc->SetMaxLoadedLarge(1);
        std::vector<ADP::Stream_XObject_ImagePtr> images;
        ChangeDictionaries(*doc, images);
        doc->SwapOptimal();
        doc->SwapOne();
        doc->Save();
        // Changed again after the save, from the written version.
        for (auto& image : images) {
            image.MarkModified();
            image->interpolate = true;
        }
        doc->Save();
    }
    ExpectStoredData(bytes, nullptr, "swapped");
}

TEST_F(StoredDataTest, ChangedSamplesAreEncodedAnew)
{
    std::string bytes = m_file;
    {
        auto doc = Open(bytes);
        std::vector<ADP::Stream_XObject_ImagePtr> images;
        ChangeDictionaries(*doc, images);
        images[2]->Data[0] = static_cast<char>(images[2]->Data[0] ^ 0x80);
        doc->Save();
    }
    ExpectStoredData(bytes, nullptr, "samples changed", 12);
}

} // namespace
