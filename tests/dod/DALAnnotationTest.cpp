// The annotation base, markup annotations and pop-ups of the document access
// layer over annotation dictionaries written here.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Link.h"
#include "DOD/DAL/MarkupAnnotation.h"
#include "DOD/DAL/Page.h"
#include "DOD/DAL/Popup.h"
#include "DOD/DAL/StickyNote.h"

#include <cmath>
#include <sstream>

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;
using Corvanta::DOD::DAL::Annotation;
using Corvanta::DOD::DAL::MarkupAnnotation;
using Corvanta::DOD::DAL::Popup;

// The tests share no document: each opens its own copy of AnnotatedPage(), so an edit in one
// cannot reach another. Many checks read the raw dictionary beside the getter, because a getter
// may hide whether an entry is absent, defaulted or taken from another annotation.
class DALAnnotationTest : public DALAnnotationTestBase {};

TEST_F(DALAnnotationTest, ConstructionRefusesMissingReferencesAndDirectDictionaries)
{
    auto core = OpenCore(AnnotatedPage());
    auto annot = AnnotRef(*core, kHighlight);
    auto page = Ref<ADP::Dictionary_PagePtr>(*core, kPage);
    // Made on its own and not added to the document, so it is not null and yet is refused for
    // being a direct object.
    ADP::Dictionary_AnnotationPtr direct(new ADP::Dictionary_Annotation());
    // Each row spoils one argument of a call that is otherwise valid, so the error can be traced
    // to that argument. A null core has a code of its own, ERR_INCONSISTENCY.
    struct Case {
        ADP::Dictionary_AnnotationPtr annot;
        ADP::Dictionary_PagePtr page;
        DAL::Core::Ptr core;
        ErrorCode code;
    } cases[] = {
        {ADP::Dictionary_AnnotationPtr(), page, core, ERR_WRONG_PARAM},
        {annot, ADP::Dictionary_PagePtr(), core, ERR_WRONG_PARAM},
        {annot, page, DAL::Core::Ptr(), ERR_INCONSISTENCY},
        {direct, page, core, ERR_WRONG_PARAM},
    };
    for (const Case& c : cases)
        ExpectCode(c.code, [&] { Annotation(c.annot, c.page, c.core); });
    // The same three arguments unspoiled; this shows that the refusals above do not come from the
    // shared values.
    EXPECT_NO_THROW(Annotation(annot, page, core));
}

TEST_F(DALAnnotationTest, CommonEntriesReadAndWriteWithModificationDateAndAppearanceRules)
{
    auto core = OpenCore(AnnotatedPage());
    auto highlight = Make<MarkupAnnotation>(*core, core, kHighlight);
    const auto rect = highlight->GetCoordinates();
    EXPECT_EQ(rect.x1, 10);
    EXPECT_EQ(rect.y1, 10);
    EXPECT_EQ(rect.x2, 110);
    EXPECT_EQ(rect.y2, 30);
    EXPECT_EQ(highlight->GetName(), u"h1");
    EXPECT_EQ(highlight->GetContents(), u"");

    DAL::Date date;
    Util::U16String text;
    // There are two outputs: a readable /M fills the date and leaves the text empty, any other
    // string goes into the text and leaves the date unset.
    highlight->GetModificationDate(date, text);
    EXPECT_EQ(date.GetYear(), 2020);
    EXPECT_TRUE(text.empty());

    auto square = Make<MarkupAnnotation>(*core, core, kSquare);
    square->GetModificationDate(date, text);
    EXPECT_EQ(text, u"yesterday");                                         // a string that does not read as a date
    // The date still held 2020 from the highlight, so the error also shows that the call clears an
    // earlier value.
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { date.GetMonth(); }); // unset

    // The corners are given in reverse order, and x1 reads back as 3: the rectangle is stored as
    // passed and not sorted.
    highlight->SetCoordinates({3, 4, 1, 2});
    EXPECT_EQ(highlight->GetCoordinates().x1, 3);
    // The appearance was made for the old rectangle, so changing the coordinates drops /AP, and
    // the date read next shows that /M was renewed too.
    EXPECT_FALSE(Raw(*core, kHighlight)->dictionary.Get("AP"));
    highlight->GetModificationDate(date, text);
    EXPECT_EQ(date.GetYear(), DAL::Date::GetCurrent().GetYear());
    // The getter gave an empty string before this call as well, so only the raw dictionary can
    // show that the entry is written.
    highlight->SetContents(u"");
    ASSERT_TRUE(Raw(*core, kHighlight)->dictionary.Get("Contents"));
    EXPECT_EQ(highlight->GetContents(), u"");

    // No /M: the getter fails.
    auto popup = Make<Popup>(*core, core, kOrphanPopup);
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { popup->GetModificationDate(date, text); });
}

