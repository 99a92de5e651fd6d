#pragma once
// The picture of a stamp on the page (StampLook.h), a child of the stamp's
// page item: drawn centred on its own origin, turned by the stamp's
// appearance matrix and moved to the centre of the page item's border
// rectangle (its transform is always a rotation followed by that
// translation). It takes no mouse buttons, so presses reach the page item.
//
// StampImagePrediction, its child, is a thin outline of the picture meant
// as the preview of a rotation; nothing turns a stamp by hand yet, so the
// preview operations are there for such a gesture. GUI thread only.

#include "KWB/Annotations/AnnotationViewPrediciton.h"
#include "KWB/Annotations/Model/StampLook.h"

#include <QGraphicsObject>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <QVector>

namespace Corvanta {
namespace KWB {

class StampAnnotationViewItem;

class StampImagePrediction : public AnnotationViewPrediciton {
    Q_OBJECT
public:
    explicit StampImagePrediction(QGraphicsItem* parent);
    ~StampImagePrediction() override;

    // Width and height set, the top-left corner kept.
    void Resize(double width, double height) override;
    // A rotation by `angle` degrees before the item's transform.
    void Rotate(double angle);
    // The transform without its translation.
    QTransform GetTransformation() const;
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    // The rectangle of r's size centred on the origin.
    void SetBoundingRect(QRectF rect);

private:
    QRectF m_rect;
};

class StampImageViewItem : public QGraphicsObject {
    Q_OBJECT
public:
    StampImageViewItem(STAMP_TYPE type, StampAnnotationViewItem* owner);
    ~StampImageViewItem() override;

    QRectF boundingRect() const override { return m_stampRect; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The picture takes r's size, centred on the origin, and the look for
    // its height.
    void SetStampRect(const QRectF& rect);
    QRectF GetStampRect() const { return m_stampRect; }
    // The unturned size of the appearance box, centred on the origin.
    void SetBasicRect(const QRectF& rect);
    QRectF GetBasicRect() const { return m_basicRect; }
    QTransform GetRotationMatrix() const { return transform(); }
    STAMP_TYPE GetStampType() const { return m_type; }
    const Annotations::StampLook& GetLook() const { return m_look; }

    // The preview's turn as seen on the page item (linear parts only).
    QTransform GetTotalPredictionRotation() const;
    // The preview's corners (top-left, top-right, bottom-right, bottom-left)
    // in this item's coordinates.
    QVector<QPointF> GetPredictionCornerPoints() const;
    void RotatePredictionItem(double angle);
    void ResetPredicitonRotation();
    void ShowPredictionItem(bool show);
    StampImagePrediction* GetPredictionItem() const { return m_preview; }

public slots:
    // Replaces the rotation part of the transform, keeping the position.
    void SetRotationMatrix(QTransform rotationMatrix);

private:
    QRectF m_stampRect;
    QRectF m_basicRect;
    StampImagePrediction* m_preview = nullptr;
    Annotations::StampLook m_look;
    STAMP_TYPE m_type;
};

} // namespace KWB
} // namespace Corvanta
