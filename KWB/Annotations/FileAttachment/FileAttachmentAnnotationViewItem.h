#pragma once
// The page item of a file attachment (annotation type 16): its icon, tinted
// in the annotation's colour, drawn into the rectangle at the annotation's
// opacity, upright however the page is turned (turned about the
// rectangle's top-left corner). A left drag in the edit state, selected or
// not, moves a preview outline within the page; the release asks to move
// the annotation by the dragged offset (ItemMoved). The properties dialog
// previews colour, opacity and clicked icons; an accepted one becomes
// InDialogPropertiesChanged. "Export attachment ..." writes the embedded
// file to a path the user picks and shows the error when it could not be
// written. The item never writes to its model. GUI thread only.

#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotation.h"
#include "KWB/Annotations/FileAttachment/IconAnnotationItemSupport.h"
#include "KWB/Annotations/FileAttachment/InDialogFileAttachAnnotationProperties.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"

#include <QPixmap>
#include <QPointF>

class QAction;

namespace Corvanta {
namespace KWB {

class FileAttachmentAnnotationViewItem;

class FileAttachmentAnnotationPrediction
    : public Annotations::IconAnnotationPreview<FileAttachmentAnnotation, FileAttachmentAnnotationViewItem> {
public:
    using IconAnnotationPreview::IconAnnotationPreview;
};

class FileAttachmentAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    FileAttachmentAnnotationViewItem(std::shared_ptr<FileAttachmentAnnotation> annotation,
                                     MainDocViewPageItem* pageItem, QGraphicsItem* parent);
    ~FileAttachmentAnnotationViewItem() override;

    std::shared_ptr<FileAttachmentAnnotation> GetFileAttachmentAnnotation() const { return m_annotation; }
    Annotations::FILE_ATTACHMENT_ICON GetIconType() const { return m_icon; }
    QPixmap GetIconPicture() const { return m_pixmap; }
    FileAttachmentAnnotationPrediction* GetPreview() const { return m_preview; }
    // Builds the context menu when it has not been built yet.
    QAction* GetExportAction() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    void ShowModelAppearance() override;

public slots:
    void ShowPropertiesDialog() override;
    void SetBorderRect(QRectF rectInUserSpace) override;
    void SetIcon(KWB::Annotations::FILE_ATTACHMENT_ICON icon);
    void SetColor(QColor color) override;
    void SetOpacity(double opacity) override;
    void ShowExportAttachmentDialog();
    void UpdateTotalRotation() override;

signals:
    void InDialogPropertiesChanged(KWB::FileAttachmentAnnotationViewItem* invoker,
                                   KWB::InDialogFileAttachAnnotationProperties before,
                                   KWB::InDialogFileAttachAnnotationProperties after);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void ExtendContextMenu(Menu& menu) override;

private:
    void RegenerateIcon();

    QPointF m_pressPosition;
    Annotations::FILE_ATTACHMENT_ICON m_icon = Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN;
    QPixmap m_pixmap;
    QAction* m_exportAction = nullptr;
    std::shared_ptr<FileAttachmentAnnotation> m_annotation;
    FileAttachmentAnnotationPrediction* m_preview = nullptr;
};

} // namespace KWB
} // namespace Corvanta
