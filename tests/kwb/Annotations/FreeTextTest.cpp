// Free-text annotations offscreen in a real document view: the model over
// Ghostscript's free texts (no appearance of ours) and over ones it wrote
// itself, the page item's gestures and dialog, each change judged in the
// saved file by qpdf, pdftotext and pdftoppm.

#include "kwb/Annotations/AnnotationFixtures.h"
#include "kwb/Annotations/ControllerFixture.h"
#include "kwb/Annotations/GoldenImage.h"

#include "KWB/Annotations/Model/FreeTextAnnotation.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationEditAreaItem.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationPredictions.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationViewItem.h"
#include "KWB/Annotations/FreeText/FreeTextOptionsDialog.h"
#include "KWB/Annotations/FreeText/TextEditWidget.h"
#include "KWB/Annotations/Dialogs/BasicColorPickDialog.h"
#include "KWB/UndoStack.h"
#include "KWB/Util/Model/UIScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGraphicsProxyWidget>
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::FreeTextAnnotation;
using KWB::FreeTextAnnotationViewItem;
using KWB::FreeTextLines;

// Ghostscript pdfmark, a 400 x 400 page, /Annots in order:
//  0 "Hello" CR "World": /CL of six numbers, /RD [2 3 4 5], /IT
//    FreeTextCallout, /LE OpenArrow, a private key;
//  1 "Two": /CL of four numbers, no /RD, no /IT;
//  2 "wide": /RD wider than /Rect, /IT of another name, /CL of five numbers.
// None has an appearance.
QString FreeTextPdf()
{
    return Ghostscript(QStringLiteral("freetext-w124.pdf"), R"(%!PS
<< /PageSize [400 400] >> setpagedevice
0.9 setgray 0 0 400 400 rectfill
[ /Rect [50 250 200 350] /Subtype /FreeText /Contents (Hello\nWorld) /DA (/Helv 12 Tf 0 0 1 rg) /CL [20 380 60 380 80 340] /RD [2 3 4 5] /IT /FreeTextCallout /LE /OpenArrow /PrivKey (keep me) /ANN pdfmark
[ /Rect [220 250 380 300] /Subtype /FreeText /Contents (Two) /DA (/Helv 12 Tf 0 g) /CL [210 200 230 260] /ANN pdfmark
[ /Rect [50 50 100 80] /Subtype /FreeText /Contents (wide) /DA (/Helv 12 Tf 0 g) /RD [30 0 30 0] /IT /Other /CL [1 2 3 4 5] /ANN pdfmark
showpage
)");
}

// One free text "Kept text" whose appearance (another producer's) holds a
// Td that no Tj follows.
QString TdWithoutTjPdf()
{
    return Ghostscript(QStringLiteral("freetext-td-w124.pdf"), R"(%!PS
<< /PageSize [400 400] >> setpagedevice
[ /_objdef {ap} /type /stream /OBJ pdfmark
[ {ap} (0 0 1 rg BT /Helv 12 Tf 1 0 0 1 5 15 Tm 0 -14 Td ET) /PUT pdfmark
[ {ap} << /Type /XObject /Subtype /Form /BBox [0 0 150 50] /Resources << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> /PUT pdfmark
[ /Rect [100 100 250 150] /Subtype /FreeText /Contents (Kept text) /DA (/Helv 12 Tf 0 g) /AP << /N {ap} >> /ANN pdfmark
showpage
)");
}

double Num(const QJsonObject& o, const char* key, int i)
{
    return o.value(QLatin1String(key)).toArray().at(i).toDouble();
}

QString PdfToText(const QString& path)
{
    QByteArray out;
    if (!RunProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}, &out))
        return QString();
    return QString::fromUtf8(out);
}

// pdftoppm at 72 dpi in gray (a pixel is a unit, y from the top).
QImage Render(const QString& path, const QString& stem)
{
    if (!RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), path, stem}))
        return QImage();
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Pixels darker than `below` inside the PDF rectangle (x1 y1 x2 y2) of a
// 400-unit-high page.
int DarkIn(const QImage& image, const QRectF& pdf, int below = 100)
{
    int count = 0;
    for (int y = int(400 - pdf.bottom()); y < int(400 - pdf.top()); ++y)
        for (int x = int(pdf.left()); x < int(pdf.right()); ++x)
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < below)
                ++count;
    return count;
}

// One point is one view pixel at 100 % while it lives, whatever an earlier
// test of the process left (the pictures and gesture sizes are in pixels).
class OnePixelPerPoint {
public:
    OnePixelPerPoint() : m_saved(KWB::GetContentScaleFactor())
    {
        if (KWB::GetPhysicalDPI() <= 0)
            KWB::InitScaleValues();
        KWB::SetContentScaleFactor(72.0 / KWB::GetPhysicalDPI());
    }
    ~OnePixelPerPoint() { KWB::SetContentScaleFactor(m_saved); }
    OnePixelPerPoint(const OnePixelPerPoint&) = delete;
    OnePixelPerPoint& operator=(const OnePixelPerPoint&) = delete;

private:
    double m_saved;
};

class FreeTextTest : public DocumentTest {
protected:
    void SetUp() override
    {
        m_fixture = FreeTextPdf();
        if (m_fixture.isEmpty())
            GTEST_SKIP() << "Ghostscript missing";
        if (!HasProgram("pdftotext") || !HasProgram("pdftoppm"))
            GTEST_SKIP() << "poppler-utils missing";
        ASSERT_TRUE(m_dir.isValid());
        if (!m_cv.Open(m_fixture, m_dir))
            GTEST_SKIP() << "qpdf missing";
        ASSERT_TRUE(m_cv.WaitLoaded());
        // The free-text tool makes the free texts editable.
        m_cv.Controller()->SetTool(KWB::ANNOTATION_TOOL(4));
    }
    void TearDown() override
    {
        const QStringList errors = m_cv.TakeErrors();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    }

    FreeTextAnnotationViewItem* Item(qint32 index) const
    {
        for (KWB::AnnotationViewItem* item : m_cv.Controller()->GetAnnotationItemList())
            if (item->GetAnnotation()->GetAnnotationInfo().index == index)
                return qobject_cast<FreeTextAnnotationViewItem*>(item);
        return nullptr;
    }
    std::shared_ptr<FreeTextAnnotation> Model(qint32 index) const
    {
        FreeTextAnnotationViewItem* item = Item(index);
        return item ? item->GetFreeTextAnnotation() : nullptr;
    }
    KWB::UndoStack* Stack() const { return m_cv.View()->GetUndoStack(); }
    // Scene point of a model-space point of the item.
    QPointF Scene(FreeTextAnnotationViewItem* item, QPointF model) const
    {
        return item->mapToScene(item->MapFromUserSpace(model));
    }
    void Select(FreeTextAnnotationViewItem* item)
    {
        // A click on the callout's middle, away from its points.
        const QVector<QPointF> callout = item->GetFreeTextAnnotation()->GetCalloutCoordinates();
        const QPointF at = Scene(item, (callout[0] + callout[1]) / 2);
        m_cv.Click(at);
        QGraphicsItem* hit = item->scene()->itemAt(at, QTransform());
        ASSERT_TRUE(item->IsSelected()) << at.x() << "," << at.y() << " vp " << m_cv.ToViewport(at).x() << ","
                                        << m_cv.ToViewport(at).y() << " hit " << (hit == item) << " "
                                        << item->shape().contains(item->mapFromScene(at)) << " "
                                        << item->boundingRect().contains(item->mapFromScene(at));
        ASSERT_TRUE(item->IsInEditState());
    }

    OnePixelPerPoint m_scale; // outlives the view
    QString m_fixture;
    QTemporaryDir m_dir;
    ControllerView m_cv;
};

TEST_F(FreeTextTest, ModelReadsAnotherProducersEntries)
{
    struct Case {
        qint32 index;
        QRectF box;                  // model space
        QVector<QPointF> callout;    // model space
        KWB::Annotations::FREE_TEXT_INTENT intent;
        KWB::Annotations::LINE_ENDING_STYLE ending;
    };
    const Case cases[] = {
        // /RD [2 3 4 5]: left 4 and top 2 inward, width less 4 + 5, height less 2 + 3.
        {0, QRectF(52, -347, 144, 92), {{20, -380}, {60, -380}, {80, -340}}, KWB::Annotations::FreeTextCallout,
         KWB::Annotations::OpenArrow},
        // No /RD: no inset (the library's -1 is no inset).
        {1, QRectF(220, -300, 160, 50), {{210, -200}, {230, -260}}, KWB::Annotations::FreeTextTypeWriter,
         KWB::Annotations::None},
        // /RD wider than /Rect is refused: the rectangle itself; five numbers: no callout.
        {2, QRectF(50, -80, 50, 30), {}, KWB::Annotations::FreeTextTypeWriter, KWB::Annotations::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto model = Model(c.index);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->GetTextEditRect(), c.box);
        EXPECT_EQ(model->GetCalloutCoordinates(), c.callout);
        EXPECT_EQ(model->GetIntent(), c.intent);
        EXPECT_EQ(model->GetCalloutEndingStyle(), c.ending);
        // Without an appearance: no colours, no text lines, solid width-1 border.
        EXPECT_EQ(model->GetInteriorColor(), QColor(Qt::transparent));
        EXPECT_FALSE(model->GetTextColor().isValid());
        EXPECT_TRUE(model->GetTextFromAppStream().isEmpty());
        EXPECT_EQ(model->GetDashPattern().dashes, (QVector<double>{1, 0}));
        EXPECT_EQ(model->GetLineWidth(), 1.0);
    }
    // The lines shown without an appearance: the contents laid out at the
    // box's top-left, CR breaking the line.
    const FreeTextLines lines = Model(0)->GetVisibleTextLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].first, QStringLiteral("Hello"));
    EXPECT_EQ(lines[1].first, QStringLiteral("World"));
    EXPECT_NEAR(lines[0].second.x(), 52, 1e-9);
    EXPECT_GT(lines[0].second.y(), -347 + 6);
    EXPECT_LT(lines[0].second.y(), -347 + 16);
    EXPECT_EQ(lines[1].second.x(), 0);
    EXPECT_GT(lines[1].second.y(), 10);
}

