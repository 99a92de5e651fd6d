#pragma once
// Paints the cells of the custom spreadsheet preview and sizes them. A
// cell's text may hold several lines ("\n"), and each character has its own
// font (the model's Qt::UserRole list of QFont::toString() texts; a missing
// or unreadable entry is the default font). Every character is drawn at one
// common pixel size, scaled 11, lines left-aligned, the block centred
// vertically with a scaled gap of 5 between lines. A line ends with "..." at
// the first character that, with the one after it, no longer fits; the last
// character of the cell needs room only for itself.
//
// A selected cell is filled with the highlight colour and drawn in white
// only when the option's showDecorationSelected is set.
//
// Works with any model that answers Qt::DisplayRole and Qt::UserRole in that
// form. GUI thread only.

#include <QStyledItemDelegate>
#include <QVariantList>

namespace Corvanta {
namespace KWB {

class ExcelItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ExcelItemDelegate(QObject* parent = nullptr);
    ~ExcelItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The option's width unless the widest line needs more (then its width
    // plus 5); the text height plus 4.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The tallest character's bounding height; 0 for an empty line.
    int CalculateTextHeight(const QString& line, const QVariantList& lineFonts) const;
    // The sum of the characters' advances, widened by negative bearings.
    int CalculateTextWidth(const QString& line, const QVariantList& lineFonts) const;
    // All lines with a gap between each two.
    int CalculateTotalTextHeight(const QModelIndex& index) const;
    int CalculateTotalTextWidth(const QModelIndex& index) const;
    int GetMaximunFontHeightInCell(const QModelIndex& index) const;
    // Whether the character at `position` of the cell text, drawn at x, and
    // the one after it fit before the option's right edge.
    bool HasSpaceForNextTwoCharacters(int position, int x, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const;

    int Margin() const { return margin; }

private:
    int margin;
};

} // namespace KWB
} // namespace Corvanta
