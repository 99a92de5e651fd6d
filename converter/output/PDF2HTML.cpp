// The HTML writer: its two page passes, the companion folder and its
// pictures, the CSS rules of the output fonts, the text of the tokens and
// the page shapes as drawing-script calls.

#include "converter/output/PDF2HTML.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Image/Image.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/RightToLeftText.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/OutputStaging.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/FileSystem.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PageOutputSupport.h"

#include "DOD/Util/Error.h"
#include "textlayer/Error.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iomanip>
#include <iterator>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

const wchar_t* const kScriptName = L"wz_jsgraphics.js";

// A wide text in UTF-16, as the tokens hold their characters.
U16String ToUnits(const wchar_t* text, std::size_t count)
{
    return ToU16(std::wstring(text, count));
}

// Text for an HTML text node or attribute value.
U8String HTMLText(const U16String& text)
{
    U8String out;
    AdjustUnicodeTextForXML(text, out);
    return out;
}

// The family of a face name as a browser looks it up: the style words the
// name ends with ("Liberation Sans Bold", "DejaVuSans-BoldOblique"), which
// the rule's weight and style say, are left out; no installed family is
// called "DejaVu Sans Bold", and a browser shows its fallback for it.
std::wstring CSSFamilyOfFace(const std::wstring& name)
{
    static const wchar_t* const kStyles[] = {L"regular", L"bold", L"italic", L"oblique", L"bolditalic", L"boldoblique"};
    std::wstring family = name;
    while (true) {
        const std::size_t cut = family.find_last_of(L" -");
        if (cut == std::wstring::npos || cut == 0)
            return family;
        std::wstring word = family.substr(cut + 1);
        for (wchar_t& c : word)
            c = static_cast<wchar_t>(CToLower(c));
        if (!word.empty() &&
            std::none_of(std::begin(kStyles), std::end(kStyles), [&](const wchar_t* style) { return word == style; }))
            return family;
        family.erase(cut);
    }
}

// What the two passes keep per page.
struct PageHeads {
    Token* chain = nullptr;
    // Text set on a slant or turned, which no line of the page holds: one
    // list of copies per line it reads along.
    std::vector<std::vector<Token>> turned;
};

} // namespace

// State of one conversion.
struct PDF2HTML::Run {
    std::wstring path;
    unsigned int pageCount = 0;
    std::vector<PageHeads> pages;
    std::set<unsigned int> backgroundsWritten;
    int pictureCounter = 0;
    bool folderCreated = false;
    bool scriptCopied = false;
    bool shapesSeen = false;
    int top = 0;
    std::wstring scriptSource;
};

PDF2HTML::PDF2HTML(Document* doc) : m_doc(doc)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    InitStreamStdLocale(m_memOut);
    m_memOut << std::fixed << std::setprecision(2);
}

PDF2HTML::PDF2HTML(const std::wstring& path, U8String& out, Document* doc, ProgressMonitor* monitor) : m_doc(doc)
{
    InitStreamStdLocale(m_memOut);
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (doc->Selections.empty())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    RefuseSourceOutputs(*doc, OutputFormat::HTML, path);
    Convert(path, out, monitor);
}

PDF2HTML::~PDF2HTML() = default;

std::ostream& PDF2HTML::Out()
{
    if (m_body)
        return *m_body;
    if (m_file.is_open())
        return m_file;
    return m_memOut;
}

void PDF2HTML::CheckWritten() const
{
    if (m_file.is_open() && !m_file.good())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
}

// ---- Folder, divisions, paths ---------------------------------------------

void PDF2HTML::CreateFilesDir(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_filesDirName = GetFileStemName(path) + L"_files/";
    m_filesDirPath = GetFileDirPath(path) + m_filesDirName;
    CreateDir(m_filesDirPath);
}

void PDF2HTML::BeginDiv(int top)
{
    Out() << "<div style=\"position:absolute;left:50%;margin-left:-" << m_pageWidth / 2 << "px;top:" << top
          << "px;width:" << m_pageWidth << "px;height:" << m_pageHeight
          << "px;border-style:outset;overflow:hidden\">\n";
}

