#include "KWB/Annotations/TextMarkupCreationTool.h"

#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfPage.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace Corvanta {
namespace KWB {

TextMarkupCreationTool::TextMarkupCreationTool(ANNOTATION_TYPE type, bool dashedFeedback, QGraphicsItem* parent)
    : CreateAnnotation(parent), m_type(type), m_dashedFeedback(dashedFeedback)
{
    m_dashedPen.setStyle(Qt::DashLine);
}

std::vector<std::unique_ptr<AnnotationCreationData>>
TextMarkupCreationTool::MakeRecords(const PdfPage& page, const QRectF& userRect, ANNOTATION_TYPE type)
{
    // The page speaks PDF user space (y up) and gives each area by its upper
    // edge. It is asked for every area in the drag's horizontal extent (cut
    // to it), and the areas that really overlap the drag vertically are
    // kept: the page compares areas and queries by their upper edges as if
    // they reached upwards, which would drop text under the drag and take
    // text above it.
    const double dragTop = -userRect.top(), dragBottom = -userRect.bottom();
    constexpr double kEverything = 1e9;
    const QVector<QRectF> found =
        page.SelectParagraphArea(QRectF(userRect.x(), -kEverything, userRect.width(), 2 * kEverything));
    QVector<QRectF> areas;
    for (const QRectF& area : found)
        if (area.y() > dragBottom && area.y() - area.height() < dragTop)
            areas.append(area);
    std::vector<std::unique_ptr<AnnotationCreationData>> records;
    records.reserve(size_t(areas.size()));
    for (const QRectF& area : areas)
        records.push_back(
            std::make_unique<AnnotationCreationData>(type, QRectF(area.x(), -area.y(), area.width(), area.height())));
    return records;
}

void TextMarkupCreationTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_dashedFeedback)
        return;
    painter->setPen(m_dashedPen);
    painter->drawRect(m_dragRect);
}

void TextMarkupCreationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
    CreateAnnotation::mousePressEvent(event);
}

void TextMarkupCreationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->buttons() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_dragRect = QRectF(m_pressPosition, event->pos()).normalized();
    update();
}

void TextMarkupCreationTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        MainDocViewPageItem* pageItem = GetPageItem();
        auto* page = pageItem ? dynamic_cast<PdfPage*>(pageItem->GetPage().get()) : nullptr;
        if (page && !m_dragRect.isEmpty())
            for (auto& record : MakeRecords(*page, MapToUserSpace(m_dragRect), m_type))
                Emit(record.release());
        prepareGeometryChange();
        m_dragRect = QRectF();
        update();
    }
    CreateAnnotation::mouseReleaseEvent(event);
}

} // namespace KWB
} // namespace Corvanta
