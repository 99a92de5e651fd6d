#pragma once
// The page item of a free text (annotation type 2): it paints the callout
// with its line ending and handles, owns the text box (the edit area, which
// paints the box and hosts the in-place editor) and the drag preview, and
// turns gestures into requests: dragging the whole annotation (ItemMoved),
// the tip or the knee (CalloutPositionChanged), the box moved or resized
// (EditRectChanged, the callout's end following the side the knee faces),
// the text typed (ContentTextChanged) and the properties dialog
// (InDialogPropertiesChanged, with a live preview). It never writes to the
// model; it follows the model's signals. Everything emitted is in model
// space. GUI thread only.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Model/FreeTextAnnotation.h"
#include "KWB/Annotations/FreeText/InDialogFreeTextAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

class QFocusEvent;

namespace Corvanta {
namespace KWB {

class FreeTextAnnotationEditAreaItem;
class FreeTextAnnotationViewItemPrediction;

class FreeTextAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    // Sides of the box the callout ends on.
    enum CalloutSide { SideNone = 0, SideTop = 3, SideLeft = 5, SideRight = 10, SideBottom = 12 };

    FreeTextAnnotationViewItem(std::shared_ptr<FreeTextAnnotation> annotation, MainDocViewPageItem* pageItem,
                               QGraphicsItem* parent);
    ~FreeTextAnnotationViewItem() override;

    std::shared_ptr<FreeTextAnnotation> GetFreeTextAnnotation() const { return m_annotation; }
    FreeTextAnnotationEditAreaItem* GetEditArea() const { return m_editArea; }
    FreeTextAnnotationViewItemPrediction* GetPrediction() const { return m_prediction; }
    QVector<QPointF> GetCalloutLine() const { return m_callout; }
    QPainterPath GetLineEnding() const { return m_endingPath; }
    Annotations::LINE_ENDING_STYLE GetLineEndingStyle() const { return m_endingStyle; }
    double GetPenThickness() const { return m_penWidth; }
    QColor GetLineColor() const { return m_lineColor; }
    QColor GetInteriorColor() const { return m_interiorColor; }
    QColor GetTextColor() const { return m_textColor; }
    DashPattern GetLineDashPattern() const { return m_dashPattern; }
    QRectF GetExtent() const { return m_extent; }
    int GetCalloutSide() const { return m_calloutSide; }

    int DecideCalloutPosition(QRectF box) const;
    int AreaUnderCursor(double x, double y) const;
    QRectF CalculateBoundingRect() const;
    void UpdateBoundingRect();
    void UpdateBorderRect();
    void UpdateShape();
    QPainterPath LineEndingPath(Annotations::LINE_ENDING_STYLE style, QVector<QPointF> points) const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override { return m_shape; }

public slots:
    void SetEditAreaRect(QRectF box);
    void SetCalloutLine(QVector<QPointF> points);
    void SetLineEnding(QPainterPath path);
    void SetLineEndingStyle(KWB::Annotations::LINE_ENDING_STYLE style);
    void SetPenThickness(qreal width);
    void SetLineDashPattern(KWB::DashPattern pattern);
    void SetLineColor(QColor color);
    void SetInteriorColor(QColor color);
    void SetTextColor(QColor color);
    void SetOpacity(double opacity) override;
    void GetAppStreamData();
    void SetItemSelected(QGraphicsSceneMouseEvent* event);
    void UpdateFocus(QFocusEvent* event);
    void ProcessEditRectPositionChange(QRectF box);
    void ProcessContentTextChanged(QString text);
    void ShowPropertiesDialog() override;

signals:
    void InDialogPropertiesChanged(KWB::FreeTextAnnotationViewItem*, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath, InDialogFreeTextAnnotationProperties, QRectF, QPainterPath);
    void EditRectChanged(KWB::FreeTextAnnotationViewItem*, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >, QRectF, QRectF, QVector<QPointF>, QVector<QPair<QString,QPointF> >);
    void CalloutPositionChanged(KWB::FreeTextAnnotationViewItem*, QRectF, QVector<QPointF>, QPainterPath, QRectF, QVector<QPointF>, QPainterPath);
    void ContentTextChanged(KWB::FreeTextAnnotationViewItem*, QString, QVector<QPair<QString,QPointF> >, QString, QVector<QPair<QString,QPointF> >);

protected:
    // Without notes and replies.
    void ExtendContextMenu(Menu& menu) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;

private:
    QPainterPath EndingOfFirstSegment(const QVector<QPointF>& callout) const;
    // An outline of the item's own coordinates (the ending is drawn in them)
    // in the model's space and back.
    QPainterPath OutlineToUserSpace(const QPainterPath& outline) const;
    QPainterPath OutlineFromUserSpace(const QPainterPath& outline) const;
    // The item shows the model's look again (after the dialog).
    void ShowModelState(bool keepEditAreaPen);
    QRectF BoxInItem() const;

    QRectF m_extent;
    QPointF m_pressPosition;
    FreeTextAnnotationEditAreaItem* m_editArea = nullptr;
    FreeTextAnnotationViewItemPrediction* m_prediction = nullptr;
    QVector<QPointF> m_callout;
    QPainterPath m_endingPath;
    qint32 m_calloutSide = 0;
    double m_penWidth = 1.0;
    QColor m_interiorColor;
    QColor m_textColor;
    QColor m_lineColor;
    Annotations::LINE_ENDING_STYLE m_endingStyle = Annotations::None;
    DashPattern m_dashPattern;
    quint8 m_pressedPoint = 0;
    QPainterPath m_shape;
    std::shared_ptr<FreeTextAnnotation> m_annotation;
};

} // namespace KWB
} // namespace Corvanta
