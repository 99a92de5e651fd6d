#pragma once
// The controller of the Link annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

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

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::LinkAnnotationViewItem*, InDialogLinkAnnotationProperties, InDialogLinkAnnotationProperties);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
