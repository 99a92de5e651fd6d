/*
 * Keeps a chain of abort checks for each thread: opening a scope puts it in front, closing it puts
 * the previous one back, so scopes must close in reverse order of opening.
 */
#include "DOD/COS/Filter/AbortCheck.h"

#include <utility>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

namespace {

thread_local const AbortCheckScope* t_innermost = nullptr;

} // namespace

AbortCheckScope::AbortCheckScope(std::function<bool()> check) : m_check(std::move(check)), m_outer(t_innermost)
{
    t_innermost = this;
}

AbortCheckScope::~AbortCheckScope()
{
    t_innermost = m_outer;
}

bool AbortRequested()
{
    const AbortCheckScope* scope = t_innermost;
    return scope && scope->m_check && scope->m_check();
}

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
