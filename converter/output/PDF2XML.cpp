#include "converter/output/PDF2XML.h"

#include "converter/output/PageOutputSupport.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Image/Image.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Iterator.h"
#include "converter/Layout/OCR.h"
#include "converter/Layout/RightToLeftText.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/OutputStaging.h"
#include "converter/PageParallel.h"
#include "converter/ProgressMonitor.h"
#include "converter/Shape.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/Path.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Draw.h"

#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/FileSystem.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <iterator>
#include <list>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// A turned token as the page shows it: its box laid out level from the
// start of its baseline (left, bottom) and turned counter-clockwise by its
// angle about that point. The box becomes the page box it covers, and each
// character's x the x its start reaches on the page.
Token TurnedIntoPage(const Token& token)
{
    Token placed(token);
    const double a = token.iRotation * 3.14159265358979 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double x0 = token.fXMin, y0 = token.fYBottom;
    const double w = static_cast<double>(token.fXMax) - token.fXMin;
    const double h = static_cast<double>(token.fYBottom) - token.fYTop;
    // Corners (along, up) of the level box, y growing downwards on the page.
    const double along[4] = {0, w, w, 0}, up[4] = {0, 0, h, h};
    double left = x0, right = x0, top = y0, bottom = y0;
    for (int k = 0; k < 4; ++k) {
        const double x = x0 + along[k] * c - up[k] * s;
        const double y = y0 - along[k] * s - up[k] * c;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    placed.fXMin = static_cast<float>(left);
    placed.fXMax = static_cast<float>(right);
    placed.fYTop = static_cast<float>(top);
    placed.fYBottom = static_cast<float>(bottom);
    for (float& x : placed.vCharX)
        x = static_cast<float>(x0 + (x - x0) * c);
    return placed;
}

int Trunc(double v)
{
    return TruncToIntRange(v);
}

// Outside text as XML character data (UTF-8).
std::string XMLText(const U16String& text)
{
    U8String out;
    AdjustUnicodeTextForXML(text, out);
    return std::string(out.begin(), out.end());
}

std::string XMLText(const std::wstring& text)
{
    U16String u16;
    for (wchar_t w : text) {
        const auto c = static_cast<std::uint32_t>(w);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            u16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            u16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else if (c < 0x10000) {
            u16.push_back(static_cast<char16_t>(c));
        }
    }
    return XMLText(u16);
}

std::string DateText(const DOD::ADP::DatePtr& date)
{
    if (date.IsEmpty())
        return "NA";
    char text[64];
    std::snprintf(text, sizeof text, "%04u.%02u.%02u %02u:%02u:%02u%+d.%u", unsigned(date->Year), unsigned(date->Month),
                  unsigned(date->Day), unsigned(date->Hour), unsigned(date->Minute), unsigned(date->Second),
                  int(date->OffsetHours), unsigned(date->OffsetMinutes));
    return text;
}

// The information dictionary the PDF library makes for a file that has
// none: only its own name as producer. It is no information of the source.
bool IsLibraryStandIn(const DOD::ADP::Dictionary_DocumentInformation& info)
{
    const std::string library = DOD::GetLibraryNameVersionString();
    const U16String name(library.begin(), library.end());
    return info.m_Producer.Value == name && info.m_Title.Value.empty() && info.m_Author.Value.empty() &&
           info.m_Subject.Value.empty() && info.m_Keywords.Value.empty() && info.m_Creator.Value.empty() &&
           info.m_CreationDate.IsEmpty() && info.m_ModDate.IsEmpty();
}

std::string TextOrNA(const U16String& text)
{
    const std::string escaped = XMLText(text);
    return escaped.empty() ? "NA" : escaped;
}

// The kind of run a text token starts: paragraph, column paragraph or
// table. A token flagged both ways counts as a paragraph.
enum class RunKind { Paragraph, Column, Table };

RunKind KindOf(const Token* t)
{
    return t->bInParagraph ? RunKind::Paragraph : t->bInColumnParagraph ? RunKind::Column : RunKind::Table;
}

bool InRun(const Token* t, const Token* first)
{
    return t->bActive && t->iType == Token::Text && KindOf(t) == KindOf(first) && t->iBlock == first->iBlock;
}

// The tokens of the run that starts at `first`.
std::vector<Token*> RunOf(Token* first)
{
    std::vector<Token*> run;
    for (Token* t = first; t && (t == first || InRun(t, first)); t = t->pNext)
        run.push_back(t);
    return run;
}

struct Box {
    double left, top, right, bottom;
    explicit Box(double start = 99999) : left(start), top(start), right(0), bottom(0) {}
    void Add(const Token* t)
    {
        left = std::min<double>(left, t->fXMin);
        top = std::min<double>(top, std::min(t->fYTop, t->fYBottom));
        right = std::max<double>(right, t->fXMax);
        bottom = std::max<double>(bottom, std::max(t->fYTop, t->fYBottom));
    }
    std::string Attributes() const
    {
        return "left=\"" + std::to_string(Trunc(left)) + "\" top=\"" + std::to_string(Trunc(top)) + "\" right=\"" +
               std::to_string(Trunc(right)) + "\" bottom=\"" + std::to_string(Trunc(bottom)) + "\"";
    }
};

Box BoxOf(const std::vector<Token*>& tokens, double start = 99999)
{
    Box box(start);
    for (const Token* t : tokens)
        box.Add(t);
    return box;
}

std::string Indent(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

} // namespace

PDF2XML::PDF2XML(const std::wstring& path, std::basic_string<unsigned char>& data, Document* doc,
                 ProgressMonitor* monitor, unsigned maxWorkers)
    : m_doc(doc), m_path(path)
{
    InitStreamStdLocale(m_memory);
    m_file.imbue(std::locale::classic());
    if (!doc)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    if (doc->Selections.empty())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    if (doc->Type == Document::DT_PDF && !dynamic_cast<PDF::Document*>(doc))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    RefuseSourceOutputs(*doc, OutputFormat::XMLDocument, path);
    Convert(path, data, monitor, maxWorkers);
}

PDF2XML::PDF2XML(Document* doc, const std::wstring& path, PageWriterTag)
    : m_doc(doc), m_path(path), m_fileMode(!path.empty())
{
    InitStreamStdLocale(m_memory);
}

PDF2XML::~PDF2XML()
{
    m_bytes.clear();
    m_memory.str(std::string());
    if (m_file.is_open())
        m_file.close();
}

std::ostream* PDF2XML::GetStream()
{
    if (m_file.is_open())
        return &m_file;
    return &m_memory;
}

void PDF2XML::CheckStream() const
{
    if (m_file.is_open() && m_file.fail())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO, ToU8(m_path));
}

