// The fallback fonts of generated appearances (characters the /DA font
// cannot encode) are made once where one value needs them: the widgets of
// one field show one value and list one font for it, and a widget drawn
// again while its value is pending takes the fonts of its last drawing,
// drawing what a fresh field draws.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Text.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

namespace {

constexpr unsigned kWidgets = 5;

// 10 a text field of five widgets (11, 13, ... 19, each with an empty
// normal appearance) over the WinAnsi Helvetica of the form's resources;
// 30 a text field of one widget beside them.
std::string FiveWidgetsFile()
{
    PdfBuilder b;
    std::string kids, annots;
    for (unsigned i = 0; i < kWidgets; ++i)
        kids += std::to_string(11 + 2 * i) + " 0 R ";
    annots = kids + "30 0 R";
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 30 0 R] /DA (/Helv 0 Tf 0 g) /DR << "
                "/Font << /Helv 40 0 R >> >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [" + annots + "] >>");
    b.Object(10, "<< /FT /Tx /T (name) /DA (/Helv 10 Tf 0 g) /Kids [" + kids + "] >>");
    for (unsigned i = 0; i < kWidgets; ++i) {
        const unsigned n = 11 + 2 * i;
        const unsigned y = 360 - 30 * i;
        b.Object(n, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /P 4 0 R /Rect [10 " + std::to_string(y) +
                        " 250 " + std::to_string(y + 20) + "] /AP << /N " + std::to_string(n + 1) + " 0 R >> >>");
        b.Stream(n + 1, "/Type /XObject /Subtype /Form /BBox [0 0 240 20]", "/Tx BMC EMC");
    }
    b.Object(30, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (alone) /P 4 0 R /DA (/Helv 10 Tf 0 g) /Rect [10 "
                 "100 250 120] /AP << /N 31 0 R >> >>");
    b.Stream(31, "/Type /XObject /Subtype /Form /BBox [0 0 240 20]", "/Tx BMC EMC");
    b.Object(40, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.ClassicXRef("/Size 41 /Root 1 0 R");
    return b.data;
}

Util::U16String U16(const std::u16string& text)
{
    return Util::U16String(text.begin(), text.end());
}

std::size_t Count(const std::string& haystack, const std::string& needle)
{
    std::size_t n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

class SharedFallbackFontsTest : public DALCoreTest {
protected:
    // The fallback fonts (name, object number) widget `n`'s normal
    // appearance lists.
    static std::vector<std::pair<std::string, unsigned>> FontsOf(DAL::Core& core, unsigned n)
    {
        std::vector<std::pair<std::string, unsigned>> out;
        const ADP::Stream_XObject_FormPtr normal = Ref<FieldPtr>(core, n)->m_AP->m_N;
        const ADP::Dictionary_ResourcePtr resources = normal->resources;
        if (resources.IsEmpty())
            return out;
        for (const auto& entry : resources->m_Font.Entries)
            if (entry.first.rfind("Uni", 0) == 0)
                out.emplace_back(entry.first, entry.second.GetObjNum());
        return out;
    }
    static std::string Stored(DAL::Core& core, unsigned widget)
    {
        ADP::Stream_XObject_FormPtr normal = Ref<FieldPtr>(core, widget)->m_AP->m_N;
        return normal->Data;
    }
};

TEST_F(SharedFallbackFontsTest, TheWidgetsOfOneFieldShareTheFontsOfItsValue)
{
    // Values filled in one after another, saved each time: the field's
    // five widgets list the same font objects (the file embeds each once,
    // not once per widget), and a font the new value no longer needs
    // leaves the file. The field beside them, of one widget, has its own.
    const struct {
        const char* name;
        std::u16string value;
        std::size_t fonts; // fallback fonts the field's widgets list
    } steps[] = {
        {"Greek", u"\u0391\u03b8\u03ae\u03bd\u03b1", 1},
        // The font of the letters it had, and one of the new letter.
        {"Greek again, one letter more", u"\u0391\u03b8\u03ae\u03bd\u03b1\u03c9", 2},
        {"Cyrillic", u"\u041c\u043e\u0441\u043a\u0432\u0430", 1},
        {"Latin", u"plain", 0},
    };
    std::string file = FiveWidgetsFile();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        {
            DAL::Core::Ptr core = OpenCore(file);
            core->GetFormFieldValue(Ref<FieldPtr>(*core, 10)).Values = {U16(step.value)};
            core->GetFormFieldValue(Ref<FieldPtr>(*core, 30)).Values = {U16(u"\u0391\u03b2")};
            std::string& saved = NewFile();
            core->SaveTo(Over(saved));
            file = saved;
        }
        ExpectQpdfClean(file, m_temp);
        DAL::Core::Ptr core = OpenCore(file);
        const auto first = FontsOf(*core, 11);
        EXPECT_EQ(first.size(), step.fonts);
        std::set<unsigned> objects;
        for (unsigned i = 0; i < kWidgets; ++i) {
            const auto fonts = FontsOf(*core, 11 + 2 * i);
            std::vector<unsigned> numbers;
            for (const auto& f : fonts)
                numbers.push_back(f.second);
            std::vector<unsigned> expected;
            for (const auto& f : first)
                expected.push_back(f.second);
            std::sort(numbers.begin(), numbers.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(numbers, expected) << "widget " << 11 + 2 * i;
            EXPECT_EQ(Stored(*core, 11 + 2 * i).find("(?"), std::string::npos);
            for (unsigned n : numbers)
                objects.insert(n);
        }
        const auto alone = FontsOf(*core, 30);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(objects.count(alone.front().second), 0u);
        // The field's fonts and the lone field's: one embedded font file
        // each in what the file's objects reach (the saves append).
        if (TestTools::HaveProgram("qpdf")) {
            const std::string in = m_temp.Path() + "step.pdf", out = m_temp.Path() + "reached.pdf";
            WriteFile(in, file);
            ASSERT_EQ(TestTools::Run({"qpdf", "--object-streams=disable", "--stream-data=uncompress", in, out}).status,
                      0);
            EXPECT_EQ(Count(Corvanta::TestSupport::ReadFile(out), "/FontFile2"), step.fonts + 1);
        }
    }
}

TEST_F(SharedFallbackFontsTest, AWidgetDrawnAgainDrawsWhatAFreshFieldDraws)
{
    // On screen a pending value is drawn from the value at every repaint;
    // the fonts of the last drawing are taken again. Whatever the value
    // becomes (the same, reordered, with new letters, in another script,
    // back to Latin), the picture is the one a field made afresh draws.
    DAL::Core::Ptr core = OpenCore(FiveWidgetsFile());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, 4));
    const DAL::FormField::Ptr kept = page.CreateConcreteFormField(Ref<FieldPtr>(*core, 10), Ref<FieldPtr>(*core, 13));
    ASSERT_TRUE(kept);
    const auto draw = [&](const DAL::FormField& field) {
        std::vector<std::uint8_t> pixels(480 * 40 * 3, 0);
        DAL::Rendering::PixArray array(pixels.data(), 480, 40, DAL::CM_RGB, DAL::CS_SRGB, {1, 1, 1});
        field.Render(DAL::FormField::AppearanceNormal, array, 0, 240, 0, 20, 0, DAL::Rendering::RenderingOptions());
        return pixels;
    };
    const std::u16string values[] = {
        u"\u0391\u03b8\u03ae\u03bd\u03b1", u"\u0391\u03b8\u03ae\u03bd\u03b1",       u"\u03b1\u03bd\u03ae\u03b8\u0391",
        u"\u0391\u03b8\u03c9\u03c8",       u"\u041c\u043e\u0441\u043a\u0432\u0430", u"plain",
        u"\u0391\u03b8\u03ae\u03bd\u03b1",
    };
    std::vector<std::uint8_t> blank(480 * 40 * 3, 255);
    for (const std::u16string& value : values) {
        SCOPED_TRACE(std::to_string(&value - values));
        core->GetFormFieldValue(Ref<FieldPtr>(*core, 10)).Values = {U16(value)};
        const std::vector<std::uint8_t> again = draw(*kept);
        const DAL::FormField::Ptr fresh =
            page.CreateConcreteFormField(Ref<FieldPtr>(*core, 10), Ref<FieldPtr>(*core, 13));
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(again == draw(*fresh));
        EXPECT_FALSE(again == blank);
    }
    EXPECT_FALSE(core->TypedDocument.IsModified());
    // And it is the picture the value shows once saved, its letters in the
    // fallback fonts (another producer's widget showed "?" for them while
    // the value was pending).
    const std::vector<std::uint8_t> pending = draw(*kept);
    std::string& saved = NewFile();
    core->SaveTo(Over(saved));
    const DAL::FormField::Ptr reopened =
        page.CreateConcreteFormField(Ref<FieldPtr>(*core, 10), Ref<FieldPtr>(*core, 13));
    ASSERT_TRUE(reopened);
    const std::vector<std::uint8_t> stored = draw(*reopened);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < stored.size(); ++i)
        differing += std::abs(int(stored[i]) - int(pending[i])) > 64;
    EXPECT_LT(differing, stored.size() / 200);
}

} // namespace
