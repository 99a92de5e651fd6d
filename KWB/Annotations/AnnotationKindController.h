#pragma once
// What the per-kind annotation controllers of one document view hold: the
// view's annotation controller (their parent) and the view. Each kind adds
// the slots its page items' requests go to. GUI thread only.

#include "KWB/Annotations/AnnotationController.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocView;

class AnnotationKindController : public QObject {
public:
    AnnotationKindController(AnnotationController* parent, MainDocView* view)
        : QObject(parent), m_annotationController(parent), m_view(view)
    {
    }

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

protected:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