void PDF2XML::Convert(const std::wstring& path, std::basic_string<unsigned char>& data, ProgressMonitor* monitor,
                      unsigned maxWorkers)
{
    if (!path.empty()) {
        CreateOutputFile(path);
        m_guard.Attach(path);
        errno = 0;
        m_file.open(ToU8(path), std::ios::out | std::ios::trunc | std::ios::binary);
        if (!m_file.is_open())
            throw Error(ERR_FILE_CREATE, CORVANTA_HERE, errno, ToU8(path));
        m_fileMode = true;
    }
    std::ostream& out = *GetStream();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document xml:lang=\"en-CA\">\n";
    WriteMetadata();
    out << "  <body>\n";
    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(m_doc->GetNumberOfSelectedPages()), 0,
                                    ProgressMonitor::MSG_DEFAULT);
    if (!m_doc->Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    std::vector<PageNumber> pages;
    for (const auto& entry : m_doc->Selections)
        pages.push_back(entry.first);
    // Pages drawn alike (a template, blank pages) give their background
    // picture once for the run; the kept picture goes with it.
    struct ReuseBackgrounds {
        PDF::Draw* draw;
        explicit ReuseBackgrounds(Document& doc) : draw(dynamic_cast<PDF::Draw*>(doc.Drawer.get()))
        {
            if (draw)
                draw->SetReuseRepeatedBackgrounds(true);
        }
        ~ReuseBackgrounds()
        {
            if (draw)
                draw->SetReuseRepeatedBackgrounds(false);
        }
        ReuseBackgrounds(const ReuseBackgrounds&) = delete;
        ReuseBackgrounds& operator=(const ReuseBackgrounds&) = delete;
    } reuse(*m_doc);
    // The pages of the calling thread's own document.
    PDF2XML here(m_doc, path, PageWriterTag());
    PageParallel::Hooks hooks;
    hooks.makeResult = [] { return std::make_shared<PageXML>(); };
    hooks.convertHere = [&here](PageNumber number, ProgressMonitor* m, void* page) {
        here.CollectPage(number, m, *static_cast<PageXML*>(page));
    };
    hooks.makeWorker = [path](Document& doc) -> PageParallel::Convert {
        if (!doc.Drawer)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        if (doc.Type == Document::DT_PDF && !dynamic_cast<PDF::Document*>(&doc))
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        struct Worker {
            PDF2XML writer;
            ReuseBackgrounds reuse;
            Worker(Document& d, const std::wstring& p) : writer(&d, p, PageWriterTag()), reuse(d) {}
        };
        const auto worker = std::make_shared<Worker>(doc, path);
        return [worker, &doc](PageNumber number, ProgressMonitor*, void* page) {
            worker->writer.CollectPage(number, nullptr, *static_cast<PageXML*>(page));
            doc.GetPage(number)->Flush(true, true);
            doc.GetPage(number)->Release();
        };
    };
    hooks.emit = [this](std::size_t, PageNumber, void* page) { WriteCollectedPage(*static_cast<PageXML*>(page)); };
    hooks.done = [&](std::size_t k, PageNumber number) {
        // A full disk shows page by page, not only at the close.
        if (m_file.is_open())
            m_file.flush();
        CheckStream();
        progress.SetProgress(static_cast<int>(k));
        m_doc->GetPage(number)->Flush(true, true);
        m_doc->GetPage(number)->Release();
    };
    PageParallel::Run(*m_doc, pages, maxWorkers, monitor, progress, hooks);
    out << "  </body>\n</document>\n";
    if (m_file.is_open()) {
        m_file.close();
        if (m_file.fail())
            throw Error(ERR_FILE_IO, CORVANTA_HERE, errno ? errno : EIO, ToU8(path));
        m_guard.Detach();
    } else {
        const std::string text = m_memory.str();
        data.assign(text.begin(), text.end());
    }
}

