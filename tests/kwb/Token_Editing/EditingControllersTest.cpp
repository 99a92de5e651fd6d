// The in-place text editor's geometry and keys, and the main editing
// controller over a shown view of the token page: the selection tool on
// every page, the vector creator buttons' sub-modes, the font dialog's font
// in the panel, and the editing actions bound and unbound.
#include "kwb/Token_Editing/TokenFixtures.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Token_Editing/ContentAndLayoutPanel.h"
#include "KWB/Token_Editing/MainEditingController.h"
#include "KWB/Token_Editing/OnPageTextEdit.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"

#include <QApplication>
#include <QFontDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

TEST(OnPageTextEditTest, GrowsWithItsTextNeverShrinksAndEndsOnReturnOrEscape)
{
    // A font whose line height is 12 pixels: the editor is 12 + 12 / 5 = 14
    // high.
    QFont font(QStringLiteral("DejaVu Sans"));
    bool found = false;
    for (int px = 6; px <= 16 && !found; ++px) {
        font.setPixelSize(px);
        found = QFontMetrics(font).height() == 12;
    }
    if (!found)
        GTEST_SKIP() << "no font size with a line height of 12";
    const QFontMetrics metrics(font);
    QWidget host; // a child keeps the geometry it is given
    host.resize(400, 100);
    OnPageTextEdit editor(nullptr, nullptr, &host);
    editor.setFont(font);
    editor.setPlainText(QStringLiteral("Alpha"));
    editor.SaveOldWidth();
    const int start = metrics.horizontalAdvance(QStringLiteral("AlphaAD"));
    editor.resize(start, 14);
    editor.moveCursor(QTextCursor::End);
    // Below the starting width nothing changes; beyond it the editor is as
    // wide as the text.
    QTest::keyClicks(&editor, QStringLiteral("x"));
    EXPECT_EQ(editor.width(), start);
    QTest::keyClicks(&editor, QStringLiteral("WWWW"));
    EXPECT_EQ(editor.width(), metrics.horizontalAdvance(QStringLiteral("AlphaxWWWW")));
    EXPECT_EQ(editor.height(), 14);
    // Shorter text never makes it narrower; a second SaveOldWidth keeps the
    // first width.
    const int wide = editor.width();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.width(), wide);
    editor.SaveOldWidth();
    QTest::keyClicks(&editor, QStringLiteral("y"));
    EXPECT_EQ(editor.width(), wide);

    // The keypad Enter breaks the line; Return and Escape end editing.
    QSignalSpy finished(&editor, &OnPageTextEdit::TextEditingFinished);
    QTest::keyClick(&editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(editor.toPlainText().contains(QLatin1Char('\n')));
    EXPECT_EQ(finished.count(), 0);
    const QString text = editor.toPlainText();
    QTest::keyClick(&editor, Qt::Key_Return);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.takeFirst().at(0).toBool());
    EXPECT_EQ(editor.toPlainText(), text);
    QTest::keyClick(&editor, Qt::Key_Escape);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.takeFirst().at(0).toBool());
}

class MainEditingControllerTest : public TokenPageTest {
protected:
    void SetUp() override
    {
        TokenPageTest::SetUp();
        if (IsSkipped())
            return;
        std::unique_ptr<PdfDocument> doc = OpenPdf(m_fixture);
        ASSERT_TRUE(doc);
        m_doc = doc.get();
        m_view = std::make_unique<MainDocView>(doc.release());
        m_view->show();
        m_view->InitLayout();
        m_doc->SetDocumentInteractionMode(DocumentInteractionMode::PDFEdit,
                                          DocumentInteractionSubMode::EditPageContentAndLayout);
        m_main = m_view->CreateEditingController();
        ASSERT_TRUE(m_main);
    }
    void TearDown() override { m_view.reset(); }

    PdfDocument* m_doc = nullptr;
    std::unique_ptr<MainDocView> m_view;
    MainEditingController* m_main = nullptr;
};

TEST_F(MainEditingControllerTest, EveryPageGetsTheSelectionToolAndTheCreatorButtonsSwitchTheSubMode)
{
    for (quint32 p = 1; p <= m_view->GetPageCount(); ++p)
        EXPECT_NE(m_view->GetPageItem(p)->GetTokenEditMouseHandler()->GetTokenEditTool(), nullptr) << p;
    m_main->SetVectorCircleCreatorTool(true);
    EXPECT_EQ(m_doc->GetDocumentInteractionMode(), DocumentInteractionMode::PDFEdit);
    EXPECT_EQ(m_doc->GetDocumentInteractionSubMode(), DocumentInteractionSubMode::VectorTokenCreation);
    m_main->SetVectorCircleCreatorTool(false);
    EXPECT_EQ(m_doc->GetDocumentInteractionSubMode(), DocumentInteractionSubMode::EditPageContentAndLayout);
}

