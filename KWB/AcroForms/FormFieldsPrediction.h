#pragma once
// The outline of one form field: an invisible rectangle over the field on
// the page item's outline layer, which takes the mouse while the form is
// designed. It carries the field's index on its page.
#include <QGraphicsRectItem>
#include <QObject>

namespace Corvanta {
namespace KWB {

class BorderRectangle;
class EditHoverIndicatorBorder;
class FormFieldsControler;

class FormFieldsPrediction : public QObject, public QGraphicsRectItem {
    Q_OBJECT
public:
    FormFieldsPrediction(FormFieldsControler* controller, QGraphicsItem* parent);

    void SetGeometry(const QRectF& rect);
    QRectF GetGeometry() const { return m_geometry; }
    QPointF GetStartPosition() const { return m_startPosition; }
    void SetOrderNumber(quint32 number) { m_orderNumber = number; }
    quint32 GetOrderNumber() const { return m_orderNumber; }
    void SetHoverIndicator(EditHoverIndicatorBorder* frame) { m_hoverFrame = frame; }
    EditHoverIndicatorBorder* GetHoverIndicator() const { return m_hoverFrame; }
    void SetBorderItem(BorderRectangle* border) { m_border = border; }
    BorderRectangle* GetBorderItem() const { return m_border; }
    bool IsSelected() const { return m_selected; }
    bool HasFocus() const { return m_focus; }

private:
    bool m_focus = false;
    bool m_selected = false;
    quint32 m_orderNumber = 0;
    QPointF m_startPosition;
    QRectF m_geometry;
    EditHoverIndicatorBorder* m_hoverFrame = nullptr;
    BorderRectangle* m_border = nullptr;
    FormFieldsControler* m_controller;
};

} // namespace KWB
} // namespace Corvanta
