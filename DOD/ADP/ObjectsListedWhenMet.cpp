#include "DOD/ADP/ObjectsListedWhenMet.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

thread_local bool t_open = false;

} // namespace

ObjectsListedWhenMet::ObjectsListedWhenMet() : m_outer(t_open)
{
    t_open = true;
}

ObjectsListedWhenMet::~ObjectsListedWhenMet()
{
    t_open = m_outer;
}

bool ObjectsListedWhenMet::Open()
{
    return t_open;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
