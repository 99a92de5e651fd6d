// The "Conversion Options" window, shown for real offscreen and driven
// through its own controls: its look at two scales, the transfer between the
// settings and the controls (through Exec answered with OK), the enabling
// rules and Word presets, the unit change, the standard, default and file
// buttons with the files they write judged by xmllint and the engine's own
// reader, the advanced editor over the working copy, and hostile settings
// files.
#include "KWB/Dialogs/OptionsDialog.h"

#include "KWB/Dialogs/AdvancedOptionsDialog.h"
#include "KWB/Util/Model/Units.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/SpinBox.h"
#include "KWB/Widgets/TabWidget.h"
#include "KWB/Widgets/TableWidget.h"
#include "converter/Document.h"
#include "converter/XML/Doc.h"
#include "kwb/Child.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidgetItem>

#include <csignal>
#include <sys/resource.h>

#include <stdexcept>

namespace Corvanta {
namespace KWB {
namespace {

using OptionsDialogTest::ErrorBoxes;
using OptionsDialogTest::ModalOf;
using OptionsDialogTest::Panels;
using OptionsDialogTest::ReadFile;
using OptionsDialogTest::WriteFile;

template <typename T> T* Find(QWidget* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no control ") + name);
    return widget;
}

QAbstractButton* Button(QWidget* dialog, const char* name)
{
    return Find<QAbstractButton>(dialog, name);
}

DoubleSpinBox* Length(QWidget* dialog, const char* name)
{
    return Find<DoubleSpinBox>(dialog, name);
}

// Runs the dialog modally; `inside` works its controls and ends it. A dialog
// left open is rejected, so a failing test cannot hang.
bool ExecWith(OptionsDialog& dialog, const std::function<void(OptionsDialog*)>& inside)
{
    ModalOf<OptionsDialog> answer([&](OptionsDialog* shown) {
        inside(shown);
        if (shown->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            shown->reject();
        }
    });
    const bool result = dialog.Exec();
    EXPECT_TRUE(answer.Answered());
    return result;
}

void ClickOk(OptionsDialog* dialog)
{
    Button(dialog, "okButton")->click();
}

void ClickCancel(OptionsDialog* dialog)
{
    Button(dialog, "cancelButton")->click();
}

// Everything the controls show: check and enabled states, values and texts.
QStringList Snapshot(QWidget* dialog)
{
    QStringList state;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty())
            continue;
        QString line = widget->objectName() + (widget->isEnabled() ? " on" : " off");
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            line += button->isChecked() ? " checked" : " unchecked";
        if (auto* field = qobject_cast<QDoubleSpinBox*>(widget))
            line += QString(" %1 %2..%3").arg(field->value()).arg(field->minimum()).arg(field->maximum());
        if (auto* field = qobject_cast<QSpinBox*>(widget))
            line += QString(" %1").arg(field->value());
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            line += " " + combo->currentText() + " [";
            for (int i = 0; i < combo->count(); ++i)
                line += combo->itemText(i) + ",";
            line += "]";
        }
        state << line;
    }
    state.sort();
    return state;
}

void SetAllMargins(VUD::Options& options, double points)
{
    options.SetLeftMargin(points);
    options.SetRightMargin(points);
    options.SetTopMargin(points);
    options.SetBottomMargin(points);
}

void ExpectAllMargins(const VUD::Options& options, double points)
{
    EXPECT_NEAR(options.GetLeftMargin(), points, 1e-6);
    EXPECT_NEAR(options.GetRightMargin(), points, 1e-6);
    EXPECT_NEAR(options.GetTopMargin(), points, 1e-6);
    EXPECT_NEAR(options.GetBottomMargin(), points, 1e-6);
}

// The stored state of the More Editable preset.
void StoreMoreEditable(VUD::Options& options)
{
    options.SetLineFeeds(VUD::Options::LineFeedsFewer);
    options.SetAddHeader(true);
    options.SetAddFooter(true);
    options.SetAutoHeader(true);
    options.SetAutoFooter(true);
    options.SetAnchorGraphicsToPar(true);
    options.SetAnchorVGrToPar(true);
}

void ExpectWordSettings(const VUD::Options& options, VUD::Options::LineFeeds lineFeeds, bool all)
{
    EXPECT_EQ(options.GetLineFeeds(), lineFeeds);
    EXPECT_EQ(options.GetAddHeader(), all);
    EXPECT_EQ(options.GetAddFooter(), all);
    EXPECT_EQ(options.GetAutoHeader(), all);
    EXPECT_EQ(options.GetAutoFooter(), all);
    EXPECT_EQ(options.GetAnchorGraphicsToPar(), all);
    EXPECT_EQ(options.GetAnchorVGrToPar(), all);
}

bool HaveXmllint()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
}

QString Xpath(const QString& path, const QString& expression)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, path});
    if (!xmllint.waitForFinished(30000))
        return QStringLiteral("(timeout)");
    return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
}

// Sends Ctrl+A to the window, as the user presses it.
void PressCtrlA(QWidget* dialog)
{
    QApplication::setActiveWindow(dialog);
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
}