void PDF2XML::WriteMetadata()
{
    std::ostream& out = *GetStream();
    out << "<metadata>\n";
    U16String author, producer;
    if (const auto* pdf = dynamic_cast<const PDF::Document*>(m_doc); pdf && m_doc->Type == Document::DT_PDF) {
        std::string created = "NA", modified = "NA";
        // Damaged information is no information: "NA" for what cannot be
        // read.
        try {
            const DOD::ADP::Dictionary_DocumentInformationPtr info = pdf->GetDocumentInformationDicPtr();
            if (!info.IsEmpty() && !IsLibraryStandIn(*info.operator->())) {
                author = info->m_Author.Value;
                producer = info->m_Producer.Value;
                created = DateText(info->m_CreationDate);
                modified = DateText(info->m_ModDate);
            }
        } catch (const DOD::Error&) {
            // Damaged information: NA.
        }
        out << "<created>" << created << "</created>\n"
            << "<lastmod>" << modified << "</lastmod>\n"
            << "<author>" << TextOrNA(author) << "</author>\n"
            << "<size>" << static_cast<long long>(pdf->GetSourceSize()) << "</size>\n"
            << "<version>1." << pdf->GetPDFSubVersion() << "</version>\n";
    } else {
        out << "<author>NA</author>\n";
    }
    out << "<producer>" << TextOrNA(producer) << "</producer>\n"
        << "<pagecount>" << m_doc->GetPagesNum() << "</pagecount>\n"
        << "</metadata>\n";
}