TEST_F(FreeTextTest, SetterTableAndAppearanceOfOurOwn)
{
    auto model = Model(1);
    ASSERT_TRUE(model);
    QSignalSpy callout(model.get(), &FreeTextAnnotation::CalloutCoordinatesChanged);
    QSignalSpy dash(model.get(), &FreeTextAnnotation::DashPatternChanged);
    QSignalSpy width(model.get(), &FreeTextAnnotation::LineWidthChanged);
    QSignalSpy appearance(model.get(), &FreeTextAnnotation::AppearanceStreamChanged);

    // Callouts: within 1e-12 is no change; three points; one point; none.
    model->SetCalloutCoordinates({{210, -200 + 1e-13}, {230, -260}}, false);
    EXPECT_EQ(callout.count(), 0);
    const QVector<QPointF> three = {{200, -200}, {210, -230}, {220, -275}};
    model->SetCalloutCoordinates(three, false);
    EXPECT_EQ(model->GetCalloutCoordinates(), three);
    // A first point with negative x is not stored by the library.
    model->SetCalloutCoordinates({{-5, -210}, {1, -2}}, false);
    EXPECT_TRUE(model->GetCalloutCoordinates().isEmpty());
    // Four points remove the callout.
    model->SetCalloutCoordinates({{1, -1}, {2, -2}, {3, -3}, {4, -4}}, false);
    EXPECT_TRUE(model->GetCalloutCoordinates().isEmpty());
    model->SetCalloutCoordinates(three, false);
    EXPECT_EQ(callout.count(), 4);

    // Dash patterns: {1, 0} solid, anything else dashed; phases are not stored.
    model->SetDashPattern({{3, 2}, 0}, false);
    EXPECT_EQ(model->GetDashPattern().dashes, (QVector<double>{3, 2}));
    model->SetDashPattern({{1, 0}, 0}, false);
    EXPECT_EQ(model->GetDashPattern().dashes, (QVector<double>{1, 0}));
    EXPECT_EQ(dash.count(), 2);
    // Width: forced with a new value still writes; same value forced only announces.
    model->SetLineWidth(2.5, true);
    EXPECT_EQ(model->GetLineWidth(), 2.5);
    model->SetLineWidth(2.5, false);
    model->SetLineWidth(2.5, true);
    EXPECT_EQ(width.count(), 2);
    model->SetCalloutEndingStyle(KWB::Annotations::ClosedArrow, false);
    EXPECT_EQ(model->GetCalloutEndingStyle(), KWB::Annotations::ClosedArrow);
    // /Rect grown to hold the callout, the box inside it.
    model->SetBoundingRect(QRectF(190, -310, 195, 115), false);
    model->SetTextEditRect(QRectF(225, -295, 150, 40), false);
    EXPECT_EQ(model->GetTextEditRect(), QRectF(225, -295, 150, 40));

    // Our own appearance: three lines, red line, yellow fill, blue text,
    // of the contents as the user typed them.
    model->SetAnnotationContent(QStringLiteral("alpha\nbeta\ngamma"), false);
    const QPointF tip = model->GetCalloutCoordinates()[0];
    const QPointF knee = model->GetCalloutCoordinates()[1];
    const QPainterPath ending = KWB::Annotation_Utils::CalculateLineEndingPath(
        QLineF(tip, knee), KWB::Annotations::ClosedArrow, 2.5, 9);
    FreeTextLines lines = FreeTextAnnotation::LayoutText(QStringLiteral("alpha\nbeta\ngamma"), QPointF(225, -295));
    model->SaveAppearanceStream(Qt::red, Qt::yellow, Qt::blue, ending, lines);
    EXPECT_EQ(appearance.count(), 1);
    EXPECT_EQ(model->GetLineColor(), QColor(Qt::red));
    EXPECT_EQ(model->GetInteriorColor(), QColor(Qt::yellow));
    EXPECT_EQ(model->GetTextColor(), QColor(Qt::blue));
    const FreeTextLines read = model->GetTextFromAppStream();
    ASSERT_EQ(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i].first, lines[i].first);
        EXPECT_NEAR(read[i].second.x(), lines[i].second.x(), 1e-6);
        EXPECT_NEAR(read[i].second.y(), lines[i].second.y(), 1e-6);
    }
    EXPECT_FALSE(model->GetCalloutEndingPath().isEmpty());

    // Moving by (0, 0) only announces; by (10, 0) moves everything.
    QSignalSpy rect(model.get(), &KWB::Annotation::AnnotationCoordinatesChanged);
    const QRectF before = model->GetBoundingRect();
    model->MoveAnnotation(QPointF(0, 0));
    EXPECT_EQ(rect.count(), 1);
    EXPECT_EQ(model->GetBoundingRect(), before);
    model->MoveAnnotation(QPointF(10, 0));
    EXPECT_EQ(model->GetBoundingRect(), before.translated(10, 0));
    EXPECT_EQ(model->GetCalloutCoordinates()[0], tip + QPointF(10, 0));
    const FreeTextLines moved = model->GetTextFromAppStream();
    ASSERT_EQ(moved.size(), 3);
    EXPECT_NEAR(moved[0].second.x(), lines[0].second.x() + 10, 1e-6);
    EXPECT_NEAR(moved[1].second.y(), lines[1].second.y(), 1e-6);
    EXPECT_NEAR(moved[2].second.y(), lines[2].second.y(), 1e-6);

    const SavedAnnots saved = m_cv.Save(m_dir);
    ASSERT_EQ(saved.annots.size(), 3);
    const QJsonObject ft = saved.annots[1];
    EXPECT_NEAR(Num(ft, "/CL", 0), 210, 0.01);
    EXPECT_EQ(ft.value(QStringLiteral("/CL")).toArray().size(), 6);
    EXPECT_EQ(ft.value(QStringLiteral("/LE")).toString(), QStringLiteral("/ClosedArrow"));
    EXPECT_NEAR(Num(ft, "/Rect", 0), 200, 0.01);
    const QString target = m_dir.filePath(QStringLiteral("saved1.pdf"));
    const QString text = PdfToText(target);
    EXPECT_LT(text.indexOf(QStringLiteral("alpha")), text.indexOf(QStringLiteral("beta")));
    EXPECT_LT(text.indexOf(QStringLiteral("beta")), text.indexOf(QStringLiteral("gamma")));
    EXPECT_GE(text.indexOf(QStringLiteral("alpha")), 0);
    // The render: yellow fill inside the box (gray ~ 226 on a 230 page is
    // not dark; the red border and the blue text are), the callout's tip.
    const QImage image = Render(target, m_dir.filePath(QStringLiteral("render")));
    ASSERT_FALSE(image.isNull());
    const QRectF pdfRect(QPointF(Num(ft, "/Rect", 0), Num(ft, "/Rect", 1)),
                         QPointF(Num(ft, "/Rect", 2), Num(ft, "/Rect", 3)));
    EXPECT_GT(DarkIn(image, pdfRect, 160), 50);
    EXPECT_GT(DarkIn(image, QRectF(tip.x() + 10 - 4, -tip.y() - 4, 8, 8), 160), 3);
}

