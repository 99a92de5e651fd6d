#pragma once
// The whole main window of folivex offscreen: a real main controller over
// real documents, its modal boxes answered by a policy of the test.
#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/PasswordDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/MainController.h"
#include "KWB/DocumentFactory.h"
#include "KWB/MainDocumentDispatcher.h"
#include "KWB/PreviewPanel/PreviewPanelWidget.h"
#include "KWB/MainWindow.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/MainTabWidget.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWBTest {

// Answers every modal box while it lives, polling every 20 ms: the policy
// gets the box; the default closes error boxes and rejects everything else.
// What was seen is kept in order: "error: <text>", "password", "question:
// <text>", "file".
class Boxes {
public:
    using Policy = std::function<bool(QWidget*)>; // true: handled
    Boxes()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    void SetPolicy(Policy policy) { m_policy = std::move(policy); }
    QStringList Seen() const { return m_seen; }
    void Clear() { m_seen.clear(); }
    int Count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& s : m_seen)
            n += s.startsWith(prefix);
        return n;
    }

    static void TypeFileAndAccept(QWidget* box, const QString& path)
    {
        auto* panel = qobject_cast<QFileDialog*>(box);
        if (!panel)
            return;
        if (auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            field->setText(path);
        if (auto* buttons = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    button->click();
                    return;
                }
    }
    static void Answer(QWidget* box, int button)
    {
        auto* question = qobject_cast<KWB::QuestionMessageDialog*>(box);
        if (!question)
            return;
        KWB::FooterButton* b = button == KWB::KWBYes  ? question->GetYesButton()
                               : button == KWB::KWBNo ? question->GetNoButton()
                                                      : question->GetCancelButton();
        if (b)
            b->click();
    }

private:
    static QString Texts(QWidget* box)
    {
        QStringList texts;
        for (QLabel* label : box->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char(' '));
    }
    void Poll()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isModal())
                    box = top;
        if (!box || box == m_last)
            return;
        m_last = box;
        if (auto* error = qobject_cast<KWB::ErrorMessageDialog*>(box))
            m_seen << QStringLiteral("error: ") + error->GetErrorText();
        else if (qobject_cast<KWB::PasswordDialog*>(box))
            m_seen << QStringLiteral("password");
        else if (qobject_cast<KWB::QuestionMessageDialog*>(box))
            m_seen << QStringLiteral("question: ") + Texts(box);
        else if (qobject_cast<QFileDialog*>(box))
            m_seen << QStringLiteral("file");
        else
            m_seen << QStringLiteral("other: ") + QString::fromLatin1(box->metaObject()->className());
        QPointer<QWidget> guard(box);
        if (!(m_policy && m_policy(box)) && guard) {
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
            else
                box->close();
        }
        // A box shown again later under the same address counts again.
        QTimer::singleShot(0, &m_timer, [this] { m_last = nullptr; });
    }

    QTimer m_timer;
    Policy m_policy;
    QStringList m_seen;
    QWidget* m_last = nullptr;
};

class MainWindowTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // The action registry is made by its first user: one left by a test
        // that ran without a window was made without the window's mode
        // manager, and its actions would never follow the window's modes.
        KWB::ActionManager::Destroy();
        m_scale.reset(new KWB::KitTest::ScopedScale(1.0));
        m_controller.reset(new KWB::MainController());
        qApp->installEventFilter(m_controller.get());
    }
    void TearDown() override
    {
        qApp->removeEventFilter(m_controller.get());
        m_controller.reset();
        KWB::ActionManager::Destroy();
        QApplication::processEvents();
        m_scale.reset();
    }
    KWB::MainWindow* Window() const { return m_controller->GetMainWindow(); }
    KWB::MainTabWidget* Tabs() const { return Window()->GetTabWidget(); }
    QString Title(int index) const { return Tabs()->tabBar()->tabData(index).toString(); }
    static KWB::Action* A(unsigned id) { return KWB::ActionManager::GetInstance()->GetAction(id); }

    // Opens the files and waits until no tab is opening any more.
    bool Open(const QStringList& paths, const QString& password = QString())
    {
        KWB::FilePathsAndSourceNames requests;
        for (const QString& path : paths)
            requests.append(KWB::FilePathsAndSourceName{path, QString(), password});
        m_controller->OnOpenFilesRequested(requests);
        return Settle();
    }
    bool Open(const QString& path) { return Open(QStringList{path}); }
    // The window shown at 1000 x 900 and active, then the file opened.
    bool OpenInShownWindow(const QString& path)
    {
        Window()->resize(1000, 900);
        Window()->show();
        QApplication::setActiveWindow(Window());
        return Open(path);
    }
    // True once every tab holds a view and no factory is at work (a factory
    // whose password question was cancelled stays for a later request).
    bool Settle(int ms = 300000)
    {
        const bool settled = WaitFor(
            [this] {
                for (int i = 0; i < Tabs()->count(); ++i)
                    if (!Tabs()->GetDocView(i))
                        return false;
                KWB::MainDocumentDispatcher* dispatcher = m_controller->GetDocumentDispatcher();
                for (KWB::DocumentFactory* factory : dispatcher->GetDocumentFactories())
                    if (!factory->InProcessOfResolvingPass())
                        return false;
                return true;
            },
            ms);
        if (!settled)
            ADD_FAILURE() << "still opening after " << ms << " ms: " << OpeningState();
        return settled;
    }
    // What the tabs, the factories and the shown windows hold, for a report.
    std::string OpeningState() const
    {
        QStringList parts;
        for (int i = 0; i < Tabs()->count(); ++i)
            parts << QStringLiteral("tab %1 %2 (%3)")
                         .arg(i)
                         .arg(Tabs()->tabText(i), Tabs()->GetDocView(i) ? QStringLiteral("view")
                                                                        : QString::fromLatin1(Tabs()->widget(i)
                                                                                                  ->metaObject()
                                                                                                  ->className()));
        for (KWB::DocumentFactory* factory : m_controller->GetDocumentDispatcher()->GetDocumentFactories())
            parts << QStringLiteral("factory %1 password %2 error %3")
                         .arg(factory->GetFilePath())
                         .arg(factory->InProcessOfResolvingPass())
                         .arg(factory->HasKWBException() || factory->HasDODException() ||
                              factory->HasVUDException() || factory->HasTDLException());
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget != Window())
                parts << QStringLiteral("window %1 \"%2\"")
                             .arg(QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle());
        return parts.join(QStringLiteral("; ")).toStdString();
    }

    std::unique_ptr<KWB::KitTest::ScopedScale> m_scale;
    std::unique_ptr<KWB::MainController> m_controller;
};

} // namespace KWBTest
} // namespace Corvanta
