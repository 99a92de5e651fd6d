#pragma once
// The event that cancels one page render: once signalled (from any thread)
// it stays signalled, and the engine's renderer, which polls it every few
// content operators, stops with its abort error.

#include <memory>

namespace Corvanta {
namespace KWB {

class IAbortEvent {
public:
    using Ptr = std::shared_ptr<IAbortEvent>;

    virtual ~IAbortEvent() = default;
    virtual void Signal() = 0;
};

} // namespace KWB
} // namespace Corvanta
