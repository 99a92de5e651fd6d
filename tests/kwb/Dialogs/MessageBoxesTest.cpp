// The error, information and question boxes, run modally as the application
// runs them and answered through their own controls by a timer: the buttons
// each value shows and what each answers, Escape, the window's close
// control, Return, the label widths, the error text and its copy, and outside
// text shown literally.
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"

#include "DOD/Util/Error.h"

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using DialogTest::CountOffColourPixels;
using DialogTest::GrabAndKeep;
using DialogTest::IsOneFlatColour;
using DialogTest::ModalAnswer;
using KitTest::ScopedScale;

enum class Answer { Yes, No, Ok, Cancel, Escape, CloseWindow, ReturnThenEscape };

const char* AnswerName(Answer a)
{
    switch (a) {
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    case Answer::Ok:
        return "OK";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Escape:
        return "Escape";
    case Answer::CloseWindow:
        return "close window";
    case Answer::ReturnThenEscape:
        return "Return, then Escape";
    }
    return "";
}

struct QuestionCase {
    int buttons;
    bool yes, no, ok, cancel; // shown
};

// Works the box's controls the way a user does and records what it showed.
struct QuestionObservation {
    bool yes = false, no = false, ok = false, cancel = false;
    bool openAfterReturn = false;
};

TEST(QuestionMessageDialog, ButtonsAndResultsTable)
{
    ScopedScale scale(1.0);
    const QuestionCase cases[] = {
        {3, true, true, false, false},
        {11, true, true, false, true},
        {12, false, false, true, false},
        {4, false, false, true, false},
    };
    for (const QuestionCase& c : cases) {
        std::vector<std::pair<Answer, int>> answers = {
            {Answer::Escape, 2}, {Answer::CloseWindow, 8}, {Answer::ReturnThenEscape, 2}};
        if (c.yes)
            answers.push_back({Answer::Yes, 1});
        if (c.no)
            answers.push_back({Answer::No, 2});
        if (c.ok)
            answers.push_back({Answer::Ok, 4});
        if (c.cancel)
            answers.push_back({Answer::Cancel, 8});
        for (const auto& [answer, expected] : answers) {
            SCOPED_TRACE(std::string("buttons ") + std::to_string(c.buttons) + ", " + AnswerName(answer));
            QuestionObservation seen;
            ModalAnswer answerer([&, answer = answer](QWidget* modal) {
                auto* box = qobject_cast<QuestionMessageDialog*>(modal);
                if (!box) {
                    modal->close();
                    return;
                }
                seen.yes = box->GetYesButton()->isVisibleTo(box);
                seen.no = box->GetNoButton()->isVisibleTo(box);
                seen.ok = box->GetOkButton()->isVisibleTo(box);
                seen.cancel = box->GetCancelButton()->isVisibleTo(box);
                switch (answer) {
                case Answer::Yes:
                    QTest::mouseClick(box->GetYesButton(), Qt::LeftButton);
                    break;
                case Answer::No:
                    QTest::mouseClick(box->GetNoButton(), Qt::LeftButton);
                    break;
                case Answer::Ok:
                    QTest::mouseClick(box->GetOkButton(), Qt::LeftButton);
                    break;
                case Answer::Cancel:
                    QTest::mouseClick(box->GetCancelButton(), Qt::LeftButton);
                    break;
                case Answer::Escape:
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                case Answer::CloseWindow:
                    box->close();
                    break;
                case Answer::ReturnThenEscape: {
                    // Return to the focused button and to the box itself.
                    QWidget* focus = QApplication::focusWidget();
                    QTest::keyClick(focus ? focus : box, Qt::Key_Return);
                    QTest::keyClick(box, Qt::Key_Return);
                    QTest::keyClick(box, Qt::Key_Enter);
                    seen.openAfterReturn = box->isVisible();
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                }
                }
            });
            const int result = QuestionMessageDialog::ShowQuestion(
                QStringLiteral("Replace the file?"), KWBDialogButtons(c.buttons), QStringLiteral("Replace"));
            ASSERT_TRUE(answerer.Answered());
            EXPECT_EQ(result, expected);
            EXPECT_EQ(seen.yes, c.yes);
            EXPECT_EQ(seen.no, c.no);
            EXPECT_EQ(seen.ok, c.ok);
            EXPECT_EQ(seen.cancel, c.cancel);
            if (answer == Answer::ReturnThenEscape) {
                EXPECT_TRUE(seen.openAfterReturn);
            }
        }
    }
}

