/*
 * Keeps the user's page selection beside an engine document, carries it over to that engine and
 * runs the engine's conversion, token and search calls. Selection edits go to m_selection;
 * ApplySelection maps them to engine coordinates and writes them to m_vudDocument, so it has to
 * run after the last edit for the engine to see it. The ConvertTo methods share one template that
 * clears the caller's error record, runs a preparing step without the document lock and then makes
 * the engine call under it. Pages are numbered from 1.
 */
#include "KWB/Conversion/Model/BasicConversionDocument.h"

#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/DocumentConverter.h"
#include "KWB/Conversion/Model/PageConversionSelection.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/Options/Model/VUDOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include <algorithm>
#include <string>

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/basicconversiondocument")

namespace {

const char* const kUnknownErrorType = "Unknown error type";

// A path as the engine takes it: native separators, one wide character per
// code point.
std::wstring EnginePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The shape every conversion call has: the record cleared, then the call
// (path conversion included) guarded, the lock held for `locked` alone.
template <typename Prepare, typename Locked>
void Convert(Lockable* lockable, const Wrappers::CallSite& site, Error* error, Prepare&& prepare, Locked&& locked)
{
    if (error)
        error->Clear();
    try {
        // Runs before the lock is taken, so converting a path does not hold up other users of the
        // document, yet inside the try, so its failure is recorded too. Calls with nothing to
        // prepare return a dummy 0.
        auto prepared = prepare();
        ScopedLock lock(lockable);
        locked(prepared);
    } catch (...) {
        // The lock was a local of the try block, so it is already released when the handler runs.
        // Without a record the failure ends here and the caller is not told.
        const Error caught = Wrappers::CaughtError(site, kUnknownErrorType);
        if (error)
            *error = caught;
    }
}

} // namespace

// The workers receive m_converter and m_cecDocConverter by value here, and members are initialized
// in the order of their declaration, not of this list: the two converters have to stay declared
// before the workers that take them.
BasicConversionDocument::BasicConversionDocument(const QString& filePath, QObject* parent)
    : BasicDocument(filePath, parent), m_selection(new ConversionSelection(this)),
      m_cecDocConverter(new CECDocConverter(this, this)), m_converter(new DocumentConverter(this, this)),
      m_asyncConverter(new AsyncDocumentConverter(m_converter, this)),
      m_customExcelWorker(new CustomExcelDocWorker(m_cecDocConverter, m_converter, this)),
      m_cecSettings(new CEC::DocumentSettings)
{
    connect(m_selection, &ConversionSelection::SelectionOnPageChangedSignal, this,
            &BasicConversionDocument::SelectionOnPageChangedSlot);
}

BasicConversionDocument::~BasicConversionDocument()
{
    // A running custom spreadsheet request ends before the engine document.
    delete m_customExcelWorker;
    m_customExcelWorker = nullptr;
    m_cecSettings.reset();
    m_tablePreviews.clear();
    // m_asyncConverter is a child object and goes later, with the QObject base, when the engine
    // document is already released. Its thread therefore has to be over before destruction starts,
    // which is what CancelAndWaitJobs is for.
    m_vudDocument.reset();
}

// Blocks the calling thread until both workers have ended; call it before the document is
// destroyed.
void BasicConversionDocument::CancelAndWaitJobs()
{
    // The end handlers of the jobs read this: nothing more is shown about a
    // document that closes.
    setProperty("closing", QVariant(true));
    if (m_customExcelWorker && m_customExcelWorker->isRunning()) {
        m_customExcelWorker->Cancel();
        m_customExcelWorker->wait();
    }
    if (m_asyncConverter && m_asyncConverter->isRunning()) {
        // Cancel only asks the job to stop, wait blocks until run has returned. The outcome signal
        // of the thread is queued and can still arrive after this method, which is why "closing"
        // is set first.
        m_asyncConverter->Cancel();
        m_asyncConverter->wait();
    }
}

void BasicConversionDocument::InitializeForConversion()
{
    // Appends one empty preview per page without clearing the list, so a second call would double
    // the entries. Call it once, when the page count is known.
    for (quint32 n = 0; n < GetPageCount(); ++n)
        m_tablePreviews.append(CEC::TablePreviewData());
    m_selection->InitializePageCollection();
    m_cecDocConverter->InitializePageConversionCollection();
}

