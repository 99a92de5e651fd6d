#pragma once
// The controller of the Caret annotations of one document view: an accepted
// properties dialog of their page items becomes one undo command
// (ChangeCaretPropertiesCommand) on the view's stack, and a property record is applied
// to every loaded model of the annotation.

#include "KWB/Annotations/Caret/CaretAnnotationViewItem.h"
#include "KWB/Annotations/Caret/InDialogCaretAnnotationProperties.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class CaretAnnotationController : public QObject {
    Q_OBJECT
public:
    CaretAnnotationController(AnnotationController* parent, MainDocView* view);
    ~CaretAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    // Colour, opacity, paragraph symbol, title and subject, in this order, each with `force`.
    void ChangeAnnotationProperties(const KWB::AnnotationInfo& info,
                                    const KWB::InDialogCaretAnnotationProperties& properties, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::CaretAnnotationViewItem* invoker,
                                                KWB::InDialogCaretAnnotationProperties oldProps,
                                                KWB::InDialogCaretAnnotationProperties newProps);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
