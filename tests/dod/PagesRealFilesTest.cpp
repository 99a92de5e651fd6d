// Pages of real files: Ghostscript's writing of a program whose pdfmarks set
// page labels, viewer preferences, a transition, article threads,
// viewports, separation information, page pieces, an output intent and a
// URI base, with shading and tiling patterns, an image and a form; qpdf's
// and cairo's rewrites of it; the corpus's text and image programs; and the
// machine's PDF files. The page tree is walked from the catalog: every node
// and page loads through its class, every resource entry is in the class
// qpdf's reading of the object implies, and every typed object writes back
// what the file held (apart from the normal forms listed in
// PageWalk::Normalise). With every indirect one marked changed, the file
// saved incrementally and rewritten whole passes qpdf --check and reads
// back as written. Skipped without Ghostscript or qpdf.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_PDF_X_OutputIntent.h"
#include "DOD/ADP/Dictionary_PageLabel.h"
#include "DOD/ADP/Dictionary_Pattern_Type2.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Dictionary_Thread.h"
#include "DOD/ADP/Dictionary_URI.h"
#include "DOD/ADP/Dictionary_ViewerPreferences.h"
#include "DOD/ADP/Stub.h"
#include "DOD/IO/StringBuffer.h"

#include "ImageFiltersProgram.h"
#include "MachinePdfs.h"
#include "PageTreeWalk.h"
#include "PagesProgram.h"
#include "QpdfJson.h"
#include "TextCorpusProgram.h"
#include "TypedObjectWalk.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using CorvantaTest::Qpdf::Json;
using TypedRoundTrip::NothingLost;

// Normalise makes these seven sub-dictionaries direct. /ProcSet is not among them because it holds
// an array of names, which the resource class writes as such.
const char* const kResourceKeys[] = {"ExtGState", "ColorSpace", "Pattern", "Shading", "XObject", "Font", "Properties"};

// `written` without the /Type entries its classes add where `expected`
// has none, at any depth.
void DropAddedTypes(const COS::Object& expected, COS::Object& written)
{
    // Objects of different types are left as they are, so the comparison that follows still sees
    // the difference.
    if (expected.type != written.type)
        return;
    if (written.type == COS::OBJ_ARRAY) {
        // Elements are paired by index up to the end of the shorter array. Surplus ones stay
        // untouched and still count as a difference.
        for (std::size_t i = 0; i < written.array.Size() && i < expected.array.Size(); ++i)
            if (written.array[i] && expected.array[i])
                DropAddedTypes(*expected.array[i], *written.array[i]);
        return;
    }
    if (written.type != COS::OBJ_DICTIONARY)
        return;
    // Only a /Type the expected object lacks altogether is taken out. Where both have one with
    // different values it stays, so a changed type is still reported.
    if (!expected.dictionary.Get("Type"))
        written.dictionary.Erase("Type");
    // An entry found only in `written` is not descended into, so a wholly added sub-dictionary
    // keeps its contents and shows up as added.
    for (std::size_t i = 0; i < written.dictionary.Size(); ++i) {
        const COS::ConstObjectPtr other = expected.dictionary.Get(written.dictionary[i].key);
        if (other && written.dictionary[i].object)
            DropAddedTypes(*other, *written.dictionary[i].object);
    }
}

// The same entries both ways (a /Type a class writes may be added).
::testing::AssertionResult SameEntries(const COS::Object& expected, const COS::Object& written)
{
    ::testing::AssertionResult kept = NothingLost(expected, written);
    if (!kept)
        return kept;
    // The second comparison swaps the arguments, so that everything written must also be in the
    // file's object. Without the stripping, a page label read as <</S/D>> and written as
    // <</Type/PageLabel/S/D>> would fail here.
    COS::Object back = written;
    DropAddedTypes(expected, back);
    ::testing::AssertionResult added = NothingLost(back, expected);
    if (!added)
        return ::testing::AssertionFailure() << "added: " << added.message();
    return ::testing::AssertionSuccess();
}

