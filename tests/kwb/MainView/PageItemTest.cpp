// The main page item over conversion page doubles: the mapping between item
// coordinates and user space, snapshot cut-outs, the conversion selection
// drawing, and the custom spreadsheet structure edits with their signals.

#include "kwb/MainView/ConversionDoubles.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/Conversion/CustomGraphicsPathItem.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <gtest/gtest.h>

#include "KWB/Views/GraphicsView.h"

#include <QDataStream>
#include <QDir>
#include <QSignalSpy>

namespace Corvanta {
namespace KWBTest {
namespace {

// `ppu` view pixels per page unit while it lives.
class ScopedPixelsPerUnit {
public:
    explicit ScopedPixelsPerUnit(double ppu) : m_saved(KWB::GetContentScaleFactor())
    {
        if (KWB::GetPhysicalDPI() <= 0)
            KWB::InitScaleValues();
        KWB::SetContentScaleFactor(72.0 * ppu / KWB::GetPhysicalDPI());
    }
    ~ScopedPixelsPerUnit() { KWB::SetContentScaleFactor(m_saved); }

private:
    double m_saved;
};

class MainPageItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc = new ConversionDocDouble({QSizeF(200, 300), QSizeF(200, 300)});
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        m_item = m_view->GetPageItem(1);
        ASSERT_NE(m_item, nullptr);
    }
    ScopedPixelsPerUnit m_ppu{2.0};
    ConversionDocDouble* m_doc;
    std::unique_ptr<KWB::MainDocView> m_view;
    KWB::MainDocViewPageItem* m_item = nullptr;
};

TEST_F(MainPageItemTest, MapsBetweenItemAndUserSpace)
{
    ASSERT_DOUBLE_EQ(m_item->GetPixelsPerUnitX(), 2.0);
    struct PointCase {
        QPointF item, user;
    };
    for (const PointCase& c : {PointCase{{0, 0}, {0, 0}}, PointCase{{10, 30}, {5, 15}}, PointCase{{-4, 7}, {-2, 3.5}}}) {
        EXPECT_EQ(m_item->MapToUserSpace(c.item), c.user);
        EXPECT_EQ(m_item->MapFromUserSpace(c.user), c.item);
    }
    EXPECT_EQ(m_item->MapToUserSpace(QRectF(10, 20, 30, 40)), QRectF(5, 10, 15, 20));
    EXPECT_EQ(m_item->MapFromUserSpace(QRectF(5, 10, 15, 20)), QRectF(10, 20, 30, 40));
    EXPECT_DOUBLE_EQ(m_item->MapToUserSpaceX(9), 4.5);
    EXPECT_DOUBLE_EQ(m_item->MapFromUserSpaceY(4.5), 9);
    const QTransform t = QTransform::fromTranslate(10, 20);
    EXPECT_EQ(m_item->MapToUserSpace(t).map(QPointF(0, 0)), QPointF(5, 10));
    EXPECT_EQ(m_item->MapFromUserSpace(t).map(QPointF(1, 1)), QPointF(22, 42));
    const QPolygonF polygon({QPointF(2, 4), QPointF(6, 8), QPointF(10, 0)});
    EXPECT_EQ(m_item->MapToUserSpace(polygon), QPolygonF({QPointF(1, 2), QPointF(3, 4), QPointF(5, 0)}));
    EXPECT_EQ(m_item->MapFromUserSpace(m_item->MapToUserSpace(polygon)), polygon);
    QPainterPath::Element element{4, 6, QPainterPath::LineToElement};
    const QPainterPath::Element mapped = m_item->MapToUserSpace(element);
    EXPECT_EQ(mapped.type, QPainterPath::LineToElement);
    EXPECT_EQ(QPointF(mapped), QPointF(2, 3));
}

// A path with a move, a line, a cubic segment, a quadratic one (a curve
// element and one data element followed by a line) and a trailing curve
// element with one data element, which is dropped. The path is read from
// a stream because Qt stores quadratic segments as cubic ones.
TEST_F(MainPageItemTest, MapsPathsElementByElement)
{
    struct E {
        int type;
        double x, y;
    };
    const QVector<E> elements = {{0, 0, 0}, {1, 20, 0}, {2, 20, 20}, {3, 40, 20}, {3, 40, 40},
                                 {2, 60, 40}, {3, 60, 60}, {1, 80, 60}, {2, 90, 90}, {3, 100, 100}};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(elements.size());
        for (const E& e : elements)
            out << qint32(e.type) << e.x << e.y;
        out << qint32(elements.size() - 1) << qint32(Qt::OddEvenFill);
    }
    QPainterPath path;
    QDataStream in(bytes);
    in >> path;
    ASSERT_EQ(path.elementCount(), elements.size());

