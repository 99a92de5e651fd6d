// The word-processor writer's run text: the font switch in front of a run
// (SetFont), a token's characters as RTF runs with their escapes, hyperlink
// fields and raised or lowered ranges (GetTokenFontPaddedText_Word_RTF), the
// width the word processor gives a token's text, and the scale and letter
// spacing that make a run keep the width it had on the page.

#include "converter/CharRemap.h"
#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// An RTF control word ends at the first character that is no letter or
// digit; the escapes below always end their control words themselves.
void PutUnicodeEscape(std::ostream& out, char16_t c)
{
    out << "\\u" << static_cast<int>(static_cast<std::int16_t>(c)) << '?';
}

// The Arabic letters with contextual forms: the isolated form in the
// presentation forms (Arabic Presentation Forms-A and -B) and the number
// of forms that follow it there (isolated, final, initial, medial): 1 for a
// letter that joins neither side, 2 for one that joins only the letter
// before it, 4 for one that joins both sides.
struct ArabicForms {
    char16_t isolated = 0;
    int count = 0;
};

ArabicForms FormsOf(char16_t c)
{
    if (c == 0x0621)
        return {0xFE80, 1};
    if (c >= 0x0622 && c <= 0x0625)
        return {static_cast<char16_t>(0xFE81 + 2 * (c - 0x0622)), 2};
    if (c == 0x0626)
        return {0xFE89, 4};
    if (c == 0x0627)
        return {0xFE8D, 2};
    if (c == 0x0628)
        return {0xFE8F, 4};
    if (c == 0x0629)
        return {0xFE93, 2};
    if (c >= 0x062A && c <= 0x062E)
        return {static_cast<char16_t>(0xFE95 + 4 * (c - 0x062A)), 4};
    if (c >= 0x062F && c <= 0x0632)
        return {static_cast<char16_t>(0xFEA9 + 2 * (c - 0x062F)), 2};
    if (c >= 0x0633 && c <= 0x063A)
        return {static_cast<char16_t>(0xFEB1 + 4 * (c - 0x0633)), 4};
    if (c >= 0x0641 && c <= 0x0647)
        return {static_cast<char16_t>(0xFED1 + 4 * (c - 0x0641)), 4};
    if (c == 0x0648)
        return {0xFEED, 2};
    if (c == 0x0649)
        return {0xFEEF, 2};
    if (c == 0x064A)
        return {0xFEF1, 4};
    if (c == 0x0671)
        return {0xFB50, 2};
    return {};
}

// Joins the letter after it (a letter of four forms, or the tatweel).
bool JoinsNext(char16_t c)
{
    return c == 0x0640 || FormsOf(c).count == 4;
}

// Joins the letter before it.
bool JoinsPrevious(char16_t c)
{
    return c == 0x0640 || FormsOf(c).count >= 2;
}

// The lam-alef ligature of lam and alef `alef`, isolated form; 0 when
// `alef` is no alef the ligature takes.
char16_t LamAlef(char16_t alef)
{
    switch (alef) {
    case 0x0622:
        return 0xFEF5;
    case 0x0623:
        return 0xFEF7;
    case 0x0625:
        return 0xFEF9;
    case 0x0627:
        return 0xFEFB;
    default:
        return 0;
    }
}

// The characters whose advances give a text's width as a word processor
// sets it, one for each unit of `text` (in reading order): an Arabic
// letter takes the presentation form its neighbours give it (isolated,
// final, initial or medial; a lam and the alef after it one ligature, the
// alef 0), as readers shape it, instead of its isolated form, which is far
// wider than the joined letters of a line. Every other unit stands for
// itself. Marks between letters do not break their joining.
std::u16string ShapedForms(const std::u16string& text)
{
    std::u16string out = text;
    const std::size_t n = text.size();
    const auto neighbour = [&](std::size_t i, int step) -> char16_t {
        for (std::size_t j = i;;) {
            if (step < 0 && j == 0)
                return 0;
            j = step < 0 ? j - 1 : j + 1;
            if (j >= n)
                return 0;
            if (!IsCombiningMark(text[j]))
                return text[j];
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        const ArabicForms forms = FormsOf(text[i]);
        if (forms.count == 0)
            continue;
        const char16_t before = neighbour(i, -1), after = neighbour(i, 1);
        const bool joinsBefore = forms.count >= 2 && before != 0 && JoinsNext(before);
        if (text[i] == 0x0644 && LamAlef(after) != 0) {
            out[i] = static_cast<char16_t>(LamAlef(after) + (joinsBefore ? 1 : 0));
            std::size_t j = i + 1;
            while (j < n && text[j] != after)
                ++j;
            if (j < n)
                out[j] = 0;
            continue;
        }
        if (out[i] == 0)
            continue;
        const bool joinsAfter = forms.count == 4 && after != 0 && JoinsPrevious(after);
        const int form = joinsBefore && joinsAfter ? 3 : joinsBefore ? 1 : joinsAfter ? 2 : 0;
        out[i] = static_cast<char16_t>(forms.isolated + (form < forms.count ? form : 0));
    }
    return out;
}

} // namespace

