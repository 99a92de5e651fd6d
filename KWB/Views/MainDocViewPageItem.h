#pragma once
// The page item of the main document view: a basic page item with one
// invisible layer per component that places items over the page (layer 0
// holds the annotation items) and the mappings between its coordinates and
// page user space (item coordinates divided by the pixels per unit, no
// flip). GUI thread only.
//
// Minimal form: the layers and the mappings only.

#include "KWB/Views/BasicPageItem.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class MainDocView;

class MainDocViewPageItem : public BasicPageItem {
    Q_OBJECT

public:
    enum Layer {
        AnnotationsLayer = 0,
        ConversionSelectionLayer = 2,
        PageContentLayer = 3,
        CECTablesLayer = 4,
        CECHeaderFooterLayer = 5,
        FormFieldsLayer = 6,
        FormFieldPredictionsLayer = 7,
        FormFieldBordersLayer = 8,
        FormFieldRubberBandLayer = 9,
        SnapshotLayer = 10,
    };

    MainDocViewPageItem(std::shared_ptr<IPage> page, BasicDocView* view, QGraphicsItem* parent = nullptr);
    ~MainDocViewPageItem() override;

    // Null for 1 and values above 10.
    QGraphicsItem* GetLayer(Layer layer) const;
    QGraphicsItem* GetLayer(int layer) const { return GetLayer(Layer(layer)); }
    MainDocView* GetDocView() const;

    QPointF MapToUserSpace(const QPointF& point) const;
    QRectF MapToUserSpace(const QRectF& rect) const;
    QTransform MapToUserSpace(const QTransform& transform) const;
    QPolygonF MapToUserSpace(const QPolygonF& polygon) const;
    QPainterPath MapToUserSpace(const QPainterPath& path);
    QPainterPath::Element MapToUserSpace(const QPainterPath::Element& element) const;
    QPointF MapFromUserSpace(const QPointF& point) const;
    QRectF MapFromUserSpace(const QRectF& rect) const;
    QTransform MapFromUserSpace(const QTransform& transform) const;
    QPolygonF MapFromUserSpace(const QPolygonF& polygon) const;
    QPainterPath MapFromUserSpace(const QPainterPath& path) const;
    QPainterPath::Element MapFromUserSpace(const QPainterPath::Element& element) const;

private:
    QGraphicsItem* m_layers[11] = {};
    BasicDocView* m_basicView;
};

} // namespace KWB
} // namespace Corvanta
