// The geometry helpers between PDF user space and scene space, the cover
// test, dashes, angles, the nine-patch painter and the abort-event factory.
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Util/Model/AbortEventFactory.h"
#include "KWB/Util/Model/PaintHelper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <chrono>
#include <cmath>
#include <limits>

using namespace Corvanta;
using namespace Corvanta::KWB;

namespace {

// Checks the geometry helpers against small hand-computed values, mostly as direct calls with
// literal input and expected output. Conversions are tried in both directions, because the y axis
// changes sign between PDF and scene space and a lost or doubled sign shows in the round trip. The
// nine-patch test instead paints a synthetic image and reads pixels back. The tests share no state
// and can run in any order.
const double kPi = 3.141592653589793;

TEST(GeometryTest, FlipYFamilyMapsBetweenTheTwoSpaces)
{
    DOD::DAL::RectangleDoubles pdf;
    pdf.x1 = 10, pdf.y1 = 20, pdf.x2 = 110, pdf.y2 = 220;
    // Scene y is the negated PDF y, so the upper PDF edge, 220, becomes the scene top, -220, and
    // the height stays 220 - 20 = 200.
    EXPECT_EQ(Util::FlipY(pdf), QRectF(10, -220, 100, 200));
    const DOD::DAL::RectangleDoubles back = Util::FlipY(QRectF(10, -220, 100, 200));
    EXPECT_EQ(back.x1, 10);
    EXPECT_EQ(back.y1, 20);
    EXPECT_EQ(back.x2, 110);
    EXPECT_EQ(back.y2, 220);
    // A page of the given width and height lies wholly above the scene's origin, from y = -792
    // down to 0.
    EXPECT_EQ(Util::FlipY(612, 792), QRectF(0, -792, 612, 792));
    EXPECT_EQ(Util::FlipY(QPointF(3, 4)), QPointF(3, -4));
    const DOD::DAL::Point p = Util::FlipY(DOD::DAL::Point{3, 4});
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -4);

    // A PDF translation by (5, 7) followed by the flip moves (1, 1) to (6, -8).
    const QTransform t = Util::FlipY(DOD::Matrix(1, 0, 0, 1, 5, 7));
    EXPECT_EQ(t.map(QPointF(1, 1)), QPointF(6, -8));
    // The flip is applied last: y first becomes 3y + 5 and is then negated to -3y - 5, so both d
    // and f change sign. Flipping first would leave f at 5.
    const DOD::Matrix m = Util::FlipY(QTransform(2, 0, 0, 3, 4, 5));
    EXPECT_EQ(m.a, 2);
    EXPECT_EQ(m.d, -3);
    EXPECT_EQ(m.e, 4);
    EXPECT_EQ(m.f, -5);
}

TEST(GeometryTest, PathsConvertWithCloseForTheReturnToTheFirstPoint)
{
    QPainterPath square;
    square.moveTo(0, 0);
    square.lineTo(10, 0);
    square.lineTo(10, 10);
    square.lineTo(0, 10);
    square.lineTo(0, 0);
    // This subpath also returns to its start, but after a single line. That return must stay a
    // LineTo, unlike the square's, which becomes a close.
    square.moveTo(20, 20);
    square.lineTo(30, 20);
    square.lineTo(20, 20);
    const DOD::DAL::Path path = Util::ToDODPath(square);
    const DOD::DAL::PathElementType expected[] = {
        DOD::DAL::MoveToElement,       DOD::DAL::LineToElement, DOD::DAL::LineToElement, DOD::DAL::LineToElement,
        DOD::DAL::CloseSubPathElement, DOD::DAL::MoveToElement, DOD::DAL::LineToElement, DOD::DAL::LineToElement};
    // The square gives a move, three lines and a close, the second subpath a move and two lines.
    // The count is asserted because the loop indexes up to 7.
    ASSERT_EQ(path.ElementCount(), 8u);
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(path.ElementAt(i)->GetElemntType(), expected[i]) << i;
    const auto& second = static_cast<const DOD::DAL::ElementLineTo&>(*path.ElementAt(1));
    EXPECT_EQ(second.m_point.x, 10);
    // Negating y = 0 gives -0.0, which compares equal to 0.0, so either sign of zero passes.
    EXPECT_EQ(second.m_point.y, -0.0);

    QPainterPath curve;
    curve.moveTo(0, 0);
    curve.cubicTo(1, 2, 3, 4, 5, 6);
    const DOD::DAL::Path dod = Util::ToDODPath(curve);
    ASSERT_EQ(dod.ElementCount(), 2u);
    const auto& c = static_cast<const DOD::DAL::ElementCubicTo&>(*dod.ElementAt(1));
    EXPECT_EQ(c.m_control1.y, -2);
    EXPECT_EQ(c.m_control2.x, 3);
    EXPECT_EQ(c.m_endPoint.y, -6);
    const QPainterPath back = Util::FromDODPath(dod);
    // Qt stores a cubic as three elements, one per point, where the DOD path has one element. With
    // the move that makes four, and element 3 is the end point, its y negated twice.
    ASSERT_EQ(back.elementCount(), 4);
    EXPECT_EQ(QPointF(back.elementAt(3)), QPointF(5, 6));
}

