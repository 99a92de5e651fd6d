#pragma once
// The controller of the Underline annotations of one document view: an accepted
// properties dialog of their page items becomes one undo command
// (ChangeUnderlinePropertiesCommand) on the view's stack, and a property record is applied
// to every loaded model of the annotation.

#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"
#include "KWB/Annotations/Underline/UnderlineAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class UnderlineAnnotationController : public QObject {
    Q_OBJECT
public:
    UnderlineAnnotationController(AnnotationController* parent, MainDocView* view);
    ~UnderlineAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    // Colour, opacity, title and subject, in this order, each with `force`.
    void ChangeAnnotationProperties(const KWB::AnnotationInfo& info,
                                    const KWB::InDialogTextMarkupAnnotationProperties& properties, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::UnderlineAnnotationViewItem* invoker,
                                                KWB::InDialogTextMarkupAnnotationProperties oldProps,
                                                KWB::InDialogTextMarkupAnnotationProperties newProps);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