void BasicConversionDocument::EmitConversionSelection(int)
{
    // The page number is not passed on: the signal carries the document alone.
    emit ConversionSelectionChanged(this);
}

void BasicConversionDocument::SelectionOnPageChangedSlot(int pageNo)
{
    emit SelectionOnPageChangedSignal(pageNo);
}

std::shared_ptr<BasicConversionPage> BasicConversionDocument::GetConversionPage(unsigned int pageNo) const
{
    // Page 0 and pages past the end give null, as does a page of another type through the cast
    // below. ConversionPageOf is the variant that throws instead.
    if (pageNo < 1 || pageNo > GetPageCount())
        return nullptr;
    return std::dynamic_pointer_cast<BasicConversionPage>(GetPage(pageNo));
}

void BasicConversionDocument::LoadConversionOptions(KWB::Error* error) const
{
    if (error)
        error->Clear();
    // Takes the program-wide options as they are at this moment; later changes to them need
    // another call. The engine document has to exist by now.
    Wrappers::GuardedVoid(const_cast<BasicConversionDocument*>(this), KWB_SITE, error,
                          [&] { m_vudDocument->SetOptions(VUDOptions::GetInstance()->GetOptions()); });
}

// Does nothing and leaves the record as it was, so an error already in it is not cleared.
void BasicConversionDocument::PrepareConversionSource(KWB::Error*) {}

void BasicConversionDocument::SetConversionOptions(const VUD::Options& options)
{
    Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownException, true,
                       [&] { m_vudDocument->SetOptions(options); });
}

// Tokens and search

QList<QRectF> BasicConversionDocument::GetConversionTokens(quint32 pageNo, KWB::Error* error) const
{
    if (error)
        error->Clear();
    QList<QRectF> boxes;
    // Without an engine document the result is empty and the record clear: an empty list is not a
    // sign of failure.
    if (!m_vudDocument)
        return boxes;
    Wrappers::GuardedVoid(nullptr, KWB_SITE, error, [&] {
        // Looked up before the engine is asked, so a wrong page number throws before the lock is
        // taken and the guard turns it into an error.
        const std::shared_ptr<BasicConversionPage> page = ConversionPageOf(pageNo);
        VUD::TokenInfos infos;
        {
            ScopedLock lock(const_cast<BasicConversionDocument*>(this));
            m_vudDocument->GetTokenInfos(pageNo, infos, nullptr);
        }
        // Works on the local copy of the tokens after the lock is released; mapping a page full of
        // tokens does not keep the document locked.
        for (const VUD::TokenInfo& info : infos)
            boxes.append(page->MapFromVUDToUserSpace(info));
    });
    return boxes;
}

QList<QRectF> BasicConversionDocument::GetSelectedTokens(quint32 pageNo, const QRectF& area) const
{
    QList<QRectF> boxes;
    if (!m_vudDocument)
        return boxes;
    Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownExceptionRethrow, false, [&] {
        const std::shared_ptr<BasicConversionPage> page = ConversionPageOf(pageNo);
        VUD::TokenInfos infos;
        {
            ScopedLock lock(const_cast<BasicConversionDocument*>(this));
            m_vudDocument->GetSelectedTokenInfos(pageNo, infos, nullptr);
        }
        for (const VUD::TokenInfo& info : infos) {
            const QRectF box = page->MapFromVUDToUserSpace(info);
            // Compared in user space, after the mapping, because `area` is given there. A box that
            // overlaps the area partly is returned whole, not clipped. One that merely shares an
            // edge is left out: an area from x 0 to 10 does not meet a box from 10 to 20.
            if (box.intersects(area))
                boxes.append(box);
        }
    });
    return boxes;
}

