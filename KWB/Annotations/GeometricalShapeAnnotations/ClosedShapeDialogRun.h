#pragma once
// The closed-shape options dialog run over a circle, square or polygon page
// item: filled from the model (thickness shown truncated, the dash pattern
// the item shows), run with the item's live preview, and on OK the values
// before (the model's) and after (the model's with every control the user
// changed, so a width of 2.5 or an opacity of 0.333 stay unless touched).
// The caller shows the model's values again afterwards. GUI thread only.

#include "KWB/Annotations/Dialogs/ClosedShapeOptionsDialog.h"
#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

// True when the dialog ended with OK; `before` and `after` are set then.
template <typename Model>
bool RunClosedShapeDialog(GeometricalShapeAnnotationViewItem& item, Model& model,
                          InDialogClosedShapeProperties& before, InDialogClosedShapeProperties& after)
{
    const double width = model.GetLineWidth();
    const double whole = std::trunc(width);
    ClosedShapeOptionsDialog dialog(nullptr);
    dialog.SetThickness(std::isfinite(whole) && whole > 0 ? unsigned(std::min(whole, 4294967295.0)) : 0u);
    dialog.SetOpacity(model.GetOpacity());
    dialog.SetFillColor(model.GetInnerColor());
    dialog.SetTitle(model.GetTitle());
    dialog.SetSubject(model.GetSubject());
    dialog.SetModificationDate(model.GetModificationDate());
    dialog.SetLineColor(model.GetColor());
    dialog.SetLineDashPattern(item.GetLineDashPattern());
    if (item.RunOptionsDialog(dialog) != QDialog::Accepted)
        return false;
    before = InDialogClosedShapeProperties(model.GetColor(), model.GetInnerColor(), width, model.GetOpacity(),
                                           model.GetLineDashPattern(), model.GetTitle(), model.GetSubject());
    const ClosedShapeOptionsDialog::Values held{before.dashPattern, before.thickness, before.lineColor,
                                                before.fillColor,   before.opacity,   before.title,
                                                before.subject};
    const ClosedShapeOptionsDialog::Values chosen = dialog.ChangedValues(held);
    after = InDialogClosedShapeProperties(chosen.lineColor, chosen.fillColor, chosen.thickness, chosen.opacity,
                                          chosen.dashPattern, chosen.title, chosen.subject);
    return true;
}

} // namespace KWB
} // namespace Corvanta
