// The simple RTF writer: the document header with its font and colour
// tables, the layout and page passes, the run and paragraph writers, RTF
// tables, column paragraphs, and in the framed variant the page background,
// picture frames and recorded shapes.

#include "converter/output/PDF2RTFOrMSWordAutoSimple.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Image/Image.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/OCR.h"
#include "converter/Layout/RightToLeftText.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/OutputStaging.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2Spreadsheet.h"
#include "converter/output/PageOutputSupport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Corvanta {
namespace VUD {

namespace {

constexpr int kMaxTwips = 31680;

int Trunc(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483647.0)
        return -2147483647;
    return static_cast<int>(v);
}

// A tracker's face as the word processors name it: the family ("Times New
// Roman" of "Times New Roman Bold"), bold and italic from the face's style
// words or the tracker's flags.
struct Face {
    std::wstring family;
    bool bold = false;
    bool italic = false;
};
Face FaceOf(const FontTracker& tracker)
{
    std::string name;
    WStrToU8(tracker.faceName, name);
    Face face{tracker.faceName, tracker.isBold || FontStyleExits(name, "Bold"),
              tracker.isItalic || FontStyleExits(name, "Italic")};
    if (face.bold || face.italic)
        U8ToWStr(RemoveFontStyles(name, "Bold Italic"), face.family);
    return face;
}

FontID FontAt(const Token* token, std::size_t i)
{
    return i < token->vFontIds.size() ? token->vFontIds[i] : 0;
}

bool EndsWithSpaceOrHyphen(const Token* t)
{
    return !t->sText.empty() && (t->sText.back() == u' ' || t->sText.back() == u'-');
}

// Whether the flow writes a blank after `t`, before `next` (the token
// written after it): not after a blank or hyphen of its own, nor at a line
// end between two Chinese or Japanese letters, which ends no word (a
// zero-width space stands there).
bool BlankAfter(const Token* t, const Token* next)
{
    if (EndsWithSpaceOrHyphen(t))
        return false;
    return !(next && next->iRow > t->iRow && JoinsWithoutBlank(t->sText, next->sText));
}

bool LeftAligned(const Token* t)
{
    return t->iAlignment == 0 || t->iAlignment == 1 || t->iAlignment == 4;
}

} // namespace

int compare(const void* a, const void* b)
{
    return *static_cast<const int*>(b) - *static_cast<const int*>(a);
}

PDF2RTFOrMSWordAutoSimple::PDF2RTFOrMSWordAutoSimple(Document* doc, ConversionType type)
    : m_doc(doc), m_simpleRTF(type == RTF), m_stream(&m_mem)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    InitStreamStdLocale(m_mem);
    InitStreamStdLocale(m_rtf);
}

PDF2RTFOrMSWordAutoSimple::PDF2RTFOrMSWordAutoSimple(Document* doc, ConversionType type, const std::wstring& path,
                                                     ProgressMonitor* monitor)
    : m_doc(doc), m_simpleRTF(type == RTF), m_stream(&m_out)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (doc->Selections.empty())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!doc->Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    RefuseSourceOutputs(*doc, OutputFormat::RTF, path);
    CreateOutputFile(path);
    m_fileRemover.Attach(path);
    m_out.open(ToU8(path), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_out.good())
        throw Error(ERR_FILE_CREATE, CORVANTA_HERE, errno, ToU8(path));
    InitStreamStdLocale(m_out);
    InitStreamStdLocale(m_rtf);
    // Word's lengths stop at 22 inches: a larger page is drawn scaled to
    // fit, so that its text keeps its places.
    const PagesFittedWithin fitted(*doc, kMaxTwips / 20.0);
    Convert(path, monitor);
}

PDF2RTFOrMSWordAutoSimple::~PDF2RTFOrMSWordAutoSimple()
{
    m_page.reset();
    if (m_out.is_open())
        m_out.close();
}

PDF2RTFOrMSWordAutoSimple::Tail::int_type PDF2RTFOrMSWordAutoSimple::Tail::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (!target || traits_type::eq_int_type(target->sputc(traits_type::to_char_type(c)), traits_type::eof()))
        return traits_type::eof();
    end.Feed(traits_type::to_char_type(c));
    return c;
}

std::streamsize PDF2RTFOrMSWordAutoSimple::Tail::xsputn(const char* bytes, std::streamsize size)
{
    if (!target)
        return 0;
    const std::streamsize written = target->sputn(bytes, size);
    if (written > 0)
        end.Feed(bytes, static_cast<std::size_t>(written));
    return written;
}