void PDF2XML::WritePage(PageNumber number, ProgressMonitor* monitor)
{
    std::ostream& out = *GetStream();
    const Options& options = m_doc->ConvOptions;
    const Page::Ptr page = m_doc->GetPage(number);
    m_doc->Drawer->DrawSelectedPage(number, true, false, monitor, Options::FormConversionMethod(1));
    m_doc->MarkAllSelectedTokens(number);
    const bool ocr = OCR::IsEngineAvailable() && page->IsForOCR();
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
    }
    m_tokenizer = tokenizer.get();
    m_pageWidth = static_cast<int>(page->GetPageWidth(true));
    m_pageHeight = static_cast<int>(page->GetPageLength(true));
    out << "    <section>\n    <beginpage pagenumber=\"" << number << "\" DPI=\"300\" left=\"0\" top=\"0\" width=\""
        << m_pageWidth << "\" height=\"" << m_pageHeight << "\" rotation=\"" << page->GetPageRotation() << "\">\n";

    if (m_fileMode && !ocr) {
        m_doc->BackgroundPicture = false;
        m_doc->LinesToOutput = options.GetLinesToRTF();
        struct SwitchOff {
            Document* doc;
            ~SwitchOff() { doc->LinesToOutput = false; }
        } switchOff{m_doc};
        CreateFilesDir(m_path);
        const ImageConverter::Ptr background = m_doc->Drawer->GetBackgroundImage(page, true, true, 0, 0, 0, 0, monitor);
        if (background && background->IsLoaded()) {
            const std::wstring name = GenerateBackgroundImageFilePath(L"", m_doc->GetPagesNum(), number);
            if (m_pageOut) {
                PagePicture picture;
                picture.background = true;
                picture.name = name;
                picture.bytes = m_backgrounds.Encode(background, options.GetImageQuality());
                picture.encoded = true;
                m_pageOut->pictures.push_back(std::move(picture));
            } else {
                m_backgrounds.Save(background, m_filesDirFull + name, options.GetImageQuality());
            }
            out << "<image type=\"background\" left=\"0\" top=\"0\" width=\"" << m_pageWidth << "\" height=\""
                << m_pageHeight << "\" DPIx=\"300\" DPIy=\"300\">.\\" << XMLText(m_filesDirRel + name) << "</image>\n";
        }
    }
    if (options.GetLinesToRTF())
        WriteShapesInfo(page);
    else
        page->ClearShapes();

    for (Token* t = chain; t; t = t->pNext) {
        if (!t->bActive)
            continue;
        if (t->iType == Token::Text) {
            tokenizer->AnalyzeTableOrParagraph(t, false);
            switch (KindOf(t)) {
            case RunKind::Paragraph:
                ProcessParagraph(t);
                break;
            case RunKind::Column:
                ProcessColumnParagraph(t, page);
                break;
            case RunKind::Table:
                ProcessTable(t);
                break;
            }
        } else if (t->iType == Token::Image) {
            ++m_imageCount;
            if (m_pageOut)
                m_pageOut->pictures.emplace_back();
            if (m_fileMode) {
                CreateFilesDir(m_path);
                wchar_t name[32];
                std::swprintf(name, 32, L"image%03u.jpg", m_imageCount);
                CreateImageFile(m_filesDirFull + name, static_cast<int>(number), t);
            }
        }
    }
    // Turned text, which no line of the page holds: a paragraph per line
    // it reads along, each token in the box it covers on the page.
    if (tokenizer)
        for (const std::vector<Token>& line : TurnedTextLines(*m_doc, number, *tokenizer)) {
            std::vector<Token> placed;
            for (const Token& t : line)
                placed.push_back(TurnedIntoPage(t));
            std::vector<Token*> run;
            for (Token& t : placed)
                run.push_back(&t);
            const Box box = BoxOf(run);
            out << "      <para " << box.Attributes() << " indent=\"" << Trunc(run.front()->fXMin - box.left)
                << "\">\n";
            for (const Token* t : run)
                WriteBlock(out, *t);
            out << "      </para>\n";
        }
    m_tokenizer = nullptr;
    out << "    </beginpage>\n    </section>\n";
}

void PDF2XML::CollectPage(PageNumber number, ProgressMonitor* monitor, PageXML& out)
{
    m_memory.str(std::string());
    m_memory.clear();
    struct Collecting {
        PDF2XML& writer;
        PageXML& out;
        Collecting(PDF2XML& w, PageXML& o) : writer(w), out(o) { writer.m_pageOut = &out; }
        ~Collecting()
        {
            writer.m_pageOut = nullptr;
            writer.m_tokenizer = nullptr;
        }
        Collecting(const Collecting&) = delete;
        Collecting& operator=(const Collecting&) = delete;
    } collecting(*this, out);
    WritePage(number, monitor);
    out.text = m_memory.str();
    m_memory.str(std::string());
}

void PDF2XML::WriteCollectedPage(const PageXML& page)
{
    std::ostream& out = *GetStream();
    if (m_fileMode && page.filesDir)
        CreateFilesDir(m_path);
    std::size_t written = 0;
    for (const PagePicture& picture : page.pictures) {
        if (picture.background) {
            WritePictureFile(m_filesDirFull + picture.name, picture.bytes);
            continue;
        }
        ++m_imageCount;
        if (!m_fileMode)
            continue;
        CreateFilesDir(m_path);
        wchar_t name[32];
        std::swprintf(name, 32, L"image%03u.jpg", m_imageCount);
        const std::wstring file = m_filesDirFull + name;
        if (picture.hasFile) {
            if (!picture.encoded) {
                // The encoding failed after the earlier file went.
                if (::unlink(ToU8(file).c_str()) != 0 && errno != ENOENT)
                    throw Error(ERR_FILE_IO, CORVANTA_HERE, errno);
                continue;
            }
            WritePictureFile(file, picture.bytes);
        }
        if (picture.hasElement) {
            out.write(page.text.data() + written, static_cast<std::streamsize>(picture.at - written));
            const std::string text = XMLText(m_filesDirRel + name);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            written = picture.at;
        }
    }
    out.write(page.text.data() + written, static_cast<std::streamsize>(page.text.size() - written));
}

void PDF2XML::CreateFilesDir(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (m_pageOut)
        m_pageOut->filesDir = true;
    if (m_filesDirMade)
        return;
    m_filesDirRel = GetFileStemName(path) + L"_files/";
    m_filesDirFull = GetFileDirPath(path) + m_filesDirRel;
    // A page writer leaves the folder to the writer of the document.
    if (!m_pageOut)
        CreateDir(m_filesDirFull);
    m_filesDirMade = !m_pageOut;
}

