#include "KWB/Views/BasicPageItem.h"

#include "KWB/Model/BasicDocument.h"
#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/PageLogBatch.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/BasicDocView.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QTimer>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

int RoundAway(double v)
{
    if (!std::isfinite(v))
        return 1;
    return static_cast<int>(std::lround(v));
}

// The turns of items outside a batch (a view turned, a page's rotation set)
// come one item after another within one pass of the event loop: they are
// counted and logged as one line when the loop comes round. GUI thread.
struct PendingTurns {
    int count = 0;
    quint16 last = 0;
    bool scheduled = false;
};

PendingTurns& Pending()
{
    static PendingTurns pending;
    return pending;
}

void LogTurn(quint16 rotation)
{
    PendingTurns& pending = Pending();
    ++pending.count;
    pending.last = rotation;
    if (pending.scheduled)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        KWB_LOG << Message(QStringLiteral("Page item rotation: %1").arg(rotation));
        pending.count = 0;
        return;
    }
    pending.scheduled = true;
    QTimer::singleShot(0, application, [] {
        PendingTurns& turns = Pending();
        if (turns.count == 1)
            KWB_LOG << Message(QStringLiteral("Page item rotation: %1").arg(turns.last));
        else if (turns.count > 1)
            KWB_LOG << Message(
                QStringLiteral("Page item rotation: %1 items, the last at %2").arg(turns.count).arg(turns.last));
        turns = PendingTurns();
    });
}

