#pragma once
// The page item of a caret annotation (annotation type 13): it fills the
// caret shape (two flanks bowed inwards over the base of the inner
// rectangle) in its colour at its opacity, black for a caret without a
// colour; the shape is built once, from the inner rectangle the item was
// made with. It keeps the paragraph symbol flag up to date without drawing
// it. Tool tip, double click and the properties dialog (with a live preview
// of colour and opacity) as for the text markups. GUI thread only.

#include "KWB/Annotations/Model/CaretAnnotation.h"
#include "KWB/Annotations/Caret/InDialogCaretAnnotationProperties.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"

#include <QPainterPath>

namespace Corvanta {
namespace KWB {

class CaretAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    CaretAnnotationViewItem(std::shared_ptr<CaretAnnotation> annotation, MainDocViewPageItem* pageItem,
                            QGraphicsItem* parent);
    ~CaretAnnotationViewItem() override;

    std::shared_ptr<CaretAnnotation> GetCaretAnnotation() const { return m_annotation; }
    bool IsParagraphSymbol() const { return m_paragraphSymbol; }
    QRectF GetInnerRect() const { return m_innerRect; }
    QColor GetFillColor() const { return m_fillColor; }
    QPainterPath GetCaretPath() const { return m_caretPath; }
    // The caret shape over (x, y, w, h), y pointing down.
    static QPainterPath CaretPath(const QRectF& inner);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void ShowModelAppearance() override;

public slots:
    void ShowPropertiesDialog() override;
    void SetColor(QColor color) override;
    void SetOpacity(double opacity) override;
    void SetParagraphSymbol(bool showParagraphSymbol);

signals:
    void InDialogPropertiesChanged(KWB::CaretAnnotationViewItem* invoker,
                                   KWB::InDialogCaretAnnotationProperties oldHighlightProps,
                                   KWB::InDialogCaretAnnotationProperties newHighlightProps);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::shared_ptr<CaretAnnotation> m_annotation;
    bool m_paragraphSymbol = false;
    QRectF m_innerRect;
    QColor m_fillColor;
    QPainterPath m_caretPath;
};

} // namespace KWB
} // namespace Corvanta
