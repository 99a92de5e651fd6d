#include "KWB/CustomExcelConversion/CECDocController.h"

#include "KWB/Conversion/BasicConversionDocument.h"
#include "KWB/Conversion/ConversionParams.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/DebugLogger.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

CECDocController::CECDocController(MainDocView* view) : QObject(view), m_view(view) {}

void CECDocController::UnInitialize()
{
    if (m_view)
        m_view->setCursor(Qt::ArrowCursor);
}

void CECDocController::ActivateCustomExcelConversion(ConversionParams* options)
{
    KWB_LOG << Message("The custom spreadsheet mode is not built yet");
    delete options;
}

void CECDocController::LoadCustomExcelTemplate(QString path)
{
    KWB_LOG << Message("Loading a custom spreadsheet template is not built yet:") << Message(path);
}

void CECDocController::SaveCustomExcelTemplate(QString path)
{
    KWB_LOG << Message("Saving a custom spreadsheet template is not built yet:") << Message(path);
}

CEC::Tool CECDocController::GetCurrentTool() const
{
    auto* doc = m_view ? dynamic_cast<BasicConversionDocument*>(m_view->GetDoc()) : nullptr;
    return doc && doc->GetCECDocumentSettings() ? doc->GetCECDocumentSettings()->tool : CEC::ToolNone;
}

void CECDocController::SetTool(CEC::Tool tool)
{
    auto* doc = m_view ? dynamic_cast<BasicConversionDocument*>(m_view->GetDoc()) : nullptr;
    if (doc && doc->GetCECDocumentSettings())
        doc->GetCECDocumentSettings()->tool = tool;
    if (!m_view)
        return;
    for (quint32 p = 1; p <= quint32(m_view->GetPageCount()); ++p)
        if (MainDocViewPageItem* item = m_view->GetPageItem(p))
            if (CECPageController* controller = item->GetCECController())
                controller->SetTool(tool);
}

void CECDocController::DoTablePreview(const CEC::PageRange& range)
{
    KWB_LOG << Message("The range preview is not built yet:") << Message(range.firstPage) << Message(range.lastPage);
}

void CECDocController::UpdatePageRangeColors()
{
    KWB_LOG << Message("The range colours are not built yet");
}

void CECDocController::UpdateAllHorizontalLines()
{
    KWB_LOG << Message("The row-line recount is not built yet");
}

void CECDocController::CopyStructureToPagesRequested(quint32, quint32, quint32)
{
    KWB_LOG << Message("Copying a custom spreadsheet structure is not built yet");
}

void CECDocController::ExcludeFromRangeRequested(const CEC::PageRange&)
{
    KWB_LOG << Message("Excluding pages from a custom spreadsheet range is not built yet");
}

void CECDocController::OnLimitPreviewToCurrentPage(bool)
{
    KWB_LOG << Message("Limiting the custom spreadsheet preview is not built yet");
}

void CECDocController::RecalculateHorizontalLines(const QVector<CEC::PageRangeDialogItem>&)
{
    KWB_LOG << Message("Recalculating custom row lines is not built yet");
}

void CECDocController::SetSplitMode(CEC::SplitMode)
{
    KWB_LOG << Message("Setting the custom spreadsheet split mode is not built yet");
}

} // namespace KWB
} // namespace Corvanta
