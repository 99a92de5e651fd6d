#pragma once
// The controller of the Link annotations of one document view: it turns the
// requests of their page items into undo commands.

#include "KWB/Annotations/Link/LinkAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class LinkAnnotationController : public QObject {
    Q_OBJECT
public:
    LinkAnnotationController(AnnotationController* parent, MainDocView* view);
    ~LinkAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    // Applies the record to every loaded model of the annotation `key`
    // names; `emitIfUnchanged` as the models' setters take it.
    void ChangeAnnotationProperties(const AnnotationInfo& key, const InDialogLinkAnnotationProperties& properties, bool emitIfUnchanged);

public slots:
    // Runs the accepted dialog as one undoable command (nothing without a
    // PDF document).
    void ProcessInDialogPropertiesChangeRequest(KWB::LinkAnnotationViewItem* item, KWB::InDialogLinkAnnotationProperties before,
                                                KWB::InDialogLinkAnnotationProperties after);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
