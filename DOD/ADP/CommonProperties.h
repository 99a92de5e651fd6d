#pragma once
// The base every typed class derives from: it holds the class's swapping
// priority.
//
// Every typed class has a default constructor (a new object in memory), a
// reading constructor T(Document&, const COS::ConstObjectPtr&) that checks
// the raw kind and throws on a wrong one (it never follows a reference), a
// static Create(Document&, const COS::ConstObjectPtr&, bool check) that
// gives a typed reference (empty for a missing or unsuitable object, never
// an error), and SaveSerialize.

#include "DOD/ADP/Forward.h"
#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/COS/ObjectPtr.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

class CommonProperties : public Memory::Swapable {
public:
    explicit CommonProperties(SwappingPriority priority) : m_priority(priority) {}
    // ERR_WRONG_PARAM for a null raw object.
    CommonProperties(SwappingPriority priority, Document& document, const COS::ConstObjectPtr& object);
    ~CommonProperties() override = default;

    SwappingPriority GetSwappingPriority() const override { return m_priority; }

private:
    SwappingPriority m_priority;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
