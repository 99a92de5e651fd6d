#include "DOD/DAL/Helpers/CMaps.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

// Finds the record whose key fits, else loads a new CMap and records it.
template <typename Record, typename Matches, typename Load>
auto Cached(std::vector<Record>& records, Matches matches, Record key, Load load)
{
    for (const Record& record : records)
        if (matches(record))
            return record.cmap;
    auto cmap = std::make_shared<typename decltype(key.cmap)::element_type>();
    load(*cmap);
    key.cmap = cmap;
    records.push_back(std::move(key));
    return cmap;
}

bool SameStream(const CMaps::StreamRef& a, const CMaps::StreamRef& b)
{
    return !a.IsEmpty() && a.GetRef() == b.GetRef();
}

} // namespace

CMaps::~CMaps()
{
    m_encoding.clear();
    m_cidToUnicode.clear();
    m_toUnicode.clear();
}

ToUnicodeCMap::Ptr CMaps::CreateToUnicodeCMap(const StreamRef& stream)
{
    if (stream.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return Cached(
        m_toUnicode, [&](const ToUnicodeCMapRecord& r) { return SameStream(r.stream, stream); },
        ToUnicodeCMapRecord{Std::String(), stream, nullptr},
        [&](ToUnicodeCMap& cmap) {
            StreamRef access = stream;
            cmap.LoadEmbedded(access->Data);
        });
}

ToUnicodeCMap::Ptr CMaps::CreateToUnicodeCMap(const Std::String& name)
{
    if (name.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return Cached(
        m_toUnicode, [&](const ToUnicodeCMapRecord& r) { return r.stream.IsEmpty() && r.name == name; },
        ToUnicodeCMapRecord{name, StreamRef(), nullptr}, [&](ToUnicodeCMap& cmap) { cmap.LoadStandard(name); });
}

CIDToUnicodeCMap::Ptr CMaps::CreateCIDToUnicodeCMap(const Std::String& registry, const Std::String& ordering)
{
    if (registry.empty() || ordering.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return Cached(
        m_cidToUnicode,
        [&](const CIDToUnicodeCMapRecord& r) { return r.registry == registry && r.ordering == ordering; },
        CIDToUnicodeCMapRecord{registry, ordering, nullptr},
        [&](CIDToUnicodeCMap& cmap) { cmap.LoadStandard(registry, ordering); });
}

EncodingCMap::Ptr CMaps::CreateEncodingCMap(const Std::String& name)
{
    if (name.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return Cached(
        m_encoding, [&](const EncodingCMapRecord& r) { return r.stream.IsEmpty() && r.name == name; },
        EncodingCMapRecord{name, StreamRef(), nullptr}, [&](EncodingCMap& cmap) { cmap.LoadStandard(name); });
}

EncodingCMap::Ptr CMaps::CreateEncodingCMap(const StreamRef& stream)
{
    if (stream.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return Cached(
        m_encoding, [&](const EncodingCMapRecord& r) { return SameStream(r.stream, stream); },
        EncodingCMapRecord{Std::String(), stream, nullptr},
        [&](EncodingCMap& cmap) {
            StreamRef access = stream;
            cmap.LoadEmbedded(access->Data);
        });
}

namespace {

// The streams of a /UseCMap chain from `stream` on, and the predefined CMap
// that ends it (empty when none does).
std::vector<CMaps::StreamRef> Chain(const CMaps::StreamRef& stream, const CMaps::UseCMapOf& useCMap,
                                    Std::String& endName)
{
    std::vector<CMaps::StreamRef> chain = {stream};
    for (;;) {
        const CMaps::UseCMap next = useCMap(chain.back());
        if (next.stream.IsEmpty()) {
            endName = next.name;
            return chain;
        }
        for (const CMaps::StreamRef& met : chain)
            if (met.GetRef() == next.stream.GetRef())
                throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
        if (chain.size() > CMaps::kMaxUseCMapDepth)
            throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
        chain.push_back(next.stream);
    }
}

} // namespace

namespace {

// The CMaps of a chain's streams, each set as the base of the one before;
// the first and the last.
template <typename Ptr, typename Create>
std::pair<Ptr, Ptr> SetBases(const std::vector<CMaps::StreamRef>& chain, Create create)
{
    Ptr first = create(chain[0]);
    Ptr current = first;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        Ptr base = create(chain[i]);
        current->SetBaseCMap(base);
        current = base;
    }
    return {first, current};
}

} // namespace

ToUnicodeCMap::Ptr CMaps::CreateToUnicodeCMapChain(const StreamRef& stream, const UseCMapOf& useCMap)
{
    if (stream.IsEmpty() || !useCMap)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Std::String ignored;
    return SetBases<ToUnicodeCMap::Ptr>(Chain(stream, useCMap, ignored),
                                        [&](const StreamRef& s) { return CreateToUnicodeCMap(s); })
        .first;
}

EncodingCMap::Ptr CMaps::CreateEncodingCMapChain(const StreamRef& stream, const UseCMapOf& useCMap)
{
    if (stream.IsEmpty() || !useCMap)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Std::String endName;
    const std::vector<StreamRef> chain = Chain(stream, useCMap, endName);
    const auto ends = SetBases<EncodingCMap::Ptr>(chain, [&](const StreamRef& s) { return CreateEncodingCMap(s); });
    if (!endName.empty())
        ends.second->SetBaseCMap(CreateEncodingCMap(endName));
    return ends.first;
}

CIDToUnicodeCMap::Ptr CMaps::CreateCIDToUnicodeCMapOfCollection(const Std::String& registry,
                                                                const Std::String& ordering,
                                                                const Std::String& language,
                                                                const EncodingCMap::ConstPtr& encoding)
{
    if (!encoding)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::vector<std::pair<Std::String, Std::String>> candidates;
    if (!registry.empty() && !ordering.empty())
        candidates.emplace_back(registry, ordering);
    if (language == "ja")
        candidates.emplace_back("Adobe", "Japan1");
    else if (language == "ko-KP" || language == "ko-KR")
        candidates.emplace_back("Adobe", "Korea1");
    else if (language == "zh-CN")
        candidates.emplace_back("Adobe", "GB1");
    if (!encoding->GetRegistry().empty() && !encoding->GetOrdering().empty())
        candidates.emplace_back(encoding->GetRegistry(), encoding->GetOrdering());
    for (const auto& candidate : candidates) {
        try {
            return CreateCIDToUnicodeCMap(candidate.first, candidate.second);
        } catch (const Error& e) {
            if (e.Code() != ERR_OBJECT_NOT_FOUND)
                throw;
        }
    }
    return nullptr;
}

namespace {

// Keeps the streams of a /UseCMap chain loaded as their own class while the
// chain is read.
class ChainPins {
public:
    void Pin(const ADP::Memory::SwapablePtrBase& stream)
    {
        m_pins.push_back(std::make_unique<ADP::Memory::AutoLockPtr>(stream));
    }

private:
    std::vector<std::unique_ptr<ADP::Memory::AutoLockPtr>> m_pins;
};

void RequireFont(const ADP::Dictionary_FontPtr& font, bool composite)
{
    if (font.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Dictionary_FontPtr access = font;
    if (composite && access->subtype != ADP::Dictionary_Font::Type0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

} // namespace

ToUnicodeCMap::Ptr CMaps::CreateToUnicodeCMaps(ADP::Dictionary_FontPtr font)
{
    RequireFont(font, false);
    ADP::Memory::AutoLockPtr lock(font);
    ADP::Stream_Font_ToUnicodePtr stream = font->toUnicode;
    if (stream.IsEmpty())
        return nullptr;
    ChainPins pins;
    try {
        pins.Pin(stream);
        (void)stream->useCMap; // loaded as a ToUnicode stream before it is read as a CMap
        return CreateToUnicodeCMapChain(StreamRef(stream), [&](const StreamRef& current) {
            ADP::Stream_Font_ToUnicodePtr typed(current);
            UseCMap next;
            next.stream = StreamRef(typed->useCMap);
            if (!next.stream.IsEmpty()) {
                pins.Pin(next.stream);
                ADP::Stream_Font_ToUnicodePtr load(next.stream);
                (void)load->useCMap;
            }
            return next;
        });
    } catch (const Error& e) {
        if (e.Code() == ERR_PDF_RESOURCE_DAMAGED)
            return nullptr;
        throw;
    }
}

EncodingCMap::Ptr CMaps::CreateEncodingCMaps(ADP::Dictionary_FontPtr font)
{
    RequireFont(font, true);
    ADP::Memory::AutoLockPtr lock(font);
    const Std::String name = font->encodingName;
    if (!name.empty())
        return CreateEncodingCMap(name);
    ADP::Stream_CMapPtr stream = font->encodingCMap;
    if (stream.IsEmpty())
        throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
    ChainPins pins;
    pins.Pin(stream);
    (void)stream->cmapName;
    return CreateEncodingCMapChain(StreamRef(stream), [&](const StreamRef& current) {
        ADP::Stream_CMapPtr typed(current);
        UseCMap next;
        if (!typed->useCMapName.IsEmpty()) {
            ADP::NamePtr useName = typed->useCMapName;
            next.name = useName->Value;
        } else if (!typed->useCMapStream.IsEmpty()) {
            next.stream = StreamRef(typed->useCMapStream);
            pins.Pin(next.stream);
            ADP::Stream_CMapPtr load(next.stream);
            (void)load->cmapName;
        }
        return next;
    });
}

CIDToUnicodeCMap::Ptr CMaps::CreateCIDToUnicodeCMaps(ADP::Dictionary_FontPtr font,
                                                     const EncodingCMap::ConstPtr& encoding)
{
    RequireFont(font, true);
    if (!encoding)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr lock(font);
    const std::vector<ADP::Dictionary_CID_FontPtr>& descendants = font->descendantFonts;
    if (descendants.empty() || descendants[0].IsEmpty())
        throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
    ADP::Dictionary_CID_FontPtr descendant = descendants[0];
    ADP::Memory::AutoLockPtr descendantLock(descendant);
    if (descendant->cidSystemInfo.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    ADP::Dictionary_CID_SystemInfoPtr info = descendant->cidSystemInfo;
    const Std::String registry = info->registry;
    const Std::String ordering = info->ordering;
    Std::String language;
    if (!descendant->fontDescriptor.IsEmpty()) {
        ADP::Dictionary_FontDescriptorPtr descriptor = descendant->fontDescriptor;
        if (!descriptor->lang.IsEmpty()) {
            ADP::NamePtr lang = descriptor->lang;
            language = lang->Value;
        }
    }
    return CreateCIDToUnicodeCMapOfCollection(registry, ordering, language, encoding);
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
