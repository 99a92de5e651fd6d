#pragma once
// The controller of the Highlight annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/Highlight/HighlightAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class HighlightAnnotationController : public QObject {
    Q_OBJECT
public:
    HighlightAnnotationController(AnnotationController* parent, MainDocView* view);
    ~HighlightAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::HighlightAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
