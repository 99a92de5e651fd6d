/*
 * Works out from a PDF's raw objects which optional content is shown, and answers that question
 * for references, dictionaries, marked-content sections, XObjects and annotations. The constructor
 * fills m_Groups with the state of every listed group: base state first, then the ON and OFF
 * lists, then the usage applications, each step overriding the one before. The public queries
 * funnel into IsVisible, which looks a reference up among the groups, then among the remembered
 * answers, and only then loads the object and evaluates it as a membership. An empty m_Groups
 * short-circuits the queries to "shown", so abandoning the configuration hides nothing.
 */
#include "DOD/DAL/Rendering/OptionalContent.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Core.h"

#include <exception>
#include <string>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

namespace {

// Expressions and memberships nest far less than this in real files; a
// deeper (or circular) one counts as not well formed.
constexpr std::size_t kMaxDepth = 32;

// False for null and for a reference, so a value that may be indirect has to go through Resolve
// first.
bool IsName(const COS::ConstObjectPtr& object, const char* name)
{
    return object && object->type == COS::OBJ_NAME && object->value == name;
}

// The generation is part of the key: a reference 12 1 does not find a group listed as 12 0.
std::pair<COS::ObjectNumber, COS::GenerationNumber> KeyOf(const COS::Object& reference)
{
    return {reference.objNum, reference.genNum};
}

} // namespace

OptionalContent::OptionalContent(Core& core, Usage usage) : m_Core(&core)
{
    try {
        // The catalog is read again as a raw object by its number, because the lookups below work
        // on COS dictionaries.
        const ADP::Memory::SwapableRef* catalogRef = core.Catalog.GetRef();
        if (!catalogRef || catalogRef->objNum == 0)
            return;
        const COS::ConstObjectPtr catalog = Load(catalogRef->objNum, catalogRef->genNum);
        if (!catalog || catalog->type != COS::OBJ_DICTIONARY)
            return;
        const COS::ConstObjectPtr properties = Resolve(catalog->dictionary.Get("OCProperties"));
        if (!properties || properties->type != COS::OBJ_DICTIONARY)
            return;
        const COS::ConstObjectPtr groups = Resolve(properties->dictionary.Get("OCGs"));
        if (!groups || groups->type != COS::OBJ_ARRAY)
            return;
        const COS::ConstObjectPtr config = Resolve(properties->dictionary.Get("D"));
        const COS::Dictionary* d = config && config->type == COS::OBJ_DICTIONARY ? &config->dictionary : nullptr;
        // Only the name OFF turns the base off; a missing /D, a missing entry or any other value
        // leaves the groups on.
        const bool base = !(d && IsName(Resolve(d->Get("BaseState")), "OFF"));
        for (std::size_t i = 0; i < groups->array.Size(); ++i) {
            // The entry is deliberately not resolved: the reference itself identifies the group,
            // and a direct dictionary here would have no key to be found by.
            const COS::ConstObjectPtr group = groups->array[i];
            if (group && group->type == COS::OBJ_REFERENCE)
                m_Groups[KeyOf(*group)] = base;
        }
        // Without /D the groups keep the base state just written, which is on.
        if (!d)
            return;
        // The order matters: OFF is applied last, so a group named in both lists ends up off.
        for (const char* key : {"ON", "OFF"}) {
            const COS::ConstObjectPtr list = Resolve(d->Get(key));
            if (!list || list->type != COS::OBJ_ARRAY)
                continue;
            // The second letter tells the keys apart: 'N' in ON, 'F' in OFF.
            const bool on = key[1] == 'N';
            for (std::size_t i = 0; i < list->array.Size(); ++i) {
                const COS::ConstObjectPtr group = list->array[i];
                if (!group || group->type != COS::OBJ_REFERENCE)
                    continue;
                const auto found = m_Groups.find(KeyOf(*group));
                // A group that /OCGs does not list is passed over rather than added, which keeps
                // m_Groups the exact set of listed groups that GroupState relies on.
                if (found != m_Groups.end())
                    found->second = on;
            }
        }
        // Has to come after the ON and OFF lists, since a usage state replaces what they set.
        ApplyUsage(*d, usage);
    } catch (...) {
        // A configuration that cannot be read hides nothing.
        m_Groups.clear();
    }
}

