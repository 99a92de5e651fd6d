// /ToUnicode CMaps of real files: Ghostscript writes a PDF with embedded
// font subsets (Type 1 and TrueType) from a small PostScript program, cairo
// (pdftocairo) writes it again its own way (TrueType as composite fonts with
// two-byte codes); every /ToUnicode stream of both loads, and decoding the
// strings each page shows, code by code, gives back the text the program
// wrote. A stream whose header is then damaged loads through the recovery
// reader to the same mappings. Programs that are missing make the test skip.

#include "DataDirLayerTest.h"

#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/DAL/Helpers/CMap.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/StringConv.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Helpers;

namespace {

const char kProgram[] = R"(%!PS
<< /PageSize [300 200] >> setpagedevice
/NimbusSans-Regular findfont 14 scalefont setfont 20 160 moveto (Embedded Type 1, fine!) show
/NimbusRoman-Italic findfont 14 scalefont setfont 20 130 moveto (Quick brown fox) show
/DejaVuSans findfont 14 scalefont setfont 20 100 moveto (TrueType text) show
  /Alpha glyphshow /Omega glyphshow
showpage
)";

// What the pages show in fonts with /ToUnicode, spaces left out (a writer
// may place words apart instead of showing the space). Ghostscript writes a
// /ToUnicode stream only where the glyph names do not tell the text (the
// TrueType font); cairo writes one for every font. The glyph Omega is
// U+2126 in the Adobe Glyph List both follow.
const char* const kShownGhostscript[] = {"TrueTypetext\u0391\u2126"};
const char* const kShownCairo[] = {"EmbeddedType1,fine!", "Quickbrownfox", "TrueTypetext\u0391\u2126"};

class CMapRealFilesTest : public CorvantaTest::DataDirLayerTest {
protected:
    void SetUp() override { StartLayer({CORVANTA_DATA_DIR}); }
    void TearDown() override
    {
        m_doc.reset();
        DataDirLayerTest::TearDown();
    }

    COS::ObjectPtr Resolve(const COS::ConstObjectPtr& object)
    {
        if (!object)
            return nullptr;
        if (object->type == COS::OBJ_REFERENCE)
            return m_doc->ReadIndirectObject(*object);
        return std::make_shared<COS::Object>(*object);
    }

    std::string StreamData(const COS::ConstObjectPtr& reference)
    {
        COS::ObjectPtr stream = Resolve(reference);
        m_doc->DecodeIndirectObject(*stream);
        return stream->value;
    }

    // The decoded text of every string the file's pages show, with the
    // /ToUnicode streams met on the way.
    std::string ShownText(const std::string& pdf, std::vector<std::string>& toUnicodeTexts)
    {
        m_bytes = TestSupport::ReadFile(pdf);
        m_doc = std::make_shared<COS::Document>(std::make_shared<IO::ConstStringBuffer>(m_bytes), false, nullptr, 0,
                                                COS::Options());
        COS::Document::References objects;
        m_doc->GetExistingIndirectObjects(objects, 0, 0);
        std::string text;
        for (const auto& ref : objects) {
            COS::ObjectPtr page = m_doc->ReadIndirectObjectSkeleton(ref.first, ref.second);
            if (page->type != COS::OBJ_DICTIONARY)
                continue;
            const COS::ConstObjectPtr type = page->dictionary.Get("Type");
            if (!type || type->value != "Page")
                continue;
            COS::ObjectPtr resources = Resolve(page->dictionary.Get("Resources"));
            COS::ObjectPtr fontDict = resources ? Resolve(resources->dictionary.Get("Font")) : nullptr;
            std::map<std::string, ToUnicodeCMap::Ptr> fonts;
            for (const auto& name : FontNames(fontDict)) {
                COS::ObjectPtr font = Resolve(fontDict->dictionary.Get(name));
                const COS::ConstObjectPtr toUnicode = font->dictionary.Get("ToUnicode");
                if (!toUnicode)
                    continue;
                toUnicodeTexts.push_back(StreamData(toUnicode));
                auto cmap = std::make_shared<ToUnicodeCMap>();
                cmap->LoadEmbedded(toUnicodeTexts.back());
                fonts[name] = cmap;
            }
            COS::ObjectPtr contents = Resolve(page->dictionary.Get("Contents"));
            std::string data;
            if (contents->type == COS::OBJ_ARRAY) {
                for (std::size_t i = 0; i < contents->array.Size(); ++i)
                    data += StreamData(contents->array[i]) + "\n";
            } else {
                data = StreamData(page->dictionary.Get("Contents"));
            }
            text += Decode(data, fonts);
        }
        return text;
    }

