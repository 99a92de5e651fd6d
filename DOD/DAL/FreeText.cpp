/*
 * Gives access to the free text entries of a PDF annotation and reads, edits or generates the
 * content stream that draws it. The setters pin the annotation and mark it or the object they
 * change as modified before the value goes in. The line, interior and text colours are found by
 * their position among the operators of the normal appearance, so the colour methods depend on the
 * operator order that SaveAppearanceStream writes. SaveAppearanceStream builds a whole new form
 * and swaps it in, GetTextFromApStream reads lines back from its Td and Tj operators, and
 * MakeReaderAppearance composes a separate form from the contents without attaching it. Both
 * generated forms draw with Helvetica under one shared encoding table, which EncodeCharacter and
 * DecodeCharacter must match.
 */
#include "DOD/DAL/FreeText.h"

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary_Encoding.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_GraphicsStateParameter.h"
#include "DOD/ADP/Helpers.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/TextStream.h"
#include "DOD/COS/Compression.h"
#include "DOD/DAL/AppearanceText.h"
#include "DOD/DAL/BorderEffectEntry.h"
#include "DOD/DAL/LineEnding.h"
#include "DOD/DAL/NormalAppearance.h"
#include "DOD/DAL/OwnAppearance.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"
#include "DOD/Util/StringConv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <locale>
#include <map>
#include <sstream>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

using A = ADP::Dictionary_Annotation;
namespace C = ADP::Content;

// The font of the text lines and its resource name.
const char kFontResource[] = "Helv";
const char kFontName[] = "Helvetica";
constexpr double kFontSize = 12;

// /Differences of the appearance font: on top of Helvetica's built-in
// encoding, codes 128 to 255 follow PDFDocEncoding; 39 and 96 take the
// ASCII quote and grave, so that codes 32 to 255 are PDFDocEncoding and
// an apostrophe typed is the apostrophe read back.
const std::map<std::uint8_t, Std::String>& AppearanceDifferences()
{
    // Built once, on the first call, and then handed out by reference. NewAppearanceFont writes
    // this map and IsAppearanceFont compares against it, so a changed entry also stops fonts
    // written with the old table from being reused.
    static const std::map<std::uint8_t, Std::String> differences = [] {
        const struct {
            unsigned first;
            const char* names;
        } runs[] = {
            {39, "quotesingle"},
            {96, "grave"},
            {128, "bullet dagger daggerdbl ellipsis emdash endash florin fraction guilsinglleft guilsinglright "
                  "minus perthousand quotedblbase quotedblleft quotedblright quoteleft quoteright quotesinglbase "
                  "trademark fi fl Lslash OE Scaron Ydieresis Zcaron dotlessi lslash oe scaron zcaron"},
            {160, "Euro"},
            {164, "currency"},
            {166, "brokenbar"},
            {168, "dieresis copyright ordfeminine"},
            {172, "logicalnot .notdef registered macron degree plusminus twosuperior threesuperior acute mu"},
            {183, "periodcentered cedilla onesuperior ordmasculine"},
            {188, "onequarter onehalf threequarters"},
            {192, "Agrave Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla Egrave Eacute Ecircumflex "
                  "Edieresis Igrave Iacute Icircumflex Idieresis Eth Ntilde Ograve Oacute Ocircumflex Otilde "
                  "Odieresis multiply Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn germandbls agrave "
                  "aacute acircumflex atilde adieresis aring ae ccedilla egrave eacute ecircumflex edieresis "
                  "igrave iacute icircumflex idieresis eth ntilde ograve oacute ocircumflex otilde odieresis "
                  "divide oslash ugrave uacute ucircumflex udieresis yacute thorn ydieresis"},
        };
        std::map<std::uint8_t, Std::String> out;
        for (const auto& run : runs) {
            std::istringstream names(run.names);
            unsigned code = run.first;
            std::string name;
            // The counter is wider than the map's key, so the step to 256 after the last name of
            // the final run, ydieresis at 255, does not wrap round to 0.
            while (names >> name)
                out[static_cast<std::uint8_t>(code++)] = name;
        }
        return out;
    }();
    return differences;
}

// A new appearance font (Helvetica with those /Differences), in no
// document yet.
ADP::Dictionary_FontPtr NewAppearanceFont()
{
    // No base encoding is set, and IsAppearanceFont requires that. What is written here and what
    // is tested there have to change together, or each save would fail to recognise the font of
    // the one before.
    ADP::Array_Font_Encoding_DifferencesPtr differences(new ADP::Array_Font_Encoding_Differences());
    differences->Differences = AppearanceDifferences();
    ADP::Dictionary_EncodingPtr encoding(new ADP::Dictionary_Encoding());
    encoding->differences = differences;
    ADP::Dictionary_FontPtr font(new ADP::Dictionary_Font());
    font->subtype = ADP::Dictionary_Font::Type1;
    font->baseFont = kFontName;
    font->fontName = kFontResource;
    font->encodingDictionary = encoding;
    return font;
}

ADP::ColorSpacePtr DeviceRGB()
{
    return ADP::ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_RGB));
}

// The operator at `it`, or nullptr for an empty entry.
inline std::int32_t TypeAt(C::Operators::OperatorList::const_iterator it)
{
    // Yields the type id, with -1 for an empty entry, so the searches below can compare types
    // without a null test of their own.
    return *it ? (*it)->GetTypeId() : -1;
}

// The interior `rg`: walking back from the end, skipping text objects, the
// first `rg` met. End of the list when there is none.
C::Operators::OperatorList::iterator InteriorOperator(C::Operators::OperatorList& list)
{
    // For `rg re B q BT rg ET Q` the walk meets Q, passes over the text colour between ET and BT,
    // then goes on through q, B and re to the leading `rg`, which is the one returned.
    auto it = list.end();
    bool inText = false;
    while (it != list.begin()) {
        --it;
        const std::int32_t type = TypeAt(it);
        // Going backwards, an ET opens a text object and its BT closes it. Without this state the
        // text colour would be taken for the interior colour.
        if (inText) {
            if (type == C::OP_BT)
                inText = false;
            continue;
        }
        if (type == C::OP_ET)
            inText = true;
        else if (type == C::OP_rg)
            return it;
    }
    return list.end();
}

// The `1 g` that stands for no interior colour: the first `g` before the
// first `q`, as the generated appearance has it. End when there is none.
C::Operators::OperatorList::iterator NoInteriorMarker(C::Operators::OperatorList& list)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::int32_t type = TypeAt(it);
        // The generated appearance also has a `0 g` after its `q`, which sets black for the
        // clipped part. Stopping here keeps that one from being mistaken for the marker.
        if (type == C::OP_q || type == C::OP_BT)
            break;
        if (type == C::OP_g)
            return it;
    }
    return list.end();
}

