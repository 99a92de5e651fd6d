// The CAD pages of the writer: every converted page becomes one DXF drawing
// (or a DWG made from it) holding the page's text as MTEXT, its drawing as
// polylines and hatches, and for the RGB kinds a white hatch under the page.
// The entities gather in the RTF body stream, which is the page's entity
// buffer in CAD runs; the page file puts the header template, patched with
// the handle seed, the units and the view, before them and the footer
// template after them.

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"
#include "converter/output/PageOutputSupport.h"

#include "converter/CAD/ODA.h"
#include "converter/CAD/RGBtoACI.h"
#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/OutputNames.h"
#include "converter/Page.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// Drawing units per point: millimetres (25.4 / 72) or inches (1 / 72).
double DrawingScale(const Options& options)
{
    return options.GetACADUnitsMM() ? options.GetACADScale() * 0.352777778
                                    : options.GetACADScale() * 0.013888888888888888;
}

// A DXF group value holds one line: its end (or any other control
// character) would end the value and shift every group after it.
bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Appends the code unit `c` as DXF text: units below 255 as their
// Windows-1252 byte (the templates declare that code page; it agrees with
// Unicode from 0xA0 on), the others as \U+XXXX. A caret becomes "^ ", the
// DXF way of writing it, since a caret followed by a letter reads as a
// control character.
void AppendDXFUnit(std::string& out, char16_t c)
{
    if (c == u'^') {
        out += "^ ";
    } else if (c < 255) {
        out += static_cast<char>(c);
    } else {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(c));
        out += buffer;
    }
}

// MTEXT text: a backslash and the braces are written as the escapes that
// stand for themselves, so that text is never read as formatting codes; two
// percent signs in a row get an empty group between them, since "%%d",
// "%%c" and "%%p" read as the degree, diameter and plus-minus signs.
std::string MTextText(const std::u16string& source)
{
    // A character beyond U+FFFF is written as the escapes of its two UTF-16
    // units: an escape holds four hexadecimal digits, and readers take the
    // escapes as units of the drawing's UTF-16 text (an escape of more digits
    // would read as a different character followed by a digit). A unit
    // without its pair becomes U+FFFD.
    const std::u16string text = WholeChars(source);
    std::string out;
    out.reserve(text.size() + 8);
    char16_t last = 0;
    for (const char16_t c : text) {
        if (IsControl(c))
            continue;
        if (c == u'%' && last == u'%')
            out += "{}";
        if (c == u'\\' || c == u'{' || c == u'}')
            out += '\\';
        AppendDXFUnit(out, c);
        last = c;
    }
    return out;
}

// A font name for the inline font code: the characters that end or open
// MTEXT codes cannot be escaped there and are left out.
std::string MTextFontName(const std::wstring& name)
{
    std::string out;
    for (const wchar_t w : name) {
        const char32_t c = static_cast<char32_t>(w);
        if (c > 0xFFFF) {
            // A character beyond the 16-bit range: its surrogate pair.
            const char32_t v = c - 0x10000;
            AppendDXFUnit(out, static_cast<char16_t>(0xD800 + (v >> 10)));
            AppendDXFUnit(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            continue;
        }
        const char16_t u = static_cast<char16_t>(c);
        if (IsControl(u) || u == u'|' || u == u';' || u == u'{' || u == u'}' || u == u'\\')
            continue;
        AppendDXFUnit(out, u);
    }
    return out;
}

// The length of the code or character that starts at `at` of an MTEXT
// value: a "\U+XXXX" escape, a font code up to its ";", a backslash or
// caret with the character it escapes, else one byte.
std::size_t MTextUnitLength(const std::string& value, std::size_t at)
{
    const char c = value[at];
    if (c == '^')
        return 2;
    if (c != '\\' || at + 1 >= value.size())
        return 1;
    const char code = value[at + 1];
    if (code == 'U' && value.compare(at + 1, 2, "U+") == 0)
        return 7;
    if (code == 'f' || code == 'F') {
        const std::size_t end = value.find(';', at);
        return end == std::string::npos ? value.size() - at : end + 1 - at;
    }
    return 2;
}

// DXF keeps a string value of more than 250 characters in chunks of at most
// 250 in groups 3, the rest in the closing group 1. A chunk never ends inside
// a code or an escape: readers that decode each group by itself would take
// "\U+06" and "45" for other text (an escape longer than a chunk, which no
// value holds, is cut where it must).
void WriteMTextValue(std::ostream& out, const std::string& value)
{
    std::size_t at = 0;
    while (value.size() - at > 250) {
        std::size_t end = at;
        for (std::size_t next = at; next - at <= 250; next += MTextUnitLength(value, next))
            end = next;
        if (end == at)
            end = at + 250;
        out << "  3\n" << value.substr(at, end - at) << "\n";
        at = end;
    }
    out << "  1\n" << value.substr(at) << "\n";
}

std::string FixedText(double value, int decimals)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << std::fixed << std::setprecision(decimals) << value;
    return s.str();
}

