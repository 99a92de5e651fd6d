#pragma once
// A filled path over a page: the conversion selection and the snapshot
// rectangle of the main view's page items. It accepts no mouse buttons and
// can be switched off without losing its path. GUI thread only.

#include <QGraphicsPathItem>
#include <QPainter>

namespace Corvanta {
namespace KWB {

class CustomGraphicsPathItem : public QGraphicsPathItem {
public:
    explicit CustomGraphicsPathItem(QGraphicsItem* parent = nullptr);
    // Filled with a solid brush of `color` under `mode`; visible, no outline,
    // no mouse buttons.
    CustomGraphicsPathItem(const QColor& color, QPainter::CompositionMode mode, QGraphicsItem* parent);
    ~CustomGraphicsPathItem() override;

    // Brush QColor(0, 100, 162, 102), solid, source-over, no outline, no
    // mouse buttons, painting on.
    static CustomGraphicsPathItem* CreateConversionSelectionPathItem(QGraphicsItem* parent);

    // The path, filled with the winding rule.
    void SetWindingFillPath(QPainterPath path);
    void SetSelectionVisible(bool visible) { m_paint = visible; }
    bool IsSelectionVisible() const { return m_paint; }
    void SetCompositionMode(QPainter::CompositionMode mode) { m_mode = mode; }
    QPainter::CompositionMode GetCompositionMode() const { return m_mode; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
    bool m_paint = true;
};

} // namespace KWB
} // namespace Corvanta
