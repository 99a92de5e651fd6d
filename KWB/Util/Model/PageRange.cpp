/*
 * Splits a range text at commas, then each part at hyphens, and checks every number against the
 * caller's bounds. Each pair is appended as soon as its part is read, so every failing exit clears
 * the pairs gathered before it.
 */
#include "KWB/Util/Model/PageRange.h"

#include <QStringList>

#include <algorithm>

namespace Corvanta {
namespace KWB {
namespace Util {
namespace {

bool ReadBoundedNumber(const QString& piece, unsigned minValue, unsigned maxValue, unsigned& value)
{
    bool ok = false;
    value = piece.toUInt(&ok, 10); // accepts blanks around the digits
    return ok && value >= minValue && value <= maxValue;
}

} // namespace

void ParseRange(QVector<QPair<unsigned, unsigned>>& ranges, const QString& text, unsigned minValue, unsigned maxValue)
{
    ranges.clear();
    if (text.isEmpty())
        return;
    // Empty parts are kept so that "1,,2" or a trailing comma shows up as a fault.
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        if (part.isEmpty()) {
            ranges.clear();
            return;
        }
        // "-5" splits into an empty piece and "5" and is refused, so no negative number gets
        // through.
        const QStringList pieces = part.split(QLatin1Char('-'), Qt::KeepEmptyParts);
        if (pieces.size() > 2 || (pieces.size() == 2 && (pieces[0].isEmpty() || pieces[1].isEmpty()))) {
            ranges.clear();
            return;
        }
        unsigned first = 0;
        if (!ReadBoundedNumber(pieces[0], minValue, maxValue, first)) {
            ranges.clear();
            return;
        }
        unsigned second = first;
        if (pieces.size() == 2 && !ReadBoundedNumber(pieces[1], minValue, maxValue, second)) {
            ranges.clear();
            return;
        }
        // "9-4" is stored as 4 and 9.
        ranges.append(qMakePair(std::min(first, second), std::max(first, second)));
    }
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
