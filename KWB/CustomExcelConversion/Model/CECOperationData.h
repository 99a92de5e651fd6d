/*
 * Defines a record class for each kind of background request, pairing the inputs with room for the
 * results. Each constructor fixes the Operation value, by which the worker's run picks a branch
 * and casts the base pointer down to the matching class. Inputs are set by the issuer beforehand,
 * while the error, the new table's id and the previews are written on the worker thread. The
 * issuer must therefore leave a record alone from the start of the operation until its outcome
 * signal arrives.
 */
#pragma once
// The requests of the custom spreadsheet mode that run on the document's
// worker thread. The issuer allocates a record, writes `requester` (1 the
// document controller, 0 a page controller) and hands it to
// CustomExcelDocWorker::StartOperation; the record comes back with one of
// the worker's outcome signals, carrying the error and the results, and the
// receiver that issued it deletes it through the base.

#include "KWB/Conversion/Model/TablePreviewData.h"
#include "KWB/CustomExcelConversion/Model/CECRecords.h"
#include "KWB/Model/Error.h"

#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QRectF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

class ConversionParams;

class CECOperationData {
public:
    // Each value except Unassigned belongs to exactly one record class below. The worker casts on
    // the strength of this value alone, so a new class needs its own value and its own branch in
    // run.
    enum Operation {
        ActivateCustomSpreadsheet = 0,
        AddNewTable = 1,
        ConvertToTablePreview = 2,
        ConvertToExcel = 3,
        CopyPageTableStructure = 4,
        EnableCustomHorizontalLines = 5,
        LoadTemplate = 6,
        RecalculateVerticalLines = 7,
        Unassigned = 8,
        RecalculateHorizontalLines = 9,
        SaveTemplate = 10,
        UpdateNumberOfHorizontalLines = 11,
        UpdateAllHorizontalLines = 12,
    };
    enum OperationRequest {
        PageController = 0,
        DocumentController = 1,
    };

    explicit CECOperationData(Operation kind) : operation(kind) {}
    // Virtual because two of the derived records free a job in their destructors, which a delete
    // through the base must reach.
    virtual ~CECOperationData() = default;
    // Copying is barred: two copies of a record that owns a job would delete it twice.
    CECOperationData(const CECOperationData&) = delete;
    CECOperationData& operator=(const CECOperationData&) = delete;

    // Constant, so the downcast chosen from it stays valid for the record's whole life.
    const Operation operation;
    // Starts at -1, which matches neither OperationRequest value, until the issuer writes its own.
    qint32 requester = -1;
    Error error;
};

class CECActivateCustomSpreadsheetData : public CECOperationData {
public:
    // Takes `job` over.
    explicit CECActivateCustomSpreadsheetData(ConversionParams* job);
    ~CECActivateCustomSpreadsheetData() override;

    ConversionParams* params;
};

class CECAddNewTableData : public CECOperationData {
public:
    CECAddNewTableData(quint32 pageNo, const QRectF& area)
        : CECOperationData(AddNewTable), page(pageNo), rect(area)
    {
    }

    // Zero until the worker stores the result. Section 0 counts as a success and failure is -1, so
    // test for a negative value.
    qint64 tableId = 0;
    quint64 sectionsBefore = 0;
    quint64 sectionsAfter = 0;
    quint32 page;
    QRectF rect;
};

class CECConvertToTablePreviewData : public CECOperationData {
public:
    explicit CECConvertToTablePreviewData(const CEC::PageRange& pages)
        : CECOperationData(ConvertToTablePreview), range(pages)
    {
    }

    // Keyed by page number. After a failure it holds the pages finished before the failing one.
    QMap<quint32, CEC::TablePreviewData> previews;
    CEC::PageRange range;
};

class CECConvertToExcelData : public CECOperationData {
public:
    // Takes `job` over.
    explicit CECConvertToExcelData(ConversionParams* job);
    ~CECConvertToExcelData() override;

    // Owned by the record. With a null job the worker skips the conversion; otherwise it copies
    // the job's own error into the record afterwards.
    ConversionParams* params;
};

class CECCopyPagetableStructureData : public CECOperationData {
public:
    CECCopyPagetableStructureData(quint32 source, quint32 first, quint32 last, const QColor& rangeColor)
        : CECOperationData(CopyPageTableStructure), sourcePage(source), targetFirstPage(first),
          targetLastPage(last), color(rangeColor)
    {
    }

    quint32 sourcePage;
    quint32 targetFirstPage;
    quint32 targetLastPage;
    QColor color;
};

class CECEnableCustomHorizontaLineData : public CECOperationData {
public:
    explicit CECEnableCustomHorizontaLineData(const QVector<quint32>& pageList)
        : CECOperationData(EnableCustomHorizontalLines), pages(pageList)
    {
    }

    // Held by value over implicitly shared data, so the issuer may change its own list while the
    // worker reads this one.
    QVector<quint32> pages;
};

class CECLoadTemplateData : public CECOperationData {
public:
    explicit CECLoadTemplateData(const QString& path) : CECOperationData(LoadTemplate), templatePath(path) {}

    QString templatePath;
};

class CECRecalculateVerticalLinesData : public CECOperationData {
public:
    explicit CECRecalculateVerticalLinesData(const QMap<quint32, QVector<quint64>>& tables)
        : CECOperationData(RecalculateVerticalLines), tablesByPage(tables)
    {
    }

    // Page number to the sections whose column lines are to be recalculated on that page.
    QMap<quint32, QVector<quint64>> tablesByPage;
};

class CECRecalculateHorizontalLinesData : public CECOperationData {
public:
    explicit CECRecalculateHorizontalLinesData(const QVector<CEC::PageRangeDialogItem>& ranges)
        : CECOperationData(RecalculateHorizontalLines), items(ranges)
    {
    }

    QVector<CEC::PageRangeDialogItem> items;
};

class CECSaveCSTemplateData : public CECOperationData {
public:
    explicit CECSaveCSTemplateData(const QString& path) : CECOperationData(SaveTemplate), templatePath(path) {}

    QString templatePath;
};

class CECUpdateNumberOfHorizontalLinesData : public CECOperationData {
public:
    CECUpdateNumberOfHorizontalLinesData(quint32 pageNo, const QVector<quint64>& sections)
        : CECOperationData(UpdateNumberOfHorizontalLines), page(pageNo), tableIds(sections)
    {
    }

    // Any page of a range will do, since the worker recounts every page of the range that this one
    // belongs to.
    quint32 page;
    QVector<quint64> tableIds;
};

// Carries no inputs, as the recount walks the whole document.
class CECUpdateAllHorizontalLinesData : public CECOperationData {
public:
    CECUpdateAllHorizontalLinesData() : CECOperationData(UpdateAllHorizontalLines) {}
};

} // namespace KWB
} // namespace Corvanta

// The macro specializes a Qt template and so stands outside the namespaces with full names. The
// worker also registers both types at run time.
Q_DECLARE_METATYPE(Corvanta::KWB::CECOperationData::Operation)
Q_DECLARE_METATYPE(Corvanta::KWB::CECOperationData::OperationRequest)
