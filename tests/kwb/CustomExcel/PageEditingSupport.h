#pragma once
// The page-editing fixture and the main window in the custom spreadsheet
// mode, driven through QtTest mouse events on the view.

#include "kwb/CustomExcel/CustomSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QMouseEvent>
#include <QString>

namespace Corvanta {
namespace KWBTest {

// Four Letter pages made by Ghostscript, pages 1 to 3 alike: the title
// "Ledger Title" at PDF y 745; a ruled grid of 4 columns (x 72, 172, 272,
// 372, 472) and 6 rows (y 700 down to 520 by 30) whose cells read
// kLedgerCells; a second ruled grid of 3 columns (x 72 to 372) and 3 rows
// (y 400 down to 310) with "B<row><col>"; a footer line "Ledger footer"
// at y 60. Page 4 is page 1 turned by qpdf --rotate=+90. Empty without
// Ghostscript or qpdf.
QString LedgerPdf();
extern const char* const kLedgerCells[6][4];
// The PostScript of one ledger page, ending with showpage.
QByteArray LedgerPagePostScript();

// Three pages whose whole content is the ledger page drawn turned inside the
// page (no "Rotate"): page 1 by 90 degrees counter-clockwise on a 792 x 612
// page, page 2 by 180 degrees on a 612 x 792 page, page 3 by 270 degrees on
// a 792 x 612 page. The text reads sideways or upside down in the view; the
// engine's automatic rotation turns each page back. Empty without
// Ghostscript.
QString TurnedContentPdf();
// Where a point of the upright ledger page (PDF points) lies on page `page`
// of TurnedContentPdf(), in PDF points, and back.
QPointF TurnedContentToPdf(quint32 page, QPointF ledgerPoint);
QPointF TurnedPdfToContent(quint32 page, QPointF pdfPoint);

class PageEditingTest : public MainWindowTest {
protected:
    // Opens the fixture, switches the custom spreadsheet mode on for all
    // pages and lets every page controller enter it; false (with a skip
    // reason in m_skip) when a program is missing.
    bool OpenInCustomMode(QString path = QString(), quint32 pages = 4);

    KWB::MainDocView* View() const { return m_view; }
    KWB::BasicConversionDocument* Doc() const { return m_doc; }
    KWB::MainDocViewPageItem* Item(quint32 page) const { return m_view->GetPageItem(page); }
    KWB::CECPageController* Controller(quint32 page) const { return Item(page)->GetCECController(); }
    std::shared_ptr<KWB::BasicConversionPage> Page(quint32 page) const;
    // Section ids of the page's items in list order.
    QVector<quint64> Ids(quint32 page) const;
    void SetTool(KWB::CEC::Tool tool);

    // A point of the page in PDF points (origin bottom left, y up, as the
    // fixture's PostScript gives it) in the viewport of the view, for an
    // upright page.
    QPoint ViewAt(quint32 page, QPointF pdfPoint) const;
    QPoint ViewAtItem(quint32 page, QPointF itemPoint) const;
    QWidget* Viewport() const;
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void Move(QPoint to, Qt::MouseButtons buttons = Qt::LeftButton);
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void Drag(QPoint from, QPoint to);
    // Replaces the forecast table of the range 1 to 3 by two tables drawn
    // over the two grids with the draw-table tool; false when that fails.
    bool DrawTwoTables();
    // Waits until the worker is idle and every queued outcome arrived.
    bool WaitForWorker();

    Boxes m_boxes;
    QString m_skip;
    KWB::MainDocView* m_view = nullptr;
    KWB::BasicConversionDocument* m_doc = nullptr;
};

#define OPEN_IN_CUSTOM_MODE_OR_SKIP()                                                                                  \
    if (!OpenInCustomMode()) {                                                                                         \
        if (!m_skip.isEmpty())                                                                                         \
            GTEST_SKIP() << m_skip.toStdString();                                                                      \
        FAIL() << "the fixture did not open in the custom spreadsheet mode";                                           \
    }

} // namespace KWBTest
} // namespace Corvanta
