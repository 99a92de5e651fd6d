// OpenDocument text output of the document writer: the paragraph, text and
// graphic styles, the paragraphs and their text, the page layouts, and the
// package parts (manifest, styles.xml, content.xml, settings.xml).
//
// The styles stream and the body are edited at their end: the closing tags
// last written are stepped over and written again after the new text.

#include "converter/output/PDF2Document.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/StringTypes.h"
#include "converter/Util/Archive.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PDF2DocumentRun.h"

#include <cstdio>
#include <set>

namespace Corvanta {
namespace VUD {

namespace {

const char kParStyleEnd[] = ">\n  </style:paragraph-properties>\n </style:style>\n";
const char kParPropsEnd[] = "  </style:paragraph-properties>\n </style:style>\n";
const char kTabStopsEnd[] = "   </style:tab-stops>\n  </style:paragraph-properties>\n </style:style>\n";
const char kParEnd[] = "</text:p>\n";
const char kSpanEnd[] = "</text:span></text:p>\n";

const char kXmlDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \n";
const char kOfficeNs[] = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n";

// The writer ends every line of a paragraph itself, with a line break,
// and sets its runs to the widths measured on the page; a justified line
// that a reader stretches out to the paragraph's right edge, which lies a
// slack beyond the line's own end, spreads Chinese and Japanese letters
// apart until they read as words of their own. The setting (LibreOffice's;
// its set name is read through the ooo prefix) keeps such lines as set.
const char kSettingsXml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" xmlns:ooo=\"http://openoffice.org/2004/office\""
    " office:version=\"1.1\">\n"
    "<office:settings>\n"
    "<config:config-item-set config:name=\"ooo:configuration-settings\">\n"
    "<config:config-item config:name=\"DoNotJustifyLinesWithManualBreak\" "
    "config:type=\"boolean\">true</config:config-item>\n"
    "</config:config-item-set>\n"
    "</office:settings>\n"
    "</office:document-settings>\n";

struct Namespace {
    const char* prefix;
    const char* uri;
    bool styles;
    bool content;
};

// In the order both parts declare them.
const Namespace kNamespaces[] = {
    {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0", true, true},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0", true, true},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0", true, true},
    {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0", true, true},
    {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0", true, true},
    {"xlink", "http://www.w3.org/1999/xlink", true, true},
    {"dc", "http://purl.org/dc/elements/1.1/", true, true},
    {"meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0", true, true},
    {"number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0", true, true},
    {"presentation", "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0", true, false},
    {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0", true, true},
    {"chart", "urn:oasis:names:tc:opendocument:xmlns:chart:1.0", true, true},
    {"dr3d", "urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0", true, true},
    {"math", "http://www.w3.org/1998/Math/MathML", true, true},
    {"form", "urn:oasis:names:tc:opendocument:xmlns:form:1.0", true, true},
    {"script", "urn:oasis:names:tc:opendocument:xmlns:script:1.0", true, true},
    {"ooo", "http://openoffice.org/2004/office", true, true},
    {"ooow", "http://openoffice.org/2004/writer", true, true},
    {"oooc", "http://openoffice.org/2004/calc", true, true},
    {"dom", "http://www.w3.org/2001/xml-events", true, true},
    {"smil", "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0", true, false},
    {"anim", "urn:oasis:names:tc:opendocument:xmlns:animation:1.0", true, false},
    {"xforms", "http://www.w3.org/2002/xforms", false, true},
    {"xsd", "http://www.w3.org/2001/XMLSchema", false, true},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", false, true},
};

// One declaration a line, each after a blank: readers that look for
// " xmlns:" + prefix in the text add a second declaration for a prefix
// declared at the start of a line, and the part no longer parses.
std::string Namespaces(bool styles)
{
    std::string out;
    for (const Namespace& ns : kNamespaces)
        if (styles ? ns.styles : ns.content)
            out += std::string(" xmlns:") + ns.prefix + "=\"" + ns.uri + "\"\n";
    return out + "office:version=\"1.1\"> \n";
}

// Outside UTF-8 text as an XML attribute value (escaped, forbidden
// characters dropped).
std::string XmlAttributeU8(const std::string& text)
{
    std::u16string u16;
    U8ToU16(text, u16);
    U8String out;
    AdjustUnicodeTextForXML(u16, out);
    return out;
}

std::string Utf8(const std::wstring& text)
{
    std::string out;
    WStrToU8(text, out);
    return out;
}

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// One byte of text escaped for XML; the bytes XML 1.0 forbids (the C0
// controls other than tab, line feed and carriage return) give nothing.
std::string EscapedByte(char c)
{
    switch (c) {
    case '>':
        return "&gt;";
    case '<':
        return "&lt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    default:
        break;
    }
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
        return std::string();
    return std::string(1, c);
}

// The stream's bytes from 0 to its write position.
void CopyStream(PDF2Document& writer, std::iostream& stream)
{
    stream.flush();
    const std::streamoff end = stream.tellp();
    if (end < 0 || !stream.good())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
    writer.WriteNArchive(stream, 0, static_cast<unsigned long>(end));
}

} // namespace

// Styles ----------------------------------------------------------------------------

void PDF2Document::AddOOImageStyle()
{
    GetODTStylesStream()
        << " <style:style style:name=\"gr1\" style:family=\"graphic\" style:parent-style-name=\"standard\">\n"
        << "  <style:graphic-properties style:run-through=\"background\" style:wrap=\"run-through\""
           " style:number-wrapped-paragraphs=\"no-limit\" style:vertical-pos=\"top\""
           " style:vertical-rel=\"page\" style:horizontal-pos=\"right\" style:horizontal-rel=\"page\""
           " fo:background-color=\"transparent\" style:background-transparency=\"100%\" "
           " draw:color-mode=\"standard\" draw:luminance=\"0%\" draw:contrast=\"0%\" draw:gamma=\"100%\""
           " draw:red=\"0%\" draw:green=\"0%\" draw:blue=\"0%\" fo:clip=\"rect(0pt 0pt 0pt 0pt)\""
           " draw:image-opacity=\"100%\" draw:color-inversion=\"false\" style:mirror=\"none\">\n"
        << "   <style:background-image />\n"
        << "  </style:graphic-properties>\n"
        << " </style:style>\n";
}

void PDF2Document::AddOOParStyle(const std::string& attributes, bool)
{
    std::string extra = "style:parent-style-name=\"Standard\"";
    if (iOOParStyleNo == 0)
        extra += " style:master-page-name=\"master" + std::to_string(iCurPageNo) + "\"";
    ++iOOParStyleNo;
    GetODTStylesStream() << " <style:style style:name=\"P" << iCurPageNo << "_" << iOOParStyleNo
                         << "\" style:family=\"paragraph\" " << extra << ">\n"
                         << "  <style:paragraph-properties " << attributes << " " << kParStyleEnd;
}

void PDF2Document::InsertOOStyleProperties(const std::string& attributes, bool remember)
{
    std::iostream& styles = GetODTStylesStream();
    if (!StreamIsLastWritten(styles, kParStyleEnd))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    StreamRemoveLastWritten(styles, sizeof kParStyleEnd - 1);
    if (remember)
        iOOStylePropsPos = static_cast<int>(styles.tellp());
    styles << attributes << " " << kParStyleEnd;
}

void PDF2Document::InsertOOStyleProperties_Tab(double position, bool dotted)
{
    std::iostream& styles = GetODTStylesStream();
    if (styles.tellp() < static_cast<std::streamoff>(sizeof kTabStopsEnd - 1))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    const std::string leader = dotted ? "pt\" style:leader-style=\"dotted\" style:leader-text=\".\" />\n" : "pt\" />\n";
    if (StreamIsLastWritten(styles, kTabStopsEnd)) {
        StreamRemoveLastWritten(styles, sizeof kTabStopsEnd - 1);
        styles << "      <style:tab-stop style:position=\"";
    } else if (StreamIsLastWritten(styles, kParPropsEnd)) {
        StreamRemoveLastWritten(styles, sizeof kParPropsEnd - 1);
        styles << "   <style:tab-stops>\n      <style:tab-stop style:position=\"";
    } else {
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    }
    styles << Fixed(position, 2) << leader << kTabStopsEnd;
}

void PDF2Document::AddOOTextStyle()
{
    std::iostream& styles = GetODTTextStylesStream();
    ++iOOTextStyleNo;
    styles << " <style:style style:name=\"T" << iCurPageNo << "_" << iOOTextStyleNo << "\" style:family=\"text\">\n";
    const std::string fontName = Utf8(sCurFontName);
    std::string sysName = Utf8(sCurSysFontName);
    const bool italic = FontStyleExits(fontName, "Italic") || FontStyleExits(sysName, "Italic") || bCurItalic;
    const bool bold = FontStyleExits(fontName, "Bold") || FontStyleExits(sysName, "Bold") || bCurBold;
    if (italic || bold)
        sysName = RemoveFontStyles(sysName, "Bold Italic");
    styles << "  <style:text-properties style:font-name=\"" << XmlAttributeU8(sysName) << "\"";
    if (italic)
        styles << " fo:font-style=\"italic\"";
    if (bold)
        styles << " fo:font-weight=\"bold\"";
    const double size = static_cast<int>(2 * dCurFontSize + 0.1) * 0.5;
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", (curColor >> 16) & 0xFF, (curColor >> 8) & 0xFF,
                  curColor & 0xFF);
    styles << " fo:font-size=\"" << Fixed(size, 1) << "pt\" fo:color=\"#" << colour << "\" style:text-scale=\""
           << iCurFontScale << "%\" fo:letter-spacing=\"" << Fixed(dCurLetterSpacing / 20, 2) << "pt\"";
    // The same face and size for the letters of the Asian and the complex
    // scripts (Chinese, Japanese, Korean; Hebrew, Arabic): a reader sets
    // them in the faces and sizes given for those scripts, and without
    // them in default ones of its own, other than the one measured.
    for (const char* script : {"asian", "complex"}) {
        styles << " style:font-name-" << script << "=\"" << XmlAttributeU8(sysName) << "\"";
        if (italic)
            styles << " style:font-style-" << script << "=\"italic\"";
        if (bold)
            styles << " style:font-weight-" << script << "=\"bold\"";
        styles << " style:font-size-" << script << "=\"" << Fixed(size, 1) << "pt\"";
    }
    styles << " />"
           << " </style:style>\n";
    bNewOOTextStyle = false;
}

void PDF2Document::AddOOPageLayout(unsigned int page, int width, int length)
{
    GetODTAutoStylesStream() << "<style:page-layout style:name=\"pm" << page << "\"> \n"
                             << "<style:page-layout-properties fo:margin-top=\"" << static_cast<int>(dMarginTop)
                             << "pt\""
                             << " fo:margin-bottom=\"" << static_cast<int>(dMarginBottom) << "pt\""
                             << " fo:margin-left=\"" << static_cast<int>(dMarginLeft) << "pt\""
                             << " fo:margin-right=\"" << static_cast<int>(dMarginRight) << "pt\""
                             << " fo:page-width=\"" << width << "pt\" fo:page-height=\"" << length << "pt\""
                             << (width < length ? " style:print-orientation=\"portrait\" /> \n"
                                                : " style:print-orientation=\"landscape\" /> \n")
                             << "</style:page-layout> \n";
}

// Paragraphs and text -----------------------------------------------------------------

void PDF2Document::AddOOPar(const std::string& text)
{
    GetODTBodyStream() << "  <text:p text:style-name=\"P" << iCurPageNo << "_" << iOOParStyleNo << "\">" << sOOParPrefix
                       << text << kParEnd;
    sOOParPrefix.clear();
}

void PDF2Document::InsertOOParText(const std::string& text)
{
    std::iostream& body = GetODTBodyStream();
    StreamRemoveLastWritten(body, sizeof kParEnd - 1);
    body << text << kParEnd;
}

void PDF2Document::InsertOOLineBreak()
{
    std::iostream& body = GetODTBodyStream();
    const std::string lineBreak = std::string("<text:line-break />") + kParEnd;
    if (StreamIsLastWritten(body, lineBreak) || !StreamIsLastWritten(body, kParEnd))
        return;
    StreamRemoveLastWritten(body, sizeof kParEnd - 1);
    // A blank before the break is the line's last character: a line that
    // fills its width wraps it onto a line of its own, and the break then
    // adds an empty line below it.
    if (StreamIsLastWritten(body, " ")) {
        StreamRemoveLastWritten(body, 1);
    } else if (StreamIsLastWritten(body, " </text:span>")) {
        StreamRemoveLastWritten(body, sizeof " </text:span>" - 1);
        body << "</text:span>";
    }
    body << lineBreak;
}

bool PDF2Document::InsertOOCharText(char c)
{
    std::iostream& body = GetODTBodyStream();
    if (!StreamIsLastWritten(body, kParEnd))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    StreamRemoveLastWritten(body, sizeof kParEnd - 1);
    body << EscapedByte(c) << kParEnd;
    return true;
}

bool PDF2Document::InsertOOCharTextSpan(char c)
{
    std::iostream& body = GetODTBodyStream();
    if (!StreamIsLastWritten(body, kSpanEnd))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    StreamRemoveLastWritten(body, sizeof kSpanEnd - 1);
    if (c == ' ') {
        if (StreamIsLastWritten(body, " ") || StreamIsLastWritten(body, "<text:s/>"))
            body << "<text:s/>";
        else
            body << " ";
    } else if (c == '\t') {
        // A tab character in the text would read as a blank.
        body << "<text:tab/>";
    } else {
        body << EscapedByte(c);
    }
    body << kSpanEnd;
    return true;
}

// Package parts -----------------------------------------------------------------------

void PDF2Document::CreateManifest()
{
    // The manifest lists exactly the entries of the package: readers refuse
    // a package whose manifest names a missing entry or leaves one out.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">\n";
    const auto entry = [&text](const std::string& type, const std::string& path) {
        text += "\t\t<manifest:file-entry manifest:media-type=\"" + type + "\" manifest:full-path=\"" + path + "\"/>\n";
    };
    entry("application/vnd.oasis.opendocument.text", "/");
    entry("text/xml", "content.xml");
    entry("text/xml", "styles.xml");
    entry("text/xml", "settings.xml");
    for (const std::string& picture : odtPictureEntries)
        entry("image/png", picture);
    text += "</manifest:manifest>\n";
    OpenFileArchive(L"META-INF\\manifest.xml");
    WriteArchive(text);
    CloseFileArchive();
}

void PDF2Document::AddFileArchive_ODT_StylesXML()
{
    OpenFileArchive(L"styles.xml");
    WriteArchive(std::string(kXmlDecl) + "<office:document-styles " + kOfficeNs + Namespaces(true));
    WriteArchive("<office:automatic-styles> \n");
    CopyStream(*this, GetODTAutoStylesStream());
    WriteArchive("</office:automatic-styles>");
    std::string masters = "<office:master-styles> \n";
    for (const auto& selection : pDoc->Selections) {
        const std::string page = std::to_string(selection.first);
        masters +=
            "<style:master-page style:name=\"master" + page + "\"\nstyle:page-layout-name=\"pm" + page + "\" /> \n";
    }
    masters += "</office:master-styles> \n</office:document-styles>";
    WriteArchive(masters);
    CloseFileArchive();
}

void PDF2Document::AddFileArchive_ODT_ContentXML()
{
    OpenFileArchive(L"content.xml");
    WriteArchive(std::string(kXmlDecl) + "<office:document-content " + kOfficeNs + Namespaces(false) +
                 "<office:scripts /> \n");
    std::string faces =
        "<office:font-face-decls> \n"
        " <style:font-face style:name=\"Times New Roman\" svg:font-family=\"&apos;Times New Roman&apos;\""
        " style:font-family-generic=\"roman\" style:font-pitch=\"variable\" /> \n"
        " <style:font-face style:name=\"Arial\" svg:font-family=\"&apos;Arial&apos;\""
        " style:font-family-generic=\"swiss\" style:font-pitch=\"variable\" /> \n"
        " <style:font-face style:name=\"Tahoma\" svg:font-family=\"&apos;Tahoma&apos;\""
        " style:font-family-generic=\"system\" style:font-pitch=\"variable\" /> \n";
    std::set<std::string> declared{"Times New Roman", "Arial", "Tahoma"};
    for (unsigned int id = 2;; ++id) {
        const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(id);
        if (!tracker)
            break;
        // The same style words go as in the text styles, so that every
        // text style names a declared face.
        const std::string name = XmlAttributeU8(RemoveFontStyles(Utf8(tracker->secondName), "Bold Italic"));
        if (name.empty() || !declared.insert(name).second)
            continue;
        faces += " <style:font-face style:name=\"" + name + "\" svg:font-family=\"&apos;" + name + "&apos;\" /> \n";
    }
    faces += "</office:font-face-decls> \n";
    WriteArchive(faces);
    // The frames stand where their text stands on the page: no padding
    // inside them (a reader's frame style has some, which moves the text
    // right and down, and a frame at a page's foot up off its place).
    WriteArchive(
        "<office:automatic-styles>\n"
        " <style:style style:name=\"fr1\" style:family=\"graphic\" style:parent-style-name=\"Frame\">\n"
        "  <style:graphic-properties style:wrap=\"run-through\" style:number-wrapped-paragraphs=\"no-limit\""
        " style:vertical-pos=\"from-top\" style:vertical-rel=\"page\" style:horizontal-pos=\"from-left\""
        " style:horizontal-rel=\"page\" fo:background-color=\"#ffffff\" style:background-transparency=\"100%\""
        " fo:border=\"none\" fo:padding=\"0pt\" style:writing-mode=\"lr-tb\" draw:wrap-influence-on-position=\"once-successive\">\n"
        "   <style:background-image />\n"
        "  </style:graphic-properties>\n"
        " </style:style>");
    CopyStream(*this, GetODTStylesStream());
    CopyStream(*this, GetODTTextStylesStream());
    CopyStream(*this, GetODTSectionStylesStream());
    WriteArchive("</office:automatic-styles>\n<office:body><office:text>\n");
    CopyStream(*this, GetODTBodyStream());
    WriteArchive("</office:text>\n</office:body>\n</office:document-content>\n");
    CloseFileArchive();
}

void PDF2Document::OpenODT(bool& useDiskBuf, const std::wstring& path)
{
    OpenArchive(path);
    // The first entry, stored, so that the type shows at a fixed offset.
    ArchiveCurrentFileOpen(pArchive, L"mimetype", false);
    WriteArchive("application/vnd.oasis.opendocument.text");
    CloseFileArchive();
    if (useDiskBuf && !odtBodyDiskBuf.Open(L"buf", L"xml"))
        useDiskBuf = false;
    // The styles wait beside the body.
    if (useDiskBuf)
        BufferODTStylesOnDisk();
}

void PDF2Document::BufferODTStylesOnDisk()
{
    for (DiskBuffer* styles :
         {&odtStylesDiskBuf, &odtAutoStylesDiskBuf, &odtTextStylesDiskBuf, &odtSectionStylesDiskBuf})
        if (!styles->IsOpen())
            styles->Open(L"buf", L"xml");
}

void PDF2Document::CloseODT(RunState& run)
{
    CheckDiskBuffers();
    AddFileArchive_ODT_StylesXML();
    AddFileArchive_ODT_ContentXML();
    if (run.useDiskBuf)
        odtBodyDiskBuf.Close();
    for (DiskBuffer* styles :
         {&odtStylesDiskBuf, &odtAutoStylesDiskBuf, &odtTextStylesDiskBuf, &odtSectionStylesDiskBuf})
        styles->Close();
    OpenFileArchive(L"settings.xml");
    WriteArchive(kSettingsXml);
    CloseFileArchive();
    CreateManifest();
    CloseArchive();
    outputRemover.Detach();
}

} // namespace VUD
} // namespace Corvanta
