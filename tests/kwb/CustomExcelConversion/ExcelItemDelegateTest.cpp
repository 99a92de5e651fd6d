// The cell delegate of the spreadsheet preview in a table view with word
// wrap, offscreen: size hints, and what it paints compared with golden
// images of its own output (tests/data/kwb/ExcelPreview, one feature each;
// the render of every run is kept under the build tree's
// kwb-excel-preview folder for review).

#include "KWB/CustomExcelConversion/ExcelItemDelegate.h"
#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"
#include "KWB/Util/Model/UIScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

// The default argument is built at each call, so the font follows the application font and UI
// scale in force at that moment: after SetUp, DejaVu Sans at 11 pixels.
QFont PreviewFont(QFont font = QFont())
{
    font.setPixelSize(GetUIScaledSize(11.0));
    return font;
}

// Takes the tallest single-character bounding box, not the font's nominal line height, because the
// expected hints are built from character boxes. An empty line gives 0.
int LineHeight(const QString& line, const QFont& font = PreviewFont())
{
    int height = 0;
    for (QChar c : line)
        height = std::max(height, QFontMetrics(font).boundingRect(c).height());
    return height;
}

// Compares `image` with the golden image `name`; the render is written
// beside the build tree for review.
void ExpectGolden(const QImage& image, const QString& name)
{
    const QString outDir = QStringLiteral(CORVANTA_BINARY_DIR "/kwb-excel-preview");
    QDir().mkpath(outDir);
    // Saved before the golden image is loaded, so the render exists even when loading fails. The
    // ASSERT checks below leave only this helper; the calling test goes on.
    image.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
    const QString goldenPath = QStringLiteral(CORVANTA_TEST_DATA "/kwb/ExcelPreview/") + name + QStringLiteral(".png");
    QImage golden;
    ASSERT_TRUE(golden.load(goldenPath)) << goldenPath.toStdString();
    // One common pixel format on both sides, so a different format chosen by the PNG loader does
    // not count as a difference.
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(actual.size(), golden.size()) << name.toStdString();
    // The sizes are known to be equal here, so each coordinate is valid in both images. Counting
    // gives one failure per image instead of one per pixel.
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != golden.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << name.toStdString() << ": see " << outDir.toStdString();
}

class ExcelItemDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The images depend on the default font and the scale; other tests
        // of the program may have changed either.
        savedFont = QApplication::font();
        savedScale = GetUIScaleFactor();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
        // The scale has to be set before the delegate is built: its margin is fixed at
        // construction, as the scale factor test shows, where it stays 10 after the factor returns
        // to 1.
        SetUIScaleFactor(1.0);
        model.reset(new ExcelPreviewModel);
        delegate.reset(new ExcelItemDelegate);
        view.reset(new QTableView);
        view->setWordWrap(true);
        view->setModel(model.get());
        view->setItemDelegate(delegate.get());
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        // With a grid, QTableView adds a pixel to the size hints, and the exact width and height
        // checks would be off by one. No frame and no scroll bars leave the whole widget to the
        // viewport.
        view->setShowGrid(false);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    void TearDown() override
    {
        // The view does not own the model or the delegate and still points to both, so it goes
        // first.
        view.reset();
        QApplication::setFont(savedFont);
        SetUIScaleFactor(savedScale);
    }

    // The rectangle starts at the origin because PaintCell makes an image of just that size. The
    // fixed highlight colour keeps the selection image independent of the platform's palette.
    QStyleOptionViewItem Option(int width, int height) const
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, height);
        option.palette.setBrush(QPalette::Highlight, QColor(48, 140, 198));
        return option;
    }

    // The cell painted alone on white.
    QImage PaintCell(int row, int column, const QStyleOptionViewItem& option) const
    {
        QImage image(option.rect.size(), QImage::Format_RGB32);
        // A new QImage holds uninitialized pixels, so it must be filled before a comparison means
        // anything.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        delegate->paint(&painter, option, model->index(row, column));
        return image;
    }

    std::unique_ptr<ExcelPreviewModel> model;
    std::unique_ptr<ExcelItemDelegate> delegate;
    std::unique_ptr<QTableView> view;
    QFont savedFont;
    double savedScale = 1.0;
};

TEST_F(ExcelItemDelegateTest, SizeHints)
{
    EXPECT_EQ(delegate->Margin(), GetUIScaledSize(5.0));
    const int margin = delegate->Margin();
    model->SetData(0, 0, QString(), {}, 0);
    model->SetData(0, 1, QStringLiteral("ab\n\ncd"), {}, 0);
    model->SetData(0, 2, QStringLiteral("a rather long line of text"), {}, 0);

    // These two agree with a width of max(option width, text width + 5): 60 stays 60, while 0
    // becomes 5. With no text, only the fixed 4 pixels of height remain.
    EXPECT_EQ(delegate->sizeHint(Option(60, 20), model->index(0, 0)), QSize(60, 4)) << "empty cell";
    EXPECT_EQ(delegate->sizeHint(Option(0, 20), model->index(0, 0)), QSize(5, 4)) << "empty cell, no width";

    // At scale 1 the margin is 5, so the height is both text lines plus 2 * 5 + 4 = 14. The empty
    // line itself measures 0.
    const QSize threeLines = delegate->sizeHint(Option(200, 20), model->index(0, 1));
    EXPECT_EQ(threeLines, QSize(200, LineHeight("ab") + LineHeight("cd") + 2 * margin + 4))
        << "the empty middle line adds its two gaps";

    const QString longLine = QStringLiteral("a rather long line of text");
    int width = 0;
    const QFontMetrics metrics(PreviewFont());
    // A negative bearing means that ink reaches outside the advance, so the overhang is added:
    // advance 6 with a left bearing of -1 counts as 7.
    for (QChar c : longLine)
        width +=
            metrics.horizontalAdvance(c) - std::min(metrics.leftBearing(c), 0) - std::min(metrics.rightBearing(c), 0);
    EXPECT_EQ(delegate->sizeHint(Option(40, 20), model->index(0, 2)), QSize(width + 5, LineHeight(longLine) + 4));

    // The view sizes its rows and columns from the hints.
    view->resizeColumnsToContents();
    view->resizeRowsToContents();
    // Column 2 follows its single long line, whereas row 0 takes the height of its tallest cell,
    // the three-line one in column 1.
    EXPECT_EQ(view->columnWidth(2), width + 5);
    EXPECT_EQ(view->rowHeight(0), LineHeight("ab") + LineHeight("cd") + 2 * margin + 4);
}

