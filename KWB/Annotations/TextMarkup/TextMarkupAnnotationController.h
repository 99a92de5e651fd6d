#pragma once
// The controller of the text markups of one kind (highlight, underline,
// squiggly or strike-out) in one document view: an accepted properties
// dialog of their page items becomes one undo command
// (ChangeTextMarkupAnnotationPropertiesCommand) on the view's stack, and a
// property record is applied to every loaded model of the annotation. The
// four kinds' named controllers (HighlightAnnotationController, ...) are
// this class under their names. GUI thread only.

#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/Annotations/TextMarkup/TextMarkupAnnotationViewItem.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class MainDocView;

class TextMarkupAnnotationController : public QObject {
    Q_OBJECT
public:
    TextMarkupAnnotationController(AnnotationController* parent, MainDocView* view);
    ~TextMarkupAnnotationController() override = default;

    AnnotationController* GetAnnotationController() const { return m_annotationController; }
    MainDocView* GetView() const { return m_view; }

    // Colour, opacity, title and subject, in this order, each with `force`.
    void ChangeAnnotationProperties(const KWB::AnnotationInfo& info,
                                    const KWB::InDialogTextMarkupAnnotationProperties& properties, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::TextMarkupAnnotationViewItem* invoker,
                                                KWB::InDialogTextMarkupAnnotationProperties oldProps,
                                                KWB::InDialogTextMarkupAnnotationProperties newProps);

private:
    AnnotationController* m_annotationController;
    MainDocView* m_view;
};

// Changes the colour, opacity, title and subject of a text markup as its
// properties dialog was accepted, with undo and redo.
class ChangeTextMarkupAnnotationPropertiesCommand
    : public Annotations::PropertiesCommand<TextMarkupAnnotationController, InDialogTextMarkupAnnotationProperties> {
public:
    using PropertiesCommand::PropertiesCommand;
};

} // namespace KWB
} // namespace Corvanta
