// The styled widget kit at the user-interface scales 1, 1.25 and 1.5 (device
// pixel ratio 1): fixed sizes, font sizes after polishing, and the images
// each widget names, which exist among the embedded resources in the format
// of the scale.
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/BasicShowHidePanelWidget.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/GroupBox.h"
#include "KWB/Widgets/ImageLabel.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/ListWidget.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Widgets/ModePushButton.h"
#include "KWB/Widgets/ProgressWidgets.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/Slider.h"
#include "KWB/Widgets/SpinBox.h"
#include "KWB/Widgets/StatusBar.h"
#include "KWB/Widgets/Tab.h"
#include "KWB/Widgets/TabWidget.h"
#include "KWB/Widgets/TableView.h"
#include "KWB/Widgets/TableWidget.h"
#include "KWB/Widgets/TextEdit.h"
#include "KWB/Widgets/TreeWidget.h"

#include "kwb/Util/UiTestFiles.h"
#include "kwb/Widgets/KitScale.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTabBar>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

// Makes the kit's widgets at three scales and compares what Qt reports, such as sizes, polished
// fonts, style sheet images and grabbed pixels, with values written out by hand. An index into
// kFactors ties the scaled tests together: the factor goes to SetScale() and the index to
// Scaled(), so the columns of its table must keep this order. Tests on the scaled fixture set the
// scale before they make their first widget. The image label tests at the end have a fixture of
// their own and set no scale.
const double kFactors[] = {1.0, 1.25, 1.5};

// Unscaled length to its value at each factor, halves away from zero.
int Scaled(int length, int factorIndex)
{
    // Written out so that the expected values do not come from the scaling code under test. For 10
    // at 1.25 the product 12.5 becomes 13, for 21 it is 26.25 and becomes 26, and 11 at 1.5 gives
    // 16.5 and so 17. A length without a row makes at() throw, so a new size needs its row here;
    // factorIndex must be 0 to 2.
    static const std::map<int, std::array<int, 3>> table = {
        {10, {10, 13, 15}}, {11, {11, 14, 17}}, {20, {20, 25, 30}},     {14, {14, 18, 21}},
        {21, {21, 26, 32}}, {22, {22, 28, 33}}, {24, {24, 30, 36}},     {26, {26, 33, 39}},
        {28, {28, 35, 42}}, {34, {34, 43, 51}}, {100, {100, 125, 150}}, {300, {300, 375, 450}},
    };
    return table.at(length)[factorIndex];
}

class ScaledKitTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to end the test too. The pixel ratio has to be 1 because the tests
    // compare grabbed images with widget sizes.
    void SetScale(double factor)
    {
        KitTest::ScopedScale::Set(factor);
        ASSERT_EQ(GetDevicePixelRatio(), 1.0);
    }

private:
    // Built before the test body and destroyed after it, so it encloses every factor the body
    // sets.
    const KitTest::ScopedScale m_restore{1};
};

// The images a style sheet names.
QStringList SheetImages(const QString& sheet)
{
    // Finds only the quoted form, url("..."), and captures the text between the quotes; an
    // unquoted url(...) would go unnoticed. Images come in the order of the sheet, and one named
    // twice is listed twice.
    QStringList images;
    const QRegularExpression url(QStringLiteral("url\\(\"([^\"]+)\"\\)"));
    for (auto match = url.globalMatch(sheet); match.hasNext();)
        images << match.next().captured(1);
    return images;
}

QStringList StateImages(const QWidget* widget)
{
    // Buttons of this class hold their images as paths outside the style sheet. For other widgets
    // the cast gives null and the list is empty, so the caller can add the result without asking.
    // All five paths are returned as they are, and an empty one would fail the caller's check that
    // the file exists.
    const auto* button = qobject_cast<const StateImageButton*>(widget);
    if (!button)
        return {};
    const StateImagePaths& p = button->GetStateImages();
    return {p.normal, p.pressed, p.hover, p.disabled, p.focus};
}

enum class Images {
    None,        // names no image
    ScaleFormat, // png at factor 1, svg otherwise
    SvgOnly,     // always the SVG form
};

