// Text that cannot flow: strings drawn over one another, and rotated text
// that the analysis set aside, become positioned objects of their own after
// the page's flow. An
// upright token or one turned by 90 degrees is a text box (an RTF shape of
// type 202, a DOCX VML text box); any other angle is word art (an RTF shape
// of type 136, a DOCX VML text path). DOCX collects them in docxPageStream
// and joins them to the document's last paragraph.

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/RightToLeftText.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace Corvanta {
namespace VUD {

namespace {

constexpr float kMaxPoints = 1584.0f;
// The z-order and shape id of every object of this step.
constexpr int kBoxShapeId = 10001;

int Twips(double points)
{
    return std::min(kMaxTwips, static_cast<int>(points * 20));
}

} // namespace

void PDF2Document::ShowTokenInTextBox(int left, int top, int right, int bottom, int zordId, int lineSpacing,
                                      Token* token, double scale, bool behind)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (token->sText.empty())
        return;
    const Options& options = pDoc->ConvOptions;
    std::iostream& out = GetRTFStream();
    out << "\n\n{\\shp {\\*\\shpinst\\shpleft" << left << "\\shptop" << top << "\\shpright" << right << "\\shpbottom"
        << bottom << "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" << zordId << "\\shplid"
        << zordId << "\n{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}";
    if (token->iRotation == 270)
        out << "{\\sp{\\sn txflTextFlow}{\\sv 3}}";
    else if (token->iRotation == 90)
        out << "{\\sp{\\sn txflTextFlow}{\\sv 2}}";
    out << "{\\sp{\\sn fRecolorFillAsPicture}{\\sv 0}}{\\sp{\\sn fUseShapeAnchor}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}"
           "{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLayoutInCell}{\\sv 1}}"
        << (behind ? "{\\sp{\\sn fBehindDocument}{\\sv 1}}" : "{\\sp{\\sn fBehindDocument}{\\sv 0}}");
    if (token->iRotation > 0)
        out << "{\\sp{\\sn dxTextLeft}{\\sv 0}}{\\sp{\\sn dxTextRight}{\\sv 0}}{\\sp{\\sn dyTextTop}{\\sv 0}}"
               "{\\sp{\\sn dyTextBottom}{\\sv 0}}";
    const bool number = IsAnyKindOfNumber(token->sText, false, 0, options.GetEuropNumbers());
    out << "{\\shptxt\\pard\\plain \\qj\\sl" << lineSpacing << " \\li0\\ri0 \\expndtw0\\charscalex"
        << CharScaleX(scale, static_cast<int>(2 * token->dFontSize), static_cast<int>(token->sText.size()), number,
                      options.GetScalingForFontExpandUpLimit(), static_cast<double>(token->fXMax) - token->fXMin,
                      0.39);
    GetTokenFontPaddedText_Word_RTF(token, false, true, false, true);
    out << "{\\par}}}}\n";
    iCurFontId = 0;
}

void PDF2Document::ShowTokenWordArt(int left, int top, int right, int bottom, int shapeId, Token* token, bool isDocx)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (token->sText.empty())
        return;
    Color colour = token->uImageColor;
    if (!token->vFontIds.empty())
        if (const FontTracker::Ptr tracker = pDoc->OutputFonts.GetTrackerFromID(token->vFontIds[0]))
            colour = tracker->color;
    const unsigned red = (colour >> 16) & 0xFFu, green = (colour >> 8) & 0xFFu, blue = colour & 0xFFu;
    const int angle = 360 - std::abs(token->iRotation);
    if (isDocx) {
        // The shape names its kind (o:spt) and switches its text path on:
        // the document holds no shape type definition for the type to
        // refer to, and a text path is off unless it says otherwise.
        char fill[8];
        std::snprintf(fill, sizeof fill, "%02x%02x%02x", red, green, blue);
        const auto points = [](int twips) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(static_cast<float>(twips / 20.0)));
            return std::string(text);
        };
        char size[32];
        std::snprintf(size, sizeof size, "%.1f", token->dFontSize);
        std::string text;
        AdjustUnicodeTextForXML(token->sText, text);
        docxPageStream << "    <w:r>\n"
                       << "      <w:rPr>\n"
                       << "        <w:noProof />\n"
                       << "      </w:rPr>\n"
                       << "      <w:pict>\n"
                       << "       <v:shape type=\"#_x0000_t136\" o:spt=\"136\" style=\"position:absolute;margin-left:" << points(left)
                       << "pt;margin-top:" << points(top) << "pt;width:" << points(std::abs(right - left))
                       << "pt;height:" << points(std::abs(bottom - top)) << "pt; rotation:" << angle << ";z-index:-"
                       << std::max(100000 - token->iZOrder, 1)
                       << "; mso-position-horizontal-relative:page;mso-position-vertical-relative:page\" "
                          "o:allowincell=\"f\" fillcolor=\"#"
                       << fill << "\" stroked=\"f\">\n"
                       << "        <v:textpath on=\"t\" fitshape=\"t\" style=\"font-family:&quot;Arial&quot;;font-size:" << size
                       << "pt;v-text-kern:t\" string=\"" << text << "\" />\n"
                       << "        <w10:wrap anchorx=\"page\" anchory=\"page\" />\n"
                       << "       </v:shape>\n"
                       << "      </w:pict>\n"
                       << "    </w:r>\n";
        return;
    }
    std::iostream& out = GetRTFStream();
    out << "\n\n{\\shp {\\*\\shpinst\\shpleft" << left << "\\shptop" << top << "\\shpright" << right << "\\shpbottom"
        << bottom << "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" << token->iZOrder
        << "\\shplid" << shapeId
        << "\n{\\sp{\\sn shapeType}{\\sv 136}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
           "{\\sp{\\sn fBehindDocument}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv "
        << (red | (green << 8) | (blue << 16)) << "}}{\\sp{\\sn rotation}{\\sv "
        << static_cast<long long>(angle) * 65536 << "}}{\\sp{\\sn gtextUNICODE}{\\sv ";
    for (const char16_t unit : token->sText) {
        if (unit > 254)
            out << "\\u" << static_cast<std::int16_t>(unit) << '?';
        else if (unit == u'{' || unit == u'}' || unit == u'\\')
            out << '\\' << static_cast<char>(unit);
        else if (unit >= 32)
            out << static_cast<char>(unit);
        // Control characters have no place in a shape property.
    }
    out << "}}{\\sp{\\sn gtextSize}{\\sv " << static_cast<long long>(token->dFontSize * 65536)
        << "}}{\\sp{\\sn gtextFont}{\\sv Arial}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn fFilled}{\\sv 1}}"
           "{\\sp{\\sn fGtext}{\\sv 1}}{\\sp{\\sn gtextFKern}{\\sv 1}}{\\sp{\\sn gtextFStretch}{\\sv 1}}"
           "{\\sp{\\sn gtextFStretch}{\\sv 1}}{\\sp{\\sn fHitTestFill}{\\sv 1}}}}";
}

