#pragma once
// The graphic lines of a page and the tables they frame.
//
// The content interpreter records the horizontal and vertical strokes and
// thin filled rectangles of a page as graphic lines (page units of the page as
// displayed, y growing downwards); the page recognises the rectangles framed
// by them as tables, each a grid of row and column boundaries that layout
// analysis fills with the page's tokens.

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace VUD {

struct VGHorLine {
    // Left and right end (X1 <= X2 as the interpreter stores them).
    double X1 = 0.0;
    double X2 = 0.0;
    double Y = 0.0;
    // In a page's lists the z-order number of the operator that drew the line
    // (-1 when not tracked); in a table's copies the line's index in the
    // page's list.
    std::int32_t Source = -1;
    // 0x00BBGGRR.
    std::uint32_t Colour = 0;
};

struct VGVertLine {
    // Top and bottom end (Y1 <= Y2).
    double Y1 = 0.0;
    double Y2 = 0.0;
    double X = 0.0;
    // As VGHorLine::Source; in a table's copies -m marks a line made for the
    // table's horizontal line m.
    std::int32_t Source = -1;
    std::uint32_t Colour = 0;
};

struct VGTable {
    // Usable, no rows, columns or lines.
    VGTable() = default;

    // Usable with counts 0 (the line and boundary lists are kept).
    VGTable& Init();
    // As Init, and empties the six lists.
    VGTable& Clean();

    // Whether horizontal line `index`, or a piece of the same line that
    // continues it (y within 2 points, never the last line), holds x, both
    // ends included; `index` is left at the piece that decided. False for an
    // index outside the lines.
    bool PointOnHLine(int& index, double x) const;
    // The same for vertical line `index` and y.
    bool PointOnVLine(int& index, double y) const;

    // One cell of the table's grid: the rectangle between the lines that
    // bound it, a cell whose side lines are missing spanning the rows or
    // columns they would part. `row` is the index of its top line.
    struct Cell {
        int row = 0;
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    };
    // The cells row by row, each row left to right, found as the word
    // processors' tables find them; none when the counts do not fit the
    // line lists.
    std::vector<Cell> Cells() const;

    // Layout analysis clears it when the table cannot take the page's tokens;
    // writers write usable tables only.
    bool Usable = true;
    std::uint32_t RowCount = 0;
    std::uint32_t ColumnCount = 0;
    // Index of the last record of HorLines and VertLines.
    std::int32_t LastHorLine = 0;
    std::int32_t LastVertLine = 0;
    // Top line first, bottom line last; by row, then by X1.
    std::vector<VGHorLine> HorLines;
    // Left border first, right border last; by column, then by Y1.
    std::vector<VGVertLine> VertLines;
    // Row and column boundaries, rounded: RowCount + 1 and ColumnCount + 1.
    std::vector<std::int32_t> RowBounds;
    std::vector<std::int32_t> ColumnBounds;
    // Per line, the index of the boundary it lies on.
    std::vector<std::int32_t> HorLineRow;
    std::vector<std::int32_t> VertLineColumn;
    // True when made; kept for the table grid of layout analysis.
    bool bSecondFlag = true;
};

// Whether x lies within t of either end of the line; false for no line.
bool bXNearHorLineEnd(double x, const VGHorLine* line, double t);
// Whether x lies strictly between the line's ends shrunk by t; false for no
// line.
bool bXInsideHorLine(double x, const VGHorLine* line, double t);
bool bYNearVertLineEnd(double y, const VGVertLine* line, double t);
bool bYInsideVertLine(double y, const VGVertLine* line, double t);

// Remove element i of an array of `count` integers, moving the later ones
// down; `count` decreases by one. Nothing happens for an i outside the array.
void RemoveRowLine(int i, int* values, int& count);
void RemoveColLine(int i, int* values, int& count);

// Tolerances of a graphic line by its length: how near a line end must come
// to count as meeting another line, how near an end must lie to a crossing
// line to be anchored on it, and the band around a line that still belongs
// to it.
double VGEndTolerance(double length);
double VGAnchorTolerance(double length);
double VGBandTolerance(double length);

} // namespace VUD
} // namespace Corvanta
