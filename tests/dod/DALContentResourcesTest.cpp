// The resources a content names: finding them (inherited for a page),
// listing names through forms within forms, making new names, adding
// fonts, images and colour spaces, and the name and object look-ups.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Names come out in the map's own iteration order, so comparing the result with a literal list
// checks the order as well as the content.
template <typename Map> std::vector<std::string> Keys(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

} // namespace

// A number is appended to the prefix, and the lowest one that gives an unused name wins. With RES0
// and RES1 taken, the empty prefix yields RES2; F yields F0 although F1 exists, and F1 yields F10.
// PDF clashes with nothing and still becomes PDF0.
TEST_F(DALCoreTest, NewNamesAvoidEveryNameInUseFormsIncluded)
{
    auto core = OpenCore(ThreePages());
    auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    auto resources = content->GetResources();
    struct Case {
        std::string prefix, expected;
    };
    // F1 and RES0 on the page, RES1 in the form drawn on it.
    for (const Case& test : std::vector<Case>{{"", "RES2"}, {"F", "F0"}, {"F1", "F10"}, {"PDF", "PDF0"}}) {
        // The string goes in as the prefix and comes back as the finished name, so each case works
        // on its own copy.
        std::string name = test.prefix;
        content->GenerateUniqueName(resources, name);
        EXPECT_EQ(name, test.expected);
    }
    std::string name = "Im";
    // An empty dictionary is valid input and numbering starts at 0; the null pointer two lines
    // down is an error instead.
    content->GenerateUniqueName(ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource()), name);
    EXPECT_EQ(name, "Im0");
    EXPECT_THROW(content->GenerateUniqueName(ADP::Dictionary_ResourcePtr(), name), Error);
}

// The page draws form 5 as A, form 5 draws form 6 as B, and form 6 draws form 5 again as C. The
// walk has to remember the forms it has entered, or it would never end. C is still listed, because
// its name is in use even though the form behind it is not entered a second time.
TEST_F(DALCoreTest, ListingNamesStopsAtAFormThatDrawsItself)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Resources << /XObject << /A 5 0 R >> >> >>");
    b.Stream(5, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /B 6 0 R >> >>", "");
    b.Stream(6, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /C 5 0 R >> >>", "");
    b.ClassicXRef("/Size 7 /Root 1 0 R /Info 3 0 R");
    auto core = OpenCore(b.data);
    auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4));
    std::vector<std::string> names;
    content->GetNamesList(content->GetResources(), names);
    EXPECT_EQ(std::count(names.begin(), names.end(), "A"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "B"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "C"), 1);
    std::string name;
    // Making a name has to finish on the same loop; A, B and C do not clash with the default
    // prefix, so the first number is free.
    content->GenerateUniqueName(content->GetResources(), name);
    EXPECT_EQ(name, "RES0");
}

TEST_F(DALCoreTest, AddingAResourceGivesTheOwnerItsOwnCopyOnce)
{
    auto core = OpenCore(ThreePages());
    auto page = Ref<ADP::Dictionary_PagePtr>(*core, 5);
    auto content = core->GetContent(page);
    // Kept from before the first addition, so that the end of this part can show the shared
    // dictionary was left unchanged.
    auto inherited = content->GetResources();
    ASSERT_FALSE(inherited.IsEmpty());
    EXPECT_TRUE(page->m_Resources.IsEmpty());

    // A font the inherited resources hold: its name, nothing copied.
    std::string name;
    content->AddResourceIfNotExists(core->TypedDocument, Ref<ADP::Dictionary_FontPtr>(*core, 10), name);
    EXPECT_EQ(name, "F1");
    EXPECT_TRUE(page->m_Resources.IsEmpty());

    // A font that no resource dictionary holds yet, so adding it must write to the page and can no
    // longer just return a name.
    ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
    core->TypedDocument.AddNewObject(font);
    std::string first, second;
    content->AddResourceIfNotExists(core->TypedDocument, font, first);
    auto own = ADP::Dictionary_ResourcePtr(page->m_Resources);
    ASSERT_FALSE(own.IsEmpty());
    EXPECT_TRUE(own.IsDirect());
    // The same font again: it is now found under RES0 in the page's own dictionary, so neither a
    // second entry nor a second copy is made.
    content->AddResourceIfNotExists(core->TypedDocument, font, second);
    EXPECT_EQ(first, "RES0");
    EXPECT_EQ(second, first);
    EXPECT_EQ(ADP::Dictionary_ResourcePtr(page->m_Resources).GetRef(), own.GetRef());
    // F1 was carried over from the inherited dictionary. Without it, content that uses F1 would
    // lose its font, since a page's own /Resources replaces the inherited one as a whole.
    EXPECT_EQ(Keys(own->m_Font.Entries), (std::vector<std::string>{"F1", "RES0"}));
    // The node keeps what it had.
    EXPECT_EQ(Keys(inherited->m_Font.Entries), (std::vector<std::string>{"F1"}));

    // A form without resources gets a dictionary holding only the new one.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // The page tree can stay empty because the content is opened from the form itself.
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< >>");
    b.Stream(4, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    b.ClassicXRef("/Size 5 /Root 1 0 R /Info 3 0 R");
    auto other = OpenCore(b.data);
    auto form = Ref<ADP::Stream_XObject_FormPtr>(*other, 4);
    auto formContent = other->GetContent(form);
    std::string csName;
    formContent->AddResourceIfNotExists(other->TypedDocument,
                                        ADP::ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::Type(3))), csName);
    EXPECT_EQ(csName, "RES0");
    EXPECT_EQ(Keys(form->resources->m_ColorSpace.Entries), (std::vector<std::string>{"RES0"}));
    // A null resource is refused, not entered under a new name.
    EXPECT_THROW(formContent->AddResourceIfNotExists(other->TypedDocument, ADP::Dictionary_FontPtr(), csName), Error);
}

