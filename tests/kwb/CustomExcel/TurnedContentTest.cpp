// Tables drawn on pages whose content is turned inside the page by 90, 180
// and 270 degrees: the engine converts each page turned back upright, so a
// new table item is turned against its page item; its edges and column
// lines must lie where the user dragged and where the grid's columns part,
// in the range's colour, and the conversion must hold every text of the
// grid. Also a draw-table drag that leaves the page.
#include "kwb/CustomExcel/PageEditingSupport.h"

#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// The widest text of each grid column of the ledger page (Helvetica 11),
// in ledger x: a column line never crosses one.
const double kTextSpans[4][2] = {{82, 108}, {182, 212}, {282, 300}, {382, 424}};

TEST_F(PageEditingTest, ANewTableOnATurnedPageTurnsWithThePage)
{
    const QString pdf = TurnedContentPdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    if (!OpenInCustomMode(pdf, 3)) {
        if (!m_skip.isEmpty())
            GTEST_SKIP() << m_skip.toStdString();
        FAIL() << "the fixture did not open in the custom spreadsheet mode";
    }
    Window()->resize(2000, 1600);
    std::set<quint32> rotations;
    for (quint32 p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const auto page = Page(p);
        const quint32 rotation = page->GetVUDRotation(nullptr);
        rotations.insert(rotation);
        auto at = [p](double x, double y) { return TurnedContentToPdf(p, QPointF(x, y)); };
        View()->GoToPage(p);
        ASSERT_TRUE(WaitFor([&] {
            QApplication::processEvents();
            const QRect shown = Viewport()->rect();
            return Item(p)->isVisible() && shown.contains(ViewAt(p, at(66, 706))) &&
                   shown.contains(ViewAt(p, at(478, 514)));
        }));
        // Whatever the forecast put over the grid goes first.
        const QPointF middle = Item(p)->MapFromUserSpace(QPointF(at(272, 610).x(), -at(272, 610).y()));
        auto over = [&]() -> CECTableGraphicsItem* {
            for (CECTableGraphicsItem* item : Controller(p)->GetCECTableItems())
                if (item->mapRectToItem(Item(p), item->GetRect()).contains(middle))
                    return item;
            return nullptr;
        };
        SetTool(CEC::ToolDeleteTable);
        for (int n = 0; n < 3 && over(); ++n) {
            QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(p, at(272, 610)));
            QApplication::processEvents();
        }
        ASSERT_EQ(over(), nullptr);
        const int before = Ids(p).size();

        SetTool(CEC::ToolDrawTable);
        Drag(ViewAt(p, at(66, 706)), ViewAt(p, at(478, 514)));
        ASSERT_TRUE(WaitForWorker());
        SetTool(CEC::ToolNone);
        ASSERT_EQ(Ids(p).size(), before + 1);
        CECTableGraphicsItem* table = over();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(page->GetVUDRotation(nullptr), rotation) << "drawing keeps the page's rotation";
        EXPECT_EQ(table->transform().isRotating(), rotation % 180 != 0);
        EXPECT_EQ(table->transform().isIdentity(), rotation == 0);

        // The item's rectangle on the page is the dragged one (ledger
        // points; a viewport pixel is about 0.7 of them).
        const QRectF onPage = Item(p)->MapToUserSpace(table->mapRectToItem(Item(p), table->GetRect()));
        const QRectF ledger = QRectF(TurnedPdfToContent(p, QPointF(onPage.left(), -onPage.top())),
                                     TurnedPdfToContent(p, QPointF(onPage.right(), -onPage.bottom())))
                                  .normalized();
        EXPECT_NEAR(ledger.left(), 66, 2);
        EXPECT_NEAR(ledger.right(), 478, 2);
        EXPECT_NEAR(ledger.top(), 514, 2);
        EXPECT_NEAR(ledger.bottom(), 706, 2);

        // Every column line crosses the grid's rows, never a text, and each
        // pair of neighbouring columns is parted by one.
        const QList<CEC::VertLine> lines = table->GetColumnLines();
        ASSERT_GE(lines.size(), 5);
        QList<double> xs;
        for (const CEC::VertLine& line : lines) {
            const QPointF item = table->mapToItem(Item(p), QPointF(line.position, table->GetRect().center().y()));
            const QPointF user = Item(p)->MapToUserSpace(item);
            const QPointF c = TurnedPdfToContent(p, QPointF(user.x(), -user.y()));
            EXPECT_NEAR(c.y(), 610, 3) << "the line's middle lies in the table's middle";
            for (const auto& span : kTextSpans)
                EXPECT_FALSE(c.x() > span[0] + 1 && c.x() < span[1] - 1) << c.x();
            xs << c.x();
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(std::any_of(xs.begin(), xs.end(),
                                    [k](double x) { return x > kTextSpans[k][1] - 1 && x < kTextSpans[k + 1][0] + 1; }))
                << "no line between columns " << k << " and " << k + 1;

        // Drawn in the range's colour: the ranges alternate green and red,
        // and a corner handle shows the colour.
        const QColor range = Item(p)->GetCECRangeBackgroundColor();
        EXPECT_EQ(range, p == 2 ? QColor(253, 57, 57) : QColor(77, 199, 64));
        QApplication::processEvents();
        const QImage shown = m_view->grab().toImage();
        ASSERT_LT(int(table->GetLeftStartIndex()), lines.size());
        const QPointF corner(lines.at(int(table->GetLeftStartIndex())).position, table->GetRowLines().first());
        const QPoint handle =
            Viewport()->mapTo(m_view, m_view->GetGraphicsView()->mapFromScene(table->mapToScene(corner)));
        ASSERT_TRUE(shown.rect().contains(handle));
        const QColor pixel = shown.pixelColor(handle);
        // (Alpha 191 over the page, or over another line of the colour.)
        if (p == 2)
            EXPECT_TRUE(pixel.red() > pixel.green() + 60 && pixel.red() > pixel.blue() + 60) << pixel.name().toStdString();
        else
            EXPECT_TRUE(pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 60)
                << pixel.name().toStdString();
        m_view->grab().save(QDir::temp().filePath(QStringLiteral("cec-turned-content-%1.png").arg(p)));
    }
    EXPECT_EQ(rotations, (std::set<quint32>{90, 180, 270})) << "the engine turned each page back upright";

    if (!HasPythonModule("openpyxl"))
        GTEST_SKIP() << "python3-openpyxl is missing";
    QTemporaryDir dir;
    const QString rows = ConvertedXlsxRows(*Doc(), dir.filePath(QStringLiteral("turned-content.xlsx")));
    ASSERT_FALSE(rows.isEmpty());
    // Every text of the grid in a cell of its own, once per page.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) {
            const QString text = QString::fromLatin1(kLedgerCells[row][col]);
            EXPECT_EQ(CellsHolding(rows, text), 3)
                << text.toStdString() << "\n"
                << rows.toStdString();
        }
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(rows.count(QStringLiteral("%1|%2|%3|%4\n")
                                 .arg(kLedgerCells[row][0], kLedgerCells[row][1], kLedgerCells[row][2],
                                      kLedgerCells[row][3])),
                  3)
            << row << "\n"
            << rows.toStdString();
}

