// Destinations, the least actions and link annotations of the document
// access layer over dictionaries written here.

#include "DALAnnotationTestSupport.h"

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/DAL/Action.h"
#include "DOD/DAL/Destination.h"
#include "DOD/DAL/Link.h"
#include "DOD/DAL/Page.h"

#include <cmath>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// Three pages (3, 4, 5); page 3 lists the links 10 to 17.
//   10 /Dest [4 /XYZ null null null]; 11 /Dest /Chapter, /BS /W -1;
//   12 /Dest (sec); 13 both /A (go-to page 5) and /Dest [3 /Fit];
//   14 /A remote go-to [2 /Fit] in another file; 15 /A of an unknown kind;
//   16 /BS /W 3; 17 a bare link
// /Dests (40): /Chapter [5 /FitH 700], /Dict << /D [4 /Fit] >>, /Gone [9 /Fit]
// /Names /Dests: (sec) [3 /FitB], (sub) << /D [5 /Fit] >>, (num) [1 /Fit]
std::string LinkPages()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Dests 40 0 R /Names << /Dests 41 0 R >> >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R] >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    // Object 9 has no /Parent and no /Kids array lists it, so /Gone in object 40 leads to a page
    // that exists but has no page number.
    b.Object(9, "<< /Type /Page /MediaBox [0 0 200 200] >>"); // in no tree
    // Every link shares this start. The fixed /M lets a test tell by comparison whether a setter
    // stamped a new date, and /P puts every link on page object 3.
    const std::string link = "/Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 3 0 R /M (D:20200101) ";
    b.Object(10, "<< " + link + "/Dest [4 0 R /XYZ null null null] >>");
    b.Object(11, "<< " + link + "/Dest /Chapter /BS << /W -1 >> >>");
    b.Object(12, "<< " + link + "/Dest (sec) >>");
    b.Object(13, "<< " + link + "/A << /S /GoTo /D [5 0 R /Fit] >> /Dest [3 0 R /Fit] >>");
    b.Object(14, "<< " + link + "/A << /S /GoToR /F (other.pdf) /D [2 /Fit] >> >>");
    b.Object(15, "<< " + link + "/A << /S /Teleport >> >>");
    // The widths differ on purpose, 3 in /BS and 2 in /Border, so a reader shows which one it
    // took. The /AP lets a test see which setters drop the appearance.
    b.Object(16, "<< " + link + "/BS << /W 3 >> /Border [0 0 2 [4 1]] /AP << /N 20 0 R >> >>");
    b.Object(17, "<< " + link + ">>");
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re S");
    b.Object(40, "<< /Chapter [5 0 R /FitH 700] /Dict << /D [4 0 R /Fit] >> /Gone [9 0 R /Fit] >>");
    // The root of the name tree holds only /Kids, so a lookup has to go down to the leaf, object
    // 42.
    b.Object(41, "<< /Kids [42 0 R] >>");
    // Keys of a name tree must be sorted and lie within /Limits, so a new key goes in its place:
    // num, sec, sub. The value of (num) holds a page number counted from 0, so its 1 is the second
    // page, object 4.
    b.Object(42, "<< /Limits [(a) (z)] /Names [(num) [1 /Fit] (sec) [3 0 R /FitB] (sub) << /D [5 0 R /Fit] >>] >>");
    // /Size is the highest object number plus one, here 42 + 1, and has to grow when a higher
    // object is added.
    b.ClassicXRef("/Size 43 /Root 1 0 R");
    return b.data;
}

