// The vector token wrappers editing real paths: the addressing of
// subpaths, lines and points as one table, each edit saved and judged by
// the path operators of qpdf --qdf and, where the stroke moves, by
// pdftoppm's pixels; indices past the end leaving outputs and content
// alone; the hit test in the path's own coordinates; both class names
// alike with their own log source; a path of 100,000 points edited point
// by point.
#include "kwb/Token_Editing/TokenFixtures.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Token_Editing/Model/VectorTokenWrapper.h"

#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

bool IsPathOp(const QByteArray& op)
{
    // Case matters: S strokes while s closes the path first. Operators outside the list, such as
    // those for colour or the matrix, are passed over by Paths, so they may stand between paths
    // without changing the result.
    static const QList<QByteArray> ops = {"m", "l",  "c", "v",  "y", "h",  "re", "S", "s", "f",
                                          "F", "f*", "B", "B*", "b", "b*", "n",  "W", "W*"};
    return ops.contains(op);
}

bool IsPaint(const QByteArray& op)
{
    // W and W* are missing on purpose: they mark the clip but do not end the path, so "W f" stays
    // within one path. n paints nothing but does end it.
    static const QList<QByteArray> ops = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"};
    return ops.contains(op);
}

// The paths of a content stream, in order, each its operators up to and
// including the painting one.
QVector<QVector<ContentOp>> Paths(const QByteArray& content)
{
    // Starts with one empty path so that last() is valid from the first operator on. Each painting
    // operator opens the next path, so one unfinished path is left at the end, and removeLast
    // drops it. The fixture's "m c l S m l l h m l l f" gives two full paths and an empty third; a
    // stream without paths gives an empty result.
    QVector<QVector<ContentOp>> paths(1);
    for (const ContentOp& op : ContentOps(content)) {
        if (!IsPathOp(op.op))
            continue;
        paths.last().append(op);
        if (IsPaint(op.op))
            paths.append(QVector<ContentOp>());
    }
    paths.removeLast();
    return paths;
}

QString Ops(const QVector<ContentOp>& path)
{
    QStringList names;
    for (const ContentOp& op : path)
        names << QString::fromLatin1(op.op);
    return names.join(QLatin1Char(' '));
}

// The darkest gray within one pixel of the page point (x, y up), at 72 dpi.
int Darkest(const QImage& page, double x, double y)
{
    // White is the answer when no pixel of the square lies on the page. The image counts rows
    // downward on a page 792 high, so the point (275, 375) is looked up around column 275, row
    // 417. Taking the darkest of nine pixels allows for a stroke that is drawn a pixel off.
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (page.valid(int(x) + dx, int(792 - y) + dy))
                darkest = std::min(darkest, qGray(page.pixel(int(x) + dx, int(792 - y) + dy)));
    return darkest;
}

// Both names of the vector token wrapper over vector token `index`.
std::unique_ptr<PdfVectorToken> Make(bool wrapperName, PDFPageContentEditor& editor, unsigned index, PdfDocument* doc)
{
    std::unique_ptr<PdfVectorToken> token(editor.GetVectorToken(index));
    // The caller gets the same base pointer either way, so one table of edits runs against both
    // classes.
    if (wrapperName)
        return std::make_unique<VectorTokenWrapper>(token->GetDODVectorToken(), index, doc);
    return std::make_unique<PdfVectorToken>(token->GetDODVectorToken(), index, doc);
}

struct PathCase {
    const char* name;
    unsigned vector; // 0 the curved stroke, 1 the two triangles
    // The methods take coordinates first, then the point or line index, then the subpath index.
    // Coordinates are in the path's own units, ten to a page point.
    std::function<void(PdfVectorToken&)> edit;
    const char* ops; // the path's operators afterwards
    // Counts operators over the whole path, not points. The start of subpath 1 in the triangles is
    // operator 4, because "m l l h" comes before it and the h counts although it is no point.
    int op;          // index of an operator to check, -1 none
    QVector<double> operands;
    // Asks the same wrapper after the edit, before saving; null when only the saved operators are
    // checked.
    std::function<bool(PdfVectorToken&)> readBack;
};

class VectorWrapperTest : public WrapperPageTest {};

