// PPTX output of the document writer: the package parts (document
// properties, package and presentation relationships, the presentation with
// its slide list and slide size, the slide relationships and the content
// types), the slide frame, text boxes, their tab lists and text runs.

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"
#include "converter/output/PageOutputSupport.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Util/Archive.h"
#include "converter/Util/StringConv.h"
#include "converter/Util/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <istream>
#include <ostream>
#include <string>

namespace Corvanta {
namespace VUD {

namespace {

const char kDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kRels[] = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n";
const char kRelType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char kLayout[] = "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";

std::string Override(const std::string& part, const std::string& type)
{
    return "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\" />\n";
}

std::string Default(const std::string& extension, const std::string& type)
{
    return "<Default Extension=\"" + extension + "\" ContentType=\"" + type + "\" />\n";
}

std::string Relationship(int id, const std::string& type, const std::string& target)
{
    return " <Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + kRelType + type + "\" Target=\"" + target +
           "\" />\n";
}

} // namespace

void PDF2Document::CreateDocPropsAppPPT2007()
{
    std::string text = kDecl;
    text += " <Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\"\n"
            " xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">\n"
            " <Application>Microsoft Office PowerPoint</Application>\n"
            " <PresentationFormat>On-screen Show (4:3)</PresentationFormat>\n"
            " <ScaleCrop>false</ScaleCrop>\n"
            " <HeadingPairs>\n"
            "   <vt:vector size=\"4\" baseType=\"variant\">\n";
    for (const char* value :
         {"<vt:lpstr>Theme</vt:lpstr>", "<vt:i4>1</vt:i4>", "<vt:lpstr>Slide Titles</vt:lpstr>", "<vt:i4>1</vt:i4>"})
        text += std::string("     <vt:variant>\n       ") + value + "\n     </vt:variant>\n";
    text += "   </vt:vector>\n"
            " </HeadingPairs>\n"
            " <TitlesOfParts>\n"
            "   <vt:vector size=\"2\" baseType=\"lpstr\">\n"
            "     <vt:lpstr>Office Theme</vt:lpstr>\n"
            "     <vt:lpstr>Dorada1</vt:lpstr>\n"
            "   </vt:vector>\n"
            " </TitlesOfParts>\n"
            " <Company>Corvanta Software</Company>\n"
            " <LinksUpToDate>false</LinksUpToDate>\n"
            " <SharedDoc>false</SharedDoc>\n"
            " <HyperlinksChanged>false</HyperlinksChanged>\n"
            " <AppVersion>12.0000</AppVersion>\n"
            "</Properties>\n";
    AddFileArchive(L"docProps\\app.xml", text.data(), static_cast<unsigned long>(text.size()));
}

void PDF2Document::CreateDocPropsCorePPT2007()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string text = kDecl;
    text += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
            "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
            " <dc:creator>KWB_Engine</dc:creator>\n"
            " <cp:lastModifiedBy>KWB_Engine</cp:lastModifiedBy>\n";
    text += std::string(" <dcterms:created xsi:type=\"dcterms:W3CDTF\">") + stamp + "Z</dcterms:created>\n";
    text += std::string(" <dcterms:modified xsi:type=\"dcterms:W3CDTF\">") + stamp + "Z</dcterms:modified>\n";
    text += "</cp:coreProperties>\n";
    AddFileArchive(L"docProps\\core.xml", text.data(), static_cast<unsigned long>(text.size()));
}

void PDF2Document::Create_relsPPT2007()
{
    std::string text = std::string(kDecl) + kRels;
    text += " <Relationship Id=\"rId3\" "
            "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
            "Target=\"docProps/core.xml\" />\n";
    text += Relationship(1, "officeDocument", "ppt/presentation.xml");
    text += Relationship(4, "extended-properties", "docProps/app.xml");
    text += "</Relationships>\n";
    AddFileArchive(L"_rels\\.rels", text.data(), static_cast<unsigned long>(text.size()));
}

void PDF2Document::CreateContentTypePPT2007(int slides)
{
    const auto layout = [](int k) {
        return Override("/ppt/slideLayouts/slideLayout" + std::to_string(k) + ".xml", kLayout);
    };
    std::string text =
        std::string(kDecl) + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n";
    text += layout(7) + layout(8);
    text += Override("/ppt/slideMasters/slideMaster1.xml",
                     "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml");
    text +=
        Override("/ppt/presProps.xml", "application/vnd.openxmlformats-officedocument.presentationml.presProps+xml");
    text += layout(4) + layout(5) + layout(6);
    for (int i = 1; i <= slides; ++i)
        text += Override("/ppt/slides/slide" + std::to_string(i) + ".xml",
                         "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
    text += Override("/ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml");
    text += layout(2) + layout(3);
    text += Default("jpeg", "image/jpeg");
    text += Default("rels", "application/vnd.openxmlformats-package.relationships+xml");
    text += Default("xml", "application/xml");
    text += Override("/ppt/presentation.xml",
                     "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml");
    text += layout(1);
    text += Override("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    text += Override("/ppt/tableStyles.xml",
                     "application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml");
    text += layout(11) + layout(10);
    text +=
        Override("/ppt/viewProps.xml", "application/vnd.openxmlformats-officedocument.presentationml.viewProps+xml");
    text += layout(9);
    text += Override("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    text += "</Types>\n";
    AddFileArchive(L"[Content_Types].xml", text.data(), static_cast<unsigned long>(text.size()));
}

void PDF2Document::CreatePptPresentationPPT2007(int slides, int width, int length)
{
    OpenFileArchive(L"ppt\\presentation.xml");
    std::string text = kDecl;
    text += "<p:presentation xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" saveSubsetFonts=\"1\">\n"
            "   <p:sldMasterIdLst>\n"
            "     <p:sldMasterId id=\"2147483648\" r:id=\"rId1\" />\n"
            "   </p:sldMasterIdLst>\n"
            "   <p:sldIdLst>\n";
    for (int i = 1; i <= slides; ++i)
        text += "     <p:sldId id=\"" + std::to_string(255 + i) + "\" r:id=\"rId" + std::to_string(i + 1) + "\" />\n";
    text += "   </p:sldIdLst>\n";
    // A slide measures 1 to 56 inches a side (ECMA-376 ST_SlideSizeCoordinate):
    // a larger or smaller page gets the nearest size a reader accepts.
    const auto side = [](int points) {
        return std::to_string(std::min(51206400LL, std::max(914400LL, static_cast<long long>(points) * 12700)));
    };
    text += "   <p:sldSz cx=\"" + side(width) + "\" cy=\"" + side(length) + "\" />\n";
    text += "   <p:notesSz cx=\"6858000\" cy=\"9144000\" />\n"
            "   <p:defaultTextStyle>\n"
            "     <a:defPPr><a:defRPr lang=\"en-CA\" /></a:defPPr>\n";
    WriteArchive(text);
    for (int level = 1; level <= 9; ++level)
        CreatePptPresentationLvlPPT2007(level, (level - 1) * 457200);
    WriteArchive("   </p:defaultTextStyle>\n</p:presentation>\n");
    CloseFileArchive();
}

void PDF2Document::CreatePptPresentationLvlPPT2007(int level, int marginLeft)
{
    const std::string l = std::to_string(level);
    WriteArchive("   <a:lvl" + l + "pPr marL=\"" + std::to_string(marginLeft) +
                 "\" algn=\"l\" defTabSz=\"914400\" rtl=\"0\" eaLnBrk=\"1\" latinLnBrk=\"0\" hangingPunct=\"1\">\n"
                 "     <a:defRPr sz=\"1800\" kern=\"1200\">"
                 "       <a:solidFill><a:schemeClr val=\"tx1\" /></a:solidFill>"
                 "       <a:latin typeface=\"+mn-lt\" /> "
                 "       <a:ea typeface=\"+mn-ea\" /> "
                 "       <a:cs typeface=\"+mn-cs\" /> "
                 "     </a:defRPr>"
                 "   </a:lvl" +
                 l + "pPr>\n");
}

void PDF2Document::CreatePpt_relsPresentationPPT2007(int slides)
{
    std::string text = std::string(kDecl) + kRels;
    text += Relationship(1, "slideMaster", "slideMasters/slideMaster1.xml");
    for (int i = 1; i <= slides; ++i)
        text += Relationship(i + 1, "slide", "slides/slide" + std::to_string(i) + ".xml");
    const int n = slides < 0 ? 0 : slides;
    text += Relationship(n + 2, "presProps", "presProps.xml");
    text += Relationship(n + 3, "viewProps", "viewProps.xml");
    text += Relationship(n + 4, "theme", "theme/theme1.xml");
    text += Relationship(n + 5, "tableStyles", "tableStyles.xml");
    text += "</Relationships>\n";
    AddFileArchive(L"ppt\\_rels\\presentation.xml.rels", text.data(), static_cast<unsigned long>(text.size()));
}

void PDF2Document::CreateSlides_relsPPT2007(int slide, bool picture)
{
    const std::string i = std::to_string(slide);
    std::string text = std::string(kDecl) + kRels;
    text += Relationship(1, "slideLayout", "../slideLayouts/slideLayout7.xml");
    // A relationship only to a picture the package holds.
    if (picture)
        text += Relationship(2, "image", "../media/image" + i + ".jpeg");
    text += "</Relationships>\n";
    AddFileArchive(L"ppt\\slides\\_rels\\slide" + std::to_wstring(slide) + L".xml.rels", text.data(),
                   static_cast<unsigned long>(text.size()));
}

// Slides and text --------------------------------------------------------------------

void AddSlideBegPPT2007(std::iostream& out)
{
    out << kDecl
        << "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">\n"
        << "<p:cSld>\n"
        << "  <p:spTree>\n"
        << "    <p:nvGrpSpPr>\n"
        << "      <p:cNvPr id=\"1\" name=\"\"/>\n"
        << "      <p:cNvGrpSpPr/>\n"
        << "      <p:nvPr/>\n"
        << "    </p:nvGrpSpPr>\n"
        << "    <p:grpSpPr>\n"
        << "      <a:xfrm>\n"
        << "        <a:off x=\"0\" y=\"0\"/>\n"
        << "        <a:ext cx=\"0\" cy=\"0\"/>\n"
        << "        <a:chOff x=\"0\" y=\"0\"/>\n"
        << "        <a:chExt cx=\"0\" cy=\"0\"/>\n"
        << "      </a:xfrm>\n"
        << "    </p:grpSpPr>\n";
}

void AddSlideEndPPT2007(std::iostream& out)
{
    out << "  </p:spTree>\n"
        << "</p:cSld>\n"
        << "<p:clrMapOvr>\n"
        << "  <a:masterClrMapping/>\n"
        << "</p:clrMapOvr>\n"
        << "</p:sld>\n";
}

void PDF2Document::InsertTxtBoxBegPPT2007(int x, int y, int width, int height)
{
    const int n = iPptShapeId;
    const auto emu = [](int points) { return static_cast<long long>(points) * 12700; };
    pptSlideStream << "    <p:sp>\n"
                   << "      <p:nvSpPr>\n"
                   << "        <p:cNvPr id=\"" << n << "\" name=\"TextBox " << n << "\"/>\n"
                   << "        <p:cNvSpPr txBox=\"1\" />\n"
                   << "        <p:nvPr />\n"
                   << "      </p:nvSpPr>\n"
                   << "      <p:spPr>\n"
                   << "        <a:xfrm>\n"
                   << "          <a:off x=\"" << emu(x) << "\" y=\"" << emu(y) << "\"/>\n"
                   << "          <a:ext cx=\"" << emu(width) << "\" cy=\"" << emu(height) << "\"/>\n"
                   << "        </a:xfrm>\n"
                   << "        <a:prstGeom prst=\"rect\">\n"
                   << "          <a:avLst/>\n"
                   << "        </a:prstGeom>\n"
                   << "        <a:noFill/>\n"
                   << "      </p:spPr>\n"
                   << "      <p:txBody>\n"
                   << "        <a:bodyPr vert=\"horz\" wrap=\"none\" lIns=\"0\" tIns=\"0\" rIns=\"0\" bIns=\"0\" "
                      "rtlCol=\"0\">\n"
                   // No shape autofit: a reader that fits an unwrapped box
                   // to its text keeps the box's centre, and the box reaches
                   // to the page's right edge, so its text would move right
                   // by half the room left on its widest line.
                   << "        </a:bodyPr>\n"
                   << "        <a:lstStyle/>\n";
    ++iPptShapeId;
}

void PDF2Document::InsertTabsPPT2007(int position, const std::vector<int>& list, const std::vector<int>& from)
{
    std::iostream& out = pptSlideStream;
    const long end = static_cast<long>(out.tellp());
    if (position < 0 || position > end)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    std::string tail = StreamRead(out, position, static_cast<unsigned>(end - position));
    std::vector<int> stops = list;
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    // Each tab (written first in its run's text) reaches its own stop past
    // the stops of other tabs between the text before it and that stop.
    static const std::string kTab = "<a:t>\t";
    std::size_t at = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        at = tail.find(kTab, at);
        if (at == std::string::npos)
            break;
        at += kTab.size();
        const int start = i < from.size() ? from[i] : 0;
        const auto passed =
            std::count_if(stops.begin(), stops.end(), [&](int stop) { return stop > start && stop < list[i]; });
        tail.insert(at, static_cast<std::size_t>(passed), '\t');
        at += static_cast<std::size_t>(passed);
    }
    out.seekp(position);
    out << "<a:tabLst>\n";
    for (int v : stops)
        out << "  <a:tab pos=\"" << v << "00\" algn=\"l\" />\n";
    out << "</a:tabLst>\n" << tail;
}

namespace {

// Whether a blank stands between `before` and `token`, two tokens of one
// line written one after the other: as in the other writers, where the gap
// between them is more than a tenth of the smaller one's size, where
// `token` starts over the index `before` ends with, or where it starts
// where `before` starts (words drawn at one place). Neither side's own
// blank or hyphen gets another.
bool BlankBetween(const Token& before, const Token& token)
{
    if (before.iRow != token.iRow || before.sText.empty() || token.sText.empty())
        return false;
    const char16_t last = before.sText.back();
    if (last == u' ' || last == u'-' || token.sText.front() == u' ')
        return false;
    // The leader written after `before` ends where its last dot does.
    const double end = std::max(before.fXMax, before.fDotsEndX);
    return token.fXMin - end > 0.1 * std::min(before.dFontSize, token.dFontSize) ||
           StartsOverLastIndex(before, token) || StartsOverToken(before, token);
}

} // namespace

long long PDF2Document::PptxFontSize(double points)
{
    const double hundredths = points * 100;
    if (!(hundredths >= 100))
        return 100;
    return hundredths > 400000 ? 400000 : static_cast<long long>(hundredths);
}

void PDF2Document::WriteSlideLineBreak(std::ostream& out, double points)
{
    out << "          <a:br>\n"
        << "            <a:rPr lang=\"en-CA\" sz=\"" << PptxFontSize(points) << "\" smtClean=\"0\">\n"
        << "              <a:solidFill>\n"
        << "                <a:srgbClr val=\"000000\"/>\n"
        << "              </a:solidFill>\n"
        << "              <a:latin typeface=\"Times New Roman\"/>\n"
        << "            </a:rPr>\n"
        << "          </a:br>\n";
}

void PDF2Document::PutTokenTextPPT2007(Token* token, double scale, bool tab, const Token* before)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::u16string& text = token->sText;
    if (text.empty())
        return;
    const bool blank = !tab && before && BlankBetween(*before, *token);
    if (token->vFontIds.size() != text.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // A compression of 0 means none was settled.
    const double c = token->dCompression > 0 ? token->dCompression : 1.0;
    std::ostream& out = pptSlideStream;
    bool first = true;
    // One run of `run` in the font `id`, its characters `*spacing`
    // hundredths of a point apart beyond the face's own widths (none given:
    // as the token's compression asks).
    const auto writeRun = [&](const std::u16string& run, FontID id, const long* spacing) {
        std::string runText;
        AdjustUnicodeTextForXML(run, runText);
        std::string name = "Times New Roman";
        double size = token->dFontSize;
        bool bold = false, italic = false;
        unsigned int colour = 0;
        if (const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(id)) {
            // The typeface is a family. Names come from the PDF: escaped
            // for the attribute.
            const RunFace face = FaceOf(*tracker);
            bold = face.bold;
            italic = face.italic;
            std::u16string face16;
            WStrToU16(face.family, face16);
            name.clear();
            AdjustUnicodeTextForXML(face16, name);
            size = tracker->size * c;
            colour = tracker->color & 0xFFFFFFu;
        }
        out << "          <a:r>\n"
            << "            <a:rPr lang=\"en-CA\" sz=\"";
        if (bold)
            out << PptxFontSize(size + 0.1) << "\" b=\"1\" ";
        else
            out << PptxFontSize(size) << "\" ";
        if (italic)
            out << "  i=\"1\" ";
        if (spacing)
            out << "spc=\"" << *spacing << "\" ";
        else if (c < 1 && scale < 100) {
            const double d = 100 * c - scale;
            out << (d > 8 ? "spc=\"-30\" " : d > 4 ? "spc=\"-20\" " : "spc=\"-10\" ");
        }
        char rgb[8];
        std::snprintf(rgb, sizeof rgb, "%06X", colour);
        out << "smtClean=\"0\">\n"
            << "              <a:solidFill>\n"
            << "                <a:srgbClr val=\"" << rgb << "\"/>\n"
            << "              </a:solidFill>\n"
            << "              <a:latin typeface=\"" << name << "\"/>\n"
            << "              <a:cs typeface=\"" << name << "\"/>\n"
            << "            </a:rPr>\n"
            << "            <a:t>";
        if (first && tab)
            out << '\t';
        else if (first && blank)
            out << ' ';
        out << runText << "</a:t>\n"
            << "          </a:r>\n";
        first = false;
    };
    for (std::size_t from = 0; from < text.size();) {
        std::size_t to = from + 1;
        while (to < text.size() && token->vFontIds[to] == token->vFontIds[from])
            ++to;
        writeRun(text.substr(from, to - from), token->vFontIds[from], nullptr);
        from = to;
    }
    // The dot leader the page draws after the text (a contents line): a
    // slide's tab has no leader, so the leader's dots follow the text, with
    // a blank wherever the page leaves a word gap, spread to end where the
    // page's last dot does.
    const std::u16string& leader = token->sLeaderText;
    const bool dots = std::count(leader.begin(), leader.end(), u'.') > 0;
    if (token->fDotsEndX > token->fXMax && dots && !token->bDotsBefore && !token->vLeaderFontIds.empty()) {
        const FontID id = token->vLeaderFontIds.back();
        const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(id);
        FontTracker::Ptr face = tracker ? pDoc->OutputFonts.GetTrackerFromFontName(tracker->faceName) : nullptr;
        if (!face)
            face = tracker;
        const double size = (tracker ? tracker->size : token->dFontSize) * c;
        double natural = 0;
        for (const char16_t ch : leader)
            natural += (face ? face->GetHorAdvance(ch, 0.278) : 0.278) * size;
        const double room = static_cast<double>(token->fDotsEndX) - token->fXMax;
        const double gap = (room - natural) / static_cast<double>(leader.size());
        // Never closer than half a dot.
        const double dot = (face ? face->GetHorAdvance(u'.', 0.278) : 0.278) * size;
        const long spacing = std::lround(100 * std::max(gap, -0.5 * dot));
        writeRun(leader, id, &spacing);
    }
}

} // namespace VUD
} // namespace Corvanta
