// Named pages and destinations: the catalog's "Dests" dictionary and the
// name dictionary's trees, searched on demand, with the argument checks, the
// choice between the two forms, several levels of kids and kids that loop;
// and the named destinations Ghostscript writes for /DEST pdfmarks, each with
// the value qpdf's JSON dump gives.

#include "DALCoreTestSupport.h"
#include "QpdfJson.h"

#include "DOD/ADP/ChainWalk.h"
#include "DOD/DAL/NamedDestinations.h"
#include "support/Ghostscript.h"

#include <cmath>
#include <functional>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// Turns the outcome of a call into a code, so a throw and a quiet return can be compared in one
// expectation. A call that returns gives ERR_SUCCESS, so an expected error that does not come
// shows up as a mismatch. An exception of another type passes through to the test.
ErrorCode CodeOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.Code();
    }
    return ERR_SUCCESS;
}

// Pages 3, 4, 5. The catalog's "Dests": /a an array, /b a dictionary, /c a
// dictionary without "D", /both an array on page 5. The name tree "Dests"
// holds /both on page 4. The page tree of names has three levels: the root
// (10) with kids 11 and 12, 11 with kid 13; names "alpha" (13), "beta" (12),
// "gamma" (10's own kid list leads only there).
std::string NamesFile(bool loop = false)
{
    PdfBuilder b;
    // The catalog carries both forms at once: object 7 directly and object 20 through /Names. As
    // /both lies on page 5 in one and page 4 in the other, the page found tells which form was
    // searched.
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Names 6 0 R /Dests 7 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (int page = 3; page <= 5; ++page)
        b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    b.Object(6, "<< /Pages 10 0 R /Dests 20 0 R >>");
    b.Object(7, "<< /a [3 0 R /Fit] /b << /D [4 0 R /XYZ 1 2 0] >> /c << /S /GoTo >> /both [5 0 R /FitH 7] >>");
    b.Object(10, "<< /Kids [11 0 R 12 0 R] >>");
    // With loop set, the kids run 10, 11, 13 and back to 10. The /Limits of 11 and 13 are dropped
    // too, so no key range can rule the branch out before the search goes round.
    b.Object(11, loop ? "<< /Kids [13 0 R] >>" : "<< /Kids [13 0 R] /Limits [(alpha) (alpha)] >>");
    b.Object(12, "<< /Names [(beta) 4 0 R (gamma) 5 0 R] /Limits [(beta) (gamma)] >>");
    b.Object(13, loop ? "<< /Kids [10 0 R] >>" : "<< /Names [(alpha) 3 0 R] /Limits [(alpha) (alpha)] >>");
    // The keys stand in byte order, as a name tree needs. /nod is present but has no /D, so it is
    // a name without a destination.
    b.Object(20, "<< /Names [(both) [4 0 R /Fit] (dict) << /D [3 0 R /FitV 9] >> (nod) << /X 1 >>] >>");
    b.ClassicXRef("/Size 21 /Root 1 0 R");
    return b.data;
}

// Gives the object number of the destination's page. The pages of NamesFile are objects 3 to 5, so
// the number alone identifies the page.
unsigned PageOf(const ADP::DestinationPtr& destination)
{
    return ADP::ChainKeyOf(destination->m_Page).first;
}

class NamedDestinationsTest : public DALCoreTest {};

