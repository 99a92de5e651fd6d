// The OpenDocument presentation writer: the package with its manifest,
// styles.xml with one fill image per slide, content.xml with the slide,
// text and paragraph styles and the frames of every slide, and the page
// backgrounds and pictures.

#include "converter/output/PDF2OOoImpress.h"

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
#include "converter/Page.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/File.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PageOutputSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <future>
#include <iomanip>
#include <limits>
#include <thread>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

constexpr double kCm = 0.0352777778;

// The presentation style of a frame: a frame whose text stands on one line
// never wraps it (a reader whose face for the font is wider than the
// page's would break the line, even inside a word) and grows from the side
// its text is set against ("start", "center" or "end"); a frame of several
// lines wraps as its width says.
const char* FrameStyle(const Token* first, const Token* last, const std::string& align)
{
    for (const Token* t = first; t && t != last; t = t->pNext)
        if (t->pNext && t->pNext->iRow != first->iRow)
            return "pr1";
    if (!last || last->iRow != first->iRow)
        return "pr1";
    return align == "center" ? "pr3" : align == "end" ? "pr4" : "pr2";
}

// The reader's Arial metrics, in ems: the ascent, and a line's height
// (ascent and descent).
constexpr double kReaderAscent = 0.905;
constexpr double kReaderLine = 1.117;

// The size that sets a frame's first line: its font size, else its height.
double FirstSize(const Token* first)
{
    const double em = static_cast<double>(first->fYBottom - first->fYTop);
    return first->dFontSize > 0.0 && first->dFontSize < 2000.0 ? first->dFontSize : em;
}

// Where the top of a frame `height` tall goes, whose `lines` lines from
// `first` on are set `pitch` apart (baseline to baseline). The reader
// centres the frame's lines in it, each as tall as its face's line, or
// `pitch` where that is more (the least line height the paragraph asks
// for, whose extra goes above each line). The frame is set so that the
// middle of the reader's lines stands where the middle of the page's
// does: the lines keep their baselines at every size, and where the
// reader's pitch differs from the page's, the lines above and below the
// middle part from theirs alike. An empty line after the last (a line
// break that ends it) is centred with them.
double FrameTop(const Token* first, double height, int lines = 1, double pitch = 0.0, int emptyAfter = 0)
{
    const double size = FirstSize(first);
    const double natural = kReaderLine * size;
    const double reader = std::max(pitch, natural);
    const double n = std::max(lines, 1);
    return static_cast<double>(first->fYBottom) + (n - 1) * (pitch - reader) / 2 -
           (height - (n + emptyAfter) * reader) / 2 - (reader - natural) - kReaderAscent * size;
}

// Where the top of a column paragraph's frame goes (its rows stand in
// columns of their own): as high above its first baseline as a frame of
// that line alone is set, so that its lines keep their distances to the
// frames around it (a big number set one digit over the other).
double ColumnFrameTop(const Token* first)
{
    const double size = FirstSize(first);
    return static_cast<double>(first->fYBottom) - (size - kReaderLine * size) / 2 - kReaderAscent * size;
}

// The pitch of a frame's `lines` lines from `first` to `last`, baseline to
// baseline; 0 for one line.
double LinePitch(const Token* first, const Token* last, int lines)
{
    return lines > 1 ? static_cast<double>(last->fYBottom - first->fYBottom) / (lines - 1) : 0.0;
}

// The current entry goes to the archive once it holds this much.
constexpr std::streamoff kEntryFlush = 1 << 20;

struct Namespace {
    const char* prefix;
    const char* uri;
    bool styles;
};

// In the order both parts declare them; the content part adds xforms, xsd
// and xsi after dom.
const Namespace kNamespaces[] = {
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0", true},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0", true},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0", true},
    {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0", true},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0", true},
    {"xlink", "http://www.w3.org/1999/xlink", true},
    {"dc", "http://purl.org/dc/elements/1.1/", true},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0", true},
    {"number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0", true},
    {"presentation", "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0", true},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0", true},
    {"chart", "urn:oasis:names:tc:opendocument:xmlns:chart:1.0", true},
    {"dr3d", "urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0", true},
    {"math", "http://www.w3.org/1998/Math/MathML", true},
    {"form", "urn:oasis:names:tc:opendocument:xmlns:form:1.0", true},
    {"script", "urn:oasis:names:tc:opendocument:xmlns:script:1.0", true},
    {"ooo", "http://openoffice.org/2004/office", true},
    {"ooow", "http://openoffice.org/2004/writer", true},
    {"oooc", "http://openoffice.org/2004/calc", true},
    {"dom", "http://www.w3.org/2001/xml-events", true},
    {"xforms", "http://www.w3.org/2002/xforms", false},
    {"xsd", "http://www.w3.org/2001/XMLSchema", false},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", false},
    {"smil", "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0", true},
    {"anim", "urn:oasis:names:tc:opendocument:xmlns:animation:1.0", true},
};

// The start tag of a part's root element: one declaration a line, each
// after a blank (a declaration at the start of a line is declared twice by
// some readers).
std::string RootStart(const char* element, bool styles)
{
    std::string out =
        std::string("<") + element + " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n";
    for (const Namespace& ns : kNamespaces)
        if (!styles || ns.styles)
            out += std::string(" xmlns:") + ns.prefix + "=\"" + ns.uri + "\"\n";
    return out + "office:version=\"1.1\"> \n";
}

std::string Fixed(double value, int decimals)
{
    std::ostringstream s;
    InitStreamStdLocale(s);
    s << std::fixed << std::setprecision(decimals) << value;
    return s.str();
}

std::string Padded(long value, int digits)
{
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return s;
}

std::string XmlText(const U16String& text)
{
    U8String out;
    AdjustUnicodeTextForXML(text, out);
    return out;
}

// The text of a span: a reader takes blanks that follow a blank for one,
// so each of them after the first is a space element.
std::string SpanText(const U16String& text)
{
    std::string out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t run = text.find(u"  ", from);
        if (run == U16String::npos) {
            out += XmlText(text.substr(from));
            break;
        }
        std::size_t end = run + 1;
        while (end < text.size() && text[end] == u' ')
            ++end;
        out += XmlText(text.substr(from, run + 1 - from));
        const std::size_t more = end - run - 1;
        out += more == 1 ? std::string("<text:s/>") : "<text:s text:c=\"" + std::to_string(more) + "\"/>";
        from = end;
    }
    return out;
}

FontID FontAt(const Token* token, std::size_t i)
{
    return i < token->vFontIds.size() ? token->vFontIds[i] : 0;
}