// Writes `value` over the characters of `text` from `at` on, when it fits in
// the number field there (the characters up to the line end) and the
// characters it leaves are digits, so that the field stays one number.
bool FitsNumberField(const std::string& text, std::size_t at, const std::string& value)
{
    if (at >= text.size())
        return false;
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos || end - at < value.size())
        return false;
    for (std::size_t i = at + value.size(); i < end; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

// Text entities -----------------------------------------------------------------

void PDF2Document::TokenToMTextDXF(double x, double yTop, double, double yBase, int handle, Token* token,
                                   bool withColor)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Options& options = pDoc->ConvOptions;
    const bool mm = options.GetACADUnitsMM();

    const double h = std::fabs(yTop - yBase);
    const double size = token->dFontSize > 2.0 && token->dFontSize < h ? token->dFontSize : h;
    double height = size * 17.0 / 23.0;
    bool ratioApplied = false;
    double ratio = 0.0;
    const double length = DXFTokenLength(token);
    if (length > 5.0) {
        ratio = std::fabs(static_cast<double>(token->fXMax) - token->fXMin) / length;
        if (ratio < 1.0) {
            height *= ratio;
            ratioApplied = true;
        }
    }
    const int rotation = token->iRotation;
    double ix = x, iy = yBase;
    if (rotation > 0) {
        const double a = rotation * 3.14159265359 / 180.0;
        const double k = h * 21.0 / 23.0;
        ix = x - k * std::sin(a);
        iy = ratioApplied ? yBase + k * std::cos(a) * (ratio + 1.0) * 0.5 : yBase + k * std::cos(a);
    }
    FontTracker::Ptr tracker;
    if (!token->sText.empty() && !token->vFontIds.empty())
        tracker = pDoc->OutputFonts.GetTrackerFromID(token->vFontIds.front());
    if (tracker && tracker->faceName.find(L"Courier") != std::wstring::npos)
        height *= 0.8;
    const double s = DrawingScale(options);

    std::ostream& out = GetRTFStream();
    out << std::fixed << std::setprecision(mm ? 1 : 3);
    out << "  0\nMTEXT\n  5\n" << handle << "\n 100\nAcDbEntity\n  8\nT\n";
    if (withColor && tracker)
        out << " 62\n" << RGBtoACI(tracker->color) << "\n 420\n" << (tracker->color & 0x00FFFFFFu) << "\n";
    out << " 100\nAcDbMText\n 10\n"
        << ix * s + options.GetTransitionX() << "\n 20\n"
        << iy * s + options.GetTransitionY() << "\n 30\n0.0\n 40\n"
        << height * s;
    if (rotation > 0)
        out << "\n 50\n" << rotation << ".0\n 71\n     1";
    else
        out << "\n 71\n     7";
    out << "\n";
    std::string value;
    if (tracker) {
        const std::string name = MTextFontName(tracker->faceName);
        const bool italic = FontStyleExits(name, "Italic") || tracker->isItalic;
        value += "{\\f" + RemoveFontStyles(name, "Bold Italic") + "|b0|i" + (italic ? "1" : "0") + "|c0|p18;";
    }
    value += MTextText(token->sText);
    if (tracker)
        value += "}";
    WriteMTextValue(out, value);
}

void PDF2Document::TokenToTextDXF(double x, double y1, double, double y2, int handle, Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::string text;
    for (const char16_t c : WholeChars(token->sText))
        if (!IsControl(c))
            AppendDXFUnit(text, c);
    std::ostream& out = GetRTFStream();
    out << std::fixed << std::setprecision(1);
    out << "\n  0\nTEXT\n  5\n"
        << handle << "\n 100\nAcDbEntity\n  8\n0\n 100\nAcDbText\n 10\n"
        << x << "\n 20\n"
        << y1 << "\n 30\n0.0\n 40\n"
        << static_cast<int>(std::fabs(y2 - y1)) << "\n  1\n"
        << text << "\n 100\nAcDbText";
}

double PDF2Document::DXFTokenLength(Token* token)
{
    // The measure needs a tracker for every character's font; a token
    // without fonts, or holding a font id without a tracker, has no measure,
    // and its height then comes from its box alone.
    if (token->vFontIds.empty())
        return 0.0;
    for (const FontID id : token->vFontIds)
        if (id == 0 || !pDoc->OutputFonts.GetTrackerFromID(id))
            return 0.0;
    return Experimental_GetTokenLengthInWord(token);
}

