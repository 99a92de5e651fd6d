// Values in scripts the form's font cannot encode (Greek, Cyrillic, CJK in a
// WinAnsi Helvetica) are shown by the appearances the library generates:
// the characters the /DA font lacks are set in embedded fallback fonts
// listed in the appearance's own resources, so the saved file shows and
// reads back the value (pdftotext, mutool) and passes qpdf --check. Values
// the /DA font holds are drawn as before, over the form's own resources.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Text.h"
#include "DOD/Util/StringConv.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

namespace {

// A PDF text string of UTF-16BE with its byte order mark, in hexadecimal.
std::string HexText(const std::u16string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (char16_t c : text)
        for (int shift : {12, 8, 4, 0})
            out += kHex[(c >> shift) & 15];
    return out + ">";
}

const std::u16string kGreek = u"\u0391\u03b8\u03ae\u03bd\u03b1 \u03b5\u03af\u03bd\u03b1\u03b9";
const std::u16string kCyrillic = u"\u041c\u043e\u0441\u043a\u0432\u0430";
const std::u16string kCJK = u"\u6771\u4eac\u90fd";
const std::u16string kMixed = u"Zo\u00eb \u0391\u03b8\u03ae\u03bd\u03b1";
const std::u16string kLatin = u"Zo\u00eb Caf\u00e9";

// One page of another producer's fields, each with an empty normal
// appearance and the WinAnsi Helvetica of the form's resources as /DA font:
// 10, 12, 14 text fields, 16 a multi-line text field, 18 an editable combo
// box, 20 a list box of a Cyrillic and a Greek option, 22 a comb field of
// 8 cells, 24 a text field kept in Latin.
std::string ScriptsFile()
{
    PdfBuilder b;
    const std::string fields = "10 0 R 12 0 R 14 0 R 16 0 R 18 0 R 20 0 R 22 0 R 24 0 R";
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
                    "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 30 0 R >> >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [" + fields + "] >>");
    const auto widget = [&](unsigned n, const std::string& entries, const std::string& rect) {
        b.Object(n, "<< /Type /Annot /Subtype /Widget /P 4 0 R " + entries + " /Rect [" + rect +
                        "] /DA (/Helv 10 Tf 0 g) /AP << /N " + std::to_string(n + 1) + " 0 R >> >>");
        b.Stream(n + 1, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "/Tx BMC EMC");
    };
    widget(10, "/FT /Tx /T (greek)", "10 360 250 380");
    widget(12, "/FT /Tx /T (cyrillic)", "10 330 250 350");
    widget(14, "/FT /Tx /T (cjk)", "10 300 250 320");
    widget(16, "/FT /Tx /Ff 4096 /T (lines)", "10 240 250 290");
    widget(18, "/FT /Ch /Ff 393216 /T (combo) /Opt [(one) (two)]", "10 210 250 230");
    widget(20, "/FT /Ch /T (list) /Opt [" + HexText(kCyrillic) + " " + HexText(kGreek) + "]", "10 150 250 200");
    widget(22, "/FT /Tx /Ff 16777216 /MaxLen 8 /T (comb)", "10 120 250 140");
    widget(24, "/FT /Tx /T (latin)", "10 90 250 110");
    b.Object(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.ClassicXRef("/Size 31 /Root 1 0 R");
    return b.data;
}

std::string Utf8(const std::u16string& text)
{
    return Util::ToU8(Util::U16String(text.begin(), text.end()));
}

class FieldScriptsTest : public DALCoreTest {
protected:
    // The file with `values` (field number, value) filled in as the user
    // does, and saved.
    std::string Filled(const std::vector<std::pair<unsigned, std::u16string>>& values)
    {
        DAL::Core::Ptr core = OpenCore(ScriptsFile());
        for (const auto& v : values)
            core->GetFormFieldValue(Ref<FieldPtr>(*core, v.first)).Values = {
                Util::U16String(v.second.begin(), v.second.end())};
        std::string& out = NewFile();
        core->SaveTo(Over(out));
        return out;
    }
    std::string Saved(const std::string& pdf, const std::string& name)
    {
        const std::string path = m_temp.Path() + name;
        WriteFile(path, pdf);
        return path;
    }
    static std::string Stored(DAL::Core& core, unsigned widget)
    {
        ADP::Stream_XObject_FormPtr normal = Ref<FieldPtr>(core, widget)->m_AP->m_N;
        return normal->Data;
    }
};

// Each value, and no "?", in what pdftotext and mutool read from the
// appearances of the saved file; the file passes qpdf --check.
TEST_F(FieldScriptsTest, ValuesTheFormFontLacksReadBackFromTheSavedAppearances)
{
    const struct {
        unsigned field;
        std::u16string value;
        std::u16string shown; // what the appearance shows
    } cases[] = {
        {10, kGreek, kGreek},
        {12, kCyrillic, kCyrillic},
        {14, kCJK, kCJK},
        {16, kMixed + u"\n" + kCyrillic, kCyrillic},
        {18, kMixed, kMixed},
        {20, kGreek, kGreek}, // the list shows both options
        {22, u"\u0391\u0392\u0393\u0394", u"\u0394"},
        {24, kLatin, kLatin},
    };
    std::vector<std::pair<unsigned, std::u16string>> values;
    for (const auto& c : cases)
        values.emplace_back(c.field, c.value);
    const std::string out = Filled(values);
    ExpectQpdfClean(out, m_temp);
    const std::string path = Saved(out, "scripts.pdf");

    std::vector<std::pair<std::string, std::vector<std::string>>> readers;
    if (TestTools::HaveProgram("pdftotext"))
        readers.push_back({"pdftotext", {"pdftotext", "-enc", "UTF-8", path, "-"}});
    if (TestTools::HaveProgram("mutool"))
        readers.push_back({"mutool", {"mutool", "draw", "-q", "-F", "txt", "-o", "-", path}});
    if (readers.empty())
        GTEST_SKIP() << "neither pdftotext nor mutool";
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.first);
        const TestTools::Result r = TestTools::Run(reader.second, TestTools::ErrorOutput::Passed);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field);
            EXPECT_NE(r.output.find(Utf8(c.shown)), std::string::npos) << r.output;
        }
        EXPECT_EQ(r.output.find('?'), std::string::npos) << r.output;
        // The list shows its other option as well.
        EXPECT_NE(r.output.find(Utf8(kCyrillic)), std::string::npos);
    }
}

