#pragma once
// Runs a widget test at one user-interface scale factor and puts the
// module's factor back afterwards (this process has device pixel ratio 1).

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {
namespace KitTest {

class ScopedScale {
public:
    explicit ScopedScale(double factor) : m_saved(GetUIScaleFactor()) { Set(factor); }
    ~ScopedScale()
    {
        SetUIScaleFactor(m_saved);
        InitScaleValues();
    }
    ScopedScale(const ScopedScale&) = delete;
    ScopedScale& operator=(const ScopedScale&) = delete;

    static void Set(double factor)
    {
        SetUIScaleFactor(factor);
        InitScaleValues();
    }

private:
    double m_saved;
};

} // namespace KitTest
} // namespace KWB
} // namespace Corvanta
