#include "KWB/Annotations/CreationToolGestures.h"

#include "KWB/Annotations/Dialogs/AddFileAttachmentToAnnotationDialog.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QPointer>

namespace Corvanta {
namespace KWB {

QPen RedCosmeticPen()
{
    QPen pen;
    pen.setColor(Qt::red);
    pen.setCosmetic(true);
    return pen;
}

// ---- Rubber band -------------------------------------------------------------

void RubberBandCreationTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(m_band.adjusted(-1, -1, 1, 1));
    painter->setPen(RedCosmeticPen());
    DrawBand(painter, m_band);
}

void RubberBandCreationTool::DrawBand(QPainter* painter, const QRectF& band)
{
    painter->drawRect(band);
}

void RubberBandCreationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->pos();
    CreateAnnotation::mousePressEvent(event);
}

void RubberBandCreationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->buttons() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_band = QRectF(Anchor(), event->pos()).normalized();
    update();
}

void RubberBandCreationTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && QLineF(Anchor(), event->pos()).length() > 1.0) {
        const QRectF band = MapToUserSpace(m_band);
        const QPointer<RubberBandCreationTool> alive(this);
        Finish(band); // may run a dialog, during which the tool may be replaced
        if (!alive)
            return;
        ClearBand();
    }
    CreateAnnotation::mouseReleaseEvent(event);
}

void RubberBandCreationTool::ClearBand()
{
    prepareGeometryChange();
    m_band = QRectF();
    update();
}

// ---- Click placement ---------------------------------------------------------

void ClickPlacementTool::SetPageCursor(Qt::CursorShape shape)
{
    if (GetPageItem())
        GetPageItem()->setCursor(shape);
}

void ClickPlacementTool::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    SetPageCursor(Qt::CrossCursor);
}

void ClickPlacementTool::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetPageCursor(Qt::ArrowCursor);
}

void ClickPlacementTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->pos();
    CreateAnnotation::mousePressEvent(event);
}

void ClickPlacementTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
}

void ClickPlacementTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && QLineF(m_pressPoint, event->pos()).length() < 1.0) {
        const QPointer<ClickPlacementTool> alive(this);
        Place(MapToUserSpace(m_pressPoint)); // may run a dialog
        if (!alive)
            return;
    }
    CreateAnnotation::mouseReleaseEvent(event);
}

void FilePlacementTool::Place(const QPointF& position)
{
    AddFileAttachmentToAnnotationDialog dialog(nullptr);
    dialog.SetFilter(Filter());
    const QPointer<FilePlacementTool> alive(this);
    if (dialog.exec() != QDialog::Accepted || !alive)
        return;
    SetPageCursor(Qt::ArrowCursor);
    m_file = dialog.GetFile();
    Emit(MakeRecord(m_file, position));
}

// ---- Point lists -------------------------------------------------------------

PointListCreationTool::PointListCreationTool(QGraphicsItem* parent) : CreateAnnotation(parent)
{
    m_menu = std::make_unique<Menu>();
    m_complete = std::make_unique<QAction>(tr("Complete"), nullptr);
    m_cancel = std::make_unique<QAction>(tr("Cancel"), nullptr);
    m_menu->addAction(m_complete.get());
    m_menu->addAction(m_cancel.get());
    connect(m_complete.get(), &QAction::triggered, this, [this] { CompleteShape(); });
    connect(m_cancel.get(), &QAction::triggered, this, [this] { CancelShape(); });
}

PointListCreationTool::~PointListCreationTool() = default;

void PointListCreationTool::ShowContextMenu(QPointF screenPos)
{
    if (HasPoints())
        m_menu->exec(screenPos.toPoint());
    else
        CreateAnnotation::ShowContextMenu(screenPos);
}

void PointListCreationTool::HideContextMenu()
{
    CreateAnnotation::HideContextMenu();
    m_menu->hide();
}

void PointListCreationTool::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
    ShowContextMenu(event->screenPos());
}

} // namespace KWB
} // namespace Corvanta