// Whether the face of font `id` is of fixed pitch: "i", "m" and "W" as
// wide as each other.
bool FixedPitchFace(const FontTrackers& fonts, FontID id)
{
    FontTracker::Ptr face = fonts.GetTrackerFromID(id);
    if (!face)
        return false;
    if (FontTracker::Ptr named = fonts.GetTrackerFromFontName(face->faceName))
        face = named;
    const double i = face->GetHorAdvance(u'i', 0.0);
    return i > 0 && std::fabs(face->GetHorAdvance(u'm', 0.0) - i) < 1e-3 &&
           std::fabs(face->GetHorAdvance(u'W', 0.0) - i) < 1e-3;
}

// The end (exclusive) of the run of equal font ids that starts at `start`.
std::size_t FontRunEnd(const Token* token, std::size_t start)
{
    const FontID f = FontAt(token, start);
    std::size_t e = start + 1;
    while (e < token->sText.size() && FontAt(token, e) == f)
        ++e;
    return e;
}

// The token under a cursor; ERR_WRONG_PARAM, named after the caller, for a
// null cursor or token.
Token* CursorToken(Token** cursor, const char* function, unsigned line)
{
    if (!cursor || !*cursor)
        throw Error(ERR_WRONG_PARAM, function, line);
    return *cursor;
}

bool IsText(const Token* t)
{
    return t->bActive && t->iType == Token::Text;
}

// A token whose text was joined to the word before it: it holds nothing
// and does not end the paragraph it stands in.
bool IsJoinedAway(const Token* t)
{
    return !t->bActive && t->iType == Token::Text && t->sText.empty();
}

// How the lines of a paragraph frame stand in it: flush left (the first
// line may be indented), centred on one axis, or flush right.
enum class LineSet { Start, Centre, End };

// Edges and axes within this much of each other count as one: a quarter of
// the font size, at least 2 points.
double Slack(const std::vector<const Token*>& lines)
{
    double size = 0;
    for (const Token* t : lines)
        size = std::max(size, t->dFontSize);
    return std::max(2.0, 0.25 * size);
}

// Whether `edge` of lines[from..] lies within the slack of one place.
template <typename Edge> bool OneEdge(const std::vector<const Token*>& lines, std::size_t from, double slack, Edge edge)
{
    double low = 0, high = 0;
    for (std::size_t i = from; i < lines.size(); ++i) {
        const double e = edge(lines[i]);
        low = i == from ? e : std::min(low, e);
        high = i == from ? e : std::max(high, e);
    }
    return high - low <= slack;
}

double LeftOf(const Token* t)
{
    return t->fXMin;
}

double RightOf(const Token* t)
{
    return t->fXMax;
}

double AxisOf(const Token* t)
{
    return (static_cast<double>(t->fXMin) + t->fXMax) / 2;
}

// How `lines` stand, or false when no one setting places every line where
// it stands: flush left where every left edge (after the first line's)
// agrees, centred where the axes agree, flush right where the right edges
// do.
bool LinesSet(const std::vector<const Token*>& lines, LineSet* set)
{
    const double slack = Slack(lines);
    LineSet found = LineSet::Start;
    if (lines.size() < 2 || OneEdge(lines, 0, slack, LeftOf))
        found = LineSet::Start;
    else if (OneEdge(lines, 0, slack, AxisOf))
        found = LineSet::Centre;
    else if (OneEdge(lines, 0, slack, RightOf))
        found = LineSet::End;
    else if (!OneEdge(lines, 1, slack, LeftOf))
        return false;
    if (set)
        *set = found;
    return true;
}

// Whether `below` is the line under `line` in one frame: it starts lower
// than the middle of `line` and shares some of its width. Lines beside
// each other (two boxes of a slide whose rows the layout took as one
// block) go into frames of their own, each where it stands.
bool Stacked(const Token& line, const Token& below)
{
    return below.fYTop > (line.fYTop + line.fYBottom) / 2 && below.fXMin < line.fXMax && below.fXMax > line.fXMin;
}

// Whether two lines are set in one size (within a sixth): a heading in a
// larger size stands apart from the lines under it, at its own distance.
bool SameSize(const Token& a, const Token& b)
{
    return std::fabs(a.dFontSize - b.dFontSize) <= std::max(a.dFontSize, b.dFontSize) / 6;
}

// How far right of `left` (a flush-left frame's edge) the lines after
// `first` start, up to `last`: 0 where one of them starts at the edge, or
// where the paragraph has one line.
double HangingMargin(const Token* first, const Token* last, double left)
{
    double rest = -1.0;
    for (const Token* t = first; t && t != last;) {
        t = t->pNext;
        if (!t || IsJoinedAway(t))
            continue;
        rest = rest < 0 ? t->fXMin : std::min(rest, static_cast<double>(t->fXMin));
    }
    return rest < 0 ? 0.0 : std::max(0.0, rest - left);
}

const char* TextAlign(LineSet set)
{
    switch (set) {
    case LineSet::Centre:
        return "center";
    case LineSet::End:
        return "end";
    case LineSet::Start:
        break;
    }
    return "start";
}

} // namespace

PDF2OOoImpress::PDF2OOoImpress(Document* doc) : m_doc(doc)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    InitStreamStdLocale(m_entry);
    m_textStyleWritten.assign(doc->OutputFonts.GetFontsNumber() + 1, false);
}

