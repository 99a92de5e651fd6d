#pragma once
// The schema of a portable collection: one field dictionary per column,
// under the field's name, written after "Type" in byte order of the names.
// An entry that is no field dictionary is kept as read.

#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_CollectionField.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CollectionSchema(F) F(NamePtr, m_Type, "Type", Kit::Ref())

class Dictionary_CollectionSchema : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_CollectionSchema, DictionaryBase, CORVANTA_FIELDS_Dictionary_CollectionSchema)

    // The fields by name (a reference is taken when it names a dictionary).
    Dictionary<Dictionary_CollectionFieldPtr> m_Fields;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_CollectionSchemaPtr = Dictionary_CollectionSchema::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