bool PDF2XML::CreateImageFile(const std::wstring& path, int page, Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!token->pImage || path.empty())
        return false;
    const Options& options = m_doc->ConvOptions;
    double pixelsX = 0, pixelsY = 0;
    PagePicture* picture = m_pageOut && !m_pageOut->pictures.empty() ? &m_pageOut->pictures.back() : nullptr;
    // A picture refused for its own data or size is left out (its element
    // stays, naming no pixels); the page goes on.
    m_doc->Skipped.MakePicture(static_cast<PageNumber>(page), token->iZOrder, [&] {
        const ImageConverter::Ptr bitmap =
            token->pImage->GetBitmap(options.GetDownsampleImages(), token->uImageColor, nullptr, token->bImageFlipped,
                                     static_cast<unsigned int>(iToClockwise(static_cast<int>(token->uImageRotation))));
        if (!bitmap || !bitmap->IsLoaded())
            return;
        if (picture) {
            // Written by the writer of the document, under its number.
            BufferPtr bytes;
            bitmap->EncodeJPEG(bytes, options.GetImageQuality());
            picture->hasFile = true;
            picture->bytes = bytes;
            picture->encoded = true;
        } else {
            SaveCompanionJPEG(*bitmap, path, options.GetImageQuality());
        }
        pixelsX = bitmap->GetWidth();
        pixelsY = bitmap->GetHeight();
    });
    const float width = token->fXMax - token->fXMin;
    const float height = token->fYBottom - token->fYTop;
    const auto dpi = [](double pixels, float extent) {
        return extent > 0 ? Trunc(static_cast<float>(pixels) / extent * 300.0f) : 0;
    };
    const std::wstring name = path.substr(path.rfind(L'/') + 1);
    std::ostream& out = *GetStream();
    out << "<image type=\"embedded\" left=\"" << Trunc(token->fXMin) << "\" top=\"" << Trunc(token->fYTop)
        << "\" width=\"" << Trunc(width) << "\" height=\"" << Trunc(height) << "\" DPIx=\"" << dpi(pixelsX, width)
        << "\" DPIy=\"" << dpi(pixelsY, height) << "\">.\\";
    if (picture) {
        picture->hasElement = true;
        picture->at = static_cast<std::size_t>(m_memory.tellp());
    } else {
        out << XMLText(m_filesDirRel + name);
    }
    out << "</image>\n";
    return true;
}

void PDF2XML::ProcessParagraph(Token*& token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<Token*> run = RunOf(token);
    const Box box = BoxOf(run);
    std::ostream& out = *GetStream();
    out << "      <para " << box.Attributes() << " indent=\"" << Trunc(run.front()->fXMin - box.left) << "\">\n";
    for (Token* t : run)
        WriteBlock(out, *t);
    out << "      </para>\n";
    token = run.back();
}

void PDF2XML::ProcessColumnParagraph(Token*& token, Page::Ptr)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<Token*> run = RunOf(token);
    // The highest column the analysis found for the run, bounded by the
    // columns its tokens name.
    int columns = m_tokenizer ? m_tokenizer->iBlockMaxColumn : 0;
    int named = 0;
    for (const Token* t : run)
        named = std::max(named, t->iColumn);
    columns = std::max(0, std::min(columns > 0 ? columns : named, std::max(named, 1)));
    std::vector<int> counts(static_cast<std::size_t>(columns) + 1, 0);
    for (const Token* t : run)
        if (!t->bEmpty && t->iColumn >= 1 && t->iColumn <= columns)
            ++counts[static_cast<std::size_t>(t->iColumn)];
    const Box box = BoxOf(run);
    const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    std::vector<std::pair<int, int>> groups;
    for (int c = 1; c <= columns; ++c) {
        if (counts[static_cast<std::size_t>(c)] > 0.5 * most)
            groups.push_back({c, c});
        else if (!groups.empty())
            groups.back().second = c;
    }
    const auto inGroup = [](const Token* t, const std::pair<int, int>& g) {
        return t->iColumn >= g.first && t->iColumn <= g.second;
    };
    int paras = 0;
    for (const auto& g : groups)
        if (std::any_of(run.begin(), run.end(), [&](const Token* t) { return inGroup(t, g); }))
            ++paras;
    std::ostream& out = *GetStream();
    out << "      <begincolumn cols=\"" << groups.size() << "\" paras=\"" << paras << "\" " << box.Attributes()
        << ">\n";
    int written = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        BreakColumnParagraphs(run.front(), groups[i].first);
        std::vector<Token*> members;
        for (Token* t : run)
            if (inGroup(t, groups[i]))
                members.push_back(t);
        if (members.empty())
            continue;
        const Box groupBox = BoxOf(members, i == 0 ? 99999 : 10000);
        out << "        <para columnnum=\"" << i + 1 << "\" paranum=\"" << ++written << "\" " << groupBox.Attributes()
            << " indent=\"" << Trunc(members.front()->fXMin - groupBox.left) << "\">\n";
        for (Token* t : members)
            WriteBlock(out, *t);
        out << "        </para>\n";
    }
    out << "      </begincolumn>\n";
    token = run.back();
}

