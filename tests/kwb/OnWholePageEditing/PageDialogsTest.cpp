// The page-operation dialogs: their buttons follow the range rules, the
// move target's "End of Document", the resize fields in units and turned
// pages, the validator's bounds, rotate angles, scale percentages, and the
// extract and insert checks with their messages.
#include "KWB/OnWholePageEditing/DeletePagesDialog.h"
#include "KWB/OnWholePageEditing/ExtractDialog.h"
#include "KWB/OnWholePageEditing/Model/ExtractDocument.h"
#include "KWB/OnWholePageEditing/InsertBlankPageDialog.h"
#include "KWB/OnWholePageEditing/MovePagesDialog.h"
#include "KWB/OnWholePageEditing/ResizePagesDialog.h"
#include "KWB/OnWholePageEditing/RotatePagesDialog.h"
#include "KWB/OnWholePageEditing/ScalePagesDialog.h"
#include "KWB/OnWholePageEditing/SplitDialog.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/SpinBox.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace Corvanta {
namespace KWB {
namespace {

using KitTest::ScopedScale;

// GoogleTest builds a new fixture object for every test, so the scale of 1.0 is set up before each
// body runs and released after it. Expected pixel sizes further down, such as 122 x 33 for a
// button, hold for that scale.
class PageDialogs : public ::testing::Test {
protected:
    ScopedScale m_scale{1.0};
};

TEST_F(PageDialogs, DeleteAllowsOnlyAnOrderedPartOfTheDocument)
{
    // Delete is enabled when first <= last and at least one page would remain. So 1-5 of 6 is
    // allowed, while 1-6 of 6 and the single page 1-1 of 1 are refused as the whole document, and
    // 3-2 is refused as reversed.
    const struct {
        unsigned first, last, count;
        bool enabled;
    } cases[] = {{1, 1, 1, false}, {1, 6, 6, false}, {3, 2, 6, false},
                 {2, 2, 6, true},  {1, 5, 6, true},  {6, 6, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last << " of " << c.count);
        // The dialog opens on a one-page range and the spin box then moves its end, so both ways
        // of setting the button are covered. For 1-1, 2-2 and 6-6 setValue changes nothing, and
        // the state left by the constructor is what gets checked.
        DeletePagesDialog dialog(c.first, c.first, c.count);
        dialog.GetLastPageSpinBox()->setValue(static_cast<int>(c.last));
        EXPECT_EQ(dialog.GetDeleteButton()->isEnabled(), c.enabled);
        EXPECT_EQ(dialog.GetLastPage(), static_cast<int>(c.last));
    }
    DeletePagesDialog dialog(4, 4, 6);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Delete Pages"));
    EXPECT_EQ(dialog.GetHelpPage(), QStringLiteral("Edit-Pages-Delete.htm"));
    EXPECT_EQ(dialog.GetFirstPage(), 4);
    EXPECT_EQ(dialog.GetLastPage(), 4);
    // The spin boxes never take 0 or a page beyond the count.
    dialog.GetFirstPageSpinBox()->setValue(0);
    dialog.GetLastPageSpinBox()->setValue(7);
    EXPECT_EQ(dialog.GetFirstPage(), 1);
    EXPECT_EQ(dialog.GetLastPage(), 6);
    // Qt can give dialogs a "?" button in the title bar by default, so the flag has to be cleared
    // explicitly for this check to hold.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    // An image of one single colour would mean that the dialog painted none of its controls.
    EXPECT_FALSE(DialogTest::IsOneFlatColour(DialogTest::GrabAndKeep(&dialog, QStringLiteral("DeletePagesDialog"))));
}

TEST_F(PageDialogs, MoveRefusesTargetsThatMoveNothing)
{
    // Pages 3..5 of 8 before page ...
    const struct {
        // With pages 3 to 5 selected, a target of 3, 4 or 5 lies inside the range and 6 is the
        // place directly behind it, so the order would not change. Target 9 is the page count plus
        // one and stands for the end of the document.
        unsigned before;
        bool enabled;
    } targets[] = {{3, false}, {4, false}, {5, false}, {6, false}, {2, true}, {7, true}, {1, true}, {9, true}};
    for (const auto& t : targets) {
        MovePagesDialog dialog(3, 3, 8, 8);
        dialog.GetLastPageSpinBox()->setValue(5);
        dialog.GetPutBeforeSpinBox()->setValue(static_cast<int>(t.before));
        EXPECT_EQ(dialog.GetMoveButton()->isEnabled(), t.enabled) << t.before;
        EXPECT_EQ(dialog.GetPutBeforePage(), t.before);
    }
    // Opened on the last page: the target is behind it.
    MovePagesDialog last(8, 8, 8, 8);
    // Page 8 is the last one and the default target is 9, which is directly behind the moved page,
    // so the move would change nothing and the button is off.
    EXPECT_FALSE(last.GetMoveButton()->isEnabled());
    EXPECT_EQ(last.GetPutBeforePage(), 9u);
    MoveToPageSpinBox* box = last.GetPutBeforeSpinBox();
    EXPECT_EQ(box->text(), QStringLiteral("End of Document"));
    // The words stand for the value 9, one above the page count. A step down gives 8, which is a
    // real page and is shown as a number again.
    box->stepDown();
    EXPECT_EQ(box->text(), QStringLiteral("8"));
    // The words typed in any case are the end.
    box->findChild<QLineEdit*>()->setText(QStringLiteral("end of document"));
    // Setting the text of the inner line edit does not finish the input. interpretText makes the
    // spin box parse it at once, as leaving the field would.
    box->interpretText();
    EXPECT_EQ(box->value(), 9);
    MovePagesDialog whole(1, 1, 4, 4);
    // A range of 1-4 in a four-page document leaves no page to move it in front of or behind, so
    // no target can enable the button.
    whole.GetLastPageSpinBox()->setValue(4);
    EXPECT_FALSE(whole.GetMoveButton()->isEnabled());
}

TEST_F(PageDialogs, ResizeShowsTurnedPagesAsSeenAndReturnsTheUnrotatedSize)
{
    // The common unit is global and the dialog changes it, so it is saved here and put back at the
    // end. The checks in between are EXPECTs, which do not leave the function early; an ASSERT
    // would skip the restore.
    const CommonUnit saved = GetCommonUnit();
    SetCommonUnit(UnitPoint);
    ResizePagesDialog dialog(1, 1, 3, 612, 792, 90);
    // The page is 612 x 792 before its 90 degree turn, so the user sees 792 x 612. The width field
    // therefore edits the unrotated height: typing 800 below changes the height to 800 and leaves
    // the width at 612.
    EXPECT_EQ(dialog.GetWidthEdit()->text(), QStringLiteral("792.0"));
    EXPECT_EQ(dialog.GetHeightEdit()->text(), QStringLiteral("612.0"));
    EXPECT_FALSE(dialog.GetResizeButton()->isEnabled());
    dialog.GetWidthEdit()->setText(QStringLiteral("800"));
    // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand to make the
    // dialog take over the typed value.
    emit dialog.GetWidthEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(dialog.GetPageWidthInPoints(), 612);
    EXPECT_DOUBLE_EQ(dialog.GetPageHeightInPoints(), 800);
    // Without a document every ordered range counts as a change.
    EXPECT_TRUE(dialog.GetResizeButton()->isEnabled());

    // Units: the fields follow, the target stays, the unit becomes common.
    dialog.GetUnitComboBox()->setCurrentIndex(0); // inches
    EXPECT_EQ(GetCommonUnit(), UnitInch);
    // 800 / 72 is 11.11 and 612 / 72 is 8.50, both rounded for display. Switching back must show
    // 800.0; reading the rounded text back would give 11.11 * 72 = 799.92, so the size must not be
    // derived from the field.
    EXPECT_EQ(dialog.GetWidthEdit()->text(), QStringLiteral("11.11"));
    EXPECT_EQ(dialog.GetHeightEdit()->text(), QStringLiteral("8.50"));
    dialog.GetUnitComboBox()->setCurrentIndex(1); // points
    EXPECT_DOUBLE_EQ(dialog.GetPageHeightInPoints(), 800);
    EXPECT_EQ(dialog.GetWidthEdit()->text(), QStringLiteral("800.0"));

    // What each unit's field accepts: bottom, decimals, and the 14,400-point
    // top.
    const struct {
        // The item is the index in the unit box, and it decides both the number of decimals and
        // the limits. 14,400 points at 72 per inch are 200 inches, 508 centimetres or 5080
        // millimetres, which are the largest accepted entries here. "1e2" would be in range as 100
        // inches but is refused because of its exponent.
        int item;
        const char* text;
        QValidator::State state;
    } inputs[] = {
        {3, "9.99", QValidator::Intermediate}, {3, "10.00", QValidator::Acceptable},
        {3, "5080.01", QValidator::Invalid},   {3, "5080", QValidator::Acceptable},
        {2, "1.234", QValidator::Acceptable},  {2, "1.2345", QValidator::Invalid},
        {1, "1.2", QValidator::Acceptable},    {1, "1.25", QValidator::Invalid},
        {1, "14400", QValidator::Acceptable},  {1, "14401", QValidator::Invalid},
        {0, "200", QValidator::Acceptable},    {0, "1e2", QValidator::Invalid},
        {2, "508", QValidator::Acceptable},
    };
    for (const auto& in : inputs) {
        // The unit is selected before the validator is asked, since its limits follow the current
        // unit.
        dialog.GetUnitComboBox()->setCurrentIndex(in.item);
        QString text = QString::fromLatin1(in.text);
        int position = 0;
        const QValidator::State state = dialog.GetValidator()->validate(text, position);
        // Acceptable or not is the only thing compared. An entry listed as Intermediate also
        // passes if the validator answers Invalid, and the reverse.
        EXPECT_EQ(state == QValidator::Acceptable, in.state == QValidator::Acceptable)
            << in.item << " " << in.text << " " << state;
    }
    SetCommonUnit(saved);
}

TEST_F(PageDialogs, RotateAnglesAndScalePercentages)
{
    RotatePagesDialog rotate(3, 3, 5, RotatePagesDialog::Angle90Counterclockwise);
    EXPECT_EQ(rotate.GetRotationAngle(), -90);
    EXPECT_TRUE(rotate.GetRotateButton()->isEnabled());
    // Opened on page 3, the range becomes 3-2 and is reversed, which switches the button off. The
    // angle checks that follow still work, because the angle is read independently of the range.
    rotate.GetLastPageSpinBox()->setValue(2);
    EXPECT_FALSE(rotate.GetRotateButton()->isEnabled());
    const int angles[] = {90, -90, 180};
    for (int i = 0; i < 3; ++i) {
        rotate.GetAngleComboBox()->setCurrentIndex(i);
        EXPECT_EQ(rotate.GetRotationAngle(), angles[i]);
    }
    // The two escaped bytes are the degree sign in UTF-8, so the literal has to go through
    // fromUtf8.
    EXPECT_EQ(rotate.GetAngleComboBox()->itemText(0), QString::fromUtf8("90\xc2\xb0 Clockwise"));
    EXPECT_FALSE(DialogTest::IsOneFlatColour(DialogTest::GrabAndKeep(&rotate, QStringLiteral("RotatePagesDialog"))));

    ScalePagesDialog scale(2, 2, 5);
    EXPECT_FALSE(scale.GetScaleButton()->isEnabled());
    // A scale of exactly 100 % changes nothing and keeps the button off, while a hundredth above
    // or below switches it on. Input is clamped to 1 to 1000 %, so 0.5 is stored as 1 and 2000 as
    // 1000. GetScaleValue returns a factor, for example 1.5 for 150 %.
    const struct {
        double percent;
        bool enabled;
        double stored;
    } values[] = {{100.0, false, 100.0}, {100.01, true, 100.01}, {99.99, true, 99.99},
                  {150, true, 150},      {0.5, true, 1.0},       {2000, true, 1000}};
    for (const auto& v : values) {
        scale.GetScaleSpinBox()->setValue(v.percent);
        EXPECT_EQ(scale.GetScaleButton()->isEnabled(), v.enabled) << v.percent;
        EXPECT_DOUBLE_EQ(scale.GetScaleValue(), v.stored / 100.0) << v.percent;
    }
    // The percentage is put to a value that allows scaling first, so that the reversed range 3-2
    // is the one reason left for the disabled button.
    scale.GetScaleSpinBox()->setValue(150);
    scale.GetFirstPageSpinBox()->setValue(3);
    EXPECT_FALSE(scale.GetScaleButton()->isEnabled());
    EXPECT_FALSE(DialogTest::IsOneFlatColour(DialogTest::GrabAndKeep(&scale, QStringLiteral("ScalePagesDialog"))));
}

// Runs `dialog`'s RaiseDialog with OK pressed once; answers the message
// shown (empty for none; the dialog is then closed) and RaiseDialog's result.
template <typename D> std::pair<QString, bool> PressOk(D& dialog)
{
    QString message;
    bool pressed = false;
    // RaiseDialog blocks in an event loop of its own until the dialog is closed, so the answers
    // must come from a timer that keeps firing inside that loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* info = qobject_cast<InfoMessageDialog*>(modal)) {
            message = info->GetMessageLabel()->text().trimmed();
            info->close();
            // The dialog is closed from a later event, so that the message box's own loop can
            // return to the click handler that opened it before the dialog underneath goes away.
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
        } else if (modal == &dialog && !pressed) {
            // After a refusal the dialog is the active modal widget again. Without the flag the
            // next tick would press OK once more.
            pressed = true;
            // The click may open the message box and then not return until that is closed. Qt does
            // not deliver a timer's event again while it is still being handled, so clicking
            // directly in this slot would stop the polling that has to close the box.
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.GetOkButton()->click(); });
        }
    });
    poll.start();
    const bool result = dialog.RaiseDialog();
    return {message, result};
}

