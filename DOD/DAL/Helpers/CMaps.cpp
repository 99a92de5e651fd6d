#include "DOD/DAL/Helpers/CMaps.h"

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

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
