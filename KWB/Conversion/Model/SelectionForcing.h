#pragma once
// How the conversion treats a selection: as the document's text, or as an
// image to be recognised. The selection stores the value; the menu bar's
// signal mapper carries it to the current view's selection controller.

#include <QMetaType>

namespace Corvanta {
namespace KWB {

enum SelectionForcing {
    SelectionForcingNone = 0,
    SelectionForcingText = 1,
    SelectionForcingOCR = 2,
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::SelectionForcing)