TEST_F(PageDialogs, ExtractAndInsertCheckThePagesTyped)
{
    // Each field is checked against 1 to 10 before the two are compared: "x1" is reported although
    // From is valid, and 3 with 2 reaches the order check. The last row covers the upper bound,
    // page 10 of 10.
    const struct {
        const char* from;
        const char* to;
        const char* message; // empty: accepted
    } extracts[] = {
        {"abc", "2", "there is no page numbered 'abc' in this document"},
        {"12", "12", "there is no page numbered '12' in this document"},
        {"0", "2", "there is no page numbered '0' in this document"},
        {"3", "x1", "there is no page numbered 'x1' in this document"},
        {"3", "2", "The starting page number must be less than or the same as the ending page number"},
        {"2", "10", ""},
    };
    for (const auto& e : extracts) {
        SCOPED_TRACE(e.from);
        ExtractDialog dialog;
        dialog.SetPageNumber(10);
        dialog.GetFromEdit()->setText(QString::fromLatin1(e.from));
        dialog.GetToEdit()->setText(QString::fromLatin1(e.to));
        const auto answer = PressOk(dialog);
        EXPECT_EQ(answer.first, QString::fromLatin1(e.message));
        // An empty expected message means that the range is accepted, in which case RaiseDialog
        // has to return true.
        EXPECT_EQ(answer.second, *e.message == 0);
    }
    ExtractDialog fresh;
    EXPECT_EQ(fresh.GetPageNumber(), 0u); // before SetPageNumber every page is refused
    EXPECT_FALSE(fresh.ValidationPageNumberFrom());
    fresh.SetBorderPages(4, 7);
    EXPECT_EQ(fresh.GetFromPage(), 4u);
    EXPECT_EQ(fresh.GetToPage(), 7u);
    EXPECT_FALSE(fresh.IsDeleteChecked());
    EXPECT_FALSE(fresh.IsExtractCheched());

    InsertBlankPageDialog insert;
    insert.SetPageNumber(5);
    EXPECT_EQ(insert.windowTitle(), QStringLiteral("Insert Pages"));
    // State 2 belongs to the page button, with the typed page number in use; clicking "Last" below
    // turns it into 1. The one dialog is raised again for each input, so it must stay usable after
    // a refusal.
    EXPECT_EQ(insert.GetRadioStates(), 2);
    EXPECT_TRUE(insert.GetComboStates());
    insert.GetPageLineEdit()->setText(QStringLiteral("6"));
    auto answer = PressOk(insert);
    EXPECT_EQ(answer.first, QStringLiteral("there is no page numbered '6' in this document"));
    EXPECT_FALSE(answer.second);
    insert.GetPageLineEdit()->setText(QStringLiteral("0"));
    answer = PressOk(insert);
    EXPECT_EQ(answer.first, QStringLiteral("there is no page numbered '0' in this document"));
    // With "Last" checked the page edit does not count.
    insert.GetLastButton()->click();
    EXPECT_FALSE(insert.GetPageLineEdit()->isEnabled());
    // Disabling a line edit blocks the user's typing but not setText, so an unusable page number
    // can be left in it to show that it is ignored.
    insert.GetPageLineEdit()->setText(QStringLiteral("letters"));
    answer = PressOk(insert);
    EXPECT_TRUE(answer.first.isEmpty());
    EXPECT_TRUE(answer.second);
    EXPECT_EQ(insert.GetRadioStates(), 1);
    insert.GetPageButton()->click();
    EXPECT_TRUE(insert.GetPageLineEdit()->isEnabled());
    insert.SetPageEdit(5);
    EXPECT_EQ(insert.GetPageEdit(), 5u);

    SplitDialog split;
    EXPECT_EQ(split.windowTitle(), QStringLiteral("Split Document"));
    EXPECT_TRUE(split.GetPagesButton()->isChecked());
    EXPECT_EQ(split.GetOkButton()->size(), QSize(122, 33));

    QTemporaryDir temp;
    // The file system gets the temporary directory as its base, and paths for extracted files must
    // lie under it. UnInitFileSystem runs before the QTemporaryDir goes out of scope and removes
    // the directory.
    InitFileSystem(temp.path().toStdWString());
    ExtractDialog extract;
    // The names are built without a document, hence the null pointer.
    ExtractDocument document(extract, nullptr);
    EXPECT_EQ(document.ExtractName(QStringLiteral("x.pdf")), QStringLiteral("x.pdf"));
    const QString path = document.CreateFilePathName(QStringLiteral("x.pdf"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/x.pdf"))) << path.toStdString();
    EXPECT_TRUE(path.startsWith(GetTempDirPath())) << path.toStdString();
    EXPECT_TRUE(path.startsWith(temp.path() + QLatin1Char('/'))) << path.toStdString();
    UnInitFileSystem();
}

} // namespace
} // namespace KWB
} // namespace Corvanta
