#include "KWB/AcroForms/Model/TabOrder.h"

#include <algorithm>
#include <limits>

namespace Corvanta {
namespace KWB {

namespace {

// Rows (or, with `columns`, columns) of the fields, taken in `structure`
// order: `start`, `end` and `centre` read a rectangle across the lines,
// `along` its place along one.
QVector<int> Lines(const QVector<QRectF>& rects, const QVector<int>& structure, bool columns)
{
    const auto start = [&](int i) { return columns ? rects[i].left() : rects[i].top(); };
    const auto end = [&](int i) { return columns ? rects[i].right() : rects[i].bottom(); };
    const auto centre = [&](int i) { return columns ? rects[i].center().x() : rects[i].center().y(); };
    const auto along = [&](int i) { return columns ? rects[i].top() : rects[i].left(); };
    // The fields in structure order, so that every tie keeps it.
    QVector<int> left = structure;
    QVector<int> order;
    order.reserve(left.size());
    while (!left.isEmpty()) {
        int first = 0;
        for (int k = 1; k < left.size(); ++k)
            if (start(left[k]) < start(left[first]))
                first = k;
        const int opener = left[first];
        QVector<int> line, rest;
        for (int i : left) {
            const double c = centre(i);
            if (i == opener || (c >= start(opener) && c <= end(opener)))
                line << i;
            else
                rest << i;
        }
        std::stable_sort(line.begin(), line.end(), [&](int a, int b) { return along(a) < along(b); });
        order += line;
        left = rest;
    }
    return order;
}

} // namespace

QVector<int> TabOrder(const QString& tabs, const QVector<QRectF>& rects, const QVector<int>& positions)
{
    QVector<int> structure;
    structure.reserve(rects.size());
    for (int i = 0; i < rects.size(); ++i)
        structure << i;
    const auto place = [&](int i) {
        const int p = i < positions.size() ? positions[i] : -1;
        return p < 0 ? std::numeric_limits<int>::max() : p;
    };
    std::stable_sort(structure.begin(), structure.end(), [&](int a, int b) { return place(a) < place(b); });
    if (tabs == QLatin1String("R"))
        return Lines(rects, structure, false);
    if (tabs == QLatin1String("C"))
        return Lines(rects, structure, true);
    return structure;
}

} // namespace KWB
} // namespace Corvanta