bool BasicConversionDocument::Search(quint32& pageNo, const QString& text, bool wholeWords, bool caseSensitive,
                                     VUD::ProgressMonitor* monitor, QRectF& hit, KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudDocument)
        return false;
    return Wrappers::Guarded(nullptr, KWB_SITE, error, false, [&] {
        // The engine moves this copy to the page of the hit. The caller's pageNo, both the start
        // page and the result, keeps its value when nothing is found or the call fails.
        VUD::PageNumber page = pageNo;
        // One wide character per code point, as the engine takes text.
        const std::wstring wide = text.toStdWString();
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool found = false;
        {
            ScopedLock lock(this);
            // The engine takes case sensitivity before whole words, the reverse of this method's
            // parameters. Both are bool, so the compiler would not notice a swap.
            found = m_vudDocument->Search(page, wide, caseSensitive, wholeWords, monitor, x0, y0, x1, y1);
        }
        if (!found)
            return false;
        const std::shared_ptr<BasicConversionPage> conversionPage = ConversionPageOf(page);
        const QPointF a = conversionPage->MapFromVUDToUserSpace(VUD::PointF{x0, y0});
        const QPointF b = conversionPage->MapFromVUDToUserSpace(VUD::PointF{x1, y1});
        // The mapping may flip or rotate the axes, so the second corner can lie above or left of
        // the first. Corners (10, 90) and (60, 70) give a height of -20; normalized makes this the
        // rectangle at (10, 70), 50 wide and 20 high.
        hit = QRectF(a, QSizeF(b.x() - a.x(), b.y() - a.y())).normalized();
        // Written last, once the page lookup and both mappings have succeeded, so pageNo and hit
        // change together or not at all.
        pageNo = page;
        return true;
    });
}

void BasicConversionDocument::ResetSearch(KWB::Error* error)
{
    if (error)
        error->Clear();
    if (!m_vudDocument)
        return;
    Wrappers::GuardedVoid(this, KWB_SITE, error, [&] { m_vudDocument->ResetSearch(); });
}

std::shared_ptr<BasicConversionPage> BasicConversionDocument::ConversionPageOf(quint32 pageNo) const
{
    // The page lookup of the document, which fails for a page it lacks.
    std::shared_ptr<BasicConversionPage> page = std::dynamic_pointer_cast<BasicConversionPage>(GetPage(pageNo));
    // Also null when the page exists but is not a conversion page. The exception carries the page
    // number; call this inside a guard, as the token and search methods do.
    if (!page)
        throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, pageNo);
    return page;
}

// Selection

bool BasicConversionDocument::AddSelectionOnPage(unsigned int page, QRectF rect)
{
    // This and the following selection methods hand the work to m_selection and make no engine
    // call themselves; the engine's own selection is written by the Apply methods and
    // SetSelection.
    return m_selection->AddSelectionOnPage(page, rect);
}

void BasicConversionDocument::AddSelection(QList<QPair<unsigned int, QRectF>> selections)
{
    m_selection->AddSelection(selections);
}

bool BasicConversionDocument::SelectWholePage(unsigned int page)
{
    return m_selection->SelectWholePage(page);
}

void BasicConversionDocument::SelectPage(unsigned int page)
{
    m_selection->SelectPage(page);
}

void BasicConversionDocument::SelectPageRange(unsigned int first, unsigned int last)
{
    m_selection->SelectPageRange(first, last);
}

void BasicConversionDocument::SelectAllPages()
{
    m_selection->SelectAllPages();
}

QVector<quint32> BasicConversionDocument::DeselectLast()
{
    return m_selection->DeselectLast();
}

void BasicConversionDocument::DeselectLastFromPage(unsigned int page)
{
    m_selection->DeselectLastFromPage(page);
}

void BasicConversionDocument::DeselectAll()
{
    m_selection->DeselectAll();
}

void BasicConversionDocument::DeselectAllFromPage(unsigned int page)
{
    m_selection->DeselectAllFromPage(page);
}

bool BasicConversionDocument::CanDeselectLast() const
{
    return m_selection->CanDeselectLast();
}

const QList<QRectF>& BasicConversionDocument::GetConversionSelectionFromPage(unsigned int page) const
{
    // A reference to a list that m_selection keeps, not a copy: copy it before changing the
    // selection while still reading it.
    return m_selection->GetSelectionRectsFromPage(page);
}

bool BasicConversionDocument::IsWholePageSelected(unsigned int page) const
{
    return m_selection->IsWholePageSelected(page);
}

SelectionForcing BasicConversionDocument::GetSelectionForcing() const
{
    return m_selection->GetSelectionForcing();
}

void BasicConversionDocument::SetSelectionForcing(SelectionForcing forcing)
{
    m_selection->SetSelectionForcing(forcing);
}

bool BasicConversionDocument::HasSelectionSet() const
{
    // The page count is read once (each read locks the document, which
    // tells its listeners and locks the library); the pages' entries are
    // then read in place, as far as both the document and the list reach.
    const quint32 count = GetPageCount();
    // Stops at the first page that is selected whole or has a rectangle; a page without an entry
    // counts as unselected.
    for (quint32 n = 1; n <= count; ++n)
        if (const PageConversionSelection* page = m_selection->GetPageSelection(n))
            if (page->IsWholePageSelected() || !page->GetSelectionRectsFromPage().isEmpty())
                return true;
    return false;
}