// A box just shown answers a single Space, Return or Escape with its safe
// answer: Cancel where it offers one, else No, else OK; never Yes.
TEST(QuestionMessageDialog, SingleKeysNeverAnswerYes)
{
    ScopedScale scale(1.0);
    struct KeyCase {
        int buttons;
        Qt::Key key;
        int expected;
        bool closes; // the key alone closes the box
    };
    const KeyCase cases[] = {
        {3, Qt::Key_Space, KWBNo, true},   {3, Qt::Key_Return, KWBNo, false},    {3, Qt::Key_Enter, KWBNo, false},
        {3, Qt::Key_Escape, KWBNo, true},  {11, Qt::Key_Space, KWBCancel, true}, {11, Qt::Key_Return, KWBNo, false},
        {11, Qt::Key_Escape, KWBNo, true}, {4, Qt::Key_Space, KWBOk, true},      {4, Qt::Key_Return, KWBNo, false},
        {4, Qt::Key_Escape, KWBNo, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("buttons " + std::to_string(c.buttons) + ", key " + QKeySequence(c.key).toString().toStdString());
        bool closed = false;
        QString focused;
        ModalAnswer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QuestionMessageDialog*>(modal);
            ASSERT_TRUE(box);
            if (auto* button = qobject_cast<QPushButton*>(box->focusWidget()))
                focused = button->text();
            closed = DialogTest::PressOnBox(box, c.key);
        });
        const int result =
            QuestionMessageDialog::ShowQuestion(QStringLiteral("Run the program?"), KWBDialogButtons(c.buttons));
        ASSERT_TRUE(answerer.Answered());
        EXPECT_EQ(result, c.expected) << "focus was on " << focused.toStdString();
        EXPECT_NE(result, int(KWBYes));
        EXPECT_EQ(closed, c.closes);
    }
}

// Yes is chosen on purpose only: Alt+Y in a box that shows Yes, or Tab to
// Yes and then Space; each key is pressed where a user's key lands, on the
// focused widget of the active box. A box without Yes, or Y without Alt,
// answers nothing (the box stays; Escape then answers No).
TEST(QuestionMessageDialog, AltYAndTabToYesChooseYes)
{
    ScopedScale scale(1.0);
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct KeyCase {
        const char* what;
        int buttons;
        std::vector<Press> presses;
        int expected; // 0: the box stays open
    };
    const Press altY{Qt::Key_Y, Qt::AltModifier};
    const KeyCase cases[] = {
        {"Alt+Y", 3, {altY}, KWBYes},
        {"Alt+Y", 11, {altY}, KWBYes},
        {"Alt+Y without Yes", 4, {altY}, 0},
        {"Alt+Y without Yes", 12, {altY}, 0},
        {"Y alone", 3, {{Qt::Key_Y, Qt::NoModifier}}, 0},
        {"Tab, Space", 3, {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}}, KWBYes},
        {"Tab, Space", 11, {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}}, KWBYes},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", buttons " + std::to_string(c.buttons));
        bool open = false;
        ModalAnswer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QuestionMessageDialog*>(modal);
            ASSERT_TRUE(box);
            QPointer<QuestionMessageDialog> guard(box);
            // Keys reach the window that is active, as a user's do.
            box->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            for (const Press& press : c.presses) {
                if (!guard || !guard->isVisible())
                    break;
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : box, press.key, press.modifiers);
                QApplication::processEvents();
            }
            open = guard && guard->isVisible();
            if (open)
                QTest::keyClick(guard.data(), Qt::Key_Escape);
        });
        const int result =
            QuestionMessageDialog::ShowQuestion(QStringLiteral("Replace the file?"), KWBDialogButtons(c.buttons));
        ASSERT_TRUE(answerer.Answered());
        EXPECT_EQ(open, c.expected == 0);
        EXPECT_EQ(result, c.expected == 0 ? int(KWBNo) : c.expected);
    }
}

