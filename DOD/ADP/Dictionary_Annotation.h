#pragma once
// An annotation of any subtype but the widget, told apart from a form field
// by its kind (a /Subtype present and not /Widget). One object holds the
// entries common to every annotation and one part per subtype; only the part
// that /Subtype selects is read and written, the others keep their defaults.
// The markup subtypes share the entries of the Markup base, written between
// the common entries and the subtype's own.
//
// A /Subtype this class does not know (Redact, RichMedia, a misspelling) is
// SUBTYPE_UNKNOWN: its name is kept in m_SubtypeName and written back, the
// common entries are read and everything else is kept as read.
//
// "Popup", "Parent" and "IRT" given by reference are bound unread, so a popup
// whose parent names it and reply chains that loop cost nothing to read.
//
// Written order: /Type /Annot, "Subtype", "Rect", "Contents", "P", "NM",
// "M", "F", "AP", "AS", "Border", "C", "StructParent", "OC", then the markup
// entries, the subtype's entries, and the kept keys.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/ByteString.h"
#include "DOD/ADP/Date.h"
#include "DOD/ADP/Destination.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_3D_Activation.h"
#include "DOD/ADP/Dictionary_3D_AnnotationsMarkupExternalData.h"
#include "DOD/ADP/Dictionary_3D_Reference.h"
#include "DOD/ADP/Dictionary_3D_View.h"
#include "DOD/ADP/Dictionary_Action.h"
#include "DOD/ADP/Dictionary_AdditionalActions.h"
#include "DOD/ADP/Dictionary_Appearance.h"
#include "DOD/ADP/Dictionary_AppearanceCharacteristics.h"
#include "DOD/ADP/Dictionary_BorderEffect.h"
#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_FixedPrint.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_Measure.h"
#include "DOD/ADP/Dictionary_Movie.h"
#include "DOD/ADP/Dictionary_MovieActivation.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Dictionary_OC_Membership.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_Sound.h"
#include "DOD/ADP/String.h"
#include "DOD/ADP/Stub.h"
#include "DOD/ADP/TextStream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_Page;
class Dictionary_Annotation;

#define CORVANTA_FIELDS_Dictionary_Annotation(F)                                                                       \
    F(TextStringPtr, m_Contents, "Contents", Kit::Ref())                                                               \
    F(Memory::SwapablePtr<Dictionary_Page>, m_P, "P", Kit::Ref())                                                      \
    F(TextStringPtr, m_NM, "NM", Kit::Ref())                                                                           \
    F(DatePtr, m_MDate, "M", Kit::Ref(Kit::Check))                                                                     \
    F(TextStringPtr, m_MText, "M", Kit::Ref(Kit::Check))                                                               \
    F(std::uint32_t, m_F, "F", Kit::Value<std::uint32_t>(0))                                                           \
    F(Dictionary_AppearancePtr, m_AP, "AP", Kit::Ref())                                                                \
    F(NamePtr, m_AS, "AS", Kit::Ref())                                                                                 \
    F(std::vector<double>, m_C, "C", Kit::Values<double>())                                                            \
    F(IntegerPtr, m_StructParent, "StructParent", Kit::Ref())                                                          \
    F(Dictionary_OC_GroupPtr, m_OCGroup, "OC", Kit::Ref(Kit::Check))                                                   \
    F(Dictionary_OC_MembershipPtr, m_OCMembership, "OC", Kit::Ref(Kit::Check))

