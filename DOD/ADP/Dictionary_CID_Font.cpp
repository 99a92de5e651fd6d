#include "DOD/ADP/Dictionary_CID_Font.h"

#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/Values.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_CID_Font, DictionaryBase)

namespace {

constexpr std::uint64_t kLastCid = std::numeric_limits<std::uint32_t>::max();

// How /W (one value per CID) and /W2 (three) are read and written.
struct Widths {
    using Entry = Dictionary_CID_Font::W;
    static constexpr std::size_t kValues = 1;
    static Entry Make(std::uint32_t first, std::uint32_t last, const double* v) { return Entry{first, last, v[0]}; }
    static void Put(COS::Object& array, const Entry& e) { Detail::Append(array, MakeDouble(e.width)); }
};
struct VerticalMetrics {
    using Entry = Dictionary_CID_Font::W2;
    static constexpr std::size_t kValues = 3;
    static Entry Make(std::uint32_t first, std::uint32_t last, const double* v)
    {
        return Entry{first, last, v[0], v[1], v[2]};
    }
    static void Put(COS::Object& array, const Entry& e)
    {
        Detail::Append(array, MakeDouble(e.w1y));
        Detail::Append(array, MakeDouble(e.vx));
        Detail::Append(array, MakeDouble(e.vy));
    }
};

bool ReadCid(Document& document, const COS::ConstObjectPtr& element, std::uint32_t& cid)
{
    return GetInteger(document, element, cid, false);
}

bool ReadValues(Document& document, const COS::Object& array, std::size_t at, std::size_t count, double* values)
{
    for (std::size_t k = 0; k < count; ++k)
        if (!GetDouble(document, array.array[at + k], values[k], false))
            return false;
    return true;
}

// Walks a metrics array ("c [values...]" runs and "first last values"
// ranges) into `entries`; false at the first fault, with the entries before
// it kept.
template <typename Form>
bool Walk(Document& document, const COS::Object& array, std::vector<typename Form::Entry>& entries)
{
    constexpr std::size_t N = Form::kValues;
    double values[N];
    const std::size_t n = array.array.Size();
    std::size_t i = 0;
    while (i < n) {
        std::uint32_t first = 0;
        if (!ReadCid(document, array.array[i], first) || i + 1 == n)
            return false;
        const COS::ConstObjectPtr next = ReadObject(document, COS::ConstObjectPtr(array.array[i + 1]), false);
        if (!next)
            return false;
        if (next->type == COS::OBJ_ARRAY) {
            const COS::Object& run = *next;
            const std::size_t groups = run.array.Size() / N;
            for (std::size_t g = 0; g < groups; ++g) {
                const std::uint64_t cid = std::uint64_t(first) + g;
                if (cid > kLastCid || !ReadValues(document, run, g * N, N, values))
                    return false;
                entries.push_back(Form::Make(static_cast<std::uint32_t>(cid), static_cast<std::uint32_t>(cid), values));
            }
            // An unfinished last group is not used.
            if (run.array.Size() % N != 0)
                return false;
            i += 2;
            continue;
        }
        std::uint32_t last = 0;
        if (!ReadCid(document, next, last) || n - i < 2 + N || !ReadValues(document, array, i + 2, N, values))
            return false;
        entries.push_back(Form::Make(first, last, values));
        i += 2 + N;
    }
    return true;
}

// Reads a metrics array into sorted entries; false unless it was read whole.
template <typename Form>
bool Load(Document& document, const COS::ConstObjectPtr& value, std::vector<typename Form::Entry>& entries)
{
    const COS::ConstObjectPtr array = ReadObject(document, value, false);
    const bool whole = array && array->type == COS::OBJ_ARRAY && Walk<Form>(document, *array, entries);
    // Same first CIDs keep their order in the file.
    std::stable_sort(entries.begin(), entries.end(), Form::Entry::Compare);
    return whole;
}

template <typename Form> COS::ObjectPtr Grouped(const std::vector<typename Form::Entry>& entries)
{
    COS::ObjectPtr array = Detail::NewArray(entries.size());
    std::size_t i = 0;
    while (i < entries.size()) {
        const typename Form::Entry& e = entries[i];
        Detail::Append(*array, MakeInteger(e.first));
        if (e.first != e.last) {
            Detail::Append(*array, MakeInteger(e.last));
            Form::Put(*array, e);
            ++i;
            continue;
        }
        COS::ObjectPtr group = Detail::NewArray(1);
        Form::Put(*group, e);
        std::uint64_t previous = e.first;
        for (++i; i < entries.size() && entries[i].first == entries[i].last && entries[i].first == previous + 1; ++i) {
            Form::Put(*group, entries[i]);
            previous = entries[i].first;
        }
        Detail::Append(*array, group);
    }
    return array;
}

} // namespace

void Dictionary_CID_Font::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;
    if (const COS::ConstObjectPtr value = raw.Get("DW")) {
        m_dw.Note(value, GetDouble(document, value, dw, false), dw);
        taken.Add("DW");
    }
    if (const COS::ConstObjectPtr value = raw.Get("W")) {
        m_w.Note(value, Load<Widths>(document, value, w), w);
        taken.Add("W");
    }
    // Two numbers, or the defaults with the value kept as read.
    if (const COS::ConstObjectPtr value = raw.Get("DW2")) {
        double read[2];
        const bool two = GetArrayOfDouble(document, value, read, 2, false);
        if (two)
            dw2 = {{read[0], read[1]}};
        m_dw2.Note(value, two, dw2);
        taken.Add("DW2");
    }
    if (const COS::ConstObjectPtr value = raw.Get("W2")) {
        m_w2.Note(value, Load<VerticalMetrics>(document, value, w2), w2);
        taken.Add("W2");
    }
    // Classified from skeletons: a map stream is not decoded to learn what
    // it is.
    if (const COS::ConstObjectPtr value = raw.Get("CIDToGIDMap")) {
        cidToGIDMapStream = Kit::UnlessDamaged([&] { return Stream::Create(document, value, true); });
        cidToGIDMapName = Kit::UnlessDamaged([&] { return Name::Create(document, value, true); });
        if (!cidToGIDMapStream.IsEmpty() || !cidToGIDMapName.IsEmpty())
            taken.Add("CIDToGIDMap");
    }
}

void Dictionary_CID_Font::OnSave(COS::Object& out) const
{
    COS::Dictionary& dictionary = out.dictionary;
    dictionary.Set("DW", m_dw.Form(dw, m_dw.Present() || dw != 1000.0, [](double v) { return MakeDouble(v); }));
    dictionary.Set("W", m_w.Form(w, !w.empty(), Grouped<Widths>));
    dictionary.Set("DW2",
                   m_dw2.Form(dw2, m_dw2.Present() || dw2[0] != 880.0 || dw2[1] != -1000.0,
                              [](const std::array<double, 2>& v) { return MakeArrayOfDouble(v.data(), v.size()); }));
    dictionary.Set("W2", m_w2.Form(w2, !w2.empty(), Grouped<VerticalMetrics>));
    Serialize(out, "CIDToGIDMap", cidToGIDMapStream);
    Serialize(out, "CIDToGIDMap", cidToGIDMapName);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