// The operands of an `RG` or `rg`.
std::vector<double> Components(const C::Operator& op)
{
    // Whatever is not an `RG` is cast to `rg` unchecked, so a caller must have established that
    // the operator is one of the two.
    if (op.GetTypeId() == C::OP_RG) {
        const auto& stroke = static_cast<const C::Operator_RG&>(op);
        return {stroke.red, stroke.green, stroke.blue};
    }
    const auto& fill = static_cast<const C::Operator_rg&>(op);
    return {fill.red, fill.green, fill.blue};
}

// The cast is unchecked: Op has to be the operator's real type, and rgb must hold three numbers.
template <typename Op> void SetComponents(C::Operator* op, const std::vector<double>& rgb)
{
    auto* colour = static_cast<Op*>(op);
    colour->red = rgb[0];
    colour->green = rgb[1];
    colour->blue = rgb[2];
}

// The last `BT` of the list; end of the list when there is none.
template <typename List> auto LastTextObject(List& list)
{
    // Runs through the whole list and lets each BT replace the one before. The iterator type
    // follows List, so const and mutable lists both work.
    auto last = list.end();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (TypeAt(it) == C::OP_BT)
            last = it;
    return last;
}

// The text colour `rg`: the first between `bt` (a `BT`) and its `ET`. End
// of the list when there is none.
template <typename List, typename It> It TextColorOperator(List& list, It bt)
{
    // Starts after `bt`, which therefore must not be the end of the list. Stopping at ET keeps a
    // colour set after the text object from being returned.
    for (auto it = std::next(bt); it != list.end() && TypeAt(it) != C::OP_ET; ++it)
        if (TypeAt(it) == C::OP_rg)
            return it;
    return list.end();
}

// Decides whether an existing font can serve new text. The codes written depend on the encoding,
// so the differences must match the table exactly; a font that merely shares the base name could
// draw other glyphs for the same bytes. A direct font object is refused as well, because it cannot
// be referenced from a second form.
bool IsAppearanceFont(ADP::Dictionary_FontPtr font)
{
    if (font.IsEmpty() || !font.IsIndirect())
        return false;
    try {
        ADP::Memory::AutoLockPtr pin(font);
        if (font->subtype != ADP::Dictionary_Font::Type1 || font->baseFont != kFontName)
            return false;
        ADP::Dictionary_EncodingPtr encoding = font->encodingDictionary;
        if (encoding.IsEmpty())
            return false;
        ADP::Memory::AutoLockPtr pinEncoding(encoding);
        // A base encoding would redefine the codes that the differences leave out, so its presence
        // alone rules the font out.
        if (!encoding->baseEncoding.IsEmpty())
            return false;
        ADP::Array_Font_Encoding_DifferencesPtr differences = encoding->differences;
        return !differences.IsEmpty() && differences->Differences == AppearanceDifferences();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        // A damaged font is not ours to reuse.
        return false;
    }
}

// Looks the font up by resource name alone, so the result may be any font that happens to be
// stored under that name; AppearanceFont passes it through IsAppearanceFont before use. A missing
// form, missing resources and a missing entry all give an empty pointer.
ADP::Dictionary_FontPtr FontOfForm(ADP::Stream_XObject_FormPtr form)
{
    if (form.IsEmpty())
        return ADP::Dictionary_FontPtr();
    try {
        ADP::Memory::AutoLockPtr pin(form);
        ADP::Dictionary_ResourcePtr resources = form->resources;
        if (resources.IsEmpty())
            return ADP::Dictionary_FontPtr();
        const auto& fonts = resources->m_Font.Entries;
        const auto found = fonts.find(kFontResource);
        return found == fonts.end() ? ADP::Dictionary_FontPtr() : found->second;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return ADP::Dictionary_FontPtr();
    }
}

} // namespace

FreeText::FreeText(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core)
    : MarkupAnnotation(std::move(annotation), std::move(page), std::move(core))
{
}

FreeText::~FreeText() = default;

// Some methods call this and drop the result, keeping the call itself ahead of their work on the
// appearance. It names the same member and subtype as WriteFreeText, and the two must stay paired.
const ADP::Dictionary_Annotation::FreeText& FreeText::ReadFreeText() const
{
    return PartOf(&A::m_FreeText, A::SUBTYPE_FREE_TEXT);
}

ADP::Dictionary_Annotation::FreeText& FreeText::WriteFreeText()
{
    return EditPartOf(&A::m_FreeText, A::SUBTYPE_FREE_TEXT);
}

// --- Text encoding -------------------------------------------------------------------

bool FreeText::EncodeCharacter(char32_t character, unsigned char& code)
{
    // The upper bound protects the narrowing cast below: U+10041 cut to 16 bits would be 0x0041
    // and come out as the letter A.
    if (character < 0x20 || character > 0xFFFF)
        return false;
    // A successful encoding is still tested against the font. 0x9F lies between zcaron at 158 and
    // Euro at 160 and has no name in the table, and 0xAD is named .notdef there.
    unsigned char byte = 0;
    if (!ADP::Helpers::PDFDocEncodingEncode(static_cast<unsigned short>(character), byte))
        return false;
    // Codes the font leaves without a glyph.
    if (byte < 0x20 || byte == 0x7F || byte == 0x9F || byte == 0xAD)
        return false;
    // The output is assigned only on success, so after a false return the caller's variable holds
    // what it held before.
    code = byte;
    return true;
}

char32_t FreeText::DecodeCharacter(unsigned char code)
{
    unsigned short unit = 0;
    // 0xAD is refused here just as it is when encoding. A code that cannot be read yields U+FFFD,
    // so each byte still gives exactly one character.
    if (code < 0x20 || code == 0xAD || !ADP::Helpers::PDFDocEncodingDecode(code, unit))
        return 0xFFFD;
    return unit;
}

// --- Dictionary entries --------------------------------------------------------------

std::string FreeText::GetDefaultAppearance() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::StringPtr da = ReadFreeText().m_DA;
    // An absent /DA reads as an empty string, so a caller cannot tell it from an entry that is
    // present but empty.
    return da.IsEmpty() ? std::string() : da->Value;
}

void FreeText::SetDefaultAppearance(const std::string& appearance)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Write access is obtained before anything is marked: if this call throws, the method has
    // neither marked the annotation nor changed its date. The reference is fetched again for the
    // assignment instead of being held across the two calls in between. SetDefaultStyle,
    // SetCalloutCoordinates and SetInnerIndent follow the same order.
    WriteFreeText();
    MarkModified();
    SetModificationDate();
    WriteFreeText().m_DA.Reset(new ADP::String(appearance));
}

FreeText::Q FreeText::GetTextJustification() const
{
    return Locked(CORVANTA_HERE, [&] { return ReadFreeText().m_Q; });
}

void FreeText::SetTextJustification(Q justification)
{
    CheckDictionary(CORVANTA_HERE);
    // The range test relies on the enumerators lying in sequence from left to right justified. A
    // value cast from an integer outside that range is refused before the annotation is touched.
    if (justification < A::FreeText::Q_LEFT_JUSTIFIED || justification > A::FreeText::Q_RIGHT_JUSTIFIED)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // Setting the value already present returns here, so the modification date does not move for a
    // change that is none.
    if (WriteFreeText().m_Q == justification)
        return;
    MarkModified();
    SetModificationDate();
    WriteFreeText().m_Q = justification;
}

