#pragma once
// The page item of a stamp annotation (annotation type 12). The picture is
// drawn by its child StampImageViewItem, fitted into the border rectangle
// at the stamp's rotation. A left drag of the selected item in the edit
// state moves a dashed outline within the page (ItemMoved on release); a
// drag from near a corner resizes it with the stamp's proportions kept, the
// opposite corner fixed (BoundingRectChanged). The item follows the
// model's opacity and rotation; its properties dialog edits opacity, title
// and subject (InDialogPropertiesChanged). No gesture rotates a stamp yet:
// ItemRotated is the request such a gesture sends. The item never writes to
// its model. GUI thread only.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/Model/StampAnnotation.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class StampImageViewItem;
class StampAnnotationPrediction;

class StampAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    // The grab areas of a press: the sides of the corners near it.
    enum GrabArea { AreaLeft = 1, AreaRight = 2, AreaTop = 4, AreaBottom = 8 };

    StampAnnotationViewItem(std::shared_ptr<StampAnnotation> annotation, MainDocViewPageItem* pageItem,
                            QGraphicsItem* parent);
    ~StampAnnotationViewItem() override;

    std::shared_ptr<StampAnnotation> GetStampAnnotation() const { return m_annotation; }
    StampImageViewItem* GetImageItem() const { return m_imageItem; }
    StampAnnotationPrediction* GetOutline() const { return m_outline; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The corners near (x, y) (closer than twice the handle size): 5 top
    // left, 6 top right, 9 bottom left, 10 bottom right, or-ed; 0 for none.
    int AreaUnderCursor(double x, double y) const;
    // The unturned size of the picture whose turned corners lie on the
    // border rectangle, centred on its centre.
    QRectF CalculateStampRect() const;
    // Where the ray along `line` leaves `rect`; the line is lengthened to
    // the rectangle's diagonal.
    QPointF BoundedIntersection(QLineF& line, const QRectF& rect) const;

    // The default picture size of a kind in item units; (-1, -1) for kinds
    // without one.
    static QSizeF GetDefaultSize(STAMP_TYPE type);

public slots:
    void ShowPropertiesDialog() override;
    void SetBorderRect(QRectF rectInUserSpace) override;
    void SetOpacity(double opacity) override;

signals:
    void InDialogPropertiesChanged(KWB::StampAnnotationViewItem* invoker,
                                   KWB::InDialogTextMarkupAnnotationProperties oldProps,
                                   KWB::InDialogTextMarkupAnnotationProperties newProps);
    void ItemRotated(KWB::StampAnnotationViewItem* invoker, QTransform oldTransform, QTransform newTransform,
                     QRectF oldRect, QRectF newRect);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The picture's origin on the border rectangle's centre (rotation
    // kept) and its size refitted; the outline back on the border.
    void RefitPicture();
    void ResizeOutline(double dx, double dy, const QRectF& page, const QRectF& outline);

    int m_grabArea = 0;
    bool m_gesture = false;
    QPointF m_pressPosition;
    QRectF m_newRect;
    StampImageViewItem* m_imageItem = nullptr;
    StampAnnotationPrediction* m_outline = nullptr;
    std::shared_ptr<StampAnnotation> m_annotation;
};

} // namespace KWB
} // namespace Corvanta