// Lengths are those at factor 1 and pass through Scaled(), so a non-zero one must have a row in
// its table. A 0 switches the check off; it does not expect a size of zero.
struct KitCase {
    const char* name;
    // The window passed as parent owns the new widget, so the caller does not delete it.
    std::function<QWidget*(QWidget* parent)> make;
    int fixedWidth;  // unscaled; 0: not fixed
    int fixedHeight; // unscaled; 0: not fixed
    int fontSize;    // unscaled pixel size after polishing; 0: not checked
    Images images;
    bool layoutUsesWidgetRect;
};

const std::vector<KitCase>& KitCases()
{
    // The table is built once and kept, so it holds functions and not widgets: each pass needs
    // widgets made after its own SetScale().
    static const std::vector<KitCase> cases = {
        {"Menu", [](QWidget* p) { return new Menu("Title", p); }, 0, 0, 11, Images::None, false},
        {"StatusBar", [](QWidget* p) { return new StatusBar(p); }, 0, 34, 0, Images::None, false},
        {"TableWidget", [](QWidget* p) { return new TableWidget(p); }, 0, 0, 11, Images::None, false},
        {"TreeWidget", [](QWidget* p) { return new TreeWidget(p); }, 0, 0, 11, Images::None, false},
        {"Label", [](QWidget* p) { return new Label("text", p); }, 0, 0, 11, Images::None, true},
        {"LineEdit", [](QWidget* p) { return new LineEdit(p); }, 0, 22, 11, Images::None, true},
        {"TextEdit", [](QWidget* p) { return new TextEdit(p); }, 0, 0, 11, Images::None, true},
        {"ComboBox", [](QWidget* p) { return new ComboBox(p); }, 0, 22, 11, Images::ScaleFormat, true},
        {"SpinBox", [](QWidget* p) { return new SpinBox(p); }, 0, 22, 11, Images::ScaleFormat, true},
        {"DoubleSpinBox", [](QWidget* p) { return new DoubleSpinBox(p); }, 0, 22, 11, Images::ScaleFormat, true},
        {"Slider", [](QWidget* p) { return new Slider(p); }, 0, 0, 0, Images::SvgOnly, true},
        {"GroupBox", [](QWidget* p) { return new GroupBox("title", p); }, 0, 0, 11, Images::None, true},
        {"CheckBox", [](QWidget* p) { return new CheckBox("text", p); }, 0, 0, 11, Images::ScaleFormat, true},
        {"RadioButton", [](QWidget* p) { return new RadioButton("text", p); }, 0, 0, 11, Images::ScaleFormat, true},
        {"ListWidget", [](QWidget* p) { return new ListWidget(p); }, 0, 0, 11, Images::None, true},
        {"TabWidget", [](QWidget* p) { return new TabWidget(p); }, 0, 0, 11, Images::None, true},
        {"Tab", [](QWidget* p) { return new Tab(p); }, 0, 0, 11, Images::None, true},
        {"ConvertPrimaryButton", [](QWidget* p) { return new ConvertPrimaryButton("a long text for it", p); }, 100, 26,
         11, Images::SvgOnly, true},
        {"ConvertSecondaryButton", [](QWidget* p) { return new ConvertSecondaryButton("text", p); }, 100, 26, 11,
         Images::SvgOnly, true},
        {"StandardButton", [](QWidget* p) { return new StandardButton("text", p); }, 100, 26, 11, Images::SvgOnly,
         true},
        {"FooterButton", [](QWidget* p) { return new FooterButton("text", p); }, 100, 26, 11, Images::SvgOnly, true},
        {"ModePushButton", [](QWidget* p) { return new ModePushButton("text", nullptr, p); }, 0, 0, 11, Images::SvgOnly,
         true},
        {"Progress::Label", [](QWidget* p) { return new Progress::Label("text", p); }, 0, 0, 11, Images::None, true},
        {"Progress::StandardButton", [](QWidget* p) { return new Progress::StandardButton("text", p); }, 100, 26, 11,
         Images::SvgOnly, true},
        {"Progress::CloseButton", [](QWidget* p) { return new Progress::CloseButton(p); }, 14, 14, 0,
         Images::ScaleFormat, true},
        {"Progress::ProgressBar", [](QWidget* p) { return new Progress::ProgressBar(p); }, 300, 10, 0, Images::None,
         true},
        {"CollapseButton", [](QWidget* p) { return new BasicShowHidePanelWidget::CollapseButton(p); }, 28, 21, 0,
         Images::ScaleFormat, true},
        {"MenuButton", [](QWidget* p) { return new BasicShowHidePanelWidget::MenuButton(p); }, 24, 24, 0,
         Images::ScaleFormat, true},
        {"TableView", [](QWidget* p) { return new TableView(p); }, 0, 0, 0, Images::None, false},
    };
    return cases;
}