PDF2OOoImpress::PDF2OOoImpress(const std::wstring& path, Document* doc, ProgressMonitor* monitor) : m_doc(doc)
{
    InitStreamStdLocale(m_entry);
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (doc->Selections.empty())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    if (!doc->Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    RefuseSourceOutputs(*doc, OutputFormat::OOoImpress, path);
    const UnmarkTokensOnExit unmark(*doc);
    m_method = PageWriterFormMethod(doc->ConvOptions);
    m_paragraphNo = 0;
    m_pictureNo = 0;
    m_textStyleWritten.assign(doc->OutputFonts.GetFontsNumber() + 1, false);
    m_pageIndex = 0;
    CreateODP(path, monitor);
}

PDF2OOoImpress::~PDF2OOoImpress()
{
    if (m_archive) {
        try {
            ArchiveClose(m_archive);
        } catch (...) {
            // Only a package that was not finished is still open here: its
            // failure is the one reported.
        }
    }
}

// ---- Archive ----------------------------------------------------------------

void PDF2OOoImpress::OpenFileInArchive(const std::wstring& name)
{
    m_entry.str("");
    m_entryName = name;
    if (m_archive)
        ArchiveCurrentFileOpen(m_archive, name);
}

void PDF2OOoImpress::Write(const std::string& text)
{
    if (m_body) {
        m_body->Page() << text;
        return;
    }
    m_entry << text;
    if (m_archive && m_entry.tellp() > kEntryFlush)
        FlushEntry();
}

void PDF2OOoImpress::Write(const std::pair<const char*, const unsigned long>& bytes)
{
    if (!bytes.first || bytes.second == 0)
        return;
    if (!m_archive) {
        m_entry.write(bytes.first, static_cast<std::streamsize>(bytes.second));
        return;
    }
    FlushEntry();
    ArchiveWriteN(m_archive, reinterpret_cast<const unsigned char*>(bytes.first),
                  static_cast<std::uint32_t>(bytes.second));
}

void PDF2OOoImpress::FlushEntry()
{
    if (!m_archive)
        return;
    const std::string text = m_entry.str();
    m_entry.str("");
    if (m_deflating)
        m_deflating->Write(text.data(), text.size());
    else
        ArchiveWrite(m_archive, text);
}

void PDF2OOoImpress::CloseFileInArchive()
{
    if (!m_archive)
        return;
    FlushEntry();
    ArchiveCurrentFileClose(m_archive);
}

std::string PDF2OOoImpress::TakeEntry()
{
    std::string s = m_entry.str();
    m_entry.str("");
    return s;
}

// ---- Package ----------------------------------------------------------------

void PDF2OOoImpress::CreateODP(const std::wstring& path, ProgressMonitor* monitor)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ProgressMonitorWrapper progress(monitor, 0, 3 * static_cast<int>(m_doc->GetPagesNum()), 0);
    FileAutoRemove remover;
    m_archive = ArchiveOpen(path);
    remover.Attach(path);
    m_entries.clear();
    try {
        // The first entry, stored, so that readers find the type at a fixed
        // offset.
        ArchiveCurrentFileOpen(m_archive, L"mimetype", false);
        ArchiveWrite(m_archive, "application/vnd.oasis.opendocument.presentation");
        ArchiveCurrentFileClose(m_archive);
        // styles.xml comes next but holds the size of the largest page as
        // drawing leaves it: content.xml and the pictures are deflated
        // aside as the pages are drawn once, and stored after it.
        CreateContentAndImages(progress, monitor);
        CreateManifest();
        ArchiveFilePtr archive = m_archive;
        m_archive = nullptr;
        ArchiveClose(archive);
    } catch (...) {
        // The unfinished package is closed here and removed by the guard.
        if (m_archive) {
            try {
                ArchiveClose(m_archive);
            } catch (...) {
                // The package's own failure is rethrown below; the guard
                // removes its file.
            }
            m_archive = nullptr;
        }
        throw;
    }
    remover.Detach();
}

// A page's measures are those its drawing leaves: the automatic rotation
// turns a page while drawing it. A page whose turn is still open is drawn
// here for it, and let go again; the slides are drawn once more as they
// are written.
void PDF2OOoImpress::SettleMeasures(PageNumber n, ProgressMonitor* monitor)
{
    const Page::Ptr page = m_doc->GetPage(n);
    if (!m_doc->Drawer || !m_doc->ConvOptions.GetUseAutoRotation() || !page->GetPageRotationEnabled() ||
        page->GetPageRotationDetermined())
        return;
    DrawSelectedPageOnly(*m_doc, n, monitor, m_method);
    page->Flush(true, true);
    page->Release();
}

void PDF2OOoImpress::Measure(PageNumber n)
{
    const Page::Ptr page = m_doc->GetPage(n);
    m_width = std::max(m_width, page->GetPageWidth(true));
    m_length = std::max(m_length, page->GetPageLength(true));
}

void PDF2OOoImpress::CreateStyles(ProgressMonitor* monitor)
{
    m_width = 0;
    m_length = 0;
    for (const auto& entry : m_doc->Selections) {
        SettleMeasures(entry.first, monitor);
        Measure(entry.first);
    }
    WriteStyles();
}

void PDF2OOoImpress::WriteStyles()
{
    OpenFileInArchive(L"styles.xml");
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \n");
    Write(RootStart("office:document-styles", true));
    Write("<office:styles>\n");
    for (const auto& entry : m_doc->Selections) {
        const PageNumber n = entry.first;
        Write("\t<draw:fill-image draw:name=\"bg" + std::to_string(n) + "\" xlink:href=\"Pictures/bg" + Padded(n, 6) +
              ".jpg\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>\n");
    }
    Write("</office:styles>\n");
    Write("<office:automatic-styles> \n<style:page-layout style:name=\"PM1\"> \n"
          "<style:page-layout-properties fo:margin-top=\"0cm\"\nfo:margin-bottom=\"0cm\"\nfo:margin-left=\"0cm\"\n"
          "fo:margin-right=\"0cm\"\n");
    Write("fo:page-width=\"" + Fixed(m_width * kCm, 3) + "cm\"\n");
    Write("fo:page-height=\"" + Fixed(m_length * kCm, 3) + "cm\"\n");
    Write(m_width < m_length ? "style:print-orientation=\"portrait\" /> \n"
                             : "style:print-orientation=\"landscape\" /> \n");
    Write("</style:page-layout> \n</office:automatic-styles> \n<office:master-styles> \n"
          "<style:master-page style:name=\"Default\"\nstyle:page-layout-name=\"PM1\" /> \n"
          "</office:master-styles> \n</office:document-styles> \n");
    CloseFileInArchive();
    m_entries.push_back({"styles.xml", "text/xml"});
}

void PDF2OOoImpress::CreateManifest()
{
    OpenFileInArchive(L"META-INF\\manifest.xml");
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">\n"
          "\t\t<manifest:file-entry manifest:media-type=\"application/vnd.oasis.opendocument.presentation\" "
          "manifest:full-path=\"/\"/>\n");
    for (const auto& e : m_entries)
        Write("\t\t<manifest:file-entry manifest:media-type=\"" + e.second + "\" manifest:full-path=\"" + e.first +
              "\"/>\n");
    Write("</manifest:manifest>\n");
    CloseFileInArchive();
}

Token* PDF2OOoImpress::PreparePage(PageNumber n)
{
    const Page::Ptr page = m_doc->GetPage(n);
    page->Load();
    const std::shared_ptr<Tokenizer> tokenizer = page->PageTokenizer;
    if (!tokenizer)
        return nullptr;
    const std::vector<AssembledWord> words = AssembledWords(tokenizer->pFirst);
    tokenizer->CalculateConversion(false, false);
    tokenizer->CalculateTokenPositions(nullptr, false);
    Token* chain = tokenizer->ReadColumnParagraphsInOrder();
    RejoinCutWords(chain, words);
    AppendDrawnLeaders(chain);
    ArrangeRightToLeftTextOfChain(chain);
    return chain;
}