TEST_F(FreeTextTest, MovedAnotherProducersFreeTextKeepsItsText)
{
    FreeTextAnnotationViewItem* item = Item(0);
    ASSERT_TRUE(item);
    Select(item);
    // Drag the whole annotation by the callout's middle, 30 to the right.
    const QVector<QPointF> callout = item->GetFreeTextAnnotation()->GetCalloutCoordinates();
    const QPointF from = Scene(item, (callout[0] + callout[1]) / 2);
    const QPointF step = Scene(item, (callout[0] + callout[1]) / 2 + QPointF(30, 0)) - from;
    m_cv.Drag(from, from + step);
    ASSERT_EQ(Stack()->Count(), 1);
    auto model = item->GetFreeTextAnnotation();
    EXPECT_NEAR(model->GetBoundingRect().x(), 80, 0.5);
    EXPECT_NEAR(model->GetCalloutCoordinates()[0].x(), 50, 0.5);
    EXPECT_EQ(model->GetTextFromAppStream().size(), 2);
    Stack()->Undo();
    EXPECT_EQ(model->GetTextFromAppStream().size(), 0);
    EXPECT_NEAR(model->GetBoundingRect().x(), 50, 0.01);
    Stack()->Redo();
    EXPECT_NEAR(model->GetBoundingRect().x(), 80, 0.5);
    EXPECT_EQ(model->GetTextFromAppStream().size(), 2);

    const SavedAnnots saved = m_cv.Save(m_dir);
    const QJsonObject ft = saved.annots[0];
    EXPECT_NEAR(Num(ft, "/Rect", 0), 80, 0.5);
    EXPECT_NEAR(Num(ft, "/CL", 4), 110, 0.5);
    EXPECT_EQ(QpdfText(ft, "/PrivKey"), QStringLiteral("keep me"));
    EXPECT_TRUE(ft.contains(QStringLiteral("/AP"))) << ft.keys().join(QLatin1Char(' ')).toStdString();
    const QString target = m_dir.filePath(QStringLiteral("saved1.pdf"));
    const QString text = PdfToText(target);
    EXPECT_GE(text.indexOf(QStringLiteral("Hello")), 0) << text.toStdString();
    EXPECT_GT(text.indexOf(QStringLiteral("World")), text.indexOf(QStringLiteral("Hello")));
    // mutool draws our appearance too: the text lies in the moved box.
    if (HasProgram("mutool")) {
        const QString png = m_dir.filePath(QStringLiteral("mu.png"));
        ASSERT_TRUE(RunProgram(QStringLiteral("mutool"),
                               {QStringLiteral("draw"), QStringLiteral("-r"), QStringLiteral("72"),
                                QStringLiteral("-c"), QStringLiteral("gray"), QStringLiteral("-o"), png, target}));
        const QImage mu = QImage(png).convertToFormat(QImage::Format_Grayscale8);
        EXPECT_GT(DarkIn(mu, QRectF(84, 300, 100, 48)), 20);
        EXPECT_EQ(DarkIn(mu, QRectF(54, 300, 20, 40)), 0);
    }
}

