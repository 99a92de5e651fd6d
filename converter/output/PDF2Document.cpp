// The conversion run of the word-processor writer: set-up, the page loop, the
// closing step of each output type and the handlers that leave nothing
// behind on failure.

#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2DocumentRun.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/OutputStaging.h"
#include "converter/Page.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/FileSystem.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/TextHelpers.h"
#include "converter/output/PageOutputSupport.h"

#include "DOD/Util/Error.h"
#include "textlayer/Error.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <typeinfo>
#include <unistd.h>

namespace Corvanta {
namespace VUD {

namespace {

// The most pages the writer draws in a first pass over the whole selection.
constexpr unsigned kMostPagesDrawnFirst = 1000;

const wchar_t* const kDocxTemplates[] = {
    L"DOCX/[Content_Types].xml",
    L"DOCX/word/fontTable.xml",
    L"DOCX/word/settings.xml",
    L"DOCX/word/styles.xml",
    L"DOCX/word/webSettings.xml",
    L"DOCX/docProps/app.xml",
    L"DOCX/docProps/core.xml",
    // Copied by the closing step too: checked here so that a missing one
    // fails before any output exists.
    L"DOCX/word/theme/theme1.xml",
    L"DOCX/_rels/.rels",
};

// The presentation's template parts, in the order the package stores them.
std::vector<std::wstring> PptxTemplates()
{
    std::vector<std::wstring> parts = {L"ppt/theme/theme1.xml", L"ppt/slideMasters/slideMaster1.xml",
                                       L"ppt/slideMasters/_rels/slideMaster1.xml.rels"};
    for (int k = 1; k <= 11; ++k) {
        parts.push_back(L"ppt/slideLayouts/slideLayout" + std::to_wstring(k) + L".xml");
        parts.push_back(L"ppt/slideLayouts/_rels/slideLayout" + std::to_wstring(k) + L".xml.rels");
    }
    for (const wchar_t* part : {L"ppt/presProps.xml", L"ppt/tableStyles.xml", L"ppt/viewProps.xml"})
        parts.push_back(part);
    return parts;
}

// The package entry name of a template part.
std::wstring EntryName(std::wstring part)
{
    for (wchar_t& c : part)
        if (c == L'/')
            c = L'\\';
    return part;
}

} // namespace

// Disk buffers ---------------------------------------------------------------

bool DiskBuffer::Open(const std::wstring& prefix, const std::wstring& extension)
{
    int fd = -1;
    try {
        path = CreateTempFile(prefix, extension, fd);
    } catch (const Error&) {
        return false;
    }
    // The file was made exclusively in the private temporary folder; the
    // stream opens that file, which is empty, without truncating anything.
    stream.open(FileTraits::ToU8(path), std::ios::in | std::ios::out | std::ios::binary);
    ::close(fd);
    if (!stream.is_open() || !stream.good()) {
        stream.close();
        ::unlink(FileTraits::ToU8(path).c_str());
        path.clear();
        return false;
    }
    InitStreamStdLocale(stream);
    return true;
}

void DiskBuffer::Close()
{
    if (!stream.is_open())
        return;
    stream.flush();
    const bool written = stream.good();
    stream.close();
    if (!written || stream.fail())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
}

DiskBuffer::~DiskBuffer()
{
    if (stream.is_open())
        stream.close();
    if (!path.empty())
        ::unlink(FileTraits::ToU8(path).c_str());
}

// The writer -------------------------------------------------------------------

PDF2Document::PDF2Document(Document* doc, std::shared_ptr<Page> page, ConversionType type)
    : bFlowMode(type == CT_RTF || type == CT_DOCX), bODT(type == CT_ODT), pDoc(doc), spCurPage(std::move(page)),
      m_type(type)
{
    InitStreams();
    if (spCurPage)
        iCurPageNo = spCurPage->GetPageNo();
}

OutputFormat PDF2Document::NamesFormat(ConversionType type)
{
    switch (type) {
    case CT_DXF:
    case CT_DXF_RGB:
        return OutputFormat::DXF;
    case CT_DWG:
    case CT_DWG_RGB:
        return OutputFormat::DWG;
    case CT_DOCX:
    case CT_DOCX_Frames:
        return OutputFormat::MSWord2007;
    case CT_PPTX:
        return OutputFormat::MSPowerPoint2007;
    case CT_ODT:
        return OutputFormat::OOoWriter;
    default:
        return OutputFormat::RTF;
    }
}

PDF2Document::PDF2Document(Document* doc, const ConversionType type, const std::wstring& path, ProgressMonitor* monitor)
    : pDoc(doc), m_type(type)
{
    if (!doc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (doc->GetNumberOfSelectedPages() == 0)
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Every name the conversion writes, each page's drawing included.
    RefuseSourceOutputs(*doc, NamesFormat(type), path);
    InitStreams();
    m_path = path;
    Run(type, path, monitor);
}

PDF2Document::~PDF2Document()
{
    // A package still open belongs to a run that did not finish: its handle
    // goes before outputRemover removes the file.
    if (pArchive) {
        ArchiveFilePtr archive = pArchive;
        pArchive = nullptr;
        try {
            ArchiveClose(archive);
        } catch (...) {
            // Only an unfinished package is still open here; outputRemover
            // removes its file.
        }
    }
}

void PDF2Document::InitStreams()
{
    for (std::basic_ios<char>* stream : std::initializer_list<std::basic_ios<char>*>{
             &odtAutoStylesStream, &odtTextStylesStream, &odtSectionStylesStream, &odtStylesStream, &odtBodyStream,
             &docxRelsStream, &docxPageStream, &docxContentTypesStream, &docxDocStream, &pptSlideStream,
             &rtfBodyStream})
        InitStreamStdLocale(*stream);
}

std::iostream& PDF2Document::GetRTFStream()
{
    if (rtfDiskBuf.IsOpen())
        return rtfDiskBuf.stream;
    return rtfBodyStream;
}

std::iostream& PDF2Document::GetDOCXDocumentStream()
{
    if (docxDocDiskBuf.IsOpen())
        return docxDocDiskBuf.stream;
    return docxDocStream;
}

std::iostream& PDF2Document::GetODTBodyStream()
{
    if (odtBodyDiskBuf.IsOpen())
        return odtBodyDiskBuf.stream;
    return odtBodyStream;
}

void PDF2Document::CheckDiskBuffers() const
{
    for (const DiskBuffer* buffer : {&rtfDiskBuf, &docxDocDiskBuf, &odtBodyDiskBuf, &odtStylesDiskBuf,
                                     &odtAutoStylesDiskBuf, &odtTextStylesDiskBuf, &odtSectionStylesDiskBuf})
        if (buffer->IsOpen() && !buffer->stream.good())
            throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
}

void PDF2Document::CheckTemplates(ConversionType type)
{
    // Every part the closing step copies, so that a missing one fails
    // before any output exists.
    if (type == CT_PPTX)
        for (const std::wstring& part : PptxTemplates())
            GetResourceFullPath(L"PPTX/" + part, false);
    if (type != CT_DOCX && type != CT_DOCX_Frames)
        return;
    for (const wchar_t* resource : kDocxTemplates)
        GetResourceFullPath(resource, false);
}

void PDF2Document::Run(ConversionType type, const std::wstring& path, ProgressMonitor* monitor)
{
    Options& options = pDoc->ConvOptions;
    RunState run;
    run.monitor = monitor;
    run.type = type;
    run.isDOCX = type == CT_DOCX || type == CT_DOCX_Frames;
    run.isPPTX = type == CT_PPTX;
    run.frames = type == CT_RTF_Frames || type == CT_DOCX_Frames || type == CT_PPTX;
    run.cadKind = (type >= CT_DXF && type <= CT_DWG_RGB) ? static_cast<int>(type) - 3 : 0;
    bODT = type == CT_ODT;
    bFlowMode = type == CT_RTF || type == CT_DOCX;
    if (options.GetFormConversionMethod1() == Options::FormConversionControlTokens)
        run.method = options.GetFormConversionMethod2() == Options::FormConversionAppearance
                         ? Options::FormConversionAppearance
                         : Options::FormConversionNothing;
    else
        run.method = options.GetFormConversionMethod1() == Options::FormConversionAppearance
                         ? Options::FormConversionAppearance
                         : Options::FormConversionNothing;
    if (run.cadKind != 0) {
        run.method = Options::FormConversionNothing;
        run.shapeCounter = 201;
    }
    for (const auto& entry : pDoc->Selections)
        run.pages.push_back(entry.first);
    pDoc->CADConversion = run.cadKind != 0;
    pDoc->NonCADConversion = run.cadKind == 0;
    // The two conversion flags go whatever way the run ends.
    struct FlagsReset {
        Document* doc;
        ~FlagsReset() { doc->CADConversion = doc->NonCADConversion = false; }
    } flagsReset{pDoc};

    // Word's lengths stop at 22 inches, a slide's at 56: a larger page is
    // drawn scaled to fit (for the whole run), so that its text keeps its
    // places. A drawing takes any size.
    std::optional<PagesFittedWithin> fitted;
    if (run.cadKind == 0)
        fitted.emplace(*pDoc, run.isPPTX ? kLargestSlideSide : kLargestWordPageSide);

    CalcHeadersFooters(monitor, run.method);

    const unsigned selected = pDoc->GetNumberOfSelectedPages();
    const bool wordProcessor = type <= CT_DOCX_Frames;
    // The first pass keeps every page's analysis until the writing ends: from
    // 1000 pages on, the pages are drawn one at a time in the writing loop
    // instead (as the word-processor types draw them), so that a long
    // document converts in the memory of one page rather than failing.
    if ((!wordProcessor || selected <= options.GetNumOfPagesToCleanTokVHLines()) && selected < kMostPagesDrawnFirst) {
        run.prePassDone = true;
        ProgressMonitorWrapper prePass(selected > 1 ? monitor : nullptr, 0, static_cast<int>(selected), 0,
                                       ProgressMonitor::MSG_PRE_CONVERSION);
        int i = 0;
        for (const PageNumber number : run.pages) {
            pDoc->Drawer->DrawSelectedPage(number, true, run.cadKind != 0, monitor, run.method);
            prePass.SetProgress(i++);
        }
        pDoc->MarkAllSelectedTokens(0);
    }

    if (options.GetPageMargins() == Options::PageMarginsDefault) {
        dMarginLeft = dMarginRight = 0.0;
        dMarginTop = dMarginBottom = 1.0;
    } else {
        dMarginLeft = options.GetLeftMargin();
        dMarginRight = options.GetRightMargin();
        dMarginTop = options.GetTopMargin();
        dMarginBottom = options.GetBottomMargin();
    }
    dOptionMarginRight = dMarginRight;
    iImageNo = 0;
    iDocxRelId = 8;
    pArchive = nullptr;
    iOOParStyleNo = iOOTextStyleNo = 0;
    iOOStylePropsPos = -1;

    CheckTemplates(type);

    iCurPageNo = run.pages.front();
    run.useDiskBuf = selected >= options.GetNumOfPagesToUseDiskBuf() && (wordProcessor || type == CT_ODT);

    try {
        if (run.isDOCX)
            DocxStreamsInitialFilling(run.useDiskBuf, path);
        if (bODT)
            OpenODT(run.useDiskBuf, path);
        if (run.isPPTX) {
            OpenArchive(path);
            CreateDocPropsAppPPT2007();
            CreateDocPropsCorePPT2007();
            Create_relsPPT2007();
        }
        if (options.GetNoColPars()) {
            options.SetNoGraphicsInRTF(true);
            options.SetNoRightIndent(true);
            options.SetNoJustifyAlign(true);
            options.SetLFInEachParRow(true);
            dMarginLeft = dMarginRight = dOptionMarginRight = 72.0;
        }
        iRtfShapeLid = 0;
        run.progress.reset(new ProgressMonitorWrapper(monitor, 0, 4 * static_cast<int>(selected), 0));
        spCurPage = pDoc->GetPage(iCurPageNo);
        spCurPage->Load();
        if (!run.isDOCX && !bODT && run.useDiskBuf && !rtfDiskBuf.Open(L"buf", L"rtf"))
            run.useDiskBuf = false;
        run.rtf = &GetRTFStream();
        if (!run.isDOCX && !bODT && run.cadKind == 0)
            WriteRTFDocumentSettings(*run.rtf);

        for (run.ordinal = 1; spCurPage; ++run.ordinal) {
            PreparePage(run);
            if (!run.skipBody)
                PageBody(run);
            PageEnd(run);
            CheckDiskBuffers();
        }
        pDoc->LinesToOutput = false;
        pDoc->ImagesToBackground = false;
        // The pages are done: the last step says so (and asks for a cancel)
        // before the package or file is finished, which takes its own time.
        run.progress->SetProgress(4 * static_cast<int>(selected));

        if (run.isPPTX)
            ClosePPTX(run);
        else if (run.cadKind != 0)
            CloseCAD(run);
        else if (bODT)
            CloseODT(run);
        else if (run.isDOCX)
            CloseDOCX(run);
        else
            CloseRTF(run);
        pDoc->UnMarkAllSelectedTokens();
        if (run.cadKind != 0)
            pDoc->FlushAllPages(false, true);
        run.progress.reset();
    } catch (const Error&) {
        CleanUp(run);
        throw;
    } catch (const std::bad_cast&) {
        CleanUp(run);
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, 0);
    } catch (const std::bad_alloc&) {
        CleanUp(run);
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, static_cast<std::int64_t>(static_cast<int>(iCurPageNo)));
    } catch (const DOD::Error&) {
        CleanUp(run);
        throw;
    } catch (const TDL::Error&) {
        CleanUp(run);
        throw;
    } catch (...) {
        CleanUp(run);
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, static_cast<std::int64_t>(static_cast<int>(iCurPageNo)));
    }
}

