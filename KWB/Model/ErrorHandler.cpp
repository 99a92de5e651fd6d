/*
 * Empties the handler's stored error, even through const references, since it is mutable.
 */
#include "KWB/Model/ErrorHandler.h"

namespace Corvanta {
namespace KWB {

ErrorHandler::ErrorHandler() : QObject(nullptr) {}

void ErrorHandler::ResetLastError() const
{
    m_lastError.Clear();
}

} // namespace KWB
} // namespace Corvanta
