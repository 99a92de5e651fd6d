#pragma once
// The controller of the StrikeOut annotations of one document view: it turns the
// requests of their page items into undo commands.
//
// Placeholder: its slots log the request and change nothing. The
// annotation type fills it in place.

#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class StrikeOutAnnotationController : public QObject {
    Q_OBJECT
public:
    StrikeOutAnnotationController(AnnotationController* parent, MainDocView* view);
    ~StrikeOutAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::StrikeOutAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

} // namespace KWB
} // namespace Corvanta
