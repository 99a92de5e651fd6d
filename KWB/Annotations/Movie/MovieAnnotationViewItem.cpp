#include "KWB/Annotations/Movie/MovieAnnotationViewItem.h"

#include "KWB/Annotations/Dialogs/AttachedAnnotationsOptionsDialog.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/MediaPlayer.h"

#include <QCoreApplication>
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QColor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

namespace Corvanta {
namespace KWB {

MovieAnnotationViewItem::MovieAnnotationViewItem(std::shared_ptr<MovieAnnotation> annotation,
                                                 MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : AnnotationViewItem(annotation, pageItem, parent), m_annotation(std::move(annotation))
{
    Annotations::TurnAboutTopLeft(*this, -GetPageRotation());
    m_preview = new MovieAnnotationPrediciton(m_annotation, this);
    m_preview->SetVisible(false);
    SetPredictionItem(m_preview);
}

MovieAnnotationViewItem::~MovieAnnotationViewItem()
{
    m_annotation.reset();
}

QRectF MovieAnnotationViewItem::boundingRect() const
{
    const double m = GetSensitivity();
    return GetBorderRect().adjusted(-m, -m, m, m);
}

void MovieAnnotationViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The handle size follows the page's zoom; refreshed only on a change,
    // since a refresh repaints.
    if (GetParentPageItem() && GetParentPageItem()->scale() != GetPageScale())
        UpdateSensitivity();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    QColor fill(Qt::magenta);
    fill.setAlpha(70);
    painter->fillRect(GetBorderRect(), fill);
    QPen pen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(GetBorderRect());
    AnnotationViewItem::paint(painter, option, widget);
    painter->restore();
}

void MovieAnnotationViewItem::SetBorderRect(QRectF rectInUserSpace)
{
    AnnotationViewItem::SetBorderRect(rectInUserSpace);
    if (m_preview)
        m_preview->SetBoundingRect(mapRectToItem(m_preview, GetBorderRect()));
    update();
}

void MovieAnnotationViewItem::UpdateTotalRotation()
{
    Annotations::FollowPageRotation(*this);
}

void MovieAnnotationViewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
    AnnotationViewItem::mousePressEvent(event);
}

void MovieAnnotationViewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!IsInEditState() || !IsSelected() || event->buttons() != Qt::LeftButton || !m_preview)
        return;
    Annotations::DragPreview(*this, *m_preview, event);
    event->accept();
}

void MovieAnnotationViewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_preview) {
        m_preview->SetVisible(false);
        if (IsInEditState() && IsSelected() && event->button() == Qt::LeftButton &&
            QLineF(event->pos(), m_pressPosition).length() > 1.0) {
            const QPointF offset = Annotations::DraggedOffset(*this, *m_preview);
            Annotations::RealignPreview(*this, *m_preview);
            emit ItemMoved(this, offset);
        }
    }
    AnnotationViewItem::mouseReleaseEvent(event);
}

void MovieAnnotationViewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    PlayMovie();
}

bool MovieAnnotationViewItem::PlayMovie()
{
    if (!m_annotation)
        return false;
    std::shared_ptr<MovieAnnotation> movie = m_annotation;
    return MediaPlayer::PlayMedia([&](const QString& path) { return movie->Export(path); }, QString(),
                                  QCoreApplication::translate("MovieAnnotationViewItem", "movie"), nullptr);
}

void MovieAnnotationViewItem::ShowPropertiesDialog()
{
    AttachedAnnotationsOptionsDialog dialog;
    dialog.exec();
}

void MovieAnnotationViewItem::ExtendContextMenu(Menu&)
{
    HideNoteEntries();
}

} // namespace KWB
} // namespace Corvanta
