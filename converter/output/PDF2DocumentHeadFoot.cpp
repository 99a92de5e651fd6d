// Running headers and footers of the word-processor writer: the bands at the
// top and bottom of the pages whose text repeats are found before the page
// loop; on each page the tokens, pictures, drawing shapes and background
// pieces of the bands go into the RTF header and footer groups or into the
// page's DOCX header and footer parts.

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Corvanta {
namespace VUD {

namespace {

// A text token that holds text (not an empty one the tokenizer left).
bool IsText(const Token* t) { return t->iType == Token::Text && !t->bEmpty && !t->sText.empty(); }

void AddText(std::vector<std::u16string>& texts, const std::u16string& text)
{
    if (std::find(texts.begin(), texts.end(), text) == texts.end())
        texts.push_back(text);
}

} // namespace

// Detection -------------------------------------------------------------------------------

void PDF2Document::CalcHeadersFooters(ProgressMonitor* monitor, Options::FormConversionMethod method)
{
    Options& o = pDoc->ConvOptions;
    const bool header = o.GetAddHeader() && o.GetAutoHeader();
    const bool footer = o.GetAddFooter() && o.GetAutoFooter();
    if (!bFlowMode || (!header && !footer) || !pDoc->Drawer)
        return;
    std::vector<std::shared_ptr<Page>> pages;
    for (const auto& entry : pDoc->Selections) {
        if (entry.first == 1)
            continue;
        if (pages.size() >= o.GetKPagesToCalcHeadFoot())
            break;
        pDoc->Drawer->DrawSelectedPage(entry.first, true, true, monitor, method);
        pages.push_back(pDoc->GetPage(entry.first));
    }
    const int count = static_cast<int>(pages.size());
    if (count < 2)
        return;
    pDoc->HeaderTexts.clear();
    pDoc->FooterTexts.clear();
    for (const bool head : {true, false}) {
        if (head ? !header : !footer)
            continue;
        int pos = -1, tol = 1;
        FindHeadFootTokMinPosY(head, 0, pos, tol, count, pages);
        CalcHeaderOrFooter(head, 0, pos, tol, count, pages);
        if (pos < 0) {
            if (head)
                o.SetHeaderSize(0);
            else
                o.SetFooterSize(0);
        } else if (pos > 0) {
            // A second band below (above) the first.
            const int g = pos;
            FindHeadFootTokMinPosY(head, g, pos, tol, count, pages);
            CalcHeaderOrFooter(head, g, pos, tol, count, pages);
        }
    }
}

void PDF2Document::FindHeadFootTokMinPosY(bool header, int minPos, int& pos, int& tol, int pageCount,
                                          std::vector<std::shared_ptr<Page>> pages)
{
    pos = -1;
    const int count = std::min(pageCount, static_cast<int>(pages.size()));
    auto first = [](const std::shared_ptr<Page>& p) {
        return p && p->PageTokenizer ? p->PageTokenizer->pFirst : nullptr;
    };
    for (int i = 0; i < count; ++i) {
        const double L = pages[static_cast<std::size_t>(i)]->GetPageLength(true);
        for (Token* t = first(pages[static_cast<std::size_t>(i)]); t; t = t->pNext) {
            const double d = 0.13 * (t->fYBottom - t->fYTop);
            const bool qualifies =
                header ? (pos == -1 || static_cast<int>(t->fYBottom) < pos) && static_cast<int>(t->fYTop + d) >= minPos
                       : (pos == -1 || static_cast<int>(L - t->fYTop) < pos) &&
                             static_cast<int>(L - (t->fYBottom - d)) >= minPos;
            if (qualifies && IsText(t)) {
                pos = header ? static_cast<int>(t->fYBottom) : static_cast<int>(L - t->fYTop);
                tol = static_cast<int>(t->dFontSize * 0.3);
            }
        }
        if (pos <= 0)
            continue;
        // Widen the band over tokens that cross its edge.
        for (int j = 0; j < count; ++j) {
            const double Lj = pages[static_cast<std::size_t>(j)]->GetPageLength(true);
            for (Token* t = first(pages[static_cast<std::size_t>(j)]); t; t = t->pNext) {
                if (!IsText(t))
                    continue;
                if (header && t->fYTop + tol < pos && pos < t->fYBottom - tol + 1)
                    pos = static_cast<int>(t->fYBottom);
                else if (!header && t->fYTop + tol - 1 < Lj - pos && Lj - pos < t->fYBottom - tol)
                    pos = static_cast<int>(Lj - t->fYTop);
            }
        }
    }
}

void PDF2Document::CalcHeaderOrFooter(bool header, int minPos, int& pos, int tol, int pageCount,
                                      std::vector<std::shared_ptr<Page>> pages)
{
    if (pos <= 0)
        return;
    Options& o = pDoc->ConvOptions;
    if (pos >= (header ? o.GetHeaderSizeTopLimit() : o.GetFooterSizeTopLimit())) {
        pos = -1;
        return;
    }
    const int c = std::min(pageCount, static_cast<int>(pages.size()));
    // The band tokens of every examined page.
    std::vector<std::vector<Token*>> band(static_cast<std::size_t>(c));
    for (int i = 0; i < c; ++i) {
        const std::shared_ptr<Page>& p = pages[static_cast<std::size_t>(i)];
        const double L = p->GetPageLength(true);
        for (Token* t = p->PageTokenizer ? p->PageTokenizer->pFirst : nullptr; t; t = t->pNext) {
            if (!IsText(t) || t->sText.empty())
                continue;
            const bool in = header ? minPos <= t->fYBottom - tol - 1 && t->fYBottom - tol - 1 < pos
                                   : L - pos < t->fYTop + tol && t->fYTop + tol <= L - minPos;
            if (in)
                band[static_cast<std::size_t>(i)].push_back(t);
        }
    }
    std::vector<std::u16string>& texts = header ? pDoc->HeaderTexts : pDoc->FooterTexts;
    bool matched = false;
    bool alternating = false;
    bool anyRecorded = false;
    for (int i = 0; i < c - 1 && !matched; ++i) {
        const std::vector<Token*>& own = band[static_cast<std::size_t>(i)];
        if (own.empty())
            continue;
        bool singleAlikeUsed = false;
        for (Token* T : own) {
            bool found = false;
            int empty = 0;
            for (int k = i + 1; k < c; ++k) {
                if (!anyRecorded && k > i + 2 + empty)
                    break;
                if (anyRecorded && alternating && (k - i) % 2 != 0)
                    continue;
                const std::vector<Token*>& other = band[static_cast<std::size_t>(k)];
                if (other.empty()) {
                    ++empty;
                    continue;
                }
                bool equal = false;
                int alike = 0;
                for (Token* N : other) {
                    const int r = iCompareHeadFootTokens(T->sText, N->sText, i, k);
                    if (r == 0)
                        equal = true;
                    else if (r == 1)
                        ++alike;
                }
                bool match = equal;
                if (!match && alike == 1 && !singleAlikeUsed) {
                    singleAlikeUsed = true;
                    match = true;
                }
                if (match) {
                    if (!anyRecorded && k == i + 2 && empty == 0)
                        alternating = true;
                    anyRecorded = true;
                    found = true;
                }
            }
            if (!found) {
                pos = -1;
                return;
            }
            AddText(texts, T->sText);
        }
        matched = true;
    }
    if (matched) {
        const double spacing = o.GetHeaderLineSpacing();
        // A band whose size works out below 0 (an edge just above the line
        // spacing with a tiny font) gives size 0: never a failed run.
        if (header && pos > spacing - 2 && o.GetHeaderSizeTopLimit() > pos) {
            o.SetHeaderSize(std::max(0.0, pos - spacing + tol));
            return;
        }
        if (!header && pos > spacing && o.GetFooterSizeTopLimit() > pos) {
            o.SetFooterSize(std::max(0.0, pos - spacing + tol));
            return;
        }
    }
    pos = -1;
}

// Writing ---------------------------------------------------------------------------------

bool PDF2Document::PutTokensToHeadFoot(bool header, Token* first, bool docx, std::ostream& out)
{
    const Options& o = pDoc->ConvOptions;
    bool any = false;
    for (Token* t = first; t; t = t->pNext) {
        const bool qualifies = header ? t->iHeadFoot == 1 && t->iType != Token::Image && o.GetAddHeader()
                                      : t->iHeadFoot == 2 && t->iType != Token::Image && o.GetAddFooter();
        if (!qualifies)
            continue;
        any = true;
        const double e = Experimental_GetTokenLengthInWord(t);
        const double width = static_cast<double>(t->fXMax) - t->fXMin;
        const double s = e > 5 ? width * 100 / e : 100;
        const double off = std::max(10.0, (static_cast<double>(t->fYBottom) - t->fYTop) * 0.1);
        int left = static_cast<int>(t->fXMin * 20.0 - 140);
        int top = static_cast<int>((t->fYTop - 0.2 * off) * 20);
        int right = static_cast<int>(t->dFontSize * 100 + (width * s / 100 + t->fXMin) * 20);
        int bottom = std::max(1, static_cast<int>((t->fYBottom + 0.8 * off) * 20));
        left = std::min(left, 31680);
        top = std::min(top, 31680);
        right = std::min(right, 31680);
        bottom = std::min(bottom, 31680);
        const int line = static_cast<int>(t->dFontSize * 20);
        if (docx) {
            AddTextBoxDOCX(out, left / 20.0f, top / 20.0f, right / 20.0f, bottom / 20.0f, line, t, s, t->iHeadFoot);
        } else {
            // A frame paragraph at the token's place on the page.
            std::ostream& rtf = GetRTFStream();
            rtf << "{\\pard\\plain\\pvpg\\phpg\\posx" << std::max(0, left) << "\\posy" << std::max(0, top) << "\\absw"
                << std::max(20, right - left) << "\\absh-" << std::max(20, bottom - top) << "\\sl-" << std::max(20, line)
                << "\\slmult0\\nowrap ";
            iCurFontId = 0;
            GetTokenFontPaddedText_Word_RTF(t, true, true, false, true);
            iCurFontId = 0;
            rtf << "\\par}";
        }
    }
    return any;
}

void PDF2Document::PutHeadFootImageInRTFDOCX(bool header, std::list<ImageRect>* images, bool docx,
                                             std::ostream& partOut, std::ostream& partRels, int& partRelCount)
{
    if (!images)
        return;
    for (ImageRect& r : *images) {
        if (r.data.IsEmpty() || r.bPlaced)
            continue;
        if (header ? !bYPosFitsHeader(r.iTop) : !bYPosFitsFooter(r.iBottom))
            continue;
        if (docx) {
            AddImageToArchive(reinterpret_cast<const char*>(r.data.Data()), static_cast<unsigned long>(r.data.Size()));
            AddImageRelsHeadFootDOCX(partRels, partRelCount);
            AddImageStreamDOCX(r.iLeft * 20, r.iTop * 20, r.iRight * 20, r.iBottom * 20, partRelCount, partOut, r.iId,
                               false);
        } else {
            PutImageInRTF(r.data.Data(), static_cast<long>(r.data.Size()), r.iLeft * 20, r.iTop * 20, r.iRight * 20,
                          r.iBottom * 20, r.iId, false);
        }
        r.data.Reset(nullptr, 0);
        r.bPlaced = true;
    }
}

void PDF2Document::WriteHeaderFooterDOCX(std::ostringstream& header, std::ostringstream& footer, unsigned n,
                                         int headerRelCount, int footerRelCount, std::ostringstream& headerRels,
                                         std::ostringstream& footerRels)
{
    const std::string N = std::to_string(n);
    const std::wstring W = std::to_wstring(n);
    const char* const kType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // One band's part: its relationship from the document, the part itself
    // and, when it holds images, the part's own relationships.
    auto writeBand = [&](const char* band, const wchar_t* wband, const char* close, std::ostringstream& part,
                         int relCount, std::ostringstream& rels) {
        ++iDocxRelId;
        docxRelsStream << " <Relationship Id=\"rId" << iDocxRelId << "\"  Type=\"" << kType << band
                       << "\"   Target=\"" << band << N << ".xml\" />\n";
        part << close;
        OpenFileArchive(L"word\\" + std::wstring(wband) + W + L".xml");
        WriteArchive(SStreamReset(part));
        CloseFileArchive();
        if (relCount > 0) {
            rels << "</Relationships>\n";
            OpenFileArchive(L"word\\_rels\\" + std::wstring(wband) + W + L".xml.rels");
            WriteArchive(SStreamReset(rels));
            CloseFileArchive();
        }
        return iDocxRelId;
    };
    m_headerRelId = writeBand("header", L"header", " </w:p>\n</w:hdr>\n", header, headerRelCount, headerRels);
    m_footerRelId = writeBand("footer", L"footer", " </w:p>\n</w:ftr>\n", footer, footerRelCount, footerRels);
    docxContentTypesStream << "<Override PartName=\"/word/header" << N
                           << ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml."
                              "header+xml\" />\n"
                           << "<Override PartName=\"/word/footer" << N
                           << ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml."
                              "footer+xml\" />\n";
}

// The page's header and footer ------------------------------------------------------------

void PDF2Document::HeadFootPreconditions(RunState& run)
{
    const Options& o = pDoc->ConvOptions;
    run.headerRelCount = run.footerRelCount = 0;
    run.headFootPassDone = false;
    run.headFootSuppressed =
        !o.GetDrawHeadFootOn1stPage() &&
        !(iCurPageNo >= 2 && bFlowMode &&
          ((o.GetAddHeader() && o.GetHeaderSize() > 0) || (o.GetAddFooter() && o.GetFooterSize() > 0)));
    run.headFootZone =
        o.GetDrawHeadFootIfNoTokInside() || spCurPage->HasHeaderTokens || spCurPage->HasFooterTokens;
    if (run.headFootZone || run.headFootSuppressed)
        return;
    if (run.isDOCX) {
        std::ostringstream hdr, ftr, hdrRels, ftrRels;
        for (std::ostringstream* s : {&hdr, &ftr, &hdrRels, &ftrRels})
            InitStreamStdLocale(*s);
        AddDocxHeadFootBeg(hdr, L"hdr");
        AddDocxHeadFootBeg(ftr, L"ftr");
        WriteHeaderFooterDOCX(hdr, ftr, static_cast<unsigned>(run.ordinal), 0, 0, hdrRels, ftrRels);
    } else {
        *run.rtf << "\n{\\header }\n{\\footer }";
    }
}

void PDF2Document::HeadFootPass(RunState& run)
{
    const Options& o = pDoc->ConvOptions;
    run.headFootPassDone = true;
    const Iterator<std::list<ClipPoint>> savedClips = run.clips;
    std::ostringstream hdr, ftr, hdrRels, ftrRels, hdrDraw, ftrDraw;
    for (std::ostringstream* s : {&hdr, &ftr, &hdrRels, &ftrRels, &hdrDraw, &ftrDraw})
        InitStreamStdLocale(*s);
    const bool docx = run.isDOCX;
    std::ostream& rtf = *run.rtf;
    if (docx) {
        AddDocxHeadFootBeg(hdr, L"hdr");
        AddDocxHeadFootBeg(ftr, L"ftr");
    }
    int footerZone = 2;
    const bool graphics = !o.GetColParToPlainText() && !o.GetNoGraphicsInRTF();
    const bool headerGroup = o.GetAddHeader() && o.GetHeaderSize() > 0;

    // Pictures and shapes of one band into its drawing stream.
    auto bandGraphics = [&](bool header, std::ostringstream& draw, std::ostringstream& rels, int& relCount,
                            std::ostringstream& part) {
        if (!run.bkgHeadFoot) {
            PutHeadFootImageInRTFDOCX(header, &run.bkgPieces, docx, draw, rels, relCount);
        } else {
            if (!run.bkgImage.IsEmpty()) {
                const int right = run.bkgX + run.bkgW;
                const int bottom = run.bkgY + run.bkgH;
                if (docx) {
                    AddImageToArchive(reinterpret_cast<const char*>(run.bkgImage.Data()),
                                      static_cast<unsigned long>(run.bkgImage.Size()));
                    AddImageRelsHeadFootDOCX(rels, relCount);
                    AddImageStreamDOCX(run.bkgX, run.bkgY, right, bottom, relCount, draw, run.bkgZ, false);
                } else {
                    PutImageInRTF(run.bkgImage.Data(), static_cast<long>(run.bkgImage.Size()), run.bkgX, run.bkgY,
                                  right, bottom, run.bkgZ, false);
                }
                run.bkgImage.Reset(nullptr, 0);
            }
            run.bkgHeadFoot = false;
        }
        run.clips = spCurPage->ClipPoints && !spCurPage->ClipPoints->empty() ? spCurPage->ClipPointCursor
                                                                             : Iterator<std::list<ClipPoint>>();
        const Iterator<ShapeRecords> savedShapes = itShapes;
        int counter = -1;
        const int zone = header ? 1 : footerZone;
        for (Token* t = run.chain; t; t = t->pNext) {
            if (!t->bActive)
                continue;
            if (pDoc->LinesToOutput && !itShapes.IsEndOrInvalid())
                ShapesToRTF(itShapes, t->iZOrder, counter, false, -1, docx, draw, zone, nullptr);
            if (!pDoc->ImagesToBackground && t->iType == Token::Image) {
                if (header && bYPosFitsHeader(static_cast<int>(t->fYTop))) {
                    PutBitmapToRtfDocx(t, run.clips, docx, 0, true, rels, draw, relCount);
                    t->iHeadFoot = 1;
                } else if (!header && t->iHeadFoot != 1 && bYPosFitsFooter(static_cast<int>(t->fYBottom))) {
                    PutBitmapToRtfDocx(t, run.clips, docx, 0, true, rels, draw, relCount);
                }
            }
        }
        if (pDoc->LinesToOutput && !itShapes.IsEndOrInvalid())
            ShapesToRTF(itShapes, -1, counter, false, -1, docx, draw, zone, nullptr);
        itShapes = savedShapes;
        if (header)
            footerZone = 3;
        if (docx && StreamIsLastWritten(draw))
            part << SStreamReset(draw);
    };

    if (headerGroup && !docx)
        rtf << "\n{\\header\\pard\\sl-" << o.GetHeaderLineSpacing() * 20;
    if (headerGroup && graphics)
        bandGraphics(true, hdrDraw, hdrRels, run.headerRelCount, hdr);
    PutTokensToHeadFoot(true, run.chain, docx, hdr);
    if (!docx) {
        if (headerGroup)
            rtf << "\\par}";
        if (o.GetAddFooter())
            rtf << "\n{\\footer ";
    }
    if (o.GetAddFooter() && graphics)
        bandGraphics(false, ftrDraw, ftrRels, run.footerRelCount, ftr);
    if (o.GetAddFooter()) {
        const bool r = PutTokensToHeadFoot(false, run.chain, docx, ftr);
        if (!docx)
            rtf << (r ? "\\par}\n" : " }");
    }
    if (docx)
        WriteHeaderFooterDOCX(hdr, ftr, static_cast<unsigned>(run.ordinal), run.headerRelCount, run.footerRelCount,
                              hdrRels, ftrRels);
    run.clips = savedClips;
}

} // namespace VUD
} // namespace Corvanta