namespace {

// A character of the scripts written without blanks between words; a
// surrogate of the planes of the rarer ideographs counts as one.
bool WrittenWithoutBlanks(char16_t c)
{
    return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0xD840 && c <= 0xD87F);
}

} // namespace

bool JoinsWithoutBlank(const std::u16string& before, const std::u16string& after)
{
    if (before.empty() || after.empty())
        return false;
    char16_t last = before.back();
    if (last >= 0xDC00 && last <= 0xDFFF && before.size() >= 2)
        last = before[before.size() - 2];
    return WrittenWithoutBlanks(last) && WrittenWithoutBlanks(after.front());
}

double dDifMin0(double gap, int charCount, double width)
{
    return 100.0 / (charCount * gap / width + 1.0);
}

int CharScaleX(double scale, int fontSize, int charCount, bool isNumber, int upLimit, double width, double gap)
{
    if (scale > upLimit)
        return upLimit;
    const int half = (upLimit - 100) / 2 + 100;
    if (scale > half)
        scale = (scale - half) * 0.5 + half;
    if (fontSize >= 2 && fontSize <= 28 && scale > 66.6 && scale < 103.5) {
        const double k = dDifMin0(gap, charCount, width);
        const double m = std::max(scale, k);
        if (scale >= m)
            return 100;
        scale = scale * 100.0 / m;
    }
    if (charCount > 70)
        return std::max(static_cast<int>(scale - 1.5), 50);
    if (charCount == 1 && !isNumber)
        return std::min(static_cast<int>(scale - 2.5), 120);
    if (scale > 99 && scale < 102.5)
        return 100;
    return std::max(static_cast<int>(scale - 2.5), 40);
}

bool bCheckStr(const char* s, int offset, const char* t)
{
    return s && t && std::strcmp(s + offset, t) == 0;
}