class DALLinkTest : public DALAnnotationTestBase {
protected:
    // Wraps a page straight from its object number without going through the page tree, which is
    // how object 9 can become a DAL::Page too.
    static std::shared_ptr<DAL::Page> PageOf(const DAL::Core::Ptr& core, unsigned n)
    {
        return std::make_shared<DAL::Page>(core, Ref<ADP::Dictionary_PagePtr>(*core, n));
    }
    // Pages are compared by object number, so an expected value of 5 means object 5 of
    // LinkPages(), which is page number 3.
    static unsigned PageObj(const DAL::PagePtr& page) { return page->GetPageDictionary().GetObjNum(); }
    // PDF syntax without the writer's blanks inside and after brackets.
    static std::string Compact(std::string text)
    {
        // The search starts over after each erased blank, so runs of blanks go as well: "[  4"
        // becomes "[ 4" and then "[4". For "[ " the blank is the second character, hence at + 1;
        // for " ]" it is the first.
        for (const char* blank : {"[ ", " ]"}) {
            for (std::size_t at; (at = text.find(blank)) != std::string::npos;)
                text.erase(blank[0] == ' ' ? at : at + 1, 1);
        }
        // Blanks after the closing bracket are left by the loop above: "[ 4 0 R /Fit ] " has
        // become "[4 0 R /Fit] " here and loses its last character.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }
    // The typed array as PDF syntax.
    static std::string Written(const ADP::DestinationPtr& destination)
    {
        return Compact(Text(destination->SaveSerialize()));
    }
};

TEST_F(DALLinkTest, ExplicitDestinationsMadeHereAnswerTheirFitKind)
{
    auto core = OpenCore(LinkPages());
    // The arguments are the core, the remote flag, the page number counted from 1 and a flag that
    // picks /FitB over /Fit. Page number 3 is therefore object 5.
    DAL::Destination fitB(core, false, 3, true);
    EXPECT_EQ(fitB.GetType(), DAL::Destination::KIND_EXPLICIT);
    EXPECT_EQ(fitB.GetExplicitType(), ADP::Destination::TYPE_FIT_B);
    EXPECT_EQ(fitB.GetPageNo(), 3u);
    EXPECT_EQ(PageObj(fitB.GetPage()), 5u);
    // A getter for a value this kind of destination does not carry throws; it does not answer with
    // a default.
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { fitB.GetLeft(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { fitB.GetName(); });
    // A local destination made from a number names its page by reference.
    EXPECT_EQ(Written(fitB.MakeADPObjectD()), "[5 0 R /FitB]");
    EXPECT_EQ(Written(DAL::Destination(core, false, 2, false).MakeADPObjectD()), "[4 0 R /Fit]");
    // Beyond the last page: the number, counted from 0 as arrays count.
    EXPECT_EQ(Written(DAL::Destination(core, false, 9, false).MakeADPObjectD()), "[8 /Fit]");
    // Page 3 exists in this document too, but a remote destination means a page of another file.
    // It stays a number, 3 - 1 = 2, and never becomes a reference.
    EXPECT_EQ(Written(DAL::Destination(core, true, 3, false).MakeADPObjectD()), "[2 /Fit]");
    // The two failures have different codes: a remote destination has no page object here at all,
    // while local page 9 is looked up among three pages and not found. Making either destination
    // succeeds; only asking for the page throws.
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { DAL::Destination(core, true, 3, false).GetPage(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { DAL::Destination(core, false, 9, false).GetPage(); });

    // Page numbers start at 1, so 0 is refused in the constructor itself. The corners of a
    // rectangle must be numbers as well, although NaN is a valid value for the /XYZ form further
    // down.
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Destination(core, false, 0, false); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Destination(DAL::PagePtr(), false); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Destination(core, false, 1, 0.0, NAN, 1.0, 1.0); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Destination(PageOf(core, 4), 0.0, 0.0, NAN, 1.0); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Destination(core, false, "", true); });

    // The first flag chooses a horizontal fit, where the coordinate is the top, over a vertical
    // one, where it is the left edge. The second chooses the bounding box variant. So true, false
    // gives /FitH and, below, false, true gives /FitBV.
    DAL::Destination fitH(PageOf(core, 4), 120.0, true, false);
    EXPECT_EQ(fitH.GetExplicitType(), ADP::Destination::TYPE_FIT_H);
    EXPECT_EQ(fitH.GetTop(), 120);
    EXPECT_EQ(fitH.GetPageNo(), 2u);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { fitH.GetLeft(); });
    DAL::Destination fitBV(core, false, 1, 30.0, false, true);
    EXPECT_EQ(fitBV.GetExplicitType(), ADP::Destination::TYPE_FIT_BV);
    EXPECT_EQ(fitBV.GetLeft(), 30);

    // The order is left, bottom, right, top, as in a /FitR array. Four different values make a
    // swapped pair show.
    DAL::Destination fitR(core, false, 1, 1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(fitR.GetLeft(), 1);
    EXPECT_EQ(fitR.GetBottom(), 2);
    EXPECT_EQ(fitR.GetRight(), 3);
    EXPECT_EQ(fitR.GetTop(), 4);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { fitR.GetZoom(); });

    // The arguments after the page are left, top and zoom. A NaN coordinate and a zoom of 0 both
    // mean "keep the current value" and are written as null.
    DAL::Destination xyz(PageOf(core, 5), 10.0, NAN, 0.0);
    EXPECT_EQ(xyz.GetLeft(), 10);
    EXPECT_TRUE(std::isnan(xyz.GetTop()));
    EXPECT_EQ(Written(xyz.MakeADPObjectD()), "[5 0 R /XYZ 10. null null]");

