// Annotations of real files through the classes of the document access
// layer: Ghostscript writes a note with its pop-up, local and remote links,
// highlights over one and over two lines, the other text markups and a
// caret from /ANN pdfmarks; every one reads without error, takes edits that
// an incremental save keeps (qpdf --check passes, every other annotation
// stays as it was) and one undo takes back. The machine's PDF files give
// their links, and the pdfTeX manuals among them their named destinations,
// which must lead to the pages pdfinfo lists. Skipped without Ghostscript.

#include "DALAnnotationTestSupport.h"
#include "MachinePdfs.h"

#include "DOD/DAL/Action.h"
#include "DOD/DAL/Caret.h"
#include "DOD/DAL/Destination.h"
#include "DOD/DAL/Link.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/PageTree.h"
#include "DOD/DAL/Popup.h"
#include "DOD/DAL/StickyNote.h"
#include "DOD/DAL/TextMarkup.h"

#include <map>
#include <set>
#include <sstream>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// All the pdfmarks stand before the first showpage, so the ten annotations land on page 1, and
// pages 2 and 3 exist as link targets. The note and the pop-up refer to each other: the pop-up
// names {note} as /Parent, and /PUT adds /Popup to the note once {pop} has been defined.
const char kProgram[] = R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[/_objdef {note} /Rect [10 350 30 370] /Subtype /Text /Contents (A note) /T (Me) /Name /Comment /ANN pdfmark
[/_objdef {pop} /Rect [40 300 140 360] /Subtype /Popup /Parent {note} /ANN pdfmark
[{note} << /Popup {pop} >> /PUT pdfmark
[/Rect [50 10 150 30] /Subtype /Link /Border [0 0 1] /Page 2 /View [/Fit] /ANN pdfmark
[/Rect [50 40 150 60] /Subtype /Link /Border [0 0 1] /Action /GoToR /File (other.pdf) /Page 3 /View [/Fit] /ANN pdfmark
[/Rect [10 150 100 165] /Subtype /Highlight /T (One) /QuadPoints [10 165 100 165 10 150 100 150] /ANN pdfmark
[/Rect [10 230 100 260] /Subtype /Highlight /T (Two) /QuadPoints [10 260 100 260 10 245 100 245 10 245 60 245 10 230 60 230] /ANN pdfmark
[/Rect [10 170 100 185] /Subtype /Underline /QuadPoints [10 185 100 185 10 170 100 170] /ANN pdfmark
[/Rect [10 190 100 205] /Subtype /Squiggly /QuadPoints [10 205 100 205 10 190 100 190] /ANN pdfmark
[/Rect [10 210 100 225] /Subtype /StrikeOut /QuadPoints [10 225 100 225 10 210 100 210] /ANN pdfmark
[/Rect [110 210 130 230] /Subtype /Caret /RD [1 1 1 1] /Sy /P /ANN pdfmark
/Helvetica findfont 12 scalefont setfont 150 380 moveto (page one) show showpage
150 380 moveto (page two) show showpage
150 380 moveto (page three) show showpage
)";

class DALAnnotationRealFiles : public GhostscriptAnnotationTest {
protected:

    std::string Ghostscript() { return GhostscriptPdf(kProgram); }

    // The object numbers of the annotations of page 1, by subtype name (the
    // two highlights in file order).
    static std::multimap<std::string, unsigned> AnnotsOfFirstPage(DAL::Core& core)
    {
        // Two links and two highlights share a key, which a plain map would collapse into one
        // entry. Equal keys in a multimap keep their insertion order.
        std::multimap<std::string, unsigned> found;
        auto page = DAL::FindPage(core.Catalog->m_Pages, 1);
        auto raw = Raw(core, page.GetObjNum());
        auto annots = Follow(core, raw->dictionary.Get("Annots"));
        for (std::size_t i = 0; annots && i < annots->array.Size(); ++i) {
            // Counts on the entries being references to dictionaries that have a /Subtype. When
            // Follow gives null, the loop does not run and the result is empty.
            const unsigned n = annots->array[i]->objNum;
            found.emplace(Raw(core, n)->dictionary.Get("Subtype")->value, n);
        }
        return found;
    }
};

// Reads everything the classes read of an annotation; throws what they throw.
void ReadAll(const DAL::Annotation::Ptr& annotation)
{
    // The values are dropped on purpose: callers wrap the call in EXPECT_NO_THROW, so what is
    // tested is that the getters cope with what the file holds.
    annotation->GetCoordinates();
    annotation->GetContents();
    annotation->GetName();
    annotation->GetFlags();
    annotation->GetBorderLineWidth();
    annotation->GetBorderDashPattern();
    annotation->GetColor(DAL::CM_RGB, DAL::CS_SRGB);
    annotation->GetPageNumber();
    Util::U16String text;
    // What is read depends on the dynamic type, so the object should come from the page, which
    // picks the class. The casts are mostly separate ifs, and one object can pass through several
    // of them.
    if (auto markup = std::dynamic_pointer_cast<DAL::MarkupAnnotation>(annotation)) {
        markup->GetTitle();
        markup->GetSubject();
        markup->GetOpacity();
        markup->GetText(text);
        markup->GetPopup();
        markup->GetRelatedTo();
        markup->GetRelationType();
    }
    if (auto note = std::dynamic_pointer_cast<DAL::StickyNote>(annotation)) {
        note->GetIsOpen();
        note->GetIconName();
    }
    // Caret is tried first, and a caret then skips GetQuadPoints even if it would also cast to
    // TextMarkup; PDF gives caret annotations no /QuadPoints.
    if (auto caret = std::dynamic_pointer_cast<DAL::Caret>(annotation)) {
        caret->GetInnerIndent();
        caret->IsParagraphSymbol();
    } else if (auto markup = std::dynamic_pointer_cast<DAL::TextMarkup>(annotation)) {
        markup->GetQuadPoints();
    }
    if (auto popup = std::dynamic_pointer_cast<DAL::Popup>(annotation)) {
        popup->GetIsOpen();
        popup->GetParentAnnotation();
    }
    if (auto link = std::dynamic_pointer_cast<DAL::Link>(annotation)) {
        link->GetHighlightMode();
        link->GetBorderLineWidth();
        // A link may have no destination of its own because its target can sit in an action, hence
        // the null test. The page number is asked for only when the destination lies in this
        // document.
        if (auto destination = link->GetDestination(); destination && !destination->GetIsRemote())
            destination->GetPageNo();
        link->GetAction();
    }
}

TEST_F(DALAnnotationRealFiles, GhostscriptAnnotationsReadAndTakeEdits)
{
    // Held by reference: the save further down changes this string, and qpdf and the second core
    // read the result from it.
    std::string& file = NewFile(Ghostscript());
    ASSERT_FALSE(file.empty());
    auto core = OpenFile(file);
    const auto annots = AnnotsOfFirstPage(*core);
    // The note, its pop-up, two links, two highlights, underline, squiggly, strike-out and caret
    // make ten.
    ASSERT_EQ(annots.size(), 10u);
    DAL::Page page(core, DAL::FindPage(core->Catalog->m_Pages, 1));
    for (const auto& entry : annots) {
        SCOPED_TRACE(entry.first);
        auto object = page.CreateAnnotationObject(AnnotRef(*core, entry.second));
        ASSERT_TRUE(object);
        EXPECT_NO_THROW(ReadAll(object));
        EXPECT_EQ(object->GetPageNumber(), 1u);
    }

    // The note and its pop-up, which speaks for it.
    auto note = page.GetStickyNote(0);
    EXPECT_EQ(note->GetIconName(), "Comment");
    auto popup = note->GetPopup();
    ASSERT_TRUE(popup);
    // The pop-up's own pdfmark has no /Contents, so the text read here is the note's, reached
    // through /Parent.
    EXPECT_EQ(popup->GetContents(), u"A note");

    // The highlights: one and two quadrilaterals.
    auto one = page.GetHighlight(0);
    auto two = page.GetHighlight(1);
    EXPECT_EQ(one->GetQuadPoints().size(), 4u);
    EXPECT_EQ(two->GetQuadPoints().size(), 8u);
    // A quadrilateral takes four points, so index 5 is the second point of the second one. The
    // program gives it as 60 245: the second line of the highlight ends at x = 60, the first at
    // 100.
    EXPECT_EQ(two->GetQuadPoints()[5].x, 60);

    // The links: to page 2 here, and to page 3 of another file ([2 /Fit]).
    std::shared_ptr<DAL::Link> local, remote;
    for (const auto& link : page.EnumerateLinks()) {
        // A link without an action counts as local. If both links were sorted to the same side,
        // the other pointer would stay null and the assertion below would stop the test.
        const bool toOtherFile = link->GetAction() && link->GetAction()->GetType() == DAL::Action::RemoteGoTo;
        (toOtherFile ? remote : local) = link;
    }
    ASSERT_TRUE(local && remote);
    DAL::Destination::ConstPtr target = local->GetDestination();
    // The target of a local link may be stored as a destination or inside a go-to action; both
    // forms are accepted.
    if (!target) {
        auto goTo = std::dynamic_pointer_cast<DAL::GoToAction>(local->GetAction());
        ASSERT_TRUE(goTo);
        target = goTo->GetDestination();
    }
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetPageNo(), 2u);
    auto goToR = std::dynamic_pointer_cast<DAL::RemoteGoToAction>(remote->GetAction());
    ASSERT_TRUE(goToR);
    // A remote destination stores a zero-based page index, since it cannot refer to a page object
    // of another file. The stored 2 therefore reads as page 3.
    EXPECT_EQ(goToR->GetDestination()->GetPageNo(), 3u);
    const COS::ObjectNumber remoteNumber = remote->GetAnnotationDictionary().GetObjNum();
    const std::string remoteAction = Text(Follow(*core, Raw(*core, remoteNumber)->dictionary.Get("A")));

    // The texts serve twice: after the undo all of them must match, after the save only those of
    // the annotations left alone.
    std::map<unsigned, std::string> before;
    for (const auto& entry : annots)
        before[entry.second] = Text(Raw(*core, entry.second));

    // Has to come before the first edit, because the undo returns to this point and takes back
    // everything done since.
    core->TakeSnapshot();
    two->SetTitle(u"Edited");
    two->SetQuadPoints({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    // Moves the link from page 2 to page 3, so the reopened file can tell the edit from the old
    // target.
    local->SetDestination(std::make_shared<DAL::Destination>(core, false, 3, false));
    remote->SetAction(remote->GetAction()); // stored back as read
    page.GetCaret(0)->SetInnerIndent({2, 2, 2, 2});
    // The remote link counts as edited although its action leads to the same place, because
    // storing it back may change how it is written.
    const std::set<COS::ObjectNumber> edited = {two->GetAnnotationDictionary().GetObjNum(),
                                                local->GetAnnotationDictionary().GetObjNum(), remoteNumber,
                                                page.GetCaret(0)->GetAnnotationDictionary().GetObjNum()};

    // One undo takes every edit back.
    core->Undo(true);
    for (const auto& entry : before)
        EXPECT_EQ(Text(Raw(*core, entry.first)), entry.second) << entry.first;
    // Brings the edits back for the save; without it the reopened file would still show the old
    // title and quadrilaterals.
    core->Redo();

    core->Save();
    ExpectQpdfClean(file, m_temp);
    // A new core shares no state with the edited one, so what it reads comes from the saved bytes.
    auto reopened = OpenCore(file);
    for (const auto& entry : before) {
        if (!edited.count(entry.first)) {
            EXPECT_EQ(Text(Raw(*reopened, entry.first)), entry.second) << entry.first;
        }
    }
    // The remote go-to action stored back leads where the one read did: same
    // destination, same file (a plain file name comes back as a file spec
    // naming that file).
    const std::string storedBack = Text(Follow(*reopened, Raw(*reopened, remoteNumber)->dictionary.Get("A")));
    // Checking the text read first shows that the parts were there before the edit, so a part
    // missing only from the second text was lost in storing.
    for (const char* part : {"/S /GoToR", "/D [ 2 /Fit ]", "(other.pdf)"}) {
        EXPECT_NE(remoteAction.find(part), std::string::npos) << part;
        EXPECT_NE(storedBack.find(part), std::string::npos) << part;
    }
    DAL::Page again(reopened, DAL::FindPage(reopened->Catalog->m_Pages, 1));
    auto twoAgain = again.GetHighlight(1);
    EXPECT_EQ(twoAgain->GetTitle(), u"Edited");
    EXPECT_EQ(twoAgain->GetQuadPoints().size(), 4u);
    EXPECT_EQ(again.GetCaret(0)->GetInnerIndent().left, 2);
    for (const auto& link : again.EnumerateLinks()) {
        if (link->GetAnnotationDictionary().GetObjNum() == remoteNumber) {
            auto action = std::dynamic_pointer_cast<DAL::RemoteGoToAction>(link->GetAction());
            ASSERT_TRUE(action);
            EXPECT_EQ(action->GetDestination()->GetPageNo(), 3u);
        } else {
            // A local destination made from a page number names the page.
            auto dest =
                Follow(*reopened, Raw(*reopened, link->GetAnnotationDictionary().GetObjNum())->dictionary.Get("Dest"));
            ASSERT_TRUE(dest);
            // Unlike the remote /D, which starts with a number, a destination in the same document
            // starts with a reference to the page object.
            EXPECT_EQ(dest->array[0]->type, COS::OBJ_REFERENCE);
            EXPECT_EQ(dest->array[0]->objNum, DAL::FindPage(reopened->Catalog->m_Pages, 3).GetObjNum());
            EXPECT_EQ(link->GetDestination()->GetPageNo(), 3u);
        }
    }
}

// The parameter is the path of one PDF file; an empty path stands for a machine without any and
// makes the test skip.
class MachineLinks : public DALAnnotationTestBase, public ::testing::WithParamInterface<std::string> {};

// The names and pages "pdfinfo -dests" lists.
std::vector<std::pair<std::string, unsigned>> PdfinfoDests(const std::string& path)
{
    std::vector<std::pair<std::string, unsigned>> dests;
    // If pdfinfo does not start or fails, the list stays empty and the caller compares nothing,
    // which is not a failure.
    const TestTools::Result r = TestTools::Run({"pdfinfo", "-dests", path});
    if (!r.started || r.status != 0)
        return dests;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t open = line.find('"');
        // The order matters: an empty line has no quote, so back() is not reached, which would be
        // undefined on an empty string.
        if (open == std::string::npos || line.back() != '"')
            continue;
        std::istringstream head(line.substr(0, open));
        unsigned page = 0;
        if (head >> page)
            dests.emplace_back(line.substr(open + 1, line.size() - open - 2), page);
    }
    return dests;
}

TEST_P(MachineLinks, LinksAndNamedDestinationsRead)
{
    const std::string path = GetParam();
    if (path.empty())
        GTEST_SKIP() << "no PDF files on this machine";
    DAL::Core::Ptr core;
    try {
        // A file that cannot be opened says nothing about links, so it is skipped and not counted
        // as a failure.
        core = OpenCore(Corvanta::TestSupport::ReadFile(path));
    } catch (const Error& e) {
        GTEST_SKIP() << "the file does not open: " << e.Code();
    }
    if (core->Catalog.IsEmpty() || core->Catalog->m_Pages.IsEmpty())
        GTEST_SKIP() << "no page tree";
    const std::uint32_t pages = DAL::GetTotalKidsNum(core->Catalog->m_Pages);
    for (std::uint32_t n = 1; n <= pages; ++n) {
        DAL::Page page(core, DAL::FindPage(core->Catalog->m_Pages, n));
        for (const auto& link : page.EnumerateLinks()) {
            SCOPED_TRACE(link->GetAnnotationDictionary().GetObjNum());
            EXPECT_NO_THROW(ReadAll(link));
        }
    }
    // Returns without a skip, so the result of the link checks above stands.
    if (!TestTools::HaveProgram("pdfinfo"))
        return;
    std::size_t checked = 0;
    for (const auto& dest : PdfinfoDests(path)) {
        SCOPED_TRACE(dest.first);
        std::uint32_t found = 0;
        try {
            // The list gives a name but not the kind of lookup it needs. The first try is repeated
            // with the last argument true only after ERR_OBJECT_NOT_FOUND; another code fails the
            // test, as does an error from the second try.
            found = DAL::Destination(core, false, dest.first, false).GetPageNo();
        } catch (const Error& e) {
            ASSERT_EQ(e.Code(), ERR_OBJECT_NOT_FOUND);
            found = DAL::Destination(core, false, dest.first, true).GetPageNo();
        }
        EXPECT_EQ(found, dest.second);
        ++checked;
    }
    // Puts the number compared into the test report, since the test also passes when the list was
    // empty.
    RecordProperty("destinations", static_cast<int>(checked));
}

// GoogleTest accepts only letters, digits and underscores in these names, so a raw path cannot
// serve as one.
INSTANTIATE_TEST_SUITE_P(Machine, MachineLinks, ::testing::ValuesIn(MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return PathTestName(info.param); });

} // namespace
} // namespace CorvantaTest
