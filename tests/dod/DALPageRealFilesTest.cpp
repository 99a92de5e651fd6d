// Pages of real files through the page handle: a file Ghostscript writes
// from /ANN pdfmarks (notes with a pop-up, nested replies and a grouped
// note, a link, a square, a highlight, free text, a merged text field and a
// radio group whose widgets lie on two pages) and the machine's CUPS forms.
// Each page's annotation lists by subtype, its look-ups by "NM", its widget
// count and its field-and-widget pairs with their full names agree with
// qpdf's JSON of the same file; after removals and additions, some undone,
// the saved file passes qpdf --check and agrees with qpdf's JSON again.
// Skipped when Ghostscript or qpdf is missing.

#include "DALCoreTestSupport.h"
#include "MachinePdfs.h"
#include "QpdfJson.h"

#include "DOD/DAL/FormField.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/StickyNote.h"
#include "support/Ghostscript.h"

#include <filesystem>
#include <map>
#include <set>

using namespace Corvanta::DOD;
using namespace CorvantaTest;
using CorvantaTest::Qpdf::Json;
using A = ADP::Dictionary_Annotation;

namespace {

// The names in braces tie the marks together. The note gets its pop-up by a later PUT because the
// pop-up is defined after it, and the radio dictionary is filled on the second page, once its
// third widget {r3} exists. "Reply 2" answers the reply and not the note, so removing the note has
// to follow a chain of two. The grouped note also points at the note, but with /RT /Group.
const char kProgram[] = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[/_objdef {note} /Rect [10 350 30 370] /Subtype /Text /Contents (A note) /NM (note-1) /ANN pdfmark
[/_objdef {pop} /Rect [40 300 140 360] /Subtype /Popup /Parent {note} /ANN pdfmark
[{note} << /Popup {pop} >> /PUT pdfmark
[/_objdef {reply} /Rect [10 320 30 340] /Subtype /Text /Contents (Reply) /NM (reply-1) /IRT {note} /ANN pdfmark
[/Rect [10 300 30 320] /Subtype /Text /Contents (Reply 2) /IRT {reply} /ANN pdfmark
[/Rect [10 280 30 300] /Subtype /Text /Contents (Grouped) /NM (group-1) /IRT {note} /RT /Group /ANN pdfmark
[/Rect [50 10 150 30] /Subtype /Link /NM (link-1) /Border [0 0 1] /A << /S /URI /URI (http://example.org/) >> /ANN pdfmark
[/Rect [210 10 260 60] /Subtype /Square /NM (sq) /ANN pdfmark
[/Rect [10 150 100 165] /Subtype /Highlight /QuadPoints [10 165 100 165 10 150 100 150] /ANN pdfmark
[/_objdef {radio} /type /dict /OBJ pdfmark
[/_objdef {r1} /Rect [10 100 30 120] /Subtype /Widget /Parent {radio} /AS /Off /ANN pdfmark
[/_objdef {r2} /Rect [40 100 60 120] /Subtype /Widget /Parent {radio} /AS /Off /ANN pdfmark
[/_objdef {tx} /Rect [10 250 110 270] /Subtype /Widget /FT /Tx /T (name) /V (value) /ANN pdfmark
[/Rect [210 250 310 270] /Subtype /FreeText /Contents (free) /DA (/Helv 10 Tf 0 g) /NM (ft) /ANN pdfmark
[{Catalog} << /AcroForm << /Fields [{tx} {radio}] >> >> /PUT pdfmark
showpage
[/Rect [10 350 30 370] /Subtype /Text /Contents (Page 2) /NM (note-2) /ANN pdfmark
[/_objdef {r3} /Rect [10 100 30 120] /Subtype /Widget /Parent {radio} /AS /Off /ANN pdfmark
[{radio} << /FT /Btn /Ff 49152 /T (radio) /Kids [{r1} {r2} {r3}] >> /PUT pdfmark
showpage
)";

// Names are held as UTF-16 while qpdf's JSON is UTF-8, so they are converted here before FullName
// joins them.
std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A surrogate pair becomes one code point and the increment inside uses up its second
        // half: D83D DE00 gives 10000 + F400 + 200 = 1F600 in hex. A high surrogate at the very
        // end of the text has no partner to read and goes on as a single unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 gives C3 A9: the top bits 3 go into the lead byte, the low six bits 29 into
            // the second.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // U+1F600 gives F0 9F 98 80. Only joined surrogate pairs come here, since a single
            // unit stays below 10000 hex.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The conversion stops at the first character that is no digit, so "12 0 R" gives 12. An empty
// text gives 0, the number Agrees also uses for an annotation that is not indirect.
unsigned Number(const std::string& reference)
{
    return reference.empty() ? 0 : static_cast<unsigned>(std::stoul(reference));
}

// What qpdf shows of each page.
struct PageView {
    unsigned object = 0;
    // Non-widget annotations by subtype code, in array order, with "NM".
    std::map<int, std::vector<std::pair<unsigned, std::string>>> annotations;
    // Counts every widget in "Annots", whether or not a form field owns it; Agrees compares it
    // with GetNumberOfFormFields.
    unsigned widgets = 0;
    // Widget and full name of each terminal field on the page.
    std::set<std::pair<unsigned, std::string>> fields;
};

// Each check reads the same file twice, once through qpdf as PageViews and once through m_core,
// and compares the two page by page.
class PageRealFilesTest : public DALCoreTest {
protected:
    void SetUp() override
    {
        DALCoreTest::SetUp();
        // A skip in SetUp keeps the test body from running, but TearDown still runs; that is why
        // the base class is set up before this check.
        for (const char* program : {"gs", "qpdf"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
    }
    void TearDown() override
    {
        // The core goes first, while what the base class set up still stands.
        m_core.reset();
        DALCoreTest::TearDown();
    }

    std::vector<PageView> FromQpdf(const std::string& path)
    {
        const TestTools::Result r = TestTools::Run(
            {"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", "--json-key=acroform", "--no-warn", path},
            TestTools::ErrorOutput::Passed);
        // qpdf exits with 3 when it had warnings but no errors, and its JSON is complete then too.
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.output;
        const Json root = Qpdf::JsonReader(r.output).Read();
        const Json* objects = root.Find("qpdf");
        // The "qpdf" entry is an array of a header and a map of objects, whose keys look like
        // "obj:4 0 R". Streams keep their dictionary under another key than "value", so they give
        // null, as unknown references do. The pointers lead into root and are good only as long as
        // it lives.
        const auto value = [&](const std::string& reference) -> const Json* {
            if (!objects || objects->items.size() < 2)
                return nullptr;
            const Json* object = objects->items[1].Find("obj:" + reference);
            return object ? object->Find("value") : nullptr;
        };
        std::vector<PageView> pages;
        for (const Json& page : root.Find("pages")->items) {
            PageView view;
            view.object = Number(page.Find("object")->text);
            const Json* dictionary = value(page.Find("object")->text);
            const Json* annots = dictionary ? dictionary->Find("/Annots") : nullptr;
            // "Annots" may itself be a reference, which qpdf writes as a string; it is followed
            // once to reach the array.
            if (annots && annots->kind == Json::String)
                annots = value(annots->text);
            for (const Json& item : annots ? annots->items : std::vector<Json>()) {
                // A string is a reference to an annotation, otherwise the dictionary stands in the
                // array itself.
                const Json* annotation = item.kind == Json::String ? value(item.text) : &item;
                const Json* subtype = annotation ? annotation->Find("/Subtype") : nullptr;
                if (!subtype)
                    continue;
                if (subtype->text == "/Widget") {
                    ++view.widgets;
                    continue;
                }
                // A subtype missing from kSubtypes keeps -1, and Agrees passes over that entry.
                int code = -1;
                for (const auto& s : A::kSubtypes)
                    if (subtype->text == std::string("/") + s.name)
                        code = s.value;
                const Json* nm = annotation->Find("/NM");
                // qpdf puts a two-character prefix before string values, so "u:note-1" is stored
                // as "note-1". A value with nothing after the prefix counts as no name.
                view.annotations[code].emplace_back(Number(item.text),
                                                    nm && nm->text.size() > 2 ? nm->text.substr(2) : std::string());
            }
            pages.push_back(view);
        }
        if (const Json* form = root.Find("acroform"))
            if (const Json* fields = form->Find("fields"))
                for (const Json& field : fields->items) {
                    // Page positions count from 1; one outside the list of pages is dropped rather
                    // than used as an index.
                    const std::size_t page = static_cast<std::size_t>(field.Find("pageposfrom1")->number);
                    if (page >= 1 && page <= pages.size())
                        pages[page - 1].fields.emplace(Number(field.Find("object")->text),
                                                       field.Find("fullname")->text);
                }
        return pages;
    }

    static std::string FullName(const ADP::Dictionary_InteractiveForm_FieldPtr& field)
    {
        std::string name;
        // The walk goes from the field up to the root, so each part found is put in front: "deep"
        // and then "grp" give "grp.deep". Nodes without a name add neither a part nor a dot.
        ADP::Dictionary_InteractiveForm_Field::WalkParents(field, [&](const auto& f) {
            if (!f->m_T.IsEmpty() && !f->m_T->Value.empty()) {
                const std::string part = Utf8(f->m_T->Value);
                name = name.empty() ? part : part + "." + name;
            }
            return true;
        });
        return name;
    }

    // The page lists of `core` agree with qpdf's view of the same file.
    void Agrees(const std::string& path)
    {
        // m_core must have been opened from the same bytes as this path, since object numbers are
        // compared directly.
        const std::vector<PageView> views = FromQpdf(path);
        for (const PageView& view : views) {
            SCOPED_TRACE(path + " page object " + std::to_string(view.object));
            DAL::Page page(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, view.object));
            for (const auto& entry : view.annotations) {
                if (entry.first < 0)
                    continue;
                const A::Subtype subtype = static_cast<A::Subtype>(entry.first);
                std::vector<unsigned> expected, got;
                for (const auto& a : entry.second)
                    expected.push_back(a.first);
                for (const auto& a : page.EnumerateAnnotations(subtype))
                    got.push_back(a.IsIndirect() ? a.GetObjNum() : 0);
                // Vectors are compared, so the order within "Annots" counts as well as the
                // members.
                EXPECT_EQ(got, expected) << "subtype " << entry.first;
                std::set<std::string> named;
                // When several annotations of a subtype share a name, only the first in array
                // order is looked up, as that is the one expected back.
                for (const auto& a : entry.second)
                    if (!a.second.empty() && named.insert(a.second).second) {
                        // Widening char by char keeps the text only for ASCII names such as
                        // "note-1".
                        const Corvanta::DOD::Util::U16String name(a.second.begin(), a.second.end());
                        EXPECT_EQ(page.GetAnnotation(subtype, name).GetObjNum(), a.first) << a.second;
                    }
            }
            // Without a form the page handle reports no fields, even where widgets lie on the
            // page.
            const bool hasForm = !m_core->Catalog->m_AcroForm.IsEmpty();
            EXPECT_EQ(page.GetNumberOfFormFields(), hasForm ? view.widgets : 0u);
            std::vector<DAL::Page::FieldWidgetPair> pairs;
            page.EnumTerminalFormFields(pairs);
            std::set<std::pair<unsigned, std::string>> fields;
            // The widget's number is the key, so two radio buttons on a page are two entries with
            // the same full name.
            for (const auto& pair : pairs)
                fields.emplace(pair.widget.GetObjNum(), FullName(pair.field));
            EXPECT_EQ(fields, view.fields);
            // This holds for pages without signature fields, which are listed as pairs but left
            // out of EnumerateFormFields.
            EXPECT_EQ(page.EnumerateFormFields().size(), pairs.size());
        }
    }

    std::string MakeFile()
    {
        const std::string ps = m_temp.Path() + "annots.ps";
        const std::string pdf = m_temp.Path() + "annots.pdf";
        WriteFile(ps, kProgram);
        const TestTools::Result gs = TestTools::PdfFromPostScript(ps, pdf);
        // The ASSERT macros need a function returning void, so a failed run is only recorded here
        // and the path is still returned.
        EXPECT_TRUE(gs.started && gs.status == 0) << gs.output;
        return pdf;
    }

    DAL::Core::Ptr m_core;
};

TEST_F(PageRealFilesTest, GhostscriptAnnotationsAndFieldsAgreeWithQpdfBeforeAndAfterEdits)
{
    const std::string pdf = MakeFile();
    m_core = OpenCore(Corvanta::TestSupport::ReadFile(pdf));
    Agrees(pdf);

    DAL::Page first(m_core, Ref<ADP::Dictionary_PagePtr>(*m_core, FromQpdf(pdf).at(0).object));
    const std::size_t notes = first.EnumerateStickyNotes().size();
    // The note, its two replies and the grouped note; the removals below count on all four.
    ASSERT_EQ(notes, 4u);
    m_core->TakeSnapshot();
    first.RemoveAnnotation(first.GetStickyNote(u"note-1")); // with its pop-up and both replies
    // Index 0 follows the form's "Fields", which lists the text field first, and not "Annots",
    // where two radio widgets come before it.
    first.RemoveFormField(0u);                              // the text field
    // The second snapshot is taken after the removals, so the undo below takes back only the added
    // note and the one removal that follow it.
    m_core->TakeSnapshot();
    first.AddStickyNote(u"undone");
    first.RemoveAnnotation(first.EnumerateAnnotations().front());
    m_core->Undo(false);
    first.AddHighlight(u"kept");
    EXPECT_EQ(first.EnumerateStickyNotes().size(), 1u); // the grouped note
    EXPECT_EQ(first.EnumeratePopup().size(), 0u);

    const std::string saved = m_temp.Path() + "saved.pdf";
    std::string& out = NewFile();
    m_core->SaveTo(Over(out));
    // The file must be on disk before Agrees, because qpdf reads it by path while the core is
    // reopened from the bytes in memory.
    WriteFile(saved, out);
    ExpectQpdfClean(out, m_temp);
    m_core = OpenCore(out);
    Agrees(saved);
}

TEST_F(PageRealFilesTest, MachineFormsAgreeWithQpdf)
{
    int seen = 0;
    for (const char* path : {"/usr/share/cups/data/form_english.pdf", "/usr/share/cups/data/form_russian.pdf"}) {
        if (!std::filesystem::exists(path))
            continue;
        ++seen;
        m_core = OpenCore(Corvanta::TestSupport::ReadFile(path));
        Agrees(path);
    }
    // One form is enough for the test to count; with neither present it is skipped instead of
    // passing without a check.
    if (!seen)
        GTEST_SKIP() << "no CUPS form on this machine";
}

} // namespace