void PDF2XML::BreakColumnParagraphs(Token* token, int column)
{
    VUD::BreakColumnParagraphs(token, column);
}

void PDF2XML::ProcessTable(Token*& token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<Token*> run = RunOf(token);
    const Box box = BoxOf(run);
    int rows = 0, cols = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (i == 0 || run[i]->iRow != run[i - 1]->iRow)
            ++rows;
        cols = std::max(cols, run[i]->iColumn);
    }
    std::ostream& out = *GetStream();
    out << "      <table " << box.Attributes() << ">\n        <tgroup rows=\"" << rows << "\" cols=\"" << cols
        << "\">\n          <tbody>\n";
    static const char* const szRowEnd = "            </row>\n";
    int row = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Token* t = run[i];
        if (i == 0 || t->iRow != run[i - 1]->iRow) {
            if (i != 0)
                out << szRowEnd;
            out << "            <row rownum=\"" << ++row << "\">\n";
        }
        Box own(99999);
        own.Add(t);
        out << "            <entry rownum=\"" << row << "\" colnum=\"" << t->iColumn << "\" " << own.Attributes()
            << ">\n";
        WriteBlock(out, *t);
        out << "            </entry>\n";
    }
    out << szRowEnd << "          </tbody>\n        </tgroup>      </table>\n";
    token = run.back();
}

std::string PDF2XML::BlockText(const Token& token) const
{
    std::string text;
    AppendBlockText(token, text);
    return text;
}

void PDF2XML::WriteBlock(std::ostream& out, const Token& token)
{
    m_block.clear();
    AppendBlockText(token, m_block);
    out.write(m_block.data(), static_cast<std::streamsize>(m_block.size()));
}

void PDF2XML::AppendBlockText(const Token& token, std::string& text) const
{
    // Appended piece by piece: a page's text makes many of these.
    const auto number = [&](int v) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        text.append(digits, end);
    };
    text += "<block >\n<blockvalue left=\"";
    number(Trunc(token.fXMin));
    text += "\" top=\"";
    number(Trunc(token.fYTop));
    text += "\" right=\"";
    number(Trunc(token.fXMax));
    text += "\" bottom=\"";
    number(Trunc(token.fYBottom));
    text += "\">";
    const U16String& s = token.sText;
    AppendUnicodeTextForXML(s.data(), s.size(), text);
    text += "</blockvalue>";
    // A word reaches from its leftmost character to the next character on
    // its right, or to the token's end: right-to-left text comes in reading
    // order, each character keeping its own x.
    std::vector<float> sorted(token.vCharX);
    std::sort(sorted.begin(), sorted.end());
    const auto word = [&](std::size_t from, std::size_t to) {
        float left = token.fXMax;
        float last = token.fXMin;
        for (std::size_t i = from; i < to && i < token.vCharX.size(); ++i) {
            left = std::min(left, token.vCharX[i]);
            last = std::max(last, token.vCharX[i]);
        }
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), last);
        text += "<word left=\"";
        number(Trunc(left));
        text += "\" right=\"";
        number(Trunc(next != sorted.end() ? *next : token.fXMax));
        text += "\">";
        AppendUnicodeTextForXML(s.data() + from, to - from, text);
        text += "</word>";
    };
    bool pending = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u' ' && i > 0 && s[i - 1] != u' ') {
            if (pending)
                word(start, i);
            pending = false;
            continue;
        }
        if (!pending) {
            pending = true;
            start = i;
        }
    }
    if (pending && !s.empty() && s.back() != u' ')
        word(start, s.size());
    text += "</block>\n";
}

void PDF2XML::WriteTextInfoToStream(FontID, unsigned int, Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    *GetStream() << BlockText(*token);
}