void BasicConversionDocument::DoBatchSelection()
{
    // The result of SelectWholePage is ignored, so a page that refuses does not keep the others
    // from being selected.
    const quint32 count = GetPageCount();
    for (quint32 n = 1; n <= count; ++n)
        m_selection->SelectWholePage(n);
}

void BasicConversionDocument::SetSelection(unsigned int pageNo, const QList<QRectF>& rects, KWB::Error* error)
{
    // TransferRectangles takes no lock of its own; its callers hold it across both the measuring
    // and the engine call.
    ScopedLock lock(this);
    // The mapping reads a pointer and a count, so the rectangles have to lie in one contiguous
    // block that outlives the call.
    const QVector<QRectF> block = rects.toVector();
    VUD::Document::PageSelections list;
    TransferRectangles(KWB_SITE, pageNo, block.constData(), std::size_t(block.size()), list, error);
}

void BasicConversionDocument::TransferRectangles(const Wrappers::CallSite& site, unsigned int pageNo,
                                                 const QRectF* rects, std::size_t count,
                                                 VUD::Document::PageSelections& list, KWB::Error* error)
{
    // Measuring happens inside the guard, so a failure there is reported under the caller's site
    // like one of the engine call.
    Wrappers::GuardedVoid(nullptr, site, error, [&] {
        // A page the document lacks maps nothing; the engine refuses it.
        PageGeometry geometry;
        // With no rectangles or no measure the list is emptied rather than left alone:
        // ApplySelection passes the same list for page after page, and the rectangles of the
        // previous page would otherwise be set on this one.
        if (count != 0 && MeasurePage(pageNo, geometry))
            BasicConversionPage::MapRectangles(BasicConversionPage::TransformOf(geometry, true), geometry.rotation,
                                               rects, count, list);
        else
            list.clear();
        m_vudDocument->SetSelection(pageNo, list);
    });
}

bool BasicConversionDocument::MeasureEnginePage(unsigned int pageNo, PageGeometry& geometry) const
{
    // The engine's page list read in place: a copy of its shared pointer per
    // page would cost more than the mapping.
    const std::vector<VUD::Page::Ptr>& pages = m_vudDocument->Pages;
    // The order of the tests matters. Page n is at index n - 1, so page 3 reads pages[2], while
    // page 0 would wrap round to a huge index if it were not refused first; an empty entry is
    // refused before it is dereferenced.
    return pageNo >= 1 && pageNo <= pages.size() && pages[pageNo - 1] &&
           BasicConversionPage::EngineGeometry(*pages[pageNo - 1], geometry);
}

bool BasicConversionDocument::MeasurePage(unsigned int pageNo, PageGeometry& geometry) const
{
    // A PDF's engine page holds the box and user unit itself; other pages
    // answer through their page object.
    if (MeasureEnginePage(pageNo, geometry))
        return true;
    // GetConversionPage returns null instead of throwing, so a page the document lacks ends as a
    // plain false.
    const std::shared_ptr<BasicConversionPage> page = GetConversionPage(pageNo);
    if (!page)
        return false;
    geometry = page->GetGeometry();
    return true;
}

void BasicConversionDocument::ClearAllSelections(KWB::Error* error)
{
    Wrappers::GuardedVoid(this, KWB_SITE, error, [&] { m_vudDocument->ClearAllSelections(); });
}