// Walks the /AS entries in order, so when two of them reach the same group the later one rules.
// For example, a group switched on by /ON whose /Usage /Print /PrintState is OFF becomes off for
// Usage::Print and stays on for Usage::View.
void OptionalContent::ApplyUsage(const COS::Dictionary& config, Usage usage)
{
    const char* const category = usage == Usage::Print ? "Print" : "View";
    const char* const stateKey = usage == Usage::Print ? "PrintState" : "ViewState";
    const COS::ConstObjectPtr applications = Resolve(config.Get("AS"));
    if (!applications || applications->type != COS::OBJ_ARRAY)
        return;
    for (std::size_t i = 0; i < applications->array.Size(); ++i) {
        const COS::ConstObjectPtr application = Resolve(applications->array[i]);
        if (!application || application->type != COS::OBJ_DICTIONARY ||
            !IsName(Resolve(application->dictionary.Get("Event")), category))
            continue;
        const COS::ConstObjectPtr categories = Resolve(application->dictionary.Get("Category"));
        // /Category is accepted as a single name as well as an array of names; the loop stops at
        // the first match.
        bool applies = IsName(categories, category);
        if (categories && categories->type == COS::OBJ_ARRAY)
            for (std::size_t c = 0; c < categories->array.Size() && !applies; ++c)
                applies = IsName(Resolve(categories->array[c]), category);
        const COS::ConstObjectPtr groups = Resolve(application->dictionary.Get("OCGs"));
        if (!applies || !groups || groups->type != COS::OBJ_ARRAY)
            continue;
        for (std::size_t g = 0; g < groups->array.Size(); ++g) {
            const COS::ConstObjectPtr group = groups->array[g];
            if (!group || group->type != COS::OBJ_REFERENCE)
                continue;
            const auto found = m_Groups.find(KeyOf(*group));
            if (found == m_Groups.end())
                continue;
            // m_Groups holds only on or off, so the group's own dictionary has to be loaded to
            // reach its /Usage.
            const COS::ConstObjectPtr dictionary = Load(group->objNum, group->genNum);
            if (!dictionary || dictionary->type != COS::OBJ_DICTIONARY)
                continue;
            const COS::ConstObjectPtr groupUsage = Resolve(dictionary->dictionary.Get("Usage"));
            if (!groupUsage || groupUsage->type != COS::OBJ_DICTIONARY)
                continue;
            const COS::ConstObjectPtr entry = Resolve(groupUsage->dictionary.Get(category));
            if (!entry || entry->type != COS::OBJ_DICTIONARY)
                continue;
            const COS::ConstObjectPtr state = Resolve(entry->dictionary.Get(stateKey));
            // Any other value, a missing one included, leaves the state from the earlier steps
            // untouched.
            if (IsName(state, "ON"))
                found->second = true;
            else if (IsName(state, "OFF"))
                found->second = false;
        }
    }
}

