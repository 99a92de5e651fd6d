#include "DOD/ADP/ObjectAccess.h"

#include "DOD/ADP/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// Whether a "Type" value names a kind of dictionary the format defines (a
// name of another kind is no damaged /Pages).
bool IsKindName(const COS::Object& type)
{
    static const char* const kKinds[] = {"Annot",
                                         "Action",
                                         "Catalog",
                                         "Border",
                                         "CMap",
                                         "Collection",
                                         "EmbeddedFile",
                                         "Encoding",
                                         "ExtGState",
                                         "Filespec",
                                         "Font",
                                         "FontDescriptor",
                                         "Group",
                                         "Halftone",
                                         "Mask",
                                         "Metadata",
                                         "MCR",
                                         "Names",
                                         "OBJR",
                                         "OCG",
                                         "OCMD",
                                         "ObjStm",
                                         "Outlines",
                                         "Pattern",
                                         "Sig",
                                         "SigRef",
                                         "StructElem",
                                         "StructTreeRoot",
                                         "Template",
                                         "Thread",
                                         "Bead",
                                         "Trans",
                                         "TransformParams",
                                         "XObject",
                                         "XRef",
                                         "DocTimeStamp",
                                         "DSS",
                                         "Requirement"};
    if (type.type != COS::OBJ_NAME)
        return false;
    for (const char* kind : kKinds)
        if (type.value == kind)
            return true;
    return false;
}

COS::ObjectPtr Resolve(Document& document, const COS::Object& reference, bool throwOnError)
{
    COS::ObjectPtr result;
    Error error = document.GetCOSObject(reference, result);
    if (error.Failed()) {
        if (throwOnError)
            throw error;
        return COS::ObjectPtr();
    }
    return result;
}

// The entry's value, a reference followed.
COS::ConstObjectPtr Entry(Document& document, const COS::Object& dictionary, const Std::String& key)
{
    COS::ConstObjectPtr value = dictionary.dictionary.Get(key);
    if (value && value->type == COS::OBJ_REFERENCE)
        return Resolve(document, *value, true);
    return value;
}

} // namespace

COS::ConstObjectPtr ReadObject(Document& document, COS::ConstObjectPtr object, bool throwOnError)
{
    if (object && object->type == COS::OBJ_REFERENCE)
        return Resolve(document, *object, throwOnError);
    return object;
}

COS::ObjectPtr ReadObject(Document& document, COS::ObjectPtr object, bool throwOnError)
{
    if (object && object->type == COS::OBJ_REFERENCE)
        return Resolve(document, *object, throwOnError);
    return object;
}

Memory::ObjRepPtr GetObjectPtr(Document& document, const COS::ConstObjectPtr& object)
{
    return document.GetObjectPtr(object);
}

bool CheckDictionaryNameValue(Document& document, const COS::ConstObjectPtr& dictionary, const Std::String& key,
                              const Std::String& expected, bool strict, bool optional)
{
    if (!dictionary)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    COS::ConstObjectPtr value = dictionary->dictionary.Get(key);
    if (!value) {
        if (optional)
            return true;
        if (strict)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        return false;
    }
    if (value->type == COS::OBJ_REFERENCE) {
        value = ReadObject(document, value, strict && !optional);
        if (!value)
            return optional;
    }
    if (value->type == COS::OBJ_NAME && value->value == expected)
        return true;
    if (strict)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return false;
}

bool CheckDictionaryType(Document& document, const COS::ConstObjectPtr& dictionary, const Std::String& expected,
                         bool strict, bool optional)
{
    return CheckDictionaryNameValue(document, dictionary, "Type", expected, strict, optional);
}

DictionaryType GetDictionaryType(Document& document, COS::ConstObjectPtr dictionary, DictionaryTypeGroup group)
{
    if (group != DTG_ANNOTATION_OR_FIELD && group != DTG_PAGE_TREE)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!dictionary)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const COS::Object& dict = *dictionary;

    if (group == DTG_ANNOTATION_OR_FIELD) {
        COS::ConstObjectPtr subtype = Entry(document, dict, "Subtype");
        if (!subtype || subtype->value == "Widget")
            return DT_FORM_FIELD;
        return DT_ANNOTATION;
    }

    // Page trees are read as peers read them (qpdf, poppler, MuPDF): a
    // non-empty "Kids" array makes a node, whether "Type" says /Page or
    // /Pages, or is a name no kind of dictionary has (qpdf and poppler walk
    // a node or root whose "Type" is damaged, "/P#80ges", as Acrobat does);
    // without one, "Type" decides, and a dictionary without "Type"
    // (some producers leave it out of pages and nodes) is a node when it
    // has "Kids" (empty or damaged) and neither "Contents" nor "MediaBox",
    // and else a page: all three peers take a kid like << /Foo /Bar >> for
    // a page, and this group is asked only where a page or a node belongs
    // (a node's "Kids", an annotation's page, a destination's page). A
    // stream without "Type" is neither (poppler passes over such a kid),
    // and so is a dictionary of any other kind's "Type" (/Annot, /Catalog,
    // ...). The kinds are closed under writing: what the two classes write
    // (/Type /Page or /Pages, "Kids" kept) is of their kind again.
    COS::ConstObjectPtr type = Entry(document, dict, "Type");
    if (type && type->type == COS::OBJ_NULL)
        type.reset();
    COS::ConstObjectPtr kids = Entry(document, dict, "Kids");
    if (kids && kids->type == COS::OBJ_NULL)
        kids.reset();
    const bool pageType = !type || type->value == "Page" || type->value == "Pages";
    if (kids && kids->type == COS::OBJ_ARRAY && !kids->array.Empty() && (pageType || !IsKindName(*type)))
        return DT_PAGE_TREE_NODE;
    if (!pageType)
        return DT_NONE;
    const bool contents = dict.dictionary.Get("Contents") != nullptr;
    if (type && type->value == "Page")
        return DT_PAGE;
    if (type)
        return contents || !kids ? DT_PAGE : DT_PAGE_TREE_NODE;
    if (contents || dict.dictionary.Get("MediaBox"))
        return DT_PAGE;
    if (kids)
        return DT_PAGE_TREE_NODE;
    if (dict.type != COS::OBJ_STREAM)
        return DT_PAGE;
    return dict.dictionary.Get("Parent") ? DT_PAGE : DT_NONE;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