    static std::vector<std::string> FontNames(const COS::ObjectPtr& fontDict)
    {
        std::vector<std::string> names;
        if (!fontDict)
            return names;
        for (std::size_t i = 0; i < fontDict->dictionary.Size(); ++i)
            names.push_back(fontDict->dictionary[i].key);
        return names;
    }

    // Walks the content's operators, decoding the strings of Tj, TJ, ' and "
    // with the current font's CMap; spaces are left out.
    static std::string Decode(const std::string& content, const std::map<std::string, ToUnicodeCMap::Ptr>& fonts)
    {
        COS::ReaderWriter reader(std::make_shared<IO::ConstStringBuffer>(content), nullptr, PDF_VERSION_1_7, false);
        std::vector<COS::ObjectPtr> operands;
        ToUnicodeCMap::Ptr font;
        std::string text;
        const auto show = [&](const std::string& codes) {
            // Fonts whose glyph names say it all need no /ToUnicode.
            if (!font)
                return;
            for (std::size_t at = 0; at < codes.size();) {
                const std::string rest = codes.substr(at);
                std::size_t length = 0;
                std::u16string unicode;
                font->CharCode2Unicode(rest, length, unicode);
                unicode.erase(std::remove(unicode.begin(), unicode.end(), u' '), unicode.end());
                std::string utf8;
                Util::U16ToU8(unicode, utf8);
                text += utf8;
                at += length;
            }
        };
        while (COS::ObjectPtr object = reader.ReadObjectTry(false, false)) {
            if (object->type != COS::OBJ_UNSET) {
                operands.push_back(object);
                continue;
            }
            const std::string& op = object->value;
            if (op == "Tf" && operands.size() >= 2) {
                const auto found = fonts.find(operands[operands.size() - 2]->value);
                font = found == fonts.end() ? nullptr : found->second;
            } else if ((op == "Tj" || op == "'" || op == "\"") && !operands.empty()) {
                show(operands.back()->value);
            } else if (op == "TJ" && !operands.empty()) {
                const COS::Object& array = *operands.back();
                for (std::size_t i = 0; i < array.array.Size(); ++i)
                    if (array.array[i]->type == COS::OBJ_STRING)
                        show(array.array[i]->value);
            }
            operands.clear();
        }
        return text;
    }

    TestSupport::ScratchDir m_dir;
    std::string m_bytes;
    COS::Document::Ptr m_doc;
};

TEST_F(CMapRealFilesTest, ShownTextDecodesThroughToUnicode)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string ps = m_dir / "text.ps";
    const std::string pdf = m_dir / "text.pdf";
    TestSupport::WriteFile(ps, kProgram);
    ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf, {"-sFONTPATH=/usr/share/fonts/truetype/dejavu"}).status, 0);
    std::vector<std::string> files = {pdf};
    if (TestTools::HaveProgram("pdftocairo")) {
        files.push_back(m_dir / "text-cairo.pdf");
        ASSERT_EQ(TestTools::Run({"pdftocairo", "-pdf", pdf, files.back()}).status, 0);
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::vector<std::string> toUnicode;
        const std::string text = ShownText(file, toUnicode);
        const bool cairo = file != pdf;
        EXPECT_GE(toUnicode.size(), cairo ? 3u : 1u);
        for (const char* shown :
             cairo ? std::vector<const char*>(std::begin(kShownCairo), std::end(kShownCairo))
                   : std::vector<const char*>(std::begin(kShownGhostscript), std::end(kShownGhostscript)))
            EXPECT_NE(text.find(shown), std::string::npos) << "decoded: " << text;

        // The same streams with a damaged header: an unbalanced "<<" and a
        // stray ">" before the first section.
        for (const std::string& original : toUnicode) {
            const std::size_t first = original.find("begincodespacerange");
            ASSERT_NE(first, std::string::npos);
            const std::string damaged = "<< /Broken [ > " + original.substr(first);
            ToUnicodeCMap sound, recovered;
            sound.LoadEmbedded(original);
            recovered.LoadEmbedded(damaged);
            ASSERT_EQ(recovered.GetCharMappings().size(), sound.GetCharMappings().size());
            ASSERT_EQ(recovered.GetRangeMappings().size(), sound.GetRangeMappings().size());
            for (std::size_t i = 0; i < sound.GetCharMappings().size(); ++i) {
                EXPECT_EQ(recovered.GetCharMappings()[i].Code(), sound.GetCharMappings()[i].Code());
                EXPECT_EQ(recovered.GetCharMappings()[i].Unicode(), sound.GetCharMappings()[i].Unicode());
            }
        }
    }
}

} // namespace
