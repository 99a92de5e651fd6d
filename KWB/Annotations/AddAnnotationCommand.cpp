/*
 * Creates an annotation through the controller on the first run and keeps its key, which is what
 * undo and redo work with afterwards. m_item follows what is shown: undo clears it, redo fills it
 * with the rebuilt item.
 */
#include "KWB/Annotations/AddAnnotationCommand.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Model/Error.h"

namespace Corvanta {
namespace KWB {

AddAnnotationCommand::AddAnnotationCommand(AnnotationCreationData* data, MainDocViewPageItem* pageItem, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller), m_data(data), m_pageItem(pageItem)
{
}

void AddAnnotationCommand::FirstTimeRedoAction()
{
    m_item = m_controller ? m_controller->AddAnnotation(m_data.get(), m_pageItem) : nullptr;
    if (!m_item || !m_item->GetAnnotation())
        throw Error(ERR_OBJECT_NOT_FOUND, __PRETTY_FUNCTION__, __LINE__);
    m_key = m_item->GetAnnotation()->GetAnnotationInfo();
}

void AddAnnotationCommand::UndoAction()
{
    if (!m_controller || m_key.index < 0)
        return;
    // The note is found through its owner's item, so it closes before that item goes. False leaves
    // the document alone.
    m_controller->CloseAnnotationsPopUp(m_key);
    m_controller->DeleteAnnotation(m_item, false);
    m_item = nullptr;
}

void AddAnnotationCommand::RedoAction()
{
    if (m_controller && m_key.index >= 0)
        m_item = m_controller->CreateAnnotationView(m_key);
}

} // namespace KWB
} // namespace Corvanta