// The entries of every markup annotation.
#define CORVANTA_FIELDS_Annotation_Markup(F)                                                                           \
    F(TextStringPtr, m_T, "T", Kit::Ref())                                                                             \
    F(Memory::SwapablePtr<Dictionary_Annotation>, m_Popup, "Popup", Kit::Ref())                                        \
    F(double, m_CA, "CA", Kit::Value(1.0, Kit::Always))                                                                \
    F(TextStringPtr, m_RCString, "RC", Kit::Ref(Kit::Check))                                                           \
    F(TextStreamPtr, m_RCStream, "RC", Kit::Ref(Kit::Check))                                                           \
    F(DatePtr, m_CreationDate, "CreationDate", Kit::Ref())                                                             \
    F(Memory::SwapablePtr<Dictionary_Annotation>, m_IRT, "IRT", Kit::Ref())                                            \
    F(TextStringPtr, m_Subj, "Subj", Kit::Ref())                                                                       \
    F(RT, m_RT, "RT", Kit::Enum(RT_R, kReplyTypes))                                                                    \
    F(NamePtr, m_IT, "IT", Kit::Ref())                                                                                 \
    F(Dictionary_3D_AnnotationsMarkupExternalDataPtr, m_ExData, "ExData", Kit::Ref())

#define CORVANTA_FIELDS_Annotation_Text(F)                                                                             \
    F(bool, m_Open, "Open", Kit::Value(false))                                                                         \
    F(Std::String, m_Name, "Name", Kit::NameValue("Note"))                                                             \
    F(TextStringPtr, m_State, "State", Kit::Ref())                                                                     \
    F(TextStringPtr, m_StateModel, "StateModel", Kit::Ref())

#define CORVANTA_FIELDS_Annotation_FreeText(F)                                                                         \
    F(StringPtr, m_DA, "DA", Kit::Ref())                                                                               \
    F(TextStringPtr, m_FreeTextRCString, "RC", Kit::Ref(Kit::Check))                                                   \
    F(TextStreamPtr, m_FreeTextRCStream, "RC", Kit::Ref(Kit::Check))                                                   \
    F(TextStringPtr, m_DS, "DS", Kit::Ref())                                                                           \
    F(std::vector<double>, m_CL, "CL", Kit::Values<double>())                                                          \
    F(NamePtr, m_IT, "IT", Kit::Ref())                                                                                 \
    F(Dictionary_BorderEffectPtr, m_BE, "BE", Kit::Ref())                                                              \
    F(RectangleDiffPtr, m_RD, "RD", Kit::Ref())                                                                        \
    F(Dictionary_BorderStylePtr, m_BS, "BS", Kit::Ref())                                                               \
    F(LineEndingStyle, m_LE, "LE", Kit::Enum(LE_NONE, kLineEndings))

// "L" and "LE" are read and written by hand.
#define CORVANTA_FIELDS_Annotation_Line(F)                                                                             \
    F(Dictionary_BorderStylePtr, m_BS, "BS", Kit::Ref())                                                               \
    F(std::vector<double>, m_IC, "IC", Kit::Values<double>())                                                          \
    F(NumberPtr, m_LL, "LL", Kit::Ref())                                                                               \
    F(NumberPtr, m_LLE, "LLE", Kit::Ref())                                                                             \
    F(Boolean::Ptr, m_Cap, "Cap", Kit::Ref())                                                                          \
    F(NamePtr, m_IT, "IT", Kit::Ref())                                                                                 \
    F(NumberPtr, m_LLO, "LLO", Kit::Ref())                                                                             \
    F(CP, m_CP, "CP", Kit::Enum(CP_INLINE, kCaptionPositions))                                                         \
    F(Dictionary_MeasurePtr, m_Measure, "Measure", Kit::Ref())                                                         \
    F(std::vector<double>, m_CO, "CO", Kit::Values<double>())

#define CORVANTA_FIELDS_Annotation_SquareAndCircle(F)                                                                  \
    F(Dictionary_BorderStylePtr, m_BS, "BS", Kit::Ref())                                                               \
    F(std::vector<double>, m_IC, "IC", Kit::Values<double>())                                                          \
    F(Dictionary_BorderEffectPtr, m_BE, "BE", Kit::Ref())                                                              \
    F(RectangleDiffPtr, m_RD, "RD", Kit::Ref())

