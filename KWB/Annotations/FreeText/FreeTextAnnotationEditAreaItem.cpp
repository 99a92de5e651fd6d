#include "KWB/Annotations/FreeText/FreeTextAnnotationEditAreaItem.h"

#include "KWB/Annotations/FreeText/FreeTextAnnotationPredictions.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationViewItem.h"
#include "KWB/Annotations/FreeText/TextEditWidget.h"
#include "KWB/Util/Model/Geometry.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

QString Channel(double value)
{
    return QString::number(value, 'g', 17);
}

} // namespace

QFont FreeTextAnnotationEditAreaItem::TextFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(12.0);
    return font;
}

FreeTextAnnotationEditAreaItem::FreeTextAnnotationEditAreaItem(std::shared_ptr<FreeTextAnnotation> annotation,
                                                               QGraphicsItem* parent)
    : QGraphicsObject(parent), m_annotation(std::move(annotation))
{
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    m_pageItem = dynamic_cast<AnnotationViewItem*>(parent);
    if (!m_annotation)
        return;
    QRectF box = m_annotation->GetTextEditRect();
    if (m_pageItem)
        box = m_pageItem->MapFromUserSpace(box);
    setTransform(QTransform::fromTranslate(box.x(), box.y()));
    m_rect = QRectF(0, 0, box.width(), box.height());

    const FreeTextColors colors = m_annotation->GetColors();
    m_lineColor = colors.line;
    m_interiorColor = colors.interior;
    m_textColor = colors.text;
    m_lineWidth = m_annotation->GetLineWidth();
    m_opacity = m_annotation->GetOpacity();
    m_dashPattern = m_annotation->GetDashPattern();

    m_prediction = new FreeTextAnnotationEditAreaPrediction(this);
    m_prediction->SetBoundingRect(m_rect);
    m_prediction->setVisible(false);

    m_textEdit = new TextEditWidget(nullptr);
    m_textEdit->setObjectName(QStringLiteral("TextEditWidget"));
    m_textEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_textEdit->setMinimumSize(0, 0);
    const int maxW = std::max(0, int(std::floor(m_rect.width() - m_lineWidth / 2)));
    const int maxH = std::max(0, int(std::floor(m_rect.height() - m_lineWidth / 2)));
    m_textEdit->setMaximumSize(maxW, maxH);
    m_textEdit->resize(std::max(0, int(std::floor(m_rect.width()))), std::max(0, int(std::floor(m_rect.height()))));
    m_textEdit->setFrameStyle(QFrame::NoFrame);
    Update();
    m_textEdit->setPlainText(QStringLiteral("t"));
    m_textEdit->setFont(TextFont());
    m_textEdit->clear();
    m_textEdit->setPlainText(m_annotation->GetAnnotationContent());

    m_proxy = new QGraphicsProxyWidget(this);
    m_proxy->setMinimumSize(0, 0);
    m_proxy->setWidget(m_textEdit);
    m_proxy->resize(m_textEdit->width(), m_textEdit->height());
    m_proxy->installEventFilter(this);

    connect(m_textEdit, &TextEditWidget::FocusOut, this, &FreeTextAnnotationEditAreaItem::SetFocus);
    connect(m_textEdit, &TextEditWidget::LostInputFocus, this, &FreeTextAnnotationEditAreaItem::EmitTextChanged);
    connect(m_annotation.get(), &Annotation::AnnotationContentChanged, this,
            &FreeTextAnnotationEditAreaItem::SetContentText);
    connect(m_annotation.get(), &FreeTextAnnotation::DashPatternChanged, this,
            &FreeTextAnnotationEditAreaItem::SetLineDashPattern);
    connect(m_annotation.get(), &FreeTextAnnotation::LineWidthChanged, this,
            &FreeTextAnnotationEditAreaItem::SetPenThickness);
}

FreeTextAnnotationEditAreaItem::~FreeTextAnnotationEditAreaItem()
{
    // The editor may lose its focus while the scene takes the items down.
    if (m_textEdit)
        disconnect(m_textEdit, nullptr, this, nullptr);
}