// Types `text` into the advanced table's cell of the setting `name` and
// presses Return.
void EditAdvancedCell(AdvancedOptionsDialog* advanced, const QString& name, const QString& text)
{
    auto* table = advanced->findChild<TableWidget*>();
    ASSERT_NE(table, nullptr);
    int row = -1;
    for (int i = 0; i < table->rowCount(); ++i)
        if (table->verticalHeaderItem(i) && table->verticalHeaderItem(i)->text() == name)
            row = i;
    ASSERT_GE(row, 0) << name.toStdString();
    table->setCurrentCell(row, 0);
    table->editItem(table->item(row, 0));
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->model()->index(row, 0)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->setText(text);
    // Return, as the editor receives it (sent, so that no modal window
    // in the test's way can hold it back).
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    QApplication::processEvents(); // the view commits the editor on the next turn
}

QString AdvancedCell(AdvancedOptionsDialog* advanced, const QString& name, bool* bold = nullptr)
{
    auto* table = advanced->findChild<TableWidget*>();
    for (int i = 0; table && i < table->rowCount(); ++i)
        if (table->verticalHeaderItem(i)->text() == name) {
            if (bold)
                *bold = table->item(i, 0)->font().weight() == 75;
            return table->item(i, 0)->text();
        }
    return QStringLiteral("(missing)");
}

void ClickFooter(QWidget* dialog, const QString& text)
{
    for (FooterButton* button : dialog->findChildren<FooterButton*>())
        if (button->text() == text) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

class ConversionOptionsDialog : public OptionsDialogTest::Fixture {};

// ---------------------------------------------------------------------------
// Look

TEST_F(ConversionOptionsDialog, ThreeTabsAndTheAdvancedEditorAtTwoScales)
{
    QSize sizeAtOne;
    for (double factor : {1.0, 1.5}) {
        SCOPED_TRACE(factor);
        KitTest::ScopedScale scale(factor);
        VUDOptions options;
        ConversionOptions conversion;
        OptionsDialog dialog(options, conversion);
        dialog.Show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Conversion Options"));
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
        auto* tabs = Find<TabWidget>(&dialog, "tabWidget");
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("     &General     "));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("      &Word      "));
        EXPECT_EQ(tabs->tabText(2), QStringLiteral("      &Excel      "));
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(dialog.focusWidget() == tabs || tabs->isAncestorOf(dialog.focusWidget())); // its tab bar
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()); // fixed size
        auto* units = Find<ComboBox>(&dialog, "unitComboBox");
        EXPECT_EQ(units->count(), 4);
        EXPECT_EQ(units->currentText(), QStringLiteral("Inches"));
        const QSize size = dialog.size();
        const char* names[] = {"General", "Word", "Excel"};
        for (int i = 0; i < 3; ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            const QImage image =
                DialogTest::GrabAndKeep(&dialog, QStringLiteral("ConversionOptions-%1-%2").arg(names[i]).arg(factor));
            EXPECT_EQ(image.size(), size);
            EXPECT_EQ(dialog.size(), size) << names[i];
            EXPECT_FALSE(DialogTest::IsOneFlatColour(image));
        }
        if (factor == 1.0) {
            sizeAtOne = size;
        } else {
            EXPECT_GT(size.width(), sizeAtOne.width() * 1.3);
        }

        AdvancedOptionsDialog advanced(options, &dialog);
        advanced.show();
        QApplication::processEvents();
        EXPECT_EQ(advanced.windowTitle(), QStringLiteral("Advanced Conversion Options"));
        EXPECT_EQ(advanced.minimumSize(), advanced.maximumSize());
        auto* table = advanced.findChild<TableWidget*>();
        ASSERT_NE(table, nullptr);
        EXPECT_GT(table->rowCount(), 100);
        EXPECT_EQ(table->columnCount(), 1);
        const QImage image =
            DialogTest::GrabAndKeep(&advanced, QStringLiteral("AdvancedConversionOptions-%1").arg(factor));
        EXPECT_EQ(image.size(), advanced.size());
        EXPECT_FALSE(DialogTest::IsOneFlatColour(image));
        advanced.close();
        dialog.close();
    }
}

// ---------------------------------------------------------------------------
// Transfer

struct TransferCase {
    const char* name;
    CommonUnit unit;
    std::function<void(VUD::Options&, ConversionOptions&)> store;
    std::function<void(OptionsDialog*)> inside; // checks and edits before OK
    std::function<void(const VUD::Options&, const ConversionOptions&)> saved;
    int errorBoxes;
};

