#include "KWB/AcroForms/MainFormFieldsControler.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

void MainFormFieldsControler::AddNewFormField(QPointF, QPointF)
{
    KWB_LOG << Message("Adding a form field is not built yet");
}

} // namespace KWB
} // namespace Corvanta
