#pragma once
// The base of every markup annotation's page item: on top of the base item
// it keeps the model typed, follows the model's opacity (the concrete items
// paint with it), and turns "Open Pop-Up Note" and "Reply" into ShowPopUp
// and AddReplayRequested.
//
// The live preview of an options dialog: the concrete item connects the
// dialog's change signals to its display setters (SetColor, SetOpacity),
// runs the dialog, and calls ShowModelAppearance afterwards, whether it
// was accepted or not. GUI thread only.

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"

namespace Corvanta {
class AttachedAnnotationsOptionsDialog;
class MarkupAnnotationOptionsDialog;

namespace KWB {

class MarkupAnnotationViewItem : public AnnotationViewItem {
    Q_OBJECT

public:
    MarkupAnnotationViewItem(MarkupAnnotationPtr annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent);

    MarkupAnnotationPtr GetMarkupAnnotation() const { return m_markupAnnotation; }
    double GetOpacity() const { return m_opacity; }

    // The model's colour and opacity shown again (after a dialog's preview).
    virtual void ShowModelAppearance();

    // The live preview around a filled dialog: its colour and opacity
    // signals drive this item's display while it runs; afterwards the
    // model's appearance is shown again. Returns the dialog's result; the
    // caller reads the dialog (ChangedValues) when it was accepted.
    int RunOptionsDialog(MarkupAnnotationOptionsDialog& dialog);
    int RunOptionsDialog(AttachedAnnotationsOptionsDialog& dialog);
    // The same for any dialog with ColorChanged(QColor) and
    // OpacityChanged(qreal) signals.
    template <typename Dialog> int RunPreviewDialog(Dialog& dialog)
    {
        return RunWithPreview(dialog,
                              {connect(&dialog, &Dialog::ColorChanged, this, &MarkupAnnotationViewItem::SetColor),
                               connect(&dialog, &Dialog::OpacityChanged, this, &MarkupAnnotationViewItem::SetOpacity)});
    }

public slots:
    void Replay() override;
    void OpenPopNote() override;
    virtual void SetOpacity(double opacity);

signals:
    void AddReplayRequested(KWB::MarkupAnnotationViewItem* invoker);

protected:
    // Runs the dialog with the preview connections made, then removes them
    // and shows the model's appearance.
    int RunWithPreview(QDialog& dialog, const QList<QMetaObject::Connection>& preview);

private:
    MarkupAnnotationPtr m_markupAnnotation;
    double m_opacity = 1.0;
};

} // namespace KWB
} // namespace Corvanta
