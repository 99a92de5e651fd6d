#include "KWB/Annotations/Sound/SoundAnnotationViewItem.h"

#include "KWB/Annotations/Sound/SoundAnnotationPropertyDialog.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/MediaPlayer.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

SoundAnnotationViewItem::SoundAnnotationViewItem(std::shared_ptr<SoundAnnotation> annotation,
                                                 MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : SoundIconItem(std::move(annotation), pageItem, parent, Annotations::SOUND_ANNOTATION_ICON_NONE)
{
    static const int itemType = qRegisterMetaType<SoundAnnotationViewItem*>("KWB::SoundAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogSoundAnnotationProperties>("KWB::InDialogSoundAnnotationProperties");
    (void)itemType;
    (void)recordType;
    FollowModel();
}

SoundAnnotationViewItem::~SoundAnnotationViewItem() = default;

// Unlike the file attachment's, the selection frame is drawn inside the
// icon's painter state: antialiased and at the item's opacity.
void SoundAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The handle size follows the page's zoom; refreshed only on a change,
    // since a refresh repaints.
    if (GetParentPageItem() && GetParentPageItem()->scale() != GetPageScale())
        UpdateSensitivity();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    PaintIcon(*painter);
    MarkupAnnotationViewItem::paint(painter, option, widget);
    painter->restore();
}

// Unlike the file attachment, only a selected item is dragged.
void SoundAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    SoundAnnotationPrediciton* preview = GetPreview();
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton || !preview)
        return;
    SetTooltipVisible(false);
    Annotations::DragPreview(*this, *preview, event);
    event->accept();
}

// Any left release with a displaced preview moves the sound, however short
// the drag.
void SoundAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    SoundAnnotationPrediciton* preview = GetPreview();
    if (preview && event->button() == Qt::LeftButton) {
        const QPointF offset = Annotations::DraggedOffset(*this, *preview);
        const QPointF shift = preview->mapToParent(preview->boundingRect().topLeft()) - GetBorderRect().topLeft();
        preview->SetVisible(false);
        Annotations::RealignPreview(*this, *preview);
        if (shift.x() != 0 || shift.y() != 0)
            emit ItemMoved(this, offset);
    }
    MarkupAnnotationViewItem::mouseReleaseEvent(event);
}

void SoundAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    PlaySound();
}

bool SoundAnnotationViewItem::PlaySound()
{
    if (!m_annotation)
        return false;
    std::shared_ptr<SoundAnnotation> sound = m_annotation;
    // The /CO names no file type: the exported bytes alone decide.
    return MediaPlayer::PlayMedia([&](const QString& path) { return sound->ExportFile(path); }, QString(),
                                  QCoreApplication::translate("SoundAnnotationViewItem", "sound"), nullptr);
}

void SoundAnnotationViewItem::ShowPropertiesDialog()
{
    RunIconPropertiesDialog<SoundAnnotationPropertyDialog, InDialogSoundAnnotationProperties>();
}

} // namespace KWB
} // namespace Corvanta