struct PDF2OOoImpress::Pictures {
    struct Entry {
        std::string name;
        const char* type;
        std::uint32_t crc;
        std::uint64_t size, deflated;
    };
    struct Deflated {
        std::string bytes;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
    };
    struct Running {
        std::string name;
        const char* type;
        std::future<Deflated> done;
    };

    BodySpool spool;
    std::vector<Entry> entries;
    // Pictures being deflated, in the order made; at most `limit` at once,
    // so that the pictures held whole stay few.
    std::deque<Running> running;
    std::size_t limit = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));

    void Add(const std::string& name, const char* type, const char* bytes, std::size_t size)
    {
        while (running.size() >= limit)
            CollectOne();
        running.push_back({name, type, std::async(std::launch::async, [data = std::string(bytes, size)] {
                               Deflated out;
                               ArchiveDeflated deflater(
                                   [&out](const char* piece, std::size_t n) { out.bytes.append(piece, n); });
                               deflater.Write(data.data(), data.size());
                               deflater.Finish();
                               out.crc = deflater.Crc();
                               out.size = deflater.Size();
                               return out;
                           })});
    }
    void CollectOne()
    {
        Running job = std::move(running.front());
        running.pop_front();
        const Deflated made = job.done.get();
        spool.Page().write(made.bytes.data(), static_cast<std::streamsize>(made.bytes.size()));
        spool.Keep();
        entries.push_back({job.name, job.type, made.crc, made.size, made.bytes.size()});
    }
    void CollectAll()
    {
        while (!running.empty())
            CollectOne();
    }
};

void PDF2OOoImpress::AddPicture(const std::string& name, const char* type, const char* bytes, std::size_t size)
{
    if (m_pictures) {
        // Deflated meanwhile; kept for the package until content.xml is
        // complete.
        m_pictures->Add(name, type, bytes, size);
        return;
    }
    std::wstring entry = ToWStr(name);
    std::replace(entry.begin(), entry.end(), L'/', L'\\');
    OpenFileInArchive(entry);
    Write(std::pair<const char*, const unsigned long>(bytes, static_cast<unsigned long>(size)));
    CloseFileInArchive();
    m_entries.push_back({name, type});
}

void PDF2OOoImpress::CreatePageBackgroundBitmap(PageNumber pageNo, std::shared_ptr<Page> page,
                                                std::shared_ptr<Draw> draw, ProgressMonitor* monitor)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!draw)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ImageConverter::Ptr image =
        draw->GetBackgroundImage(page, !m_doc->ImagesToBackground, true, 0, 0, 0, 0, monitor);
    if (!image || !image->IsLoaded())
        return;
    BufferPtr jpeg;
    image->EncodeJPEG(jpeg, m_doc->ConvOptions.GetImageQuality());
    if (jpeg.IsEmpty())
        return;
    AddPicture("Pictures/bg" + Padded(pageNo, 6) + ".jpg", "image/jpeg", reinterpret_cast<const char*>(jpeg.Data()),
               jpeg.Size());
}

ImageConverter::Ptr PDF2OOoImpress::Bitmap(Token* token, bool take) const
{
    if (!token->pImage)
        return nullptr;
    const auto kept = m_pageBitmaps.find(token);
    if (kept != m_pageBitmaps.end()) {
        ImageConverter::Ptr bitmap = kept->second;
        if (take)
            m_pageBitmaps.erase(kept);
        return bitmap;
    }
    // A picture refused for its own data or size is left out of the slide
    // and of the package alike; the page goes on.
    ImageConverter::Ptr bitmap;
    m_doc->Skipped.MakePicture(m_pageNumber, token->iZOrder, [&] {
        bitmap = token->pImage->GetBitmap(m_doc->ConvOptions.GetDownsampleImages(), token->uImageColor, nullptr,
                                          token->bImageFlipped,
                                          static_cast<unsigned>(iToClockwise(static_cast<int>(token->uImageRotation))));
    });
    if (!bitmap || !bitmap->IsLoaded())
        return nullptr;
    if (!take)
        m_pageBitmaps[token] = bitmap;
    return bitmap;
}

void PDF2OOoImpress::CreatePicture(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ImageConverter::Ptr bitmap = Bitmap(token, true);
    if (!bitmap)
        return;
    unsigned char* data = nullptr;
    std::size_t size = 0;
    bitmap->EncodeBMP(&data, size);
    const std::unique_ptr<unsigned char[]> owned(data);
    if (!data || size == 0)
        return;
    const std::string number = std::to_string(1000000000L + m_pictureNo);
    ++m_pictureNo;
    AddPicture("Pictures/" + number + ".bmp", "image/bmp", reinterpret_cast<const char*>(data), size);
}

// ---- content.xml ------------------------------------------------------------