TEST_F(FreeTextTest, TipDragAndBoxResizeAreOneCommandEach)
{
    FreeTextAnnotationViewItem* item = Item(0);
    ASSERT_TRUE(item);
    auto model = item->GetFreeTextAnnotation();
    Select(item);
    // The tip, 20 down; a drag of exactly 1 unit is none.
    const QPointF tip = Scene(item, QPointF(20, -380));
    const QPointF unit = Scene(item, QPointF(21, -380)) - tip;
    m_cv.Drag(tip, tip + unit, 1);
    EXPECT_EQ(Stack()->Count(), 0);
    m_cv.Drag(tip, Scene(item, QPointF(20, -360)));
    ASSERT_EQ(Stack()->Count(), 1);
    EXPECT_NEAR(model->GetCalloutCoordinates()[0].y(), -360, 1.0);
    EXPECT_NEAR(model->GetCalloutCoordinates()[2].y(), -340, 0.01);

    // The box's right edge 40 to the right: the box grows, the callout's end
    // stays at the middle of the side the knee faces (top).
    const QRectF box = model->GetTextEditRect();
    const double lw = model->GetLineWidth();
    const QPointF right = Scene(item, QPointF(box.right() + lw, box.center().y()));
    m_cv.Drag(right, right + (Scene(item, QPointF(box.right() + lw + 40, 0)) - Scene(item, QPointF(box.right() + lw, 0))));
    ASSERT_EQ(Stack()->Count(), 2);
    EXPECT_NEAR(model->GetTextEditRect().width(), box.width() + 40, 1.0);
    EXPECT_NEAR(model->GetTextEditRect().x(), box.x(), 0.01);
    const QRectF grown = model->GetTextEditRect();
    EXPECT_NEAR(model->GetCalloutCoordinates()[2].x(), grown.center().x(), 0.5);
    EXPECT_NEAR(model->GetCalloutCoordinates()[2].y(), grown.top(), 0.5);
    // The left edge dragged far right stops 5 units of the page item before
    // the right edge.
    const QPointF left = Scene(item, QPointF(grown.left() - lw, grown.center().y()));
    m_cv.Drag(left, Scene(item, QPointF(grown.right() + 50, grown.center().y())));
    ASSERT_EQ(Stack()->Count(), 3);
    EXPECT_NEAR(model->GetTextEditRect().width(), item->MapToUserSpace(QRectF(0, 0, 5, 5)).width(), 1e-6);

    Stack()->Undo();
    EXPECT_EQ(model->GetTextEditRect(), grown);
    Stack()->Undo();
    EXPECT_EQ(model->GetTextEditRect(), box);
    Stack()->Redo();
    EXPECT_EQ(model->GetTextEditRect(), grown);
    const SavedAnnots saved = m_cv.Save(m_dir);
    const QJsonObject ft = saved.annots[0];
    EXPECT_NEAR(Num(ft, "/CL", 1), 360, 1.0);
    EXPECT_NEAR(Num(ft, "/CL", 4), grown.center().x(), 0.5);
    EXPECT_NEAR(Num(ft, "/Rect", 2) - Num(ft, "/RD", 2), grown.right(), 0.6);
    EXPECT_GE(PdfToText(m_dir.filePath(QStringLiteral("saved1.pdf"))).indexOf(QStringLiteral("World")), 0);
}

TEST_F(FreeTextTest, KneeDragStopsAtThePageEdge)
{
    FreeTextAnnotationViewItem* item = Item(0);
    ASSERT_TRUE(item);
    auto model = item->GetFreeTextAnnotation();
    Select(item);
    const QPointF knee = Scene(item, QPointF(60, -380));
    // Exactly 1 unit is a click, 1.5 a drag.
    m_cv.Drag(knee, Scene(item, QPointF(61, -380)), 1);
    EXPECT_EQ(Stack()->Count(), 0);
    // Up past the page's top edge (y -400): the knee stops near the edge,
    // the tip and the end stay.
    m_cv.Drag(knee, Scene(item, QPointF(70, -430)), 12);
    ASSERT_EQ(Stack()->Count(), 1);
    const QVector<QPointF> callout = model->GetCalloutCoordinates();
    ASSERT_EQ(callout.size(), 3);
    EXPECT_EQ(callout[0], QPointF(20, -380));
    EXPECT_EQ(callout[2], QPointF(80, -340));
    EXPECT_GE(callout[1].y(), -401.0);
    EXPECT_LT(callout[1].y(), -390.0);
    // The knee drag keeps the stored side; /Rect grew to hold the knee.
    EXPECT_LE(model->GetBoundingRect().top(), callout[1].y());
    const SavedAnnots saved = m_cv.Save(m_dir);
    EXPECT_NEAR(Num(saved.annots[0], "/CL", 3), -callout[1].y(), 0.01);
}

