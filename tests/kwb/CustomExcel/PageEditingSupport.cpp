/*
 * Builds PDF fixtures holding two ruled tables a page and drives the custom spreadsheet page
 * editor over them with synthetic mouse input. The fixture functions emit PostScript and turn it
 * into PDFs, either with rotated drawing or with a rotated page. OpenInCustomMode has to succeed
 * first, because it sets the m_view and m_doc that the other helpers dereference without checking.
 * After that, PDF points become viewport pixels through ViewAt, mouse events go to the viewport,
 * and WaitForWorker lets the background work finish before results are read.
 */
#include "kwb/CustomExcel/PageEditingSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace Corvanta {
namespace KWBTest {

// The texts are pasted between PostScript parentheses without escaping, so a backslash or an
// unbalanced parenthesis in a cell would break the page program.
const char* const kLedgerCells[6][4] = {
    {"Code", "Name", "Qty", "Memo"},      {"0012", "Apple", "5", "skipme1"}, {"0034", "Pear", "17", "skipme2"},
    {"0056", "Plum", "23", "skipme3"},    {"0078", "Fig", "42", "skipme4"},  {"0090", "Lime", "8", "skipme5"},
};

// Emits one page body ending in showpage but sets no page size, so callers put their own setup in
// front of it. Coordinates are PDF points with y growing upwards.
QByteArray LedgerPagePostScript()
{
    QByteArray ps = "/Helvetica findfont 14 scalefont setfont 72 745 moveto (Ledger Title) show\n"
                    "/Helvetica findfont 11 scalefont setfont 0.5 setlinewidth\n";
    // Seven rules bound six rows, from y 700 down to 700 - 30 * 6 = 520. The column rules below
    // repeat these limits as literals, so both must change together.
    for (int row = 0; row <= 6; ++row)
        ps += "72 " + QByteArray::number(700 - 30 * row) + " moveto 472 " + QByteArray::number(700 - 30 * row) +
              " lineto stroke\n";
    for (int col = 0; col <= 4; ++col)
        ps += QByteArray::number(72 + 100 * col) + " 520 moveto " + QByteArray::number(72 + 100 * col) +
              " 700 lineto stroke\n";
    // Each baseline lies 20 points under its row's top rule and 10 points right of its column
    // rule: row 1, column 0 puts "0012" at (82, 650).
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col)
            ps += QByteArray::number(82 + 100 * col) + " " + QByteArray::number(680 - 30 * row) + " moveto (" +
                  kLedgerCells[row][col] + ") show\n";
    for (int row = 0; row <= 3; ++row)
        ps += "72 " + QByteArray::number(400 - 30 * row) + " moveto 372 " + QByteArray::number(400 - 30 * row) +
              " lineto stroke\n";
    for (int col = 0; col <= 3; ++col)
        ps += QByteArray::number(72 + 100 * col) + " 310 moveto " + QByteArray::number(72 + 100 * col) +
              " 400 lineto stroke\n";
    // The second table's labels count from one: row 0, column 2 prints "B13" at (282, 380).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            ps += QByteArray::number(82 + 100 * col) + " " + QByteArray::number(380 - 30 * row) + " moveto (B" +
                  QByteArray::number(row + 1) + QByteArray::number(col + 1) + ") show\n";
    ps += "72 60 moveto (Ledger footer) show\nshowpage\n";
    return ps;
}

// Applies by hand the transform that TurnedContentPdf gives each page, so the cases must follow
// the order of its turns array. On page 1, the "Code" text at content (82, 680) lands at PDF (792
// - 680, 82) = (112, 82).
QPointF TurnedContentToPdf(quint32 page, QPointF c)
{
    switch (page) {
    case 1: return QPointF(792 - c.y(), c.x());
    case 2: return QPointF(612 - c.x(), 792 - c.y());
    default: return QPointF(c.y(), 612 - c.x());
    }
}

// Exact inverse of TurnedContentToPdf: on page 1, PDF (112, 82) goes back to content (82, 680).
QPointF TurnedPdfToContent(quint32 page, QPointF p)
{
    switch (page) {
    case 1: return QPointF(p.y(), 792 - p.x());
    case 2: return QPointF(612 - p.x(), 792 - p.y());
    default: return QPointF(612 - p.y(), p.x());
    }
}

