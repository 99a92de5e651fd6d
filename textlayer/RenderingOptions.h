#pragma once
// Argument types of a text page render.

#include "textlayer/Types.h"

#include <memory>
#include <mutex>

namespace Corvanta {
namespace TDL {

struct RenderingOptions {
    // Glyph curves are flattened at this factor times the device pixels per point.
    double m_CurveApproximationFactor = 2.0;

    RenderingOptions() = default;
    explicit RenderingOptions(double curveApproximationFactor) : m_CurveApproximationFactor(curveApproximationFactor) {}
};

// How the clip rectangle is fitted to whole pixels; other values act as None.
enum BoxAdjustment : int32 {
    BoxAdjustmentNone = 0,
    BoxAdjustmentInward = 1,  // smaller edges rounded up, larger edges rounded down
    BoxAdjustmentOutward = 2, // smaller edges rounded down, larger edges rounded up
    BoxAdjustmentNearest = 3, // every edge to the nearest whole number, halves away from zero
};

// A request to stop a render, set by the caller under its mutex. Text page
// renders are short and always run to completion, so they do not read it.
class Event {
public:
    using Ptr = std::shared_ptr<Event>;

    void Set()
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Flag = true;
    }
    void Reset()
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Flag = false;
    }
    bool IsSet() const
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return m_Flag;
    }

private:
    mutable std::mutex m_Mutex;
    bool m_Flag = false;
};

} // namespace TDL
} // namespace Corvanta