// Walks the page tree from the catalog and the catalog's page-level
// entries, checking each typed object as it is found.
class PageWalk : public TypedRoundTrip::TypedObjectWalk {
public:
    PageWalk(Document& document, const Json& qpdf) : TypedObjectWalk(document), m_json(qpdf) {}

    std::vector<Dictionary_PageLabelPtr> labels;
    Dictionary_ViewerPreferencesPtr preferences;
    std::size_t pages = 0;
    // Kids not followed because their object was already visited. With node 1 holding kids 1, 2
    // and 4, and node 4 holding 1, 2 and 5, the walk visits nodes 1 and 4 and pages 2 and 5, and
    // counts three loops.
    std::size_t loops = 0;

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this method, so
    // the caller goes on and then finds no pages and nothing written.
    void FromCatalog(COS::ObjectNumber number)
    {
        const COS::ObjectPtr catalog = Resolve(Ref(number));
        ASSERT_TRUE(catalog && catalog->type == COS::OBJ_DICTIONARY);
        // With the last argument true the reference is classified before it is bound, so a /Pages
        // entry that names something other than a node gives an empty pointer here instead of an
        // error at first use.
        Dictionary_PageTreeNodePtr root =
            Dictionary_PageTreeNode::Create(m_doc, catalog->dictionary.Get("Pages"), true);
        ASSERT_FALSE(root.IsEmpty());
        CorvantaTest::PageTreeWalk walk(
            [&](Dictionary_PageTreeNodePtr& node) { CheckTyped<Dictionary_PageTreeNode>(node, "node"); },
            [&](Dictionary_PagePtr& page) {
                ++pages;
                CheckPage(page);
            });
        walk.From(root);
        loops = walk.loops;
        // The class itself accepts a node whose /Count is missing or damaged, so the number of
        // pages reached is compared with the root's claim here.
        EXPECT_EQ(pages, root->m_Count);

        if (const COS::ConstObjectPtr value = catalog->dictionary.Get("ViewerPreferences"))
            preferences = Check<Dictionary_ViewerPreferences>(value, "viewer preferences");
        const COS::ObjectPtr pageLabels = Resolve(catalog->dictionary.Get("PageLabels"));
        const COS::ObjectPtr nums = pageLabels ? Resolve(pageLabels->dictionary.Get("Nums")) : COS::ObjectPtr();
        // /Nums alternates a starting page index with a label dictionary, so only odd positions
        // are labels: in [0 a 2 b] the loop checks elements 1 and 3. An absent or non-array value
        // ends it at once.
        for (std::size_t i = 1; nums && nums->type == COS::OBJ_ARRAY && i < nums->array.Size(); i += 2)
            labels.push_back(Check<Dictionary_PageLabel>(nums->array[i], "page label"));
        EachElement(catalog->dictionary.Get("Threads"),
                    [&](const COS::ObjectPtr& thread) { Check<Dictionary_Thread>(thread, "thread"); });
        EachElement(catalog->dictionary.Get("OutputIntents"), [&](const COS::ObjectPtr& intent) {
            Check<Dictionary_PDF_X_OutputIntent>(intent, "output intent");
        });
        if (const COS::ConstObjectPtr value = catalog->dictionary.Get("URI"))
            Check<Dictionary_URI>(value, "URI");
    }

private:
    // What a typed page, node, resource dictionary or shading pattern
    // writes of the file's object: the resources' sub-dictionaries direct
    // (an empty one left out), a /UserUnit of 1 and an identity /Matrix left
    // out.
    void Normalise(COS::Object& raw, bool resources)
    {
        // A resource dictionary needs only its sub-dictionaries changed. The entries handled
        // further down belong to pages, nodes and patterns.
        if (resources) {
            for (const char* key : kResourceKeys) {
                const COS::ConstObjectPtr value = raw.dictionary.Get(key);
                const COS::ObjectPtr sub = Resolve(value);
                // A /Font 20 0 R is replaced by the dictionary it names, as the class writes it.
                // An empty sub-dictionary becomes a null pointer, standing for an entry left out.
                // A value of another kind, such as /Font [1 2], is untouched because the class
                // keeps it as read.
                if (value && sub && sub->type == COS::OBJ_DICTIONARY)
                    raw.dictionary.Set(key, sub->dictionary.Empty() ? COS::ObjectPtr() : sub);
            }
            return;
        }
        const COS::ObjectPtr res = Resolve(raw.dictionary.Get("Resources"));
        // Only resources held directly are normalised along with their owner. A reference is
        // written back as a reference, and CheckResources compares the object behind it
        // separately.
        if (res && raw.dictionary.Get("Resources")->type == COS::OBJ_DICTIONARY) {
            Normalise(*res, true);
            raw.dictionary.Set("Resources", res);
        }
        const COS::ConstObjectPtr matrix = raw.dictionary.Get("Matrix");
        // /PatternType limits this to patterns, the dictionaries whose class leaves an identity
        // matrix out. A /Matrix anywhere else has to survive as it is.
        if (matrix && raw.dictionary.Get("PatternType") && Text(matrix) == "[1 0 0 1 0 0]")
            raw.dictionary.Erase("Matrix");
        const COS::ConstObjectPtr unit = raw.dictionary.Get("UserUnit");
        // The value is compared as a number, so 1 and 1.0 are both dropped while 2.5 must be
        // written back.
        if (unit && unit->type == COS::OBJ_NUMERIC && std::stod(unit->value) == 1.0)
            raw.dictionary.Erase("UserUnit");
    }