// Where the /DA font lacks characters the appearance lists fallback fonts of
// its own beside the form's; where it holds them all the appearance keeps
// the form's resources and its one font, as before.
TEST_F(FieldScriptsTest, OnlyAppearancesThatNeedThemGetFallbackFonts)
{
    const std::string out = Filled({{10, kGreek}, {14, kCJK}, {18, kMixed}, {24, kLatin}});
    DAL::Core::Ptr saved = OpenCore(out);
    const ADP::Dictionary_ResourcePtr form = saved->Catalog->m_AcroForm->m_DR;
    const struct {
        unsigned field;
        bool fallback;
    } cases[] = {{10, true}, {14, true}, {18, true}, {24, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ADP::Stream_XObject_FormPtr normal = Ref<FieldPtr>(*saved, c.field)->m_AP->m_N;
        const ADP::Dictionary_ResourcePtr resources = normal->resources;
        ASSERT_FALSE(resources.IsEmpty());
        const std::string content = normal->Data;
        EXPECT_EQ(content.find("(?"), std::string::npos) << content;
        if (!c.fallback) {
            for (const auto& entry : resources->m_Font.Entries)
                EXPECT_EQ(entry.first.rfind("Uni", 0), std::string::npos) << entry.first;
            EXPECT_EQ(content.find("/Uni"), std::string::npos) << content;
            EXPECT_NE(content.find("(Zo\xeb Caf\xe9) Tj"), std::string::npos) << content;
            continue;
        }
        EXPECT_EQ(form->m_Font.Entries.count("Uni0"), 0u);
        EXPECT_EQ(resources->m_Font.Entries.count("Helv"), 1u);
        ASSERT_EQ(resources->m_Font.Entries.count("Uni0"), 1u);
        EXPECT_NE(content.find("/Uni0 10.000 Tf"), std::string::npos) << content;
        const ADP::Dictionary_FontPtr font = resources->m_Font.Entries.at("Uni0");
        EXPECT_EQ(font->subtype, ADP::Dictionary_Font::Type0);
        EXPECT_FALSE(font->toUnicode.IsEmpty());
    }
    // The mixed value keeps its Latin part in the form's font.
    const std::string mixed = Stored(*saved, 18);
    EXPECT_NE(mixed.find("(Zo\xeb ) Tj"), std::string::npos) << mixed;
}

// Drawn, two values of the same length in Greek differ, as they would not
// if each character were the same "?" or missing-glyph box.
TEST_F(FieldScriptsTest, TheFallbackGlyphsAreTheCharactersOwn)
{
    if (!TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "no mutool";
    std::vector<std::string> pictures;
    for (const std::u16string& value : {std::u16string(u"\u03b1\u03b2\u03b3\u03b4"),
                                        std::u16string(u"\u03c9\u03c8\u03c7\u03c6")}) {
        const std::string path = Saved(Filled({{10, value}}), "glyphs.pdf");
        const std::string picture = m_temp.Path() + "glyphs.pgm";
        const TestTools::Result r = TestTools::Run({"mutool", "draw", "-q", "-r", "72", "-c", "gray", "-o", picture,
                                                    path});
        ASSERT_EQ(r.status, 0) << r.output;
        pictures.push_back(Corvanta::TestSupport::ReadFile(picture));
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_NE(pictures[0], pictures[1]);
}

// Drawing again with the same characters takes the fonts of the previous
// appearance again, so a value set twice leaves no second font behind; a
// value with a character they lack gets a font that has it; fonts no
// appearance uses any more leave the document.
TEST_F(FieldScriptsTest, ARedrawTakesTheFontsOfThePreviousAppearanceAgain)
{
    DAL::DocumentOptions options;
    options.DirectFieldValues = true;
    DAL::Core::Ptr core = std::make_shared<DAL::Core>(Over(NewFile(ScriptsFile())), nullptr, options);
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 4));
    const auto text = std::dynamic_pointer_cast<DAL::Text>(
        page.CreateConcreteFormField(Ref<FieldPtr>(*core, 10), Ref<FieldPtr>(*core, 10)));
    ASSERT_TRUE(text);
    const auto fonts = [&]() {
        ADP::Stream_XObject_FormPtr normal = text->GetWidgetDictionary()->m_AP->m_N;
        const ADP::Dictionary_ResourcePtr resources = normal->resources;
        std::vector<std::pair<std::string, unsigned>> out;
        for (const auto& entry : resources->m_Font.Entries)
            if (entry.first.rfind("Uni", 0) == 0)
                out.emplace_back(entry.first, entry.second.GetObjNum());
        return out;
    };
    text->SetText(u"\u03b1\u03b2\u03b3");
    const auto first = fonts();
    ASSERT_EQ(first.size(), 1u);
    // The same letters in another order.
    text->SetText(u"\u03b3\u03b1\u03b2");
    EXPECT_EQ(fonts(), first);
    // One letter more: a font that has it.
    text->SetText(u"\u03b3\u03b1\u03c9");
    const auto third = fonts();
    ASSERT_FALSE(third.empty());
    EXPECT_NE(std::find(third.begin(), third.end(), first[0]), third.end());
    EXPECT_EQ(third.size(), 2u);
    EXPECT_EQ(Stored(*core, 10).find("(?"), std::string::npos);
    // A value in the form's own font: no fallback font is listed, and none
    // is left in the saved file.
    text->SetText(u"plain");
    EXPECT_TRUE(fonts().empty());
    std::string& saved = NewFile();
    core->SaveTo(Over(saved));
    ExpectQpdfClean(saved, m_temp);
    EXPECT_EQ(saved.find("/Type0"), std::string::npos);
    EXPECT_EQ(saved.find("/FontFile2"), std::string::npos);
}

// The appearance made for a reader that draws the widget (a conversion)
// names its fallback fonts in the resources it returns and leaves the
// document as it is.
TEST_F(FieldScriptsTest, TheReadersAppearanceNamesItsFontsAndChangesNothing)
{
    DAL::Core::Ptr core = OpenCore(ScriptsFile());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 4));
    for (const unsigned n : {20u}) {
        SCOPED_TRACE(n);
        const DAL::FormField::Ptr field = page.CreateConcreteFormField(Ref<FieldPtr>(*core, n), Ref<FieldPtr>(*core, n));
        ASSERT_TRUE(field);
        std::string content;
        ADP::Dictionary_ResourcePtr resources;
        ASSERT_TRUE(field->GenerateNormalAppearance(content, resources));
        EXPECT_NE(content.find("/Uni0 10.000 Tf"), std::string::npos) << content;
        EXPECT_EQ(content.find("(?"), std::string::npos) << content;
        ASSERT_FALSE(resources.IsEmpty());
        ASSERT_EQ(resources->m_Font.Entries.count("Uni0"), 1u);
        EXPECT_FALSE(resources->m_Font.Entries.at("Uni0").IsIndirect());
        EXPECT_FALSE(core->IsModified());
        EXPECT_EQ(core->Catalog->m_AcroForm->m_DR->m_Font.Entries.count("Uni0"), 0u);
    }
}

} // namespace