TEST_F(ConversionOptionsDialog, TransferThroughExecAnsweredWithOk)
{
    auto margins = [](double points) {
        return [points](VUD::Options& o, ConversionOptions&) {
            o.SetPageMargins(VUD::Options::PageMarginsCustom);
            SetAllMargins(o, points);
        };
    };
    auto shows = [](const char* field, double value) {
        return [field, value](OptionsDialog* d) { EXPECT_DOUBLE_EQ(Length(d, field)->value(), value) << field; };
    };
    auto allMargins = [](double points) {
        return [points](const VUD::Options& o, const ConversionOptions&) { ExpectAllMargins(o, points); };
    };
    const TransferCase cases[] = {
        {"36-point margins in inches", UnitInch, margins(36), shows("customMargin", 0.50), allMargins(36), 0},
        {"36-point margins in centimetres", UnitCentimetre, margins(36), shows("customMargin", 1.27), allMargins(36),
         0},
        {"36-point margins in millimetres", UnitMillimetre, margins(36), shows("customMargin", 12.70), allMargins(36),
         0},
        {"36-point margins in points", UnitPoint, margins(36), shows("customMargin", 36.00), allMargins(36), 0},
        {"unequal margins in inches", UnitInch,
         [](VUD::Options& o, ConversionOptions&) {
             o.SetLeftMargin(10);
             o.SetRightMargin(20);
             o.SetTopMargin(30);
             o.SetBottomMargin(40);
         },
         shows("customMargin", 1.00), allMargins(72), 0},
        {"unequal margins in points", UnitPoint,
         [](VUD::Options& o, ConversionOptions&) {
             o.SetLeftMargin(10);
             o.SetBottomMargin(40);
         },
         shows("customMargin", 72.00), allMargins(72), 0},
        {"header 36.4 in points", UnitPoint, [](VUD::Options& o, ConversionOptions&) { o.SetHeaderSize(36.4); },
         shows("headerValue", 36.40),
         [](const VUD::Options& o, const ConversionOptions&) { EXPECT_EQ(o.GetHeaderSize(), 36.4); }, 0},
        {"header 36.4 in inches", UnitInch, [](VUD::Options& o, ConversionOptions&) { o.SetHeaderSize(36.4); },
         shows("headerValue", 0.51),
         [](const VUD::Options& o, const ConversionOptions&) { EXPECT_DOUBLE_EQ(o.GetHeaderSize(), 36.72); }, 0},
        {"font size 3.7", UnitInch, [](VUD::Options& o, ConversionOptions&) { o.SetMaxHeadFootFontSize(3.7); },
         [](OptionsDialog* d) { EXPECT_EQ(Find<SpinBox>(d, "fontSize")->value(), 5); },
         [](const VUD::Options& o, const ConversionOptions&) { EXPECT_EQ(o.GetMaxHeadFootFontSize(), 5.0); }, 0},
        {"line feeds 2 with everything loads More Editable", UnitInch,
         [](VUD::Options& o, ConversionOptions&) { StoreMoreEditable(o); },
         [](OptionsDialog* d) { EXPECT_TRUE(Button(d, "moreEditable")->isChecked()); },
         [](const VUD::Options& o, const ConversionOptions&) {
             ExpectWordSettings(o, VUD::Options::LineFeedsFewer, true);
         },
         0},
        {"line feeds 3 with everything loads Custom", UnitInch,
         [](VUD::Options& o, ConversionOptions&) {
             StoreMoreEditable(o);
             o.SetLineFeeds(VUD::Options::LineFeedsMinimum);
         },
         [](OptionsDialog* d) {
             EXPECT_TRUE(Button(d, "custom")->isChecked());
             EXPECT_TRUE(Button(d, "minimum")->isChecked());
             EXPECT_TRUE(Button(d, "minimum")->isEnabled());
         },
         [](const VUD::Options& o, const ConversionOptions&) {
             ExpectWordSettings(o, VUD::Options::LineFeedsMinimum, true);
         },
         0},
        {"for Excel only", UnitInch, [](VUD::Options& o, ConversionOptions&) { o.SetEliminateRepeatedChars(false); },
         [](OptionsDialog* d) {
             EXPECT_TRUE(Button(d, "keepAllChars")->isChecked());
             Button(d, "eliminateExcel")->click();
         },
         [](const VUD::Options& o, const ConversionOptions&) {
             EXPECT_TRUE(o.GetEliminateRepeatedChars());
             EXPECT_TRUE(o.GetEliminateRepeatedForExcelOnly());
         },
         0},
        {"keep all characters", UnitInch, [](VUD::Options&, ConversionOptions&) {},
         [](OptionsDialog* d) {
             EXPECT_TRUE(Button(d, "eliminateExcel")->isChecked());
             Button(d, "keepAllChars")->click();
         },
         [](const VUD::Options& o, const ConversionOptions&) {
             EXPECT_FALSE(o.GetEliminateRepeatedChars());
             EXPECT_FALSE(o.GetEliminateRepeatedForExcelOnly());
         },
         0},
        {"anchored to the paragraph", UnitInch, [](VUD::Options&, ConversionOptions&) {},
         [](OptionsDialog* d) {
             Button(d, "custom")->click();
             Button(d, "anchorParagraph")->click();
         },
         [](const VUD::Options& o, const ConversionOptions&) {
             EXPECT_TRUE(o.GetAnchorGraphicsToPar());
             EXPECT_TRUE(o.GetAnchorVGrToPar());
         },
         0},
        {"Word format 0", UnitInch,
         [](VUD::Options&, ConversionOptions& c) {
             c.SetMSWordFormat(MSWordFormat(0));
             c.SetMSExcelFormat(MSExcelFormatCSV);
             c.SetOpenFileAfterConversion(false);
         },
         [](OptionsDialog* d) {
             EXPECT_TRUE(Button(d, "word2007")->isChecked());
             EXPECT_FALSE(Button(d, "rtf")->isChecked());
             EXPECT_TRUE(Button(d, "csv")->isChecked());
             EXPECT_FALSE(Button(d, "openAfterConversion")->isChecked());
         },
         [](const VUD::Options&, const ConversionOptions& c) {
             EXPECT_EQ(c.GetMSWordFormat(), MSWordFormat2007);
             EXPECT_EQ(c.GetMSExcelFormat(), MSExcelFormatCSV);
             EXPECT_FALSE(c.GetOpenFileAfterConversion());
         },
         0},
        {"resolution 10 is refused on save", UnitInch,
         [](VUD::Options& o, ConversionOptions&) { o.SetBackgroundImageSPI(300); },
         [](OptionsDialog* d) {
             Button(d, "autoSpacing")->click(); // before the resolution
             Button(d, "useTables")->click();   // after it
             Button(d, "dataAsText")->click();  // after it
             auto* resolution = Find<ComboBox>(d, "resolution");
             resolution->lineEdit()->clear();
             QTest::keyClicks(resolution->lineEdit(), QStringLiteral("10"));
             EXPECT_EQ(resolution->currentText(), QStringLiteral("10"));
         },
         [](const VUD::Options& o, const ConversionOptions&) {
             EXPECT_FALSE(o.GetForceSpaces());
             EXPECT_EQ(o.GetBackgroundImageSPI(), 300u);
             EXPECT_TRUE(o.GetMSWordTables());
             EXPECT_TRUE(o.GetDataAsTxt());
         },
         1},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        VUDOptions options;
        ConversionOptions conversion;
        c.store(options.GetOptions(), conversion);
        SetCommonUnit(c.unit);
        OptionsDialog dialog(options, conversion);
        ErrorBoxes boxes;
        QSignalSpy changed(&dialog, &OptionsDialog::ConversionOptionsChanged);
        EXPECT_TRUE(ExecWith(dialog, [&](OptionsDialog* d) {
            c.inside(d);
            ClickOk(d);
        }));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(boxes.Count(), c.errorBoxes) << boxes.Texts().join(" | ").toStdString();
        c.saved(options.GetOptions(), conversion);
    }
    EXPECT_EQ(QDir(m_user.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(ConversionOptionsDialog, AnUnusualResolutionIsAFourthItemUntilTheNextLoad)
{
    VUDOptions options;
    ConversionOptions conversion;
    options.GetOptions().SetBackgroundImageSPI(96);
    OptionsDialog dialog(options, conversion);
    dialog.Show();
    auto* resolution = Find<ComboBox>(&dialog, "resolution");
    ASSERT_EQ(resolution->count(), 4);
    EXPECT_EQ(resolution->itemText(3), QStringLiteral("96"));
    EXPECT_EQ(resolution->itemData(3).toInt(), 96);
    EXPECT_EQ(resolution->currentIndex(), 3);
    options.GetOptions().SetBackgroundImageSPI(72);
    dialog.Show();
    EXPECT_EQ(resolution->count(), 3);
    EXPECT_EQ(resolution->currentIndex(), 0);
    EXPECT_EQ(resolution->itemData(2).toInt(), 300);
    dialog.close();
}

// ---------------------------------------------------------------------------
// Enabling rules and presets

struct PresetCase {
    const char* name;
    std::function<void(VUD::Options&)> store;
    std::vector<const char*> clicks;
    std::vector<const char*> checked, unchecked, enabled, disabled;
    std::function<void(const VUD::Options&)> saved;
};

TEST_F(ConversionOptionsDialog, WordPresetsSetTheControlsTheySay)
{
    const PresetCase cases[] = {
        {"More Editable from Keep Layout",
         [](VUD::Options&) {},
         {"moreEditable"},
         {"moreEditable", "insertHeaders", "insertFooters", "autoHeaders", "autoFooters", "fewer", "anchorParagraph"},
         {},
         {"fontSize", "fontSizeLabel", "fontSizePointsLabel"},
         {"insertHeaders", "insertFooters", "autoHeaders", "autoFooters", "headerValue", "headerValueLabel",
          "footerValue", "footerValueLabel", "lineBreaksLabel", "bestLayout", "fewer", "minimum", "anchorLabel",
          "anchorPage", "anchorParagraph"},
         [](const VUD::Options& o) { ExpectWordSettings(o, VUD::Options::LineFeedsFewer, true); }},
        {"Keep Layout from More Editable",
         StoreMoreEditable,
         {"keepLayout"},
         {"keepLayout", "bestLayout", "anchorPage"},
         {"insertHeaders", "insertFooters", "autoHeaders", "autoFooters"},
         {},
         {"insertHeaders", "insertFooters", "autoHeaders", "autoFooters", "headerValue", "footerValue", "fontSize",
          "fontSizeLabel", "fontSizePointsLabel", "lineBreaksLabel", "bestLayout", "fewer", "minimum", "anchorLabel",
          "anchorPage", "anchorParagraph"},
         [](const VUD::Options& o) { ExpectWordSettings(o, VUD::Options::LineFeedsBestLayout, false); }},
        {"Keep Layout then Custom",
         StoreMoreEditable,
         {"keepLayout", "custom"},
         {"custom", "bestLayout", "anchorPage"},
         {"insertHeaders", "insertFooters"},
         {"insertHeaders", "insertFooters", "lineBreaksLabel", "bestLayout", "fewer", "minimum", "anchorLabel",
          "anchorPage", "anchorParagraph"},
         {"autoHeaders", "autoFooters", "headerValue", "footerValue", "fontSize"},
         [](const VUD::Options& o) { ExpectWordSettings(o, VUD::Options::LineFeedsBestLayout, false); }},
        {"Custom keeps the stored choices",
         [](VUD::Options& o) {
             o.SetLineFeeds(VUD::Options::LineFeedsMinimum);
             o.SetAddHeader(true);
             o.SetAnchorGraphicsToPar(true);
         },
         {},
         {"custom", "minimum", "insertHeaders", "anchorParagraph"},
         {"insertFooters", "autoHeaders"},
         {"insertHeaders", "insertFooters", "autoHeaders", "headerValue", "headerValueLabel", "fontSize", "anchorPage",
          "minimum"},
         {"autoFooters", "footerValue", "footerValueLabel"},
         [](const VUD::Options& o) {
             EXPECT_EQ(o.GetLineFeeds(), VUD::Options::LineFeedsMinimum);
             EXPECT_TRUE(o.GetAddHeader());
             EXPECT_FALSE(o.GetAddFooter());
             EXPECT_TRUE(o.GetAnchorGraphicsToPar());
             EXPECT_TRUE(o.GetAnchorVGrToPar());
         }},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        VUDOptions options;
        ConversionOptions conversion;
        c.store(options.GetOptions());
        OptionsDialog dialog(options, conversion);
        EXPECT_TRUE(ExecWith(dialog, [&](OptionsDialog* d) {
            for (const char* click : c.clicks)
                Button(d, click)->click();
            for (const char* name : c.checked)
                EXPECT_TRUE(Button(d, name)->isChecked()) << name;
            for (const char* name : c.unchecked)
                EXPECT_FALSE(Button(d, name)->isChecked()) << name;
            for (const char* name : c.enabled)
                EXPECT_TRUE(Find<QWidget>(d, name)->isEnabled()) << name;
            for (const char* name : c.disabled)
                EXPECT_FALSE(Find<QWidget>(d, name)->isEnabled()) << name;
            ClickOk(d);
        }));
        c.saved(options.GetOptions());
    }
}

TEST_F(ConversionOptionsDialog, EachSwitchEnablesWhatDependsOnIt)
{
    VUDOptions options;
    ConversionOptions conversion;
    options.GetOptions().SetLineFeeds(VUD::Options::LineFeedsMinimum); // Custom
    options.GetOptions().SetAddHeader(true);
    options.GetOptions().SetAddFooter(true);
    options.GetOptions().SetForceSpacesForNumbers(true);
    OptionsDialog dialog(options, conversion);
    dialog.Show();
    ASSERT_TRUE(Button(&dialog, "custom")->isChecked());
    const struct {
        const char* click;
        const char* target;
        bool enabled;
    } steps[] = {
        // The font-size row follows the two Insert boxes.
        {"insertFooters", "fontSize", true},
        {"insertHeaders", "fontSize", false},
        {"insertFooters", "fontSize", true},
        {"insertHeaders", "fontSizeLabel", true},
        {"autoHeaders", "headerValue", false},
        {"autoHeaders", "headerValueLabel", true},
        {"autoSpacing", "autoSpacingNumbers", false},
        {"autoSpacing", "autoSpacingNumbers", true},
        {"customMargins", "customMargin", true},
        {"defaultMargins", "customMargin", false},
        {"manualGraphics", "imagesToBackground", true},
        {"manualGraphics", "vectorToBackground", true},
        {"autoGraphics", "vectorToBackground", false},
        {"useTables", "exactRowHeight", false},
        {"useTables", "exactRowHeight", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.click) + " -> " + step.target);
        const bool numbersChecked = Button(&dialog, "autoSpacingNumbers")->isChecked();
        Button(&dialog, step.click)->click();
        EXPECT_EQ(Find<QWidget>(&dialog, step.target)->isEnabled(), step.enabled);
        // Auto-spacing changes only whether the numbers box can be used.
        EXPECT_EQ(Button(&dialog, "autoSpacingNumbers")->isChecked(), numbersChecked);
    }
    dialog.close();
}

// ---------------------------------------------------------------------------
// Unit

TEST_F(ConversionOptionsDialog, AUnitChangeConvertsTheFieldsAndTakesEffectAtOnce)
{
    const struct {
        const char* name;
        double typed; // < 0: the field keeps the stored value
        const char* unit;
        double shown, maximum;
        CommonUnit after;
    } cases[] = {
        {"stored 36 points to centimetres", -1, "CMs", 1.27, 2.54, UnitCentimetre},
        {"typed 0.30 inch to centimetres", 0.30, "CMs", 0.76, 2.54, UnitCentimetre},
        {"stored 36 points to points", -1, "Points", 36.0, 72.0, UnitPoint},
        {"the same unit again", 0.30, "Inches", 0.30, 1.0, UnitInch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetCommonUnit(UnitInch);
        VUDOptions options;
        ConversionOptions conversion;
        SetAllMargins(options.GetOptions(), 36);
        OptionsDialog dialog(options, conversion);
        dialog.Show();
        auto* margin = Length(&dialog, "customMargin");
        if (c.typed >= 0)
            margin->setValue(c.typed);
        const QStringList before = Snapshot(&dialog);
        auto* units = Find<ComboBox>(&dialog, "unitComboBox");
        units->setCurrentIndex(units->findText(QString::fromLatin1(c.unit)));
        dialog.SetCommonUnit(QString::fromLatin1(c.unit)); // selecting it again
        EXPECT_DOUBLE_EQ(margin->value(), c.shown);
        EXPECT_DOUBLE_EQ(margin->maximum(), c.maximum);
        EXPECT_EQ(GetCommonUnit(), c.after);
        if (c.after == UnitInch) {
            EXPECT_EQ(Snapshot(&dialog), before);
        }
        // The working copy is not written by a unit change.
        EXPECT_EQ(options.GetOptions().GetLeftMargin(), 36.0);
        dialog.close();
    }
}

TEST_F(ConversionOptionsDialog, AUnitChangeStaysAfterCancel)
{
    VUDOptions options;
    ConversionOptions conversion;
    SetAllMargins(options.GetOptions(), 36);
    const VUDOptions before = options;
    OptionsDialog dialog(options, conversion);
    EXPECT_FALSE(ExecWith(dialog, [](OptionsDialog* d) {
        auto* units = Find<ComboBox>(d, "unitComboBox");
        units->setCurrentIndex(units->findText(QStringLiteral("MMs")));
        ClickCancel(d);
    }));
    EXPECT_EQ(GetCommonUnit(), UnitMillimetre);
    EXPECT_TRUE(options == before);
    EXPECT_FALSE(ExecWith(dialog, [](OptionsDialog* d) {
        EXPECT_EQ(Find<ComboBox>(d, "unitComboBox")->currentText(), QStringLiteral("MMs"));
        EXPECT_DOUBLE_EQ(Length(d, "customMargin")->value(), 12.70);
        d->close(); // through the frame: as Cancel
    }));
    EXPECT_TRUE(options == before);
}

TEST_F(ConversionOptionsDialog, ReturnPressesOkAndEscapeCancels)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        VUDOptions options;
        ConversionOptions conversion;
        OptionsDialog dialog(options, conversion);
        QSignalSpy changed(&dialog, &OptionsDialog::ConversionOptionsChanged);
        EXPECT_EQ(ExecWith(dialog,
                           [key](OptionsDialog* d) {
                               Button(d, "rtf")->click();
                               QApplication::setActiveWindow(d);
                               QTest::keyClick(Find<TabWidget>(d, "tabWidget"), key);
                           }),
                  key == Qt::Key_Return);
        EXPECT_EQ(changed.count(), key == Qt::Key_Return ? 1 : 0);
        EXPECT_EQ(conversion.GetMSWordFormat(), key == Qt::Key_Return ? MSWordFormatRTF : MSWordFormat2007);
    }
}

// ---------------------------------------------------------------------------
// Buttons

TEST_F(ConversionOptionsDialog, LoadFromFileChangesOnlyTheEngineOptions)
{
    VUDOptions fromFile;
    fromFile.GetOptions().SetForceSpaces(false);
    fromFile.GetOptions().SetLineFeeds(VUD::Options::LineFeedsMinimum);
    fromFile.GetOptions().SetBackgroundImageSPI(300);
    ErrorHandler handler;
    const QString path = UserFile("settings.vuzo");
    ASSERT_TRUE(fromFile.Save(path, handler));

    VUDOptions options;
    ConversionOptions conversion;
    conversion.SetMSWordFormat(MSWordFormatRTF);
    OptionsDialog dialog(options, conversion);
    dialog.Show();
    Button(&dialog, "word2007")->click();
    Button(&dialog, "openAfterConversion")->click();
    Button(&dialog, "csv")->click();
    auto* units = Find<ComboBox>(&dialog, "unitComboBox");
    units->setCurrentIndex(units->findText(QStringLiteral("Points")));
    const QStringList before = Snapshot(&dialog);
    {
        Panels panels({Panels::Cancel});
        Button(&dialog, "loadFromFile")->click();
        EXPECT_EQ(panels.Count(), 1);
    }
    EXPECT_EQ(Snapshot(&dialog), before);
    {
        ErrorBoxes boxes;
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, path); }});
        Button(&dialog, "loadFromFile")->click();
        EXPECT_EQ(panels.Count(), 1);
        EXPECT_EQ(boxes.Count(), 0);
    }
    EXPECT_FALSE(Button(&dialog, "autoSpacing")->isChecked());
    EXPECT_TRUE(Button(&dialog, "minimum")->isChecked());
    EXPECT_EQ(Find<ComboBox>(&dialog, "resolution")->currentText(), QStringLiteral("300"));
    EXPECT_TRUE(Button(&dialog, "word2007")->isChecked());
    EXPECT_FALSE(Button(&dialog, "openAfterConversion")->isChecked());
    EXPECT_TRUE(Button(&dialog, "csv")->isChecked());
    EXPECT_EQ(units->currentText(), QStringLiteral("Points"));
    EXPECT_EQ(GetCommonUnit(), UnitPoint);
    ClickOk(&dialog);
    EXPECT_FALSE(options.GetOptions().GetForceSpaces());
    EXPECT_EQ(conversion.GetMSWordFormat(), MSWordFormat2007);
}

