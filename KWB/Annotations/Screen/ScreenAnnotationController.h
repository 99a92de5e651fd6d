#pragma once
// The controller of the Screen annotations of one document view: it turns the
// requests of their page items into undo commands.

#include "KWB/Annotations/Screen/ScreenAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class ScreenAnnotationController : public QObject {
    Q_OBJECT
public:
    ScreenAnnotationController(AnnotationController* parent, MainDocView* view);
    ~ScreenAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    // Applies the record to every loaded model of the annotation `key`
    // names; `emitIfUnchanged` as the models' setters take it.
    void ChangeAnnotationProperties(const AnnotationInfo& key, const InDialogScreenAnnotationProperties& properties, bool emitIfUnchanged);

public slots:
    // Runs the accepted dialog as one undoable command (nothing without a
    // PDF document).
    void ProcessInDialogPropertiesChangeRequest(KWB::ScreenAnnotationViewItem* item, KWB::InDialogScreenAnnotationProperties before,
                                                KWB::InDialogScreenAnnotationProperties after);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
