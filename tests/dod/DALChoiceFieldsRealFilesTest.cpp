// Combo boxes and list boxes of a form Ghostscript writes from pdfmarks: a
// combo box whose /Opt mixes plain texts and [export display] pairs, with
// /V and /DV and /MK colours; an editable combo box whose /V is no option;
// a list box with MultiSelect, a two-value /V and /I; a list box whose /V is
// one text string and whose /MK background is CMYK; a combo box below a
// parent that gives it /Ff and /V; a list box whose /Opt holds an item of
// one text, which is no option.
//
// Every field binds through the page's field list as its class, and its
// selection and options agree with qpdf's JSON of the form and of its
// objects. Filled (a single option, two options, a typed value, the empty
// selection) with options added, removed and sorted, once with the values
// pending and once written at once, and saved: qpdf --check passes, qpdf
// shows the new values and options, and the saved file reads back the same.
// In a copy whose /NeedAppearances is cleared (so no reader rebuilds the
// appearances) pdftotext and mutool show each combo box's chosen display
// text and each list box's lines; pdftoppm and mutool agree inside every
// widget with each other and with Render; and pdftoppm draws the light-blue
// bar behind exactly the selected lines. Skipped without gs, qpdf,
// pdftoppm, pdftotext or mutool.

#include "DALCoreTestSupport.h"
#include "FormRealFilesSupport.h"
#include "QpdfJson.h"

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/DAL/ComboBox.h"
#include "DOD/DAL/ListBox.h"
#include "DOD/DAL/Page.h"
#include "support/ImageCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using Corvanta::TestSupport::CompareImages;
using Corvanta::TestSupport::Image;
using Qpdf::Json;
using Values = std::vector<Util::U16String>;

namespace {

const char kProgram[] = R"(%!PS
[/_objdef {fruit} /type /dict /OBJ pdfmark
[/_objdef {typed} /type /dict /OBJ pdfmark
[/_objdef {multi} /type /dict /OBJ pdfmark
[/_objdef {single} /type /dict /OBJ pdfmark
[/_objdef {group} /type /dict /OBJ pdfmark
[/_objdef {child} /type /dict /OBJ pdfmark
[/_objdef {odd} /type /dict /OBJ pdfmark
[/_objdef {helv} /type /dict /OBJ pdfmark
[{helv} << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /PUT pdfmark
[{fruit} << /Type /Annot /Subtype /Widget /Rect [20 700 160 720] /FT /Ch /Ff 131072 /T (fruit)
  /Opt [(x) [(a) (Apple)] [(b) (Banana)]] /V (a) /DV (x) /F 4 /DA (/Helv 10 Tf 0 g)
  /MK << /BG [1 1 0.8] /BC [0 0 1] >> >> /PUT pdfmark
[{typed} << /Type /Annot /Subtype /Widget /Rect [200 700 340 720] /FT /Ch /Ff 393216 /T (typed)
  /Opt [(one) (two)] /V (Something else) /F 4 /DA (/Helv 10 Tf 0 g) /MK << /BG [0.9] /BC [0] >> >> /PUT pdfmark
[{multi} << /Type /Annot /Subtype /Widget /Rect [20 580 160 660] /FT /Ch /Ff 2097152 /T (multi)
  /Opt [(r) [(g) (Green)] (b) (y)] /V [(r) (b)] /I [0 2] /F 4 /DA (/Helv 10 Tf 0 g)
  /MK << /BG [1] /BC [0 0 0] >> >> /PUT pdfmark
[{single} << /Type /Annot /Subtype /Widget /Rect [200 580 340 660] /FT /Ch /T (single)
  /Opt [(p) [(q) (Queen)] (s)] /V (q) /F 4 /DA (/Helv 10 Tf 0 g) /MK << /BG [0 0 0 0.05] /BC [0 0 0 1] >> >> /PUT pdfmark
[{group} << /FT /Ch /Ff 131072 /T (group) /V (k) /Kids [{child}] >> /PUT pdfmark
[{child} << /Type /Annot /Subtype /Widget /Parent {group} /T (child) /Rect [20 500 160 520]
  /Opt [(k) [(l) (Lemon)]] /F 4 /DA (/Helv 10 Tf 0 g) /MK << /BG [1] /BC [0] >> >> /PUT pdfmark
[{odd} << /Type /Annot /Subtype /Widget /Rect [200 440 340 520] /FT /Ch /T (odd)
  /Opt [(z) [(v)] [(w) (Wine)] (u)] /F 4 /DA (/Helv 10 Tf 0 g) >> /PUT pdfmark
[{ThisPage} << /Annots [{fruit} {typed} {multi} {single} {child} {odd}] >> /PUT pdfmark
[{Catalog} << /AcroForm << /Fields [{fruit} {typed} {multi} {single} {group} {odd}] /NeedAppearances true
  /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv {helv} >> >> >> >> /PUT pdfmark
showpage
)";

const double kFontSize = 10;

// What each field holds once filled.
struct Filled {
    Values options;
    Values selection;
};
const std::map<std::u16string, Filled> kFilled = {
    {u"fruit", {{u"x", u"a", u"b", u"c"}, {u"b"}}}, {u"typed", {{u"one", u"two"}, {u"My own"}}},
    {u"multi", {{u"r", u"g", u"y"}, {u"g", u"y"}}}, {u"single", {{u"p", u"q", u"s"}, {u"p"}}},
    {u"group.child", {{u"k", u"l"}, {u""}}},        {u"odd", {{u"u", u"w", u"z"}, {u"w"}}},
};

class ChoiceFieldsRealFiles : public FormRealFilesTest {
protected:
    // The texts of a qpdf value: a string's, or an array's in order
    // ("u:" taken off).
    static std::vector<std::string> Texts(const Json& value)
    {
        std::vector<std::string> out;
        const auto text = [](const Json& v) { return v.text.rfind("u:", 0) == 0 ? v.text.substr(2) : v.text; };
        if (value.kind == Json::String)
            out.push_back(text(value));
        for (const Json& item : value.items)
            out.push_back(text(item));
        return out;
    }

    struct QpdfField {
        Json acroform; // the entry of --json-key=acroform
        Json object;   // the field dictionary of the objects
    };
    // qpdf's view of every field of `pdf`, by full name.
    std::map<std::string, QpdfField> Qpdf(const std::string& pdf)
    {
        const std::string path = Path("qpdf.pdf");
        WriteFile(path, pdf);
        std::string out;
        EXPECT_TRUE(Run({"qpdf", "--json=2", "--json-key=acroform", "--json-key=qpdf", path}, &out));
        const Json json = Qpdf::JsonReader(out).Read();
        std::map<std::string, QpdfField> fields;
        const Json* form = json.Find("acroform");
        const Json* list = form ? form->Find("fields") : nullptr;
        const Json* qpdf = json.Find("qpdf");
        const Json* objects = qpdf && qpdf->items.size() > 1 ? &qpdf->items[1] : nullptr;
        if (!list || !objects)
            return fields;
        for (const Json& field : list->items) {
            QpdfField& entry = fields[field.Find("fullname")->text];
            entry.acroform = field;
            if (const Json* object = objects->Find("obj:" + field.Find("object")->text))
                if (const Json* value = object->Find("value"))
                    entry.object = *value;
        }
        return fields;
    }

    // The export values of a field's /Opt as qpdf shows it: a text, or the
    // first of a pair; other items are no options.
    static std::vector<std::string> QpdfOptions(const Json& field)
    {
        std::vector<std::string> out;
        const Json* opt = field.Find("/Opt");
        if (!opt)
            return out;
        for (const Json& item : opt->items) {
            if (item.kind == Json::String)
                out.push_back(Texts(item).front());
            else if (item.kind == Json::Array && item.items.size() == 2)
                out.push_back(Texts(item.items[0]).front());
        }
        return out;
    }
    static std::vector<std::string> Utf8All(const Values& values)
    {
        std::vector<std::string> out;
        for (const Util::U16String& v : values)
            out.push_back(Utf8(v));
        return out;
    }

    // Selection and options of a choice field.
    static void Read(const DAL::FormField& field, Values& options, Values& selection)
    {
        Values displays;
        if (auto combo = dynamic_cast<const DAL::ComboBox*>(&field)) {
            combo->GetOptions(options, displays);
            selection = {combo->GetSelection()};
        } else if (auto list = dynamic_cast<const DAL::ListBox*>(&field)) {
            list->GetOptions(options, displays);
            list->GetSelection(selection);
        } else {
            ADD_FAILURE() << "not a choice field: type " << field.GetFieldType();
        }
    }

    // Binds every field and compares it with qpdf.
    void AgreeWithQpdf(const std::string& pdf)
    {
        const std::map<std::string, QpdfField> qpdf = Qpdf(pdf);
        ASSERT_EQ(qpdf.size(), 6u);
        const std::vector<DAL::FormField::Ptr> fields = Fields();
        ASSERT_EQ(fields.size(), 6u);
        for (const DAL::FormField::Ptr& field : fields) {
            const std::string name = Utf8(NameOf(*field));
            SCOPED_TRACE(name);
            const auto it = qpdf.find(name);
            ASSERT_NE(it, qpdf.end());
            EXPECT_EQ(field->GetFieldType() == DAL::FormField::TypeComboBox,
                      (std::uint32_t(it->second.acroform.Find("fieldflags")->number) & 131072u) != 0);
            Values options, selection;
            Read(*field, options, selection);
            EXPECT_EQ(Utf8All(options), QpdfOptions(it->second.object));
            const Json* value = it->second.acroform.Find("value");
            std::vector<std::string> shown = value ? Texts(*value) : std::vector<std::string>();
            if (field->GetFieldType() == DAL::FormField::TypeComboBox && shown.empty())
                shown.push_back("");
            EXPECT_EQ(Utf8All(selection), shown);
        }
    }

    static Util::U16String NameOf(const DAL::FormField& field)
    {
        if (auto combo = dynamic_cast<const DAL::ComboBox*>(&field))
            return combo->GetName();
        if (auto list = dynamic_cast<const DAL::ListBox*>(&field))
            return list->GetName();
        return Util::U16String();
    }

    void Fill()
    {
        for (const DAL::FormField::Ptr& field : Fields()) {
            const Util::U16String name = NameOf(*field);
            if (auto combo = std::dynamic_pointer_cast<DAL::ComboBox>(field)) {
                if (name == u"fruit") {
                    combo->AddOptions({u"c"}, {u"Cherry"});
                    combo->SetSelection(u"b");
                } else if (name == u"typed") {
                    combo->SetSelection(u"My own");
                } else {
                    combo->SetSelection(u"");
                }
            } else if (auto list = std::dynamic_pointer_cast<DAL::ListBox>(field)) {
                if (name == u"multi") {
                    list->SetSelection({u"g", u"y"});
                    list->RemoveOptions({u"b"});
                } else if (name == u"single") {
                    list->SetSelection({u"p"});
                } else {
                    list->SetFlag(DAL::FormField::Sort, true);
                    list->SetSelection({u"w"});
                }
            }
        }
    }

    void ExpectFilled()
    {
        for (const DAL::FormField::Ptr& field : Fields()) {
            const Util::U16String name = NameOf(*field);
            SCOPED_TRACE(Utf8(name));
            const auto it = kFilled.find(name);
            ASSERT_NE(it, kFilled.end());
            Values options, selection;
            Read(*field, options, selection);
            EXPECT_EQ(options, it->second.options);
            if (field->GetFieldType() == DAL::FormField::TypeListBox && it->second.selection == Values{u""})
                EXPECT_TRUE(selection.empty());
            else
                EXPECT_EQ(selection, it->second.selection);
        }
    }
};

TEST_F(ChoiceFieldsRealFiles, FieldsBindFillSaveAndShowInEveryReader)
{
    const std::string form = MakeForm(kProgram);
    ASSERT_FALSE(form.empty());
    Open(form, false);
    AgreeWithQpdf(form);

    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "written at once" : "pending");
        Open(form, direct);
        Fill();
        ExpectFilled();
        std::string& saved = NewFile();
        m_core->SaveTo(Over(saved));
        const std::string savedPath = Path("saved.pdf");
        WriteFile(savedPath, saved);
        ASSERT_TRUE(Run({"qpdf", "--check", savedPath}));

        // qpdf shows the new values (an array for the list box of two) and
        // options, and the file reads back as filled.
        const std::map<std::string, QpdfField> qpdf = Qpdf(saved);
        const Json* multi = qpdf.at("multi").acroform.Find("value");
        ASSERT_TRUE(multi);
        EXPECT_EQ(multi->kind, Json::Array);
        // /I follows the saved selection: g and y are options 1 and 2 once b is gone.
        const Json* indices = qpdf.at("multi").object.Find("/I");
        ASSERT_TRUE(indices);
        std::vector<double> positions;
        for (const Json& item : indices->items)
            positions.push_back(item.number);
        EXPECT_EQ(positions, (std::vector<double>{1, 2}));
        Open(saved, direct);
        AgreeWithQpdf(saved);
        ExpectFilled();

        // A copy no reader rebuilds: the stored appearances show it all.
        Open(saved, true);
        ADP::Dictionary_InteractiveFormPtr acroForm = m_core->Catalog->m_AcroForm;
        if (acroForm.IsIndirect())
            acroForm.MarkModified();
        else
            m_core->Catalog.MarkModified();
        acroForm->m_NeedAppearances = false;
        std::string& copy = NewFile();
        m_core->SaveTo(Over(copy));
        const std::string copyPath = Path(direct ? "copy-direct.pdf" : "copy-pending.pdf");
        WriteFile(copyPath, copy);
        if (const char* dir = std::getenv("CORVANTA_DEBUG_WIDGETS"))
            WriteFile(std::string(dir) + "/" + (direct ? "direct" : "pending") + ".pdf", copy);

        const char* const shown[] = {"Banana", "My own", "r", "Green", "y", "p", "Queen", "s", "u", "Wine", "z"};
        ASSERT_TRUE(Run({"pdftotext", "-layout", copyPath, Path("copy.txt")}));
        const std::string text = Corvanta::TestSupport::ReadFile(Path("copy.txt"));
        ASSERT_TRUE(Run({"mutool", "draw", "-q", "-F", "txt", "-o", Path("copy-mu.txt"), copyPath}));
        const std::string mutoolText = Corvanta::TestSupport::ReadFile(Path("copy-mu.txt"));
        for (const char* s : shown) {
            EXPECT_NE(text.find(s), std::string::npos) << s << " in\n" << text;
            EXPECT_NE(mutoolText.find(s), std::string::npos) << s << " in\n" << mutoolText;
        }
        // A combo box shows its choice, never its other options, and the
        // export value stands for none of the display texts.
        for (const char* hidden : {"Apple", "Cherry", "Lemon", "Something", "Bee"}) {
            EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << " in\n" << text;
            EXPECT_EQ(mutoolText.find(hidden), std::string::npos) << hidden << " in\n" << mutoolText;
        }

        Open(copy, true);
        for (int dpi : {72, 144}) {
            SCOPED_TRACE(dpi);
            const double scale = dpi / 72.0;
            const std::string poppler = Path("p" + std::to_string(dpi)), mupdf = Path("m" + std::to_string(dpi));
            ASSERT_TRUE(Run({"pdftoppm", "-r", std::to_string(dpi), "-png", "-singlefile", copyPath, poppler}));
            ASSERT_TRUE(Run({"mutool", "draw", "-q", "-r", std::to_string(dpi), "-o", mupdf + ".png", copyPath}));
            Image pImage, mImage;
            ASSERT_TRUE(Corvanta::TestSupport::ReadPng(poppler + ".png", pImage));
            ASSERT_TRUE(Corvanta::TestSupport::ReadPng(mupdf + ".png", mImage));
            ASSERT_EQ(pImage.channels, 3u);
            // Ghostscript's default page size.
            const double pageHeight = std::round(pImage.height / scale);
            for (const DAL::FormField::Ptr& field : Fields()) {
                const DAL::RectangleDoubles r = field->GetCoordinates();
                const WidgetImages images = CropWidget(*field, scale, pageHeight, pImage, mImage);
                const Image &ours = images.ours, &p = images.poppler, &m = images.mupdf;
                const double region = images.region, share = images.share;
                const std::string name = Utf8(NameOf(*field));
                // The two convert CMYK to RGB differently: there only Render
                // is compared, with the nearer of the two.
                const bool cmyk = images.cmyk;
                if (!cmyk) {
                    const auto pm = CompareImages(p, m, 48, share, region);
                    EXPECT_TRUE(pm.agrees) << "pdftoppm/mutool, " << name << ": " << pm.Describe();
                }
                if (const char* dir = std::getenv("CORVANTA_DEBUG_WIDGETS")) {
                    const std::string base =
                        std::string(dir) + "/" + (direct ? "d" : "p") + std::to_string(dpi) + "-" + name;
                    Corvanta::TestSupport::WritePng(base + "-ours.png", ours);
                    Corvanta::TestSupport::WritePng(base + "-poppler.png", p);
                    Corvanta::TestSupport::WritePng(base + "-mupdf.png", m);
                }
                const auto op = CompareImages(ours, p, 48, share, region);
                const auto om = CompareImages(ours, m, 48, share, region);
                EXPECT_TRUE(op.agrees || (cmyk && om.agrees)) << "Render/pdftoppm, " << name << ": " << op.Describe();

                // The bars of a list box: behind exactly the selected lines,
                // at the right end of each line box, where no text reaches.
                if (dpi != 72 || field->GetFieldType() != DAL::FormField::TypeListBox)
                    continue;
                Values options, selection;
                Read(*field, options, selection);
                const double H = std::fabs(r.y2 - r.y1), s = kFontSize;
                for (std::size_t i = 0; i < options.size(); ++i) {
                    const double top = H - 2 - 1.2 * s * double(i);
                    const double middle = std::max(r.y1, r.y2) - H + top - (s + s / 6) / 2;
                    const unsigned px = unsigned(std::max(r.x1, r.x2) - 6);
                    const unsigned py = unsigned(pageHeight - middle);
                    const bool light = std::abs(int(pImage.At(px, py, 0)) - 153) < 16 &&
                                       std::abs(int(pImage.At(px, py, 1)) - 217) < 16 &&
                                       std::abs(int(pImage.At(px, py, 2)) - 232) < 16;
                    const bool selected = std::find(selection.begin(), selection.end(), options[i]) != selection.end();
                    EXPECT_EQ(light, selected) << name << " line " << i;
                }
            }
        }
    }
}

} // namespace