TEST_F(ScaledKitTest, SizesFontsAndImagesAtEachScale)
{
    for (int f = 0; f < 3; ++f) {
        ASSERT_NO_FATAL_FAILURE(SetScale(kFactors[f]));
        const QString format = f == 0 ? "png" : "svg";
        // One window for each factor. It takes its widgets with it at the end of the pass, so none
        // made at one scale is still there at the next.
        QWidget window;
        for (const KitCase& c : KitCases()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(kFactors[f]));
            QWidget* widget = c.make(&window);
            // Qt applies a style sheet's font when it polishes a widget, normally just before the
            // first show. This window is never shown, so without the call the font checks would
            // read the default font.
            widget->ensurePolished();
            if (c.fixedWidth) {
                // A size is fixed in Qt when minimum and maximum are equal, so both are compared;
                // a width of 100 must give 125 for both at factor 1.25. The current width would
                // prove little, as no layout has run.
                EXPECT_EQ(widget->minimumWidth(), Scaled(c.fixedWidth, f));
                EXPECT_EQ(widget->maximumWidth(), Scaled(c.fixedWidth, f));
            }
            if (c.fixedHeight) {
                EXPECT_EQ(widget->minimumHeight(), Scaled(c.fixedHeight, f));
                EXPECT_EQ(widget->maximumHeight(), Scaled(c.fixedHeight, f));
            }
            if (c.fontSize) {
                EXPECT_EQ(widget->font().pixelSize(), Scaled(c.fontSize, f));
            }
            // With this attribute a layout places the widget by its full rectangle and not by the
            // one the style suggests. It is compared both ways, so a widget that lacks it needs
            // false in its row.
            EXPECT_EQ(widget->testAttribute(Qt::WA_LayoutUsesWidgetRect), c.layoutUsesWidgetRect);

            QStringList images = SheetImages(widget->styleSheet()) + StateImages(widget);
            // The tab bar is a widget with its own style sheet, which the line above does not see.
            // The TabWidget row says Images::None, so this sheet must name no image either.
            if (auto* tabs = qobject_cast<TabWidget*>(widget))
                images += SheetImages(tabs->tabBar()->styleSheet());
            // Works in both directions: a row with None fails if an image turns up, and the other
            // rows fail if none does, which would otherwise leave the loop below with nothing to
            // check.
            EXPECT_EQ(images.isEmpty(), c.images == Images::None);
            for (const QString& image : images) {
                EXPECT_TRUE(QFile::exists(image)) << image.toStdString();
                // The suffix is compared with its letter case, so "SVG" would not pass for "svg".
                // At factor 1 a ScaleFormat row expects png, and at 1.25 and 1.5 svg.
                EXPECT_EQ(QFileInfo(image).suffix(), c.images == Images::SvgOnly ? QString("svg") : format)
                    << image.toStdString();
            }
        }
        // Styled children: the tab bar's tabs, the table's headers.
        TabWidget tabs;
        tabs.addTab(new Tab, "page");
        tabs.show();
        EXPECT_GE(tabs.tabBar()->tabRect(0).height(), Scaled(20, f)); // the tabs' minimum height
        for (QAbstractItemView* view :
             std::initializer_list<QAbstractItemView*>{new TableWidget(&window), new TableView(&window)}) {
            // horizontalHeader() belongs to QTableView, and the cast is unchecked. It holds for
            // the two views in this list; a tree or a plain list must not be added to it.
            auto* table = static_cast<QTableView*>(view);
            // The header is a child with its own font, so it needs polishing and checking apart
            // from the table.
            table->horizontalHeader()->ensurePolished();
            EXPECT_EQ(table->horizontalHeader()->font().pixelSize(), Scaled(11, f));
        }
        // A layout cannot stretch a dialog button.
        QWidget row;
        auto* layout = new QVBoxLayout(&row);
        auto* button = new StandardButton("text");
        layout->addWidget(button);
        // Far more room than the button needs in both directions, yet it has to stay at 100 by 26,
        // 125 by 33 and 150 by 39 at the three factors.
        row.resize(400, 300);
        row.show();
        EXPECT_EQ(button->size(), QSize(Scaled(100, f), Scaled(26, f)));
    }
}