void PDF2HTML::EndDiv()
{
    Out() << "</div>\n";
}

U8String PDF2HTML::EncodePath(const std::wstring& path)
{
    std::wstring slashed = path;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    return HTMLText(ToU16(slashed));
}

std::wstring PDF2HTML::EscapeChars(const U8String& text)
{
    return ToWStr(HTMLText(ToU16(text)));
}

std::wstring PDF2HTML::ConvertUnicToHTML(const U16String& text)
{
    // A browser takes blanks that follow a blank for one: each of them
    // after the first is a no-break space.
    if (text.find(u"  ") == U16String::npos)
        return ToWStr(HTMLText(text));
    U16String kept = text;
    for (std::size_t k = 1; k < kept.size(); ++k)
        if (kept[k] == u' ' && (kept[k - 1] == u' ' || kept[k - 1] == u'\u00A0'))
            kept[k] = u'\u00A0';
    return ToWStr(HTMLText(kept));
}

// ---- CSS rules --------------------------------------------------------------

std::wstring PDF2HTML::GetCSSClass(FontID id) const
{
    std::wstring number = std::to_wstring(id);
    if (number.size() < 3)
        number.insert(0, 3 - number.size(), L'0');
    return L"cls_" + number;
}

std::wstring PDF2HTML::GetFontFace(const wchar_t* name) const
{
    if (!name)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    static const struct {
        const wchar_t* word;
        const wchar_t* face;
    } known[] = {
        {L"Times", L"Times"},   {L"Courier", L"Courier New"}, {L"Arial", L"Arial"},
        {L"Tahoma", L"Tahoma"}, {L"Garamond", L"Garamond"},
    };
    for (const auto& k : known)
        if (std::wcsstr(name, k.word))
            return std::wstring(k.face) + L",serif";
    // A name from the file goes into a CSS string inside the style element:
    // what could end the string, the rule or the element is a CSS escape.
    std::wstring face = L"\"";
    const std::wstring family = CSSFamilyOfFace(name);
    for (const wchar_t* c = family.c_str(); *c; ++c) {
        if (*c == L'"' || *c == L'\\' || *c == L'<' || *c == L'>' || *c == L'&' || *c < 0x20 || *c == 0x7F) {
            wchar_t escape[16];
            std::swprintf(escape, 16, L"\\%x ", static_cast<unsigned>(*c));
            face += escape;
        } else {
            face += *c;
        }
    }
    return face + L"\",serif";
}

std::wstring PDF2HTML::GetFontStyle(const wchar_t* name) const
{
    return FontNameStyle(name);
}

bool PDF2HTML::IsBold(const wchar_t* name) const
{
    return FontNameIsBold(name);
}

void PDF2HTML::WriteStyle(FontID id)
{
    if (m_writtenFontIds.count(id))
        return;
    m_writtenFontIds.insert(id);
    const FontTracker::Ptr t = m_doc->OutputFonts.GetTrackerFromID(id);
    if (!t)
        return;
    const std::string cls = ToU8(GetCSSClass(id));
    const std::string face = ToU8(GetFontFace(t->faceName.c_str()));
    const char* weight = IsBold(t->faceName.c_str()) || t->isBold ? "bold" : "normal";
    const std::string style = t->isItalic ? std::string("italic") : ToU8(GetFontStyle(t->faceName.c_str()));
    std::ostream& out = Out();
    auto common = [&]() {
        out << "{font-family:" << face << ";font-size:" << t->size + 0.05 << "px;color:rgb("
            << ((t->color >> 16) & 0xFF) << "," << ((t->color >> 8) & 0xFF) << "," << (t->color & 0xFF)
            << ");font-weight:" << weight << ";font-style:" << style;
    };
    out << "span." << cls;
    common();
    if (t->isUnderlined)
        out << ";text-decoration: underline}\n";
    else if (t->isStrikeOut)
        out << ";text-decoration: line-through}\n";
    else
        out << ";text-decoration: none}\n";
    out << "div." << cls;
    common();
    out << ";text-decoration: none}\n";
}

// ---- Text -------------------------------------------------------------------

