#include "KWB/CustomExcelConversion/CECDocController.h"

#include "KWB/Conversion/ConversionParams.h"
#include "KWB/DebugLogger.h"
#include "KWB/Views/MainDocView.h"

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

} // namespace KWB
} // namespace Corvanta