    // A page that has left the page tree is no target page.
    DAL::Destination gone(PageOf(core, 9), false);
    // 0 can stand for "no page" because real page numbers begin at 1.
    EXPECT_EQ(gone.GetPageNo(), 0u);
}

TEST_F(DALLinkTest, WrappedDestinationsCountPagesFromOneAndWriteBackAsRead)
{
    auto core = OpenCore(LinkPages());
    // Three rows come back changed: a null page is taken as 0, a number in a local array turns
    // into a reference, and a page reference in a remote array turns into 0. For "[1 /FitH 5]" the
    // steps are index 1, page number 2, object 4, so "4 0 R" is written.
    struct Case {
        const char* array;
        bool remote;
        std::uint32_t pageNo;
        const char* written;
    } cases[] = {
        {"[4 0 R /XYZ null null null]", false, 2, "[4 0 R /XYZ null null null]"},
        {"[2 /Fit]", true, 3, "[2 /Fit]"},
        {"[0 /Fit]", true, 1, "[0 /Fit]"},
        {"[null /Fit]", true, 1, "[0 /Fit]"},
        {"[1 /FitH 5]", false, 2, "[4 0 R /FitH 5.]"}, // a number in a local array, written by reference
        {"[5 0 R /Fit]", true, 0, "[0 /Fit]"},         // another file's page object: no page here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array);
        ADP::DestinationPtr typed(new ADP::Destination(core->TypedDocument, ParseObject(c.array)));
        // This constructor wraps an array that was already read. The remote flag decides how its
        // first element is understood: as a page of this document or as an index into another
        // file.
        DAL::Destination d(c.remote, typed, core);
        EXPECT_EQ(d.GetIsRemote(), c.remote);
        EXPECT_EQ(d.GetPageNo(), c.pageNo);
        EXPECT_EQ(Written(d.MakeADPObjectD()), c.written);
    }
    ADP::DestinationPtr typed(new ADP::Destination(core->TypedDocument, ParseObject("[4 0 R /XYZ null null null]")));
    DAL::Destination xyz(false, typed, core);
    // Null reads back as NaN for a coordinate but as 0 for the zoom, the same values that the
    // constructor from numbers writes as null.
    EXPECT_TRUE(std::isnan(xyz.GetLeft()));
    EXPECT_TRUE(std::isnan(xyz.GetTop()));
    EXPECT_EQ(xyz.GetZoom(), 0);
    // The core is required even for a remote destination, and so is the typed array.
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Destination(true, typed, DAL::Core::Ptr()); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Destination(false, ADP::DestinationPtr(), core); });
}