void PDF2OOoImpress::CreateContentAndImages(ProgressMonitorWrapper& progress, ProgressMonitor* monitor)
{
    if (!m_archive)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // content.xml deflated as it is written, into a spool of its own.
    BodySpool content;
    ArchiveDeflated deflater([&content](const char* bytes, std::size_t size) {
        content.Page().write(bytes, static_cast<std::streamsize>(size));
        content.Keep();
    });
    m_entry.str("");
    m_entryName = L"content.xml";
    m_deflating = &deflater;
    struct StopDeflating {
        ArchiveDeflated*& deflating;
        ~StopDeflating() { deflating = nullptr; }
    } stop{m_deflating};
    m_width = 0;
    m_length = 0;
    WriteContentHeader();
    WriteContentStylesStart();
    // Each selected page in turn is drawn, analysed once, written and let
    // go: its styles go into content.xml, its slide into a spool that
    // follows the styles, and its background and pictures into another that
    // follows content.xml. The three parts read the same chain: analysing
    // the page again would start from tokens the first analysis already cut
    // and joined, so a word the layout cut would no longer be known whole
    // and the slide's paragraphs could differ from their styles.
    BodySpool body;
    Pictures pictures;
    int stylesParagraph = m_paragraphNo, bodyParagraph = 0, bodyPicture = 0, picture = 0;
    m_progress = 0;
    m_pageIndex = 0;
    for (const auto& entry : m_doc->Selections) {
        const PageNumber n = entry.first;
        m_pageNumber = n;
        DrawSelectedPageOnly(*m_doc, n, monitor, m_method);
        Measure(n);
        // A step of progress (and a chance to cancel) opens each part.
        const auto step = [&]() { progress.SetProgress(++m_progress); };
        step();
        Token* chain = PreparePage(n);
        m_paragraphNo = stylesParagraph;
        WritePageStyles(n, chain);
        stylesParagraph = m_paragraphNo;

        m_paragraphNo = bodyParagraph;
        m_pictureNo = bodyPicture;
        m_body = &body;
        step();
        WritePageBody(chain);
        m_body = nullptr;
        body.Keep();
        bodyParagraph = m_paragraphNo;
        bodyPicture = m_pictureNo;

        m_pictureNo = picture;
        m_pictures = &pictures;
        step();
        CreatePageBackgroundBitmap(n, m_doc->GetPage(n), m_doc->Drawer, monitor);
        for (Token* t = chain; t; t = t->pNext)
            if (t->bActive && t->iType == Token::Image)
                CreatePicture(t);
        m_pictures = nullptr;
        picture = m_pictureNo;

        m_pageBitmaps.clear();
        ++m_pageIndex;
        m_doc->GetPage(n)->Flush(true, true);
        m_doc->GetPage(n)->Release();
    }
    // The pages are done: the last step says so (and asks for a cancel)
    // before the slides and pictures are written into the package.
    progress.SetProgress(3 * static_cast<int>(m_doc->GetPagesNum()));
    Write("</office:automatic-styles>\n");
    Write("<office:body><office:presentation>\n");
    FlushEntry();
    body.CopyTo([&](const char* bytes, std::size_t size) { deflater.Write(bytes, size); });
    Write("<presentation:settings presentation:mouse-visible=\"false\" />\n</office:presentation>\n"
          "</office:body>\n</office:document-content>\n");
    FlushEntry();
    deflater.Finish();
    m_deflating = nullptr;
    pictures.CollectAll();

    // The package: styles.xml, content.xml, then the pictures in the order
    // made, each its own entry; all of them deflated already but styles.xml.
    WriteStyles();
    ArchiveDeflatedFileOpen(m_archive, L"content.xml");
    content.CopyTo([&](const char* bytes, std::size_t size) {
        ArchiveWriteN(m_archive, reinterpret_cast<const unsigned char*>(bytes), static_cast<std::uint32_t>(size));
    });
    ArchiveDeflatedFileClose(m_archive, deflater.Crc(), deflater.Size());
    m_entries.push_back({"content.xml", "text/xml"});

    std::size_t next = 0;
    std::uint64_t left = 0;
    pictures.spool.CopyTo([&](const char* bytes, std::size_t size) {
        while (size > 0 || (left == 0 && next < pictures.entries.size() && pictures.entries[next].deflated == 0)) {
            if (left == 0) {
                if (next >= pictures.entries.size())
                    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
                ArchiveDeflatedFileOpen(m_archive, ToWStr(pictures.entries[next].name));
                left = pictures.entries[next].deflated;
            }
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, size));
            if (n > 0)
                ArchiveWriteN(m_archive, reinterpret_cast<const unsigned char*>(bytes), static_cast<std::uint32_t>(n));
            bytes += n;
            size -= n;
            left -= n;
            if (left == 0) {
                ArchiveDeflatedFileClose(m_archive, pictures.entries[next].crc, pictures.entries[next].size);
                m_entries.push_back({pictures.entries[next].name, pictures.entries[next].type});
                ++next;
            }
        }
    });
    if (left != 0 || next != pictures.entries.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

void PDF2OOoImpress::WriteContentHeader()
{
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \n");
    Write(RootStart("office:document-content", false));
    Write("<office:scripts /> \n");
}

void PDF2OOoImpress::WriteContentStylesStart()
{
    Write("<office:automatic-styles>\n"
          "<style:style style:name=\"pr1\"\nstyle:family=\"presentation\"\n"
          "style:parent-style-name=\"Default-subtitle\"> \n"
          "<style:graphic-properties draw:fill-color=\"#ffffff\" /> \n</style:style> \n");
    // Frames of one line (see FrameStyle), by the side they grow from.
    const auto oneLine = [this](const char* name, const char* side) {
        Write(std::string("<style:style style:name=\"") + name +
              "\"\nstyle:family=\"presentation\"\nstyle:parent-style-name=\"Default-subtitle\"> \n"
              "<style:graphic-properties draw:fill-color=\"#ffffff\" fo:wrap-option=\"no-wrap\" "
              "draw:auto-grow-width=\"true\" draw:textarea-horizontal-align=\"" +
              side + "\" /> \n</style:style> \n");
    };
    oneLine("pr2", "left");
    oneLine("pr3", "center");
    oneLine("pr4", "right");
    Write("<style:style style:name=\"gr1\" style:family=\"graphic\" style:parent-style-name=\"standard\">\n"
          "\t<style:graphic-properties draw:stroke=\"none\" draw:fill=\"none\" draw:color-mode=\"standard\"\n"
          "\t\tdraw:luminance=\"0%\" draw:contrast=\"0%\" draw:gamma=\"100%\"\n"
          "\t\tdraw:red=\"0%\" draw:green=\"0%\" draw:blue=\"0%\"\n"
          "\t\tfo:clip=\"rect(0cm 0cm 0cm 0cm)\" draw:image-opacity=\"100%\" style:mirror=\"none\" />\n"
          "</style:style>\n"
          "<style:style style:name=\"P1\"\nstyle:family=\"paragraph\"> \n"
          "<style:paragraph-properties fo:margin-left=\"0cm\"\nfo:text-align=\"start\"\nfo:margin-right=\"0cm\"\n"
          "fo:text-indent=\"0cm\" /> \n"
          "<style:text-properties fo:font-family=\"Georgia\"\nstyle:font-family-generic=\"roman\"\n"
          "style:font-pitch=\"variable\"\nfo:font-size=\"8pt\"\nstyle:font-size-asian=\"8pt\"\n"
          "style:font-size-complex=\"8pt\" /> \n</style:style> \n");
}

void PDF2OOoImpress::WritePageStyles(PageNumber n, Token* chain)
{
    Write("<style:style style:name=\"dp" + std::to_string(m_pageIndex + 1) +
          "\" style:family=\"drawing-page\">\n"
          "\t<style:drawing-page-properties presentation:background-visible=\"true\" \n"
          "\tpresentation:background-objects-visible=\"true\" draw:fill=\"bitmap\"\n"
          "\tdraw:fill-image-name=\"bg" +
          std::to_string(n) +
          "\" style:repeat=\"stretch\"\n"
          "\tpresentation:display-footer=\"true\" presentation:display-page-number=\"false\" "
          "presentation:display-date-time=\"false\"/>\n</style:style>\n");
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsText(t))
            continue;
        if (t->bInParagraph)
            WriteParagraphTextTokensToContentStyles(&t);
        else
            WriteTextTokenToContentStyles(t);
    }
}

