#pragma once
// One field of an interactive form, in any of three shapes: a field without
// a widget, a field merged with its single widget annotation, and a widget
// that hangs as a kid below a field. What makes a dictionary one is its kind
// (GetDictionaryType, annotation group): "Subtype" absent or /Widget; a
// page's "Annots" hands every other subtype to Dictionary_Annotation.
//
// The members hold the dictionary's own entries only: inheritable entries
// ("FT", "Ff", "V", "DV", "DA", "Q") are not looked up through the parents.
// They come in two groups that callers copy or erase as units: the field
// entries (m_FT, m_Kids, m_T to m_DVSignature, m_DA to m_SV) and the widget
// entries (m_IsWidget to m_CorvAPTemplate); m_Parent and m_AA belong to
// neither.
//
// Reading:
// - "FT" must be one of the four field-type names: another name, or a value
//   that is no name, makes the field unreadable (ERR_PDF_SYNTAX).
// - "Parent" and the kids given by reference are bound unread, so a field
//   whose "Kids" names itself, or whose parents loop, loads and saves
//   without following them. Walks over the tree go through WalkTree and
//   WalkParents, which end in ERR_PDF_STRUCTURE on a loop or beyond a depth
//   limit.
// - "Kids" given as a reference to an array is read through it (and written
//   back as a direct array); an empty "Kids" means no kids. A "Kids" that is
//   no array, and a kid no field can be made of, are kept as read.
// - The widget entries are read only when the dictionary has a "Subtype"
//   (then its "Type", when present, must be /Annot) and written only while
//   m_IsWidget is 1, with "Type" /Annot and "Subtype" /Widget. Widget keys of
//   a dictionary without "Subtype", a widget's "Border" and "C", a
//   field-level "DR" and every other entry the class does not hold are kept
//   as read and written back.
// - "M" that is a date string sets m_MDate and m_MText (the text is what is
//   written); given by reference it is bound as a date only. "OC" is bound
//   to the one class its dictionary is (a group or a membership).
// - A field read from a file without "CorvAPTemplate" has the template
//   AP_TEMPLATE_NOT_SET; a field made with the default constructor has
//   AP_TEMPLATE_GRAY (a non-zero template marks a field made here). Any
//   value other than the three names reads as AP_TEMPLATE_GRAY.
//
// Saving: a field type or template outside its enumeration is refused with
// ERR_INCONSISTENCY.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ChainWalk.h"
#include "DOD/ADP/Date.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Dictionary_Signature.h"
#include "DOD/ADP/Dictionary_SignatureFieldLock.h"
#include "DOD/ADP/Dictionary_SignatureFieldSeedValue.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/Damage.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/String.h"
#include "DOD/ADP/TextStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_Page;

#define CORVANTA_FIELDS_Dictionary_InteractiveForm_Field(F)                                                            \
    F(FT, m_FT, "FT", Kit::Enum(FT_NOT_SET, kFieldTypes, Kit::Strict))                                                 \
    F(Memory::SwapablePtr<Dictionary_InteractiveForm_Field>, m_Parent, "Parent", Kit::Ref())                           \
    F(Kids, m_Kids, "Kids", Kit::Embedded(Kit::IfNotEmpty))                                                            \
    F(TextStringPtr, m_T, "T", Kit::Ref())                                                                             \
    F(TextStringPtr, m_TU, "TU", Kit::Ref())                                                                           \
    F(TextStringPtr, m_TM, "TM", Kit::Ref())                                                                           \
    F(IntegerPtr, m_Ff, "Ff", Kit::Ref())                                                                              \
    F(NamePtr, m_VName, "V", Kit::Ref(Kit::Check))                                                                     \
    F(TextStringPtr, m_VText, "V", Kit::Ref(Kit::Check))                                                               \
    F(A_V::Ptr, m_VArray, "V", Kit::Ref(Kit::Check))                                                                   \
    F(Dictionary_SignaturePtr, m_VSignature, "V", Kit::Ref(Kit::Check))                                                \
    F(NamePtr, m_DVName, "DV", Kit::Ref(Kit::Check))                                                                   \
    F(TextStringPtr, m_DVText, "DV", Kit::Ref(Kit::Check))                                                             \
    F(A_V::Ptr, m_DVArray, "DV", Kit::Ref(Kit::Check))                                                                 \
    F(Dictionary_SignaturePtr, m_DVSignature, "DV", Kit::Ref(Kit::Check))                                              \
    F(Dictionary_AdditionalActionsPtr, m_AA, "AA", Kit::Ref())                                                         \
    F(StringPtr, m_DA, "DA", Kit::Ref())                                                                               \
    F(IntegerPtr, m_Q, "Q", Kit::Ref())                                                                                \
    F(TextStringPtr, m_DS, "DS", Kit::Ref())                                                                           \
    F(TextStringPtr, m_RVString, "RV", Kit::Ref(Kit::Check))                                                           \
    F(TextStreamPtr, m_RVStream, "RV", Kit::Ref(Kit::Check))                                                           \
    F(Opt::Ptr, m_Opt, "Opt", Kit::Ref(Kit::Check))                                                                    \
    F(IntegerPtr, m_MaxLen, "MaxLen", Kit::Ref())                                                                      \
    F(IntegerPtr, m_TI, "TI", Kit::Ref())                                                                              \
    F(Array<IntegerPtr>::Ptr, m_I, "I", Kit::Ref())                                                                    \
    F(Dictionary_SignatureFieldLockPtr, m_Lock, "Lock", Kit::Ref())                                                    \
    F(Dictionary_SignatureFieldSeedValuePtr, m_SV, "SV", Kit::Ref())

