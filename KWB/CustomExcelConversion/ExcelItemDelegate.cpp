/*
 * Measures and paints cells whose characters each have their own font. Both jobs start by reading
 * the cell into its text, its font list, its lines and the position where each line starts; those
 * positions connect a character of a line with its entry in the cell-wide font list. Size hints
 * add up the measured characters, while painting steps from character to character and asks the
 * fit test before each one. The delegate keeps no state between calls apart from the gap between
 * lines.
 */
#include "KWB/CustomExcelConversion/ExcelItemDelegate.h"

#include "KWB/Util/Model/UIScale.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

const QString kEllipsis = QStringLiteral("...");
const QChar kLineSeparator = QLatin1Char('\n');

// The font of character i: the stored description when readable, always at
// the common pixel size.
QFont CharacterFont(const QVariantList& fonts, int i)
{
    QFont font;
    // The list may be shorter than the text; a character past its end gets the default font.
    if (i >= 0 && i < fonts.size()) {
        const QString description = fonts.at(i).toString();
        if (!description.isEmpty()) {
            // The description is parsed into a separate font, so a text that cannot be read leaves
            // the default untouched.
            QFont stored;
            if (stored.fromString(description))
                font = stored;
        }
    }
    // Set last, because a stored font brings a size of its own that must not win.
    font.setPixelSize(GetUIScaledSize(11.0));
    return font;
}

// A negative bearing means ink outside the advance, so it is added; a positive one counts as 0. An
// advance of 8 with bearings of -1 and -2 gives 11.
int CharacterWidth(const QFontMetrics& metrics, QChar c)
{
    return metrics.horizontalAdvance(c) - std::min(metrics.leftBearing(c), 0) - std::min(metrics.rightBearing(c), 0);
}

// One cell taken apart. The fonts are indexed by position in the whole text, in which a line
// separator takes up a position too.
struct CellText {
    QString text;
    QVariantList fonts;
    QStringList lines;
    // Position of each line's first character in the text.
    QList<int> starts;
};

// For "ab\ncde" the lines are "ab" and "cde" and the starts are 0 and 3. An empty text still gives
// one empty line, so the number of gaps, lines minus one, is never negative.
CellText ReadCell(const QModelIndex& index)
{
    CellText cell;
    cell.text = index.data(Qt::DisplayRole).toString();
    cell.fonts = index.data(Qt::UserRole).toList();
    cell.lines = cell.text.split(kLineSeparator);
    int start = 0;
    for (const QString& line : cell.lines) {
        cell.starts.append(start);
        // The extra 1 steps over the separator, which split leaves out of the lines.
        start += line.size() + 1;
    }
    return cell;
}

// The fit test over a cell already read; right is one past the last pixel.
bool Fits(const CellText& cell, int position, int x, int right)
{
    // A position outside the text does not fit.
    if (position < 0 || position >= cell.text.size())
        return false;
    const int w1 = QFontMetrics(CharacterFont(cell.fonts, position)).horizontalAdvance(cell.text.at(position));
    if (x + w1 > right)
        return false;
    // The last character has no follower to leave room for.
    if (position + 1 == cell.text.size())
        return true;
    // With x at 90, two advances of 6 and a right edge of 100, the first character fits alone
    // (96), but the pair does not (102). The follower can also be the line separator, whose
    // advance is then counted.
    const int w2 = QFontMetrics(CharacterFont(cell.fonts, position + 1)).horizontalAdvance(cell.text.at(position + 1));
    return x + w1 + w2 <= right;
}

} // namespace

// The gap is scaled once, here, and stays the same for the life of the delegate.
ExcelItemDelegate::ExcelItemDelegate(QObject* parent) : QStyledItemDelegate(parent), margin(GetUIScaledSize(5.0)) {}

ExcelItemDelegate::~ExcelItemDelegate() = default;

int ExcelItemDelegate::CalculateTextHeight(const QString& line, const QVariantList& lineFonts) const
{
    int height = 0;
    for (int i = 0; i < line.size(); ++i)
        height = std::max(height, QFontMetrics(CharacterFont(lineFonts, i)).boundingRect(line.at(i)).height());
    return height;
}

int ExcelItemDelegate::CalculateTextWidth(const QString& line, const QVariantList& lineFonts) const
{
    int width = 0;
    for (int i = 0; i < line.size(); ++i)
        width += CharacterWidth(QFontMetrics(CharacterFont(lineFonts, i)), line.at(i));
    return width;
}

