#include "DOD/ADP/Array_CorvSysFonts.h"

#include "DOD/ADP/ObjectAccess.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// A reference to a font dictionary (/Type /Font present), as the font
// dictionary's own checked Create accepts it.
bool IsFontReference(Document& document, const COS::ConstObjectPtr& element)
{
    if (!element || element->type != COS::OBJ_REFERENCE)
        return false;
    try {
        const COS::ConstObjectPtr font = ReadObject(document, element, false);
        return font && font->type == COS::OBJ_DICTIONARY && CheckDictionaryType(document, font, "Font", false, false);
    } catch (const Error&) {
        return false;
    }
}

} // namespace

Array_CorvSysFonts::Array_CorvSysFonts(Document& document, const COS::ConstObjectPtr& object)
    : ArrayBase(document, object)
{
    Items.reserve(object->array.Size());
    for (std::size_t i = 0; i < object->array.Size(); ++i) {
        const COS::ObjectPtr& element = object->array[i];
        const bool triple = element && element->type == COS::OBJ_ARRAY && element->array.Size() == 3 &&
                            element->array[0]->type == COS::OBJ_STRING && !element->array[0]->value.empty() &&
                            element->array[1]->type == COS::OBJ_BOOLEAN && IsFontReference(document, element->array[2]);
        if (!triple) {
            if (element)
                Unclassified.push_back(element);
            continue;
        }
        Item item;
        item.FontName = element->array[0]->value;
        item.Embedded = element->array[1]->ToBoolean();
        item.Font = GetObjectPtr(document, element->array[2]);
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
    for (const COS::ObjectPtr& raw : Unclassified)
        Detail::Append(*array, std::make_shared<COS::Object>(*raw));
    return array;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
