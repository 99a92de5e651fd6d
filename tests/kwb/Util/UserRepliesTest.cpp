// The models' questions and messages: the application object installs its
// message boxes for them, so a document's request to start a program is put
// to the user in the question box; with no message boxes installed the
// question is answered No and nothing is started.

#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Dialogs/MessageBoxReplies.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Util/Model/UserReplies.h"
#include "KWB/Widgets/DialogButtons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Counts the question boxes that come up while it lives and answers each
// with `yes`.
class QuestionBoxes {
public:
    explicit QuestionBoxes(bool yes)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, yes] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* question = qobject_cast<QuestionMessageDialog*>(widget)) {
                    if (!question->isVisible() || question == m_answered)
                        continue;
                    m_answered = question;
                    ++count;
                    (yes ? question->GetYesButton() : question->GetNoButton())->click();
                }
        });
        m_timer.start(10);
    }
    int count = 0;

private:
    QTimer m_timer;
    QWidget* m_answered = nullptr;
};

// Puts the message boxes back however a test ends.
struct BoxesBack {
    ~BoxesBack() { InstallMessageBoxReplies(); }
};

class UserRepliesTest : public DocumentTest {};

TEST_F(UserRepliesTest, TheQuestionBoxAsksAndOnlyYesStartsTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString touched = dir.filePath(QStringLiteral("ran"));
    const QString command = QStringLiteral("/usr/bin/touch %1").arg(touched);
    const QString document = dir.filePath(QStringLiteral("doc.pdf"));
    {
        QuestionBoxes boxes(false);
        EXPECT_FALSE(Util::StartPdfProgram(command, document));
        EXPECT_EQ(boxes.count, 1) << "the question box of the application object";
    }
    EXPECT_FALSE(QFileInfo::exists(touched));
    {
        QuestionBoxes boxes(true);
        EXPECT_TRUE(Util::StartPdfProgram(command, document));
        EXPECT_EQ(boxes.count, 1);
    }
    for (int i = 0; i < 200 && !QFileInfo::exists(touched); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(QFileInfo::exists(touched)) << "started on Yes";
}

TEST_F(UserRepliesTest, WithoutMessageBoxesTheAnswerIsNoAndNothingStarts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString touched = dir.filePath(QStringLiteral("ran"));
    const BoxesBack back;
    Util::UserReplies::Install(nullptr);
    QuestionBoxes boxes(true);
    EXPECT_FALSE(Util::UserReplies::Get().AskYesNo(QStringLiteral("Start it?"), nullptr));
    EXPECT_FALSE(Util::StartPdfProgram(QStringLiteral("/usr/bin/touch %1").arg(touched),
                                       dir.filePath(QStringLiteral("doc.pdf"))));
    QTest::qWait(50);
    EXPECT_EQ(boxes.count, 0) << "no box without the application's message boxes";
    EXPECT_FALSE(QFileInfo::exists(touched));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
