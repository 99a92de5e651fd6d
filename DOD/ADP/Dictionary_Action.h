#pragma once
// An action of any kind. "S" names the kind; "Type" (optional, /Action when
// present), "S" and "Next" are read for every kind, then only the keys of the
// kind read. Every kind's keys are one list below, read and written with the
// same member rules as the class's own list.
//
// What is not modelled is kept as read and written back after the modelled
// keys: keys of the other kinds, a Launch action's "Mac" and "Unix", a file
// spec given as a string, a "TA" given as a string, private keys.
// An "S" that names no kind known here (SetState, NOP, a misspelling) gives
// S_UNKNOWN: the name is kept in m_SName and written back, and every key
// beyond "Type" and "Next" is kept raw. A missing "S", or one that is not a
// name, is an error.
//
// "Next" is a following action or an array of them. A following action given
// by reference is bound without being read, so a chain that loops through
// references loads and saves; a direct chain is read at once, as deep as the
// file nests it, and no deeper than kMaxDirectChain.
//
// URIs, launch file names and parameters and scripts are held as the bytes
// of the file; nothing here opens, runs or interprets them.
//
// Written order: /Type, "S", "Next", then the keys of the kind in the order of
// its list, then the kept keys.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"
#include "DOD/ADP/TextStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Destination;
class Dictionary_3D_View;
class Dictionary_Annotation;
class Dictionary_Bead;
class Dictionary_FileSpecification;
class Dictionary_InteractiveForm_Field;
class Dictionary_OC_Group;
class Dictionary_Rendition;
class Dictionary_Target;
class Dictionary_Thread;
class Dictionary_Transition;
class Dictionary_WindowsLaunchParameter;
class Stream_Sound;

class Dictionary_Action;
using ActionArray = Array<Memory::SwapablePtr<Dictionary_Action>>;
// Annotations, or fields given by their fully qualified names.
using ActionAnnotationArray = Array2<Memory::SwapablePtr<Dictionary_Annotation>, TextStringPtr>;
using ActionFieldArray = Array2<Memory::SwapablePtr<Dictionary_InteractiveForm_Field>, TextStringPtr>;

#define CORVANTA_ACTION_P(T) ::Corvanta::DOD::ADP::Memory::SwapablePtr<::Corvanta::DOD::ADP::T>

#define CORVANTA_FIELDS_Dictionary_Action(F)                                                                           \
    F(Dictionary_Action::S, m_S, "S", Kit::Enum(Dictionary_Action::S_GOTO, Dictionary_Action::kKinds, Kit::ReadOnly))  \
    F(Dictionary_Action::Ptr, m_Next, "Next", Kit::Ref(Kit::Check))                                                    \
    F(ActionArray::Ptr, m_NextArray, "Next", Kit::Ref(Kit::Check))

// The keys of each kind, in the order they are read and written. Where one
// key has several forms, each is offered the value and the last one set is
// written.
#define CORVANTA_ACTION_GOTO(F)                                                                                        \
    F(CORVANTA_ACTION_P(Destination), m_GoTo_D, "D", Kit::Ref(Kit::Check))                                             \
    F(NamePtr, m_GoTo_DName, "D", Kit::Ref(Kit::Check))                                                                \
    F(ByteString::Ptr, m_GoTo_DString, "D", Kit::Ref(Kit::Check))
#define CORVANTA_ACTION_GOTO_R(F)                                                                                      \
    F(CORVANTA_ACTION_P(Dictionary_FileSpecification), m_GoToR_F, "F", Kit::Ref())                                     \
    F(CORVANTA_ACTION_P(Destination), m_GoToR_D, "D", Kit::Ref(Kit::Check))                                            \
    F(NamePtr, m_GoToR_DName, "D", Kit::Ref(Kit::Check))                                                               \
    F(ByteString::Ptr, m_GoToR_DString, "D", Kit::Ref(Kit::Check))                                                     \
    F(Boolean::Ptr, m_GoToR_NewWindow, "NewWindow", Kit::Ref())