TEST_F(FreeTextTest, TypingInPlaceIsOneContentCommand)
{
    FreeTextAnnotationViewItem* item = Item(1);
    ASSERT_TRUE(item);
    auto model = item->GetFreeTextAnnotation();
    Select(item);
    const QPointF inside = Scene(item, model->GetTextEditRect().center());
    m_cv.DoubleClick(inside);
    KWB::TextEditWidget* edit = item->GetEditArea()->GetTextEdit();
    ASSERT_TRUE(edit->HasInputFocus());
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" more"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("next line"));
    // A click elsewhere takes the focus from the editor, which ends the
    // editing (the offscreen window never holds the focus itself).
    m_cv.Click(Scene(item, QPointF(75, -65)));
    if (edit->HasInputFocus()) {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    QApplication::processEvents();
    EXPECT_FALSE(edit->HasInputFocus());
    ASSERT_EQ(Stack()->Count(), 1);
    EXPECT_EQ(model->GetAnnotationContent(), QStringLiteral("Two more\nnext line"));
    const FreeTextLines lines = model->GetTextFromAppStream();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].first, QStringLiteral("next line"));
    Stack()->Undo();
    EXPECT_EQ(model->GetAnnotationContent(), QStringLiteral("Two"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Two"));
    Stack()->Redo();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Two more\nnext line"));
    const SavedAnnots saved = m_cv.Save(m_dir);
    EXPECT_EQ(QpdfText(saved.annots[1], "/Contents"), QStringLiteral("Two more\nnext line"));
    const QString text = PdfToText(m_dir.filePath(QStringLiteral("saved1.pdf")));
    EXPECT_GT(text.indexOf(QStringLiteral("next line")), text.indexOf(QStringLiteral("Two more")));
}

// Answers the properties dialog once it is up (before the fixture's
// error-box timer closes it).
void Answer(std::function<void(FreeTextOptionsDialog*)> work)
{
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<FreeTextOptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            Answer(work);
            return;
        }
        work(dialog);
    });
}

TEST_F(FreeTextTest, PropertiesDialogPreviewsCancelsAndWrites)
{
    FreeTextAnnotationViewItem* item = Item(0);
    ASSERT_TRUE(item);
    auto model = item->GetFreeTextAnnotation();
    // A first move gives the annotation our appearance (colours to read).
    model->SaveAppearanceStream(Qt::black, Qt::transparent, Qt::black, QPainterPath(),
                                model->GetVisibleTextLines());
    item->GetAppStreamData();
    const QRectF border = item->GetBorderRect();

    // Cancel after previewing a new ending and thickness: the item is back.
    bool previewed = false;
    Answer([&](FreeTextOptionsDialog* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("m_calloutLineEndComboBox"))->setCurrentIndex(1);
        dialog->findChild<QSpinBox*>(QStringLiteral("m_lineThicknesSpinBox"))->setValue(6);
        previewed = item->GetLineEndingStyle() == KWB::Annotations::Circle && item->GetPenThickness() == 6;
        dialog->grab().save(m_dir.filePath(QStringLiteral("dialog.png")));
        dialog->reject();
    });
    item->ShowPropertiesDialog();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(item->GetLineEndingStyle(), KWB::Annotations::OpenArrow);
    EXPECT_EQ(item->GetPenThickness(), 1.0);
    EXPECT_EQ(item->GetBorderRect(), border);
    EXPECT_EQ(Stack()->Count(), 0);

    // OK without a change: one step that writes nothing new.
    Answer([](FreeTextOptionsDialog* dialog) { dialog->accept(); });
    item->ShowPropertiesDialog();
    EXPECT_EQ(Stack()->Count(), 1);
    EXPECT_EQ(model->GetCalloutEndingStyle(), KWB::Annotations::OpenArrow);
    EXPECT_EQ(model->GetLineColor(), QColor(Qt::black));

    // OK with a new line colour (through the colour pick dialog) and the
    // ending Square: the appearance is regenerated with them.
    Answer([&](FreeTextOptionsDialog* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("m_calloutLineEndComboBox"))->setCurrentIndex(0);
        QTimer::singleShot(0, [] {
            if (auto* colour = qobject_cast<BasicColorPickDialog*>(QApplication::activeModalWidget())) {
                colour->SetCurrentColor(QColor(Qt::red));
                colour->accept();
            }
        });
        dialog->findChild<QPushButton*>(QStringLiteral("m_lineColorButton"))->click();
        dialog->accept();
    });
    item->ShowPropertiesDialog();
    EXPECT_EQ(Stack()->Count(), 2);
    EXPECT_EQ(model->GetCalloutEndingStyle(), KWB::Annotations::Square);
    EXPECT_EQ(model->GetLineColor(), QColor(Qt::red));
    // The fixture's error-box watcher saw the properties dialog behind the
    // colour dialog; nothing else came up.
    for (const QString& seen : m_cv.TakeErrors())
        EXPECT_TRUE(seen.startsWith(QStringLiteral("Title:"))) << seen.toStdString();
    const QColor line = model->GetLineColor();
    Stack()->Undo();
    EXPECT_EQ(model->GetCalloutEndingStyle(), KWB::Annotations::OpenArrow);
    EXPECT_EQ(item->GetLineColor().rgb(), QColor(Qt::black).rgb());
    Stack()->Redo();
    EXPECT_EQ(model->GetLineColor(), line);
    const SavedAnnots saved = m_cv.Save(m_dir);
    EXPECT_EQ(saved.annots[0].value(QStringLiteral("/LE")).toString(), QStringLiteral("/Square"));
    if (saved.annots[0].contains(QStringLiteral("/CA"))) {
        EXPECT_EQ(saved.annots[0].value(QStringLiteral("/CA")).toDouble(), 1.0);
    }
}

