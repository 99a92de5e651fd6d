// The word-processor writer's paragraphs: the extent scan that decides which
// tokens of an analysed paragraph form one output paragraph, its measures,
// its opening and properties (alignment, indents, spacing before, exact line
// spacing, frame position, footer frames) in RTF and DOCX, and the token loop
// that writes its runs with tabs, kept or joined line ends, hyphens, raised
// text and the scale that keeps each token's width.

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/VGTable.h"
#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"
#include "converter/output/PageOutputSupport.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <ostream>
#include <string>

namespace Corvanta {
namespace VUD {

void SmallBlankBeforeBreak(std::iostream& doc)
{
    const std::string tail = StreamRead(doc, -96, 96);
    const std::size_t at = tail.rfind(" </w:t>");
    if (at == std::string::npos || at == 0 || tail[at - 1] == '>')
        return;
    std::string after = tail.substr(at + 7);
    after.erase(std::remove_if(after.begin(), after.end(), [](char c) { return c == ' ' || c == '\n'; }),
                after.end());
    if (after != "</w:r>")
        return;
    const std::string rest = tail.substr(at + 1);
    StreamRemoveLastWritten(doc, static_cast<unsigned>(tail.size() - at));
    doc << rest
        << "          <w:r><w:rPr><w:sz w:val=\"2\" /><w:szCs w:val=\"2\" /></w:rPr>"
           "<w:t xml:space=\"preserve\"> </w:t></w:r>\n";
}

namespace {

// A slide's line that starts more than this many points right of its
// paragraph's left edge is indented by a tab to where it starts.
constexpr double kSlideIndentStep = 2.0;

// Where a token's text ends, with the dot leader every writer gives after
// it (the slide writer as dots, the others as a tab's leader).
double Right(const Token* t)
{
    return t->fDotsEndX > t->fXMax ? t->fDotsEndX : t->fXMax;
}

bool IsLetter(char16_t c)
{
    if (c < 128)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return CIsAlpha(static_cast<wint_t>(c)) != 0;
}

bool IsDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

// The text as a wide string for searching; a lone surrogate (text from a
// damaged ToUnicode table) becomes U+FFFD instead of failing the page.
std::wstring Wide(const std::u16string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out += L'\uFFFD';
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

bool OpensLine(const Token* t)
{
    return !t->pPrev || t->pPrev->iRow != t->iRow;
}

// A short, smaller, raised token that the analysis put on the line above
// (a note mark) belongs to the paragraph of the token after it.
bool NoteMarkJoins(const Token* p)
{
    const Token* q = p->pPrev;
    if (!q)
        return false;
    const double ps = p->dFontSize, qs = q->dFontSize;
    return p->iRow == q->iRow + 1 && p->fXMin - q->fXMax < ps && qs > 0.6 * ps && qs < 0.8 * ps &&
           q->fYBottom - p->fYTop > 0.3 * qs && p->fYBottom - q->fYBottom > 0.3 * ps && q->sText.size() <= 3;
}

// Whether t can be part of a flowing paragraph at all.
bool InFlow(const Token* t)
{
    return t->bActive && t->iType == Token::Text && t->bInParagraph && t->iColParCount == 0 && t->iWordTable < 0;
}

// The last token of the name that `first` starts, when the reading order
// took that name before the text beside it: a run of words on one line
// whose next token stands wholly to its right and above it, in the
// paragraph that follows or in the name's own paragraph, which reaches
// down to the name's line (a property's name set beside the middle of its
// description). Null when `first` starts no such name.
const Token* NameReadBeforeItsText(const Token* first)
{
    if (!InFlow(first))
        return nullptr;
    const double h = std::max(1.0, static_cast<double>(first->fYBottom) - first->fYTop);
    const Token* end = first;
    const Token* next = first->pNext;
    for (;; next = next->pNext) {
        while (next && !(next->bActive && next->iType == Token::Text))
            next = next->pNext;
        if (!next || next->iRow != first->iRow || next->fXMin - end->fXMax > 2 * h)
            break;
        end = next;
    }
    if (!next || !InFlow(next) || next->iRow == first->iRow || next->fYTop > first->fYTop - h / 4 ||
        next->fXMin < end->fXMax + h / 2)
        return nullptr;
    // The text beside the name reaches down to its line.
    double bottom = next->fYBottom;
    for (const Token* t = next; t && t->iBlock == next->iBlock; t = t->pNext)
        if (t->bActive && t->iType == Token::Text && InFlow(t))
            bottom = std::max(bottom, static_cast<double>(t->fYBottom));
    return bottom > first->fYTop - 1.5 * h ? end : nullptr;
}

} // namespace

std::string Points(double v)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2fpt", v);
    return buffer;
}

int FooterFrameWidth(const Token& token, int width)
{
    const Token* next = token.pNext;
    if (!next || next->iRow != token.iRow || next->bEmpty || next->fXMin <= token.fXMax)
        return width;
    const int own = Trunc((static_cast<double>(token.fXMax) - token.fXMin) * 20) + 1;
    const int room = Trunc((static_cast<double>(next->fXMin) - token.fXMin) * 20);
    return std::max(own, std::min(width, room));
}

bool TouchesSmallerNext(const Token& token)
{
    const Token* next = token.pNext;
    return next && next->iRow == token.iRow && !token.sText.empty() && !next->sText.empty() &&
           next->fXMin > token.fXMin && next->fXMin < token.fXMax + next->dFontSize &&
           token.dFontSize >= 1.5 * next->dFontSize;
}

bool DrawnOverLine(const Token& token, double lineLeft, double lineRight)
{
    // How much of the token lies over the line's text, and how far back
    // the line would have to go for it.
    const double over = std::min<double>(token.fXMax, lineRight) - std::max<double>(token.fXMin, lineLeft);
    const double back = lineRight - token.fXMin;
    return over > 0.5 * (static_cast<double>(token.fXMax) - token.fXMin) && back > token.dFontSize;
}

void LineSpan::Start(const Token& token)
{
    left = token.fXMin;
    right = token.fXMax;
}

void LineSpan::Add(const Token& token)
{
    left = std::min<double>(left, token.fXMin);
    right = std::max<double>(right, token.fXMax);
}

void ClampIntoPage(Token* t, double pageWidth, bool keepEmpty)
{
    if ((keepEmpty && t->bEmpty) || t->fXMax <= pageWidth)
        return;
    const float d = static_cast<float>(t->fXMax - pageWidth - 0.1);
    if (t->pPrev && t->pPrev->fXMax >= t->fXMin - d)
        return;
    t->fXMin -= d;
    t->fXMax -= d;
    t->fXMaxRaw -= d;
    t->fXMaxClosed -= d;
    for (float& x : t->vCharX)
        x -= d;
}

namespace {

// The bullet of a list item: U+2022, and the bullets that PDFs written
// from word processors carry in its place (the Symbol font's bullet as a
// private-use character, the black and the white circle).
bool IsBullet(char16_t c)
{
    return c == 0x2022 || c == 0xF0B7 || c == 0x25CF || c == 0x25E6;
}

} // namespace

bool PDF2Document::bTokenStartsFromListNumbering(Token* token)
{
    if (!token)
        return false;
    const std::u16string& s = token->sText;
    const std::size_t n = s.size();
    if (n == 0)
        return false;
    const auto alnum = [](char16_t c) { return IsLetter(c) || IsDigit(c); };
    if (n >= 2 && IsLetter(s[0]) && s[1] == u'.' && (n == 2 || s[2] == u' '))
        return true;
    if (n >= 6 && s[0] == u'!' && s[1] == u' ')
        return true;
    if (n >= 3 && IsDigit(s[0]) && (s[1] == u'.' || (IsDigit(s[1]) && s[2] == u'.')))
        return true;
    if (n >= 3 && s[1] == u')' && alnum(s[0]))
        return true;
    if (n == 1 && IsDigit(s[0]) && s[0] != u'0' && token->pNext) {
        const Token* next = token->pNext;
        if (next->iRowY == token->iRowY && next->fXMin < token->fXMin + 2 * token->dFontSize &&
            next->sText.size() >= 6 && next->sText[0] >= u'A' && next->sText[0] <= u'Z')
            return true;
    }
    if (n >= 3 && s[0] == u'(' && (s[2] == u')' || (n >= 4 && s[3] == u')' && IsDigit(s[2]))))
        return true;
    if (s[0] == 0x2794 || s[0] == 0x25A0 || IsBullet(s[0]) || s[0] == u'-')
        return true;
    if (n >= 6 && IsDigit(s[0]) && (s[1] == u' ' || (IsDigit(s[1]) && s[2] == u' ')))
        return true;
    if (n >= 6 && s.compare(0, 4, u"o   ") == 0)
        return true;
    if (s[0] == u'*')
        return true;
    if (n >= 4 && s[0] == u'(' && (s[1] == u')' || s[2] == u')' || s[3] == u')'))
        return true;
    if (n >= 3 && s[0] == u'1' && s[1] == u'-' && IsDigit(s[2]))
        return true;
    return false;
}

namespace {

// Inserts `text` at `pos` of `stream`: the tail after it is written again.
void InsertAt(std::iostream& stream, long pos, const std::string& text)
{
    const long end = static_cast<long>(stream.tellp());
    if (pos < 0 || pos > end)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const std::string tail = StreamRead(stream, pos, static_cast<unsigned>(end - pos));
    stream.seekp(pos);
    stream << text << tail;
}

} // namespace

void PDF2Document::InsertTab(int& tabStopPos, int tabPos, bool dotLeader, int* second)
{
    if (bODT) {
        // The stop goes into the paragraph's style, relative to its margin;
        // the tab follows the text without the blank that ended it.
        InsertOOStyleProperties_Tab(tabPos / 20.0 - dOOParMarginLeft, dotLeader);
        std::iostream& body = GetODTBodyStream();
        if (StreamIsLastWritten(body, " </text:p>\n")) {
            StreamRemoveLastWritten(body, 11);
            body << "</text:p>\n";
        }
        InsertOOParText("<text:tab />");
        return;
    }
    if (tabStopPos <= 0)
        return;
    if (!dotLeader && !pDoc->ConvOptions.GetTabsInParNew())
        return;
    std::iostream& out = GetRTFStream();
    const std::string stop = (dotLeader ? "\\tldot\\tx" : "\\tx") + std::to_string(tabPos);
    InsertAt(out, tabStopPos, stop);
    const int d = static_cast<int>(stop.size());
    if (second && *second > 0 && *second > tabStopPos)
        *second += d;
    tabStopPos += d;
    if (iCurFontId != 0)
        if (const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(iCurFontId))
            if (tracker->isUnderlined) {
                out << "\\ul0";
                iCurFontId = 0;
            }
    out << (dotLeader ? "\\expndtw0\\charscalex100\\tab " : "\\tab ");
}

void PDF2Document::InsertTabDOCX(Token* token, int tabStopPos, int tabPos, bool dotLeader)
{
    std::iostream& out = GetDOCXDocumentStream();
    if (tabStopPos > 0) {
        const long end = static_cast<long>(out.tellp());
        const std::string tail = StreamRead(out, tabStopPos, static_cast<unsigned>(std::max(0L, end - tabStopPos)));
        const std::string element = std::string(dotLeader ? "      <w:tab w:val=\"left\" w:leader=\"dot\" w:pos=\""
                                                           : "      <w:tab w:val=\"left\" w:pos=\"") +
                                    std::to_string(tabPos) + "\" />\n";
        const std::size_t close = tail.find("    </w:tabs>");
        long at;
        std::string inserted;
        if (close == std::string::npos) {
            at = tabStopPos;
            inserted = "    <w:tabs>\n" + element + "    </w:tabs>\n";
            out.seekp(at);
            out << inserted << tail;
        } else {
            at = tabStopPos + static_cast<long>(close);
            inserted = element;
            out.seekp(at);
            out << inserted << tail.substr(close);
        }
        if (at < iDocxParTextPos)
            iDocxParTextPos += static_cast<int>(inserted.size());
    }
    PutTabDOCX(token);
}

void PDF2Document::PutTabDOCX(Token* token)
{
    std::string name = "Times New Roman";
    Color color = 0;
    int size = Trunc(token->dFontSize * 2 + 0.2);
    if (!token->sText.empty())
        if (const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(token->vFontIds[0])) {
            std::u16string face;
            WStrToU16(tracker->faceName, face);
            name.clear();
            AdjustUnicodeTextForXML(face, name);
            color = tracker->color;
            size = Trunc(tracker->size * 2 + 0.2);
        }
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "%06X", static_cast<unsigned>(color & 0xFFFFFFu));
    GetDOCXDocumentStream() << "     <w:r>\n"
                            << "       <w:rPr>\n"
                            << "         <w:rFonts w:ascii=\"" << name << "\" w:hAnsi=\"" << name << "\" w:cs=\""
                            << name << "\" />\n"
                            << "         <w:color w:val=\"" << rgb << "\" /> \n"
                            << "         <w:sz w:val=\"" << size << "\" /> \n"
                            << "         <w:szCs w:val=\"" << size << "\" /> \n"
                            << "       </w:rPr>\n"
                            << "       <w:tab />\n"
                            << "     </w:r>\n";
}

void PDF2Document::FooterFrameStartsRTF(bool frames)
{
    if (!frames && iRtfFooterFramePos < 0)
        iRtfFooterFramePos = static_cast<long>(GetRTFStream().tellp());
}

bool PDF2Document::StartNewSectRTF(Token* token)
{
    Token* prev = token ? token->pPrev : nullptr;
    while (prev && prev->iType == Token::Image)
        prev = prev->pPrev;
    if (!prev || prev->iColParCount == 0 || (prev->iColParState != 3 && prev->iColParState != 6))
        return false;
    std::ostream& out = GetRTFStream();
    out << "\\sect\\sectd\\sbknone ";
    if (pDoc->ConvOptions.GetPageMargins() == Options::PageMarginsCalculate && bFlowMode)
        out << "\\marglsxn" << Trunc(dMarginLeft * 20) << "\\margrsxn" << Trunc(dMarginRight * 20) << "\\margtsxn"
            << Trunc(dMarginTop * 20) << "\\margbsxn" << Trunc(dMarginBottom * 20);
    return true;
}

void PDF2Document::InsertParAfter(int& pos, int& second, int spaceAfter)
{
    if (pos <= 0)
        return;
    const std::string word = "\\sa" + std::to_string(spaceAfter);
    InsertAt(GetRTFStream(), pos, word);
    const int old = pos;
    pos += static_cast<int>(word.size());
    if (second > old)
        second += static_cast<int>(word.size());
}

void PDF2Document::InsertLineSignRTF(int pos)
{
    if (pos <= 0)
        return;
    std::iostream& out = GetRTFStream();
    const long from = std::max(0, pos - 7);
    const std::string near = StreamRead(out, from, 13);
    const std::size_t at = near.find("\\line");
    if (at != std::string::npos) {
        // Offsets as if the window always began 7 bytes before the position.
        const long offset = static_cast<long>(at) + (from - (pos - 7));
        if (offset == 0 || offset == 1 || offset == 2 || offset == 6 || offset == 7 || offset == 8)
            return;
    }
    const std::string here = StreamRead(out, pos, 1);
    InsertAt(out, pos, here == " " ? "\\line" : "\\line ");
}

bool PDF2Document::bWeakLF() const
{
    return pDoc->ConvOptions.GetLineFeeds() != Options::LineFeedsBestLayout;
}

double PDF2Document::ParEndDistToVLnMin(Token* first, Token* last, double x) const
{
    if (!spCurPage || !first || !last)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const double top = (first->fYTop + first->fYBottom) / 2.0;
    const double bottom = (last->fYTop + last->fYBottom) / 2.0;
    double best = -1;
    for (unsigned long i = 0;; ++i) {
        const VGVertLine* v = spCurPage->GetVGVertLine(i);
        if (!v)
            break;
        if (v->Y2 > bottom && v->Y1 < top && v->X > x)
            best = best < 0 ? v->X - x : std::min(best, v->X - x);
    }
    return best;
}

void PDF2Document::PutTokenTextToBodyDOCX(Token* token, double scale, int vertShift, int spaceMode, bool columnBreak,
                                          bool collapseSpaces)
{
    PutTokenTextDOCX(GetDOCXDocumentStream(), token, SStreamReset(docxPageStream), scale, vertShift, spaceMode,
                     columnBreak, collapseSpaces, 0);
}

int compare1(const void* a, const void* b)
{
    return *static_cast<const int*>(b) - *static_cast<const int*>(a);
}

Token* PDF2Document::Word_RTF_ParagraphNew(Token* first, bool frames, int, bool pptx, bool docx)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // A slide places each paragraph as a text box of its own; OpenDocument
    // text flows.
    const bool odt = bODT && !docx && !pptx;
    const bool rtfOut = !docx && !odt && !pptx;
    if (pptx || odt)
        frames = false;
    if (!spCurPage || !spCurPage->PageTokenizer)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const double pageWidth = spCurPage->GetPageWidth(true);
    const double pageLength = spCurPage->GetPageLength(true);
    const bool ocr = spCurPage->IsForOCR();

