#pragma once
// The custom spreadsheet controller of one document view.
//
// Placeholder: UnInitialize restores the view's arrow cursor; the template
// slots write a log line only. The custom spreadsheet document control fills
// it in place.

#include "KWB/Actions/ToolValues.h"
#include "KWB/Conversion/PageStructureTypes.h"
#include "KWB/CustomExcelConversion/CECRecords.h"

#include <QObject>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

class ConversionParams;
class MainDocView;

class CECDocController : public QObject {
    Q_OBJECT
public:
    explicit CECDocController(MainDocView* view);
    ~CECDocController() override = default;

    MainDocView* GetMainDocView() const { return m_view; }
    // The custom spreadsheet mouse handling ends: the arrow cursor is back.
    void UnInitialize();
    // Takes over the job and starts the custom spreadsheet mode with it.
    // Placeholder: logs and deletes the job.
    void ActivateCustomExcelConversion(ConversionParams* options);
    // Placeholders of what the page controllers call: the current tool (the
    // document's stored one), the range colours and the range preview do
    // nothing yet.
    CEC::Tool GetCurrentTool() const;
    void DoTablePreview(const CEC::PageRange& range);
    void UpdatePageRangeColors();

signals:
    void PageRangesChanged();

public slots:
    void LoadCustomExcelTemplate(QString path);
    void SaveCustomExcelTemplate(QString path);
    // Stores the tool and hands it to the controller of every page.
    void SetTool(CEC::Tool tool);
    void UpdateAllHorizontalLines();
    // Placeholder entry points of the side panel; they log only.
    void CopyStructureToPagesRequested(quint32 sourcePageNo, quint32 startPageNo, quint32 endPageNo);
    void ExcludeFromRangeRequested(const CEC::PageRange& pageRange);
    void OnLimitPreviewToCurrentPage(bool limit);
    void RecalculateHorizontalLines(const QVector<CEC::PageRangeDialogItem>& cecPageDialogItem);
    void SetSplitMode(CEC::SplitMode splitMode);

private:
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
