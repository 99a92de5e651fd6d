#pragma once
// Starts the raw-object layer once for a benchmark program (no temporary
// folder of its own, the default scratch buffer); a failure ends the run.

#include "DOD/COS/ObjectLayer.h"

#include <cstdlib>

namespace CorvantaBench {

inline void StartLayer()
{
    static const bool started = !Corvanta::DOD::COS::Initialize(Corvanta::DOD::Util::U8String(), 0).Failed();
    if (!started)
        std::abort();
}

} // namespace CorvantaBench