Util::U16String FreeText::GetDefaultStyle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::TextStringPtr ds = ReadFreeText().m_DS;
    return ds.IsEmpty() ? Util::U16String() : ds->Value;
}

void FreeText::SetDefaultStyle(const Util::U16String& style)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteFreeText();
    MarkModified();
    SetModificationDate();
    WriteFreeText().m_DS.Reset(new ADP::TextString(style));
}

Util::U16String FreeText::GetRichText() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::TextStreamPtr rc = ReadFreeText().m_FreeTextRCStream;
    // A missing rich text stream is an error, whereas a missing default style or default
    // appearance reads as empty.
    if (rc.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return rc->Text;
}

void FreeText::SetRichText(const Util::U16String& text)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::TextStreamPtr rc = WriteFreeText().m_FreeTextRCStream;
    // With no stream yet, a new one is registered with the document and the annotation is marked,
    // as it gains a reference. With an existing stream the reference stays the same, so it is the
    // stream object that gets marked instead.
    if (rc.IsEmpty()) {
        rc = ADP::TextStreamPtr(new ADP::TextStream());
        m_Core->TypedDocument.AddNewObject(rc);
        MarkModified();
        WriteFreeText().m_FreeTextRCStream = rc;
    } else {
        rc.MarkModified();
    }
    SetModificationDate();
    ADP::Memory::AutoLockPtr pinStream(rc);
    rc->Text = text;
}

CalloutCoordinates FreeText::GetCalloutCoordinates() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const std::vector<double>& cl = ReadFreeText().m_CL;
    CalloutCoordinates callout;
    // An entry with any other count of numbers is treated as no callout and the default
    // coordinates are returned. With four numbers the first two points are filled and x3 and y3
    // keep their defaults.
    if (cl.size() == 4 || cl.size() == 6) {
        callout.x1 = cl[0];
        callout.y1 = cl[1];
        callout.x2 = cl[2];
        callout.y2 = cl[3];
    }
    if (cl.size() == 6) {
        callout.x3 = cl[4];
        callout.y3 = cl[5];
    }
    return callout;
}

void FreeText::SetCalloutCoordinates(const CalloutCoordinates& callout)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteFreeText();
    MarkModified();
    SetModificationDate();
    std::vector<double>& cl = WriteFreeText().m_CL;
    cl.clear();
    // A negative or NaN x1 means no callout, and the entry stays cleared. The annotation has been
    // marked by then, so the removal counts as a change.
    if (!(callout.x1 >= 0))
        return;
    cl = {callout.x1, callout.y1, callout.x2, callout.y2};
    // A negative x3 means a line without a knee: (10, 20), (30, 40) and x3 = -1 are stored as the
    // four numbers 10 20 30 40.
    if (callout.x3 >= 0) {
        cl.push_back(callout.x3);
        cl.push_back(callout.y3);
    }
}

FreeTextIntent FreeText::GetIntent() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // The two names are passed in the order that SetIntent uses, 30 for the callout and 31 for the
    // typewriter. An index of 0 is turned into an error below, 1 is the callout and the remaining
    // case is the typewriter.
    const int intent = IntentIndex(ReadFreeText().m_IT, m_Names[30], m_Names[31], CORVANTA_HERE);
    if (intent == 0)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return intent == 1 ? FTI_CALLOUT : FTI_TYPE_WRITER;
}

void FreeText::SetIntent(FreeTextIntent intent)
{
    CheckDictionary(CORVANTA_HERE);
    // Without this test the choice further down would store any unknown value as the typewriter
    // intent.
    if (intent != FTI_CALLOUT && intent != FTI_TYPE_WRITER)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    WriteIntent(WriteFreeText().m_IT, m_Names[intent == FTI_CALLOUT ? 30 : 31]);
}

ADP::Dictionary_BorderStyle::S FreeText::GetBorderStyle() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_BorderStylePtr bs = ReadFreeText().m_BS;
    // Without a /BS entry the border counts as solid, so reading never needs to create one.
    return bs.IsEmpty() ? ADP::Dictionary_BorderStyle::S_SOLID : ReadBorderStyle(bs);
}

void FreeText::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    Locked(CORVANTA_HERE, [&] { WriteBorderStyle(WriteFreeText().m_BS, style); });
}

double FreeText::GetLineWidth() const
{
    return Locked(CORVANTA_HERE, [&] { return ReadLineWidth(ReadFreeText().m_BS); });
}

void FreeText::SetLineWidth(double width)
{
    CheckDictionary(CORVANTA_HERE);
    // Written as a negated comparison so that NaN is refused too; `width < 0` would let it pass.
    // Zero is accepted.
    if (!(width >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    // The appearance stays: it holds the colours.
    ADP::Dictionary_BorderStylePtr bs = EditBorderStyle(WriteFreeText().m_BS);
    SetModificationDate();
    // Only the entry changes. The width drawn follows when SaveAppearanceStream next turns it into
    // a `w` operator.
    bs->m_W = width;
}

LineDashPattern FreeText::GetLineDashPattern() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const ADP::Dictionary_BorderStylePtr bs = ReadFreeText().m_BS;
    return bs.IsEmpty() ? LineDashPattern() : ReadDashPattern(bs);
}

void FreeText::SetLineDashPattern(const LineDashPattern& pattern)
{
    CheckDictionary(CORVANTA_HERE);
    // The border style stores just the dash array, and SaveAppearanceStream writes its `d`
    // operator with phase 0, so any other phase would be lost.
    if (pattern.phase != 0)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ADP::Dictionary_BorderStylePtr bs = EditBorderStyle(WriteFreeText().m_BS);
    SetModificationDate();
    bs->m_D = pattern.dashArray;
}

InnerIndent FreeText::GetInnerIndent() const
{
    return Locked(CORVANTA_HERE, [&] { return ReadInnerIndent(ReadFreeText().m_RD); });
}

void FreeText::SetInnerIndent(const InnerIndent& indent)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const auto& rect = m_Annotation->m_Rect;
    // The size test comes before the sign test and decides which error is reported. In a rectangle
    // 100 wide, left 60 with right 50 fails here, while left -10 with right 20 passes and is
    // caught by the next test. Indents that use up the width exactly are accepted and leave a box
    // of no width.
    if (indent.left + indent.right > rect[2] - rect[0] || indent.bottom + indent.top > rect[3] - rect[1])
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // An /RD cannot hold negative numbers.
    if (!(indent.left >= 0) || !(indent.top >= 0) || !(indent.right >= 0) || !(indent.bottom >= 0))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    WriteFreeText();
    MarkModified();
    SetModificationDate();
    WriteFreeText().m_RD.Reset(new ADP::RectangleDiff(indent.left, indent.top, indent.right, indent.bottom));
}

