/*
 * Reads and writes marked-content operators and carries unrecognised ones through unchanged.
 * Operand objects are held by shared pointer, so the code deep-copies them on reading, copying and
 * saving; edits to one operator then never show up in another or in the raw form. The exception is
 * the constructor of Operator_Undocumented that takes an rvalue, which adopts the objects instead.
 */
#include "DOD/ADP/Content/MarkedContentOperators.h"

#include "DOD/ADP/Content/OperandReader.h"

#include <memory>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

namespace {

// A null pointer becomes a default-constructed object, so the result is never null and later code
// may dereference it.
COS::ObjectPtr DeepCopy(const COS::ObjectPtr& object)
{
    return object ? std::make_shared<COS::Object>(*object) : std::make_shared<COS::Object>();
}

std::vector<COS::ObjectPtr> DeepCopies(const std::vector<COS::ObjectPtr>& objects)
{
    std::vector<COS::ObjectPtr> copies;
    copies.reserve(objects.size());
    for (const COS::ObjectPtr& object : objects)
        copies.push_back(DeepCopy(object));
    return copies;
}

std::map<std::string, COS::ObjectPtr> DeepCopies(const std::map<std::string, COS::ObjectPtr>& entries)
{
    std::map<std::string, COS::ObjectPtr> copies;
    // The source map is already sorted, so each key belongs at the end and the hint spares a tree
    // search.
    for (const auto& entry : entries)
        copies.emplace_hint(copies.end(), entry.first, DeepCopy(entry.second));
    return copies;
}

} // namespace

template <std::int32_t Id>
MarkedContentTagOperator<Id>::MarkedContentTagOperator(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(1);
    tag = r.NameText(0);
}

template <std::int32_t Id>
void MarkedContentTagOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, GetOperatorText(Id)).Name(tag);
}

template <std::int32_t Id>
MarkedContentPropertiesOperator<Id>::MarkedContentPropertiesOperator(const COS::Content::Operator& op,
                                                                     PDFVersion version, bool strict)
    : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(2);
    r.Gate(version, strict, PDF_VERSION_1_2);
    tag = r.NameText(0);
    // The second operand's type picks the form: a name is a resource key and ends the reading,
    // while anything else must be an inline dictionary.
    if (r.Is(1, COS::OBJ_NAME)) {
        resourceName = r.At(1).value;
        return;
    }
    r.Expect(1, COS::OBJ_DICTIONARY);
    const COS::Dictionary& dict = r.At(1).dictionary;
    // If the dictionary yields a key twice, the later value replaces the earlier one.
    for (std::size_t k = 0; k < dict.Size(); ++k)
        properties[dict[k].key] = DeepCopy(dict[k].object);
}

template <std::int32_t Id>
MarkedContentPropertiesOperator<Id>::MarkedContentPropertiesOperator(const MarkedContentPropertiesOperator& other)
    : Operator(other), tag(other.tag), resourceName(other.resourceName)
{
    // A resource name takes precedence, as in SaveSerialize, so properties set beside one are not
    // carried into the copy.
    if (resourceName.empty())
        properties = DeepCopies(other.properties);
}

template <std::int32_t Id>
MarkedContentPropertiesOperator<Id>&
MarkedContentPropertiesOperator<Id>::operator=(const MarkedContentPropertiesOperator& other)
{
    if (this != &other) {
        // All copying that can throw happens in this temporary; the moves after it leave no
        // half-assigned operator if memory runs out.
        MarkedContentPropertiesOperator copy(other);
        tag = std::move(copy.tag);
        properties = std::move(copy.properties);
        resourceName = std::move(copy.resourceName);
    }
    return *this;
}

template <std::int32_t Id>
void MarkedContentPropertiesOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter w(out, GetOperatorText(Id));
    w.Name(tag);
    // An empty resourceName means the inline form, so an operator with neither still writes an
    // empty dictionary.
    if (!resourceName.empty()) {
        w.Name(resourceName);
        return;
    }
    auto dict = std::make_shared<COS::Object>();
    dict->MakeDictionary();
    dict->dictionary.Reserve(properties.size());
    for (const auto& entry : properties)
        dict->dictionary.Set(entry.first, DeepCopy(entry.second));
    w.Add(std::move(dict));
}

// The member bodies live in this file and the header declares these instantiations extern, so a
// further id needs a line in both places or it fails to link.
template class MarkedContentTagOperator<OP_MP>;
template class MarkedContentTagOperator<OP_BMC>;
template class MarkedContentPropertiesOperator<OP_DP>;
template class MarkedContentPropertiesOperator<OP_BDC>;

Operator_Undocumented::Operator_Undocumented(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OP_UNDOCUMENTED), name(op.name), operands(DeepCopies(op.operands))
{
}

// Moves the operand pointers without copying the objects, so any other holder of those pointers
// would share them with this operator.
Operator_Undocumented::Operator_Undocumented(COS::Content::Operator&& op)
    : Operator(OP_UNDOCUMENTED), name(std::move(op.name)), operands(std::move(op.operands))
{
    // Moved-from strings and vectors have unspecified contents, so the source is cleared
    // explicitly.
    op.Clear();
}

Operator_Undocumented::Operator_Undocumented(const Operator_Undocumented& other)
    : Operator(other), name(other.name), operands(DeepCopies(other.operands))
{
}

Operator_Undocumented& Operator_Undocumented::operator=(const Operator_Undocumented& other)
{
    if (this != &other) {
        operands = DeepCopies(other.operands);
        name = other.name;
    }
    return *this;
}

void Operator_Undocumented::SaveSerialize(COS::Content::Operator& out) const
{
    out.Clear();
    out.name = name;
    out.operands = DeepCopies(operands);
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