    // OpenDocument text has no ruled tables: a name in a table's first
    // column set beside the middle of its description, which the reading
    // order takes before the description's first lines, goes into frames
    // where it stands. In the flow the description would start below it.
    if (odt) {
        if (const Token* end = NameReadBeforeItsText(first)) {
            for (Token* t = first;; t = t->pNext) {
                if (t->bActive && t->iType == Token::Text)
                    PlaceDrawnOver(t, false, false);
                if (t == end)
                    return t;
            }
        }
    }

    ParagraphRecord rec;
    ScanParagraph(first, rec, pageWidth);
    rec.frames = frames;
    rec.pptx = pptx;
    rec.docx = docx;
    rec.odt = odt;
    rec.rtfOut = rtfOut;
    rec.ocr = ocr;
    rec.pageWidth = pageWidth;
    rec.pageLength = pageLength;

    MeasureParagraph(first, rec);
    if (WriteFooterParagraph(first, rec))
        return first;
    OpenParagraph(first, rec);
    SpaceParagraph(first, rec);
    WriteParagraphProperties(first, rec);
    Token* result = WriteParagraphRuns(first, rec, frames, docx, pageWidth, ocr);
    CloseParagraph(rec);
    return result;
}

// The paragraph's measures from its scan: its size, whether it is justified,
// its frame's width and its top and first baseline.
void PDF2Document::MeasureParagraph(Token* first, ParagraphRecord& rec)
{
    const Options& options = pDoc->ConvOptions;
    Tokenizer& tokenizer = *spCurPage->PageTokenizer;
    rec.lines = std::max(1, rec.n);
    rec.avgHalf = Trunc(rec.sumHalf / std::max(1, rec.tokens) + 0.5);
    rec.maxHalf = std::max(rec.maxHalf, rec.avgHalf);
    rec.D = -1;
    {
        const double top = (first->fYBottom + first->fYTop) / 2.0;
        const double bottom = (rec.last->fYBottom + rec.last->fYTop) / 2.0;
        for (unsigned long i = 0;; ++i) {
            const VGVertLine* v = spCurPage->GetVGVertLine(i);
            if (!v)
                break;
            if (v->Y1 < top && v->Y2 > bottom && v->X > rec.R)
                rec.D = rec.D < 0 ? v->X - rec.R : std::min(rec.D, v->X - rec.R);
        }
    }
    if (rec.lines >= 2) {
        const int upto = std::min(rec.lines, 200);
        for (int i = 1; i < upto; ++i)
            if (rec.R - rec.lineRight[i] > 10)
                rec.evenRights = false;
        if (!rec.alignedStarts) {
            const double lastRight = rec.lines < 200 ? rec.lineRight[rec.lines] : 0.0;
            if (rec.R - lastRight > 10)
                rec.evenRights = false;
        }
    }
    rec.justify = rec.evenRights && rec.lines != 1;
    if (rec.lines == 2 && rec.avgHalf >= 40 && rec.alignedStarts)
        rec.justify = false;
    const double O = rec.minSpare < 0 ? -rec.minSpare : 0.0;
    const double pad = Trunc(std::fabs((rec.R - rec.L) * 20)) + rec.L * 20 < 0.9 * rec.pageWidth * 20 ? 3 : 8;
    rec.W = Trunc(std::fabs((rec.R - rec.L) * 20)) + Trunc(std::fabs(20 * std::min(pad, O)));
    const double lastLineRight = rec.lines < 200 ? rec.lineRight[rec.lines] : 0.0;
    if (rec.minSpare < -1 && rec.R - lastLineRight < 100 && (rec.D > 10 || rec.D < 0))
        rec.W = Trunc(std::fabs((std::min(pad, O) + 3 + rec.R - rec.L) * 20));
    const double pad2 = options.GetAdjustParWidth() || (rec.D >= 0 && rec.D <= 10) ? 3 : pad;
    rec.extra = rec.D >= 6 ? pad2 : 0;
    rec.W2 = Trunc(std::fabs((std::min(rec.extra, O) + rec.R - rec.L) * 20));
    rec.narrow = false;
    if (!rec.ocr && std::max(0.0, rec.W + rec.L * 20) < 0.5 * rec.pageWidth * 20 && std::min(rec.lines, 200) >= 6) {
        rec.W2 = Trunc((rec.pageWidth - rec.L - dMarginRight) * 20);
        rec.justify = false;
        rec.narrow = true;
    }
    rec.T = Trunc((tokenizer.fBlockYMin - dTopOffset) * 20);
    if (rec.T <= 1)
        rec.T = 1;
    iLastLineY = std::max(iLastLineY, rec.T);
    rec.B1 = Trunc((first->iRowY - dTopOffset) * 20);
    if (rec.B1 <= 1)
        rec.B1 = 1;
    rec.Tabs = Trunc(tokenizer.fBlockYMin * 20);
    if (rec.Tabs <= 1)
        rec.Tabs = 1;
}