TEST_F(VectorWrapperTest, PathsAreEditedSubpathByLineByPointAndSavedAsTheirOperators)
{
    const PathCase cases[] = {
        {"MovePointTo point 2 of subpath 0",
         0,
         [](PdfVectorToken& v) { v.MovePointTo(3100, 3600, 2, 0); },
         "m c l S",
         2,
         {3100, 3600},
         [](PdfVectorToken& v) {
             qreal x = 0, y = 0;
             // Point 2 is the end of the third operator, since the m gives point 0 and the curve's
             // end point 1; control points are not counted.
             v.GetPoint(x, y, 2, 0);
             return x == 3100 && y == 3600;
         }},
        {"MovePointTo the start of subpath 1",
         1,
         [](PdfVectorToken& v) { v.MovePointTo(3100, 2100, 0, 1); },
         "m l l h m l l f",
         4,
         {3100, 2100},
         nullptr},
        {"AddPoint before the curve's end",
         0,
         [](PdfVectorToken& v) { v.AddPoint(2000, 3800, 1, 0); },
         "m l c l S",
         1,
         {2000, 3800},
         [](PdfVectorToken& v) { return v.GetNumberOfPoints(0) == 4; }},
        {"DeletePoint the last",
         0,
         [](PdfVectorToken& v) { v.DeletePoint(2, 0); },
         "m c S",
         -1,
         {},
         [](PdfVectorToken& v) { return v.GetNumberOfPoints(0) == 2; }},
        {"AddSubpath in front",
         0,
         [](PdfVectorToken& v) { v.AddSubpath(500, 500); },
         "m m c l S",
         0,
         {500, 500},
         [](PdfVectorToken& v) {
             // The new subpath takes index 0, so the old one has to answer under index 1 with its
             // unchanged start (1000, 4000).
             qreal x = 0, y = 0, x1 = 0, y1 = 0;
             v.GetPoint(x, y, 0, 0);
             v.GetPoint(x1, y1, 0, 1);
             return v.GetNumberOfSubPaths() == 2 && x == 500 && y == 500 && x1 == 1000 && y1 == 4000;
         }},
        {"DeleteSubpath of the only subpath refused",
         0,
         [](PdfVectorToken& v) { v.DeleteSubpath(0); },
         "m c l S",
         -1,
         {},
         [](PdfVectorToken& v) { return v.GetNumberOfSubPaths() == 1; }},
        {"DeleteSubpath 1",
         1,
         [](PdfVectorToken& v) { v.DeleteSubpath(1); },
         "m l l h f",
         -1,
         {},
         [](PdfVectorToken& v) { return v.GetNumberOfSubPaths() == 1; }},
        {"CloseSubpath of a stroke",
         0,
         [](PdfVectorToken& v) { v.CloseSubpath(0); },
         "m c l s",
         -1,
         {},
         [](PdfVectorToken& v) { return v.IsSubpathClosed(0) && v.GetNumberOfLines(0) == 3; }},
        {"DeleteLine the straight one",
         0,
         [](PdfVectorToken& v) { v.DeleteLine(1, 0); },
         "m c S",
         -1,
         {},
         [](PdfVectorToken& v) { return v.GetNumberOfLines(0) == 1; }},
        {"SetLineBegin of line 0",
         0,
         [](PdfVectorToken& v) { v.SetLineBegin(1200, 4100, 0, 0); },
         "m c l S",
         0,
         {1200, 4100},
         nullptr},
        {"SetLineEnd of line 1",
         0,
         [](PdfVectorToken& v) { v.SetLineEnd(3200, 3300, 1, 0); },
         "m c l S",
         2,
         {3200, 3300},
         [](PdfVectorToken& v) {
             qreal x = 0, y = 0;
             v.GetLineEnd(x, y, 1, 0);
             return x == 3200 && y == 3300;
         }},
        {"SetControlPoints turns the line into a curve",
         0,
         [](PdfVectorToken& v) { v.SetControlPoints(2500, 3000, 2800, 3000, 1, 0); },
         "m c c S",
         2,
         {2500, 3000, 2800, 3000, 3000, 3500},
         [](PdfVectorToken& v) {
             // A line turned into a curve keeps its end: the saved c carries the two new control
             // points followed by the old (3000, 3500).
             qreal p[4] = {};
             return v.GetControlPoints(p[0], p[1], p[2], p[3], 1, 0) && p[0] == 2500 && p[3] == 3000;
         }},
        {"SetPathMode W",
         1,
         [](PdfVectorToken& v) { v.SetPathMode(1); },
         "m l l h m l l W f",
         -1,
         {},
         [](PdfVectorToken& v) { return v.GetPathMode() == 1 && v.GetRenderingMode() == 4; }},
        {"SetRenderingMode stroke",
         1,
         [](PdfVectorToken& v) { v.SetRenderingMode(1); },
         "m l l h m l l S",
         -1,
         {},
         [](PdfVectorToken& v) { return v.GetRenderingMode() == 1 && v.GetPathMode() == 0; }},
        {"SetRenderingMode fill, stroke and clip",
         0,
         [](PdfVectorToken& v) { v.SetRenderingMode(6); },
         "m c l W B",
         -1,
         {},
         [](PdfVectorToken& v) { return v.GetRenderingMode() == 6; }},
        {"SetRenderingMode 8 refused",
         0,
         [](PdfVectorToken& v) { v.SetRenderingMode(8); },
         "m c l S",
         -1,
         {},
         [](PdfVectorToken& v) { return v.GetRenderingMode() == 1; }},
        {"points past the end",
         1,
         [](PdfVectorToken& v) {
             v.MovePointTo(1, 1, 3, 0); // a closed subpath's points run 0 ... lines - 1
             // The triangle has three lines and so the points 0 to 2, which makes both 3 and 4 too
             // high. The calls below add a subpath and a line that do not exist.
             v.MovePointTo(1, 1, 4, 0);
             v.AddPoint(1, 1, 9, 1);
             v.DeletePoint(0, 5);
             v.SetLineEnd(1, 1, 7, 0);
         },
         "m l l h m l l f",
         0,
         {1000, 2000},
         [](PdfVectorToken& v) {
             // The seeds are unlike any coordinate of the path, so an output that was written in
             // spite of a bad index would show.
             qreal x = 7, y = 8, bx = 0, by = 0, p[4] = {1, 2, 3, 4};
             v.GetPoint(x, y, 3, 0);
             EXPECT_EQ(x, 7);
             EXPECT_EQ(y, 8);
             v.GetLineEnd(x, y, 3, 0);
             EXPECT_EQ(x, 7);
             EXPECT_EQ(y, 8);
             v.GetLineBegin(bx, by, 2, 0);
             EXPECT_EQ(bx, 2000);
             EXPECT_EQ(by, 3000);
             EXPECT_FALSE(v.GetControlPoints(p[0], p[1], p[2], p[3], 0, 0));
             EXPECT_FALSE(v.GetControlPoints(p[0], p[1], p[2], p[3], 0, 3));
             EXPECT_EQ(p[0], 1);
             EXPECT_EQ(p[3], 4);
             EXPECT_EQ(v.GetNumberOfLines(4), 0u);
             EXPECT_FALSE(v.IsSubpathClosed(4));
             // The checks above report their own failures, so the returned value has nothing to
             // add.
             return true;
         }},
    };
    const QVector<QVector<ContentOp>> original = Paths(QdfContent(m_fixture));
    // The operator strings and indices of the whole table rest on this starting state, so the test
    // stops here if the fixture differs.
    ASSERT_EQ(original.size(), 2);
    ASSERT_EQ(Ops(original[0]), QStringLiteral("m c l S"));
    ASSERT_EQ(Ops(original[1]), QStringLiteral("m l l h m l l f"));
    for (bool wrapperName : {false, true}) {
        for (const PathCase& c : cases) {
            SCOPED_TRACE(std::string(wrapperName ? "VectorTokenWrapper: " : "PdfVectorToken: ") + c.name);
            // A fresh copy for every case, since each expected string describes one edit applied
            // to the original path.
            const auto doc = OpenCopy(m_fixture);
            ASSERT_TRUE(doc);
            const auto editor = EditorOf(*doc);
            const auto v = Make(wrapperName, *editor, c.vector, doc.get());
            c.edit(*v);
            if (c.readBack) {
                EXPECT_TRUE(c.readBack(*v));
            }
            // The operators are read from the saved file, so an edit that only reached the token
            // in memory would fail here. The size is asserted before c.vector is used as an index.
            const QVector<QVector<ContentOp>> paths = Paths(QdfContent(Save(*doc)));
            ASSERT_EQ(paths.size(), 2);
            EXPECT_EQ(Ops(paths[c.vector]), QLatin1String(c.ops));
            EXPECT_EQ(Ops(paths[1 - c.vector]), Ops(original[1 - c.vector])); // the other path untouched
            // A path that came out too short has already failed the comparison of operators, so
            // the guard only prevents an index past its end.
            if (c.op >= 0 && c.op < paths[c.vector].size()) {
                const QVector<double>& got = paths[c.vector][c.op].operands;
                ASSERT_EQ(got.size(), c.operands.size());
                for (int i = 0; i < got.size(); ++i)
                    EXPECT_NEAR(got[i], c.operands[i], 0.01) << i;
            }
        }
    }
}

