#pragma once
// The entries of a raw dictionary that a typed class does not model: unknown
// and private keys, and values in a form the class refuses. They are kept as
// they were read and written back after the modelled keys, so that reading
// and saving an object never loses what the file held.

#include "DOD/COS/Dictionary.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/StringTypes.h"

#include <functional>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

class RawEntries {
public:
    // Users may look entries up, change or erase them (erasing one drops the
    // key from the next save).
    COS::Dictionary entries;

    // Keeps a copy of every entry of `raw` whose key `taken` answers false for.
    void Keep(const COS::Dictionary& raw, const std::function<bool(const Std::String&)>& taken);
    // Adds each kept entry whose key `out` does not hold yet, as a copy.
    void WriteTo(COS::Dictionary& out) const;

    bool Empty() const { return entries.Empty(); }

    // A modelled key whose value the class refused, with what its members
    // wrote right after loading (null for nothing).
    void NoteRefused(const Std::String& key, const COS::ConstObjectPtr& written);
    bool IsRefused(const Std::String& key) const;
    // For each refused key whose members still write in `out` what they
    // wrote after loading, puts the kept value back in the key's place.
    void RestoreRefused(COS::Dictionary& out) const;

private:
    struct Refused {
        Std::String key;
        COS::ObjectPtr written;
    };
    std::vector<Refused> m_refused;
};

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