void PDF2OOoImpress::WritePageBody(Token* chain)
{
    const std::string s = std::to_string(m_pageIndex + 1);
    Write("<draw:page draw:name=\"Slide " + s + "\"\ndraw:style-name=\"dp" + s +
          "\"\ndraw:master-page-name=\"Default\">\n"
          "<office:forms form:automatic-focus=\"false\" form:apply-design-mode=\"false\" /> \n");
    for (Token* t = chain; t; t = t->pNext)
        if (t->bActive && t->iType == Token::Image)
            WritePictureToContentBody(t);
    for (Token* t = chain; t; t = t->pNext) {
        if (!IsText(t))
            continue;
        if (t->bInParagraph)
            WriteParagraphTextTokensToContentBody(&t);
        else
            WriteTextTokenToContentBody(t);
    }
    Write("</draw:page> \n");
}

Token* PDF2OOoImpress::ParagraphRunEnd(Token* first, int* count) const
{
    // A frame's lines share one setting: where a block's lines are set
    // differently (a centred heading over flush-left lines, a centred line
    // closing them), the block is written as one frame per run of lines set
    // alike, so that each line stays where it stands on the page when the
    // reader lays the frame out in its own fonts.
    Token* last = first;
    std::vector<const Token*> lines = {first};
    for (Token* t = first->pNext; t && (IsText(t) || IsJoinedAway(t)); t = t->pNext) {
        if (IsJoinedAway(t))
            continue;
        if (!t->bInParagraph || t->iBlock != first->iBlock)
            break;
        lines.push_back(t);
        if (!Stacked(*last, *t) || !LinesSet(lines, nullptr) || !SameSize(*last, *t))
            break;
        last = t;
    }
    if (count)
        *count = static_cast<int>(lines.size() - (lines.back() == last ? 0 : 1));
    return last;
}

const char* PDF2OOoImpress::ParagraphAlign(Token* first, Token* last) const
{
    std::vector<const Token*> lines;
    for (Token* t = first; t; t = t->pNext) {
        if (!IsJoinedAway(t))
            lines.push_back(t);
        if (t == last)
            break;
    }
    LineSet set = LineSet::Start;
    LinesSet(lines, &set);
    return TextAlign(set);
}

Token* PDF2OOoImpress::ColumnRunEnd(Token* first) const
{
    Token* last = first;
    for (Token* t = first->pNext; t && (IsText(t) || IsJoinedAway(t)); t = t->pNext) {
        if (IsJoinedAway(t))
            continue;
        if (t->iColParCount == 0 || t->iBlock != first->iBlock)
            break;
        last = t;
    }
    return last;
}

void PDF2OOoImpress::WriteTextTokenToContentStyles(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t s = 0; s < token->sText.size(); s = FontRunEnd(token, s))
        WriteFontIDToContentStyles(token, static_cast<int>(s), nullptr);
}

void PDF2OOoImpress::WriteParagraphTextTokensToContentStyles(Token** cursor)
{
    Token* first = CursorToken(cursor, CORVANTA_HERE);
    int lines = 0;
    Token* last = ParagraphRunEnd(first, &lines);
    float box[4];
    DetermineFrame(first, last, box);
    const char* align = ParagraphAlign(first, last);
    // Centred and flush-right lines place themselves; only flush-left ones
    // take the first line's indent, and the lines after it their own left
    // edge: the lines after a bullet or a number start under the text that
    // follows it (a hanging first line, a negative indent).
    double margin = 0.0;
    double indent = 0.0;
    if (std::string(align) == "start") {
        margin = HangingMargin(first, last, box[0]);
        indent = (static_cast<double>(first->fXMin) - box[0] - margin) * kCm;
        margin *= kCm;
    }
    double lineHeight = 0.0;
    if (lines == 1) {
        const FontTracker::Ptr tracker = m_doc->OutputFonts.GetTrackerFromID(FontAt(first, 0));
        lineHeight = (tracker ? tracker->size : first->dFontSize) * 0.08 / 12;
    } else {
        // The lines keep the page's pitch (the reader's own is tighter for
        // the loose lines of slides).
        lineHeight = LinePitch(first, last, lines) * kCm;
    }
    WriteParagraphDefinitionToContentStyles(first, indent, lineHeight, align, margin);
    for (Token* t = first;; t = t->pNext) {
        for (std::size_t s = 0; s < t->sText.size(); s = FontRunEnd(t, s))
            WriteFontIDToContentStyles(t, static_cast<int>(s), &lines);
        if (t == last)
            break;
    }
    *cursor = last;
    ++m_paragraphNo;
}

void PDF2OOoImpress::WriteParagraphDefinitionToContentStyles(Token* token, double indentCm, double lineHeightCm,
                                                             const char* align, double marginCm)
{
    if (!token || !align)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Write("<style:style style:name=\"P" + Padded(m_paragraphNo, 7) + "\" style:family=\"paragraph\"> \n" +
          "<style:paragraph-properties fo:margin-left=\"" + (marginCm == 0.0 ? std::string("0") : Fixed(marginCm, 2)) +
          "cm\"\nfo:margin-right=\"0cm\"\nfo:text-align=\"" + align + "\"\n" + "fo:text-indent=\"" +
          (indentCm == 0.0 ? std::string("0.00") : Fixed(indentCm, 2)) + "cm\" \n" + "style:line-height-at-least=\"" +
          Fixed(lineHeightCm, 2) + "cm\" /> \n");
    WriteTextPropertiesToContentStyles(token, 0, true);
    Write(" />\n </style:style> \n");
}

