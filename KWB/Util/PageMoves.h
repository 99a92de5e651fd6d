#pragma once
// The list moves that carry a list of per-page entries (page items, form
// controllers) through a move of the pages first..last (counted from 1) to
// target, as the document's page-move notification gives it: `forward` when
// the pages go to a later place, `redo` for the move itself and not its
// undo. Each step is (from, to), positions counted from 0, to be applied in
// order with a list move; a caller skips a step outside its list.
#include <QPair>
#include <QVector>
#include <QtGlobal>

namespace Corvanta {
namespace KWB {

inline QVector<QPair<int, int>> PageMoveSteps(quint32 first, quint32 last, quint32 target, bool forward, bool redo)
{
    QVector<QPair<int, int>> steps;
    const int n = first >= 1 && last >= first && target >= 1 ? int(last - first + 1) : 0;
    for (int k = 0; k < n; ++k) {
        if (forward && redo)
            steps.append({int(first) - 1, int(target) - 1});
        else if (forward)
            steps.append({int(target) - 1, int(first) - 1});
        else if (redo)
            steps.append({int(first) - 1 + k, int(target) - 1 + k});
        else
            // Back from target..target+n-1 to first..last: each step takes
            // the block's first page to the range's end.
            steps.append({int(target) - 1, int(last) - 1});
    }
    return steps;
}

} // namespace KWB
} // namespace Corvanta