TEST(GeometryTest, EllipseIsFourCurvesFromTheLeftOverTheTop)
{
    const QPainterPath e = Util::ConvertEllipseToCubicCurves(QRectF(0, 0, 100, 50));
    ASSERT_EQ(e.elementCount(), 13); // a move and four curves of three points
    EXPECT_EQ(QPointF(e.elementAt(0)), QPointF(0, 25));
    EXPECT_NEAR(e.elementAt(1).x, 0, 1e-12);
    // The control points lie 0.552 of a half axis from the curve's ends: 25 - 0.552 * 25 = 11.2
    // here, and 50 - 0.552 * 50 = 22.4 for the x of the second one.
    EXPECT_NEAR(e.elementAt(1).y, 11.2, 1e-12);
    EXPECT_NEAR(e.elementAt(2).x, 22.4, 1e-12);
    EXPECT_NEAR(e.elementAt(2).y, 0, 1e-12);
    // Each curve's third point is its end, so elements 3, 6, 9 and 12 are the top, right, bottom
    // and left again, which closes the outline.
    EXPECT_EQ(QPointF(e.elementAt(3)), QPointF(50, 0));
    EXPECT_EQ(QPointF(e.elementAt(6)), QPointF(100, 25));
    EXPECT_EQ(QPointF(e.elementAt(9)), QPointF(50, 50));
    EXPECT_EQ(QPointF(e.elementAt(12)), QPointF(0, 25));
}

TEST(GeometryTest, CoversTable)
{
    struct Case {
        QList<QRectF> rects;
        QRectF target;
        bool covers;
    };
    // The rectangles may overlap, reach past the target and come in any size; what counts is their
    // union. The fifth case leaves the square from (0, 3) to (3, 6) open, and the sixth adds
    // exactly that piece.
    const Case cases[] = {
        {{QRectF(0, 0, 10, 10)}, QRectF(2, 2, 3, 3), true},
        {{QRectF(0, 0, 5, 10)}, QRectF(0, 0, 10, 10), false},
        {{QRectF(0, 0, 5, 10), QRectF(5, 0, 5, 10)}, QRectF(0, 0, 10, 10), true},
        {{QRectF(0, 0, 10, 5), QRectF(0, 5, 10, 5)}, QRectF(0, 0, 10, 10), true},
        {{QRectF(5, 1, 2, 1), QRectF(3, 2, 6, 5), QRectF(0, 0, 6, 3)}, QRectF(0, 0, 6, 6), false},
        {{QRectF(5, 1, 2, 1), QRectF(3, 2, 6, 5), QRectF(0, 0, 6, 3), QRectF(0, 3, 3, 3)}, QRectF(0, 0, 6, 6), true},
        // Covered by area, but the zero-height piece (0, 0)-(4, 0) the first
        // rectangle leaves lies whole in neither later one.
        {{QRectF(4, 0, 2, 10), QRectF(2, 0, 8, 10), QRectF(0, 0, 2, 10)}, QRectF(0, 0, 10, 10), false},
        {{}, QRectF(0, 0, 1, 1), false},
    };
    int i = 0;
    for (const Case& c : cases)
        EXPECT_EQ(Util::Covers(c.rects, c.target), c.covers) << "case " << i++;
}

TEST(GeometryTest, DashesBoundingRectAndAngles)
{
    using V = QVector<double>;
    // A pattern of odd length is written twice, since Qt takes pairs of dash and gap. PDF cycles
    // through 2, 1, 4 with the roles swapping each time round: 2 on, 1 off, 4 on, 2 off, 1 on, 4
    // off.
    EXPECT_EQ(Util::MapDashPatternFromPDFToQt(V{3}), (V{3, 3}));
    EXPECT_EQ(Util::MapDashPatternFromPDFToQt(V{2, 1, 4}), (V{2, 1, 4, 2, 1, 4}));
    EXPECT_EQ(Util::MapDashPatternFromPDFToQt(V{2, 1}), (V{2, 1}));
    EXPECT_EQ(Util::MapDashPatternFromPDFToQt(V{}), V{});
    EXPECT_TRUE(Util::CalculateBoundingRect({}).isNull());
    EXPECT_EQ(Util::CalculateBoundingRect({QPointF(1, 5), QPointF(-2, 3), QPointF(4, 4)}), QRectF(-2, 3, 6, 2));

    const double inf = std::numeric_limits<double>::infinity();
    struct Angle {
        double in, abs, rel;
    };
    // The absolute form lies in [0, 2 pi). The relative form keeps the direction of the turn:
    // positive input ends in [0, 2 pi), negative in [-2 pi, 0). So -2 pi stays as it is and -4 pi
    // becomes -2 pi, while +2 pi becomes 0.
    const Angle angles[] = {
        {-kPi / 2, 3 * kPi / 2, -kPi / 2}, {2 * kPi, 0, 0}, {-2 * kPi, 0, -2 * kPi},
        {7, 7 - 2 * kPi, 7 - 2 * kPi},     {1, 1, 1},       {-4 * kPi, 0, -2 * kPi},
    };
    for (const Angle& a : angles) {
        EXPECT_NEAR(Util::ToNormAbsAngleRad(a.in), a.abs, 1e-9) << a.in;
        EXPECT_NEAR(Util::ToNormRelAngleRad(a.in), a.rel, 1e-9) << a.in;
    }
    // Huge, infinite and NaN angles answer at once.
    const auto start = std::chrono::steady_clock::now();
    // Neighbouring doubles near 1e300 are much further apart than a full turn, so no particular
    // angle is expected, only one inside the range.
    const double big = Util::ToNormAbsAngleRad(1e300);
    EXPECT_GE(big, 0);
    EXPECT_LT(big, 2 * kPi);
    const double bigRel = Util::ToNormRelAngleRad(-1e300);
    EXPECT_GE(bigRel, -2 * kPi);
    EXPECT_LT(bigRel, 0);
    for (double odd : {inf, -inf, std::nan("")}) {
        EXPECT_TRUE(std::isnan(Util::ToNormAbsAngleRad(odd)));
        EXPECT_TRUE(std::isnan(Util::ToNormRelAngleRad(odd)));
    }
    // A hang bound (microseconds on an idle machine): a walk over the
    // turns of 1e300 would not end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60))
        << "huge and non-finite angles were not answered at once";
}