void FreeTextAnnotationEditAreaItem::Update()
{
    if (!m_textEdit)
        return;
    auto alpha = [this](const QColor& c) { return Channel(m_opacity * c.alphaF() * 255.0); };
    const QString style =
        QStringLiteral("QTextEdit#TextEditWidget { background-color: rgba(%1, %2, %3, %4) }"
                       "QTextEdit#TextEditWidget { background-clip: content}"
                       "QTextEdit#TextEditWidget { background-origin: content}"
                       "QTextEdit#TextEditWidget { color: rgba(%5, %6, %7, %8)}"
                       "QTextEdit#TextEditWidget { border: 0px solid; }")
            .arg(QString::number(m_interiorColor.red()), QString::number(m_interiorColor.green()),
                 QString::number(m_interiorColor.blue()), alpha(m_interiorColor), QString::number(m_textColor.red()),
                 QString::number(m_textColor.green()), QString::number(m_textColor.blue()), alpha(m_textColor));
    // Setting a style sheet restyles the editor, also for an equal one (each
    // regenerated appearance announces its colours again).
    if (m_textEdit->styleSheet() != style)
        m_textEdit->setStyleSheet(style);
}

QRectF FreeTextAnnotationEditAreaItem::boundingRect() const
{
    const double grow = m_handleRadius + m_lineWidth;
    return m_rect.adjusted(-grow, -grow, grow, grow);
}

void FreeTextAnnotationEditAreaItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setClipRect(boundingRect(), Qt::ReplaceClip);
    QColor color = m_lineColor;
    color.setAlphaF(std::clamp(m_opacity, 0.0, 1.0));
    QPen pen(color);
    pen.setCosmetic(true);
    pen.setWidthF(m_lineWidth);
    pen.setCapStyle(Qt::SquareCap);
    if (m_dashPattern.dashes != QVector<double>{1.0, 0.0}) {
        const QVector<double> dashes = Util::MapDashPatternFromPDFToQt(m_dashPattern.dashes);
        bool usable = dashes.size() >= 2;
        for (const double d : dashes)
            usable = usable && d > 0.0;
        if (usable) {
            pen.setDashOffset(m_dashPattern.phase);
            pen.setDashPattern(QVector<qreal>(dashes.begin(), dashes.end()));
        }
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const double x = m_rect.x(), y = m_rect.y(), w = m_rect.width(), h = m_rect.height(), lw = m_lineWidth;
    painter->drawRect(QRectF(x - lw / 2, y - lw / 2, w + lw, h + lw));
    auto* item = dynamic_cast<FreeTextAnnotationViewItem*>(m_pageItem);
    if (item && item->IsSelected()) {
        pen.setWidth(int(lw + 6));
        pen.setColor(QColor(Qt::blue));
        pen.setStyle(Qt::SolidLine);
        painter->setPen(pen);
        const QPointF handles[8] = {{x - lw / 2, y - lw / 2},     {x + w + lw / 2, y - lw / 2},
                                    {x - lw / 2, y + h + lw / 2}, {x + w + lw / 2, y + h + lw / 2},
                                    {x - lw / 2, y + h / 2},      {x + w + lw / 2, y + h / 2},
                                    {x + w / 2, y - lw / 2},      {x + w / 2, y + h + lw / 2}};
        painter->drawPoints(handles, 8);
    }
    painter->restore();
}

void FreeTextAnnotationEditAreaItem::Resize(double width, double height)
{
    prepareGeometryChange();
    m_rect.setSize(QSizeF(width, height));
    if (m_textEdit) {
        const int w = std::max(0, int(std::floor(width))), h = std::max(0, int(std::floor(height)));
        // An unchanged size (a moved box) relays nothing out.
        if (m_textEdit->maximumSize() != QSize(w, h) || m_textEdit->size() != QSize(w, h)) {
            m_textEdit->setMaximumSize(w, h);
            m_textEdit->resize(w, h);
        }
        if (m_proxy && m_proxy->size() != QSizeF(m_textEdit->size()))
            m_proxy->resize(m_textEdit->width(), m_textEdit->height());
        if (m_prediction) {
            const QRectF r = m_prediction->boundingRect();
            m_prediction->SetBoundingRect(QRectF(r.topLeft(), QSizeF(m_textEdit->width(), m_textEdit->height())));
        }
    }
    update();
}

QString FreeTextAnnotationEditAreaItem::GetContentText() const
{
    return m_textEdit ? m_textEdit->toPlainText() : QString();
}

