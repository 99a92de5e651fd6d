#pragma once
// A list delegate that draws an item's dash pattern as a line instead of its
// text. The item's data under Qt::UserRole is a byte array holding the dash
// array as QDataStream writes a QVector<double> (default stream version);
// without it, or with an empty array, the line is solid. Selected and
// hovered items are drawn on the highlight. GUI thread only.

#include <QStyledItemDelegate>

namespace Corvanta {
namespace KWB {

class DashPatternDelegate : public QStyledItemDelegate {
public:
    explicit DashPatternDelegate(QObject* parent = nullptr);

    // The byte array a writer stores under Qt::UserRole for `dashes`.
    static QByteArray EncodeDashes(const QVector<double>& dashes);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace KWB
} // namespace Corvanta
