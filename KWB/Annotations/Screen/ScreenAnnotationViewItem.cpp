/*
 * Keeps the pen, the hit shape and the base's border values in step with the model, whose change
 * signals are connected at construction. The press records the position and the grabbed area, the
 * moves shift just the preview, and the release finishes the drag, resets the preview or runs the
 * action. Painting, hit testing and the preview all start from the base's border rectangle. The
 * options dialog alters the item while it is open, and accepted values leave through a signal
 * instead of being written to the model here.
 */
#include "KWB/Annotations/Screen/ScreenAnnotationViewItem.h"

#include "KWB/Annotations/Screen/ScreenOptionsDialog.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/Actions/ActionExecuter.h"
#include "KWB/Wrappers/Actions/PDFAction.h"
#include "KWB/Wrappers/Actions/PDFRenditionAction.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {
// Cuts the fraction off a width: 2.7 gives 2 and 0.5 gives 0. NaN, infinities and magnitudes of a
// million or more give 0, because converting a double that does not fit an int is undefined.
int Truncated(double width)
{
    return std::isfinite(width) && std::fabs(width) < 1e6 ? int(std::trunc(width)) : 0;
}
} // namespace

ScreenAnnotationPrediction::ScreenAnnotationPrediction(std::shared_ptr<ScreenAnnotation> screen, QGraphicsItem* parent)
    : FramePrediction(parent), m_screen(std::move(screen))
{
    if (auto* item = dynamic_cast<AnnotationViewItem*>(parent))
        SetBoundingRect(mapRectFromItem(item, item->GetBorderRect()));
}

ScreenAnnotationViewItem::ScreenAnnotationViewItem(std::shared_ptr<ScreenAnnotation> annotation,
                                                   MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : AnnotationViewItem(annotation, pageItem, parent), m_screen(std::move(annotation))
{
    setAcceptHoverEvents(true);
    const double width = m_screen->GetBorderLineWidth();
    m_penThickness = Truncated(width);
    AnnotationViewItem::SetBorderLineWidth(width);
    m_dashPattern = m_screen->GetLineDashPattern();
    AnnotationViewItem::SetColor(m_screen->GetLineColor());
    m_borderStyle = m_screen->GetBorderStyle();
    // A cosmetic pen keeps its width in device pixels, so the frame does not grow with the page's
    // zoom.
    m_pen.setCosmetic(true);
    m_pen.setWidth(m_penThickness);
    m_pen.setCapStyle(Qt::SquareCap);
    // UpdatePen reads the colour, style and pattern stored above, and UpdateShape reads the
    // thickness, so both must come after those assignments.
    UpdatePen();
    UpdateShape();
    m_preview = new ScreenAnnotationPrediction(m_screen, this);
    m_preview->SetVisible(false);
    SetPredictionItem(m_preview);
    m_action = m_screen->GetAction();
    // The type test is what permits the static_cast to the rendition class.
    if (m_action && m_action->GetActionType() == PDF_ACTION_RENDITION)
        connect(static_cast<PDFRenditionAction*>(m_action.data()), &PDFRenditionAction::PlayMediaInBoundingRect, this,
                &ScreenAnnotationViewItem::PlayMedia);
    using Item = ScreenAnnotationViewItem;
    connect(m_screen.get(), &Annotation::AnnotationColorChanged, this, &Item::SetColor);
    connect(m_screen.get(), &ScreenAnnotation::BorderLineWidthChanged, this, &Item::SetPenThickness);
    connect(m_screen.get(), &ScreenAnnotation::LineDashPatternChanged, this, &Item::SetLineDashPattern);
    connect(this, &AnnotationViewItem::EditStateChanged, this, &Item::UpdateShape);
}

// The action is held in a QPointer: if the document has already destroyed it, the pointer reads
// null and the delete does nothing.
ScreenAnnotationViewItem::~ScreenAnnotationViewItem()
{
    // The action is the document's child; the item's copy goes with it.
    delete m_action.data();
}

void ScreenAnnotationViewItem::UpdatePen()
{
    m_pen.setColor(GetColor());
    // Dashes need a style other than solid and at least two entries that pass the check; a dashed
    // border with the single entry 3 is drawn solid. Setting the solid style also drops a pattern
    // left from before.
    if (m_borderStyle != BORDER_LINE_SOLID && m_dashPattern.dashes.size() >= 2 &&
        IsWritableDashArray(m_dashPattern.dashes)) {
        m_pen.setDashPattern(m_dashPattern.dashes);
        m_pen.setDashOffset(m_dashPattern.phase);
    } else {
        m_pen.setStyle(Qt::SolidLine);
    }
}

void ScreenAnnotationViewItem::UpdateShape()
{
    const QRectF b = GetBorderRect();
    // With a thickness of 2 and a sensitivity of 4, t is 6: the outer rectangle lies 3 outside the
    // border and the inner one 3 inside. In edit state the odd-even rule turns the inner one into
    // a hole, leaving a band 6 wide; otherwise the whole area is hit.
    const double t = m_penThickness + GetSensitivity();
    QPainterPath path;
    path.addRect(b.adjusted(-t / 2, -t / 2, t / 2, t / 2));
    if (IsInEditState()) {
        path.addRect(b.adjusted(t / 2, t / 2, -t / 2, -t / 2));
        path.setFillRule(Qt::OddEvenFill);
    } else {
        path.setFillRule(Qt::WindingFill);
    }
    prepareGeometryChange();
    m_shape = path;
}

void ScreenAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QRectF b = GetBorderRect();
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(b);
    if (IsInEditState() && IsSelected()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        // A point drawn with a square cap is a square as wide as the pen, so each handle comes out
        // 7 units wide.
        painter->setPen(QPen(QBrush(Qt::blue), 7, Qt::SolidLine, Qt::SquareCap));
        const QPointF handles[8] = {b.topLeft(),
                                    b.topRight(),
                                    b.bottomLeft(),
                                    b.bottomRight(),
                                    QPointF(b.left(), b.center().y()),
                                    QPointF(b.right(), b.center().y()),
                                    QPointF(b.center().x(), b.top()),
                                    QPointF(b.center().x(), b.bottom())};
        painter->drawPoints(handles, 8);
        painter->restore();
    }
    AnnotationViewItem::paint(painter, option, widget);
}

int ScreenAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    return FrameItem::AreaUnderCursor(GetBorderRect(), GetSensitivity(), x, y);
}

void ScreenAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!IsInEditState())
        setCursor(Qt::PointingHandCursor);
    else if (!IsSelected())
        setCursor(Qt::ArrowCursor);
    else
        setCursor(FrameItem::EditCursor(AreaUnderCursor(event->pos().x(), event->pos().y()), GetPageRotation()));
}

void ScreenAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Cleared first, so that a press with another button, or on an unselected item, leaves no area
    // from an earlier drag. Area 0 on a selected item means inside the frame, a move, hence the
    // cursor below.
    m_grabbedArea = 0;
    m_pressPosition = event->pos();
    if (IsSelected() && event->button() == Qt::LeftButton) {
        m_grabbedArea = AreaUnderCursor(event->pos().x(), event->pos().y());
        if (m_grabbedArea == 0)
            setCursor(Qt::SizeAllCursor);
    }
    AnnotationViewItem::mousePressEvent(event);
}

void ScreenAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The left button must be the only one held; with a second button down the preview stands
    // still.
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    // Passes the step since the previous move event, not the distance from the press, so the steps
    // add up in the preview.
    FrameItem::DragPreview(*m_preview, GetParentPageItem(), m_grabbedArea, event->pos() - event->lastPos());
    event->accept();
}

void ScreenAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    update();
    // A release at most 1 unit from the press counts as a click: an offset of (0.6, 0.8) is one,
    // (1, 1) at about 1.41 is a drag.
    const double distance = QLineF(m_pressPosition, event->pos()).length();
    if (IsInEditState() && IsSelected()) {
        if (distance > 1.0)
            FrameItem::FinishDrag(*this, *m_preview, m_grabbedArea);
        else
            FrameItem::ResetPreview(*this, *m_preview);
        return;
    }
    if (!IsInEditState() && distance <= 1.0) {
        MouseClickEvent(event);
        return;
    }
    AnnotationViewItem::mouseReleaseEvent(event);
}

