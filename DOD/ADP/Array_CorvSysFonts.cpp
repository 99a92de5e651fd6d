/*
 * Turns a raw array of font triples into Items and back into a raw array. The constructor sorts
 * each element into Items or Unclassified, and SaveSerialize writes Items first and Unclassified
 * after them, so a mixed array can come back in a different order.
 */
#include "DOD/ADP/Array_CorvSysFonts.h"

#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

Array_CorvSysFonts::Array_CorvSysFonts(Document& document, const COS::ConstObjectPtr& object)
    : ArrayBase(document, object)
{
    Items.reserve(object->array.Size());
    for (std::size_t i = 0; i < object->array.Size(); ++i) {
        const COS::ObjectPtr& element = object->array[i];
        // The font: a reference to a font dictionary (/Type /Font present).
        Dictionary_FontPtr font;
        // The tests run left to right: the size is known to be 3 before an index is used, and the
        // font is created only once the shape fits. [ (Body) true 12 0 R ] passes if object 12
        // yields a font; a direct dictionary in third place fails.
        const bool triple = element && element->type == COS::OBJ_ARRAY && element->array.Size() == 3 &&
                            element->array[0]->type == COS::OBJ_STRING && !element->array[0]->value.empty() &&
                            element->array[1]->type == COS::OBJ_BOOLEAN &&
                            element->array[2]->type == COS::OBJ_REFERENCE &&
                            !(font = Dictionary_Font::Create(document, element->array[2], true)).IsEmpty();
        if (!triple) {
            // A null pointer is dropped here, so the save loop can dereference every element this
            // constructor kept.
            if (element)
                Unclassified.push_back(element);
            continue;
        }
        Item item;
        item.FontName = element->array[0]->value;
        item.Embedded = element->array[1]->ToBoolean();
        item.Font = font;
        Items.push_back(item);
    }
}

Array_CorvSysFonts::Ptr Array_CorvSysFonts::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<Array_CorvSysFonts>(document, object, check, COS::OBJ_ARRAY);
}

COS::ObjectPtr Array_CorvSysFonts::SaveSerialize() const
{
    COS::ObjectPtr array = Detail::NewArray(Items.size() + Unclassified.size());
    for (const Item& item : Items) {
        if (item.FontName.empty() || item.Font.IsEmpty())
            continue;
        COS::ObjectPtr triple = Detail::NewArray(3);
        Detail::Append(*triple, MakeString(item.FontName));
        Detail::Append(*triple, MakeBoolean(item.Embedded));
        Detail::Append(*triple, Serialize(item.Font));
        Detail::Append(*array, triple);
    }
    // Each kept element is copied into a new object, so the saved array does not share its
    // top-level objects with Unclassified.
    for (const COS::ObjectPtr& raw : Unclassified)
        Detail::Append(*array, std::make_shared<COS::Object>(*raw));
    return array;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