void PDF2OOoImpress::WriteTextPropertiesToContentStyles(Token* token, int charIndex, bool plain)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FontTracker::Ptr tracker =
        m_doc->OutputFonts.GetTrackerFromID(FontAt(token, static_cast<std::size_t>(std::max(charIndex, 0))));
    if (!tracker) {
        // A token without an output font: the size of the token alone.
        const std::string s = std::to_string(std::lround(token->dFontSize));
        Write("<style:text-properties fo:font-size=\"" + s + "pt\"");
        return;
    }
    std::string name = ToU8(tracker->faceName);
    const bool bold = FontStyleExits(name, "Bold") || tracker->isBold;
    const bool italic = FontStyleExits(name, "Italic") || tracker->isItalic;
    if (bold || italic)
        name = RemoveFontStyles(name, "Bold Italic");
    Write("<style:text-properties fo:font-family=\"" + XmlText(ToU16(ToWStr(name))) +
          "\"\nstyle:font-family-generic=\"roman\"\n");
    Write(name.find("Courier New") != std::string::npos ? "style:font-pitch=\"fixed\"\n"
                                                        : "style:font-pitch=\"variable\"\n");
    const std::string s = std::to_string(std::lround(tracker->size));
    Write("fo:font-size=\"" + s + "pt\"\nstyle:font-size-asian=\"" + s + "pt\"\nstyle:font-size-complex=\"" + s +
          "pt\"");
    if (plain)
        return;
    if (bold)
        Write("\nfo:font-weight=\"bold\" style:font-weight-asian=\"bold\" style:font-weight-complex=\"bold\"");
    if (italic)
        Write("\nfo:font-style=\"italic\" style:font-style-asian=\"italic\" style:font-style-complex=\"italic\"");
    if ((tracker->color & 0xFFFFFFu) != 0) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02x%02x%02x", (tracker->color >> 16) & 0xFF,
                      (tracker->color >> 8) & 0xFF, tracker->color & 0xFF);
        Write(std::string("\nfo:color=\"#") + colour + "\"");
    }
}

void PDF2OOoImpress::WriteFontIDToContentStyles(Token* token, int charIndex, int* lineCount)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const FontID f = FontAt(token, static_cast<std::size_t>(std::max(charIndex, 0)));
    if (f >= m_textStyleWritten.size())
        m_textStyleWritten.resize(std::max<std::size_t>(f + 1, m_doc->OutputFonts.GetFontsNumber() + 10), false);
    if (m_textStyleWritten[f])
        return;
    m_textStyleWritten[f] = true;
    Write("<style:style style:name=\"T" + std::to_string(f) + "\" style:family=\"text\"> \n");
    WriteTextPropertiesToContentStyles(token, charIndex, false);

    double e = std::trunc(2 * token->dFontSize + 0.4);
    if (lineCount)
        e = std::trunc(e / std::max(*lineCount, 1) + 0.5);
    // The style is the font's: a fixed-pitch face, whose every run measures
    // alike, takes the scale of the font's own run where the token has runs
    // of other fonts beside it (a typewriter command among braces of
    // another face), not that of the whole token. (A proportional face's
    // few letters beside others, an italic index, measure too roughly to
    // set the scale of all its text.)
    double length = Experimental_GetTokenLengthInWord(token);
    double width = static_cast<double>(token->fXMax - token->fXMin);
    const std::size_t from = static_cast<std::size_t>(std::max(charIndex, 0));
    const std::size_t to = FontRunEnd(token, from);
    if ((from > 0 || to < token->sText.size()) && token->vCharX.size() == token->sText.size() &&
        FixedPitchFace(m_doc->OutputFonts, f)) {
        const double left = token->vCharX[from];
        const double right = to < token->vCharX.size() ? static_cast<double>(token->vCharX[to]) : token->fXMax;
        const std::size_t end = to == token->sText.size() && token->sText[to - 1] == u' ' ? to - 1 : to;
        const double run = LengthInWord(token, from, end, right - left);
        if (right > left && run > 5) {
            width = right - left;
            length = run;
        }
    }
    double d = length > 5 ? width * 100 / length : 100;
    const FontTracker::Ptr tracker = m_doc->OutputFonts.GetTrackerFromID(f);
    if (d > 100 && tracker && tracker->faceName.find(L"Times New Roman") != std::wstring::npos)
        d -= 2;
    const std::size_t len = token->sText.size();
    const bool number = IsAnyKindOfNumber(token->sText, false, 0, m_doc->ConvOptions.GetEuropNumbers());
    const bool narrow = d > 66.6 && d < 92.5 && e < 29;
    const double g = narrow ? 92.5 : d;
    double spacing = 0;
    if (g >= 92.5 && d < 103.5 && e < 29)
        spacing = e / 24 * (g - (len < 71 ? 103.5 : 102.5));
    const double j = narrow ? 100 * d / 92.5 : d;
    long k = 100;
    if (!(d >= 92.5 && d < 103.5 && e < 29)) {
        if (len >= 71) {
            k = std::max(static_cast<long>(std::trunc(j - 1.5)), 50L);
        } else {
            const long t = static_cast<long>(std::trunc(j - 2.5));
            k = number || len != 1 ? std::max(t, 50L) : std::min(std::max(t, 80L), 120L);
        }
    }
    Write("\nstyle:text-scale=\"" + std::to_string(k) + "%\" fo:letter-spacing=\"" + Fixed(spacing / 20, 2) +
          "pt\" />\n</style:style> \n");
}

void PDF2OOoImpress::WriteGeometry(double w, double h, double x, double y)
{
    Write("svg:width=\"" + Fixed(w * kCm, 6) + "cm\"\nsvg:height=\"" + Fixed(h * kCm, 6) + "cm\"\nsvg:x=\"" +
          Fixed(x * kCm, 6) + "cm\"\nsvg:y=\"" + Fixed(y * kCm, 6) + "cm\"\n");
}

void PDF2OOoImpress::WriteSpans(Token* token, bool prefix, double breakBelow)
{
    for (std::size_t s = 0; s < token->sText.size();) {
        const std::size_t e = FontRunEnd(token, s);
        Write("<text:span text:style-name=\"T" + std::to_string(FontAt(token, s)) + "\">" + (prefix ? "CP:" : "") +
              SpanText(token->sText.substr(s, e - s)));
        const bool broken =
            e >= token->sText.size() && breakBelow > 0 && Experimental_GetTokenLengthInWord(token) < breakBelow;
        if (broken)
            Write("<text:line-break />");
        // Presentation readers take white space between the spans of a
        // paragraph as a blank: the runs of one word (a bold option and
        // its comma) stand together, and the line feed comes after the
        // token's last run only, where it parts the token from the next
        // word of the line; after a line break it would begin the next line
        // with a blank, which sets that line off its place.
        Write(e >= token->sText.size() && !broken ? "</text:span>\n" : "</text:span>");
        s = e;
    }
}

void PDF2OOoImpress::WriteTextTokenToContentBody(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Write(std::string("<draw:frame presentation:style-name=\"") + FrameStyle(token, token, "start") +
          "\"\ndraw:text-style-name=\"P1\"\ndraw:layer=\"layout\"\n");
    const double w = static_cast<double>(token->fXMax - token->fXMin) * 1.1;
    const double h = static_cast<double>(token->fYBottom - token->fYTop);
    WriteGeometry(w, h, token->fXMin, FrameTop(token, h));
    Write("presentation:class=\"subtitle\"\npresentation:user-transformed=\"true\">\n<draw:text-box> \n"
          "<text:p text:style-name=\"P1\"> \n");
    WriteSpans(token, false, 0);
    Write("</text:p>\n</draw:text-box>\n</draw:frame>\n");
}

