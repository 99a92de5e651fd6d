/*
 * Ties the selection box of a vector token to its path editor and translates between their
 * coordinates. StartEditing replaces the editor and gives it a preview; the other calls then work
 * on that editor and cope with its absence.
 */
#include "KWB/Token_Editing/VectorBoundingBox.h"

#include "KWB/Token_Editing/Model/PdfVectorToken.h"
#include "KWB/Token_Editing/VectorTokenEdit.h"
#include "KWB/Token_Editing/VectorViewPrediction.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

VectorBoundingBox::VectorBoundingBox(PdfVectorToken* token, MainDocViewPageItem* item, QGraphicsItem* parent,
                                     VectorTokenToolInfo::VectorTokenTemplate kind, int mode)
    : BoundingBox(token, item, parent, mode), m_kind(kind)
{
}

VectorBoundingBox::~VectorBoundingBox()
{
    // The QPointer is null if the layer has already deleted the editor, and deleting null does
    // nothing.
    delete m_editor.data();
}

void VectorBoundingBox::OnMouseDoubleClick()
{
    if (m_frame)
        m_frame->setVisible(false);
    if (m_pivot)
        m_pivot->setVisible(false);
}

VectorTokenEdit* VectorBoundingBox::StartEditing(VectorTokenToolInfoPtr record)
{
    delete m_editor.data();
    QGraphicsItem* layer = m_pageItem->GetLayer(MainDocViewPageItem::PageContentLayer);
    // The editor takes over the subpath objects of the record and rewrites their points in its own
    // coordinates, so the record no longer holds user-space positions afterwards; GetToolInfo
    // gives those.
    m_editor = record ? new VectorTokenEdit(record, this, layer) : new VectorTokenEdit(this, layer);
    // Above the box's frame, so that the editor receives the pointer.
    m_editor->setZValue(m_frame ? m_frame->zValue() + 1 : 1);
    m_editor->SetPreview(new VectorViewPrediction(m_editor->GetSubpaths(), m_editor));
    return m_editor;
}

void VectorBoundingBox::AppendPolylinePoint(QPointF p)
{
    if (m_editor)
        m_editor->AppendPolylinePoint(m_editor->mapFromParent(p));
}

VectorTokenToolInfoPtr VectorBoundingBox::GetToolInfo() const
{
    // Without an editor the result is an empty record, not a null pointer.
    return m_editor ? m_editor->GetToolInfo() : std::make_shared<VectorTokenToolInfo>();
}

QRectF VectorBoundingBox::GetUserSpaceBoundingRect() const
{
    if (!m_frame)
        return QRectF();
    // The frame has its own coordinates, so its rectangle goes through the page item's before it
    // is mapped to user space.
    return m_pageItem->MapToUserSpace(m_frame->mapRectToItem(m_pageItem, m_frame->boundingRect()));
}

void VectorBoundingBox::SetScrollingEnabled(bool enabled) const
{
    if (MainDocView* view = m_pageItem->GetDocView())
        view->SetScrollingEnabled(enabled);
}

} // namespace KWB
} // namespace Corvanta
