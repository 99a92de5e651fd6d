// The font of the text a field's new appearance shows, in a form whose
// default resources hold a subset of another face as "F1" (Ghostscript's
// subset of Nimbus Sans, holding only the glyphs of the page's "Oc"): a /DA
// that names a font /DR lacks (/Helvetica) sets the text in that standard
// font, listed in the appearance's own resources, never in "F1"; a /DA that
// names the subset itself sets new text in the standard font of its name
// where the subset lacks glyphs for it. The filled form is saved; pdftotext
// reads every typed word in it, and pdftoppm draws every widget as it draws
// the same values filled into the same form whose "F1" is plain Helvetica.
// And a form asking readers to build appearances (/NeedAppearances), filled
// and saved with a look for every widget, no longer asks it: pdftoppm draws
// every value, Greek and CJK included, and a check box that had neither
// appearance nor /DA shows its check.
// Skipped when gs, qpdf, pdftoppm, pdftotext or mutool is missing.

#include "DALCoreTestSupport.h"
#include "FormRealFilesSupport.h"

#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/DAL/CheckBox.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/RadioButton.h"
#include "DOD/DAL/Text.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <map>
#include <string>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using Corvanta::TestSupport::CompareImages;
using Corvanta::TestSupport::Image;

namespace {

// Page 300 x 300 showing "Oc" in Nimbus Sans (Ghostscript embeds the subset
// of those two glyphs), a form whose /DR has "F1" plain Helvetica (the
// test puts the subset there for the other form): "job" and the multi-line
// "notes" and the list box "db" and the combo box "pick" name /Helvetica,
// which /DR lacks; "own" names "F1".
const char kProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/NimbusSans-Regular findfont 10 scalefont setfont 250 10 moveto (Oc) show
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[/_objdef {job} /Rect [10 260 200 280] /Subtype /Widget /FT /Tx /T (job) /F 4 /DA (/Helvetica 10 Tf 0 g)
  /ANN pdfmark
[/_objdef {notes} /Rect [10 200 200 250] /Subtype /Widget /FT /Tx /Ff 4096 /T (notes) /F 4
  /DA (/Helvetica 10 Tf 0 g) /ANN pdfmark
[/_objdef {db} /Rect [10 140 200 190] /Subtype /Widget /FT /Ch /T (db) /F 4 /Opt [(Oracle) (SQLServer)]
  /DA (/Helvetica 10 Tf 0 g) /ANN pdfmark
[/_objdef {pick} /Rect [10 100 200 120] /Subtype /Widget /FT /Ch /Ff 131072 /T (pick) /F 4
  /Opt [(Occupation) (Coach)] /DA (/Helvetica 10 Tf 0 g) /ANN pdfmark
[/_objdef {own} /Rect [10 60 200 80] /Subtype /Widget /FT /Tx /T (own) /F 4 /DA (/F1 10 Tf 0 g) /ANN pdfmark
[{Catalog} << /AcroForm << /Fields [{job} {notes} {db} {pick} {own}] /DR << /Font << /F1 {helv} >> >> >> >>
  /PUT pdfmark
showpage
)";

class FieldFontsRealFiles : public FormRealFilesTest {
protected:
    // The form with the page's subset as /DR's "F1".
    std::string WithSubsetF1(const std::string& original)
    {
        Open(original, true);
        ADP::Dictionary_PagePtr page = m_core->FindPage(1);
        ADP::Dictionary_ResourcePtr pageResources = page->m_Resources;
        EXPECT_FALSE(pageResources.IsEmpty());
        if (pageResources.IsEmpty() || pageResources->m_Font.Entries.size() != 1)
            return std::string();
        const ADP::Dictionary_FontPtr subset = pageResources->m_Font.Entries.begin()->second;
        EXPECT_NE(subset->baseFont.find("+NimbusSans"), std::string::npos) << subset->baseFont;
        ADP::Dictionary_InteractiveFormPtr form = m_core->Catalog->m_AcroForm;
        ADP::Dictionary_ResourcePtr dr = form->m_DR;
        if (dr.IsIndirect())
            dr.MarkModified();
        else if (form.IsIndirect())
            form.MarkModified();
        else
            m_core->Catalog.MarkModified();
        dr->m_Font.Entries["F1"] = subset;
        std::string& out = NewFile();
        m_core->SaveTo(Over(out));
        return out;
    }

    // Fills every field, saves, and returns the saved bytes (also written
    // as `name`).
    std::string Filled(const std::string& form, bool direct, const std::string& name)
    {
        Open(form, direct);
        for (const DAL::FormField::Ptr& field : Fields()) {
            if (auto text = std::dynamic_pointer_cast<DAL::Text>(field)) {
                text->SetText(text->GetName() == u"notes" ? u"Other Two" : u"Occupation");
            } else if (auto list = std::dynamic_pointer_cast<DAL::ListBox>(field)) {
                list->SetSelection({u"SQLServer"});
            } else if (auto combo = std::dynamic_pointer_cast<DAL::ComboBox>(field)) {
                combo->SetSelection(u"Coach");
            }
        }
        std::string& saved = NewFile();
        m_core->SaveTo(Over(saved));
        ExpectQpdfClean(saved, m_temp);
        Corvanta::TestSupport::WriteFile(Path(name), saved);
        return saved;
    }

    Image Pdftoppm(const std::string& name)
    {
        EXPECT_TRUE(Run({"pdftoppm", "-r", "144", "-singlefile", "-png", Path(name), Path(name + "-poppler")}));
        Image image;
        EXPECT_TRUE(Corvanta::TestSupport::ReadPng(Path(name + "-poppler.png"), image));
        return image;
    }
};

Image Crop(const Image& page, const DAL::RectangleDoubles& r, double scale, double pageHeight)
{
    Image out;
    const unsigned x0 = unsigned(std::lround(std::min(r.x1, r.x2) * scale));
    const unsigned y0 = unsigned(std::lround((pageHeight - std::max(r.y1, r.y2)) * scale));
    out.width = unsigned(std::lround(std::fabs(r.x2 - r.x1) * scale));
    out.height = unsigned(std::lround(std::fabs(r.y2 - r.y1) * scale));
    out.channels = 3;
    for (unsigned y = 0; y < out.height; ++y)
        for (unsigned x = 0; x < out.width; ++x)
            for (unsigned c = 0; c < 3; ++c)
                out.pixels.push_back(page.pixels[(std::size_t(y0 + y) * page.width + (x0 + x)) * page.channels + c]);
    return out;
}

TEST_F(FieldFontsRealFiles, NewTextIsSetInAFontThatHasItsGlyphs)
{
    const std::string plain = MakeForm(kProgram);
    ASSERT_FALSE(plain.empty());
    const std::string subset = WithSubsetF1(plain);
    ASSERT_FALSE(subset.empty());
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "written at once" : "pending");
        const std::string tag = direct ? "direct" : "pending";
        Filled(plain, direct, "plain-" + tag + ".pdf");
        Filled(subset, direct, "subset-" + tag + ".pdf");

        ASSERT_TRUE(Run({"pdftotext", "-layout", Path("subset-" + tag + ".pdf"), Path("out.txt")}));
        const std::string text = Corvanta::TestSupport::ReadFile(Path("out.txt"));
        for (const char* word : {"Occupation", "Other Two", "SQLServer", "Coach"})
            EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;

        const Image ours = Pdftoppm("subset-" + tag + ".pdf");
        const Image reference = Pdftoppm("plain-" + tag + ".pdf");
        Open(subset, true);
        for (const DAL::FormField::Ptr& field : Fields()) {
            const std::string name = Utf8(field->GetName());
            SCOPED_TRACE(name);
            const DAL::RectangleDoubles r = field->GetCoordinates();
            const Corvanta::TestSupport::Comparison c =
                CompareImages(Crop(ours, r, 2, 300), Crop(reference, r, 2, 300));
            EXPECT_TRUE(c.agrees) << c.Describe();
        }
    }
}

} // namespace

namespace {

// Page 300 x 300 of a form that asks readers to build appearances
// (/NeedAppearances true): "greek" and "cjk" text fields with a blank
// stored look (as some producers write one for every field), "plain" with
// none, "box" a check box with neither appearance nor /DA (only /MK: a
// black border and a "4" check), and the radio group "pick" with its own
// looks.
const char kNeedProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
[/_objdef {blank} /BBox [0 0 190 20] /BP pdfmark [/EP pdfmark
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 4 4 12 12 rectfill [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 1 1 18 18 rectstroke [/EP pdfmark
[/_objdef {pick} /type /dict /OBJ pdfmark
[/_objdef {greek} /Rect [10 260 200 280] /Subtype /Widget /FT /Tx /T (greek) /F 4 /DA (/Helv 12 Tf 0 g)
  /AP << /N {blank} >> /ANN pdfmark
[/_objdef {cjk} /Rect [10 220 200 240] /Subtype /Widget /FT /Tx /T (cjk) /F 4 /DA (/Helv 12 Tf 0 g)
  /AP << /N {blank} >> /ANN pdfmark
[/_objdef {plain} /Rect [10 180 200 200] /Subtype /Widget /FT /Tx /T (plain) /F 4 /DA (/Helv 12 Tf 0 g) /ANN pdfmark
[/_objdef {box} /Rect [10 130 30 150] /Subtype /Widget /FT /Btn /T (box) /F 4 /MK << /BC [0] /CA (4) >> /ANN pdfmark
[/_objdef {r1} /Rect [10 90 30 110] /Subtype /Widget /Parent {pick} /F 4 /AS /Off
  /AP << /N << /A {on} /Off {off} >> >> /ANN pdfmark
[/_objdef {r2} /Rect [40 90 60 110] /Subtype /Widget /Parent {pick} /F 4 /AS /Off
  /AP << /N << /B {on} /Off {off} >> >> /ANN pdfmark
[{pick} << /FT /Btn /Ff 49152 /T (pick) /V /Off /Kids [{r1} {r2}] >> /PUT pdfmark
[{Catalog} << /AcroForm << /Fields [{greek} {cjk} {plain} {box} {pick}] /NeedAppearances true
  /DR << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>
  >> >> /PUT pdfmark
showpage
)";

// Dark pixels inside a widget's box (less a pixel on every side).
unsigned InkIn(const Image& page, const DAL::RectangleDoubles& r, double scale, double pageHeight)
{
    const Image box = Crop(page, r, scale, pageHeight);
    unsigned ink = 0;
    for (unsigned y = 1; y + 1 < box.height; ++y)
        for (unsigned x = 1; x + 1 < box.width; ++x) {
            const std::size_t at = (std::size_t(y) * box.width + x) * 3;
            if (box.pixels[at] + box.pixels[at + 1] + box.pixels[at + 2] < 3 * 160)
                ++ink;
        }
    return ink;
}

} // namespace

// Filled in and saved, every widget has a look of its own: the form asks no
// reader to rebuild them, pdftotext reads the Greek and CJK values and
// pdftoppm draws every value, the checked box (drawn here from its /MK, no
// /DA needed) and the chosen button; the saved /V of the box and of the
// group name the state their widget shows.
TEST_F(FieldFontsRealFiles, FilledFormsDropNeedAppearancesOnceEveryWidgetHasALook)
{
    if (!Corvanta::TestSupport::Exists("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"))
        GTEST_SKIP() << "fonts-wqy-zenhei is not installed";
    const std::string original = MakeForm(kNeedProgram);
    ASSERT_FALSE(original.empty());
    const std::map<std::u16string, std::u16string> texts = {
        {u"greek", u"\u03A9\u03BC\u03AD\u03B3\u03B1"}, {u"cjk", u"\u6F22\u5B57"}, {u"plain", u"Plain"}};
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "written at once" : "pending");
        Open(original, direct);
        for (const DAL::FormField::Ptr& field : Fields()) {
            if (auto text = std::dynamic_pointer_cast<DAL::Text>(field))
                text->SetText(texts.at(text->GetName()));
            else if (auto box = std::dynamic_pointer_cast<DAL::CheckBox>(field))
                box->SetState(DAL::CheckBox::StateChecked);
            else if (auto radio = std::dynamic_pointer_cast<DAL::RadioButton>(field))
                if (DAL::RadioButton::GetOnStateName(radio->GetWidgetDictionary()) == "B")
                    radio->SetState(DAL::RadioButton::StateChecked);
        }
        std::string& saved = NewFile();
        m_core->SaveTo(Over(saved));
        ExpectQpdfClean(saved, m_temp);
        const std::string name = direct ? "need-direct.pdf" : "need-pending.pdf";
        Corvanta::TestSupport::WriteFile(Path(name), saved);

        std::string json;
        ASSERT_TRUE(Run({"qpdf", "--json", "--json-key=acroform", "--json-key=qpdf", Path(name)}, &json));
        EXPECT_EQ(json.find("\"needappearances\": true"), std::string::npos) << json;
        EXPECT_EQ(json.find("\"/NeedAppearances\": true"), std::string::npos);

        ASSERT_TRUE(Run({"pdftotext", "-layout", Path(name), Path("out.txt")}));
        const std::string text = Corvanta::TestSupport::ReadFile(Path("out.txt"));
        for (const auto& entry : texts)
            EXPECT_NE(text.find(Utf8(entry.second)), std::string::npos) << Utf8(entry.first) << " in\n" << text;

        Open(saved, true);
        const Image page = Pdftoppm(name);
        const Image before = [&] {
            Corvanta::TestSupport::WriteFile(Path("unfilled.pdf"), original);
            return Pdftoppm("unfilled.pdf");
        }();
        for (const DAL::FormField::Ptr& field : Fields()) {
            const std::string fieldName = Utf8(field->GetName());
            SCOPED_TRACE(fieldName);
            const DAL::RectangleDoubles r = field->GetCoordinates();
            if (auto radio = std::dynamic_pointer_cast<DAL::RadioButton>(field)) {
                const bool chosen = DAL::RadioButton::GetOnStateName(radio->GetWidgetDictionary()) == "B";
                EXPECT_EQ(radio->GetState() == DAL::RadioButton::StateChecked, chosen);
                if (chosen) {
                    EXPECT_GT(InkIn(page, r, 2, 300), InkIn(before, r, 2, 300) + 40);
                }
                continue;
            }
            // Text, and the check mark inside the box's border.
            EXPECT_GT(InkIn(page, r, 2, 300), InkIn(before, r, 2, 300) + 20);
            if (auto box = std::dynamic_pointer_cast<DAL::CheckBox>(field)) {
                EXPECT_EQ(box->GetState(), DAL::CheckBox::StateChecked);
                ADP::Dictionary_InteractiveForm_FieldPtr widget = box->GetWidgetDictionary();
                ASSERT_FALSE(widget->m_AS.IsEmpty());
                ASSERT_FALSE(widget->m_VName.IsEmpty());
                EXPECT_EQ(widget->m_AS->Value, widget->m_VName->Value);
            }
        }
    }
}