// The dialog buttons' text colours come on top of the push button's sheet.
TEST_F(ScaledKitTest, DialogButtonsKeepThePushButtonSheet)
{
    ASSERT_NO_FATAL_FAILURE(SetScale(1.5));
    StandardButton button("text");
    const PushButton plain(":/Images/Dialog/StandardButton.svg", PushButton::HyphenNaming, "text", GetUIScaledSize(11));
    // Checking the start of the sheet also fixes the order: the push button's rules come first and
    // the dialog button's own after them, so the later ones win where both are equally specific.
    // The plain button must be given the same image and scaled font size, or the two starts would
    // differ.
    EXPECT_TRUE(button.styleSheet().startsWith(plain.styleSheet()));
    button.ensurePolished();
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(55, 55, 55));
}

// The check box and the radio button list their indicator rules in their
// own state order (a later rule wins where two match), at a scaled size.
TEST_F(ScaledKitTest, IndicatorSheetsKeepTheirStateOrder)
{
    ASSERT_NO_FATAL_FAILURE(SetScale(1.5));
    // The expected text passes through FillIndicatorStyleSheet() as well, so this test fixes the
    // rules and their order, while the values put in for %1 to %4 are left to that function.
    const QString check = FillIndicatorStyleSheet(QStringLiteral(
        R"css(QCheckBox{font-size: %1px;}QCheckBox::indicator{width: %2px;height: %3px;border: 0px solid rgb(96, 137, 179);})css"
        R"css(QCheckBox::indicator:unchecked{image: url(":/Images/OptionsDialog/check-box-off-normal.%4");})css"
        R"css(QCheckBox::indicator:unchecked:disabled{image: url(":/Images/OptionsDialog/check-box-off-disabled.%4");})css"
        R"css(QCheckBox::indicator:unchecked:hover{image: url(":/Images/OptionsDialog/check-box-off-hover.%4");})css"
        R"css(QCheckBox::indicator:unchecked:pressed{image: url(":/Images/OptionsDialog/check-box-off-pressed.%4");})css"
        R"css(QCheckBox::indicator:checked{image: url(":/Images/OptionsDialog/check-box-on-normal.%4");})css"
        R"css(QCheckBox::indicator:checked:disabled{image: url(":/Images/OptionsDialog/check-box-on-disabled.%4");})css"
        R"css(QCheckBox::indicator:checked:hover{image: url(":/Images/OptionsDialog/check-box-on-hover.%4");})css"
        R"css(QCheckBox::indicator:checked:pressed{image: url(":/Images/OptionsDialog/check-box-on-pressed.%4");})css"));
    // Disabled comes last here, whereas the check box lists it right after the normal rule. Hover
    // and disabled are equally specific, so bringing both sheets into one common order would
    // change which image wins when both states match.
    const QString radio = FillIndicatorStyleSheet(QStringLiteral(
        R"css(QRadioButton{font-size: %1px;}QRadioButton::indicator{width: %2px;height: %3px;})css"
        R"css(QRadioButton::indicator:unchecked{image: url(":/Images/OptionsDialog/btn-radio-off-normal.%4");})css"
        R"css(QRadioButton::indicator:unchecked:hover{image: url(":/Images/OptionsDialog/btn-radio-off-hover.%4");})css"
        R"css(QRadioButton::indicator:unchecked:pressed{image: url(":/Images/OptionsDialog/btn-radio-off-pressed.%4");})css"
        R"css(QRadioButton::indicator:unchecked:disabled{image: url(":/Images/OptionsDialog/btn-radio-off-disabled.%4");})css"
        R"css(QRadioButton::indicator:checked{image: url(":/Images/OptionsDialog/btn-radio-on-normal.%4");})css"
        R"css(QRadioButton::indicator:checked:hover{image: url(":/Images/OptionsDialog/btn-radio-on-hover.%4");})css"
        R"css(QRadioButton::indicator:checked:pressed{image: url(":/Images/OptionsDialog/btn-radio-on-pressed.%4");})css"
        R"css(QRadioButton::indicator:checked:disabled{image: url(":/Images/OptionsDialog/btn-radio-on-disabled.%4");})css"));
    EXPECT_EQ(CheckBox("text").styleSheet(), check);
    EXPECT_EQ(RadioButton("text").styleSheet(), radio);
}