TEST_F(ConversionOptionsDialog, AHostileSettingsFileShowsOneErrorAndChangesNothing)
{
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE VUD [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n";
    for (char c = 'b'; c <= 'k'; ++c)
        bomb += QByteArray("<!ENTITY ") + c + " \"" +
                QByteArray(10, '&').replace("&", QByteArray("&") + char(c - 1) + ";") + "\">\n";
    bomb += "]>\n<VUD Version=\"8.0\"><Options><LeftMargin>&k;</LeftMargin><ForceSpaces>false</ForceSpaces>"
            "</Options></VUD>\n";
    QByteArray random;
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        random += char(seed >> 24);
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"entity bomb", bomb}, {"random bytes", random}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = UserFile("hostile.vuzo");
        ASSERT_TRUE(WriteFile(path, c.bytes));
        VUDOptions options;
        options.GetOptions().SetPageMargins(VUD::Options::PageMarginsCustom);
        SetAllMargins(options.GetOptions(), 36);
        const VUDOptions before = options;
        ConversionOptions conversion;
        OptionsDialog dialog(options, conversion);
        dialog.Show();
        Button(&dialog, "useTables")->click(); // an edit not yet in the working copy
        const QStringList shown = Snapshot(&dialog);
        {
            ErrorBoxes boxes;
            Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, path); }});
            Button(&dialog, "loadFromFile")->click();
            QTest::qWait(100);
            EXPECT_EQ(boxes.Count(), 1);
        }
        EXPECT_EQ(Snapshot(&dialog), shown);
        ClickOk(&dialog);
        VUDOptions expected = before;
        expected.GetOptions().SetMSWordTables(false);
        EXPECT_TRUE(options == expected);
    }
}