// A paragraph of one line at the page's foot goes into a footer frame; true
// when it did.
bool PDF2Document::WriteFooterParagraph(Token* first, ParagraphRecord& rec)
{
    const Options& options = pDoc->ConvOptions;
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    std::iostream& body = GetODTBodyStream();
    bool footer = bFooterFrames && !rec.pptx;
    if (!footer && !rec.pptx && first->fYBottom > rec.pageLength - options.GetFooterDistance() &&
        rec.last->iRow == first->iRow && rec.lines == 1 && first->pPrev) {
        const Token* q = first->pPrev;
        footer = first->fYBottom - q->fYBottom > rec.avgHalf || q->fXMin > first->fXMax + rec.avgHalf / 2 ||
                 first->fXMin > rec.avgHalf / 2 + q->fXMax;
    }
    if (footer && rec.odt) {
        // The frame joins the paragraph written last, or a small one.
        if (StreamIsLastWritten(body, "</text:p>\n")) {
            StreamRemoveLastWritten(body, 10);
        } else {
            AddOOParStyle("fo:margin-top=\"0.00pt\" fo:line-height=\"10.00pt\"", false);
            body << "<text:p text:style-name=\"P" << iCurPageNo << "_" << iOOParStyleNo << "\">";
        }
        ++iOOFrameNo;
        body << "<draw:frame draw:style-name=\"fr1\" draw:name=\"Frame" << iOOFrameNo
             << "\" text:anchor-type=\"paragraph\" svg:x=\"" << Points(std::min(1584.0, rec.L)) << "\" svg:y=\""
             << Points(std::min(1584.0, rec.T / 20.0)) << "\" svg:width=\""
             << Points(FooterFrameWidth(*first, rec.W + 100) / 20.0) << "\" draw:z-index=\"0\">\n"
             << "    <draw:text-box fo:min-height=\"" << Points(rec.avgHalf * 0.5) << "\">\n";
        AddOOParStyle("fo:text-align=\"justify\"", false);
        AddOOPar("");
        GetTokenFontPaddedText_Word_RTF(first, false, true, false, false);
        body << "    </draw:text-box>\n"
             << "   </draw:frame>"
             << "</text:p>\n";
        dLastDescent = 0;
        bFooterFrames = true;
        return true;
    }
    if (footer) {
        // A DOCX footer frame lets the text run through it: the paragraph
        // that anchors it (the page's drawings, its section break) stands
        // just below the flow, and a frame that it must wrap around pushes
        // it below the foot's rows, onto the next page with the frames.
        if (rec.docx)
            doc << "   <w:p>\n"
                << "    <w:pPr>\n"
                << "     <w:framePr w:w=\"" << FooterFrameWidth(*first, rec.W + 100)
                << "\" w:wrap=\"none\" w:vAnchor=\"page\" w:hAnchor=\"page\" w:x=\""
                << std::min(31680, Trunc(rec.L * 20)) << "\" w:y=\"" << std::min(31680, rec.Tabs) << "\" />\n";
        else {
            FooterFrameStartsRTF(rec.frames);
            rtf << "\\par\\pard\\qj\\pvpg\\phpg\\posx" << std::min(31680, Trunc(rec.L * 20)) << "\\posy"
                << std::min(31680, rec.Tabs) << "\\absw" << FooterFrameWidth(*first, rec.W + 100) << ' ';
            iPrevFlowPosY = Trunc(rec.Tabs - (dTopOffset + 3) * 20);
        }
        const double e = Experimental_GetTokenLengthInWord(first);
        double scale = 100;
        if (e > 5) {
            scale = (first->fXMax - first->fXMin) * 100.0 / e;
            if (rec.D >= 0 && rec.D < 6)
                scale -= 2;
        }
        if (rec.docx) {
            doc << "      <w:spacing w:after=\"0\" w:line=\"" << Trunc((first->fYBottom - first->fYTop) * 20)
                << "\" w:lineRule=\"atLeast\" />\n"
                << "    </w:pPr>\n";
            iDocxParTextPos = static_cast<int>(doc.tellp());
            PutTokenTextDOCX(doc, first, SStreamReset(docxPageStream), scale, 0, 0, false, false, 0);
            doc << "   </w:p>\n";
        } else {
            const RunFit fit = FitRunWidth(first, scale, RunHalfPoints(first));
            rtf << "\\expndtw" << fit.spacing << "\\charscalex" << fit.scale << ' ';
            GetTokenFontPaddedText_Word_RTF(first, false, true, false, false);
        }
        dLastDescent = 0;
        bFooterFrames = true;
        return true;
    }
    return false;
}

// Opens the paragraph in the flow and sets its alignment.
void PDF2Document::OpenParagraph(Token* first, ParagraphRecord& rec)
{
    const Options& options = pDoc->ConvOptions;
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    if (rec.pptx) {
        // Nothing: each paragraph is a text box of its own.
    } else if (!rec.frames) {
        if (first == pFirstFlowToken && rec.T < iFlowPosY) {
            iFlowPosY = 0;
        } else if (rec.odt) {
            AddOOParStyle("", false);
            AddOOPar("");
            if (first == pFirstFlowToken)
                dLastDescent = 41;
        } else if (!rec.docx) {
            rtf << (bNoParMark ? "\\pard" : "\\par\\pard");
            if (first == pFirstFlowToken)
                dLastDescent = 41;
        } else if (first != pFirstFlowToken) {
            bNoParMark = false;
            iPrevFlowPosY = iFlowPosY;
        } else {
            // The page's first paragraph holds what is drawn before its
            // text, placed on the page: one point high, and the flow below
            // it counts that point, so that a page whose text starts near
            // its top keeps its lines in place and within the page.
            doc << "   <w:p>\n"
                << "    <w:pPr>\n"
                << "      <w:spacing w:after=\"0\" w:line=\"" << kAnchorParTwips << "\" w:lineRule=\"exact\" />\n"
                << "    <w:rPr>\n"
                << "      <w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New "
                   "Roman\" />\n"
                << "      <w:sz w:val=\"24\" />\n"
                << "      <w:szCs w:val=\"24\" />\n"
                << "    </w:rPr>\n"
                << "    </w:pPr>\n";
            if (iFlowPosY == 200)
                iFlowPosY = 240;
            else if (iFlowPosY < kAnchorParTwips)
                iFlowPosY = kAnchorParTwips;
            if (StreamIsLastWritten(docxPageStream))
                doc << SStreamReset(docxPageStream);
            iDocxParTextPos = static_cast<int>(doc.tellp());
            doc << "   </w:p>\n";
        }
        bNoParMark = false;
        if (rec.rtfOut)
            StartNewSectRTF(first);
        iPrevFlowPosY = iFlowPosY;
    } else if (rec.rtfOut) {
        rtf << "\\par\\pard";
    }

    // Alignment.
    rec.justify = rec.justify && rec.alignedStarts;
    rec.rightAligned = false;
    rec.jc = "left";
    if (rec.justify && !options.GetNoJustifyAlign()) {
        rec.jc = "both";
    } else if (rec.evenRights && rec.avgHalf > 40 && rec.lines >= 2) {
        // One line has no other line to be even with: a large heading that
        // stood at the left would move to the right margin.
        rec.jc = "right";
        rec.rightAligned = true;
    }
    rec.odtAlign = std::string("fo:text-align=\"") +
                   (rec.rightAligned   ? "right"
                    : rec.jc[0] == 'b' ? "justify"
                                       : "left") +
                   "\"";
    if (rec.rtfOut)
        rtf << (rec.rightAligned ? "\\qr " : rec.jc[0] == 'b' ? "\\qj " : "\\ql ");
    else if (rec.odt)
        InsertOOStyleProperties(rec.odtAlign, false);
}

