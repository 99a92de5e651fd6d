/*
 * Draws a link on its page and turns mouse input into either a click or an edit, depending on the
 * edit state. The item keeps its own copies of colour, border and highlight mode, which painting
 * reads; signals of the link model refresh them, and the properties dialog overwrites them for a
 * live preview. A press records the grabbed area and scene position, moves shift the preview
 * frame, and the release compares distances to tell a click from a drag. The properties dialog
 * ends by restoring the model's values and, if accepted, emitting the old and new property sets
 * for a receiver to apply.
 */
#include "KWB/Annotations/Link/LinkAnnotationViewItem.h"

#include "KWB/Annotations/Link/LinkAnnotationOptionsDialog.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Wrappers/Actions/ActionExecuter.h"
#include "KWB/Wrappers/Actions/PDFAction.h"

#include <QAction>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>
#include <memory>

namespace Corvanta {
namespace KWB {

// Starts with the parent's border rectangle, mapped into this item's coordinates. A parent that is
// not an AnnotationViewItem leaves the rectangle as the base set it.
LinkAnnotationPrediction::LinkAnnotationPrediction(std::shared_ptr<LinkAnnotation> link, QGraphicsItem* parent)
    : FramePrediction(parent), m_link(std::move(link))
{
    if (auto* item = dynamic_cast<AnnotationViewItem*>(parent))
        SetBoundingRect(mapRectFromItem(item, item->GetBorderRect()));
}

// The base is initialised before m_link, so it receives the pointer before std::move empties the
// parameter; the body must use m_link.
LinkAnnotationViewItem::LinkAnnotationViewItem(std::shared_ptr<LinkAnnotation> annotation,
                                               MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : AnnotationViewItem(annotation, pageItem, parent), m_link(std::move(annotation))
{
    setAcceptHoverEvents(true);
    AnnotationViewItem::SetColor(m_link->GetColor());
    DashPattern pattern = ModelDashPattern();
    pattern.dashes = Util::MapDashPatternFromPDFToQt(pattern.dashes);
    pattern.phase = 0;
    AnnotationViewItem::SetBorderDashPattern(pattern);
    AnnotationViewItem::SetBorderLineWidth(m_link->GetBorderLineWidth());
    m_highlightMode = m_link->GetHighlightMode();
    m_borderStyle = m_link->GetBorderStyle();
    m_preview = new LinkAnnotationPrediction(m_link, this);
    m_preview->SetVisible(false);
    SetPredictionItem(m_preview);

    // Dashes and width can each be announced by two signals, one of the base annotation and one of
    // the link, and both feed the same setter. Having this item as receiver lets Qt drop the
    // connections when it is destroyed.
    LinkAnnotation* link = m_link.get();
    using Item = LinkAnnotationViewItem;
    connect(link, &Annotation::AnnotationColorChanged, this, &Item::SetColor);
    connect(link, &LinkAnnotation::BorderStyleChanged, this, &Item::SetBorderStyle);
    connect(link, &Annotation::AnnotationBorderDashPatternChanged, this, &Item::SetBorderDashPattern);
    connect(link, &LinkAnnotation::LineDashPatternChanged, this, &Item::SetBorderDashPattern);
    connect(link, &Annotation::AnnotationBorderLineWidthChanged, this, &Item::SetBorderLineWidth);
    connect(link, &LinkAnnotation::LineWidthChanged, this, &Item::SetBorderLineWidth);
    connect(link, &LinkAnnotation::HighlightModeChanged, this, &Item::SetHighlightMode);
}

LinkAnnotationViewItem::~LinkAnnotationViewItem() = default;

DashPattern LinkAnnotationViewItem::ModelDashPattern() const
{
    // The choice rests on the dash list alone: an empty one falls back to the base annotation's
    // pattern, phase included.
    const DashPattern own = m_link->GetLineDashPattern();
    return own.dashes.isEmpty() ? m_link->GetBorderDashPattern() : own;
}

// The border and the press highlight exclude each other: while pressed, the border is not drawn.
// The painter is restored before the base paints, so the clip, pen and composition mode set here
// do not reach it.
void LinkAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect(), Qt::ReplaceClip);
    const QRectF b = GetBorderRect();
    const double width = GetBorderLineWidth();
    if (!m_pressed) {
        // Guards the conversion to int, which is undefined for infinite or huge values. A width of
        // 2.8 draws as 2; 0.5 becomes 0, which Qt draws as a line one pixel wide, so a thin border
        // stays visible. NaN fails the test below and draws nothing.
        const int whole = std::isfinite(width) && width < 1e6 ? int(std::trunc(width)) : 0;
        if (width > 0) {
            QPen pen(GetColor());
            pen.setCosmetic(true);
            pen.setWidth(whole);
            pen.setCapStyle(Qt::SquareCap);
            const DashPattern dash = GetBorderDashPattern();
            // Dashes are drawn for a pair of numbers with a positive first one; a list of five
            // numbers, for example, is drawn as a solid line.
            if (dash.dashes.size() == 2 && !IsSolidDashPattern(dash) && dash.dashes[0] > 0) {
                pen.setDashPattern(dash.dashes);
                pen.setDashOffset(dash.phase);
            }
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // Styles other than these three get no border from this method.
            if (m_borderStyle == BORDER_LINE_UNDERLINE)
                painter->drawLine(b.bottomLeft(), b.bottomRight());
            else if (m_borderStyle == BORDER_LINE_SOLID || m_borderStyle == BORDER_LINE_DASHED)
                painter->drawRect(b);
        }
    } else if (!IsInEditState()) {
        PaintHighlight(painter);
    }
    painter->restore();
    AnnotationViewItem::paint(painter, option, widget);
}

// Changes the clip and composition mode without undoing it, so it relies on the save and restore
// in paint.
void LinkAnnotationViewItem::PaintHighlight(QPainter* painter)
{
    const QRectF b = GetBorderRect();
    switch (m_highlightMode) {
    case LINK_HIGHLIGHT_INVERT:
        // Difference against white inverts what is already painted: a channel value of 200 becomes
        // 55.
        painter->setCompositionMode(QPainter::CompositionMode_Difference);
        painter->fillRect(b, Qt::white);
        break;
    case LINK_HIGHLIGHT_OUTLINE: {
        const QColor c = GetColor();
        // The outline takes the inverse of the border colour, so a red border flashes cyan.
        QPen pen(QColor::fromRgbF(1 - c.redF(), 1 - c.greenF(), 1 - c.blueF(), 1.0));
        const double width = GetBorderLineWidth();
        pen.setWidth(std::isfinite(width) && width > 0 && width < 1e6 ? int(std::trunc(width)) : 0);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(b);
        break;
    }
    case LINK_HIGHLIGHT_PUSH: {
        // The black ground stays visible as a strip along the left and top edges, because the page
        // content is drawn over it shifted by 2. The clip cuts off what the shift pushes past the
        // frame. Without a page image the whole frame stays black.
        painter->fillRect(b, Qt::black);
        painter->setClipRect(b, Qt::IntersectClip);
        MainDocViewPageItem* page = GetParentPageItem();
        const QImage image = page ? page->GetImage() : QImage();
        const QRectF pageBounds = page ? page->boundingRect() : QRectF();
        if (!image.isNull() && pageBounds.width() > 0 && pageBounds.height() > 0) {
            // The page content under the link, in the image's pixels.
            const QRectF inPage = mapRectToItem(page, b).translated(-pageBounds.topLeft());
            // The image can have another resolution than the page item. With 1200 pixels for a
            // page 600 wide, sx is 2, and a link at x 50 with width 100 copies 200 pixels starting
            // at 100.
            const double sx = image.width() / pageBounds.width(), sy = image.height() / pageBounds.height();
            const QRect source(qRound(inPage.x() * sx), qRound(inPage.y() * sy), qRound(inPage.width() * sx),
                               qRound(inPage.height() * sy));
            painter->drawImage(QRectF(qRound(b.x()) + 2, qRound(b.y()) + 2, qRound(b.width()), qRound(b.height())),
                               image.copy(source));
        }
        break;
    }
    default:
        break;
    }
}

int LinkAnnotationViewItem::AreaUnderCursor(double x, double y) const
{
    return FrameItem::AreaUnderCursor(GetBorderRect(), GetSensitivity(), x, y);
}

// Area cursors appear only on a selected item, matching mouseMoveEvent, which drags nothing else.
void LinkAnnotationViewItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!IsInEditState())
        setCursor(Qt::PointingHandCursor);
    else if (!IsSelected())
        setCursor(Qt::ArrowCursor);
    else
        setCursor(FrameItem::EditCursor(AreaUnderCursor(event->pos().x(), event->pos().y()), GetPageRotation()));
}

void LinkAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (!IsInEditState()) {
            m_pressed = true;
            update();
        }
        // Recorded in both states, since the release measures its distance from this point for
        // clicks as well as drags.
        m_grabbedArea = AreaUnderCursor(event->pos().x(), event->pos().y());
        m_pressScenePosition = event->scenePos();
        if (IsInEditState() && m_grabbedArea == 0)
            setCursor(Qt::SizeAllCursor);
    }
    AnnotationViewItem::mousePressEvent(event);
}

void LinkAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The comparison is exact, so holding a second button along with the left one pauses the drag.
    // Outside edit state, moving has no effect here.
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton)
        return;
    // Passes the step since the last event rather than the whole way from the press, so the
    // preview adds the steps up.
    FrameItem::DragPreview(*m_preview, GetParentPageItem(), m_grabbedArea, event->pos() - event->lastPos());
    event->accept();
}

void LinkAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the distance is looked at, so the highlight also goes away when the release
    // does not count as a click.
    m_pressed = false;
    update();
    // From (10, 10) to (13, 14) the distance is 5: a drag for a selected item in edit state, and
    // otherwise no click at all. From (10, 10) to (10.3, 10.4) it is 0.5: a click, or a reset of
    // the preview for the selected item. Small hand movements thus change no geometry.
    const double distance = QLineF(m_pressScenePosition, event->scenePos()).length();
    if (IsInEditState() && IsSelected()) {
        if (distance > 1.0)
            FrameItem::FinishDrag(*this, *m_preview, m_grabbedArea);
        else
            FrameItem::ResetPreview(*this, *m_preview);
        AnnotationViewItem::mouseReleaseEvent(event);
        return;
    }
    if (distance < 1.0) {
        MouseClickEvent(event);
        event->accept();
    }
}