namespace {

// The machine's CUPS banner forms (other producers' text fields, their
// /DA font a WinAnsi Helvetica of the form's resources) filled with a
// Greek, Cyrillic and CJK value each: pdftotext reads every value in a copy
// of the saved file that asks no reader to rebuild the appearances.
TEST_F(FieldScriptsTest, TheMachinesCupsFormsShowValuesInEveryScript)
{
    std::vector<std::string> paths;
    for (const char* path : {"/usr/share/cups/data/form_english.pdf", "/usr/share/cups/data/form_russian.pdf"})
        if (!Corvanta::TestSupport::ReadFile(path).empty())
            paths.push_back(path);
    if (paths.empty() || !TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "no CUPS form or no pdftotext";
    const std::u16string scripts[] = {kGreek, kCyrillic, kCJK};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        DAL::Core::Ptr core = OpenCore(Corvanta::TestSupport::ReadFile(path));
        DAL::Page page(core, core->FindPage(1));
        std::vector<std::string> shown;
        for (const DAL::FormField::Ptr& field : page.EnumerateFormFields()) {
            if (field->GetFieldType() != DAL::FormField::TypeText)
                continue;
            const std::u16string value = scripts[shown.size() % 3] + u" " + std::u16string(1, u'0' + shown.size() % 10);
            core->GetFormFieldValue(field->GetFieldDictionary()).Values = {
                Util::U16String(value.begin(), value.end())};
            shown.push_back(Utf8(value));
        }
        ASSERT_GE(shown.size(), 3u);
        std::string& saved = NewFile();
        core->SaveTo(Over(saved));
        ExpectQpdfClean(saved, m_temp);
        // No reader is asked to draw the fields anew.
        DAL::Core::Ptr copy = OpenCore(saved);
        ADP::Dictionary_InteractiveFormPtr form = copy->Catalog->m_AcroForm;
        if (form.IsIndirect())
            form.MarkModified();
        else
            copy->Catalog.MarkModified();
        form->m_NeedAppearances = false;
        std::string& cleared = NewFile();
        copy->SaveTo(Over(cleared));
        const std::string file = Saved(cleared, "cups.pdf");
        const TestTools::Result r =
            TestTools::Run({"pdftotext", "-enc", "UTF-8", file, "-"}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(r.status, 0);
        for (const std::string& value : shown)
            EXPECT_NE(r.output.find(value), std::string::npos) << value << " in\n" << r.output;
    }
}

} // namespace
