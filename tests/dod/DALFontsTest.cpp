// The document's fonts: the fonts the pages use (each once, through
// inherited resources and forms within forms, a form loop cut), the standard
// fonts and installed fonts added to a document, checked by pdffonts,
// pdftotext and qpdf on a page that uses each, and found again after the
// document is saved and reopened; and the font handle.

#include "DALCoreTestSupport.h"
#include "TextCorpusProgram.h"

#include "DOD/ADP/Dictionary_CorvStdFonts.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Stream_FontFile.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Font.h"
#include "DOD/DAL/Helpers/FontProgram.h"
#include "support/Caught.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Returns the library error that the action throws, so that a test can compare its Code() in one
// expression.
Error Caught(const std::function<void()>& action)
{
    return Corvanta::TestSupport::ErrorOf<Error>(action);
}

class DALFontsTest : public DALCoreTest {
protected:
    // Each call builds a new document over a new file made from the bytes, so a reopened document
    // can know of earlier work only through what was saved.
    DAL::Document::Ptr Open(const std::string& bytes)
    {
        return std::make_shared<DAL::Document>(Over(NewFile(bytes)), nullptr, DAL::DocumentOptions{10, false});
    }
    // The buffer writes into the local string, which is returned once SaveTo has finished.
    static std::string Saved(DAL::Document& doc)
    {
        std::string out;
        doc.SaveTo(std::make_shared<IO::StringBuffer>(out));
        return out;
    }
    // Keeps the order of the list, so a comparison with expected numbers also checks the order in
    // which fonts are listed.
    static std::vector<unsigned> Numbers(const std::vector<DAL::Font::Ptr>& fonts)
    {
        std::vector<unsigned> n;
        for (const DAL::Font::Ptr& font : fonts)
            n.push_back(font->GetFontPtr().GetObjNum());
        return n;
    }
    // pdffonts' rows as "name|type|emb|object".
    std::vector<std::string> PdfFonts(const std::string& pdf)
    {
        const std::string path = m_temp.Path() + "fonts.pdf";
        WriteFile(path, pdf);
        const TestTools::Result r = TestTools::Run({"pdffonts", path}, TestTools::ErrorOutput::Passed);
        EXPECT_EQ(r.status, 0);
        std::vector<std::string> rows;
        std::istringstream lines(r.output);
        std::string line;
        std::getline(lines, line);
        // Names and types can contain blanks ("Type 1C"), so rows are cut at the column positions
        // of the header line, not split at blanks.
        const std::size_t typeAt = line.find("type");
        const std::size_t encodingAt = line.find("encoding");
        const std::size_t embAt = line.find("emb");
        // The second line is the rule of dashes under the header and is read only to be skipped.
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            // A line that ends before the "emb" column is complete is no font row. Skipping it
            // also keeps the substr calls below from starting past its end.
            if (line.size() < embAt + 3)
                continue;
            const auto trim = [](std::string s) {
                // For a cell of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so
                // the whole cell is erased and the result is empty.
                s.erase(s.find_last_not_of(' ') + 1);
                return s;
            };
            // The object ID closes the row as number and generation, right-aligned in ten
            // characters: from "     10  0" the stream reads 10. When there is no number to read,
            // object ends as 0.
            std::istringstream tail(line.substr(line.size() > 10 ? line.size() - 10 : 0));
            unsigned object = 0;
            tail >> object;
            // The "emb" cell is not trimmed: it reads "yes" or "no " with a blank, and expected
            // rows must be spelled the same way.
            rows.push_back(trim(line.substr(0, typeAt)) + "|" + trim(line.substr(typeAt, encodingAt - typeAt)) + "|" +
                           line.substr(embAt, 3) + "|" + std::to_string(object));
        }
        return rows;
    }
};

