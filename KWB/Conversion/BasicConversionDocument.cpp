#include "KWB/Conversion/BasicConversionDocument.h"

#include "KWB/Conversion/AsyncDocumentConverter.h"
#include "KWB/Conversion/BasicConversionPage.h"
#include "KWB/Conversion/DocumentConverter.h"
#include "KWB/CustomExcelConversion/CECDocConverter.h"
#include "KWB/CustomExcelConversion/CustomExcelDocWorker.h"
#include "KWB/Options/VUDOptions.h"

#include <QDir>
#include <QFileInfo>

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
        auto prepared = prepare();
        ScopedLock lock(lockable);
        locked(prepared);
    } catch (...) {
        const Error caught = Wrappers::CaughtError(site, kUnknownErrorType);
        if (error)
            *error = caught;
    }
}

} // namespace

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
    m_cecSettings.reset();
    m_tablePreviews.clear();
    m_vudDocument.reset();
}

void BasicConversionDocument::InitializeForConversion()
{
    for (quint32 n = 0; n < GetPageCount(); ++n)
        m_tablePreviews.append(CEC::TablePreviewData());
    m_selection->InitializePageCollection();
    m_cecDocConverter->InitializePageConversionCollection();
}

void BasicConversionDocument::EmitConversionSelection(int)
{
    emit ConversionSelectionChanged(this);
}

void BasicConversionDocument::SelectionOnPageChangedSlot(int pageNo)
{
    emit SelectionOnPageChangedSignal(pageNo);
}

std::shared_ptr<BasicConversionPage> BasicConversionDocument::GetConversionPage(unsigned int pageNo) const
{
    if (pageNo < 1 || pageNo > GetPageCount())
        return nullptr;
    return std::dynamic_pointer_cast<BasicConversionPage>(GetPage(pageNo));
}

void BasicConversionDocument::LoadConversionOptions(KWB::Error* error) const
{
    if (error)
        error->Clear();
    Wrappers::GuardedVoid(const_cast<BasicConversionDocument*>(this), KWB_SITE, error,
                          [&] { m_vudDocument->SetOptions(VUDOptions::GetInstance()->GetOptions()); });
}

void BasicConversionDocument::SetConversionOptions(const VUD::Options& options)
{
    Wrappers::Throwing(nullptr, KWB_SITE, Wrappers::kUnknownException, true,
                       [&] { m_vudDocument->SetOptions(options); });
}

// Selection

bool BasicConversionDocument::AddSelectionOnPage(unsigned int page, QRectF rect)
{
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
    for (quint32 n = 1; n <= GetPageCount(); ++n)
        if (m_selection->IsWholePageSelected(n) || !m_selection->GetSelectionRectsFromPage(n).isEmpty())
            return true;
    return false;
}

void BasicConversionDocument::DoBatchSelection()
{
    const quint32 count = GetPageCount();
    for (quint32 n = 1; n <= count; ++n)
        m_selection->SelectWholePage(n);
}

void BasicConversionDocument::SetSelection(unsigned int pageNo, const QList<QRectF>& rects, KWB::Error* error)
{
    Wrappers::GuardedVoid(nullptr, KWB_SITE, error, [&] {
        VUD::Document::PageSelections list;
        // A page the document lacks maps nothing; the engine refuses it.
        if (const std::shared_ptr<BasicConversionPage> page = rects.isEmpty() ? nullptr : GetConversionPage(pageNo))
            for (const QRectF& rect : rects)
                list.push_back(page->MapToVUDFromUserSpace(rect));
        ScopedLock lock(this);
        m_vudDocument->SetSelection(pageNo, list);
    });
}

void BasicConversionDocument::ClearAllSelections(KWB::Error* error)
{
    Wrappers::GuardedVoid(this, KWB_SITE, error, [&] { m_vudDocument->ClearAllSelections(); });
}