int PDF2RTFOrMSWordAutoSimple::Tail::sync()
{
    return target ? target->pubsync() : -1;
}

void PDF2RTFOrMSWordAutoSimple::Delimit(char next)
{
    if (m_tail.end.NeedsDelimiter(next))
        Out() << ' ';
}

std::string PDF2RTFOrMSWordAutoSimple::TakeOutput()
{
    std::string s = m_mem.str();
    m_mem.str("");
    return s;
}

void PDF2RTFOrMSWordAutoSimple::CheckWritten()
{
    Out().flush();
    if (!Out().good())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
}

void PDF2RTFOrMSWordAutoSimple::Convert(const std::wstring&, ProgressMonitor* monitor)
{
    Document& doc = *m_doc;
    const Options& options = doc.ConvOptions;
    // Marks are cleared however the conversion ends, a cancel included.
    const UnmarkTokensOnExit unmark(*m_doc);
    const Options::FormConversionMethod method = PageWriterFormMethod(options);
    const int pages = static_cast<int>(doc.GetPagesNum());
    ProgressMonitorWrapper progress(monitor, 0, 8 * pages, 0);
    m_progress = &progress;
    // The pages go into the spool, the header (with every font of the
    // document) into the file once all pages are through, then the pages.
    BodySpool body;
    struct Forget {
        ProgressMonitorWrapper*& p;
        std::ostream*& stream;
        std::ostream* file;
        ~Forget()
        {
            p = nullptr;
            stream = file;
        }
    } forget{m_progress, m_stream, m_stream};
    m_shapeId = 0;

    for (int n = 1; n <= pages; ++n) {
        const PageNumber number = static_cast<PageNumber>(n);
        // A page outside the selection is not read (its annotations would
        // be, and what they lack reported).
        if (!doc.IsAnythingSelectedOnPage(number))
            continue;
        DrawSelectedPageOnly(doc, number, monitor, method);
        m_page = doc.GetPage(number);
        m_page->Load();
        progress.SetProgress(8 * (n - 1));
        if (OCR::IsEngineAvailable() && m_page->IsForOCR())
            progress.SetMessage(ProgressMonitor::MSG_OCR);
        m_curFont = 0;
        doc.ImagesToBackground = options.GetImagesToBkgrnd();
        const std::shared_ptr<Tokenizer> tokenizer = m_page->PageTokenizer;
        Token* chain = nullptr;
        if (tokenizer) {
            const std::vector<AssembledWord> words = AssembledWords(tokenizer->pFirst);
            tokenizer->CalculateConversion(false, false);
            tokenizer->CalculateTokenPositions(nullptr, false);
            chain = tokenizer->ReadColumnParagraphsInOrder();
            RejoinCutWords(chain, words);
            AppendDrawnLeaders(chain);
            ArrangeRightToLeftTextOfChain(chain);
            SeparateStackedIndices(chain);
        }
        m_parSection = -1;
        m_tableSection = -1;
        doc.FlushResources();

        progress.SetProgress(8 * (n - 1) + 5);
        m_pageProgress = 8 * (n - 1) + 4;
        m_stream = &body.Page();
        WritePage(number, chain, monitor);
        m_stream = forget.file;
        body.Keep();
        progress.SetProgress(8 * (n - 1) + 7);
        m_page->Flush(true, true);
        m_page->Release();
        m_page.reset();
        doc.PageDone(number);
    }

    WriteHeader();
    CheckWritten();
    body.CopyTo([&](const char* bytes, std::size_t size) {
        Out().write(bytes, static_cast<std::streamsize>(size));
        CheckWritten();
    });
    progress.SetProgress(8 * pages);
    Out() << "}\n";
    m_out.close();
    if (m_out.fail())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
    m_fileRemover.Detach();
    m_page.reset();
}

