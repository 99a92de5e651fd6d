#include "KWB/UndoStack.h"

namespace Corvanta {
namespace KWB {

UndoStack::UndoStack(QObject* parent, int limit) : QObject(parent), m_limit(limit) {}

UndoStack::~UndoStack() = default;

void UndoStack::SetClean()
{
    const bool changed = !m_clean;
    m_clean = true;
    if (changed)
        emit CleanChanged(true);
}

void UndoStack::UpdateStackState()
{
    emit CanUndoChanged(CanUndo());
    emit CanRedoChanged(CanRedo());
    emit CleanChanged(m_clean);
}

void UndoStack::Undo() {}

void UndoStack::Redo() {}

} // namespace KWB
} // namespace Corvanta
