#pragma once
// What the closed-shape options dialog edits for a circle, square or
// polygon, handed from the page item to its controller as the values before
// and after the dialog.

#include "KWB/Annotations/Model/DashPattern.h"

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Corvanta {
namespace KWB {

struct InDialogClosedShapeProperties {
    InDialogClosedShapeProperties() = default;
    InDialogClosedShapeProperties(QColor lineColor, QColor fillColor, double thickness, double opacity,
                                  KWB::DashPattern dashPattern, QString title, QString subject)
        : lineColor(lineColor), fillColor(fillColor), thickness(thickness), opacity(opacity),
          dashPattern(std::move(dashPattern)), title(std::move(title)), subject(std::move(subject))
    {
    }

    QColor lineColor;
    QColor fillColor;
    double thickness = 1.0;
    double opacity = 1.0;
    KWB::DashPattern dashPattern;
    QString title;
    QString subject;
};

// The seven values written through a circle, square or polygon model, in
// the order the controllers give.
template <typename Model> void ApplyClosedShapeProperties(Model& model, const InDialogClosedShapeProperties& p, bool force)
{
    model.SetColor(p.lineColor, force);
    model.SetInnerColor(p.fillColor, force);
    model.SetLineWidth(p.thickness, force);
    model.SetOpacity(p.opacity, force);
    model.SetLineDashPattern(p.dashPattern, force);
    model.SetTitle(p.title, force);
    model.SetSubject(p.subject, force);
}

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogClosedShapeProperties)
