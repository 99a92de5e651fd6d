#pragma once
// The document level of the custom spreadsheet conversion: one page
// converter per page (entry p - 1 for page p, owned here), and the
// operations the custom spreadsheet worker runs over pages: activation,
// adding a table, table previews, column and row line recalculation,
// row-line counts and templates. Each loop stops at the first error its
// record reports; a page out of range is logged and ends the operation
// without an error.

#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Model/TablePreviewData.h"
#include "KWB/CustomExcelConversion/Model/CECPageConverter.h"
#include "KWB/CustomExcelConversion/Model/CECRecords.h"

#include <QMap>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class BasicConversionPage;
class Error;
class ProgressMonitor;

// The custom spreadsheet jobs of the formats without options of their own.
class CustomExcelAutoConversionOptions : public ConversionParams {
public:
    CustomExcelAutoConversionOptions() : ConversionParams(CustomExcelAuto) {}
};

class CustomCSVConversionOptions : public ConversionParams {
public:
    CustomCSVConversionOptions() : ConversionParams(CustomCSV) {}
};

class CECDocConverter : public QObject {
    Q_OBJECT
public:
    CECDocConverter(BasicConversionDocument* document, QObject* parent);
    ~CECDocConverter() override;

    // One page converter per page of the document, appended in page order.
    void InitializePageConversionCollection();
    BasicConversionDocument* GetDocument() const { return m_document; }

    // The user's selection into the engine, then the mode with one
    // structure per page when fewer than two pages carry a selection, else
    // with runs of similar pages sharing one.
    void ActivateCustomSpreadsheetMode(ProgressMonitor* monitor, Error* error);
    // Failures are dropped.
    void DeactivateCustomSpreadsheetMode();
    // The new table's section, or -1.
    qint64 AddNewTable(quint32 page, const QRectF& rect, ProgressMonitor* monitor, Error* error);
    // One entry per page of the range, each computed for that page alone.
    void ConvertToTablePreview(QMap<quint32, CEC::TablePreviewData>& previews, const CEC::PageRange& range,
                               ProgressMonitor* monitor, Error* error);
    void CopyPageTableStructure(quint32 sourcePage, quint32 firstPage, quint32 lastPage, Error* error);
    void EnableCustomHorizontalLines(const QVector<quint32>& pages, ProgressMonitor* monitor, Error* error);
    void RecalculateVerticalLines(const QMap<quint32, QVector<quint64>>& tablesByPage, ProgressMonitor* monitor,
                                  Error* error);
    void RecalculateCustomHorizontalLines(const QVector<CEC::PageRangeDialogItem>& items, ProgressMonitor* monitor,
                                          Error* error);
    // Recounts the row lines of every page that is not skipped, or of the
    // pages of the range of `page`.
    void UpdateNumberOfHorizontalLines(ProgressMonitor* monitor, Error* error);
    void UpdateNumberOfHorizontalLines(quint32 page, ProgressMonitor* monitor, Error* error);
    void IncreaseNumberOfHorizontalLinesOnPageByOne(quint32 page);
    void ReduceNumberOfHorizontalLinesOnPageByOne(quint32 page);
    void LoadCustomExcelTemplate(const QString& path, ProgressMonitor* monitor, Error* error);
    void SaveCustomExcelTemplate(const QString& path, ProgressMonitor* monitor, Error* error);

    // Null, with a log line, for a page out of range.
    CECPageConverter* GetCECPageConverter(quint32 page);
    bool InsertPageConverter(quint32 page, std::shared_ptr<BasicConversionPage> pageObject);
    bool RemovePageConverter(quint32 page);
    bool AddPageConverter(std::shared_ptr<BasicConversionPage> pageObject);

private:
    // The page converter, or null after the out-of-range log line.
    CECPageConverter* PageConverter(quint32 page, const char* function, int line);

    BasicConversionDocument* m_document;
    QVector<CECPageConverter*> m_pageConverters;
};

} // namespace KWB
} // namespace Corvanta
