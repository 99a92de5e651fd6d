// The main tool bar: the fifteen buttons and captions in their columns, the
// groups across the modes, a caption greying with its command, the third
// bubble's x, and grabs of the bar.
#include "KWB/Widgets/MainToolBar.h"

#include "KWB/Widgets/ActionPixmapButton.h"
#include "kwb/Widgets/BarFixture.h"

#include <QGridLayout>

namespace Corvanta {
namespace KWB {
namespace BarTest {
namespace {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

// The expected place and look of one command: its grid column, the caption below the button, the
// id of the action behind it, and the stem of its image file, so that "open" stands for
// open_normal.png.
struct Column {
    MainToolBar::Command command;
    int column;
    const char* caption;
    unsigned int action;
    const char* image;
};

// The columns missing from this table, 3, 6, 14, 16 and 18, are those of the dividers. A new
// command moves the columns after it, here and in the divider list of the first test.
const Column kColumns[] = {
    {MainToolBar::Open, 0, "Open", 0, "open"},
    {MainToolBar::Create, 1, "Create", 68, "create"},
    {MainToolBar::Save, 2, "Save", 1, "save"},
    {MainToolBar::All, 4, "All", 16, "all"},
    {MainToolBar::Area, 5, "Area", 67, "area"},
    {MainToolBar::Excel, 7, "Excel", 72, "excel"},
    {MainToolBar::Word, 8, "Word", 73, "word"},
    {MainToolBar::PowerPoint, 9, "PowerPoint", 76, "powerpoint"},
    {MainToolBar::OpenOffice, 10, "OpenOffice", 78, "open_office"},
    {MainToolBar::HTML, 11, "HTML", 79, "html"},
    {MainToolBar::AutoCAD, 12, "AutoCAD", 80, "autocad"},
    {MainToolBar::Image, 13, "Image", 83, "image"},
    {MainToolBar::Batch, 15, "Batch", 84, "batch"},
    {MainToolBar::TellAFriend, 17, "Tell a Friend", 61, "tell_a_friend"},
    {MainToolBar::Search, 19, "Search", 70, "search"},
};

// Gives null when the bar has no grid, so a caller has to check before using it.
QGridLayout* Grid(MainToolBar& bar)
{
    return bar.findChild<QGridLayout*>();
}

// Row and column of the widget in the grid, (-1, -1) when absent.
QPoint Cell(QGridLayout* grid, QWidget* widget)
{
    const int index = grid->indexOf(widget);
    if (index < 0)
        return {-1, -1};
    int row, column, rows, columns;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    // The point holds the column in x and the row in y, the reverse of the order in which the grid
    // reports them. The Excel button gives (7, 1) and its caption (7, 2).
    return {column, row};
}

class MainToolBarTest : public BarTestBase {};

TEST_F(MainToolBarTest, ButtonsAndCaptionsInTheirColumns)
{
    MainToolBar bar(m_manager.get());
    QGridLayout* grid = Grid(bar);
    ASSERT_NE(grid, nullptr);
    for (const Column& c : kColumns) {
        SCOPED_TRACE(c.caption);
        ActionPixmapButton* button = bar.GetButton(c.command);
        MainToolBar::Label* label = bar.GetLabel(c.command);
        EXPECT_EQ(button->GetAction(), A(c.action));
        EXPECT_EQ(label->text(), c.caption);
        EXPECT_EQ(Cell(grid, button), QPoint(c.column, 1));
        EXPECT_EQ(Cell(grid, label), QPoint(c.column, 2));
        EXPECT_EQ(button->GetStateImages().normal, QString(":/Images/MainToolBar/%1_normal.png").arg(c.image));
        EXPECT_EQ(button->GetImageWidth(), 35);
        EXPECT_EQ(button->GetImageHeight(), 34);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    // Each header sits in row 0 over the first column of its group: "Select" over All, "Convert to
    // File Type" over Excel.
    EXPECT_EQ(Cell(grid, bar.GetSelectHeader()), QPoint(4, 0));
    EXPECT_EQ(Cell(grid, bar.GetConvertHeader()), QPoint(7, 0));
    EXPECT_EQ(bar.GetSelectHeader()->text(), "Select");
    EXPECT_EQ(bar.GetConvertHeader()->text(), "Convert to File Type");
    std::vector<int> dividers;
    for (MainToolBar::Separator* separator : bar.findChildren<MainToolBar::Separator*>())
        dividers.push_back(Cell(grid, separator).x());
    // The children come in the order in which they were added to the bar, which need not be left
    // to right.
    std::sort(dividers.begin(), dividers.end());
    EXPECT_EQ(dividers, std::vector<int>({3, 6, 14, 16, 18}));
    EXPECT_EQ(bar.height(), 76);
}

TEST_F(MainToolBarTest, GroupsFollowTheMode)
{
    MainToolBar bar(m_manager.get());
    bar.resize(1100, 76);
    bar.show();
    // Turns what is visible into one list: captions in table order, then the number of dividers,
    // then the headers. A button and its caption must agree. The bar has to be shown first, since
    // isVisible() is false for the children of a hidden window.
    const auto visibleCommands = [&]() {
        QStringList shown;
        for (const Column& c : kColumns) {
            const bool button = bar.GetButton(c.command)->isVisible();
            EXPECT_EQ(button, bar.GetLabel(c.command)->isVisible()) << c.caption;
            if (button)
                shown << c.caption;
        }
        int dividers = 0;
        for (MainToolBar::Separator* separator : bar.findChildren<MainToolBar::Separator*>())
            dividers += separator->isVisible() ? 1 : 0;
        shown << QString("%1 dividers").arg(dividers);
        if (bar.GetSelectHeader()->isVisible())
            shown << "Select";
        if (bar.GetConvertHeader()->isVisible())
            shown << "Convert to File Type";
        return shown;
    };
    const QStringList all = {"Open",  "Create",        "Save",       "All",        "Area",    "Excel",
                             "Word",  "PowerPoint",    "OpenOffice", "HTML",       "AutoCAD", "Image",
                             "Batch", "Tell a Friend", "Search",     "5 dividers", "Select",  "Convert to File Type"};
    const QStringList edit = {"Open", "Create", "Save", "2 dividers"};
    // The order of the steps matters, because Busy keeps the groups of the mode before it: the
    // short set after PDFEdit, the full set after NoDocument. Moving a Busy row changes what it
    // should expect.
    const struct {
        Mode mode;
        Sub sub;
        const QStringList& expected;
    } steps[] = {
        {Mode::PDFEdit, Sub::EditAnnotations, edit},
        {Mode::Busy, Sub::Busy, edit},
        {Mode::ReadOnly, Sub::ReadOnly, all},
        {Mode::PDFEdit, Sub::EditAcroForms, edit},
        {Mode::NoDocument, Sub::NoDocument, all},
        {Mode::Busy, Sub::Busy, all},
        {Mode::PDFEdit, Sub::EditPageContentAndLayout, edit},
        {Mode::Conversion, Sub::Conversion, all},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.mode));
        m_manager->SetInteractionMode(step.mode, step.sub);
        EXPECT_EQ(visibleCommands(), step.expected);
    }
    // The last step brought back all groups, so the editing mode is set again for the picture.
    m_manager->SetInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
    SaveGrab(bar, "maintoolbar-pdfedit");
}

TEST_F(MainToolBarTest, ACaptionGreysWhileItsCommandIsDisabled)
{
    m_manager->SetInteractionMode(Mode::Conversion, Sub::Conversion);
    MainToolBar bar(m_manager.get());
    bar.resize(1100, 76);
    bar.show();
    MainToolBar::Label* label = bar.GetLabel(MainToolBar::Excel);
    // Measures the text colour by the darkest pixel of the label, on a scale from 0 for black to
    // 255 for white. Grey text must not go below 100 and black text must reach 40 or less; the gap
    // between leaves room for smoothed edges.
    const auto inkOf = [&]() {
        const QImage image = label->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    // Only the action is switched; caption and button have to follow it by themselves. The caption
    // is greyed, not hidden.
    A(72)->SetEnabled(false);
    EXPECT_FALSE(label->isEnabled());
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(bar.GetButton(MainToolBar::Excel)->isEnabled());
    EXPECT_GE(inkOf(), 100) << "grey text";
    A(72)->SetEnabled(true);
    EXPECT_TRUE(label->isEnabled());
    EXPECT_LE(inkOf(), 40) << "black text";
}

TEST_F(MainToolBarTest, ThirdBubbleAndGrabs)
{
    for (double scale : {1.0, 1.5}) {
        KitTest::ScopedScale scaled(scale);
        MainToolBar bar(m_manager.get());
        bar.resize(GetUIScaledSize(1000), GetUIScaledSize(76));
        bar.show();
        // The layout must have placed the buttons before their geometry is read below.
        QApplication::processEvents();
        const QRect p = bar.GetButton(MainToolBar::PowerPoint)->geometry();
        const int o = bar.GetButton(MainToolBar::OpenOffice)->geometry().x();
        EXPECT_GT(o, p.right());
        // The middle of the gap between the two buttons. With PowerPoint at x = 400, 35 wide, and
        // OpenOffice at 450, the gap is 15 and the result 400 + 35 + 7 = 442, the half pixel being
        // dropped.
        EXPECT_EQ(bar.GetXPositionForBubbleStep_3(), p.x() + p.width() + (o - p.x() - p.width()) / 2);
        const QImage image = SaveGrab(bar, QStringLiteral("maintoolbar-%1").arg(scale));
        // The background is painted: the far right shows the light tile.
        EXPECT_GT(qGray(image.pixel(image.width() - 3, image.height() / 2)), 200);
        EXPECT_LT(qGray(image.pixel(0, image.height() / 2)), 200) << "the left edge piece";
    }
}

} // namespace
} // namespace BarTest
} // namespace KWB
} // namespace Corvanta
