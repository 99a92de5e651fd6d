#pragma once
// The text box of a free text on its page, a child of the annotation's page
// item: it paints the border (outside the box) and, while the page item is
// selected, eight handles; it hosts the in-place editor through a proxy;
// dragging inside moves, dragging a handle resizes a preview rectangle
// (never by less than 5 units, never beyond the page), and the release
// reports the new box (RectChanged), a click (Clicked) or nothing. A double
// click starts typing; losing the focus ends it and reports a changed text
// (TextChanged). It never writes to the model. GUI thread only.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Model/FreeTextAnnotation.h"

#include <QGraphicsObject>

#include <memory>

class QGraphicsProxyWidget;
class QGraphicsSceneMouseEvent;

namespace Corvanta {
namespace KWB {

class AnnotationViewItem;
class FreeTextAnnotationEditAreaPrediction;
class TextEditWidget;

class FreeTextAnnotationEditAreaItem : public QGraphicsObject {
    Q_OBJECT
public:
    FreeTextAnnotationEditAreaItem(std::shared_ptr<FreeTextAnnotation> annotation, QGraphicsItem* parent);
    ~FreeTextAnnotationEditAreaItem() override;

    void Update();
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void Resize(double width, double height);

    QRectF GetBorderRect() const { return m_rect; }
    QString GetContentText() const;
    FreeTextLines GetContentTextBroken() const;
    QColor GetBorderLineColor() const { return m_lineColor; }
    QColor GetTextColor() const { return m_textColor; }
    QColor GetInteriorColor() const { return m_interiorColor; }
    double GetOpacity() const { return m_opacity; }
    double GetPenThickness() const { return m_lineWidth; }
    DashPattern GetLineDashPattern() const { return m_dashPattern; }
    TextEditWidget* GetTextEdit() const { return m_textEdit; }
    QGraphicsProxyWidget* GetProxy() const { return m_proxy; }
    FreeTextAnnotationEditAreaPrediction* GetPrediction() const { return m_prediction; }

    void SetBorderLineColor(const QColor& color);
    void SetTextColor(const QColor& color);
    void SetInteriorColor(const QColor& color);
    void SetOpacity(double opacity);
    // The three at once.
    void SetColors(const QColor& line, const QColor& interior, const QColor& text);
    // Bits: 1 left, 2 right, 4 top, 8 bottom; 0 inside.
    int AreaUnderCursor(double x, double y) const;

    // The font the box shows and lays its text out with.
    static QFont TextFont();

public slots:
    void SetContentText(QString text);
    void SetLineDashPattern(KWB::DashPattern pattern);
    void SetPenThickness(qreal width);
    void SetFocus();
    void EmitTextChanged();

signals:
    void Clicked(QGraphicsSceneMouseEvent* event);
    void RectChanged(QRectF rect);
    void TextChanged(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The page's rectangle in this item's coordinates.
    QRectF PageRect() const;

    TextEditWidget* m_textEdit = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    int m_pressArea = 0;
    QPointF m_pressPoint;
    QColor m_lineColor;
    QColor m_interiorColor;
    QColor m_textColor;
    double m_lineWidth = 1.0;
    double m_opacity = 1.0;
    DashPattern m_dashPattern;
    const double m_handleRadius = 4.0;
    QRectF m_rect;
    FreeTextAnnotationEditAreaPrediction* m_prediction = nullptr;
    std::shared_ptr<FreeTextAnnotation> m_annotation;
    AnnotationViewItem* m_pageItem = nullptr;
};

} // namespace KWB
} // namespace Corvanta
