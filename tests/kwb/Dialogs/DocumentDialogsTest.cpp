// The document dialogs run as their callers run them (exec, or shown
// modelessly for the search window) and are worked through their own
// controls with QTest: the page-number checks, the password dialog's name
// and field, the zoom box's Return, the range text, and the search window's
// states and signals. Each dialog is grabbed at scale 1 and 1.5.
#include "KWB/Dialogs/GoToPageDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/PasswordDialog.h"
#include "KWB/Dialogs/SearchTextDialog.h"
#include "KWB/Dialogs/SelectPageRangeDialog.h"
#include "KWB/Dialogs/ZoomToDialog.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/ZoomComboBox.h"

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using DialogTest::GrabAndKeep;
using DialogTest::IsOneFlatColour;
using DialogTest::ModalAnswer;
using KitTest::ScopedScale;

QAbstractButton* ButtonWithText(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Builds the dialog at both scale factors, grabs it and checks the grab.
void GrabAtBothScales(const QString& name, const std::function<std::unique_ptr<QWidget>()>& make)
{
    for (double factor : {1.0, 1.5}) {
        SCOPED_TRACE(factor);
        ScopedScale scale(factor);
        std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        ASSERT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "not of a fixed size";
        const QImage grab = GrabAndKeep(dialog.get(), QStringLiteral("%1@%2").arg(name).arg(factor));
        EXPECT_EQ(grab.size(), dialog->maximumSize());
        EXPECT_FALSE(IsOneFlatColour(grab));
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
    }
}

TEST(DocumentDialogs, EachIsOfAFixedSizeAndShowsSomething)
{
    ScopedScale scale(1.0);
    GrabAtBothScales("GoToPageDialog", [] { return std::make_unique<GoToPageDialog>(12, 3); });
    GrabAtBothScales("PasswordDialog", [] { return std::make_unique<PasswordDialog>("/tmp/folder/secret.pdf"); });
    GrabAtBothScales("ZoomToDialog", [] { return std::make_unique<ZoomToDialog>(); });
    GrabAtBothScales("SelectPageRangeDialog", [] { return std::make_unique<SelectPageRangeDialog>(); });
    GrabAtBothScales("SearchTextDialog", [] { return std::make_unique<SearchTextDialog>("needle", true, false); });
}

struct PageCase {
    const char* typed; // after clearing the field
    bool accepted;
    unsigned page; // GetPageNo() when accepted
};

TEST(GoToPageDialog, AcceptsPagesUpToTheCountAndRefusesTheRest)
{
    ScopedScale scale(1.0);
    const PageCase cases[] = {
        {"12", true, 12}, {"1", true, 1}, {"0", true, 0}, {"13", false, 0}, {"", false, 0},
        {"4294967296", false, 0}, // beyond 32 bits
        {"0012", true, 12},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.typed);
        GoToPageDialog dialog(12, 5);
        QString message;
        bool openAfterMessage = false, focusedAfterMessage = false;
        QString selectedAfterMessage;
        bool startedSelected = false;
        ModalAnswer answer([&](QWidget* modal) {
            auto* field = modal->findChild<LineEdit*>();
            ASSERT_NE(field, nullptr);
            startedSelected = field->text() == "5" && field->selectedText() == "5";
            field->clear();
            QTest::keyClicks(field, c.typed);
            ModalAnswer box([&](QWidget* info) {
                if (auto* infoBox = qobject_cast<InfoMessageDialog*>(info)) {
                    message = infoBox->GetMessageLabel()->text();
                    ButtonWithText(infoBox, "&OK")->click();
                }
            });
            ButtonWithText(modal, "&OK")->click();
            if (modal->isVisible()) {
                openAfterMessage = true;
                focusedAfterMessage = modal->focusWidget() == field;
                selectedAfterMessage = field->selectedText();
                ButtonWithText(modal, "&Cancel")->click();
            }
        });
        const int result = dialog.exec();
        EXPECT_TRUE(answer.Answered());
        EXPECT_TRUE(startedSelected);
        EXPECT_EQ(result == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.GetPageNo(), c.page);
            EXPECT_TRUE(message.isEmpty());
        } else {
            EXPECT_TRUE(message.startsWith("Invalid Page Number!\n\nPlease enter a page number in valid page range"))
                << message.toStdString();
            EXPECT_TRUE(openAfterMessage);
            EXPECT_TRUE(focusedAfterMessage);
            EXPECT_EQ(selectedAfterMessage, QString::fromLatin1(c.typed));
        }
    }
}