void PDF2OOoImpress::WriteParagraphTextTokensToContentBody(Token** cursor)
{
    Token* first = CursorToken(cursor, CORVANTA_HERE);
    int lines = 0;
    Token* last = ParagraphRunEnd(first, &lines);
    float box[4];
    DetermineFrame(first, last, box);
    const float w = box[1] - box[0];
    // A frame exactly as wide as its widest line has the reader wrap that
    // line's last word: the frame is a twentieth wider, on the side its
    // lines are not set against (both sides of centred lines), so that
    // every line keeps its place.
    const std::string align = ParagraphAlign(first, last);
    // Every line but the last ends with a line break: the reader's face,
    // scaled to the page's widths, then breaks the lines where the page
    // does (left to flow, a line a little shorter in that face takes the
    // next line's first word). A last line shorter than a tenth of the
    // frame ends with one too.
    const double lastBreak = 0.1 * w;
    const int emptyAfter = Experimental_GetTokenLengthInWord(last) < lastBreak ? 1 : 0;
    const float extra = 0.05f * w;
    const float x = box[0] - (align == "center" ? extra / 2 : align == "end" ? extra : 0.0f);
    const std::string style = "P" + Padded(m_paragraphNo, 7);
    Write(std::string("<draw:frame presentation:style-name=\"") + FrameStyle(first, last, align) +
          "\"\ndraw:text-style-name=\"" + style + "\"\ndraw:layer=\"layout\"\n");
    Write("svg:width=\"" + Fixed(static_cast<float>((w + extra) * kCm), 6) + "cm\"\n");
    Write("svg:height=\"" + Fixed(static_cast<double>(box[2] - box[3]) * kCm, 6) + "cm\"\nsvg:x=\"" +
          Fixed(x * kCm, 6) + "cm\"\nsvg:y=\"" +
          Fixed(FrameTop(first, box[2] - box[3], lines, LinePitch(first, last, lines), emptyAfter) * kCm, 6) +
          "cm\"\n");
    Write("presentation:class=\"subtitle\"\npresentation:user-transformed=\"true\">\n<draw:text-box> \n"
          "<text:p text:style-name=\"" +
          style + "\">\n");
    for (Token* t = first;; t = t->pNext) {
        WriteSpans(t, false, t == last ? lastBreak : std::numeric_limits<double>::infinity());
        if (t == last)
            break;
    }
    Write("</text:p>\n</draw:text-box>\n</draw:frame>\n");
    *cursor = last;
    ++m_paragraphNo;
}

void PDF2OOoImpress::WritePictureToContentBody(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!Bitmap(token))
        return;
    Write("<draw:frame draw:style-name=\"gr1\"\ndraw:layer=\"layout\"\n");
    WriteGeometry(static_cast<double>(token->fXMax - token->fXMin), static_cast<double>(token->fYBottom - token->fYTop),
                  token->fXMin, token->fYTop);
    Write("presentation:class=\"graphic\">\n<draw:image xlink:href=\"Pictures/" +
          std::to_string(1000000000L + m_pictureNo) +
          ".bmp\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\" />\n</draw:frame>\n");
    ++m_pictureNo;
}

void PDF2OOoImpress::WriteColumnParagraphTextToContentStyles(Token** cursor)
{
    Token* first = CursorToken(cursor, CORVANTA_HERE);
    Token* last = ColumnRunEnd(first);
    for (Token* t = first;; t = t->pNext) {
        WriteTextTokenToContentStyles(t);
        if (t == last)
            break;
    }
    *cursor = last;
}

void PDF2OOoImpress::WriteColumnParagraphTextToContentBody(Token** cursor)
{
    Token* first = CursorToken(cursor, CORVANTA_HERE);
    Token* last = ColumnRunEnd(first);
    float box[4];
    DetermineFrame(first, last, box);
    Write(std::string("<draw:frame presentation:style-name=\"") + FrameStyle(first, last, "start") +
          "\"\ndraw:text-style-name=\"P1\"\ndraw:layer=\"layout\"\n");
    WriteGeometry(static_cast<double>(box[1] - box[0]) * 1.05, static_cast<double>(box[2] - box[3]), box[0],
                  ColumnFrameTop(first));
    Write("presentation:class=\"subtitle\"\npresentation:user-transformed=\"true\">\n<draw:text-box> \n"
          "<text:p text:style-name=\"P1\"> \n");
    for (Token* t = first;; t = t->pNext) {
        WriteSpans(t, true, 0);
        if (t == last)
            break;
    }
    Write("</text:p>\n</draw:text-box>\n</draw:frame>\n");
    *cursor = last;
}

void PDF2OOoImpress::DetermineFrame(Token* first, Token* last, float* box)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!last)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    box[0] = first->fXMin;
    box[1] = first->fXMax;
    box[2] = first->fYBottom;
    box[3] = first->fYTop;
    for (Token* t = first; t; t = t->pNext) {
        box[0] = std::min(box[0], t->fXMin);
        box[1] = std::max(box[1], t->fXMax);
        box[2] = std::max(box[2], t->fYBottom);
        box[3] = std::min(box[3], t->fYTop);
        if (t == last)
            break;
    }
}

double PDF2OOoImpress::Experimental_GetTokenLengthInWord(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (token->dLengthInWord != 0)
        return token->dLengthInWord;
    const U16String& text = token->sText;
    std::size_t n = text.size();
    if (n > 0 && text[n - 1] == u' ')
        --n;
    token->dLengthInWord = LengthInWord(token, 0, n, static_cast<double>(token->fXMax - token->fXMin));
    return token->dLengthInWord;
}

double PDF2OOoImpress::LengthInWord(const Token* token, std::size_t from, std::size_t to, double fallback) const
{
    const U16String& text = token->sText;
    double sum = 0;
    FontTracker::Ptr byId, byName;
    bool first = true;
    FontID previous = 0;
    for (std::size_t k = from; k < to && k < text.size(); ++k) {
        const FontID f = FontAt(token, k);
        if (first || f != previous) {
            byId = m_doc->OutputFonts.GetTrackerFromID(f);
            byName = byId ? m_doc->OutputFonts.GetTrackerFromFontName(byId->faceName) : nullptr;
            previous = f;
            first = false;
        }
        if (byId && byName)
            sum += byName->GetHorAdvance(static_cast<unsigned short>(text[k]), fallback) * byId->size;
    }
    return sum;
}

} // namespace VUD
} // namespace Corvanta