    const QPainterPath user = m_item->MapToUserSpace(path);
    QPainterPath expected;
    expected.moveTo(0, 0);
    expected.lineTo(10, 0);
    expected.cubicTo(10, 10, 20, 10, 20, 20);
    expected.quadTo(30, 20, 30, 30);
    expected.lineTo(40, 30);
    ASSERT_EQ(user.elementCount(), expected.elementCount());
    for (int i = 0; i < expected.elementCount(); ++i) {
        EXPECT_EQ(user.elementAt(i).type, expected.elementAt(i).type) << i;
        EXPECT_EQ(QPointF(user.elementAt(i)), QPointF(expected.elementAt(i))) << i;
    }
    const QPainterPath back = m_item->MapFromUserSpace(expected);
    EXPECT_EQ(back.elementCount(), expected.elementCount());
    EXPECT_EQ(back.pointAtPercent(1.0), QPointF(80, 60));
}

TEST_F(MainPageItemTest, SnapshotCutOutsRoundOutwards)
{
    QImage image(400, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 7));
    m_item->renderState = KWB::BasicPageItem::RenderPending;
    m_item->currentJob = KWB::RenderJob();
    m_item->SetImage(image, m_item->GetPage(), KWB::RenderJob());
    ASSERT_EQ(m_item->GetImage().size(), image.size());
    struct Case {
        QRectF rect;
        QRect expected;
    };
    const Case cases[] = {
        {QRectF(0, 0, 10.4, 5), QRect(0, 0, 11, 5)},
        {QRectF(3.7, 2.2, 10, 10), QRect(3, 2, 11, 11)},
        {QRectF(390.5, 590, 20, 20), QRect(390, 590, 20, 20)}, // past the image: rounded down
    };
    for (const Case& c : cases) {
        const QImage cut = m_item->GetSnapshot(c.rect);
        EXPECT_EQ(cut.size(), c.expected.size()) << c.rect.x();
        EXPECT_EQ(cut.pixel(0, 0), image.pixel(c.expected.topLeft())) << c.rect.x();
    }
}