TEST_F(DALAnnotationTest, NamesAreUniqueOnThePageAndTheCurrentNameIsNoChange)
{
    auto core = OpenCore(AnnotatedPage());
    auto highlight = Make<MarkupAnnotation>(*core, core, kHighlight);
    // The raw /M text serves as a change detector here and in later tests: a setter that finds
    // nothing to change leaves it as it is, and a real edit replaces the old date of 2020.
    const std::string m = RawM(*core, kHighlight);
    highlight->SetName(u"h1");
    EXPECT_EQ(RawM(*core, kHighlight), m);
    ExpectCode(ERR_WRONG_PARAM, [&] { highlight->SetName(u"note"); }); // the sticky note's
    ExpectCode(ERR_WRONG_PARAM, [&] { highlight->SetName(u""); });
    highlight->SetName(u"fresh");
    EXPECT_EQ(highlight->GetName(), u"fresh");
    EXPECT_NE(RawM(*core, kHighlight), m);

    auto bare = Make<MarkupAnnotation>(*core, core, kOtherPageSquare, kBarePage);
    // The refusal comes from the page and not from the name: with kBarePage the code is
    // ERR_INCONSISTENCY, where a taken or empty name gives ERR_WRONG_PARAM.
    ExpectCode(ERR_INCONSISTENCY, [&] { bare->SetName(u"x"); });
}

TEST_F(DALAnnotationTest, FlagsTakeSingleBitsAndChangeNothingWhenAlreadySet)
{
    auto core = OpenCore(AnnotatedPage());
    auto highlight = Make<MarkupAnnotation>(*core, core, kHighlight);
    const std::string m = RawM(*core, kHighlight);
    EXPECT_TRUE(highlight->GetFlag(ADP::Dictionary_Annotation::F_PRINT));
    highlight->SetFlag(ADP::Dictionary_Annotation::F_PRINT, true);
    EXPECT_EQ(RawM(*core, kHighlight), m);
    // GetFlag wants exactly one known bit. 0 has none, 3 is 1 + 2 and 6 is 2 + 4; 1024 is a single
    // bit, but one past 512, the highest annotation flag PDF defines.
    for (std::uint32_t bad : {0u, 3u, 1024u, 6u})
        ExpectCode(ERR_WRONG_PARAM, [&] { highlight->GetFlag(static_cast<ADP::Dictionary_Annotation::F>(bad)); });
    ExpectCode(ERR_WRONG_PARAM, [&] { highlight->SetFlag(static_cast<ADP::Dictionary_Annotation::F>(1024), true); });
    // SetFlag changes its own bit and keeps the others. With Print as 4 and Hidden as 2, /F goes
    // from 4 to 6 and, once Print is cleared, to 2.
    highlight->SetFlag(ADP::Dictionary_Annotation::F_HIDDEN, true);
    EXPECT_EQ(highlight->GetFlags(), ADP::Dictionary_Annotation::F_PRINT | ADP::Dictionary_Annotation::F_HIDDEN);
    highlight->SetFlag(ADP::Dictionary_Annotation::F_PRINT, false);
    EXPECT_EQ(highlight->GetFlags(), ADP::Dictionary_Annotation::F_HIDDEN);
    // SetFlags stores the whole value without the single-bit check, so bits that SetFlag refuses,
    // such as 1024, get through.
    highlight->SetFlags(static_cast<ADP::Dictionary_Annotation::F>(0xFFFFu));
    EXPECT_EQ(Raw(*core, kHighlight)->dictionary.Get("F")->ToInt(), 0xFFFF);
}

