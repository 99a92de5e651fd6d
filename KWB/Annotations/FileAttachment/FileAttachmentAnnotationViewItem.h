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

#include "KWB/Annotations/Model/FileAttachIconImageGenerator.h"
#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"
#include "KWB/Annotations/FileAttachment/IconAnnotationViewItem.h"
#include "KWB/Annotations/FileAttachment/InDialogFileAttachAnnotationProperties.h"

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

using FileAttachmentIconItem =
    Annotations::IconAnnotationViewItem<FileAttachmentAnnotationViewItem, FileAttachmentAnnotation,
                                        FileAttachmentAnnotationPrediction, FileAttachIconImageGenerator>;

class FileAttachmentAnnotationViewItem : public FileAttachmentIconItem {
    Q_OBJECT
public:
    FileAttachmentAnnotationViewItem(std::shared_ptr<FileAttachmentAnnotation> annotation,
                                     MainDocViewPageItem* pageItem, QGraphicsItem* parent);
    ~FileAttachmentAnnotationViewItem() override;

    std::shared_ptr<FileAttachmentAnnotation> GetFileAttachmentAnnotation() const { return m_annotation; }
    // Builds the context menu when it has not been built yet.
    QAction* GetExportAction() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    void ShowPropertiesDialog() override;
    void SetIcon(KWB::Annotations::FILE_ATTACHMENT_ICON icon) { ShowIcon(icon); }
    void ShowExportAttachmentDialog();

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
    QPointF m_pressPosition;
    QAction* m_exportAction = nullptr;
};

} // namespace KWB
} // namespace Corvanta
