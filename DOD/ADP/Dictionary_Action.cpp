/*
 * Reads and writes an action whose set of keys depends on its kind. Loading needs the kind first:
 * OnLoad works from the keys already taken, then VisitKind offers each key of that kind to its
 * members, and saving walks the same list through OnSave. The "State" runs of a SetOCGState action
 * fit no member rule, so LoadState and SaveState convert them by hand. A per-thread depth count,
 * held while an action loads, bounds how far direct actions may nest.
 */
#include "DOD/ADP/Dictionary_Action.h"

#include "DOD/ADP/Destination.h"
#include "DOD/ADP/Dictionary_3D_View.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Bead.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_Rendition.h"
#include "DOD/ADP/Dictionary_Target.h"
#include "DOD/ADP/Dictionary_Thread.h"
#include "DOD/ADP/Dictionary_Transition.h"
#include "DOD/ADP/Dictionary_WindowsLaunchParameter.h"
#include "DOD/ADP/Kit/KeyOrder.h"
#include "DOD/ADP/Kit/SkeletonOnce.h"
#include "DOD/ADP/NestingWalk.h"
#include "DOD/ADP/Stream_Sound.h"

#include <cstring>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// How deep the actions being read nest inside one another on this thread.
// Only a direct "Next" nests: one given by reference is bound unread.
thread_local std::size_t s_directDepth = 0;

// Counts one level of nesting for as long as it lives. It cannot be copied, since a copy would
// lower the count twice for one raise.
class DirectDepth {
public:
    DirectDepth()
    {
        // Tested before the count is raised, because a constructor that throws runs no destructor
        // to lower it again. Counts 0 to 63 pass, so 64 nested actions load and the 65th throws.
        if (s_directDepth >= Dictionary_Action::kMaxDirectChain)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        ++s_directDepth;
    }
    ~DirectDepth() { --s_directDepth; }
    DirectDepth(const DirectDepth&) = delete;
    DirectDepth& operator=(const DirectDepth&) = delete;
};

const char* StateText(Dictionary_Action::SetOCGState::StateName name)
{
    switch (name) {
    case Dictionary_Action::SetOCGState::STATE_ON:
        return "ON";
    case Dictionary_Action::SetOCGState::STATE_OFF:
        return "OFF";
    case Dictionary_Action::SetOCGState::STATE_TOGGLE:
        return "Toggle";
    }
    // Reached only by a number outside the enum; SaveState turns the null into an error.
    return nullptr;
}

} // namespace

Dictionary_Action::Dictionary_Action(Document& document, const COS::ConstObjectPtr& object)
    : DictionaryBase(document, object)
{
    // Must exist before Load, which may construct a nested action on this thread. It is released
    // when Load throws as well.
    const DirectDepth depth;
    Kit::Load(*this, document, object);
}

COS::ObjectPtr Dictionary_Action::SaveSerialize() const
{
    return Kit::Save(*this);
}

Dictionary_Action::Ptr Dictionary_Action::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return Kit::Create<Dictionary_Action>(document, object, check);
}

void Dictionary_Action::OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken)
{
    const COS::Dictionary& raw = object->dictionary;
    if (!taken.Has("S")) {
        // Not one of the kinds: a name is kept as the kind's name, anything
        // else is damage.
        const COS::ConstObjectPtr value = raw.Get("S");
        Std::String name;
        if (!value || !GetName(document, value, name, true))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        // Without this OnSave would write the name of a known kind. Returning before VisitKind
        // leaves the keys of the kind untaken.
        m_S = S_UNKNOWN;
        m_SName = name;
        taken.Add("S");
        return;
    }

    // The forms of one key read a referenced value once, as a skeleton.
    std::unique_ptr<Kit::SkeletonOnce> once;
    const char* onceKey = "";
    VisitKind(m_S, [&](const char* key, auto member, const auto& rule) {
        const COS::ConstObjectPtr value = raw.Get(key);
        if (!value || ((rule.flags & Kit::IfUntaken) && taken.Has(key)))
            return;
        // Compared by content, as equal literals need not share an address. The forms of a key
        // must stay adjacent in the kind's list to share one SkeletonOnce: the three "D" forms of
        // a GoTo action do.
        if (std::strcmp(key, onceKey) != 0) {
            // Ends the previous key's SkeletonOnce before the next is built; a single reset would
            // build the new one while the old still lived.
            once.reset();
            once.reset(new Kit::SkeletonOnce(document, value));
            onceKey = key;
        }
        if (Kit::Detail::Read(document, value, this->*member, rule))
            taken.Add(key);
    });

    switch (m_S) {
    case S_SOUND:
        // Out of range falls back to full volume, not to the nearest bound: -3 becomes 1.0, as 1.5
        // does.
        if (m_Volume < -1.0 || m_Volume > 1.0)
            m_Volume = 1.0;
        break;
    case S_SET_OCG_STATE: {
        const COS::ConstObjectPtr value = raw.Get("State");
        if (!value)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        LoadState(document, value);
        // Marked by hand because no member rule reads "State"; an unmarked key would count as not
        // modelled.
        taken.Add("State");
        break;
    }
    default:
        break;
    }
}

