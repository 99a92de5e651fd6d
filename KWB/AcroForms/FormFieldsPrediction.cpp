#include "KWB/AcroForms/FormFieldsPrediction.h"

#include "KWB/AcroForms/FormFieldsControler.h"

#include <QBrush>
#include <QPen>

namespace Corvanta {
namespace KWB {

FormFieldsPrediction::FormFieldsPrediction(FormFieldsControler* controller, QGraphicsItem* parent)
    : QObject(controller), QGraphicsRectItem(parent), m_controller(controller)
{
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setBrush(QBrush(Qt::transparent));
    QPen pen(Qt::transparent);
    pen.setJoinStyle(Qt::RoundJoin);
    setPen(pen);
}

void FormFieldsPrediction::SetGeometry(const QRectF& rect)
{
    m_geometry = rect;
    m_startPosition = rect.topLeft();
    setRect(rect);
}

} // namespace KWB
} // namespace Corvanta