double Finite(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

double PixelsPerInch()
{
    // Before the scale values are read (no screen yet) a point is a pixel.
    const double dpi = GetPhysicalDPI();
    const double scale = GetContentScaleFactor();
    return (std::isfinite(dpi) && dpi > 0 ? dpi : 72.0) * (std::isfinite(scale) && scale > 0 ? scale : 1.0);
}

BasicPageItem::BasicPageItem(std::shared_ptr<IPage> page, BasicDocView* view, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_page(std::move(page)), m_view(view)
{
    ReadPageBox();
}

BasicPageItem::BasicPageItem(std::shared_ptr<IPage> page, BasicDocView* view, QGraphicsItem* parent,
                             MeasuredOnFirstNeed)
    : QGraphicsObject(parent), m_page(std::move(page)), m_view(view)
{
}

BasicPageItem::~BasicPageItem() = default;

void BasicPageItem::Measure() const
{
    if (m_measured)
        return;
    // Layout and drawing do not wait for a long job that holds the document
    // (a conversion, for as long as it runs): the item keeps its defaults
    // and its view measures again shortly.
    auto* document = m_page ? dynamic_cast<BasicDocument*>(m_page->GetDoc()) : nullptr;
    if (document && !document->LockUnlessBusy()) {
        m_measurePending = true;
        if (m_view)
            m_view->RemeasureSoon();
        return;
    }
    try {
        ReadPageBox();
    } catch (...) {
        // Asked for from drawing or layout, where nothing may throw.
        m_measured = true;
    }
    if (document)
        document->Unlock();
    if (m_measurePending) {
        // Whatever was drawn or asked for before is done again at the
        // page's own measures.
        m_measurePending = false;
        auto* self = const_cast<BasicPageItem*>(this);
        self->renderState = NeedsRendering;
        self->update();
    }
}

void BasicPageItem::ReadPageBox() const
{
    m_measured = true;
    if (!m_page)
        return;
    const QRectF box = m_page->GetCropBox();
    // Corners in order; a side that is not a positive finite number becomes
    // one pixel wide at zoom 1 below.
    const double x1 = Finite(box.left(), 0), x2 = Finite(box.right(), 0);
    const double y1 = Finite(box.top(), 0), y2 = Finite(box.bottom(), 0);
    m_cropBox = QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
    const double inches = m_page->GetInchesInUnit();
    m_inchesInUnit = std::isfinite(inches) && inches > 0 ? inches : 1.0 / 72.0;
    m_pointsInUnit = m_page->GetPointsInUnit();
}

QSizeF BasicPageItem::MeasuredCropBoxSize() const
{
    Measure();
    return m_measured ? m_cropBox.size() : QSizeF();
}

quint32 BasicPageItem::GetPageNo() const
{
    return m_page ? m_page->GetPageNo() : 0;
}

double BasicPageItem::PixelsPerUnit() const
{
    Measure();
    return m_inchesInUnit * PixelsPerInch();
}

QRectF BasicPageItem::boundingRect() const
{
    Measure();
    const double ppu = PixelsPerUnit();
    QRectF rect(m_cropBox.x() * ppu, m_cropBox.y() * ppu, m_cropBox.width() * ppu, m_cropBox.height() * ppu);
    if (!(rect.width() >= 1.0))
        rect.setWidth(1.0);
    if (!(rect.height() >= 1.0))
        rect.setHeight(1.0);
    return rect;
}

QSizeF BasicPageItem::GetScaledBoundingSizeF() const
{
    const QRectF rect = boundingRect();
    return QSizeF(rect.width() * scale(), rect.height() * scale());
}

QSize BasicPageItem::GetScaledBoundingSize() const
{
    const QSizeF size = GetScaledBoundingSizeF();
    return QSize(std::max(1, RoundAway(size.width())), std::max(1, RoundAway(size.height())));
}

QSize BasicPageItem::GetRenderSize() const
{
    const QSize scaled = GetScaledBoundingSize();
    const double ratio = GetDevicePixelRatio();
    return QSize(std::max(1, RoundAway(scaled.width() * ratio)), std::max(1, RoundAway(scaled.height() * ratio)));
}

void BasicPageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF rect = boundingRect();
    painter->fillRect(rect, Qt::white);
    if (!m_image.isNull())
        painter->drawImage(rect, m_image, QRectF(0, 0, m_image.width(), m_image.height()));
    if (m_view && HoldsImage())
        m_view->NotePagePainted();
    if (m_searchRect.width() > 0 && m_searchRect.height() > 0) {
        const QRectF hit = m_searchRect.adjusted(-1, -1, 1, 1).intersected(rect);
        painter->fillRect(hit, QColor(255, 242, 128, 100));
        const double s = scale() > 0 ? scale() : 1.0;
        painter->setPen(QPen(QBrush(QColor(100, 100, 255, 100)), GetUIScaledSize(1.0) / s, Qt::SolidLine, Qt::SquareCap,
                             Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(hit);
    }
}

void BasicPageItem::SetImage(QImage image, std::shared_ptr<IPage> page, RenderJob job)
{
    if (renderState != RenderPending)
        return;
    if (!page || !m_page || *m_page != *page || currentJob != job)
        return;
    renderState = Rendered;
    currentJob = RenderJob();
    m_image = std::move(image);
    m_image.setDevicePixelRatio(GetDevicePixelRatio());
    m_settled = false;
    update();
}

void BasicPageItem::SettleFailedJob(const RenderJob& job)
{
    if (renderState != RenderPending || currentJob != job)
        return;
    renderState = Rendered;
    currentJob = RenderJob();
    m_settled = true;
    update();
}

void BasicPageItem::ClearRenderCache()
{
    renderState = NeedsRendering;
    currentJob = RenderJob();
    m_image = QImage();
    m_settled = false;
    update();
}

void BasicPageItem::UpdateOnNewSize()
{
    m_image = QImage();
    m_settled = false;
    prepareGeometryChange();
    ReadPageBox();
}

void BasicPageItem::SetSceneBoundingRectTopLeft(QPointF p)
{
    setPos(pos() + (p - sceneBoundingRect().topLeft()));
}

void BasicPageItem::SetSceneBoundingRectCenter(QPointF p)
{
    setPos(pos() + (p - sceneBoundingRect().center()));
}

void BasicPageItem::ApplyRotation(quint16 rotation)
{
    // About the centre of the item as it is drawn (its bounding rectangle).
    setTransformOriginPoint(boundingRect().center());
    m_rotation = rotation;
    setRotation(rotation);
}

void BasicPageItem::SetRotation(quint16 rotation)
{
    ApplyRotation(rotation);
    if (!PageLogBatch::Active())
        LogTurn(rotation);
}

void BasicPageItem::UpdateRotation()
{
    const quint16 viewRotation = m_view ? m_view->GetViewRotation() : 0;
    const quint16 pageRotation = m_page ? static_cast<quint16>(m_page->GetRotation()) : 0;
    ApplyRotation(static_cast<quint16>(viewRotation + pageRotation));
}

BasicPageItem* BasicPageItemFactory::Get(std::shared_ptr<IPage> page, BasicDocView* view, ModeManager*,
                                         QGraphicsItem* parent)
{
    return new BasicPageItem(std::move(page), view, parent);
}

} // namespace KWB
} // namespace Corvanta
