#pragma once
// What the page items of the text markups (highlight, underline, squiggly,
// strike-out) and of the caret share: the paint colour and pen, the tool
// tip on hover, and the run of the properties dialog with its live preview.
// GUI thread only.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

#include <QColor>
#include <QDialog>
#include <QPen>

class QGraphicsSceneHoverEvent;

namespace Corvanta {
namespace KWB {
namespace TextMarkupItems {

// The displayed colour with the displayed opacity as its alpha; the
// transparent colour (a markup without /C) stays fully transparent.
QColor PaintColor(const QColor& displayed, double opacity);
// Cosmetic, 1 pixel, solid, round cap.
QPen LinePen(const QColor& paint);
// The tool tip when the item's annotation has contents, unless Control is
// held.
void HoverEnter(AnnotationViewItem& item, QGraphicsSceneHoverEvent* event);

// The model's colour, opacity, title and subject into `values`.
template <typename Values> void ReadModelValues(MarkupAnnotation& model, Values& values)
{
    values.color = model.GetColor();
    values.opacity = model.GetOpacity();
    values.title = model.GetTitle();
    values.subject = model.GetSubject();
}

// Fills the dialog from the item's model, runs it with the live preview of
// colour and opacity, and on OK gives the model's record and the accepted
// one (the model's value for every control the user left alone). `before`
// holds the model's values of the dialog's own controls on entry; `fill`
// shows them in the dialog.
template <typename Dialog, typename Fill>
bool RunDialog(MarkupAnnotationViewItem& item, Dialog& dialog, Fill fill, typename Dialog::Values& before,
               typename Dialog::Values& after)
{
    const MarkupAnnotationPtr model = item.GetMarkupAnnotation();
    if (!model)
        return false;
    ReadModelValues(*model, before);
    dialog.SetColor(before.color);
    dialog.SetOpacity(before.opacity);
    fill(dialog);
    dialog.SetTitle(before.title);
    dialog.SetSubject(before.subject);
    dialog.SetModificationDate(model->GetModificationDate());
    if (item.RunPreviewDialog(dialog) != QDialog::Accepted)
        return false;
    after = dialog.ChangedValues(before);
    return true;
}

// RunDialog for the four text markups, as their records.
template <typename Dialog>
bool RunTextMarkupDialog(MarkupAnnotationViewItem& item, InDialogTextMarkupAnnotationProperties& before,
                         InDialogTextMarkupAnnotationProperties& after)
{
    Dialog dialog;
    typename Dialog::Values old, changed;
    if (!RunDialog(
            item, dialog, [](Dialog&) {}, old, changed))
        return false;
    before = InDialogTextMarkupAnnotationProperties(old.color, old.opacity, old.title, old.subject);
    after = InDialogTextMarkupAnnotationProperties(changed.color, changed.opacity, changed.title, changed.subject);
    return true;
}

} // namespace TextMarkupItems
} // namespace KWB
} // namespace Corvanta