FreeText::LineEndingStyle FreeText::GetLineEndingStyle() const
{
    return Locked(CORVANTA_HERE, [&] { return ReadFreeText().m_LE; });
}

void FreeText::SetLineEndingStyle(LineEndingStyle style)
{
    CheckDictionary(CORVANTA_HERE);
    CheckLineEndingStyle(style, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    if (WriteFreeText().m_LE == style)
        return;
    MarkModified();
    SetModificationDate();
    // The drawn ending keeps its shape until the appearance is saved again, yet LoadLineEnding
    // interprets it by the style stored here.
    WriteFreeText().m_LE = style;
}

// --- Line ending ------------------------------------------------------------------------

void FreeText::SaveLineEnding(std::shared_ptr<ADP::Content::Operators> operators, Path& outline, bool filled)
{
    CheckDictionary(CORVANTA_HERE);
    // The operators belong to the caller and are merely added to; this method does not store them
    // in the annotation's appearance.
    if (!operators)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    AppendLineEnding(*operators, ReadFreeText().m_LE, outline, filled);
}

void FreeText::LoadLineEnding(std::shared_ptr<ADP::Content::Operators> operators, Path& outline) const
{
    CheckDictionary(CORVANTA_HERE);
    // Cleared before the early returns below, so a caller that gets no ending does not keep an
    // outline from an earlier call.
    outline.Clear();
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const A::FreeText& part = ReadFreeText();
    // Only a callout line ends in the `s` the ending follows; without one
    // an `s` is another shape's.
    if (!operators || part.m_CL.size() != 6)
        return;
    // In a generated appearance the first `s` finishes the callout line and the ending's operators
    // come directly after it, so reading starts at the next entry. If no `s` is found the outline
    // stays empty.
    const auto& list = operators->GetOperators();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (TypeAt(it) == C::OP_s) {
            ReadLineEnding(list, std::next(it), part.m_LE, outline);
            return;
        }
    }
}

Path FreeText::GetLineEnding() const
{
    CheckDictionary(CORVANTA_HERE);
    Path outline;
    // Reads the active appearance stream, not necessarily the normal form itself. Having none is
    // no error here and gives an empty outline.
    ADP::Stream_XObject_FormPtr form = FindActiveAppearanceStream();
    if (form.IsEmpty())
        return outline;
    ADP::Memory::AutoLockPtr pin(form);
    LoadLineEnding(LoadApStreamOperators(form), outline);
    return outline;
}

// --- Colours of the appearance -----------------------------------------------------------

ADP::Content::Operators::Ptr FreeText::NormalOperators(const ADP::Stream_XObject_FormPtr& form) const
{
    // An empty form stands for an appearance not yet made. The caller then gets a new operator
    // list to edit, which StoreNormalForm can save as a new form.
    if (form.IsEmpty())
        return NewAppearanceOperators(*m_Core);
    ADP::Memory::AutoLockPtr pin(form);
    return LoadApStreamOperators(form);
}

namespace {

// No appearance dictionary and a dictionary without a normal form both come back as an empty
// pointer, and callers treat the two alike. The caller supplies an annotation that is not empty.
ADP::Stream_XObject_FormPtr NormalFormOf(const ADP::Dictionary_AnnotationPtr& annotation)
{
    ADP::Dictionary_AppearancePtr ap = annotation->m_AP;
    if (ap.IsEmpty())
        return ADP::Stream_XObject_FormPtr();
    return ap->m_N;
}

} // namespace

void FreeText::StoreNormalForm(ADP::Stream_XObject_FormPtr form, bool created,
                               const ADP::Content::Operators::Ptr& operators)
{
    // An existing form has its content replaced in place, so references to it and its resources
    // are left as they are.
    if (!created) {
        SaveOperatorsToApStream(form, operators);
        return;
    }
    // A new form drawn in page coordinates, as the generated appearance is.
    const auto& rect = m_Annotation->m_Rect;
    // The new form is filled and registered with the document before the appearance dictionary is
    // made to point at it, so /N does not refer to a form without content.
    form = NewPageSpaceForm(rect);
    operators->Save(std::make_shared<IO::StringBuffer>(form->Data));
    m_Core->TypedDocument.AddNewObject(form);
    ADP::Dictionary_AppearancePtr ap = WritableAppearance();
    ADP::Memory::AutoLockPtr pin(ap);
    // /N holds either one stream or a set of states, so the states are dropped when a single form
    // takes the entry.
    ap->m_NStates.Reset(nullptr);
    ap->m_N = form;
}

bool FreeText::HasNormalForm() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ReadFreeText();
    return !NormalFormOf(m_Annotation).IsEmpty();
}

// Turns a caller's colour into the three numbers that `RG` and `rg` take. The colour setters index
// elements 0 to 2 of the result.
std::vector<double> FreeText::ToDeviceRGB(ColorModel model, ColorSpace space,
                                          const std::vector<double>& components) const
{
    std::vector<double> rgb;
    m_Core->Colors.ConvertColor(model, space, components, DeviceRGB(), rgb, ADP::FunctionPtr(), ADP::FunctionPtr());
    return rgb;
}

// The way back, for colours read from the stream. A colour that was set and then read has been
// through two conversions, so its numbers may differ slightly from those given.
std::vector<double> FreeText::FromDeviceRGB(const std::vector<double>& rgb, ColorModel model, ColorSpace space) const
{
    std::vector<double> out;
    m_Core->Colors.ConvertColor(DeviceRGB(), rgb, model, space, out, ADP::FunctionPtr(), ADP::FunctionPtr());
    return out;
}

// The common frame of GetLineColor and GetTextColor, with the reader passed as a member pointer.
// Without a normal form the reader is still called, with a null list, because the two report that
// case with different errors. The function and line arguments come from the getter, so a failure
// in Locked can name it.
std::vector<double> FreeText::NormalFormColor(const char* function, unsigned line, ColorOf of, ColorModel model,
                                              ColorSpace space) const
{
    return Locked(function, line, [&] {
        ReadFreeText();
        const ADP::Stream_XObject_FormPtr form = NormalFormOf(m_Annotation);
        if (form.IsEmpty())
            return (this->*of)(nullptr, model, space);
        const ADP::Content::Operators::Ptr operators = NormalOperators(form);
        return (this->*of)(operators.get(), model, space);
    });
}

// The edit receives the operator list and returns whether it changed anything; on false nothing is
// stored and no form is created. The caller must already have pinned the annotation, as the colour
// setters do.
template <typename Edit> void FreeText::EditNormalForm(Edit&& edit)
{
    const ADP::Stream_XObject_FormPtr form = NormalFormOf(m_Annotation);
    const ADP::Content::Operators::Ptr operators = NormalOperators(form);
    if (edit(operators->GetOperators()))
        StoreNormalForm(form, form.IsEmpty(), operators);
}