    // The check of an object the walk already holds a reference to.
    template <typename C> void CheckTyped(typename C::Ptr& typed, const std::string& what, bool resources = false)
    {
        // A reference may be bound without being read, so loading errors only appear at the first
        // dereference. Forcing that here reports the object's number and keeps the rest of the
        // walk going.
        try {
            typed.operator->();
        } catch (const Error& e) {
            ADD_FAILURE() << what << " " << typed.GetObjNum() << " does not load: " << e.Code();
            return;
        }
        // The object is checked through a reference rebuilt from its numbers, so `typed` has to be
        // an indirect object. The callback brings the file's raw object into normal form before it
        // is compared with what the class writes.
        const COS::ObjectPtr reference = std::make_shared<COS::Object>(typed.GetObjNum(), typed.GetGenNum());
        Check<C>(reference, what, [this, resources](COS::Object& raw) { Normalise(raw, resources); });
    }

    template <typename Visit> void EachElement(const COS::ConstObjectPtr& value, Visit visit)
    {
        const COS::ObjectPtr array = Resolve(value);
        for (std::size_t i = 0; array && array->type == COS::OBJ_ARRAY && i < array->array.Size(); ++i)
            visit(array->array[i]);
    }

    // `visit(name, value)` for each entry of the sub-dictionary `key` of
    // the raw resources.
    template <typename Visit> void EachEntry(const COS::Object& resources, const char* key, Visit visit)
    {
        const COS::ObjectPtr sub = Resolve(resources.dictionary.Get(key));
        for (std::size_t i = 0; sub && sub->type == COS::OBJ_DICTIONARY && i < sub->dictionary.Size(); ++i)
            visit(sub->dictionary[i].key, sub->dictionary[i].object);
    }

    // The class qpdf's reading of the object `reference` names implies: its
    // /Subtype for XObjects, stream or dictionary for patterns.
    std::string QpdfKind(const COS::ObjectPtr& reference, bool pattern) const
    {
        const Json* objects = m_json.Find("qpdf");
        // qpdf's JSON holds its objects in the second item of a two-item array. A direct entry, or
        // JSON of another shape, gives an empty kind, which callers expect in neither of the first
        // two entry maps.
        if (!reference || reference->type != COS::OBJ_REFERENCE || !objects || objects->items.size() != 2)
            return std::string();
        // The keys look like "obj:12 0 R", made from the object and generation numbers.
        const Json* object = objects->items[1].Find("obj:" + std::to_string(reference->objNum) + " " +
                                                    std::to_string(reference->genNum) + " R");
        if (!object)
            return "missing";
        const Json* stream = object->Find("stream");
        // A tiling pattern carries its own content and so must be a stream, while a shading
        // pattern is a plain dictionary. That alone tells them apart, without reading
        // /PatternType.
        if (pattern)
            return stream ? "tiling" : "shading";
        // The name keeps its slash, as in "/Image", which is why the callers compare with slashed
        // names.
        const Json* subtype = stream && stream->Find("dict") ? stream->Find("dict")->Find("/Subtype") : nullptr;
        return subtype ? subtype->text : std::string("none");
    }