// The paragraph's line spacing, the filler paragraphs that bring the flow
// down to it and its space before.
void PDF2Document::SpaceParagraph(Token* first, ParagraphRecord& rec)
{
    const Options& options = pDoc->ConvOptions;
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    // Line spacing.
    const bool numberToken = rec.tokens == 1 && IsNumber(first);
    int base = Trunc(rec.maxHalf * 11.5);
    if (rec.underscore)
        base = 12 * rec.maxHalf;
    rec.minimum = numberToken ? Trunc(8.5 * rec.maxHalf) : 9 * rec.maxHalf;
    if (rec.lines < 2) {
        const int Y = rec.tokens < 2 ? rec.B1 : std::max(rec.B1, iLastLineY);
        rec.B1 = Y;
        const double h = (Y - iFlowPosY - dLastDescent) * 23.0 / 19.0;
        rec.LS = base <= h ? base : Trunc(std::max(5.0 * rec.maxHalf, h));
    } else {
        const double pitch = (rec.lastLineY - first->iRowY) / (rec.lines - 1) * 20.0;
        if (!first->pNext) {
            rec.LS = Trunc(pitch);
        } else {
            const double s = first->pNext->iRowY;
            int alt = 0;
            if (s > first->iRowY && s < first->iRowY + 6)
                alt = Trunc((rec.lastLineY - s) / (rec.lines - 1) * 20);
            rec.LS = alt > rec.minimum ? alt : Trunc(pitch);
        }
    }
    // A line of its own that stands closer to the text above it than its
    // size needs (lines drawn over one another) keeps the room it has: the
    // least line height would push every later line down, off the page.
    rec.overlapping = rec.lines < 2 && !rec.frames && rec.LS < rec.minimum;
    if (rec.LS < rec.minimum && !rec.overlapping) {
        if (first != pFirstFlowToken && rec.lines >= 2)
            iFlowPosY += rec.minimum - rec.LS;
        rec.LS = rec.minimum;
    }
    // Tokens without a size (or lines that do not descend) would give no
    // line height, and the fillers below would never reach the paragraph.
    rec.LS = std::max(rec.LS, kMinLineTwips);

    // Fillers.
    if (!rec.frames && !rec.pptx) {
        while (rec.LS < rec.B1 - iFlowPosY - Trunc(dLastDescent + rec.LS * 19.0 / 23.0)) {
            const int li = std::min(31680, Trunc((rec.L - dMarginLeft) * 20));
            if (rec.odt) {
                dOOParMarginLeft = std::min(1584.0, rec.L - dMarginLeft);
                InsertOOStyleProperties("fo:margin-left=\"" + Points(dOOParMarginLeft) +
                                            "\" fo:margin-top=\"0.00pt\" fo:line-height=\"" + Points(rec.LS / 20.0) +
                                            "\"",
                                        false);
                AddOOParStyle("", false);
                AddOOPar("");
                InsertOOStyleProperties(rec.odtAlign, false);
            } else if (rec.docx) {
                AddEmptyParDOCX(li, rec.LS, false, 0);
            } else {
                rtf << "\\li" << li << "\\sb0\\sl-" << rec.LS << "\\slmult0 \\par\\pard";
                rtf << (rec.rightAligned ? "\\qr" : !rec.justify || options.GetNoJustifyAlign() ? "\\ql" : "\\qj");
            }
            iPrevFlowPosY = iFlowPosY;
            iFlowPosY += rec.LS;
            if (rec.docx && options.GetAnchorVGrToPar() && pDoc->LinesToOutput)
                ProcessAnchorParShapes(itShapes, iFlowPosY + 100, true, first);
        }
    }

    // Spacing before.
    if (rec.docx)
        doc << "   <w:p>\n";
    const double d = rec.LS * 4 / 23.0;
    int over = Trunc(rec.B1 + d + 300 - (rec.pageLength - dMarginBottom) * 20);
    if (over < 0)
        over = 0;
    rec.SB = (rec.B1 - iFlowPosY) - Trunc(rec.LS * 19 / 23.0 + dLastDescent) - over;
    if (rec.SB < 0 && rec.lines == 1 && (rec.minimum < rec.LS || rec.overlapping)) {
        const int least = rec.overlapping ? 5 * rec.maxHalf : rec.minimum;
        rec.LS = std::max(least, std::min({Trunc((rec.B1 - iFlowPosY - dLastDescent) * 23 / 19.0),
                                           Trunc((rec.B1 - iFlowPosY - over - dLastDescent) * 23 / 19.0), rec.LS}));
        rec.LS = std::max(rec.LS, kMinLineTwips);
        rec.SB = (rec.B1 - iFlowPosY) - over - Trunc(rec.LS * 19 / 23.0 + dLastDescent);
    }
    if (rec.SB < 0) {
        iLastLineY += -rec.SB;
        rec.B1 += -rec.SB;
        rec.SB = 0;
    }
    // The paragraph ends within the page's body: on a page too small for
    // the line heights its sizes ask for (a title in a large font on a
    // strip of a page, lines set closer than their size) the space before
    // and then the line height give way, or the reader runs the text on
    // onto a page of its own.
    if (!rec.frames && !rec.pptx) {
        // The page as written, in whole points, less its margins and the
        // paragraph of one point that may end it.
        const int body =
            Trunc((Trunc(rec.pageLength) - dMarginTop - dMarginBottom) * 20) - kPageSlackTwips - kAnchorParTwips;
        const int used = iFlowPosY + Trunc(dLastDescent) + rec.SB + rec.LS * rec.lines;
        if (used > body) {
            const int cut = std::min(rec.SB, used - body);
            rec.SB -= cut;
            const int rest = used - cut - body;
            if (rest > 0)
                rec.LS = std::max(kMinLineTwips, rec.LS - (rest + rec.lines - 1) / rec.lines);
        }
    }
    dPrevDescent = dLastDescent;
    dLastDescent = rec.LS * 4 / 23.0;
    if (rec.docx) {
        doc << "    <w:pPr>\n";
        rec.docxTabPos = static_cast<int>(doc.tellp());
    }
}