TEST_F(ConversionOptionsDialog, RestoreStandardChangesOnlyTheWorkingCopies)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "then OK" : "then Cancel");
        VUDOptions options;
        options.GetOptions().SetForceSpaces(false);
        options.GetOptions().SetBackgroundImageSPI(300);
        ConversionOptions conversion;
        conversion.SetMSWordFormat(MSWordFormatRTF);
        conversion.SetOpenFileAfterConversion(false);
        const VUDOptions before = options;
        const ConversionOptions conversionBefore = conversion;
        OptionsDialog dialog(options, conversion);
        EXPECT_EQ(ExecWith(dialog,
                           [&](OptionsDialog* d) {
                               Button(d, "restoreStandard")->click();
                               EXPECT_TRUE(Button(d, "autoSpacing")->isChecked());
                               EXPECT_EQ(Find<ComboBox>(d, "resolution")->currentText(), QStringLiteral("150"));
                               EXPECT_TRUE(Button(d, "word2007")->isChecked());
                               EXPECT_TRUE(Button(d, "openAfterConversion")->isChecked());
                               if (ok)
                                   ClickOk(d);
                               else
                                   ClickCancel(d);
                           }),
                  ok);
        if (ok) {
            EXPECT_TRUE(options == VUDOptions());
            EXPECT_TRUE(conversion == ConversionOptions());
        } else {
            EXPECT_TRUE(options == before);
            EXPECT_TRUE(conversion == conversionBefore);
        }
        EXPECT_EQ(QDir(m_user.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

TEST_F(ConversionOptionsDialog, SaveAsDefaultWritesBothFilesAndHandsOverEvenIfCancelled)
{
    VUDOptions options;
    ConversionOptions conversion;
    OptionsDialog dialog(options, conversion);
    QSignalSpy changed(&dialog, &OptionsDialog::ConversionOptionsChanged);
    EXPECT_FALSE(ExecWith(dialog, [](OptionsDialog* d) {
        Button(d, "rtf")->click();
        Button(d, "csv")->click();
        Button(d, "autoSpacing")->click();
        Button(d, "custom")->click();
        Button(d, "minimum")->click();
        Button(d, "saveAsDefault")->click();
        EXPECT_TRUE(d->isVisible());
        ClickCancel(d);
    }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(conversion.GetMSWordFormat(), MSWordFormatRTF);
    EXPECT_EQ(conversion.GetMSExcelFormat(), MSExcelFormatCSV);
    EXPECT_FALSE(options.GetOptions().GetForceSpaces());
    EXPECT_EQ(options.GetOptions().GetLineFeeds(), VUD::Options::LineFeedsMinimum);

    const QString conversionFile = UserFile("Options.PDFConversion.xml");
    const QString engineFile = UserFile("Options.VUD.vuzo");
    ASSERT_TRUE(QFile::exists(conversionFile));
    ASSERT_TRUE(QFile::exists(engineFile));
    // The engine's own reader takes the file to the record the dialog handed
    // over.
    const VUD::XML::Doc doc(QDir::toNativeSeparators(engineFile).toStdWString(), 0u);
    VUD::Options loaded;
    ASSERT_TRUE(loaded.Load(VUD::Document::ReadVUDNode(doc)));
    EXPECT_TRUE(loaded == options.GetOptions());

    if (!HaveXmllint())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    EXPECT_EQ(Xpath(conversionFile, QStringLiteral("string(//Conversion/MSWordFormat)")), QStringLiteral("1"));
    EXPECT_EQ(Xpath(conversionFile, QStringLiteral("string(//Conversion/MSExcelFormat)")), QStringLiteral("2"));
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), engineFile});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();
    EXPECT_EQ(Xpath(engineFile, QStringLiteral("string(/VUD/Options/LineFeeds)")), QStringLiteral("3"));
}

TEST_F(ConversionOptionsDialog, SaveToFileAsksAgainWhereTheFolderTakesNoFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString blocker = root.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(WriteFile(blocker, "not a folder"));
    const QString blocked = blocker + QStringLiteral("/settings.vuzo");
    const QString good = root.filePath(QStringLiteral("good.vuzo"));

    VUDOptions options;
    ConversionOptions conversion;
    OptionsDialog dialog(options, conversion);
    dialog.Show();
    Button(&dialog, "keepHyphens")->click();
    {
        ErrorBoxes boxes;
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, blocked); }, Panels::Cancel});
        Button(&dialog, "saveToFile")->click();
        EXPECT_EQ(panels.Count(), 2);
        ASSERT_EQ(boxes.Count(), 1);
        // Why, naming the folder, then which file.
        EXPECT_EQ(boxes.Texts().at(0).trimmed(), QStringLiteral("\"") + blocker +
                                                      QStringLiteral("\" is not a folder.\n\nCannot access file: ") +
                                                      blocked);
        // The second panel proposes the name chosen before (in a folder that
        // exists, as the chosen one does not).
        ASSERT_EQ(panels.Proposed().size(), 2);
        EXPECT_EQ(QFileInfo(panels.Proposed().at(1)).fileName(), QStringLiteral("settings.vuzo"));
    }
    EXPECT_EQ(ReadFile(blocker), QByteArray("not a folder"));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("blocker")});
    {
        ErrorBoxes boxes;
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, good); }});
        Button(&dialog, "saveToFile")->click();
        EXPECT_EQ(boxes.Count(), 0);
    }
    // The file holds what the controls show; the application's objects have
    // not changed.
    VUDOptions saved;
    ErrorHandler handler;
    ASSERT_TRUE(saved.Load(good, handler));
    EXPECT_TRUE(saved.GetOptions().GetKeepHyphens());
    EXPECT_FALSE(options.GetOptions().GetKeepHyphens());
    ClickCancel(&dialog);
}

