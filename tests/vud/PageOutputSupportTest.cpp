// The logic the page-faithful writers share: background names, the shape
// walk and its consistency checks, the box test and column-paragraph breaks.

#include "converter/output/PageOutputSupport.h"

#include "converter/Layout/Token.h"
#include "tests/support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::VUD;

namespace {

// The zero padding follows the digits of the page count, not of the page: page 3 is "3" among 9
// pages, "03" among 12 and "003" among 150. The counts 9, 12 and 100 sit on either side of a
// change in width.
TEST(PageOutputSupport, BackgroundNamesArePaddedToThePageCount)
{
    const struct {
        unsigned count, page;
        const wchar_t* name;
    } cases[] = {
        {9, 3, L"f/background3.jpg"},     {12, 3, L"f/background03.jpg"},  {150, 3, L"f/background003.jpg"},
        {100, 7, L"f/background007.jpg"}, {12, 12, L"f/background12.jpg"}, {1, 1, L"f/background1.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenerateBackgroundImageFilePath(L"f/", c.count, c.page), c.name) << c.count << " " << c.page;
}

// In these tests type 0 is a line, 1 a polygon's head, 2 a vertex and 3 the closing vertex. A head
// carries its vertex count in `uColor`, so the last argument is a count for type 1.
Shape Record(int type, int x1, int y1, int x2, int y2, std::uint32_t colour)
{
    Shape s;
    s.iType = type;
    s.iX1 = x1;
    s.iY1 = y1;
    s.iX2 = x2;
    s.iY2 = y2;
    s.uColor = colour;
    return s;
}

// A list walked backwards from its last element gives `records` in order.
struct ShapeList {
    std::shared_ptr<VUD::ShapeRecords> list = std::make_shared<VUD::ShapeRecords>();
    explicit ShapeList(const std::vector<Shape>& records)
    {
        // Each push goes to the front, so the first record ends up last, where the backward walk
        // begins.
        for (const Shape& s : records)
            list->push_front(s);
    }
    Iterator<VUD::ShapeRecords> Start() const
    {
        // An empty list has no element before `end()`, so `std::prev` must not be reached for it.
        return list->empty() ? Iterator<VUD::ShapeRecords>(list)
                             : Iterator<VUD::ShapeRecords>(list, std::prev(list->end()));
    }
};

// Writes the callbacks into one string, so a single comparison checks order, grouping and vertex
// count together. A line gives "L" and its `iX1`; a polygon gives "P", the head's count and each
// vertex's `iX1`.
std::string Walk(const ShapeList& shapes)
{
    std::string seen;
    WalkPageShapes(
        shapes.Start(), [&](const Shape& s) { seen += "L" + std::to_string(s.iX1) + ";"; },
        [&](const Shape& head, const std::vector<const Shape*>& v) {
            seen += "P" + std::to_string(head.uColor) + ":";
            for (const Shape* p : v)
                seen += std::to_string(p->iX1) + ",";
            seen += ";";
        });
    return seen;
}

TEST(PageOutputSupport, ShapeWalkHandsOnLinesAndWholePolygonsInRecordingOrder)
{
    // The head's count of 3 covers two type 2 records and the closing type 3. The head's own
    // coordinates (0, 0, 9, 9) are not a vertex, hence 10, 20, 30 only.
    const ShapeList shapes({Record(0, 1, 0, 5, 0, 0), Record(1, 0, 0, 9, 9, 3), Record(2, 10, 0, 0, 0, 0),
                            Record(2, 20, 0, 0, 0, 0), Record(3, 30, 0, 0, 0, 0), Record(0, 7, 0, 8, 0, 0)});
    EXPECT_EQ(Walk(shapes), "L1;P3:10,20,30,;L7;");
    // An empty or vanished list hands nothing on.
    EXPECT_EQ(Walk(ShapeList({})), "");
}

TEST(PageOutputSupport, PolygonsThatDisagreeWithTheirHeadAreInconsistent)
{
    // The count includes the closing record: a 2 followed by a 3 makes two vertices, so heads
    // saying 1 or 3 both disagree with it.
    const std::vector<std::vector<Shape>> cases = {
        {Record(1, 0, 0, 0, 0, 0), Record(3, 0, 0, 0, 0, 0)},                           // count 0
        {Record(1, 0, 0, 0, 0, 1000000), Record(3, 0, 0, 0, 0, 0)},                     // beyond the list
        {Record(1, 0, 0, 0, 0, 1), Record(2, 0, 0, 0, 0, 0), Record(3, 0, 0, 0, 0, 0)}, // a vertex too many
        {Record(1, 0, 0, 0, 0, 3), Record(2, 0, 0, 0, 0, 0), Record(3, 0, 0, 0, 0, 0)}, // short of the count
        {Record(2, 0, 0, 0, 0, 0)},                                                     // no polygon pending
        {Record(1, 0, 0, 0, 0, 2), Record(2, 0, 0, 0, 0, 0)},                           // list ends
        {Record(1, 0, 0, 0, 0, 2), Record(2, 0, 0, 0, 0, 0), Record(0, 0, 0, 0, 0, 0)}, // line inside
    };
    for (const auto& records : cases)
        EXPECT_VUD_ERROR(Walk(ShapeList(records)), ERR_INCONSISTENCY);
}

TEST(PageOutputSupport, BoxTestAcceptsFourCornersWithinOneUnit)
{
    struct Case {
        std::vector<int> x, y;
        bool box;
        int left, width, top, height;
    };
    // Sizes include both edges: x from 10 to 50 is 50 - 10 + 1 = 41 wide. In the jittered case x
    // reaches 51, which gives 42, while y still spans 20 to 60 and stays 41.
    const Case cases[] = {
        {{10, 50, 50, 10}, {20, 20, 60, 60}, true, 10, 41, 20, 41},
        {{10, 51, 50, 11, 10}, {20, 21, 60, 59, 20}, true, 10, 42, 20, 41}, // closing point, one-unit jitter
        {{10, 50, 30}, {20, 20, 60}, false, 0, 0, 0, 0},                    // triangle: a corner missing
        {{10, 50, 50, 10, 30}, {20, 20, 60, 60, 40}, false, 0, 0, 0, 0},    // a point inside
        {{10, 50, 50, 12}, {20, 20, 60, 60}, false, 0, 0, 0, 0},            // bottom-left off by two
    };
    for (const Case& c : cases) {
        // `IsRectangle` writes its answer over the input arrays, left and width into `x`, top and
        // height into `y`, so it works on copies of the constant case.
        std::vector<int> x = c.x, y = c.y;
        EXPECT_EQ(IsRectangle(x.data(), y.data(), static_cast<int>(x.size())), c.box);
        if (c.box) {
            EXPECT_EQ(x[0], c.left);
            EXPECT_EQ(x[1], c.width);
            EXPECT_EQ(y[0], c.top);
            EXPECT_EQ(y[1], c.height);
        }
    }
    int x = 0, y = 0;
    EXPECT_FALSE(IsRectangle(&x, &y, 0));
}

// Owns the tokens and chains them in the order added. Each token has its own allocation, so the
// raw pointers handed out and the links stay valid when the vector grows, but only while the run
// lives.
struct ColumnRun {
    std::vector<std::unique_ptr<Token>> tokens;
    Token* Add(int column, float left, float right, float bottom, double size, FontID font)
    {
        tokens.push_back(std::make_unique<Token>(Token::Text, left, bottom, right, bottom - 10, false));
        Token* t = tokens.back().get();
        t->bActive = true;
        t->bInColumnParagraph = true;
        t->iBlock = 4;
        t->iColumn = column;
        t->fXMaxRaw = right;
        t->dFontSize = size;
        t->uUniformFontId = font;
        // The new token is already in the vector, so its predecessor is at `size() - 2`; the first
        // token has none.
        if (tokens.size() > 1) {
            tokens[tokens.size() - 2]->pNext = t;
            t->pPrev = tokens[tokens.size() - 2].get();
        }
        return t;
    }
};

TEST(PageOutputSupport, ColumnParagraphBreaksFollowSizeFontWidthAndGap)
{
    // Lines step down by 14 except for the 22 between `c` and `d`. `c` is 100 wide against 200 for
    // `b`, below the limit of 150. The mark lies on the line that ends a paragraph, not on the one
    // that starts the next.
    ColumnRun run;
    Token* a = run.Add(1, 0, 200, 100, 12, 2);
    Token* other = run.Add(2, 300, 500, 100, 12, 2); // another column: ignored
    Token* b = run.Add(1, 0, 200, 114, 12, 2);
    Token* c = run.Add(1, 0, 100, 128, 12, 2); // short last line of a paragraph
    Token* d = run.Add(1, 0, 200, 150, 12, 2); // after a wider gap
    Token* e = run.Add(1, 0, 200, 164, 9, 3);  // smaller, other font
    Token* f = run.Add(1, 0, 200, 178, 9, 3);
    // The walk starts at `a` and must pass over `other`, which is linked between `a` and `b` but
    // belongs to column 2.
    BreakColumnParagraphs(a, 1);
    EXPECT_FALSE(a->bColParBreak);
    EXPECT_FALSE(b->bColParBreak);
    EXPECT_TRUE(c->bColParBreak); // shorter than 0.75 of the line before
    EXPECT_TRUE(d->bColParBreak); // font size falls by 3 and the font changes after it
    EXPECT_FALSE(e->bColParBreak);
    EXPECT_FALSE(f->bColParBreak);
    EXPECT_FALSE(other->bColParBreak);
    EXPECT_VUD_ERROR(BreakColumnParagraphs(nullptr, 1), ERR_WRONG_PARAM);
}

TEST(PageOutputSupport, FontNameStyleWords)
{
    EXPECT_TRUE(FontNameIsBold(L"Arial-BoldMT"));
    EXPECT_FALSE(FontNameIsBold(L"Arial"));
    // The style word is found behind a weight word in the same name, and the weight does not alter
    // the result.
    EXPECT_EQ(FontNameStyle(L"Helvetica-BoldOblique"), L"oblique");
    EXPECT_EQ(FontNameStyle(L"Times-Italic"), L"italic");
    EXPECT_EQ(FontNameStyle(L"Courier"), L"normal");
    // A null name is a parameter error, unlike a name without a style word, which gives "normal".
    EXPECT_VUD_ERROR(FontNameIsBold(nullptr), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(FontNameStyle(nullptr), ERR_WRONG_PARAM);
}

} // namespace
