// Page preparation and the page body of the word-processor writer: each
// selected page is drawn, marked, analysed and walked block by block, and
// ends with the page end of its format.

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/RightToLeftText.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PageOutputSupport.h"
#include "converter/output/ShapeOrder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

namespace Corvanta {
namespace VUD {

namespace {

// Whether the centre of one of the two tokens lies strictly inside the box of
// the other.
bool CentresOverlap(const Token& a, const Token& b)
{
    const auto inside = [](const Token& box, const Token& other) {
        const double cx = static_cast<double>(other.fXMin) + other.fXMax;
        const double cy = static_cast<double>(other.fYTop) + other.fYBottom;
        return 2.0 * box.fXMin < cx && cx < 2.0 * box.fXMax && 2.0 * box.fYTop < cy && cy < 2.0 * box.fYBottom;
    };
    return inside(a, b) || inside(b, a);
}

// Pairs of neighbouring tokens over which a page's text counts as overlapping
// copies that no flow can reproduce.
constexpr int kOverlapPairLimit = 200;

} // namespace

void PDF2Document::PreparePage(RunState& run)
{
    const Options& options = pDoc->ConvOptions;
    const int i = run.ordinal;
    pPageTokens = nullptr;
    itShapes = Iterator<ShapeRecords>();
    dTopOffset = run.frames ? 0.0 : dMarginTop;
    iPptShapeId = 2;
    pFirstFlowToken = nullptr;
    iCurFontId = 0;
    uLengthFontId = 0;
    bStrikeOpen = bHyperlinkOpen = false;
    bFooterFrames = bNoParMark = false;
    iLastLineY = iLastParLineY = iLastFlowKind = 0;
    parEnds.clear();
    iFlowPosY = iPrevFlowPosY = 0;
    dLastDescent = dPrevDescent = 0.0;
    iDocxParTextPos = 0;
    iColSectTopY = iColSectBottomY = 0;
    dColSectTopDescent = dColSectBottomDescent = 0.0;
    iRtfSbPos = iDocxSectEndPos = -1;
    iRtfFooterFramePos = -1;
    pFirstFooterFrame = nullptr;
    vDrawnOver.clear();
    iOOSectSpaceBefore = 0;
    run.skipBody = false;
    run.backgroundPresent = false;
    run.blockWritten = false;
    run.chain = nullptr;
    if (run.cadKind != 0) {
        // The page's entity buffer starts empty.
        rtfBodyStream.str(std::string());
        rtfBodyStream.clear();
    }
    if (bODT) {
        iOOParStyleNo = iOOTextStyleNo = 0;
        sOOParPrefix.clear();
        iCurFontScale = 100;
        dCurLetterSpacing = 0.0;
    }

    run.progress->SetProgress(4 * i - 4);
    if (!run.prePassDone) {
        if (!pDoc->Drawer)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        pDoc->Drawer->DrawSelectedPage(iCurPageNo, true, true, run.monitor, run.method);
        pDoc->MarkAllSelectedTokens(iCurPageNo);
    }
    pDoc->ImagesToBackground = options.GetImagesToBkgrnd();

    const std::shared_ptr<Tokenizer> tokenizer = spCurPage->PageTokenizer;
    iOverlapDupCount = 0;
    if (tokenizer) {
        for (Token* token = tokenizer->pFirst; token; token = token->pNext) {
            // Rotated text set aside by the analysis is placed like the
            // copies drawn over one another: after the flow, on its own.
            if (token->IsRotatedTextSetAside())
                ++iOverlapDupCount;
            if (token->bOverlaps) {
                ++iOverlapDupCount;
                // A drawing keeps the copies drawn over one another.
                if (run.cadKind != 0)
                    token->bSetAside = false;
            }
            // A drawing converts the whole page, not the selection.
            if (run.cadKind != 0)
                token->bActive = true;
        }
        // Tokens the analysis set aside never go into the output, nor do
        // overlapped copies of text on a slide, nor rotated ones in ODT.
        for (Token* token = tokenizer->pFirst; token; token = token->pNext)
            if (token->bSetAside || (token->bOverlaps && (run.isPPTX || (bODT && token->iRotation > 0))))
                token->bActive = false;
    }
    if (tokenizer)
        UseFacesWithTheirLetters(*pDoc, tokenizer->pFirst);
    if (options.GetMSWordTables() && bFlowMode)
        spCurPage->RecognizeVgrTables();
    if (tokenizer)
        tokenizer->CalculateConversion(false, bFlowMode);

    run.width = static_cast<int>(spCurPage->GetPageWidth(true));
    run.length = static_cast<int>(spCurPage->GetPageLength(true));
    if (tokenizer && run.cadKind == 0 && !run.isPPTX)
        FitPageToTextLines(tokenizer->pFirst, run.width, run.length);
    iOutputPageWidth = run.width;
    iOutputPageLength = run.length;
    run.progress->SetProgress(4 * i - 3);
    ++run.pagesProcessed;

    const bool rtf = !run.isDOCX && !bODT && run.cadKind == 0;
    std::ostream& out = *run.rtf;
    if (run.isPPTX)
        AddSlideBegPPT2007(pptSlideStream);
    // The page's text reaches no further than its text area, which
    // LibreOffice lays out only up to a width: a wider page's right margin
    // takes the rest.
    const auto withinWidestTextArea = [&](double right) {
        return std::max(right, run.width - dMarginLeft - kWidestTextArea);
    };
    dMarginRight = withinWidestTextArea(dOptionMarginRight);
    if (bODT)
        AddOOPageLayout(spCurPage->GetPageNo(), run.width, run.length);
    if (rtf && options.GetLandscape() && run.width > run.length)
        out << "\\landscape\\lndscpsxn";
    if (tokenizer)
        run.savedHead = tokenizer->pFirst;
    if (tokenizer && run.cadKind == 0) {
        // The reading-order chain of the page's marked tokens; in flowing
        // mode the running headers and footers are left out of it (but on
        // the first page unless they are drawn there too).
        const bool headFoot = bFlowMode && (options.GetDrawHeadFootOn1stPage() || iCurPageNo != 1);
        run.chain = tokenizer->CalculateTokenPositionsNew(1, spCurPage, headFoot);
        ArrangeRightToLeftTextOfChain(run.chain);
        SeparateStackedIndices(run.chain);
        // The frames flavours place every paragraph where it stands and
        // break no columns.
        if (!run.isPPTX && !run.frames)
            UndoUnorderedColumnSections(run.chain);
    }
    pPageTokens = run.chain;
    if (run.isPPTX && run.chain)
        CalcCompressionForPPT(run.chain);

    if (options.GetPageMargins() == Options::PageMarginsCalculate && bFlowMode) {
        CalcPageMargins(run.chain);
        dMarginRight = withinWidestTextArea(dMarginRight);
        if (m_type == CT_RTF)
            out << "\\marglsxn" << static_cast<int>(dMarginLeft * 20) << "\\margrsxn"
                << static_cast<int>(dMarginRight * 20) << "\\margtsxn-" << static_cast<int>(std::fabs(dMarginTop) * 20)
                << "\\margbsxn-" << static_cast<int>(std::fabs(dMarginBottom) * 20);
    }
    if (rtf) {
        // The page's own size, also beyond 22 inches (31680 twips, where
        // Word stops): a page cut to that height would run on onto the next.
        // 200 inches, the largest page a PDF has, bounds it.
        const int w = static_cast<int>(std::min<long long>(run.width * 20LL, 288000));
        const int h = static_cast<int>(std::min<long long>(run.length * 20LL, 288000));
        // \paperw and \paperh set the document's paper; the section's own
        // size keeps pages of different sizes apart.
        out << "\\paperw" << w << "\\paperh" << h << "\\pgwsxn" << w << "\\pghsxn" << h;
        if (dMarginRight > dOptionMarginRight &&
            !(options.GetPageMargins() == Options::PageMarginsCalculate && bFlowMode))
            out << "\\margrsxn" << static_cast<int>(dMarginRight * 20);
    }
    if (m_type == CT_RTF) {
        if (options.GetAddHeader() && options.GetHeaderSize() > 0 &&
            static_cast<int>(options.GetHeaderSize() + options.GetHeaderLineSpacing()) > 0)
            out << "\\headery" << static_cast<int>(options.GetHeaderSize()) * 20;
        if (options.GetAddFooter() && options.GetFooterSize() > 0)
            out << "\\footery" << static_cast<int>(options.GetFooterSize()) * 20;
    }

    // The page background: nothing handed over yet; rendered and placed
    // unless graphics are off or the page has no tokenizer.
    run.bkgImage.Reset(nullptr, 0);
    run.bkgX = run.bkgY = run.bkgW = run.bkgH = 0;
    run.bkgHeadFoot = false;
    run.bkgZ = -10000;
    run.bkgPieces.clear();
    if (!options.GetColParToPlainText() && !options.GetNoGraphicsInRTF() && tokenizer)
        PageGraphics(run);

    // After the graphics step, which draws the page's shapes for the
    // drawing too, a drawing walks copies of all the page's tokens in
    // drawing order.
    if (run.cadKind != 0) {
        CopyCADTokenChain(run);
        return;
    }
    // The overlap guard.
    int pairs = 0;
    for (Token* token = run.chain; token && token->pNext; token = token->pNext)
        if (CentresOverlap(*token, *token->pNext) && ++pairs > kOverlapPairLimit) {
            run.skipBody = true;
            break;
        }
}

void PDF2Document::PageBody(RunState& run)
{
    const Options& options = pDoc->ConvOptions;
    const std::shared_ptr<Tokenizer> tokenizer = spCurPage->PageTokenizer;
    if (tokenizer && run.cadKind == 0) {
        int s = 1;
        for (const std::vector<Tokenizer::Column>& section : tokenizer->vColParColumns) {
            for (int c = 1; c <= static_cast<int>(section.size()); ++c)
                BreakColParsNew(run.chain, c, s);
            ++s;
        }
    }
    pDoc->FlushResources();
    run.progress->SetProgress(4 * run.ordinal - 2);
    pFirstFlowToken = nullptr;
    dLastDescent = 0.0;

    std::ostream& rtf = *run.rtf;
    if (run.cadKind != 0) {
        // The shapes in drawing order, from the first one drawn.
        if (spCurPage->Shapes && !spCurPage->Shapes->empty())
            itShapes = spCurPage->ShapeCursor;
        CADPageBody(run);
        spCurPage->ClearShapes();
        run.cadChain.reset();
        run.chain = pPageTokens = nullptr;
        RestoreTokensAfterOCR(run.savedHead);
        CADPageFile(run);
        return;
    }
    const bool rtfOut = !run.isDOCX && !bODT && !run.isPPTX;
    if (rtfOut && !run.chain)
        rtf << "\\pard\\sb0\\sl-240{\\bkmkstart Pg" << iCurPageNo << "}{\\bkmkend Pg" << iCurPageNo << "}";
    // The page's cursor stands on the first shape drawn; the walk in drawing
    // order goes towards the list's front.
    if (spCurPage->Shapes && !spCurPage->Shapes->empty())
        itShapes = spCurPage->ShapeCursor;
    run.clips = spCurPage->ClipPoints && !spCurPage->ClipPoints->empty() ? spCurPage->ClipPointCursor
                                                                         : Iterator<std::list<ClipPoint>>();
    if (pDoc->LinesToOutput && !bODT && !run.isPPTX && run.cadKind == 0 && options.GetAnchorVGrToPar() &&
        !itShapes.IsEndOrInvalid()) {
        SortShapesByYMin(itShapes);
        spCurPage->ClearBlockShapes();
        SeparateAndSortShapesByZord(itShapes, spCurPage->BlockShapes);
    }
    if (options.GetNoColPars())
        for (Token* token = run.chain; token; token = token->pNext)
            token->bInParagraph = false;
    const bool headFoot = !bODT && !run.isPPTX && run.cadKind == 0;
    run.headFootSuppressed = true;
    run.headFootZone = run.headFootPassDone = false;
    if (headFoot) {
        HeadFootPreconditions(run);
        if (run.chain && !run.headFootSuppressed && run.headFootZone)
            HeadFootPass(run);
    }

    // Where the page's text begins: its drawings go there, when they are
    // placed on the page rather than below a paragraph and the text flows
    // (the frames flavour places every paragraph on the page itself).
    const bool onPage = bFlowMode && !run.frames && !options.GetAnchorVGrToPar() && !options.GetAnchorGraphicsToPar();
    const long pageFrom = !onPage      ? -1
                          : rtfOut     ? static_cast<long>(rtf.tellp())
                          : run.isDOCX ? static_cast<long>(GetDOCXDocumentStream().tellp())
                                       : -1;
    TokenLoop(run);

    const long drawnFrom = rtfOut ? static_cast<long>(rtf.tellp()) : -1;
    if (pDoc->LinesToOutput) {
        if (run.isDOCX)
            iPrevFlowPosY = iFlowPosY;
        if (!itShapes.IsEndOrInvalid())
            ShapesToRTF(itShapes, -1, run.shapeCounter, false, -1, run.isDOCX, docxPageStream, BodyZone(run),
                        nullptr);
    }
    spCurPage->ClearShapes();
    if (run.isDOCX && StreamIsLastWritten(docxPageStream)) {
        // The paragraph only anchors the page's shapes and pictures, placed
        // on the page: one point high, so that it fits below a flow that
        // reaches the page's foot (a taller one goes to a page of its own,
        // and its drawings with it).
        std::iostream& body = GetDOCXDocumentStream();
        const long anchorFrom = static_cast<long>(body.tellp());
        body << "   <w:p>\n"
             << "    <w:pPr>\n"
             << "      <w:spacing w:after=\"0\" w:line=\"" << kAnchorParTwips << "\" w:lineRule=\"exact\" />\n"
             << "    <w:rPr>\n"
             << "      <w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\" />\n"
             << "      <w:sz w:val=\"24\" />\n"
             << "      <w:szCs w:val=\"24\" />\n"
             << "    </w:rPr>\n"
             << "    </w:pPr>\n"
             << SStreamReset(docxPageStream);
        iDocxParTextPos = static_cast<int>(body.tellp());
        body << "   </w:p>\n";
        if (pageFrom >= 0 && pageFrom < anchorFrom) {
            MoveDrawingsToPageStart(body, pageFrom, anchorFrom);
            iDocxParTextPos = static_cast<int>(iDocxParTextPos - anchorFrom + pageFrom);
        }
    }
    if (run.isDOCX)
        SStreamReset(docxPageStream);
    TextBoxesToOutput(run.isDOCX);
    // The drawings and text boxes of the page's end go to its start, into
    // its first paragraph, which the page keeps whatever its text does.
    // Else they go before its footer frames, into the last paragraph of the
    // flow: LibreOffice moves a paragraph that follows a frame at the
    // page's foot below the frame, onto the next page, and the frame and
    // the drawings with it.
    if (rtfOut && pageFrom >= 0) {
        // Behind the page's bookmark, which sets its first paragraph's line
        // height: LibreOffice takes the paragraph properties of a text box
        // that comes before it for the paragraph's own, and gives that
        // paragraph a line of its default size, which moves the page's text
        // down by a line.
        std::iostream& body = GetRTFStream();
        long at = pageFrom;
        if (drawnFrom > pageFrom) {
            const std::string text = StreamRead(body, pageFrom, static_cast<unsigned>(drawnFrom - pageFrom));
            const std::size_t mark = text.find(PageMarkRTF());
            if (mark != std::string::npos)
                at = pageFrom + static_cast<long>(mark + PageMarkRTF().size());
        }
        MoveDrawingsToPageStart(body, at, drawnFrom);
    } else if (rtfOut && iRtfFooterFramePos >= 0 && iRtfFooterFramePos < drawnFrom) {
        std::iostream& body = GetRTFStream();
        const long end = static_cast<long>(body.tellp());
        if (end > drawnFrom) {
            const std::string frames = StreamRead(body, iRtfFooterFramePos, static_cast<unsigned>(drawnFrom - iRtfFooterFramePos));
            const std::string drawn = StreamRead(body, drawnFrom, static_cast<unsigned>(end - drawnFrom));
            if (frames.size() + drawn.size() != static_cast<std::size_t>(end - iRtfFooterFramePos))
                throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
            body.seekp(iRtfFooterFramePos);
            body << drawn << frames;
        }
    }

    RestoreTokLinkNext();
    run.bkgImage.Reset(nullptr, 0);
    run.bkgPieces.clear();
    RestoreTokensAfterOCR(run.savedHead);
    if (run.backgroundPresent && !run.blockWritten && rtfOut)
        rtf << "\\pard";
    if (rtfOut) {
        const int r = static_cast<int>(run.length - iFlowPosY / 20 - static_cast<int>(dMarginTop));
        // Readers anchor a positioned paragraph to the ordinary paragraph
        // that follows it: the page's frames get one empty paragraph of
        // their page before its end, or they land on the next page.
        // It is one point high, as the page's other paragraphs that hold
        // none of its text, so that it fits below text that reaches the
        // page's foot (a paragraph in the reader's default size does not,
        // on a small page, and takes a page of its own). The flow's frames
        // of the foot's rows need it as much as the frames flavour's.
        const bool anchored = run.frames || bFooterFrames;
        if (anchored)
            rtf << "\\par\\pard\\plain\\fs2\\sl-20\\slmult0";
        // A section break after the last page would give readers an empty
        // page of its own.
        if (run.ordinal >= static_cast<int>(run.pages.size())) {
            if (r > 14 && !anchored)
                rtf << "\\par\\pard\\plain\\fs2\\sl-20\\slmult0";
            else if (bNoParMark && StreamIsLastWritten(GetRTFStream(), kRtfOnePointPar))
                // The paragraph after a table that ends the document: a
                // reader replaces one left open by a line in its default
                // size, which a table reaching the page's foot pushes onto
                // a page of its own.
                rtf << "\\par";
        } else if (r <= 14) {
            // A section break straight after the page's last paragraph
            // moves the next page's text down (LibreOffice): a paragraph of
            // one point carries the break where one still fits.
            if (r >= 2 && !anchored)
                rtf << "\\par\\pard\\plain\\fs2\\sl-20\\slmult0";
            rtf << "\\sect\\sectd\\fs24\\sl-" << std::max(20 * r - 60, 60);
        } else
            rtf << "\\par\\pard\\sect\\sectd\\fs24";
    }
}

std::string PDF2Document::PageMarkRTF() const
{
    const std::string page = std::to_string(iCurPageNo);
    return "\\sl-20\\slmult0{\\bkmkstart Pg" + page + "}{\\bkmkend Pg" + page + "}";
}

void PDF2Document::TokenLoop(RunState& run)
{
    std::ostream& rtf = *run.rtf;
    const Options& options = pDoc->ConvOptions;
    const bool pictures = !bODT && !pDoc->ImagesToBackground && !options.GetColParToPlainText() &&
                          !options.GetNoGraphicsInRTF();
    for (Token* token = run.chain; token; token = token->pNext) {
        if (token->bActive && token->iType == Token::Image && pictures) {
            // The drawing made before the picture goes first.
            if (pDoc->LinesToOutput && !itShapes.IsEndOrInvalid())
                ShapesToRTF(itShapes, token->iZOrder, run.shapeCounter, false, -1, run.isDOCX, docxPageStream,
                            BodyZone(run), token);
            // Pictures of the header and footer bands went there.
            const bool band = bFlowMode && run.headFootZone &&
                              (iCurPageNo != 1 || options.GetDrawHeadFootOn1stPage()) &&
                              (bYPosFitsHeader(static_cast<int>(token->fYTop)) ||
                               bYPosFitsFooter(static_cast<int>(token->fYBottom)));
            if (!band)
                PutBitmapToRtfDocx(token, run.clips, run.isDOCX, 0, false, rtf, docxPageStream, iDocxRelId);
            continue;
        }
        if (!token->bActive || token->iType != Token::Text)
            continue;
        if (!pFirstFlowToken && !bODT && !run.isPPTX) {
            // The page's bookmark stands in an empty paragraph of its own
            // before the text: one point high, within what the flow counts (a
            // line of the default size would push a page whose text starts
            // near its top past its foot).
            if (!run.isDOCX)
                rtf << PageMarkRTF();
            pFirstFlowToken = token;
        }
        if (const std::shared_ptr<Tokenizer> tokenizer = spCurPage->PageTokenizer)
            tokenizer->AnalyzeTableOrParagraph(token, false);
        token = DispatchBlock(run, token);
        run.blockWritten = true;
        // Drawings anchored to the paragraphs that stand above the flow.
        if (pDoc->ConvOptions.GetAnchorVGrToPar() && pDoc->LinesToOutput)
            ProcessAnchorParShapes(itShapes, iFlowPosY + 100, run.isDOCX, token);
        if (!token)
            break;
    }
}

int PDF2Document::BodyZone(const RunState& run) const
{
    return run.headFootSuppressed || !run.headFootZone ? -1 : 0;
}

Token* PDF2Document::DispatchBlock(RunState& run, Token* token)
{
    Token* last;
    if (bFlowMode && token->iWordTable >= 0) {
        last = MSWordTable(token, run.isDOCX);
    } else if (token->iColParCount == 0 && !token->bInParagraph) {
        iCurTableId = token->iBlock;
        last = Word_RTF_TableLooksNew(token, run.frames, 0, run.isPPTX, run.isDOCX);
    } else if (token->iColParCount != 0) {
        iCurParId = token->iBlock;
        last = Word_RTF_ColPar(token, run.frames, 0, run.isPPTX, run.isDOCX);
    } else {
        iCurParId = token->iBlock;
        last = Word_RTF_ParagraphNew(token, run.frames, 0, run.isPPTX, run.isDOCX);
    }
    if (!last)
        return nullptr;
    // The writer must have consumed its first token at least: the token it
    // returns lies at or after the block's first one in the chain. Anything
    // else would walk the page for ever.
    for (Token* t = token; t; t = t->pNext)
        if (t == last)
            return last;
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, iCurPageNo);
}

void PDF2Document::PageEnd(RunState& run)
{
    // The slide is stored as the next slide part, whatever the page number.
    if (run.isPPTX) {
        AddSlideEndPPT2007(pptSlideStream);
        const std::streamoff end = pptSlideStream.tellp();
        if (end < 0 || !pptSlideStream.good())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const std::string text = pptSlideStream.str().substr(0, static_cast<std::size_t>(end));
        AddFileArchive(L"ppt\\slides\\slide" + std::to_wstring(run.ordinal) + L".xml", text.data(),
                       static_cast<unsigned long>(text.size()));
        SStreamReset(pptSlideStream);
    }
    // Every ODT page starts with a paragraph naming its master page, also a
    // page without text: otherwise the page and its size would be lost.
    // A column section whose last token never came closes with its page.
    if (bODT && bOOSectOpen) {
        GetODTBodyStream() << "</text:section>\n";
        bOOSectOpen = false;
    }
    if (bODT && iOOParStyleNo == 0) {
        AddOOParStyle("", false);
        AddOOPar("");
    }
    if (run.isDOCX) {
        const bool lastPage = run.ordinal >= static_cast<int>(run.pages.size());
        // The document's last section holds a paragraph of one point where
        // the body's last paragraph ends a column section (pictures and
        // shapes may have gone into that paragraph since): a reader gives
        // an empty last section a paragraph of its own in the default
        // style, which goes to a new page below columns that reach the
        // page's foot.
        std::iostream& body = GetDOCXDocumentStream();
        bool sectionEnds = false;
        if (lastPage && iDocxSectEndPos >= 0) {
            const long end = static_cast<long>(body.tellp());
            const long from = std::max(0L, end - 262144L);
            const std::string tail = StreamRead(body, from, static_cast<unsigned>(end - from));
            const std::size_t last = tail.rfind("\n   <w:p>\n");
            sectionEnds = last != std::string::npos && tail.find("<w:sectPr>", last) != std::string::npos;
        }
        if (sectionEnds)
            body << "   <w:p>\n"
                 << "    <w:pPr>\n"
                 << "     <w:spacing w:after=\"0\" w:line=\"" << kAnchorParTwips << "\" w:lineRule=\"exact\" />\n"
                 << "     <w:rPr>\n"
                 << "      <w:sz w:val=\"12\" />\n"
                 << "      <w:szCs w:val=\"12\" />\n"
                 << "     </w:rPr>\n"
                 << "    </w:pPr>\n"
                 << "   </w:p>\n";
        AddSectDOCX(-1, !lastPage);
        bPageSectionDone = false;
    }
    run.progress->SetProgress(4 * run.ordinal - 1);
    const std::shared_ptr<Tokenizer> tokenizer = spCurPage->PageTokenizer;
    if (tokenizer)
        tokenizer->vColParColumns.clear();
    if (!run.prePassDone && (!tokenizer || !tokenizer->bHasControlTokens))
        spCurPage->Flush(true, true);
    // The page is written: what it read of the file (its dictionary and
    // resources) goes, to be read again should anything ask for it.
    spCurPage->Release();
    pPageTokens = nullptr;
    // Nothing else of the page is needed: a document that builds its pages
    // when asked lets it go.
    const PageNumber written = iCurPageNo;
    spCurPage.reset();
    pDoc->PageDone(written);
    ++run.pageIndex;
    if (run.pageIndex < run.pages.size()) {
        iCurPageNo = run.pages[run.pageIndex];
        spCurPage = pDoc->GetPage(iCurPageNo);
        spCurPage->Load();
    } else {
        spCurPage.reset();
    }
}

void PDF2Document::RestoreTokensAfterOCR(Token* saved)
{
    const std::shared_ptr<Tokenizer> tokenizer = spCurPage ? spCurPage->PageTokenizer : nullptr;
    if (!tokenizer || tokenizer->pFirst == saved)
        return;
    tokenizer->DeleteAllTokens();
    tokenizer->pFirst = saved;
}

void PDF2Document::ReplaceInvalCharsWithOCR()
{
    // No character recognition engine is part of this system.
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

void PDF2Document::FitPageToTextLines(Token* first, int& width, int& length) const
{
    VUD::FitPageToTextLines(first, dMarginTop, dMarginBottom, dOptionMarginRight, width, length);
}

void FitPageToTextLines(const Token* first, double marginTop, double marginBottom, double marginRight, int& width,
                        int& length)
{
    const double dMarginTop = marginTop, dMarginBottom = marginBottom, dOptionMarginRight = marginRight;
    double right = 0.0;
    double bottom = 0.0;
    for (const Token* token = first; token; token = token->pNext) {
        if (!token->bActive || token->iType != Token::Text || token->iRotation != 0)
            continue;
        // The writers' natural line of the token's size (trunc(11.5 x
        // half-points) twips), or the token's own box where that is taller.
        const double line = std::max(1.15 * token->dFontSize, static_cast<double>(token->fYBottom - token->fYTop));
        const double top = std::max(static_cast<double>(token->fYTop), std::max(dMarginTop, 0.0));
        bottom = std::max(bottom, top + line + std::max(dMarginBottom, 0.0));
        right = std::max(right, static_cast<double>(token->fXMax) + std::max(dOptionMarginRight, 0.0));
    }
    // A page made larger also takes the paragraphs of a point that only
    // carry its bookmark, drawings and section end, and the slack the flow
    // leaves at its foot.
    constexpr double kAround = 3.0 * kMinLineTwips / 20.0 + kPageSlackTwips / 20.0;
    const auto fit = [](double needed, int& side) {
        if (needed > side && std::isfinite(needed))
            side = std::max(side, static_cast<int>(std::min(std::ceil(needed + kAround), kLargestWordPageSide)));
    };
    fit(right, width);
    fit(bottom, length);
}

int PDF2Document::UndoUnorderedColumnSections(Token* first)
{
    // What the writers write: active text. Per section, the column reached
    // and whether later text has closed it.
    struct Walk {
        std::int32_t column = 0;
        bool closed = false;
        bool sound = true;
        const Token* last = nullptr;
    };
    std::map<std::int32_t, Walk> walks;
    std::int32_t open = 0;
    for (const Token* t = first; t; t = t->pNext) {
        if (!t->bActive || t->iType != Token::Text)
            continue;
        const std::int32_t section = t->iColParCount;
        if (open > 0 && section != open)
            walks[open].closed = true;
        open = section;
        if (section <= 0)
            continue;
        Walk& walk = walks[section];
        if (walk.closed || t->iColParColumn < walk.column || (!walk.last && t->iColParState != 1))
            walk.sound = false;
        walk.column = std::max(walk.column, t->iColParColumn);
        walk.last = t;
    }
    int undone = 0;
    for (auto& entry : walks) {
        Walk& walk = entry.second;
        if (walk.last && (walk.last->iColParState != 3 && walk.last->iColParState != 6))
            walk.sound = false;
        if (!walk.sound)
            ++undone;
    }
    if (undone == 0)
        return 0;
    for (Token* t = first; t; t = t->pNext) {
        const auto it = walks.find(t->iColParCount);
        if (t->iColParCount > 0 && it != walks.end() && !it->second.sound) {
            t->iColParCount = 0;
            t->iColParState = 0;
            t->iColParColumn = 1;
            t->bInColumnParagraph = false;
        }
    }
    return undone;
}

// The last token of the block that `first` begins.
Token* LastOfBlock(Token* first)
{
    Token* last = first;
    while (last->pNext && last->pNext->iBlock == first->iBlock && last->pNext->bInParagraph == first->bInParagraph &&
           last->pNext->iColParCount == first->iColParCount && last->pNext->iWordTable == first->iWordTable)
        last = last->pNext;
    return last;
}


} // namespace VUD
} // namespace Corvanta