FreeTextLines FreeTextAnnotationEditAreaItem::GetContentTextBroken() const
{
    return Annotation_Utils::BrakeText(GetContentText(), TextFont());
}

void FreeTextAnnotationEditAreaItem::SetBorderLineColor(const QColor& color)
{
    m_lineColor = color;
    Update();
}

void FreeTextAnnotationEditAreaItem::SetTextColor(const QColor& color)
{
    m_textColor = color;
    Update();
}

void FreeTextAnnotationEditAreaItem::SetInteriorColor(const QColor& color)
{
    m_interiorColor = color;
    Update();
}

void FreeTextAnnotationEditAreaItem::SetColors(const QColor& line, const QColor& interior, const QColor& text)
{
    m_lineColor = line;
    m_interiorColor = interior;
    m_textColor = text;
    Update();
}

void FreeTextAnnotationEditAreaItem::SetOpacity(double opacity)
{
    m_opacity = opacity;
    Update();
}

void FreeTextAnnotationEditAreaItem::SetLineDashPattern(KWB::DashPattern pattern)
{
    m_dashPattern = std::move(pattern);
    update();
}

void FreeTextAnnotationEditAreaItem::SetPenThickness(qreal width)
{
    prepareGeometryChange();
    m_lineWidth = width;
    update();
}

void FreeTextAnnotationEditAreaItem::SetContentText(QString text)
{
    if (m_textEdit && m_textEdit->toPlainText() != text)
        m_textEdit->setPlainText(text);
}

int FreeTextAnnotationEditAreaItem::AreaUnderCursor(double px, double py) const
{
    const double x = m_rect.x(), y = m_rect.y(), w = m_rect.width(), h = m_rect.height(), lw = m_lineWidth;
    struct Hit {
        QPointF at;
        int bits;
    };
    const Hit hits[8] = {{{x + w + lw, y + h / 2}, 2}, {{x - lw, y + h / 2}, 1},      {{x + w / 2, y - lw}, 4},
                         {{x + w / 2, y + h + lw}, 8}, {{x - lw, y - lw}, 5},         {{x + w + lw, y - lw}, 6},
                         {{x - lw, y + h + lw}, 9},    {{x + w + lw, y + h + lw}, 10}};
    int area = 0;
    for (const Hit& hit : hits)
        if (QLineF(hit.at, QPointF(px, py)).length() < m_handleRadius)
            area |= hit.bits;
    return area;
}

void FreeTextAnnotationEditAreaItem::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    if (m_textEdit)
        m_textEdit->SetInputFocus(false);
}

void FreeTextAnnotationEditAreaItem::EmitTextChanged()
{
    if (!m_textEdit || !m_annotation)
        return;
    const QString text = m_textEdit->toPlainText();
    if (text != m_annotation->GetAnnotationContent())
        emit TextChanged(text);
}

bool FreeTextAnnotationEditAreaItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_proxy)
        return false;
    if (m_textEdit && m_textEdit->HasInputFocus())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return true;
    case QEvent::GraphicsSceneMouseMove: mouseMoveEvent(static_cast<QGraphicsSceneMouseEvent*>(event)); return true;
    case QEvent::GraphicsSceneMousePress:
        setFocus(Qt::OtherFocusReason);
        mousePressEvent(static_cast<QGraphicsSceneMouseEvent*>(event));
        return true;
    case QEvent::GraphicsSceneMouseRelease:
        mouseReleaseEvent(static_cast<QGraphicsSceneMouseEvent*>(event));
        return true;
    case QEvent::GraphicsSceneMouseDoubleClick:
        setFocus(Qt::OtherFocusReason);
        mouseDoubleClickEvent(static_cast<QGraphicsSceneMouseEvent*>(event));
        return true;
    case QEvent::GraphicsSceneHoverEnter:
        QGraphicsObject::hoverEnterEvent(static_cast<QGraphicsSceneHoverEvent*>(event));
        return true;
    case QEvent::GraphicsSceneHoverMove: hoverMoveEvent(static_cast<QGraphicsSceneHoverEvent*>(event)); return true;
    case QEvent::GraphicsSceneHoverLeave:
        QGraphicsObject::hoverLeaveEvent(static_cast<QGraphicsSceneHoverEvent*>(event));
        return true;
    default: return false;
    }
}

void FreeTextAnnotationEditAreaItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const QPointF at = mapFromScene(event->scenePos());
    const int a = AreaUnderCursor(at.x(), at.y());
    Qt::CursorShape shape = Qt::ArrowCursor;
    if ((a & 5) == 5 || (a & 10) == 10)
        shape = Qt::SizeFDiagCursor;
    else if ((a & 6) == 6 || (a & 9) == 9)
        shape = Qt::SizeBDiagCursor;
    else if (a & 12)
        shape = Qt::SizeVerCursor;
    else if (a & 3)
        shape = Qt::SizeHorCursor;
    setCursor(shape);
}

void FreeTextAnnotationEditAreaItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressArea = 0;
    if (event->button() == Qt::LeftButton) {
        const QPointF at = mapFromScene(event->scenePos());
        m_pressArea = AreaUnderCursor(at.x(), at.y());
        m_pressPoint = at;
    }
    event->accept();
}

QRectF FreeTextAnnotationEditAreaItem::PageRect() const
{
    MainDocViewPageItem* page = m_pageItem ? m_pageItem->GetParentPageItem() : nullptr;
    if (!page)
        return QRectF(-1e9, -1e9, 2e9, 2e9);
    return mapRectFromItem(page, page->boundingRect());
}

void FreeTextAnnotationEditAreaItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pageItem || !m_pageItem->IsInEditState() || !m_pageItem->IsSelected() ||
        event->buttons() != Qt::LeftButton || !m_prediction)
        return;
    const QPointF d = mapFromScene(event->scenePos()) - mapFromScene(event->lastScenePos());
    const QRectF page = PageRect();
    if (m_pressArea != 0) {
        m_prediction->setVisible(true);
        // The preview's rectangle in this item's coordinates.
        QRectF r = m_prediction->mapRectToParent(m_prediction->boundingRect());
        double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
        if ((m_pressArea & 2) && d.x() != 0)
            rt = std::max(l + 5, std::min(page.right(), rt + d.x()));
        if ((m_pressArea & 1) && d.x() != 0)
            l = std::max(page.left(), std::min(rt - 5, l + d.x()));
        if ((m_pressArea & 4) && d.y() != 0)
            t = std::max(page.top(), std::min(b - 5, t + d.y()));
        if ((m_pressArea & 8) && d.y() != 0)
            b = std::max(t + 5, std::min(page.bottom(), b + d.y()));
        m_prediction->SetBoundingRect(m_prediction->mapRectFromParent(QRectF(QPointF(l, t), QPointF(rt, b))));
        m_prediction->update();
        event->accept();
        return;
    }
    setCursor(Qt::SizeAllCursor);
    const QRectF r = m_prediction->mapRectToParent(m_prediction->boundingRect());
    m_prediction->setVisible(true);
    auto clamp = [](double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); };
    const double ty = d.y() < 0 ? clamp(r.top() + d.y(), page.top(), page.bottom()) - r.top()
                                : clamp(r.bottom() + d.y(), page.top(), page.bottom()) - r.bottom();
    const double tx = d.x() < 0 ? clamp(r.left() + d.x(), page.left(), page.right()) - r.left()
                                : clamp(r.right() + d.x(), page.left(), page.right()) - r.right();
    m_prediction->setTransform(QTransform::fromTranslate(tx, ty), true);
    m_prediction->update();
    event->accept();
}

void FreeTextAnnotationEditAreaItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_prediction)
        m_prediction->setVisible(false);
    if (m_pageItem && m_pageItem->IsInEditState() && m_pageItem->IsSelected() && event->button() == Qt::LeftButton &&
        m_prediction) {
        const QRectF newBox =
            m_pageItem->mapRectFromItem(m_prediction, m_prediction->boundingRect());
        const QPointF at = mapFromScene(event->scenePos());
        if (QLineF(m_pressPoint, at).length() > 1.0) {
            m_prediction->setTransform(QTransform());
            m_prediction->SetBoundingRect(m_rect);
            emit RectChanged(newBox);
        } else {
            emit Clicked(event);
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton && m_pageItem) {
        m_pageItem->ShowContextMenu(event->screenPos());
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton)
        emit Clicked(event);
}

void FreeTextAnnotationEditAreaItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    if (m_textEdit)
        m_textEdit->SetInputFocus(true);
}

} // namespace KWB
} // namespace Corvanta