TEST_F(DALAnnotationTest, BorderNumbersAndDashArrays)
{
    auto core = OpenCore(AnnotatedPage());
    auto square = Make<MarkupAnnotation>(*core, core, kSquare);
    EXPECT_EQ(square->GetBorderLineWidth(), 1);
    // Reading is more lenient than writing: this stored pattern has four numbers, a length the
    // setter refuses below.
    EXPECT_EQ(square->GetBorderDashPattern(), (std::vector<double>{3, 2, 1, 2})); // any stored length
    const std::string m = RawM(*core, kSquare);
    square->SetBorderLineWidth(2);
    EXPECT_EQ(square->GetBorderLineWidth(), 2);
    // Unlike coordinates or colour, a new border width leaves the modification date alone.
    EXPECT_EQ(RawM(*core, kSquare), m);
    ExpectCode(ERR_WRONG_PARAM, [&] { square->SetBorderLineWidth(-1); });
    ExpectCode(ERR_WRONG_PARAM, [&] { square->SetBorderHorizontalRadii(-0.5); });
    // NaN compares false with everything, so a plain test for values below zero would let it
    // through.
    ExpectCode(ERR_WRONG_PARAM, [&] { square->SetBorderVerticalRadii(NAN); });
    square->SetBorderVerticalRadii(4);
    EXPECT_EQ(square->GetBorderVerticalRadii(), 4);

    // The rows fit one rule: one to three numbers, none negative or NaN, and not all zero. So {0,
    // 3} and {1, 2, 0} are stored, while {0, 0} and the four-number pattern are refused.
    struct Case {
        std::vector<double> dashes;
        bool stored;
    } cases[] = {
        {{3}, true},           {{2, 1}, true},  {{0, 3}, true},    {{3, 0}, true},
        {{1, 2, 0}, true},     {{0, 0}, false}, {{-1, 2}, false},  {{1, -1, 2}, false},
        {{1, 2, 3, 4}, false}, {{}, false},     {{1, NAN}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dashes.size());
        // Read anew for each row, since the accepted rows change it. By the time the refused rows
        // run it is {1, 2, 0}, the last pattern stored, and a refusal must leave that in place.
        const auto before = square->GetBorderDashPattern();
        if (c.stored) {
            square->SetBorderDashPattern(c.dashes);
            EXPECT_EQ(square->GetBorderDashPattern(), c.dashes);
        } else {
            ExpectCode(ERR_WRONG_PARAM, [&] { square->SetBorderDashPattern(c.dashes); });
            EXPECT_EQ(square->GetBorderDashPattern(), before);
        }
    }
}

TEST_F(DALAnnotationTest, ColoursConvertBothWaysAndAlwaysDropTheAppearance)
{
    auto core = OpenCore(AnnotatedPage());
    auto highlight = Make<MarkupAnnotation>(*core, core, kHighlight);
    // The arguments name the colour model and space the caller wants, and the stored colour is
    // converted to them; hence the comparison with a tolerance.
    const auto rgb = highlight->GetColor(DAL::CM_RGB, DAL::CS_SRGB);
    ASSERT_EQ(rgb.size(), 3u);
    EXPECT_NEAR(rgb[0], 1, 1e-6);
    EXPECT_NEAR(rgb[1], 0, 1e-6);

    ExpectCode(ERR_WRONG_PARAM, [&] { highlight->SetColor(DAL::CM_RGB, DAL::CS_SRGB, {1, 0}); });
    // Two components do not make an RGB colour. The check comes before any change, so the refused
    // call has not dropped the appearance.
    EXPECT_TRUE(Raw(*core, kHighlight)->dictionary.Get("AP"));

    const std::string m = RawM(*core, kHighlight);
    // Setting the colour just read is no edit as far as /M goes, yet /AP is removed all the same:
    // the two rules work independently.
    highlight->SetColor(DAL::CM_RGB, DAL::CS_SRGB, rgb);
    EXPECT_FALSE(Raw(*core, kHighlight)->dictionary.Get("AP"));
    EXPECT_EQ(RawM(*core, kHighlight), m);

    // PDF tells the colour space of /C by the number of its components, so a gray value must be
    // stored as a single number and not be widened to RGB.
    highlight->SetColor(DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, {0.5});
    EXPECT_EQ(Raw(*core, kHighlight)->dictionary.Get("C")->array.Size(), 1u);
    EXPECT_NE(RawM(*core, kHighlight), m);
    // An empty list is valid and means no colour, unlike the two-component list refused above.
    highlight->SetColor(DAL::CM_RGB, DAL::CS_SRGB, {});
    EXPECT_TRUE(highlight->GetColor(DAL::CM_RGB, DAL::CS_SRGB).empty());

    auto square = Make<MarkupAnnotation>(*core, core, kSquare); // /C [1 0]
    // Two numbers match none of the colour spaces /C can have, so the getter reports damage and
    // does not guess.
    ExpectCode(ERR_PDF_OBJECT_DAMAGED, [&] { square->GetColor(DAL::CM_RGB, DAL::CS_SRGB); });
}

