#pragma once
// The values of a page's custom spreadsheet structure as the application
// sees them (the column type with the line kinds in CECTypes.h); each
// enumeration has the numbers of the conversion engine's own.

#include "KWB/CustomExcelConversion/Model/CECTypes.h"

#include <QtGlobal>

namespace Corvanta {
namespace KWB {
namespace CEC {

// The rule by which the row lines of a section are calculated.
enum HorizontalLinesCalcMode : qint32 {
    Standard = 0,                // a row per line of text
    DocumentHorizontalLines = 1, // rows between the document's own lines
    KeyColumn = 2,               // a row begins at each text of the key column
};

// How the conversion cuts text into cells.
enum SplitMode : qint32 {
    NeverSplit = 0,
    AlwaysSplit = 1,
    SplitOnlyBetweenWords = 2,
    SplitIf2SpacesBetweenWords = 3,
    SplitIf3SpacesBetweenWords = 4,
};

// A column line as the page reports it: its position in user space and the
// type of the column to its right.
struct ColumnLine {
    qint32 position = 0;
    ColumnType columnType = GeneralColumn;
};

// Consecutive pages sharing one conversion structure, first and last page
// counted from 1; 0 and 0 for none.
struct PageRange {
    quint32 firstPage = 0;
    quint32 lastPage = 0;
};

} // namespace CEC
} // namespace KWB
} // namespace Corvanta
