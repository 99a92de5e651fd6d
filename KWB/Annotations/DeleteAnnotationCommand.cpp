#include "KWB/Annotations/DeleteAnnotationCommand.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

DeleteAnnotationCommand::DeleteAnnotationCommand(const AnnotationInfo& key, AnnotationViewItem* item, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller), m_key(key), m_item(item)
{
}

void DeleteAnnotationCommand::FirstTimeRedoAction()
{
    if (m_controller)
        m_controller->DeleteAnnotation(m_item, true);
    m_item = nullptr;
}

void DeleteAnnotationCommand::UndoAction()
{
    if (m_controller)
        m_item = m_controller->CreateAnnotationView(m_key);
}

void DeleteAnnotationCommand::RedoAction()
{
    if (m_controller)
        m_controller->DeleteAnnotation(m_item, false);
    m_item = nullptr;
}

} // namespace KWB
} // namespace Corvanta