// Page entities -------------------------------------------------------------------

void PDF2Document::PutCADPageEntities(Token* chain, int& handle, int width, int length)
{
    const Options& options = pDoc->ConvOptions;
    const bool rgb = m_type == CT_DXF_RGB || m_type == CT_DWG_RGB;
    std::ostream& out = GetRTFStream();
    if (rgb) {
        const double s = DrawingScale(options);
        const double x0 = options.GetTransitionX(), y0 = options.GetTransitionY();
        const double x1 = width * s + options.GetTransitionX(), y1 = length * s + options.GetTransitionY();
        out << "  0\nHATCH\n  5\n" << handle << "\n  8\nB\n  6\nCONTINUOUS\n 100\nAcDbEntity\n"
            << " 62\n  255\n 420\n  16777215\n"
            << " 100\nAcDbHatch\n"
            << " 10\n0.0\n 20\n0.0\n 30\n0.0\n210\n0.0\n220\n0.0\n230\n1.0\n  2\nSOLID\n"
            << " 70\n1\n 71\n0\n 91\n1\n 92\n1\n 93\n4\n";
        out << std::fixed << std::setprecision(3);
        const double corners[5][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
        for (int i = 0; i < 4; ++i)
            out << " 72\n1\n 10\n"
                << corners[i][0] << "\n 20\n"
                << corners[i][1] << "\n 11\n"
                << corners[i + 1][0] << "\n 21\n"
                << corners[i + 1][1] << "\n";
        out << " 97\n0\n 75\n0\n 76\n1\n 98\n0\n";
        ++handle;
    }
    const int anchorY =
        options.GetAnchorVGrToPar() ? iFlowPosY + static_cast<int>(dTopOffset * 20) : -1;
    for (Token* token = chain; token; token = token->pNext) {
        if (!token->bActive || token->iType != Token::Text)
            continue;
        if (pDoc->LinesToOutput && !itShapes.IsEndOrInvalid())
            ShapesToRTF(itShapes, token->iZOrder, handle, rgb, anchorY, false, docxPageStream, 0, nullptr);
        TokenToMTextDXF(token->fXMin, length - (token->fYTop - dMarginTop), 0.0,
                        length - (token->fYBottom - dMarginTop), handle, token, rgb);
        ++handle;
    }
    if (pDoc->LinesToOutput && !itShapes.IsEndOrInvalid())
        ShapesToRTF(itShapes, -1, handle, rgb, -1, false, docxPageStream, 0, nullptr);
}

// The page file ---------------------------------------------------------------------

std::wstring PDF2Document::CADPageFileName(const std::wstring& path, bool dwg, unsigned pagesInDocument,
                                           unsigned pageNo)
{
    return GetPageFileName(dwg ? OutputFormat::DWG : OutputFormat::DXF, pagesInDocument, pageNo, path);
}

std::string PDF2Document::CADPageHeader(int handle, int width, int length)
{
    const Options& options = pDoc->ConvOptions;
    const bool rgb = m_type == CT_DXF_RGB || m_type == CT_DWG_RGB;
    std::string header;
    FileGetContent(GetResourceFullPath(rgb ? L"AutoCAD/Header18" : L"AutoCAD/Header", false), header);

    std::size_t p = header.find("$HANDSEED");
    if (p != std::string::npos && p >= 2501 && p <= 3499 && p + 23 < header.size() && header[p + 13] == '5') {
        const std::string seed = std::to_string(static_cast<long long>(handle) + 200);
        if (seed.size() > 8)
            throw Error(ERR_UNKNOWN, CORVANTA_HERE, 0);
        header.replace(p + 24 - seed.size(), seed.size(), seed);
    }
    p = header.find("$INSUNITS");
    if (p != std::string::npos && p >= 4501 && p <= 6499 && p + 21 < header.size() && header[p + 21] == '4' &&
        !options.GetACADUnitsMM())
        header[p + 21] = '1';
    p = header.find("AcDbViewportTableRecord");
    if (p != std::string::npos && p == (rgb ? 8401u : 8161u)) {
        const double s = DrawingScale(options);
        const std::string values[3] = {FixedText((width / 2) * s + options.GetTransitionX(), 3),
                                       FixedText((length / 2) * s + options.GetTransitionY(), 3),
                                       FixedText((length + 100) * s, 3)};
        const std::size_t at[3] = {p + 97, p + 121, p + 268};
        // A number wider than its field would run into the next group: then
        // the view stays as the template has it.
        bool fits = true;
        for (int i = 0; i < 3; ++i)
            fits = fits && FitsNumberField(header, at[i], values[i]);
        if (fits)
            for (int i = 0; i < 3; ++i)
                header.replace(at[i], values[i].size(), values[i]);
    }
    return header;
}

void PDF2Document::WriteCADPageFile(const std::wstring& outputPath, int handle, int width, int length)
{
    std::iostream& buffer = GetRTFStream();
    const std::wstring name = CADPageFileName(outputPath, m_type == CT_DWG || m_type == CT_DWG_RGB, pDoc->GetPagesNum(), iCurPageNo);
    const std::string header = CADPageHeader(handle, width, length);
    std::string footer;
    FileGetContent(GetResourceFullPath(L"AutoCAD/Footer", false), footer);
    const std::streamoff end = buffer.tellp();
    if (end < 0 || !buffer.good())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
    const std::string body = StreamRead(buffer, 0, static_cast<unsigned>(end));
    if (body.size() != static_cast<std::size_t>(end))
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);

    const auto writeAll = [&](auto& file) {
        file.Write(header.data(), static_cast<std::uint32_t>(header.size()));
        file.Write(body.data(), static_cast<std::uint32_t>(body.size()));
        file.Write(footer.data(), static_cast<std::uint32_t>(footer.size()));
        file.Close();
    };
    if (m_type == CT_DXF || m_type == CT_DXF_RGB) {
        // Created exclusively: an existing file is ERR_FILE_CREATE and stays
        // as it is; a file whose writing fails is removed with its object.
        File file(name, true, false, true, true);
        writeAll(file);
        return;
    }
    TempFile dxf(L"tmp", L"dxf", false, true);
    writeAll(dxf);
    try {
        ODA_DXFtoDWG(dxf.GetFilePath(), name, m_type == CT_DWG_RGB);
    } catch (Error& error) {
        error.Push(Error(ERR_UNKNOWN, CORVANTA_HERE, static_cast<std::int64_t>(static_cast<int>(iCurPageNo))));
        throw;
    } catch (...) {
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, static_cast<std::int64_t>(static_cast<int>(iCurPageNo)));
    }
}