void BasicConversionDocument::ApplySelection(const Wrappers::CallSite& site, KWB::Error* error)
{
    if (error)
        error->Clear();
    // One lock for the whole transfer: taking the document lock tells its
    // listeners and locks the library too, which would cost more per page
    // than the engine's own work. A conversion holds it next anyway.
    ScopedLock lock(this);
    // Needed because the loop below skips pages without a selection: what an earlier transfer set
    // on them would otherwise stay in the engine. No record is passed, so a failure here does not
    // show in the caller's.
    ClearAllSelections(nullptr);
    // Read once and with the lock already held; as reading the count locks the document again, the
    // lock has to be re-entrant.
    const quint32 count = GetPageCount();
    // Outside the custom spreadsheet mode measuring an engine page cannot
    // fail; in it every page is measured inside its transfer, so that its
    // failure is logged there.
    const bool measureAhead = !m_vudDocument->IsCustSpreadsheetModeEnabled();
    VUD::Document::PageSelections list;
    // The pages of a document mostly share their measure: the transform of
    // the last one serves the next while the measure is the same.
    PageGeometry last;
    PageTransform lastToVUD;
    // Forces the first build, since before it neither `last` nor the transform holds a real page's
    // values.
    bool haveLast = false;
    const auto transformFor = [&](const PageGeometry& g) -> const PageTransform& {
        // Exact comparison is enough: a tiny difference merely costs a rebuild. With rectangles on
        // 300 pages, the first 200 upright and the rest wide but otherwise alike, the transform is
        // built twice, at pages 1 and 201. Only the last measure is kept, so alternating sizes
        // rebuild it on each page.
        if (!haveLast || g.left != last.left || g.bottom != last.bottom || g.width != last.width ||
            g.height != last.height || g.rotation != last.rotation || g.pointsInUnit != last.pointsInUnit) {
            last = g;
            // Built from `last` itself: the measure then stays in memory,
            // where comparing it costs less than carrying it in registers
            // around the engine calls.
            lastToVUD = BasicConversionPage::TransformOf(last, true);
            haveLast = true;
        }
        // The reference points at the one shared transform, which the next differing page
        // overwrites; use it before measuring another page.
        return lastToVUD;
    };
    PageGeometry geometry;
    for (quint32 n = 1; n <= count; ++n) {
        const PageConversionSelection* const selection = m_selection->GetPageSelection(n);
        if (!selection)
            continue;
        // A whole-page selection takes precedence: rectangles the page may also hold are not
        // transferred.
        if (selection->IsWholePageSelected()) {
            bool failed = false;
            Wrappers::GuardedVoid(nullptr, site, error, [&] {
                // The guard keeps the exception from leaving, so the flag is how the loop learns
                // of it: it goes back to false only if SelectPage returned.
                failed = true;
                m_vudDocument->SelectPage(n);
                failed = false;
            });
            // A whole page that cannot be selected ends the transfer with the error in the record.
            // Pages before it stay set in the engine, later ones stay cleared.
            if (failed)
                return;
            continue;
        }
        const QVector<QRectF>& block = selection->GetSelectionBlock();
        // Nothing to send: ClearAllSelections has already emptied this page in the engine.
        if (block.isEmpty())
            continue;
        // Pages the engine cannot measure, and all pages in custom spreadsheet mode, take the
        // other branch, where TransferRectangles measures again and can fall back on the page
        // object.
        if (measureAhead && MeasureEnginePage(n, geometry)) {
            const PageTransform& toVUD = transformFor(geometry);
            // Unlike the whole-page case, rectangles are transferred without a record: a failure
            // is not put in the caller's, and the loop goes on with the next page.
            Wrappers::GuardedVoid(nullptr, site, nullptr, [&] {
                // The list is not cleared between pages, which spares allocations; MapRectangles
                // therefore has to replace its content, not add to it.
                BasicConversionPage::MapRectangles(toVUD, geometry.rotation, block.constData(),
                                                   std::size_t(block.size()), list);
                m_vudDocument->SetSelection(n, list);
            });
        } else {
            TransferRectangles(site, n, block.constData(), std::size_t(block.size()), list, nullptr);
        }
    }
}

void BasicConversionDocument::ApplyConversionSelection(KWB::Error* error)
{
    ApplySelection(KWB_SITE, error);
}

// Selects every page in the engine without reading or changing m_selection, so the user's own
// selection is still there for a later ApplyConversionSelection.
void BasicConversionDocument::ApplyWholeDocumentSelection(KWB::Error* error)
{
    if (error)
        error->Clear();
    ScopedLock lock(this);
    ClearAllSelections(nullptr);
    const quint32 count = GetPageCount();
    // One guard spans the whole loop: the first page that fails ends it, and the pages before it
    // stay selected.
    Wrappers::GuardedVoid(nullptr, KWB_SITE, error, [&] {
        for (quint32 n = 1; n <= count; ++n)
            m_vudDocument->SelectPage(n);
    });
}

void BasicConversionDocument::ApplySpreadsheetSelection(KWB::Error* error)
{
    // The same transfer as ApplyConversionSelection; only the call site handed over differs.
    ApplySelection(KWB_SITE, error);
}

// Document formats

