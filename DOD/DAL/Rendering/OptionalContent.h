#pragma once
// What a document's default optional-content configuration shows. Content
// tied to optional content (a marked-content section /OC ... BDC, a form or
// image XObject, an annotation with "OC") is left out of the picture and of
// conversions when what it is tied to is not shown.
//
// The configuration is the catalog's /OCProperties /D: every group listed in
// /OCProperties /OCGs starts as /BaseState says (ON when absent; Unchanged
// counts as ON), then the groups of /ON are switched on and those of /OFF
// off. Then the configuration's usage applications (/AS) for the event at
// hand apply: viewing reads the entries of /Event /View whose /Category
// holds /View, printing those of /Event /Print whose /Category holds
// /Print, and each group such an entry lists takes the state its own
// /Usage gives for that category (/View /ViewState, /Print /PrintState),
// when it gives one. So content meant for the screen only is not printed,
// and content meant for print only is printed though the screen hides it.
// A membership dictionary (OCMD) is shown by its visibility expression
// /VE (And, Or, Not over groups and nested expressions) when it has a
// usable one, else by its policy /P over /OCGs (AnyOn when absent or
// unknown; AllOn, AnyOff, AllOff).
//
// Whatever cannot be read counts as shown, so that a damaged file never
// loses content here: a group not listed in /OCGs, a reference to nothing,
// a value that is neither a group nor a membership dictionary, an
// expression that is not well formed, a membership without any group.
//
// An object reads the configuration once and keeps what it works out; it
// is for one render or one page pass over an unchanging document.

#include "DOD/ADP/Content/MarkedContentOperators.h"
#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Memory/SwapableRef.h"
#include "DOD/COS/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Core;

namespace Rendering {

class OptionalContent {
public:
    // What the content is shown for: the screen (and pictures of pages) or
    // the printer.
    enum class Usage { View, Print };

    // Shows everything.
    OptionalContent() = default;
    // The default configuration of the core's document, as used for
    // `usage`. Never throws on a damaged file.
    explicit OptionalContent(Core& core, Usage usage = Usage::View);

    // Whether the document has optional-content groups at all; without
    // any, everything is shown and nothing needs to be asked.
    bool HasGroups() const { return !m_Groups.empty(); }

    // Whether the object `value` stands for shown content: a reference to,
    // or a direct, group or membership dictionary (anything else is shown).
    bool IsVisible(const COS::Object& value);
    bool IsVisible(COS::ObjectNumber objNum, COS::GenerationNumber genNum);

    // Whether a marked-content section is shown: one tagged OC whose
    // properties (inline, or the Properties resource it names in
    // `resources`) stand for content that is not shown is hidden; any other
    // section is shown.
    bool ShowsSection(const ADP::Content::Operator_BDC& op, const ADP::Dictionary_ResourcePtr& resources);
    // The same for a BDC read as raw operands (the tag, then a name or an
    // inline dictionary); operands of another shape are shown.
    bool ShowsSection(const std::vector<COS::ObjectPtr>& operands, const ADP::Dictionary_ResourcePtr& resources);

    // Whether the XObject stream `ref` stands for is shown by its "OC"
    // entry (read from its dictionary alone).
    bool ShowsXObject(const ADP::Memory::SwapableRef* ref);

    // The operators of a content (a page's or a form's typed operators,
    // whose BDC properties are named in `resources`) that lie inside
    // marked-content sections not shown; sections end with the content.
    std::unordered_set<const ADP::Content::Operator*> HiddenOperators(const ADP::Content::Operators& content,
                                                                      const ADP::Dictionary_ResourcePtr& resources);

    // Whether an annotation is shown by its "OC"; a pop-up is shown only
    // with the annotation it belongs to ("Parent"). Never throws.
    bool ShowsAnnotation(const ADP::Dictionary_AnnotationPtr& annotation);

    // Whether an object with an "OC" entry read into a group and a
    // membership member (an XObject, an annotation) is shown.
    template <class Group, class Membership> bool Shows(const Group& group, const Membership& membership)
    {
        if (!HasGroups())
            return true;
        return ShowsRef(group.GetRef()) && ShowsRef(membership.GetRef());
    }

private:
    // Reads raw objects; null without a document.
    Core* m_Core = nullptr;
    // The state of each group listed in /OCProperties /OCGs, by object.
    std::map<std::pair<COS::ObjectNumber, COS::GenerationNumber>, bool> m_Groups;
    // What other objects worked out to, by object.
    std::map<std::pair<COS::ObjectNumber, COS::GenerationNumber>, bool> m_Others;
    // Nesting of expressions and membership dictionaries being evaluated.
    std::size_t m_Depth = 0;

    // Applies the usage applications of `config` (the /D dictionary) for
    // `usage` to the listed groups.
    void ApplyUsage(const COS::Dictionary& config, Usage usage);

    bool ShowsRef(const ADP::Memory::SwapableRef* ref);
    // The Properties resource `name` of `resources`.
    bool ShowsProperties(const std::string& name, const ADP::Dictionary_ResourcePtr& resources);
    // The raw object a reference stands for (a value that is not a
    // reference as it is); null when it cannot be read.
    COS::ConstObjectPtr Resolve(const COS::ConstObjectPtr& value) const;
    COS::ConstObjectPtr Load(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const;
    // A group's state: 1 on, 0 off, -1 not a listed group.
    int GroupState(const COS::Object& value) const;
    bool IsVisibleDictionary(const COS::Object& dictionary);
    // A membership dictionary: by /VE when usable, else by /P.
    bool IsVisibleMembership(const COS::Dictionary& membership);
    // A visibility expression: 1 shown, 0 not, -1 not well formed.
    int Evaluate(const COS::ConstObjectPtr& expression);
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
