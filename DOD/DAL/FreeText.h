#pragma once
// The typed free-text annotation: a box of text with an optional callout
// line (/CL) that ends in a line ending (/LE), its default appearance (/DA),
// justification (/Q), styles (/DS, /RC), intent (/IT), border effect (/BE),
// inner indent (/RD) and border style (/BS).
//
// Its three colours live in the normal appearance (/AP /N), not in the
// dictionary: the line colour in every `RG`, the text colour in the `rg` of
// the last text object, the interior colour in the `rg` outside text
// objects nearest to the end (a `1 g` there stands for no interior colour).
// The colour setters edit the appearance (a shared one is copied first),
// create a missing one only after the colour has been converted, and leave
// /M as it is.
//
// SaveAppearanceStream draws a whole new appearance from the dictionary and
// what the caller laid out (colours, the line-ending outline, text lines
// with their Td positions); GetTextFromApStream reads the lines back. The
// text is written in Helvetica with /Differences that make codes 32 to 255
// PDFDocEncoding (every appearance of the document reuses one such font);
// characters that encoding lacks are written in composite fonts embedding
// subsets of installed faces that have them (AppearanceText.h), so the
// appearance shows, and reads back as, the text it was given in any script.
//
// The setters of dictionary entries keep the appearance. Every operation
// fails with ERR_OBJ_NOT_SUPPORTED_OPERATION on a dictionary of another
// subtype.

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_BorderStyle.h"
#include "DOD/DAL/BorderEffectEntry.h"
#include "DOD/DAL/MarkupAnnotation.h"
#include "DOD/DAL/Path.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

// The callout line: start (at the line ending), knee and end point. -1 in
// a coordinate means the point is absent.
struct CalloutCoordinates {
    double x1 = -1.0;
    double y1 = -1.0;
    double x2 = -1.0;
    double y2 = -1.0;
    double x3 = -1.0;
    double y3 = -1.0;
};

// /IT: FreeTextCallout or FreeTextTypeWriter.
enum FreeTextIntent : std::int32_t { FTI_CALLOUT = 0, FTI_TYPE_WRITER = 1 };

// Its border effect accessors: BorderEffectEntry.h.
class FreeText : public MarkupAnnotation, public BorderEffectAccessors<FreeText> {
    friend class BorderEffectAccessors<FreeText>;

public:
    using Ptr = std::shared_ptr<FreeText>;
    using Q = ADP::Dictionary_Annotation::FreeText::Q;
    using LineEndingStyle = ADP::Dictionary_Annotation::LineEndingStyle;
    // One laid-out line: its text (UTF-8) and the operands of its Td.
    using TextLine = std::pair<Util::U8String, Point>;
    using TextLines = std::vector<TextLine>;

