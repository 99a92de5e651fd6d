#pragma once
// The open-shape options dialog run over a line or polyline page item: the
// dialog filled from the values before (thickness shown truncated), its
// edits connected to the item's display slots for the live preview while it
// runs, and those connections removed afterwards. Answers the dialog's
// result; the caller shows the model's values again. GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/OpenShapeOptionsDialog.h"

#include <QDateTime>
#include <QList>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Corvanta {
namespace KWB {

template <typename Item>
int RunOpenShapeDialog(Item* item, OpenShapeOptionsDialog& dialog, const InDialogOpenShapeProperties& before,
                       const DashPattern& shownDash, const QDateTime& modified)
{
    const double whole = std::trunc(before.thickness);
    dialog.SetThickness(std::isfinite(whole) && whole > 0 ? unsigned(std::min(whole, 4294967295.0)) : 0u);
    dialog.SetStartLineStyle(before.startStyle);
    dialog.SetEndLineStyle(before.endStyle);
    dialog.SetLineDashPattern(shownDash);
    dialog.SetLineColor(before.lineColor);
    dialog.SetFillColor(before.fillColor);
    dialog.SetOpacity(before.opacity);
    dialog.SetTitle(before.title);
    dialog.SetSubject(before.subject);
    dialog.SetModificationDate(modified);
    const QList<QMetaObject::Connection> preview = {
        QObject::connect(&dialog, &OpenShapeOptionsDialog::EndingChanged, item, &Item::SetLineEnding),
        QObject::connect(&dialog, &OpenShapeOptionsDialog::ThicknessChanged, item, &Item::SetPenThickness),
        QObject::connect(&dialog, &OpenShapeOptionsDialog::LineDashPatternChanged, item, &Item::SetLineDashPattern),
        QObject::connect(&dialog, &OpenShapeOptionsDialog::LineColorChanged, item, &Item::SetColor),
        QObject::connect(&dialog, &OpenShapeOptionsDialog::FillColorChanged, item, &Item::SetFillColor),
        QObject::connect(&dialog, &OpenShapeOptionsDialog::OpacityChanged, item, &Item::SetOpacity)};
    const int result = dialog.exec();
    for (const QMetaObject::Connection& connection : preview)
        QObject::disconnect(connection);
    return result;
}

// Whether the dialog's values change the extent of the shape.
inline bool Reshaped(const InDialogOpenShapeProperties& before, const InDialogOpenShapeProperties& after);

// The whole dialog over a line or polyline item: true on OK, with the
// request's values set (the model's before; the model's with what the user
// changed after; the rectangle the shape was shown in when the extent
// changed, else the model's). `extent` gives the shown shape's rectangle in
// item coordinates; `showModel` puts the model's values back.
template <typename Item, typename Model>
bool RunOpenShapeProperties(Item* item, Model& model, Annotations::LINE_ENDING_STYLE start,
                            Annotations::LINE_ENDING_STYLE end, const std::function<QRectF()>& extent,
                            const std::function<void()>& showModel, InDialogOpenShapeProperties& old,
                            InDialogOpenShapeProperties& chosen, QRectF& oldRect, QRectF& newRect)
{
    old = InDialogOpenShapeProperties(model.GetColor(), model.GetEndingFillColor(), model.GetLineWidth(),
                                      model.GetOpacity(), model.GetLineDashPattern(), start, end, model.GetTitle(),
                                      model.GetSubject());
    OpenShapeOptionsDialog dialog(nullptr);
    const int result = RunOpenShapeDialog(item, dialog, old, item->GetLineDashPattern(), model.GetModificationDate());
    const QRectF shownRect = item->MapToUserSpace(extent());
    showModel();
    if (result != QDialog::Accepted)
        return false;
    chosen = dialog.ChangedValues(old);
    oldRect = model.GetBoundingRect();
    newRect = Reshaped(old, chosen) ? shownRect : oldRect;
    return true;
}

// Whether the dialog's values change the extent of the shape.
inline bool Reshaped(const InDialogOpenShapeProperties& before, const InDialogOpenShapeProperties& after)
{
    return after.thickness != before.thickness || after.startStyle != before.startStyle ||
           after.endStyle != before.endStyle;
}

} // namespace KWB
} // namespace Corvanta