    void CheckResources(Dictionary_Page& page, const COS::Object& rawPage)
    {
        // The member holds only the page's own entry, so a page that relies on resources inherited
        // from a node stops here.
        if (page.m_Resources.IsEmpty())
            return;
        const COS::ConstObjectPtr value = rawPage.dictionary.Get("Resources");
        // Direct resources were already compared as part of the page. Only a separate object needs
        // its own check, but both are counted so that tests can ask for either.
        if (value->type == COS::OBJ_REFERENCE)
            CheckTyped<Dictionary_Resource>(page.m_Resources, "resources", true);
        else
            ++counts["resources"];
        Dictionary_Resource& res = *page.m_Resources.operator->();
        const COS::ObjectPtr raw = Resolve(value);
        // Every entry in the class qpdf's reading implies.
        EachEntry(*raw, "XObject", [&](const std::string& name, const COS::ObjectPtr& entry) {
            const std::string kind = QpdfKind(entry, false);
            SCOPED_TRACE("XObject " + name + " " + kind);
            EXPECT_EQ(res.m_XObject.Entries1.count(name), kind == "/Image" ? 1u : 0u);
            EXPECT_EQ(res.m_XObject.Entries2.count(name), kind == "/PS" ? 1u : 0u);
            // The form map is checked one way only. It also takes references that cannot be read,
            // so being in it does not prove that qpdf sees a /Form.
            if (kind == "/Form") {
                EXPECT_EQ(res.m_XObject.Entries3.count(name), 1u);
            }
            ++counts["xobject " + kind];
        });
        EachEntry(*raw, "Pattern", [&](const std::string& name, const COS::ObjectPtr& entry) {
            const std::string kind = QpdfKind(entry, true);
            SCOPED_TRACE("pattern " + name + " " + kind);
            EXPECT_EQ(res.m_Pattern.Entries1.count(name), kind == "tiling" ? 1u : 0u);
            EXPECT_EQ(res.m_Pattern.Entries2.count(name), kind == "shading" ? 1u : 0u);
            if (kind == "shading") {
                // CheckTyped takes a non-const reference, so the map's pointer is copied first.
                // The kind is "shading" only for references, which meets its need for an indirect
                // object.
                Dictionary_Pattern_Type2Ptr pattern = res.m_Pattern.Entries2.at(name);
                CheckTyped<Dictionary_Pattern_Type2>(pattern, "shading pattern");
                EXPECT_FALSE(pattern->m_Shading.IsEmpty());
            }
            ++counts["pattern " + kind];
        });
        std::size_t fonts = 0;
        EachEntry(*raw, "Font", [&](const std::string&, const COS::ObjectPtr&) { ++fonts; });
        // A font its class refuses, such as one with /Subtype /Type9, is kept in Unmodelled. The
        // two sizes must add up to the raw count, so no font is dropped or held twice.
        EXPECT_EQ(res.m_Font.Entries.size() + res.m_Font.Unmodelled.entries.Size(), fonts);
    }