// The widget entries, read and written only for a widget.
#define CORVANTA_WIDGET_FIELDS_Dictionary_InteractiveForm_Field(F)                                                     \
    F(RectanglePtr, m_Rect, "Rect", Kit::Ref())                                                                        \
    F(TextStringPtr, m_Contents, "Contents", Kit::Ref())                                                               \
    F(Memory::SwapablePtr<Dictionary_Page>, m_P, "P", Kit::Ref())                                                      \
    F(TextStringPtr, m_NM, "NM", Kit::Ref())                                                                           \
    F(DatePtr, m_MDate, "M", Kit::Ref(Kit::Check))                                                                     \
    F(TextStringPtr, m_MText, "M", Kit::Ref(Kit::Check | Kit::IfUntaken))                                              \
    F(std::uint32_t, m_F, "F", Kit::Value<std::uint32_t>(0))                                                           \
    F(Dictionary_AppearancePtr, m_AP, "AP", Kit::Ref())                                                                \
    F(NamePtr, m_AS, "AS", Kit::Ref())                                                                                 \
    F(IntegerPtr, m_StructParent, "StructParent", Kit::Ref())                                                          \
    F(Dictionary_OC_GroupPtr, m_OCGroup, "OC", Kit::Ref(Kit::Check))                                                   \
    F(Dictionary_OC_MembershipPtr, m_OCMembership, "OC", Kit::Ref(Kit::Check))                                         \
    F(NamePtr, m_H, "H", Kit::Ref())                                                                                   \
    F(Dictionary_AppearanceCharacteristicsPtr, m_MK, "MK", Kit::Ref())                                                 \
    F(Dictionary_ActionPtr, m_A, "A", Kit::Ref())                                                                      \
    F(Dictionary_BorderStylePtr, m_BS, "BS", Kit::Ref())

class Dictionary_InteractiveForm_Field : public DictionaryBase {
public:
    using Kids = Array<Memory::SwapablePtr<Dictionary_InteractiveForm_Field>>;

    // The field type ("FT").
    enum FT : std::int32_t { FT_NOT_SET = 0, FT_BTN = 1, FT_TX = 2, FT_CH = 3, FT_SIG = 4 };

    // Field flags ("Ff"): those of every field, then of buttons, text
    // fields and choice fields.
    enum Ff : std::uint32_t {
        FF_READ_ONLY = 1u << 0,
        FF_REQUIRED = 1u << 1,
        FF_NO_EXPORT = 1u << 2,
        FF_NO_TOGGLE_TO_OFF = 1u << 14,
        FF_RADIO = 1u << 15,
        FF_PUSHBUTTON = 1u << 16,
        FF_RADIOS_IN_UNISON = 1u << 25,
        FF_MULTILINE = 1u << 12,
        FF_PASSWORD = 1u << 13,
        FF_FILE_SELECT = 1u << 20,
        FF_DO_NOT_SPELL_CHECK = 1u << 22,
        FF_DO_NOT_SCROLL = 1u << 23,
        FF_COMB = 1u << 24,
        FF_RICH_TEXT = 1u << 25,
        FF_COMBO = 1u << 17,
        FF_EDIT = 1u << 18,
        FF_SORT = 1u << 19,
        FF_MULTI_SELECT = 1u << 21,
        FF_COMMIT_ON_SEL_CHANGE = 1u << 26,
    };

