/*
 * Shows a stamp on its page and turns mouse drags and dialog edits into signals. The picture is a
 * child item whose origin is kept on the centre of the border, and a second child, the outline,
 * carries the pending geometry of a drag. A press fixes the grab area, moves change only the
 * outline, and the release reads the outline, resets it to the border and emits the request. The
 * border itself changes later, through SetBorderRect, which refits both children.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"

#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationPrediction.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampImageViewItem.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

struct DefaultSize {
    STAMP_TYPE type;
    double width;
    double height;
};

// GetDefaultSize searches this table by kind, so the order of the rows doesn't matter; a kind
// without a row gets (-1, -1), which QSizeF counts as invalid.
const DefaultSize kDefaultSizes[] = {
    {STAMP_SB_APPROVED, 217.999, 66.0013},
    {STAMP_SB_COMPLETED, 234.5, 66},
    {STAMP_SB_CONFIDENTIAL, 279.5, 66},
    {STAMP_SB_DRAFT, 150.857, 66.3307},
    {STAMP_SB_FINAL, 130.397, 66.3307},
    {STAMP_SB_FOR_COMMENT, 282.496, 66.0013},
    {STAMP_SB_FOR_PUBLIC_RELEASE, 386.715, 66.0693},
    {STAMP_SB_NOT_APPROVED, 291.497, 66},
    {STAMP_SB_NOT_FOR_PUBLIC_RELEASE, 461.381, 66.0693},
    {STAMP_SB_PRELIMINARY_RESULTS, 405.387, 66.0693},
    {STAMP_SB_VOID, 121.38, 66.3293},
    {STAMP_SB_REJECTED, 30.2453, 30.212},
    {STAMP_SH_ACCEPTED, 31.052, 27.2693},
    {STAMP_SH_INITIAL_HERE, 132.925, 40.4493},
    {STAMP_SH_SIGN_HERE, 132.925, 40.4493},
    {STAMP_SH_WITNESS, 132.925, 40.4493},
    {STAMP_D_APPROVED, 340.845, 71.768},
    {STAMP_D_CONFIDENTIAL, 217.707, 76.1293},
    {STAMP_D_RECEIVED, 340.851, 73.4787},
    {STAMP_D_REVIEWED, 340.851, 73.4787},
};

// The corners of `r` as edges: each runs in the order the crossings are
// tried.
QLineF TopEdge(const QRectF& r)
{
    return QLineF(r.topLeft(), r.topRight());
}
QLineF RightEdge(const QRectF& r)
{
    return QLineF(r.topRight(), r.bottomRight());
}
QLineF BottomEdge(const QRectF& r)
{
    return QLineF(r.bottomRight(), r.bottomLeft());
}
QLineF LeftEdge(const QRectF& r)
{
    return QLineF(r.bottomLeft(), r.topLeft());
}

double Diagonal(const QRectF& r)
{
    return std::hypot(r.width(), r.height());
}

void Lengthen(QLineF& line, double length)
{
    // A line whose ends coincide has no direction to stretch along, so it stays a point.
    if (!(line.p1() == line.p2()))
        line.setLength(length);
}

} // namespace

StampAnnotationViewItem::StampAnnotationViewItem(std::shared_ptr<StampAnnotation> annotation,
                                                 MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent),
      m_annotation(std::move(annotation))
{
    static const int itemType = qRegisterMetaType<StampAnnotationViewItem*>("KWB::StampAnnotationViewItem*");
    (void)itemType;
    setAcceptHoverEvents(true);
    const STAMP_TYPE type = m_annotation ? m_annotation->GetStampType() : STAMP_UNKNOWN;
    m_imageItem = new StampImageViewItem(type, this);
    const QRectF border = GetBorderRect();
    // The picture's rectangles are centred on its own (0, 0), so that origin is put on the
    // border's centre.
    m_imageItem->setTransform(QTransform::fromTranslate(border.center().x(), border.center().y()));
    if (m_annotation) {
        // With true, Qt applies the new matrix before the translation already set, so the stamp
        // turns about its own centre and not about the corner of the page item.
        m_imageItem->setTransform(m_annotation->GetTransformationMatrix(), true);
        m_imageItem->SetBasicRect(MapFromUserSpace(m_annotation->GetAPBoundingBox()));
    }
    // This comes after the transform and the basic rectangle, since CalculateStampRect reads both.
    m_imageItem->SetStampRect(CalculateStampRect());
    m_imageItem->setOpacity(GetOpacity());
    m_outline = new StampAnnotationPrediction(this);
    m_outline->SetBoundingRect(border);
    SetPredictionItem(m_outline);
    m_outline->SetVisible(false);
    // The picture is the receiver, so Qt drops the connection when either the model or the picture
    // is destroyed.
    if (m_annotation)
        connect(m_annotation.get(), &StampAnnotation::RotationChanged, m_imageItem,
                &StampImageViewItem::SetRotationMatrix);
}

StampAnnotationViewItem::~StampAnnotationViewItem()
{
    m_annotation.reset();
}

QSizeF StampAnnotationViewItem::GetDefaultSize(STAMP_TYPE type)
{
    for (const DefaultSize& size : kDefaultSizes)
        if (size.type == type)
            return QSizeF(size.width, size.height);
    return QSizeF(-1, -1);
}

void StampAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The handle size follows the page's zoom; refreshed only on a change,
    // since a refresh repaints.
    if (GetParentPageItem() && GetParentPageItem()->scale() != GetPageScale())
        UpdateSensitivity();
    GeometricalShapeAnnotationViewItem::paint(painter, option, widget);
}

int StampAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    const QRectF b = GetBorderRect();
    // On a small stamp a point can be near several corners, and their bits are joined: near both
    // top corners gives 5 | 6 = 7. The users of the value must cope with left and right, or top
    // and bottom, set together.
    const double reach = 2 * GetSensitivity();
    const QPointF p(x, y);
    const auto near = [&](const QPointF& corner) { return QLineF(p, corner).length() < reach; };
    int area = 0;
    if (near(b.topLeft()))
        area |= AreaTop | AreaLeft;
    if (near(b.topRight()))
        area |= AreaTop | AreaRight;
    if (near(b.bottomLeft()))
        area |= AreaBottom | AreaLeft;
    if (near(b.bottomRight()))
        area |= AreaBottom | AreaRight;
    return area;
}

QPointF StampAnnotationViewItem::BoundedIntersection(QLineF& line, const QRectF& rect) const
{
    QPointF result(0, 0);
    // CalculateStampRect starts its lines at the centre of the rectangle. No border point is
    // further from there than half the diagonal, so a full diagonal surely crosses an edge.
    Lengthen(line, Diagonal(rect));
    // The first edge crossed within both segments wins. A line of no length meets none of them and
    // yields (0, 0).
    for (const QLineF& edge : {TopEdge(rect), RightEdge(rect), BottomEdge(rect), LeftEdge(rect)})
        if (line.intersects(edge, &result) == QLineF::BoundedIntersection)
            return result;
    return result;
}

QRectF StampAnnotationViewItem::CalculateStampRect() const
{
    const QRectF border = GetBorderRect();
    if (transform().type() == QTransform::TxNone || !m_imageItem)
        return border;
    const QPointF centre = border.center();
    const QRectF basic = m_imageItem->GetBasicRect();
    // Rays run from the centre through three turned corners of the basic rectangle, and the points
    // where they leave the border become the corners of the fitted picture. The distance between
    // the first two is its width, between the last two its height. Example: a basic size of 200 x
    // 100 turned by 90 degrees in a border of 50 x 100 centred on (0, 0) gives (25, -50), (25, 50)
    // and (-25, 50), so the unturned picture is 100 x 50.
    QLineF toTopLeft(centre, m_imageItem->mapToParent(basic.topLeft()));
    QLineF toTopRight(centre, m_imageItem->mapToParent(basic.topRight()));
    QLineF toBottomRight(centre, m_imageItem->mapToParent(basic.bottomRight()));
    const QPointF r1 = BoundedIntersection(toTopLeft, border);
    const QPointF r2 = BoundedIntersection(toTopRight, border);
    const QPointF r3 = BoundedIntersection(toBottomRight, border);
    const double width = QLineF(r1, r2).length();
    const double height = QLineF(r3, r2).length();
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

void StampAnnotationViewItem::RefitPicture()
{
    const QRectF border = GetBorderRect();
    if (m_outline)
        m_outline->SetBoundingRect(mapRectToItem(m_outline, border));
    if (!m_imageItem)
        return;
    // The gap between the border's centre and the place where the picture's origin lies now, in
    // this item's coordinates. With the origin at (50, 20) and the centre at (60, 25) it is (10,
    // 5).
    const QPointF shift = border.center() - m_imageItem->mapToParent(QPointF(0, 0));
    // Multiplied on the right, the shift acts after the rotation, so the picture moves along this
    // item's axes and keeps its turn.
    m_imageItem->setTransform(m_imageItem->transform() * QTransform::fromTranslate(shift.x(), shift.y()));
    m_imageItem->SetStampRect(CalculateStampRect());
}

void StampAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    GeometricalShapeAnnotationViewItem::SetBorderRect(rectInUserSpace);
    // RefitPicture reads GetBorderRect, so the base class has to take the new rectangle first.
    RefitPicture();
    update();
}

void StampAnnotationViewItem::SetOpacity(double opacity)
{
    GeometricalShapeAnnotationViewItem::SetOpacity(opacity);
    if (m_imageItem)
        m_imageItem->setOpacity(opacity);
}

void StampAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!IsSelected()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const int area = AreaUnderCursor(event->pos().x(), event->pos().y());
    // fmod keeps the sign of its argument, hence the second round: -90 becomes 270, which counts
    // as turned below.
    const double r = std::fmod(std::fmod(GetPageRotation(), 360.0) + 360.0, 360.0);
    // Grab areas are in item coordinates but a cursor shape is fixed on the screen, so a page
    // lying on its side needs the two diagonal cursors swapped.
    const bool turned = (r >= 45 && r < 135) || (r >= 225 && r < 315);
    // Falling is the diagonal from top left to bottom right. It is tested first, so it wins when
    // the corners of a small stamp overlap.
    const bool falling = (area & (AreaTop | AreaLeft)) == (AreaTop | AreaLeft) ||
                         (area & (AreaBottom | AreaRight)) == (AreaBottom | AreaRight);
    const bool rising = (area & (AreaTop | AreaRight)) == (AreaTop | AreaRight) ||
                        (area & (AreaBottom | AreaLeft)) == (AreaBottom | AreaLeft);
    if (falling)
        setCursor(turned ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
    else if (rising)
        setCursor(turned ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void StampAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // State left from an earlier drag is cleared on every press, so a press with another button,
    // or on an unselected stamp, can't continue it.
    m_grabArea = 0;
    m_gesture = false;
    if (IsSelected() && event->button() == Qt::LeftButton) {
        m_gesture = true;
        m_pressPosition = event->pos();
        m_grabArea = AreaUnderCursor(m_pressPosition.x(), m_pressPosition.y());
        // ResizeOutline adds each mouse step to this rectangle, so it has to start from the
        // current border.
        m_newRect = GetBorderRect();
        if (m_grabArea == 0)
            setCursor(Qt::SizeAllCursor);
    }
    GeometricalShapeAnnotationViewItem::mousePressEvent(event);
}

void StampAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    MainDocViewPageItem* page = GetParentPageItem();
    // buttons() is compared for equality, so the outline stands still while a second button is
    // held too.
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton || !m_gesture || !page ||
        !m_outline)
        return;
    const QPointF d = event->pos() - event->lastPos();
    // The page's rectangle and the outline are both brought into this item's coordinates, the ones
    // the mouse positions use, so they can be compared directly.
    const QRectF limits = mapRectFromItem(page, page->boundingRect());
    const QRectF outline = m_outline->mapRectToParent(m_outline->GetBoundingRect());
    m_outline->SetVisible(true);
    if (m_grabArea == 0) {
        double dx = d.x();
        double dy = d.y();
        // The step is cut to the room left on the page: with the outline's bottom at 780 and the
        // page's at 792, a step of 20 becomes 12. The outer max keeps a downward step from turning
        // into an upward one.
        dy = dy >= 0 ? std::max(0.0, std::min(dy, limits.bottom() - outline.bottom()))
                     : std::max(dy, limits.top() - outline.top());
        dx = dx >= 0 ? std::max(0.0, std::min(dx, limits.right() - outline.right()))
                     : std::max(dx, limits.left() - outline.left());
        m_outline->SetBoundingRect(m_outline->GetBoundingRect().translated(dx, dy));
        m_outline->update();
    } else {
        ResizeOutline(d.x(), d.y(), limits, outline);
    }
    event->accept();
}

void StampAnnotationViewItem::ResizeOutline(double dx, double dy, const QRectF& page, const QRectF& outline)
{
    // The border doesn't follow the drag, so its corner opposite the grabbed one serves as the
    // fixed anchor for the whole gesture, while m_newRect collects the steps.
    const QRectF b = GetBorderRect();
    double x = m_newRect.x(), y = m_newRect.y(), w = m_newRect.width(), h = m_newRect.height();
    QPointF anchor;
    if (m_grabArea & AreaRight) {
        // The step stops at the page edge and leaves a width of at least 5: at w = 100 a step of
        // -120 becomes -95. Right is tested before left, so it decides when a small stamp has both
        // bits set.
        const double t = std::max(std::min(dx, page.right() - outline.right()), 5 - w);
        w += t;
        anchor.setX(b.left());
    } else if (m_grabArea & AreaLeft) {
        const double t = std::max(std::min(dx, w - 5), page.left() - outline.left());
        x += t;
        w -= t;
        anchor.setX(b.right());
    }
    if (m_grabArea & AreaTop) {
        const double t = std::max(std::min(dy, h - 5), page.top() - outline.top());
        y += t;
        h -= t;
        anchor.setY(b.bottom());
    } else if (m_grabArea & AreaBottom) {
        const double t = std::max(std::min(dy, page.bottom() - outline.bottom()), 5 - h);
        h += t;
        anchor.setY(b.top());
    }
    QRectF r(x, y, w, h);
    const QRectF basic = m_imageItem ? m_imageItem->GetBasicRect() : QRectF();
    // An aspect of 0 stands for a picture without height and switches the correction below off.
    const double aspect = basic.height() != 0 ? basic.width() / basic.height() : 0;
    if (h != 0 && w / h != aspect && aspect > 0) {
        // Pull the dragged corner back onto the diagonal through the fixed
        // corner, so the proportions stay.
        QPointF p(0, 0);
        struct Corner {
            int area;
            QLineF (*first)(const QRectF&);
            QLineF (*second)(const QRectF&);
        };
        // Each corner is listed with the two edges that meet there; the diagonal leaves the new
        // rectangle through one of them.
        const Corner corners[] = {{AreaTop | AreaLeft, TopEdge, LeftEdge},
                                  {AreaTop | AreaRight, TopEdge, RightEdge},
                                  {AreaBottom | AreaLeft, LeftEdge, BottomEdge},
                                  {AreaBottom | AreaRight, RightEdge, BottomEdge}};
        for (const Corner& corner : corners) {
            if ((m_grabArea & corner.area) != corner.area)
                continue;
            // Anchor and border centre lie on the border's diagonal, so a corner put on this line
            // keeps the border's proportions, and the shorter side decides. With a border of 200 x
            // 100 at (0, 0) pulled to 240 x 130 at the bottom right, the line meets the right edge
            // at (240, 120) and the result is 240 x 120. Pulled to 240 x 100 it meets the bottom
            // edge at (200, 100), which gives 200 x 100.
            QLineF line(anchor, b.center());
            Lengthen(line, Diagonal(r));
            if (line.intersects(corner.first(r), &p) != QLineF::BoundedIntersection)
                line.intersects(corner.second(r), &p);
        }
        if (m_grabArea & AreaTop) {
            // The height is adjusted with the old y before y is replaced; that keeps the bottom
            // edge in place. The left side below works the same way.
            h -= p.y() - y;
            y = p.y();
        } else if (m_grabArea & AreaBottom) {
            h = p.y() - y;
        }
        if (m_grabArea & AreaLeft) {
            w -= p.x() - x;
            x = p.x();
        } else if (m_grabArea & AreaRight) {
            w = p.x() - x;
        }
        r = QRectF(x, y, w, h);
    }
    // The corrected rectangle is stored, so the next step starts from what the outline shows.
    m_newRect = r;
    m_outline->SetBoundingRect(mapRectToItem(m_outline, r));
    m_outline->update();
}

void StampAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_imageItem)
        m_imageItem->ShowPredictionItem(false);
    if (m_outline)
        m_outline->SetVisible(false);
    const bool gesture = m_gesture;
    m_gesture = false;
    // A release within 1 unit of the press counts as a click and sends no request.
    if (gesture && m_outline && IsInEditState() && IsSelected() && event->button() == Qt::LeftButton &&
        QLineF(event->pos(), m_pressPosition).length() > 1.0) {
        // Read before RefitPicture, which puts the outline back on the border and would lose the
        // place of the drop.
        const QRectF outline = m_outline->mapRectToParent(m_outline->GetBoundingRect());
        if (m_grabArea == 0) {
            // A difference of two mapped points, so the offset between the two coordinate systems
            // cancels out and only the movement in user space remains.
            const QPointF offset = MapToUserSpace(outline.topLeft()) - MapToUserSpace(GetBorderRect().topLeft());
            RefitPicture();
            emit ItemMoved(this, offset);
        } else {
            const QRectF newRect = MapToUserSpace(outline);
            RefitPicture();
            emit BoundingRectChanged(this, m_annotation ? m_annotation->GetBoundingRect() : QRectF(), newRect);
        }
    }
    GeometricalShapeAnnotationViewItem::mouseReleaseEvent(event);
}

void StampAnnotationViewItem::ShowPropertiesDialog()
{
    if (!m_annotation)
        return;
    MarkupAnnotationOptionsDialog dialog;
    dialog.SetColorPickEnabled(false);
    MarkupAnnotationOptionsDialog::Values model;
    model.opacity = m_annotation->GetOpacity();
    model.title = m_annotation->GetTitle();
    model.subject = m_annotation->GetSubject();
    dialog.SetOpacity(GetOpacity());
    dialog.SetTitle(model.title);
    dialog.SetSubject(model.subject);
    dialog.SetModificationDate(m_annotation->GetModificationDate());
    // The preview runs through the opacity only: colour picking is off.
    if (RunOptionsDialog(dialog) != QDialog::Accepted) {
        update();
        return;
    }
    const MarkupAnnotationOptionsDialog::Values changed = dialog.ChangedValues(model);
    // Both sets carry an invalid colour, which
    // StampAnnotationController::ChangeAnnotationProperties takes as "don't change".
    emit InDialogPropertiesChanged(
        this, InDialogTextMarkupAnnotationProperties(QColor(), model.opacity, model.title, model.subject),
        InDialogTextMarkupAnnotationProperties(QColor(), changed.opacity, changed.title, changed.subject));
}

} // namespace KWB
} // namespace Corvanta