TEST_F(ExcelItemDelegateTest, ScaleFactorTwoScalesGapAndCharacters)
{
    SetUIScaleFactor(2.0);
    // Built while the factor is 2, unlike the fixture's delegate, so that its margin becomes 10.
    ExcelItemDelegate scaled;
    model->SetData(0, 0, QStringLiteral("A\nA"), {}, 0);
    QFont big;
    big.setPixelSize(22);
    const QSize hint = scaled.sizeHint(Option(10, 10), model->index(0, 0));
    // Put back before the checks: Margin() must still say 10, and the last LineHeight("A") must
    // measure the 11 pixel font.
    SetUIScaleFactor(1.0);
    EXPECT_EQ(scaled.Margin(), 10);
    // Two lines and one gap of 10. The closing 4 pixels do not grow with the scale.
    EXPECT_EQ(hint.height(), 2 * LineHeight("A", big) + 10 + 4);
    EXPECT_GT(LineHeight("A", big), LineHeight("A"));
}

TEST_F(ExcelItemDelegateTest, LongLinesEndWithAnEllipsis)
{
    model->SetData(0, 0, QStringLiteral("abcdefghijklmnopqrstuvwxyz\nshort\nABCDEFGHIJKLMNOP"), {}, 0);
    model->SetData(0, 1, QStringLiteral("fits"), {}, 0);
    view->setColumnWidth(0, 60);
    view->setColumnWidth(1, 60);
    view->setRowHeight(0, 64);
    view->resize(120, 64);
    view->show();
    const QImage grab = view->viewport()->grab().toImage();
    ExpectGolden(grab, QStringLiteral("ellipsis"));

    // The fit test: the last character needs room only for itself.
    model->SetData(1, 0, QStringLiteral("ab"), {}, 0);
    const QFontMetrics metrics(PreviewFont());
    const int a = metrics.horizontalAdvance(QLatin1Char('a'));
    const int b = metrics.horizontalAdvance(QLatin1Char('b'));
    // With x the character's left edge, index 0 needs x + a + b within the width: x = 0 just fits,
    // x = 1 is one pixel too far. Index 1 is the last character and needs only x + b, so x = a
    // fits, as does x = 1 + a once the cell is a pixel wider.
    const QStyleOptionViewItem exact = Option(a + b, 20);
    EXPECT_TRUE(delegate->HasSpaceForNextTwoCharacters(0, 0, exact, model->index(1, 0)));
    EXPECT_TRUE(delegate->HasSpaceForNextTwoCharacters(1, a, exact, model->index(1, 0)));
    EXPECT_FALSE(delegate->HasSpaceForNextTwoCharacters(0, 1, exact, model->index(1, 0)));
    EXPECT_TRUE(delegate->HasSpaceForNextTwoCharacters(1, 1 + a, Option(a + b + 1, 20), model->index(1, 0)));
}

TEST_F(ExcelItemDelegateTest, EachCharacterHasItsOwnFont)
{
    QFont bold;
    bold.setBold(true);
    QFont italic;
    italic.setItalic(true);
    // Eight fonts for fourteen characters: four bold, four italic, and " plain" falls back to the
    // default font.
    model->SetData(0, 0, QStringLiteral("Boldital plain"), {bold, bold, bold, bold, italic, italic, italic, italic}, 0);
    model->SetData(0, 1, QStringLiteral("Boldital plain"), {}, 0);
    const QImage styled = PaintCell(0, 0, Option(140, 24));
    const QImage plain = PaintCell(0, 1, Option(140, 24));
    // The golden image comes from the delegate's own output, so this check separately shows that
    // the fonts change the picture.
    EXPECT_NE(styled, plain);
    ExpectGolden(styled, QStringLiteral("fonts"));
}

TEST_F(ExcelItemDelegateTest, SelectedCellsUseTheHighlightOnlyWithDecoration)
{
    model->SetData(0, 0, QStringLiteral("chosen"), {}, 0);
    QStyleOptionViewItem option = Option(70, 24);
    const QImage unselected = PaintCell(0, 0, option);
    option.state |= QStyle::State_Selected;
    option.showDecorationSelected = false;
    EXPECT_EQ(PaintCell(0, 0, option), unselected) << "a selected cell without decoration looks like any other";
    option.showDecorationSelected = true;
    const QImage highlighted = PaintCell(0, 0, option);
    // A pixel near the corner shows that the background is filled, not just the area behind the
    // text.
    EXPECT_EQ(highlighted.pixelColor(1, 1), option.palette.brush(QPalette::Highlight).color());
    ExpectGolden(highlighted, QStringLiteral("selected"));
}

} // namespace
} // namespace KWB
} // namespace Corvanta
