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

#include "KWB/Annotations/FileAttachment/IconAnnotationViewItem.h"
#include "KWB/Annotations/Sound/InDialogSoundAnnotationProperties.h"
#include "KWB/Annotations/Model/SoundAnnotation.h"
#include "KWB/Annotations/Model/SoundAnnotationIconImageGenerator.h"

namespace Corvanta {
namespace KWB {

class SoundAnnotationViewItem;

class SoundAnnotationPrediciton
    : public Annotations::IconAnnotationPreview<SoundAnnotation, SoundAnnotationViewItem> {
public:
    using IconAnnotationPreview::IconAnnotationPreview;
};

using SoundIconItem = Annotations::IconAnnotationViewItem<SoundAnnotationViewItem, SoundAnnotation,
                                                          SoundAnnotationPrediciton, SoundAnnotationIconImageGenerator>;

class SoundAnnotationViewItem : public SoundIconItem {
    Q_OBJECT
public:
    SoundAnnotationViewItem(std::shared_ptr<SoundAnnotation> annotation, MainDocViewPageItem* pageItem,
                            QGraphicsItem* parent);
    ~SoundAnnotationViewItem() override;

    std::shared_ptr<SoundAnnotation> GetSoundAnnotation() const { return m_annotation; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // Exports the sound and asks the desktop to play it; false when nothing
    // was handed over.
    bool PlaySound();

public slots:
    void ShowPropertiesDialog() override;
    void SetIcon(KWB::Annotations::SOUND_ANNOTATION_ICON icon) { ShowIcon(icon); }

signals:
    void InDialogPropertiesChanged(KWB::SoundAnnotationViewItem* invoker,
                                   KWB::InDialogSoundAnnotationProperties before,
                                   KWB::InDialogSoundAnnotationProperties after);

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
};

} // namespace KWB
} // namespace Corvanta