TEST_F(DALLinkTest, NamedDestinationsResolveThroughDestsAndTheNameTree)
{
    auto core = OpenCore(LinkPages());
    // asName selects the place of the lookup: true means the /Dests dictionary of the catalog,
    // false the name tree. "Dict" and "sub" lead to a dictionary whose /D holds the array, the
    // others to the array itself. "num" holds index 1, hence page number 2 and object 4.
    struct Case {
        const char* text;
        bool asName;
        unsigned pageObj;
        std::uint32_t pageNo;
    } cases[] = {
        {"Chapter", true, 5, 3}, {"Dict", true, 4, 2}, {"sec", false, 3, 1}, {"sub", false, 5, 3}, {"num", false, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DAL::Destination named(core, false, c.text, c.asName);
        EXPECT_EQ(named.GetType(), DAL::Destination::KIND_NAMED);
        EXPECT_EQ(PageObj(named.GetPage()), c.pageObj);
        EXPECT_EQ(named.GetPageNo(), c.pageNo);
        // Resolving gives a second destination, explicit and local, while the named one keeps its
        // kind.
        auto resolved = named.GetNamedDestination();
        EXPECT_EQ(resolved->GetType(), DAL::Destination::KIND_EXPLICIT);
        EXPECT_FALSE(resolved->GetIsRemote());
    }
    // Coordinate getters of a named destination answer for the array behind the name. /Chapter is
    // [5 0 R /FitH 700], so the top is 700 and the left edge is refused as for any /FitH.
    EXPECT_EQ(DAL::Destination(core, false, "Chapter", true).GetTop(), 700);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { DAL::Destination(core, false, "Chapter", true).GetLeft(); });
    // The name is found here and only its page is outside the tree, so the answer is 0. A name
    // that is not found throws instead, as the loop below shows.
    EXPECT_EQ(DAL::Destination(core, false, "Gone", true).GetPageNo(), 0u);

    // One missing key for each of the two places. The constructor does not look the name up, so an
    // unknown name shows only when the destination is used.
    for (auto missing : {std::make_pair("Nowhere", true), std::make_pair("nowhere", false)}) {
        DAL::Destination d(core, false, missing.first, missing.second);
        ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { d.GetNamedDestination(); });
        ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { d.GetPage(); });
        ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { d.GetPageNo(); });
    }
    // The name belongs to the other file, so it cannot be resolved here. "Chapter" does exist in
    // this document, which proves that it is not looked up locally by mistake.
    DAL::Destination remote(core, true, "Chapter", true);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { remote.GetNamedDestination(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { remote.GetPageNo(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { remote.GetTop(); });
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Destination(core, false, 1, false).GetNamedDestination(); });

    // GetName answers with an empty text for a string destination, but the Make functions are
    // strict: N gives a name, S a string, D an array, and only the one that fits works.
    // GetExplicitType throws as well, although GetTop above is passed on to the resolved array.
    DAL::Destination byString(core, false, "sec", false);
    EXPECT_EQ(byString.GetString(), "sec");
    EXPECT_EQ(byString.GetName(), "");
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { byString.MakeADPObjectN(); });
    EXPECT_EQ(byString.MakeADPObjectS()->Get(), "sec");
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { byString.MakeADPObjectD(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { byString.GetExplicitType(); });

    // A document without /Dests or /Names.
    auto plain = OpenCore(ThreePages());
    // A missing /Dests or /Names gives the same code as a missing key, so callers need no separate
    // case for it.
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { DAL::Destination(plain, false, "Chapter", true).GetPage(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { DAL::Destination(plain, false, "sec", false).GetPageNo(); });
}

TEST_F(DALLinkTest, LinksReadTheirActionsAndDestinations)
{
    auto core = OpenCore(LinkPages());
    auto xyz = Make<DAL::Link>(*core, core, 10)->GetDestination();
    ASSERT_TRUE(xyz);
    EXPECT_EQ(xyz->GetPageNo(), 2u);
    EXPECT_EQ(Make<DAL::Link>(*core, core, 11)->GetDestination()->GetName(), "Chapter");
    EXPECT_EQ(Make<DAL::Link>(*core, core, 12)->GetDestination()->GetString(), "sec");

    // Link 13 carries both entries with different pages, and each getter reads its own: page 1
    // from /Dest, page 3 from /A. Neither hides the other when reading.
    auto both = Make<DAL::Link>(*core, core, 13);
    EXPECT_EQ(both->GetDestination()->GetPageNo(), 1u);
    auto action = both->GetAction();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->GetType(), DAL::Action::GoTo);
    auto goTo = std::dynamic_pointer_cast<DAL::GoToAction>(action);
    ASSERT_TRUE(goTo);
    EXPECT_EQ(goTo->GetDestination()->GetPageNo(), 3u);

    auto remote = std::dynamic_pointer_cast<DAL::RemoteGoToAction>(Make<DAL::Link>(*core, core, 14)->GetAction());
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->GetDestination()->GetIsRemote());
    EXPECT_EQ(remote->GetDestination()->GetPageNo(), 3u); // [2 /Fit]: the third page of that file
    EXPECT_EQ(Written(remote->GetDestination()->MakeADPObjectD()), "[2 /Fit]");

    // A kind the layer does not know is kept as read.
    auto unknown = Make<DAL::Link>(*core, core, 15)->GetAction();
    // An unknown /S still gives an action object, of type Other. A null action means that the link
    // has no /A at all, as link 17 shows below.
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->GetType(), DAL::Action::Other);
    ExpectCode(ERR_WRONG_PARAM, [&] { DAL::Action::Create(ADP::Dictionary_ActionPtr(), core); });
    auto bare = Make<DAL::Link>(*core, core, 17);
    EXPECT_FALSE(bare->GetAction());
    EXPECT_FALSE(bare->GetDestination());
}

