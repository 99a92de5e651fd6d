#pragma once
// The page item of a sound annotation (annotation type 17): its icon,
// tinted in the annotation's colour, drawn into the rectangle at the
// annotation's opacity, upright however the page is turned. A left drag of
// the selected item in the edit state moves a preview outline within the
// page (ItemMoved on release). A double click plays the sound in the
// desktop's player (exported into the private temporary folder). The
// properties dialog previews colour, opacity and clicked icons; an
// accepted one becomes InDialogPropertiesChanged. The item never writes to
// its model. GUI thread only.

#include "KWB/Annotations/FileAttachment/IconAnnotationItemSupport.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Sound/InDialogSoundAnnotationProperties.h"
#include "KWB/Annotations/Sound/SoundAnnotation.h"

#include <QPixmap>

namespace Corvanta {
namespace KWB {

class SoundAnnotationViewItem;

class SoundAnnotationPrediciton
    : public Annotations::IconAnnotationPreview<SoundAnnotation, SoundAnnotationViewItem> {
public:
    using IconAnnotationPreview::IconAnnotationPreview;
};

class SoundAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    SoundAnnotationViewItem(std::shared_ptr<SoundAnnotation> annotation, MainDocViewPageItem* pageItem,
                            QGraphicsItem* parent);
    ~SoundAnnotationViewItem() override;

    std::shared_ptr<SoundAnnotation> GetSoundAnnotation() const { return m_annotation; }
    Annotations::SOUND_ANNOTATION_ICON GetIconType() const { return m_icon; }
    QPixmap GetIconPicture() const { return m_pixmap; }
    SoundAnnotationPrediciton* GetPreview() const { return m_preview; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    void ShowModelAppearance() override;
    // Exports the sound and asks the desktop to play it; false when nothing
    // was handed over.
    bool PlaySound();

public slots:
    void ShowPropertiesDialog() override;
    void SetBorderRect(QRectF rectInUserSpace) override;
    void SetColor(QColor color) override;
    void SetOpacity(double opacity) override;
    void SetIcon(KWB::Annotations::SOUND_ANNOTATION_ICON icon);
    void UpdateTotalRotation() override;

signals:
    void InDialogPropertiesChanged(KWB::SoundAnnotationViewItem* invoker,
                                   KWB::InDialogSoundAnnotationProperties before,
                                   KWB::InDialogSoundAnnotationProperties after);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void RegenerateIcon();

    Annotations::SOUND_ANNOTATION_ICON m_icon = Annotations::SOUND_ANNOTATION_ICON_NONE;
    QPixmap m_pixmap;
    std::shared_ptr<SoundAnnotation> m_annotation;
    SoundAnnotationPrediciton* m_preview = nullptr;
};

} // namespace KWB
} // namespace Corvanta
