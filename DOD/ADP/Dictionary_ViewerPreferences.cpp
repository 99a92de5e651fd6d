/*
 * Handles the three viewer preferences that the field table does not cover: the paper tray choice,
 * the page ranges and the number of copies. OnLoad marks a key as taken only when its member holds
 * the whole value, and OnSave sets a key only when the member differs from its default. The two
 * share m_rangeKept and m_loadedRange, by which OnSave tells an untouched page list from a changed
 * one.
 */
#include "DOD/ADP/Dictionary_ViewerPreferences.h"

#include <limits>

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_ViewerPreferences, DictionaryBase)

namespace {

// The page list of a /PrintPageRange array, as far as it can be read; true
// when the whole array was taken.
bool ReadPageRange(Document& document, const COS::ConstObjectPtr& value,
                   Dictionary_ViewerPreferences::PrintPageRange& pages)
{
    std::vector<int64> numbers;
    const bool whole = GetArrayOfInteger(document, value, numbers, false);
    // Clearing the lowest bit rounds down to whole pairs: five numbers give 4, so the fifth is
    // left out and the result is false.
    const std::size_t used = numbers.size() & ~static_cast<std::size_t>(1);
    pages.clear();
    pages.reserve(used);
    for (std::size_t i = 0; i < used; ++i) {
        if (numbers[i] < 0 || numbers[i] > static_cast<int64>(std::numeric_limits<std::uint32_t>::max())) {
            pages.clear();
            return false;
        }
        pages.push_back(static_cast<std::uint32_t>(numbers[i]));
    }
    return whole && used == numbers.size();
}

} // namespace

void Dictionary_ViewerPreferences::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;

    bool pick = false;
    if (const COS::ConstObjectPtr value = raw.Get("PickTrayByPDFSize")) {
        if (GetBoolean(document, value, pick, false)) {
            m_PickTrayByPDFSize = pick ? PickTrayByPDFSize::True : PickTrayByPDFSize::False;
            taken.Add("PickTrayByPDFSize");
        }
    }

    if (const COS::ConstObjectPtr value = raw.Get("PrintPageRange")) {
        if (ReadPageRange(document, value, m_PrintPageRange)) {
            taken.Add("PrintPageRange");
        } else {
            // For [1 3 5] the list holds 1 and 3 and the key is not taken. The copy in
            // m_loadedRange lets OnSave see that nobody changed the pair.
            m_rangeKept = true;
            m_loadedRange = m_PrintPageRange;
        }
    }

    int64 copies = 0;
    if (const COS::ConstObjectPtr value = raw.Get("NumCopies")) {
        // The range test comes before the narrowing cast, so a value such as 257 cannot wrap round
        // to 1.
        if (GetInteger(document, value, copies, false) && copies >= 1 && copies <= 5) {
            m_NumCopies = static_cast<std::uint8_t>(copies);
            taken.Add("NumCopies");
        }
    }
}

void Dictionary_ViewerPreferences::OnSave(COS::Object& out) const
{
    if (m_PickTrayByPDFSize == PickTrayByPDFSize::True || m_PickTrayByPDFSize == PickTrayByPDFSize::False)
        out.dictionary.Set("PickTrayByPDFSize", MakeBoolean(m_PickTrayByPDFSize == PickTrayByPDFSize::True));
    // A kept value stands (written with the unmodelled entries) until the
    // list is changed.
    if (!m_PrintPageRange.empty() && !(m_rangeKept && m_PrintPageRange == m_loadedRange))
        out.dictionary.Set("PrintPageRange", MakeArrayOfInteger(m_PrintPageRange));
    if (m_NumCopies >= 2 && m_NumCopies <= 5)
        out.dictionary.Set("NumCopies", MakeInteger(m_NumCopies));
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