TEST_F(ScaledKitTest, MenuStyleSheetCanBeRestored)
{
    for (int f = 0; f < 3; ++f) {
        ASSERT_NO_FATAL_FAILURE(SetScale(kFactors[f]));
        Menu menu;
        menu.ensurePolished();
        EXPECT_EQ(menu.font().family(), "Tahoma");
        EXPECT_EQ(menu.font().pixelSize(), Scaled(11, f));
        // Qt's own setter, which differs from the kit's SetStyleSheet() below only in its first
        // letter. It replaces the whole sheet, so the font goes along with the colours.
        menu.setStyleSheet("QMenu{color: red;}");
        EXPECT_EQ(menu.styleSheet(), "QMenu{color: red;}");
        menu.ensurePolished();
        // Which family takes over depends on the application's font, so the test asks only that it
        // is another one. This needs a default font other than Tahoma.
        EXPECT_NE(menu.font().family(), "Tahoma");
        menu.SetStyleSheet();
        EXPECT_FALSE(menu.styleSheet().contains("red"));
        menu.ensurePolished();
        EXPECT_EQ(menu.font().family(), "Tahoma");
        EXPECT_EQ(menu.font().pixelSize(), Scaled(11, f));

        TreeWidget tree;
        // A plain 30 that does not follow the scale, and none of the 11, 14 or 17 that
        // SetStyleSheet() has to bring back.
        tree.setStyleSheet("QTreeWidget{font-size: 30px;}");
        tree.ensurePolished();
        EXPECT_EQ(tree.font().pixelSize(), 30);
        tree.SetStyleSheet();
        tree.ensurePolished();
        EXPECT_EQ(tree.font().pixelSize(), Scaled(11, f));
    }
}

TEST_F(ScaledKitTest, StatusBarStacksWidgetsOverRed)
{
    for (int f = 0; f < 3; ++f) {
        ASSERT_NO_FATAL_FAILURE(SetScale(kFactors[f]));
        QWidget window;
        auto* bar = new StatusBar(&window);
        EXPECT_FALSE(bar->isSizeGripEnabled());
        bar->setGeometry(0, 0, 300, Scaled(34, f));
        window.resize(300, 100);
        window.show();
        const QImage empty = bar->grab().toImage();
        EXPECT_EQ(empty.height(), Scaled(34, f));
        // The first pixel, the middle and the last pixel. At 1.25 the bar is 43 high, so these are
        // (0, 0), (150, 21) and (299, 42); the last valid index is one less than the size.
        for (const QPoint& p : {QPoint(0, 0), QPoint(150, Scaled(34, f) / 2), QPoint(299, Scaled(34, f) - 1)})
            EXPECT_EQ(QColor(empty.pixel(p)), QColor(Qt::red));

        QWidget* upper = new QWidget;
        QWidget* lower = new QWidget;
        for (QWidget* w : {upper, lower}) {
            w->setFixedHeight(10);
            w->setAutoFillBackground(true);
        }
        // The second call does not replace the first widget: both stay, stacked in the order of
        // the calls. They are made without a parent, and the check on window() shows that the bar
        // has taken them in.
        bar->setWidget(upper);
        bar->setWidget(lower);
        // The width changes after the widgets are in, so their container has to follow the bar.
        // Processing the events lets pending layout requests run before any position is read.
        bar->resize(320, Scaled(34, f));
        QApplication::processEvents();
        EXPECT_EQ(upper->window(), &window);
        // The two sit inside a container, so their positions are converted to the bar's
        // coordinates before being compared.
        EXPECT_LT(upper->mapTo(bar, QPoint(0, 0)).y(), lower->mapTo(bar, QPoint(0, 0)).y());
        EXPECT_EQ(upper->width(), 320); // the container covers the whole bar
    }
}