void PDF2HTML::WriteText(const wchar_t* text, FontID id, bool completeTag, bool useClass, bool closeSpan, int script)
{
    if (!text)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::ostream& out = Out();
    if (useClass) {
        const std::string cls = ToU8(GetCSSClass(id));
        if (completeTag)
            out << " class=\"" << cls << "\">";
        out << "<span class=\"" << cls << "\">";
    }
    if (script == -1)
        out << "<sub>";
    else if (script == 1)
        out << "<sup>";
    out << ToU8(std::wstring(text));
    if (script == -1)
        out << "</sub>";
    else if (script == 1)
        out << "</sup>";
    if ((completeTag && useClass) || (!completeTag && closeSpan))
        out << "</span>";
}

void PDF2HTML::WriteRunText(const char16_t* text, std::size_t count, FontID id, bool completeTag, bool useClass,
                            bool closeSpan, int script)
{
    const std::wstring escaped = ConvertUnicToHTML(U16String(text, count));
    WriteText(escaped.c_str(), id, completeTag, useClass, closeSpan, script);
}

void PDF2HTML::WriteTextN(const wchar_t* text, int count, FontID id, bool completeTag, bool useClass, bool closeSpan)
{
    if (!text || count < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::size_t available = std::wcslen(text);
    const U16String units = ToUnits(text, std::min(static_cast<std::size_t>(count), available));
    WriteRunText(units.data(), units.size(), id, completeTag, useClass, closeSpan, 0);
}

void PDF2HTML::WriteMultiFontText(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const U16String& text = token->sText;
    if (text.empty())
        return;
    const bool subSupers = m_doc->ConvOptions.GetProcessSubSupers();
    const int linkCount = token->GetLinkCount();
    std::ostream& out = Out();
    // Nothing of the token is written yet: the division start tag is open.
    bool tagOpen = true;
    bool done = false;
    const std::size_t n = text.size();
    // Each character's script: 1 raised, -1 lowered, 0 neither. A run ends
    // where the font or the script changes, so that an index is a run of
    // its own whatever font the characters beside it have.
    std::vector<int> scriptOf(n, 0);
    if (subSupers)
        for (const Token::SubSupScript& r : token->vSubSupScripts)
            for (std::int32_t i = std::max(r.iFirst, 0); i <= r.iLast && static_cast<std::size_t>(i) < n; ++i)
                scriptOf[static_cast<std::size_t>(i)] = r.uKind == 1 ? 1 : -1;
    for (std::size_t s = 0; s < n;) {
        const FontID f = s < token->vFontIds.size() ? token->vFontIds[s] : 0;
        std::size_t e = s;
        while (e + 1 < n && e + 1 < token->vFontIds.size() && token->vFontIds[e + 1] == f &&
               scriptOf[e + 1] == scriptOf[s])
            ++e;
        WriteStyle(f);
        const char16_t* run = text.data() + s;
        const std::size_t length = e - s + 1;
        bool wroteLink = false;
        bool spanOpen = false;
        std::size_t p = 0;
        for (int k = 0; k < linkCount; ++k) {
            const Token::HyperLink& link = token->aLinks[static_cast<std::size_t>(k)];
            const long a = static_cast<long>(link.iFirst) - 1;
            const long b = static_cast<long>(link.iLast) - 1;
            // Only a link inside the run and after what is written of it.
            if (a < static_cast<long>(s + p) || b < a || b > static_cast<long>(e))
                continue;
            const std::size_t offset = static_cast<std::size_t>(a) - s;
            if (offset > p) {
                WriteRunText(run + p, offset - p, f, tagOpen, true, false);
                spanOpen = !tagOpen;
                tagOpen = false;
            } else if (tagOpen) {
                WriteRunText(u" ", 1, f, true, true, false);
                tagOpen = false;
            }
            U16String target;
            WStrToU16(link.sUrl, target);
            out << "<A HREF=\"" << HTMLText(target) << "\">";
            WriteRunText(run + offset, static_cast<std::size_t>(b - a + 1), f, false, false, false);
            out << "</A>";
            p = static_cast<std::size_t>(b) - s + 1;
            wroteLink = true;
        }
        if (wroteLink) {
            // The rest of the run: plain in the first run (the division's
            // class styles it), else inside the span opened before the link
            // or one of its own. A link that ends the run leaves nothing to
            // write but the end of the span opened before it: a blank there
            // would stand between the link and the next run's text (the
            // bracket after a mail address set in another font).
            const std::size_t rest = length - p;
            const U16String tail(run + p, rest);
            if (!done)
                WriteRunText(tail.data(), tail.size(), f, false, false, false);
            else if (rest > 0 || spanOpen)
                WriteRunText(tail.data(), tail.size(), f, false, !spanOpen, true);
        } else {
            WriteRunText(run, length, f, tagOpen, true, true, scriptOf[s]);
            tagOpen = false;
        }
        done = true;
        s = e + 1;
    }
}

// ---- Shapes -----------------------------------------------------------------

bool PDF2HTML::IsRect(int* x, int* y, int count) const
{
    return IsRectangle(x, y, count);
}

namespace {

// 0x00BBGGRR as rrggbb.
std::string ShapeColour(std::uint32_t bgr)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return text;
}

int PointsOfTwips(int twips, bool clampNegative)
{
    if (clampNegative && twips < 0)
        return 0;
    return twips / 20;
}

} // namespace

