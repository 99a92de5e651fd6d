#pragma once
// Page-range texts such as "4-9, 11, 14-19".

#include <QPair>
#include <QString>
#include <QVector>

namespace Corvanta {
namespace KWB {
namespace Util {

// Parses `text` into inclusive ranges, each number between minValue and
// maxValue. Parts are separated by ","; a part is a number or two numbers
// joined by "-" (written either way round: the pair holds the smaller number
// first). Blanks around a number are allowed. The ranges keep the order of
// the text; repeated and overlapping ranges are kept as written.
// Any fault (an empty part, a missing or surplus number, a number out of
// bounds or above 32 bits, anything that is not a decimal number) leaves
// `ranges` empty, as does an empty text.
void ParseRange(QVector<QPair<unsigned, unsigned>>& ranges, const QString& text, unsigned minValue, unsigned maxValue);

} // namespace Util
} // namespace KWB
} // namespace Corvanta