void PDF2Document::PlaceTokenTextBox(Token* token, bool docx, std::ostream& out)
{
    const double len = Experimental_GetTokenLengthInWord(token);
    const double fLeft = token->fXMin, fRight = token->fXMax, fTop = token->fYTop, fBottom = token->fYBottom;
    const double scale = len > 5.0 ? (fRight - fLeft) * 100 / len : 100;
    const double width = (fRight - fLeft) * scale / 100;
    const double h = fBottom - fTop;
    const double fs = token->dFontSize;
    const int left = std::min(kMaxTwips, static_cast<int>(fLeft * 20) - 140);
    const int top = Twips(fTop + 0.1 * h);
    const int right = Twips(fs * 100 / 20 + fLeft + width);
    const int bottom = std::max(1, Twips(fBottom + std::max(10.0, 0.2 * h)));
    if (docx)
        AddTextBoxDOCX(out, left / 20.0f, top / 20.0f, right / 20.0f, bottom / 20.0f, static_cast<int>(fs * 14.8),
                       token, scale, 0);
    else
        ShowTokenInTextBox(left, top, right, bottom, kBoxShapeId, static_cast<int>(fs * 14.8), token, scale, true);
}

void PDF2Document::TextBoxesToOutput(bool docx)
{
    const Options& options = pDoc->ConvOptions;
    const std::shared_ptr<Tokenizer> tokenizer = spCurPage ? spCurPage->PageTokenizer : nullptr;
    const bool band = bFlowMode && ((options.GetAddHeader() && options.GetHeaderSize() > 0) ||
                                    (options.GetAddFooter() && options.GetFooterSize() > 0));
    // Only the word processors take these objects: a slide drops overlapped
    // copies and paints rotated text into its picture, and a drawing writes
    // every token as text of its own.
    const bool wordProcessor =
        m_type == CT_RTF || m_type == CT_RTF_Frames || m_type == CT_DOCX || m_type == CT_DOCX_Frames;
    if (tokenizer && wordProcessor && !bODT && (iOverlapDupCount > 0 || band)) {
        for (Token* token = tokenizer->pFirst; token; token = token->pNext) {
            const bool placed = token->IsRotatedTextSetAside() || (token->bOverlaps && !token->bSetAside);
            if (!placed || token->sText.empty())
                continue;
            // These tokens come from the main chain, which keeps drawing
            // order: the box shows a copy in reading order.
            Token reading(*token);
            ArrangeRightToLeftText(reading);
            Token* const shown = &reading;
            const double len = Experimental_GetTokenLengthInWord(token);
            const double fLeft = token->fXMin, fRight = token->fXMax, fTop = token->fYTop,
                         fBottom = token->fYBottom;
            const double scale = len > 5.0 ? (fRight - fLeft) * 100 / len : 100;
            const double width = (fRight - fLeft) * scale / 100;
            const double h = fBottom - fTop;
            const double fs = token->dFontSize;
            const int r = token->iRotation;
            if (r == 90) {
                const double boxLeft = fLeft - h, boxTop = fBottom - width - 5 * fs;
                const double boxRight = fLeft + std::max(10.0, 0.1 * h);
                if (docx)
                    AddTextBoxDOCX(docxPageStream, std::min(kMaxPoints, static_cast<float>(boxLeft)),
                                   std::min(kMaxPoints, static_cast<float>(boxTop)),
                                   std::min(kMaxPoints, static_cast<float>(boxRight)),
                                   std::min(kMaxPoints, static_cast<float>(fBottom)), static_cast<int>(fs * 20),
                                   shown, scale, 0);
                else
                    ShowTokenInTextBox(Twips(boxLeft), Twips(boxTop), Twips(boxRight), Twips(fBottom), kBoxShapeId,
                                       static_cast<int>(fs * 20), shown, scale, true);
            } else if (r == 0) {
                PlaceTokenTextBox(shown, docx, docxPageStream);
            } else {
                double a = 0;
                int turn = r;
                if (std::abs(r) <= 499) {
                    if (turn >= 360)
                        turn -= 360;
                    else if (turn <= -360)
                        turn += 360;
                    token->iRotation = turn;
                    shown->iRotation = turn;
                    a = turn * 3.14159265359 / 180;
                }
                const double halfH = std::fabs(h) * 0.5, halfW = std::fabs(fLeft - fRight) * 0.5;
                const double c = std::cos(a), s = std::sin(a);
                const double cy = fBottom - s * halfW - 0.5 * c * halfH;
                const double cx = fLeft + c * halfW - 0.5 * s * halfH;
                int boxLeft = Twips(cx - halfW), boxTop = Twips(cy - halfH);
                int boxRight = Twips(cx + halfW), boxBottom = Twips(cy + halfH);
                const int m = std::abs(token->iRotation);
                if (!docx && ((m >= 46 && m <= 135) || (m >= 225 && m <= 315))) {
                    boxLeft = Twips(cx - halfH);
                    boxTop = Twips(cy - halfW);
                    boxRight = Twips(cx + halfH);
                    boxBottom = Twips(cy + halfW);
                }
                ShowTokenWordArt(boxLeft, boxTop, boxRight, boxBottom, kBoxShapeId, shown, docx);
            }
        }
    }
    iOverlapDupCount = 0;
    // Tokens that the flow writers found drawn over their line's text where
    // no paragraph was open to take them (in reading order already).
    if (wordProcessor && !bODT)
        for (Token* token : vDrawnOver)
            PlaceTokenTextBox(token, docx, docxPageStream);
    if (bODT && !vDrawnOver.empty()) {
        std::iostream& body = GetODTBodyStream();
        if (!StreamIsLastWritten(body, "</text:p>\n")) {
            AddOOParStyle("fo:margin-top=\"0.00pt\" fo:line-height=\"1.00pt\"", false);
            AddOOPar("");
        }
        for (Token* token : vDrawnOver)
            DrawnOverFrameODT(token);
    }
    vDrawnOver.clear();

    // The page's objects join the document's last paragraph.
    if (docx && StreamIsLastWritten(docxPageStream)) {
        std::iostream& body = GetDOCXDocumentStream();
        const std::string close = "   </w:p>\n";
        // After a table, a paragraph of their own, one point high: a
        // paragraph of the reader's default height after a table that
        // fills its page runs on onto a page of its own.
        if (StreamIsLastWritten(body, close))
            StreamRemoveLastWritten(body, static_cast<unsigned>(close.size()));
        else
            body << "   <w:p>\n    <w:pPr>\n      <w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" << kMinLineTwips
                 << "\" w:lineRule=\"exact\" />\n    </w:pPr>\n";
        body << SStreamReset(docxPageStream) << close;
    }
}

} // namespace VUD
} // namespace Corvanta