// The paragraph's properties: its frame or slide box, indents and spacing.
void PDF2Document::WriteParagraphProperties(Token* first, ParagraphRecord& rec)
{
    const Options& options = pDoc->ConvOptions;
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    std::iostream& slide = pptSlideStream;
    // Frame position.
    if (rec.frames) {
        int y = std::min(31680, rec.T);
        if (rec.lines >= 2 && Trunc(rec.maxHalf * 11.5) + 1 < rec.LS)
            y = std::max(0, y + Trunc(rec.maxHalf * 11.5) - rec.LS);
        FitFrameOnPage(y, rec.LS, rec.lines, Trunc(rec.pageLength) * 20 - kPageSlackTwips);
        int x = std::min(31680, Trunc(rec.L * 20));
        const int frameWidth = FrameWidthOnPage(x, rec.W, Trunc(rec.pageWidth * 20));
        if (rec.docx)
            doc << "     <w:framePr w:w=\"" << frameWidth
                << "\" w:wrap=\"auto\" w:vAnchor=\"page\" w:hAnchor=\"page\" w:x=\"" << x << "\" w:y=\"" << y
                << "\" />\n";
        else
            rtf << "\\pvpg\\phpg\\posx" << x << "\\posy" << y << "\\absw" << frameWidth << ' ';
    }

    // The text box of a slide.
    if (rec.pptx) {
        const int top = std::max(0, Trunc(first->fYBottom - rec.LS / 20.0 * 19 / 23));
        const double span = std::fabs(rec.last->fYBottom - first->fYTop);
        int height;
        if (rec.last->dFontSize < 50) {
            height = rec.lines == 1 ? Trunc(Trunc(span) * 1.5) : Trunc(span) + rec.LS / 40;
        } else {
            const int b = rec.B1 / 20;
            height =
                rec.last->fYBottom > b
                    ? Trunc(Trunc(span) + std::min<double>(Trunc(std::fabs(rec.last->fYTop - rec.last->fYBottom)) / 4,
                                                           rec.last->fYBottom - b))
                    : Trunc(span);
        }
        // As wide as the text: the box does not wrap, and a reader that
        // centres unwrapped text in its box would move it off its place.
        InsertTxtBoxBegPPT2007(Trunc(rec.L - dMarginLeft), top, std::max(1, Trunc(rec.R) - Trunc(rec.L) + 2), height);
    }

    // Indents and spacing.
    const double firstLeft = first->fXMin;
    if (!rec.frames) {
        if (rec.lines < 2) {
            double li;
            if (rec.rightAligned) {
                li = rec.L - dMarginLeft;
                if (li >= 0)
                    li = std::max(0.0, li - rec.avgHalf);
            } else {
                li = firstLeft - dMarginLeft;
            }
            if (rec.odt) {
                dOOParMarginLeft = std::min(1584.0, li);
                InsertOOStyleProperties("fo:margin-left=\"" + Points(dOOParMarginLeft) + "\" fo:margin-top=\"" +
                                            Points(rec.SB / 20.0) + "\" fo:line-height=\"" + Points(rec.LS / 20.0) +
                                            "\"",
                                        false);
            } else if (rec.docx)
                doc << "      <w:spacing w:before=\"" << rec.SB << "\" w:after=\"0\" w:line=\"" << rec.LS
                    << "\" w:lineRule=\"exact\" />\n"
                    << "      <w:ind w:left=\"" << std::min(31680, Trunc(li * 20)) << "\" />\n";
            else if (rec.rtfOut)
                rtf << "\\li" << std::min(31680, Trunc(li * 20)) << "\\sb" << rec.SB << "\\sl-" << rec.LS
                    << "\\slmult0";
            iPrevFlowPosY = iFlowPosY;
            iFlowPosY = rec.B1;
        } else {
            // A paragraph whose lines break between characters of the
            // scripts written without blanks gets less: the reader breaks
            // its lines after any character, and the room of a character
            // less than its width, with the letter spacing that rounds each
            // character narrower, pulls the next line's first character up.
            bool breaksWithoutBlanks = false;
            for (const Token* t = first; t && t != rec.last; t = t->pNext)
                if (t->pNext && t->pNext->iRow > t->iRow && JoinsWithoutBlank(t->sText, t->pNext->sText)) {
                    breaksWithoutBlanks = true;
                    break;
                }
            const double f = options.GetAdjustParWidth() || (rec.D >= 0 && rec.D <= 10) ||
                                     options.GetLineFeeds() != Options::LineFeedsBestLayout || breaksWithoutBlanks
                                 ? 3
                                 : 8;
            double li;
            int ri;
            if (rec.rightAligned) {
                li = rec.L - dMarginLeft < 0 ? rec.L - dMarginLeft : std::max(0.0, rec.L - dMarginLeft - rec.avgHalf);
                ri = std::max(0, Trunc((rec.pageWidth - dMarginRight - rec.R) * 20));
            } else {
                li = rec.L - dMarginLeft;
                ri = Trunc((rec.pageWidth - dMarginRight - rec.L) * 20) - rec.W2;
                // The widest line gets room for the reader's own widths;
                // where the page leaves less than that, all the page leaves
                // (a line that does not fit wraps, and the page runs on).
                if (ri > 0)
                    ri = std::max(0, ri - Trunc(f * rec.avgHalf));
            }
            const int rightIndent = options.GetNoRightIndent() ? 0 : ri;
            if (rec.odt) {
                dOOParMarginLeft = std::min(1584.0, li);
                InsertOOStyleProperties(
                    "fo:margin-left=\"" + Points(dOOParMarginLeft) + "\" fo:margin-right=\"" +
                        Points(std::max(0, rightIndent - (breaksWithoutBlanks ? 0 : rec.avgHalf)) / 20.0) +
                        "\" fo:margin-top=\"" + Points(rec.SB / 20.0) + "\" fo:line-height=\"" + Points(rec.LS / 20.0) +
                        "\"",
                    false);
            } else if (rec.docx) {
                doc << "      <w:spacing w:before=\"" << rec.SB << "\" w:after=\"0\" w:line=\"" << rec.LS
                    << "\" w:lineRule=\"exact\" />\n"
                    << "      <w:ind w:left=\"" << std::min(31680, Trunc(20 * li)) << "\" w:right=\"" << rightIndent;
                if (rec.L < firstLeft)
                    doc << "\" w:firstLine=\"" << std::max(0, Trunc((firstLeft - rec.L) * 20));
                doc << "\" />\n";
            } else if (rec.rtfOut) {
                rtf << "\\li" << std::min(31680, Trunc(20 * li)) << "\\ri" << rightIndent << "\\sb" << rec.SB << "\\sl-"
                    << rec.LS << "\\slmult0";
            }
        }
    }
    if (rec.lines >= 2) {
        if (rec.odt)
            InsertOOStyleProperties("fo:text-indent=\"" + Points(std::max(0.0, firstLeft - rec.L)) + "\"", false);
        if (rec.L < firstLeft && !rec.odt && !rec.pptx) {
            if (rec.rtfOut)
                rtf << "\\fi" << Trunc((firstLeft - rec.L) * 20);
            else if (rec.frames)
                doc << "      <w:ind w:firstLine=\"" << std::min(31680, Trunc((firstLeft - rec.L) * 20)) << "\" />\n";
        }
        if (rec.docx)
            doc << "      <w:jc w:val=\"" << rec.jc << "\" />\n";
        iPrevFlowPosY = iFlowPosY;
        iFlowPosY = iLastLineY;
    }
    iLastParLineY = iLastLineY;
    iLastFlowKind = 1;

    // End of the properties.
    if (rec.frames) {
        if (rec.docx)
            doc << "      <w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" << rec.LS
                << "\" w:lineRule=\"exact\" />\n";
        else
            rtf << "\\sl-" << rec.LS << "\\slmult0";
    }
    if (rec.pptx) {
        // An indented first line starts with a tab (see the runs): readers
        // that fit an unwrapped box to its text leave a first-line indent
        // out of the width and wrap that line.
        slide << "        <a:p>\n"
              << "          <a:pPr>\n";
        slide << "            <a:lnSpc>\n"
              << "              <a:spcPts val=\"" << rec.LS * 5 << "\"/>\n"
              << "            </a:lnSpc>\n";
        rec.pptTabListPos = static_cast<int>(slide.tellp());
        slide << "          </a:pPr>\n";
    } else if (rec.docx) {
        doc << "    </w:pPr>\n";
        iDocxParTextPos = static_cast<int>(doc.tellp());
    } else if (rec.rtfOut) {
        if (!StreamIsLastWritten(rtf, " "))
            rtf << ' ';
        rec.rtfTabPos = static_cast<int>(rtf.tellp()) - 1;
    }
}

// Closes the paragraph after its runs.
void PDF2Document::CloseParagraph(ParagraphRecord& rec)
{
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    std::iostream& body = GetODTBodyStream();
    std::iostream& slide = pptSlideStream;
    if (rec.pptx) {
        if (!rec.pptTabs.empty())
            InsertTabsPPT2007(rec.pptTabListPos, rec.pptTabs, rec.pptTabFrom);
        slide << "        </a:p>\n"
              << "        <a:p>\n"
              << "          <a:pPr>\n"
              << "            <a:lnSpc>\n"
              << "              <a:spcPts val=\"" << rec.LS * 5 << "\"/>\n"
              << "            </a:lnSpc>\n"
              << "          </a:pPr>\n";
        if (rec.written > 0)
            slide << "          <a:endParaRPr lang=\"en-CA\" sz=\"" << PptxFontSize(rec.lastWrittenSize) << "\">\n"
                  << "              <a:solidFill>\n"
                  << "                <a:srgbClr val=\"000000\"/>\n"
                  << "              </a:solidFill>\n"
                  << "          </a:endParaRPr>\n";
        slide << "        </a:p>\n"
              << "      </p:txBody>\n"
              << "    </p:sp>\n";
        for (Token* t : rec.pptOwnBoxes)
            TokenBoxPPTX(t);
    } else if (rec.odt) {
        // No line break and no blank end a paragraph.
        if (StreamIsLastWritten(body, "<text:line-break /></text:p>\n")) {
            StreamRemoveLastWritten(body, 29);
            body << "</text:p>\n";
        }
        if (StreamIsLastWritten(body, " </text:p>\n")) {
            StreamRemoveLastWritten(body, 11);
            body << "</text:p>\n";
        }
    } else if (rec.docx) {
        doc << "   </w:p>\n";
    } else {
        const std::string tail = StreamRead(rtf, -7, 7);
        const std::size_t p = tail.find("\\line");
        if (p != std::string::npos)
            StreamRemoveLastWritten(rtf, static_cast<unsigned>(tail.size() - p));
    }
}

void PDF2Document::PlaceDrawnOver(Token* token, bool docx, bool inParagraph)
{
    if (bODT) {
        if (StreamIsLastWritten(GetODTBodyStream(), "</text:p>\n"))
            DrawnOverFrameODT(token);
        else
            vDrawnOver.push_back(token);
    } else if (!inParagraph) {
        vDrawnOver.push_back(token);
    } else {
        PlaceTokenTextBox(token, docx, GetDOCXDocumentStream());
    }
}

void PDF2Document::TokenBoxPPTX(Token* t)
{
    const double width = static_cast<double>(t->fXMax) - t->fXMin;
    const double e = Experimental_GetTokenLengthInWord(t);
    const double scale = e > 5 ? width * 100.0 / e : 100;
    // The line height of a paragraph of this token alone; the reader puts
    // the baseline 19/23 of it below the box's top.
    const int LS = std::max(kMinLineTwips, Trunc(Trunc(2 * t->dFontSize + 0.4) * 11.5));
    const int top = std::max(0, Trunc(t->fYBottom - LS / 20.0 * 19 / 23));
    const int height = std::max(1, Trunc(Trunc(std::fabs(t->fYBottom - t->fYTop)) * 1.5));
    InsertTxtBoxBegPPT2007(Trunc(t->fXMin - dMarginLeft), top, std::max(1, Trunc(t->fXMax) - Trunc(t->fXMin) + 2),
                           height);
    std::ostream& slide = pptSlideStream;
    slide << "        <a:p>\n"
          << "          <a:pPr>\n"
          << "            <a:lnSpc>\n"
          << "              <a:spcPts val=\"" << LS * 5 << "\"/>\n"
          << "            </a:lnSpc>\n"
          << "          </a:pPr>\n";
    PutTokenTextPPT2007(t, scale, false, nullptr);
    slide << "        </a:p>\n"
          << "      </p:txBody>\n"
          << "    </p:sp>\n";
}

