#include "KWB/Annotations/CreateScreenAnnotationTool.h"

#include "KWB/Annotations/Dialogs/ScreenToolDialog.h"
#include "KWB/Annotations/ScreenAnnotationCreationData.h"

#include <QGraphicsSceneMouseEvent>

namespace Corvanta {
namespace KWB {

CreateScreenAnnotationTool::CreateScreenAnnotationTool(ScreenType screenType, QGraphicsItem* parent)
    : RubberBandCreationTool(parent), m_screenType(screenType)
{
}

void CreateScreenAnnotationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_rightPressPosition = event->pos();
    CreateAnnotation::mousePressEvent(event);
}

void CreateScreenAnnotationTool::Finish(const QRectF& band)
{
    ScreenToolDialog dialog(m_screenType, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString filePath = dialog.GetFilePath();
    const QString mimeData = dialog.GetMimeData();
    Emit(new ScreenAnnotationCreationData(m_screenType, filePath, mimeData, band));
}

} // namespace KWB
} // namespace Corvanta
