#pragma once
// What the main view tests share: a recorder of the undo stack's signals,
// a small command that changes the document's title through the library,
// a copy of a Ghostscript document to edit, and the answering of the
// program's modal message boxes.

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/UndoCommand.h"
#include "KWB/UndoStack.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace Corvanta {
namespace KWBTest {

// "Clean(1)", "Undo(0)", "Redo(1)" for CleanChanged(true),
// CanUndoChanged(false), CanRedoChanged(true), in the order emitted.
class StackRecorder {
public:
    explicit StackRecorder(KWB::UndoStack& stack)
    {
        QObject::connect(&stack, &KWB::UndoStack::CleanChanged, [this](bool b) { Add("Clean", b); });
        QObject::connect(&stack, &KWB::UndoStack::CanUndoChanged, [this](bool b) { Add("Undo", b); });
        QObject::connect(&stack, &KWB::UndoStack::CanRedoChanged, [this](bool b) { Add("Redo", b); });
    }
    // The signals since the last call, space separated.
    QString Take()
    {
        const QString text = m_signals.join(QLatin1Char(' '));
        m_signals.clear();
        return text;
    }

private:
    void Add(const char* name, bool value)
    {
        m_signals << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(value ? 1 : 0);
    }
    QStringList m_signals;
};

// Sets the document's title on its first run; counts its refreshes and
// tells when it is deleted. `fail` makes the first run throw after the
// title was set.
class TitleCommand : public KWB::UndoCommand {
public:
    TitleCommand(KWB::PdfDocument* doc, QString title, KWB::MainDocView* view = nullptr,
                 std::function<void()> fail = nullptr, bool* deleted = nullptr)
        : KWB::UndoCommand(doc, nullptr, view), m_title(std::move(title)), m_fail(std::move(fail)),
          m_deleted(deleted)
    {
    }
    ~TitleCommand() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    int undos = 0, redos = 0, firsts = 0;

protected:
    void FirstTimeRedoAction() override
    {
        ++firsts;
        GetDocument()->SetTitle(m_title);
        if (m_fail)
            m_fail();
    }
    void UndoAction() override { ++undos; }
    void RedoAction() override { ++redos; }

private:
    QString m_title;
    std::function<void()> m_fail;
    bool* m_deleted;
};

// A PDF document whose next snapshot can be made to fail.
class SnapshotDoc : public KWB::PdfDocument {
public:
    explicit SnapshotDoc(const QString& path) : KWB::PdfDocument(path, QString(), QString(), nullptr) {}
    void TakeSnapshot() override
    {
        if (failSnapshot)
            throw KWB::Error(KWB::ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__);
        KWB::PdfDocument::TakeSnapshot();
    }
    // Called before the library's undo or redo step; a throw fails it with
    // the document unchanged.
    void Undo(bool keepRedo) override
    {
        if (failUndo)
            failUndo();
        KWB::PdfDocument::Undo(keepRedo);
    }
    void Redo() override
    {
        if (failRedo)
            failRedo();
        KWB::PdfDocument::Redo();
    }
    bool failSnapshot = false;
    std::function<void()> failUndo, failRedo;
};

// Closes every modal box that opens while it lives and keeps the texts of
// their labels.
class MessageCloser {
public:
    MessageCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible() && dialog->isModal())
                        modal = dialog;
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            ++count;
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text().simplified();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(0);
            else
                modal->close();
        });
        m_timer.start();
    }
    QStringList texts;
    int count = 0;

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// A private copy of the several-page Ghostscript document; empty without
// Ghostscript.
inline QString EditableCopy(QTemporaryDir& dir, int pages, const QString& name = QStringLiteral("doc.pdf"))
{
    const QString fixture = SeveralPagesPdf(pages);
    if (fixture.isEmpty())
        return QString();
    const QString copy = dir.filePath(name);
    QFile::remove(copy);
    return QFile::copy(fixture, copy) ? copy : QString();
}

} // namespace KWBTest
} // namespace Corvanta