bool PDF2HTML::DrawShapes(Page::Ptr page)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Iterator<ShapeRecords> from = page->ShapeCursor;
    if (from.IsEndOrInvalid())
        return false;
    std::ostream& out = Out();
    out << "<script type=\"text/javascript\">\n<!--\n"
        << "var jg=new jsGraphics();\n";
    auto fillRect = [&](int x, int y, int w, int h) {
        out << "jg.fillRect(" << x << "," << y << "," << w << "," << h << ");\n";
    };
    WalkPageShapes(
        from,
        [&](const Shape& s) {
            const int x0 = PointsOfTwips(s.iX1, true), x1 = PointsOfTwips(s.iX2, true);
            const int y0 = PointsOfTwips(s.iY1, true), y1 = PointsOfTwips(s.iY2, true);
            out << "jg.setColor(\"#" << ShapeColour(s.uColor) << "\");\n";
            const int dx = std::abs(x0 - x1), dy = std::abs(y0 - y1);
            if (dx <= 1 || dy <= 1) {
                // A thin line of a line's own width; a zero-width line is
                // the thinnest one can see.
                const int w = std::max(1, static_cast<int>(std::ceil(s.iWidth / 12700.0)));
                fillRect(std::min(x0, x1), std::min(y0, y1), dx <= 1 ? w : dx, dy <= 1 ? w : dy);
            } else {
                out << "jg.setStroke(" << s.iWidth / 12700.0 << ");\n"
                    << "jg.drawLine(" << x0 << "," << y0 << "," << x1 << "," << y1 << ");\n";
            }
            out << "jg.paint();\n";
        },
        [&](const Shape&, const std::vector<const Shape*>& vertices) {
            std::vector<int> x, y;
            for (const Shape* v : vertices) {
                x.push_back(PointsOfTwips(v->iX1, false));
                y.push_back(PointsOfTwips(v->iY1, false));
            }
            out << "jg.setColor(\"#" << ShapeColour(vertices.back()->uColor) << "\");\n";
            const int count = static_cast<int>(x.size());
            const int xMin = *std::min_element(x.begin(), x.end()), xMax = *std::max_element(x.begin(), x.end());
            const int yMin = *std::min_element(y.begin(), y.end()), yMax = *std::max_element(y.begin(), y.end());
            if (count < 4 && (xMax - xMin < 2 || yMax - yMin < 2)) {
                fillRect(xMin, yMin, xMax - xMin + 1, yMax - yMin + 1);
            } else if (count >= 4 && IsRect(x.data(), y.data(), count)) {
                fillRect(x[0], y[0], x[1], y[1]);
            } else {
                out << "jg.fillPolygon(new Array(";
                for (int i = 0; i < count; ++i)
                    out << (i ? "," : "") << x[static_cast<std::size_t>(i)];
                out << "),new Array(";
                for (int i = 0; i < count; ++i)
                    out << (i ? "," : "") << y[static_cast<std::size_t>(i)];
                out << "));\n";
            }
            out << "jg.paint();\n";
        });
    out << "\n//-->\n</script>\n";
    page->ClearShapes();
    return true;
}

