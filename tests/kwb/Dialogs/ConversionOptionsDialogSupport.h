#pragma once
// Shared pieces of the conversion options dialog tests: a fixture with a
// user data directory of its own, the engine's number locale and the common
// unit put back afterwards; an answerer that waits for a modal window of one
// kind; and the error boxes, counted and closed through their OK button.

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/Error.h"
#include "KWB/Util/Model/Units.h"
#include "converter/Util/Numbers.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace OptionsDialogTest {

// The visible modal window of kind T: the active modal widget when it is
// one, else the last such window. (A box opened while an item view commits
// an editor is modal and shown, yet not always reported as the active modal
// widget on the offscreen platform.)
template <typename T> T* VisibleModal()
{
    if (T* active = qobject_cast<T*>(QApplication::activeModalWidget()))
        if (active->isVisible())
            return active;
    T* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (T* candidate = qobject_cast<T*>(window))
            if (candidate->isVisible() && candidate->windowModality() != Qt::NonModal)
                found = candidate;
    return found;
}

// Polls every 10 ms while it lives and hands each visible modal window of
// kind T to `handle`, which answers whether to go on polling. With a limit,
// it stops after that many polls that found no such window.
template <typename T> class ModalWatch {
public:
    ModalWatch(std::function<bool(T*)> handle, int limit) : m_handle(std::move(handle)), m_limit(limit) { Schedule(); }
    ~ModalWatch() { *m_alive = false; }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

private:
    void Schedule()
    {
        std::shared_ptr<bool> alive = m_alive;
        QTimer::singleShot(10, [this, alive] {
            if (!*alive)
                return;
            if (T* modal = VisibleModal<T>()) {
                if (!m_handle(modal))
                    return;
            } else if (m_limit > 0 && ++m_misses >= m_limit) {
                return;
            }
            Schedule();
        });
    }

    std::function<bool(T*)> m_handle;
    int m_limit;
    int m_misses = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Runs `action` once on the first visible modal window that is a T; other
// modal windows are left alone (an outer dialog waiting for its inner one).
// Gives up after 30,000 polls that found none (five minutes at least).
template <typename T> class ModalOf {
public:
    explicit ModalOf(std::function<void(T*)> action)
        : m_watch(
              [this, action](T* modal) {
                  m_answered = true;
                  action(modal);
                  return false;
              },
              30000)
    {
    }
    bool Answered() const { return m_answered; }

private:
    bool m_answered = false;
    ModalWatch<T> m_watch;
};

// Closes every error box that appears while it lives, through its OK button,
// and keeps the texts shown.
class ErrorBoxes {
public:
    ErrorBoxes()
        : m_watch(
              [this](ErrorMessageDialog* box) {
                  m_texts << box->GetMessageLabel()->text();
                  box->GetOkButton()->click();
                  return true;
              },
              0)
    {
    }
    const QStringList& Texts() const { return m_texts; }
    int Count() const { return m_texts.size(); }

private:
    QStringList m_texts;
    ModalWatch<ErrorMessageDialog> m_watch;
};

// Closes every error box that appears while it lives, as ErrorBoxes does,
// once the box is laid out on the screen, looking at what it shows first:
// the message label is visible inside the box, and a grab of the box (kept
// as test-artefacts/dialogs/<name>-<n>.png) is not one flat colour. A box
// not laid out within 30,000 polls (five minutes at least) is a failure,
// and answered all the same.
class ShownErrorBoxes {
public:
    explicit ShownErrorBoxes(const QString& name)
        : m_watch(
              [this, name](ErrorMessageDialog* box) {
                  const QLabel* label = box->GetMessageLabel();
                  const bool laidOut = !box->size().isEmpty() && !label->size().isEmpty();
                  if (!laidOut && ++m_polls < 30000)
                      return true;
                  m_polls = 0;
                  EXPECT_TRUE(laidOut);
                  EXPECT_TRUE(label->isVisible());
                  EXPECT_TRUE(box->rect().contains(label->geometry()));
                  EXPECT_FALSE(DialogTest::IsOneFlatColour(
                      DialogTest::GrabAndKeep(box, QStringLiteral("%1-%2").arg(name).arg(m_texts.size()))));
                  m_texts << label->text();
                  box->GetOkButton()->click();
                  return true;
              },
              0)
    {
    }
    const QStringList& Texts() const { return m_texts; }
    int Count() const { return m_texts.size(); }

private:
    QStringList m_texts;
    int m_polls = 0;
    ModalWatch<ErrorMessageDialog> m_watch;
};

// Answers the file panels that appear while it lives, one queued action
// each, in order, and keeps what each panel proposed when it appeared.
class Panels {
public:
    explicit Panels(std::deque<std::function<void(QFileDialog*)>> actions)
        : m_actions(std::move(actions)), m_watch([this](QFileDialog* panel) { return Answer(panel); }, 0)
    {
    }
    int Count() const { return m_proposed.size(); }
    const QStringList& Proposed() const { return m_proposed; }

    // Types `path` into the panel's name field, as a user does, and presses
    // its accepting button.
    static void TypeAndAccept(QFileDialog* panel, const QString& path)
    {
        auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* box = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!field || !box) {
            ADD_FAILURE() << "no name field or buttons";
            panel->reject();
            return;
        }
        field->setText(path);
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no accepting button";
        panel->reject();
    }
    static void Cancel(QFileDialog* panel) { panel->reject(); }

private:
    bool Answer(QFileDialog* panel)
    {
        const QStringList selected = panel->selectedFiles();
        m_proposed << (selected.isEmpty() ? QString() : selected.first());
        if (m_actions.empty()) {
            ADD_FAILURE() << "an unexpected file panel";
            panel->reject();
            return true;
        }
        const std::function<void(QFileDialog*)> action = m_actions.front();
        m_actions.pop_front();
        action(panel);
        return true;
    }

    std::deque<std::function<void(QFileDialog*)>> m_actions;
    QStringList m_proposed;
    ModalWatch<QFileDialog> m_watch;
};

// A user data directory of the test's own, the build's data directory (with
// the standard options copy), the engine's number locale, the scale factor
// 1, and the common unit restored afterwards.
class Fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qRegisterMetaType<Error>("KWB::Error");
        VUD::AcquireStdLocale();
    }
    static void TearDownTestSuite() { VUD::ReleaseStdLocale(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_user.isValid());
        m_oldUser = qgetenv("CORVANTA_USER_DATA_DIR");
        m_oldData = qgetenv("CORVANTA_DATA_DIR");
        m_hadData = qEnvironmentVariableIsSet("CORVANTA_DATA_DIR");
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(m_user.path()));
        qputenv("CORVANTA_DATA_DIR", CORVANTA_DATA_DIR);
        m_oldUnit = GetCommonUnit();
        SetCommonUnit(UnitInch);
        m_scale.reset(new KitTest::ScopedScale(1.0));
    }
    void TearDown() override
    {
        m_scale.reset();
        SetCommonUnit(m_oldUnit);
        qputenv("CORVANTA_USER_DATA_DIR", m_oldUser);
        if (m_hadData)
            qputenv("CORVANTA_DATA_DIR", m_oldData);
        else
            qunsetenv("CORVANTA_DATA_DIR");
    }

    QString UserFile(const char* name) const { return m_user.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_user;

private:
    QByteArray m_oldUser, m_oldData;
    bool m_hadData = false;
    CommonUnit m_oldUnit = UnitInch;
    std::unique_ptr<KitTest::ScopedScale> m_scale;
};

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace OptionsDialogTest
} // namespace KWB
} // namespace Corvanta