void PDF2Document::DrawnOverFrameODT(Token* t)
{
    std::iostream& body = GetODTBodyStream();
    const double width = static_cast<double>(t->fXMax) - t->fXMin;
    const double e = Experimental_GetTokenLengthInWord(t);
    const double scale = e > 5 ? width * 100.0 / e : 100;
    // Room for the reader's own widths: the frame's text never wraps.
    const double frameWidth = width + t->dFontSize / 2 + 2;
    StreamRemoveLastWritten(body, 10);
    ++iOOFrameNo;
    // The frame's paragraph takes the reader's plain paragraph style: the
    // paragraph around it keeps the style it is being written with.
    body << "<draw:frame draw:style-name=\"fr1\" draw:name=\"Frame" << iOOFrameNo
         << "\" text:anchor-type=\"paragraph\" svg:x=\"" << Points(std::min(1584.0, std::max(0.0, static_cast<double>(t->fXMin))))
         << "\" svg:y=\"" << Points(std::min(1584.0, std::max(0.0, static_cast<double>(t->fYTop)))) << "\" svg:width=\""
         << Points(std::min(1584.0, frameWidth)) << "\" draw:z-index=\"0\"><draw:text-box fo:min-height=\""
         << Points(std::max(1.0, static_cast<double>(t->fYBottom) - t->fYTop)) << "\"><text:p></text:p>\n";
    const RunFit fit = FitRunWidth(t, scale, RunHalfPoints(t));
    dCurLetterSpacing = std::min(0.0, fit.exactSpacing);
    iCurFontScale = fit.scale;
    bNewOOTextStyle = true;
    GetTokenFontPaddedText_Word_RTF(t, false, true, false, false);
    StreamRemoveLastWritten(body, 10);
    body << "</text:p></draw:text-box></draw:frame></text:p>\n";
    // The line's next run takes a style of its own again.
    bNewOOTextStyle = true;
}

bool PDF2Document::IsNumber(const Token* token) const
{
    return IsAnyKindOfNumber(token->sText, false, 0, pDoc->ConvOptions.GetEuropNumbers());
}

Token* PDF2Document::ScanParagraph(Token* first, ParagraphRecord& rec, double pageWidth)
{
    const bool pptx = m_type == CT_PPTX;
    double restartLimit = -1;
    for (;;) {
        rec = ParagraphRecord();
        double prevBottom = iFlowPosY / 20.0 + dTopOffset;
        double prevPitch = 0;
        int prevIndent = 0;
        bool minLineEndSet = false;
        double minLineEnd = 0;
        int curLine = 0;
        bool lineSet = false;
        Token* lineFirst = nullptr;
        Token* prevLineFirst = nullptr;
        Token* prev = nullptr; // previously accepted token
        double maxLineY = -1e9;
        double lineSpare = 0;
        bool restart = false;
        Token* p = first;
        Token* lastAccepted = first;
        const auto avg = [&] { return rec.sumHalf / static_cast<double>(std::max(1, rec.tokens)); };
        const auto cut = [&] {
            if (prev)
                parEnds.insert(prev);
        };
        for (; p; p = p->pNext) {
            if (!InFlow(p))
                break;
            if (p->iBlock != iCurParId && !NoteMarkJoins(p))
                break;
            ClampIntoPage(p, pageWidth, true);
            if (prev && parEnds.count(prev))
                break;
            if (p != first && OpensLine(p) && bTokenStartsFromListNumbering(p)) {
                cut();
                break;
            }
            const double c = Right(p);
            const double size = p->dFontSize;
            if (!lineSet || p->iRow > curLine) {
                const int n = rec.n;
                bool stop = false;
                if (n >= 1 && prevBottom > 0) {
                    const double g = p->fYBottom - prevBottom;
                    if ((prevPitch > 0 && g > 1.15 * prevPitch) || g > 1.5 * avg())
                        stop = true;
                }
                if (!stop && n == 1 && first == pFirstFlowToken && dMarginTop + 2 > first->fYTop &&
                    p->fYTop - first->fYBottom > 0.5 * (p->fYBottom - p->fYTop))
                    stop = true;
                if (!stop && n >= 1 && lineFirst && lineFirst->fXMin - p->fXMin > 7 * lineFirst->dFontSize)
                    stop = true;
                if (!stop && n >= 1 && restartLimit > 0)
                    stop = true;
                if (!stop && n >= 1 && p->sText.size() >= 2 && IsBullet(p->sText[0]))
                    stop = true;
                if (!stop && n == 1 && maxLineY - first->fYBottom > 0.3 * first->dFontSize)
                    stop = true;
                if (!stop && n >= 3 && rec.alignedStarts && rec.evenRights) {
                    const Tokenizer& tk = *spCurPage->PageTokenizer;
                    if ((p->fXMin - tk.fBlockXMin) * 20 > (2 * rec.sumHalf) / std::max(1, rec.tokens))
                        stop = true;
                    else if (n >= 6 && std::max<double>(p->fXMax, rec.R) -
                                               std::min<double>(prev->fXMax, minLineEndSet ? minLineEnd : 1e9) >
                                           0.7 * avg())
                        stop = true;
                }
                if (!stop && prev && p->iRow > first->iRow && p->iRow > prev->iRow && rec.gapOnFirstLine &&
                    p->fXMin - rec.L > 0.5 * avg())
                    stop = true;
                if (!stop && n >= 2 && lineFirst && lineFirst->iRow > first->iRow && lineFirst->iRow < p->iRow &&
                    lineFirst->fXMin - first->fXMin > 2 * std::max(lineFirst->dFontSize, first->dFontSize) &&
                    p->fXMin - lineFirst->fXMin > 2 * std::max(size, lineFirst->dFontSize))
                    stop = true;
                if (!stop && prev && p->iRow > first->iRow && prev->iRow < p->iRow) {
                    const double dd = p->fXMin - rec.L;
                    const int limit = rec.tokens > 0 ? rec.sumHalf / (2 * rec.tokens) : rec.sumHalf / 2;
                    if (dd > limit) {
                        if (prevIndent < 1)
                            prevIndent = Trunc(dd);
                        else if (std::abs(Trunc(dd) - prevIndent) > 3)
                            stop = true;
                        else
                            prevIndent = Trunc(dd);
                    }
                }
                if (stop) {
                    cut();
                    break;
                }
                if (n >= 1 && prev) {
                    const double end = !pptx ? std::max<double>(prev->fXMax, p->fDotsEndX) : prev->fXMax;
                    minLineEnd = minLineEndSet ? std::min(minLineEnd, end) : end;
                    minLineEndSet = true;
                }
                rec.n = n + 1;
                if (rec.n > 1) {
                    if ((p->fXMin > 144 && p->fXMin - first->fXMin > 5) ||
                        (rec.n >= 3 && std::fabs(p->fXMin - rec.L) > 10))
                        rec.alignedStarts = false;
                    prevPitch = p->fYBottom - prevBottom;
                }
                curLine = p->iRow;
                lineSet = true;
                prevLineFirst = lineFirst;
                lineFirst = p;
                prevBottom = p->fYBottom;
                lineSpare = 0;
                if (rec.n == 1)
                    rec.firstLine = p->iRow;
            }
            (void)prevLineFirst;
            // A wide gap on a later line moves that line out.
            if (rec.n >= 2 && prev && prev->iRow == p->iRow &&
                p->fXMin - prev->fXMax > 3 * std::max(size, prev->dFontSize)) {
                Token* lineEnd = lineFirst ? lineFirst->pPrev : nullptr;
                if (lineEnd && !parEnds.count(lineEnd)) {
                    parEnds.insert(lineEnd);
                    restart = true;
                    break;
                }
            }
            if (rec.n == 1 && prev && prev->iRow == p->iRow && (p->fXMin - prev->fXMax) * 20 > 3 * size)
                rec.gapOnFirstLine = true;
            if ((pDoc->ConvOptions.GetProcessHyperLinks() && p->iLinkCount > 0) ||
                ToLower(Wide(p->sText)).find(L"www.") != std::wstring::npos ||
                ToLower(Wide(p->sText)).find(L"http") != std::wstring::npos)
                rec.linkLine = p->iRow;
            rec.L = rec.tokens == 0 && !rec.lSet ? p->fXMin : std::min<double>(rec.L, p->fXMin);
            rec.lSet = true;
            if (rec.L < 0)
                rec.L = 0;
            iLastLineY = std::max(1, Trunc((p->iRowY - dTopOffset) * 20));
            const int width = std::max(1, Trunc((p->fXMax - p->fXMin) * 20));
            rec.lastLineWidth = (lineFirst == p ? 0 : rec.lastLineWidth) + width;
            if (p->fXMax - p->fXMin > 5) {
                const double w = p->fXMax - p->fXMin;
                const double e = Experimental_GetTokenLengthInWord(p);
                const double dd = w - e;
                lineSpare += dd > 0 ? 100 * dd / w : dd;
                rec.minSpare = std::min(rec.minSpare, lineSpare);
            }
            rec.lastLineY = std::max<double>(rec.lastLineY, p->iRowY);
            maxLineY = std::max<double>(maxLineY, p->iRowY);
            ++rec.tokens;
            if (restartLimit == -1 && rec.n >= 2 && c > rec.sumHalf / rec.tokens + rec.R) {
                restartLimit = p->fXMax;
                restart = true;
                break;
            }
            if (rec.n <= 199)
                rec.lineRight[rec.n] = std::max(rec.lineRight[rec.n], static_cast<double>(Trunc(c)));
            rec.R = std::max(rec.R, c);
            int over = 0;
            for (std::size_t i = 0; i < p->sText.size(); ++i) {
                const FontTracker::Ptr tracker = TrackerOf(p->vFontIds[i]);
                const int h = Trunc(2 * tracker->size + 0.4);
                if (h > rec.maxHalf && ++over >= 2)
                    rec.maxHalf = h;
                if (p->sText[i] == u'_')
                    rec.underscore = true;
            }
            const double m = rec.n == 1 ? rec.R : (minLineEndSet ? minLineEnd : 0);
            const int half = Trunc(2 * size + 0.4);
            if (m > 0 && rec.R - m > 0.7 * (rec.sumHalf + half) / rec.tokens)
                rec.evenRights = false;
            rec.sumHalf += half;
            prev = p;
            lastAccepted = p;
        }
        if (restart)
            continue;
        (void)lastAccepted;
        rec.last = prev ? prev : first;
        return rec.last;
    }
}

