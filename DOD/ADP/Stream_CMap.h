#pragma once
// An embedded CMap stream (the /Encoding of a Type 0 font given as a
// stream): the CMap program as the stream's data, which the font layer
// parses, with the keys of its dictionary.
//
// /Type /CMap, /CMapName and /CIDSystemInfo are required. /WMode is 0
// (horizontal) or 1 (vertical); any other value leaves the writing mode
// horizontal and is written back as read. /WMode is written when the CMap
// is vertical or had the key. /UseCMap names a predefined CMap
// (`useCMapName`) or gives another embedded CMap (`useCMapStream`); it is
// classified without decoding the stream and never followed here, so a chain
// that leads back to a CMap loads and saves.

#include "DOD/ADP/Dictionary_CID_SystemInfo.h"
#include "DOD/ADP/Kit/KeptValue.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/StreamBase.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Stream_CMap;

#define CORVANTA_FIELDS_Stream_CMap(F)                                                                                 \
    F(Std::String, cmapName, "CMapName", Kit::NameValue("", Kit::Strict | Kit::Required | Kit::Always))                \
    F(Dictionary_CID_SystemInfoPtr, cidSystemInfo, "CIDSystemInfo", Kit::Ref())                                        \
    F(NamePtr, useCMapName, "UseCMap", Kit::Ref(Kit::Check))                                                           \
    F(Memory::SwapablePtr<Stream_CMap>, useCMapStream, "UseCMap", Kit::Ref(Kit::Check))

class Stream_CMap : public StreamBase {
public:
    enum WritingMode : std::int32_t { WMODE_HORIZONTAL = 0, WMODE_VERTICAL = 1 };

    CORVANTA_TYPED_CLASS(Stream_CMap, StreamBase, CORVANTA_FIELDS_Stream_CMap, Kit::RequiredTypeName("CMap"))

    WritingMode wMode = WMODE_HORIZONTAL;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    Kit::KeptValue<WritingMode> m_wMode;
};

using Stream_CMapPtr = Stream_CMap::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