    void CheckPage(Dictionary_PagePtr& page)
    {
        CheckTyped<Dictionary_Page>(page, "page");
        const COS::ObjectPtr raw = Resolve(std::make_shared<COS::Object>(page.GetObjNum(), page.GetGenNum()));
        // No built object means the page did not load. CheckTyped has already reported that, and
        // dereferencing the page again would throw.
        if (!raw || page.GetRef()->object == nullptr)
            return;
        Dictionary_Page& p = *page.operator->();
        CheckResources(p, *raw);
        if (!p.m_Trans.IsEmpty())
            ++counts["transition"];
        // The array may be present but empty, so that is tested before front() is used.
        if (!p.m_VP.IsEmpty() && !p.m_VP->empty() && !p.m_VP->front().IsEmpty())
            ++counts["viewport"];
        if (!p.m_SeparationInfo.IsEmpty() && !p.m_SeparationInfo->m_Pages.IsEmpty())
            ++counts["separation"];
        if (!p.m_PieceInfo.IsEmpty() && !p.m_PieceInfo->m_Applications.empty())
            ++counts["page piece"];
    }

    const Json& m_json;
};

class PagesRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    bool Run(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        // qpdf exits with 3 when it succeeded with warnings, and its output is then still usable.
        // Other programs must exit with 0.
        const bool ok = r.started && (r.status == 0 || (args[0] == "qpdf" && r.status == 3));
        EXPECT_TRUE(ok) << args[0] << ": " << r.output;
        return ok;
    }

    // The file Ghostscript makes of `program` (the pdfmark one unless
    // given).
    std::string Made(const char* program = CorvantaTest::PagesProgram(), const std::string& name = "pages")
    {
        const std::string ps = Path(name + ".ps");
        const std::string pdf = Path(name + ".pdf");
        Corvanta::TestSupport::WriteFile(ps, program);
        // Ghostscript would otherwise put small images inline in the page content, where no
        // XObject entry exists for the walk to check.
        std::vector<std::string> args = {"-dMaxInlineImageSize=0"};
        const std::string fonts = "/usr/share/fonts/truetype/dejavu";
        if (std::filesystem::exists(fonts))
            args.push_back("-sFONTPATH=" + fonts);
        EXPECT_TRUE(Run(TestTools::PdfWriteCommand(ps, pdf, args)));
        return pdf;
    }

    // Reads, checks, marks changed and saves `path` both ways; then each
    // saved object reads back as written.
    void Exercise(const std::string& path)
    {
        SCOPED_TRACE(path);
        const std::string json = path + ".json";
        if (!Run(CorvantaTest::Qpdf::JsonArguments(path, json, nullptr)))
            return;
        const Json qpdf = CorvantaTest::Qpdf::JsonReader(Corvanta::TestSupport::ReadFile(json)).Read();
        // The buffer works on this string itself: after Save() `bytes` holds the incrementally
        // saved file, just as `whole` receives the rewrite. Both are declared outside the block so
        // that they outlast the document.
        std::string bytes = Corvanta::TestSupport::ReadFile(path);
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        FileEngine::Ptr engine;
        try {
            engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        } catch (const Error& e) {
            GTEST_SKIP() << "the file does not open: " << e.Code();
        }
        std::string whole;
        {
            // The document and the walk live only in this block. What later steps and the tests
            // need is copied into the fixture, replacing the previous file's counts and labels.
            Document doc(engine, stream, nullptr, nullptr, 0);
            PageWalk walk(doc, qpdf);
            walk.FromCatalog(engine->GetCatalogObjNum());
            EXPECT_EQ(walk.loops, 0u);
            EXPECT_GT(walk.pages, 0u);
            EXPECT_FALSE(walk.written.empty());
            counts = walk.counts;
            labels = walk.labels;
            m_written = walk.written;
            // The preferences are copied as an object of their own, so the tests can read them
            // once the document is gone.
            if (!walk.preferences.IsEmpty())
                preferences.reset(new Dictionary_ViewerPreferences(*walk.preferences.operator->()));

            // Unchanged objects need not pass through their classes when saved, so everything is
            // marked to make both saved files hold what the classes write.
            walk.MarkAllChanged();
            try {
                doc.Save();
                doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
            } catch (const Error& e) {
                FAIL() << "saving: error " << e.Code();
            }
        }
        for (const auto& saved :
             {std::make_pair(std::string("incremental"), bytes), std::make_pair(std::string("rewritten"), whole)}) {
            SCOPED_TRACE(saved.first);
            const std::string file = path + "." + saved.first + ".pdf";
            Corvanta::TestSupport::WriteFile(file, saved.second);
            // A file that fails here is not read back, but the loop still goes on to the other
            // form.
            if (!Clean(file))
                continue;
            // `saved` is const, while the buffer needs a string it may change.
            std::string copy = saved.second;
            IO::Stream::Ptr again = std::make_shared<IO::StringBuffer>(copy);
            Document back(COSFileEngine::Open(again, nullptr, 0, COS::Options()), again, nullptr, nullptr, 0);
            // Objects are looked up under the numbers they had in the source file, so this relies
            // on the whole rewrite keeping object numbers as well as the incremental save.
            for (const auto& entry : m_written) {
                COS::ObjectPtr raw;
                // Has to be an ASSERT, since `raw` is dereferenced on the next line.
                ASSERT_FALSE(back.GetCOSObject(COS::Object(entry.first, 0), raw).Failed()) << entry.first;
                EXPECT_TRUE(SameEntries(*entry.second, *raw)) << entry.first;
            }
        }
    }

    std::map<std::string, int> counts;
    std::vector<Dictionary_PageLabelPtr> labels;
    std::unique_ptr<Dictionary_ViewerPreferences> preferences;
    std::map<COS::ObjectNumber, COS::ObjectPtr> m_written;
};