// The run's CAD pages -------------------------------------------------------------

void PDF2Document::TokenChainDeleter::operator()(Token* first) const
{
    Tokenizer::DeleteTokenChain(first);
}

void PDF2Document::CopyCADTokenChain(RunState& run)
{
    run.cadChain.reset();
    run.chain = pPageTokens = nullptr;
    const std::shared_ptr<Tokenizer> tokenizer = spCurPage->PageTokenizer;
    if (!tokenizer)
        return;
    std::vector<std::unique_ptr<Token>> copies;
    for (const Token* token = tokenizer->pFirst; token; token = token->pNext) {
        copies.emplace_back(new Token(*token));
        // The analysis empties rotated text and sets it aside from the text
        // flow; a drawing keeps it, at its place and angle.
        Token& copy = *copies.back();
        if (copy.iType == Token::Text && copy.iRotation > 0 && copy.bSetAside && copy.iHeadFoot == 0 &&
            !copy.sText.empty())
            copy.bActive = true;
    }
    if (copies.empty())
        return;
    std::stable_sort(copies.begin(), copies.end(),
                     [](const std::unique_ptr<Token>& a, const std::unique_ptr<Token>& b) {
                         return a->iZOrder < b->iZOrder;
                     });
    for (std::size_t i = 0; i < copies.size(); ++i) {
        copies[i]->pPrev = i ? copies[i - 1].get() : nullptr;
        copies[i]->pNext = i + 1 < copies.size() ? copies[i + 1].get() : nullptr;
        copies[i]->pPrevInStream = copies[i]->pOverlapped = nullptr;
    }
    // From here the chain holder owns every copy through the links.
    run.cadChain.reset(copies.front().get());
    for (std::unique_ptr<Token>& copy : copies)
        copy.release();
    run.chain = pPageTokens = run.cadChain.get();
    // A drawing shows the dot leaders the page draws (a contents line's
    // dots up to its page number), which the analysis keeps beside the
    // text of their token.
    AppendDrawnLeaders(run.chain);
}

void PDF2Document::CADPageBody(RunState& run)
{
    PutCADPageEntities(run.chain, run.shapeCounter, run.width, run.length);
}

void PDF2Document::CADPageFile(RunState& run)
{
    WriteCADPageFile(m_path, run.shapeCounter, run.width, run.length);
    run.cadPageWritten = true;
}

} // namespace VUD
} // namespace Corvanta
