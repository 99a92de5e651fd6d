#include "KWB/Annotations/Dialogs/DashPatternDelegate.h"

#include "KWB/Annotations/Dialogs/DashLineImageGenerator.h"

#include <QDataStream>
#include <QPainter>
#include <QPen>

namespace Corvanta {
namespace KWB {

DashPatternDelegate::DashPatternDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QByteArray DashPatternDelegate::EncodeDashes(const QVector<double>& dashes)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << dashes;
    return bytes;
}

namespace {

// The dash array of an item; empty for missing, damaged or unusable data
// (a pen given a negative, zero-sum or non-finite pattern draws nothing).
QVector<double> DecodeDashes(const QByteArray& bytes)
{
    QVector<double> dashes;
    if (bytes.size() < 4)
        return dashes;
    // The count is checked against the bytes first: the stream would
    // reserve room for any count it reads.
    QDataStream stream(bytes);
    quint32 count = 0;
    stream >> count;
    if (quint64(count) * sizeof(double) > quint64(bytes.size() - 4))
        return dashes;
    stream.device()->seek(0);
    stream >> dashes;
    if (stream.status() != QDataStream::Ok || !DashLineImageGenerator::IsDrawable(dashes))
        return {};
    return dashes;
}

} // namespace

void DashPatternDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setClipRect(option.rect, Qt::ReplaceClip);
    const QPalette::ColorGroup group =
        !(option.state & QStyle::State_Enabled)
            ? QPalette::Disabled
            : (option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive);
    QColor lineColor;
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        lineColor = option.palette.color(group, QPalette::HighlightedText);
    } else {
        lineColor = option.palette.color(group, QPalette::WindowText);
    }
    QPen pen(lineColor);
    pen.setWidth(1);
    const QVector<double> dashes = DecodeDashes(index.data(Qt::UserRole).toByteArray());
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    painter->setPen(pen);
    const QRect& r = option.rect;
    const int m = r.top() + r.height() / 2;
    painter->drawLine(r.left() + 8, m, r.right() - 8, m);
    painter->restore();
}

} // namespace KWB
} // namespace Corvanta