TEST_F(DALCoreTest, NamesAndObjectsMapBothWaysByIdentity)
{
    auto core = OpenCore(ThreePages());
    auto resources = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, 4))->GetResources();
    auto font = Ref<ADP::Dictionary_FontPtr>(*core, 10);
    // Entered under F1 and RES0: the first in key order.
    EXPECT_EQ(DAL::MapFontToFontName(resources, font), "F1");
    // Both names lead to the one font object, so going from RES0 to the font and back gives F1,
    // not RES0.
    EXPECT_EQ(DAL::MapFontNameToFont(resources, "RES0").GetRef(), font.GetRef());
    struct Case {
        std::function<void()> call;
        ErrorCode code;
    };
    // Two kinds of failure are kept apart: a dictionary that lacks the name or object gives
    // ERR_PDF_STREAM_CORRUPTED, a null dictionary ERR_WRONG_PARAM. F1 fails as a graphics state
    // because each resource category is searched by itself, and a newly made font fails because it
    // is not the object entered.
    const std::vector<Case> cases = {
        {[&] { DAL::MapFontNameToFont(resources, "F9"); }, ERR_PDF_STREAM_CORRUPTED},
        {[&] { DAL::MapGSNameToGS(resources, "F1"); }, ERR_PDF_STREAM_CORRUPTED},
        {[&] { DAL::MapFontToFontName(resources, ADP::Dictionary_FontPtr(new ADP::Dictionary_Font())); },
         ERR_PDF_STREAM_CORRUPTED},
        {[&] { DAL::MapFontNameToFont(ADP::Dictionary_ResourcePtr(), "F1"); }, ERR_WRONG_PARAM},
        {[&] { DAL::MapGSToGSName(ADP::Dictionary_ResourcePtr(), ADP::Dictionary_GraphicsStateParameterPtr()); },
         ERR_WRONG_PARAM},
    };
    for (const Case& test : cases) {
        try {
            test.call();
            // Reached only when the call returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), test.code);
        }
    }
}

TEST_F(DALCoreTest, AnAnnotationNameIsFreeUnlessAnAnnotationHasExactlyIt)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(3, "<< >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Annots [5 0 R 6 0 R] >>");
    b.Object(5, "<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /NM (X) >>");
    b.Object(6, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [0 0 1 1] /NM (W) >>");
    b.ClassicXRef("/Size 7 /Root 1 0 R /Info 3 0 R");
    auto core = OpenCore(b.data);
    auto annots = Ref<ADP::Dictionary_PagePtr>(*core, 4)->m_Annots;
    // The comparison is case-sensitive and covers the whole string: with X taken, both x and XX
    // are free.
    EXPECT_TRUE(DAL::CheckAnnotNameAvailability(u"x", annots));
    EXPECT_FALSE(DAL::CheckAnnotNameAvailability(u"X", annots));
    EXPECT_TRUE(DAL::CheckAnnotNameAvailability(u"XX", annots));
    // Form fields are not compared.
    EXPECT_TRUE(DAL::CheckAnnotNameAvailability(u"W", annots));
    // With no annotation list at all, any name is free and no error is raised.
    EXPECT_TRUE(DAL::CheckAnnotNameAvailability(u"X", ADP::Memory::SwapablePtr<ADP::Dictionary_Page::Annotations>()));
}