// The conversion selection drawing: tokens in user space, the selection
// rectangles of the document, the rectangle being dragged.
TEST_F(MainPageItemTest, ConversionSelectionDrawsWholeTokensInsideThePage)
{
    ConversionPageDouble* page = m_doc->Page(1);
    KWB::CustomGraphicsPathItem* shown = m_item->GetConversionSelectionItem();
    QSignalSpy changed(m_item, &KWB::MainDocViewPageItem::ConversionSelectionChanged);

    // Whole page selected, no tokens: nothing drawn.
    ASSERT_TRUE(m_doc->SelectWholePage(1));
    EXPECT_GE(changed.count(), 1) << "the document's change reaches the item through the view";
    changed.clear();
    m_item->OnPageConversionSelectionChanged();
    EXPECT_TRUE(shown->path().isEmpty());
    EXPECT_EQ(changed.count(), 1);

    // Tokens (user space), one reaching past the page's right edge.
    page->tokens = {QRectF(10, 10, 20, 10), QRectF(50, 10, 20, 10), QRectF(190, 100, 30, 10)};
    m_item->UpdateConversionTokens(page->tokens);
    m_item->OnPageConversionSelectionChanged();
    EXPECT_EQ(shown->path().boundingRect(), QRectF(20, 20, 380, 200 - 0)) << "all tokens, clipped to the page";
    EXPECT_EQ(shown->path().fillRule(), Qt::WindingFill);

    // Half a token under the dragged rectangle selects all of it.
    m_doc->DeselectAll();
    m_item->OnPageConversionSelectionChanged();
    EXPECT_TRUE(shown->path().isEmpty());
    m_item->SetInteractiveConversionSelection(QRectF(0, 0, 40, 40)); // item coordinates
    EXPECT_EQ(shown->path().boundingRect(), QRectF(20, 20, 40, 20));
    m_item->SetInteractiveConversionSelection(QRectF(370, 190, 100, 100));
    EXPECT_EQ(shown->path().boundingRect(), QRectF(380, 200, 20, 20)) << "never beyond the page";
    m_item->ClearInteractiveConversionSelection();
    EXPECT_TRUE(shown->path().isEmpty());

    // A selection rectangle of the document selects the tokens it touches.
    ASSERT_TRUE(m_doc->AddSelectionOnPage(1, QRectF(55, 12, 2, 2)));
    m_item->OnPageConversionSelectionChanged();
    EXPECT_EQ(shown->path().boundingRect(), QRectF(100, 20, 40, 20));

    QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/mainview"));
    // What the view shows: the token tinted, the page around it white.
    ShowWithViewport(*m_view, QSize(500, 700));
    m_item->renderState = KWB::BasicPageItem::RenderPending;
    m_item->currentJob = KWB::RenderJob();
    QImage white(m_item->GetRenderSize(), QImage::Format_RGB32);
    white.fill(Qt::white);
    m_item->SetImage(white, m_item->GetPage(), KWB::RenderJob());
    auto grabAt = [&](QPointF itemPoint) {
        const QPoint at = m_view->GetGraphicsView()->mapFromScene(m_item->mapToScene(itemPoint));
        const QImage grab = m_view->GetGraphicsView()->viewport()->grab().toImage();
        return grab.pixelColor(at);
    };
    const QColor tinted = grabAt(QPointF(120, 30));
    EXPECT_LT(tinted.red(), 200) << "the selected token is tinted";
    EXPECT_GT(tinted.blue(), tinted.red());
    EXPECT_EQ(grabAt(QPointF(180, 30)), QColor(Qt::white));
    m_view->GetGraphicsView()->viewport()->grab().save(
        QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/mainview/conversion-selection.png"));
    m_item->SetConversionSelectionVisible(false);
    EXPECT_FALSE(shown->IsSelectionVisible());
    EXPECT_EQ(grabAt(QPointF(120, 30)), QColor(Qt::white)) << "switched off";
}

// The structure edits: a section between 100 and 500 (top to bottom), the
// page's horizontal lines at 50, 150, 300 and 450 (50 lies outside).
class StructureTest : public MainPageItemTest {
protected:
    void SetUp() override
    {
        MainPageItemTest::SetUp();
        m_page = m_doc->Page(1);
        m_page->sections = {{100, 500, {}}};
        m_page->lines = {50, 150, 300, 450};
        m_cec = m_doc->GetCECDocConverter();
        m_cec->GetCECPageConverter(1)->SetNumberOfHorizontalLines(4);
    }
    quint64 Count() { return m_cec->GetCECPageConverter(1)->GetNumberOfHorizontalLines(); }
    ConversionPageDouble* m_page = nullptr;
    KWB::CECDocConverter* m_cec = nullptr;
};

TEST_F(StructureTest, HorizontalLinesOfASection)
{
    QSignalSpy deleted(m_item, &KWB::MainDocViewPageItem::CECLineDeleted);
    struct Case {
        const char* what;
        quint32 rotation;
        QList<int> lines;
        int top, bottom;
        quint64 index;
        int deletedPos; // 0: none
    };
    const Case cases[] = {
        {"second line of the section", 0, {50, 150, 300, 450}, 100, 500, 1, 300},
        {"turned by 180: top 500, bottom 100", 180, {50, 150, 300, 450}, 500, 100, 1, 300},
        {"turned by 90 counts like 0", 90, {50, 150, 300, 450}, 100, 500, 0, 150},
        {"an index past the section's lines", 0, {50, 150, 300, 450}, 100, 500, 3, 0},
        {"turned by 180 with the upright order", 180, {50, 150, 300, 450}, 100, 500, 0, 0},
    };
    for (const Case& c : cases) {
        m_page->vudRotation = c.rotation;
        m_page->lines = c.lines;
        m_page->sections = {{c.top, c.bottom, {}}};
        m_page->deletedLines.clear();
        m_cec->GetCECPageConverter(1)->SetNumberOfHorizontalLines(4);
        deleted.clear();
        KWB::Error error(KWB::ERR_UNKNOWN, "stale", 1);
        m_item->DeleteHorizontalLine(4, 0, c.index, true, &error);
        EXPECT_TRUE(error.IsEmpty()) << c.what;
        EXPECT_EQ(m_page->deletedLines, c.deletedPos ? QList<int>{c.deletedPos} : QList<int>{}) << c.what;
        EXPECT_EQ(deleted.count(), c.deletedPos ? 1 : 0) << c.what;
        EXPECT_EQ(Count(), c.deletedPos ? 3u : 4u) << c.what;
        if (c.deletedPos) {
            EXPECT_EQ(deleted.at(0).at(1).value<KWB::CEC::LineType>(), KWB::CEC::HorizontalLine);
            EXPECT_EQ(deleted.at(0).at(2).toULongLong(), c.index);
        }
    }
    // A section that does not exist ends the operation with the error.
    KWB::Error error;
    m_item->DeleteHorizontalLine(4, 7, 0, true, &error);
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(StructureTest, RowsColumnsBandsAndAdds)
{
    QSignalSpy rows(m_item, &KWB::MainDocViewPageItem::CECRowDeleted);
    QSignalSpy lineDeleted(m_item, &KWB::MainDocViewPageItem::CECLineDeleted);
    QSignalSpy columns(m_item, &KWB::MainDocViewPageItem::CECColumnDeleted);

    m_item->DeleteRow(4, 0, 0);
    EXPECT_EQ(m_page->deletedLines, QList<int>{150}) << "row 0: the first line of the section only";
    m_page->lines = {50, 150, 300, 450};
    m_page->deletedLines.clear();
    m_item->DeleteRow(4, 0, 2);
    EXPECT_EQ(m_page->deletedLines, (QList<int>{450, 300})) << "row 2: section lines 2, then 1";
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(lineDeleted.count(), 0) << "row deletions do not notify line by line";
    EXPECT_EQ(Count(), 4u);
    m_item->DeleteRow(0, 0, 1);
    EXPECT_EQ(rows.count(), 2) << "no lines: nothing at all";

    using C = KWB::CEC::ColumnType;
    m_page->sections = {{100, 500, {C::GeneralColumn, C::SkippedColumn, C::GeneralColumn, C::TextColumn}}};
    m_item->DeleteColumn(0, 0);
    EXPECT_TRUE(m_page->deletedVertical.isEmpty()) << "line 1 starts a skipped column";
    EXPECT_EQ(columns.count(), 1);
    m_item->DeleteColumn(0, 2);
    EXPECT_EQ(m_page->deletedVertical, (QList<int>{3, 2}));
    EXPECT_EQ(lineDeleted.count(), 2);

    QSignalSpy added(m_item, &KWB::MainDocViewPageItem::CECNewHorizontalLineAdded);
    KWB::Error error;
    EXPECT_GE(m_item->AddHorizontalLine(0, 250, &error), 0);
    EXPECT_EQ(Count(), 5u);
    EXPECT_EQ(added.count(), 1);
    EXPECT_GE(m_item->AddHorizontalLine(260, &error), 0);
    EXPECT_EQ(Count(), 6u);
    EXPECT_EQ(added.count(), 1) << "the page-wide add emits nothing";
    m_page->failAdds = true;
    EXPECT_LT(m_item->AddHorizontalLine(0, 270, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(Count(), 6u) << "a failed add keeps the count";
    EXPECT_EQ(added.count(), 1);
    QSignalSpy vertical(m_item, &KWB::MainDocViewPageItem::CECNewVerticalLineAdded);
    EXPECT_EQ(m_item->AddVerticalLine(0, 80, C::TextColumn, nullptr), 0u);
    EXPECT_EQ(vertical.count(), 0);
    m_page->failAdds = false;
    EXPECT_NE(m_item->AddVerticalLine(0, 80, C::TextColumn, nullptr), 0u);
    ASSERT_EQ(vertical.count(), 1);
    EXPECT_EQ(vertical.at(0).at(2).toInt(), 80);

    QSignalSpy header(m_item, &KWB::MainDocViewPageItem::CECHeaderUsageChanged);
    QSignalSpy footer(m_item, &KWB::MainDocViewPageItem::CECFooterUsageChanged);
    m_item->SetUseHeader(true, nullptr);
    m_item->SetUseHeader(true, nullptr);
    m_item->SetUseFooter(true, nullptr);
    EXPECT_EQ(header.count(), 1) << "only a change is announced";
    EXPECT_EQ(footer.count(), 1);

    QSignalSpy relayed(m_view.get(), &KWB::BasicDocView::CECRangeBackgroundColorChanged);
    m_item->SetCECRangeBackgroundColor(QColor(10, 20, 30));
    EXPECT_EQ(m_item->GetCECRangeBackgroundColor(), QColor(10, 20, 30));
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.at(0).at(0).toUInt(), 1u);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
