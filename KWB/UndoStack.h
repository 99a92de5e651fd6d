#pragma once
// The undo stack of one PDF document view.
//
// First form: it holds no commands yet (edits are not pushed), so it can
// neither undo nor redo and is clean until SetClean is asked otherwise; it
// declares the signals the commands and the tabs bind to. The view's undo
// issue fills it in place. GUI thread only.

#include <QObject>

namespace Corvanta {
namespace KWB {

class UndoStack : public QObject {
    Q_OBJECT

public:
    explicit UndoStack(QObject* parent = nullptr, int limit = 10);
    ~UndoStack() override;

    bool CanUndo() const { return false; }
    bool CanRedo() const { return false; }
    bool IsClean() const { return m_clean; }
    int GetLimit() const { return m_limit; }
    void SetClean();
    // Announces the current states again.
    void UpdateStackState();

public slots:
    void Undo();
    void Redo();

signals:
    void CanUndoChanged(bool canUndo);
    void CanRedoChanged(bool canRedo);
    void CleanChanged(bool clean);

private:
    int m_limit;
    bool m_clean = true;
};

} // namespace KWB
} // namespace Corvanta
