#pragma once
// Lets a caller hear of what tolerant reads work around while it works: a
// caller (the conversion of a page, say) opens a scope with its listener,
// and each damage a document notes on this thread (as Document::GetDamages
// keeps it) is told to the innermost scope, once, when it is first noted.
// What was noted before the scope opened is not told again.
//
// Scopes belong to the thread that opens them and nest: the innermost one
// hears. Without a scope nobody is told.

#include "DOD/COS/Document.h"

#include <functional>

namespace Corvanta {
namespace DOD {
namespace COS {

class DamageScope {
public:
    using Listener = std::function<void(const Document::Damage&)>;
    // `listener` must not throw.
    explicit DamageScope(Listener listener);
    ~DamageScope();
    DamageScope(const DamageScope&) = delete;
    DamageScope& operator=(const DamageScope&) = delete;

private:
    Listener m_listener;
    const DamageScope* m_outer;
    friend void TellDamage(const Document::Damage& damage);
};

// Tells the innermost scope of this thread; nothing without one.
void TellDamage(const Document::Damage& damage);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
