#pragma once
// The CMaps of one document's fonts, made once and shared: a CMap is keyed
// by the name of its predefined CMap, by the identity of the stream it was
// read from (two references to one stream object are one key, two streams
// of equal content two keys), or, for the CID-to-Unicode kind, by registry
// and ordering. A CMap is recorded only once it has loaded, so a failed
// request changes nothing and is tried again next time; nothing is ever
// removed. No lock of its own: the document's fonts use it under the
// document's lock.

#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/DAL/Helpers/CMap.h"

#include <functional>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

class CMaps {
public:
    // A CMap stream of the document (a /ToUnicode stream, an embedded
    // encoding CMap), reached through any typed stream class.
    using StreamRef = ADP::Memory::SwapablePtr<ADP::StreamBase>;

    CMaps() = default;
    CMaps(const CMaps&) = delete;
    CMaps& operator=(const CMaps&) = delete;
    ~CMaps();

    // ERR_WRONG_PARAM for an empty reference or name; the load's errors
    // pass through.
    ToUnicodeCMap::Ptr CreateToUnicodeCMap(const StreamRef& stream);
    ToUnicodeCMap::Ptr CreateToUnicodeCMap(const Std::String& name);
    // registry-ordering-UCS2 ("Adobe" and "Identity" give the built-in
    // Adobe-Identity-UCS2).
    CIDToUnicodeCMap::Ptr CreateCIDToUnicodeCMap(const Std::String& registry, const Std::String& ordering);
    EncodingCMap::Ptr CreateEncodingCMap(const Std::String& name);
    EncodingCMap::Ptr CreateEncodingCMap(const StreamRef& stream);

    // What a CMap stream's /UseCMap names: nothing, a predefined CMap (name)
    // or another stream.
    struct UseCMap {
        Std::String name;
        StreamRef stream;
    };
    // Reads the /UseCMap of a stream.
    using UseCMapOf = std::function<UseCMap(const StreamRef&)>;
    // Streams deeper in a /UseCMap chain than this are damage.
    static constexpr std::size_t kMaxUseCMapDepth = 16;

    // The CMap of `stream`, with the CMaps of its /UseCMap chain set as base
    // CMaps one below the other (for /ToUnicode streams only streams count).
    // A chain that comes back to a stream in it, or runs deeper than
    // kMaxUseCMapDepth, is damage: ERR_PDF_RESOURCE_DAMAGED, found before
    // any base is set, so that no CMap ever becomes its own base.
    ToUnicodeCMap::Ptr CreateToUnicodeCMapChain(const StreamRef& stream, const UseCMapOf& useCMap);
    EncodingCMap::Ptr CreateEncodingCMapChain(const StreamRef& stream, const UseCMapOf& useCMap);

    // The CID-to-Unicode CMap of a composite font's character collection:
    // the first that exists of its CIDSystemInfo's registry and ordering,
    // the collection of its descriptor's language ("ja", "ko-KP", "ko-KR",
    // "zh-CN"), and the collection of its encoding CMap. Empty when none
    // exists; a candidate that exists but cannot be read fails.
    // ERR_WRONG_PARAM for an empty encoding CMap.
    CIDToUnicodeCMap::Ptr CreateCIDToUnicodeCMapOfCollection(const Std::String& registry, const Std::String& ordering,
                                                             const Std::String& language,
                                                             const EncodingCMap::ConstPtr& encoding);

    // The CMaps of a font dictionary. ERR_WRONG_PARAM for an empty font.
    //
    // The font's /ToUnicode CMap with its /UseCMap chain as bases; empty
    // when the font has none or its CMap is damaged beyond reading (a chain
    // that comes back counts as damaged). Other errors pass through.
    ToUnicodeCMap::Ptr CreateToUnicodeCMaps(ADP::Dictionary_FontPtr font);
    // A Type 0 font's CID-to-Unicode CMap, found as
    // CreateCIDToUnicodeCMapOfCollection says; ERR_WRONG_PARAM for another
    // subtype or an empty encoding CMap, ERR_PDF_SYNTAX for a CIDFont
    // without /CIDSystemInfo.
    CIDToUnicodeCMap::Ptr CreateCIDToUnicodeCMaps(ADP::Dictionary_FontPtr font, const EncodingCMap::ConstPtr& encoding);
    // A Type 0 font's /Encoding: a predefined CMap by name, or an embedded
    // CMap with its /UseCMap chain. ERR_WRONG_PARAM for another subtype,
    // ERR_PDF_RESOURCE_DAMAGED when /Encoding is neither; the CMaps' errors
    // pass through.
    EncodingCMap::Ptr CreateEncodingCMaps(ADP::Dictionary_FontPtr font);

    struct ToUnicodeCMapRecord {
        Std::String name;
        StreamRef stream;
        ToUnicodeCMap::Ptr cmap;
    };
    struct CIDToUnicodeCMapRecord {
        Std::String registry;
        Std::String ordering;
        CIDToUnicodeCMap::Ptr cmap;
    };
    struct EncodingCMapRecord {
        Std::String name;
        StreamRef stream;
        EncodingCMap::Ptr cmap;
    };

private:
    std::vector<ToUnicodeCMapRecord> m_toUnicode;
    std::vector<CIDToUnicodeCMapRecord> m_cidToUnicode;
    std::vector<EncodingCMapRecord> m_encoding;
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