QString TurnedContentPdf()
{
    // The page device comes first: setpagedevice resets the coordinates.
    // Ghostscript would otherwise give the sideways pages a "Rotate" of
    // their own.
    const char* const turns[] = {"<< /PageSize [792 612] >> setpagedevice 792 0 translate 90 rotate\n",
                                 "<< /PageSize [612 792] >> setpagedevice 612 792 translate 180 rotate\n",
                                 "<< /PageSize [792 612] >> setpagedevice 0 612 translate -90 rotate\n"};
    QByteArray ps = "%!PS\n<< /AutoRotatePages /None >> setdistillerparams\n";
    for (const char* turn : turns)
        ps += turn + LedgerPagePostScript();
    return Ghostscript(QStringLiteral("cec-turned-content.pdf"), ps);
}

// Returns the path of a four-page ledger whose last page qpdf rotates by 90 degrees, or a null
// string if it can't be made. An existing file is reused as it is, so after a change to the page
// content it must be deleted to take effect.
QString LedgerPdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("cec-page-editing-ledger.pdf"));
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs") || !HasProgram("qpdf"))
        return QString();
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
    for (int n = 0; n < 4; ++n)
        ps += LedgerPagePostScript();
    // Both tools write to ".part" names and only the finished file is renamed to the final path.
    // An interrupted run therefore leaves nothing that the exists check would take for a complete
    // fixture.
    const QString source = WriteFixture(QStringLiteral("cec-page-editing-ledger.ps"), ps);
    const QString flat = path + QStringLiteral(".flat.part");
    const QString partial = path + QStringLiteral(".part");
    if (!PdfFromPostScript(source, flat) ||
        !RunProgram(QStringLiteral("qpdf"), {flat, QStringLiteral("--rotate=+90:4"), partial}) ||
        !QFile::rename(partial, path))
        return QString();
    QFile::remove(flat);
    return path;
}

// A null path selects the ledger, and pages must equal the document's page count exactly.
bool PageEditingTest::OpenInCustomMode(QString path, quint32 pages)
{
    if (path.isNull())
        path = LedgerPdf();
    // Sets m_skip so that this false can be told apart from the later ones, which leave it
    // untouched.
    if (path.isEmpty()) {
        m_skip = QStringLiteral("Ghostscript or qpdf is missing");
        return false;
    }
    if (!Open(path) || Tabs()->count() != 1)
        return false;
    m_view = qobject_cast<KWB::MainDocView*>(Tabs()->GetDocView(0));
    m_doc = m_view ? dynamic_cast<KWB::BasicConversionDocument*>(m_view->GetDoc()) : nullptr;
    if (!m_doc || m_view->GetPageCount() != pages)
        return false;
    // All pages stay selected while the activation request runs; the selection is cleared again
    // once it has succeeded.
    m_view->resize(900, 1200);
    m_doc->DeselectAll();
    for (quint32 p = 1; p <= pages; ++p)
        m_doc->SelectWholePage(p);
    auto* request = new KWB::CECActivateCustomSpreadsheetData(nullptr);
    // Marked as a page-level record that no page controller started: the
    // controllers leave it to the test, which frees it.
    request->requester = KWB::CECOperationData::PageController;
    const Outcome outcome = RunRequest(m_doc->GetCustomExcelWorker(), request);
    // The error is read before the delete, since request is gone afterwards.
    const bool done = outcome.finished == 1 && request->error.IsEmpty();
    delete request;
    if (!done || !m_doc->IsInCustomSpreadsheetMode(nullptr))
        return false;
    m_doc->DeselectAll();
    m_doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                      KWB::DocumentInteractionSubMode::CustomSpreadsheetConversion);
    // Each page item gets the mode before its controller is told of the activation, and the
    // document's own mode is already set by then.
    for (quint32 p = 1; p <= pages; ++p) {
        Item(p)->SetPageInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                        KWB::DocumentInteractionSubMode::CustomSpreadsheetConversion);
        Controller(p)->OnCustomSpreadsheetModeActivated();
    }
    SetTool(KWB::CEC::ToolNone);
    QApplication::processEvents();
    return true;
}

