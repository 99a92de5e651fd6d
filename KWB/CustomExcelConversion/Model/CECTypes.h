#pragma once
// Kinds of the lines of a custom spreadsheet table.

#include <QMetaType>
#include <QtGlobal>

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

// Bit flags: a column line moved together with a table edge is 6 or 10.
enum LineType : int {
    HorizontalLine = 1,
    VerticalLine = 2,
    SectionTop = 4,    // the table's top edge
    SectionBottom = 8, // the table's bottom edge
};

// How the first structure of the selected pages is forecast when the custom
// spreadsheet mode is switched on.
enum CustomExcelConversionType : qint32 {
    SimilarPagesConversion = 0, // runs of consecutive similar pages share one structure
    OneRangeConversion = 1,     // all selected pages, which must follow each other, share one
    EachPageConversion = 2,     // every selected page has a structure of its own
};

} // namespace CEC
} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::CEC::ColumnType)
Q_DECLARE_METATYPE(Corvanta::KWB::CEC::LineType)
