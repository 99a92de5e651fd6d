#pragma once
// The page item of a text markup: highlight (annotation type 8), underline
// (9), squiggly (10) or strike-out (11). The kind decides only what it
// paints: a highlight fills its rectangle with its colour at its opacity;
// an underline paints the outline of its whole rectangle, then the
// selection frame; a squiggly paints a wave along its bottom edge, clipped
// to its rectangle; a strike-out paints one line across its middle. Every
// kind shows the annotation's contents as a tool tip (not while Control is
// held), opens its pop-up note on a double click (through the annotation
// controller) and runs its properties dialog with a live preview of colour
// and opacity (the underline and the squiggly in the underline's dialog).
// It never writes to its model: an accepted dialog becomes
// InDialogPropertiesChanged with the values before and after. The item
// follows its model's colour and opacity. The four kinds' named classes
// (HighlightAnnotationViewItem, ...) only fix the kind and the model's
// type. GUI thread only.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

#include <QPainterPath>

namespace Corvanta {
namespace KWB {

class TextMarkupAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    enum class Kind { Highlight, Underline, Squiggly, StrikeOut };

    TextMarkupAnnotationViewItem(Kind kind, MarkupAnnotationPtr annotation, MainDocViewPageItem* pageItem,
                                 QGraphicsItem* parent);
    ~TextMarkupAnnotationViewItem() override;

    Kind GetKind() const { return m_kind; }
    // The squiggly's wave, built once from the rectangle the item was made
    // with; empty for the other kinds.
    QPainterPath GetWave() const { return m_wave; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    void ShowPropertiesDialog() override;

signals:
    void InDialogPropertiesChanged(KWB::TextMarkupAnnotationViewItem* invoker,
                                   KWB::InDialogTextMarkupAnnotationProperties oldProps,
                                   KWB::InDialogTextMarkupAnnotationProperties newProps);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    Kind m_kind;
    MarkupAnnotationPtr m_model;
    QPainterPath m_wave;
};

// A text markup's page item over its own model type: the named classes of
// the four kinds.
template <typename Model, TextMarkupAnnotationViewItem::Kind kind>
class TypedTextMarkupAnnotationViewItem : public TextMarkupAnnotationViewItem {
public:
    TypedTextMarkupAnnotationViewItem(std::shared_ptr<Model> annotation, MainDocViewPageItem* pageItem,
                                      QGraphicsItem* parent)
        : TextMarkupAnnotationViewItem(kind, annotation, pageItem, parent), m_typed(std::move(annotation))
    {
    }
    ~TypedTextMarkupAnnotationViewItem() override { m_typed.reset(); }

    std::shared_ptr<Model> GetTypedAnnotation() const { return m_typed; }

private:
    std::shared_ptr<Model> m_typed;
};

} // namespace KWB
} // namespace Corvanta