std::vector<double> FreeText::LineColorOf(const ADP::Content::Operators* operators, ColorModel model,
                                          ColorSpace space) const
{
    std::vector<double> stored;
    if (operators) {
        // Takes the first `RG`, which the generated appearance places ahead of all its drawing.
        // The black stroke set later for the clipped part is a `G` and does not match.
        for (const C::Operator* op : operators->GetOperators()) {
            if (op && op->GetTypeId() == C::OP_RG) {
                stored = Components(*op);
                break;
            }
        }
    }
    // Covers both a null list and a list without any `RG`, so the two cases give the same error.
    if (stored.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return FromDeviceRGB(stored, model, space);
}

std::vector<double> FreeText::GetLineColor(ColorModel model, ColorSpace space) const
{
    return NormalFormColor(CORVANTA_HERE, &FreeText::LineColorOf, model, space);
}

void FreeText::SetLineColor(ColorModel model, ColorSpace space, std::vector<double>& components)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ReadFreeText();
    // Converted before the form is read or edited, so a colour that cannot be converted leaves the
    // appearance as it was.
    const std::vector<double> rgb = ToDeviceRGB(model, space, components);
    EditNormalForm([&](C::Operators::OperatorList& list) {
        bool found = false;
        // All stroke colours are changed, not just the first one that the getter reads, so that no
        // part of the outline keeps the old colour. With none present, one goes to the very front,
        // where it takes effect before anything is painted.
        for (C::Operator* op : list) {
            if (op && op->GetTypeId() == C::OP_RG) {
                SetComponents<C::Operator_RG>(op, rgb);
                found = true;
            }
        }
        if (!found)
            list.push_front(new C::Operator_RG(rgb[0], rgb[1], rgb[2]));
        return true;
    });
}

std::vector<double> FreeText::TextColorOf(const ADP::Content::Operators* operators, ColorModel model,
                                          ColorSpace space) const
{
    // A missing form gives a different error here than in LineColorOf, and GetAppearanceColors
    // preserves that difference by calling both readers with null.
    if (!operators)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const auto& list = operators->GetOperators();
    // The last text object is the one SetTextColor edits, so getter and setter agree even when a
    // stream holds several.
    const auto lastBT = LastTextObject(list);
    std::vector<double> stored;
    if (lastBT != list.end()) {
        const auto fill = TextColorOperator(list, lastBT);
        if (fill != list.end())
            stored = Components(**fill);
    }
    if (stored.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return FromDeviceRGB(stored, model, space);
}

std::vector<double> FreeText::GetTextColor(ColorModel model, ColorSpace space) const
{
    return NormalFormColor(CORVANTA_HERE, &FreeText::TextColorOf, model, space);
}

void FreeText::SetTextColor(ColorModel model, ColorSpace space, std::vector<double>& components)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ReadFreeText();
    const std::vector<double> rgb = ToDeviceRGB(model, space, components);
    EditNormalForm([&](C::Operators::OperatorList& list) {
        const auto lastBT = LastTextObject(list);
        // With no text object to hold the colour, an empty one is appended: `BT rg ET` draws
        // nothing, but GetTextColor can find the value in it.
        if (lastBT == list.end()) {
            list.push_back(new C::Operator_BT());
            list.push_back(new C::Operator_rg(rgb[0], rgb[1], rgb[2]));
            list.push_back(new C::Operator_ET());
            return true;
        }
        // When the text object has no `rg`, the new one goes right behind its BT, so it applies to
        // all the text shown there and lies where TextColorOperator looks.
        const auto fill = TextColorOperator(list, lastBT);
        if (fill != list.end())
            SetComponents<C::Operator_rg>(*fill, rgb);
        else
            list.insert(std::next(lastBT), new C::Operator_rg(rgb[0], rgb[1], rgb[2]));
        return true;
    });
}

std::vector<double> FreeText::InteriorColorOf(ADP::Content::Operators& operators, ColorModel model,
                                              ColorSpace space) const
{
    auto& list = operators.GetOperators();
    const auto interior = InteriorOperator(list);
    // Having no interior colour is a normal state and gives an empty vector, where a missing line
    // or text colour is an error. SetInteriorColor accepts an empty vector with the same meaning.
    if (interior == list.end())
        return std::vector<double>();
    return FromDeviceRGB(Components(**interior), model, space);
}

std::vector<double> FreeText::GetInteriorColor(ColorModel model, ColorSpace space)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ReadFreeText();
    // Presence is judged by the normal form, but the colour is read from the active stream.
    // GetAppearanceColors follows the same rule, and the two must stay in step.
    if (NormalFormOf(m_Annotation).IsEmpty())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const ADP::Stream_XObject_FormPtr active = FindActiveAppearanceStream();
    const ADP::Content::Operators::Ptr operators = NormalOperators(active);
    return InteriorColorOf(*operators, model, space);
}

FreeText::AppearanceColors FreeText::GetAppearanceColors(ColorModel model, ColorSpace space)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ReadFreeText();
    AppearanceColors colors;
    const ADP::Stream_XObject_FormPtr form = NormalFormOf(m_Annotation);
    // With no form, both readers are still run on null so that the stored exceptions carry the
    // errors GetLineColor and GetTextColor would throw. The interior failure is built directly,
    // with the error GetInteriorColor gives.
    if (form.IsEmpty()) {
        try {
            colors.line = LineColorOf(nullptr, model, space);
        } catch (...) {
            colors.lineFailure = std::current_exception();
        }
        try {
            colors.text = TextColorOf(nullptr, model, space);
        } catch (...) {
            colors.textFailure = std::current_exception();
        }
        colors.interiorFailure = std::make_exception_ptr(Error(ERR_NOT_INITIALIZED, CORVANTA_HERE));
        return colors;
    }
    // The normal form read once serves the line and text colours, and the
    // interior colour too when it is the active appearance (no nested form).
    ADP::Content::Operators::Ptr normal;
    // A failure to read the form is held back and not thrown at once. The line and text colours
    // then report it each for themselves, while the interior colour can still succeed from a
    // different active form.
    std::exception_ptr unread;
    try {
        normal = NormalOperators(form);
    } catch (...) {
        unread = std::current_exception();
    }
    // Runs one getter and keeps either its value or its exception, so one unreadable colour does
    // not hide the other two.
    auto read = [&](std::vector<double>& value, std::exception_ptr& failure, auto&& get) {
        try {
            value = get();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    read(colors.line, colors.lineFailure, [&] {
        if (unread)
            std::rethrow_exception(unread);
        return LineColorOf(normal.get(), model, space);
    });
    read(colors.text, colors.textFailure, [&] {
        if (unread)
            std::rethrow_exception(unread);
        return TextColorOf(normal.get(), model, space);
    });
    read(colors.interior, colors.interiorFailure, [&] {
        const ADP::Stream_XObject_FormPtr active = FindActiveAppearanceStream();
        // Compares object references to see whether the active stream is the form already read. If
        // it is, the operators are reused; if not, the other form is loaded and a failure there
        // affects the interior colour alone.
        if (active.GetRef() != form.GetRef())
            return InteriorColorOf(*NormalOperators(active), model, space);
        if (unread)
            std::rethrow_exception(unread);
        return InteriorColorOf(*normal, model, space);
    });
    return colors;
}

void FreeText::SetInteriorColor(ColorModel model, ColorSpace space, std::vector<double>& components)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    ReadFreeText();
    // Empty components mean that the interior colour is to be removed, and they skip the
    // conversion.
    const std::vector<double> rgb = components.empty() ? std::vector<double>() : ToDeviceRGB(model, space, components);
    EditNormalForm([&](C::Operators::OperatorList& list) {
        const auto interior = InteriorOperator(list);
        if (rgb.empty()) {
            // No interior colour: the white the generator fills with.
            if (interior == list.end())
                return false;
            // An `rg` object cannot become a `g`, so the old operator is deleted and a new one
            // takes its slot. Keeping the position matters: when it lies before the first `q`,
            // NoInteriorMarker finds the `1 g` the next time a colour is set and turns it back
            // into an `rg`.
            delete *interior;
            *interior = new C::Operator_g(1);
        } else if (interior != list.end()) {
            SetComponents<C::Operator_rg>(*interior, rgb);
        } else {
            const auto marker = NoInteriorMarker(list);
            if (marker != list.end()) {
                delete *marker;
                *marker = new C::Operator_rg(rgb[0], rgb[1], rgb[2]);
            } else {
                // With neither a colour nor a marker to replace, the front of the list is used,
                // ahead of any shape it should fill.
                list.push_front(new C::Operator_rg(rgb[0], rgb[1], rgb[2]));
            }
        }
        return true;
    });
}

