// Text markup, carets and sticky notes of the document access layer over
// annotation dictionaries written here.

#include "DALAnnotationTestSupport.h"

#include "DOD/DAL/Caret.h"
#include "DOD/DAL/StickyNote.h"
#include "DOD/DAL/TextMarkup.h"

namespace CorvantaTest {
namespace {

using namespace Corvanta::DOD;

// Each test opens its own core over the same annotated page, so changes never leak from one test
// to the next. An annotation is wrapped by its object number, changed through the typed class,
// then checked both through the getters and in the raw dictionary. The value from RawM is taken
// before the changes and compared afterwards: new quadrilaterals and opening a note alter it,
// while a caret's indent and symbol do not. New quadrilaterals and a new indent also drop the
// stored AP entry, which a refused call must leave in place.
class DALTextMarkupTest : public DALAnnotationTestBase {};

// Flattens the points to x, y pairs in their given order, so one comparison covers both values and
// order; four points give eight numbers.
std::vector<double> Numbers(const DAL::Points& points)
{
    std::vector<double> out;
    for (const auto& p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

TEST_F(DALTextMarkupTest, QuadrilateralsOfEveryLineReadAndWriteInStoredOrder)
{
    auto core = OpenCore(AnnotatedPage());
    auto highlight = Make<DAL::Highlight>(*core, core, kHighlight);
    // The stored order is the upper edge left to right (y 30), then the lower edge left to right
    // (y 10), not a walk around the rectangle.
    EXPECT_EQ(Numbers(highlight->GetQuadPoints()), (std::vector<double>{10, 30, 110, 30, 10, 10, 110, 10}));
    // Any of the four classes reads any of the four subtypes.
    auto underline = Make<DAL::StrikeOut>(*core, core, kTwoLineUnderline);
    const auto two = underline->GetQuadPoints();
    ASSERT_EQ(two.size(), 8u);
    // Each line takes four points, so index 4 is the first point of the second line.
    EXPECT_EQ(two[4].y, 20);

    const std::string m = RawM(*core, kTwoLineUnderline);
    // The count must be a multiple of four and not zero; a refused list leaves the eight stored
    // points as they were.
    for (std::size_t bad : {0u, 3u, 5u, 9u}) {
        ExpectCode(ERR_INCONSISTENCY, [&] { underline->SetQuadPoints(DAL::Points(bad)); });
        EXPECT_EQ(underline->GetQuadPoints().size(), 8u);
    }
    EXPECT_EQ(RawM(*core, kTwoLineUnderline), m);
    // The appearance must still exist here, or its absence after the accepted change would prove
    // nothing.
    ASSERT_TRUE(Raw(*core, kTwoLineUnderline)->dictionary.Get("AP"));

    const DAL::Points one{{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    underline->SetQuadPoints(one);
    EXPECT_EQ(Numbers(underline->GetQuadPoints()), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(Raw(*core, kTwoLineUnderline)->dictionary.Get("AP")); // it showed the old lines
    EXPECT_NE(RawM(*core, kTwoLineUnderline), m);
    // Writing through the StrikeOut class does not turn the annotation into a strike-out.
    EXPECT_EQ(Raw(*core, kTwoLineUnderline)->dictionary.Get("Subtype")->value, "Underline");

    auto caret = Make<DAL::Caret>(*core, core, kCaret);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { caret->GetQuadPoints(); });
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { caret->SetQuadPoints(one); });
    auto empty = Make<DAL::Squiggly>(*core, core, kHighlight);
    // Sixteen points are four lines. They are all default values, so the count is checked but not
    // the shape.
    empty->SetQuadPoints(DAL::Points(16));
    EXPECT_EQ(empty->GetQuadPoints().size(), 16u);
}

TEST_F(DALTextMarkupTest, CaretIndentFitsTheRectangleAndKeepsTheDate)
{
    auto core = OpenCore(AnnotatedPage());
    auto caret = Make<DAL::Caret>(*core, core, kCaret);
    auto indent = caret->GetInnerIndent();
    // Four different values, so that two swapped sides would show.
    EXPECT_EQ(indent.bottom, 5);
    EXPECT_EQ(indent.top, 3);
    EXPECT_EQ(indent.left, 2);
    EXPECT_EQ(indent.right, 4);
    const std::string m = RawM(*core, kCaret);

    // The first two numbers are the vertical pair, the last two the horizontal one. 6 + 5 = 11 is
    // refused in either direction, while 5 + 5 = 10 is accepted below.
    struct Case {
        DAL::InnerIndent indent;
        ErrorCode code;
    } refused[] = {
        {{0, 0, 6, 5}, ERR_INCONSISTENCY}, // left + right > width
        {{6, 5, 0, 0}, ERR_INCONSISTENCY},
        {{0, 0, -1, 0}, ERR_WRONG_PARAM},
    };
    for (const Case& c : refused) {
        ExpectCode(c.code, [&] { caret->SetInnerIndent(c.indent); });
        EXPECT_TRUE(Raw(*core, kCaret)->dictionary.Get("AP"));
    }
    caret->SetInnerIndent({5, 5, 5, 5}); // equality fits
    EXPECT_FALSE(Raw(*core, kCaret)->dictionary.Get("AP"));
    EXPECT_EQ(RawM(*core, kCaret), m);
    auto rd = Raw(*core, kCaret)->dictionary.Get("RD");
    ASSERT_EQ(rd->array.Size(), 4u);
    indent = caret->GetInnerIndent();
    EXPECT_EQ(indent.left + indent.right + indent.top + indent.bottom, 20);

    EXPECT_TRUE(caret->IsParagraphSymbol());
    caret->SetParagraphSymbol(false);
    EXPECT_FALSE(caret->IsParagraphSymbol());
    // Switching the symbol off writes an explicit name instead of removing the entry.
    EXPECT_EQ(Raw(*core, kCaret)->dictionary.Get("Sy")->value, "None");
    caret->SetParagraphSymbol(true);
    EXPECT_TRUE(caret->IsParagraphSymbol());
    EXPECT_EQ(RawM(*core, kCaret), m);

    // An indent that does not fit the stored rectangle.
    caret->SetCoordinates({0, 0, 4, 4});
    // The new rectangle was accepted with the indents of 5 still stored; the getter finds that 5 +
    // 5 exceeds 4.
    ExpectCode(ERR_INCONSISTENCY, [&] { caret->GetInnerIndent(); });
    auto highlightAsCaret = Make<DAL::Caret>(*core, core, kHighlight);
    // Wrapping the wrong subtype succeeds; the refusal comes with the first call that needs a
    // caret.
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { highlightAsCaret->GetInnerIndent(); });
}

TEST_F(DALTextMarkupTest, StickyNoteOpenIconAndStates)
{
    auto core = OpenCore(AnnotatedPage());
    auto note = Make<DAL::StickyNote>(*core, core, kStickyNote);
    const std::string m = RawM(*core, kStickyNote);
    EXPECT_FALSE(note->GetIsOpen());
    // Setting the value already in force does not count as a change.
    note->SetIsOpen(false);
    EXPECT_EQ(RawM(*core, kStickyNote), m);
    note->SetIsOpen(true);
    EXPECT_TRUE(note->GetIsOpen());
    EXPECT_NE(RawM(*core, kStickyNote), m);

    EXPECT_EQ(note->GetIconName(), "Note");
    note->SetIconName("Key");
    EXPECT_EQ(note->GetIconName(), "Key");
    // "Key" has put a Name entry in place, so returning to the default has to remove it.
    note->SetIconName("Note");
    EXPECT_FALSE(Raw(*core, kStickyNote)->dictionary.Get("Name")); // the default is not written

    // A missing state is an error of its own, with no default returned.
    ExpectCode(ERR_NOT_INITIALIZED, [&] { note->GetState(); });
    ExpectCode(ERR_NOT_INITIALIZED, [&] { note->GetStateModel(); });
    // 7 is one past the last state, 6; the refusal must come before anything is written.
    ExpectCode(ERR_WRONG_PARAM, [&] { note->SetState(static_cast<DAL::StickyNoteState>(7)); });
    ExpectCode(ERR_WRONG_PARAM, [&] { note->SetStateModel(static_cast<DAL::StickyNoteStateModel>(2)); });
    EXPECT_FALSE(Raw(*core, kStickyNote)->dictionary.Get("State"));
    for (int s = 0; s <= 6; ++s) {
        note->SetState(static_cast<DAL::StickyNoteState>(s));
        EXPECT_EQ(note->GetState(), s);
    }
    note->SetState(DAL::SNS_ACCEPTED);
    EXPECT_EQ(Raw(*core, kStickyNote)->dictionary.Get("State")->value, "Accepted");
    ExpectCode(ERR_NOT_INITIALIZED, [&] { note->GetStateModel(); }); // independent
    note->SetStateModel(DAL::SNSM_REVIEW);
    EXPECT_EQ(note->GetStateModel(), DAL::SNSM_REVIEW);

    // Texts that differ in case or by a blank name nothing.
    auto odd = Make<DAL::StickyNote>(*core, core, kCaseStateNote);
    // An entry with unknown text gives a syntax error, distinct from the code for a missing entry.
    ExpectCode(ERR_PDF_SYNTAX, [&] { odd->GetState(); });
    ExpectCode(ERR_PDF_SYNTAX, [&] { odd->GetStateModel(); });
    auto square = Make<DAL::StickyNote>(*core, core, kSquare);
    ExpectCode(ERR_OBJ_NOT_SUPPORTED_OPERATION, [&] { square->GetIsOpen(); });
}

} // namespace
} // namespace CorvantaTest