// "LE" is read and written by hand.
#define CORVANTA_FIELDS_Annotation_PolygonAndPolyLine(F)                                                               \
    F(std::vector<double>, m_Vertices, "Vertices", Kit::Values<double>(Kit::Strict))                                   \
    F(Dictionary_BorderStylePtr, m_BS, "BS", Kit::Ref())                                                               \
    F(std::vector<double>, m_IC, "IC", Kit::Values<double>())                                                          \
    F(Dictionary_BorderEffectPtr, m_BE, "BE", Kit::Ref())                                                              \
    F(NamePtr, m_IT, "IT", Kit::Ref())                                                                                 \
    F(Dictionary_MeasurePtr, m_Measure, "Measure", Kit::Ref())

#define CORVANTA_FIELDS_Annotation_TextMarkup(F)                                                                       \
    F(std::vector<double>, m_QuadPoints, "QuadPoints", Kit::Values<double>())

#define CORVANTA_FIELDS_Annotation_RubberStamp(F) F(Std::String, m_Name, "Name", Kit::NameValue("Draft"))

#define CORVANTA_FIELDS_Annotation_Caret(F)                                                                            \
    F(RectangleDiffPtr, m_RD, "RD", Kit::Ref())                                                                        \
    F(NamePtr, m_Sy, "Sy", Kit::Ref())

// "InkList" is read and written by hand.
#define CORVANTA_FIELDS_Annotation_Ink(F) F(Dictionary_BorderStylePtr, m_BS, "BS", Kit::Ref())

#define CORVANTA_FIELDS_Annotation_FileAttachment(F)                                                                   \
    F(Dictionary_FileSpecificationPtr, m_FS, "FS", Kit::Ref())                                                         \
    F(NamePtr, m_Name, "Name", Kit::Ref())

#define CORVANTA_FIELDS_Annotation_Sound(F)                                                                            \
    F(Stream_SoundPtr, m_SoundStream, "Sound", Kit::Ref())                                                             \
    F(NamePtr, m_Name, "Name", Kit::Ref())

#define CORVANTA_FIELDS_Annotation_Link(F)                                                                             \
    F(Dictionary_ActionPtr, m_A, "A", Kit::Ref(Kit::Check))                                                            \
    F(DestinationPtr, m_DestArray, "Dest", Kit::Ref(Kit::Check))                                                       \
    F(NamePtr, m_DestName, "Dest", Kit::Ref(Kit::Check))                                                               \
    F(ByteString::Ptr, m_DestString, "Dest", Kit::Ref(Kit::Check))                                                     \
    F(H, m_H, "H", Kit::Enum(H_INVERT, kHighlightModes))                                                               \
    F(Dictionary_ActionPtr, m_PA, "PA", Kit::Ref())                                                                    \
    F(std::vector<double>, m_QuadPoints, "QuadPoints", Kit::Values<double>())                                          \
    F(Dictionary_BorderStylePtr, m_BS, "BS", Kit::Ref())

#define CORVANTA_FIELDS_Annotation_ThreeD(F)                                                                           \
    F(StreamPtr, m_3DDStream, "3DD", Kit::Ref(Kit::Check))                                                             \
    F(Dictionary_3D_ReferencePtr, m_3DDReference, "3DD", Kit::Ref(Kit::Check))                                         \
    F(IntegerPtr, m_3DVIndex, "3DV", Kit::Ref(Kit::Check))                                                             \
    F(StreamPtr, m_3DVStream, "3DV", Kit::Ref(Kit::Check))                                                             \
    F(NamePtr, m_3DVName, "3DV", Kit::Ref(Kit::Check))                                                                 \
    F(Dictionary_3D_ViewPtr, m_3DVView, "3DV", Kit::Ref(Kit::Check))                                                   \
    F(Dictionary_3D_ActivationPtr, m_3DA, "3DA", Kit::Ref())                                                           \
    F(Boolean::Ptr, m_3DI, "3DI", Kit::Ref())                                                                          \
    F(RectanglePtr, m_3DB, "3DB", Kit::Ref())

