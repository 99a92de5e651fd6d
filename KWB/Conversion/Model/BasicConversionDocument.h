#pragma once
// A document with its conversion side: the conversion engine's document over
// the file, the user's conversion selection and its transfer into the
// engine, one call per output format, and the custom spreadsheet settings.
//
// Engine calls run under the document lock (the conversion calls for the
// whole conversion) and report failures through the optional error record;
// the conversion calls write exactly where they are told and never remove or
// prepare anything there. A cancel goes through the progress monitor and
// ends a call with ERR_ABORTED.

#include "KWB/Model/BasicDocument.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Model/ConversionSelection.h"
#include "KWB/Conversion/Model/DocumentSettings.h"
#include "KWB/Conversion/Model/PageStructureTypes.h"
#include "KWB/Conversion/Model/PageTransform.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Conversion/Model/TablePreviewData.h"
#include "KWB/Wrappers/EngineCall.h"
#include "converter/Document.h"
#include "converter/Options.h"

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

namespace Corvanta {
namespace KWB {

class AsyncDocumentConverter;
class BasicConversionPage;
class CECDocConverter;
class CustomExcelDocWorker;
class DocumentConverter;
class ExcelPreviewModel;

class BasicConversionDocument : public BasicDocument {
    Q_OBJECT
public:
    BasicConversionDocument(const QString& filePath, QObject* parent);
    ~BasicConversionDocument() override;

    // Builds the per-page collections once the pages are known; the
    // document factory calls it before the document reaches the user
    // interface.
    void InitializeForConversion() override;

