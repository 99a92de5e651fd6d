// Pictures of the word-processor writer: picture tokens as RTF shapes with
// JPEG data or DOCX media parts with VML picture runs, clipped pictures as
// free-form shapes filled with the picture, picture tokens moved into
// reading order, and the page background: what the page draws and the
// writer cannot rebuild, rendered once per page and placed behind the text
// whole, cropped or in pieces (a slide picture in PPTX, a page frame in ODT).

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Image/Image.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/SkippedContent.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace Corvanta {
namespace VUD {

namespace {

// Each byte as two lower-case hexadecimal digits, no separators.
void HexadecimalEncoding(const unsigned char* data, size_t size, std::ostream& out)
{
    // A null pointer throws even when size is 0, so callers test their buffer before they get
    // here. The exception would leave the RTF groups already opened on the stream unclosed.
    if (!data)
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    static const char digits[] = "0123456789abcdef";
    // Digits are collected in a block so the stream gets one write per 2048 input bytes. Two
    // characters are added per byte and the block size is even, so used meets the size exactly; an
    // odd size would let the second digit run past the end. Byte 0x0A gives "0a", the leading zero
    // included.
    char chunk[4096];
    std::size_t used = 0;
    for (std::size_t i = 0; i < size; ++i) {
        chunk[used++] = digits[data[i] >> 4];
        chunk[used++] = digits[data[i] & 15];
        if (used == sizeof chunk) {
            out.write(chunk, static_cast<std::streamsize>(used));
            used = 0;
        }
    }
    out.write(chunk, static_cast<std::streamsize>(used));
    // The digits go out as characters, so the loop does not depend on the stream's number base.
    // The reset makes the coordinates written afterwards decimal whatever base was set before.
    out << std::dec;
}

const char kImageRelType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Clip paths with more subpaths than this are written as the plain picture:
// every RTF shape of a clipped picture carries the whole picture.
constexpr int kMaxClipSubpaths = 100;

// One closed outline of a clip path. width and height span the coordinate space in which points
// are given; the writers pass them on as geoRight and geoBottom in RTF or coordsize in DOCX, and
// the word processor scales that space to the picture's rectangle.
struct ClipSubpath {
    int width = 0;
    int height = 0;
    std::vector<std::pair<int, int>> points;
};

} // namespace

// Stored pictures ----------------------------------------------------------------------

void PDF2Document::AddImageToArchive(const char* jpeg, unsigned long size)
{
    // The number is raised before the file is opened, so iImageNo names the newest stored picture
    // until the next call. AddImageRelsDOCX builds its target from it, so the relationship has to
    // be written before another picture is stored.
    ++iImageNo;
    OpenFileArchive(L"word\\media\\image" + std::to_wstring(iImageNo) + L".jpeg");
    WriteNArchive(jpeg, size);
    CloseFileArchive();
}

void PDF2Document::AddImageRelsDOCX(std::ostream& rels, int& counter)
{
    // counter holds the last id in use, and after the call it is the id of this relationship.
    // Callers read it back for the run that shows the picture: with 4 on entry the entry is rId4 +
    // 1, that is rId5, and counter is 5.
    ++counter;
    rels << "<Relationship Id=\"rId" << counter << "\"  Type=\"" << kImageRelType << "\"   Target=\"media/image"
         << iImageNo << ".jpeg\" />\n";
}

void PDF2Document::AddImageRelsHeadFootDOCX(std::ostream& rels, int& counter)
{
    // A counter of 0 means nothing has been written to this header or footer part yet, so the XML
    // declaration and the opening Relationships tag go out first. The closing tag is not written
    // here, as more pictures may follow.
    if (counter == 0)
        rels << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             << "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n";
    AddImageRelsDOCX(rels, counter);
}

void PDF2Document::AddImageStreamDOCX(int left, int top, int right, int bottom, int relId, std::ostream& out, int z,
                                      bool byParagraph)
{
    // std::fixed and the precision stay set on a stream until changed, so both are saved here and
    // put back at the end; otherwise later floating-point numbers in the page stream would change
    // their format.
    const std::ios_base::fmtflags flags = out.flags();
    const std::streamsize precision = out.precision();
    // Positions arrive in twips and leave in points with one decimal: 1440 becomes 72.0pt. The
    // z-index is negative, which puts the picture behind the text, and a larger z gives a smaller
    // magnitude: z 5 gives -99995 and lies above z 3 with -99997. The lower bound of 1 keeps very
    // large z values from reaching 0 or the front. With byParagraph the vertical page reference is
    // dropped, so top counts from the paragraph.
    out << "    <w:r>\n      <w:rPr>\n        <w:noProof />\n      </w:rPr>\n      <w:pict>\n"
        << std::fixed << std::setprecision(1)
        << "       <v:shape type=\"#_x0000_t75\" style=\"position:absolute;margin-left:" << left / 20.0
        << "pt;margin-top:" << top / 20.0 << "pt;width:" << (right - left) / 20.0
        << "pt;height:" << std::abs(bottom - top) / 20.0 << "pt; z-index:-" << std::max(1, 100000 - z) << ";"
        << (byParagraph ? " mso-position-horizontal-relative:page"
                        : " mso-position-horizontal-relative:page;mso-position-vertical-relative:page")
        << "\" o:allowincell=\"f\" stroked=\"f\">\n"
        << "         <v:imagedata r:id=\"rId" << relId << "\" o:title=\"\" />\n"
        << (byParagraph ? "         <w10:wrap anchorx=\"page\" />\n"
                        : "         <w10:wrap anchorx=\"page\" anchory=\"page\" />\n")
        << "       </v:shape>\n      </w:pict>\n    </w:r>\n";
    out.flags(flags);
    out.precision(precision);
}

void PDF2Document::AddImageDOCX(int left, int top, int right, int bottom, int z, bool byParagraph)
{
    // The relationship comes first because it raises iDocxRelId, which the next line uses as the
    // id of the picture. Nothing is stored here: the JPEG must already have gone through
    // AddImageToArchive.
    AddImageRelsDOCX(docxRelsStream, iDocxRelId);
    AddImageStreamDOCX(left, top, right, bottom, iDocxRelId, docxPageStream, z, byParagraph);
}

void PDF2Document::PutImageInRTF(const unsigned char* jpeg, long size, int left, int top, int right, int bottom, int z,
                                 bool byParagraph)
{
    // A picture without data is left out: a shape without a picture would
    // only show a placeholder.
    if (!jpeg || size <= 0)
        return;
    // \\shpfblwtxt1 puts the shape below the text: with 0 LibreOffice draws
    // the picture over the page's words and hides them.
    std::ostream& out = GetRTFStream();
    // The coordinates are twips and are written unchanged. With byParagraph, top and bottom must
    // already be relative to the paragraph, since only the anchor keyword changes here and no
    // offset is subtracted.
    out << "{\\shp\n{\\*\\shpinst\\shpleft" << left << "\\shptop" << top << "\\shpright" << right << "\\shpbottom"
        << bottom << (byParagraph ? "\\shpwr3\\shpfblwtxt1\\shpbxpage\\shpbypara\\shpz" : "\\shpwr3\\shpfblwtxt1\\shpbxpage\\shpbypage\\shpz")
        << z << "\\shplid" << iRtfShapeLid << "\n{\\sp{\\sn shapeType}{\\sv 75}}\n{\\sp{\\sn fBehindDocument}{\\sv 1}}"
        << "\n{\\sp{\\sn pib}{\\sv {\\pict\\jpegblip\n";
    HexadecimalEncoding(jpeg, static_cast<std::size_t>(size), out);
    // The five braces close the groups pict, sv, sp, shpinst and shp, in that order. A change to
    // the groups opened above has to be matched here, or the rest of the document ends up inside
    // the shape.
    out << "}}}}}\n";
}

// Picture tokens ------------------------------------------------------------------------

void PDF2Document::PutBitmapToRtfDocx(Token* token, Iterator<std::list<ClipPoint>>& clips, bool docx, int,
                                      bool headFoot, std::ostream& partRels, std::ostream& partOut,
                                      int& partRelCount)
{
    (void)partRels;
    if (!token || token->iType != Token::Image || !token->pImage)
        return;
    const Options& o = pDoc->ConvOptions;
    // Declared outside the lambda so that the result outlives it. The lambda can finish normally
    // and still leave the buffer empty, when the bitmap is not loaded or has no area, which is why
    // both made and IsEmpty are tested below.
    BufferPtr jpeg;
    // A picture whose bitmap cannot be made, or that the JPEG writer
    // refuses for its size, writes nothing, clipped or not; the page goes on.
    const bool made = pDoc->Skipped.MakePicture(iCurPageNo, token->iZOrder, [&] {
        // Cropping, colour, flipping and rotation are all applied while the bitmap is made, so the
        // code below only places an upright rectangle and never writes a rotation of its own.
        RectF crop{token->rImageCrop[0], token->rImageCrop[1], token->rImageCrop[2], token->rImageCrop[3]};
        const std::shared_ptr<ImageConverter> bitmap =
            token->pImage->GetBitmap(o.GetDownsampleImages(), token->uImageColor, &crop, token->bImageFlipped,
                                     static_cast<unsigned>(iToClockwise(static_cast<int>(token->uImageRotation))));
        if (bitmap && bitmap->IsLoaded() && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0)
            bitmap->EncodeJPEG(jpeg, o.GetImageQuality());
    });
    if (!made || jpeg.IsEmpty())
        return;

    // Twips, saturated at the int range: a picture placed near 2^31 points
    // (a damaged widget rectangle) stays a number the writers can write.
    const int L = TruncToIntRange(token->fXMin * 20.0);
    // The top is at least 1 twip, and the bottom is built from it plus the height instead of from
    // fYBottom, so the shift does not squeeze the picture. A token from 0 to 50 points gives T 1,
    // H 1000 and B 1001. The absolute differences also keep height and width from going negative
    // when the edges come in reverse order.
    const int T = std::max(1, TruncToIntRange(token->fYTop * 20.0));
    const int H = TruncToIntRange(std::fabs(double(token->fYBottom) - double(token->fYTop)) * 20.0);
    const int B = TruncToIntRange(double(T) + H);
    const int W = TruncToIntRange(std::fabs(double(token->fXMax) - double(token->fXMin)) * 20.0);
    const int R = TruncToIntRange(double(L) + W);
    // Header and footer pictures are never anchored to a paragraph, and neither are pictures
    // outside flow mode; they keep page coordinates.
    const bool anchored = o.GetAnchorGraphicsToPar() && bFlowMode && !headFoot;
    // The height already used up on the page, in twips: top margin plus flow position. Subtracting
    // it turns a page position into one relative to the current paragraph. With a margin of 72
    // points and iFlowPosY 560, A is 2000, and a picture at T 2400 is written at 400. Without
    // anchoring A is 0, so T - A can be used in both cases.
    const int A = anchored ? static_cast<int>(dMarginTop * 20 + iFlowPosY) : 0;
    const int z = token->iZOrder;

    // The clip path of the picture, in stepping order.
    std::vector<ClipSubpath> subpaths;
    if (token->iClipId >= 0 && spCurPage) {
        // clips belongs to the caller and stays where the last picture left it, so pictures with
        // rising clip ids walk the list only once. If the cursor has run out or is already past
        // the wanted id, as when two pictures share one clip, the search starts again from the
        // page's cursor.
        if (clips.IsEndOrInvalid() || clips->iClipId > token->iClipId)
            clips = spCurPage->ClipPointCursor;
        // The list is walked with the decrement operator, and the search relies on ids rising in
        // that direction: it stops at the first id that is not smaller. If the id is absent, the
        // loop below finds nothing and the picture is written unclipped.
        while (!clips.IsEndOrInvalid() && clips->iClipId < token->iClipId)
            --clips;
        while (!clips.IsEndOrInvalid() && clips->iClipId == token->iClipId) {
            ClipSubpath sub;
            // The first record of a contour carries its extent, not a point. Only the records
            // after it, up to the next contour or clip id, are points; a contour with nothing but
            // its first record is dropped.
            sub.width = clips->iX;
            sub.height = clips->iY;
            const int contour = clips->iContour;
            for (--clips; !clips.IsEndOrInvalid() && clips->iClipId == token->iClipId && clips->iContour == contour;
                 --clips)
                sub.points.emplace_back(clips->iX, clips->iY);
            if (!sub.points.empty())
                subpaths.push_back(std::move(sub));
        }
    }
    // Clearing the list sends the picture to the plain branch below. DOCX is exempt because its
    // shapes all refer to one stored file, so many subpaths cost little there.
    if (static_cast<int>(subpaths.size()) > kMaxClipSubpaths && !docx)
        subpaths.clear();

    std::ostream& rtf = GetRTFStream();
    const char* const base = anchored ? "\\shpbxpage\\shpbypara\\shpwr3\\shpfblwtxt1\\shpz"
                                      : "\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt1\\shpz";
    if (!subpaths.empty()) {
        // The JPEG is stored and given a relationship once, before the loop, and every subpath
        // shape then uses the same relId. Header and footer parts count their ids in partRelCount,
        // the body in iDocxRelId; mixing them would point the shape at a different entry.
        int relId = 0;
        if (docx) {
            AddImageToArchive(reinterpret_cast<const char*>(jpeg.Data()), static_cast<unsigned long>(jpeg.Size()));
            if (headFoot) {
                AddImageRelsHeadFootDOCX(partRels, partRelCount);
                relId = partRelCount;
            } else {
                AddImageRelsDOCX(docxRelsStream, iDocxRelId);
                relId = iDocxRelId;
            }
        }
        for (const ClipSubpath& sub : subpaths) {
            const int n = static_cast<int>(sub.points.size());
            if (!docx) {
                // Each subpath becomes its own free-form shape over the full picture rectangle,
                // not over the bounds of the outline. The fill therefore keeps the same scale and
                // position in every shape, and the pieces together show the clipped picture.
                rtf << "{\\shp{\\*\\shpinst\\shpleft" << L << "\\shptop" << T - A << "\\shpright" << R << "\\shpbottom"
                    << B - A << base << z << "\\shplid" << iRtfShapeLid
                    << "\n{\\sp{\\sn shapeType}{\\sv 0}}\n{\\sp{\\sn fFlipH}{\\sv 0}}\n{\\sp{\\sn fFlipV}{\\sv 0}}"
                    << "\n{\\sp{\\sn rotation}{\\sv 0}}{\\sp{\\sn geoRight}{\\sv " << sub.width
                    << "}}{\\sp{\\sn geoBottom}{\\sv " << sub.height << "}}\n{\\sp{\\sn shapePath}{\\sv 4}}"
                    << "\n{\\sp{\\sn pVerticies}{\\sv 8;" << n << ";";
                for (int k = 0; k < n; ++k)
                    rtf << (k ? ";" : "") << "(" << sub.points[k].first << "," << sub.points[k].second << ")";
                // The array length has to match the entries written: two at the start, two for
                // each of the n - 1 further points, and two at the end, together 2n + 2. Four
                // points give 2 + 6 + 2 = 10.
                rtf << "}}\n{\\sp{\\sn pSegmentInfo}{\\sv 2;" << 2 * n + 2 << ";16384;45824;";
                for (int k = 0; k < n - 1; ++k)
                    rtf << "1;45824;";
                rtf << "24577;32768}}\n{\\sp{\\sn fFillOK}{\\sv 1}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillType}{\\sv "
                       "3}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv 0}}{\\sp{\\sn lineType}{\\sv 0}}"
                       "{\\sp{\\sn lineJoinStyle}{\\sv 0}}{\\sp{\\sn fBehindDocument}{\\sv 1}}"
                    << "\n{\\sp{\\sn fillBlip}{\\sv {\\pict\\jpegblip\n";
                HexadecimalEncoding(jpeg.Data(), jpeg.Size(), rtf);
                rtf << "}}}}}\n";
            } else {
                std::ostream& out = partOut;
                const std::ios_base::fmtflags flags = out.flags();
                const std::streamsize precision = out.precision();
                out << "    <w:r>\n      <w:rPr>\n        <w:noProof />\n      </w:rPr>\n      <w:pict>\n"
                    << std::fixed << std::setprecision(1)
                    << "       <v:shape style=\"position:absolute;margin-left:" << L / 20.0
                    << "pt;margin-top:" << (T - A) / 20.0 << "pt;width:" << W / 20.0 << "pt;height:" << H / 20.0
                    << "pt;z-index:-" << std::max(1, 100000 - z) << ";"
                    << (anchored ? " mso-position-horizontal-relative:page"
                                 : " mso-position-horizontal-relative:page;mso-position-vertical-relative:page")
                    << "\" o:allowincell=\"f\" \n coordsize=\"" << sub.width << "," << sub.height << "\" path=\"";
                // The first point is a move, the second starts a line command, and later points
                // continue that command after a comma; the path is then closed and ended. Points
                // (0,0), (10,0) and (10,10) give "m0,0l10,0,10,10xe".
                for (int k = 0; k < n; ++k)
                    out << (k == 0 ? "m" : k == 1 ? "l" : ",") << sub.points[k].first << "," << sub.points[k].second;
                out << "xe\" stroked=\"f\">\n"
                    << "        <v:fill r:id=\"rId" << relId << "\" o:title=\"\" type=\"frame\" /> \n"
                    << "        <v:path arrowok=\"t\" />\n"
                    << (anchored ? "         <w10:wrap anchorx=\"page\" anchory=\"paragraph\" /> \n"
                                 : "         <w10:wrap anchorx=\"page\" anchory=\"page\" /> \n")
                    << "       </v:shape>\n      </w:pict>\n    </w:r>\n";
                // The fixed format and precision set for this shape are undone before the next
                // one, so partOut is handed back as it came.
                out.flags(flags);
                out.precision(precision);
            }
        }
    } else if (!docx) {
        rtf << "{\\shp{\\*\\shpinst\\shpleft" << L << "\\shptop" << T - A << "\\shpright" << R << "\\shpbottom" << B - A
            << base << z << "\\shplid" << iRtfShapeLid
            << "\n{\\sp{\\sn shapeType}{\\sv 75}}\n{\\sp{\\sn fBehindDocument}{\\sv 1}}\n{\\sp{\\sn pib}{\\sv "
               "{\\pict\\jpegblip\n";
        HexadecimalEncoding(jpeg.Data(), jpeg.Size(), rtf);
        rtf << "}}}}}\n";
    } else if (headFoot) {
        AddImageToArchive(reinterpret_cast<const char*>(jpeg.Data()), static_cast<unsigned long>(jpeg.Size()));
        AddImageRelsHeadFootDOCX(partRels, partRelCount);
        // A is 0 in headers and footers, so the page coordinates go out unshifted and byParagraph
        // is false.
        AddImageStreamDOCX(L, T, R, B, partRelCount, partOut, z, false);
    } else {
        AddImageToArchive(reinterpret_cast<const char*>(jpeg.Data()), static_cast<unsigned long>(jpeg.Size()));
        AddImageRelsDOCX(docxRelsStream, iDocxRelId);
        AddImageStreamDOCX(L, T - A, R, B - A, iDocxRelId, partOut, z, anchored);
    }
    jpeg.Reset(nullptr, 0);
    // Raised once per picture, not per shape: all the subpath shapes of one clipped RTF picture
    // carry the same id. Tokens that returned early use up no number.
    ++iRtfShapeLid;
    // The streams are compared by address, so this applies only when the picture really went into
    // the body page stream and not into some other output handed in by the caller.
    if (docx && !headFoot && &partOut == &docxPageStream && StreamIsLastWritten(docxPageStream) && pFirstFlowToken &&
        iDocxParTextPos > 0)
        InsertAnchParShapesDOCX();
}

void PDF2Document::ReSortPictTokens(Token*& head)
{
    // F marks the first token that is not a picture. Only the pictures in front of it are sorted
    // in; pictures further down the list stay where they are. A list made up of pictures alone is
    // left untouched.
    Token* F = head;
    while (F && F->iType == Token::Image)
        F = F->pNext;
    if (!F)
        return;
    Token* P = head;
    while (P && P != F && P->iType == Token::Image) {
        // Taken before any relinking, because P->pNext will point elsewhere once P has moved.
        Token* const following = P->pNext;
        // The first token P does not pass over.
        Token* before = nullptr;
        Token* last = nullptr;
        for (Token* t = F; t; t = t->pNext) {
            // P can lie on the scanned stretch. When a second picture settles in front of the
            // first, F moves back to the second, and the loop then visits the first again, now
            // behind F. It must not be measured against itself.
            if (t == P)
                continue;
            last = t;
            // A paragraph set in columns can only be entered at its start, that is at a column 1
            // token whose predecessor is not in a column paragraph. Its other tokens are passed
            // over whatever their height, so no picture splits the block. A picture at 200 passes
            // a start at 150 and also a column token at 250, and lands behind the block.
            const bool sectionStart =
                t->iColParColumn == 1 && (t->pPrev == nullptr || !t->pPrev->bInColumnParagraph);
            // Equal tops count as passed, so a picture goes behind text that begins at the same
            // height. With text at 50, 100 and 130, a picture at 100 lands in front of the token
            // at 130.
            const bool passed = !(P->fYTop < t->fYTop) || (t->bInColumnParagraph && !sectionStart);
            if (!passed) {
                before = t;
                break;
            }
        }
        const bool inPlace = before ? P->pNext == before : P->pNext == nullptr;
        if (!inPlace) {
            if (P == head) {
                // The first picture to move is always the head: if the head is already in place,
                // it is the only leading picture and the loop ends. The snapshot is therefore
                // taken before any link changes. Later moves, and later calls before
                // RestoreTokLinkNext, keep the first snapshot.
                if (!bLinksResorted) {
                    savedNextLinks.clear();
                    for (Token* t = head; t; t = t->pNext)
                        savedNextLinks.emplace_back(t, t->pNext);
                    pResortedFirst = head;
                    bLinksResorted = true;
                }
                // head is the caller's pointer and has to follow, or the list would start at the
                // moved picture and lose the tokens now in front of it.
                head = P->pNext;
            }
            // Unlink.
            if (P->pPrev)
                P->pPrev->pNext = P->pNext;
            if (P->pNext)
                P->pNext->pPrev = P->pPrev;
            // Link in before `before`, or after the last token.
            if (before) {
                P->pPrev = before->pPrev;
                P->pNext = before;
                if (before->pPrev)
                    before->pPrev->pNext = P;
                before->pPrev = P;
                // Reaching the front of the list makes P the new head; the neighbours were linked
                // just above.
                if (before == head)
                    head = P;
            } else if (last) {
                P->pPrev = last;
                P->pNext = nullptr;
                last->pNext = P;
            }
        }
        // The placed picture becomes the start of the next scan, so the following pictures are
        // also compared with it and end up sorted among themselves, not just against the text.
        if (before == F)
            F = P;
        P = following;
    }
}

void PDF2Document::RestoreTokLinkNext()
{
    if (!bLinksResorted)
        return;
    // Each pair sets the link of one token, so their order does not matter, but every token of the
    // snapshot must still exist. pResortedFirst holds the original head only until this function
    // clears it, so it has to be read before the call.
    for (const auto& link : savedNextLinks)
        link.first->pNext = link.second;
    savedNextLinks.clear();
    pResortedFirst = nullptr;
    bLinksResorted = false;
}

// The page background -------------------------------------------------------------------

void PDF2Document::PageGraphics(RunState& run)
{
    Options& o = pDoc->ConvOptions;
    Page& page = *spCurPage;
    const bool odt = m_type == CT_ODT;
    const bool pptx = m_type == CT_PPTX;
    // Relies on the order of the output type constants: everything up to CT_DOCX_Frames is treated
    // as a word-processor type. A constant inserted before it would join that group.
    const bool wordType = m_type <= CT_DOCX_Frames;
    const bool docx = m_type == CT_DOCX || m_type == CT_DOCX_Frames;
    const int W = run.width;
    const int L = run.length;
    // Pixels of the rendered background per point of the page. At 144 samples per inch s is 2, so
    // a box edge at 100 points is cropped at pixel 200.
    const double s = o.GetBackgroundImageSPI() / 72.0;

    // Drawing statistics of the page.
    const int images = std::max(0, page.ImageCount);
    const int pathPoints = std::max(0, page.PathPointCount);
    const int rotatedChars = page.GlyphsNotUpright;
    bool rotatedImage = false;
    // Quarter turns do not count as rotated: 90, 180 and 270 leave a remainder of 0, while 45 sets
    // the flag. One such picture is enough, so the walk stops there.
    if (page.PageTokenizer)
        for (Token* t = page.PageTokenizer->pFirst; t && !rotatedImage; t = t->pNext)
            rotatedImage = t->iType == Token::Image && t->uImageRotation % 90 != 0;
    // The drawing does not tell fills the shape writers cannot reproduce
    // from the other reasons it wants a background (a clip outline, a
    // translucent picture), so none counts as such.
    const bool complexFill = false;
    const bool shading = page.HasShadingOrPattern;

    // 1. What goes into the background.
    pDoc->BackgroundPicture = false;
    pDoc->LinesToOutput = o.GetLinesToRTF();
    if (odt || pptx) {
        pDoc->LinesToOutput = false;
        pDoc->ImagesToBackground = true;
    } else if (o.GetSmartVectGr()) {
        // Simple pages keep their lines as shapes and their pictures as pictures; complex ones are
        // flattened into the background. 50 pictures or 9999 path points still count as simple, 51
        // or 10000 do not. With this option off, LinesToOutput follows its own setting and
        // ImagesToBackground keeps the value it had.
        const bool complex = images > 50 || rotatedImage || pathPoints > 9999 ||
                             (rotatedChars != 0 && o.GetRotatedCharsToBkgrnd()) || complexFill;
        pDoc->LinesToOutput = !complex;
        pDoc->ImagesToBackground = complex;
    }
    // 2. Settings that hold for the rest of the run.
    if (iImageNo >= 32001)
        o.SetSplitBkgrImage(false);
    // Shading tiling stays as it is: without it a later page's shadings and
    // pattern fills would be drawn as flat shapes in the pattern's stand-in
    // grey instead of going into its background.
    // 3. Pictures in reading order for anchoring.
    if (o.GetAnchorGraphicsToPar() && (m_type == CT_RTF || m_type == CT_DOCX)) {
        // Skipped when pictures go into the background, since they are then not placed one by one.
        // pPageTokens is set again because the sort may have changed the head.
        if (!pDoc->ImagesToBackground && run.chain) {
            ReSortPictTokens(run.chain);
            pPageTokens = run.chain;
        }
        // Sorted from top to bottom, then from left to right. This has to happen before the
        // rectangles are copied into run.bkgPieces, which takes over their order.
        if (o.GetSplitBkgrImage())
            page.ImageRects.sort([](const ImageRect& a, const ImageRect& b) {
                return a.iTop != b.iTop ? a.iTop < b.iTop : a.iLeft < b.iLeft;
            });
    }
    // 4. Lines written as underlines or table rules stay out of the background.
    if (o.GetHorLinesToUnderlined() && wordType && page.PageTokenizer)
        page.PageTokenizer->FillpZordU(spCurPage, run.chain);
    if (o.GetMSWordTables())
        FillpZordU_Table();
    // 5. The drawn box within the page.
    int boxL = std::max(0, page.DrawingLeft), boxT = std::max(0, page.DrawingTop);
    // The drawn box is cut to the page: on a page 612 wide, a right edge of 700 becomes 612. If
    // nothing is left after the cut, the test below falls back to the full page.
    int boxR = std::min(page.DrawingRight, W), boxB = std::min(page.DrawingBottom, L);
    // An unknown or empty drawn box stands for the whole page.
    if (boxR <= boxL || boxB <= boxT) {
        boxL = boxT = 0;
        boxR = W;
        boxB = L;
    }
    // 6. Rendering.
    int ml = 0, mr = 0, mt = 0, mb = 0;
    // Page margins in twips, handed to the renderer for ODT only; every other output type renders
    // with four zeros.
    if (odt && (dMarginLeft > 0.01 || dTopOffset > 0.01)) {
        ml = static_cast<int>(dMarginLeft * 20);
        mr = static_cast<int>(dMarginRight * 20);
        mt = static_cast<int>(dMarginTop * 20);
        mb = static_cast<int>(dMarginBottom * 20);
    }
    if (!pDoc->Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    ImageConverter::Ptr image = pDoc->Drawer->GetBackgroundImage(spCurPage, true, true, ml, mr, mt, mb, run.monitor);
    // image may be null, so every later access to it is guarded by this flag.
    const bool usable = image && image->IsLoaded() && image->GetWidth() > 0 && image->GetHeight() > 0;
    const bool hasContent = pDoc->BackgroundPicture;
    // Text drawn into the background (rotated characters) is kept whole.
    const bool hasText = hasContent && rotatedChars > 0 && o.GetRotatedCharsToBkgrnd();
    // Such a page is neither cropped to the drawn box nor cut into pieces; the whole rendering is
    // encoded and placed over the full page.
    const bool whole = shading || hasText;

    // 7. Encoding.
    const bool split = o.GetSplitBkgrImage();
    // Nothing is encoded when pictures and lines are written on their own and the rendering added
    // neither content nor a shading.
    if (wordType && !(!pDoc->ImagesToBackground && pDoc->LinesToOutput && !hasContent && !shading)) {
        if (whole) {
            if (usable)
                image->EncodeJPEG(run.bkgImage, o.GetImageQuality());
        } else if (split) {
            run.bkgPieces = page.ImageRects;
            for (ImageRect& r : page.ImageRects)
                r.data.Reset(nullptr, 0);
            if (usable)
                for (ImageRect& piece : run.bkgPieces) {
                    // Pieces are cut to the page before cropping. On a page 612 wide, a piece from
                    // 600 to 700 ends at 612, while one from 620 to 700 ends up with its right
                    // edge left of its left edge and is skipped.
                    piece.iLeft = std::max(0, piece.iLeft);
                    piece.iTop = std::max(0, piece.iTop);
                    piece.iRight = std::min(W, piece.iRight);
                    piece.iBottom = std::min(L, piece.iBottom);
                    if (piece.iRight <= piece.iLeft || piece.iBottom <= piece.iTop)
                        continue;
                    // Crop changes the image it is called on, so each piece works on a fresh copy
                    // and the full rendering stays available for the next one.
                    ImageConverter copy;
                    copy.Copy(*image);
                    copy.Crop(static_cast<int>(piece.iLeft * s), static_cast<int>(piece.iTop * s),
                              static_cast<int>(piece.iRight * s), static_cast<int>(piece.iBottom * s));
                    copy.EncodeJPEG(piece.data, o.GetImageQuality());
                }
        } else if (usable) {
            // On the right and bottom, a gap of up to one point is not worth a crop: with W 612, a
            // box ending at 611 leaves the image whole and one ending at 610 crops it.
            if (boxL > 0 || boxT > 0 || W > boxR + 1 || L > boxB + 1) {
                if (boxR > boxL && boxB > boxT)
                    image->Crop(static_cast<int>(boxL * s), static_cast<int>(boxT * s), static_cast<int>(boxR * s),
                                static_cast<int>(boxB * s));
            }
            if (image->IsLoaded() && image->GetWidth() > 0)
                image->EncodeJPEG(run.bkgImage, o.GetImageQuality());
        }
    }
    // 8.
    page.ZOrderTable.clear();

    // 9. Placement.
    const int H = HeaderSize();
    const int F = FooterSize();
    bool pieceToHeadFoot = false;
    const bool firstPageRule = o.GetDrawHeadFootOn1stPage() || iCurPageNo >= 2;
    const bool anyZone = o.GetDrawHeadFootIfNoTokInside() || page.HasHeaderTokens || page.HasFooterTokens;
    // All conditions must hold before the background may move to the header or footer: the option,
    // flow mode, a page on which headers are drawn, a zone that may be used, and a header or
    // footer with some height.
    const bool headFootTest = o.GetImagesToHeaderFooter() && bFlowMode && firstPageRule && anyZone && (H > 0 || F > 0);
    if (run.cadKind != 0) {
        // CAD output places no picture.
    } else if (pptx || odt) {
        // A shading, or whatever else the rendering put into the background,
        // needs the picture as well.
        if ((images > 0 || pathPoints > 0 || rotatedChars > 0 || complexFill || shading || hasContent) && usable &&
            pArchive) {
            if (pptx) {
                BufferPtr jpeg;
                image->EncodeJPEG(jpeg, o.GetImageQuality());
                // The file is named after run.ordinal, not iImageNo, and the same number goes into
                // pptSlidePictures below, so the slide's relationships and the stored file agree.
                OpenFileArchive(L"ppt\\media\\image" + std::to_wstring(run.ordinal) + L".jpeg");
                WriteNArchive(reinterpret_cast<const char*>(jpeg.Data()), static_cast<unsigned long>(jpeg.Size()));
                CloseFileArchive();
                // The slide's relationships name the picture (rId2).
                pptSlidePictures.insert(run.ordinal);
                // Slide sizes are in English Metric Units, 12700 to the point: 720 points give
                // 9144000. The product is formed as long long because an int would overflow beyond
                // about 169000 points.
                const long long cx = static_cast<long long>(static_cast<int>(W - dMarginLeft)) * 12700;
                const long long cy = static_cast<long long>(static_cast<int>(L - dMarginTop)) * 12700;
                pptSlideStream << "    <p:pic>\n      <p:nvPicPr>\n        <p:cNvPr id=\"" << iPptShapeId++
                               << "\" name=\"Picture 1\" />\n        <p:cNvPicPr> <a:picLocks /> </p:cNvPicPr>\n"
                               << "        <p:nvPr />\n      </p:nvPicPr>\n      <p:blipFill>\n"
                               << "        <a:blip r:embed=\"rId2\" cstate=\"print\" />\n"
                               << "        <a:stretch> <a:fillRect /> </a:stretch>\n      </p:blipFill>\n"
                               << "      <p:spPr>\n        <a:xfrm>\n          <a:off x=\"0\" y=\"0\" />\n"
                               << "          <a:ext cx=\"" << cx << "\" cy=\"" << cy << "\" />\n        </a:xfrm>\n"
                               << "        <a:prstGeom prst=\"rect\"> <a:avLst /> </a:prstGeom>\n      </p:spPr>\n"
                               << "    </p:pic>\n";
            } else {
                // Encoded in memory: no temporary file is needed.
                unsigned char* png = nullptr;
                std::size_t size = 0;
                image->EncodePNG(&png, size);
                BufferPtr bytes(png, size);
                OpenFileArchive(L"Pictures\\" + std::to_wstring(iCurPageNo) + L".png");
                WriteNArchive(reinterpret_cast<const char*>(bytes.Data()), static_cast<unsigned long>(bytes.Size()));
                CloseFileArchive();
                // The same file as the one just stored, written with a forward slash, which is
                // also the form the frame's link uses.
                odtPictureEntries.push_back("Pictures/" + std::to_string(iCurPageNo) + ".png");
                AddOOImageStyle();
                std::ostringstream frame;
                InitStreamStdLocale(frame);
                // The frame stands in the text of the page's first
                // paragraph: white space around it would be a blank of
                // that paragraph's first line.
                frame << "<draw:frame draw:style-name=\"gr1\" draw:name=\"graphics" << iCurPageNo
                      << "\" text:anchor-type=\"char\" svg:width=\"" << static_cast<int>(W - dMarginLeft)
                      << "pt\" svg:height=\"" << static_cast<int>(L - dMarginTop)
                      << "pt\" svg:x=\"0.0pt\" svg:y=\"0.0pt\">\n    <draw:image xlink:href=\"Pictures/" << iCurPageNo
                      << ".png\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\" />\n"
                      << "   </draw:frame>";
                // Assigned, not appended: the prefix holds one frame, and any earlier text in it
                // is replaced.
                sOOParPrefix = frame.str();
            }
        }
    } else if (wordType) {
        // A shading is never rebuilt by the writers: it alone makes a
        // background too.
        const bool background = (pathPoints > 0 && !pDoc->LinesToOutput) || hasContent || shading ||
                                (pDoc->ImagesToBackground && images > 0);
        // Places one JPEG at page coordinates in twips. An empty buffer returns before anything is
        // counted, so it uses up neither a picture number nor a relationship. For DOCX the order
        // is fixed: storing sets iImageNo, the relationship uses it and sets iDocxRelId, and the
        // run uses that.
        auto store = [&](const BufferPtr& jpeg, int x0, int y0, int x1, int y1, int z) {
            if (jpeg.IsEmpty())
                return;
            if (docx) {
                AddImageToArchive(reinterpret_cast<const char*>(jpeg.Data()), static_cast<unsigned long>(jpeg.Size()));
                AddImageRelsDOCX(docxRelsStream, iDocxRelId);
                AddImageStreamDOCX(x0, y0, x1, y1, iDocxRelId, docxPageStream, z, false);
            } else {
                PutImageInRTF(jpeg.Data(), static_cast<long>(jpeg.Size()), x0, y0, x1, y1, z, false);
            }
        };
        if (!background) {
        } else if (whole) {
            if (!run.bkgImage.IsEmpty()) {
                if (headFootTest) {
                    // Nothing is written yet. The rectangle in twips and the flag are kept in run,
                    // and because of the flag run.bkgImage survives the reset at the end.
                    run.bkgX = run.bkgY = 0;
                    run.bkgW = W * 20;
                    run.bkgH = L * 20;
                    run.bkgHeadFoot = true;
                } else {
                    // For DOCX, z -1 becomes z-index -100001, just behind any picture with z 0 or
                    // more, which gets -100000 at the lowest. The cropped background further down
                    // uses z -100000 and lands at -200000.
                    store(run.bkgImage, 0, 0, W * 20, L * 20, docx ? -1 : -10000);
                }
            }
        } else if (split) {
            if (o.GetImagesToHeaderFooter() && anyZone && bFlowMode && firstPageRule)
                for (ImageRect& piece : run.bkgPieces)
                    if (!piece.data.IsEmpty() && !piece.bInHeadFootZone &&
                        (bYPosFitsHeader(piece.iTop) || bYPosFitsFooter(piece.iBottom))) {
                        piece.bInHeadFootZone = true;
                        pieceToHeadFoot = true;
                    }
            // When graphics are anchored to paragraphs in flow mode, the pieces are not placed
            // here but stay in run.bkgPieces with their data. Otherwise each is written at once,
            // its data released and bPlaced set, so it cannot be written twice.
            if (!(o.GetAnchorGraphicsToPar() && bFlowMode))
                for (ImageRect& piece : run.bkgPieces)
                    if (!piece.data.IsEmpty() && !piece.bInHeadFootZone) {
                        store(piece.data, piece.iLeft * 20, piece.iTop * 20, piece.iRight * 20, piece.iBottom * 20,
                              piece.iId);
                        piece.data.Reset(nullptr, 0);
                        piece.bPlaced = true;
                    }
        } else if (!run.bkgImage.IsEmpty()) {
            if (headFootTest) {
                // The drawn box as origin and size in twips: a box from 36 to 576 points gives
                // bkgX 720 and bkgW 10800.
                run.bkgX = boxL * 20;
                run.bkgY = boxT * 20;
                run.bkgW = boxR * 20 - boxL * 20;
                run.bkgH = boxB * 20 - boxT * 20;
                run.bkgHeadFoot = true;
            } else {
                store(run.bkgImage, boxL * 20, boxT * 20, boxR * 20, boxB * 20, docx ? -100000 : -10000);
            }
        }
    }
    // 10.
    if (!(o.GetAnchorGraphicsToPar() && bFlowMode) && split && !pieceToHeadFoot)
        run.bkgPieces.clear();
    // The JPEG is released unless it was set aside for the header or footer, the one case in which
    // it has not been placed yet.
    if (!run.bkgHeadFoot)
        run.bkgImage.Reset(nullptr, 0);
    ++iRtfShapeLid;
    run.bkgZ = -9999;
    run.backgroundPresent = true;
}

} // namespace VUD
} // namespace Corvanta