void PDF2RTFOrMSWordAutoSimple::WriteHeader()
{
    const FontTrackers& fonts = m_doc->OutputFonts;
    std::ostream& out = Out();
    out << "{\\rtf1{\\fonttbl";
    for (unsigned f = 2;; ++f) {
        const FontTracker::Ptr t = fonts.GetTrackerFromID(f);
        if (!t)
            break;
        // The family, as the other writers name it: the face's style words
        // ("Times New Roman Bold") go as bold and italic of the runs.
        out << "\n{\\f" << f << " " << PDF2Document::RTFFontName(FaceOf(*t).family) << ";}";
    }
    out << "\n{\\f1000000 Times New Roman;}\n}{\\colortbl;";
    for (unsigned f = 2;; ++f) {
        const FontTracker::Ptr t = fonts.GetTrackerFromID(f);
        if (!t)
            break;
        unsigned r = (t->color >> 16) & 0xFF, g = (t->color >> 8) & 0xFF, b = t->color & 0xFF;
        if (m_simpleRTF && r == 255 && g == 255 && b == 255)
            r = g = b = 0;
        out << "\n\\red" << r << "\\green" << g << "\\blue" << b << ";";
    }
    out << "\n}";
    if (!m_simpleRTF) {
        const Options& o = m_doc->ConvOptions;
        out << "\\margl" << Trunc(o.GetLeftMargin() * 20) << "\\margr" << Trunc(o.GetRightMargin() * 20) << "\\margt"
            << Trunc(o.GetTopMargin() * 20) << "\\margb" << Trunc(o.GetBottomMargin() * 20);
    }
    out << "\\viewkind1\\viewscale100\\ul0\\nosupersub\\cf2\\f3\\fs20";
}

namespace {
// The margins RTF readers take when a file names none, in twips.
constexpr long kDefaultSideMargin = 1800;
constexpr long kDefaultTopMargin = 1440;
} // namespace

void PDF2RTFOrMSWordAutoSimple::WritePage(PageNumber n, Token* chain, ProgressMonitor* monitor)
{
    Document& doc = *m_doc;
    const Options& options = doc.ConvOptions;
    if (!m_page)
        m_page = doc.GetPage(n);
    std::ostream& out = Out();
    m_curFont = 0;
    doc.ImagesToBackground = options.GetImagesToBkgrnd();
    const unsigned w = m_page->GetPageWidth(true), h = m_page->GetPageLength(true);
    if (options.GetLandscape() && w > h)
        out << "\\landscape";
    // The page's own size, also beyond 22 inches (where Word stops): a page
    // cut to that height would run on onto the next. 200 inches, the largest
    // page a PDF has, bounds it.
    long pw = std::min<long>(static_cast<long>(w) * 20, 288000);
    long ph = std::min<long>(static_cast<long>(h) * 20, 288000);
    // Simple RTF keeps the reader's margins, which leave no room on a page
    // smaller than they are (a label, a business card): the reader then
    // sets its text on pages of their own, or drops it. Such a page gets
    // margins of a tenth of its size, and grows to what its lines need
    // within them, as in the other word-processor formats: a label lower
    // than one line of its text would run on over several pages.
    const bool small = m_simpleRTF && (pw < 2 * kDefaultSideMargin * 2 || ph < 2 * kDefaultTopMargin * 2);
    const long side = std::min<long>(kDefaultSideMargin, pw / 10), top = std::min<long>(kDefaultTopMargin, ph / 10);
    if (small) {
        int fitW = static_cast<int>(pw / 20), fitH = static_cast<int>(ph / 20);
        // The page's text opens with an empty paragraph in the writer's
        // 10-point default size.
        constexpr double kOpeningParagraph = 11.5;
        FitPageToTextLines(chain, top / 20.0 + kOpeningParagraph, top / 20.0, side / 20.0, fitW, fitH);
        pw = std::max<long>(pw, fitW * 20L);
        ph = std::max<long>(ph, fitH * 20L);
    }
    out << "\\paperw" << pw << "\\paperh" << ph;
    if (small)
        out << "\\margl" << side << "\\margr" << side << "\\margt" << top << "\\margb" << top;
    m_parSection = -1;
    m_tableSection = -1;
    bool backgroundRan = false;
    int z = -10000;
    if (!m_simpleRTF) {
        out << "\\pgwsxn" << pw << "\\pghsxn" << ph;
        if (!(OCR::IsEngineAvailable() && m_page->IsForOCR())) {
            WriteBackground(monitor);
            backgroundRan = true;
            z = -9999;
        }
    }
    doc.FlushResources();
    if (m_progress)
        m_progress->SetProgress(m_pageProgress + 2);
    bool wroteBlock = false;
    const std::shared_ptr<Tokenizer> tokenizer = m_page->PageTokenizer;
    for (Token* t = chain; t;) {
        if (!m_simpleRTF && t->bActive && t->iType == Token::Image && !doc.ImagesToBackground)
            WritePictureFrame(t, z);
        doc.ImagesToBackground = options.GetImagesToBkgrnd();
        if (t->bActive && t->iType == Token::Text && tokenizer) {
            if (!m_simpleRTF && backgroundRan && !wroteBlock)
                out << "\\pard";
            tokenizer->AnalyzeTableOrParagraph(t, false);
            if (t->bInParagraph) {
                m_parSection = t->iBlock;
                t = Word_RTF_Paragraph(t);
            } else {
                m_tableSection = t->iBlock;
                if (t->bInColumnParagraph)
                    t = Word_RTF_ColumnParagraph(t);
                else
                    t = m_simpleRTF ? Word_RTF_TableStructure(t) : Word_RTF_TableLooks(t);
            }
            wroteBlock = true;
        }
        if (m_simpleRTF)
            out << "\\par\\pard";
        CheckWritten();
        t = t ? t->pNext : nullptr;
    }
    // Turned text has no place in the flow: each of its lines is a
    // paragraph after the page's own.
    if (tokenizer)
        for (std::vector<Token>& line : TurnedTextLines(doc, n, *tokenizer)) {
            out << "\\pard ";
            for (std::size_t k = 0; k < line.size(); ++k) {
                if (k > 0)
                    out << ' ';
                GetTokenFontPaddedText_Word_RTF(&line[k], false);
            }
            out << "\\par\\pard";
            CheckWritten();
        }
    if (!m_simpleRTF) {
        if (backgroundRan && !wroteBlock)
            out << "\\pard";
        out << "\\par\\pard\\sect\\sectd";
    }
    CheckWritten();
}

