#include "KWB/Annotations/DeleteMultipleAnnotationsCommand.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

DeleteMultipleAnnotationsCommand::DeleteMultipleAnnotationsCommand(const QVector<AnnotationInfo>& keys, QList<AnnotationViewItem*> items, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller), m_keys(keys), m_items(std::move(items))
{
}

void DeleteMultipleAnnotationsCommand::FirstTimeRedoAction()
{
    if (m_controller)
        m_controller->DeleteMultipleAnnotations(m_items, true);
    m_items.clear();
}

void DeleteMultipleAnnotationsCommand::UndoAction()
{
    if (m_controller)
        m_items = m_controller->CreateMultipleAnnotationViews(m_keys);
}

void DeleteMultipleAnnotationsCommand::RedoAction()
{
    if (m_controller)
        m_controller->DeleteMultipleAnnotations(m_items, false);
    m_items.clear();
}

} // namespace KWB
} // namespace Corvanta