void ScreenAnnotationViewItem::MouseClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsInEditState())
        AnnotationViewItem::MouseClickEvent(event);
    else
        ExecuteAction();
}

void ScreenAnnotationViewItem::ExecuteAction()
{
    MainDocViewPageItem* page = GetParentPageItem();
    MainDocView* view = page ? page->GetDocView() : nullptr;
    // Without a page, a view or an executer the click has no effect.
    if (ActionExecuter* executer = view ? view->GetActionExecuter() : nullptr)
        executer->ExecuteQueued(m_action.data(), false);
}

void ScreenAnnotationViewItem::SetColor(QColor color)
{
    // The colour is held twice: paint uses the pen, and UpdatePen takes it from the base.
    m_pen.setColor(color);
    AnnotationViewItem::SetColor(color);
}

void ScreenAnnotationViewItem::SetPenThickness(qreal width)
{
    // The hit band uses the whole number and the pen the exact width: 2.7 gives 2 and 2.7. A
    // negative or non-finite width gives a pen of 0, which Qt draws as a one-pixel cosmetic line.
    m_penThickness = Truncated(width);
    m_pen.setWidthF(std::isfinite(width) && width >= 0 ? width : 0);
    AnnotationViewItem::SetBorderLineWidth(width);
    update();
}

void ScreenAnnotationViewItem::SetLineDashPattern(DashPattern pattern)
{
    m_dashPattern = pattern;
    // The style is read again from the model before UpdatePen, which would otherwise choose
    // between dashes and solid by the old style.
    m_borderStyle = m_screen->GetBorderStyle();
    UpdatePen();
    update();
}

void ScreenAnnotationViewItem::SetBorderRect(QRectF rect)
{
    AnnotationViewItem::SetBorderRect(rect);
    if (m_preview)
        FrameItem::ResetPreview(*this, *m_preview);
    // Built from GetBorderRect, so it has to follow the base call that takes the new rectangle.
    UpdateShape();
}

void ScreenAnnotationViewItem::ShowPropertiesDialog()
{
    ScreenOptionsDialog dialog(nullptr);
    // The model's values, so that OK without a change writes nothing.
    dialog.SetBorderColor(m_screen->GetColor());
    dialog.SetBorderWidth(m_screen->GetBorderLineWidth());
    dialog.SetBorderStyle(m_borderStyle);
    dialog.SetBorderDashPattern(m_screen->GetLineDashPattern());
    // While the dialog is open these three show each choice on the item at once.
    connect(&dialog, &ScreenOptionsDialog::BorderColorChanged, this, &ScreenAnnotationViewItem::SetColor);
    connect(&dialog, &ScreenOptionsDialog::BorderDashPatternChanged, this, &AnnotationViewItem::SetBorderDashPattern);
    connect(&dialog, &ScreenOptionsDialog::BorderWidthChanged, this, &AnnotationViewItem::SetBorderLineWidth);
    const int result = dialog.exec();
    // Runs after both OK and Cancel and returns the item to the model's values, so the choices
    // shown during the dialog do not linger. An accepted change goes out through the signal at the
    // end.
    SetColor(m_screen->GetColor());
    AnnotationViewItem::SetBorderLineWidth(m_screen->GetBorderLineWidth());
    AnnotationViewItem::SetBorderDashPattern(m_screen->GetLineDashPattern());
    m_borderStyle = m_screen->GetBorderStyle();
    if (result != QDialog::Accepted) {
        update();
        return;
    }
    const InDialogScreenAnnotationProperties before(m_screen->GetColor(), m_screen->GetBorderLineWidth(),
                                                    m_screen->GetLineDashPattern());
    const InDialogScreenAnnotationProperties after(dialog.GetBorderColor(), dialog.GetBorderWidth(),
                                                   dialog.GetBorderDashPattern());
    emit InDialogPropertiesChanged(this, before, after);
}

} // namespace KWB
} // namespace Corvanta