// ---- The conversion ---------------------------------------------------------

void PDF2HTML::WriteTokenStyles(Token& token)
{
    if (token.uUniformFontId != 0 && token.GetLinkCount() == 0) {
        if (!token.vFontIds.empty())
            WriteStyle(token.vFontIds[0]);
        return;
    }
    for (std::size_t i = 0; i < token.vFontIds.size(); ++i)
        if (i == 0 || token.vFontIds[i] != token.vFontIds[i - 1])
            WriteStyle(token.vFontIds[i]);
}

void PDF2HTML::WriteTokenText(Token& token)
{
    if (token.sText.empty()) {
        Out() << ">";
    } else if (token.uUniformFontId != 0 && token.GetLinkCount() == 0 && !token.vFontIds.empty()) {
        const FontID f = token.vFontIds[0];
        WriteStyle(f);
        WriteRunText(token.sText.data(), token.sText.size(), f, true, true, true, 0);
    } else {
        WriteMultiFontText(&token);
    }
}

void PDF2HTML::WritePicture(Run& run, unsigned int page, const Token& token, double x, double y)
{
    if (!run.folderCreated) {
        CreateFilesDir(run.path);
        run.folderCreated = true;
    }
    if (!token.pImage)
        return;
    // The number is used up whether or not the picture can be made.
    const std::wstring name = L"image" + std::to_wstring(++run.pictureCounter) + L".jpg";
    const Options& options = m_doc->ConvOptions;
    // A picture refused for its own data or size is left out; the page goes
    // on.
    bool saved = false;
    m_doc->Skipped.MakePicture(page, token.iZOrder, [&] {
        const ImageConverter::Ptr bitmap =
            token.pImage->GetBitmap(options.GetDownsampleImages(), token.uImageColor, nullptr, token.bImageFlipped,
                                    static_cast<unsigned int>(iToClockwise(static_cast<int>(token.uImageRotation))));
        if (!bitmap || !bitmap->IsLoaded())
            return;
        SaveCompanionJPEG(*bitmap, m_filesDirPath + name, options.GetImageQuality());
        saved = true;
    });
    if (!saved)
        return;
    std::ostream& out = Out();
    out << "<div style=\"position:absolute;left:" << x << "px;top:" << y << "px\">\n"
        << "<img src=\"" << EncodePath(m_filesDirName + name)
        << "\" width=" << std::max<double>(token.fXMin, token.fXMax) - x
        << " height=" << std::max<double>(token.fYTop, token.fYBottom) - y << "></div>\n";
}