// Turns an error code and an exception alike into null, so callers need one check. A default-built
// object has no core and gets null for every number.
COS::ConstObjectPtr OptionalContent::Load(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const
{
    if (!m_Core || objNum == 0)
        return nullptr;
    COS::ObjectPtr result;
    try {
        if (m_Core->TypedDocument.GetCOSObject(COS::Object(objNum, genNum), result).Code() != ERR_SUCCESS)
            return nullptr;
    } catch (...) {
        return nullptr;
    }
    return result;
}

// Null in gives null out, so the result of a dictionary lookup can be passed straight in and
// tested once afterwards.
COS::ConstObjectPtr OptionalContent::Resolve(const COS::ConstObjectPtr& value) const
{
    if (!value || value->type != COS::OBJ_REFERENCE)
        return value;
    return Load(value->objNum, value->genNum);
}

// Looks at the reference only and loads nothing; a direct dictionary gives -1 even if it describes
// a group.
int OptionalContent::GroupState(const COS::Object& value) const
{
    if (value.type != COS::OBJ_REFERENCE)
        return -1;
    const auto found = m_Groups.find(KeyOf(value));
    if (found == m_Groups.end())
        return -1;
    return found->second ? 1 : 0;
}

bool OptionalContent::IsVisible(COS::ObjectNumber objNum, COS::GenerationNumber genNum)
{
    if (!HasGroups() || objNum == 0)
        return true;
    return IsVisible(COS::Object(objNum, genNum));
}

// A direct dictionary is evaluated anew on each call because it has no object number to remember
// it by. A reference is answered from m_Groups first, so a listed group's state never comes from
// m_Others.
bool OptionalContent::IsVisible(const COS::Object& value)
{
    if (!HasGroups())
        return true;
    if (value.type == COS::OBJ_DICTIONARY)
        return IsVisibleDictionary(value);
    if (value.type != COS::OBJ_REFERENCE)
        return true;
    const int state = GroupState(value);
    if (state >= 0)
        return state == 1;
    const auto key = KeyOf(value);
    const auto known = m_Others.find(key);
    if (known != m_Others.end())
        return known->second;
    if (m_Depth >= kMaxDepth)
        return true;
    // Taken as shown while it is worked out: a membership that names
    // itself ends there.
    m_Others[key] = true;
    const COS::ConstObjectPtr object = Load(value.objNum, value.genNum);
    // An object that cannot be loaded or is not a dictionary is shown, and that answer is
    // remembered too, which spares another attempt at loading it.
    const bool visible = !object || object->type != COS::OBJ_DICTIONARY || IsVisibleDictionary(*object);
    m_Others[key] = visible;
    return visible;
}

bool OptionalContent::IsVisibleDictionary(const COS::Object& dictionary)
{
    const COS::Dictionary& d = dictionary.dictionary;
    const COS::ConstObjectPtr type = d.Get("Type");
    // A group that /OCGs does not list is shown; so is anything that is
    // neither a group nor a membership.
    if (IsName(type, "OCG"))
        return true;
    // A dictionary without the OCMD type still counts as a membership if it has /OCGs or /VE,
    // which covers inline properties written without /Type.
    if (!IsName(type, "OCMD") && !d.Get("OCGs") && !d.Get("VE"))
        return true;
    return IsVisibleMembership(d);
}

bool OptionalContent::IsVisibleMembership(const COS::Dictionary& membership)
{
    // Lowers m_Depth on every way out, exceptions included; a level left behind would bring later
    // evaluations closer to the limit.
    struct Nesting {
        std::size_t& depth;
        explicit Nesting(std::size_t& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(m_Depth);
    if (m_Depth > kMaxDepth)
        return true;

    // The expression is passed unresolved, because Evaluate must see a reference as such to
    // recognise a listed group. A result of -1 falls through to the policy below.
    if (const COS::ConstObjectPtr expression = membership.Get("VE")) {
        const int shown = Evaluate(expression);
        if (shown >= 0)
            return shown == 1;
    }

    // The policy over the groups: only listed groups take part.
    const COS::ConstObjectPtr groups = Resolve(membership.Get("OCGs"));
    int on = 0, off = 0;
    auto count = [&](const COS::ConstObjectPtr& group) {
        if (!group)
            return;
        const int state = GroupState(*group);
        if (state == 1)
            ++on;
        else if (state == 0)
            ++off;
    };
    // A single group is given as a reference that resolves to its dictionary, not to an array. The
    // unresolved entry is then counted, as GroupState needs the reference.
    if (groups && groups->type == COS::OBJ_ARRAY) {
        for (std::size_t i = 0; i < groups->array.Size(); ++i)
            count(groups->array[i]);
    } else {
        count(membership.Get("OCGs"));
    }
    // With no listed group there is nothing to judge by; without this test AnyOn would hide the
    // content, since on is 0.
    if (on + off == 0)
        return true;
    // With one group on and one off, AllOn and AllOff hide the content, while AnyOff and the
    // default AnyOn show it.
    const COS::ConstObjectPtr policy = Resolve(membership.Get("P"));
    if (IsName(policy, "AllOn"))
        return off == 0;
    if (IsName(policy, "AnyOff"))
        return off > 0;
    if (IsName(policy, "AllOff"))
        return on == 0;
    return on > 0;
}

// Recurses through arrays and references, raising m_Depth for both. An expression that refers back
// to itself therefore runs into the limit and yields -1, which passes up through every level, so
// the whole /VE is dropped in favour of the policy.
int OptionalContent::Evaluate(const COS::ConstObjectPtr& expression)
{
    if (!expression || m_Depth > kMaxDepth)
        return -1;
    if (expression->type == COS::OBJ_REFERENCE) {
        const int state = GroupState(*expression);
        if (state >= 0)
            return state;
        // A nested expression given by reference, or a group not listed.
        const COS::ConstObjectPtr object = Load(expression->objNum, expression->genNum);
        if (object && object->type == COS::OBJ_ARRAY) {
            ++m_Depth;
            const int shown = Evaluate(object);
            --m_Depth;
            return shown;
        }
        // A group missing from /OCGs counts as on inside an expression; anything else that is not
        // an array spoils the expression.
        return object && object->type == COS::OBJ_DICTIONARY && IsName(object->dictionary.Get("Type"), "OCG") ? 1 : -1;
    }
    if (expression->type != COS::OBJ_ARRAY || expression->array.Size() < 2)
        return -1;
    const COS::ConstObjectPtr op = Resolve(expression->array[0]);
    const bool isNot = IsName(op, "Not");
    const bool isAnd = IsName(op, "And");
    if (!isNot && !isAnd && !IsName(op, "Or"))
        return -1;
    // The size includes the operator, so Not takes exactly one operand, while And and Or take one
    // or more.
    if (isNot && expression->array.Size() != 2)
        return -1;
    ++m_Depth;
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{m_Depth};
    bool all = true, any = false;
    for (std::size_t i = 1; i < expression->array.Size(); ++i) {
        const int shown = Evaluate(expression->array[i]);
        // One bad operand spoils the expression even when the others would settle it: an Or with a
        // shown group followed by a malformed operand gives -1, not 1.
        if (shown < 0)
            return -1;
        all = all && shown == 1;
        any = any || shown == 1;
    }
    // Not has a single operand, so any is simply that operand's state. For operands 1 and 0, all
    // is false and any is true: And gives 0, Or gives 1.
    if (isNot)
        return any ? 0 : 1;
    return (isAnd ? all : any) ? 1 : 0;
}

// A missing "OC" entry arrives as null or object number 0 and must not hide anything, because
// Shows requires both of its members to pass.
bool OptionalContent::ShowsRef(const ADP::Memory::SwapableRef* ref)
{
    if (!ref || ref->objNum == 0)
        return true;
    return IsVisible(ref->objNum, ref->genNum);
}

std::unordered_set<const ADP::Content::Operator*>
OptionalContent::HiddenOperators(const ADP::Content::Operators& content, const ADP::Dictionary_ResourcePtr& resources)
{
    std::unordered_set<const ADP::Content::Operator*> hidden;
    if (!HasGroups())
        return hidden;
    // One flag per open section, with hiding as the number of set flags. For a hidden BDC, a BMC,
    // its EMC and then a text operator, the flags go 1, then 1 0, then 1 again: the inner EMC
    // subtracts 0, so the text is still hidden until the outer EMC.
    std::vector<bool> sections;
    std::size_t hiding = 0;
    for (const ADP::Content::Operator* op : content.GetOperators()) {
        if (!op)
            continue;
        const std::int32_t type = op->GetTypeId();
        if (type == ADP::Content::OP_BMC || type == ADP::Content::OP_BDC) {
            // The type test comes first because the cast is valid only for a BDC; a BMC has no
            // properties and never hides by itself, but must be pushed so that its EMC matches.
            const bool hides = type == ADP::Content::OP_BDC &&
                               !ShowsSection(static_cast<const ADP::Content::Operator_BDC&>(*op), resources);
            sections.push_back(hides);
            hiding += hides;
        } else if (type == ADP::Content::OP_EMC) {
            // An EMC with no open section is ignored, which keeps hiding from dropping below zero.
            if (!sections.empty()) {
                hiding -= sections.back();
                sections.pop_back();
            }
        } else if (hiding > 0) {
            // Reached only by operators other than BMC, BDC and EMC, so the section marks never
            // enter the set, even inside a hidden section.
            hidden.insert(op);
        }
    }
    return hidden;
}

bool OptionalContent::ShowsAnnotation(const ADP::Dictionary_AnnotationPtr& annotation)
{
    if (!HasGroups() || annotation.IsEmpty())
        return true;
    try {
        // Declared outside the block so that the parent outlives the annotation's pin, which is
        // released before the parent is pinned.
        ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation> parent;
        {
            ADP::Memory::AutoLockPtr pin(annotation);
            if (!Shows(annotation->m_OCGroup, annotation->m_OCMembership))
                return false;
            if (annotation->m_Subtype == ADP::Dictionary_Annotation::SUBTYPE_POPUP)
                parent = annotation->m_PopupParent;
        }
        // A pop-up's parent is not a pop-up: one step is enough.
        if (parent.IsEmpty())
            return true;
        ADP::Memory::AutoLockPtr pin(parent);
        return Shows(parent->m_OCGroup, parent->m_OCMembership);
    } catch (...) {
        return true;
    }
}

bool OptionalContent::ShowsXObject(const ADP::Memory::SwapableRef* ref)
{
    if (!HasGroups() || !ref || ref->objNum == 0 || !m_Core)
        return true;
    COS::ObjectPtr stream;
    try {
        if (m_Core->TypedDocument.GetCOSObjectSkeleton(ref->objNum, ref->genNum, stream).Code() != ERR_SUCCESS ||
            !stream)
            return true;
        // The entry may be a reference or a direct dictionary; IsVisible takes either.
        const COS::ConstObjectPtr oc = stream->dictionary.Get("OC");
        return !oc || IsVisible(*oc);
    } catch (...) {
        return true;
    }
}

bool OptionalContent::ShowsProperties(const std::string& name, const ADP::Dictionary_ResourcePtr& resources)
{
    if (resources.IsEmpty())
        return true;
    const auto& entries = resources->m_Properties.Entries;
    const auto found = entries.find(name);
    if (found == entries.end() || found->second.IsEmpty())
        return true;
    // The reference is preferred to the loaded object because listed groups are known only by
    // object number, and the answer can then be remembered.
    if (const ADP::Memory::SwapableRef* ref = found->second.GetRef()) {
        if (ref->objNum != 0)
            return IsVisible(ref->objNum, ref->genNum);
    }
    const COS::ObjectPtr direct = found->second->Object;
    return !direct || IsVisible(*direct);
}

bool OptionalContent::ShowsSection(const ADP::Content::Operator_BDC& op, const ADP::Dictionary_ResourcePtr& resources)
{
    if (!HasGroups() || op.tag != "OC")
        return true;
    try {
        // A resource name takes precedence; the inline properties are looked at only when it is
        // empty.
        if (!op.resourceName.empty())
            return ShowsProperties(op.resourceName, resources);
        // Inline properties: a membership dictionary written in place.
        COS::Object inline_;
        inline_.MakeDictionary();
        // The properties are copied into a temporary dictionary object so that the same evaluation
        // serves both inline and indirect memberships; null values are left out.
        for (const auto& property : op.properties)
            if (property.second)
                inline_.dictionary.Set(property.first, std::make_shared<COS::Object>(*property.second));
        return IsVisible(inline_);
    } catch (...) {
        return true;
    }
}

bool OptionalContent::ShowsSection(const std::vector<COS::ObjectPtr>& operands,
                                   const ADP::Dictionary_ResourcePtr& resources)
{
    // IsName rejects a null first operand, but the second is dereferenced below and needs its own
    // test.
    if (!HasGroups() || operands.size() != 2 || !IsName(operands[0], "OC") || !operands[1])
        return true;
    try {
        const COS::Object& properties = *operands[1];
        if (properties.type == COS::OBJ_NAME)
            return ShowsProperties(properties.value, resources);
        return properties.type != COS::OBJ_DICTIONARY || IsVisible(properties);
    } catch (...) {
        return true;
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
