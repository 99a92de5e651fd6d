#pragma once
// What the link and the screen share: the highlight modes, the border
// styles, the solid dash pattern, and the border operations both models run
// over their own library class (style, dash pattern, width), so that the two
// follow one set of steps.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Wrappers/EngineCall.h"

#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/Types.h"

#include <QMetaType>

#include <cmath>
#include <vector>

namespace Corvanta {
namespace KWB {

// /H of a link, the library's numbers.
enum LINK_HIGHLIGHT_MODE : qint32 {
    LINK_HIGHLIGHT_NONE = 0,
    LINK_HIGHLIGHT_INVERT = 1,
    LINK_HIGHLIGHT_OUTLINE = 2,
    LINK_HIGHLIGHT_PUSH = 3,
};

// /BS /S, the library's numbers.
enum BORDER_LINE_STYLE : qint32 {
    BORDER_LINE_SOLID = 0,
    BORDER_LINE_DASHED = 1,
    BORDER_LINE_BEVELED = 2,
    BORDER_LINE_INSET = 3,
    BORDER_LINE_UNDERLINE = 4,
};

// The dash lengths 1 and 0, phase 0.
inline DashPattern SolidDashPattern()
{
    DashPattern pattern;
    pattern.dashes = {1.0, 0.0};
    return pattern;
}

// Exactly the two lengths 1 and 0, whatever the phase.
inline bool IsSolidDashPattern(const DashPattern& pattern)
{
    return pattern.dashes.size() == 2 && pattern.dashes[0] == 1.0 && pattern.dashes[1] == 0.0;
}

// Differ in count, in any length (a NaN always differs) or in the phase.
inline bool DashPatternsDiffer(const DashPattern& a, const DashPattern& b)
{
    if (a.dashes.size() != b.dashes.size() || !(a.phase == b.phase))
        return true;
    for (int i = 0; i < a.dashes.size(); ++i)
        if (!(a.dashes[i] == b.dashes[i]))
            return true;
    return false;
}

// Lengths a border can be dashed with: finite, not negative, and not all 0.
inline bool IsWritableDashArray(const QVector<double>& dashes)
{
    bool any = false;
    for (double d : dashes) {
        if (!std::isfinite(d) || d < 0)
            return false;
        any = any || d > 0;
    }
    return any;
}

namespace BorderModel {

// The /BS style as the page items know it: a style beyond the five known
// reads as solid.
inline BORDER_LINE_STYLE ItemStyle(DOD::ADP::Dictionary_BorderStyle::S style)
{
    const unsigned value = unsigned(style);
    return value <= 4 ? BORDER_LINE_STYLE(value) : BORDER_LINE_SOLID;
}

// How the link's and the screen's border setters write: nothing when
// `value` equals `current` (the listeners are told only when
// `emitIfUnchanged`); otherwise `write` runs guarded and, once it has
// succeeded, `announce` tells the listeners.
template <typename Value, typename Write, typename Announce>
void WriteIfChanged(Lockable* lock, const Wrappers::CallSite& site, const Value& current, const Value& value,
                    bool emitIfUnchanged, Write write, Announce announce)
{
    if (value == current) {
        if (emitIfUnchanged)
            announce(value);
        return;
    }
    const bool written = Wrappers::Guarded(lock, site, nullptr, false, [&] {
        write();
        return true;
    });
    if (written)
        announce(value);
}

// The pattern of a border: its /D lengths (phase 0) when the style is
// dashed, else the solid pattern. A failure gives no lengths, phase 0.
template <typename Dod> DashPattern ReadDashPattern(Lockable* lock, const Wrappers::CallSite& site, Dod& dod)
{
    DashPattern empty;
    return Wrappers::Guarded(lock, site, nullptr, empty, [&] {
        const DOD::DAL::LineDashPattern read = dod.GetLineDashPattern();
        if (dod.GetBorderStyle() != DOD::ADP::Dictionary_BorderStyle::S_DASHED)
            return SolidDashPattern();
        DashPattern pattern;
        pattern.dashes = QVector<double>(read.dashArray.begin(), read.dashArray.end());
        pattern.phase = read.phase;
        return pattern;
    });
}

// Writes the style the pattern implies (solid for the solid pattern, else
// dashed) and its lengths with phase 0, in one locked step, only after both
// are known to be valid (a pattern with another phase is written with phase
// 0, so it never reads back equal and is written again next time). True
// when written.
template <typename Dod>
bool WriteDashPattern(Lockable* lock, const Wrappers::CallSite& site, Dod& dod, const DashPattern& pattern)
{
    const bool solid = IsSolidDashPattern(pattern);
    if (!solid && !IsWritableDashArray(pattern.dashes)) {
        KWB_LOG << Message("A dash pattern without dashes is not written.");
        return false;
    }
    return Wrappers::Guarded(lock, site, nullptr, false, [&] {
        DOD::DAL::LineDashPattern dashes;
        dashes.dashArray.assign(pattern.dashes.begin(), pattern.dashes.end());
        dashes.phase = 0;
        const auto style =
            solid ? DOD::ADP::Dictionary_BorderStyle::S_SOLID : DOD::ADP::Dictionary_BorderStyle::S_DASHED;
        dod.SetBorderStyle(style);
        dod.SetLineDashPattern(dashes);
        return true;
    });
}

} // namespace BorderModel

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::LINK_HIGHLIGHT_MODE)
Q_DECLARE_METATYPE(Corvanta::KWB::BORDER_LINE_STYLE)
