#pragma once
// The custom spreadsheet converter of one page: adds a table for a drawn
// rectangle, switches the page to custom row lines, recalculates column and
// row lines, and keeps the page's count of row lines. Its operations run on
// the document's custom spreadsheet worker, except the count's readers and
// the two one-step changes, which the user-interface thread uses.
//
// The converter names its page by document and number and asks the
// document for the page object at each operation: a page object locks its
// document when it is released, so one kept here would outlive the parts of
// the document it locks.

#include "KWB/CustomExcelConversion/Model/CECRecords.h"

#include <QObject>
#include <QRectF>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class BasicConversionPage;
class Error;
class ProgressMonitor;

class CECPageConverter : public QObject {
    Q_OBJECT
public:
    CECPageConverter(std::shared_ptr<BasicConversionPage> page, QObject* parent);
    // The converter of page `pageNo` of `document`, made without a page
    // object: it looks its page up when it works.
    CECPageConverter(BasicConversionDocument* document, quint32 pageNo, QObject* parent);
    ~CECPageConverter() override = default;

    // The new table's section, or -1 when the rectangle (user space, as
    // displayed) holds no content or the structure refused.
    qint64 AddNewTable(const QRectF& rect, ProgressMonitor* monitor, Error* error);
    // Stores the page's recounted row lines unless a cancel is requested.
    void UpdateNumberOfHorizontalLines(ProgressMonitor* monitor, Error* error);
    void EnableCustomHorizontalLines(ProgressMonitor* monitor, Error* error);
    // The column lines of the listed sections; skipped ones are passed over.
    void RecalculateVerticalLines(const QVector<quint64>& sections, ProgressMonitor* monitor, Error* error);
    void RecalculateCustomHorizontalLines(bool wholeRange, const QVector<CEC::TableItem>& tables,
                                          ProgressMonitor* monitor, Error* error);

    quint64 GetNumberOfHorizontalLines() const { return m_horizontalLines; }
    void SetNumberOfHorizontalLines(quint64 count) { m_horizontalLines = count; }
    void IncreaseNumberOfHorizontalLinesByOne() { ++m_horizontalLines; }
    // Never below zero.
    void ReduceNumberOFHorizontalLinesByOne()
    {
        if (m_horizontalLines > 0)
            --m_horizontalLines;
    }

    quint32 GetPageNo() const { return m_pageNo; }

private:
    // Null when the document no longer has the page.
    std::shared_ptr<BasicConversionPage> Page() const;

    quint64 m_horizontalLines = 0;
    BasicConversionDocument* m_document = nullptr;
    quint32 m_pageNo = 0;
};

} // namespace KWB
} // namespace Corvanta