std::string RTFFieldTarget(const std::wstring& url)
{
    std::ostringstream out;
    for (wchar_t w : url) {
        const unsigned long c = static_cast<unsigned long>(w);
        if (c < 32 || c == 127)
            continue;
        if (c == '"') {
            out << "%22";
        } else if (c == '\\' || c == '{' || c == '}') {
            out << '\\' << static_cast<char>(c);
        } else if (c <= 126) {
            out << static_cast<char>(c);
        } else if (c > 0xFFFF) {
            const unsigned long v = c - 0x10000;
            PutUnicodeEscape(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            PutUnicodeEscape(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            PutUnicodeEscape(out, static_cast<char16_t>(c));
        }
    }
    return out.str();
}

FontTracker::Ptr PDF2Document::TrackerOf(unsigned int id) const
{
    FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(id);
    if (!tracker)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(id));
    return tracker;
}

RunFace FaceOf(const FontTracker& tracker)
{
    RunFace face;
    std::string name;
    WStrToU8(tracker.faceName, name);
    face.bold = tracker.isBold || FontStyleExits(name, "Bold");
    face.italic = tracker.isItalic || FontStyleExits(name, "Italic");
    face.family = tracker.faceName;
    if (face.bold || face.italic)
        U8ToWStr(RemoveFontStyles(name, "Bold Italic"), face.family);
    return face;
}

std::string PDF2Document::FontWordsRTF(unsigned int id)
{
    const std::string n = std::to_string(id);
    return "\\rtlch\\af" + n + "\\ltrch\\f" + n + "\\dbch\\af" + n + "\\loch\\f" + n;
}

bool PDF2Document::SetFont(unsigned int id, int script)
{
    // Id 0 means "no font in force": never a font of a character.
    if (id == iCurFontId && id != 0 && script != 1)
        return false;
    const FontTracker::Ptr tracker = TrackerOf(id);
    const double s = tracker->size;
    bool underlined = false;
    if (bODT) {
        if (std::fabs(s - dCurFontSize) > 0.2 || tracker->faceName != sCurFontName ||
            (tracker->color & 0xFFFFFFu) != (curColor & 0xFFFFFFu)) {
            dCurFontSize = s;
            sCurFontName = tracker->faceName;
            bCurItalic = tracker->isItalic;
            bCurBold = tracker->isBold;
            sCurSysFontName = tracker->secondName;
            curColor = tracker->color;
            bNewOOTextStyle = true;
        }
    } else {
        const Options& options = pDoc->ConvOptions;
        std::ostream& out = GetRTFStream();
        if (!tracker->isStrikeOut && bStrikeOpen) {
            out << '}';
            bStrikeOpen = false;
        }
        // The run's font serves its right-to-left and complex-script
        // letters too (Hebrew, Arabic), and its double-byte letters
        // (Chinese, Japanese, Korean): without an associated font a
        // reader sets them in a default face of its own, other than the
        // one measured, and justified lines break elsewhere.
        if (script == -1) {
            out << "\\ul0\\sub\\cf" << id - 1 << FontWordsRTF(id) << "\\fs" << static_cast<int>(3 * s + 0.49);
        } else if (script == 1) {
            double r = 0.49;
            if (iCurFontId != 0)
                if (const FontTracker::Ptr before = pDoc->OutputFonts.GetTrackerFromID(iCurFontId))
                    if (before->size * 2.0 / 3.0 > s + 0.5)
                        r = 1.0;
            out << "\\ul0\\super\\cf" << id - 1 << FontWordsRTF(id) << "\\fs" << static_cast<int>(3 * s + r);
        } else {
            out << "\\ul0\\nosupersub\\cf" << id - 1 << FontWordsRTF(id) << "\\fs"
                << static_cast<int>(2 * s + 2 * options.GetFontRoundUpValueRTF());
        }
        const RunFace face = FaceOf(*tracker);
        if (options.GetBoldInRTF())
            out << (face.bold ? "\\b" : "\\b0");
        out << (face.italic ? "\\i" : "\\i0");
        if (tracker->isUnderlined) {
            out << "\\ul";
            underlined = true;
        }
        if (options.GetStrikeInRTF() && tracker->isStrikeOut && !bStrikeOpen) {
            out << "{\\strike";
            bStrikeOpen = true;
        }
        out << ' ';
    }
    iCurFontId = id;
    return underlined;
}

void PDF2Document::GetTokenFontPaddedText_Word_RTF(Token* token, bool braced, bool keepTrailingHyphen,
                                                   bool collapseBlanks, bool forceFontSwitch)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (token->sText.empty())
        return;
    if (token->vFontIds.size() != token->sText.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const Options& options = pDoc->ConvOptions;
    std::u16string& text = token->sText;
    int n = static_cast<int>(text.size());
    if (!braced && !keepTrailingHyphen && text.back() == u'-')
        --n;
    if (bODT) {
        PutTokenTextODT(token, n, forceFontSwitch);
        return;
    }
    std::iostream& out = GetRTFStream();
    bStrikeOpen = false;
    // Whether what was written last is known to end where text may
    // follow: it is read back before the token's first character unless
    // the token writes its own attributes first.
    bool delimited = braced;
    if (braced) {
        iCurFontId = 0;
        out << '{';
    }
    const bool links = options.GetProcessHyperLinks();
    if (links)
        token->SearchForHyper();
    const int linkCount = links ? token->GetLinkCount() : 0;
    const bool scripts = options.GetProcessSubSupers();
    int L = -1;
    char16_t previous = 0;
    bool underlined = false;
    int runScript = 0;
    // The raise and underline in force where the open link's field began:
    // the field's groups end with the link, and with them every attribute
    // set inside, so that those of before the field are in force again.
    int outerScript = 0;
    bool outerUnderlined = false;
    const auto closeField = [&] {
        out << "}}}";
        runScript = outerScript;
        underlined = outerUnderlined;
        iCurFontId = 0;
    };
    for (int i = 0; i < n; ++i) {
        bool fieldStarted = false;
        if (linkCount > 0) {
            if (token->aLinks[0].iFirst == i + 1)
                L = 0;
            else if (linkCount > 1 && token->aLinks[1].iFirst == i + 1)
                L = 1;
            if (L >= 0 && token->aLinks[L].iFirst == i + 1) {
                outerScript = runScript;
                outerUnderlined = underlined;
                out << "{\\field{\\*\\fldinst {HYPERLINK \"" << RTFFieldTarget(token->aLinks[L].sUrl)
                    << "\" }}{\\fldrslt {";
                bHyperlinkOpen = true;
                fieldStarted = true;
            }
        }
        int S = -1;
        bool runEnds = fieldStarted;
        if (scripts) {
            for (int r = 0; r < static_cast<int>(token->vSubSupScripts.size()); ++r) {
                if (token->vSubSupScripts[r].iFirst == i)
                    S = r;
                if (token->vSubSupScripts[r].iLast == i - 1)
                    runEnds = true;
            }
        }
        const unsigned int fontId = token->vFontIds[i];
        if (fontId != iCurFontId || runEnds || (bHyperlinkOpen && L == -1) || forceFontSwitch || S >= 0) {
            if (forceFontSwitch) {
                iCurFontId = 0;
                forceFontSwitch = false;
            }
            if (runEnds)
                iCurFontId = 0;
            if (bHyperlinkOpen && L == -1) {
                iCurFontId = 0;
                bHyperlinkOpen = false;
            }
            int script = 0;
            if (scripts) {
                S = -1;
                for (int r = 0; r < static_cast<int>(token->vSubSupScripts.size()); ++r)
                    if (token->vSubSupScripts[r].iFirst <= i && i <= token->vSubSupScripts[r].iLast)
                        S = r;
                if (S >= 0)
                    script = token->vSubSupScripts[S].uKind ? 1 : -1;
            }
            underlined = SetFont(fontId, script);
            runScript = script;
            delimited = true;
        }
        const char16_t c = text[i];
        if (!delimited && !fieldStarted) {
            const char lead = c == u'{' || c == u'}' || c == u'\\' || c > 126 || c == u'\t' ? '\\' : static_cast<char>(c);
            const std::streamoff end = out.tellp();
            constexpr std::streamoff kTail = 64;
            if (end > 0 && RTFControlWordEnd::NeedsDelimiter(
                               StreamRead(out, static_cast<long>(std::max<std::streamoff>(0, end - kTail)),
                                          static_cast<unsigned>(std::min(end, kTail))),
                               lead))
                out << ' ';
        }
        delimited = true;
        if (c == u'{' || c == u'}' || c == u'\\') {
            out << '\\' << static_cast<char>(c);
        } else if (c > 126) {
            PutUnicodeEscape(out, c);
        } else if (c == u'\t') {
            out << "\\tab ";
        } else if (c < 32) {
            // Control characters have no place in the text.
        } else if (!(collapseBlanks && c == u' ' && previous == u' ')) {
            out << static_cast<char>(c);
        }
        previous = c;
        if (L >= 0 && token->aLinks[L].iLast == i + 1) {
            closeField();
            L = -1;
        }
    }
    if (L >= 0)
        closeField();
    // A raised or lowered run ends with its token: LibreOffice moves a
    // raised run that is still open at the paragraph's end away from its
    // line, and drops the paragraph break after it.
    if (runScript != 0) {
        out << "\\nosupersub ";
        iCurFontId = 0;
    }
    if (underlined)
        out << "\\ul0 ";
    if (bStrikeOpen) {
        out << '}';
        bStrikeOpen = false;
        iCurFontId = 0;
    }
    // The group ends and the attributes of before it are in force again.
    if (braced) {
        out << '}';
        iCurFontId = 0;
    }
}

void PDF2Document::PutTokenTextODT(Token* token, int n, bool forceFontSwitch)
{
    const std::u16string& text = token->sText;
    bStrikeOpen = false;
    for (int i = 0; i < n; ++i) {
        const unsigned int fontId = token->vFontIds[i];
        if (fontId != iCurFontId || bHyperlinkOpen || forceFontSwitch) {
            if (forceFontSwitch) {
                iCurFontId = 0;
                forceFontSwitch = false;
            }
            bHyperlinkOpen = false;
            SetFont(fontId, 0);
        }
        // A span opens the token's text and follows every change of the run
        // font; a page's first span always gets a style of its own, so that
        // no span names a style the page does not declare.
        if (i == 0 || bNewOOTextStyle) {
            if (bNewOOTextStyle || iOOTextStyleNo == 0)
                AddOOTextStyle();
            InsertOOParText("<text:span text:style-name=\"T" + std::to_string(iCurPageNo) + "_" +
                            std::to_string(iOOTextStyleNo) + "\"></text:span>");
        }
        // One character, a surrogate pair whole; a surrogate without its
        // pair is written as U+FFFD; what XML cannot hold (U+FFFE, U+FFFF,
        // controls other than tab, line feed and carriage return) is
        // dropped.
        const char16_t c = text[i];
        std::size_t count = 1;
        bool keep = true;
        bool lone = false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
                count = 2;
            else
                lone = true;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            lone = true;
        } else if (c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')) {
            keep = false;
        }
        if (keep) {
            std::string bytes;
            U16ToU8(lone ? std::u16string(1, u'\xFFFD') : text.substr(i, count), bytes);
            for (char b : bytes)
                InsertOOCharTextSpan(b);
        }
        i += static_cast<int>(count) - 1;
    }
}