// Yields null when the item's page is not a BasicConversionPage.
std::shared_ptr<KWB::BasicConversionPage> PageEditingTest::Page(quint32 page) const
{
    return std::dynamic_pointer_cast<KWB::BasicConversionPage>(Item(page)->GetPage());
}

QVector<quint64> PageEditingTest::Ids(quint32 page) const
{
    QVector<quint64> ids;
    for (KWB::CECTableGraphicsItem* item : Controller(page)->GetCECTableItems())
        ids.append(item->GetSectionNumber());
    return ids;
}

void PageEditingTest::SetTool(KWB::CEC::Tool tool)
{
    m_view->GetCECDocController()->SetTool(tool);
}

// mapFromScene gives viewport coordinates, which is why the mouse helpers send their events to
// Viewport() and not to the view itself.
QPoint PageEditingTest::ViewAtItem(quint32 page, QPointF itemPoint) const
{
    KWB::MainDocViewPageItem* item = Item(page);
    return m_view->GetGraphicsView()->mapFromScene(item->mapToScene(itemPoint));
}

// PDF y grows upwards while the user space passed here has it negated, so (300, 600) is mapped as
// (300, -600).
QPoint PageEditingTest::ViewAt(quint32 page, QPointF pdfPoint) const
{
    KWB::MainDocViewPageItem* item = Item(page);
    return ViewAtItem(page, item->MapFromUserSpace(QPointF(pdfPoint.x(), -pdfPoint.y())));
}

QWidget* PageEditingTest::Viewport() const
{
    return m_view->GetGraphicsView()->viewport();
}

void PageEditingTest::Press(QPoint at, Qt::MouseButton button)
{
    QTest::mousePress(Viewport(), button, Qt::NoModifier, at);
}

// A move event has no causing button, hence NoButton; the held ones go in buttons, which is how a
// receiver can recognise a drag.
void PageEditingTest::Move(QPoint to, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
}

void PageEditingTest::Release(QPoint at, Qt::MouseButton button)
{
    QTest::mouseRelease(Viewport(), button, Qt::NoModifier, at);
}

void PageEditingTest::Drag(QPoint from, QPoint to)
{
    Press(from);
    // Multiplying before dividing keeps rounding from adding up: a distance of 10 gives 3, 5, 8,
    // 10 and ends exactly on the target, whereas 10 / 4 rounded first would reach 12.
    for (int step = 1; step <= 4; ++step)
        Move(from + (to - from) * step / 4);
    Release(to);
}

// Replaces the table on page 1 with two drawn ones. Needs an opened document and leaves the tool
// at ToolNone on success.
bool PageEditingTest::DrawTwoTables()
{
    Window()->resize(1000, 1500);
    QApplication::processEvents();
    SetTool(KWB::CEC::ToolDeleteTable);
    // (300, 600) lies inside the upper table. The check below needs page 1 to be empty after this
    // single deletion.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ViewAt(1, {300, 600}));
    QApplication::processEvents();
    if (!Ids(1).isEmpty())
        return false;
    SetTool(KWB::CEC::ToolDrawTable);
    // The drag runs 6 points outside the outer rules (72 to 472 by 520 to 700), so the whole grid
    // is enclosed. The worker must be idle before the second table is drawn.
    Drag(ViewAt(1, {66, 706}), ViewAt(1, {478, 514}));
    if (!WaitForWorker())
        return false;
    Drag(ViewAt(1, {66, 406}), ViewAt(1, {378, 304}));
    if (!WaitForWorker())
        return false;
    SetTool(KWB::CEC::ToolNone);
    // Drawing took place on page 1 only, yet pages 2 and 3 must hold two tables as well.
    return Ids(1).size() == 2 && Ids(2).size() == 2 && Ids(3).size() == 2;
}

bool PageEditingTest::WaitForWorker()
{
    KWB::CustomExcelDocWorker* worker = m_doc->GetCustomExcelWorker();
    // A worker that was never started counts as idle too, because it is not running.
    const bool idle = WaitFor([worker] { return worker->isFinished() || !worker->isRunning(); });
    worker->wait();
    // Several rounds let queued results be handled, along with events that those handlers post in
    // turn. The return value was taken before wait(), so a failed WaitFor is still reported.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return idle;
}

} // namespace KWBTest
} // namespace Corvanta