TEST_F(DALAnnotationTest, TheActiveAppearanceIsTheNestedFormAndEditsLeaveSharersAlone)
{
    std::string& file = NewFile(AnnotatedPage());
    // The core works over the string itself, so Save() below changes `file`, from which qpdf and
    // the reopened core then read.
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto highlight = Make<MarkupAnnotation>(*core, core, kHighlight);
    auto form = highlight->FindActiveAppearanceStream();
    ASSERT_FALSE(form.IsEmpty());
    // The search does not stop at the form /AP names but goes down into the form drawn inside it,
    // and that inner one is what gets edited.
    EXPECT_EQ(form.GetObjNum(), kInnerForm);
    auto circle = Make<MarkupAnnotation>(*core, core, kSelfDrawingCircle);
    EXPECT_EQ(circle->FindActiveAppearanceStream().GetObjNum(), kCyclicForm); // the cycle ends the descent
    // An annotation without an appearance gives an empty pointer and no error.
    EXPECT_TRUE(Make<Popup>(*core, core, kOrphanPopup)->FindActiveAppearanceStream().IsEmpty());

    // The square draws the same outer and inner form as the highlight. An edit written into them
    // would change the square too, so these texts are kept to show that only copies were written.
    const auto squareBefore = Text(Raw(*core, kSquare));
    const auto innerBefore = Text(Raw(*core, kInnerForm));
    const auto outerBefore = Text(Raw(*core, kOuterForm));

    core->TakeSnapshot();
    auto operators = highlight->LoadApStreamOperators(form);
    ASSERT_TRUE(operators);
    const std::size_t count = operators->GetOperators().size();
    EXPECT_EQ(count, 6u);
    // The list holds raw pointers and pop_back() drops only the pointer, so the operator has to be
    // deleted first. Doing it the other way round would remove a different operator or leak this
    // one.
    delete operators->GetOperators().back();
    operators->GetOperators().pop_back();
    // The form is passed by reference: as the stream is shared, the operators go into a copy and
    // `form` then points to that copy. Code that goes on using the variable works on the new
    // stream.
    highlight->SaveOperatorsToApStream(form, operators);
    EXPECT_NE(form.GetObjNum(), kInnerForm);
    EXPECT_EQ(highlight->FindActiveAppearanceStream().GetRef(), form.GetRef());
    EXPECT_EQ(highlight->LoadApStreamOperators(form)->GetOperators().size(), count - 1);
    // The square draws the same forms and keeps its look.
    EXPECT_EQ(Text(Raw(*core, kSquare)), squareBefore);
    EXPECT_EQ(Text(Raw(*core, kInnerForm)), innerBefore);
    EXPECT_EQ(Text(Raw(*core, kOuterForm)), outerBefore);
    // /BBox and the resources' other entries came along.
    auto copyRaw = Raw(*core, form.GetObjNum());
    EXPECT_TRUE(copyRaw->dictionary.Get("BBox"));

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    auto again = Make<MarkupAnnotation>(*reopened, reopened, kHighlight);
    auto againForm = again->FindActiveAppearanceStream();
    EXPECT_EQ(again->LoadApStreamOperators(againForm)->GetOperators().size(), count - 1);
    // In the saved file the two annotations have parted: the highlight draws the copy with one
    // operator less, the square still the original inner form.
    EXPECT_EQ(Make<MarkupAnnotation>(*reopened, reopened, kSquare)->FindActiveAppearanceStream().GetObjNum(),
              kInnerForm);

    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] {
        // A named variable is needed because the method may redirect the pointer it is given, so a
        // temporary would not do.
        ADP::Stream_XObject_FormPtr none;
        highlight->SaveOperatorsToApStream(none, operators);
    });
}