class ImageLabelTest : public ::testing::Test {
protected:
    TestSupport::ScratchDir m_dir;
};

// Grabs the whole widget to read one pixel. The coordinates fit the widget's own only at a device
// pixel ratio of 1, and they must lie inside it.
QColor At(QWidget* widget, int x, int y)
{
    return QColor::fromRgba(widget->grab().toImage().pixel(x, y));
}

TEST_F(ImageLabelTest, PairOrSingleImageAndTheSvgRule)
{
    // The files lie side by side under the same base names, so the suffix asked for has to pick
    // the right one. The sizes of 4 by 4 and 3 by 7 differ from the label's 30 by 20 in shape too,
    // so an image scaled with its proportions kept would leave gaps.
    const QColor enabled(255, 0, 0), disabled(0, 0, 255), single(0, 160, 0);
    ASSERT_TRUE(UiTest::WriteFlatPng(m_dir / "pair-Enabled.png", enabled, 4, 4));
    ASSERT_TRUE(UiTest::WriteFlatPng(m_dir / "pair-Disabled.png", disabled, 4, 4));
    UiTest::WriteFlatSvg(m_dir / "pair-Enabled.Svg", enabled);
    UiTest::WriteFlatSvg(m_dir / "pair-Disabled.Svg", disabled);
    UiTest::WriteFlatSvg(m_dir / "single.SVG", single);
    ASSERT_TRUE(UiTest::WriteFlatPng(m_dir / "single.png", single, 3, 7));

    struct Case {
        std::string name;
        QColor whenEnabled, whenDisabled;
        bool svg;
        std::string enabledFile;
    };
    // No file is called pair.png or pair.Svg; the label gets from these names to the pair by
    // putting -Enabled or -Disabled before the suffix. A file that exists under the very name
    // given serves both states. For "absent" there is neither a suffix nor a file, so the name
    // looked for ends in a bare dot and nothing is painted. The suffix counts as SVG in mixed or
    // upper case too.
    const Case cases[] = {
        {"pair.png", enabled, disabled, false, "pair-Enabled.png"},
        {"pair.Svg", enabled, disabled, true, "pair-Enabled.Svg"},
        {"single.SVG", single, single, true, "single.SVG"},
        {"single.png", single, single, false, "single.png"},
        {"absent", QColor(), QColor(), false, "absent-Enabled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* label = new ImageLabel(QString::fromStdString(m_dir / c.name), 30, 20, &window);
        label->setText("XXXXXXXX"); // never shown
        window.show();
        EXPECT_EQ(label->size(), QSize(30, 20));
        EXPECT_EQ(label->IsSvg(), c.svg);
        EXPECT_EQ(label->GetEnabledImage(), QString::fromStdString(m_dir / c.enabledFile));
        // Both states are taken on the same live label, so the second round also shows that the
        // image changes with setEnabled().
        for (const bool on : {true, false}) {
            label->setEnabled(on);
            const QImage image = label->grab().toImage();
            const QColor expected = on ? c.whenEnabled : c.whenDisabled;
            // Stretched over the whole label, whatever the image's own size;
            // no text pixel anywhere.
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 30; ++x) {
                    const QColor pixel = QColor::fromRgba(image.pixel(x, y));
                    // An invalid colour in the table stands for nothing painted, and then the
                    // pixel must be fully transparent. The checks are fatal, so one wrong image
                    // does not report all 600 pixels.
                    if (expected.isValid())
                        ASSERT_EQ(pixel, expected) << x << "," << y << (on ? " enabled" : " disabled");
                    else
                        ASSERT_EQ(pixel.alpha(), 0) << x << "," << y;
                }
        }
    }
    // Another image and size later on.
    QWidget window;
    auto* label = new ImageLabel(QString::fromStdString(m_dir / "pair.png"), 30, 20, &window);
    window.show();
    // Goes from a pair to a single image and to a smaller size at once. The pixel (11, 7) is the
    // last one of the new 12 by 8 label, so the new image has to fill it to the corner.
    label->SetImageFileName(QString::fromStdString(m_dir / "single.SVG"), 12, 8);
    EXPECT_EQ(label->size(), QSize(12, 8));
    EXPECT_EQ(At(label, 11, 7), single);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