// A draw-table drag that leaves the page (the pointer ends beside it, in the
// view's margin) ends without harm: the structure stays in the form the
// editing relies on, every page of the range shows the same tables, each
// inside its page, and the mode is idle again.
TEST_F(PageEditingTest, ADragThatLeavesThePageEndsWithTheStructureConsistent)
{
    OPEN_IN_CUSTOM_MODE_OR_SKIP();
    Window()->resize(2000, 1600); // the page's whole width and a margin beside it
    QApplication::processEvents();
    SetTool(CEC::ToolDeleteTable);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {300, 600}));
    QApplication::processEvents();
    ASSERT_TRUE(Ids(1).isEmpty());
    SetTool(CEC::ToolDrawTable);
    const QPoint from = ViewAt(1, {66, 706});
    QPoint beside = ViewAt(1, {640, 514});
    beside.setX(std::min(beside.x(), Viewport()->width() - 2));
    ASSERT_FALSE(Item(1)->sceneBoundingRect().contains(m_view->GetGraphicsView()->mapToScene(beside)));
    Drag(from, beside);
    ASSERT_TRUE(WaitForWorker());
    SetTool(CEC::ToolNone);
    EXPECT_EQ(NormalFormFault(*Doc()).toStdString(), "");
    EXPECT_EQ(Doc()->GetDocumentInteractionMode(), DocumentInteractionMode::Conversion);
    EXPECT_EQ(Ids(1).size(), 1) << "the table is cut at the page's edge";
    EXPECT_EQ(Ids(2), Ids(1));
    EXPECT_EQ(Ids(3), Ids(1));
    for (quint32 p = 1; p <= 3; ++p)
        for (CECTableGraphicsItem* item : Controller(p)->GetCECTableItems()) {
            const QRectF onPage = item->mapRectToItem(Item(p), item->GetRect());
            EXPECT_TRUE(Item(p)->boundingRect().adjusted(-1, -1, 1, 1).contains(onPage)) << p;
        }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