#define CORVANTA_ACTION_GOTO_E(F)                                                                                      \
    F(CORVANTA_ACTION_P(Dictionary_FileSpecification), m_GoToE_F, "F", Kit::Ref())                                     \
    F(CORVANTA_ACTION_P(Destination), m_GoToE_D, "D", Kit::Ref(Kit::Check))                                            \
    F(NamePtr, m_GoToE_DName, "D", Kit::Ref(Kit::Check))                                                               \
    F(ByteString::Ptr, m_GoToE_DString, "D", Kit::Ref(Kit::Check))                                                     \
    F(Boolean::Ptr, m_GoToE_NewWindow, "NewWindow", Kit::Ref())                                                        \
    F(CORVANTA_ACTION_P(Dictionary_Target), m_GoToE_T, "T", Kit::Ref())
#define CORVANTA_ACTION_LAUNCH(F)                                                                                      \
    F(CORVANTA_ACTION_P(Dictionary_FileSpecification), m_Launch_F, "F", Kit::Ref())                                    \
    F(CORVANTA_ACTION_P(Dictionary_WindowsLaunchParameter), m_Win, "Win", Kit::Ref())                                  \
    F(Boolean::Ptr, m_Launch_NewWindow, "NewWindow", Kit::Ref())
#define CORVANTA_ACTION_THREAD(F)                                                                                      \
    F(CORVANTA_ACTION_P(Dictionary_FileSpecification), m_Thread_F, "F", Kit::Ref())                                    \
    F(IntegerPtr, m_Thread_DIndex, "D", Kit::Ref(Kit::Check))                                                          \
    F(TextStringPtr, m_Thread_DTitle, "D", Kit::Ref(Kit::Check))                                                       \
    F(CORVANTA_ACTION_P(Dictionary_Thread), m_Thread_D, "D", Kit::Ref(Kit::Check))                                     \
    F(IntegerPtr, m_BIndex, "B", Kit::Ref(Kit::Check))                                                                 \
    F(CORVANTA_ACTION_P(Dictionary_Bead), m_B, "B", Kit::Ref(Kit::Check))
#define CORVANTA_ACTION_URI(F)                                                                                         \
    F(Std::String, m_URI, "URI", Kit::StringValue("", Kit::Strict | Kit::Always))                                      \
    F(bool, m_IsMap, "IsMap", Kit::Value(false))
#define CORVANTA_ACTION_SOUND(F)                                                                                       \
    F(CORVANTA_ACTION_P(Stream_Sound), m_Sound, "Sound", Kit::Ref())                                                   \
    F(double, m_Volume, "Volume", Kit::Value(1.0))                                                                     \
    F(bool, m_Synchronous, "Synchronous", Kit::Value(false))                                                           \
    F(bool, m_Repeat, "Repeat", Kit::Value(false))                                                                     \
    F(bool, m_Mix, "Mix", Kit::Value(false))
#define CORVANTA_ACTION_MOVIE(F)                                                                                       \
    F(CORVANTA_ACTION_P(Dictionary_Annotation), m_Annotation, "Annotation", Kit::Ref())                                \
    F(TextStringPtr, m_Movie_T, "T", Kit::Ref())                                                                       \
    F(Dictionary_Action::MovieOperation, m_Operation, "Operation",                                                     \
      Kit::Enum(Dictionary_Action::OPERATION_PLAY, Dictionary_Action::kOperations))
#define CORVANTA_ACTION_HIDE(F)                                                                                        \
    F(CORVANTA_ACTION_P(Dictionary_Annotation), m_Hide_T, "T", Kit::Ref(Kit::Check))                                   \
    F(TextStringPtr, m_Hide_TName, "T", Kit::Ref(Kit::Check))                                                          \
    F(ActionAnnotationArray::Ptr, m_Hide_TArray, "T", Kit::Ref(Kit::Check))                                            \
    F(bool, m_H, "H", Kit::Value(true))
#define CORVANTA_ACTION_NAMED(F) F(Std::String, m_N, "N", Kit::NameValue("", Kit::Strict | Kit::Always))
#define CORVANTA_ACTION_SUBMIT_FORM(F)                                                                                 \
    F(CORVANTA_ACTION_P(Dictionary_FileSpecification), m_SubmitForm_F, "F", Kit::Ref())                                \
    F(ActionFieldArray::Ptr, m_SubmitForm_Fields, "Fields", Kit::Ref())                                                \
    F(std::uint32_t, m_SubmitForm_Flags, "Flags", Kit::Value<std::uint32_t>(0, Kit::ReadOnly))
#define CORVANTA_ACTION_RESET_FORM(F)                                                                                  \
    F(ActionFieldArray::Ptr, m_ResetForm_Fields, "Fields", Kit::Ref())                                                 \
    F(std::uint32_t, m_ResetForm_Flags, "Flags", Kit::Value<std::uint32_t>(0, Kit::ReadOnly))
