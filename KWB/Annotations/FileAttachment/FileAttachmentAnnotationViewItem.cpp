#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationViewItem.h"

#include "KWB/Annotations/FileAttachment/FileAttachIconImageGenerator.h"
#include "KWB/Annotations/FileAttachment/FileAttachmentPropertyDialog.h"
#include "KWB/Annotations/TextMarkup/TextMarkupViewItemSupport.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

FileAttachmentAnnotationViewItem::FileAttachmentAnnotationViewItem(
    std::shared_ptr<FileAttachmentAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    static const int itemType =
        qRegisterMetaType<FileAttachmentAnnotationViewItem*>("KWB::FileAttachmentAnnotationViewItem*");
    static const int recordType =
        qRegisterMetaType<InDialogFileAttachAnnotationProperties>("KWB::InDialogFileAttachAnnotationProperties");
    (void)itemType;
    (void)recordType;
    if (m_annotation)
        m_icon = m_annotation->GetIconType();
    RegenerateIcon();
    Annotations::TurnAboutTopLeft(*this, -GetPageRotation());
    m_preview = new FileAttachmentAnnotationPrediction(m_annotation, this);
    m_preview->SetVisible(false);
    SetPredictionItem(m_preview);
    if (m_annotation) {
        connect(m_annotation.get(), &Annotation::AnnotationColorChanged, this,
                &FileAttachmentAnnotationViewItem::SetColor);
        connect(m_annotation.get(), &FileAttachmentAnnotation::IconTypeChanged, this,
                &FileAttachmentAnnotationViewItem::SetIcon);
    }
}

FileAttachmentAnnotationViewItem::~FileAttachmentAnnotationViewItem()
{
    m_annotation.reset();
}

void FileAttachmentAnnotationViewItem::RegenerateIcon()
{
    m_pixmap = FileAttachIconImageGenerator::GenerateIcon(m_icon, GetColor());
}

QRectF FileAttachmentAnnotationViewItem::boundingRect() const
{
    const double m = GetSensitivity();
    return GetBorderRect().adjusted(-m, -m, m, m);
}

void FileAttachmentAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                             QWidget* widget)
{
    painter->save();
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    painter->setOpacity(GetOpacity());
    painter->drawPixmap(Annotations::IconTarget(GetBorderRect()), m_pixmap, m_pixmap.rect());
    painter->restore();
    MarkupAnnotationViewItem::paint(painter, option, widget);
}

void FileAttachmentAnnotationViewItem::ShowModelAppearance()
{
    if (m_annotation)
        m_icon = m_annotation->GetIconType();
    MarkupAnnotationViewItem::ShowModelAppearance();
    RegenerateIcon();
    update();
}

void FileAttachmentAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    MarkupAnnotationViewItem::SetBorderRect(rectInUserSpace);
    if (m_preview)
        m_preview->SetBoundingRect(mapRectToItem(m_preview, GetBorderRect()));
    update();
}

void FileAttachmentAnnotationViewItem::SetIcon(Annotations::FILE_ATTACHMENT_ICON icon)
{
    m_icon = icon;
    RegenerateIcon();
    update();
}

void FileAttachmentAnnotationViewItem::SetColor(QColor color)
{
    MarkupAnnotationViewItem::SetColor(color);
    RegenerateIcon();
    update();
}

void FileAttachmentAnnotationViewItem::SetOpacity(double opacity)
{
    MarkupAnnotationViewItem::SetOpacity(opacity);
}

void FileAttachmentAnnotationViewItem::UpdateTotalRotation()
{
    Annotations::FollowPageRotation(*this);
}

void FileAttachmentAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
    MarkupAnnotationViewItem::mousePressEvent(event);
}

void FileAttachmentAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!IsInEditState() || event->buttons() != Qt::LeftButton || !m_preview)
        return;
    SetTooltipVisible(false);
    Annotations::DragPreview(*this, *m_preview, event);
    event->accept();
}

void FileAttachmentAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_preview) {
        m_preview->SetVisible(false);
        if (event->button() == Qt::LeftButton && QLineF(event->pos(), m_pressPosition).length() > 1.0) {
            const QPointF offset = Annotations::DraggedOffset(*this, *m_preview);
            Annotations::RealignPreview(*this, *m_preview);
            emit ItemMoved(this, offset);
        }
    }
    MarkupAnnotationViewItem::mouseReleaseEvent(event);
}

void FileAttachmentAnnotationViewItem::ShowPropertiesDialog()
{
    if (!m_annotation)
        return;
    FileAttachmentPropertyDialog dialog;
    connect(&dialog, &FileAttachmentPropertyDialog::IconChanged, this, &FileAttachmentAnnotationViewItem::SetIcon);
    FileAttachmentPropertyDialog::Values before, after;
    before.icon = m_annotation->GetIconType();
    const auto fill = [&](FileAttachmentPropertyDialog& d) {
        for (int i = Annotations::FILE_ATTACHMENT_ICON_GRAPH; i <= Annotations::FILE_ATTACHMENT_ICON_TAG; ++i)
            d.AddIconChoice(Annotations::FILE_ATTACHMENT_ICON(i));
        d.SetCurrentIcon(m_icon);
    };
    if (!TextMarkupItems::RunDialog(*this, dialog, fill, before, after)) {
        update();
        return;
    }
    emit InDialogPropertiesChanged(
        this,
        InDialogFileAttachAnnotationProperties(before.color, before.opacity, before.icon, before.title, before.subject),
        InDialogFileAttachAnnotationProperties(after.color, after.opacity, after.icon, after.title, after.subject));
}

QAction* FileAttachmentAnnotationViewItem::GetExportAction() const
{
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
    if (path.isEmpty())
        return;
    Error error;
    if (!m_annotation->Export(path, &error))
        ErrorMessageDialog::ShowError(error);
}

} // namespace KWB
} // namespace Corvanta
