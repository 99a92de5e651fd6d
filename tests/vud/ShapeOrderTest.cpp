// The list iterator's moves and errors, and the ordering of a page's drawing
// shapes, on hand-built lists.

#include "converter/output/ShapeOrder.h"

#include "ShapeTestSupport.h"
#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::VUD;
using ShapeTest::Poly;
using ShapeTest::Seg;

namespace {

using IntList = std::list<int>;
using IntIt = Iterator<IntList>;

// A negative index stands for the end position, because the advance is then the full list size: -1
// on five elements steps five times from begin(). An index above the size would step past the end,
// so callers stay within 0 to size.
IntIt At(const std::shared_ptr<IntList>& list, int index)
{
    auto pos = list->begin();
    std::advance(pos, index < 0 ? static_cast<int>(list->size()) : index);
    return IntIt(list, pos);
}

// A page's shape list as the drawing builds it: every record inserted at the
// front, the cursor on the first record ever added.
struct ShapeList {
    // Iterators do not keep this list alive, so a ShapeList has to outlive the iterators taken
    // from it.
    std::shared_ptr<Shapes> list = std::make_shared<Shapes>();
    // Pushing to the front reverses the input: drawn[0] ends up as the last node, and later
    // records lie towards begin(). Drawing order is therefore read by stepping backwards.
    explicit ShapeList(const std::vector<Shape>& drawn)
    {
        for (const Shape& s : drawn)
            list->push_front(s);
    }
    Iterator<Shapes> Start() const
    {
        // The first record drawn is the last node. An empty list has no node before end(), where
        // std::prev would be undefined, so the end itself is handed out.
        return list->empty() ? Iterator<Shapes>(list, list->end()) : Iterator<Shapes>(list, std::prev(list->end()));
    }
};

// Joins the parts in the order given. Poly yields several records and Seg a single one, so single
// segments are wrapped in braces to become parts too.
std::vector<Shape> Cat(std::initializer_list<std::vector<Shape>> parts)
{
    std::vector<Shape> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The records from `it` on in drawing order as "kind:zord:y1" words.
std::string Walk(Iterator<Shapes> it)
{
    std::string out;
    // Decrementing moves towards the front of the list, which is forward in drawing order;
    // stepping off the front ends the loop. The iterator is a copy, so the caller's cursor stays
    // put. Seg(0, 300, 10, 300, 1) prints as "0:1:300".
    for (; !it.IsEndOrInvalid(); --it)
        out += (out.empty() ? "" : " ") + std::to_string(it->iType) + ":" + std::to_string(it->iZOrder) + ":" +
               std::to_string(it->iY1);
    return out;
}

} // namespace

TEST(ListIterator, MoveBeforeAndErase)
{
    struct Case {
        const char* name;
        int pos;   // index, -1 the end
        int which; // single form when last is -2
        int last;  // index, -1 the end
        IntList expected;
    };
    // Ranges are half open. In "range to the front", which 2 and last 4 take the values 3 and 4
    // but not 5, and putting them before index 0 gives 3 4 1 2 5. Moves that change nothing, such
    // as a range before its own start or end, must leave the list intact.
    const Case cases[] = {
        {"single to the front", 0, 3, -2, {4, 1, 2, 3, 5}},
        {"single to the end", -1, 1, -2, {1, 3, 4, 5, 2}},
        {"single before itself", 2, 2, -2, {1, 2, 3, 4, 5}},
        {"single before its successor", 3, 2, -2, {1, 2, 3, 4, 5}},
        {"range to the front", 0, 2, 4, {3, 4, 1, 2, 5}},
        {"range to the end", -1, 0, 2, {3, 4, 5, 1, 2}},
        {"range before its own end", 4, 1, 4, {1, 2, 3, 4, 5}},
        {"range before its own start", 1, 1, 3, {1, 2, 3, 4, 5}},
        {"empty range", 0, 3, 3, {1, 2, 3, 4, 5}},
        {"range up to the end", 0, 3, -1, {4, 5, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        auto list = std::make_shared<IntList>(IntList{1, 2, 3, 4, 5});
        // Taken before the move and kept, so that it can be checked afterwards.
        const IntIt moved = At(list, c.which);
        // -2 marks the single form because -1 already means that the range runs up to the end.
        if (c.last == -2)
            IntIt::MoveBefore(At(list, c.pos), moved);
        else
            IntIt::MoveBefore(At(list, c.pos), moved, At(list, c.last));
        EXPECT_EQ(*list, c.expected) << c.name;
        // The list starts as 1 to 5, so the element at index n holds n + 1, wherever it has moved
        // to.
        EXPECT_EQ(*moved, c.which + 1) << c.name; // iterators follow their node
    }

    auto list = std::make_shared<IntList>(IntList{1, 2, 3});
    auto other = std::make_shared<IntList>(IntList{7});
    struct ErrorCase {
        const char* name;
        std::function<void()> call;
        int code;
    };
    // The lambdas put off each call until the loop runs it inside the error check. All cases share
    // the two lists, so a call that changed one before failing would upset the cases after it.
    const ErrorCase errors[] = {
        {"single, two lists", [&] { IntIt::MoveBefore(At(other, 0), At(list, 1)); }, ERR_INCONSISTENCY},
        {"range, pos in another list", [&] { IntIt::MoveBefore(At(other, 0), At(list, 0), At(list, 2)); },
         ERR_INCONSISTENCY},
        {"range, last in another list", [&] { IntIt::MoveBefore(At(list, 0), At(list, 1), At(other, 0)); },
         ERR_INCONSISTENCY},
        {"single, which at the end", [&] { IntIt::MoveBefore(At(list, 0), At(list, -1)); }, ERR_WRONG_PARAM},
        {"range, first at the end", [&] { IntIt::MoveBefore(At(list, 0), At(list, -1), At(list, -1)); },
         ERR_WRONG_PARAM},
        {"single, no list", [&] { IntIt::MoveBefore(At(list, 0), IntIt()); }, ERR_NOT_INITIALIZED},
        {"range, no list", [&] { IntIt::MoveBefore(IntIt(), At(list, 0), At(list, 1)); }, ERR_NOT_INITIALIZED},
        {"erase at the end", [&] { At(list, -1).Erase(); }, ERR_WRONG_PARAM},
    };
    for (const ErrorCase& e : errors) {
        SCOPED_TRACE(e.name);
        EXPECT_VUD_ERROR(e.call(), e.code);
        EXPECT_EQ(*list, (IntList{1, 2, 3})) << e.name; // nothing moved
        EXPECT_EQ(*other, (IntList{7})) << e.name;
    }
    // A named iterator, unlike the temporary in the table, can still be inspected after the failed
    // Erase.
    IntIt end = At(list, -1);
    EXPECT_VUD_ERROR(end.Erase(), ERR_WRONG_PARAM);
    EXPECT_FALSE(end == IntIt()); // still on the live list's end
    EXPECT_TRUE(end.IsEndOrInvalid());

    // Erasing one element leaves iterators at other elements usable.
    IntIt first = At(list, 0);
    IntIt third = At(list, 2);
    At(list, 1).Erase();
    EXPECT_EQ(*first, 1);
    // With the 2 gone, the neighbour before 3 is 1, so the links were closed around the erased
    // node.
    EXPECT_EQ(*third.Prev(), 1);
    EXPECT_TRUE(IntIt() == IntIt());
}

TEST(ShapeOrder, ExtentsAndBasicShapes)
{
    // Drawing order: a run of three segments (zord 4), a polygon (zord 5),
    // a single segment (zord 6), a polygon head without vertices (zord 7).
    ShapeList shapes(Cat({{Seg(10, 50, 90, 40, 4), Seg(90, 40, 95, 300, 4), Seg(95, 300, 5, 20, 4)},
                          Poly(5, {{100, 10}, {400, 10}, {400, 310}}),
                          {Seg(0, 700, 50, 700, 6)},
                          {Shape{1, 2, 3, 4, 0, SK_POLY, 0, 7}}}));
    // The extents cover the whole run: its y values are 50, 40, 300 and 20, its x values 10, 90,
    // 95 and 5. The lowest y and x both come from the end point of the third segment, so looking
    // at the first record or at start points alone would miss them.
    Iterator<Shapes> it = shapes.Start();
    EXPECT_EQ(iShapMinY(it), 20);
    EXPECT_EQ(iShapMaxY(it), 300);
    EXPECT_EQ(iShapMinX(it), 5);
    EXPECT_EQ(iShapMaxX(it), 95);
    EXPECT_EQ(LastShapeInBasic(it)->iY1, 300); // the third segment
    // Moves the iterator passed in, here over all three segments at once to the polygon's head.
    GoToNextBasicShape(it);
    EXPECT_EQ(it->iType, SK_POLY);
    // The head record carries the box of all the vertices, so its extents answer for the whole
    // polygon.
    EXPECT_EQ(iShapMinY(it), 10);
    EXPECT_EQ(iShapMaxX(it), 400);
    EXPECT_EQ(LastShapeInBasic(it)->iType, SK_POLY_END);
    Iterator<Shapes> vertex = it.Prev();
    EXPECT_EQ(iShapMinY(vertex), 0); // min(y1, 0) of the vertex alone
    EXPECT_EQ(iShapMaxX(vertex), 100);
    GoToNextBasicShape(it);
    EXPECT_EQ(it->iZOrder, 6);
    GoToNextBasicShape(it);
    EXPECT_EQ(it->iZOrder, 7);
    EXPECT_TRUE(LastShapeInBasic(it) == it); // a head without vertices
    GoToNextBasicShape(it);
    EXPECT_TRUE(it.IsEndOrInvalid());

    // A record of kind 2 or 3 cannot start a basic shape.
    for (int kind : {SK_VERTEX, SK_POLY_END}) {
        SCOPED_TRACE(kind);
        // The faulty record is the first one drawn, so the cursor stands on it; the valid segment
        // behind it must not rescue the calls.
        ShapeList bad({Shape{0, 0, 0, 0, 0, kind, 0, 1}, Seg(0, 0, 1, 1, 2)});
        Iterator<Shapes> start = bad.Start();
        EXPECT_VUD_ERROR(LastShapeInBasic(start), ERR_UNKNOWN);
        EXPECT_VUD_ERROR(GoToNextBasicShape(start), ERR_UNKNOWN);
        EXPECT_VUD_ERROR(SortShapesByYMin(start), ERR_UNKNOWN);
    }

    // A released list.
    Iterator<Shapes> dead = ShapeList({Seg(0, 0, 1, 1, 1)}).Start();
    EXPECT_VUD_ERROR(iShapMinY(dead), ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(GoToNextBasicShape(dead), ERR_NOT_INITIALIZED);
}

TEST(ShapeOrder, SortsByYMinAndZord)
{
    struct Case {
        const char* name;
        std::vector<Shape> drawn;
        std::string byY;
        std::string byZ;
    };
    // In the polygon case the lowest y values are 40 for the run, 30 for the polygon and 35 for
    // the lone segment, so by y the run comes last, although Walk shows its records with their y1
    // of 500. By zord the polygon and the lone segment tie at 1 and keep their drawing order.
    const Case cases[] = {
        {"descending y comes out ascending",
         {Seg(0, 300, 10, 300, 1), Seg(0, 200, 10, 200, 2), Seg(0, 100, 10, 100, 3)},
         "0:3:100 0:2:200 0:1:300", "0:1:300 0:2:200 0:3:100"},
        {"equal y keeps drawing order",
         {Seg(0, 50, 10, 50, 9), Seg(0, 50, 10, 50, 3), Seg(0, 10, 10, 10, 5)},
         "0:5:10 0:9:50 0:3:50", "0:3:50 0:5:10 0:9:50"},
        {"a polygon moves whole and a run moves whole",
         Cat({{Seg(0, 500, 10, 500, 2), Seg(10, 500, 10, 40, 2)}, Poly(1, {{0, 30}, {10, 30}, {10, 60}}),
              {Seg(0, 35, 10, 35, 1)}}),
         "1:1:30 2:1:30 2:1:30 3:1:60 0:1:35 0:2:500 0:2:500",
         "1:1:30 2:1:30 2:1:30 3:1:60 0:1:35 0:2:500 0:2:500"},
        {"already sorted is unchanged", {Seg(0, 1, 1, 1, 1), Seg(0, 2, 1, 2, 2)}, "0:1:1 0:2:2", "0:1:1 0:2:2"},
    };
    for (const Case& c : cases) {
        ShapeList a(c.drawn);
        Iterator<Shapes> it = a.Start();
        // The sort relinks the list and sets the cursor to the new first shape, which is why Walk
        // can start from it.
        SortShapesByYMin(it);
        EXPECT_EQ(Walk(it), c.byY) << c.name;
        // Walk sees only what follows the cursor; the size also shows that no record was lost or
        // left behind it.
        EXPECT_EQ(a.list->size(), c.drawn.size()) << c.name;
        ShapeList b(c.drawn);
        Iterator<Shapes> iz = b.Start();
        SortShapesByZord(iz);
        EXPECT_EQ(Walk(iz), c.byZ) << c.name;
    }

    // Sorting from a later position leaves the records before it alone.
    ShapeList partial({Seg(0, 900, 1, 900, 1), Seg(0, 300, 1, 300, 2), Seg(0, 100, 1, 100, 3)});
    // Prev() steps to the second record drawn, so the record with y 900 lies outside the sorted
    // part and stays first despite having the largest y.
    Iterator<Shapes> it = partial.Start().Prev();
    SortShapesByYMin(it);
    EXPECT_EQ(Walk(partial.Start()), "0:1:900 0:3:100 0:2:300");
    EXPECT_EQ(Walk(it), "0:3:100 0:2:300");

    // An empty list and a position at the end give an invalid position.
    ShapeList empty({});
    Iterator<Shapes> none = empty.Start();
    SortShapesByYMin(none);
    EXPECT_TRUE(none == Iterator<Shapes>());
    // Fetched again because the sort before replaced the cursor with one that has no list.
    none = empty.Start();
    SortShapesByZord(none);
    EXPECT_TRUE(none == Iterator<Shapes>());
}

TEST(ShapeOrder, SeparatesBandsAndOrdersThemByZord)
{
    struct Case {
        const char* name;
        std::vector<Shape> drawn;
        std::string result;
        std::vector<std::pair<int, int>> blocks;
    };
    // A band's bottom is the largest y2 so far, and a shape starting at or above it joins. In the
    // first case 50 lies within [0,100], which grows to [0,150] and puts zord 3 before 7, while
    // 300 opens a new band. In the second, 100 still joins a band ending at 100, but 121 is past
    // 120. In the third the band ends at 15, though its last shape ends at 12.
    const Case cases[] = {
        {"bands [0,100] [50,150] [300,400]",
         {Seg(0, 0, 0, 100, 7), Seg(5, 50, 5, 150, 3), Seg(9, 300, 9, 400, 1)},
         "0:3:50 0:7:0 0:1:300",
         {{0, 150}, {300, 400}}},
        {"a shape starting at the band's bottom joins it",
         Cat({Poly(8, {{0, 0}, {10, 0}, {10, 100}}), {Seg(0, 100, 9, 120, 2)}, {Seg(0, 121, 9, 130, 1)}}),
         "0:2:100 1:8:0 2:8:0 2:8:0 3:8:100 0:1:121",
         {{0, 120}, {121, 130}}},
        {"a band in zord order is unchanged",
         {Seg(0, 0, 0, 10, 1), Seg(0, 5, 0, 15, 2), Seg(0, 8, 0, 12, 3)},
         "0:1:0 0:2:5 0:3:8",
         {{0, 15}}},
        {"equal zord keeps y order",
         {Seg(0, 0, 0, 10, 4), Seg(0, 5, 0, 15, 4), Seg(1, 6, 1, 15, 2)},
         "0:2:6 0:4:0 0:4:5",
         {{0, 15}}},
    };
    for (const Case& c : cases) {
        ShapeList shapes(c.drawn);
        auto blocks = std::make_shared<Shapes>();
        blocks->push_back(Shape{1, 1, 1, 1, 1, 1, 1, 1}); // what was there stays first
        Iterator<Shapes> it = shapes.Start();
        SeparateAndSortShapesByZord(it, blocks);
        EXPECT_EQ(Walk(it), c.result) << c.name;
        // Must stop the test on a mismatch, since the loop below dereferences one block for each
        // expected pair.
        ASSERT_EQ(blocks->size(), c.blocks.size() + 1) << c.name;
        auto b = std::next(blocks->begin());
        for (const auto& expected : c.blocks) {
            EXPECT_EQ(b->iY1, expected.first) << c.name;
            EXPECT_EQ(b->iY2, expected.second) << c.name;
            // The OR is zero only if every one of these fields is zero: a block carries nothing
            // but its top and bottom.
            EXPECT_EQ(b->iX1 | b->iX2 | b->iWidth | b->iType | static_cast<int>(b->uColor) | b->iZOrder, 0) << c.name;
            ++b;
        }
    }

    ShapeList empty({});
    auto blocks = std::make_shared<Shapes>();
    Iterator<Shapes> end = empty.Start();
    SeparateAndSortShapesByZord(end, blocks);
    EXPECT_TRUE(blocks->empty());
    EXPECT_FALSE(end == Iterator<Shapes>()); // unchanged: still the live list's end
    // A missing block list is refused even when there is nothing to sort.
    EXPECT_VUD_ERROR(SeparateAndSortShapesByZord(end, nullptr), ERR_WRONG_PARAM);
}

TEST(ShapeOrder, LargeListsSortInBoundedTime)
{
    // 100,000 segments in descending y order, every tenth one a polygon;
    // a quadratic sort would take minutes here.
    std::vector<Shape> drawn;
    for (int i = 0; i < 100000; ++i) {
        if (i % 10 == 0) {
            // A polygon is one unit high and its bottom touches the y of the shape drawn before
            // it. For i = 10 it spans 199990 to 199991, where segment 9 lies, so the two share a
            // band and have to swap into zord order.
            const auto p = Poly(i, {{0, 200000 - i}, {5, 200000 - i}, {5, 200001 - i}});
            drawn.insert(drawn.end(), p.begin(), p.end());
        } else {
            drawn.push_back(Seg(0, 200000 - i, 10, 200000 - i, i));
        }
    }
    ShapeList shapes(drawn);
    Iterator<Shapes> it = shapes.Start();
    SortShapesByYMin(it);
    int lastY = -1;
    std::size_t count = 0;
    // Steps a copy, because the cursor itself is needed at the first shape for the separation
    // below.
    for (Iterator<Shapes> s = it; !s.IsEndOrInvalid(); GoToNextBasicShape(s)) {
        const int y = iShapMinY(s);
        EXPECT_LE(lastY, y);
        lastY = y;
        ++count;
    }
    // Counts shapes, not records: 90,000 segments and 10,000 polygons of four records each make
    // 130,000 records.
    EXPECT_EQ(count, 100000u);
    auto blocks = std::make_shared<Shapes>();
    SeparateAndSortShapesByZord(it, blocks);
    EXPECT_FALSE(blocks->empty());
    EXPECT_EQ(shapes.list->size(), drawn.size());
}
