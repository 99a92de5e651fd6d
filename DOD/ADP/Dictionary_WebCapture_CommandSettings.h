#pragma once
// The settings of a web-capture command. Its entries ("G", "C") are kept as
// read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_WebCapture_CommandSettings(F)

class Dictionary_WebCapture_CommandSettings : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_WebCapture_CommandSettings, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_WebCapture_CommandSettings)
};

using Dictionary_WebCapture_CommandSettingsPtr = Dictionary_WebCapture_CommandSettings::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
