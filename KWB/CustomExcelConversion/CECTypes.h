#pragma once
// Kinds of the lines of a custom spreadsheet table.

#include <QMetaType>

namespace Corvanta {
namespace KWB {
namespace CEC {

// The type of the column that a vertical line starts; 2 marks a skipped
// column.
enum ColumnType : int {
    GeneralColumn = 0,
    TextColumn = 1,
    SkippedColumn = 2,
};

enum LineType : int {
    HorizontalLine = 1,
    VerticalLine = 2,
};

} // namespace CEC
} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::CEC::ColumnType)
Q_DECLARE_METATYPE(Corvanta::KWB::CEC::LineType)
