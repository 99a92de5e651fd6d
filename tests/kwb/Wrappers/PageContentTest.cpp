// The page's content services: the text areas under a dragged rectangle,
// judged by pdftotext's line boxes of a Ghostscript page, and a drawn path
// appended as a vector token, judged by the content stream of qpdf --qdf and
// by pdftoppm's render of the saved page.
#include "kwb/Wrappers/EditFixture.h"
#include "kwb/Wrappers/PageFixtures.h"

#include <QRegularExpression>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// pdftotext -bbox-layout's lines as (left, top, right, bottom) in its own
// coordinates (y down from the page's top).
QList<QRectF> PdftotextLines(const QString& path)
{
    QByteArray out;
    QList<QRectF> lines;
    if (!RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")}, &out))
        return lines;
    const QRegularExpression line(
        QStringLiteral("<line xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\""));
    auto it = line.globalMatch(QString::fromUtf8(out));
    while (it.hasNext()) {
        const auto m = it.next();
        lines << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                        QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return lines;
}

using ParagraphAreaTest = GhostscriptFixtureTest<TextPdf>;

TEST_F(ParagraphAreaTest, EachLinesAreaMatchesPdftotextsBoxAndIsCutToTheQuery)
{
    const QList<QRectF> lines = PdftotextLines(m_fixture);
    ASSERT_EQ(lines.size(), 3);
    const auto doc = OpenPdf(m_fixture);
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    const double height = 792;
    // The whole page: one area per line, in x pdftotext's box; in y the
    // library's text box stands on the baseline, one font size high, where
    // pdftotext's reaches from the font's descent to its ascent: the heights
    // agree within a point, the boxes overlap, and the bottom is the
    // baseline the fixture drew at.
    const double baselines[] = {700, 650, 600};
    Error error;
    const QVector<QRectF> all = page->SelectParagraphArea(QRectF(0, 0, 612, 792), &error);
    EXPECT_TRUE(error.IsEmpty());
    ASSERT_EQ(all.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(all[i].left(), lines[i].left(), 1.0) << i;
        EXPECT_NEAR(all[i].right(), lines[i].right(), 1.0) << i;
        EXPECT_NEAR(all[i].height(), lines[i].height(), 1.0) << i;
        EXPECT_NEAR(all[i].y() - all[i].height(), baselines[i], 0.01) << i;
        EXPECT_GT(all[i].y(), height - lines[i].bottom()) << i;
        EXPECT_LT(all[i].y() - all[i].height(), height - lines[i].top()) << i;
    }
    // A query that covers one line gives its area unchanged; one over its
    // middle third that third at full height.
    const QRectF second = all[1];
    const QVector<QRectF> covered = page->SelectParagraphArea(second.adjusted(-1, -1, 1, 1));
    ASSERT_EQ(covered.size(), 1);
    EXPECT_EQ(covered[0], second);
    const double third = second.width() / 3;
    const QRectF middle(second.x() + third, second.y() + 2, third, 1);
    const QVector<QRectF> cut = page->SelectParagraphArea(middle);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_NEAR(cut[0].x(), second.x() + third, 1e-9);
    EXPECT_NEAR(cut[0].width(), third, 1e-9);
    EXPECT_EQ(cut[0].y(), second.y());
    EXPECT_EQ(cut[0].height(), second.height());
    // Nothing touched, a query of zero width.
    EXPECT_TRUE(page->SelectParagraphArea(QRectF(400, 100, 100, 50)).isEmpty());
    EXPECT_TRUE(page->SelectParagraphArea(QRectF(second.center().x(), second.y(), 0, second.height())).isEmpty());
}

TEST_F(ParagraphAreaTest, APageWithoutTextHasNoAreas)
{
    const auto doc = OpenPdf(BlankPagePdf());
    ASSERT_TRUE(doc);
    Error error;
    EXPECT_TRUE(doc->GetPdfPage(1)->SelectParagraphArea(QRectF(0, 0, 300, 300), &error).isEmpty());
    EXPECT_TRUE(error.IsEmpty());
}

// --- Vector tokens ------------------------------------------------------------

PointInfoPtr At(double x, double y)
{
    return MakeNode(QPointF(x, y));
}

// A subpath through the points (views' coordinates), closed back to the
// first when `closed`.
SubpathInfoPtr Polyline(const QVector<QPointF>& points, bool closed)
{
    auto subpath = std::make_shared<SubpathInfo>();
    QVector<PointInfoPtr> nodes;
    for (const QPointF& p : points)
        nodes << At(p.x(), p.y());
    for (int i = 0; i + 1 < nodes.size(); ++i)
        subpath->segments << std::make_shared<StraightLine>(nodes[i], nodes[i + 1]);
    if (closed)
        subpath->segments << std::make_shared<StraightLine>(nodes.last(), nodes.first());
    subpath->closed = closed;
    return subpath;
}

// The operators and operands of a content stream.
QStringList Tokens(const QByteArray& content)
{
    return QString::fromLatin1(content).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Page 1's content streams of `path` as qpdf --qdf writes them.
QByteArray PageContent(const QString& path, const QString& dir)
{
    const QString qdf = dir + QStringLiteral("/qdf.pdf");
    QFile::remove(qdf);
    if (!RunProgram(QStringLiteral("qpdf"),
                    {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, qdf}))
        return QByteArray();
    QFile file(qdf);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray all = file.readAll();
    // qdf marks each page's content: "%% Contents for page 1".
    QByteArray out;
    int at = 0;
    while ((at = all.indexOf("%% Contents for page 1", at)) >= 0) {
        const int begin = all.indexOf("stream\n", at) + 7;
        const int end = all.indexOf("endstream", begin);
        out += all.mid(begin, end - begin) + '\n';
        at = end;
    }
    return out;
}

using VectorTokenTest = EditTest;

TEST_F(VectorTokenTest, SubpathsAreAppendedAsDrawnWithYNegated)
{
    const auto doc = OpenCopy(BlankPagePdf());
    ASSERT_TRUE(doc);
    auto info = std::make_shared<VectorTokenToolInfo>();
    info->templateKind = VectorTokenToolInfo::CircleTemplate;
    info->subpaths << Polyline({{20, -20}, {120, -20}, {120, -120}, {20, -120}}, false)
                   << Polyline({{150, -150}, {250, -150}, {200, -250}}, true);
    auto curve = std::make_shared<SubpathInfo>();
    curve->segments << std::make_shared<CubicBezierCurve>(At(20, -200), At(40, -280), At(100, -280), At(120, -200));
    info->subpaths << curve;
    Error error;
    doc->GetPdfPage(1)->AddPointsToVectorToken(info, &error);
    EXPECT_TRUE(error.IsEmpty()) << error.GetErrorMessage(0);
    const QString saved = Save(*doc);

    const QStringList tokens = Tokens(PageContent(saved, m_dir.path()));
    // The path after the page's own drawing: from the first "m" to "S".
    const int from = tokens.indexOf(QStringLiteral("m")) - 2;
    const int to = tokens.indexOf(QStringLiteral("S"), from);
    ASSERT_GE(from, 0) << tokens.join(' ').toStdString();
    ASSERT_GT(to, from) << tokens.join(' ').toStdString();
    const QStringList path = tokens.mid(from, to - from + 1);
    const QStringList expected = QStringLiteral("20 20 m 120 20 l 120 120 l 20 120 l "
                                                "150 150 m 250 150 l 200 250 l h "
                                                "20 200 m 40 280 100 280 120 200 c S")
                                     .split(' ');
    ASSERT_EQ(path.size(), expected.size()) << path.join(' ').toStdString();
    for (int i = 0; i < path.size(); ++i) {
        bool number = false;
        const double value = expected[i].toDouble(&number);
        if (number)
            EXPECT_NEAR(path[i].toDouble(), value, 0.01) << i << ": " << path.join(' ').toStdString();
        else
            EXPECT_EQ(path[i], expected[i]) << i << ": " << path.join(' ').toStdString();
    }

    // pdftoppm draws the strokes: dark pixels on each path, none off it.
    TestSupport::Image image;
    if (!Pdftoppm(saved, 1, 72, image))
        GTEST_SKIP() << "pdftoppm missing";
    auto dark = [&](double x, double y) {
        // Any pixel within 2 of (x, y) in user space.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = int(x) + dx, py = int(300 - y) + dy;
                if (px < 0 || py < 0 || px >= int(image.width) || py >= int(image.height))
                    continue;
                bool all = true;
                for (unsigned c = 0; c < image.channels; ++c)
                    all = all && image.At(unsigned(px), unsigned(py), c) < 128;
                if (all)
                    return true;
            }
        return false;
    };
    for (const QPointF& on : {QPointF(70, 20), QPointF(120, 70), QPointF(70, 120), QPointF(200, 150), QPointF(225, 200),
                              QPointF(175, 200), QPointF(20, 200), QPointF(120, 200)})
        EXPECT_TRUE(dark(on.x(), on.y())) << on.x() << "," << on.y();
    for (const QPointF& off : {QPointF(70, 70), QPointF(20, 70), QPointF(200, 180), QPointF(270, 50)})
        EXPECT_FALSE(dark(off.x(), off.y())) << off.x() << "," << off.y();
}

TEST_F(VectorTokenTest, ToolKindsThatAskForNoTokenLeaveTheContentAsItWas)
{
    auto info = std::make_shared<VectorTokenToolInfo>();
    info->subpaths << Polyline({{20, -20}, {120, -20}}, false);
    const QByteArray original = PageContent(BlankPagePdf(), m_dir.path());
    ASSERT_FALSE(original.isEmpty());
    for (const quint32 kind : {0u, 7u}) {
        const auto doc = OpenCopy(BlankPagePdf());
        ASSERT_TRUE(doc);
        info->templateKind = VectorTokenToolInfo::VectorTokenTemplate(kind);
        doc->GetPdfPage(1)->CreateVectorToken(info);
        EXPECT_EQ(PageContent(Save(*doc), m_dir.path()), original) << kind;
    }
    // Kind 1 does draw.
    const auto doc = OpenCopy(BlankPagePdf());
    info->templateKind = VectorTokenToolInfo::LineTemplate;
    doc->GetPdfPage(1)->CreateVectorToken(info);
    EXPECT_NE(PageContent(Save(*doc), m_dir.path()), original);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
