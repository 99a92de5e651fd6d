#pragma once
// The order in which Tab walks the form fields of a page, by the page's
// /Tabs entry.
//
// R (rows): the topmost field not yet taken opens a row, which holds every
// remaining field whose vertical centre lies within that field's height;
// the row goes left to right, and rows follow from the top down. C
// (columns): the same with columns, the leftmost field opening each,
// top to bottom within a column, columns from left to right. S (structure),
// any other value and none: the order of the widgets in the page's
// /Annots. Ties keep the /Annots order, and fields whose widget is not in
// /Annots come last in their own order.

#include <QRectF>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {

// `rects` are the fields' rectangles with y growing downwards (any scale),
// `positions` their widgets' places in /Annots (-1: not there); the answer
// lists every index of `rects` once.
QVector<int> TabOrder(const QString& tabs, const QVector<QRectF>& rects, const QVector<int>& positions);

} // namespace KWB
} // namespace Corvanta
