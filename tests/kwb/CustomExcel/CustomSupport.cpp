/*
 * Makes PDF fixtures, drives single requests through the custom spreadsheet worker, and turns
 * documents and XLSX files into text that tests can compare. A conversion goes from
 * ConvertedXlsxRows through RunRequest, which blocks until the worker thread has ended, and then
 * to XlsxRows; CellsHolding counts cells in the resulting text. StructureDump and NormalFormFault
 * read a document one page range at a time. Missing tools and failed steps come back as empty
 * strings or marker text, so the calling test decides whether to skip or to fail.
 */
#include "kwb/CustomExcel/CustomSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/ConversionParams.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace Corvanta {
namespace KWBTest {

QString CustomPdf()
{
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("custom-six.pdf"));
    // A finished fixture is reused as it stands, even where the tools checked below are missing. A
    // change to the PostScript therefore shows only once the old file is gone.
    if (QFileInfo::exists(path))
        return path;
    if (!HasProgram("gs") || !HasProgram("qpdf"))
        return QString();
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
    for (int n = 0; n < 4; ++n)
        ps += GridPagePostScript();
    ps += TwoTablesPagePostScript() + TwoTablesPagePostScript();
    const QString source = WriteFixture(QStringLiteral("custom-six.ps"), ps);
    const QString flat = path + QStringLiteral(".flat.part");
    // Both steps write under other names and the rename comes last, so a run that stops halfway
    // leaves nothing at path for the exists check to accept.
    const QString partial = path + QStringLiteral(".part");
    if (!PdfFromPostScript(source, flat) ||
        !RunProgram(QStringLiteral("qpdf"), {flat, QStringLiteral("--rotate=+90:4"), partial}) ||
        !QFile::rename(partial, path))
        return QString();
    QFile::remove(flat);
    return path;
}

QString TwoSpacesPdf()
{
    QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                    "/Helvetica findfont 11 scalefont setfont 0.5 setlinewidth\n";
    for (int row = 0; row <= 4; ++row)
        ps += "72 " + QByteArray::number(700 - 30 * row) + " moveto 472 " + QByteArray::number(700 - 30 * row) +
              " lineto stroke\n";
    for (int col = 0; col <= 2; ++col)
        ps += QByteArray::number(72 + 200 * col) + " 580 moveto " + QByteArray::number(72 + 200 * col) +
              " 700 lineto stroke\n";
    // Baselines lie at 710 - 30 * row: row 1 is at 680, 20 below its upper rule at 700 and 10
    // above the next one at 670.
    for (int row = 1; row <= 4; ++row) {
        const QByteArray n = QByteArray::number(row);
        const QByteArray y = QByteArray::number(710 - 30 * row);
        ps += "82 " + y + " moveto (Item" + n + "  Part" + n + ") show\n";
        ps += "282 " + y + " moveto (" + n + n + ") show\n";
    }
    return Ghostscript(QStringLiteral("cec-two-spaces.pdf"), ps + "showpage\n");
}

// Empty text can also mean that XlsxRows found no openpyxl, so a caller that must tell this from a
// failed conversion checks for the module first.
QString ConvertedXlsxRows(KWB::BasicConversionDocument& doc, const QString& path)
{
    auto* job = new KWB::CustomExcel2007ConversionOptions;
    job->filePath = path;
    KWB::CECConvertToExcelData convert(job);
    // Left to the caller by the controllers.
    convert.requester = KWB::CECOperationData::PageController;
    if (RunRequest(doc.GetCustomExcelWorker(), &convert).finished != 1)
        return QString();
    return XlsxRows(path);
}

int CellsHolding(const QString& rows, const QString& text)
{
    // The text must fill a cell: "B1" is not found in "B11". Without the multiline option ^ and $
    // match only at the ends of the whole text, so line breaks are listed as separators.
    // QString::count finds overlapping matches, so "5|5" gives 2 although both cells share one
    // separator.
    return rows.count(QRegularExpression(QStringLiteral("(^|[|\n])%1($|[|\n])").arg(QRegularExpression::escape(text))));
}

Outcome RunRequest(KWB::CustomExcelDocWorker* worker, KWB::CECOperationData* request,
                   const std::function<void()>& afterStart)
{
    Outcome outcome;
    QEventLoop loop;
    // With the loop as context object the lambdas run in the calling thread, so the counters need
    // no lock, and the connections end with the loop.
    QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationFinished, &loop,
                     [&](KWB::CECOperationData* r) { outcome.finished += r == request; });
    QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationCancelled, &loop,
                     [&](KWB::CECOperationData* r) { outcome.cancelled += r == request; });
    QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationError, &loop,
                     [&](KWB::CECOperationData* r) { outcome.failed += r == request; });
    // The quit is queued behind the outcome signals already posted, and it still works if the
    // thread ends before exec() is entered. Waiting for the thread rather than for an outcome lets
    // a surplus second outcome be counted too.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->StartOperation(request);
    if (afterStart)
        afterStart();
    loop.exec();
    // QThread emits finished shortly before the thread is really over; the wait keeps a following
    // request from meeting a thread that still runs.
    worker->wait();
    // Signals queued before the thread's end are all delivered by now.
    QCoreApplication::processEvents();
    return outcome;
}

QString StructureDump(KWB::BasicConversionDocument& doc)
{
    QStringList lines;
    lines << QStringLiteral("mode %1").arg(doc.IsInCustomSpreadsheetMode(nullptr));
    for (quint32 p = 1; p <= doc.GetPageCount(); ++p) {
        KWB::Error error;
        const KWB::CEC::PageRange range = doc.GetPageRange(p, &error);
        // Prints each range once, at its first page: for a range 1-3, pages 2 and 3 add no line. A
        // page whose range cannot be read adds none either.
        if (!error.IsEmpty() || range.firstPage != p)
            continue;
        const auto page = doc.GetConversionPage(p);
        QString line = QStringLiteral("%1-%2 split %3 header %4 %5 footer %6 %7 custom-rows %8:")
                           .arg(range.firstPage)
                           .arg(range.lastPage)
                           .arg(page->GetSplitMode(nullptr))
                           .arg(page->GetUseHeader(nullptr))
                           .arg(page->GetHeaderPos(nullptr))
                           .arg(page->GetUseFooter(nullptr))
                           .arg(page->GetFooterPos(nullptr))
                           .arg(page->IsCustomHorizontalLinesEnabled(nullptr));
        const bool customRows = page->IsCustomHorizontalLinesEnabled(nullptr);
        for (quint64 s = 0; s < page->GetNumberOfSections(nullptr); ++s) {
            line += QStringLiteral(" [%1 %2").arg(page->GetSectionTopPos(s, nullptr)).arg(page->IsSectionSkipped(s, nullptr) ? "skip" : "table");
            for (quint64 l = 0; l < page->GetNumberOfVerticalLines(s, nullptr); ++l)
                line += QStringLiteral(" %1:%2")
                            .arg(page->GetVerticalLinePos(s, l, nullptr))
                            .arg(page->GetVerticalLineColumnType(s, l, nullptr));
            // Calculation mode and shift are printed only for tables whose row lines are
            // calculated, so they cause no difference between dumps of pages with custom row
            // lines.
            if (!customRows && !page->IsSectionSkipped(s, nullptr))
                line += QStringLiteral(" calc %1 shift %2").arg(page->GetHorizontalLinesCalcMode(s, nullptr)).arg(page->GetHorizontalLinesShift(s, nullptr));
            line += QLatin1Char(']');
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString NormalFormFault(KWB::BasicConversionDocument& doc)
{
    for (quint32 p = 1; p <= doc.GetPageCount();) {
        KWB::Error error;
        const KWB::CEC::PageRange range = doc.GetPageRange(p, &error);
        if (!error.IsEmpty())
            return QStringLiteral("page %1: no range").arg(p);
        const auto page = doc.GetConversionPage(p);
        const quint64 n = page->GetNumberOfSections(nullptr);
        const QString where = QStringLiteral("range %1-%2: ").arg(range.firstPage).arg(range.lastPage);
        // No sections at all is accepted. The check also keeps n - 1 from wrapping around, as n is
        // unsigned.
        if (n > 0) {
            if (!page->IsSectionSkipped(0, nullptr) || !page->IsSectionSkipped(n - 1, nullptr))
                return where + QStringLiteral("an end is not skipped");
            // With both ends skipped and strict alternation the section count is odd, for example
            // skipped, table, skipped.
            for (quint64 s = 1; s < n; ++s)
                if (page->IsSectionSkipped(s, nullptr) == page->IsSectionSkipped(s - 1, nullptr))
                    return where + QStringLiteral("sections %1 and %2 do not alternate").arg(s - 1).arg(s);
            for (quint64 s = 0; s < n; ++s) {
                if (page->IsSectionSkipped(s, nullptr))
                    continue;
                const quint64 m = page->GetNumberOfVerticalLines(s, nullptr);
                // The count is tested first, so m - 1 is not evaluated for a table without lines.
                if (m < 2 || page->GetVerticalLineColumnType(s, 0, nullptr) != KWB::CEC::SkippedColumn ||
                    page->GetVerticalLineColumnType(s, m - 1, nullptr) != KWB::CEC::SkippedColumn)
                    return where + QStringLiteral("table %1 is not framed by skipped columns").arg(s);
            }
        }
        p = range.lastPage + 1;
    }
    return QString();
}

QString XlsxRows(const QString& path)
{
    if (!HasPythonModule("openpyxl"))
        return QString();
    QByteArray out;
    // Whole floats print as integers, 12.0 as "12". Empty cells and rows are dropped, so the text
    // shows order and content but not the column a value stood in.
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for ws in wb.worksheets:\n"
        "    for row in ws.iter_rows(values_only=True):\n"
        "        cells = [str(int(c)) if isinstance(c, float) and c.is_integer() else str(c)\n"
        "                 for c in row if c is not None and str(c) != '']\n"
        "        if cells: print('|'.join(cells))\n");
    if (!Python(script, {path}, &out))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(out);
}

} // namespace KWBTest
} // namespace Corvanta