    // Document formats.
    virtual void ConvertToMSExcel2007(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    virtual void ConvertToACAD(const QString& path, ConversionParams::TargetFormat format,
                               AutoCADConversionOptions::ColorPalette palette, AutoCADConversionOptions::Units units,
                               AutoCADConversionOptions::PolylineWidth lineWidth, double insertionX,
                               double insertionY, bool mergeSegments, double scale, ProgressMonitor* monitor,
                               KWB::Error* error);
    virtual void ConvertToCSV(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    virtual void ConvertToHTML(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    // Image formats: the files go beside `path`, named by its base name,
    // the page number and the engine's extension.
    virtual void ConvertToBMP(const QString& path, ProgressMonitor* monitor, bool blackAndWhite, bool htmlGallery,
                              quint16 resolution, unsigned int height, unsigned int width, KWB::Error* error);
    virtual void ConvertToJPEG(const QString& path, ProgressMonitor* monitor, bool blackAndWhite, bool htmlGallery,
                               quint16 resolution, unsigned int height, unsigned int width, quint8 quality,
                               KWB::Error* error);
    virtual void ConvertToGIF(const QString& path, ProgressMonitor* monitor, bool multiPage, bool blackAndWhite,
                              bool htmlGallery, quint16 resolution, unsigned int height, unsigned int width,
                              unsigned int frameDelay, KWB::Error* error);
    virtual void ConvertToTIFF(const QString& path, ProgressMonitor* monitor, bool multiPage, bool blackAndWhite,
                               bool htmlGallery, quint16 resolution, unsigned int height, unsigned int width,
                               KWB::Error* error);
    virtual void ConvertToPNG(const QString& path, ProgressMonitor* monitor, bool blackAndWhite, bool htmlGallery,
                              quint16 resolution, unsigned int height, unsigned int width, KWB::Error* error);
    virtual void ConvertToOOoImpress(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    virtual void ConvertToOOoCalc(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    virtual void ConvertToMSPowerPoint2007(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    virtual void ConvertToMSWord2007(const QString& path, ProgressMonitor* monitor,
                                     Word2007ConversionOptions::MSWord2007Format format, KWB::Error* error);
    virtual void ConvertToMSWordRTF(const QString& path, ProgressMonitor* monitor,
                                    WordRTFConversionOptions::MSWordRTFFormat format, KWB::Error* error);
    virtual void ConvertToOOoWriter(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    virtual void ConvertToText(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    // Replaces `text` with the text of the selection; kept on failure.
    virtual void ConvertToTextBuffer(QString& text, ProgressMonitor* monitor, KWB::Error* error);

    // The engine's token boxes of page `pageNo` in its user space, in the
    // engine's order; empty on failure.
    virtual QList<QRectF> GetConversionTokens(quint32 pageNo, KWB::Error* error) const;
    // Those of the engine selection of the page meeting `area`. Failures
    // reach the caller as a KWB::Error.
    virtual QList<QRectF> GetSelectedTokens(quint32 pageNo, const QRectF& area) const;
    // The next hit of `text` from page `pageNo` on (wrapping; the same text
    // and flags continue the running search): its page and normalised box.
    // False, both left alone, when nothing (more) is found; the search then
    // starts anew.
    virtual bool Search(quint32& pageNo, const QString& text, bool wholeWords, bool caseSensitive,
                        VUD::ProgressMonitor* monitor, QRectF& hit, KWB::Error* error);
    virtual void ResetSearch(KWB::Error* error);

    // The custom spreadsheet mode. Activation forecasts the first structure
    // of the selected pages (the type chooses how) and brings every page
    // range into the normal form the page editing relies on: skipped
    // sections at both ends, skipped sections and tables alternating, each
    // table framed by a skipped first and last column. Outside the mode the
    // range operations fail with ERR_OBJ_NOT_SUPPORTED_OPERATION.
    virtual void ActivateCustomSpreadsheetMode(CEC::CustomExcelConversionType type, ProgressMonitor* monitor,
                                               KWB::Error* error);
    void NormalizeCSStructuresForKWB(ProgressMonitor* monitor, KWB::Error* error);
    virtual void DeactivateCustomSpreadsheetMode(KWB::Error* error);
    virtual bool IsInCustomSpreadsheetMode(KWB::Error* error) const;
    // 0 and 0 on failure.
    virtual CEC::PageRange GetPageRange(unsigned int pageNo, KWB::Error* error) const;
    virtual bool IsPageFirstInRange(unsigned int pageNo, KWB::Error* error) const;
    virtual bool IsPageLastInRange(unsigned int pageNo, KWB::Error* error) const;
    // The target pages come to share the structure of `source`, which lies
    // inside them or right next to them.
    virtual void CopyPageStructure(unsigned int source, const CEC::PageRange& target, KWB::Error* error);
    // False, nothing changed, when the pages are their whole range already.
    virtual bool ExcludePagesFromTheRange(const CEC::PageRange& pages, bool keepStructure, KWB::Error* error);

    // Previews of the spreadsheet the custom conversion makes of a range;
    // the output is replaced only by a call that ran to its end.
    virtual void ConvertToCsvPreview(QString& text, const CEC::PageRange& range, ProgressMonitor* monitor,
                                     KWB::Error* error);
    void ConvertToTablePreview(CEC::TablePreviewData& preview, const CEC::PageRange& range, ProgressMonitor* monitor,
                               KWB::Error* error);
    // The stored preview of each page (from 1), used on the user-interface
    // thread.
    void SetTablePreviewDataOnPage(int pageNo, const CEC::TablePreviewData& preview);
    CEC::TablePreviewData GetTablePreviewDataFromPage(int pageNo) const;
    // Refills the preview model with the stored previews (all pages, or the
    // current one) and emits TablePreviewChanged.
    void UpdateCustomExcelPreviewModel();
    // Templates. A load that fails or is cancelled leaves the structures and
    // the mode as they were; a save writes a private file beside `path` and
    // moves it over `path` only once it is complete.
    virtual void LoadCustomExcelTemplate(const QString& path, ProgressMonitor* monitor, KWB::Error* error);
    virtual void SaveCustomExcelTemplate(const QString& path, ProgressMonitor* monitor, KWB::Error* error) const;

    // The application's conversion settings into the engine document.
    virtual void LoadConversionOptions(KWB::Error* error) const;
    // Every conversion calls this before it reads the document: what the
    // view shows and the engine document does not hold yet is brought in,
    // without saving anything and without changing what counts as saved.
    // Nothing here; a PDF writes its unsaved form values.
    virtual void PrepareConversionSource(KWB::Error* error);
    // Without lock; an engine refusal reaches the caller as a KWB::Error.
    virtual void SetConversionOptions(const VUD::Options& options);

    // The page as a conversion page; empty when there is none.
    std::shared_ptr<BasicConversionPage> GetConversionPage(unsigned int pageNo) const;

    // The selection, forwarded to the conversion selection.
    bool AddSelectionOnPage(unsigned int page, QRectF rect);
    void AddSelection(QList<QPair<unsigned int, QRectF>> selections);
    bool SelectWholePage(unsigned int page);
    void SelectPage(unsigned int page);
    void SelectPageRange(unsigned int first, unsigned int last);
    void SelectAllPages();
    QVector<quint32> DeselectLast();
    void DeselectLastFromPage(unsigned int page);
    void DeselectAll();
    void DeselectAllFromPage(unsigned int page);
    bool CanDeselectLast() const;
    const QList<QRectF>& GetConversionSelectionFromPage(unsigned int page) const;
    bool IsWholePageSelected(unsigned int page) const;
    SelectionForcing GetSelectionForcing() const;
    void SetSelectionForcing(SelectionForcing forcing);

    // Whether some page is whole or has a rectangle.
    bool HasSelectionSet() const;
    // Every page whole, without an undo step.
    void DoBatchSelection();
    // Replaces the engine selection of one page by the mapped rectangles.
    // For a page the document lacks nothing is mapped and the engine's
    // refusal is logged.
    void SetSelection(unsigned int pageNo, const QList<QRectF>& rects, KWB::Error* error);
    void ClearAllSelections(KWB::Error* error);
    // The selection into the engine: cleared, then whole pages and each
    // page's rectangles, all under one lock; a failing whole page ends the
    // transfer.
    void ApplyConversionSelection(KWB::Error* error);
    // Every page whole into the engine, the user's selection left as it is
    // (the next ApplyConversionSelection brings that back).
    void ApplyWholeDocumentSelection(KWB::Error* error);
    void ApplySpreadsheetSelection(KWB::Error* error);

    ConversionSelection* GetConversionSelection() const { return m_selection; }
    std::shared_ptr<VUD::Document> GetVUDDocument() const { return m_vudDocument; }
    DocumentConverter* GetConverter() const { return m_converter; }
    AsyncDocumentConverter* GetAsyncConverter() const { return m_asyncConverter; }
    CustomExcelDocWorker* GetCustomExcelWorker() const { return m_customExcelWorker; }
    // The document is closing: a running conversion and custom spreadsheet
    // request are cancelled as their Cancel buttons cancel them, and waited
    // for. Their end signals are still queued to their receivers.
    void CancelAndWaitJobs();
    CECDocConverter* GetCECDocConverter() const { return m_cecDocConverter; }
    CEC::DocumentSettings* GetCECDocumentSettings() const { return m_cecSettings.get(); }
    // The model of the custom spreadsheet preview, a child of the document;
    // null before the preview was first updated.
    ExcelPreviewModel* GetCustomExcelPreviewModel() const { return m_customExcelPreviewModel; }

signals:
    void SelectionOnPageChangedSignal(int pageNo);
    void ConversionSelectionChanged(IReadOnlyDoc* document);
    void CanDeselectLastChanged(bool canDeselectLast);
    void TablePreviewChanged(IReadOnlyDoc* document);

protected:
    // Takes ownership of `document`; an earlier one is released.
    void SetVUDDocument(VUD::Document* document) { m_vudDocument.reset(document); }

private slots:
    void EmitConversionSelection(int pageNo);
    void SelectionOnPageChangedSlot(int pageNo);

private:
    void ApplySelection(const Wrappers::CallSite& site, KWB::Error* error);
    // GetPage as a conversion page; throws for a page the document lacks.
    std::shared_ptr<BasicConversionPage> ConversionPageOf(quint32 pageNo) const;
    // The engine selection of page `pageNo` replaced by the `count` mapped
    // rectangles at `rects` (`list` is the caller's buffer), the page
    // measured here; failures logged at `site`. The caller holds the lock.
    void TransferRectangles(const Wrappers::CallSite& site, unsigned int pageNo, const QRectF* rects,
                            std::size_t count, VUD::Document::PageSelections& list, KWB::Error* error);
    // What the page's mapping is built from; false for a page the document
    // lacks. The Engine form reads a PDF's engine page only.
    bool MeasurePage(unsigned int pageNo, PageGeometry& geometry) const;
    bool MeasureEnginePage(unsigned int pageNo, PageGeometry& geometry) const;

    ConversionSelection* m_selection;
    CECDocConverter* m_cecDocConverter;
    DocumentConverter* m_converter;
    AsyncDocumentConverter* m_asyncConverter;
    CustomExcelDocWorker* m_customExcelWorker;
    ExcelPreviewModel* m_customExcelPreviewModel = nullptr;
    std::unique_ptr<CEC::DocumentSettings> m_cecSettings;
    // One table preview per page, element n - 1 for page n.
    QVector<CEC::TablePreviewData> m_tablePreviews;
    std::shared_ptr<VUD::Document> m_vudDocument;
};

} // namespace KWB
} // namespace Corvanta
