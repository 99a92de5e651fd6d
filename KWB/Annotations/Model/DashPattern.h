#pragma once
// A border's dash pattern: alternating dash and gap lengths, beginning with
// a dash, and the phase at which the line begins. {1, 0} is the program's
// solid line.

#include <QMetaType>
#include <QVector>

namespace Corvanta {
namespace KWB {

struct DashPattern {
    QVector<double> dashes;
    double phase = 0.0;
};

// Same number of dashes, equal one by one and equal phases (exact; a NaN
// never equals).
inline bool operator==(const DashPattern& a, const DashPattern& b)
{
    return a.dashes == b.dashes && a.phase == b.phase;
}
inline bool operator!=(const DashPattern& a, const DashPattern& b)
{
    return !(a == b);
}

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::DashPattern)