// Page 1: font 10 under two names and a direct font; page 2 inherits the
// node's resources (font 10 again, font 11); page 3 draws form 20, which
// draws form 21 (font 12), which draws form 20 again.
std::string FontPages()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Resources on the tree node reach only a page that has none of its own. Font 11 is named
    // nowhere else, so finding it proves that inheritance is followed.
    b.Object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 /Resources << /Font << /A 10 0 R /B 11 0 R >> >> "
                ">>");
    b.Object(3, "<< /Producer (test) >>");
    // The page's own resources replace the node's. Font 10 stands here under F1 and F2 and again
    // in the node under A, three mentions that must give one entry. D is written in place and has
    // no object number.
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 10 0 R /F2 10 0 R "
                "/D << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> >> >>");
    b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    // These resources hold no fonts and hide those of the node, so from this page a font can be
    // reached only through form 20.
    b.Object(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /X 20 0 R >> >> >>");
    b.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.Object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Times-Roman >>");
    b.Object(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold >>");
    // No content stream here selects a font, and the pages have no contents at all: a font counts
    // as used when the resources name it.
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Y 21 0 R >> >>", "/Y Do");
    // Z leads back to form 20. A walk that did not remember the forms it has visited would never
    // end here.
    b.Stream(21,
             "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /C 12 0 R >> /XObject << /Z 20 "
             "0 R >> >>",
             "");
    b.ClassicXRef("/Size 22 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

TEST_F(DALFontsTest, DocumentFontsListEachFontOnce)
{
    DAL::Document::Ptr doc = Open(FontPages());
    std::vector<DAL::Font::Ptr> fonts;
    doc->GetDocumentFonts(fonts);
    // The direct font D is missing from the list, and the others come in the order in which the
    // pages reach them: 10 from page 1, 11 from page 2, 12 from page 3.
    EXPECT_EQ(Numbers(fonts), (std::vector<unsigned>{10, 11, 12}));
    // The subset prefix "ABCDEF+" stays part of the name.
    EXPECT_EQ(fonts[1]->GetBaseFontName(), "ABCDEF+Times-Roman");
    // A recorded standard font is listed after the pages' fonts.
    DAL::Font::Ptr added = doc->AddStandardFont(DAL::SF_SYMBOL);
    // The vector still holds the three fonts of the first call. A size of 4 rather than 7 shows
    // that the call replaces the contents and does not append.
    doc->GetDocumentFonts(fonts);
    ASSERT_EQ(fonts.size(), 4u);
    // The handles are dereferenced so that the fonts themselves are compared; comparing the shared
    // pointers would only tell whether it is the same handle.
    EXPECT_TRUE(*fonts[3] == *added);
    EXPECT_TRUE(*fonts[0] != *added);

    // Handles: the same dictionary through another core compares equal; a
    // direct font dictionary is refused.
    DAL::Font other(std::make_shared<DAL::Core>(DAL::DocumentOptions{}), fonts[0]->GetFontPtr());
    EXPECT_TRUE(other == *fonts[0]);
    EXPECT_EQ(Caught([&] { DAL::Font(doc->GetCore(), ADP::Dictionary_FontPtr(new ADP::Dictionary_Font())); }).Code(),
              ERR_WRONG_PARAM);
    Corvanta::DOD::Std::String name;
    Corvanta::DOD::Util::U8String path;
    fonts[2]->GetSystemFontMatch(name, path);
    // Font 12 is Courier-Bold and not embedded. The match expected for it is Nimbus Mono PS Bold,
    // URW's counterpart of that face, so this check depends on the fonts of the machine.
    EXPECT_NE(path.find("NimbusMonoPS-Bold"), std::string::npos) << path;

    // Without "Pages": an error, the output untouched.
    DAL::Document::Ptr none = Open(FontPages());
    // A second document is used because the catalog is damaged here, while the vector keeps the
    // four fonts of the first one for the check below.
    none->GetCore()->Catalog->m_Pages = ADP::Dictionary_PageTreeNodePtr();
    EXPECT_EQ(Caught([&] { none->GetDocumentFonts(fonts); }).Code(), ERR_INCONSISTENCY);
    EXPECT_EQ(fonts.size(), 4u);
}

TEST_F(DALFontsTest, StandardFontsAreAddedOnceAndFoundAfterReopening)
{
    DAL::Document::Ptr doc = Open(FontPages());
    std::vector<unsigned> numbers;
    for (int i = 0; i < 14; ++i) {
        const auto value = static_cast<DAL::StandardFont>(i);
        ADP::Dictionary_FontPtr font = doc->AddStandardFontResource(value);
        // Asking again must give the same reference, not a second dictionary for the same font.
        EXPECT_EQ(doc->AddStandardFontResource(value).GetRef(), font.GetRef());
        EXPECT_EQ(font->baseFont, ADP::Dictionary_CorvStdFonts::Standard(i).baseFont);
        // The first twelve are text fonts and get WinAnsiEncoding. The last two are symbol fonts,
        // whose built-in encoding has to stay in force, so no encoding is named.
        EXPECT_EQ(font->encodingName, i < 12 ? "WinAnsiEncoding" : "");
        numbers.push_back(font.GetObjNum());
    }
    // Valid values run from 0 to 13, so 14 is the first one past the end.
    EXPECT_EQ(Caught([&] { doc->AddStandardFont(static_cast<DAL::StandardFont>(14)); }).Code(), ERR_WRONG_PARAM);
    const std::string saved = Saved(*doc);
    ExpectQpdfClean(saved, m_temp);
    DAL::Document::Ptr back = Open(saved);
    // The reopened document has to recognise the fonts from the file alone. Equal numbers mean
    // that each was found and none was added anew.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(back->AddStandardFontResource(static_cast<DAL::StandardFont>(i)).GetObjNum(), numbers[i]);
    // Finding an existing font must not count as a change to the document.
    EXPECT_FALSE(back->IsModified());
}

TEST_F(DALFontsTest, Type1ProgramsSplitIntoTheirParts)
{
    // A clear-text part, an encrypted part in hexadecimal, and the trailer.
    const std::string pfa = "%!PS-AdobeFont-1.0: X\n/FontName /X def\ncurrentfile eexec\n0a1B2c3D\n4e5F\n" +
                            std::string(64, '0') + "\n" + std::string(64, '0') + "\ncleartomark\n";
    Corvanta::DOD::DAL::Helpers::Type1Parts parts = Corvanta::DOD::DAL::Helpers::SplitType1Program(pfa);
    // The clear-text part runs up to the first hexadecimal digit, so the line feed after "eexec"
    // still belongs to it.
    EXPECT_EQ(parts.Length1, pfa.find("0a1B"));
    // Twelve digits make six bytes. The line break among them is skipped, and capital and small
    // letters are both read.
    EXPECT_EQ(parts.Length2, 6u);
    EXPECT_EQ(parts.Program.substr(parts.Length1, 6), std::string("\x0a\x1b\x2c\x3d\x4e\x5f"));
    // The trailer starts right after the last digit: 128 zeros, three line feeds (the first being
    // the one after "4e5F") and the 12 characters of "cleartomark" with its line feed, 143 in all.
    EXPECT_EQ(parts.Length3, 64u * 2 + 3 + 12);
    // The same as PFB segments.
    std::string pfb;
    // A PFB segment is the byte 0x80, a type (1 for text, 2 for binary), the length in four bytes
    // with the lowest first, and the data.
    const auto segment = [&](int type, const std::string& data) {
        pfb += '\x80';
        pfb += static_cast<char>(type);
        for (int i = 0; i < 4; ++i)
            pfb += static_cast<char>((data.size() >> (8 * i)) & 0xFF);
        pfb += data;
    };
    segment(1, "%!PS-AdobeFont-1.0: X\ncurrentfile eexec\n");
    segment(2, std::string("\x01\x02\x03", 3));
    segment(1, "0000\ncleartomark\n");
    // Type 3 marks the end of the file and has neither length nor data.
    pfb += "\x80\x03";
    parts = Corvanta::DOD::DAL::Helpers::SplitType1Program(pfb);
    // The six header bytes of a segment are not counted: 22 characters for the first line and 18
    // for the second make 40. The trailer likewise is 5 + 12 = 17.
    EXPECT_EQ(parts.Length1, 40u);
    EXPECT_EQ(parts.Length2, 3u);
    EXPECT_EQ(parts.Length3, 17u);
    EXPECT_EQ(Caught([] { Corvanta::DOD::DAL::Helpers::SplitType1Program("no program"); }).Code(),
              ERR_RESOURCE_DAMAGED);
}

// Installed fonts of each format, used by a page, as pdffonts, pdftotext and
// qpdf see them. The test runs over its own font folder (the collector is
// built once per process: when another test built it first, it skips).
class DALSystemFontsTest : public DALFontsTest {
protected:
    // A skip here returns at once and keeps the test body from running, so the body can rely on
    // three names in m_names.
    void SetUp() override
    {
        for (const char* program : {"pdffonts", "pdftotext", "qpdf"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        // The position in this list is the font number used by the test's cases. The capital
        // extension of the first copy checks that the folder scan does not depend on case.
        const std::vector<std::pair<std::string, std::string>> wanted = {
            {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "sans.TTF"},
            {"/usr/share/fonts/opentype/urw-base35/NimbusRoman-Italic.otf", "roman.otf"},
            {"/usr/share/fonts/type1/urw-base35/C059-Bold.t1", "c059.t1"},
        };
        std::filesystem::create_directories(m_fonts.Path());
        for (const auto& w : wanted) {
            if (!std::filesystem::exists(w.first))
                GTEST_SKIP() << w.first << " is not installed";
            std::filesystem::copy_file(w.first, m_fonts.Path() + w.second);
        }
        // The variable has to be set, and the folder filled, before the first request for fonts,
        // because the index is built once and then kept.
        m_env = std::make_unique<Corvanta::TestSupport::ScopedEnv>("CORVANTA_FONT_DIRS", m_fonts.Path());
        DALFontsTest::SetUp();
        DAL::Document doc(DAL::DocumentOptions{});
        Corvanta::DOD::DAL::Helpers::Fonts::SystemFontList list;
        doc.GetSystemFonts(list);
        // The outer loop runs over the wanted files, so m_names[k] is the name of wanted[k]
        // whatever the order of the system list.
        for (const auto& w : wanted)
            for (const auto& entry : list)
                if (entry.second == m_fonts.Path() + w.second)
                    m_names.push_back(entry.first);
        if (m_names.size() != wanted.size())
            GTEST_SKIP() << "the font index was built before this test";
    }

    // Declared before m_env and therefore destroyed after it: the folder outlives the setting that
    // points to it.
    Corvanta::TestSupport::ScratchDir m_fonts;
    std::unique_ptr<Corvanta::TestSupport::ScopedEnv> m_env;
    std::vector<std::string> m_names;
};

TEST_F(DALSystemFontsTest, EachFormatIsDescribedEmbeddedAndFoundAgain)
{
    // Each font is added once without and once with its program. The type is the one pdffonts
    // reports: the OpenType font with CFF outlines shows as "Type 1" by reference, but as "Type
    // 1C" when embedded.
    struct Case {
        std::size_t font;
        bool embed;
        const char* type;
        const char* descriptorFile; // "FontFile", "FontFile2", "FontFile3"
    } cases[] = {
        {0, false, "TrueType", ""},        {0, true, "TrueType", "FontFile2"}, {1, false, "Type 1", ""},
        {1, true, "Type 1C", "FontFile3"}, {2, false, "Type 1", ""},           {2, true, "Type 1", "FontFile"},
    };
    DAL::Document doc(DAL::DocumentOptions{});
    DAL::Core::Ptr core = doc.GetCore();
    ADP::Dictionary_PagePtr page = doc.GetPage(1)->GetPageDictionary();
    DAL::Content::Ptr content = core->GetContent(page);
    std::string text;
    std::vector<unsigned> numbers;
    std::vector<std::string> expected;
    double y = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(m_names[c.font] + (c.embed ? " embedded" : ""));
        DAL::Font::Ptr font = doc.AddSystemFont(m_names[c.font], c.embed);
        // A repeated request with the same name and the same embed flag gives the same font. The
        // flag is part of the match, since both variants of a font live side by side in this
        // document.
        EXPECT_TRUE(*doc.AddSystemFont(m_names[c.font], c.embed) == *font);
        ADP::Dictionary_FontPtr dict = font->GetFontPtr();
        numbers.push_back(dict.GetObjNum());
        ADP::Dictionary_FontDescriptorPtr descriptor = dict->fontDescriptor;
        ASSERT_FALSE(descriptor.IsEmpty());
        // Without embedding all three font file entries must be empty; with it at least one is
        // set.
        EXPECT_EQ(descriptor->fontFile.IsEmpty() && descriptor->fontFile2.IsEmpty() && descriptor->fontFile3.IsEmpty(),
                  !c.embed);
        if (std::string(c.descriptorFile) == "FontFile") {
            ADP::Stream_FontFilePtr file = descriptor->fontFile;
            ASSERT_FALSE(file->length3.IsEmpty());
            // The three lengths must cover the program without gap or rest, as readers use them to
            // find the encrypted part.
            EXPECT_EQ(file->length1->Value + file->length2->Value + file->length3->Value,
                      static_cast<long long>(file->Data.size()));
        }
        if (std::string(c.descriptorFile) == "FontFile3") {
            ADP::Stream_FontFilePtr file = descriptor->fontFile3;
            EXPECT_EQ(file->subtype->Value, "Type1C");
        }
        // "A" has a width; code 0 has none.
        EXPECT_GT(dict->widths.at('A'), 300);
        EXPECT_EQ(dict->widths.at(0), 0);
        Std::String name;
        content->AddResourceIfNotExists(core->TypedDocument, dict, name);
        // Each case writes one line of its own, 40 points below the last: y runs 700, 660, 620 and
        // so on down to 500.
        text += "BT /" + name + " 18 Tf 20 " + std::to_string(static_cast<int>(y)) + " Td (Hello World) Tj ET\n";
        y -= 40;
        expected.push_back(dict->baseFont + "|" + c.type + "|" + (c.embed ? "yes" : "no ") + "|" +
                           std::to_string(dict.GetObjNum()));
    }
    EXPECT_EQ(Caught([&] { doc.AddSystemFont("No Such Font", false); }).Code(), ERR_WRONG_PARAM);
    {
        ADP::Memory::AutoLockPtr pin(page);
        ADP::StreamPtr contents = page->m_ContentsStream;
        contents.MarkModified();
        contents->Data = text;
    }
    core->DropPageIndex();
    std::string saved;
    doc.SaveTo(std::make_shared<IO::StringBuffer>(saved));
    ExpectQpdfClean(saved, m_temp);
    std::vector<std::string> rows = PdfFonts(saved);
    // pdffonts lists fonts in its own order, so both sides are sorted before they are compared.
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
    const std::string path = m_temp.Path() + "fonts.pdf";
    const TestTools::Result r = TestTools::Run({"pdftotext", path, "-"}, TestTools::ErrorOutput::Passed);
    std::size_t hellos = 0;
    for (std::size_t at = 0; (at = r.output.find("Hello World", at)) != std::string::npos; ++at)
        ++hellos;
    // One hit for each case: the text must be readable from every font, embedded or not.
    EXPECT_EQ(hellos, 6u) << r.output;

    DAL::Document::Ptr back = Open(saved);
    // Name and flag must lead back to the same object in the saved file, so the embedded and the
    // plain variant are still told apart after reopening.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(back->AddSystemFontResource(m_names[cases[i].font], cases[i].embed).GetObjNum(), numbers[i]);
    EXPECT_FALSE(back->IsModified());
}

// A face of a collection is embedded as a font file of its own: the test
// makes a collection of two Liberation faces.
TEST_F(DALFontsTest, CollectionFaceIsCopiedOut)
{
    const std::string regular = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    const std::string bold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
    if (!std::filesystem::exists(regular) || !std::filesystem::exists(bold))
        GTEST_SKIP() << "Liberation Sans is not installed";
    const std::string files[2] = {Corvanta::TestSupport::ReadFile(regular), Corvanta::TestSupport::ReadFile(bold)};
    // Font files store numbers with the high byte first. The cast to unsigned char keeps bytes
    // from 0x80 up from turning negative and spoiling the sum.
    const auto u16 = [](const std::string& d, std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(d[at]) << 8 | static_cast<unsigned char>(d[at + 1]));
    };
    const auto u32 = [&](const std::string& d, std::size_t at) { return u16(d, at) << 16 | u16(d, at + 2); };
    const auto put32 = [](std::string& d, std::size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            d[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    // Header, then each face's table directory, then each face's tables.
    std::string ttc = "ttcf";
    // Version 1.0, then the number of faces, 2. The length is passed because the literal contains
    // zero bytes, at which the string would otherwise end.
    ttc += std::string("\x00\x01\x00\x00\x00\x00\x00\x02", 8);
    // Room for the two directory offsets, at bytes 12 and 16, filled in by the loop below.
    ttc += std::string(8, '\0');
    std::size_t directories[2];
    for (int f = 0; f < 2; ++f) {
        directories[f] = ttc.size();
        put32(ttc, 12 + 4 * f, static_cast<unsigned>(ttc.size()));
        // A directory is a header of 12 bytes and one record of 16 bytes per table, with the
        // number of tables at byte 4.
        ttc += files[f].substr(0, 12 + 16 * u16(files[f], 4));
    }
    for (int f = 0; f < 2; ++f)
        for (unsigned t = 0; t < u16(files[f], 4); ++t) {
            const std::size_t record = 12 + 16 * t;
            const unsigned offset = u32(files[f], record + 8);
            const unsigned length = u32(files[f], record + 12);
            // In a collection table offsets count from the start of the whole file, so the copied
            // record gets the table's new place. The old offset is read from the untouched source
            // file.
            put32(ttc, directories[f] + record + 8, static_cast<unsigned>(ttc.size()));
            ttc += files[f].substr(offset, length);
            // Tables start at multiples of four: a length of 10 gets two zero bytes, a length of
            // 12 none, thanks to the outer remainder.
            ttc.append((4 - length % 4) % 4, '\0');
        }
    const auto library = std::make_shared<FreeType::Library>();
    // Index 1 is the bold face. Taking the second one exposes a copy that simply uses the first
    // directory.
    FreeType::Face face(library, ttc.data(), ttc.size(), 1);
    const std::string alone = Corvanta::DOD::DAL::Helpers::ExtractSfntFace(face);
    FreeType::Face copy(library, alone.data(), alone.size());
    EXPECT_EQ(copy.GetPostScriptName(), "LiberationSans-Bold");
    // The result must be a plain font file, no longer a collection of two.
    EXPECT_EQ(copy.GetHandle()->num_faces, 1);
    EXPECT_EQ(copy.GetHandle()->num_glyphs, face.GetHandle()->num_glyphs);
    FreeType::Face original(library, bold);
    // "A", "g" and the euro sign are compared in unscaled font units, so no size or rounding
    // enters. Each font is asked for its own glyph index.
    for (unsigned long c : {0x41UL, 0x67UL, 0x20ACUL})
        EXPECT_EQ(copy.GetGlyphHorAdvance(FT_Get_Char_Index(copy.GetHandle(), c), FT_LOAD_NO_SCALE),
                  original.GetGlyphHorAdvance(FT_Get_Char_Index(original.GetHandle(), c), FT_LOAD_NO_SCALE));
}

// The fonts of Ghostscript's text file as pdffonts lists them.
TEST_F(DALFontsTest, GhostscriptTextFileListsWhatPdffontsLists)
{
    for (const char* program : {"gs", "pdffonts"})
        if (!TestTools::HaveProgram(program))
            GTEST_SKIP() << program << " is not installed";
    const std::string ps = m_temp.Path() + "text.ps";
    const std::string pdf = m_temp.Path() + "text.pdf";
    WriteFile(ps, kTextProgram);
    ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
    const std::string bytes = Corvanta::TestSupport::ReadFile(pdf);
    DAL::Document::Ptr doc = Open(bytes);
    std::vector<DAL::Font::Ptr> fonts;
    doc->GetDocumentFonts(fonts);
    // Told apart by object: a Type 3 font has no name of its own.
    std::multiset<std::string> mine;
    for (const DAL::Font::Ptr& font : fonts)
        mine.insert(std::to_string(font->GetFontPtr().GetObjNum()));
    std::multiset<std::string> theirs;
    // The object number is the last field of a row, after the last bar.
    for (const std::string& row : PdfFonts(bytes))
        theirs.insert(row.substr(row.rfind('|') + 1));
    // Two empty lists would also be equal, so the comparison means something only when pdffonts
    // found fonts.
    EXPECT_FALSE(theirs.empty());
    EXPECT_EQ(mine, theirs);
}

} // namespace