TEST_F(DALAnnotationTest, RepeatedAppearanceEditsCopyASharedFormOnce)
{
    if (!TestTools::HaveProgram("qpdf"))
        GTEST_SKIP() << "qpdf is not installed";
    // Objects in use in a full save after `edits` edits of the highlight's
    // appearance (its nested form is shared with the square), as qpdf lists
    // the cross-reference table; and the number of drawing operators left.
    const auto afterEdits = [&](int edits, std::size_t& operatorsLeft) {
        auto core = OpenCore(AnnotatedPage());
        auto highlight = Make<MarkupAnnotation>(*core, core, kHighlight);
        ADP::Stream_XObject_FormPtr first;
        for (int i = 0; i < edits; ++i) {
            auto form = highlight->FindActiveAppearanceStream();
            auto operators = highlight->LoadApStreamOperators(form);
            // Each edit takes the last operator off, until two are left.
            if (operators->GetOperators().size() > 2) {
                delete operators->GetOperators().back();
                operators->GetOperators().pop_back();
            }
            highlight->SaveOperatorsToApStream(form, operators);
            // Taken after the save, when `form` has moved to the copy; before it, the pointer
            // would still name the shared form.
            if (i == 0)
                first = form;
            // From the second edit on, the copy is edited in place.
            EXPECT_EQ(form.GetRef(), first.GetRef()) << i;
        }
        operatorsLeft =
            highlight->LoadApStreamOperators(highlight->FindActiveAppearanceStream())->GetOperators().size();
        std::string saved;
        // Written to a string of its own, so the saved size reflects what the edits left behind,
        // including copies that nothing draws any more.
        core->SaveTo(std::make_shared<IO::StringBuffer>(saved));
        const std::string path = m_temp.Path() + "edited.pdf";
        WriteFile(path, saved);
        const TestTools::Result xref = TestTools::Run({"qpdf", "--show-xref", path});
        EXPECT_EQ(xref.status, 0) << xref.output;
        std::size_t used = 0;
        std::istringstream lines(xref.output);
        for (std::string line; std::getline(lines, line);)
            used += line.find("compressed") != std::string::npos;
        return used;
    };
    std::size_t once = 0, fifty = 0;
    const std::size_t objectsOnce = afterEdits(1, once);
    const std::size_t objectsFifty = afterEdits(50, fifty);
    // The form starts with six operators. One edit leaves five; of the fifty edits the first four
    // bring it down to two, and the other 46 save the same list again.
    EXPECT_EQ(once, 5u);
    EXPECT_EQ(fifty, 2u);
    // Without this check an empty listing in both runs would pass the comparison below as 0 == 0.
    EXPECT_GT(objectsOnce, 0u);
    // Had each edit made a new copy, the fifty-edit file would hold many more objects than the
    // other.
    EXPECT_EQ(objectsFifty, objectsOnce);
}

TEST_F(DALAnnotationTest, OneUndoRestoresAnAppearanceEdit)
{
    auto core = OpenCore(AnnotatedPage());
    auto highlight = Make<MarkupAnnotation>(*core, core, kHighlight);
    const auto before = Text(Raw(*core, kHighlight));
    core->TakeSnapshot();
    auto form = highlight->FindActiveAppearanceStream();
    auto operators = highlight->LoadApStreamOperators(form);
    // The operators are unchanged, but saving them still moves the highlight to its own copy of
    // the form, so there is something to undo.
    highlight->SaveOperatorsToApStream(form, operators);
    highlight->SetTitle(u"Bob");
    // Makes sure the edits reached the dictionary; otherwise the comparison after the undo would
    // prove nothing.
    EXPECT_NE(Text(Raw(*core, kHighlight)), before);
    core->Undo(false);
    EXPECT_EQ(Text(Raw(*core, kHighlight)), before);
    // The same highlight object is used after the undo and finds the original form again, so it
    // does not hold on to the copy.
    EXPECT_EQ(highlight->FindActiveAppearanceStream().GetObjNum(), kInnerForm);
}

TEST_F(DALAnnotationTest, MarkupTitleSubjectOpacityAndRichText)
{
    auto core = OpenCore(AnnotatedPage());
    auto note = Make<MarkupAnnotation>(*core, core, kStickyNote);
    EXPECT_EQ(note->GetTitle(), u"");
    const std::string m = RawM(*core, kStickyNote);
    // Equal to what the getter already returns, so nothing is written and /M stays.
    note->SetTitle(u"");
    EXPECT_EQ(RawM(*core, kStickyNote), m);
    note->SetTitle(u"Alice");
    EXPECT_EQ(note->GetTitle(), u"Alice");
    note->SetTitle(u"");
    // Clearing a title that was set keeps /T as an empty string. SetText below differs: empty rich
    // text removes /RC.
    ASSERT_TRUE(Raw(*core, kStickyNote)->dictionary.Get("T"));
    note->SetSubject(u"Re");
    EXPECT_EQ(note->GetSubject(), u"Re");

    EXPECT_EQ(note->GetOpacity(), 1.0);
    note->SetOpacity(0.5);
    EXPECT_EQ(note->GetOpacity(), 0.5);
    const std::string afterOpacity = RawM(*core, kStickyNote);
    note->SetOpacity(0.5);
    EXPECT_EQ(RawM(*core, kStickyNote), afterOpacity);
    // Values above 1 are stored as given; of the values tried here only the negative one is
    // refused.
    note->SetOpacity(2);
    EXPECT_EQ(note->GetOpacity(), 2);
    ExpectCode(ERR_WRONG_PARAM, [&] { note->SetOpacity(-0.1); });

    Util::U16String text;
    auto highlight = Make<MarkupAnnotation>(*core, core, kHighlight);
    highlight->GetText(text);
    EXPECT_EQ(text, u"<p>stream</p>"); // /RC as a stream
    // The limit is inclusive: kMaxRichText characters are taken, one more is refused. The refused
    // text is made of y, so reading x afterwards shows that the earlier text survived.
    note->SetText(Util::U16String(MarkupAnnotation::kMaxRichText, u'x'));
    ExpectCode(ERR_NOT_IMPLEMENTED, [&] { note->SetText(Util::U16String(MarkupAnnotation::kMaxRichText + 1, u'y')); });
    note->GetText(text);
    EXPECT_EQ(text.size(), MarkupAnnotation::kMaxRichText);
    EXPECT_EQ(text[0], u'x');
    highlight->SetText(u"");
    highlight->GetText(text);
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(Raw(*core, kHighlight)->dictionary.Get("RC"));

    // A creation date has no default, unlike the title or opacity: without the entry the getter
    // fails.
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { note->GetCreationDate(); });
    EXPECT_EQ(highlight->GetCreationDate().GetYear(), 2019);
}