TEST(QuestionMessageDialog, GetQuestionDialogHasOkAloneAndTheDefaultTitle)
{
    ScopedScale scale(1.0);
    std::unique_ptr<QuestionMessageDialog> box(QuestionMessageDialog::GetQuestionDialog(QStringLiteral("Go on?")));
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_EQ(box->windowTitle(), "Question");
    box->show();
    EXPECT_TRUE(box->GetOkButton()->isVisible());
    EXPECT_FALSE(box->GetYesButton()->isVisible());
    EXPECT_FALSE(box->GetNoButton()->isVisible());
    EXPECT_FALSE(box->GetCancelButton()->isVisible());
    EXPECT_FALSE(box->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(box->findChild<Dialog::HelpButton*>(), nullptr);
    // The hidden buttons take no room: OK ends at the right margin.
    EXPECT_EQ(box->GetOkButton()->geometry().right(), box->width() - GetUIScaledSize(10) - 1);

    QuestionMessageDialog titled(QStringLiteral("Go on?"), KWBDialogButtons(3), QStringLiteral("Replace"));
    EXPECT_EQ(titled.windowTitle(), "Replace");
}

TEST(InfoMessageDialog, LabelWidthLimits)
{
    ScopedScale scale(1.0);
    const QString longText = QString(QStringLiteral("A long information text that wraps. ")).repeated(60);
    struct Case {
        unsigned minimumWidth;
        QString text;
        int expectedMinimum;
    };
    const Case cases[] = {
        {0, QStringLiteral("Short"), 300},
        {0, longText, 300},
        {1000, QStringLiteral("Short"), 800},
        {450, QStringLiteral("Short"), 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimumWidth) + " " + std::to_string(c.text.size()));
        InfoMessageDialog box(c.text, nullptr, c.minimumWidth);
        box.show();
        QLabel* label = box.GetMessageLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->minimumWidth(), c.expectedMinimum);
        EXPECT_EQ(label->maximumWidth(), 800);
        EXPECT_GE(label->width(), c.expectedMinimum);
        EXPECT_LE(label->width(), 800);
        EXPECT_EQ(box.windowTitle(), "Information");
    }
}

TEST(InfoMessageDialog, ShowInfoEndsThroughOk)
{
    ScopedScale scale(1.0);
    bool sawText = false;
    ModalAnswer answerer([&](QWidget* modal) {
        auto* box = qobject_cast<InfoMessageDialog*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        sawText = box->GetMessageLabel()->text() == "Saved.\n";
        QTest::mouseClick(box->GetOkButton(), Qt::LeftButton);
    });
    InfoMessageDialog::ShowInfo(QStringLiteral("Saved."));
    EXPECT_TRUE(answerer.Answered());
    EXPECT_TRUE(sawText);
}

