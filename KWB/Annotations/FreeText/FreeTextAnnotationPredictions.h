#pragma once
// The blue outlines shown while a free text is dragged, before anything
// reaches the model: the whole annotation (text box and callout with its
// ending), and the text box alone while it is moved or resized.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/DashPattern.h"

#include <QGraphicsItem>
#include <QRectF>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class FreeTextAnnotation;

class FreeTextAnnotationViewItemPrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    FreeTextAnnotationViewItemPrediction(std::shared_ptr<FreeTextAnnotation> annotation, QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_boundingRect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QRectF GetEditRect() const { return m_editRect; }
    QVector<QPointF> GetCalloutLine() const { return m_calloutLine; }
    bool IsEditRectVisible() const { return m_editRectVisible; }
    bool IsCalloutLineVisible() const { return m_calloutLineVisible; }
    // Both parts' flags; the item's own visibility stays. No repaint.
    void SetVisible(bool visible) override;
    void SetEditRectVisible(bool visible) { m_editRectVisible = visible; }
    void SetCalloutLineVisible(bool visible) { m_calloutLineVisible = visible; }
    void SetEditRect(const QRectF& rect);
    void SetCalloutLine(QVector<QPointF> points);
    void TranslatePointLocaly(unsigned int index, QPointF delta);
    void UpdateBoundingRect();
    QRectF CalculateBoundingRect() const;

private:
    std::shared_ptr<FreeTextAnnotation> m_annotation;
    QRectF m_editRect;
    QRectF m_boundingRect;
    QVector<QPointF> m_calloutLine;
    Annotations::LINE_ENDING_STYLE m_endingStyle = Annotations::None;
    DashPattern m_dashPattern;
    double m_lineWidth = 1.0;
    bool m_editRectVisible = true;
    bool m_calloutLineVisible = true;
};

class FreeTextAnnotationEditAreaPrediction : public QGraphicsItem {
public:
    explicit FreeTextAnnotationEditAreaPrediction(QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_rect; }
    void SetBoundingRect(const QRectF& rect);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect;
};

// The ending's points of the callout's first segment, a circle's given as
// its box corners (centre - radii, centre + radii).
QVector<QPointF> FreeTextEndingExtentPoints(const QVector<QPointF>& callout, Annotations::LINE_ENDING_STYLE style,
                                            double width);

} // namespace KWB
} // namespace Corvanta