bool PDF2XML::WriteShapesInfo(Page::Ptr page)
{
    if (!page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::ostream& out = *GetStream();
    bool wrote = false;
    const auto clear = [&] { page->ClearShapes(); };
    struct ClearOnExit {
        std::function<void()> f;
        ~ClearOnExit() { f(); }
    } clearOnExit{clear};
    // The page's cursor marks the oldest record; the walk goes from there
    // towards the front, in the order the shapes were recorded.
    const Iterator<ShapeRecords> oldest = page->ShapeCursor;
    const auto i8 = Indent(8);
    const auto rectangle = [&](int left, int top, int width, int height) {
        out << "      <PDFShape>\n"
            << i8 << "<Type>Rectangle</Type>\n"
            << i8 << "<Left>" << left << "</Left>\n"
            << i8 << "<Top>" << top << "</Top>\n"
            << i8 << "<Right>" << left + width << "</Right>\n"
            << i8 << "<Bottom>" << top + height << "</Bottom>\n      </PDFShape>\n";
    };
    WalkPageShapes(
        oldest,
        [&](const Shape& s) {
            const auto v = [](std::int32_t value) { return std::max(value, 0) / 20; };
            char width[32];
            std::snprintf(width, sizeof width, "%.2f", s.iWidth / 12700.0);
            out << "      <PDFShape>\n"
                << i8 << "<Type>Line</Type>\n"
                << i8 << "<Width>" << width << "</Width>\n"
                << i8 << "<StartX>" << v(s.iX1) << "</StartX>\n"
                << i8 << "<StartY>" << v(s.iY1) << "</StartY>\n"
                << i8 << "<EndX>" << v(s.iX2) << "</EndX>\n"
                << i8 << "<EndY>" << v(s.iY2) << "</EndY>\n"
                << "      </PDFShape>\n";
            wrote = true;
        },
        [&](const Shape&, const std::vector<const Shape*>& vertices) {
            std::vector<int> xs, ys;
            for (const Shape* v : vertices) {
                xs.push_back(v->iX1 / 20);
                ys.push_back(v->iY1 / 20);
            }
            const int count = static_cast<int>(xs.size());
            std::vector<int> rx = xs, ry = ys;
            bool isRect = false;
            if (count >= 4) {
                isRect = IsRect(rx.data(), ry.data(), count);
            } else {
                const int minX = *std::min_element(xs.begin(), xs.end()),
                          maxX = *std::max_element(xs.begin(), xs.end());
                const int minY = *std::min_element(ys.begin(), ys.end()),
                          maxY = *std::max_element(ys.begin(), ys.end());
                const long long w = static_cast<long long>(maxX) - minX, h = static_cast<long long>(maxY) - minY;
                if (w < 2 || h < 2) {
                    rx = {minX, static_cast<int>(w + 1)};
                    ry = {minY, static_cast<int>(h + 1)};
                    isRect = true;
                }
            }
            if (isRect) {
                rectangle(rx[0], ry[0], rx[1], ry[1]);
            } else {
                out << "      <PDFShape>\n" << i8 << "<Type>Polygon</Type>\n";
                for (int i = 0; i < count; ++i)
                    out << i8 << "<Vertex>\n"
                        << Indent(10) << "<X>" << xs[static_cast<std::size_t>(i)] << "</X>\n"
                        << Indent(10) << "<Y>" << ys[static_cast<std::size_t>(i)] << "</Y>\n"
                        << i8 << "</Vertex>\n";
                out << "      </PDFShape>\n";
            }
            wrote = true;
        });
    return wrote;
}

bool PDF2XML::IsRect(int* x, int* y, int count) const
{
    return IsRectangle(x, y, count);
}

void PDF2XML::BeginPage(int top, int left)
{
    *GetStream() << "    <PDFPage left=\"" << left << "px\" top=\"" << top << "px\" width=\"" << m_pageWidth
                 << "px\" height=\"" << m_pageHeight << "px\">\n";
}

void PDF2XML::EndPage()
{
    *GetStream() << "    </beginpage>\n    </section>\n";
}

bool PDF2XML::IsBold(const wchar_t* name) const
{
    return FontNameIsBold(name);
}

std::wstring PDF2XML::GetFontStyle(const wchar_t* name) const
{
    return FontNameStyle(name);
}

std::wstring PDF2XML::GetFontFace(const wchar_t* name) const
{
    if (!name)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::wstring n(name);
    for (const wchar_t* family : {L"Times", L"Courier", L"Arial", L"Tahoma", L"Garamond"})
        if (n.find(family) != std::wstring::npos)
            return std::wstring(family) + L",serif";
    return L"'" + n + L"',serif";
}

namespace {

struct FontValues {
    std::wstring family, weight, style;
    int size = 0;
    unsigned red = 0, green = 0, blue = 0;
};

} // namespace

std::wstring PDF2XML::GetFontInfo(FontID id)
{
    const FontTracker::Ptr tracker = m_doc ? m_doc->OutputFonts.GetTrackerFromID(id) : nullptr;
    if (!tracker)
        return std::wstring();
    const wchar_t* name = tracker->faceName.c_str();
    const std::wstring weight = IsBold(name) || tracker->isBold ? L"bold" : L"normal";
    const std::wstring style = tracker->isItalic ? L"italic" : GetFontStyle(name);
    const int size = Trunc(tracker->size + 0.5);
    const Color c = tracker->color;
    const std::wstring i8(8, L' '), i10(10, L' ');
    return i8 + L"<font-family>" + GetFontFace(name) + L"</font-family>\n" + i8 + L"<font-size>" +
           std::to_wstring(size) + L"px</font-size>\n" + i8 + L"<color>\n" + i10 + L"<R>" +
           std::to_wstring((c >> 16) & 0xFF) + L"</R>\n" + i10 + L"<G>" + std::to_wstring((c >> 8) & 0xFF) + L"</G>\n" +
           i10 + L"<B>" + std::to_wstring(c & 0xFF) + L"</B>\n" + i8 + L"</color>\n" + i8 + L"<font-weight>" + weight +
           L"</font-weight>\n" + i8 + L"<font-style>" + style + L"</font-style>\n";
}

void PDF2XML::WriteFontInfo(FontID id)
{
    (void)GetFontInfo(id);
}

std::string PDF2XML::FontAttributes(FontID id) const
{
    const FontTracker::Ptr tracker = m_doc ? m_doc->OutputFonts.GetTrackerFromID(id) : nullptr;
    if (!tracker)
        return std::string();
    const wchar_t* name = tracker->faceName.c_str();
    const Color c = tracker->color;
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", unsigned((c >> 16) & 0xFF), unsigned((c >> 8) & 0xFF),
                  unsigned(c & 0xFF));
    const bool bold = IsBold(name) || tracker->isBold;
    const std::wstring style = tracker->isItalic ? L"italic" : GetFontStyle(name);
    return "font-family=\"" + XMLText(GetFontFace(name)) + "\" font-size=\"" +
           std::to_string(Trunc(tracker->size + 0.5)) + "px\" font-color=\"" + colour + "\" font-weight=\"" +
           (bold ? "bold" : "normal") + "\" font-style=\"" + ToU8(style) + "\"";
}

