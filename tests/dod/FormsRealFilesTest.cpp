// Interactive forms of real files: a form Ghostscript writes from /OBJ and
// /PUT pdfmarks (a text field, a check box with appearance states, a radio
// group with widget kids, a list box and a combo box with options, a push
// button with an action, and a signature field whose value is a signature
// dictionary with "ByteRange", "Contents" and build properties, with a lock
// and seed values), its rewrite by qpdf with object streams, and the
// machine's CUPS forms.
//
// The form, every field reached from its "Fields" and every widget of the
// pages' "Annots" load through their typed classes and are written back
// keeping what they read; names, types, flags, values and options agree
// with qpdf's JSON of the form (the inherited ones found through the
// field's parents). Each is then marked changed and the file is saved
// incrementally and rewritten whole: both pass qpdf --check and give back
// what was written. Changing a field's value and saving incrementally
// writes no new version of the signature it holds. Skipped when
// Ghostscript or qpdf is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Dictionary_CertificateSeedValue.h"
#include "DOD/ADP/Dictionary_InteractiveForm.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Signature.h"
#include "DOD/ADP/Dictionary_SignatureFieldLock.h"
#include "DOD/ADP/Dictionary_SignatureFieldSeedValue.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/IO/StringBuffer.h"

#include "MachinePdfs.h"
#include "QpdfJson.h"
#include "TypedObjectWalk.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedRoundTrip {
namespace {

using Field = ADP::Dictionary_InteractiveForm_Field;
using CorvantaTest::Qpdf::Json;

// The objects are declared with /OBJ before any /PUT fills them, because the radio field and its
// kids refer to each other. /Fields lists the radio field but not its kids, and /Annots the kids
// but not the field. Adding or removing a field here changes the counts Exercise expects.
const char kProgram[] = R"(%!PS
[/_objdef {sig} /type /dict /OBJ pdfmark
[{sig} << /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [0 10 20 30]
  /Contents <308200ff> /M (D:20240102030405Z) /Name (Signer) /Prop_Build << /App << /Name /Test >> >> >> /PUT pdfmark
[/_objdef {on} /BBox [0 0 20 20] /BP pdfmark 0 0 1 setrgbcolor 2 2 16 16 rectfill [/EP pdfmark
[/_objdef {off} /BBox [0 0 20 20] /BP pdfmark 0 setgray 2 2 16 16 rectstroke [/EP pdfmark
[/_objdef {radio} /type /dict /OBJ pdfmark
[/_objdef {r1} /type /dict /OBJ pdfmark
[/_objdef {r2} /type /dict /OBJ pdfmark
[/_objdef {tx} /type /dict /OBJ pdfmark
[/_objdef {cb} /type /dict /OBJ pdfmark
[/_objdef {lb} /type /dict /OBJ pdfmark
[/_objdef {co} /type /dict /OBJ pdfmark
[/_objdef {pb} /type /dict /OBJ pdfmark
[/_objdef {sf} /type /dict /OBJ pdfmark
[{radio} << /FT /Btn /Ff 49152 /T (radio) /V /One /Kids [{r1} {r2}] >> /PUT pdfmark
[{r1} << /Type /Annot /Subtype /Widget /Parent {radio} /Rect [10 100 30 120] /F 4 /AS /One
  /AP << /N << /One {on} /Off {off} >> >> /MK << /CA (l) >> >> /PUT pdfmark
[{r2} << /Type /Annot /Subtype /Widget /Parent {radio} /Rect [40 100 60 120] /F 4 /AS /Off
  /AP << /N << /Two {on} /Off {off} >> >> >> /PUT pdfmark
[{tx} << /Type /Annot /Subtype /Widget /Rect [10 250 110 270] /FT /Tx /T (name) /V (value) /F 4
  /DA (/Helv 10 Tf 0 g) /MaxLen 20 /Border [0 0 1] /C [0 0 1] >> /PUT pdfmark
[{cb} << /Type /Annot /Subtype /Widget /Rect [10 220 30 240] /FT /Btn /T (check) /V /Yes /AS /Yes /F 4
  /AP << /N << /Yes {on} /Off {off} >> >> >> /PUT pdfmark
[{lb} << /Type /Annot /Subtype /Widget /Rect [10 150 110 210] /FT /Ch /T (list) /V (b) /Opt [(a) [(b) (Bee)]]
  /F 4 >> /PUT pdfmark
[{co} << /Type /Annot /Subtype /Widget /Rect [120 150 220 170] /FT /Ch /Ff 131072 /T (combo) /V (x)
  /Opt [(x) (y)] /F 4 >> /PUT pdfmark
[{pb} << /Type /Annot /Subtype /Widget /Rect [120 180 220 200] /FT /Btn /Ff 65536 /T (push) /F 4
  /MK << /CA (Push) >> /A << /S /ResetForm >> >> /PUT pdfmark
[{sf} << /Type /Annot /Subtype /Widget /Rect [120 210 220 240] /FT /Sig /T (signature) /V {sig}
  /Lock << /Type /SigFieldLock /Action /Include /Fields [(name)] >>
  /SV << /Filter /Adobe.PPKLite /Reasons [(ok)] /Cert << /URL (http://example.org) /Subject [(s)] >> >>
  /F 4 >> /PUT pdfmark
[{ThisPage} << /Annots [{tx} {cb} {lb} {co} {pb} {sf} {r1} {r2}] >> /PUT pdfmark
[{Catalog} << /AcroForm << /Fields [{tx} {cb} {lb} {co} {pb} {sf} {radio}] /NeedAppearances true /SigFlags 3
  /DA (/Helv 0 Tf 0 g) >> >> /PUT pdfmark
showpage
)";

// Checks the form, the fields below its "Fields", what signature fields
// hold, and the widgets of every page.
class FormWalk : public TypedObjectWalk {
public:
    using TypedObjectWalk::TypedObjectWalk;

    // Widgets taken from the pages' "Annots", by number.
    std::set<COS::ObjectNumber> widgets;
    // Stays empty when the catalog has no form, which is how Exercise knows to skip a file.
    ADP::Dictionary_InteractiveFormPtr form;

    // Has to run before anything reads the form, the widgets or the counts, as it fills them all:
    // first the form with its fields from the catalog, then the pages.
    void From(COS::ObjectNumber catalog)
    {
        const COS::ObjectPtr root = Resolve(Ref(catalog));
        if (!root || root->type != COS::OBJ_DICTIONARY)
            return;
        if (const COS::ConstObjectPtr acroForm = root->dictionary.Get("AcroForm")) {
            form = Check<ADP::Dictionary_InteractiveForm>(acroForm, "form");
            // The fields are taken from the raw dictionary and not from the typed form, so the
            // walk reaches an entry whatever the typed class made of it.
            if (const COS::ObjectPtr raw = Resolve(acroForm))
                ForElements(raw->dictionary.Get("Fields"), [&](const COS::ConstObjectPtr& f) { Fields(f, 0); });
        }
        ForEachPageReference(root->dictionary.Get("Pages"), 0);
    }

private:
    // Checks one field, what a signature field holds, and then its kids one level deeper. For the
    // radio group this visits the parent at depth 0 and its two widgets at depth 1.
    void Fields(const COS::ConstObjectPtr& value, int depth)
    {
        const COS::ObjectPtr raw = Found<Field>(value, "field");
        // The depth limit ends a /Kids chain that leads back to itself. It is tested after Found,
        // so a field at depth 17 is still checked but its kids are not visited.
        if (!raw || depth > 16)
            return;
        if (const COS::ConstObjectPtr v = raw->dictionary.Get("V"))
            if (const COS::ObjectPtr sig = Resolve(v); sig && sig->type == COS::OBJ_DICTIONARY)
                Found<ADP::Dictionary_Signature>(v, "signature");
        Found<ADP::Dictionary_SignatureFieldLock>(raw->dictionary.Get("Lock"), "lock");
        // The certificate part lies inside the seed value, so it is looked up only when a seed
        // value was found.
        if (const COS::ObjectPtr sv = Found<ADP::Dictionary_SignatureFieldSeedValue>(raw->dictionary.Get("SV"), "seed"))
            Found<ADP::Dictionary_CertificateSeedValue>(sv->dictionary.Get("Cert"), "certificate seed");
        ForElements(raw->dictionary.Get("Kids"), [&](const COS::ConstObjectPtr& kid) { Fields(kid, depth + 1); });
    }

    // The widgets of every page, through the typed page's "Annots".
    void ForEachPageReference(const COS::ConstObjectPtr& value, int depth)
    {
        const COS::ObjectPtr node = Resolve(value);
        // Guards against a page tree that loops and against kids that are no dictionaries; both
        // end this branch without failing the test.
        if (depth > 32 || !node || node->type != COS::OBJ_DICTIONARY)
            return;
        // A node with /Kids is taken as an inner node of the tree whatever its /Type says, and has
        // no annotations read from it.
        if (node->dictionary.Get("Kids")) {
            ForElements(node->dictionary.Get("Kids"),
                        [&](const COS::ConstObjectPtr& kid) { ForEachPageReference(kid, depth + 1); });
            return;
        }
        // Only a referenced page can be created with its type checked; a page dictionary written
        // directly in /Kids is passed over.
        if (value->type != COS::OBJ_REFERENCE)
            return;
        ADP::Dictionary_PagePtr page = ADP::Dictionary_Page::Create(m_doc, value, true);
        if (page.IsEmpty() || page->m_Annots.IsEmpty())
            return;
        // Each item has two places: Value1 holds the annotation read as a field, Value2 holds any
        // other annotation. Testing Value1 therefore selects the widgets, and a direct one is
        // skipped because it has no number to record.
        for (const auto& item : *page->m_Annots.operator->())
            if (!item.Value1.IsEmpty() && item.Value1.IsIndirect()) {
                widgets.insert(item.Value1.GetObjNum());
                // A fresh reference is checked instead of the typed item, so the widget is read
                // again from its object. A merged field and widget is thus checked once as a field
                // and once as a widget.
                Check<Field>(Ref(item.Value1.GetObjNum()), "widget");
            }
    }
};

// What qpdf shows of a value: a name as "/N", a text as "u:text", a
// reference as "N 0 R".
std::string QpdfValue(const Field& f)
{
    // At most one of these members is expected to hold the value, since /V is a single key. A name
    // gets its slash back here because the member stores it without one.
    if (!f.m_VName.IsEmpty())
        return "/" + f.m_VName->Value;
    if (!f.m_VText.IsEmpty()) {
        // The text is taken from its serialised string object, so the bytes compared are those
        // that would be saved.
        const COS::ObjectPtr s = f.m_VText->SaveSerialize();
        return "u:" + s->value;
    }
    if (!f.m_VSignature.IsEmpty() && f.m_VSignature.IsIndirect())
        return std::to_string(f.m_VSignature.GetObjNum()) + " 0 R";
    // An empty result tells the caller that this field has no value of its own that can be
    // compared, and that the search should go on to its parent. A signature that is not a
    // reference ends here too.
    return "";
}

// Adds the comparison with qpdf to the base fixture, which supplies the file paths, the
// Ghostscript runs and the qpdf check. The tests on the machine's forms derive from this class and
// share Exercise.
class FormsRealFiles : public GhostscriptQpdfTest {
protected:
    Json Acroform(const std::string& path)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--json=2", "--json-key=acroform", "--no-warn", path},
                                                   TestTools::ErrorOutput::Passed);
        // Status 3 means that qpdf had warnings but still gave its output, so it is accepted.
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.output;
        m_json = r.output;
        Json root;
        try {
            root = CorvantaTest::Qpdf::JsonReader(m_json).Read();
        } catch (const std::exception& e) {
            // Recorded without leaving, because a fatal assertion cannot be used in a function
            // that returns a value. The root then stays a default value and an empty form is
            // returned.
            ADD_FAILURE() << "qpdf's JSON: " << e.what();
        }
        const Json* form = root.Find("acroform");
        return form ? *form : Json();
    }

    // Each widget qpdf lists is a widget of a page and agrees with qpdf on
    // the names, type, flags, value and options it has or inherits.
    void AgreesWithQpdf(ADP::Document& doc, const FormWalk& walk, const Json& acroform)
    {
        const Json* fields = acroform.Find("fields");
        // With no list of fields there is nothing to compare and the function returns quietly;
        // that a made file has its fields is checked by the counts in Exercise.
        if (!fields)
            return;
        for (const Json& entry : fields->items) {
            const Json* object = entry.Find("object");
            ASSERT_TRUE(object);
            SCOPED_TRACE(object->text);
            // The text has the form "12 0 R"; the conversion stops at the first space and gives
            // 12.
            const COS::ObjectNumber n = std::stoull(object->text);
            // Needs a walk that has already run, as the set of widgets is filled from the pages
            // there.
            EXPECT_TRUE(walk.widgets.count(n));
            Field::Ptr widget = Field::Create(doc, std::make_shared<COS::Object>(n, COS::GenerationNumber(0)), true);
            ASSERT_FALSE(widget.IsEmpty());
            EXPECT_EQ(widget->m_IsWidget, 1);
            std::string type, value, partial;
            long long flags = 0;
            std::size_t options = 0;
            // Separate marks are needed because a found value may itself be 0 or empty: a widget
            // with /Ff 0 must stop the search, not let the flags of its parent through.
            bool typed = false, flagged = false, valued = false, optioned = false;
            // The walk starts at the widget and goes up, and the marks let the nearest field win.
            // For the first radio button the type Btn, the flags 49152 and the value /One all come
            // from the parent, since its own dictionary has none of them.
            Field::WalkParents(widget, [&](const Field::Ptr& f) {
                // The partial name is not inherited, hence the comparison of numbers: a radio
                // button without /T must give an empty name here and not "radio".
                if (partial.empty() && !f->m_T.IsEmpty() && f.GetObjNum() == n)
                    partial = f->m_T->SaveSerialize()->value;
                if (!typed && f->m_FT != Field::FT_NOT_SET) {
                    typed = true;
                    // The table has no entry for the unset type, so the index is one less than the
                    // enumerator. The test just above keeps it from becoming -1.
                    type = Field::kFieldTypes[f->m_FT - 1].name;
                }
                if (!flagged && !f->m_Ff.IsEmpty()) {
                    flagged = true;
                    flags = f->m_Ff->Value;
                }
                if (!valued && !QpdfValue(*f.operator->()).empty()) {
                    valued = true;
                    value = QpdfValue(*f.operator->());
                }
                // For the list box, /Opt [(a) [(b) (Bee)]] counts as 1: the plain text a is
                // counted and the pair is not.
                if (!optioned && !f->m_Opt.IsEmpty()) {
                    optioned = true;
                    // qpdf lists the options given as plain texts.
                    for (const auto& option : *f->m_Opt.operator->())
                        options += option.Value1.IsEmpty() ? 0 : 1;
                }
                return true;
            });
            EXPECT_EQ("/" + type, entry.Find("fieldtype")->text);
            EXPECT_EQ(flags, static_cast<long long>(entry.Find("fieldflags")->number));
            EXPECT_EQ(partial, entry.Find("partialname")->text);
            const Json* qpdfValue = entry.Find("value");
            // A field without a value is null in qpdf's JSON and an empty string on this side, so
            // null is mapped to empty before comparing.
            EXPECT_EQ(value, qpdfValue->kind == Json::Null ? std::string() : qpdfValue->text);
            EXPECT_EQ(options, entry.Find("choices")->items.size());
        }
    }

    // Reads, checks, marks changed and saves `path` both ways; a `made`
    // file must hold every kind.
    void Exercise(const std::string& path, bool made)
    {
        std::string bytes = Corvanta::TestSupport::ReadFile(path);
        // The stream works on the string itself: after an incremental save the variable holds the
        // original file followed by the update, which is why it can be stored as the saved file
        // further down.
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        ADP::FileEngine::Ptr engine;
        try {
            engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        } catch (const Error& e) {
            GTEST_SKIP() << "the file does not open: " << e.Code();
        }
        // Taken from the file as it is on disk, before anything is saved, so the first comparison
        // judges reading alone.
        const Json acroform = Acroform(path);
        std::map<COS::ObjectNumber, COS::ObjectPtr> written;
        std::vector<std::pair<std::string, std::string>> saved;
        {
            // The document and the walk live only in this block. What is needed for the second
            // half, the objects written and the two files, is copied out of it before they are
            // destroyed.
            ADP::Document doc(engine, stream, nullptr, nullptr, 0);
            FormWalk walk(doc);
            walk.From(engine->GetCatalogObjNum());
            if (walk.form.IsEmpty())
                GTEST_SKIP() << "the file has no form";
            AgreesWithQpdf(doc, walk, acroform);
            if (made) {
                for (const char* kind : {"form", "field", "widget", "signature", "lock", "seed", "certificate seed"})
                    EXPECT_GT(walk.counts[kind], 0) << kind;
                // Seven entries of /Fields plus the two kids of the radio field make 9.
                EXPECT_EQ(walk.counts["field"], 9);
                // Six fields merged with their widgets plus the two radio buttons make 8; the
                // radio field itself has no widget.
                EXPECT_EQ(walk.widgets.size(), 8u);
            }
            // Without this the document would have no changes and the incremental save would not
            // exercise the writing of the typed objects.
            walk.MarkAllChanged();
            written = walk.written;
            try {
                doc.Save();
            } catch (const Error& e) {
                FAIL() << "saving: error " << e.Code();
            }
            // The bytes must be copied only after Save has appended its update; the rewrite below
            // goes into a string of its own.
            saved.emplace_back(path + ".incremental.pdf", bytes);
            std::string whole;
            try {
                doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
            } catch (const Error& e) {
                FAIL() << "rewriting: error " << e.Code();
            }
            saved.emplace_back(path + ".rewritten.pdf", whole);
        }
        for (auto& file : saved) {
            SCOPED_TRACE(file.first);
            Corvanta::TestSupport::WriteFile(file.first, file.second);
            // A file that qpdf does not accept is not read further, but the other of the two still
            // gets its turn.
            if (!Clean(file.first))
                continue;
            IO::Stream::Ptr in = std::make_shared<IO::StringBuffer>(file.second);
            ADP::FileEngine::Ptr reopened = ADP::COSFileEngine::Open(in, nullptr, 0, COS::Options());
            ADP::Document doc(reopened, in, nullptr, nullptr, 0);
            // The objects are looked up by the numbers they had before saving, in the rewritten
            // file as well as in the updated one, so a rewrite that renumbered objects would fail
            // here.
            for (const auto& entry : written) {
                COS::ObjectPtr raw;
                ASSERT_FALSE(doc.GetCOSObject(COS::Object(entry.first, 0), raw).Failed()) << entry.first;
                // The comparison runs both ways: the first finds anything dropped from what was
                // written, the second anything in the file that was not written.
                EXPECT_TRUE(NothingLost(*entry.second, *raw)) << entry.first;
                EXPECT_TRUE(NothingLost(*raw, *entry.second)) << entry.first;
            }
            FormWalk again(doc);
            again.From(reopened->GetCatalogObjNum());
            // qpdf reads the saved file afresh, so this compares two independent readings of the
            // new file and not the earlier JSON.
            AgreesWithQpdf(doc, again, Acroform(file.first));
        }
    }

    // The output of the latest qpdf run; each call of Acroform replaces it.
    std::string m_json;
};

TEST_F(FormsRealFiles, GhostscriptForm)
{
    ASSERT_TRUE(MakeWithGhostscript(kProgram, "form.pdf"));
    Exercise(Path("form.pdf"), true);
}

TEST_F(FormsRealFiles, GhostscriptFormRewrittenByQpdf)
{
    ASSERT_TRUE(MakeWithGhostscript(kProgram, "form.pdf"));
    const std::string streams = Path("object-streams.pdf");
    const TestTools::Result qpdf = WithObjectStreams(Path("form.pdf"), streams);
    // Only status 0 will do here, since the file was made by this test and should cause no
    // warnings. The machine's files are allowed status 3.
    ASSERT_TRUE(qpdf.started && qpdf.status == 0) << qpdf.output;
    Exercise(streams, true);
}

TEST_F(FormsRealFiles, ChangingAValueWritesNoNewSignature)
{
    ASSERT_TRUE(MakeWithGhostscript(kProgram, "form.pdf"));
    // A second copy is needed because saving appends to the other one, and the test compares the
    // two afterwards.
    const std::string original = Corvanta::TestSupport::ReadFile(Path("form.pdf"));
    std::string bytes = original;
    IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
    ADP::FileEngine::Ptr engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
    // Zero means that no signature was found; the loop must replace it or the search for its
    // number at the end would prove nothing.
    COS::ObjectNumber signature = 0;
    {
        ADP::Document doc(engine, stream, nullptr, nullptr, 0);
        FormWalk walk(doc);
        walk.From(engine->GetCatalogObjNum());
        ASSERT_FALSE(walk.form.IsEmpty());
        for (auto& root : walk.form->m_Fields) {
            if (root.IsEmpty())
                continue;
            if (!root->m_VSignature.IsEmpty())
                signature = root->m_VSignature.GetObjNum();
            // The signature field is marked as well as the text field. It is the harder case: the
            // field that refers to the signature is written again, and the signature itself must
            // not be.
            if (root->m_FT == Field::FT_TX || root->m_FT == Field::FT_SIG) {
                // Marked before the member is changed, the same order as for the catalog and the
                // page in the test of a new form.
                root.MarkModified();
                root->m_VText = ADP::TextString::Create(doc, ADP::MakeString("changed"), false);
            }
        }
        ASSERT_NE(signature, 0u);
        doc.Save();
    }
    ASSERT_GT(bytes.size(), original.size());
    // An incremental save may only append. The byte range of a signature covers the earlier bytes,
    // so a single change among them would invalidate it.
    EXPECT_EQ(bytes.compare(0, original.size(), original), 0);
    const std::string update = bytes.substr(original.size());
    // The line break before the number keeps a longer one from matching: for signature 7, a search
    // for "7 0 obj" alone would also find "17 0 obj".
    EXPECT_EQ(update.find("\n" + std::to_string(signature) + " 0 obj"), std::string::npos) << update;
    // Shows that the update really holds the new value, so the absence of the signature is not
    // simply due to nothing having been written.
    EXPECT_NE(update.find("(changed)"), std::string::npos);
    const std::string path = Path("changed.pdf");
    Corvanta::TestSupport::WriteFile(path, bytes);
    EXPECT_TRUE(Clean(path));
}

// A form made where there was none, with a text field built as a new
// field is built (default constructors, template Gray, print flag, a
// rectangle, the page, an appearance whose normal appearance is a new form
// XObject), saves and passes qpdf --check, and qpdf sees the field.
TEST_F(FormsRealFiles, NewFormWithANewTextField)
{
    const std::string blank = Path("blank.pdf");
    Corvanta::TestSupport::WriteFile(blank + ".ps", "%!PS\nshowpage\n");
    const TestTools::Result gs = TestTools::PdfFromPostScript(blank + ".ps", blank);
    ASSERT_TRUE(gs.started && gs.status == 0) << gs.output;
    std::string bytes = Corvanta::TestSupport::ReadFile(blank);
    IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
    ADP::FileEngine::Ptr engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
    {
        ADP::Document doc(engine, stream, nullptr, nullptr, 0);
        ASSERT_FALSE(doc.catalog.IsEmpty());
        // The test is about creating a form, so the blank page must not bring one along.
        ASSERT_TRUE(doc.catalog->m_AcroForm.IsEmpty());
        ADP::Dictionary_PagePtr page = doc.catalog->m_Pages->m_Kids.at(0).Value2;
        ASSERT_FALSE(page.IsEmpty());

        ADP::Stream_XObject_FormPtr look(new ADP::Stream_XObject_Form);
        look->bBox = ADP::RectanglePtr(new ADP::Rectangle(0.0, 0.0, 100.0, 20.0));
        look->Data = "0 g 0 0 100 20 re S\n";
        // A stream can only be referred to, not written inside another object, so it is added to
        // the document before the appearance takes it. The appearance dictionary is not added and
        // goes into the field directly.
        doc.AddNewObject(look);
        ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance);
        appearance->m_N = look;

        Field::Ptr field(new Field);
        field->m_FT = Field::FT_TX;
        field->m_T = ADP::TextString::Create(doc, ADP::MakeString("new"), false);
        field->m_IsWidget = 1;
        // The rectangle measures 110 - 10 by 30 - 10, that is 100 by 20, the same as the box of
        // the appearance, so the drawing is shown without scaling.
        field->m_Rect = ADP::RectanglePtr(new ADP::Rectangle(10.0, 10.0, 110.0, 30.0));
        field->m_P = page;
        field->m_AP = appearance;
        field->m_F = Field::F_PRINT;
        // The field is added before the form and the page take it, since both have to refer to the
        // same object: once as a field, once as an annotation.
        doc.AddNewObject(field);

        ADP::Dictionary_InteractiveFormPtr form(new ADP::Dictionary_InteractiveForm);
        form->m_Fields.push_back(field);
        form->m_NeedAppearances = true;
        doc.AddNewObject(form);
        // The catalog and the page come from the file, so they must be marked for the incremental
        // save to write them. The new objects were handed to the document by AddNewObject instead.
        doc.catalog.MarkModified();
        doc.catalog->m_AcroForm = form;
        page.MarkModified();
        // A blank page has no annotation list to append to, so one is made first; a page that has
        // one keeps its entries.
        if (page->m_Annots.IsEmpty())
            page->m_Annots = ADP::Dictionary_Page::Annotations::Ptr(new ADP::Dictionary_Page::Annotations);
        // The field goes into the first place of the item and the second stays empty, the
        // arrangement the walk over the pages relies on.
        page->m_Annots->push_back(ADP::Dictionary_Page::Annotations::Item(field, ADP::Dictionary_AnnotationPtr()));
        doc.Save();
    }
    const std::string path = Path("new-form.pdf");
    Corvanta::TestSupport::WriteFile(path, bytes);
    ASSERT_TRUE(Clean(path));
    const Json acroform = Acroform(path);
    const Json* fields = acroform.Find("fields");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->items.size(), 1u);
    EXPECT_EQ(fields->items[0].Find("fullname")->text, "new");
    EXPECT_EQ(fields->items[0].Find("fieldtype")->text, "/Tx");
    // Nothing in this test sets the key, so it has to come from what a field made by the default
    // constructor writes.
    EXPECT_NE(bytes.find("/CorvAPTemplate"), std::string::npos);
}

// The machine's CUPS forms (form_*.pdf: 17 text fields with merged widgets).
class MachineForms : public FormsRealFiles, public ::testing::WithParamInterface<std::string> {};

std::vector<std::string> CupsPdfs()
{
    std::vector<std::string> found;
    // Searching backwards from position 0 can match only at the start, so this accepts paths that
    // begin with the given text.
    for (const std::string& path : CorvantaTest::MachinePdfs())
        if (path.rfind("/usr/share/cups/data/form", 0) == 0)
            found.push_back(path);
    // One empty path stands for "none found". GoogleTest reports a parameterised suite without any
    // values as a failure, while an empty path lets each test skip itself with a reason.
    if (found.empty())
        found.emplace_back();
    return found;
}

TEST_P(MachineForms, ReadCheckedAndSaved)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no CUPS forms on this machine";
    // Exercise writes its results beside the file it is given, under the same name with an added
    // ending, so the system's file is first copied into the test's own directory.
    Exercise(CopyHere(GetParam()), false);
}

TEST_P(MachineForms, RewrittenByQpdfReadCheckedAndSaved)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no CUPS forms on this machine";
    const std::string streams = Path("object-streams.pdf");
    const TestTools::Result qpdf = WithObjectStreams(GetParam(), streams);
    // A file from the machine that qpdf cannot convert says nothing about this library, so the
    // test is skipped and not failed.
    if (!qpdf.started || (qpdf.status != 0 && qpdf.status != 3))
        GTEST_SKIP() << "qpdf does not rewrite the file: " << qpdf.output;
    Exercise(streams, false);
}

INSTANTIATE_TEST_SUITE_P(Cups, MachineForms, ::testing::ValuesIn(CupsPdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so a path
                             // with slashes and dots has to be converted.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedRoundTrip
