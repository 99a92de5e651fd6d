#pragma once
// Documents, requests and readings of the custom spreadsheet tests.

#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"

#include <QString>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWBTest {

// Six Letter pages made by Ghostscript: 1 to 3 the grid page (one ruled
// table of 5 rows and 4 columns), 4 the same turned by qpdf --rotate=+90,
// 5 and 6 two ruled tables each. Empty without Ghostscript or qpdf.
QString CustomPdf();
// One Letter page: a ruled table of 2 columns (x 72, 272, 472) and 4 rows (y
// 700 down to 580 by 30) whose first column reads "Item<n>  Part<n>" (two
// spaces, the gap's middle at x 112.6) and second "<n><n>". Empty without
// Ghostscript.
QString TwoSpacesPdf();

// What came back of one request: the count of each outcome signal.
struct Outcome {
    int finished = 0;
    int cancelled = 0;
    int failed = 0;
    int Total() const { return finished + cancelled + failed; }
};

// Runs `request` on the worker, `afterStart` right after StartOperation,
// and waits for the thread to end. The record is not deleted.
Outcome RunRequest(KWB::CustomExcelDocWorker* worker, KWB::CECOperationData* request,
                   const std::function<void()>& afterStart = {});

// The structure of every page range, read through the pages' structure
// operations, one line per range; plus the mode.
QString StructureDump(KWB::BasicConversionDocument& doc);
// Empty when every range is in the normal form the page editing relies on;
// otherwise what breaks it.
QString NormalFormFault(KWB::BasicConversionDocument& doc);

// The cells of every sheet of an XLSX file as openpyxl reads them: one
// line per row, the non-empty cells joined by "|"; null string without
// python3-openpyxl.
QString XlsxRows(const QString& path);
// The document converted by the worker in the mode to the XLSX file `path`
// (a request no controller started), read by XlsxRows; empty when the
// conversion fails.
QString ConvertedXlsxRows(KWB::BasicConversionDocument& doc, const QString& path);
// How many cells of XlsxRows' text hold exactly `text`.
int CellsHolding(const QString& rows, const QString& text);

// A monitor that reports a cancel from its n-th question on (counting from
// 1; 0 never).
class CancelAtQuestion : public KWB::ProgressMonitor {
public:
    explicit CancelAtQuestion(int n) : KWB::ProgressMonitor(KWB::ProgressMonitor::Converting), m_n(n) {}
    bool InterruptionRequested() override
    {
        ++m_asked;
        return (m_n > 0 && m_asked >= m_n) || KWB::ProgressMonitor::InterruptionRequested();
    }
    int Asked() const { return m_asked; }

private:
    int m_n;
    int m_asked = 0;
};

} // namespace KWBTest
} // namespace Corvanta