// ---- Framed variant: background, pictures, shapes ---------------------------

void PDF2RTFOrMSWordAutoSimple::WriteJPEGShape(int left, int top, int right, int bottom, int z,
                                               const unsigned char* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::ostream& out = Out();
    // Every picture lies behind the text (\\shpfblwtxt1 with fBehindDocument):
    // with \\shpfblwtxt0 LibreOffice draws the page's background picture over
    // its words and hides them.
    out << "{\\shp\n{\\*\\shpinst\\shpleft" << left << "\\shptop" << top << "\\shpright" << right << "\\shpbottom"
        << bottom << "\\shpwr3\\shpfblwtxt1\\shpz" << z << "\\shplid" << m_shapeId
        << "\n{\\sp{\\sn shapeType}{\\sv 75}}\n{\\sp{\\sn fBehindDocument}{\\sv 1}}\n{\\sp{\\sn pib}{\\sv "
           "{\\pict\\jpegblip\n";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    out << hex << "}}}}}";
}

void PDF2RTFOrMSWordAutoSimple::WriteBackground(ProgressMonitor* monitor)
{
    Document& doc = *m_doc;
    const Options& options = doc.ConvOptions;
    BufferPtr jpeg;
    doc.BackgroundPicture = false;
    doc.LinesToOutput = options.GetLinesToRTF();
    const ImageConverter::Ptr image = doc.Drawer->GetBackgroundImage(m_page, true, true, 0, 0, 0, 0, monitor);
    if (image && image->IsLoaded())
        image->EncodeJPEG(jpeg, options.GetImageQuality());
    doc.LinesToOutput = false;
    const unsigned w = m_page->GetPageWidth(true), h = m_page->GetPageLength(true);
    if ((!options.GetLinesToRTF() || (options.GetRotatedCharsToBkgrnd() && doc.BackgroundPicture)) && !jpeg.IsEmpty())
        WriteJPEGShape(0, 0, Trunc(w - options.GetLeftMargin()) * 20, Trunc(h - options.GetTopMargin()) * 20, -10000,
                       jpeg.Data(), jpeg.Size());
    if (options.GetLinesToRTF())
        ShapesToRTF();
    ++m_shapeId;
    CheckWritten();
}