TEST_F(DALAnnotationTest, MarkupPartsFollowTheSubtype)
{
    auto core = OpenCore(AnnotatedPage());
    // All the objects here are of the class MarkupAnnotation, so the differences come from the
    // subtype in the dictionary. A file attachment lets its title be read but not set, and a link
    // refuses even the reading.
    auto attachment = Make<MarkupAnnotation>(*core, core, kFileAttachment);
    EXPECT_EQ(attachment->GetTitle(), u"Attached");
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { attachment->SetTitle(u"x"); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { attachment->CreatePopup(); });
    EXPECT_FALSE(attachment->IsMarkup());
    auto link = Make<MarkupAnnotation>(*core, core, kLink);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { link->GetTitle(); });
    EXPECT_FALSE(link->IsMarkup());
    EXPECT_TRUE(Make<MarkupAnnotation>(*core, core, kSquare)->IsMarkup());
    EXPECT_FALSE(Make<MarkupAnnotation>(*core, core, kSquare)->IsFreeTextLineOrPoly());
}

TEST_F(DALAnnotationTest, PopupsAreCreatedOnceListedOnThePageAndRemoved)
{
    std::string& file = NewFile(AnnotatedPage());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto square = Make<MarkupAnnotation>(*core, core, kSquare);
    // The size before the call is also the index at which a newly appended entry will stand.
    const std::size_t annots = Raw(*core, kPage)->dictionary.Get("Annots")->array.Size();
    EXPECT_FALSE(square->GetPopup());
    auto popup = square->CreatePopup();
    ASSERT_TRUE(popup);
    // A pop-up is tied in from three sides, and all must agree: its /Parent names the square, its
    // /P the page, and the page's /Annots lists it at the end.
    auto raw = Raw(*core, popup->GetAnnotationDictionary().GetObjNum());
    EXPECT_EQ(raw->dictionary.Get("Parent")->objNum, kSquare);
    EXPECT_EQ(raw->dictionary.Get("P")->objNum, kPage);
    EXPECT_EQ(raw->dictionary.Get("Subtype")->value, "Popup");
    auto list = Raw(*core, kPage)->dictionary.Get("Annots");
    ASSERT_EQ(list->array.Size(), annots + 1);
    EXPECT_EQ(list->array[annots]->objNum, popup->GetAnnotationDictionary().GetObjNum());
    EXPECT_EQ(square->GetPopup()->GetAnnotationDictionary().GetRef(), popup->GetAnnotationDictionary().GetRef());
    // A second call gives the same pop-up.
    EXPECT_EQ(square->CreatePopup()->GetAnnotationDictionary().GetRef(), popup->GetAnnotationDictionary().GetRef());
    EXPECT_EQ(Raw(*core, kPage)->dictionary.Get("Annots")->array.Size(), annots + 1);

    core->Save();
    ExpectQpdfClean(file, m_temp);

    square->RemovePopup();
    // Removal undoes both ends: the entry leaves the page's list and the square no longer has a
    // pop-up, so a second removal finds nothing and fails.
    EXPECT_EQ(Raw(*core, kPage)->dictionary.Get("Annots")->array.Size(), annots);
    EXPECT_FALSE(square->GetPopup());
    ExpectCode(ERR_INCONSISTENCY, [&] { square->RemovePopup(); });

    // A /Popup that the page does not list.
    auto strayOwner = Make<MarkupAnnotation>(*core, core, kHighlight);
    ExpectCode(ERR_INCONSISTENCY, [&] { strayOwner->RemovePopup(); });
}