void BasicConversionDocument::ApplySelection(const Wrappers::CallSite& site, KWB::Error* error)
{
    if (error)
        error->Clear();
    ClearAllSelections(nullptr);
    const quint32 count = GetPageCount();
    for (quint32 n = 1; n <= count; ++n) {
        if (m_selection->IsWholePageSelected(n)) {
            bool failed = false;
            Wrappers::GuardedVoid(this, site, error, [&] {
                failed = true;
                m_vudDocument->SelectPage(n);
                failed = false;
            });
            if (failed)
                return;
        } else {
            const QList<QRectF>& rects = m_selection->GetSelectionRectsFromPage(n);
            if (!rects.isEmpty())
                SetSelection(n, rects, nullptr);
        }
    }
}

void BasicConversionDocument::ApplyConversionSelection(KWB::Error* error)
{
    ApplySelection(KWB_SITE, error);
}

void BasicConversionDocument::ApplySpreadsheetSelection(KWB::Error* error)
{
    ApplySelection(KWB_SITE, error);
}

// Document formats

#define KWB_CONVERT(call)                                                                                             \
    Convert(                                                                                                           \
        this, KWB_SITE, error, [&] { return EnginePath(path); },                                                       \
        [&](const std::wstring& enginePath) { m_vudDocument->call; })

void BasicConversionDocument::ConvertToMSExcel2007(const QString& path, ProgressMonitor* monitor, KWB::Error* error)
{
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
            VUD::Options& options = m_vudDocument->ConvOptions;
            options.SetACADUnitsMM(units == AutoCADConversionOptions::Millimeters);
            options.SetZeroWidthForACADLines(lineWidth == AutoCADConversionOptions::WidthZero);
            options.SetTransitionX(insertionX);
            options.SetTransitionY(insertionY);
            options.SetMergeConsecLinesToPolyLine(mergeSegments);
            options.SetACADScale(scale);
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
    KWB_CONVERT(ConvertToMSWord2007(enginePath, monitor, VUD::Document::MSWord2007Format(int(format))));
}

void BasicConversionDocument::ConvertToMSWordRTF(const QString& path, ProgressMonitor* monitor,
                                                 WordRTFConversionOptions::MSWordRTFFormat format, KWB::Error* error)
{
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
            text = QString::fromStdWString(result);
        });
}

// Image formats

namespace {

struct ImageTarget {
    std::wstring folder;
    std::wstring baseName;
};

// The folder part of the path (native separators) and the file name without
// its last suffix: the engine adds its own extensions.
ImageTarget ImagePaths(const QString& path)
{
    const QFileInfo info(path);
    return {QDir::toNativeSeparators(info.path()).toStdWString(), info.completeBaseName().toStdWString()};
}

} // namespace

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
    KWB_CONVERT_IMAGES(multiPage ? VUD::PDF2Image::MultiPageGIF : VUD::PDF2Image::GIF, 1, frameDelay);
}

void BasicConversionDocument::ConvertToTIFF(const QString& path, ProgressMonitor* monitor, bool multiPage,
                                            bool blackAndWhite, bool htmlGallery, quint16 resolution,
                                            unsigned int height, unsigned int width, KWB::Error* error)
{
    KWB_CONVERT_IMAGES(multiPage ? VUD::PDF2Image::MultiPageTIFF : VUD::PDF2Image::TIFF, 1, 1);
}

void BasicConversionDocument::ConvertToPNG(const QString& path, ProgressMonitor* monitor, bool blackAndWhite,
                                           bool htmlGallery, quint16 resolution, unsigned int height,
                                           unsigned int width, KWB::Error* error)
{
    KWB_CONVERT_IMAGES(VUD::PDF2Image::PNG, 1, 1);
}

bool BasicConversionDocument::Search(unsigned&, const QString&, bool, bool, VUD::ProgressMonitor*, QRectF&,
                                     KWB::Error* error)
{
    if (error)
        *error = KWB::Error(ERR_NOT_IMPLEMENTED, __PRETTY_FUNCTION__, __LINE__);
    return false;
}

void BasicConversionDocument::ResetSearch(KWB::Error*) {}

} // namespace KWB
} // namespace Corvanta
