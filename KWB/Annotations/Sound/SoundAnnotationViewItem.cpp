#include "KWB/Annotations/Sound/SoundAnnotationViewItem.h"

#include "KWB/Annotations/Sound/SoundAnnotationIconImageGenerator.h"
#include "KWB/Annotations/Sound/SoundAnnotationPropertyDialog.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/MediaPlayer.h"

#include <QCoreApplication>

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

SoundAnnotationViewItem::SoundAnnotationViewItem(std::shared_ptr<SoundAnnotation> annotation,
                                                 MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    static const int itemType = qRegisterMetaType<SoundAnnotationViewItem*>("KWB::SoundAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogSoundAnnotationProperties>("KWB::InDialogSoundAnnotationProperties");
    (void)itemType;
    (void)recordType;
    if (m_annotation)
        m_icon = m_annotation->GetIconType();
    RegenerateIcon();
    Annotations::TurnAboutTopLeft(*this, -GetPageRotation());
    m_preview = new SoundAnnotationPrediciton(m_annotation, this);
    m_preview->SetVisible(false);
    SetPredictionItem(m_preview);
    if (m_annotation) {
        connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this, &SoundAnnotationViewItem::SetColor);
        connect(m_annotation.get(), &SoundAnnotation::IconTypeChanged, this, &SoundAnnotationViewItem::SetIcon);
    }
}

SoundAnnotationViewItem::~SoundAnnotationViewItem()
{
    m_annotation.reset();
}

void SoundAnnotationViewItem::RegenerateIcon()
{
    m_pixmap = SoundAnnotationIconImageGenerator::GenerateIcon(m_icon, GetColor());
}

QRectF SoundAnnotationViewItem::boundingRect() const
{
    const double m = GetSensitivity();
    return GetBorderRect().adjusted(-m, -m, m, m);
}

void SoundAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The handle size follows the page's zoom; refreshed only on a change,
    // since a refresh repaints.
    if (GetParentPageItem() && GetParentPageItem()->scale() != GetPageScale())
        UpdateSensitivity();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->setOpacity(GetOpacity());
    if (!m_pixmap.isNull())
        painter->drawPixmap(Annotations::IconTarget(GetBorderRect()), m_pixmap, m_pixmap.rect());
    MarkupAnnotationViewItem::paint(painter, option, widget);
    painter->restore();
}

void SoundAnnotationViewItem::ShowModelAppearance()
{
    if (m_annotation)
        m_icon = m_annotation->GetIconType();
    MarkupAnnotationViewItem::ShowModelAppearance();
    RegenerateIcon();
    update();
}

void SoundAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    MarkupAnnotationViewItem::SetBorderRect(rectInUserSpace);
    if (m_preview)
        m_preview->SetBoundingRect(mapRectToItem(m_preview, GetBorderRect()));
    update();
}

void SoundAnnotationViewItem::SetColor(QColor color)
{
    MarkupAnnotationViewItem::SetColor(color);
    RegenerateIcon();
    update();
}

void SoundAnnotationViewItem::SetOpacity(double opacity)
{
    MarkupAnnotationViewItem::SetOpacity(opacity);
}

void SoundAnnotationViewItem::SetIcon(Annotations::SOUND_ANNOTATION_ICON icon)
{
    m_icon = icon;
    RegenerateIcon();
    update();
}

void SoundAnnotationViewItem::UpdateTotalRotation()
{
    Annotations::FollowPageRotation(*this);
}

void SoundAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    MarkupAnnotationViewItem::mousePressEvent(event);
}

void SoundAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton || !m_preview)
        return;
    SetTooltipVisible(false);
    Annotations::DragPreview(*this, *m_preview, event);
    event->accept();
}

void SoundAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_preview && event->button() == Qt::LeftButton) {
        const QPointF offset = Annotations::DraggedOffset(*this, *m_preview);
        const QPointF shift = m_preview->mapToParent(m_preview->boundingRect().topLeft()) - GetBorderRect().topLeft();
        m_preview->SetVisible(false);
        Annotations::RealignPreview(*this, *m_preview);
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
    if (!m_annotation)
        return;
    SoundAnnotationPropertyDialog dialog;
    connect(&dialog, &SoundAnnotationPropertyDialog::IconChanged, this, &SoundAnnotationViewItem::SetIcon);
    SoundAnnotationPropertyDialog::Values before, after;
    before.icon = m_annotation->GetIconType();
    const auto fill = [&](SoundAnnotationPropertyDialog& d) {
        for (int i = Annotations::SOUND_ANNOTATION_ICON_SPEAKER; i <= Annotations::SOUND_ANNOTATION_ICON_EAR; ++i)
            d.AddIconChoice(Annotations::SOUND_ANNOTATION_ICON(i));
        d.SetCurrentIcon(m_icon);
    };
    if (!TextMarkupItems::RunDialog(*this, dialog, fill, before, after)) {
        update();
        return;
    }
    emit InDialogPropertiesChanged(
        this, InDialogSoundAnnotationProperties(before.color, before.opacity, before.icon, before.title, before.subject),
        InDialogSoundAnnotationProperties(after.color, after.opacity, after.icon, after.title, after.subject));
}

} // namespace KWB
} // namespace Corvanta