// Runs the dialog over changed settings, saves them to args[0] (an existing
// file) under a file-size limit that stops the write; exits 0 when the panel
// was answered once and one error box (not the access message) appeared.
KWB_TEST_CHILD(SaveSettingsFileUnderSizeLimit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    VUD::AcquireStdLocale();
    VUDOptions options;
    options.GetOptions().SetBackgroundImageSPI(600);
    options.GetOptions().SetLineFeeds(VUD::Options::LineFeedsMinimum);
    options.GetOptions().SetHeaderSize(50);
    ConversionOptions conversion;
    OptionsDialog dialog(options, conversion);
    dialog.Show();
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    ErrorBoxes boxes;
    ModalOf<QMessageBox> replace([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, args.value(0)); }});
    Find<QAbstractButton>(&dialog, "saveToFile")->click();
    if (panels.Count() != 1 || boxes.Count() != 1 || boxes.Texts().at(0).contains("Cannot access"))
        return 1;
    return 0;
}

TEST_F(ConversionOptionsDialog, AFailedSaveToFileKeepsTheOldFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = root.filePath(QStringLiteral("mine.vuzo"));
    VUDOptions old;
    old.GetOptions().SetForceSpaces(false);
    ErrorHandler handler;
    ASSERT_TRUE(old.Save(path, handler));
    const QByteArray bytes = ReadFile(path);
    ASSERT_FALSE(bytes.isEmpty());
    const KWBTest::ChildResult result = KWBTest::RunChild("SaveSettingsFileUnderSizeLimit", {path});
    ASSERT_TRUE(result.finished) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("mine.vuzo")});
}