// --- Generated appearance ---------------------------------------------------------------

ADP::Dictionary_FontPtr FreeText::AppearanceFont()
{
    // Tries the annotation's own normal form first, then the other free text annotations, and
    // creates a font only when none fits, so that annotations share one font object. Must run
    // while the old form is still in place.
    const ADP::Dictionary_FontPtr previous = FontOfForm(NormalFormOf(m_Annotation));
    if (IsAppearanceFont(previous))
        return previous;
    ADP::Dictionary_FontPtr found;
    // The callback returns true to go on to the next annotation and false once a usable font is
    // found.
    ForEachPageAnnotation(*m_Core, [&](ADP::Dictionary_PagePtr&, ADP::Dictionary_AnnotationPtr annotation) {
        if (annotation.IsEmpty() || annotation->m_Subtype != A::SUBTYPE_FREE_TEXT)
            return true;
        const ADP::Dictionary_FontPtr font = FontOfForm(NormalFormOf(annotation));
        if (IsAppearanceFont(font)) {
            found = font;
            return false;
        }
        return true;
    });
    if (!found.IsEmpty())
        return found;

    ADP::Document& document = m_Core->TypedDocument;
    ADP::Dictionary_FontPtr font = NewAppearanceFont();
    ADP::Dictionary_EncodingPtr encoding = font->encodingDictionary;
    // Both objects are registered with the document; a later save can then recognise the font,
    // since IsAppearanceFont accepts only an indirect one.
    document.AddNewObject(encoding);
    document.AddNewObject(font);
    return font;
}

