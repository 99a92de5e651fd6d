#pragma once
// What the line and polyline models share over their library objects (which
// have no common base): the border's dash pattern, the interior colour of
// the closed line endings and the pair of line endings, with the model
// setter rules of KWB/Annotations/Model/Annotation.h. GUI thread only.

#include "KWB/Annotations/Model/AnnotationUtils.h"
#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Wrappers/EngineCall.h"

#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/Types.h"

#include <QColor>
#include <QPointF>
#include <QVector>

#include <cmath>
#include <type_traits>
#include <vector>

namespace Corvanta {
namespace KWB {
namespace OpenShapeModel {

// Equal within 1e-12 in x and in y; a NaN difference is a change.
inline bool SamePoint(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}

inline bool SamePoints(const QVector<QPointF>& a, const QVector<QPointF>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!SamePoint(a[i], b[i]))
            return false;
    return true;
}

// The coordinates a PDF file can hold.
inline void CheckFinite(const QVector<QPointF>& points)
{
    for (const QPointF& point : points)
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
}

// Runs a write under the lock; false after a failure, which is logged.
template <typename Write> bool Written(Lockable* document, const Wrappers::CallSite& site, Write&& write)
{
    return Wrappers::Guarded(document, site, nullptr, false, [&] {
        write();
        return true;
    });
}

// The model setter rule: an equal value is only announced, and only when
// `force` is set; another one is written and announced once written.
template <typename Write, typename Announce>
void SetIfChanged(bool equal, bool force, Lockable* document, const Wrappers::CallSite& site, Write&& write,
                  Announce&& announce)
{
    if (equal) {
        if (force)
            announce();
        return;
    }
    if (Written(document, site, write))
        announce();
}

// A border width a file can hold, written through `dal`.
template <typename Dal> void WriteLineWidth(Dal& dal, double width)
{
    if (!std::isfinite(width))
        throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
    dal.SetLineWidth(width);
}

// The stored dash array for a dashed border, the solid {1, 0} for every
// other style; empty without /BS (logged). The phase always reads 0.
template <typename Dal> DashPattern ReadDashPattern(Lockable* document, const Wrappers::CallSite& site, Dal&& dal)
{
    return Wrappers::Guarded(document, site, nullptr, DashPattern(), [&] {
        const DOD::DAL::LineDashPattern stored = dal().GetLineDashPattern();
        DashPattern pattern;
        if (dal().GetBorderStyle() == DOD::ADP::Dictionary_BorderStyle::S_DASHED) {
            pattern.dashes = QVector<double>(stored.dashArray.begin(), stored.dashArray.end());
            pattern.phase = stored.phase;
        } else {
            pattern.dashes = {1.0, 0.0};
        }
        return pattern;
    });
}

// Writes the style (solid for exactly {1, 0}, else dashed) and the dash
// array with phase 0 in one locked step, after the array is known to be one
// a file can hold; a refused pattern changes neither. True when written.
template <typename Dal>
bool WriteDashPattern(Lockable* document, const Wrappers::CallSite& site, const DashPattern& pattern, Dal&& dal)
{
    return Written(document, site, [&] {
        DOD::DAL::LineDashPattern stored;
        for (const double dash : pattern.dashes) {
            if (!std::isfinite(dash) || dash < 0.0)
                throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
            stored.dashArray.push_back(dash);
        }
        const bool solid = pattern.dashes.size() == 2 && pattern.dashes[0] == 1.0 && pattern.dashes[1] == 0.0;
        dal().SetBorderStyle(solid ? DOD::ADP::Dictionary_BorderStyle::S_SOLID
                                   : DOD::ADP::Dictionary_BorderStyle::S_DASHED);
        dal().SetLineDashPattern(stored);
    });
}

// Three components as an opaque colour; none, another count or a failure
// (logged) as Qt::transparent. `readable` tells a failure apart.
template <typename Dal>
QColor ReadInteriorColor(Lockable* document, const Wrappers::CallSite& site, Dal&& dal, bool* readable = nullptr)
{
    if (readable)
        *readable = true;
    Error error;
    const QColor color = Wrappers::Guarded(document, site, &error, QColor(Qt::transparent), [&] {
        const std::vector<double> rgb = dal().GetInteriorColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB);
        return rgb.size() == 3 ? QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0) : QColor(Qt::transparent);
    });
    if (readable && !error.IsEmpty())
        *readable = false;
    return color;
}

// Qt::transparent removes /IC; the alpha of any other colour is dropped.
template <typename Dal>
bool WriteInteriorColor(Lockable* document, const Wrappers::CallSite& site, const QColor& color, Dal&& dal)
{
    std::vector<double> components;
    if (color != QColor(Qt::transparent))
        components = {color.redF(), color.greenF(), color.blueF()};
    return Written(document, site,
                   [&] { dal().SetInteriorColor(DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, components); });
}

// An interior colour compared with the stored one (an unreadable one is
// always different), written and announced by the setter rule.
template <typename Dal, typename Announce>
void SetInteriorColorIfChanged(Lockable* document, const Wrappers::CallSite& site, const QColor& color, bool force,
                               Dal&& dal, Announce&& announce)
{
    bool readable = true;
    const QColor current = ReadInteriorColor(document, site, dal, &readable);
    if (readable && current == color) {
        if (force)
            announce();
        return;
    }
    if (WriteInteriorColor(document, site, color, dal))
        announce();
}

// A dash pattern compared with the stored one, written and announced by the
// setter rule.
template <typename Dal, typename Announce>
void SetDashPatternIfChanged(Lockable* document, const Wrappers::CallSite& site, const DashPattern& pattern,
                             bool force, Dal&& dal, Announce&& announce)
{
    if (ReadDashPattern(document, site, dal) == pattern) {
        if (force)
            announce();
        return;
    }
    if (WriteDashPattern(document, site, pattern, dal))
        announce();
}

// Both None after a failure (logged).
template <typename Dal>
void ReadLineEnding(Lockable* document, const Wrappers::CallSite& site, Dal&& dal,
                    Annotations::LINE_ENDING_STYLE& first, Annotations::LINE_ENDING_STYLE& second)
{
    first = Annotations::None;
    second = Annotations::None;
    Wrappers::GuardedVoid(document, site, nullptr, [&] {
        typename std::decay_t<decltype(dal())>::LineEndingStyle start, end;
        dal().GetLineEnding(start, end);
        first = Annotations::LINE_ENDING_STYLE(start);
        second = Annotations::LINE_ENDING_STYLE(end);
    });
}

} // namespace OpenShapeModel
} // namespace KWB
} // namespace Corvanta