// Splits the flat array into runs, each a state name followed by its groups: ON g1 g2 OFF g3 gives
// ON with two groups and OFF with one. Runs are appended to m_State, and an empty array adds none.
void Dictionary_Action::LoadState(Document& document, const COS::ConstObjectPtr& given)
{
    const COS::ConstObjectPtr value = NestingWalk::Resolve(document, given);
    if (!value || value->type != COS::OBJ_ARRAY)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const COS::Array& array = value->array;
    std::size_t i = 0;
    while (i < array.Size()) {
        const COS::ConstObjectPtr element = array[i];
        // Elements are not resolved, so a state name given by reference is an error.
        if (!element || element->type != COS::OBJ_NAME)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        State state;
        if (element->value == "ON")
            state.m_Name = SetOCGState::STATE_ON;
        else if (element->value == "OFF")
            state.m_Name = SetOCGState::STATE_OFF;
        else if (element->value == "Toggle")
            state.m_Name = SetOCGState::STATE_TOGGLE;
        else
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        // Groups are indirect objects the catalog lists, so they are bound
        // as references, unread; a direct group is read at once.
        for (++i; i < array.Size(); ++i) {
            // Either break leaves i on the element that ended the run. The outer loop then
            // requires a state name there, so a number or a refused group throws instead of being
            // skipped.
            const COS::ConstObjectPtr group = array[i];
            if (!group || (group->type != COS::OBJ_DICTIONARY && group->type != COS::OBJ_REFERENCE))
                break;
            Memory::SwapablePtr<Dictionary_OC_Group> made = Dictionary_OC_Group::Create(document, group, false);
            if (made.IsEmpty())
                break;
            state.m_Groups.push_back(made);
        }
        // ON directly followed by OFF ends here.
        if (state.m_Groups.empty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        m_State.push_back(std::move(state));
    }
}

COS::ObjectPtr Dictionary_Action::SaveState() const
{
    COS::ObjectPtr array = std::make_shared<COS::Object>();
    array->MakeArray();
    for (const State& state : m_State) {
        const char* text = StateText(state.m_Name);
        if (!text)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(state.m_Name));
        array->array.PushBack(MakeName(text));
        for (const Memory::SwapablePtr<Dictionary_OC_Group>& group : state.m_Groups) {
            if (group.IsEmpty())
                throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
            // An indirect group is written as its reference, so the action
            // names the same object as the catalog's list.
            array->array.PushBack(Serialize(group));
        }
    }
    return array;
}

void Dictionary_Action::OnSave(COS::Object& out) const
{
    if (m_S == S_UNKNOWN) {
        // An unknown kind has only this name to identify it, so it cannot be saved without one.
        if (m_SName.empty())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(m_S));
        out.dictionary.Set("S", MakeName(m_SName));
    } else {
        const char* name = nullptr;
        for (const Kit::EnumName<S>& kind : kKinds)
            if (kind.value == m_S)
                name = kind.name;
        if (!name)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(m_S));
        out.dictionary.Set("S", MakeName(name));
    }

    VisitKind(m_S, [&](const char* key, auto member, const auto& rule) {
        // ReadOnly members are skipped here; the switch below writes the flags with their masks.
        if (!(rule.flags & Kit::ReadOnly))
            Kit::Detail::Write(out, key, this->*member, rule);
    });
    switch (m_S) {
    case S_SUBMIT_FORM:
        // Zero is left out, matching the value an absent key reads as. The mask keeps bits 0 to 11
        // and 13, so 0x3001 is written as 0x2001.
        if (m_SubmitForm_Flags != 0)
            out.dictionary.Set("Flags", MakeInteger(static_cast<std::int64_t>(m_SubmitForm_Flags & 0x2FFFu)));
        break;
    case S_RESET_FORM:
        // Only the lowest bit is written: 3 becomes 1.
        if (m_ResetForm_Flags != 0)
            out.dictionary.Set("Flags", MakeInteger(static_cast<std::int64_t>(m_ResetForm_Flags & 1u)));
        break;
    case S_SET_OCG_STATE:
        out.dictionary.Set("State", SaveState());
        break;
    default:
        break;
    }
    // "State" was set after the visited keys, so it is listed to come ahead of "PreserveRB".
    Kit::OrderKeys(out.dictionary, {"Type", "S", "Next", "State"});
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