    // Annotation flags of the widget ("F").
    enum F : std::uint32_t {
        F_INVISIBLE = 1u << 0,
        F_HIDDEN = 1u << 1,
        F_PRINT = 1u << 2,
        F_NO_ZOOM = 1u << 3,
        F_NO_ROTATE = 1u << 4,
        F_NO_VIEW = 1u << 5,
        F_READ_ONLY = 1u << 6,
        F_LOCKED = 1u << 7,
        F_TOGGLE_NO_VIEW = 1u << 8,
        F_LOCKED_CONTENTS = 1u << 9,
    };

    // The appearance template a widget's appearance is generated with,
    // written under the private key "CorvAPTemplate".
    enum CorvAPTemplate : std::int32_t {
        AP_TEMPLATE_NOT_SET = 0,
        AP_TEMPLATE_GRAY = 1,
        AP_TEMPLATE_LIGHT_GRAY = 2,
        AP_TEMPLATE_DARK_GRAY = 3,
    };

    // Options: each a text, or an array of export value and text.
    using Opt = Array2<TextStringPtr, Array<TextStringPtr>::Ptr>;
    // A value given as an array of texts.
    using A_V = Array<TextStringPtr>;

    static constexpr Kit::EnumName<FT> kFieldTypes[] = {
        {"Btn", FT_BTN},
        {"Tx", FT_TX},
        {"Ch", FT_CH},
        {"Sig", FT_SIG},
    };

    CORVANTA_TYPED_CLASS(Dictionary_InteractiveForm_Field, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_InteractiveForm_Field,
                         Kit::KindCheck(DTG_ANNOTATION_OR_FIELD, DT_FORM_FIELD, ERR_PDF_SYNTAX))

    // 1 when the dictionary is (also) a widget annotation.
    std::int32_t m_IsWidget = 0;
    CORVANTA_WIDGET_FIELDS_Dictionary_InteractiveForm_Field(CORVANTA_KIT_MEMBER)
        CorvAPTemplate m_CorvAPTemplate = AP_TEMPLATE_GRAY;

    template <typename Visit> static void VisitWidgetFields(Visit&& visit)
    {
        CORVANTA_WIDGET_FIELDS_Dictionary_InteractiveForm_Field(CORVANTA_KIT_VISIT)
    }

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

    // Deeper than the field tree of any real form.
    static constexpr std::size_t kMaxDepth = 64;

    // Calls visit(field, depth) for every field and widget under `roots` in
    // document order (a field, then its kids), the roots at depth 0; visit
    // returns false to stop. A field reached a second time, or nesting
    // beyond `maxDepth`, ends the walk with ERR_PDF_STRUCTURE. A field that
    // cannot be read is visited (its reader sees the error) but has no kids.
    // False when stopped.
    template <typename Visit>
    static bool WalkTree(const std::vector<Ptr>& roots, Visit&& visit, std::size_t maxDepth = kMaxDepth)
    {
        return ChainWalk<Ptr>::Walk(
            roots, [](const Ptr& field) { return ChainKeyOf(field); },
            [](const Ptr& field, std::vector<Ptr>& kids) {
                if (const Dictionary_InteractiveForm_Field* loaded = Loaded(field))
                    for (const Kids::Slot& kid : loaded->m_Kids)
                        if (!kid.IsEmpty())
                            kids.push_back(kid);
            },
            [](const Ptr&, Ptr&) { return false; }, visit, maxDepth);
    }

    // Calls visit(field) for `field` and then each of its parents, nearest
    // first, until visit returns false or a field has no parent; the same
    // limits as WalkTree. A parent that cannot be read ends the walk (its
    // reader sees the error). False when stopped.
    template <typename Visit> static bool WalkParents(const Ptr& field, Visit&& visit, std::size_t maxDepth = kMaxDepth)
    {
        std::size_t steps = 0;
        return ChainWalk<Ptr>::Walk(
            std::vector<Ptr>{field}, [](const Ptr& f) { return ChainKeyOf(f); }, [](const Ptr&, std::vector<Ptr>&) {},
            [&steps, maxDepth](const Ptr& f, Ptr& parent) {
                const Dictionary_InteractiveForm_Field* loaded = Loaded(f);
                if (!loaded || loaded->m_Parent.IsEmpty())
                    return false;
                if (++steps > maxDepth)
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                parent = loaded->m_Parent;
                return true;
            },
            [&visit](const Ptr& f, std::size_t) { return visit(f); }, maxDepth);
    }

private:
    // The field behind `field`, or null when it is empty or cannot be read.
    static const Dictionary_InteractiveForm_Field* Loaded(const Ptr& field) { return Kit::LoadedOrNull(field); }
};

using Dictionary_InteractiveForm_FieldPtr = Dictionary_InteractiveForm_Field::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