// Paints an item and its visible children as the scene would, without the
// page behind them, into a white picture of the scene rectangle.
void PaintTree(QPainter& painter, QGraphicsItem* item, const QTransform& toImage)
{
    if (!item->isVisible())
        return;
    painter.save();
    painter.setTransform(item->sceneTransform() * toImage);
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    item->paint(&painter, &option, nullptr);
    painter.restore();
    for (QGraphicsItem* child : item->childItems())
        PaintTree(painter, child, toImage);
}

QImage Picture(QGraphicsItem* item, const QRectF& sceneRect)
{
    QImage image(sceneRect.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintTree(painter, item, QTransform::fromTranslate(-sceneRect.x(), -sceneRect.y()));
    return image;
}

TEST_F(FreeTextTest, GoldenPictures)
{
    GoldenFont font;
    // The pictures are drawn at 100 % whatever zoom the view opened with.
    m_cv.View()->SetZoomDouble(1.0);
    QTest::qWait(100);
    FreeTextAnnotationViewItem* item = Item(1);
    ASSERT_TRUE(item);
    auto model = item->GetFreeTextAnnotation();
    model->SaveAppearanceStream(Qt::darkRed, Qt::yellow, Qt::blue, QPainterPath(), model->GetVisibleTextLines());
    item->SetPenThickness(2);
    const QRectF area = item->mapToScene(item->boundingRect()).boundingRect().toAlignedRect().adjusted(-15, -15, 15, 15);
    // Each ending, side by side.
    QImage strip(int(area.width()) * 5, int(area.height()) * 2, QImage::Format_RGB32);
    {
        QPainter painter(&strip);
        for (int style = 0; style < 10; ++style) {
            item->SetLineEndingStyle(KWB::Annotations::LINE_ENDING_STYLE(style));
            painter.drawImage(int(area.width()) * (style % 5), int(area.height()) * (style / 5),
                              Picture(item, area));
        }
    }
    ExpectGolden(strip, QStringLiteral("freetext-endings"));
    item->SetLineEndingStyle(KWB::Annotations::ClosedArrow);

    // Selected: the callout's handles and the box's eight.
    Select(item);
    ExpectGolden(Picture(item, area), QStringLiteral("freetext-selected"));

    // Both previews mid-drag: the tip moved, the box's preview widened.
    KWB::FreeTextAnnotationViewItemPrediction* preview = item->GetPrediction();
    preview->setVisible(true);
    preview->SetCalloutLineVisible(true);
    preview->SetEditRectVisible(true);
    preview->TranslatePointLocaly(0, QPointF(-15, 10));
    auto* boxPreview = item->GetEditArea()->GetPrediction();
    boxPreview->setVisible(true);
    boxPreview->SetBoundingRect(item->GetEditArea()->GetBorderRect().adjusted(0, 0, -30, 10));
    ExpectGolden(Picture(item, area.adjusted(-20, -20, 20, 20)), QStringLiteral("freetext-previews"));
    preview->setVisible(false);
    boxPreview->setVisible(false);

    // The dialog, filled from the item.
    FreeTextOptionsDialog dialog;
    dialog.SetLineColor(Qt::darkRed);
    dialog.SetFillColor(Qt::yellow);
    dialog.SetTextColor(Qt::blue);
    dialog.SetThickness(2);
    dialog.SetOpacity(0.75);
    dialog.SetLineDashPattern({{3, 2}, 0});
    dialog.SetCalloutLineEnding(KWB::Annotations::ClosedArrow);
    dialog.SetTitle(QStringLiteral("Alice"));
    dialog.SetSubject(QStringLiteral("Callout"));
    // Grabbed unshown: the fixture closes every dialog that comes up.
    dialog.adjustSize();
    EXPECT_EQ(dialog.maximumSize(), QSize(458, 297));
    ExpectGolden(dialog.grab().toImage(), QStringLiteral("freetext-dialog"));
}

TEST_F(FreeTextTest, BoxMoveTakesTheTwoPointCalloutsEndAlong)
{
    // "Two": the callout's end (230, -260) lies inside the box, so no side
    // is known yet; the box moved 60 down leaves it above the box, and the
    // end follows to the middle of the top side.
    FreeTextAnnotationViewItem* item = Item(1);
    ASSERT_TRUE(item);
    auto model = item->GetFreeTextAnnotation();
    Select(item);
    EXPECT_EQ(item->GetCalloutSide(), 0);
    const QRectF box = model->GetTextEditRect();
    const QPointF from = Scene(item, box.center());
    m_cv.Drag(from, Scene(item, box.center() + QPointF(0, 60)));
    ASSERT_EQ(Stack()->Count(), 1);
    const QRectF moved = model->GetTextEditRect();
    EXPECT_NEAR(moved.top(), box.top() + 60, 1.0);
    EXPECT_EQ(moved.size(), box.size());
    EXPECT_EQ(item->GetCalloutSide(), int(FreeTextAnnotationViewItem::SideTop));
    const QVector<QPointF> callout = model->GetCalloutCoordinates();
    ASSERT_EQ(callout.size(), 2);
    EXPECT_EQ(callout[0], QPointF(210, -200));
    EXPECT_NEAR(callout[1].x(), moved.center().x(), 1e-6);
    EXPECT_NEAR(callout[1].y(), moved.top(), 1e-6);
    // The text moved with the box.
    const FreeTextLines lines = model->GetTextFromAppStream();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].first, QStringLiteral("Two"));
    EXPECT_GT(lines[0].second.y(), moved.top());
    EXPECT_LT(lines[0].second.y(), moved.top() + 16);
    Stack()->Undo();
    EXPECT_EQ(model->GetTextEditRect(), box);
    EXPECT_EQ(model->GetCalloutCoordinates()[1], QPointF(230, -260));
    Stack()->Redo();
    const SavedAnnots saved = m_cv.Save(m_dir);
    EXPECT_NEAR(Num(saved.annots[1], "/CL", 3), -moved.top(), 0.01);
    EXPECT_EQ(saved.annots[1].value(QStringLiteral("/CL")).toArray().size(), 4);
    EXPECT_GE(PdfToText(m_dir.filePath(QStringLiteral("saved1.pdf"))).indexOf(QStringLiteral("Two")), 0);
}

