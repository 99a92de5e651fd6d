/*
 * Handles painting, dragging and export for a file attachment's page item. A press records where
 * the drag began, moves shift only the preview, and the release turns the preview's position into
 * an offset and emits it. Applying that offset is left to the receiver of ItemMoved, as is
 * applying the dialog's records. The icon picture and the model connections come from the base
 * template.
 */
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationViewItem.h"

#include "KWB/Annotations/FileAttachment/FileAttachmentPropertyDialog.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

FileAttachmentAnnotationViewItem::FileAttachmentAnnotationViewItem(std::shared_ptr<FileAttachmentAnnotation> annotation,
                                                                   MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : FileAttachmentIconItem(std::move(annotation), pageItem, parent, Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN)
{
    // The registered names repeat the spelling in the signal declarations, KWB:: included, which
    // is what Qt looks up for queued connections.
    static const int itemType =
        qRegisterMetaType<FileAttachmentAnnotationViewItem*>("KWB::FileAttachmentAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogFileAttachAnnotationProperties>("KWB::InDialogFileAttachAnnotationProperties");
    (void)itemType;
    (void)recordType;
    // Called here and not in the base constructor, because it connects to this class's SetIcon and
    // the object is not yet of this class while its base is being built.
    FollowModel();
}

FileAttachmentAnnotationViewItem::~FileAttachmentAnnotationViewItem() = default;

void FileAttachmentAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                             QWidget* widget)
{
    // PaintIcon replaces the clip and sets the opacity; without save and restore both would leak
    // into the base class's painting below.
    painter->save();
    PaintIcon(*painter);
    painter->restore();
    MarkupAnnotationViewItem::paint(painter, option, widget);
}

void FileAttachmentAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
    MarkupAnnotationViewItem::mousePressEvent(event);
}

void FileAttachmentAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    FileAttachmentAnnotationPrediction* preview = GetPreview();
    // buttons() must equal LeftButton exactly, so a move with a second button held does not drag.
    if (!IsInEditState() || event->buttons() != Qt::LeftButton || !preview)
        return;
    SetTooltipVisible(false);
    Annotations::DragPreview(*this, *preview, event);
    event->accept();
}

void FileAttachmentAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (FileAttachmentAnnotationPrediction* preview = GetPreview()) {
        preview->SetVisible(false);
        // The press must be left by more than 1 unit: from (10, 10) to (10.5, 10.5) is about 0.71
        // and counts as a click, to (13, 14) is 5 and counts as a move.
        if (event->button() == Qt::LeftButton && QLineF(event->pos(), m_pressPosition).length() > 1.0) {
            // The offset must be taken before the preview is realigned, since realigning clears
            // the transform it is computed from.
            const QPointF offset = Annotations::DraggedOffset(*this, *preview);
            Annotations::RealignPreview(*this, *preview);
            emit ItemMoved(this, offset);
        }
    }
    MarkupAnnotationViewItem::mouseReleaseEvent(event);
}

void FileAttachmentAnnotationViewItem::ShowPropertiesDialog()
{
    RunIconPropertiesDialog<FileAttachmentPropertyDialog, InDialogFileAttachAnnotationProperties>();
}

QAction* FileAttachmentAnnotationViewItem::GetExportAction() const
{
    // Building the menu runs ExtendContextMenu, which sets m_exportAction; before that the pointer
    // is null.
    GetContextMenu();
    return m_exportAction;
}

void FileAttachmentAnnotationViewItem::ExtendContextMenu(Menu& menu)
{
    HideNoteEntries();
    m_exportAction = new QAction(QStringLiteral("Export attachment ..."), this);
    menu.addAction(m_exportAction);
    connect(m_exportAction, &QAction::triggered, this, &FileAttachmentAnnotationViewItem::ShowExportAttachmentDialog);
}

void FileAttachmentAnnotationViewItem::ShowExportAttachmentDialog()
{
    if (!m_annotation)
        return;
    const QString path = FileDialog::GetSaveAsDialog(nullptr, QString(), QString());
    // An empty path means that no target was chosen, so this ends without an error message.
    if (path.isEmpty())
        return;
    Error error;
    if (!m_annotation->Export(path, &error))
        ErrorMessageDialog::ShowError(error);
}

} // namespace KWB
} // namespace Corvanta