void PDF2RTFOrMSWordAutoSimple::WritePictureFrame(Token* token, int& z)
{
    if (!token->pImage)
        return;
    const Options& options = m_doc->ConvOptions;
    BufferPtr jpeg;
    // A picture that cannot be made, or that the JPEG writer refuses for its
    // size, writes no shape; the page goes on.
    const bool made = m_doc->Skipped.MakePicture(m_page ? m_page->GetPageNo() : 0, token->iZOrder, [&] {
        const ImageConverter::Ptr bitmap =
            token->pImage->GetBitmap(options.GetDownsampleImages(), token->uImageColor, nullptr, token->bImageFlipped,
                                     static_cast<unsigned>(iToClockwise(static_cast<int>(token->uImageRotation))));
        if (bitmap && bitmap->IsLoaded())
            bitmap->EncodeJPEG(jpeg, options.GetImageQuality());
    });
    if (!made || jpeg.IsEmpty())
        return;
    // Twips, saturated at the int range (a picture placed near 2^31 points).
    const int left = Trunc((double(token->fXMin) - options.GetLeftMargin()) * 20);
    const double topTw = (double(token->fYTop) - options.GetTopMargin()) * 20;
    const int top = topTw > 1.0 ? Trunc(topTw) : 1;
    const int right = Trunc(std::fabs((double(token->fXMaxRaw) - double(token->fXMin)) * 20.0) + left);
    const int bottom = Trunc(std::fabs((double(token->fYBottom) - double(token->fYTop)) * 20.0) + top);
    WriteJPEGShape(left, top, right, bottom, z, jpeg.Data(), jpeg.Size());
    ++m_shapeId;
    ++z;
}

void PDF2RTFOrMSWordAutoSimple::ShapesToRTF()
{
    if (!m_page)
        return;
    std::ostream& out = Out();
    long announced = 0;
    int polygon = 0;
    int x0 = 0, y0 = 0;
    for (Iterator<ShapeRecords> it = m_page->ShapeCursor; !it.IsEndOrInvalid(); --it) {
        const Shape& s = *it;
        if (s.iType <= 0) {
            out << "\n{\\shp {\\*\\shpinst\\shpleft" << s.iX1 << "\\shptop" << s.iY1 << "\\shpright" << s.iX2
                << "\\shpbottom" << s.iY2
                << "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz0\\shplid1"
                   "{\\sp{\\sn shapeType}{\\sv 20}}{\\sp{\\sn fBehindDocument}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv "
                << s.uColor << "}}{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn lineWidth}{\\sv " << s.iWidth << "}} }} ";
            continue;
        }
        if (s.iType == 1)
            announced = static_cast<long>(s.uColor);
        if (announced < 1)
            continue;
        if (s.iType == 1) {
            x0 = s.iX1;
            y0 = s.iY1;
            out << "\n\n{\\shp {\\*\\shpinst\\shpleft" << s.iX1 << "\\shptop" << s.iY1 << "\\shpright" << s.iX2
                << "\\shpbottom" << s.iY2 << "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz"
                << polygon << "\\shplid" << polygon
                << "{\\sp{\\sn shapeType}{\\sv 0}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
                   "{\\sp{\\sn geoRight}{\\sv "
                << (s.iX2 - x0) << "}}{\\sp{\\sn geoBottom}{\\sv " << (s.iY2 - y0)
                << "}}\n{\\sp{\\sn pVerticies}{\\sv 8;" << announced << ";";
            ++polygon;
        } else if (s.iType == 3) {
            out << "(" << (s.iX1 - x0) << "," << (s.iY1 - y0) << ")}}\n{\\sp{\\sn pSegmentInfo}{\\sv 2;"
                << (2 * announced + 2) << ";16384;45824;";
            for (long k = 0; k < announced - 1; ++k)
                out << "1;45824;";
            out << "24577;32768}}\n{\\sp{\\sn fFillOK}{\\sv 1}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv "
                << s.uColor
                << "}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn lineType}{\\sv 0}}{\\sp{\\sn fArrowheadsOK}{\\sv 1}}"
                   "{\\sp{\\sn fBehindDocument}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv 0}}\n}}";
            announced = 0;
        } else {
            out << "(" << (s.iX1 - x0) << "," << (s.iY1 - y0) << ");";
        }
    }
    m_page->ClearShapes();
}

// ---- Runs -------------------------------------------------------------------

void PDF2RTFOrMSWordAutoSimple::SetFont(unsigned font)
{
    if (font == m_curFont)
        return;
    const FontTracker::Ptr t = m_doc->OutputFonts.GetTrackerFromID(font);
    double size = t ? t->size : 12.0;
    if (m_simpleRTF && size <= 9)
        size = 9;
    Out() << "\\ul0\\nosupersub\\cf" << (font > 0 ? font - 1 : 0) << PDF2Document::FontWordsRTF(font) << "\\fs"
          << Trunc(size * 2) << (t && t->isUnderlined ? "\\ul " : " ") << (t && FaceOf(*t).bold ? "\\b " : "\\b0")
          << (t && FaceOf(*t).italic ? "\\i " : "\\i0");
    m_curFont = font;
}