TEST(MessageDialogs, ShortTextsArePaddedOnce)
{
    ScopedScale scale(1.0);
    const std::pair<QString, QString> cases[] = {
        {"", "\n"},
        {"One line", "One line\n"},
        {"Two\nlines", "Two\nlines\n"},
        {"Ends with a break\n", "Ends with a break\n\n"},
        {"Three\nlines\nhere", "Three\nlines\nhere"},
        {"a\n\n", "a\n\n"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(PadShortMessage(text), shown);
        InfoMessageDialog info(text);
        EXPECT_EQ(info.GetMessageLabel()->text(), shown);
        QuestionMessageDialog question(text, KWBDialogButtons(3));
        EXPECT_EQ(question.GetMessageLabel()->text(), shown);
    }
}

TEST(ErrorMessageDialog, ShowsTheMultiLineDescriptionAndCopiesIt)
{
    ScopedScale scale(1.0);
    DOD::Error error(DOD::ERR_FILE_OPEN, "void Open(const char*)", 12, 2);
    error.Push(DOD::Error(DOD::ERR_WRONG_PARAM, "void Check(int)", 40));
    // What happened in words, then the complete description.
    const QString sentence = Util::GetErrorSentence(error);
    ASSERT_EQ(sentence, QStringLiteral("The file no longer exists."));
    const QString expected = sentence + QStringLiteral("\n\n") + Util::GetCompleteErrorDescription(error, false);
    ASSERT_TRUE(expected.contains("#1"));
    ASSERT_TRUE(expected.contains("#2"));

    QApplication::clipboard()->setText(QStringLiteral("something else"));
    QString shown, title, copied;
    bool openAfterCopy = false;
    ModalAnswer answerer([&](QWidget* modal) {
        auto* box = qobject_cast<ErrorMessageDialog*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        shown = box->GetMessageLabel()->text();
        title = box->windowTitle();
        QTest::mouseClick(box->GetCopyButton(), Qt::LeftButton);
        copied = QApplication::clipboard()->text();
        openAfterCopy = box->isVisible();
        QTest::mouseClick(box->GetOkButton(), Qt::LeftButton);
    });
    ErrorMessageDialog::ShowError(error);
    ASSERT_TRUE(answerer.Answered());
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(copied, expected);
    EXPECT_TRUE(openAfterCopy);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ErrorMessageDialog, EveryErrorTypeGivesItsDescription)
{
    ScopedScale scale(1.0);
    const KWB::Error kwb(ERR_FILE_IO, "k", 9, 13, "m");
    const PCR::Error pcr(PCR::ERR_NO_GS, "g", 4);
    const VUD::Error vud(VUD::ERR_ABORTED, "b", 2, 5);
    const DOD::Error dod(DOD::ERR_WRONG_PARAM, "void f(int)", 12);
    const TDL::Error tdl(TDL::ERR_FILE_OPEN, "t", 8);
    const std::pair<std::unique_ptr<ErrorMessageDialog>, QString> boxes[] = {
        {std::unique_ptr<ErrorMessageDialog>(ErrorMessageDialog::GetErrorDialog(kwb)),
         QStringLiteral("The file could not be read or written: Permission denied.\n\n") +
             Util::GetCompleteErrorDescription(kwb, false)},
        {std::unique_ptr<ErrorMessageDialog>(ErrorMessageDialog::GetErrorDialog(pcr)),
         Util::GetCompleteErrorDescription(pcr, false)},
        {std::unique_ptr<ErrorMessageDialog>(ErrorMessageDialog::GetErrorDialog(vud)),
         Util::GetCompleteErrorDescription(vud, false)},
        {std::unique_ptr<ErrorMessageDialog>(ErrorMessageDialog::GetErrorDialog(dod)),
         Util::GetCompleteErrorDescription(dod, false)},
        {std::unique_ptr<ErrorMessageDialog>(ErrorMessageDialog::GetErrorDialog(tdl)),
         Util::GetCompleteErrorDescription(tdl, false)},
        {std::unique_ptr<ErrorMessageDialog>(ErrorMessageDialog::GetErrorDialog(QStringLiteral("Plain text"))),
         QStringLiteral("Plain text")},
    };
    for (const auto& [box, text] : boxes) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(box->parent(), nullptr);
        EXPECT_EQ(box->GetErrorText(), text);
        EXPECT_EQ(box->GetMessageLabel()->text(), text);
        EXPECT_EQ(box->GetMessageLabel()->maximumWidth(), GetUIScaledSize(850));
    }
    EXPECT_NE(boxes[0].second, boxes[3].second);
}

