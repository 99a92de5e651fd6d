#pragma once
// The free functions every typed class reads its raw object with: resolving
// a reference, binding the cache entry of an indirect object, checking a
// name entry, and telling annotations from form fields and pages from page
// tree nodes.

#include "DOD/ADP/Forward.h"
#include "DOD/ADP/Memory/ObjRepPtr.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

enum DictionaryTypeGroup : std::int32_t {
    DTG_ANNOTATION_OR_FIELD = 0,
    DTG_PAGE_TREE = 1,
};

enum DictionaryType : std::int32_t {
    DT_NONE = 0,
    DT_ANNOTATION = 1,
    DT_FORM_FIELD = 2,
    DT_PAGE_TREE_NODE = 3,
    DT_PAGE = 4,
};

// For a reference, the object it refers to (one level), else the argument.
// A reference that cannot be read throws the document's error with
// `throwOnError`, else gives an empty pointer.
COS::ConstObjectPtr ReadObject(Document& document, COS::ConstObjectPtr object, bool throwOnError);
COS::ObjectPtr ReadObject(Document& document, COS::ObjectPtr object, bool throwOnError);

// The document's cache entry for a reference (nothing is read).
Memory::ObjRepPtr GetObjectPtr(Document& document, const COS::ConstObjectPtr& object);

// Whether the dictionary's `key` holds the name `expected` (a reference is
// followed). An absent key answers `optional`, or throws
// ERR_PDF_OBJECT_DAMAGED when required and `strict`; another value answers
// false, or throws ERR_PDF_SYNTAX when `strict`. ERR_WRONG_PARAM for a null
// dictionary.
bool CheckDictionaryNameValue(Document& document, const COS::ConstObjectPtr& dictionary, const Std::String& key,
                              const Std::String& expected, bool strict, bool optional);
// The same for /Type.
bool CheckDictionaryType(Document& document, const COS::ConstObjectPtr& dictionary, const Std::String& expected,
                         bool strict, bool optional);

// Classifies a dictionary within `group`; references in the tested entries
// are followed (an unreadable one throws). ERR_WRONG_PARAM for an unknown
// group or a null dictionary.
DictionaryType GetDictionaryType(Document& document, COS::ConstObjectPtr dictionary, DictionaryTypeGroup group);

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
