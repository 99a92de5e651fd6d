// The DOCX building blocks of the word-processor writer: the package and its
// archive members, the part streams, sections with columns, runs with fonts,
// scripts and hyperlinks, floating text boxes, anchored drawings, page
// margins from the content and the PPTX compression of wide text.

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>

namespace Corvanta {
namespace VUD {

namespace {

const char* const kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// The last word of a relationship type is appended to this prefix, for instance "styles" for a
// fixed part or "hyperlink" for a link.
const char* const kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A point value with one decimal, as VML positions are written.
std::string OneDecimal(double value)
{
    // Infinite and NaN values become 0.0, since "inf" or "nan" is no valid length in a style. Huge
    // values are cut at the buffer size by snprintf rather than overrunning it.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", std::isfinite(value) ? value : 0.0);
    return buffer;
}

// An attribute value or text taken from outside: escaped, forbidden
// characters dropped, UTF-8.
std::string XmlText(const std::u16string& text)
{
    U8String out;
    AdjustUnicodeTextForXML(text, out);
    return out;
}

// Wide strings go through UTF-16 so that both overloads share the same escaping; font names arrive
// this way.
std::string XmlText(const std::wstring& text)
{
    std::u16string u16;
    WStrToU16(text, u16);
    return XmlText(u16);
}

} // namespace

// Writes the declaration and the opening tag only, so whoever calls this has to write the closing
// tag. The root L"document" gives "<w:document ...>". It must be the first thing written to a
// part, because an XML declaration is allowed only at the very start.
void AddDocxXmlHdr(std::ostream& out, const std::wstring& root)
{
    std::string name;
    WStrToU8(root, name);
    out << kXmlDecl << "<w:" << name << " xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
        << " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
        << " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
        << " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
        << " xmlns:v=\"urn:schemas-microsoft-com:vml\""
        << " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
        << " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
        << " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        << " xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\">\n";
}

// Package archive ----------------------------------------------------------------

void PDF2Document::OpenArchive(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // One package at a time: a second open is refused until CloseArchive has cleared pArchive,
    // which keeps the handle of the first from being lost.
    if (pArchive)
        throw Error(ERR_ALREADY_INITIALIZED, CORVANTA_HERE);
    pArchive = ArchiveOpen(path);
    // Attached only once the open has succeeded, so a failed ArchiveOpen leaves the remover
    // without this path.
    outputRemover.Attach(path);
}

// Members are written one after another: OpenFileArchive, any number of writes, then
// CloseFileArchive. The AddFileArchive overloads bundle these three steps.
void PDF2Document::OpenFileArchive(const std::wstring& name)
{
    ArchiveCurrentFileOpen(pArchive, name);
}

void PDF2Document::WriteArchive(const std::string& bytes)
{
    ArchiveWrite(pArchive, bytes);
}

void PDF2Document::WriteNArchive(const char* bytes, unsigned long count)
{
    if (!bytes)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The archive takes a 32-bit count. Where unsigned long has 64 bits, a larger count would be
    // silently cut by the cast below, so it is refused first; where it has 32 bits, the test can't
    // be true.
    if (count > 0xFFFFFFFFul)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    ArchiveWriteN(pArchive, reinterpret_cast<const unsigned char*>(bytes), static_cast<std::uint32_t>(count));
}

void PDF2Document::WriteNArchive(std::istream& stream, int offset, unsigned long count)
{
    if (offset < 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (count > 0xFFFFFFFFul)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    ArchiveWriteN(pArchive, stream, offset, static_cast<std::uint32_t>(count));
}

void PDF2Document::CloseFileArchive()
{
    ArchiveCurrentFileClose(pArchive);
}

void PDF2Document::AddFileArchive(const std::wstring& name, const std::wstring& filePath)
{
    if (!pArchive)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OpenFileArchive(name);
    ArchiveWriteContentsOfFile(pArchive, filePath);
    CloseFileArchive();
}

void PDF2Document::AddFileArchive(const std::wstring& name, const char* bytes, unsigned long count)
{
    OpenFileArchive(name);
    WriteNArchive(bytes, count);
    CloseFileArchive();
}

void PDF2Document::CloseArchive()
{
    // Closing twice, or closing what was never opened, does nothing.
    if (!pArchive)
        return;
    ArchiveFilePtr archive = pArchive;
    // The member is cleared before the close call, so if ArchiveClose throws, no stale handle
    // stays behind and a later CloseArchive doesn't try again.
    pArchive = nullptr;
    ArchiveClose(archive);
}

// Part streams ---------------------------------------------------------------------

void PDF2Document::DocxStreamsInitialFilling(bool& useDiskBuf, const std::wstring& path)
{
    OpenArchive(path);
    // The flag works both ways: when the disk buffer can't be opened, the caller gets false back
    // and conversion goes on without it instead of failing.
    if (useDiskBuf && !docxDocDiskBuf.Open(L"buf", L"xml"))
        useDiskBuf = false;
    std::ostream& types = docxContentTypesStream;
    types << kXmlDecl << "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n";
    // An Override gives the type of one part by its absolute name, while a Default, written by def
    // below, covers every part with that extension that has no Override. The last argument is only
    // white space put after the element.
    const auto over = [&types](const char* part, const char* type, const char* end) {
        types << "<Override PartName=\"" << part << "\" ContentType=\"" << type << "\" />" << end << "\n";
    };
    const auto def = [&types](const char* extension, const char* type) {
        types << "<Default Extension=\"" << extension << "\" ContentType=\"" << type << "\" />\n";
    };
    over("/word/footnotes.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml", "");
    def("jpeg", "image/jpeg");
    def("rels", "application/vnd.openxmlformats-package.relationships+xml");
    def("xml", "application/xml");
    over("/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml", "");
    over("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml", " ");
    over("/word/endnotes.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml", " ");
    over("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml", "");
    over("/word/settings.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml", "");
    over("/word/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml", "");
    over("/word/fontTable.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml", "");
    over("/word/webSettings.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.webSettings+xml", "");
    over("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml", "");

    docxRelsStream << kXmlDecl
                   << "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n";
    // These ids are taken for good: an id given to any later relationship in this stream, such as
    // the hyperlinks numbered from iDocxRelId, must not repeat one of them. Targets are relative
    // to the folder of document.xml.
    const char* const fixed[][3] = {{"rId8", "theme", "theme/theme1.xml"},
                                    {"rId3", "webSettings", "webSettings.xml"},
                                    {"rId7", "fontTable", "fontTable.xml"},
                                    {"rId2", "settings", "settings.xml"},
                                    {"rId1", "styles", "styles.xml"}};
    for (const auto& rel : fixed)
        docxRelsStream << "  <Relationship Id=\"" << rel[0] << "\" Type=\"" << kRelType << rel[1] << "\" Target=\""
                       << rel[2] << "\" />\n";

    std::iostream& body = GetDOCXDocumentStream();
    AddDocxXmlHdr(body, L"document");
    body << "  <w:body>\n";
}

// Leaves both the root and the paragraph open, so the header or footer content can follow as
// further runs. The empty run sets 12 points, as w:sz counts half points.
void PDF2Document::AddDocxHeadFootBeg(std::ostream& out, const std::wstring& root)
{
    AddDocxXmlHdr(out, root);
    out << " <w:p>\n"
        << "   <w:r>\n"
        << "     <w:rPr>\n"
        << "       <w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\" />\n"
        << "       <w:sz w:val=\"24\" />\n"
        << "       <w:szCs w:val=\"24\" />\n"
        << "     </w:rPr>\n"
        << "     <w:t></w:t>"
        << "   </w:r>\n";
}

// Writes a paragraph without text, with an indent and an exact line height in twentieths of a
// point. It can also carry waiting drawings and a column break.
void PDF2Document::AddEmptyParDOCX(int left, int line, bool columnBreak, int alignment)
{
    std::iostream& body = GetDOCXDocumentStream();
    body << "   <w:p>\n"
         << "    <w:pPr>\n"
         << "      <w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" << line << "\" w:lineRule=\"exact\" />\n"
         << "      <w:ind w:left=\"" << left << "\" />\n";
    static const char* const kAlign[] = {"left", "center", "right", "both"};
    // Alignment counts from 1, so 3 reads kAlign[2] and gives "right". Any other value, 0
    // included, writes no w:jc and leaves the alignment to the style.
    if (alignment >= 1 && alignment <= 4)
        body << "      <w:jc w:val=\"" << kAlign[alignment - 1] << "\" />\n";
    body << "      <w:rPr>\n"
         << "        <w:sz w:val=\"24\" />\n"
         << "        <w:szCs w:val=\"24\" />\n"
         << "      </w:rPr>\n"
         << "    </w:pPr>\n";
    // Waiting drawings need a paragraph to be anchored in. They go behind the properties because
    // w:pPr has to be the first child of w:p.
    if (StreamIsLastWritten(docxPageStream))
        body << SStreamReset(docxPageStream);
    // Remembers where content of this paragraph starts, ahead of the column break, so
    // InsertAnchParShapesDOCX can later put drawings there.
    iDocxParTextPos = static_cast<int>(body.tellp());
    if (columnBreak)
        body << "    <w:r>\n"
             << "      <w:rPr>\n"
             << "        <w:sz w:val=\"24\" />\n"
             << "        <w:szCs w:val=\"24\" />\n"
             << "      </w:rPr>\n"
             << "      <w:br w:type=\"column\" />\n"
             << "    </w:r>\n";
    body << "   </w:p>\n";
}

// Sections -------------------------------------------------------------------------

const std::vector<Tokenizer::Column>& PDF2Document::ColumnSection(int section, int col) const
{
    if (!spCurPage || !spCurPage->PageTokenizer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const std::vector<std::vector<Tokenizer::Column>>& sections = spCurPage->PageTokenizer->vColParColumns;
    // Section and column numbers come from the tokens: one the tokenizer
    // has no entry for is an inconsistency, never a read past its lists.
    if (section < 0 || static_cast<std::size_t>(section) >= sections.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, section);
    const std::vector<Tokenizer::Column>& columns = sections[static_cast<std::size_t>(section)];
    if (col < 0 || static_cast<std::size_t>(col) >= columns.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, col);
    return columns;
}

// Turns the measured gap right of a column into one of five fixed spacings, all in twips. For the
// last column the gap runs to the right page margin, so dMarginRight must be set before. A gap of
// 120 gives 60 and one of 300 gives 160; overlapping columns, with a negative gap, get 20.
int PDF2Document::iDistBetweenCols(int col, int section)
{
    const std::vector<Tokenizer::Column>& columns = ColumnSection(section, col);
    const Tokenizer::Column& c = columns[static_cast<std::size_t>(col)];
    int gap;
    if (col + 1 < static_cast<int>(columns.size()))
        gap = columns[col + 1].iLeft - c.iLeft - c.iWidth;
    else
        gap = static_cast<int>(spCurPage->GetPageWidth(true) * 20.0 - c.iLeft - c.iWidth - dMarginRight * 20.0);
    if (gap < 31)
        return 20;
    if (gap < 101)
        return 40;
    if (gap < 151)
        return 60;
    if (gap < 201)
        return 110;
    return 160;
}

// Width plus space of a column should reach the left edge of the next one. Take a last column with
// iLeft 6400 and iWidth 5000 on a 612 point page with a 36 point right margin: the gap is 12240 -
// 6400 - 5000 - 720 = 120, so space is 60 and width is 12240 - 6400 - 60 - 720 = 5060.
void PDF2Document::CalcColWidth(int col, int section, int& width, int& space)
{
    const std::vector<Tokenizer::Column>& columns = ColumnSection(section, col);
    const int n = static_cast<int>(columns.size());
    space = iDistBetweenCols(col, section);
    // Tested before col == 0, so that a section with a single column takes this branch and
    // columns[1] is not read past the end.
    if (col == n - 1) {
        width =
            static_cast<int>(spCurPage->GetPageWidth(true) * 20.0 - columns[col].iLeft - space - dMarginRight * 20.0);
        if (width <= 100)
            width = 100;
    } else if (col == 0) {
        // The first column starts at the page margin, not at its own iLeft, hence the left margin
        // is subtracted.
        width = static_cast<int>(columns[1].iLeft - space - dMarginLeft * 20.0);
    } else {
        width = columns[col + 1].iLeft - space - columns[col].iLeft;
    }
}

// A negative section stands for the page's own section, while 0 and up name a column section of
// the tokenizer. With withParagraph the properties sit in a small paragraph of their own, which
// ends the section there; without it a bare w:sectPr is written, the form that closes the body.
void PDF2Document::AddSectDOCX(int section, bool withParagraph)
{
    const Options& options = pDoc->ConvOptions;
    std::iostream& body = GetDOCXDocumentStream();
    if (withParagraph)
        body << "   <w:p>\n"
             << "    <w:pPr>\n"
             << "     <w:spacing w:after=\"0\" w:line=\"" << kAnchorParTwips
             << "\" w:lineRule=\"exact\" />\n"
             << "     <w:rPr>\n"
             << "      <w:sz w:val=\"12\" />\n"
             << "      <w:szCs w:val=\"12\" />\n"
             << "     </w:rPr>\n";
    body << "     <w:sectPr>\n";
    int headerDistance = 0;
    int footerDistance = 0;
    // Only the first call with a negative section gets the page section; while bPageSectionDone
    // stays set, further calls write continuous sections, which don't force a new page.
    if (bPageSectionDone || section >= 0) {
        body << "      <w:type w:val=\"continuous\" /> \n";
    } else {
        // The page's own section: it starts a new page.
        bPageSectionDone = true;
        bFirstSectionDone = true;
        // A header is referenced once: the id is reset to -1 after use, and later sections without
        // a reference inherit the header from the one before. The distance stays 0 unless a
        // reference is written here.
        if (m_headerRelId >= 0) {
            body << "      <w:headerReference w:type=\"default\" r:id=\"rId" << m_headerRelId << "\" />\n";
            m_headerRelId = -1;
            headerDistance = static_cast<int>(options.GetHeaderSize() * 20);
        }
        if (m_footerRelId >= 0) {
            body << "      <w:footerReference w:type=\"default\" r:id=\"rId" << m_footerRelId << "\" />\n";
            m_footerRelId = -1;
            footerDistance = static_cast<int>(options.GetFooterSize() * 20);
        }
    }
    // Output sizes, when set, win over the size of the source page. Both are in points and are
    // multiplied by 20 for twips, so 612 by 792 becomes 12240 by 15840.
    const unsigned width =
        iOutputPageWidth > 0 ? static_cast<unsigned>(iOutputPageWidth) : spCurPage->GetPageWidth(true);
    const unsigned length =
        iOutputPageLength > 0 ? static_cast<unsigned>(iOutputPageLength) : spCurPage->GetPageLength(true);
    body << "      <w:pgSz w:w=\"" << width * 20 << "\" w:h=\"" << length * 20 << "\"";
    // Readers take the orientation from the attribute, not from the sizes.
    if (width > length)
        body << " w:orient=\"landscape\"";
    body << " />\n";
    // Top and bottom margins are written as negative numbers, which in WordprocessingML means an
    // exact distance: a tall header or footer then overlaps the text instead of pushing it away. A
    // margin of 36 points gives -720. Zero becomes -20 under default page margins and 0 otherwise.
    const auto vertical = [&options](double margin) {
        const int t = static_cast<int>(margin * 20);
        if (margin > 0)
            return -t;
        if (margin < 0)
            return t;
        return options.GetPageMargins() == Options::PageMarginsDefault ? -20 : 0;
    };
    body << "      <w:pgMar w:top=\"" << vertical(dMarginTop) << "\" w:right=\"" << static_cast<int>(dMarginRight * 20)
         << "\" w:bottom=\"" << vertical(dMarginBottom) << "\" w:left=\"" << static_cast<int>(dMarginLeft * 20)
         << "\" \n"
         << "      w:header=\"" << headerDistance << "\" w:footer=\"" << footerDistance << "\" w:gutter=\"0\" />\n";
    if (section >= 0) {
        const int n = static_cast<int>(ColumnSection(section, 0).size());
        body << "      <w:cols w:num=\"" << n << "\" w:space=\"720\" w:equalWidth=\"0\">\n";
        for (int i = 0; i < n; ++i) {
            // Both values are starting values that CalcColWidth overwrites. iColSpacing is a
            // member, so after the loop it still holds the spacing of the last column.
            iColSpacing = 10;
            int colWidth = 10;
            CalcColWidth(i, section, colWidth, iColSpacing);
            body << "        <w:col w:w=\"" << colWidth << "\" w:space=\"" << iColSpacing << "\" w:equalWidth=\"0\" />\n";
        }
        body << "      </w:cols>\n";
    }
    body << "     </w:sectPr>\n";
    if (withParagraph) {
        body << "    </w:pPr>\n";
        // The drawings are runs of the paragraph and so may only follow the closed w:pPr.
        if (StreamIsLastWritten(docxPageStream))
            body << SStreamReset(docxPageStream);
        body << "   </w:p>\n";
        iDocxSectEndPos = static_cast<int>(body.tellp());
    }
}

// Sets the page margins, in points, from the box around the active text and the usable tables, and
// returns the page width. Column widths and section properties read these margins, so this has to
// run before them. A null first token is allowed and counts as a page without text.
double PDF2Document::CalcPageMargins(Token* first)
{
    const Options& options = pDoc->ConvOptions;
    const double pageWidth = spCurPage->GetPageWidth(true);
    bool any = false;
    double minL = 0, maxR = 0, minT = 0;
    Token* firstCounted = nullptr;
    // Widens the common box by one item. Coordinates off the page on the negative side count as 0.
    // The first item sets the box outright, because starting from zeros would pin the left and top
    // edges to 0.
    const auto take = [&](double l, double r, double t) {
        l = std::max(0.0, l);
        r = std::max(0.0, r);
        t = std::max(0.0, t);
        if (!any) {
            minL = l;
            maxR = r;
            minT = t;
            any = true;
        } else {
            minL = std::min(minL, l);
            maxR = std::max(maxR, r);
            minT = std::min(minT, t);
        }
    };
    for (Token* token = first; token; token = token->pNext) {
        if (!token->bActive || token->iType != Token::Text)
            continue;
        take(token->fXMin, token->fXMax, token->fYTop);
        if (!firstCounted)
            firstCounted = token;
    }
    if (options.GetMSWordTables())
        for (const VGTable& table : spCurPage->VGTables)
            if (table.Usable && table.RowCount > 0 && table.ColumnCount > 0 && !table.RowBounds.empty() &&
                !table.ColumnBounds.empty())
                take(table.ColumnBounds.front(), table.ColumnBounds.back(), table.RowBounds.front());
    // When the first counted token belongs to a column paragraph, the text starts 12 points
    // higher: a top of 60 counts as 48.
    if (firstCounted && firstCounted->iColParCount > 0)
        minT -= 12;
    if (!any) {
        // An empty page gets a right margin of 72 points, or less on a page so narrow that under
        // 10 points would be left for content.
        dMarginLeft = 0;
        dMarginRight = std::min(72.0, std::max(0.0, pageWidth - 10));
        dMarginTop = 1;
    } else {
        // Margins end slightly outside the content and never exceed 72 points. On a 612 point page
        // with content from 50 to 560, the left margin is 49 and the right one 612 - 560 - 10 =
        // 42.
        dMarginLeft = std::min(72.0, std::max(0.0, minL - 1));
        dMarginRight = std::min(72.0, std::max(0.0, pageWidth - maxR - 10));
        dMarginTop = std::min(72.0, std::max(1.0, minT));
    }
    dMarginBottom = 1.0;
    // Small top margins collapse to 1 point, so 9 becomes 1 while 10 stays.
    if (dMarginTop < 10)
        dMarginTop = 1.0;
    // ProcessAnchorParShapes measures block positions from this offset, so it has to match the
    // final top margin.
    dTopOffset = dMarginTop;
    return pageWidth;
}

// Runs -----------------------------------------------------------------------------

void PDF2Document::PutTokenTextDOCX(std::ostream& out, Token* token, const std::string& pending, double scale,
                                    int vertShift, int spaceMode, bool columnBreak, bool collapseSpaces,
                                    int headFootMark)
{
    // Cuts the token into runs that each have one font, one script state and one link state, and
    // writes them in order. Each pass of the outer loop finds the end of a run, collects its
    // letters and look, then writes it. Links are written to two streams at once: the element to
    // out and the target to docxRelsStream.
    const Options& options = pDoc->ConvOptions;
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const bool links = options.GetProcessHyperLinks();
    // The search comes before the text and the link count are read, so both reflect what it finds.
    // Headers and footers, marked by a nonzero headFootMark, skip it.
    if (headFootMark == 0 && links)
        token->SearchForHyper();
    const std::u16string& text = token->sText;
    const int count = static_cast<int>(text.size());
    if (count == 0)
        return;
    // The font list is indexed by character position below, so it needs exactly one entry per
    // character.
    if (token->vFontIds.size() != text.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // The pending content stands in front of the token's first run.
    out << pending;
    const bool scripts = options.GetProcessSubSupers();
    const int linkCount = links ? token->GetLinkCount() : 0;

    // These outlive a single run, since a link may span several fonts. openLink is the index of
    // the link being written, or -1; firstRunOfLink holds until its address has been written.
    int openLink = -1;
    bool firstRun = true;
    bool firstRunOfLink = false;
    for (int p = 0; p < count;) {
        // Where the run that starts at p ends.
        int end = p;
        // Link positions count from 1 and text positions from 0. In "see abc now" a link on "abc"
        // has iFirst 5 and iLast 7. The run from 0 stops at q = 4 with end 3; the next starts at
        // 4, opens the link, and ends at q = 6, where iLast equals q + 1.
        for (int q = p; q < count; ++q) {
            bool stop = false;
            int candidateEnd = -1;
            if (linkCount > 0 && openLink < 0) {
                for (int l = 0; l < linkCount; ++l)
                    if (token->aLinks[l].iFirst == q + 1) {
                        // A link that begins inside the run ends it one character earlier. The
                        // next pass then starts exactly on the link and opens it.
                        if (q > p) {
                            candidateEnd = q - 1;
                            stop = true;
                        } else {
                            openLink = l;
                            firstRunOfLink = true;
                            ++iDocxRelId;
                            // The relationship is left open inside its Target attribute. The
                            // address follows after the first run and the closing part with the
                            // end of the link, so nothing else may write to docxRelsStream in
                            // between.
                            docxRelsStream << " <Relationship Id=\"rId" << iDocxRelId << "\""
                                           << "  Type=\"" << kRelType << "hyperlink\" "
                                           << "  Target=\"";
                            out << "         <w:hyperlink r:id=\"rId" << iDocxRelId << "\" w:history=\"1\">\n";
                            // A link of one character both starts and ends here.
                            if (token->aLinks[l].iLast <= q + 1) {
                                candidateEnd = q;
                                stop = true;
                            }
                        }
                        break;
                    }
                if (stop) {
                    end = candidateEnd;
                    break;
                }
            }
            if (openLink >= 0 && token->aLinks[openLink].iLast == q + 1) {
                end = q;
                break;
            }
            if (q > p && token->vFontIds[q] != token->vFontIds[p]) {
                end = q - 1;
                break;
            }
            if (q > p && scripts) {
                // A script range starts a new run at its first character and another right after
                // its last: a range from 3 to 4 splits at 3 and at 5. Each run thus lies wholly
                // inside or outside a range, which the choice of script below relies on.
                bool boundary = false;
                for (const Token::SubSupScript& range : token->vSubSupScripts)
                    if (q == range.iFirst || q == range.iLast + 1)
                        boundary = true;
                if (boundary) {
                    end = q - 1;
                    break;
                }
            }
            end = q;
        }

        std::u16string piece;
        for (int k = p; k <= end; ++k) {
            // Repeated blanks shrink to one within a run only; a blank at the start of a run is
            // kept even when the run before ended with one.
            if (collapseSpaces && text[k] == u' ' && k > p && text[k - 1] == u' ')
                continue;
            piece.push_back(text[k]);
        }

        // Used as they stand when the font id has no tracker: black, plain, and at the token's own
        // size.
        std::string name = "Times New Roman";
        double size = token->dFontSize;
        Color color = 0;
        bool italic = false, bold = false, strike = false, underline = false;
        if (const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(token->vFontIds[p])) {
            const RunFace face = FaceOf(*tracker);
            italic = face.italic;
            bold = face.bold;
            name = XmlText(face.family);
            size = tracker->size;
            color = tracker->color;
            strike = tracker->isStrikeOut;
            underline = tracker->isUnderlined;
        }
        iCurFontId = token->vFontIds[p];
        // w:sz counts half points and the cast drops the rest: size 11.9 with a round-up of 0.25
        // gives 24.3, written as 24.
        int halfPoints = static_cast<int>((options.GetFontRoundUpValueRTF() + size) * 2);
        int script = -1;
        if (scripts)
            for (const Token::SubSupScript& range : token->vSubSupScripts)
                if (range.iFirst <= p && range.iLast >= end)
                    script = range.uKind;
        // Readers draw text with vertAlign smaller than its stated size, so the size is raised by
        // half to make up for it: 6 points gives 18 half points, that is 9 points.
        if (script >= 0)
            halfPoints = static_cast<int>(size * 3 + 0.49);

        // Needs the final size, so it comes after the script correction. Its results become the
        // w:w and w:spacing values of the run.
        const RunFit fit = FitRunWidth(token, scale, halfPoints);
        const int widthScale = fit.scale;
        const int spacing = fit.spacing;

        // The run's face serves the letters of every script (Latin, East
        // Asian, complex): a reader sets a script without a face of its
        // own in a default one, other than the one measured.
        out << "          <w:r>\n"
            << "            <w:rPr>\n"
            << "            <w:rFonts w:ascii=\"" << name << "\" w:hAnsi=\"" << name << "\" w:eastAsia=\"" << name
            << "\" w:cs=\"" << name << "\" />\n";
        if (italic)
            out << "            <w:i />\n";
        if (bold)
            out << "            <w:b />\n";
        if (strike)
            out << "            <w:strike />\n";
        char rgb[8];
        // The mask limits the value to six hex digits, which fit the buffer with the terminator
        // and are what w:val expects.
        std::snprintf(rgb, sizeof rgb, "%06X", static_cast<unsigned>(color & 0xFFFFFF));
        out << "            <w:color w:val=\"" << rgb << "\" /> \n"
            << "            <w:spacing w:val=\"" << spacing << "\" /> \n";
        // Small shifts only: with a minimum of 1, a shift of -3 is written and one of 6 is left
        // out.
        if (static_cast<int>(options.GetMinVertShift()) <= std::abs(vertShift) && std::abs(vertShift) <= 4)
            out << "            <w:position w:val=\"" << vertShift << "\" /> \n";
        out << "            <w:w w:val=\"" << widthScale << "\" /> \n"
            << "            <w:sz w:val=\"" << halfPoints << "\" /> \n";
        if (underline)
            out << "            <w:u w:val=\"single\" /> \n";
        out << "            <w:szCs w:val=\"" << halfPoints << "\" /> \n";
        if (script >= 0)
            out << "            <w:vertAlign w:val=\"" << (script ? "superscript" : "subscript") << "\" /> \n";
        out << "            </w:rPr>\n";
        // Only the first run carries the break; repeating it would move on one column per run.
        if (columnBreak && firstRun)
            out << "            <w:br w:type=\"column\" />\n";
        const bool lastRun = end >= count - 1;
        std::string body = XmlText(piece);
        // -1 puts a blank before the first run, 0 adds none, kJoinAfter adds a zero width space
        // after the last run, and other values ask for a blank after it. The zero width space lets
        // a line break there without showing a gap.
        const bool blankAfter = spaceMode != 0 && spaceMode != -1 && spaceMode != kJoinAfter && lastRun;
        const int narrowBlank = blankAfter ? NarrowBlankSpacing(token, widthScale, spacing) : kBlankFitsGap;
        if (spaceMode == -1 && firstRun)
            body = " " + body;
        else if (blankAfter && narrowBlank == kBlankFitsGap)
            body += " ";
        else if (spaceMode == kJoinAfter && lastRun)
            body += "\xE2\x80\x8B";
        out << "            <w:t xml:space=\"preserve\">" << body << "</w:t>\n";
        if (openLink >= 0 && firstRunOfLink) {
            docxRelsStream << XmlText(token->aLinks[openLink].sUrl);
            firstRunOfLink = false;
        }
        out << "          </w:r>\n";
        // A blank that doesn't fit the gap gets its own run, because the spacing that narrows it
        // would otherwise change the letters as well.
        if (blankAfter && narrowBlank != kBlankFitsGap)
            out << "          <w:r><w:rPr><w:rFonts w:ascii=\"" << name << "\" w:hAnsi=\"" << name << "\" w:cs=\""
                << name << "\" /><w:spacing w:val=\"" << narrowBlank << "\" /><w:sz w:val=\"" << halfPoints
                << "\" /><w:szCs w:val=\"" << halfPoints << "\" /></w:rPr><w:t xml:space=\"preserve\"> </w:t></w:r>\n";
        // Moves the point where InsertAnchParShapesDOCX puts drawings to behind the run just
        // written.
        if (options.GetAnchorVGrToPar())
            iDocxParTextPos = static_cast<int>(out.tellp());
        // Closes the link in both streams, the relationship first completed by its address above.
        // External mode tells the reader that the target is no part of the package.
        if (openLink >= 0 && token->aLinks[openLink].iLast <= end + 1) {
            out << "         </w:hyperlink>\n";
            docxRelsStream << "\" TargetMode=\"External\" />\n";
            openLink = -1;
        }
        firstRun = false;
        p = end + 1;
    }
    // A link that reaches past the text is closed with the text.
    if (openLink >= 0) {
        if (firstRunOfLink)
            docxRelsStream << XmlText(token->aLinks[openLink].sUrl);
        out << "         </w:hyperlink>\n";
        docxRelsStream << "\" TargetMode=\"External\" />\n";
    }
}

std::ostream& PDF2Document::AddTextBoxDOCX(std::ostream& out, float left, float top, float right, float bottom,
                                           int lineTwips, Token* token, double scale, int headFootMark)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Boxes lie behind the text, so the z-index is always negative. Order 3 gives -9997 and order
    // 5 gives -9995, which keeps the higher order in front; the lower bound of 1 stops large
    // orders from reaching zero or above.
    const int z = std::max(1, 10000 - token->iZOrder);
    out << "    <w:r>\n"
        << "      <w:rPr>\n"
        << "        <w:noProof />\n"
        << "      </w:rPr>\n"
        << "      <w:pict>\n"
        << "       <v:shape type=\"#_x0000_t202\" style=\"position:absolute;margin-left:" << OneDecimal(left)
        << "pt;margin-top:" << OneDecimal(top) << "pt;width:" << OneDecimal(right - left)
        << "pt;height:" << OneDecimal(std::fabs(bottom - top)) << "pt; z-index:-" << z
        << "; mso-position-horizontal-relative:page;mso-position-vertical-relative:page\" filled=\"f\" "
           "stroked=\"f\">\n";
    if (token->iRotation == 90)
        out << "        <v:textbox style=\"layout-flow:vertical;mso-layout-flow-alt:bottom-to-top\" "
               "inset=\"0,0,0,0\">\n";
    else
        out << "        <v:textbox style=\"layout-flow:horizontal;mso-layout-flow-alt:left-to-right\">\n";
    out << "         <w:txbxContent>\n"
        << "          <w:p>\n"
        << "           <w:pPr>\n"
        << "            <w:spacing w:after=\"0\" w:line=\"" << lineTwips << "\" w:lineRule=\"atLeast\" />\n"
        << "           </w:pPr>\n";
    // PutTokenTextDOCX leaves iCurFontId at the font of its last run. Clearing it before and after
    // keeps the font of the box and that of the surrounding text from affecting each other.
    iCurFontId = 0;
    PutTokenTextDOCX(out, token, std::string(), scale, 0, 0, false, false, headFootMark);
    iCurFontId = 0;
    out << "          </w:p>\n"
        << "         </w:txbxContent>\n"
        << "        </v:textbox>\n"
        << "        <w10:wrap anchorx=\"page\" anchory=\"page\" />\n"
        << "       </v:shape>\n"
        << "      </w:pict>\n"
        << "    </w:r>\n";
    return out;
}

// Anchored drawings ------------------------------------------------------------------

void PDF2Document::ProcessAnchorParShapes(Iterator<ShapeRecords>& shapes, int yLimit, bool docx, Token* token)
{
    // Block positions are in twips from the top of the page, while yLimit is compared after taking
    // off the top offset. With an offset of 36 points, b is 720, and a block at 1500 is handled
    // when yLimit is above 780.
    const int b = static_cast<int>(dTopOffset * 20);
    const std::shared_ptr<ShapeRecords> blocks = spCurPage ? spCurPage->BlockShapes : nullptr;
    // Takes blocks from the front until one starts at or below the limit, which relies on the list
    // being ordered by iY1. Each block handled is removed, so a later call goes on with the next
    // one.
    while (!shapes.IsEndOrInvalid() && blocks && !blocks->empty() && blocks->front().iY1 - b < yLimit) {
        int counter = -1;
        ShapesToRTF(shapes, -1, counter, false, blocks->front().iY2, docx, docxPageStream, 0, token);
        blocks->pop_front();
    }
    // Drawings can only be inserted once the flow has a token and a paragraph position is known;
    // until then they stay in docxPageStream.
    if (docx && StreamIsLastWritten(docxPageStream) && pFirstFlowToken && iDocxParTextPos > 0)
        InsertAnchParShapesDOCX();
}

// Inserts the waiting drawings at iDocxParTextPos, inside text already written. A stream can't
// insert, so the tail behind that point is read, removed and written again after the drawings.
// With the end at 5200 and the position at 5000, 200 bytes are moved.
void PDF2Document::InsertAnchParShapesDOCX()
{
    std::iostream& body = GetDOCXDocumentStream();
    const std::streamoff end = body.tellp();
    // A failed tellp gives -1, and a recorded position behind the end doesn't belong to the
    // present content; in both cases the drawings stay where they are.
    if (end < 0 || end < iDocxParTextPos)
        return;
    const unsigned tailLength = static_cast<unsigned>(end - iDocxParTextPos);
    const std::string tail = tailLength ? StreamRead(body, iDocxParTextPos, tailLength) : std::string();
    // Checked before anything is removed, so a short read can't cost part of the body.
    if (tail.size() != tailLength)
        throw Error(ERR_FILE_IO, CORVANTA_HERE);
    StreamRemoveLastWritten(body, tailLength);
    body << SStreamReset(docxPageStream) << tail;
}

// PPTX compression -----------------------------------------------------------------

void PDF2Document::CalcCompressionForPPT(Token* first)
{
    // Text of every size is fitted: small text needs it as much as any (a
    // listing at 5 points, set in a reader's monospace face that is wider
    // than the source's, ran its columns off their places).
    const auto isText = [](const Token* t) { return t->bActive && t->iType == Token::Text; };
    // Works through groups of consecutive text tokens whose size is within 1 point of the group's
    // first. Tokens that aren't active text are passed over without ending a group.
    Token* token = first;
    while (token) {
        if (!isText(token)) {
            token = token->pNext;
            continue;
        }
        // The size is compared with the first token, not with the neighbour, so slow drift still
        // ends a group: with 10, 10.6 and 11.1, the third starts a new one.
        const double reference = token->dFontSize;
        double least = 1.0;
        Token* firstCounted = nullptr;
        Token* stop = nullptr;
        for (Token* t = token; t; t = t->pNext) {
            if (!isText(t))
                continue;
            if (std::fabs(t->dFontSize - reference) >= 1) {
                stop = t;
                break;
            }
            const double e = Experimental_GetTokenLengthInWord(t);
            // Width in the source divided by the estimated width in the reader; below 1 the text
            // would run too wide. Estimates of 5 or less count as fitting, which also avoids a
            // division by zero.
            const double ratio = e > 5 ? std::fabs(static_cast<double>(t->fXMax) - t->fXMin) / e : 1.0;
            least = std::min(least, ratio);
            if (!firstCounted)
                firstCounted = t;
        }
        // The tightest token decides for the whole group, so text of one size is squeezed evenly.
        // A least ratio of 0.85 gives 0.93 and one of 0.65 gives 0.77, the strongest step; from
        // 0.96 up nothing is changed.
        if (firstCounted && least < 0.96) {
            const double factor = least < 0.71 ? 0.77 : least < 0.81 ? 0.85 : least < 0.91 ? 0.93 : 0.95;
            for (Token* t = firstCounted; t && t != stop; t = t->pNext)
                if (isText(t))
                    t->dCompression = factor;
        }
        // The token that ended the group opens the next one. Null means the list is done.
        token = stop;
    }
}

} // namespace VUD
} // namespace Corvanta