void PDF2RTFOrMSWordAutoSimple::GetTokenFontPaddedText_Word_RTF(Token* token, bool inCell)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::ostream& out = Out();
    std::size_t n = token->sText.size();
    if (inCell) {
        out << "{";
        m_curFont = 0;
    } else if (n > 0 && token->sText[n - 1] == u'-') {
        --n;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const FontID f = FontAt(token, i);
        const char16_t c = token->sText[i];
        if (f != m_curFont)
            SetFont(f);
        // Control characters have no place in the text.
        if (c != 0 && c != u'\t' && (c < 0x20 || c == 0x7F))
            continue;
        // The attributes, a paragraph's start or a cell's end may have been
        // written last. A C1 control is written as its code: a byte of
        // 0x80 to 0x9F is a Windows-1252 character to the reader (0x84
        // would read as U+201E), not the control it stands for.
        const bool unicode = c > 254 || (c >= 0x80 && c < 0xA0);
        const bool escaped = c == u'{' || c == u'}' || c == u'\\' || unicode;
        Delimit(escaped ? '\\' : c == 0 ? 'X' : static_cast<char>(c));
        if (c == u'{' || c == u'}' || c == u'\\')
            out << '\\' << static_cast<char>(c);
        else if (unicode)
            out << "\\u" << static_cast<int>(static_cast<std::int16_t>(c)) << "?";
        else if (c == 0)
            out << "X";
        else
            out << static_cast<char>(c);
    }
    // The cell's group ends and the attributes of before it are in force
    // again.
    if (inCell) {
        out << "}";
        m_curFont = 0;
    }
}

void PDF2RTFOrMSWordAutoSimple::SetParagraphAlignment(Token* token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    switch (token->iAlignment) {
    case 1:
        Out() << "\\ql ";
        break;
    case 2:
        Out() << "\\qc ";
        break;
    case 3:
        Out() << "\\qr ";
        break;
    case 4:
        Out() << "\\qj ";
        break;
    default:
        break;
    }
}

// ---- Paragraphs ---------------------------------------------------------------

bool PDF2RTFOrMSWordAutoSimple::InParagraph(const Token* t) const
{
    return t->bActive && t->iType != Token::Image && t->iType != Token::Control && t->bInParagraph &&
           t->iBlock == m_parSection;
}

bool PDF2RTFOrMSWordAutoSimple::InTable(const Token* t) const
{
    return t->bActive && t->iType != Token::Image && t->iType != Token::Control && !t->bInParagraph &&
           !t->bInColumnParagraph && t->iBlock == m_tableSection;
}

bool PDF2RTFOrMSWordAutoSimple::InColumnParagraph(const Token* t) const
{
    return t->bActive && t->iType != Token::Image && t->iType != Token::Control && !t->bInParagraph &&
           t->bInColumnParagraph && t->iBlock == m_tableSection;
}

