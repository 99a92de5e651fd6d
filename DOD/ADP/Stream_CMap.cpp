#include "DOD/ADP/Stream_CMap.h"

#include "DOD/ADP/Values.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Stream_CMap, StreamBase)

void Stream_CMap::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    // Present, though a value its class refuses is only kept as read.
    if (!object->dictionary.Get("CIDSystemInfo"))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (const COS::ConstObjectPtr value = object->dictionary.Get("WMode")) {
        std::int32_t mode = 0;
        const bool read =
            GetInteger(document, value, mode, false) && (mode == WMODE_HORIZONTAL || mode == WMODE_VERTICAL);
        if (read)
            wMode = static_cast<WritingMode>(mode);
        m_wMode.Note(value, read, wMode);
        taken.Add("WMode");
    }
}

void Stream_CMap::OnSave(COS::Object& out) const
{
    out.dictionary.Set("WMode",
                       m_wMode.Form(wMode, m_wMode.Present() || wMode != WMODE_HORIZONTAL,
                                    [](WritingMode mode) { return MakeInteger(static_cast<std::int32_t>(mode)); }));
    // The base CMap comes after the writing mode.
    if (const COS::ObjectPtr base = out.dictionary.Get("UseCMap")) {
        out.dictionary.Erase("UseCMap");
        out.dictionary.Set("UseCMap", base);
    }
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