// The entries of the subtypes whose members the annotation holds itself.
#define CORVANTA_FIELDS_Annotation_Popup(F)                                                                            \
    F(Memory::SwapablePtr<Dictionary_Annotation>, m_PopupParent, "Parent", Kit::Ref())                                 \
    F(Boolean::Ptr, m_PopupOpen, "Open", Kit::Ref())
#define CORVANTA_FIELDS_Annotation_Movie(F)                                                                            \
    F(TextStringPtr, m_MovieT, "T", Kit::Ref())                                                                        \
    F(Dictionary_MoviePtr, m_Movie, "Movie", Kit::Ref())                                                               \
    F(Boolean::Ptr, m_MovieA, "A", Kit::Ref(Kit::Check))                                                               \
    F(Dictionary_MovieActivationPtr, m_MovieActivation, "A", Kit::Ref(Kit::Check | Kit::IfUntaken))
#define CORVANTA_FIELDS_Annotation_Screen(F)                                                                           \
    F(TextStringPtr, m_ScreenT, "T", Kit::Ref())                                                                       \
    F(Dictionary_AppearanceCharacteristicsPtr, m_ScreenMK, "MK", Kit::Ref())                                           \
    F(Dictionary_ActionPtr, m_ScreenA, "A", Kit::Ref())                                                                \
    F(Dictionary_AdditionalActionsPtr, m_ScreenAA, "AA", Kit::Ref())                                                   \
    F(Dictionary_BorderStylePtr, m_ScreenBS, "BS", Kit::Ref())
#define CORVANTA_FIELDS_Annotation_PrinterMark(F) F(NamePtr, m_MN, "MN", Kit::Ref())
#define CORVANTA_FIELDS_Annotation_TrapNet(F)                                                                          \
    F(DatePtr, m_LastModified, "LastModified", Kit::Ref())                                                             \
    F(StubPtr, m_Version, "Version", Kit::Ref())                                                                       \
    F(Array<NamePtr>::Ptr, m_AnnotStates, "AnnotStates", Kit::Ref())                                                   \
    F(Array<Dictionary_FontPtr>::Ptr, m_FontFauxing, "FontFauxing", Kit::Ref())
#define CORVANTA_FIELDS_Annotation_Watermark(F) F(Dictionary_FixedPrintPtr, m_FixedPrint, "FixedPrint", Kit::Ref())

// Declares the members of a part's list and its visitor.
#define CORVANTA_ANNOTATION_PART(Part, FIELDS)                                                                         \
    FIELDS(CORVANTA_KIT_MEMBER)                                                                                        \
    template <typename Visit> static void VisitFields(Visit&& visit)                                                   \
    {                                                                                                                  \
        using KitSelf = Part;                                                                                          \
        FIELDS(CORVANTA_KIT_VISIT)                                                                                     \
    }

class Dictionary_Annotation : public DictionaryBase {
public:
    // The numbers are fixed: callers store and compare them.
    enum Subtype : std::int32_t {
        SUBTYPE_TEXT = 0,
        SUBTYPE_LINK = 1,
        SUBTYPE_FREE_TEXT = 2,
        SUBTYPE_LINE = 3,
        SUBTYPE_SQUARE = 4,
        SUBTYPE_CIRCLE = 5,
        SUBTYPE_POLYGON = 6,
        SUBTYPE_POLY_LINE = 7,
        SUBTYPE_HIGHLIGHT = 8,
        SUBTYPE_UNDERLINE = 9,
        SUBTYPE_SQUIGGLY = 10,
        SUBTYPE_STRIKE_OUT = 11,
        SUBTYPE_STAMP = 12,
        SUBTYPE_CARET = 13,
        SUBTYPE_INK = 14,
        SUBTYPE_POPUP = 15,
        SUBTYPE_FILE_ATTACHMENT = 16,
        SUBTYPE_SOUND = 17,
        SUBTYPE_MOVIE = 18,
        SUBTYPE_SCREEN = 19,
        SUBTYPE_PRINTER_MARK = 20,
        SUBTYPE_TRAP_NET = 21,
        SUBTYPE_WATERMARK = 22,
        SUBTYPE_3D = 23,
        // A subtype of another name, held in m_SubtypeName.
        SUBTYPE_UNKNOWN = 24,
    };
    static constexpr Kit::EnumName<Subtype> kSubtypes[] = {
        {"Text", SUBTYPE_TEXT},
        {"Link", SUBTYPE_LINK},
        {"FreeText", SUBTYPE_FREE_TEXT},
        {"Line", SUBTYPE_LINE},
        {"Square", SUBTYPE_SQUARE},
        {"Circle", SUBTYPE_CIRCLE},
        {"Polygon", SUBTYPE_POLYGON},
        {"PolyLine", SUBTYPE_POLY_LINE},
        {"Highlight", SUBTYPE_HIGHLIGHT},
        {"Underline", SUBTYPE_UNDERLINE},
        {"Squiggly", SUBTYPE_SQUIGGLY},
        {"StrikeOut", SUBTYPE_STRIKE_OUT},
        {"Stamp", SUBTYPE_STAMP},
        {"Caret", SUBTYPE_CARET},
        {"Ink", SUBTYPE_INK},
        {"Popup", SUBTYPE_POPUP},
        {"FileAttachment", SUBTYPE_FILE_ATTACHMENT},
        {"Sound", SUBTYPE_SOUND},
        {"Movie", SUBTYPE_MOVIE},
        {"Screen", SUBTYPE_SCREEN},
        {"PrinterMark", SUBTYPE_PRINTER_MARK},
        {"TrapNet", SUBTYPE_TRAP_NET},
        {"Watermark", SUBTYPE_WATERMARK},
        {"3D", SUBTYPE_3D},
    };

    enum LineEndingStyle : std::int32_t {
        LE_SQUARE = 0,
        LE_CIRCLE = 1,
        LE_DIAMOND = 2,
        LE_OPEN_ARROW = 3,
        LE_CLOSED_ARROW = 4,
        LE_NONE = 5,
        LE_BUTT = 6,
        LE_R_OPEN_ARROW = 7,
        LE_R_CLOSED_ARROW = 8,
        LE_SLASH = 9,
    };
    static constexpr Kit::EnumName<LineEndingStyle> kLineEndings[] = {
        {"Square", LE_SQUARE},
        {"Circle", LE_CIRCLE},
        {"Diamond", LE_DIAMOND},
        {"OpenArrow", LE_OPEN_ARROW},
        {"ClosedArrow", LE_CLOSED_ARROW},
        {"None", LE_NONE},
        {"Butt", LE_BUTT},
        {"ROpenArrow", LE_R_OPEN_ARROW},
        {"RClosedArrow", LE_R_CLOSED_ARROW},
        {"Slash", LE_SLASH},
    };

    // The annotation flags of "F", each its bit mask.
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

    class Markup {
    public:
        enum RT : std::int32_t { RT_R = 0, RT_GROUP = 1 };
        static constexpr Kit::EnumName<RT> kReplyTypes[] = {{"R", RT_R}, {"Group", RT_GROUP}};

        CORVANTA_ANNOTATION_PART(Markup, CORVANTA_FIELDS_Annotation_Markup)

        // Reads the markup entries of the annotation's dictionary `object`.
        void Load(Document& document, const COS::ConstObjectPtr& object);
        // Adds the markup entries to `result`, a dictionary.
        virtual void SaveSerialize(COS::ObjectPtr& result) const;
    };

    class Text : public Markup {
    public:
        static constexpr const char* NAME_COMMENT = "Comment";
        static constexpr const char* NAME_HELP = "Help";
        static constexpr const char* NAME_INSERT = "Insert";
        static constexpr const char* NAME_KEY = "Key";
        static constexpr const char* NAME_NEW_PARAGRAPH = "NewParagraph";
        static constexpr const char* NAME_NOTE = "Note";
        static constexpr const char* NAME_PARAGRAPH = "Paragraph";
        Text() = default;
        CORVANTA_ANNOTATION_PART(Text, CORVANTA_FIELDS_Annotation_Text)
    };

    class FreeText : public Markup {
    public:
        enum Q : std::int32_t { Q_LEFT_JUSTIFIED = 0, Q_CENTERED = 1, Q_RIGHT_JUSTIFIED = 2 };
        FreeText() = default;
        // "Q", read and written by hand: an integer, not a name.
        Q m_Q = Q_LEFT_JUSTIFIED;
        CORVANTA_ANNOTATION_PART(FreeText, CORVANTA_FIELDS_Annotation_FreeText)
    };

    class Line : public Markup {
    public:
        enum CP : std::int32_t { CP_INLINE = 0, CP_TOP = 1 };
        static constexpr Kit::EnumName<CP> kCaptionPositions[] = {{"Inline", CP_INLINE}, {"Top", CP_TOP}};
        Line() = default;
        std::array<double, 4> m_L{};
        // Whether m_L holds numbers read from "L" or set since; the four
        // zeros of a line without "L" are no coordinates.
        bool m_HasL = false;
        std::array<LineEndingStyle, 2> m_LE{{LE_NONE, LE_NONE}};
        CORVANTA_ANNOTATION_PART(Line, CORVANTA_FIELDS_Annotation_Line)
    };

    class SquareAndCircle : public Markup {
    public:
        SquareAndCircle() = default;
        CORVANTA_ANNOTATION_PART(SquareAndCircle, CORVANTA_FIELDS_Annotation_SquareAndCircle)
    };

    class PolygonAndPolyLine : public Markup {
    public:
        PolygonAndPolyLine() = default;
        std::array<LineEndingStyle, 2> m_LE{{LE_NONE, LE_NONE}};
        CORVANTA_ANNOTATION_PART(PolygonAndPolyLine, CORVANTA_FIELDS_Annotation_PolygonAndPolyLine)
    };

    class TextMarkup : public Markup {
    public:
        TextMarkup() = default;
        CORVANTA_ANNOTATION_PART(TextMarkup, CORVANTA_FIELDS_Annotation_TextMarkup)
    };

    class RubberStamp : public Markup {
    public:
        static constexpr const char* NAME_APPROVED = "Approved";
        static constexpr const char* NAME_ASIS = "AsIs";
        static constexpr const char* NAME_CONFIDENTIAL = "Confidential";
        static constexpr const char* NAME_DEPARTMENTAL = "Departmental";
        static constexpr const char* NAME_DRAFT = "Draft";
        static constexpr const char* NAME_EXPERIMENTAL = "Experimental";
        static constexpr const char* NAME_EXPIRED = "Expired";
        static constexpr const char* NAME_FINAL = "Final";
        static constexpr const char* NAME_FOR_COMMENT = "ForComment";
        static constexpr const char* NAME_FOR_PUBLIC_RELEASE = "ForPublicRelease";
        static constexpr const char* NAME_NOT_APPROVED = "NotApproved";
        static constexpr const char* NAME_NOT_FOR_PUBLIC_RELEASE = "NotForPublicRelease";
        static constexpr const char* NAME_SOLD = "Sold";
        static constexpr const char* NAME_TOP_SECRET = "TopSecret";
        RubberStamp() = default;
        CORVANTA_ANNOTATION_PART(RubberStamp, CORVANTA_FIELDS_Annotation_RubberStamp)
    };

    class Caret : public Markup {
    public:
        Caret() = default;
        CORVANTA_ANNOTATION_PART(Caret, CORVANTA_FIELDS_Annotation_Caret)
    };

    class Ink : public Markup {
    public:
        Ink() = default;
        // One list of x y pairs per stroke.
        std::vector<std::vector<double>> m_InkList;
        CORVANTA_ANNOTATION_PART(Ink, CORVANTA_FIELDS_Annotation_Ink)
    };

    class FileAttachment : public Markup {
    public:
        FileAttachment() = default;
        CORVANTA_ANNOTATION_PART(FileAttachment, CORVANTA_FIELDS_Annotation_FileAttachment)
    };

    class Sound : public Markup {
    public:
        Sound() = default;
        CORVANTA_ANNOTATION_PART(Sound, CORVANTA_FIELDS_Annotation_Sound)
    };

    class Link {
    public:
        enum H : std::int32_t { H_NONE = 0, H_INVERT = 1, H_OUTLINE = 2, H_PUSH = 3 };
        static constexpr Kit::EnumName<H> kHighlightModes[] = {
            {"N", H_NONE}, {"I", H_INVERT}, {"O", H_OUTLINE}, {"P", H_PUSH}};
        CORVANTA_ANNOTATION_PART(Link, CORVANTA_FIELDS_Annotation_Link)
    };

    class ThreeD {
    public:
        CORVANTA_ANNOTATION_PART(ThreeD, CORVANTA_FIELDS_Annotation_ThreeD)
    };

    CORVANTA_TYPED_CLASS(Dictionary_Annotation, DictionaryBase, CORVANTA_FIELDS_Dictionary_Annotation,
                         Kit::TypeName("Annot"), Kit::KindCheck(DTG_ANNOTATION_OR_FIELD, DT_ANNOTATION, ERR_PDF_SYNTAX))

    Subtype m_Subtype = SUBTYPE_TEXT;
    // The name of a SUBTYPE_UNKNOWN annotation.
    Std::String m_SubtypeName;
    // Lower-left x, lower-left y, upper-right x, upper-right y.
    std::array<double, 4> m_Rect{};
    // Horizontal and vertical corner radius, border width; the dash array.
    std::array<double, 3> m_Border{{0, 0, 1.0}};
    std::vector<double> m_BorderDash;

    Text m_Text;
    Link m_Link;
    FreeText m_FreeText;
    Line m_Line;
    SquareAndCircle m_Square;
    SquareAndCircle m_Circle;
    PolygonAndPolyLine m_Polygon;
    PolygonAndPolyLine m_PolyLine;
    TextMarkup m_Highlight;
    TextMarkup m_Underline;
    TextMarkup m_Squiggly;
    TextMarkup m_StrikeOut;
    RubberStamp m_Stamp;
    Caret m_Caret;
    Ink m_Ink;
    CORVANTA_FIELDS_Annotation_Popup(CORVANTA_KIT_MEMBER) FileAttachment m_FileAttachment;
    Sound m_Sound;
    CORVANTA_FIELDS_Annotation_Movie(CORVANTA_KIT_MEMBER) CORVANTA_FIELDS_Annotation_Screen(CORVANTA_KIT_MEMBER)
        CORVANTA_FIELDS_Annotation_PrinterMark(CORVANTA_KIT_MEMBER)
            CORVANTA_FIELDS_Annotation_TrapNet(CORVANTA_KIT_MEMBER)
                CORVANTA_FIELDS_Annotation_Watermark(CORVANTA_KIT_MEMBER) ThreeD m_ThreeD;

    // Whether `subtype` has a markup part.
    static bool IsMarkup(Subtype subtype);
    // The markup part of the selected subtype; nullptr for the others.
    Markup* MarkupPart();
    const Markup* MarkupPart() const;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    // "Rect" and "Border" values the members could not take, written back
    // while the members hold what the load left in them.
    COS::ObjectPtr m_keptRect;
    COS::ObjectPtr m_keptBorder;
    COS::ObjectPtr m_keptLE;
};

using Dictionary_AnnotationPtr = Dictionary_Annotation::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
