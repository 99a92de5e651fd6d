// The conversion entry points of the document: one per output format.

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/OCR.h"
#include "converter/input/PDF/Document.h"
#include "converter/output/PDF2Document.h"
#include "converter/output/PDF2HTML.h"
#include "converter/output/PDF2Image.h"
#include "converter/output/PDF2OOoImpress.h"
#include "converter/output/PDF2RTFOrMSWordAutoSimple.h"
#include "converter/output/PDF2SearchablePDF.h"
#include "converter/output/PDF2Spreadsheet.h"
#include "converter/output/PDF2Text.h"
#include "converter/output/PDF2XML.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// The checks shared by the formats that refuse the custom spreadsheet mode:
// the mode first, then the selection, both raised at the entry point.
void CheckDocumentConversion(const Document& doc, const char* function, unsigned line)
{
    if (doc.IsCustSpreadsheetModeEnabled())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
    if (!doc.IsAnythingSelected())
        throw Error(ERR_NO_SELECTION, function, line);
}

// Options set for one conversion, put back in reverse order when the object
// goes, however the conversion ends.
class OptionOverrides {
public:
    explicit OptionOverrides(Options& options) : m_options(options) {}
    ~OptionOverrides()
    {
        for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo)
            (*undo)();
    }
    OptionOverrides(const OptionOverrides&) = delete;
    OptionOverrides& operator=(const OptionOverrides&) = delete;

    template <typename T, typename V> void Set(T (Options::*get)() const, void (Options::*set)(T), V value)
    {
        const T old = (m_options.*get)();
        m_undo.push_back([this, set, old] { (m_options.*set)(old); });
        (m_options.*set)(static_cast<T>(value));
    }

private:
    Options& m_options;
    std::vector<std::function<void()>> m_undo;
};

// Runs one writer: its constructor converts, the object goes at once.
template <typename Writer, typename... Args> void RunWriter(Args&&... args)
{
    std::unique_ptr<Writer> writer(new Writer(std::forward<Args>(args)...));
}

// The selection check of the spreadsheet formats, which the custom
// spreadsheet mode skips.
void CheckSpreadsheetConversion(const Document& doc, const char* function, unsigned line)
{
    if (!doc.IsCustSpreadsheetModeEnabled() && !doc.IsAnythingSelected())
        throw Error(ERR_NO_SELECTION, function, line);
}

// Clears every token's selection mark when it goes, as the spreadsheet
// writer leaves them marked.
struct UnmarkTokens {
    const Document& doc;
    ~UnmarkTokens() { doc.UnMarkAllSelectedTokens(); }
};

// One conversion of the spreadsheet writer with default calculation
// parameters.
void RunSpreadsheet(Document& doc, ProgressMonitor* monitor, const std::wstring& path, std::wstring& text, Table& table,
                    PDF2Spreadsheet::ConversionType type, const PageRange& range)
{
    UnmarkTokens unmark{doc};
    PDF2Spreadsheet writer(&doc);
    writer.Conversion_Excel_Auto21(monitor, path, text, table, type, range, false, PDF2Spreadsheet::CSCalcParams());
}

void RunSpreadsheet(Document& doc, ProgressMonitor* monitor, const std::wstring& path,
                    PDF2Spreadsheet::ConversionType type)
{
    std::wstring text;
    Table table;
    RunSpreadsheet(doc, monitor, path, text, table, type, PageRange{0, 0});
}

} // namespace

void Document::ConvertToText(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    std::wstring text;
    RunWriter<PDF2Text>(path, text, this, monitor);
}

void Document::ConvertToText(std::wstring& text, ProgressMonitor* monitor, void*)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    RunWriter<PDF2Text>(std::wstring(), text, this, monitor);
}

void Document::ConvertToRTF(const std::wstring& path, ProgressMonitor* monitor, RTFFormat format)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    if (format == RTF_Simple)
        RunWriter<PDF2RTFOrMSWordAutoSimple>(this, PDF2RTFOrMSWordAutoSimple::RTF, path, monitor);
    else
        RunWriter<PDF2Document>(this, format == RTF_Frames ? PDF2Document::CT_RTF_Frames : PDF2Document::CT_RTF, path,
                                monitor);
}

void Document::ConvertToMSWord2007(const std::wstring& path, ProgressMonitor* monitor, MSWord2007Format format)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    RunWriter<PDF2Document>(this, format == MSWord2007_Frames ? PDF2Document::CT_DOCX_Frames : PDF2Document::CT_DOCX,
                            path, monitor);
}

void Document::ConvertToOOoWriter(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, true);
    RunWriter<PDF2Document>(this, PDF2Document::CT_ODT, path, monitor);
}

void Document::ConvertToMSPowerPoint2007(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, true);
    if (!OCR::IsEngineAvailable())
        overrides.Set(&Options::GetConvertImagePages, &Options::SetConvertImagePages, true);
    RunWriter<PDF2Document>(this, PDF2Document::CT_PPTX, path, monitor);
}

void Document::ConvertToACAD(const std::wstring& path, bool dwg, bool variant, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetSmartVectGr, &Options::SetSmartVectGr, false);
    overrides.Set(&Options::GetLinesToRTF, &Options::SetLinesToRTF, true);
    overrides.Set(&Options::GetImagesToBkgrnd, &Options::SetImagesToBkgrnd, false);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, false);
    overrides.Set(&Options::GetOCRMode, &Options::SetOCRMode, Options::OCRModeNoPages);
    overrides.Set(&Options::GetProcessHyperLinks, &Options::SetProcessHyperLinks, false);
    overrides.Set(&Options::GetShadingTilingOn, &Options::SetShadingTilingOn, false);
    const int type = (dwg ? PDF2Document::CT_DWG : PDF2Document::CT_DXF) + (variant ? 1 : 0);
    RunWriter<PDF2Document>(this, static_cast<PDF2Document::ConversionType>(type), path, monitor);
}

