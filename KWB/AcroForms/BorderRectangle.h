#pragma once
// An invisible rectangle over a form-field item that carries the field's
// tool tip; it paints nothing visible and takes no mouse buttons or hover.

#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QGraphicsRectItem>

namespace Corvanta {
namespace KWB {

class BorderRectangle : public QGraphicsRectItem {
public:
    explicit BorderRectangle(QGraphicsItem* parent);

    // Changes the rectangle only when it differs.
    void SetGeometry(const QRectF& rect);
    void SetAsRequired(bool required);
    bool IsRequired() const { return m_required; }
    void SetWorkingMode(DocumentInteractionSubMode mode);
    DocumentInteractionSubMode GetWorkingMode() const { return m_mode; }

    // The rectangle grown by 3 on every side.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool m_required = false;
    DocumentInteractionSubMode m_mode = DocumentInteractionSubMode::Conversion;
};

} // namespace KWB
} // namespace Corvanta
