#pragma once
// The error records as Qt meta-types.

namespace Corvanta {
namespace KWB {

// Registers the five error records as meta-types, once per process, under
// both their short names ("KWBError", "DODError", ...) and the names the
// signals that carry them across threads are declared with ("KWB::Error",
// "DOD::Error", ...): a queued signal finds its argument type by the latter.
// Any thread.
void RegisterErrorMetaTypes();

} // namespace KWB
} // namespace Corvanta
