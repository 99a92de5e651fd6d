#pragma once
// What the line and polyline page items share beyond the stroked shape:
// the two ending styles (the first end's and the last end's) and their
// slots; each change of an ending renews the item's geometry through
// EndingsChanged and repaints. GUI thread only.

#include "KWB/Annotations/AnnotationUtils.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/StrokedShapeViewItem.h"

namespace Corvanta {
namespace KWB {

class OpenShapeViewItem : public StrokedShapeViewItem {
    Q_OBJECT
public:
    using StrokedShapeViewItem::StrokedShapeViewItem;

    Annotations::LINE_ENDING_STYLE GetStartStyle() const { return m_startStyle; }
    Annotations::LINE_ENDING_STYLE GetEndStyle() const { return m_endStyle; }

public slots:
    // Index 0 the first end, 1 the last; other indexes change nothing.
    void SetLineEnding(unsigned int index, KWB::Annotations::LINE_ENDING_STYLE style);
    void SetLineEndings(KWB::Annotations::LINE_ENDING_STYLE firstEndStyle,
                        KWB::Annotations::LINE_ENDING_STYLE secondEndStyle);

protected:
    // The endings' points and the shape's rectangle from the new styles.
    virtual void EndingsChanged() = 0;

    // Shows the model's width, dash pattern, opacity, colour and ending
    // fill colour.
    template <typename Model> void ShowModelStyle(Model& model)
    {
        ShowStyle(model.GetLineWidth(), model.GetLineDashPattern(), model.GetOpacity(), model.GetColor(),
                  model.GetEndingFillColor());
    }
    // Follows the model's changes of those and of the endings (announced
    // by `endingsChanged`).
    template <typename Model, typename EndingsSignal> void FollowModelStyle(Model* model, EndingsSignal endingsChanged)
    {
        using Self = OpenShapeViewItem;
        connect(model, &Annotation::AnnotationColorChanged, this, &Self::SetColor);
        connect(model, &MarkupAnnotation::OpacityChanged, this, &Self::SetOpacity);
        connect(model, &Model::LineWidthChanged, this, &Self::SetPenThickness);
        connect(model, &Model::LineDashPatternChanged, this, &Self::SetLineDashPattern);
        connect(model, &Model::EndingFillColorChanged, this, &Self::SetFillColor);
        connect(model, endingsChanged, this, &Self::SetLineEndings);
    }

    Annotations::LINE_ENDING_STYLE m_startStyle = Annotations::None;
    Annotations::LINE_ENDING_STYLE m_endStyle = Annotations::None;
};

} // namespace KWB
} // namespace Corvanta