Token* PDF2RTFOrMSWordAutoSimple::Word_RTF_Paragraph(Token* p)
{
    if (!p)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::ostream& out = Out();
    const Options& options = m_doc->ConvOptions;
    const bool lineSpacing = options.GetWordLineSpacingForFrames();
    int count = 0;
    long sum = 0;
    for (const Token* t = p; t && InParagraph(t); t = t->pNext) {
        ++count;
        if (!m_simpleRTF)
            sum += Trunc(t->dFontSize * 2 + 0.4);
    }
    const int average = m_simpleRTF ? 0 : Trunc(static_cast<double>(sum) / std::max(count, 1) + 0.5);
    const Tokenizer* tk = m_page ? m_page->PageTokenizer.get() : nullptr;
    const double blockLeft = tk ? tk->fBlockXMin : p->fXMin;
    double d = 0;
    out << "\\par\\pard";
    SetParagraphAlignment(p);
    if (!m_simpleRTF && tk) {
        const double yTop = tk->fBlockYMin * 20.0;
        const int y = yTop > 1.0 ? Trunc(yTop) : 1;
        const double w = static_cast<double>(tk->fBlockXMax) - tk->fBlockXMin;
        const int frame = Trunc(std::fabs(w * 20));
        d = Trunc(w) * 0.037;
        const int rows = tk->iBlockRows;
        const int a =
            Trunc(((static_cast<double>(p->fYTop) + p->fYBottom) * -0.5 + tk->fBlockYMax) / std::max(rows, 1) * 20);
        int s = a < 264 ? 240 : (a >= 325 && a <= 395) ? 360 : a <= 432 ? a : 480;
        if (lineSpacing)
            s = Trunc(average * 11.5);
        if (rows >= 2) {
            s = Trunc((static_cast<double>(tk->fBlockYMax) - p->fYBottom) / (rows - 1) * 20);
        } else if (lineSpacing && p->pPrev) {
            const double gap = (static_cast<double>(p->fYBottom) - p->pPrev->fYBottom) * 20;
            if (s > gap)
                s = Trunc(gap);
        }
        if (lineSpacing)
            s = std::max(s, average * 9);
        out << "\\pvpg\\phpg\\posx" << std::min(Trunc(tk->fBlockXMin * 20.0), kMaxTwips) << "\\posy"
            << std::min(y, kMaxTwips);
        if (lineSpacing) {
            if (rows > 1)
                out << "\\absw" << (frame + 100) << "\\sl-" << s << "\\slmult0 ";
            else
                out << "\\sl-" << s << "\\slmult1 ";
        } else if (count == 1) {
            out << "\\sl" << s << "\\slmult1 ";
        } else {
            out << "\\absw" << frame << "\\sl" << s << "\\slmult0 ";
        }
    }
    bool previousIndented = false;
    bool indentedRun = false;
    for (Token* t = p; t; t = t->pNext) {
        if (!InParagraph(t))
            return t->pPrev;
        if (m_simpleRTF && !t->pNext && t->bIsNumber &&
            (!PDF2Spreadsheet::IsNumberWith_Decimal_Commas(t->sText) || !IsNumberWithBlanks(t->sText, false)))
            return nullptr;
        if (t->iColumn == 1 && t->fXMin > blockLeft + d) {
            if (previousIndented) {
                indentedRun = true;
            } else {
                indentedRun = false;
                if (LeftAligned(p)) {
                    if (t == p)
                        out << "\t";
                    else if (lineSpacing && !m_simpleRTF)
                        out << "\\par\\tx" << Trunc((t->fXMin - blockLeft) * 20) << "\\tab ";
                    else
                        out << "\\par\t";
                }
                previousIndented = true;
            }
        } else {
            previousIndented = false;
            if (indentedRun && t->iColumn == 1 && LeftAligned(p))
                out << "\\par ";
            indentedRun = false;
        }
        GetTokenFontPaddedText_Word_RTF(t, false);
        if (BlankAfter(t, t->pNext))
            out << " ";
        else if (!EndsWithSpaceOrHyphen(t))
            out << "\\u8203?";
    }
    return nullptr;
}

// ---- Tables -------------------------------------------------------------------

Token* PDF2RTFOrMSWordAutoSimple::Word_RTF_TableStructure(Token* first)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::ostream& out = Out();
    const int columns = m_page && m_page->PageTokenizer ? m_page->PageTokenizer->iBlockMaxColumn : 0;
    const auto rowEnd = [&] {
        out << "\n{\\trowd\\trautofit1\\intbl";
        for (int k = 1; k <= columns; ++k)
            out << "\n\\cltxlrtb\\clftsWidth1\\cellx" << k * 8640 / columns;
        out << "\n\\row}";
    };
    out << "\\par\\pard{";
    int n = 0;
    int row = -1;
    bool open = false;
    Token* t = first;
    for (; t && InTable(t); t = t->pNext) {
        if (!open || t->iRow != row) {
            if (open) {
                for (int k = n; k < columns; ++k)
                    out << "\n\\cell\n";
                rowEnd();
            }
            out << "\n\n\\trowd\\trautofit1\\intbl";
            row = t->iRow;
            open = true;
            n = 0;
        }
        for (; n < t->iColumn - 1; ++n)
            out << "\n{}\\cell";
        GetTokenFontPaddedText_Word_RTF(t, true);
        out << "\\cell";
        n = t->iColumn;
    }
    for (int k = n; k < columns; ++k)
        out << "\n{}\\cell";
    rowEnd();
    out << "\n\n}";
    return t ? t->pPrev : nullptr;
}

Token* PDF2RTFOrMSWordAutoSimple::Word_RTF_TableLooks(Token* first)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::ostream& out = Out();
    Token* t = first;
    for (; t && InTable(t); t = t->pNext) {
        const double top = t->fYTop * 20.0;
        out << "\\par\\pard\\pvpg\\phpg\\posx" << std::min(Trunc(t->fXMin * 20.0), kMaxTwips) << "\\posy"
            << std::min(top > 1.0 ? Trunc(top) : 1, kMaxTwips) << " ";
        GetTokenFontPaddedText_Word_RTF(t, false);
    }
    return t ? t->pPrev : nullptr;
}