void LinkAnnotationViewItem::MouseClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsInEditState())
        AnnotationViewItem::MouseClickEvent(event);
    else
        ExecuteAction();
}

void LinkAnnotationViewItem::ExecuteAction()
{
    // An item without a page, view or executer ignores the click.
    MainDocViewPageItem* page = GetParentPageItem();
    MainDocView* view = page ? page->GetDocView() : nullptr;
    ActionExecuter* executer = view ? view->GetActionExecuter() : nullptr;
    if (!executer)
        return;
    // The action is the document's child; the run's copy goes after the
    // run, which follows the click: an action that replaces the document
    // deletes this item.
    executer->ExecuteQueued(m_link->GetAction(), true);
}

void LinkAnnotationViewItem::SetBorderRect(QRectF rect)
{
    AnnotationViewItem::SetBorderRect(rect);
    // Keeps the preview in step with the new frame.
    if (m_preview)
        FrameItem::ResetPreview(*this, *m_preview);
}

// Puts the item's copies back to what the link holds, which drops whatever the dialog previewed.
void LinkAnnotationViewItem::TakeModelValues()
{
    AnnotationViewItem::SetColor(m_link->GetColor());
    AnnotationViewItem::SetBorderLineWidth(m_link->GetBorderLineWidth());
    AnnotationViewItem::SetBorderDashPattern(ModelDashPattern());
    m_highlightMode = m_link->GetHighlightMode();
    m_borderStyle = m_link->GetBorderStyle();
}

void LinkAnnotationViewItem::ShowPropertiesDialog()
{
    MainDocViewPageItem* page = GetParentPageItem();
    MainDocView* view = page ? page->GetDocView() : nullptr;
    PdfDocument* document = m_link->GetDocument();
    LinkAnnotationOptionsDialog dialog(view ? view->GetPageCount() : 1u, nullptr);
    dialog.SetDocument(document);
    dialog.SetBorderColor(m_link->GetColor());
    dialog.SetBorderStyle(m_link->GetBorderStyle());
    dialog.SetBorderWidth(m_link->GetBorderLineWidth());
    // Has to follow SetBorderStyle, so that the link's own pattern replaces the default chosen
    // there.
    dialog.SetBorderDashPattern(ModelDashPattern());
    dialog.SetHighlightMode(m_link->GetHighlightMode());
    PDFAction* current = m_link->GetAction(); // the document's child
    dialog.SetAction(current);
    using Item = LinkAnnotationViewItem;
    // Connected after the dialog is filled, so loading it cannot touch the item.
    connect(&dialog, &LinkAnnotationOptionsDialog::BorderColorChanged, this, &Item::SetColor);
    connect(&dialog, &LinkAnnotationOptionsDialog::BorderStyleChanged, this, &Item::SetBorderStyle);
    connect(&dialog, &LinkAnnotationOptionsDialog::BorderDashPatternChanged, this, &Item::SetBorderDashPattern);
    connect(&dialog, &LinkAnnotationOptionsDialog::BorderWidthChanged, this, &Item::SetBorderLineWidth);
    connect(&dialog, &LinkAnnotationOptionsDialog::HighlightModeChanged, this, &Item::SetHighlightMode);
    const int result = dialog.exec();
    // Runs for OK and Cancel alike: the preview ends here, and accepted values come back through
    // the model once the receiver of the signal has changed it.
    TakeModelValues();
    if (result != QDialog::Accepted) {
        update();
        return;
    }
    // An unchanged action appears in both sets as the same pointer with the flag false. The flag
    // in the second set therefore tells an action that could not be built (null, true) from a link
    // that had none (null, false).
    const InDialogLinkAnnotationProperties before(m_link->GetColor(), m_link->GetHighlightMode(),
                                                  m_link->GetBorderLineWidth(), ModelDashPattern(),
                                                  m_link->GetBorderStyle(), current, false);
    // The dialog's action is built with the document as parent, so it
    // outlives the command that refers to it.
    const InDialogLinkAnnotationProperties after(dialog.GetBorderColor(), dialog.GetHighlightMode(),
                                                 dialog.GetBorderWidth(), dialog.GetBorderDashPattern(),
                                                 dialog.GetBorderStyle(), dialog.GetAction(), dialog.IsActionChanged());
    emit InDialogPropertiesChanged(this, before, after);
}

void LinkAnnotationViewItem::ExtendContextMenu(Menu&)
{
    HideNoteEntries();
}

} // namespace KWB
} // namespace Corvanta
