#pragma once
// The controller of the sound annotations of one document view: an
// accepted properties dialog of their page items becomes one undo command
// (ChangeSoundAnnotationPropertiesCommand) on the view's stack, and a property record is
// applied to every loaded model of the annotation.

#include "KWB/Annotations/Sound/InDialogSoundAnnotationProperties.h"
#include "KWB/Annotations/Sound/SoundAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class SoundAnnotationController : public QObject {
    Q_OBJECT
public:
    SoundAnnotationController(AnnotationController* parent, MainDocView* view);
    ~SoundAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    // Colour, opacity, icon, title and subject, in this order, each with
    // `emitIfUnchanged`.
    void ChangeAnnotationProperties(const KWB::AnnotationInfo& info, const KWB::InDialogSoundAnnotationProperties& properties,
                                    bool emitIfUnchanged);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::SoundAnnotationViewItem* item, KWB::InDialogSoundAnnotationProperties before,
                                                KWB::InDialogSoundAnnotationProperties after);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