double PDF2Document::CharSpacingX(double scale, int fontSize, int charCount, bool, Token* token, double gap)
{
    if (!token || charCount <= 0)
        return 0.0;
    const double w = static_cast<double>(token->fXMax) - token->fXMin;
    if (w < 0.1)
        return 0.0;
    const int up = pDoc->ConvOptions.GetScalingForFontExpandUpLimit();
    if (fontSize < 2 || fontSize > 28 || scale <= 66.6)
        return 0.0;
    const int half = (up - 100) / 2 + 100;
    if (scale >= 103.5 && (scale <= half || charCount < 2))
        return 0.0;
    if (charCount >= 2 && scale > up)
        return std::max(0.0, (w * (1.0 - up / scale) / charCount - 0.1) * 20.0);
    if (charCount >= 2 && scale > half) {
        const double t = (scale - half) * 0.5 + half;
        return std::max(0.0, (w * (1.0 - t / scale) / charCount - 0.1) * 20.0);
    }
    const double k = dDifMin0(gap, charCount, w);
    const double v = (w * 20.0 / charCount) * (1.0 - 100.0 / std::max(k, scale));
    return v > 0 ? v + 0.3 : v - 0.3;
}

int PDF2Document::WholeTwipSpacing(double exact, int count, double room)
{
    // Whole twips, never wider than the page's run: a run that grows by a
    // fraction of a twip a character is points wider over a line, and a
    // justified line that fills its room wraps its last word. A condensed
    // run gets back a twip a character only where the gap before the next
    // token on its line keeps more than 10 points of that room; after a
    // line's last token lies the paragraph's edge, not room.
    int spacing = static_cast<int>(exact > 0 ? exact : std::floor(exact));
    const double widening = (spacing + 1 - exact) * count / 20.0;
    if (spacing < -7 && room - widening > 10)
        spacing += 1;
    return spacing;
}