// ---- Column paragraphs ----------------------------------------------------------

void PDF2RTFOrMSWordAutoSimple::BreakColumnParagraphs(Token* first, int column)
{
    VUD::BreakColumnParagraphs(first, column);
}

Token* PDF2RTFOrMSWordAutoSimple::Word_RTF_ColumnParagraph(Token* first)
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::ostream& out = Out();
    const Tokenizer* tk = m_page ? m_page->PageTokenizer.get() : nullptr;
    const int columns = tk ? std::max(tk->iBlockMaxColumn, 0) : 0;
    std::vector<Token*> block;
    Token* end = first;
    for (; end && InColumnParagraph(end); end = end->pNext)
        block.push_back(end);
    Token* const result = end ? end->pPrev : nullptr;

    std::vector<int> counts(static_cast<std::size_t>(columns) + 1, 0);
    for (const Token* t : block)
        if (!t->bEmpty && t->iColumn >= 0 && t->iColumn <= columns)
            ++counts[static_cast<std::size_t>(t->iColumn)];
    int most = 0;
    for (int j = 1; j <= columns; ++j)
        most = std::max(most, counts[static_cast<std::size_t>(j)]);
    std::vector<std::pair<int, int>> groups;
    for (int j = 1; j <= columns; ++j) {
        if (counts[static_cast<std::size_t>(j)] > most * 0.5)
            groups.push_back({j, j});
        else if (!groups.empty())
            groups.back().second = j;
    }
    for (const auto& g : groups) {
        const int f = g.first, l = g.second;
        BreakColumnParagraphs(first, f);
        const double colTop = tk && static_cast<std::size_t>(f) < tk->vColumnYMin.size()
                                  ? tk->vColumnYMin[static_cast<std::size_t>(f)]
                                  : first->fYTop;
        const double colLeft = tk && static_cast<std::size_t>(f) < tk->vColumnXMin.size()
                                   ? tk->vColumnXMin[static_cast<std::size_t>(f)]
                                   : first->fXMin;
        const int y = colTop * 20.0 > 1.0 ? Trunc(colTop * 20.0) : 1;
        std::vector<int> lefts, rights;
        for (const Token* t : block)
            if (t->iColumn >= f && t->iColumn <= l) {
                lefts.push_back(Trunc(t->fXMin));
                rights.push_back(Trunc(t->fXMax));
            }
        if (lefts.empty())
            continue;
        std::qsort(lefts.data(), lefts.size(), sizeof(int), compare);
        std::qsort(rights.data(), rights.size(), sizeof(int), compare);
        const int x = lefts[static_cast<std::size_t>(Trunc(lefts.size() * 0.8))];
        const int r = rights[static_cast<std::size_t>(Trunc(rights.size() * 0.4))];
        const int w = r - x;
        if (!m_simpleRTF)
            out << "\\par\\pard\\qj\\pvpg\\phpg\\posx" << std::min(Trunc(x * 20.0), kMaxTwips) << "\\posy"
                << std::min(y, kMaxTwips) << "\\absw" << Trunc(std::fabs(w * 20.0)) << " ";
        const double d = w * 0.037;
        bool previousIndented = false, currentIndented = false, pending = false, justBroke = false;
        const Token* groupFirst = nullptr;
        for (Token* t : block) {
            if (t->iColumn < f || t->iColumn > l)
                continue;
            if (!groupFirst)
                groupFirst = t;
            if (t->iColumn != f) {
                currentIndented = previousIndented;
            } else if (t->fXMin > Trunc(colLeft) + d) {
                currentIndented = true;
                if (previousIndented) {
                    pending = true;
                } else {
                    pending = false;
                    if (t == groupFirst)
                        out << "\t";
                    else if (!justBroke)
                        out << "\\par\t";
                }
            } else {
                currentIndented = false;
                if (pending && !justBroke)
                    out << "\\par ";
                pending = false;
            }
            GetTokenFontPaddedText_Word_RTF(t, false);
            justBroke = false;
            if (t->bColParBreak) {
                out << "\\par\\par ";
                justBroke = true;
            } else if (!EndsWithSpaceOrHyphen(t)) {
                out << " ";
            }
            previousIndented = currentIndented;
        }
    }
    return result;
}

} // namespace VUD
} // namespace Corvanta