#define KWB_CONVERT(call)                                                                                             \
    Convert(                                                                                                           \
        this, KWB_SITE, error, [&] { return EnginePath(path); },                                                       \
        [&](const std::wstring& enginePath) { m_vudDocument->call; })

void BasicConversionDocument::ConvertToMSExcel2007(const QString& path, ProgressMonitor* monitor, KWB::Error* error)
{
    // `enginePath` is the parameter of the lambda that KWB_CONVERT wraps around the call, and the
    // macro picks up `path` and `error` by name, so the methods that use it have to keep these
    // names.
    KWB_CONVERT(ConvertToMSExcel2007(enginePath, monitor));
}

void BasicConversionDocument::ConvertToACAD(const QString& path, ConversionParams::TargetFormat format,
                                            AutoCADConversionOptions::ColorPalette palette,
                                            AutoCADConversionOptions::Units units,
                                            AutoCADConversionOptions::PolylineWidth lineWidth, double insertionX,
                                            double insertionY, bool mergeSegments, double scale,
                                            ProgressMonitor* monitor, KWB::Error* error)
{
    // The CAD settings live in the engine document's options, which every
    // engine call reads: they are written under the lock.
    Convert(
        this, KWB_SITE, error, [] { return 0; },
        [&](int) {
            // A reference to the document's own options, not a copy: the values set here stay in
            // force after this conversion until something overwrites them.
            VUD::Options& options = m_vudDocument->ConvOptions;
            options.SetACADUnitsMM(units == AutoCADConversionOptions::Millimeters);
            options.SetZeroWidthForACADLines(lineWidth == AutoCADConversionOptions::WidthZero);
            options.SetTransitionX(insertionX);
            options.SetTransitionY(insertionY);
            options.SetMergeConsecLinesToPolyLine(mergeSegments);
            options.SetACADScale(scale);
            // The engine takes two yes-or-no choices here, so any format other than AutoCADDWG
            // passes false, and so does any palette other than RGBPalette. The path is converted
            // under the lock in this method.
            m_vudDocument->ConvertToACAD(EnginePath(path), format == ConversionParams::AutoCADDWG,
                                         palette == AutoCADConversionOptions::RGBPalette, monitor);
        });
}

void BasicConversionDocument::ConvertToCSV(const QString& path, ProgressMonitor* monitor, KWB::Error* error)
{
    KWB_CONVERT(ConvertToCSV(enginePath, monitor));
}

void BasicConversionDocument::ConvertToHTML(const QString& path, ProgressMonitor* monitor, KWB::Error* error)
{
    KWB_CONVERT(ConvertToHTML(enginePath, monitor));
}

void BasicConversionDocument::ConvertToOOoImpress(const QString& path, ProgressMonitor* monitor, KWB::Error* error)
{
    KWB_CONVERT(ConvertToOOoImpress(enginePath, monitor));
}

void BasicConversionDocument::ConvertToOOoCalc(const QString& path, ProgressMonitor* monitor, KWB::Error* error)
{
    KWB_CONVERT(ConvertToOOoCalc(enginePath, monitor));
}

void BasicConversionDocument::ConvertToMSPowerPoint2007(const QString& path, ProgressMonitor* monitor,
                                                        KWB::Error* error)
{
    KWB_CONVERT(ConvertToMSPowerPoint2007(enginePath, monitor));
}

void BasicConversionDocument::ConvertToMSWord2007(const QString& path, ProgressMonitor* monitor,
                                                  Word2007ConversionOptions::MSWord2007Format format,
                                                  KWB::Error* error)
{
    // The format crosses over by its number, so both enumerations have to keep the same values in
    // step; a new entry has to be added to both.
    KWB_CONVERT(ConvertToMSWord2007(enginePath, monitor, VUD::Document::MSWord2007Format(int(format))));
}

void BasicConversionDocument::ConvertToMSWordRTF(const QString& path, ProgressMonitor* monitor,
                                                 WordRTFConversionOptions::MSWordRTFFormat format, KWB::Error* error)
{
    // Cast by number as for Word 2007: the two RTF format enumerations have to agree value by
    // value.
    KWB_CONVERT(ConvertToRTF(enginePath, monitor, VUD::Document::RTFFormat(int(format))));
}

void BasicConversionDocument::ConvertToOOoWriter(const QString& path, ProgressMonitor* monitor, KWB::Error* error)
{
    KWB_CONVERT(ConvertToOOoWriter(enginePath, monitor));
}