TEST_F(DALLinkTest, SettingAnActionOrADestinationRemovesTheOther)
{
    // The string is both source and target: the core reads it through Over and Save writes the
    // result back into it, so the reference has to stay valid until the end of the test.
    std::string& file = NewFile(LinkPages());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto both = Make<DAL::Link>(*core, core, 13);
    auto goTo = both->GetAction();
    auto link = Make<DAL::Link>(*core, core, 10);
    core->TakeSnapshot();
    // The action was read from link 13 and is set on link 10. A link may hold /A or /Dest but not
    // both, so /Dest has to go.
    link->SetAction(goTo);
    auto raw = Raw(*core, 10);
    EXPECT_FALSE(raw->dictionary.Get("Dest"));
    ASSERT_TRUE(raw->dictionary.Get("A"));
    link->SetDestination(std::make_shared<DAL::Destination>(core, false, 2, false));
    // The object is fetched again after a setter, so the check does not depend on the earlier
    // pointer following the change.
    raw = Raw(*core, 10);
    EXPECT_FALSE(raw->dictionary.Get("A"));
    EXPECT_EQ(Compact(Text(raw->dictionary.Get("Dest"))), "[4 0 R /Fit]");
    // A null action removes /A and leaves /Dest alone. There is no such way to clear the
    // destination, since a null one is refused.
    link->SetAction(DAL::Action::Ptr());
    EXPECT_FALSE(Raw(*core, 10)->dictionary.Get("A"));
    EXPECT_TRUE(Raw(*core, 10)->dictionary.Get("Dest"));
    ExpectCode(ERR_WRONG_PARAM, [&] { link->SetDestination(DAL::Destination::Ptr()); });

    // The type of the stored object carries the kind of lookup: a string is sought in the name
    // tree, a name in /Dests. Storing the wrong type would send readers to the wrong place.
    auto named = Make<DAL::Link>(*core, core, 17);
    named->SetDestination(std::make_shared<DAL::Destination>(core, false, "sub", false));
    EXPECT_EQ(Raw(*core, 17)->dictionary.Get("Dest")->type, COS::OBJ_STRING);
    EXPECT_EQ(named->GetDestination()->GetString(), "sub");
    named->SetDestination(std::make_shared<DAL::Destination>(core, false, "Chapter", true));
    EXPECT_EQ(Raw(*core, 17)->dictionary.Get("Dest")->type, COS::OBJ_NAME);

    // The remote go-to action is stored as it was read.
    auto other = Make<DAL::Link>(*core, core, 12);
    other->SetAction(Make<DAL::Link>(*core, core, 14)->GetAction());

    core->Save();
    ExpectQpdfClean(file, m_temp);
    // The checks run on a second core over the saved bytes, so they see what was written and not
    // what the first core still holds.
    auto reopened = OpenCore(file);
    EXPECT_EQ(Make<DAL::Link>(*reopened, reopened, 10)->GetDestination()->GetPageNo(), 2u);
    EXPECT_EQ(Make<DAL::Link>(*reopened, reopened, 17)->GetDestination()->GetName(), "Chapter");
    auto remote =
        std::dynamic_pointer_cast<DAL::RemoteGoToAction>(Make<DAL::Link>(*reopened, reopened, 12)->GetAction());
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->GetDestination()->GetPageNo(), 3u);
    // Link 14 lent its action to link 12 and must not have changed by that.
    EXPECT_EQ(Text(Raw(*reopened, 14)), Text(Raw(*core, 14)));
}