PDF2Document::RunFit PDF2Document::FitRunWidth(Token* token, double scale, int halfPoints)
{
    RunFit fit;
    if (!token || token->sText.empty())
        return fit;
    const int count = static_cast<int>(token->sText.size());
    const double width = static_cast<double>(token->fXMax) - token->fXMin;
    const double dist = DistToNext(token);
    // The spacing per character that readers add: none for one character,
    // more in Times, whose letters readers set wider, and more still before
    // a wide gap.
    double gap = 0.0;
    if (count != 1) {
        gap = 0.39;
        if (count >= 3 && token->uUniformFontId != 0)
            if (const FontTracker::Ptr first = pDoc->OutputFonts.GetTrackerFromID(token->vFontIds[0]))
                if (first->faceName.find(L"Times") != std::wstring::npos)
                    gap = 0.44;
    }
    if (gap > 0.43 && dist > 10)
        gap += 3.0 / count;
    const int up = pDoc->ConvOptions.GetScalingForFontExpandUpLimit();
    fit.scale = std::max(1, std::min(600, CharScaleX(scale, halfPoints, count, false, up, width, width > 0 ? gap : 0)));
    fit.exactSpacing = CharSpacingX(scale, halfPoints, count, false, token, gap);
    const bool followed = token->pNext && token->pNext->iRow == token->iRow;
    fit.spacing = WholeTwipSpacing(fit.exactSpacing, count, followed ? dist : 0.0);
    return fit;
}