void PDF2HTML::WriteBody(Run& run, unsigned int n)
{
    Document& doc = *m_doc;
    const Options& options = doc.ConvOptions;
    const Page::Ptr page = doc.GetPage(n);
    page->Load();
    if (!doc.IsAnythingSelectedOnPage(n))
        return;
    std::ostream& out = Out();
    doc.ImagesToBackground = options.GetImagesToBkgrnd();
    m_pageWidth = static_cast<int>(page->GetPageWidth(true));
    m_pageHeight = static_cast<int>(page->GetPageLength(true));
    BeginDiv(run.top);

    // Only a picture this conversion wrote: one left in the folder by an
    // earlier conversion to the same name belongs to no page of this one.
    if (!run.path.empty() && run.backgroundsWritten.count(n)) {
        out << "<div style=\"position:absolute;left:0px;top:0px\">\n"
            << "<img src=\"" << EncodePath(GenerateBackgroundImageFilePath(m_filesDirName, run.pageCount, n))
            << "\" width=" << m_pageWidth << " height=" << m_pageHeight << "></div>\n";
    }

    if (options.GetLinesToRTF() && DrawShapes(page))
        run.shapesSeen = true;
    if (run.shapesSeen && !run.path.empty()) {
        if (!run.folderCreated) {
            CreateFilesDir(run.path);
            run.folderCreated = true;
        }
        if (!run.scriptCopied) {
            FileCopy(run.scriptSource, m_filesDirPath + kScriptName, false);
            run.scriptCopied = true;
        }
    }

    bool content = false;
    for (Token* token = run.pages[n].chain; token; token = token->pNext) {
        if (!token->bActive)
            continue;
        const double x = std::max(0.0, static_cast<double>(std::min(token->fXMin, token->fXMax)));
        const double y = std::max(0.0, static_cast<double>(std::min(token->fYTop, token->fYBottom)));
        if (token->iType == Token::Image && !doc.ImagesToBackground && !run.path.empty())
            WritePicture(run, n, *token, x, y);
        doc.ImagesToBackground = options.GetImagesToBkgrnd();
        content = true;
        if (token->iType != Token::Text)
            continue;
        out << "<div style=\"position:absolute;left:" << x << "px;top:" << y << "px\"";
        WriteTokenText(*token);
        out << "</div>\n";
    }
    // Turned text stands where the page shows it: its box is laid out level
    // from the start of its baseline and turned about that point as the
    // page turns it (counter-clockwise by the token's angle).
    for (std::vector<Token>& line : run.pages[n].turned)
        for (Token& token : line) {
            const double height = std::max(1.0, static_cast<double>(token.fYBottom) - token.fYTop);
            out << "<div style=\"position:absolute;left:" << static_cast<double>(token.fXMin)
                << "px;top:" << static_cast<double>(token.fYBottom) - height << "px;height:" << height
                << "px;line-height:" << height << "px;white-space:nowrap;transform-origin:0 100%;transform:rotate("
                << -token.iRotation << "deg)\"";
            WriteTokenText(token);
            out << "</div>\n";
            content = true;
        }
    EndDiv();
    if (content)
        run.top += m_pageHeight + 10;
    CheckWritten();
}