void PDF2Document::CleanUp(RunState& run) noexcept
{
    run.progress.reset();
    run.cadChain.reset();
    try {
        if (pArchive) {
            ArchiveFilePtr archive = pArchive;
            pArchive = nullptr;
            ArchiveClose(archive);
        }
    } catch (...) {
        // The run's own failure is the one reported; the guard removes the
        // unfinished file.
    }
    try {
        pDoc->UnMarkAllSelectedTokens();
    } catch (...) {
        // Clearing the marks throws nothing in practice.
    }
    try {
        if (run.cadKind != 0)
            pDoc->FlushAllPages(false, true);
    } catch (...) {
        // The run's own failure is the one reported; a page whose tokens
        // stay keeps the drawing run's reading until it is flushed.
    }
}

void PDF2Document::CloseCAD(RunState& run)
{
    if (!run.cadPageWritten)
        throw Error(ERR_NOTHING_TO_CONVERT, CORVANTA_HERE, 0);
}

void PDF2Document::AddTemplateToArchive(const std::wstring& resource, const std::wstring& entry)
{
    AddFileArchive(entry, GetResourceFullPath(resource, false));
}

void PDF2Document::ClosePPTX(RunState& run)
{
    const int n = std::min(static_cast<int>(pDoc->GetNumberOfSelectedPages()), run.pagesProcessed);
    // One slide size serves every slide: the widest and the longest of the
    // converted pages, so that no page loses a part off its slide.
    unsigned width = 0, length = 0;
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<Page> page = pDoc->GetPage(run.pages[static_cast<std::size_t>(i)]);
        width = std::max(width, page->GetPageWidth(true));
        length = std::max(length, page->GetPageLength(true));
    }
    CreateContentTypePPT2007(n);
    CreatePptPresentationPPT2007(n, static_cast<int>(width), static_cast<int>(length));
    CreatePpt_relsPresentationPPT2007(n);
    for (int i = 1; i <= n; ++i)
        CreateSlides_relsPPT2007(i, pptSlidePictures.count(i) != 0);
    for (const std::wstring& part : PptxTemplates())
        AddTemplateToArchive(L"PPTX/" + part, EntryName(part));
    CloseArchive();
    outputRemover.Detach();
}

