#pragma once
// The catalog's private list of the system fonts added to the document, as
// [ (font name) embedded font-reference ] triples, so that adding a font
// again reuses the font dictionary made the first time. Elements of another
// shape are kept as they were and written back after the items.

#include "DOD/ADP/ArrayBase.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/Util/StringTypes.h"

#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Array_CorvSysFonts : public ArrayBase {
public:
    using Ptr = Memory::SwapablePtr<Array_CorvSysFonts>;

    struct Item {
        Std::String FontName; // never empty in a stored item
        bool Embedded = false;
        Dictionary_FontPtr Font; // an indirect font dictionary
    };

    std::vector<Item> Items;
    // Elements that are not such triples.
    std::vector<COS::ObjectPtr> Unclassified;

    Array_CorvSysFonts() = default;
    // ERR_WRONG_PARAM unless the object is an array; malformed elements are
    // never an error.
    Array_CorvSysFonts(Document& document, const COS::ConstObjectPtr& object);
    ~Array_CorvSysFonts() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);
    // Items without a name or font are left out.
    COS::ObjectPtr SaveSerialize() const override;
};

using Array_CorvSysFontsPtr = Array_CorvSysFonts::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