// ---------------------------------------------------------------------------
// Advanced editor from the dialog

TEST_F(ConversionOptionsDialog, CtrlAOpensTheAdvancedEditorOnTheWorkingCopy)
{
    VUDOptions options;
    ConversionOptions conversion;
    OptionsDialog dialog(options, conversion);

    // Cancel in the advanced editor does not reload the controls: the
    // refused resolution still shows as typed. The editor shows what the
    // transfer wrote before the refused setting.
    {
        ErrorBoxes boxes;
        bool opened = false;
        QString fontNames;
        bool bold = false;
        EXPECT_FALSE(ExecWith(dialog, [&](OptionsDialog* d) {
            Button(d, "retainFontNames")->click();
            auto* resolution = Find<ComboBox>(d, "resolution");
            resolution->lineEdit()->clear();
            QTest::keyClicks(resolution->lineEdit(), QStringLiteral("10"));
            ModalOf<AdvancedOptionsDialog> advanced([&](AdvancedOptionsDialog* a) {
                opened = true;
                fontNames = AdvancedCell(a, QStringLiteral("KeepOrigFontNames"), &bold);
                ClickFooter(a, QStringLiteral("&Cancel"));
            });
            PressCtrlA(d);
            EXPECT_TRUE(opened);
            EXPECT_EQ(resolution->currentText(), QStringLiteral("10"));
            ClickCancel(d);
        }));
        EXPECT_EQ(boxes.Count(), 1); // the refused resolution, on the way in
        EXPECT_EQ(fontNames, QStringLiteral("true"));
        EXPECT_TRUE(bold);
    }
    EXPECT_TRUE(options == VUDOptions());

    // An edit and OK there show the edited value here; OK hands it over.
    {
        ErrorBoxes boxes;
        EXPECT_TRUE(ExecWith(dialog, [&](OptionsDialog* d) {
            EXPECT_TRUE(Button(d, "autoSpacing")->isChecked());
            ModalOf<AdvancedOptionsDialog> advanced([&](AdvancedOptionsDialog* a) {
                EditAdvancedCell(a, QStringLiteral("ForceSpaces"), QStringLiteral("false"));
                EXPECT_EQ(AdvancedCell(a, QStringLiteral("ForceSpaces")), QStringLiteral("false"));
                ClickFooter(a, QStringLiteral("&OK"));
            });
            PressCtrlA(d);
            EXPECT_TRUE(advanced.Answered());
            EXPECT_FALSE(Button(d, "autoSpacing")->isChecked());
            EXPECT_FALSE(Button(d, "autoSpacingNumbers")->isEnabled());
            ClickOk(d);
        }));
        EXPECT_EQ(boxes.Count(), 0);
    }
    EXPECT_FALSE(options.GetOptions().GetForceSpaces());
}

} // namespace
} // namespace KWB
} // namespace Corvanta