#define CORVANTA_ACTION_IMPORT_DATA(F)                                                                                 \
    F(CORVANTA_ACTION_P(Dictionary_FileSpecification), m_ImportData_F, "F", Kit::Ref())
#define CORVANTA_ACTION_JAVASCRIPT(F)                                                                                  \
    F(TextStringPtr, m_JavaScript_JS, "JS", Kit::Ref(Kit::Check))                                                      \
    F(TextStreamPtr, m_JavaScript_JSStream, "JS", Kit::Ref(Kit::Check))
// "State" is read and written by hand (its runs of groups are no member rule).
#define CORVANTA_ACTION_SET_OCG_STATE(F) F(bool, m_PreserveRB, "PreserveRB", Kit::Value(true))
#define CORVANTA_ACTION_RENDITION(F)                                                                                   \
    F(CORVANTA_ACTION_P(Dictionary_Rendition), m_R, "R", Kit::Ref())                                                   \
    F(CORVANTA_ACTION_P(Dictionary_Annotation), m_AN, "AN", Kit::Ref())                                                \
    F(IntegerPtr, m_OP, "OP", Kit::Ref())                                                                              \
    F(TextStringPtr, m_Rendition_JS, "JS", Kit::Ref(Kit::Check))                                                       \
    F(TextStreamPtr, m_Rendition_JSStream, "JS", Kit::Ref(Kit::Check))
#define CORVANTA_ACTION_TRANS(F) F(CORVANTA_ACTION_P(Dictionary_Transition), m_Trans, "Trans", Kit::Ref())
// "V" by reference is read once and bound to the one member its object's kind
// names.
#define CORVANTA_ACTION_GOTO_3D_VIEW(F)                                                                                \
    F(CORVANTA_ACTION_P(Dictionary_Target), m_TA, "TA", Kit::Ref())                                                    \
    F(CORVANTA_ACTION_P(Dictionary_3D_View), m_V, "V", Kit::Ref(Kit::Check))                                           \
    F(IntegerPtr, m_VIndex, "V", Kit::Ref(Kit::Check))                                                                 \
    F(TextStringPtr, m_VText, "V", Kit::Ref(Kit::Check))                                                               \
    F(NamePtr, m_VName, "V", Kit::Ref(Kit::Check))

// Every kind's list with the kind it belongs to.
#define CORVANTA_ACTION_KINDS(K)                                                                                       \
    K(S_GOTO, CORVANTA_ACTION_GOTO)                                                                                    \
    K(S_GOTO_R, CORVANTA_ACTION_GOTO_R)                                                                                \
    K(S_GOTO_E, CORVANTA_ACTION_GOTO_E)                                                                                \
    K(S_LAUNCH, CORVANTA_ACTION_LAUNCH)                                                                                \
    K(S_THREAD, CORVANTA_ACTION_THREAD)                                                                                \
    K(S_URI, CORVANTA_ACTION_URI)                                                                                      \
    K(S_SOUND, CORVANTA_ACTION_SOUND)                                                                                  \
    K(S_MOVIE, CORVANTA_ACTION_MOVIE)                                                                                  \
    K(S_HIDE, CORVANTA_ACTION_HIDE)                                                                                    \
    K(S_NAMED, CORVANTA_ACTION_NAMED)                                                                                  \
    K(S_SUBMIT_FORM, CORVANTA_ACTION_SUBMIT_FORM)                                                                      \
    K(S_RESET_FORM, CORVANTA_ACTION_RESET_FORM)                                                                        \
    K(S_IMPORT_DATA, CORVANTA_ACTION_IMPORT_DATA)                                                                      \
    K(S_JAVASCRIPT, CORVANTA_ACTION_JAVASCRIPT)                                                                        \
    K(S_SET_OCG_STATE, CORVANTA_ACTION_SET_OCG_STATE)                                                                  \
    K(S_RENDITION, CORVANTA_ACTION_RENDITION)                                                                          \
    K(S_TRANS, CORVANTA_ACTION_TRANS)                                                                                  \
    K(S_GOTO_3D_VIEW, CORVANTA_ACTION_GOTO_3D_VIEW)

#define CORVANTA_ACTION_KIND_MEMBERS(S, LIST) LIST(CORVANTA_KIT_MEMBER)

class Dictionary_Action : public DictionaryBase {
public:
    // The numbers are fixed: the document access layer maps them.
    enum S : std::int32_t {
        S_GOTO = 0,
        S_GOTO_R = 1,
        S_GOTO_E = 2,
        S_LAUNCH = 3,
        S_THREAD = 4,
        S_URI = 5,
        S_SOUND = 6,
        S_MOVIE = 7,
        S_HIDE = 8,
        S_NAMED = 9,
        S_SUBMIT_FORM = 10,
        S_RESET_FORM = 11,
        S_IMPORT_DATA = 12,
        S_JAVASCRIPT = 13,
        S_SET_OCG_STATE = 14,
        S_RENDITION = 15,
        S_TRANS = 16,
        S_GOTO_3D_VIEW = 17,
        // A kind not known here; its name is m_SName.
        S_UNKNOWN = 18,
    };
    static constexpr Kit::EnumName<S> kKinds[] = {
        {"GoTo", S_GOTO},
        {"GoToR", S_GOTO_R},
        {"GoToE", S_GOTO_E},
        {"Launch", S_LAUNCH},
        {"Thread", S_THREAD},
        {"URI", S_URI},
        {"Sound", S_SOUND},
        {"Movie", S_MOVIE},
        {"Hide", S_HIDE},
        {"Named", S_NAMED},
        {"SubmitForm", S_SUBMIT_FORM},
        {"ResetForm", S_RESET_FORM},
        {"ImportData", S_IMPORT_DATA},
        {"JavaScript", S_JAVASCRIPT},
        {"SetOCGState", S_SET_OCG_STATE},
        {"Rendition", S_RENDITION},
        {"Trans", S_TRANS},
        {"GoTo3DView", S_GOTO_3D_VIEW},
    };

    enum MovieOperation : std::int32_t {
        OPERATION_PLAY = 0,
        OPERATION_STOP = 1,
        OPERATION_PAUSE = 2,
        OPERATION_RESUME = 3,
    };
    static constexpr Kit::EnumName<MovieOperation> kOperations[] = {
        {"Play", OPERATION_PLAY}, {"Stop", OPERATION_STOP}, {"Pause", OPERATION_PAUSE}, {"Resume", OPERATION_RESUME}};

    struct SetOCGState {
        enum StateName : std::int32_t { STATE_ON = 0, STATE_OFF = 1, STATE_TOGGLE = 2 };
    };
    // One state of a SetOCGState action and the groups it applies to.
    struct State {
        SetOCGState::StateName m_Name = SetOCGState::STATE_ON;
        std::vector<Memory::SwapablePtr<Dictionary_OC_Group>> m_Groups;
    };

    // The standard names of a Named action; any other name is read and
    // written as well.
    struct Named {
        static constexpr const char* s_NextPage = "NextPage";
        static constexpr const char* s_PrevPage = "PrevPage";
        static constexpr const char* s_FirstPage = "FirstPage";
        static constexpr const char* s_LastPage = "LastPage";
    };

    // Deeper direct "Next" chains than any real file holds.
    static constexpr std::size_t kMaxDirectChain = 64;

    CORVANTA_TYPED_CLASS(Dictionary_Action, DictionaryBase, CORVANTA_FIELDS_Dictionary_Action, Kit::TypeName("Action"))

    // The name of an S_UNKNOWN kind.
    Std::String m_SName;

    CORVANTA_ACTION_KINDS(CORVANTA_ACTION_KIND_MEMBERS)

    // SetOCGState "State".
    std::vector<State> m_State;

    // The list of `kind` (nothing for S_UNKNOWN or a value outside the kinds).
    template <typename Visit> static void VisitKind(S kind, Visit&& visit);

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    // "State" read from the file and what it was read into, so that an
    // unchanged list writes back the file's value.
    void LoadState(Document& document, const COS::ConstObjectPtr& value);
    COS::ObjectPtr SaveState() const;
};

#define CORVANTA_ACTION_VISIT_KIND(S, LIST)                                                                            \
    case S:                                                                                                            \
        LIST(CORVANTA_KIT_VISIT)                                                                                       \
        break;

template <typename Visit> void Dictionary_Action::VisitKind(S kind, Visit&& visit)
{
    switch (kind) {
        CORVANTA_ACTION_KINDS(CORVANTA_ACTION_VISIT_KIND)
    default:
        break;
    }
}

using Dictionary_ActionPtr = Dictionary_Action::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