void PDF2Document::CloseDOCX(RunState& run)
{
    std::iostream& body = GetDOCXDocumentStream();
    body << "  </w:body>\n"
         << "</w:document>";
    CheckDiskBuffers();
    body.flush();
    const std::streamoff end = body.tellp();
    if (end < 0 || !body.good())
        throw Error(ERR_FILE_IO, CORVANTA_HERE, EIO);
    OpenFileArchive(L"word\\document.xml");
    WriteNArchive(body, 0, static_cast<unsigned long>(end));
    CloseFileArchive();
    if (run.useDiskBuf)
        docxDocDiskBuf.Close();
    AddTemplateToArchive(L"DOCX/word/theme/theme1.xml", L"word\\theme\\theme1.xml");
    OpenFileArchive(L"word\\_rels\\document.xml.rels");
    WriteArchive(SStreamReset(docxRelsStream));
    WriteArchive("</Relationships>\n");
    CloseFileArchive();
    AddTemplateToArchive(L"DOCX/word/fontTable.xml", L"word\\fontTable.xml");
    AddTemplateToArchive(L"DOCX/word/settings.xml", L"word\\settings.xml");
    AddTemplateToArchive(L"DOCX/word/styles.xml", L"word\\styles.xml");
    AddTemplateToArchive(L"DOCX/word/webSettings.xml", L"word\\webSettings.xml");
    AddTemplateToArchive(L"DOCX/docProps/app.xml", L"docProps\\app.xml");
    AddTemplateToArchive(L"DOCX/docProps/core.xml", L"docProps\\core.xml");
    AddTemplateToArchive(L"DOCX/_rels/.rels", L"_rels\\.rels");
    docxContentTypesStream << "</Types>\n";
    OpenFileArchive(L"[Content_Types].xml");
    WriteArchive(SStreamReset(docxContentTypesStream));
    CloseFileArchive();
    CloseArchive();
    outputRemover.Detach();
}

} // namespace VUD
} // namespace Corvanta