TEST_F(DALLinkTest, BorderStyleWidthAndDashes)
{
    auto core = OpenCore(LinkPages());
    auto bare = Make<DAL::Link>(*core, core, 17);
    // Without /H, /BS and /Border the highlight mode is invert and the width 1. Style and dashes
    // have no such default here and throw.
    EXPECT_EQ(bare->GetHighlightMode(), ADP::Dictionary_Annotation::Link::H_INVERT);
    EXPECT_FALSE(bare->HasBorderStyle());
    ExpectCode(ERR_NOT_INITIALIZED, [&] { bare->GetBorderStyle(); });
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { bare->GetLineDashPattern(); });
    EXPECT_EQ(bare->GetLineWidth(), 1);
    EXPECT_EQ(bare->GetBorderLineWidth(), 1);
    // The value is checked before anything is written, so the refused call must not leave an empty
    // /BS behind.
    ExpectCode(ERR_WRONG_PARAM, [&] { bare->SetBorderStyle(static_cast<ADP::Dictionary_BorderStyle::S>(5)); });
    EXPECT_FALSE(Raw(*core, 17)->dictionary.Get("BS"));
    // Setting the width creates /BS, and with no /S in it the style reads as solid.
    bare->SetLineWidth(2);
    EXPECT_TRUE(bare->HasBorderStyle());
    EXPECT_EQ(bare->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_SOLID);
    EXPECT_EQ(bare->GetBorderLineWidth(), 2);
    EXPECT_EQ(bare->GetBorderLineWidth(), bare->GetLineWidth());
    EXPECT_EQ(bare->Annotation::GetBorderLineWidth(), 1); // /Border keeps its width

    // An existing /BS keeps its width and dashes; a new one takes /Border's.
    auto styled = Make<DAL::Link>(*core, core, 16);
    // The width stays 3 from /BS; a 2 would mean that the existing /BS was overwritten from
    // /Border.
    styled->SetBorderStyle(ADP::Dictionary_BorderStyle::S_DASHED);
    EXPECT_EQ(styled->GetLineWidth(), 3);
    EXPECT_TRUE(Raw(*core, 16)->dictionary.Get("AP")); // the style keeps /AP
    auto fresh = Make<DAL::Link>(*core, core, 12);
    // The call through the base class writes the dashes to /Border. Link 12 has no /BS yet, so the
    // one made next must take them over.
    fresh->Annotation::SetBorderDashPattern({4, 1});
    fresh->SetBorderStyle(ADP::Dictionary_BorderStyle::S_DASHED);
    EXPECT_EQ(fresh->GetLineDashPattern().dashArray, (std::vector<double>{4, 1}));
    EXPECT_EQ(fresh->GetLineWidth(), 1);

    // The second member is the phase. A /BS dash array has no place for one, so only 0 is
    // accepted. Unlike the change of style, new dashes remove /AP.
    styled->SetLineDashPattern({{3, 2}, 0});
    EXPECT_EQ(styled->GetLineDashPattern().dashArray, (std::vector<double>{3, 2}));
    EXPECT_EQ(styled->GetLineDashPattern().phase, 0);
    EXPECT_FALSE(Raw(*core, 16)->dictionary.Get("AP"));
    ExpectCode(ERR_WRONG_PARAM, [&] { styled->SetLineDashPattern({{3, 2}, 1}); });
    ExpectCode(ERR_WRONG_PARAM, [&] { styled->SetLineDashPattern({{3, 2}, NAN}); });
    EXPECT_EQ(styled->GetBorderStyle(), ADP::Dictionary_BorderStyle::S_DASHED);

    ExpectCode(ERR_WRONG_PARAM, [&] { styled->SetLineWidth(-1); });
    ExpectCode(ERR_WRONG_PARAM, [&] { styled->SetBorderLineWidth(-1); });
    // For a link this setter goes to /BS too, as GetLineWidth shows.
    styled->SetBorderLineWidth(5);
    EXPECT_EQ(styled->GetLineWidth(), 5);

    auto negative = Make<DAL::Link>(*core, core, 11);
    // Link 11 has /W -1. GetLineWidth treats that as a syntax error, while GetBorderLineWidth
    // hands out the value as read.
    ExpectCode(ERR_PDF_SYNTAX, [&] { negative->GetLineWidth(); });
    EXPECT_EQ(negative->GetBorderLineWidth(), -1);

    const std::string m = RawM(*core, 10);
    auto link = Make<DAL::Link>(*core, core, 10);
    // Link 10 has no /H, which already means invert, so nothing changes and /M stays. Only a real
    // change, as to push below, stamps a new date.
    link->SetHighlightMode(ADP::Dictionary_Annotation::Link::H_INVERT);
    EXPECT_EQ(RawM(*core, 10), m);
    link->SetHighlightMode(ADP::Dictionary_Annotation::Link::H_PUSH);
    EXPECT_NE(RawM(*core, 10), m);
    EXPECT_EQ(link->GetHighlightMode(), ADP::Dictionary_Annotation::Link::H_PUSH);
    ExpectCode(ERR_WRONG_PARAM, [&] { link->SetHighlightMode(static_cast<ADP::Dictionary_Annotation::Link::H>(4)); });
}

TEST_F(DALLinkTest, AnnotationsKnowTheirPage)
{
    auto core = OpenCore(LinkPages());
    auto link = Make<DAL::Link>(*core, core, 10);
    EXPECT_EQ(link->GetPageNumber(), 1u);
    EXPECT_EQ(PageObj(link->GetPage()), 3u);
    // The last argument gives the annotation page object 9, and that page decides the number
    // although /P still names object 3.
    auto elsewhere = Make<DAL::Link>(*core, core, 10, 9);
    EXPECT_EQ(elsewhere->GetPageNumber(), 0u); // page 9 is in no tree
}

} // namespace
} // namespace CorvantaTest