// The state of the runs of one paragraph as WriteParagraphRuns writes them:
// the call, the paragraph's measures they use, and what the runs written so
// far leave for the next.
struct ParagraphRuns {
    Token* first = nullptr;
    bool frames = false, docx = false, pptx = false, odt = false, rtfOut = false, ocr = false;
    double pageWidth = 0;  // points
    double L = 0, R = 0;   // the paragraph's left and right edges, points
    double listStartX = 0; // a line starting right of it starts list text
    int halfStep = 0;      // an indent wider than it starts a line of its own
    double tabGap = 0;     // a gap on the first line wider than it is a tab
    double lowerLimit = 0; // a run lowered more than it is lowered by clampValue only
    int clampValue = 0;
    double shortLine = 0;  // a line shorter than it keeps its line end
    int freeWidth = 0;     // the room the last line leaves
    int smallerWidth = 0;  // the smaller of that room and the last line's width
    bool nearLine = false; // a vertical rule stands just right of the paragraph
    int lineFeeds = 0;     // the line feeds option
    int rtfTabPos = 0;     // where RTF tab stops go

    Token* prev = nullptr;             // the run written last
    const Token* pptWritten = nullptr; // the slide's run written last in this box
    double prevRight = 0;              // its right edge
    double expectedRight = 0;          // where the slide's last run ends as written
    bool tabWritten = false, breakWritten = false, pendingBreak = false;
    bool listDone = false, listBlank = false, dropHyphen = false, stopAfter = false;
    bool ownBoxBefore = false; // the run before went to a slide box of its own

    // The run at hand.
    bool continuation = false; // it continues the paragraph in another block
    int pptTab = 0;            // the slide tab before it, points
    int r = 0;                 // its raise, half-points
    double s = 100;            // its width scale, percent
    bool space = false;        // a word space follows it
    bool joinsNext = false;    // a zero-width space joins it to the next line
};

Token* PDF2Document::WriteParagraphRuns(Token* first, ParagraphRecord& rec, bool frames, bool docx, double pageWidth,
                                        bool ocr)
{
    ParagraphRuns rs;
    rs.first = first;
    rs.frames = frames;
    rs.docx = docx;
    rs.pptx = m_type == CT_PPTX && !docx;
    rs.odt = bODT && !docx && !rs.pptx;
    rs.rtfOut = !docx && !rs.odt && !rs.pptx;
    rs.ocr = ocr;
    rs.pageWidth = pageWidth;
    rs.L = rec.L;
    rs.R = rec.R;
    rs.listStartX = rs.L + 0.037 * Trunc(rs.R - rs.L);
    rs.halfStep = rec.avgHalf / 2;
    rs.tabGap = 1.5 * rec.avgHalf;
    rs.lowerLimit = 0.2 * rec.maxHalf;
    rs.clampValue = Trunc(-0.2 * rec.maxHalf);
    rs.shortLine = 0.8 * rec.W2;
    rs.freeWidth = rec.W2 - rec.lastLineWidth;
    rs.smallerWidth = std::min(rs.freeWidth, rec.lastLineWidth);
    rs.nearLine = rec.D >= 0 && rec.D < 6;
    rs.lineFeeds = static_cast<int>(pDoc->ConvOptions.GetLineFeeds());
    rs.rtfTabPos = rec.rtfTabPos;
    rs.prevRight = Right(first);
    // The last token taken into the paragraph, written in its line or kept
    // for a frame of its own.
    Token* handled = nullptr;
    LineSpan line;
    Token* t = rs.first;
    for (; t; t = t->pNext) {
        if (!InFlow(t) || rs.stopAfter)
            break;
        rs.continuation = false;
        if (t->iBlock != iCurParId) {
            if (!NoteMarkJoins(t))
                break;
            rs.continuation = true;
        }
        if (parEnds.count(t))
            rs.stopAfter = true;
        const bool sameLine = !rs.continuation && rs.prev && rs.prev->iRow == t->iRow;
        if (!rs.pptx && sameLine && !t->sText.empty() && DrawnOverLine(*t, line.left, line.right)) {
            PlaceDrawnOver(t, rs.docx, rs.docx || !rs.frames);
            handled = t;
            continue;
        }
        handled = t;
        // A slide gives a large token that the next one starts inside a
        // box of its own; the next one is reached with a tab.
        if (rs.pptx && TouchesSmallerNext(*t) && InFlow(t->pNext) && t->pNext->iBlock == t->iBlock &&
            !parEnds.count(t)) {
            rec.pptOwnBoxes.push_back(t);
            rs.ownBoxBefore = true;
            continue;
        }
        if (sameLine)
            line.Add(*t);
        else
            line.Start(*t);
        BreakBeforeRun(rs, rec, t);
        ScaleAndSpaceRun(rs, rec, t);
        WriteRunText(rs, rec, t);
        BreakAfterRun(rs, rec, t);
        WriteSlideRun(rs, rec, t);
        if (!(rs.pptx && t->sText.empty()))
            rs.prevRight = Right(t);
        rs.prev = t;
        rs.ownBoxBefore = false;
    }
    return t ? (handled ? handled : rs.first) : nullptr;
}

// What goes before run `t`: a tab on the first line, the break and tab of
// an indented line start, the line end before it, its raise, and the list
// text of a line that starts further in.
void PDF2Document::BreakBeforeRun(ParagraphRuns& rs, ParagraphRecord& rec, Token* t)
{
    const Options& options = pDoc->ConvOptions;
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    const double x = rs.frames ? t->fXMin - rs.L : t->fXMin;
    const int tabPos = Trunc((x - dMarginLeft) * 20);
    const int pptTabPos = Trunc(x - dMarginLeft);
    rs.pptTab = 0;
    if (rs.pptx && (t == rs.first || rs.ownBoxBefore) && Trunc(t->fXMin - rs.L) >= 1)
        rs.pptTab = pptTabPos;
    const bool opensLine = rs.prev && rs.prev->iRow < t->iRow;
    // A tab on the first line.
    if (rs.prev && rs.prev->iRow == rec.firstLine && t->iRow == rec.firstLine &&
        (t->fXMin - rs.prevRight) * 20 > rs.tabGap) {
        rs.tabWritten = true;
        if (rs.pptx)
            rs.pptTab = pptTabPos;
        else if (rs.docx)
            InsertTabDOCX(t, rec.docxTabPos, tabPos, false);
        else
            InsertTab(rs.rtfTabPos, tabPos, false, nullptr);
    }
    // An indented line start. A slide keeps every line's own left end
    // (the lines after a bullet start under its text).
    if (t->iRow > rec.firstLine && opensLine && !rec.rightAligned && !rs.continuation &&
        t->fXMin - rs.L > (rs.pptx ? kSlideIndentStep : rs.halfStep)) {
        rs.tabWritten = false;
        if (rs.pptx) {
            rs.pptTab = pptTabPos;
            rs.breakWritten = true;
        } else if (rs.odt) {
            InsertOOLineBreak();
            rs.breakWritten = true;
            InsertTab(rs.rtfTabPos, tabPos, false, nullptr);
        } else if (rs.docx) {
            SmallBlankBeforeBreak(doc);
            doc << "          <w:br />\n";
            InsertTabDOCX(t, rec.docxTabPos, tabPos, false);
            rs.pendingBreak = false;
            rs.tabWritten = false;
            rs.breakWritten = true;
        } else {
            if (StreamRead(rtf, -7, 7).find("\\line") == std::string::npos)
                rtf << "\\line";
            rs.breakWritten = true;
            InsertTab(rs.rtfTabPos, tabPos, false, nullptr);
        }
    }
    // The line end before t.
    if (rs.prev && !rs.continuation && opensLine) {
        const double P = rs.prevRight - rs.L;
        int c = 1, q = 500, p = 250;
        if (!rs.frames && !rs.pptx && rs.lineFeeds != 1) {
            c = 2;
            q = 50;
            p = 50;
        }
        if (rs.lineFeeds != 3 && !rs.ocr) {
            const bool keep = rec.W2 - 0.97 * P * 20 > (c * rec.lastLineWidth) / rec.lines || P * 20 < rs.shortLine ||
                              rs.freeWidth / rec.lines < p || rec.lastLineWidth / rec.lines < q;
            if (keep && !rs.breakWritten) {
                if (!rs.tabWritten)
                    rs.pendingBreak = true;
                if (rs.odt)
                    InsertOOLineBreak();
                else if (rs.rtfOut && StreamRead(rtf, -7, 7).find("\\line") == std::string::npos &&
                         options.GetLineBreaks())
                    rtf << "\\line ";
            }
        }
    }
    // A word broken by a hyphen is joined.
    if (rs.rtfOut && rs.dropHyphen && StreamIsLastWritten(rtf, "-"))
        StreamRemoveLastWritten(rtf, 1);
    rs.dropHyphen = false;
    // Raise.
    rs.r = Trunc((t->iRowY - t->fYBottom) * 2);
    if (rs.r < -2 && rs.lowerLimit < -rs.r)
        rs.r = rs.clampValue;
    if (rs.continuation && rs.prev)
        rs.r = Trunc((rs.prev->iRowY - t->fYBottom) * 2);
    if (rs.rtfOut) {
        if (std::abs(rs.r) < 2) {
            rtf << "\\up0 ";
        } else {
            const int v = std::max(-10, std::min(10, rs.r));
            if (v < 1)
                rtf << "\\dn" << -v << ' ';
            else
                rtf << "\\up" << v << ' ';
        }
    }
    // List text.
    const bool firstOfLine = OpensLine(t);
    const bool plainAlign = rs.first->iAlignment == 0 || rs.first->iAlignment == 1 || rs.first->iAlignment == 4;
    if (rs.rtfOut || rs.odt) {
        if (firstOfLine && t->fXMin > rs.listStartX) {
            if (rs.listDone) {
                rs.listBlank = true;
            } else {
                rs.listBlank = false;
                if (rs.rtfOut && plainAlign && t != rs.first)
                    StreamReplaceLastWritten(rtf, "\\line ", "\\par\\sb0\t");
                rs.listDone = true;
            }
        } else {
            rs.listDone = false;
            if (rs.rtfOut && rs.listBlank && firstOfLine && plainAlign)
                rtf << ' ';
            rs.listBlank = false;
        }
    }
}