void FreeText::SaveAppearanceStream(std::vector<double>& lineColour, std::vector<double>& interiorColour,
                                    std::vector<double>& textColour, Path lineEnding, TextLines lines)
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const A::FreeText& part = ReadFreeText();
    // Everything is checked and converted before anything changes.
    std::vector<double> line, interior, text;
    // The line colour is always needed. An empty interior colour means none, and the text colour
    // is not looked at when there are no lines, so it may then be empty.
    m_Core->Colors.ConvertColor(CM_RGB, CS_SRGB, lineColour, DeviceRGB(), line, ADP::FunctionPtr(), ADP::FunctionPtr());
    if (!interiorColour.empty())
        m_Core->Colors.ConvertColor(CM_RGB, CS_SRGB, interiorColour, DeviceRGB(), interior, ADP::FunctionPtr(),
                                    ADP::FunctionPtr());
    if (!lines.empty())
        m_Core->Colors.ConvertColor(CM_RGB, CS_SRGB, textColour, DeviceRGB(), text, ADP::FunctionPtr(),
                                    ADP::FunctionPtr());
    CheckLineEndingOutline(part.m_LE, lineEnding);
    // The text in Helvetica where its encoding holds it, else in fonts of
    // installed faces that have the characters.
    AppearanceText written(*m_Core, kFontResource, &FreeText::EncodeCharacter);
    // The two vectors run in parallel: entry i of each belongs to line i. The texts are needed now
    // to choose fonts, the positions only when the lines are written.
    std::vector<Util::U8String> texts;
    std::vector<std::pair<double, double>> moves;
    for (const TextLine& textLine : lines) {
        texts.push_back(textLine.first);
        moves.emplace_back(textLine.second.x, textLine.second.y);
    }
    written.SetLines(texts);

    const auto rect = m_Annotation->m_Rect;
    InnerIndent indent;
    // Zero indents make the inner box equal to the rectangle when there is no /RD.
    indent.left = indent.top = indent.right = indent.bottom = 0;
    if (!part.m_RD.IsEmpty())
        indent = ReadInnerIndent(part.m_RD);
    // The inner box, /RD being [left top right bottom] as ISO 32000 has it.
    const double boxX = rect[0] + indent.left;
    const double boxY = rect[1] + indent.bottom;
    // Worked through for a rectangle 100 100 300 200 with left 10, top 5, right 20 and bottom 15:
    // the box starts at 110, 115, its width is 300 - 20 - 110 = 170 and its height 200 - 5 - 115 =
    // 80.
    const double boxW = rect[2] - indent.right - boxX;
    const double boxH = rect[3] - indent.top - boxY;

    ADP::Dictionary_ResourcePtr resources(new ADP::Dictionary_Resource());
    const ADP::Stream_XObject_FormPtr previous = NormalFormOf(m_Annotation);
    // AppearanceFont can add objects to the document, so it is called only when there is text to
    // draw.
    if (!lines.empty())
        resources->m_Font.Entries[kFontResource] = AppearanceFont();
    written.AddFonts(resources, previous);

    const ADP::Content::Operators::Ptr operators = NewAppearanceOperators(*m_Core);
    auto& list = operators->GetOperators();
    // This name ties the `gs` operator to the graphics state entry added to the resources further
    // down; the two have to agree.
    const std::string state = "R0";
    list.push_back(new C::Operator_gs(state));
    // Without a border style neither `d` nor `w` is written, and the PDF defaults apply: a solid
    // line of width 1.
    if (!part.m_BS.IsEmpty()) {
        ADP::Dictionary_BorderStylePtr bs = part.m_BS;
        ADP::Memory::AutoLockPtr pinBS(bs);
        list.push_back(new C::Operator_d(bs->m_D, 0));
        list.push_back(new C::Operator_w(bs->m_W));
    }
    // The colours come before any shape and before the first `q`. The colour getters and setters
    // depend on it: LineColorOf takes the first `RG`, and NoInteriorMarker gives up at `q`.
    list.push_back(new C::Operator_RG(line[0], line[1], line[2]));
    if (interior.empty())
        list.push_back(new C::Operator_g(1));
    else
        list.push_back(new C::Operator_rg(interior[0], interior[1], interior[2]));
    const std::vector<double>& cl = part.m_CL;
    // `s` closes the current subpath before stroking. The second `m` back to the start opens a
    // fresh subpath, so the close acts on that one and draws no line from the last point to the
    // first. LoadLineEnding uses this `s` as its landmark.
    if (cl.size() == 6) {
        list.push_back(new C::Operator_m(cl[0], cl[1]));
        list.push_back(new C::Operator_l(cl[2], cl[3]));
        list.push_back(new C::Operator_l(cl[4], cl[5]));
        list.push_back(new C::Operator_m(cl[0], cl[1]));
        list.push_back(new C::Operator_s());
    }
    // Has to follow the callout's `s` directly, since LoadLineEnding starts reading there. The
    // ending is filled only when there is an interior colour.
    AppendLineEnding(*operators, part.m_LE, lineEnding, !interior.empty());
    list.push_back(new C::Operator_re(boxX, boxY, boxW, boxH));
    list.push_back(new C::Operator_B());
    // Everything from here to the `Q` is confined to the text, so the clip and the black colours
    // do not outlast it.
    list.push_back(new C::Operator_q());
    list.push_back(new C::Operator_cm(Matrix()));
    list.push_back(new C::Operator_re(boxX, boxY, boxW, boxH));
    // `W` makes the box the clip and `n` ends the path without painting it, so text running past
    // the inner box is cut off.
    list.push_back(new C::Operator_W());
    list.push_back(new C::Operator_n());
    list.push_back(new C::Operator_g(0));
    list.push_back(new C::Operator_G(0));
    if (!lines.empty()) {
        // The dash and width set for the border would still be in force inside the `q`, so both
        // are put back to a solid line of width 1 before the text.
        list.push_back(new C::Operator_d(std::vector<double>(), 0));
        list.push_back(new C::Operator_w(1));
        list.push_back(new C::Operator_BT());
        list.push_back(new C::Operator_Tf(kFontResource, kFontSize));
        // Placed between BT and ET because TextColorOperator searches only there.
        list.push_back(new C::Operator_rg(text[0], text[1], text[2]));
        written.AppendLines(list, moves, kFontSize);
        list.push_back(new C::Operator_ET());
    }
    list.push_back(new C::Operator_Q());

    // The form.
    ADP::Document& document = m_Core->TypedDocument;
    ADP::Stream_XObject_FormPtr form = NewPageSpaceForm(rect);
    resources->m_ProcSet = {"PDF", "Text"};
    ADP::Dictionary_GraphicsStateParameterPtr gs(new ADP::Dictionary_GraphicsStateParameter());
    // One opacity serves strokes and fills alike, through the graphics state that the first
    // operator selects.
    const double opacity = GetOpacity();
    gs->strokeAlpha.Reset(new ADP::Number(opacity));
    gs->nonStrokeAlpha.Reset(new ADP::Number(opacity));
    resources->m_ExtGState.Entries[state] = gs;
    form->resources = resources;
    operators->Save(std::make_shared<IO::StringBuffer>(form->Data));
    document.AddNewObject(form);

    // The annotation's own entries are changed from here on, after the new form is complete and
    // registered.
    MarkModified();
    // /C follows the interior of the box: the interior colour, or white 1 1 1 when there is none,
    // matching the `1 g` in the stream.
    m_Annotation->m_C = interior.empty() ? std::vector<double>{1, 1, 1} : interior;
    if (!lines.empty()) {
        // /DA names the font, size and colour of the text just written.
        std::ostringstream da;
        // The classic locale guarantees a decimal point whatever the global locale is; a decimal
        // comma would break the PDF syntax.
        da.imbue(std::locale::classic());
        da.setf(std::ios::fixed);
        da.precision(3);
        // Red text in the standard font gives `1.000 0.000 0.000 rg /Helv 12 Tf`. The cast to int
        // keeps the size from being printed as 12.000.
        da << text[0] << ' ' << text[1] << ' ' << text[2] << " rg /" << written.FirstFont() << ' '
           << static_cast<int>(kFontSize) << " Tf";
        WriteFreeText().m_DA.Reset(new ADP::String(da.str()));
    }
    // The swap comes before DropUnused, so that the old form is no longer the normal appearance
    // when unused fonts are dropped.
    ReplaceNormalAppearance(*m_Core, m_Annotation, form);
    written.DropUnused();
}

namespace {

// A number of an appearance content (the stream is in the C locale with
// three decimals).
void PutNumber(std::ostringstream& out, double value)
{
    // Infinities and NaN have no PDF notation and become 0. Tiny values are flattened as well:
    // -0.0003 would otherwise be printed as -0.000.
    if (!std::isfinite(value) || std::fabs(value) < 0.0005)
        value = 0;
    out << value << ' ';
}

// The ascent and the line height of Helvetica, per unit of size.
constexpr double kAscent = 0.718;
// Ascent plus descent, 0.925 in all, which at size 12 makes 11.1 units from one baseline to the
// next.
constexpr double kLineHeight = 0.718 + 0.207;

} // namespace