int PDF2Document::RunHalfPoints(const Token* token) const
{
    if (!token || token->vFontIds.empty())
        return 24;
    const FontTracker::Ptr tracker = TrackerOf(token->vFontIds[0]);
    return static_cast<int>((pDoc->ConvOptions.GetFontRoundUpValueRTF() + tracker->size) * 2);
}

int PDF2Document::NarrowBlankSpacing(Token* token, int scale, int spacing)
{
    if (!token || token->sText.empty() || token->vFontIds.size() != token->sText.size())
        return kBlankFitsGap;
    const Token* next = token->pNext;
    if (!next || next->iRow != token->iRow || next->sText.empty())
        return kBlankFitsGap;
    const double gap = std::max(0.0, static_cast<double>(next->fXMin) - token->fXMax);
    const FontTracker::Ptr tracker = TrackerOf(token->vFontIds.back());
    FontTracker::Ptr named = pDoc->OutputFonts.GetTrackerFromFontName(tracker->faceName);
    if (!named)
        named = tracker;
    const double size = static_cast<int>((pDoc->ConvOptions.GetFontRoundUpValueRTF() + tracker->size) * 2) * 0.5;
    const double blank = size * named->GetHorAdvance(u' ', 0.25);
    if (blank * scale / 100.0 + spacing / 20.0 <= gap + 0.5)
        return kBlankFitsGap;
    return Trunc((gap - blank) * 20);
}

double PDF2Document::Experimental_GetTokenLengthInWord(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (token->dLengthInWord != 0.0)
        return token->dLengthInWord;
    const std::u16string& text = token->sText;
    if (token->vFontIds.size() != text.size() || token->vCharX.size() != text.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const double roundUp = pDoc->ConvOptions.GetFontRoundUpValueRTF();
    double total = 0.0;
    const std::size_t count = text.size();
    const std::u16string shaped = ShapedForms(text);
    // The characters' left edges in ascending order: a character the face
    // lacks is as wide as its room on the page, up to the next character
    // to its right (right-to-left text stands in reading order, its
    // positions descending).
    std::vector<float> lefts(token->vCharX.begin(), token->vCharX.end());
    std::sort(lefts.begin(), lefts.end());
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 1 == count && text[i] == u' ')
            break;
        if (token->vFontIds[i] != uLengthFontId || uLengthFontId == 0) {
            spLengthTracker = TrackerOf(token->vFontIds[i]);
            spLengthNameTracker = pDoc->OutputFonts.GetTrackerFromFontName(spLengthTracker->faceName);
            if (!spLengthNameTracker)
                spLengthNameTracker = spLengthTracker;
            uLengthFontId = token->vFontIds[i];
        }
        const double size = spLengthTracker->size + roundUp;
        const double z = std::max(0.1, static_cast<int>(2 * size) * 0.5);
        if (shaped[i] == 0)
            continue;
        const auto right = std::upper_bound(lefts.begin(), lefts.end(), token->vCharX[i]);
        const double next = right != lefts.end() ? *right : token->fXMax;
        const double measured = std::max(0.0, next - token->vCharX[i]);
        const double factor = text[i] > 255 ? 1.5 : 1.0;
        // A mark set on its letter (Arabic vowels, Hebrew points, combining
        // accents) takes no room of its own.
        if (IsCombiningMark(text[i]) && spLengthNameTracker->GetHorAdvance(text[i], 0.0) == 0.0)
            continue;
        double adv = shaped[i] != text[i] ? spLengthNameTracker->GetHorAdvance(shaped[i], 0.0) : 0.0;
        if (adv == 0.0)
            adv = spLengthNameTracker->GetHorAdvance(text[i], measured * factor / z);
        if (text[i] == 0x2605 && spLengthTracker->faceName == L"Arial Unicode MS")
            adv *= 1.2;
        if (spLengthTracker->isBold && spLengthTracker->faceName.find(L"Console") == std::wstring::npos)
            adv *= 1.07;
        total += z * adv;
    }
    token->dLengthInWord = total;
    return total;
}

} // namespace VUD
} // namespace Corvanta