// The width scale of run `t`, and whether a word space (or a zero-width
// space) follows it.
void PDF2Document::ScaleAndSpaceRun(ParagraphRuns& rs, ParagraphRecord&, Token* t)
{
    const std::u16string& text = t->sText;
    // Scale.
    const double e = Experimental_GetTokenLengthInWord(t);
    rs.s = 100;
    if (e > 5) {
        rs.s = (std::min<double>(rs.pageWidth, t->fXMax) - t->fXMin) * 100.0 / e;
        if (rs.nearLine)
            rs.s -= 2;
    }
    // Every run keeps the scale of its own width on the page, also a
    // paragraph's last line: the line above may be set in another face
    // or stretched by its justification, and its scale would make a run
    // of a typewriter face wider than its room (a listing's last line
    // wraps, a label runs into the text beside it).
    // The word space after t.
    const bool endsBlank = text.empty() || text.back() == u' ' || text.back() == u'-';
    bool isLast =
        !t->pNext || !InFlow(t->pNext) || rs.stopAfter || (t->pNext->iBlock != iCurParId && !NoteMarkJoins(t->pNext));
    rs.space = false;
    rs.joinsNext = false;
    if (!endsBlank) {
        const Token* next = t->pNext;
        if (!isLast && next && next->iRow == t->iRow && !next->sText.empty())
            rs.space = next->fXMin - t->fXMax > 0.1 * std::min(t->dFontSize, next->dFontSize) ||
                       StartsOverLastIndex(*t, *next) || StartsOverToken(*t, *next);
        else
            rs.space = rs.docx ? !isLast : true;
        // A line end between two Chinese or Japanese letters ends no
        // word: the lines join without a blank, at a zero-width space.
        if (rs.space && !isLast && next && next->iRow > t->iRow && JoinsWithoutBlank(text, next->sText)) {
            rs.space = false;
            rs.joinsNext = true;
        }
    }
}

// The text of run `t` in the flow formats (a slide's is written by
// WriteSlideRun, after the line-end decision).
void PDF2Document::WriteRunText(ParagraphRuns& rs, ParagraphRecord& rec, Token* t)
{
    std::iostream& rtf = GetRTFStream();
    std::iostream& doc = GetDOCXDocumentStream();
    if (rs.pptx) {
        // Written below, after the line-end decision.
    } else if (rs.odt) {
        // Where the written font is wider than the page's, the letter
        // spacing that, with the width scale, gives the run the width it
        // has on the page, as in RTF and DOCX (the scale alone leaves
        // every line too long, and each wraps its last word). A run is
        // never spread wider: its last letter's spacing would take it
        // past the line's end.
        const RunFit fit = FitRunWidth(t, rs.s, RunHalfPoints(t));
        const double spacing = std::min(0.0, fit.exactSpacing);
        if (spacing != dCurLetterSpacing)
            bNewOOTextStyle = true;
        dCurLetterSpacing = spacing;
        const int scaleX = fit.scale;
        // A new scale needs a text style of its own.
        if (scaleX != iCurFontScale)
            bNewOOTextStyle = true;
        iCurFontScale = scaleX;
        GetTokenFontPaddedText_Word_RTF(t, false, true, false, false);
        if (t->fDotsEndX > t->fXMax)
            InsertTab(rs.rtfTabPos, Trunc((t->fDotsEndX - dMarginLeft) * 20), true, nullptr);
        if (rs.space)
            InsertOOCharText(' ');
        else if (rs.joinsNext)
            for (char c : std::string("\xE2\x80\x8B"))
                InsertOOCharText(c);
    } else if (rs.docx) {
        if (rs.pendingBreak) {
            SmallBlankBeforeBreak(doc);
            doc << "          <w:br />\n";
        }
        rs.pendingBreak = false;
        const int spaceMode = rs.space ? 1 : (rs.joinsNext ? kJoinAfter : 0);
        PutTokenTextDOCX(doc, t, SStreamReset(docxPageStream), rs.s, rs.r, spaceMode, false, false, 0);
        if (t->fDotsEndX > t->fXMax)
            InsertTabDOCX(t, rec.docxTabPos, Trunc((t->fDotsEndX - dMarginLeft) * 20), true);
    } else {
        // The same width scale and spacing as the other formats: a
        // line that fits in one fits in all.
        const RunFit fit = FitRunWidth(t, rs.s, RunHalfPoints(t));
        const int sp = fit.spacing;
        const int charScale = fit.scale;
        rtf << "\\expndtw" << sp << "\\charscalex" << charScale;
        if (!StreamIsLastWritten(rtf, " "))
            rtf << ' ';
        GetTokenFontPaddedText_Word_RTF(t, false, true, false, false);
        if (t->fDotsEndX > t->fXMax)
            InsertTab(rs.rtfTabPos, Trunc((t->fDotsEndX - dMarginLeft) * 20), true, nullptr);
        if (rs.space) {
            const int narrow = t->fDotsEndX > t->fXMax ? kBlankFitsGap : NarrowBlankSpacing(t, charScale, sp);
            if (narrow == kBlankFitsGap)
                rtf << ' ';
            else
                rtf << "{\\expndtw" << narrow << "\\charscalex100  }";
        }
        if (rs.joinsNext)
            rtf << "\\u8203?";
    }
}

// The line end after run `t`: a hyphen kept or dropped, a forced break.
void PDF2Document::BreakAfterRun(ParagraphRuns& rs, ParagraphRecord& rec, Token* t)
{
    const Options& options = pDoc->ConvOptions;
    std::iostream& rtf = GetRTFStream();
    const std::u16string& text = t->sText;
    // The line end after t.
    const bool nextLater = t->pNext && t->pNext->iRow > t->iRow;
    bool keep = rec.avgHalf > 40 || (options.GetLFInEachParRow() && nextLater);
    bool hyphenKept = false;
    if (!rs.odt && !text.empty() && text.back() == u'-' && nextLater) {
        if (rs.pptx)
            keep = true;
        if (rs.docx) {
            keep = true;
            rs.pendingBreak = true;
            hyphenKept = true;
        } else {
            if (options.GetKeepHyphens() || rs.smallerWidth / rec.lines <= 99) {
                hyphenKept = true;
            } else {
                const std::size_t end = text.size() - 1;
                const std::size_t blank = text.rfind(u' ', end == 0 ? 0 : end - 1);
                if (blank == std::u16string::npos || blank + 3 >= end) {
                    hyphenKept = true;
                } else {
                    for (std::size_t k = blank + 1; k < end; ++k) {
                        const char16_t ch = text[k];
                        if (IsDigit(ch) || ch == u'/' || ch == u'\\' || ch == u'-' || ch == u'+')
                            hyphenKept = true;
                    }
                    if (!hyphenKept)
                        hyphenKept = keep;
                }
            }
            if (!hyphenKept && !rs.breakWritten)
                rs.dropHyphen = true;
        }
    }
    bool forced = false;
    if (nextLater &&
        (rec.narrow || hyphenKept || rec.linkLine >= t->iRow || (rs.R > t->fXMax + rec.avgHalf && rs.lineFeeds == 1)))
        forced = true;
    if (forced && options.GetLineBreaks()) {
        if (rs.docx || rs.pptx)
            rs.pendingBreak = true;
        else if (rs.odt)
            InsertOOLineBreak();
        else
            rtf << "\\line ";
    }
    if (forced)
        rs.breakWritten = false;
}

// A slide's run: a line break element at every later line start, the tab
// recorded once per tab.
void PDF2Document::WriteSlideRun(ParagraphRuns& rs, ParagraphRecord& rec, Token* t)
{
    std::ostream& slide = pptSlideStream;
    const std::u16string& text = t->sText;
    // The slide's runs: a line break element at every later line start,
    // the tab recorded once per tab.
    if (rs.pptx && !text.empty()) {
        bool tabBefore = false;
        if (rs.pptTab >= 1 && (rs.s > 100 || t == rs.first || rs.ownBoxBefore || (rs.prev && rs.prev->iRow < t->iRow) ||
                               rs.pptTab > rs.expectedRight + 5)) {
            // Measured from the box's left edge.
            rec.pptTabs.push_back((rs.pptTab - Trunc(rs.L - dMarginLeft)) * 127);
            const bool lineStart = t == rs.first || !rs.prev || (rs.prev && rs.prev->iRow < t->iRow);
            rec.pptTabFrom.push_back(lineStart ? 0 : std::max(0, Trunc(rs.prevRight - rs.L)) * 127);
            tabBefore = true;
        }
        if (t != rs.first && t->iRow != rec.firstLine && !(rs.prev && rs.prev->iRow == t->iRow))
            WriteSlideLineBreak(slide, t->dFontSize);
        PutTokenTextPPT2007(t, rs.s, tabBefore, rs.pptWritten);
        rs.pptWritten = t;
        ++rec.written;
        rec.lastWrittenSize = t->dFontSize;
        rs.expectedRight = t->fXMax + std::min(0.0, (1 - rs.s / 100) * (t->fXMax - t->fXMin));
    }
}

double PDF2Document::DistToNext(Token* t)
{
    return spCurPage && spCurPage->PageTokenizer ? spCurPage->PageTokenizer->dDistToNextToken(spCurPage, t) : 0.0;
}

} // namespace VUD
} // namespace Corvanta