int ExcelItemDelegate::CalculateTotalTextHeight(const QModelIndex& index) const
{
    const CellText cell = ReadCell(index);
    int height = 0;
    // mid cuts out the fonts that belong to this line, since the line is measured with indexes
    // starting at 0.
    for (int k = 0; k < cell.lines.size(); ++k)
        height += CalculateTextHeight(cell.lines.at(k), cell.fonts.mid(cell.starts.at(k), cell.lines.at(k).size()));
    return height + (cell.lines.size() - 1) * margin;
}

int ExcelItemDelegate::CalculateTotalTextWidth(const QModelIndex& index) const
{
    const CellText cell = ReadCell(index);
    int width = 0;
    for (int k = 0; k < cell.lines.size(); ++k)
        width = std::max(
            width, CalculateTextWidth(cell.lines.at(k), cell.fonts.mid(cell.starts.at(k), cell.lines.at(k).size())));
    return width;
}

// Measures the text as one run without splitting it, so the line separators are measured as
// characters too.
int ExcelItemDelegate::GetMaximunFontHeightInCell(const QModelIndex& index) const
{
    const CellText cell = ReadCell(index);
    return CalculateTextHeight(cell.text, cell.fonts);
}

bool ExcelItemDelegate::HasSpaceForNextTwoCharacters(int position, int x, const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) const
{
    // QRect::right() is the last pixel inside the rectangle, hence the 1.
    return Fits(ReadCell(index), position, x, option.rect.right() + 1);
}

void ExcelItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setClipRect(option.rect, Qt::ReplaceClip);
    if (option.showDecorationSelected && (option.state & QStyle::State_Selected)) {
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight).color());
        painter->setPen(Qt::white);
    }
    const CellText cell = ReadCell(index);
    const int lineCount = cell.lines.size();
    QList<int> heights;
    int total = 0;
    for (int k = 0; k < lineCount; ++k) {
        heights.append(
            CalculateTextHeight(cell.lines.at(k), cell.fonts.mid(cell.starts.at(k), cell.lines.at(k).size())));
        total += heights.last();
    }
    total += (lineCount - 1) * margin;
    // Each baseline below adds the margin again, so it is taken off once here. In a cell 30 high
    // with one line of 14 and a margin of 5, y is 3 and the baseline 22, which puts the line
    // between 8 and 22.
    int y = (option.rect.height() - total) / 2 - margin;
    for (int k = 0; k < lineCount; ++k) {
        const QString& line = cell.lines.at(k);
        const int baseline = y + heights.at(k) + margin;
        int x = option.rect.left();
        int previousWidth = 0;
        for (int i = 0; i < line.size(); ++i) {
            if (i > 0)
                x += previousWidth;
            const int position = cell.starts.at(k) + i;
            // When the test fails, the dots take this character's place and only this line ends;
            // the lines below are still painted.
            if (!Fits(cell, position, x, option.rect.right() + 1)) {
                QFont ellipsis;
                ellipsis.setPixelSize(GetUIScaledSize(11.0));
                painter->setFont(ellipsis);
                painter->drawText(QPoint(x, option.rect.top() + baseline), kEllipsis);
                break;
            }
            const QFont font = CharacterFont(cell.fonts, position);
            painter->setFont(font);
            painter->drawText(QPoint(x, option.rect.top() + baseline), QString(line.at(i)));
            previousWidth = QFontMetrics(font).horizontalAdvance(line.at(i));
        }
        // The next line counts from this baseline, which is what puts one margin between the two.
        y = baseline;
    }
    painter->restore();
}

QSize ExcelItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CellText cell = ReadCell(index);
    int height = 0;
    int widest = 0;
    for (int k = 0; k < cell.lines.size(); ++k) {
        const QVariantList fonts = cell.fonts.mid(cell.starts.at(k), cell.lines.at(k).size());
        height += CalculateTextHeight(cell.lines.at(k), fonts);
        widest = std::max(widest, CalculateTextWidth(cell.lines.at(k), fonts));
    }
    height += (cell.lines.size() - 1) * margin;
    // Only a strictly narrower text keeps the option's width. With a width of 100, a text of 80
    // gives 100, one of 100 gives 105 and one of 120 gives 125.
    const int width = widest < option.rect.width() ? option.rect.width() : widest + 5;
    return QSize(width, height + 4);
}

} // namespace KWB
} // namespace Corvanta
