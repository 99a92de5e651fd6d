#pragma once
// The transformation of the selected page-content token, sent with
// TokenSelectionChanged: valid only when exactly one token is selected
// (otherwise every number is zero). Page coordinates, angles in radians.

#include <QMetaType>

namespace Corvanta {
namespace KWB {

struct TokenTransformationData {
    double translateX = 0;
    double translateY = 0;
    double rotation = 0; // radians
    double scaleX = 0;
    double scaleY = 0;
    double skewX = 0;
    double skewY = 0;
    bool isValid = false;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::TokenTransformationData)
