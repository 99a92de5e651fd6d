#pragma once
// The hover frame of a form field in design mode, on the page item's hover
// layer: the field's outline with a label naming it and eight handle
// squares, coloured by the field's state (focused blue, selected cyan with
// a blue label, hovered with blue handles, required red). Its z-value is 1
// while focused and 2 while hovered and not focused. Handles no input. The
// label font is "Arial" (Liberation Sans through fontconfig), 8 points
// times the page item's pixels per unit.

#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QColor>
#include <QGraphicsRectItem>
#include <QRect>
#include <QString>

#include <array>

namespace Corvanta {
namespace KWB {

class EditHoverIndicatorBorder : public QGraphicsRectItem {
public:
    // What a painted frame shows: handle, outline and label colours.
    struct Colors {
        QColor handles, outline, label;
    };

    explicit EditHoverIndicatorBorder(QGraphicsItem* parent);

    void SetFocus(bool focused);
    void SetHover(bool hovered);
    void SetSelected(bool selected);
    void SetAsRequired(bool required);
    void SetReferent(bool referent);
    void SetInteractiveFocus(bool focused);
    void SetInteractiveHover(bool hovered);
    void SetWorkingMode(DocumentInteractionSubMode mode);
    void SetWidgetName(const QString& name, bool repaint);
    QString GetWidgetName() const { return m_name; }
    bool IsHovered() const { return m_hover; }
    bool IsSelected() const { return m_selected; }
    bool HasFocusMark() const { return m_focus; }
    void SetPixelsPerUnitX(double value) { m_pixelsPerUnitX = value; }
    void SetPixelsPerUnitY(double value) { m_pixelsPerUnitY = value; }

    // Rounds the rectangle to whole units and places the handle squares.
    void SetGeometry(const QRectF& rect);
    const std::array<QRectF, 8>& HandleSquares() const { return m_handles; }
    // The label's rectangle and the colours of the current state.
    QRectF LabelRect() const;
    Colors CurrentColors() const;

    // The rectangle grown by 3 on every side.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QFont LabelFont() const;

    bool m_focus = false;
    bool m_hover = false;
    bool m_selected = false;
    bool m_referent = false;
    bool m_interactiveFocus = false;
    bool m_interactiveHover = false;
    bool m_required = false;
    double m_pixelsPerUnitX = 1.0;
    double m_pixelsPerUnitY = 1.0;
    QString m_name;
    // The label text's extent in LabelFont(), measured once for the name
    // and scale it was measured at.
    mutable QRect m_textExtent;
    mutable QString m_measuredName;
    mutable double m_measuredScale = 0;
    mutable bool m_measured = false;
    std::array<QRectF, 8> m_handles;
    DocumentInteractionSubMode m_mode = DocumentInteractionSubMode::Conversion;
};

} // namespace KWB
} // namespace Corvanta