TEST_F(PagesRealFiles, GhostscriptPdfmarks)
{
    const std::string pdf = Made();
    Exercise(pdf);
    // The walk checks only what it finds, so an entry missing from the file would pass unnoticed.
    // Requiring each kind at least once shows that the checks really ran.
    for (const char* kind : {"node", "page", "resources", "transition", "viewport", "separation", "page piece",
                             "page label", "viewer preferences", "thread", "output intent", "URI", "shading pattern",
                             "pattern tiling", "pattern shading", "xobject /Image", "xobject /Form"})
        EXPECT_GT(counts[kind], 0) << "no " << kind;
    EXPECT_EQ(counts["page"], 3);

    // Labels and preferences read as the program wrote them.
    using Style = Dictionary_PageLabel::Style;
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->m_S, Style::LowerRoman);
    EXPECT_EQ(labels[1]->m_S, Style::Decimal);
    EXPECT_EQ(labels[1]->m_P->Value, u"A-");
    // With the prefix and style above, the first page of this range is shown as A-5.
    EXPECT_EQ(labels[1]->m_St, 5u);
    EXPECT_EQ(labels[2]->m_S, Style::LowerLetters);
    using VP = Dictionary_ViewerPreferences;
    ASSERT_TRUE(preferences);
    const VP& vp = *preferences;
    EXPECT_TRUE(vp.m_HideToolbar && vp.m_DisplayDocTitle && !vp.m_HideMenubar);
    EXPECT_EQ(vp.m_NonFullScreenPageMode, VP::NonFullScreenPageMode::UseOutlines);
    EXPECT_EQ(vp.m_Direction, VP::Direction::R2L);
    EXPECT_EQ(vp.m_ViewArea, VP::Boundary::ArtBox);
    EXPECT_EQ(vp.m_ViewClip, VP::Boundary::CropBox);
    EXPECT_EQ(vp.m_PrintScaling, VP::PrintScaling::None);
    EXPECT_EQ(vp.m_Duplex, VP::Duplex::DuplexFlipLongEdge);
    // This preference has three states. An explicit false is distinct from an absent entry and is
    // written back, unlike /HideToolbar false, which is the default and left out.
    EXPECT_EQ(vp.m_PickTrayByPDFSize, VP::PickTrayByPDFSize::False);
    EXPECT_EQ(vp.m_PrintPageRange, (VP::PrintPageRange{1, 2}));
    EXPECT_EQ(vp.m_NumCopies, 2u);
}

