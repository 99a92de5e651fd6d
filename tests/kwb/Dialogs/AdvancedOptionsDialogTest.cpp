// The advanced name/value editor of the engine options, driven offscreen
// through its table and footer buttons: bold cells for values away from the
// standard options, grey rows for settings that do not apply (and their
// change as soon as an edit makes them apply), the engine's validation of
// typed text, and what OK, Cancel, closing and Reset hand back.
#include "KWB/Dialogs/AdvancedOptionsDialog.h"

#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/TableWidget.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidgetItem>

namespace Corvanta {
namespace KWB {
namespace {

using OptionsDialogTest::ErrorBoxes;

// The helpers find a setting by its name in the vertical header, so the tests don't depend on the
// row order and keep working when settings are added.
class AdvancedConversionOptions : public OptionsDialogTest::Fixture {
protected:
    static TableWidget* Table(AdvancedOptionsDialog& dialog) { return dialog.findChild<TableWidget*>(); }

    // Gives -1 for an unknown name and also when the dialog has no table, since the loop then
    // doesn't run.
    static int Row(AdvancedOptionsDialog& dialog, const char* name)
    {
        TableWidget* table = Table(dialog);
        for (int i = 0; table && i < table->rowCount(); ++i)
            if (table->verticalHeaderItem(i)->text() == QLatin1String(name))
                return i;
        return -1;
    }

    // Null for an unknown setting. Bold and Editable answer false for null, so a mistyped name
    // passes an EXPECT_FALSE unnoticed; a negative check needs a known good name.
    static QTableWidgetItem* Cell(AdvancedOptionsDialog& dialog, const char* name)
    {
        const int row = Row(dialog, name);
        return row < 0 ? nullptr : Table(dialog)->item(row, 0);
    }

    // Compares with one exact weight, so a font that is merely heavier than normal does not count
    // as bold.
    static bool Bold(QTableWidgetItem* item) { return item && item->font().weight() == 75; }
    static bool Editable(QTableWidgetItem* item) { return item && (item->flags() & Qt::ItemIsEditable); }
    static QColor Background(QTableWidgetItem* item) { return item ? item->background().color() : QColor(); }

    // Types `text` into the cell as a user does (the line editor, Return).
    static void Edit(AdvancedOptionsDialog& dialog, const char* name, const QString& text)
    {
        TableWidget* table = Table(dialog);
        const int row = Row(dialog, name);
        // A fatal failure leaves only this helper; the calling test goes on with its next line.
        ASSERT_GE(row, 0) << name;
        table->setCurrentCell(row, 0);
        table->editItem(table->item(row, 0));
        // While a cell is being edited, Qt gives its editor out as the index widget. A cell that
        // refuses editing has none, and the check below then fails.
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->model()->index(row, 0)));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        // Return, as the editor receives it (sent, so that no modal window
        // in the test's way can hold it back).
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        // Qt's item delegate puts off the commit until the editor has handled Return, so the typed
        // text reaches the table, and with it the validation, only when events are processed.
        QApplication::processEvents();
    }

    static void Click(AdvancedOptionsDialog& dialog, const char* text)
    {
        // The text must match exactly, with the ampersand of the shortcut, as in "&OK". An unknown
        // button is reported as a failure, but the test continues.
        for (FooterButton* button : dialog.findChildren<FooterButton*>())
            if (button->text() == QLatin1String(text)) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << text;
    }
};

TEST_F(AdvancedConversionOptions, BoldMarksValuesAwayFromTheStandardOptions)
{
    VUDOptions standard;
    AdvancedOptionsDialog atStandard(standard);
    TableWidget* table = Table(atStandard);
    ASSERT_NE(table, nullptr);
    // Keeps the loop below from passing on an empty or nearly empty table.
    ASSERT_GT(table->rowCount(), 100);
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QString());
    EXPECT_EQ(table->verticalHeaderItem(0)->text(), QStringLiteral("NumFormatExcelBrackets"));
    for (int i = 0; i < table->rowCount(); ++i)
        EXPECT_FALSE(Bold(table->item(i, 0))) << table->verticalHeaderItem(i)->text().toStdString();

    VUDOptions changed;
    changed.GetOptions().SetKeepHyphens(true);
    changed.GetOptions().SetHeaderSize(50);
    AdvancedOptionsDialog atChanged(changed);
    int bold = 0;
    for (int i = 0; i < Table(atChanged)->rowCount(); ++i)
        bold += Bold(Table(atChanged)->item(i, 0));
    // An exact count over the whole table: the two changed settings are bold, and no other row was
    // marked along with them.
    EXPECT_EQ(bold, 2);
    EXPECT_TRUE(Bold(Cell(atChanged, "KeepHyphens")));
    EXPECT_EQ(Cell(atChanged, "KeepHyphens")->text(), QStringLiteral("true"));
    EXPECT_TRUE(Bold(Cell(atChanged, "HeaderSize")));
}