TEST_F(FreeTextTest, AnotherProducersFreeTextGivenANewColourKeepsItsText)
{
    FreeTextAnnotationViewItem* item = Item(1);
    ASSERT_TRUE(item);
    auto model = item->GetFreeTextAnnotation();
    Answer([](FreeTextOptionsDialog* dialog) {
        QTimer::singleShot(0, [] {
            if (auto* colour = qobject_cast<BasicColorPickDialog*>(QApplication::activeModalWidget())) {
                colour->SetCurrentColor(QColor(Qt::red));
                colour->accept();
            }
        });
        dialog->findChild<QPushButton*>(QStringLiteral("m_lineColorButton"))->click();
        dialog->accept();
    });
    item->ShowPropertiesDialog();
    m_cv.TakeErrors(); // the properties dialog, seen behind the colour dialog
    ASSERT_EQ(Stack()->Count(), 1);
    EXPECT_EQ(model->GetLineColor(), QColor(Qt::red));
    ASSERT_EQ(model->GetTextFromAppStream().size(), 1);
    const SavedAnnots saved = m_cv.Save(m_dir);
    EXPECT_TRUE(saved.annots[1].contains(QStringLiteral("/AP")));
    const QString target = m_dir.filePath(QStringLiteral("saved1.pdf"));
    EXPECT_GE(PdfToText(target).indexOf(QStringLiteral("Two")), 0);
    const QImage image = Render(target, m_dir.filePath(QStringLiteral("colour")));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(DarkIn(image, QRectF(220, 250, 160, 50), 160), 20);
}

// Every callout ending chosen in the properties dialog, as the saved file
// draws it (pdftoppm): the dark pixels the ending adds around the tip,
// against the same callout saved without an ending, lie on the ending our
// item paints (the same outline at the tip in the page's space), and they
// cover that outline.
TEST_F(FreeTextTest, SavedEndingsLieWhereTheItemPaintsThem)
{
    FreeTextAnnotationViewItem* item = Item(0);
    ASSERT_TRUE(item);
    auto model = item->GetFreeTextAnnotation();
    model->SetLineWidth(2, false);
    // Ghostscript's /Rect leaves the callout out: grown to hold it, the box
    // kept.
    const QRectF box = model->GetTextEditRect();
    model->SetBoundingRect(QRectF(5, -395, 200, 150), false);
    model->SetTextEditRect(box, false);
    model->SaveAppearanceStream(Qt::black, Qt::white, Qt::black, QPainterPath(), model->GetVisibleTextLines());
    item->GetAppStreamData();
    const QVector<QPointF> callout = model->GetCalloutCoordinates();
    ASSERT_EQ(callout.size(), 3); // the appearance draws a callout of three points
    const QPointF tip = callout[0];
    ASSERT_EQ(tip, QPointF(20, -380));
    // Pixel (x, y) of the 400-unit page at 72 dpi is the model point
    // (x + 0.5, y + 0.5 - 400); the tip's neighbourhood in pixels.
    const QRect near(int(tip.x()) - 16, int(400 + tip.y()) - 16, 32, 32);
    auto modelPoint = [](int x, int y) { return QPointF(x + 0.5, y + 0.5 - 400); };
    auto dark = [](const QImage& image, int x, int y) {
        return image.valid(x, y) && qGray(image.pixel(x, y)) < 100;
    };

    QImage plain;
    int saves = 0;
    // Without an ending first: the reference.
    for (const int style : {5, 0, 1, 2, 3, 4, 6, 7, 8, 9}) {
        SCOPED_TRACE(style);
        Answer([style](FreeTextOptionsDialog* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("m_calloutLineEndComboBox"))->setCurrentIndex(style);
            dialog->accept();
        });
        item->ShowPropertiesDialog();
        ASSERT_EQ(model->GetCalloutEndingStyle(), KWB::Annotations::LINE_ENDING_STYLE(style));
        m_cv.Save(m_dir);
        const QString target = m_dir.filePath(QStringLiteral("saved%1.pdf").arg(++saves));
        const QImage image = Render(target, m_dir.filePath(QStringLiteral("ending%1").arg(style)));
        ASSERT_FALSE(image.isNull());
        if (style == KWB::Annotations::None) {
            plain = image;
            continue;
        }
        ASSERT_FALSE(plain.isNull());
        const QPainterPath ending = KWB::Annotation_Utils::CalculateLineEndingPath(
            QLineF(tip, callout[1]), KWB::Annotations::LINE_ENDING_STYLE(style), 2, 9);
        ASSERT_FALSE(ending.isEmpty());
        // Where the ending may draw: its outline widened by the pen and a
        // pixel of rounding either side, and its inside.
        QPainterPathStroker stroker;
        stroker.setWidth(2 + 3);
        const QPainterPath allowed = stroker.createStroke(ending).united(ending);
        int added = 0, astray = 0;
        for (int y = near.top(); y <= near.bottom(); ++y)
            for (int x = near.left(); x <= near.right(); ++x)
                if (dark(image, x, y) && !dark(plain, x, y)) {
                    ++added;
                    if (!allowed.contains(modelPoint(x, y)))
                        ++astray;
                }
        EXPECT_GE(added, 4);
        EXPECT_EQ(astray, 0);
        // The outline is drawn: a dark pixel within one pixel of at least 40
        // of 50 points along it (antialiased slants fade below the bound).
        int covered = 0;
        for (int i = 0; i < 50; ++i) {
            const QPointF at = ending.pointAtPercent(i / 49.0);
            const int x = int(std::floor(at.x())), y = int(std::floor(at.y() + 400));
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = dark(image, x + dx, y + dy);
            covered += found ? 1 : 0;
        }
        EXPECT_GE(covered, 40);
    }
}

