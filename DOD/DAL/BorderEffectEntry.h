#pragma once
// The border effect /BE of the annotations that have one in their
// interface (free text, polygons and polylines): its style /S and its
// intensity /I.

#include "DOD/ADP/Dictionary_BorderEffect.h"
#include "DOD/DAL/Annotation.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

// /S trimmed of white space: S no effect, C cloudy; no effect without /BE
// or /S; ERR_PDF_OBJECT_DAMAGED for another name.
BorderEffect ReadBorderEffect(const ADP::Dictionary_BorderEffectPtr& be);
// /I; 0 without /BE or /I.
double ReadBorderEffectIntensity(const ADP::Dictionary_BorderEffectPtr& be);

// Refuse an effect other than no effect and cloudy (ERR_WRONG_PARAM)
// before anything changes, then store it in `be` (made when absent) of the
// annotation and stamp /M. /I is left.
void WriteBorderEffect(Annotation& annotation, ADP::Dictionary_BorderEffectPtr& be, BorderEffect effect);
// Stores the intensity as a real (no check), making /BE when absent, and
// stamps /M. /S is left.
void WriteBorderEffectIntensity(Annotation& annotation, ADP::Dictionary_BorderEffectPtr& be, double intensity);

// The /BE accessors of the kinds whose own part of the annotation
// dictionary holds a border effect: /S (no effect when absent;
// ERR_PDF_OBJECT_DAMAGED for a name other than S and C) and /I (0 when
// absent); the effect setter checks its value before anything changes.
// `Kind` (FreeText, PolygonAndPolyLine) derives from its annotation class
// and from this, befriends it, and gives its /BE entry to read
// (BorderEffectToRead) and to write (BorderEffectToWrite).
template <typename Kind> class BorderEffectAccessors {
public:
    BorderEffect GetBorderEffect() const
    {
        const Kind& k = static_cast<const Kind&>(*this);
        return k.Locked(CORVANTA_HERE, [&] { return ReadBorderEffect(k.BorderEffectToRead()); });
    }
    void SetBorderEffect(BorderEffect effect)
    {
        Kind& k = static_cast<Kind&>(*this);
        k.Locked(CORVANTA_HERE, [&] { WriteBorderEffect(k, k.BorderEffectToWrite(), effect); });
    }
    double GetBorderEffectIntensity() const
    {
        const Kind& k = static_cast<const Kind&>(*this);
        return k.Locked(CORVANTA_HERE, [&] { return ReadBorderEffectIntensity(k.BorderEffectToRead()); });
    }
    void SetBorderEffectIntensity(double intensity)
    {
        Kind& k = static_cast<Kind&>(*this);
        k.Locked(CORVANTA_HERE, [&] { WriteBorderEffectIntensity(k, k.BorderEffectToWrite(), intensity); });
    }
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