TEST_F(AdvancedConversionOptions, ARowThatStartsToApplyTurnsWhiteAndEditableAtOnce)
{
    VUDOptions options;
    options.GetOptions().SetForceSpaces(false);
    AdvancedOptionsDialog dialog(options);
    dialog.show();
    // Used only until the first edit. Afterwards the cells are looked up again by name, so the
    // checks hold even if an edit replaces the table's items.
    QTableWidgetItem* numbers = Cell(dialog, "ForceSpacesForNumbers");
    ASSERT_NE(numbers, nullptr);
    EXPECT_FALSE(Editable(numbers));
    EXPECT_EQ(Background(numbers), QColor(Qt::lightGray));
    EXPECT_TRUE(Editable(Cell(dialog, "ForceSpaces")));
    EXPECT_EQ(Background(Cell(dialog, "ForceSpaces")), QColor(Qt::white));
    // A grey cell opens no editor.
    Table(dialog)->editItem(numbers);
    // A missing editor is the proof here, since asking to edit a locked cell has no other visible
    // result.
    EXPECT_EQ(Table(dialog)->indexWidget(Table(dialog)->model()->index(numbers->row(), 0)), nullptr);

    ErrorBoxes boxes;
    Edit(dialog, "ForceSpaces", QStringLiteral("true"));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(Editable(Cell(dialog, "ForceSpacesForNumbers")));
    EXPECT_EQ(Background(Cell(dialog, "ForceSpacesForNumbers")), QColor(Qt::white));
    EXPECT_FALSE(Bold(Cell(dialog, "ForceSpaces"))); // back at the standard text
    // The way back: taking the setting away again locks the dependent row in the same open dialog.
    Edit(dialog, "ForceSpaces", QStringLiteral("false"));
    EXPECT_FALSE(Editable(Cell(dialog, "ForceSpacesForNumbers")));
    dialog.close();
}

TEST_F(AdvancedConversionOptions, TheEngineValidatesWhatIsTyped)
{
    // Each case types one text into a fresh dialog. The refused ones cover an empty text, a number
    // outside the range, letters for a number and a word that is no switch value.
    const struct {
        const char* name;
        const char* setting;
        const char* typed;
        bool taken;
    } cases[] = {
        {"switch in capitals", "NumFormatExcelBrackets", "FALSE", true},
        {"same switch in capitals", "NumFormatExcelBrackets", "TRUE", true},
        {"number in range", "OCRInputSPI", "600", true},
        {"empty text", "OCRInputSPI", "", false},
        {"number out of range", "OCRInputSPI", "5000", false},
        {"no number", "TokenMinLength", "abc", false},
        {"switch that is no switch", "KeepHyphens", "maybe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VUDOptions options;
        // A copy of the untouched options, against which a refused edit is compared after OK.
        const VUDOptions before = options;
        AdvancedOptionsDialog dialog(options);
        dialog.show();
        const QString old = Cell(dialog, c.setting)->text();
        const bool oldBold = Bold(Cell(dialog, c.setting));
        ErrorBoxes boxes;
        Edit(dialog, c.setting, QString::fromLatin1(c.typed));
        // Gives queued calls and short timers time to run, so a box that opens only after Edit has
        // returned is still counted.
        QTest::qWait(50);
        EXPECT_EQ(boxes.Count(), c.taken ? 0 : 1);
        if (c.taken) {
            // Shown as typed; bold whenever the text is not the standard one.
            EXPECT_EQ(Cell(dialog, c.setting)->text(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(Bold(Cell(dialog, c.setting)));
        } else {
            // A refused text is replaced by the former one, and the font weight comes back with
            // it.
            EXPECT_EQ(Cell(dialog, c.setting)->text(), old);
            EXPECT_EQ(Bold(Cell(dialog, c.setting)), oldBold);
        }
        // OK is pressed after refused edits too: the dialog closes as accepted and hands back the
        // options unchanged, because the bad text is already gone from the table.
        Click(dialog, "&OK");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        if (!c.taken)
            EXPECT_TRUE(options == before);
        else if (QLatin1String(c.typed) == QLatin1String("TRUE"))
            EXPECT_TRUE(options.GetOptions().GetNumFormatExcelBrackets());
        else if (QLatin1String(c.typed) == QLatin1String("FALSE"))
            EXPECT_FALSE(options.GetOptions().GetNumFormatExcelBrackets());
        else
            EXPECT_EQ(options.GetOptions().GetOCRInputSPI(), 600u);
    }
}

TEST_F(AdvancedConversionOptions, OnlyOkHandsTheOptionsBack)
{
    // Two settings away from the standard, so that the options after a reset can be told apart
    // from the ones passed in.
    VUDOptions changed;
    changed.GetOptions().SetKeepHyphens(true);
    changed.GetOptions().SetBackgroundImageSPI(300);
    const struct {
        const char* name;
        bool reset;
        const char* end; // "&OK", "&Cancel" or "close"
        bool standardAfter;
    } cases[] = {
        {"OK without an edit", false, "&OK", false},
        {"Reset then OK", true, "&OK", true},
        {"Reset then Cancel", true, "&Cancel", false},
        {"Reset then closing", true, "close", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, because OK writes into the object given to the dialog and
        // would otherwise carry a reset into the next case.
        VUDOptions options = changed;
        AdvancedOptionsDialog dialog(options);
        dialog.show();
        if (c.reset) {
            // Reset acts on the table at once, with every row back at its standard text and
            // weight, but the caller's options stay untouched until OK. The two cases that reset
            // and then leave by another way depend on that.
            Click(dialog, "&Reset");
            EXPECT_EQ(Cell(dialog, "KeepHyphens")->text(), QStringLiteral("false"));
            for (int i = 0; i < Table(dialog)->rowCount(); ++i)
                EXPECT_FALSE(Bold(Table(dialog)->item(i, 0)));
        }
        if (QLatin1String(c.end) == QLatin1String("close"))
            dialog.close();
        else
            Click(dialog, c.end);
        EXPECT_FALSE(dialog.isVisible());
        // Closing the window counts as Cancel: both end with Rejected and leave the options as
        // they were passed in.
        EXPECT_EQ(dialog.result(),
                  QLatin1String(c.end) == QLatin1String("&OK") ? QDialog::Accepted : QDialog::Rejected);
        if (c.standardAfter)
            EXPECT_TRUE(options == VUDOptions());
        else
            EXPECT_TRUE(options == changed);
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