TEST_F(PagesRealFiles, QpdfAndCairoRewrites)
{
    const std::string pdf = Made();
    const struct {
        const char* name;
        std::vector<std::string> args;
    } forms[] = {
        {"object-streams", {"qpdf", "--object-streams=generate", pdf}},
        {"qdf", {"qpdf", "--qdf", "--object-streams=disable", pdf}},
        {"cairo", {"pdftocairo", "-pdf", pdf}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        // A program that is not installed only drops its own form; the others still run.
        if (!TestTools::HaveProgram(form.args[0]))
            continue;
        const std::string out = Path(std::string(form.name) + ".pdf");
        std::vector<std::string> args = form.args;
        // Both qpdf and pdftocairo take the output path as their last argument. The list is copied
        // because the table is const.
        args.push_back(out);
        ASSERT_TRUE(Run(args));
        Exercise(out);
        EXPECT_EQ(counts["page"], 3);
    }
}

// The corpus's text program (fonts of several kinds, annotations, two
// pages) and its program of images through every filter.
TEST_F(PagesRealFiles, CorpusTextAndImagePrograms)
{
    Exercise(Made(CorvantaTest::kTextProgram, "text"));
    // Checked before the second Exercise, which replaces the counts.
    EXPECT_EQ(counts["page"], 2);
    EXPECT_GT(counts["resources"], 0);
    Exercise(Made(CorvantaTest::kImageFiltersProgram, "images"));
    EXPECT_GT(counts["xobject /Image"], 0);
}

// A new document's tree, page and preferences, as the access layer will
// make them with the default constructors, save into a file qpdf accepts.
TEST_F(PagesRealFiles, ANewDocumentsTreeSaves)
{
    Document doc(nullptr, 3);
    Dictionary_PageTreeNodePtr root(new Dictionary_PageTreeNode());
    // Adding the object is what gives it a number. The reference to the root put in the catalog
    // below needs that number.
    doc.AddNewObject(root);
    Dictionary_PagePtr page(new Dictionary_Page());
    doc.AddNewObject(page);
    page->m_Parent = root;
    // US Letter in points: 8.5 x 72 = 612 and 11 x 72 = 792.
    page->m_MediaBox = RectanglePtr(new Rectangle(0LL, 0LL, 612LL, 792LL));
    page->m_Resources = Dictionary_ResourcePtr(new Dictionary_Resource());
    // A kid holds either a node or a page. The empty first pointer marks this one as a page.
    root->m_Kids.push_back(Dictionary_PageTreeNode::Kids::Item(Dictionary_PageTreeNodePtr(), page));
    // Set by hand, because adding to m_Kids does not touch it.
    root->m_Count = 1;
    Dictionary_ViewerPreferencesPtr preferences(new Dictionary_ViewerPreferences());
    preferences->m_FitWindow = true;
    StubPtr catalog(doc.catalog);
    // The catalog is edited as a raw object, so it has to be marked for the new entries to be
    // saved.
    catalog.MarkModified();
    catalog->Object->dictionary.Set("Pages", std::make_shared<COS::Object>(root.GetObjNum(), 0));
    // The preferences were never added to the document, so they go into the catalog as a direct
    // dictionary.
    catalog->Object->dictionary.Set("ViewerPreferences", preferences->SaveSerialize());
    std::string bytes;
    doc.SaveTo(std::make_shared<IO::StringBuffer>(bytes));
    const std::string path = Path("new.pdf");
    Corvanta::TestSupport::WriteFile(path, bytes);
    EXPECT_TRUE(Clean(path));
    const TestTools::Result shown = TestTools::Run({"qpdf", "--show-npages", path});
    EXPECT_EQ(shown.output, "1\n");
}

class MachinePages : public PagesRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachinePages, WalkedCheckedAndSaved)
{
    // An empty path stands for a machine without PDF files, which makes the test show as skipped.
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    const std::string copy = Path("machine.pdf");
    // Exercise writes its JSON and saved files next to the path it is given. Working on a copy
    // keeps them out of the directory of the machine's own file, which is only read.
    Corvanta::TestSupport::WriteFile(copy, Corvanta::TestSupport::ReadFile(GetParam()));
    Exercise(copy);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachinePages, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only unique names of letters, digits and
                             // underscores, so a raw path cannot serve as the test's name.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedValuesTest
