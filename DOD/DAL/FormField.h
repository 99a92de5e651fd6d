#pragma once
// The base of the form fields of the document access layer. One object is
// one terminal field as the user sees it: the field dictionary (/T, /V, /Ff
// of the field) and one widget annotation on one page. The two are one
// merged dictionary, or the widget is a kid of the field.
//
// The object caches nothing but what the field's /DA gives (font name, text
// size, text colour): every query reads the dictionaries at the time of the
// call, and two objects over the same widget are equal (operator==).
// Inherited entries (/FT, /Ff, /V, /DV, /Q) are looked up along /Parent; the
// walk keeps the fields it has seen and a depth limit, and a loop is
// ERR_PDF_STRUCTURE.
//
// The page makes the object that fits a field (GetFieldType). The object
// over an existing field checks its references at construction and their
// shape (Validate) at the first operation: a merged field that has /Kids
// addresses its first kid as its widget from then on.
//
// Callers hold the document lock around every call.

#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/DAL/Helpers/TypeSetter.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"
#include "DOD/DAL/Types.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

struct FieldFlagBit;

class FormField {
public:
    using Ptr = std::shared_ptr<FormField>;
    using ConstPtr = std::shared_ptr<const FormField>;
    using Fields = std::vector<Ptr>;
    using FieldPtr = ADP::Dictionary_InteractiveForm_FieldPtr;

    enum Type {
        TypePushButton = 0,
        TypeRadioButton = 1,
        TypeCheckBox = 2,
        TypeText = 3,
        TypeComboBox = 4,
        TypeListBox = 5,
    };
    // The flags the classes' GetFlag and SetFlag take.
    enum Flag {
        ReadOnly = 0,
        Required = 1,
        Invisible = 2,
        Locked = 3,
        Sort = 10,
        CommitOnSelChange = 12,
        DoNotSpellCheck = 20,
        Edit = 30,
        MultiSelect = 40,
        NoToggleToOff = 50,
        RadiosInUnison = 51,
        Multiline = 60,
        Password = 61,
        FileSelect = 62,
        DoNotScroll = 63,
    };
    enum TextQuadding { QuaddingLeft = 0, QuaddingCentered = 1, QuaddingRight = 2 };
    enum Appearance { AppearanceNormal = 0, AppearanceRollover = 1, AppearanceDown = 2 };
    enum AppearanceTemplate { TemplateCustom = 0, TemplateGray = 1, TemplateLightGray = 2, TemplateDarkGray = 3 };
    struct Color {
        float red = 0;
        float green = 0;
        float blue = 0;
    };

    // Reads the font name and size (Tf) and the fill colour (g, rg) out of a
    // default appearance string. Numbers are read as PDF writes them (a
    // sign, a leading point); any other operator drops its operands. Parse
    // is false when a Tf, g or rg lacks its operands; values read before stay.
    class DAParser {
    public:
        explicit DAParser(const std::string& text);
        bool Parse();
        Std::String GetFontName() const;
        float GetFontSize() const;
        float GetRed() const;
        float GetGreen() const;
        float GetBlue() const;

    private:
        struct Impl;
        std::shared_ptr<Impl> m_Impl;
    };

    // A field still to be made by the class: ERR_WRONG_PARAM for an empty
    // core or page.
    FormField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page);
    // An existing field and its widget: ERR_WRONG_PARAM for an empty
    // reference, ERR_PDF_STRUCTURE for a direct field or widget.
    FormField(Type type, Core::Ptr core, ADP::Dictionary_PagePtr page, FieldPtr field, FieldPtr widget);
    virtual ~FormField();

    FormField(const FormField&) = delete;
    FormField& operator=(const FormField&) = delete;

    // ERR_OBJECT_NOT_FOUND for a missing reference, ERR_INCONSISTENCY when
    // field and widget are not a merged widget or a field and a widget.
    void Validate() const;

    // --- Over field dictionaries -------------------------------------------------

    // From the inherited /FT and /Ff. ERR_WRONG_PARAM for an empty reference
    // or an unknown type (extra: its value), ERR_PDF_STRUCTURE when no
    // dictionary of the chain has /FT, ERR_PDF_UNSUPPORTED_FEATURE for a
    // signature field.
    static Type GetFieldType(FieldPtr field);
    static ADP::Dictionary_InteractiveForm_Field::FT GetInheritedType(FieldPtr field);
    static ADP::Dictionary_InteractiveForm_Field::Ff GetInheritedFlags(FieldPtr field);
    // The dictionary itself or the nearest ancestor with /FT (ERR_PDF_STRUCTURE
    // when none), with /Ff (empty when none).
    static FieldPtr GetContainerForType(FieldPtr field);
    static FieldPtr GetContainerForFlags(FieldPtr field);
    // The nearest dictionary whose /V (/DV) has a form the field's type uses;
    // empty for push buttons and when none has one.
    static FieldPtr GetContainerForValue(FieldPtr field);
    static FieldPtr GetContainerForDefValue(FieldPtr field);
    // /Opt as export values and display texts (an option without a text of
    // its own shows its export value); items of other shapes are skipped.
    static void ConvertToStdVector(ADP::Dictionary_InteractiveForm_Field::Opt::Ptr opt,
                                   std::vector<Util::U16String>& exports, std::vector<Util::U16String>& displays);
    // A new direct /Opt; empty for no options. ERR_WRONG_PARAM for lists of
    // different lengths, an empty or repeated export value.
    static ADP::Dictionary_InteractiveForm_Field::Opt::Ptr
    ConvertToOptVector(const std::vector<Util::U16String>& exports, const std::vector<Util::U16String>& displays);
    // Fills empty display texts with the export values. ERR_WRONG_PARAM for
    // lists of different lengths or an empty export value.
    static void NormalizeOptions(std::vector<Util::U16String>& exports, std::vector<Util::U16String>& displays);

    // --- Of this field ---------------------------------------------------------

    Type GetFieldType() const { return m_Type; }
    Core::Ptr GetCore() const { return m_Core; }
    ADP::Dictionary_PagePtr GetPageDictionary() const { return m_Page; }
    FieldPtr GetFieldDictionary() const { return m_Field; }
    FieldPtr GetWidgetDictionary() const { return m_Widget; }
    // Whether the document's optional content shows the widget (its "OC")
    // on the screen, or on paper when `printing`; true when that cannot be
    // read. A hidden widget draws nothing.
    bool IsShownByOptionalContent(bool printing = false) const;

    // The field's /T and its fully qualified name (the partial names joined
    // by periods), the same for every kind; each validates the field first.
    // The setter refuses an empty name and one holding a period
    // (ERR_WRONG_PARAM).
    Util::U16String GetPartialName() const;
    void SetPartialName(const Util::U16String& name);
    Util::U16String GetName() const;

    // /TU and /TM of the field; empty when absent.
    Util::U16String GetCaption() const;
    void SetCaption(const Util::U16String& caption);
    Util::U16String GetMappingName() const;
    void SetMappingName(const Util::U16String& name);
    // The widget's /Rect as stored; ERR_PDF_SYNTAX without one. The setter
    // wants x2 > x1 and y2 > y1 (ERR_WRONG_PARAM).
    RectangleDoubles GetCoordinates() const;
    void SetCoordinates(const RectangleDoubles& rect);
    // Whether the widget was made by this library (it has a template).
    bool IsMadeWithDOD() const;
    // The first /Q up the chain; left without one. ERR_PDF_SYNTAX (extra:
    // the value) for another value. The setter writes the field's own /Q and
    // draws a widget made here anew.
    TextQuadding GetTextQuadding() const;
    void SetTextQuadding(TextQuadding quadding);

    // The default appearance: the font resource name, the text size (0 for
    // automatic) and the fill colour. The getters read the /DA in force
    // (the field's, an ancestor's or the form's) on every call; the setters
    // cache the value, write the field's own /DA and draw the widget anew.
    virtual void SetFontName(const Std::String& name);
    virtual Std::String GetFontName() const;
    virtual void SetTextSize(float size);
    virtual float GetTextSize() const;
    virtual void SetTextColor(const Color& color);
    virtual Color GetTextColor() const;
    // Writes the cached font, size and colour into the field's /DA in place
    // of its Tf and colour operators, keeping its other operators.
    virtual void RegenerateDA();
    // The font object of the /DA font in the form's /DR; the standard font
    // of that name (StandardFont) when /DR lacks it; Helvetica (the default
    // resources' "F1", or one made for the object) for a /DA without font.
    Helpers::BasicFont::Ptr GetBasicFont() const;

    virtual ADP::Dictionary_InteractiveForm_Field::CorvAPTemplate GetTemplate() const;
    // Writes the widget's template value and draws the widget anew in it.
    // The widget's /AP is replaced; the state names of its /N (a check
    // box's or radio button's on state) are kept, with fresh streams.
    virtual void SetTemplate(ADP::Dictionary_InteractiveForm_Field::CorvAPTemplate value);
    virtual AppearanceTemplate GetAppearanceTemplate() const;
    // TemplateGray, TemplateLightGray or TemplateDarkGray; others are ignored.
    virtual void SetAppearanceTemplate(AppearanceTemplate value);

    // --- Appearance states -------------------------------------------------------
    // These work on the widget's /AP (for a merged field, the field's own)
    // and on its state dictionaries of /N, /R and /D; a single stream has
    // no states. ERR_OBJECT_NOT_FOUND without field or widget;
    // ERR_WRONG_PARAM for an appearance other than the three.

    // Whether the widget has an /AP.
    virtual bool UsesDefaultAppearance() const;
    // The state names, in ascending byte order; empty without /AP or /P.
    virtual std::vector<Std::String> EnumerateAppearanceObjects(Appearance appearance) const;
    // An editor of the state's stream content (the one content the core
    // keeps for it); empty without /AP, /P, the state dictionary or the
    // state.
    virtual ContentEditor::Ptr GetAppearanceManipulationObject(Std::String name, Appearance appearance) const;
    // As the getter, first making /AP and the state dictionary when
    // missing; ERR_INCONSISTENCY without /P. Adds no stream.
    virtual ContentEditor::Ptr AddAppearanceManipulationObject(Std::String name, Appearance appearance);
    // Removes the state (its stream leaves the document), then state
    // dictionaries left empty, then an /AP left empty.
    virtual void DeleteAppearanceManipulationObject(Std::String name, Appearance appearance);

    // Draws the widget into the caller's pixels, the box x1..x2, y1..y2 of
    // the widget's own space (0 0 width height) mapped onto them. Each field
    // class draws its own look; the base draws the stored appearance of the
    // widget (nothing without one).
    virtual void Render(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1, double y2,
                        std::int32_t rotation, Rendering::RenderingOptions options) const;

    // Same widget, page and field. False when a reference is missing or the
    // widgets differ; ERR_INCONSISTENCY for one widget under two pages or
    // fields.
    bool operator==(const FormField& other) const;
    bool operator!=(const FormField& other) const { return !(*this == other); }

protected:
    Type m_Type;
    Core::Ptr m_Core;
    ADP::Dictionary_PagePtr m_Page;
    FieldPtr m_Field;
    // Re-pointed to the first kid by Validate when a merged field has kids.
    mutable FieldPtr m_Widget;
    Std::String m_FontName;
    float m_TextSize = 0;
    Color m_TextColor;
    // Helvetica for a /DA font that /DR lacks, made once per object.
    mutable ADP::Dictionary_FontPtr m_FallbackFont;
    // The standard fonts (StandardFont) made for this object, by name.
    struct StandardFontEntry {
        ADP::Dictionary_FontPtr font;
        Helpers::BasicFont::Ptr basic;
    };
    mutable std::map<Std::String, StandardFontEntry> m_StandardFonts;

    // /T of the field; ERR_OBJECT_NOT_FOUND without field. The setter
    // refuses an empty name and one holding a period (ERR_WRONG_PARAM).
    Util::U16String GetPartialNameInternal() const;
    void SetPartialNameInternal(const Util::U16String& name);
    // The fully qualified name, the partial names joined by periods.
    Util::U16String GetNameInternal() const;
    // A field flag: one of the bits 1 to 3 and 13 to 27 (ERR_WRONG_PARAM).
    // Setting one writes the inherited flags into the field's own /Ff.
    bool GetFieldFlagInternal(ADP::Dictionary_InteractiveForm_Field::Ff bit) const;
    void SetFieldFlagInternal(ADP::Dictionary_InteractiveForm_Field::Ff bit, bool on);
    // A widget flag of /F other than ReadOnly (ERR_WRONG_PARAM).
    bool GetWidgetFlagInternal(ADP::Dictionary_InteractiveForm_Field::F bit) const;
    void SetWidgetFlagInternal(ADP::Dictionary_InteractiveForm_Field::F bit, bool on);
    // The flag a kind's table entry names: its bit of the widget's /F or of
    // the field's /Ff.
    bool GetFlagBit(const FieldFlagBit& entry) const;
    void SetFlagBit(const FieldFlagBit& entry, bool on);
    // Appends the widget to the page's /Annots, making the array when needed.
    void AddWidgetToAnnots(FieldPtr widget);
    // For a new field: the form with its default fonts, size and colour 0,
    // and the /DA written.
    void InitNewField();
    // For a new field of one widget (field and widget one dictionary): /FT
    // `type`, /Ff `flags`, /T `name`, /Rect, /P, the gray template and an
    // /AP with a new /N stream (and a /D one with `withDown`); `entries`
    // adds the kind's own before the objects join the document. It becomes
    // this object's field and widget, joins the form and the page's /Annots
    // and gets the form's defaults (InitNewField). ERR_WRONG_PARAM, before
    // anything changes, for a name holding a period.
    FieldPtr NewMergedField(ADP::Dictionary_InteractiveForm_Field::FT type, std::uint32_t flags,
                            const Util::U16String& name, const RectangleDoubles& rect, bool withDown = false,
                            const std::function<void(FieldPtr&)>& entries = {});
    // A new field dictionary with /FT `type`, /Ff `flags` and /T `name`.
    static FieldPtr NewFieldDictionary(ADP::Dictionary_InteractiveForm_Field::FT type, std::uint32_t flags,
                                       const Util::U16String& name);
    // A new field (in the document) and its widget become this object's:
    // the field joins the form, the widget the page's /Annots, and the
    // field gets the form's defaults (InitNewField).
    void AdoptNewField(FieldPtr field, FieldPtr widget);
    // The /DA text in force. ERR_OBJECT_NOT_FOUND when neither the field, an
    // ancestor nor the form has one.
    Std::String GetDAStringValue() const;
    // Gives the field its own /DA: an ancestor's, else "/F1 0 Tf 0 g".
    void SetDA();
    // Draws `content` with `resources` into the caller's pixels, the box
    // x1..x2, y1..y2 mapped onto them.
    void RenderCommon(Std::String& content, ADP::Dictionary_ResourcePtr resources, Rendering::PixArray pixels,
                      double x1, double x2, double y1, double y2, std::int32_t rotation,
                      Rendering::RenderingOptions& options) const;
    // Draws a stored appearance stream as the form XObject it is: with its
    // own /Resources (the form's /DR when it has none) and /Matrix, its
    // /BBox mapped onto the widget rectangle (placed at 0 0). Nothing for an
    // empty stream.
    void RenderCommon(ADP::Stream_XObject_FormPtr stream, Rendering::PixArray pixels, double x1, double x2, double y1,
                      double y2, std::int32_t rotation, Rendering::RenderingOptions& options) const;
    // The form's default resources; empty without form or /DR.
    ADP::Dictionary_ResourcePtr FormResources() const;
    // `resources`, or a copy of them holding "F1" in Helvetica (the font
    // the generated contents name where /DR lacks the /DA font) when they
    // lack it; the document is left as it is.
    ADP::Dictionary_ResourcePtr WithAppearanceFont(ADP::Dictionary_ResourcePtr resources) const;
    // Helvetica (WinAnsiEncoding) for a font the form's resources lack.
    ADP::Dictionary_FontPtr FallbackFont() const;
    // The base-14 font a font name stands for when no program comes with
    // it: the short names of Acrobat's default resources ("Helv", "TiRo",
    // "ZaDb", ...) and the library's "F1" their standard fonts, a standard
    // name (a subset tag left out) itself, any other name the standard font
    // of its design (Courier for fixed-pitch names, Times for serif ones,
    // else Helvetica; bold and italic as the name says).
    static Std::String StandardBaseName(const Std::String& name);
    // A Type 1 font dictionary of no document for StandardBaseName(name)
    // (WinAnsiEncoding but for Symbol and ZapfDingbats, with the widths of
    // the installed font that draws it), and its font object; made once
    // per object and name.
    const StandardFontEntry& StandardFont(const Std::String& name) const;

    // The widget's /Rect with its corners in order; ERR_OBJECT_NOT_FOUND
    // without one.
    RectangleDoubles WidgetBox() const;
    // The stored stream of an appearance: /N, /R or /D itself, or its entry
    // `state` when `state` is not empty. Empty when there is none.
    ADP::Stream_XObject_FormPtr StoredAppearance(Appearance appearance, const Std::String& state) const;
    // Stores a generated appearance: `content` with /BBox [0 0 width
    // height] and the form's /DR as /Resources, into the stream of /N, /R or
    // /D (the entry `state` when not empty). A widget made here is rewritten
    // in place; a widget of another producer, whose streams and appearance
    // dictionaries may be shared with other widgets, gets a new stream (and
    // /AP and state dictionary) of its own the first time, which is then
    // rewritten in place like the others. Makes /AP and the state
    // dictionary when missing. Returns the stream written.
    ADP::Stream_XObject_FormPtr StoreGeneratedAppearance(Appearance appearance, const Std::String& state,
                                                         const Std::String& content, double width, double height);
    // A colour of /MK (/BG or /BC) as its fill (stroke) operator and a line
    // feed, numbers in fixed notation: one component gray, three RGB, four
    // CMYK; empty for no component. ERR_UNKNOWN for another count.
    static Std::String MKColorOperator(const std::vector<double>& components, bool stroke);
    // The font resource name a generated appearance writes: the /DA's (the
    // standard font of that name where the form's /DR lacks it, listed in
    // the appearance's own resources), else "F1".
    Std::String AppearanceFontName() const;
    // Fixed notation with three decimals, whatever the process locale.
    static Std::String Fixed3(double value);
    // The gray of a template's box (gray 0.7, light 0.8, dark 0.6);
    // `otherwise` for another value.
    static double GrayOfTemplate(ADP::Dictionary_InteractiveForm_Field::CorvAPTemplate value, double otherwise);

    // --- What several kinds do alike (FormFieldKinds.cpp) -----------------------

    // The text of the first dictionary from `field` up its parents whose
    // `entry` is a text string; another form of the entry (a name, an
    // array) is passed over. Empty when none has one.
    static Util::U16String InheritedText(const FieldPtr& field,
                                         ADP::TextStringPtr ADP::Dictionary_InteractiveForm_Field::*entry);
    // The core's pending value of the field; null with DirectFieldValues
    // or when the field has none.
    const Core::FormFieldValue* PendingValue() const;
    // The first of the pending values; empty for none.
    static Util::U16String FirstValue(const Core::FormFieldValue& pending);
    // The core's pending value of the field (made when missing), its button
    // state cleared, for a setter to fill.
    Core::FormFieldValue& NewPendingValue();
    // The field's own /V (/DV with `defaults`) becomes `name`, `text` or
    // `array` (the two others empty).
    void WriteValueForms(bool defaults, const ADP::NamePtr& name, const ADP::TextStringPtr& text,
                         const ADP::Dictionary_InteractiveForm_Field::A_V::Ptr& array);
    // The widget's /AP and its /N stream, where missing (a dictionary of
    // states in /N is replaced by a new stream; an /N stream stays).
    void AllocateNormalStream();
    // What builds a generated appearance: told whether the widget was made
    // here, the content for a box of the width and height given.
    using ContentBuild = std::function<Std::String(bool, double, double)>;
    // RegenerateAP of a kind with one generated normal appearance:
    // ERR_OBJECT_NOT_FOUND (thrown as `function`) without field, widget,
    // /AP, its /N stream or /Rect; else the content `build` makes, turned
    // as the widget's /MK /R says (TurnedContent), is stored as the normal
    // appearance over the widget's box.
    void RegenerateNormalAppearance(const char* function, unsigned line, const ContentBuild& build);
    // GenerateNormalAppearance of such a kind: the content `build` makes,
    // turned the same way, and the resources it names; ERR_OBJECT_NOT_FOUND
    // (thrown as `function`) without /Rect.
    bool GenerateFromBuild(const char* function, unsigned line, Std::String& content,
                           ADP::Dictionary_ResourcePtr& resources, const ContentBuild& build) const;
    // The content `build` makes, for the widget's box (width and height in
    // single precision) as the widget's /MK /R turns what it shows: with no
    // turn the content as built for the box; with a quarter turn built for
    // the box with width and height exchanged, with a half turn for the box
    // itself, then turned counter-clockwise by /R onto the box (the content
    // kept in "q" and "Q"), as readers draw a turned widget.
    Std::String TurnedContent(const std::function<Std::String(double, double)>& build) const;
    // The box of a generated appearance after its clip, `box` being its
    // path ("re" and a line feed): for a widget made here (`ownLook`) filled
    // in `gray` and framed in black, `black` being the stroke colour
    // operator as the kind writes it; for another producer's widget its /MK
    // background and frame, each only where /MK has the colour.
    // The frame is drawn at BorderWidth inside the box of W by H, and a
    // widget without /MK keeps the background its stored appearance filled
    // the box with (StoredBackground).
    Std::String BoxLook(const Std::String& box, double W, double H, bool ownLook, double gray, const char* black) const;
    // The widget's /BS /W, else the third number of its /Border, else 1.
    double BorderWidth() const;
    // The mark of a check box or radio button in a box of w by h: the
    // ZapfDingbats character /MK /CA names ("4" a check, "8" a cross, "l"
    // a dot, ...), else `standard`, at the /DA size (automatic: most of the
    // box) and colour, centred; `resources` become the form's with "ZaDb"
    // (a ZapfDingbats made for the call when the form lacks it).
    Std::String ZapfDingbatsMark(const Std::String& standard, double w, double h,
                                 ADP::Dictionary_ResourcePtr& resources) const;
    // The form's "ZaDb", with the form's resources; a ZapfDingbats made for
    // the call, with a copy of them holding it, when the form has none.
    ADP::Dictionary_FontPtr ZapfDingbatsFont(ADP::Dictionary_ResourcePtr& resources) const;
    // The fill colour operator (and line feed) with which the widget's
    // stored normal appearance fills (most of) its box of W by H before any
    // text; empty when it fills none.
    Std::String StoredBackground(double W, double H) const;
    // The box gray GetAppearanceTemplate's value gives (0 for a custom
    // template).
    double AppearanceGray() const;

    // Characters of a generated appearance that the /DA font cannot encode
    // are written in fallback fonts: composite fonts embedding a subset of
    // an installed face that has them (Helpers::FallbackFonts), named
    // "Uni0", "Uni1", ... in the appearance's own /Resources (a copy of the
    // form's /DR listing them as well). A build that needs none stores the
    // form's /DR as before. The fonts exist while a scope is open: one that
    // stores appearances makes them in the document (taking again those of
    // the widget's previous appearance that hold the characters), one that
    // draws once makes them as direct objects of no document. Outside a
    // scope the characters are written as the /DA font's "?".
    struct AppearanceFonts;
    class FallbackScope {
    public:
        FallbackScope(const FormField& field, bool store);
        ~FallbackScope();
        FallbackScope(const FallbackScope&) = delete;
        FallbackScope& operator=(const FallbackScope&) = delete;

    private:
        const FormField& m_field;
        bool m_outer;
    };
    // Gives `options`, its Unicode text set, the fallback fonts for the
    // characters its font has no code for, making those still missing.
    void UseFallbackFonts(Helpers::TypeSetterOptions& options) const;
    // `resources`, or a copy of them that also lists the fallback fonts the
    // scope's builds wrote; the same object when they wrote none.
    ADP::Dictionary_ResourcePtr WithFallbackFonts(ADP::Dictionary_ResourcePtr resources) const;
    // The resources a stored appearance names: its own, else the form's.
    ADP::Dictionary_ResourcePtr ResourcesOf(const ADP::Stream_XObject_FormPtr& stream) const;
    mutable std::shared_ptr<AppearanceFonts> m_AppearanceFonts;
    // The direct fallback fonts the last drawing of the widget used (and
    // the installed faces it found), taken again by the next drawing.
    mutable std::shared_ptr<AppearanceFonts> m_DrawnFonts;
    // While a value is laid out into a stored look (RenderValueInStoredBlock):
    // BoxLook draws nothing, the stored look keeping its own box.
    mutable bool m_ValueOnly = false;
    // The type setter's start for the text of a generated appearance in a
    // box of `width` by `height`: margins of 2, the appearance font, the
    // /DA size (8 for automatic) with lines `leading` times that apart, and
    // the /DA colour.
    Helpers::TypeSetterOptions TextSetterOptions(double width, double height, double leading) const;
    // The stored stream a widget shows for `state` ("" for a single
    // stream): /D or /R when asked for and present, else /N's; with
    // `single`, /N's single stream when /N has none of the state. Empty
    // when there is none.
    ADP::Stream_XObject_FormPtr StoredStateAppearance(Appearance appearance, const Std::String& state,
                                                      bool single) const;
    // Draws another producer's widget of a choice field: its own stored
    // appearance while that shows the field's value; a pending value, or a
    // widget without a stored appearance or /Rect, as the content `build`
    // makes (TurnedContent).
    void RenderOthersWidget(Appearance appearance, Rendering::PixArray pixels, double x1, double x2, double y1,
                            double y2, std::int32_t rotation, Rendering::RenderingOptions& options,
                            const std::function<Std::String(double, double)>& build) const;
    // Draws a stored appearance whose value block is empty (EmptyValueBlock)
    // with the value laid out in that block: its background, border and
    // whatever else it paints as stored, the value as `build` sets it for
    // the stream's box (without box look, BoxLook giving nothing meanwhile),
    // in the form's fonts. A stream without an empty block is drawn as it is.
    void RenderValueInStoredBlock(const ADP::Stream_XObject_FormPtr& stored, Rendering::PixArray pixels, double x1,
                                  double x2, double y1, double y2, std::int32_t rotation,
                                  Rendering::RenderingOptions& options,
                                  const std::function<Std::String(double, double)>& build) const;
    // Whether the field (or a parent it inherits /V from) holds a value of
    // text: a non-empty text /V or a non-empty array of them.
    bool HoldsTextValue() const;

public:
    // Give the widget an appearance dictionary of its own and draw its
    // appearance streams anew; each field class draws its own. A field of a
    // type whose class is not built here is left as its producer drew it.
    virtual void AllocateAP() {}
    virtual void RegenerateAP() {}
    // The normal appearance the field's kind generates for the value written
    // in the document, for a reader that draws the widget (the document is
    // left as it is): `content` over the widget's box (0 0 width height)
    // and the `resources` it names, the form's /DR (a copy of it holding
    // "F1" where /DR lacks that). False for a kind that generates none here.
    virtual bool GenerateNormalAppearance(Std::String& content, ADP::Dictionary_ResourcePtr& resources) const;
    // Whether resources GenerateNormalAppearance gave list fallback fonts:
    // the value holds characters the /DA font cannot encode.
    bool ListsFallbackFonts(const ADP::Dictionary_ResourcePtr& resources) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
