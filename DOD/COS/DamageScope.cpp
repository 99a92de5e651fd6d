#include "DOD/COS/DamageScope.h"

#include <utility>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

thread_local const DamageScope* t_innermost = nullptr;

} // namespace

DamageScope::DamageScope(Listener listener) : m_listener(std::move(listener)), m_outer(t_innermost)
{
    t_innermost = this;
}

DamageScope::~DamageScope()
{
    t_innermost = m_outer;
}

void TellDamage(const Document::Damage& damage)
{
    const DamageScope* scope = t_innermost;
    if (scope && scope->m_listener)
        scope->m_listener(damage);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