// A pixmap with distinct corners (red, green, blue, yellow), a grey middle
// and black edges, drawn over a larger target.
QImage NinePatch(int w, int h, QSize target)
{
    QImage source(w, h, QImage::Format_RGB32);
    // Black survives only where the corners below leave room. At 9 x 7 the corners are 4 x 3,
    // leaving column 4 and row 3; at 8 x 6 they fill the whole image.
    source.fill(Qt::black);
    const int hw = w / 2, hh = h / 2;
    QPainter p(&source);
    p.fillRect(0, 0, hw, hh, Qt::red);
    p.fillRect(w - hw, 0, hw, hh, Qt::green);
    p.fillRect(0, h - hh, hw, hh, Qt::blue);
    p.fillRect(w - hw, h - hh, hw, hh, Qt::yellow);
    if (w % 2 && h % 2)
        p.fillRect(hw, hh, 1, 1, Qt::gray);
    p.end();
    QImage out(target, QImage::Format_RGB32);
    // White does not occur in the source, so any white pixel afterwards is one DrawNinePatch did
    // not paint.
    out.fill(Qt::white);
    QPainter painter(&out);
    PaintHelper::DrawNinePatch(painter, QRect(QPoint(0, 0), target), QPixmap::fromImage(source));
    painter.end();
    return out;
}

TEST(GeometryTest, NinePatchKeepsCornersAndStretchesTheMiddle)
{
    // One size with odd sides, which has a middle row and column of its own, and one with even
    // sides, which has none.
    for (const QSize size : {QSize(9, 7), QSize(8, 6)}) {
        const QImage out = NinePatch(size.width(), size.height(), QSize(40, 30));
        QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/kwb-review"));
        out.save(
            QStringLiteral(CORVANTA_BINARY_DIR "/kwb-review/ninepatch-%1x%2.png").arg(size.width()).arg(size.height()));
        const int hw = size.width() / 2, hh = size.height() / 2;
        // Unscaled corners.
        EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::red));
        // The innermost pixel of the corner, (3, 2) for both sizes. With the outermost pixel it
        // shows that the corner was neither scaled nor moved.
        EXPECT_EQ(out.pixelColor(hw - 1, hh - 1), QColor(Qt::red));
        EXPECT_EQ(out.pixelColor(39, 0), QColor(Qt::green));
        EXPECT_EQ(out.pixelColor(40 - hw, hh - 1), QColor(Qt::green));
        EXPECT_EQ(out.pixelColor(0, 29), QColor(Qt::blue));
        EXPECT_EQ(out.pixelColor(39, 29), QColor(Qt::yellow));
        // The first pixel of the lower right corner, (36, 27), found by counting back from the 40
        // x 30 target.
        EXPECT_EQ(out.pixelColor(40 - hw, 30 - hh), QColor(Qt::yellow));
        // Nothing is left unpainted: the middle is stretched from the
        // source, whatever its parity.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_NE(out.pixelColor(x, y), QColor(Qt::white)) << size.width() << " " << x << "," << y;
        // Only the odd source has a grey centre pixel, which must spread over the area between the
        // corners. The even one has no colour of its own there, so it is held only to leaving
        // nothing white.
        if (size.width() % 2) {
            EXPECT_EQ(out.pixelColor(20, 15), QColor(Qt::gray));
        }
    }
}

TEST(GeometryTest, AbortEventFactoryAnswersNullForNoPage)
{
    EXPECT_EQ(AbortEventFactory::GetAbortEvent(nullptr), nullptr);
}

} // namespace