void BasicConversionDocument::ConvertToText(const QString& path, ProgressMonitor* monitor, KWB::Error* error)
{
    KWB_CONVERT(ConvertToText(enginePath, monitor));
}

void BasicConversionDocument::ConvertToTextBuffer(QString& text, ProgressMonitor* monitor, KWB::Error* error)
{
    Convert(
        this, KWB_SITE, error, [] { return 0; },
        [&](int) {
            std::wstring result;
            m_vudDocument->ConvertToText(result, monitor, nullptr);
            // Assigned only after the engine call has returned, so on a failure the caller's text
            // keeps its old content.
            text = QString::fromStdWString(result);
        });
}

// Image formats

namespace {

// Carries the two converted path parts from the unlocked preparing step to the engine call under
// the lock.
struct ImageTarget {
    std::wstring folder;
    std::wstring baseName;
};

// The folder part of the path (native separators) and the file name without
// its last suffix: the engine adds its own extensions.
ImageTarget ImagePaths(const QString& path)
{
    // Only the last suffix is dropped: "/out/scan.v2.png" gives the folder "/out" and the name
    // "scan.v2". A bare "scan.png" gives the folder ".", the current directory.
    const QFileInfo info(path);
    return {QDir::toNativeSeparators(info.path()).toStdWString(), info.completeBaseName().toStdWString()};
}

} // namespace

// Apart from its three arguments the macro takes everything by name from the method around it:
// path, monitor, error, blackAndWhite, htmlGallery, resolution, height and width. Height comes
// before width, both here and in the methods' parameters, and as both are unsigned a swap would
// compile. BMP, PNG and TIFF pass a constant 1 for quality and delay; JPEG supplies a real
// quality, GIF a real delay.
#define KWB_CONVERT_IMAGES(format, quality, delay)                                                                    \
    Convert(                                                                                                           \
        this, KWB_SITE, error, [&] { return ImagePaths(path); },                                                       \
        [&](const ImageTarget& target) {                                                                               \
            m_vudDocument->ConvertToImages(target.folder, target.baseName, monitor, format, blackAndWhite,            \
                                           htmlGallery, resolution, height, width, quality, delay);                    \
        })

void BasicConversionDocument::ConvertToBMP(const QString& path, ProgressMonitor* monitor, bool blackAndWhite,
                                           bool htmlGallery, quint16 resolution, unsigned int height,
                                           unsigned int width, KWB::Error* error)
{
    KWB_CONVERT_IMAGES(VUD::PDF2Image::BMP, 1, 1);
}

void BasicConversionDocument::ConvertToJPEG(const QString& path, ProgressMonitor* monitor, bool blackAndWhite,
                                            bool htmlGallery, quint16 resolution, unsigned int height,
                                            unsigned int width, quint8 quality, KWB::Error* error)
{
    KWB_CONVERT_IMAGES(VUD::PDF2Image::JPEG, quality, 1);
}

void BasicConversionDocument::ConvertToGIF(const QString& path, ProgressMonitor* monitor, bool multiPage,
                                           bool blackAndWhite, bool htmlGallery, quint16 resolution,
                                           unsigned int height, unsigned int width, unsigned int frameDelay,
                                           KWB::Error* error)
{
    // Multi-page output is a format value of its own, not a flag. The delay is passed on
    // unconverted, for single-page GIFs too.
    KWB_CONVERT_IMAGES(multiPage ? VUD::PDF2Image::MultiPageGIF : VUD::PDF2Image::GIF, 1, frameDelay);
}

void BasicConversionDocument::ConvertToTIFF(const QString& path, ProgressMonitor* monitor, bool multiPage,
                                            bool blackAndWhite, bool htmlGallery, quint16 resolution,
                                            unsigned int height, unsigned int width, KWB::Error* error)
{
    // As with GIF, multiPage picks between two engine formats.
    KWB_CONVERT_IMAGES(multiPage ? VUD::PDF2Image::MultiPageTIFF : VUD::PDF2Image::TIFF, 1, 1);
}

void BasicConversionDocument::ConvertToPNG(const QString& path, ProgressMonitor* monitor, bool blackAndWhite,
                                           bool htmlGallery, quint16 resolution, unsigned int height,
                                           unsigned int width, KWB::Error* error)
{
    KWB_CONVERT_IMAGES(VUD::PDF2Image::PNG, 1, 1);
}

} // namespace KWB
} // namespace Corvanta