TEST_F(NamedDestinationsTest, FindsNamesInEitherFormAndNoOther)
{
    DAL::Core::Ptr core = OpenCore(NamesFile());
    const ADP::Dictionary_CatalogPtr catalog = core->Catalog;
    // "a" is asked for in the tree as well, where it does not exist, so one form must not fall
    // back on the other. "bot" and "both2" are a prefix and an extension of "both": the whole key
    // has to match. In rows with page 0 the type is a filler that is not compared.
    const struct {
        const char* name;
        bool catalogDests;
        unsigned page; // 0: not found
        ADP::Destination::Type type;
    } cases[] = {
        {"a", true, 3, ADP::Destination::TYPE_FIT},     {"b", true, 4, ADP::Destination::TYPE_XYZ},
        {"c", true, 0, ADP::Destination::TYPE_FIT},     {"both", true, 5, ADP::Destination::TYPE_FIT_H},
        {"both", false, 4, ADP::Destination::TYPE_FIT}, {"dict", false, 3, ADP::Destination::TYPE_FIT_V},
        {"nod", false, 0, ADP::Destination::TYPE_FIT},  {"a", false, 0, ADP::Destination::TYPE_FIT},
        {"bot", false, 0, ADP::Destination::TYPE_FIT},  {"both2", false, 0, ADP::Destination::TYPE_FIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.catalogDests ? " in the catalog" : " in the tree"));
        if (!c.page) {
            EXPECT_EQ(CodeOf([&] { DAL::FindNamedDestination(catalog, c.name, c.catalogDests); }),
                      ERR_OBJECT_NOT_FOUND);
            continue;
        }
        const ADP::DestinationPtr found = DAL::FindNamedDestination(catalog, c.name, c.catalogDests);
        EXPECT_EQ(PageOf(found), c.page);
        EXPECT_EQ(found->m_Type, c.type);
    }

    // "delta" sorts between "beta" and "gamma", so it lies inside the /Limits of object 12 and is
    // still missing from its names. "alph" and "alphabet" fall just outside the limits of object
    // 13.
    const struct {
        const char* name;
        unsigned page;
    } pages[] = {{"alpha", 3}, {"beta", 4}, {"gamma", 5}, {"alph", 0}, {"alphabet", 0}, {"delta", 0}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        if (!p.page) {
            EXPECT_EQ(CodeOf([&] { DAL::FindNamedPage(catalog, p.name); }), ERR_OBJECT_NOT_FOUND);
            continue;
        }
        EXPECT_EQ(ADP::ChainKeyOf(DAL::FindNamedPage(catalog, p.name)).first, p.page);
    }

    // A null catalog or an empty name is the caller's mistake and has its own code, apart from the
    // one for a proper name that is missing.
    EXPECT_EQ(CodeOf([&] { DAL::FindNamedPage(ADP::Dictionary_CatalogPtr(), "alpha"); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { DAL::FindNamedPage(catalog, ""); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { DAL::FindNamedDestination(catalog, "", true); }), ERR_WRONG_PARAM);
}

TEST_F(NamedDestinationsTest, MissingTreesAndLoopingKids)
{
    DAL::Core::Ptr looping = OpenCore(NamesFile(true));
    // The loop has to end in a structure error: neither an endless search nor a plain "not found"
    // passes.
    EXPECT_EQ(CodeOf([&] { DAL::FindNamedPage(looping->Catalog, "alpha"); }), ERR_PDF_STRUCTURE);

    PdfBuilder b;
    // /Names exists but holds just an embedded-files tree, and the catalog has no "Dests". Each of
    // the three look-ups below therefore misses its container, which counts as a name not found.
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [] >> >> >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.ClassicXRef("/Size 3 /Root 1 0 R");
    DAL::Core::Ptr bare = OpenCore(b.data);
    EXPECT_EQ(CodeOf([&] { DAL::FindNamedPage(bare->Catalog, "x"); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { DAL::FindNamedDestination(bare->Catalog, "x", true); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(CodeOf([&] { DAL::FindNamedDestination(bare->Catalog, "x", false); }), ERR_OBJECT_NOT_FOUND);
}

// Ghostscript's named destinations, each against qpdf's reading of the file.
TEST_F(NamedDestinationsTest, GhostscriptDestinationsHaveQpdfsValues)
{
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "Ghostscript or qpdf is not installed";
    std::string program = "%!PS\n<< /PageSize [200 200] >> setpagedevice\n";
    const char* const views[] = {"[/XYZ 10 20 2]", "[/Fit]", "[/FitH 50]", "[/FitR 1 2 30 40]", "[/FitBV 7]"};
    const int kNames = 40;
    for (int page = 1; page <= 3; ++page)
        program += "newpath 10 10 moveto 50 50 lineto stroke showpage\n";
    // Pages go round by three and views by five, so the names cover all fifteen pairs. /d7, for
    // instance, goes to page 1 + 7 % 3 = 2 with view 7 % 5 = 2, which is /FitH 50.
    for (int i = 0; i < kNames; ++i)
        program += "[ /Dest /d" + std::to_string(i) + " /Page " + std::to_string(1 + i % 3) + " /View " + views[i % 5] +
                   " /DEST pdfmark\n";
    const std::string ps = m_temp / "dests.ps";
    const std::string pdf = m_temp / "dests.pdf";
    const std::string json = m_temp / "dests.json";
    Corvanta::TestSupport::WriteFile(ps, program);
    ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);
    TestTools::Run({"qpdf", "--json=2", "--json-key=qpdf", pdf, json});
    const Qpdf::Json dump = Qpdf::JsonReader(Corvanta::TestSupport::ReadFile(json)).Read();
    const Qpdf::Json* objects = dump.Find("qpdf");
    // In this layout "qpdf" is an array of two, and the second element maps "trailer" and "obj:N G
    // R" to the objects.
    ASSERT_TRUE(objects && objects->kind == Qpdf::Json::Array && objects->items.size() == 2);
    const Qpdf::Json& table = objects->items[1];
    // Follows one reference: "12 0 R" is looked up as "obj:12 0 R". The shortest reference, "1 0
    // R", has five characters, hence the size test. Anything else, or a target without a "value",
    // comes back as it is. The result refers into the dump, which must outlive it.
    const auto value = [&](const Qpdf::Json& v) -> const Qpdf::Json& {
        if (v.kind == Qpdf::Json::String && v.text.size() > 4 && v.text.compare(v.text.size() - 2, 2, " R") == 0) {
            const Qpdf::Json* object = table.Find("obj:" + v.text);
            if (object && object->Find("value"))
                return *object->Find("value");
        }
        return v;
    };
    // Every leaf's names and values, from the trailer's root down.
    std::map<std::string, const Qpdf::Json*> names;
    std::function<void(const Qpdf::Json&, int)> walk = [&](const Qpdf::Json& node, int depth) {
        // Bounds the recursion should the kids loop. A failed ASSERT leaves just this call of the
        // lambda, which has to return void for it to compile.
        ASSERT_LT(depth, 10);
        // /Names alternates key and value, so the step is two and a key without a partner is left
        // out. The substr(2) drops the "u:" qpdf puts before text strings.
        if (const Qpdf::Json* pairs = node.Find("/Names"))
            for (std::size_t i = 0; i + 1 < value(*pairs).items.size(); i += 2)
                names[value(*pairs).items[i].text.substr(2)] = &value(value(*pairs).items[i + 1]);
        if (const Qpdf::Json* kids = node.Find("/Kids"))
            for (const Qpdf::Json& kid : value(*kids).items)
                walk(value(kid), depth + 1);
    };
    const Qpdf::Json& trailer = *table.Find("trailer")->Find("value");
    const Qpdf::Json& catalog = value(*trailer.Find("/Root"));
    walk(value(*value(*catalog.Find("/Names")).Find("/Dests")), 0);
    ASSERT_EQ(names.size(), std::size_t(kNames));

    DAL::Core::Ptr core = OpenCore(Corvanta::TestSupport::ReadFile(pdf));
    for (const auto& entry : names) {
        SCOPED_TRACE(entry.first);
        const Qpdf::Json* array = entry.second;
        // A tree value is either the destination array itself or a dictionary holding it under /D.
        if (array->kind == Qpdf::Json::Object)
            array = &value(*array->Find("/D"));
        ASSERT_EQ(array->kind, Qpdf::Json::Array);
        const ADP::DestinationPtr found = DAL::FindNamedDestination(core->Catalog, entry.first, false);
        // PageOf drops the generation number, so " 0 R" is added here to get the form of qpdf's
        // text.
        EXPECT_EQ(std::to_string(PageOf(found)) + " 0 R", array->items[0].text);
        // Indexed by the enumerator's value, so the order here must stay that of
        // ADP::Destination::Type.
        static const char* const kTypes[] = {"/XYZ", "/Fit", "/FitH", "/FitV", "/FitR", "/FitB", "/FitBH", "/FitBV"};
        EXPECT_EQ(kTypes[found->m_Type], array->items[1].text);
        const ADP::Destination::Type type = found->m_Type;
        // The third element is the left edge for these four types and the top for /FitH and
        // /FitBH: [/FitR 1 2 30 40] starts with left, [/FitH 50] with top. A plain /Fit has no
        // such element and skips the check, as does a null one.
        const bool byLeft = type == ADP::Destination::TYPE_FIT_V || type == ADP::Destination::TYPE_FIT_BV ||
                            type == ADP::Destination::TYPE_FIT_R || type == ADP::Destination::TYPE_XYZ;
        if (array->items.size() > 2 && array->items[2].kind == Qpdf::Json::Number) {
            EXPECT_DOUBLE_EQ(byLeft ? found->m_Left : found->m_Top, array->items[2].number);
        }
    }
}

} // namespace
} // namespace CorvantaTest