TEST(GoToPageDialog, LettersCannotBeTyped)
{
    ScopedScale scale(1.0);
    GoToPageDialog dialog(12, 7);
    dialog.show();
    auto* field = dialog.findChild<LineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setCursorPosition(1);
    QTest::keyClicks(field, "a-x ");
    EXPECT_EQ(field->text(), "7");
    QTest::keyClicks(field, "1");
    EXPECT_EQ(field->text(), "71");
    EXPECT_EQ(dialog.GetPageNo(), 71u);
    bool found = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        found = found || label->text() == "of 12";
    EXPECT_TRUE(found);
}

TEST(PasswordDialog, ShowsTheFileNameLiterallyAndHidesThePassword)
{
    ScopedScale scale(1.0);
    const QString path = "/home/user/<b>x<i>.pdf";
    PasswordDialog dialog(path);
    dialog.show();
    EXPECT_EQ(dialog.GetDocumentPath(), path);
    QLabel* nameLabel = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == "<b>x<i>.pdf")
            nameLabel = label;
    ASSERT_NE(nameLabel, nullptr) << "the last path component is shown";
    EXPECT_EQ(nameLabel->textFormat(), Qt::PlainText);
    // Shown as plain text, the name is as wide as its characters, markup included.
    EXPECT_GE(nameLabel->sizeHint().width(), nameLabel->fontMetrics().horizontalAdvance("<b>x<i>.pdf"));
    auto* field = dialog.findChild<LineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    QTest::keyClicks(field, "s3cret");
    EXPECT_EQ(dialog.GetPassword(), "s3cret");
    EXPECT_NE(field->displayText(), "s3cret");
    ButtonWithText(&dialog, "&OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ZoomToDialog, ReturnInTheBoxAppliesNothingAndOkAcceptsWithTheText)
{
    ScopedScale scale(1.0);
    ZoomToDialog dialog;
    ZoomComboBox* box = dialog.GetComboBox();
    ASSERT_NE(box, nullptr);
    QSignalSpy zoom(box, &ZoomComboBox::ZoomChanged);
    box->setEditText("75%");
    QString textAfterReturn;
    bool openAfterReturn = false;
    ModalAnswer answer([&](QWidget* modal) {
        QTest::keyClick(box->lineEdit(), Qt::Key_End);
        QTest::keyClicks(box->lineEdit(), "0");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        openAfterReturn = modal->isVisible();
        textAfterReturn = box->currentText();
        if (openAfterReturn)
            ButtonWithText(modal, "&OK")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(openAfterReturn);
    EXPECT_EQ(zoom.count(), 0);
    EXPECT_EQ(textAfterReturn, "75%0");
    EXPECT_EQ(box->currentText(), "75%0");
}

TEST(SelectPageRangeDialog, HandsTheTextBackUnparsed)
{
    ScopedScale scale(1.0);
    SelectPageRangeDialog dialog;
    ModalAnswer answer([&](QWidget* modal) {
        QTest::keyClicks(modal->findChild<LineEdit*>(), " 9-4,, x");
        ButtonWithText(modal, "&OK")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetUserInput(), " 9-4,, x");
    bool hint = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        hint = hint || label->text() == "(example: 4-9, 11, 14-19)";
    EXPECT_TRUE(hint);
}

// The search window: a log of its signals in the order they came.
class SearchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<SearchTextDialog>("", false, false);
        auto* w = m_window.get();
        connect(w, &SearchTextDialog::SetSearchText, [this](const QString& t) { m_log << "text:" + t; });
        connect(w, &SearchTextDialog::SetWholeWords, [this](bool on) { m_log << QString("words:%1").arg(on); });
        connect(w, &SearchTextDialog::SetCaseSensitive, [this](bool on) { m_log << QString("case:%1").arg(on); });
        connect(w, &SearchTextDialog::SearchNext, [this] { m_log << "next"; });
        connect(w, &SearchTextDialog::CancelSearch, [this] { m_log << "cancel"; });
        m_field = w->findChild<LineEdit*>();
        m_search = ButtonWithText(w, "&Search");
        ASSERT_TRUE(m_field && m_search);
        w->show();
    }
    template <typename F>
    static void connect(SearchTextDialog* w, F signal, std::function<void()> f)
    {
        QObject::connect(w, signal, f);
    }
    template <typename F, typename G>
    static void connect(SearchTextDialog* w, F signal, G f)
    {
        QObject::connect(w, signal, f);
    }
    QStringList Take()
    {
        QStringList log = m_log;
        m_log.clear();
        return log;
    }

    std::unique_ptr<SearchTextDialog> m_window;
    LineEdit* m_field = nullptr;
    QAbstractButton* m_search = nullptr;
    QStringList m_log;
};

TEST_F(SearchWindow, ButtonStatesAndSignals)
{
    ScopedScale scale(1.0);
    QSignalSpy next(m_window.get(), &SearchTextDialog::SearchNext);
    EXPECT_FALSE(m_search->isEnabled());
    QTest::keyClicks(m_field, "ab");
    EXPECT_TRUE(m_search->isEnabled());
    EXPECT_TRUE(Take().isEmpty());

    m_search->click();
    EXPECT_EQ(Take(), QStringList({"text:ab", "next"}));
    EXPECT_EQ(m_search->text(), "&Next");
    QTest::keyClick(m_field, Qt::Key_Return);
    EXPECT_EQ(Take(), QStringList({"next"}));
    EXPECT_EQ(m_search->text(), "&Next");

    // Editing while "&Next" keeps the caption; the next request sends the text.
    QTest::keyClicks(m_field, "c");
    EXPECT_EQ(m_search->text(), "&Next");
    QTest::keyClick(m_field, Qt::Key_Enter);
    EXPECT_EQ(Take(), QStringList({"text:abc", "next"}));

    auto* words = m_window->findChildren<CheckBox*>().value(0);
    auto* caseBox = m_window->findChildren<CheckBox*>().value(1);
    ASSERT_TRUE(words && caseBox);
    EXPECT_EQ(words->text(), "&Whole Words Only");
    EXPECT_EQ(caseBox->text(), "C&ase-sensitive");
    words->click();
    EXPECT_EQ(m_search->text(), "&Search");
    EXPECT_EQ(Take(), QStringList({"words:1"}));
    m_search->click();
    caseBox->click();
    EXPECT_EQ(Take(), QStringList({"next", "case:1"}));
    EXPECT_EQ(m_search->text(), "&Search");

    // Emptying the field disables Search; typing again enables it with "&Search".
    m_search->click();
    Take();
    m_field->selectAll();
    QTest::keyClick(m_field, Qt::Key_Backspace);
    EXPECT_FALSE(m_search->isEnabled());
    QTest::keyClicks(m_field, "z");
    EXPECT_TRUE(m_search->isEnabled());
    EXPECT_EQ(m_search->text(), "&Search");
    // Return still requests with an empty field (a clear is no edit, the
    // "z" was).
    m_field->clear();
    QTest::keyClick(m_field, Qt::Key_Return);
    EXPECT_EQ(Take(), QStringList({"text:", "next"}));
    EXPECT_EQ(next.count(), 6);
    // Other keys are dropped by the window.
    QTest::keyClick(m_window.get(), Qt::Key_F3);
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(SearchWindow, EveryWayOfClosingCancelsAndInitBringsItBack)
{
    ScopedScale scale(1.0);
    enum Way { Escape, CancelButton, CloseWindow };
    for (Way way : {Escape, CancelButton, CloseWindow}) {
        SCOPED_TRACE(way);
        m_window->Init("first", false, false);
        m_window->show();
        m_window->move(140 + 10 * way, 90);
        const QPoint place = m_window->pos();
        QTest::keyClicks(m_field, "x");
        m_search->click();
        Take();
        switch (way) {
        case Escape:
            QTest::keyClick(m_field, Qt::Key_Escape);
            break;
        case CancelButton:
            ButtonWithText(m_window.get(), "&Cancel")->click();
            break;
        case CloseWindow:
            m_window->close();
            break;
        }
        EXPECT_EQ(Take(), QStringList({"cancel"}));
        EXPECT_FALSE(m_window->isVisible());
        EXPECT_EQ(m_search->text(), "&Search");

        m_window->move(0, 0);
        m_window->Init(way == CloseWindow ? "" : "again", true, way == Escape);
        m_window->show();
        EXPECT_EQ(m_window->pos(), place);
        EXPECT_EQ(m_field->text(), way == CloseWindow ? "" : "again");
        EXPECT_EQ(m_field->selectedText(), m_field->text());
        EXPECT_EQ(m_search->isEnabled(), way != CloseWindow);
        EXPECT_TRUE(m_window->findChildren<CheckBox*>().value(0)->isChecked());
        EXPECT_EQ(m_window->findChildren<CheckBox*>().value(1)->isChecked(), way == Escape);
        m_search->click();
        // Init does not count as an edit; a disabled Search sends nothing.
        EXPECT_EQ(Take(), way == CloseWindow ? QStringList() : QStringList({"next"}));
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