void PDF2XML::WriteFontInfoToStream(FontID id)
{
    *GetStream() << FontAttributes(id);
}

void PDF2XML::WriteFontInfoToString(FontID id, std::wstring& text)
{
    text += ToWStr(FontAttributes(id));
}

void PDF2XML::WriteTextInfoToString(FontID, std::wstring&, std::wstring& text, unsigned int, Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    text += ToWStr(BlockText(*token));
}

void PDF2XML::AnalizeAndWriteTextToStream(Token* token, FontID& id, unsigned int)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    WriteTextInfoToStream(0, 0, token);
    id = token->vFontIds.empty() ? 0 : token->vFontIds.front();
}

namespace {

// The runs of equal font number of a token: (first, end, font).
std::vector<std::tuple<std::size_t, std::size_t, FontID>> FontRuns(const Token& token)
{
    std::vector<std::tuple<std::size_t, std::size_t, FontID>> runs;
    const std::size_t n = std::min(token.sText.size(), token.vFontIds.size());
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && token.vFontIds[j] == token.vFontIds[i])
            ++j;
        runs.emplace_back(i, j, token.vFontIds[i]);
        i = j;
    }
    return runs;
}

} // namespace

void PDF2XML::WriteMultiFontText(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const auto& run : FontRuns(*token))
        *GetStream() << "        <Text>"
                     << XMLText(token->sText.substr(std::get<0>(run), std::get<1>(run) - std::get<0>(run)))
                     << "</Text>\n";
}

void PDF2XML::WriteMultiFontTextToStream(Token* token, FontID& id, unsigned int)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const auto& run : FontRuns(*token)) {
        if (std::get<2>(run) != id) {
            WriteTextInfoToStream(0, 0, token);
            id = std::get<2>(run);
        }
    }
}

void PDF2XML::WriteMultiFontTextToString(Token* token, FontID& id, std::wstring& unused, std::wstring& text,
                                         unsigned int)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const auto& run : FontRuns(*token)) {
        if (std::get<2>(run) != id) {
            WriteTextInfoToString(0, unused, text, 0, token);
            id = std::get<2>(run);
        }
    }
}

std::wstring PDF2XML::ConvertUnicodeToUTF8(const std::basic_string<unsigned short>& text) const
{
    return ToWStr(XMLText(U16String(text.begin(), text.end())));
}

std::wstring PDF2XML::EscapeChars(const U8String& text) const
{
    // Ill-formed UTF-8 is read leniently (U8ToWStr drops a cut sequence);
    // the one XML routine escapes and drops what XML forbids.
    std::wstring wide;
    try {
        U8ToWStr(std::string(text.begin(), text.end()), wide);
    } catch (const Error&) {
        wide.clear();
    }
    return ToWStr(XMLText(wide));
}

} // namespace VUD
} // namespace Corvanta
