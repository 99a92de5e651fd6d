#include "KWB/Annotations/AnnotationController.h"

#include "KWB/DebugLogger.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

AnnotationController::AnnotationController(MainDocView* view) : QObject(view), m_view(view) {}

bool AnnotationController::AreAnnotationsLoaded(quint32 pageNo)
{
    auto it = m_loaded.find(pageNo);
    if (it == m_loaded.end()) {
        m_loaded.insert(pageNo, false);
        return false;
    }
    return it.value();
}

void AnnotationController::LoadAnnotationsForPage(quint32 pageNo)
{
    KWB_LOG << Message("Loading the annotations of a page is not built yet, page") << Message(pageNo);
}

} // namespace KWB
} // namespace Corvanta