TEST_F(VectorWrapperTest, TheSavedPageStrokesWhereTheEditedPathLies)
{
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    // Page points are a tenth of the operands.
    const QImage before = Pdftoppm(m_fixture);
    ASSERT_FALSE(before.isNull());
    // The midpoint of the straight line has to be inked at the start, or its absence after the
    // edit would prove nothing.
    ASSERT_LT(Darkest(before, 275, 375), 160); // the line (250, 400) - (300, 350)
    const struct {
        const char* name;
        std::function<void(PdfVectorToken&)> edit;
        // A point on the new stroke. With the end moved to (300, 450) the line from (250, 400) has
        // its midpoint at (275, 425). The curve at its half is (250 + 3 * 250 + 3 * 280 + 300) / 8
        // = 267.5 across and (400 + 3 * 300 + 3 * 300 + 350) / 8 = 318.75 up.
        QPointF inked;
    } cases[] = {
        {"point moved", [](PdfVectorToken& v) { v.MovePointTo(3000, 4500, 2, 0); }, {275, 425}},
        {"line curved", [](PdfVectorToken& v) { v.SetControlPoints(2500, 3000, 2800, 3000, 1, 0); }, {267.5, 318.75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = OpenCopy(m_fixture);
        const auto editor = EditorOf(*doc);
        const auto v = Make(true, *editor, 0, doc.get());
        c.edit(*v);
        const QImage after = Pdftoppm(Save(*doc));
        ASSERT_FALSE(after.isNull());
        // The place must be blank before the edit, so that ink found there afterwards comes from
        // the edit.
        EXPECT_GT(Darkest(before, c.inked.x(), c.inked.y()), 230);
        EXPECT_LT(Darkest(after, c.inked.x(), c.inked.y()), 160);
        EXPECT_GT(Darkest(after, 275, 375), 230); // the old line is gone
        EXPECT_LT(Darkest(after, 175, 437), 160); // the curve stays
    }
}

TEST_F(VectorWrapperTest, HitTestUnflippedAndBoundsInPageCoordinates)
{
    const auto doc = OpenCopy(m_fixture);
    const auto editor = EditorOf(*doc);
    for (bool wrapperName : {false, true}) {
        const auto triangles = Make(wrapperName, *editor, 1, doc.get());
        // The point passes unflipped (y up): inside the first triangle, then
        // the second, then between them.
        EXPECT_TRUE(triangles->IsInside(180, 220));
        EXPECT_FALSE(triangles->IsInside(180, -220));
        EXPECT_TRUE(triangles->IsInside(380, 220));
        EXPECT_FALSE(triangles->IsInside(250, 220));
        const auto curve = Make(wrapperName, *editor, 0, doc.get());
        const QRectF bounds = curve->GetBoundingRectangle();
        EXPECT_NEAR(bounds.left(), 100, 0.01);
        // The bounds are flipped, unlike the hit test, so the highest point of the curve gives the
        // smallest y: 437.5 up becomes top -437.5, and the line's end at 350 becomes bottom -350.
        EXPECT_NEAR(bounds.top(), -437.5, 0.5);
        EXPECT_NEAR(bounds.right(), 300, 0.01);
        EXPECT_NEAR(bounds.bottom(), -350, 0.01);
        QRectF rect(1, 1, 1, 1);
        QTransform transform;
        // Here the rectangle stays in the path's own units and the transform carries the scale:
        // 1000 * 0.1 is the left edge 100 from above, and -4375 * 0.1 the top -437.5. The
        // tolerance of 5 is thus the same half point.
        curve->GetBoundingArea(rect, transform);
        EXPECT_NEAR(transform.m11(), 0.1, 1e-9);
        EXPECT_NEAR(transform.m22(), 0.1, 1e-9);
        EXPECT_NEAR(rect.left(), 1000, 0.01);
        EXPECT_NEAR(rect.top(), -4375, 5);
    }
}

TEST_F(VectorWrapperTest, BothNamesLogUnderTheirOwnSourceAndFailuresGiveTheirFailureValues)
{
    const auto doc = OpenCopy(m_fixture);
    const auto editor = EditorOf(*doc);
    for (bool wrapperName : {false, true}) {
        const auto v = Make(wrapperName, *editor, 0, doc.get());
        LogTail log;
        // Deleting the only subpath is refused, which yields a log line without altering the path,
        // so the second class can run on the same document.
        v->DeleteSubpath(0);
        if (log.Available()) {
            const QString text = log.Text();
            EXPECT_EQ(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 1);
            // The source is the class name in lower case. Neither name contains the other, so a
            // match cannot come from the wrong class.
            EXPECT_TRUE(
                text.contains(wrapperName ? QLatin1String("vectortokenwrapper") : QLatin1String("pdfvectortoken")))
                << text.toStdString();
        }
    }
    // A path deleted from the page: every answer its failure value.
    const auto dead = Make(true, *editor, 1, doc.get());
    editor->DeleteVectorToken(1);
    QRectF rect(1, 2, 3, 4);
    QTransform transform(2, 0, 0, 2, 1, 1);
    // Unlike the text wrapper over a deleted run, which leaves both arguments alone, this one
    // resets the rectangle to zero and the transform to identity. GetPoint further down does keep
    // its outputs.
    dead->GetBoundingArea(rect, transform);
    EXPECT_EQ(rect, QRectF(0, 0, 0, 0));
    EXPECT_TRUE(transform.isIdentity());
    EXPECT_EQ(dead->GetBoundingRectangle(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(dead->GetNumberOfSubPaths(), 0u);
    EXPECT_EQ(dead->GetPathMode(), 0);
    EXPECT_EQ(dead->GetRenderingMode(), 0);
    EXPECT_FALSE(dead->IsInside(180, 220));
    qreal x = 5, y = 6;
    dead->GetPoint(x, y, 0, 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    // The document must still save after the calls on the deleted path; an error thrown here would
    // fail the test.
    Save(*doc);
}

using LongPathTest = GhostscriptFixtureTest<LongPathPdf>;

TEST_F(LongPathTest, APathOf100000PointsIsEditedPointByPoint)
{
    const auto doc = OpenCopy(m_fixture);
    ASSERT_TRUE(doc);
    const auto editor = EditorOf(*doc);
    // Declared outside the try block because the edits below need it. The handler is there to
    // report the library's message and code if a path of this length cannot be loaded.
    std::unique_ptr<PdfVectorToken> v;
    try {
        ASSERT_EQ(editor->GetNumberOfVectorTokens(), 1u);
        v = Make(true, *editor, 0, doc.get());
    } catch (const KWB::Error& e) {
        FAIL() << e.GetErrorMessage(e.GetCount() - 1) << " code " << e.GetErrorCode(e.GetCount() - 1);
    }
    ASSERT_EQ(v->GetNumberOfPoints(0), 100000u);
    qreal x = 0, y = 0;
    // Read before the move, since the last check compares the saved y with this value plus 500.
    v->GetPoint(x, y, 99999, 0);
    v->MovePointTo(x, y + 500, 99999, 0);
    v->MovePointTo(1000, 5000, 50000, 0);
    // The insertion shifts every later point up by one and the deletion of point 0 shifts them
    // back. The point moved at 50000 goes to 50001 and returns, the last one ends at 99999 again,
    // and the inserted point falls from 1 to 0, becoming the start of the path.
    v->AddPoint(600, 4200, 1, 0);
    v->DeletePoint(0, 0);
    EXPECT_EQ(v->GetNumberOfPoints(0), 100000u);
    qreal sx = 0, sy = 0;
    v->GetPoint(sx, sy, 0, 0);
    EXPECT_EQ(sx, 600);
    EXPECT_EQ(sy, 4200);
    const QVector<QVector<ContentOp>> paths = Paths(QdfContent(Save(*doc)));
    ASSERT_EQ(paths.size(), 1);
    const QVector<ContentOp>& path = paths[0];
    ASSERT_EQ(path.size(), 100001); // m, 99,999 l, S
    EXPECT_EQ(path[0].op, QByteArray("m"));
    EXPECT_EQ(path[0].operands, (QVector<double>{600, 4200}));
    // With a single open subpath the operator index equals the point index, so the moved points
    // are found at 50000 and 99999, and the S follows at 100000.
    EXPECT_EQ(path[50000].operands, (QVector<double>{1000, 5000}));
    EXPECT_NEAR(path[99999].operands[1], y + 500, 0.01);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