TEST_F(DALAnnotationTest, APopupSpeaksForItsParent)
{
    auto core = OpenCore(AnnotatedPage());
    auto popup = Make<Popup>(*core, core, kNotePopup);
    EXPECT_EQ(popup->GetContents(), u"note text");
    // The colour goes to the parent note, and the pop-up itself gets no /C. Reading only through
    // the pop-up would not show where the value went.
    popup->SetColor(DAL::CM_RGB, DAL::CS_SRGB, {0, 0, 1});
    EXPECT_EQ(Raw(*core, kStickyNote)->dictionary.Get("C")->array.Size(), 3u);
    EXPECT_FALSE(Raw(*core, kNotePopup)->dictionary.Get("C"));
    DAL::Date date;
    Util::U16String text;
    popup->GetModificationDate(date, text); // the note's, refreshed by SetColor
    EXPECT_EQ(date.GetYear(), DAL::Date::GetCurrent().GetYear());

    // Without a parent the pop-up falls back on its own entries.
    auto orphan = Make<Popup>(*core, core, kOrphanPopup);
    EXPECT_EQ(orphan->GetContents(), u"own");
    EXPECT_FALSE(orphan->GetIsOpen());
    orphan->SetIsOpen(true);
    EXPECT_TRUE(orphan->GetIsOpen());
    // Opening or closing a pop-up is not counted as a modification, so no /M appears.
    EXPECT_FALSE(Raw(*core, kOrphanPopup)->dictionary.Get("M"));
    // These calls exist on a pop-up as well but make no sense there, so they fail and do not
    // return an empty result.
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { orphan->GetPopup(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { orphan->CreatePopup(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { orphan->RemovePopup(); });

    orphan->SetParentAnnotation(Make<MarkupAnnotation>(*core, core, kSquare));
    EXPECT_EQ(Raw(*core, kOrphanPopup)->dictionary.Get("Parent")->objNum, kSquare);
}

TEST_F(DALAnnotationTest, RelationsAreStored)
{
    auto core = OpenCore(AnnotatedPage());
    auto note = Make<MarkupAnnotation>(*core, core, kStickyNote);
    auto square = Make<MarkupAnnotation>(*core, core, kSquare);
    // RT_R, a plain reply, is what is read before the test sets a relation.
    EXPECT_EQ(note->GetRelationType(), ADP::Dictionary_Annotation::Markup::RT_R);
    note->SetRelatedTo(square);
    note->SetRelationType(ADP::Dictionary_Annotation::Markup::RT_GROUP);
    auto raw = Raw(*core, kStickyNote);
    // The related annotation is stored as a reference to its object, the kind of relation as a
    // name.
    EXPECT_EQ(raw->dictionary.Get("IRT")->objNum, kSquare);
    EXPECT_EQ(raw->dictionary.Get("RT")->value, "Group");
    EXPECT_EQ(note->GetRelationType(), ADP::Dictionary_Annotation::Markup::RT_GROUP);
}

TEST_F(DALAnnotationTest, RepliesGroupsAndTheReviewStateGoThroughThePage)
{
    std::string& file = NewFile(AnnotatedPage());
    auto core = std::make_shared<DAL::Core>(Over(file), nullptr, DAL::DocumentOptions{10, false});
    auto square = Make<MarkupAnnotation>(*core, core, kSquare);
    EXPECT_TRUE(square->GetReplayList().empty());
    EXPECT_FALSE(square->GetPopup());
    ExpectCode(ERR_NOT_INITIALIZED, [&] { square->GetAnnotationState(); });
    // 7 is not among the states. The reply list holding one entry further down shows that the
    // refused call added no reply.
    ExpectCode(ERR_WRONG_PARAM, [&] { square->SetAnnotationState(static_cast<DAL::StickyNoteState>(7)); });

    const std::size_t annots = Raw(*core, kPage)->dictionary.Get("Annots")->array.Size();
    auto reply = square->AddReplay();
    ASSERT_TRUE(reply);
    // Two entries more, since a reply comes with a pop-up of its own.
    EXPECT_EQ(Raw(*core, kPage)->dictionary.Get("Annots")->array.Size(), annots + 2);
    auto raw = Raw(*core, reply->GetAnnotationDictionary().GetObjNum());
    EXPECT_EQ(raw->dictionary.Get("IRT")->objNum, kSquare);
    EXPECT_FALSE(raw->dictionary.Get("RT")); // R, the default
    auto replies = square->GetReplayList();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]->GetAnnotationDictionary().GetRef(), reply->GetAnnotationDictionary().GetRef());
    EXPECT_FALSE(reply->GetPopup());            // the reply's own /Popup is not set
    // The qualified call bypasses the override in the markup class, which reads the reply's own
    // entry, and runs the base version instead.
    auto popup = reply->Annotation::GetPopup(); // the page's pop-up whose parent it is
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetParentAnnotation()->GetAnnotationDictionary().GetRef(),
              reply->GetAnnotationDictionary().GetRef());
    ExpectCode(ERR_NOT_INITIALIZED, [&] { square->GetAnnotationState(); }); // a reply without a state

    // A reply without a state is not taken: the state goes on a new one.
    auto stateNote = square->SetAnnotationState(DAL::SNS_ACCEPTED);
    EXPECT_NE(stateNote->GetAnnotationDictionary().GetRef(), reply->GetAnnotationDictionary().GetRef());
    EXPECT_EQ(square->GetAnnotationState(), DAL::SNS_ACCEPTED);
    // The state model is not passed in but follows from the state: accepted belongs to the review
    // model, marked to the marked model, as checked below.
    EXPECT_EQ(stateNote->GetStateModel(), DAL::SNSM_REVIEW);
    // The state set is the state read, also with two replies that carry one.
    auto second = square->AddReplay();
    // Of two replies that carry a state, the later one counts, so the square now reads as rejected
    // although the first still says accepted.
    second->SetState(DAL::SNS_REJECTED);
    EXPECT_EQ(square->GetAnnotationState(), DAL::SNS_REJECTED);
    // SetAnnotationState reuses the reply whose state is currently read, here `second`, and adds
    // no further one. Writing to the earlier reply would leave the getter with the old state.
    EXPECT_EQ(square->SetAnnotationState(DAL::SNS_MARKED)->GetAnnotationDictionary().GetRef(),
              second->GetAnnotationDictionary().GetRef());
    EXPECT_EQ(square->GetAnnotationState(), DAL::SNS_MARKED);
    EXPECT_EQ(second->GetStateModel(), DAL::SNSM_MARKED);
    EXPECT_EQ(stateNote->GetState(), DAL::SNS_ACCEPTED);

    // Grouped, not a reply.
    auto note = Make<MarkupAnnotation>(*core, core, kStickyNote);
    note->SetRelatedTo(square);
    note->SetRelationType(ADP::Dictionary_Annotation::Markup::RT_GROUP);
    EXPECT_EQ(square->GetGroupList().size(), 1u);
    // The three are the first reply, the state note and `second`. The sticky note also points to
    // the square, but its relation type puts it in the group list only.
    EXPECT_EQ(square->GetReplayList().size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<MarkupAnnotation>(note)->GetRelatedTo()->GetAnnotationDictionary().GetRef(),
              square->GetAnnotationDictionary().GetRef());

    // With `second` gone the state falls back to that of the state note, which is why the reopened
    // file below reads as accepted.
    square->DeleteReplay(second);
    EXPECT_EQ(square->GetReplayList().size(), 2u);
    // A null pointer matches no reply and is reported as not found.
    ExpectCode(ERR_OBJECT_NOT_FOUND, [&] { square->DeleteReplay(std::shared_ptr<MarkupAnnotation>()); });

    core->Save();
    ExpectQpdfClean(file, m_temp);
    auto reopened = OpenCore(file);
    EXPECT_EQ(Make<MarkupAnnotation>(*reopened, reopened, kSquare)->GetAnnotationState(), DAL::SNS_ACCEPTED);
}

TEST_F(DALAnnotationTest, ThePageMakesTheClassesOfThisLayer)
{
    auto core = OpenCore(AnnotatedPage());
    DAL::Page page(core, Ref<ADP::Dictionary_PagePtr>(*core, kPage));
    // The page chooses the class from the annotation it is given; the cast fails if it returns a
    // more general one.
    EXPECT_TRUE(std::dynamic_pointer_cast<DAL::StickyNote>(page.CreateAnnotationObject(AnnotRef(*core, kStickyNote))));
    EXPECT_TRUE(std::dynamic_pointer_cast<Popup>(page.CreateAnnotationObject(AnnotRef(*core, kNotePopup))));
    EXPECT_EQ(page.EnumerateLinks().size(), 1u);
    // The argument becomes the annotation's name, and the new link shows up in the page's own list
    // at once, without a save.
    auto link = page.AddLink(u"new link");
    ASSERT_TRUE(link);
    EXPECT_EQ(page.EnumerateLinks().size(), 2u);
    EXPECT_EQ(link->GetName(), u"new link");
}

} // namespace
} // namespace CorvantaTest