void PDF2HTML::Convert(const std::wstring& path, U8String& result, ProgressMonitor* monitor)
{
    Document& doc = *m_doc;
    Options& options = doc.ConvOptions;
    if (!doc.Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const Options::FormConversionMethod method = PageWriterFormMethod(options);

    // The drawing switches of the conversion go back whatever way it ends,
    // and so do the selection marks.
    struct Reset {
        Document& doc;
        std::ostream*& body;
        ~Reset()
        {
            body = nullptr;
            doc.LinesToOutput = false;
            doc.ImagesToBackground = false;
            try {
                doc.UnMarkAllSelectedTokens();
            } catch (...) {
                // Clearing the marks throws nothing in practice; the
                // conversion's own result stands.
            }
        }
    } reset{doc, m_body};

    Run run;
    run.path = path;
    run.pageCount = doc.GetPagesNum();
    unsigned int current = 0;
    try {
        if (!path.empty()) {
            CreateOutputFile(path);
            m_fileRemover.Attach(path);
            m_file.open(ToU8(path), std::ios::out | std::ios::trunc);
            if (!m_file.is_open())
                throw Error(ERR_FILE_CREATE, CORVANTA_HERE, errno);
        }
        std::ostream& out = Out();
        InitStreamStdLocale(out);
        ProgressMonitorWrapper progress(monitor, 0, 4 * static_cast<int>(run.pageCount), 0);
        run.scriptSource = GetResourceFullPath(L"HTML/" + std::wstring(kScriptName), false);
        if (!FileDirExists(run.scriptSource))
            throw Error(ERR_MISSING_RESOURCE, CORVANTA_HERE);
        run.pages.assign(run.pageCount + 1, PageHeads());

        out << std::fixed << std::setprecision(1);
        out << "<html>\n<head><meta http-equiv=Content-Type content=\"text/html; charset=UTF-8\">\n"
            << "<style type=\"text/css\">\n<!--\n";

        // One page at a time: its style rules go into the head as it is
        // drawn, its body into the spool, and it is let go; the body follows
        // the head once every page has added its rules.
        BodySpool body;
        body.Page() << std::fixed << std::setprecision(2);
        for (unsigned int n = 1; n <= run.pageCount; ++n) {
            current = n;
            // A page outside the selection is not read (its annotations
            // would be, and what they lack reported).
            if (!doc.IsAnythingSelectedOnPage(n))
                continue;
            DrawSelectedPageOnly(doc, n, monitor, method);
            Page::Ptr page = doc.GetPage(n);
            page->Load();
            progress.SetProgress(4 * static_cast<int>(n - 1));
            doc.ImagesToBackground = options.GetImagesToBkgrnd();
            const std::shared_ptr<Tokenizer> tokenizer = page->PageTokenizer;
            Token* chain = nullptr;
            if (tokenizer) {
                const std::vector<AssembledWord> words = AssembledWords(tokenizer->pFirst);
                tokenizer->CalculateConversion(false, false);
                tokenizer->CalculateTokenPositions(nullptr, false);
                chain = tokenizer->ReadColumnParagraphsInOrder();
                RejoinCutWords(chain, words);
                if (!options.GetKeepHyphens())
                    JoinHyphenatedWords(chain);
                AppendDrawnLeaders(chain);
                ArrangeRightToLeftTextOfChain(chain);
                SeparateStackedIndices(chain);
            }
            run.pages[n].chain = chain;
            m_pageWidth = static_cast<int>(page->GetPageWidth(true));
            m_pageHeight = static_cast<int>(page->GetPageLength(true));
            if (tokenizer)
                tokenizer->FillpZordU(page, chain);
            if (!path.empty()) {
                doc.BackgroundPicture = false;
                doc.LinesToOutput = options.GetLinesToRTF();
                if (!run.folderCreated) {
                    CreateFilesDir(path);
                    run.folderCreated = true;
                }
                const ImageConverter::Ptr background =
                    doc.Drawer->GetBackgroundImage(page, !doc.ImagesToBackground, true, 0, 0, 0, 0, monitor);
                if (background) {
                    SaveCompanionJPEG(*background, GenerateBackgroundImageFilePath(m_filesDirPath, run.pageCount, n),
                                      options.GetImageQuality());
                    run.backgroundsWritten.insert(n);
                }
                doc.LinesToOutput = false;
            }
            for (Token* token = chain; token; token = token->pNext) {
                if (!token->bActive)
                    continue;
                doc.ImagesToBackground = options.GetImagesToBkgrnd();
                if (token->iType != Token::Text)
                    continue;
                if (options.GetProcessHyperLinks())
                    token->SearchForHyper();
                WriteTokenStyles(*token);
            }
            if (tokenizer)
                run.pages[n].turned = TurnedTextLines(doc, n, *tokenizer);
            for (std::vector<Token>& line : run.pages[n].turned)
                for (Token& token : line)
                    WriteTokenStyles(token);
            CheckWritten();

            m_body = &body.Page();
            WriteBody(run, n);
            m_body = nullptr;
            body.Keep();
            run.pages[n] = PageHeads();
            page->Flush(true, true);
            page->Release();
            page.reset();
            doc.PageDone(n);
        }
        // The pages are done: the last step says so (and asks for a cancel)
        // before the head and the spooled body are written out.
        progress.SetProgress(4 * static_cast<int>(run.pageCount));

        out << "-->\n</style>\n"
            << "<script type=\"text/javascript\" src=\""
            << (path.empty() ? U8String("_files/") : EncodePath(m_filesDirName)) << ToU8(std::wstring(kScriptName))
            << "\"></script>\n"
            << "</head>\n";
        out << std::setprecision(2) << "<body>\n";
        body.CopyTo([&](const char* bytes, std::size_t size) {
            if (progress.InterruptionRequested())
                throw Error(ERR_ABORTED, CORVANTA_HERE);
            out.write(bytes, static_cast<std::streamsize>(size));
            CheckWritten();
        });
        out << "\n</body>"
            << "\n</html>"
            << "\n";

        if (m_file.is_open()) {
            m_file.close();
            if (m_file.fail())
                throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
            m_fileRemover.Detach();
        } else {
            result = m_memOut.str();
        }
    } catch (const Error&) {
        throw;
    } catch (const DOD::Error&) {
        throw;
    } catch (const TDL::Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(current));
    } catch (...) {
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, static_cast<std::int64_t>(current));
    }
}

} // namespace VUD
} // namespace Corvanta