// Composes a plain appearance from /Contents and returns it without adding it to the document or
// changing the annotation. The result is empty when there are no contents, when the rectangle has
// a number that is not finite, or when the indents leave no box to draw in.
ADP::Stream_XObject_FormPtr FreeText::MakeReaderAppearance() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(m_Annotation);
    const A::FreeText& part = ReadFreeText();
    const ADP::TextStringPtr contents = m_Annotation->m_Contents;
    if (contents.IsEmpty())
        return ADP::Stream_XObject_FormPtr();
    std::array<double, 4> rect = m_Annotation->m_Rect;
    for (const double v : rect)
        if (!std::isfinite(v))
            return ADP::Stream_XObject_FormPtr();
    // The corners may be stored in any order: 200 50 100 10 becomes 100 10 200 50, which the box
    // arithmetic below requires.
    rect = {std::min(rect[0], rect[2]), std::min(rect[1], rect[3]), std::max(rect[0], rect[2]),
            std::max(rect[1], rect[3])};
    InnerIndent indent;
    indent.left = indent.top = indent.right = indent.bottom = 0;
    if (!part.m_RD.IsEmpty())
        indent = ReadInnerIndent(part.m_RD);
    const double boxX = rect[0] + indent.left, boxY = rect[1] + indent.bottom;
    const double boxW = rect[2] - indent.right - boxX, boxH = rect[3] - indent.top - boxY;
    // The negated form also turns away NaN, which could come in through the indents.
    if (!(boxW > 0) || !(boxH > 0))
        return ADP::Stream_XObject_FormPtr();

    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(3);
    out << "q 0 G 1 w\n";
    const std::vector<double>& cl = part.m_CL;
    // Unlike SaveAppearanceStream, this draws a callout of four numbers too. The size test also
    // ensures that each x has its y at i + 1.
    if (cl.size() == 4 || cl.size() == 6) {
        for (std::size_t i = 0; i < cl.size(); i += 2) {
            PutNumber(out, cl[i]);
            PutNumber(out, cl[i + 1]);
            out << (i == 0 ? "m " : "l ");
        }
        out << "S\n";
    }
    PutNumber(out, boxX);
    PutNumber(out, boxY);
    PutNumber(out, boxW);
    PutNumber(out, boxH);
    out << "re S\n";

    // The lines, broken at CR, LF and CR LF.
    std::vector<Util::U16String> lines(1);
    const Util::U16String& text = contents->Value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            // Skipping the LF of a CR LF makes the pair a single break: a, CR, LF, b, LF gives the
            // lines a, b and an empty last one.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    out << "BT /" << kFontResource << ' ' << static_cast<int>(kFontSize) << " Tf 0 g\n";
    // The text starts 2 units inside the left and top edges, and the ascent is taken off because
    // Td positions the baseline. With boxY 115 and boxH 80 that is 195 - 2 - 8.616 = 184.384.
    PutNumber(out, boxX + 2);
    PutNumber(out, boxY + boxH - 2 - kAscent * kFontSize);
    out << "Td\n";
    bool first = true;
    static const char kHex[] = "0123456789ABCDEF";
    for (const Util::U16String& line : lines) {
        // Td moves relative to the start of the previous line, so each further line needs just 0
        // across and 11.1 down.
        if (!first) {
            PutNumber(out, 0);
            PutNumber(out, -kLineHeight * kFontSize);
            out << "Td\n";
        }
        first = false;
        // Two versions of the line are built side by side: the byte codes to be shown, and the
        // original text as UTF-16 hex digits for use when a character has to be replaced.
        std::string codes, actual;
        bool replaced = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char32_t c = line[i];
            const bool high = c >= 0xD800 && c < 0xDC00;
            if (high && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] < 0xE000) {
                // Joins a surrogate pair into one character, so that it is shown as a single
                // question mark and not two. D83D with DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The hex text still receives both units.
                c = 0x10000 + ((c - 0xD800) << 10) + (line[i + 1] - 0xDC00);
                for (const char16_t unit : {line[i], line[i + 1]})
                    for (int shift = 12; shift >= 0; shift -= 4)
                        actual += kHex[(unit >> shift) & 15];
                ++i;
            } else if (c >= 0xD800 && c < 0xE000) {
                // A surrogate without its partner is no character, so it is left out of both the
                // codes and the hex text.
                continue;
            } else {
                for (int shift = 12; shift >= 0; shift -= 4)
                    actual += kHex[(c >> shift) & 15];
            }
            unsigned char code = 0;
            // EncodeCharacter refuses anything below 0x20, so a tab is turned into a space
            // beforehand. It does not count as replaced and brings no /ActualText by itself.
            if (c == U'\t')
                code = ' ';
            else if (!EncodeCharacter(c, code)) {
                code = '?';
                replaced = true;
            }
            codes += static_cast<char>(code);
        }
        // A line with replaced characters carries its real text along for extraction. The letter a
        // followed by U+4E2D shows the codes 613F and has the actual text FEFF00614E2D, where FEFF
        // marks the string as UTF-16.
        if (replaced)
            out << "/Span << /ActualText <FEFF" << actual << "> >> BDC ";
        out << '<';
        // Written in hex, parentheses and backslashes need no escaping. Reading the codes as
        // unsigned char keeps the index for the upper digit from going negative for codes above
        // 127.
        for (const unsigned char code : codes)
            out << kHex[code >> 4] << kHex[code & 15];
        out << "> Tj";
        if (replaced)
            out << " EMC";
        out << '\n';
    }
    out << "ET Q\n";

    ADP::Stream_XObject_FormPtr form = NewPageSpaceForm(rect);
    ADP::Dictionary_ResourcePtr resources(new ADP::Dictionary_Resource());
    resources->m_ProcSet = {"PDF", "Text"};
    // The form gets a font of its own, because AppearanceFont may add objects to the document and
    // this method must leave it unchanged.
    resources->m_Font.Entries[kFontResource] = NewAppearanceFont();
    form->resources = resources;
    form->Data = out.str();
    return form;
}

FreeText::TextLines FreeText::GetTextFromApStream() const
{
    CheckDictionary(CORVANTA_HERE);
    ADP::Stream_XObject_FormPtr form = FindActiveAppearanceStream();
    if (form.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    ADP::Memory::AutoLockPtr pin(form);
    const ADP::Content::Operators::Ptr operators = LoadApStreamOperators(form);
    const auto& list = operators->GetOperators();
    if (list.empty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    auto it = list.begin();
    // Reads the first text object and nothing beyond its ET.
    while (it != list.end() && TypeAt(it) != C::OP_BT)
        ++it;
    if (it == list.end())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // Each line is a Td and its Tj; a line set in several fonts goes on
    // with a Tf and a Tj for each further run.
    TextLines lines;
    std::u32string characters;
    // Converts the characters gathered so far and stores them in the current line. Before the
    // first Td there is no line yet and the call does nothing.
    auto finish = [&] {
        if (lines.empty())
            return;
        std::string text;
        Util::U32ToU8(characters, text);
        lines.back().first = text;
        characters.clear();
    };
    std::string font;
    bool inLine = false;
    // For `Td Tj(ab) Tf Tj(c) Td Tj(d) ET` the result is two lines, abc and d: a Tj extends the
    // current line and a Td starts the next one.
    for (++it; it != list.end(); ++it) {
        const std::int32_t type = TypeAt(it);
        if (type == C::OP_ET) {
            finish();
            return lines;
        }
        if (type == C::OP_Tf) {
            // Remembered across lines, since a font stays selected until the next Tf and the bytes
            // of a Tj can only be decoded with the font they were written for.
            font = static_cast<const C::Operator_Tf&>(**it).fontName;
            continue;
        }
        // Text shown before the first Td belongs to no line and is skipped.
        if (type == C::OP_Tj && inLine) {
            characters += AppearanceText::Decode(form->resources, font, static_cast<const C::Operator_Tj&>(**it).text,
                                                 &FreeText::DecodeCharacter);
            continue;
        }
        if (type != C::OP_Td)
            continue;
        const auto& move = static_cast<const C::Operator_Td&>(**it);
        const auto next = std::next(it);
        // Each Td must be followed directly by its Tj; anything in between, or the end of the
        // list, makes the whole read fail.
        if (next == list.end() || TypeAt(next) != C::OP_Tj)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        // The finished line has to be stored before the new one is appended, as `finish` writes to
        // the last entry.
        finish();
        // The point holds the operands of the Td, a move relative to the previous line and not a
        // position on the page.
        lines.emplace_back(std::string(), Point{move.tx, move.ty});
        inLine = true;
    }
    // Reached when the text object has no ET; the lines gathered up to then are discarded.
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
