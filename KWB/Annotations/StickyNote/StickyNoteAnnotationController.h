#pragma once
// The controller of the StickyNote annotations of one document view: an accepted
// properties dialog of their page items becomes one undo command
// (ChangeStickyNoteAnnotationPropertiesCommand) on the view's stack, and a property record is applied
// to every loaded model of the annotation.

#include "KWB/Annotations/StickyNote/InDialogStickyNoteAnnotationProperties.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class StickyNoteAnnotationController : public QObject {
    Q_OBJECT
public:
    StickyNoteAnnotationController(AnnotationController* parent, MainDocView* view);
    ~StickyNoteAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    // Colour, opacity, icon, title and subject, in this order, each with `force`.
    void ChangeAnnotationProperties(const KWB::AnnotationInfo& info,
                                    const KWB::InDialogStickyNoteAnnotationProperties& properties, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::StickyNoteAnnotationViewItem* invoker,
                                                KWB::InDialogStickyNoteAnnotationProperties oldProps,
                                                KWB::InDialogStickyNoteAnnotationProperties newProps);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