TEST_F(MainEditingControllerTest, TheFontDialogsFontGoesToThePanel)
{
    ContentAndLayoutPanel panel;
    m_main->SetContentAndLayoutPanel(&panel);
    EXPECT_EQ(m_main->GetContentAndLayoutPanel(), &panel);
    const struct {
        int weight;
        bool italic;
        bool bold;
    } cases[] = {{50, true, false}, {75, true, true}}; // (the dialog keeps a style's slant)
    for (const auto& c : cases) {
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            QFont font(QStringLiteral("DejaVu Sans"), 13);
            font.setWeight(c.weight);
            font.setItalic(c.italic);
            font.setUnderline(true);
            dialog->setCurrentFont(font);
            dialog->accept();
        });
        m_main->OnAddFontPushed();
        EXPECT_EQ(panel.GetCurrentFont(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(panel.IsBold(), c.bold) << c.weight;
        EXPECT_EQ(panel.IsItalic(), c.italic);
        EXPECT_TRUE(panel.IsUnderline());
        EXPECT_EQ(panel.GetCurrentFontSize(), 13);
    }
    // A cancelled dialog leaves the panel alone.
    QTimer::singleShot(200, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(dialog)->reject();
    });
    m_main->OnAddFontPushed();
    EXPECT_TRUE(panel.IsBold());
}

TEST_F(MainEditingControllerTest, EditingActionsReachTheControllerOnlyWhileConnected)
{
    ModeManager modes;
    ActionManager* registry = ActionManager::GetInstance(&modes);
    ASSERT_TRUE(registry);
    ContentAndLayoutPanel panel;
    m_main->SetContentAndLayoutPanel(&panel);
    m_main->ConnectAllEditingActions();
    EXPECT_EQ(panel.GetFontNames(), m_doc->GetDocumentFonts(nullptr));
    EXPECT_FALSE(panel.GetFontNames().isEmpty());
    m_main->ConnectAllEditingActions(); // connecting twice stays one connection
    // Each shape creator's check switches the sub-mode and its uncheck
    // switches it back.
    const unsigned int creators[] = {CreateLineAction, CreateArrowAction, CreateCircleAction, CreateTriangleAction,
                                     CreateRectangleAction};
    for (unsigned int id : creators) {
        SCOPED_TRACE(id);
        Action* creator = registry->GetAction(id);
        ASSERT_TRUE(creator);
        creator->setCheckable(true);
        creator->setEnabled(true);
        creator->setChecked(true);
        EXPECT_EQ(m_doc->GetDocumentInteractionSubMode(), DocumentInteractionSubMode::VectorTokenCreation);
        creator->setChecked(false);
        EXPECT_EQ(m_doc->GetDocumentInteractionSubMode(), DocumentInteractionSubMode::EditPageContentAndLayout);
    }
    // "Add" opens the font dialog, whose font goes to the panel; "Insert"
    // asks for an image file. Each dialog is answered by the timer, which
    // counts them: one per command, none once disconnected.
    const auto answered = [](Action* action, bool accept) {
        int seen = 0;
        QTimer answer;
        answer.setInterval(100);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++seen;
                if (auto* fonts = qobject_cast<QFontDialog*>(dialog))
                    fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 15));
                accept ? dialog->accept() : dialog->reject();
            }
        });
        answer.start();
        action->setEnabled(true);
        action->trigger();
        QTest::qWait(300);
        return seen;
    };
    Action* addFont = registry->GetAction(AddSystemFontAction);
    ASSERT_TRUE(addFont);
    EXPECT_EQ(answered(addFont, true), 1);
    EXPECT_EQ(panel.GetCurrentFont(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(panel.GetCurrentFontSize(), 15);
    Action* insert = registry->GetAction(InsertImageAction);
    ASSERT_TRUE(insert);
    EXPECT_EQ(answered(insert, false), 1);

    m_main->DisconnectAllEditingActions();
    EXPECT_TRUE(panel.GetFontNames().isEmpty());
    Action* circle = registry->GetAction(CreateCircleAction);
    circle->setChecked(true);
    EXPECT_EQ(m_doc->GetDocumentInteractionSubMode(), DocumentInteractionSubMode::EditPageContentAndLayout);
    circle->setChecked(false);
    EXPECT_EQ(answered(addFont, false), 0);
    ActionManager::Destroy();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