    FreeText(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~FreeText() override;

    // /DA as bytes; empty when absent. The setter stamps /M.
    std::string GetDefaultAppearance() const;
    void SetDefaultAppearance(const std::string& appearance);
    // /Q; left when absent. The setter refuses a value above right
    // (ERR_WRONG_PARAM); an unchanged value changes nothing.
    Q GetTextJustification() const;
    void SetTextJustification(Q justification);
    // /DS; empty when absent.
    Util::U16String GetDefaultStyle() const;
    void SetDefaultStyle(const Util::U16String& style);
    // /RC held as a text stream; ERR_OBJECT_NOT_FOUND without one (a text
    // string does not count). The setter makes the stream when absent.
    Util::U16String GetRichText() const;
    void SetRichText(const Util::U16String& text);
    // /CL of four or six numbers; all -1 for any other count. The setter
    // writes nothing for a negative x1 and four numbers for a negative x3.
    CalloutCoordinates GetCalloutCoordinates() const;
    void SetCalloutCoordinates(const CalloutCoordinates& callout);
    // /IT: ERR_OBJECT_NOT_FOUND when absent, ERR_PDF_SYNTAX for another
    // name. The setter refuses other values (ERR_WRONG_PARAM).
    FreeTextIntent GetIntent() const;
    void SetIntent(FreeTextIntent intent);
    // /BS: style (solid when absent), width (1 when absent; a negative one
    // is refused), dash array (empty when absent; a phase other than 0 is
    // ERR_WRONG_FORMAT). A /BS made by the style setter takes /Border's
    // width and dashes; an existing one keeps its own.
    ADP::Dictionary_BorderStyle::S GetBorderStyle() const;
    void SetBorderStyle(ADP::Dictionary_BorderStyle::S style);
    double GetLineWidth() const;
    void SetLineWidth(double width);
    LineDashPattern GetLineDashPattern() const;
    void SetLineDashPattern(const LineDashPattern& pattern);
    // /RD checked against /Rect (ERR_INCONSISTENCY); all -1 without /RD.
    // The setter refuses negative values (ERR_WRONG_PARAM).
    InnerIndent GetInnerIndent() const;
    void SetInnerIndent(const InnerIndent& indent);
    // /LE; None when absent. The setter refuses a value outside the ten
    // styles (ERR_WRONG_PARAM); an unchanged value changes nothing.
    LineEndingStyle GetLineEndingStyle() const;
    void SetLineEndingStyle(LineEndingStyle style);
    // The outline of the callout's line ending in the active appearance, in
    // the shape SaveAppearanceStream takes; empty without an appearance or
    // without a six-number callout.
    Path GetLineEnding() const;

    // Whether /AP /N is a form (the three colours below are read from it).
    bool HasNormalForm() const;
    // Line colour: the first `RG` of /AP /N (ERR_WRONG_PARAM when there is
    // none); the setter rewrites every `RG`, or puts one first.
    std::vector<double> GetLineColor(ColorModel model, ColorSpace space) const;
    void SetLineColor(ColorModel model, ColorSpace space, std::vector<double>& components);
    // Text colour: the `rg` of the last text object of /AP /N
    // (ERR_NOT_INITIALIZED without /AP /N, ERR_WRONG_PARAM without one).
    std::vector<double> GetTextColor(ColorModel model, ColorSpace space) const;
    void SetTextColor(ColorModel model, ColorSpace space, std::vector<double>& components);
    // Interior colour of the active appearance: empty when there is none
    // (ERR_NOT_INITIALIZED without /AP /N). An empty colour writes `1 g` in
    // place of the interior `rg`, so the box stays white.
    std::vector<double> GetInteriorColor(ColorModel model, ColorSpace space);
    void SetInteriorColor(ColorModel model, ColorSpace space, std::vector<double>& components);
    // The three colours as the three getters above give them, from one
    // reading of the appearance: each one's value, or what its getter
    // would have thrown.
    struct AppearanceColors {
        std::vector<double> line, text, interior;
        std::exception_ptr lineFailure, textFailure, interiorFailure;
    };
    AppearanceColors GetAppearanceColors(ColorModel model, ColorSpace space);

    // Replaces /AP /N by a new appearance: box with border and fill, the
    // callout line of a six-number /CL with its line ending, and the text
    // lines in Helvetica 12 (other characters in installed faces); /DA then
    // names the text's colour, size and the font its first line starts in. Colours are RGB components of sRGB; the line
    // colour must be given, the text colour when there are lines, and the
    // interior colour may be empty (no fill; /C becomes [1 1 1], else the
    // interior colour). A missing /RD counts as no indent. Everything is
    // checked before anything changes: ERR_WRONG_PARAM for a missing
    // colour or text that is not UTF-8, ERR_WRONG_FORMAT for an outline
    // that does not fit /LE. The old /N leaves the document unless
    // something else still draws it. /M is kept.
    void SaveAppearanceStream(std::vector<double>& lineColour, std::vector<double>& interiorColour,
                              std::vector<double>& textColour, Path lineEnding, TextLines lines);
    // The lines of the first text object of the active appearance, with
    // their Td operands; a line runs on over the Tf and Tj pairs after its
    // Td and Tj, each Tj decoded in its font. ERR_OBJECT_NOT_FOUND without an appearance, for an
    // empty one and without a complete text object; ERR_PDF_STRUCTURE for a
    // Td not followed by a Tj.
    TextLines GetTextFromApStream() const;

    // The look a reader gives a free text that has no appearance, made to
    // be drawn once: nothing of the document changes. The inner box (/Rect
    // less /RD) framed in black, the callout line of /CL, and the lines of
    // /Contents (broken at its line feeds) in black Helvetica 12 from the
    // box's top left, as the application's text box shows them. Characters
    // the font's encoding lacks are drawn as "?" and each such line carries
    // its text as its replacement text (/ActualText), so it reads as
    // itself; a lone surrogate is left out. The form's /BBox is /Rect and
    // its /Matrix takes it to the origin. Empty without /Contents, or when
    // /Rect or the inner box holds no area.
    ADP::Stream_XObject_FormPtr MakeReaderAppearance() const;

    // The line ending of /LE appended to an appearance's operators, and
    // read back from those after the callout line; see LineEnding.h.
    void SaveLineEnding(std::shared_ptr<ADP::Content::Operators> operators, Path& outline, bool filled);
    void LoadLineEnding(std::shared_ptr<ADP::Content::Operators> operators, Path& outline) const;

    // The code of a character in the appearance font's encoding; false when
    // the encoding has none. And the character of a code (U+FFFD for none).
    static bool EncodeCharacter(char32_t character, unsigned char& code);
    static char32_t DecodeCharacter(unsigned char code);

private:
    const ADP::Dictionary_Annotation::FreeText& ReadFreeText() const;
    ADP::Dictionary_Annotation::FreeText& WriteFreeText();
    const ADP::Dictionary_BorderEffectPtr& BorderEffectToRead() const { return ReadFreeText().m_BE; }
    ADP::Dictionary_BorderEffectPtr& BorderEffectToWrite() { return WriteFreeText().m_BE; }
    // Writes `operators` into /AP /N: straight into a form made now, else
    // through the base's copy of a shared form.
    void StoreNormalForm(ADP::Stream_XObject_FormPtr form, bool created, const ADP::Content::Operators::Ptr& operators);
    ADP::Content::Operators::Ptr NormalOperators(const ADP::Stream_XObject_FormPtr& form) const;
    // The colours found in an appearance's operators (null: no /AP /N).
    std::vector<double> LineColorOf(const ADP::Content::Operators* operators, ColorModel model, ColorSpace space) const;
    std::vector<double> TextColorOf(const ADP::Content::Operators* operators, ColorModel model, ColorSpace space) const;
    std::vector<double> InteriorColorOf(ADP::Content::Operators& operators, ColorModel model, ColorSpace space) const;
    using ColorOf = std::vector<double> (FreeText::*)(const ADP::Content::Operators*, ColorModel, ColorSpace) const;
    // Checks the dictionary (naming the caller) and the subtype under the
    // lock, then `of` over the operators of /AP /N (null without it).
    std::vector<double> NormalFormColor(const char* function, unsigned line, ColorOf of, ColorModel model,
                                        ColorSpace space) const;
    // Components of `model` and `space` converted to DeviceRGB.
    std::vector<double> ToDeviceRGB(ColorModel model, ColorSpace space, const std::vector<double>& components) const;
    // DeviceRGB components converted to `model` and `space`.
    std::vector<double> FromDeviceRGB(const std::vector<double>& rgb, ColorModel model, ColorSpace space) const;
    // `edit` changes the operators of /AP /N (a new list without it); the
    // form is stored unless `edit` answers false.
    template <typename Edit> void EditNormalForm(Edit&& edit);
    // The appearance font: one the annotation or another free text of the
    // document already uses, else a new one.
    ADP::Dictionary_FontPtr AppearanceFont();
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
