#pragma once
// The object an operation on a settings set reports its failure through: the
// operation empties the last error first, and on failure stores its error
// there and emits ErrorThrown once. Owners connect the signal to show the
// error; some emit it themselves for errors of their own.

#include "KWB/Model/Error.h"

#include <QObject>

namespace Corvanta {
namespace KWB {

class ErrorHandler : public QObject {
    Q_OBJECT

public:
    // No parent; the last error is empty.
    ErrorHandler();

    // Empties the last error; emits nothing.
    void ResetLastError() const;

    // The last error reported through this handler.
    mutable KWB::Error m_lastError;

signals:
    void ErrorThrown(const KWB::Error& error);
};

} // namespace KWB
} // namespace Corvanta