void Document::ConvertToOOoImpress(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, true);
    RunWriter<PDF2OOoImpress>(path, this, monitor);
}

void Document::ConvertToHTML(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, true);
    U8String data;
    RunWriter<PDF2HTML>(path, data, this, monitor);
}

void Document::ConvertToXMLDocument(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    std::basic_string<unsigned char> data;
    RunWriter<PDF2XML>(path, data, this, monitor);
}

void Document::ConvertToImages(const std::wstring& folder, const std::wstring& baseName, ProgressMonitor* monitor,
                               PDF2Image::ImageFormat format, bool grayscale, bool htmlIndex, unsigned short dpi,
                               unsigned int height, unsigned int width, Options::ImageQuality quality,
                               unsigned int frameDelay)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    RunWriter<PDF2Image>(this, folder, baseName, format, grayscale, htmlIndex, dpi, height, width, quality, frameDelay,
                         monitor);
}

void Document::ConvertToCSV(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckSpreadsheetConversion(*this, CORVANTA_HERE);
    RunSpreadsheet(*this, monitor, path, PDF2Spreadsheet::CT_CSV);
}

void Document::ConvertToMSExcel2007(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckSpreadsheetConversion(*this, CORVANTA_HERE);
    RunSpreadsheet(*this, monitor, path, PDF2Spreadsheet::CT_MSExcel2007);
}

void Document::ConvertToOOoCalc(const std::wstring& path, ProgressMonitor* monitor)
{
    if (!IsAnythingSelected())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    RunSpreadsheet(*this, monitor, path, PDF2Spreadsheet::CT_OOoCalc);
}

void Document::ConvertToMSExcel21(const std::wstring& path, ProgressMonitor* monitor, MSExcel21Format format)
{
    CheckSpreadsheetConversion(*this, CORVANTA_HERE);
    if (format == MSExcel21_Auto || (format == MSExcel21_OneRange && CustSpreadsheetMode)) {
        RunSpreadsheet(*this, monitor, path, PDF2Spreadsheet::CT_MSExcel21);
        return;
    }
    if (format != MSExcel21_OneRange)
        return;

    // A one-range structure over the selection for this conversion only:
    // the mode goes off again and the selection comes back however it ends
    // (turned with its page when rotation detection turned one).
    const std::map<PageNumber, PageSelections> saved = SavedSelections;
    try {
        UnmarkTokens unmark{*this};
        SavedSelections = Selections;
        CreateCSStructs(ForecastOneRange);
        const Page::Ptr page = GetPage(Selections.begin()->first);
        SettleRangeRotation(*page, monitor);
        page->RangeCSData->RangeProps.UseFooter = false;
        PDF2Spreadsheet writer(this);
        std::wstring text;
        Table table;
        const PDF2Spreadsheet::CSCalcParams params;
        writer.Conversion_Excel_Auto21(monitor, std::wstring(), text, table, PDF2Spreadsheet::CT_MSExcel21,
                                       PageRange{0, 0}, true, params);
        writer.Conversion_Excel_Auto21(monitor, path, text, table, PDF2Spreadsheet::CT_MSExcel21, PageRange{0, 0},
                                       false, params);
    } catch (...) {
        DisableCustSpreadsheetMode();
        SavedSelections = saved;
        throw;
    }
    DisableCustSpreadsheetMode();
    SavedSelections = saved;
}

void Document::ConvertToCSVPreview(std::wstring& text, ProgressMonitor* monitor, const PageRange& range)
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    Table table;
    RunSpreadsheet(*this, monitor, std::wstring(), text, table, PDF2Spreadsheet::CT_CSV, range);
}

void Document::ConvertToTablePreview(Table& table, ProgressMonitor* monitor, const PageRange& range)
{
    if (!CustSpreadsheetMode)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    std::wstring text;
    RunSpreadsheet(*this, monitor, std::wstring(), text, table, PDF2Spreadsheet::CT_TablePreview, range);
}

void Document::ConvertToXMLSpreadsheet(const std::wstring& path, ProgressMonitor* monitor)
{
    if (!IsAnythingSelected())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    UnmarkTokens unmark{*this};
    PDF2Spreadsheet writer(this);
    writer.Conversion_FixedPosSize_2_Excel_2003(path, monitor);
}

void Document::ConvertToSearchablePDF(const std::wstring& path, ProgressMonitor* monitor)
{
    if (!OCR::IsEngineAvailable())
        throw Error(ERR_FEATURE_NOT_AVAILABLE, CORVANTA_HERE);
    CheckDocumentConversion(*this, CORVANTA_HERE);
    auto* pdf = dynamic_cast<PDF::Document*>(this);
    if (Type != DT_PDF || !pdf)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE, static_cast<std::int64_t>(Type));
    // Every page that holds a selection receives the text layer.
    std::vector<bool> pages(GetPagesNum(), false);
    for (PageNumber n = 1; n <= GetPagesNum(); ++n)
        pages[n - 1] = IsAnythingSelectedOnPage(n);
    PDF2SearchablePDF(pdf, path, pages, monitor);
}

} // namespace VUD
} // namespace Corvanta