TEST(MessageDialogs, OutsideTextIsShownLiterally)
{
    ScopedScale scale(1.0);
    const QString text = QStringLiteral("<b>x</b> & <img src=\"file:///etc/hostname\">");
    ErrorMessageDialog error(text);
    InfoMessageDialog info(text);
    QuestionMessageDialog question(text, KWBDialogButtons(11));
    const std::pair<MessageDialog*, QString> boxes[] = {{&error, text}, {&info, text + "\n"}, {&question, text + "\n"}};
    for (const auto& [box, shown] : boxes) {
        SCOPED_TRACE(box->windowTitle().toStdString());
        box->show();
        QLabel* label = box->GetMessageLabel();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), shown);
        // The whole text is laid out, angle brackets and all: wrapped or not,
        // it takes the room of the literal string, far more than its markup
        // would render ("x & " and an image).
        const QFontMetrics metrics = label->fontMetrics();
        const double literalArea = 0.9 * metrics.horizontalAdvance(text) * metrics.lineSpacing();
        const QSize hint = label->sizeHint();
        EXPECT_GE(double(hint.width()) * hint.height(), literalArea);
        const QImage image = GrabAndKeep(box, QStringLiteral("Markup-%1").arg(box->windowTitle()));
        EXPECT_FALSE(IsOneFlatColour(image));
    }
    if (QApplication::clipboard()) {
        error.CopyErrorToClipboard();
        EXPECT_EQ(QApplication::clipboard()->text(), text);
    }
}

TEST(MessageDialogs, GrabbedAtBothFactors)
{
    DOD::Error error(DOD::ERR_FILE_OPEN, "void Open(const char*)", 12, 2);
    error.Push(DOD::Error(DOD::ERR_WRONG_PARAM, "void Check(int)", 40));
    for (double factor : {1.0, 1.5}) {
        ScopedScale scale(factor);
        ErrorMessageDialog errorBox(error);
        InfoMessageDialog infoBox(QStringLiteral("The document was saved."));
        QuestionMessageDialog questionBox(QStringLiteral("Replace \"report.pdf\"?"), KWBDialogButtons(11));
        for (MessageDialog* box : {static_cast<MessageDialog*>(&errorBox), static_cast<MessageDialog*>(&infoBox),
                                   static_cast<MessageDialog*>(&questionBox)}) {
            SCOPED_TRACE(box->windowTitle().toStdString() + " at " + std::to_string(factor));
            box->show();
            EXPECT_EQ(box->minimumSize(), box->maximumSize());
            const QImage image = GrabAndKeep(box, QStringLiteral("%1@%2").arg(box->windowTitle()).arg(factor));
            EXPECT_EQ(image.size(), box->size());
            EXPECT_FALSE(IsOneFlatColour(image));
            EXPECT_EQ(CountOffColourPixels(image, box, GetUIScaledSize(46)), 0);
            const int m = GetUIScaledSize(10);
            FooterButton* last = nullptr;
            for (FooterButton* button : box->findChildren<FooterButton*>())
                if (button->isVisibleTo(box) && (!last || button->x() > last->x()))
                    last = button;
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->geometry().bottom(), box->height() - m - 1);
            EXPECT_EQ(last->geometry().right(), box->width() - m - 1);
            // The icon column: 46 × 45 at the top left inside the margins.
            QWidget* icon = nullptr;
            for (QWidget* child : box->findChildren<QWidget*>())
                if (child->inherits("Corvanta::KWB::ImageLabel"))
                    icon = child;
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->size(), QSize(GetUIScaledSize(46), GetUIScaledSize(45)));
            EXPECT_EQ(icon->pos(), QPoint(m, m));
        }
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