TEST_F(FreeTextTest, HostileEntriesStayHarmless)
{
    // /CL of five numbers reads as no callout; the item shows the box only.
    FreeTextAnnotationViewItem* wide = Item(2);
    ASSERT_TRUE(wide);
    EXPECT_TRUE(wide->GetCalloutLine().isEmpty());
    wide->GetFreeTextAnnotation()->SetCalloutCoordinates({{10, -10}, {20, -20}}, false);
    EXPECT_TRUE(wide->GetCalloutLine().isEmpty());
    // Contents of 10,000 lines regenerate into an appearance.
    auto model = Model(1);
    QString many;
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("line %1\n").arg(i);
    model->SetAnnotationContent(many, false);
    model->SaveAppearanceStream(Qt::black, Qt::white, Qt::black, QPainterPath(),
                                FreeTextAnnotation::LayoutText(many, model->GetTextEditRect().topLeft()));
    EXPECT_EQ(model->GetTextFromAppStream().size(), 10001);
    m_cv.Save(m_dir);
}

TEST(FreeTextWidgetsTest, EditorClickAndInputMode)
{
    KWB::TextEditWidget edit;
    edit.resize(100, 60);
    QSignalSpy clicked(&edit, &KWB::TextEditWidget::Clicked);
    QSignalSpy lost(&edit, &KWB::TextEditWidget::LostInputFocus);
    struct Case {
        QPoint press, release;
        int clicks;
    };
    // Within 1 pixel is a click, (1, 1) away (1.41) is none.
    const Case cases[] = {{{10, 10}, {11, 10}, 1}, {{10, 10}, {11, 11}, 0}, {{20, 20}, {20, 20}, 1}};
    for (const Case& c : cases) {
        clicked.clear();
        QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, c.press);
        QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, c.release);
        EXPECT_EQ(clicked.count(), c.clicks) << c.release.x() << "," << c.release.y();
    }
    EXPECT_FALSE(edit.HasInputFocus());
    edit.SetInputFocus(true);
    EXPECT_TRUE(edit.HasInputFocus());
    edit.SetInputFocus(false);
    edit.SetInputFocus(false); // announced also when already off
    EXPECT_FALSE(edit.HasInputFocus());
    EXPECT_EQ(lost.count(), 2);
    // A document's text is plain text, even when it looks like HTML.
    QString html = QStringLiteral("<b>bold</b>");
    KWB::TextEditWidget shown(html);
    EXPECT_EQ(shown.toPlainText(), html);
}

TEST(FreeTextWidgetsTest, OptionsDialogFields)
{
    FreeTextOptionsDialog dialog;
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 7);
    QSignalSpy ending(&dialog, &FreeTextOptionsDialog::CalloutEndingChanged);
    // A pattern of another file becomes an eighth entry, once.
    const KWB::DashPattern other{{5, 1, 1, 1, 1}, 0};
    dialog.SetLineDashPattern(other);
    dialog.SetLineDashPattern(other);
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 8);
    EXPECT_EQ(dialog.GetDashPattern(), other);
    dialog.SetLineDashPattern({{4, 2, 16, 2}, 22});
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 8);
    // Opacity: 0.505 shows 50 and "50.5"; "0" and Return gives the minimum.
    dialog.SetOpacity(0.505);
    auto* slider = dialog.findChild<QSlider*>(QStringLiteral("m_opacitySlider"));
    auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("m_opacityLineEdit"));
    ASSERT_TRUE(slider && text);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(text->text(), QStringLiteral("50.5"));
    text->clear();
    QTest::keyClicks(text, QStringLiteral("0"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(slider->value(), 1);
    dialog.SetCalloutLineEnding(KWB::Annotations::Slash);
    EXPECT_EQ(dialog.GetCalloutLineEnding(), KWB::Annotations::Slash);
    dialog.findChild<QComboBox*>(QStringLiteral("m_calloutLineEndComboBox"))->setCurrentIndex(5);
    ASSERT_EQ(ending.count(), 2);
    EXPECT_EQ(ending.last().at(0).value<KWB::Annotations::LINE_ENDING_STYLE>(), KWB::Annotations::None);
    // Only what the user changed leaves the model's values.
    KWB::InDialogFreeTextAnnotationProperties model(Qt::red, Qt::blue, Qt::yellow, {{1, 0}, 0}, 0.333, 2.5,
                                                    KWB::Annotations::Circle, QStringLiteral("T"),
                                                    QStringLiteral("S"));
    dialog.ResetChanges();
    dialog.SetThickness(7);
    const KWB::InDialogFreeTextAnnotationProperties kept = dialog.ChangedValues(model);
    EXPECT_EQ(kept.lineWidth, 2.5);
    EXPECT_EQ(kept.calloutEndingStyle, KWB::Annotations::Circle);
    EXPECT_EQ(kept.dashPattern, model.dashPattern);
    dialog.findChild<QSpinBox*>(QStringLiteral("m_lineThicknesSpinBox"))->setValue(4);
    EXPECT_EQ(dialog.ChangedValues(model).lineWidth, 4.0);
}

class FreeTextHostileTest : public DocumentTest {};

TEST_F(FreeTextHostileTest, ATdWithoutTjLosesNoText)
{
    const QString fixture = TdWithoutTjPdf();
    if (fixture.isEmpty() || !HasProgram("pdftotext"))
        GTEST_SKIP() << "Ghostscript or pdftotext missing";
    QTemporaryDir dir;
    ControllerView cv;
    if (!cv.Open(fixture, dir))
        GTEST_SKIP() << "qpdf missing";
    ASSERT_TRUE(cv.WaitLoaded());
    std::shared_ptr<FreeTextAnnotation> model;
    for (KWB::AnnotationViewItem* item : cv.Controller()->GetAnnotationItemList())
        model = std::dynamic_pointer_cast<FreeTextAnnotation>(item->GetAnnotation());
    ASSERT_TRUE(model);
    // The appearance gives no lines (logged); the contents stand in.
    EXPECT_TRUE(model->GetTextFromAppStream().isEmpty());
    const FreeTextLines lines = model->GetVisibleTextLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].first, QStringLiteral("Kept text"));
    model->MoveAnnotation(QPointF(20, -10));
    EXPECT_EQ(model->GetTextFromAppStream().size(), 1);
    cv.Save(dir);
    EXPECT_GE(PdfToText(dir.filePath(QStringLiteral("saved1.pdf"))).indexOf(QStringLiteral("Kept text")), 0);
    EXPECT_TRUE(cv.TakeErrors().isEmpty());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
