// The conversion entry points of the document: one per output format.

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/OCR.h"
#include "converter/OutputStaging.h"
#include "converter/Util/Archive.h"
#include "converter/Util/Path.h"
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
#include <new>
#include <stdexcept>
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

// Runs `run`; memory running out anywhere in it (a writer, the layout
// analysis, the staging) leaves it as the engine's ERR_NOT_ENOUGH_MEMORY,
// as every other failure of the machine leaves it as the engine's error.
template <typename Run> void MemoryFailureAsError(Run&& run)
{
    try {
        std::forward<Run>(run)();
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (const std::length_error&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
}

// Runs `write` with the staged path of `path` and puts what it wrote in
// place when it succeeded; any failure removes all of it.
// A cancel reaches the writing of a package too (ArchiveInterruptionScope).
template <typename Write>
void Staged(Document& doc, OutputFormat format, const std::wstring& path, ProgressMonitor* monitor, Write&& write)
{
    const ArchiveInterruptionScope interruption(monitor);
    MemoryFailureAsError([&] {
        OutputStaging staging(doc, GetOutputNames(doc, format, path));
        write(staging.Staged(path));
        staging.Commit(monitor);
    });
}

// Runs one writer: its constructor converts, the object goes at once.
template <typename Writer, typename... Args> void RunWriter(Args&&... args)
{
    MemoryFailureAsError([&] { std::unique_ptr<Writer> writer(new Writer(std::forward<Args>(args)...)); });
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
    MemoryFailureAsError([&] {
        PDF2Spreadsheet writer(&doc);
        writer.Conversion_Excel_Auto21(monitor, path, text, table, type, range, false, PDF2Spreadsheet::CSCalcParams());
    });
}

void RunSpreadsheet(Document& doc, ProgressMonitor* monitor, const std::wstring& path,
                    PDF2Spreadsheet::ConversionType type, OutputFormat format)
{
    // No token stays marked, however the conversion ends.
    UnmarkTokens unmark{doc};
    Staged(doc, format, path, monitor, [&](const std::wstring& staged) {
        std::wstring text;
        Table table;
        RunSpreadsheet(doc, monitor, staged, text, table, type, PageRange{0, 0});
    });
}

} // namespace

void Document::ConvertToText(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    Staged(*this, OutputFormat::Text, path, monitor, [&](const std::wstring& staged) {
        std::wstring text;
        RunWriter<PDF2Text>(staged, text, this, monitor);
    });
}

void Document::ConvertToText(std::wstring& text, ProgressMonitor* monitor, void*)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    RunWriter<PDF2Text>(std::wstring(), text, this, monitor);
}

void Document::ConvertToRTF(const std::wstring& path, ProgressMonitor* monitor, RTFFormat format)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    Staged(*this, OutputFormat::RTF, path, monitor, [&](const std::wstring& staged) {
        if (format == RTF_Simple)
            RunWriter<PDF2RTFOrMSWordAutoSimple>(this, PDF2RTFOrMSWordAutoSimple::RTF, staged, monitor);
        else
            RunWriter<PDF2Document>(this, format == RTF_Frames ? PDF2Document::CT_RTF_Frames : PDF2Document::CT_RTF,
                                    staged, monitor);
    });
}

void Document::ConvertToMSWord2007(const std::wstring& path, ProgressMonitor* monitor, MSWord2007Format format)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    Staged(*this, OutputFormat::MSWord2007, path, monitor, [&](const std::wstring& staged) {
        RunWriter<PDF2Document>(
            this, format == MSWord2007_Frames ? PDF2Document::CT_DOCX_Frames : PDF2Document::CT_DOCX, staged, monitor);
    });
}

void Document::ConvertToOOoWriter(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, true);
    Staged(*this, OutputFormat::OOoWriter, path, monitor,
           [&](const std::wstring& staged) { RunWriter<PDF2Document>(this, PDF2Document::CT_ODT, staged, monitor); });
}

void Document::ConvertToMSPowerPoint2007(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, true);
    if (!OCR::IsEngineAvailable())
        overrides.Set(&Options::GetConvertImagePages, &Options::SetConvertImagePages, true);
    Staged(*this, OutputFormat::MSPowerPoint2007, path, monitor,
           [&](const std::wstring& staged) { RunWriter<PDF2Document>(this, PDF2Document::CT_PPTX, staged, monitor); });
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
    Staged(*this, dwg ? OutputFormat::DWG : OutputFormat::DXF, path, monitor, [&](const std::wstring& staged) {
        RunWriter<PDF2Document>(this, static_cast<PDF2Document::ConversionType>(type), staged, monitor);
    });
}

void Document::ConvertToOOoImpress(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, true);
    Staged(*this, OutputFormat::OOoImpress, path, monitor,
           [&](const std::wstring& staged) { RunWriter<PDF2OOoImpress>(staged, this, monitor); });
}

void Document::ConvertToHTML(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    OptionOverrides overrides(ConvOptions);
    overrides.Set(&Options::GetRotatedCharsToBkgrnd, &Options::SetRotatedCharsToBkgrnd, true);
    Staged(*this, OutputFormat::HTML, path, monitor, [&](const std::wstring& staged) {
        U8String data;
        RunWriter<PDF2HTML>(staged, data, this, monitor);
    });
}

void Document::ConvertToXMLDocument(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    Staged(*this, OutputFormat::XMLDocument, path, monitor, [&](const std::wstring& staged) {
        std::basic_string<unsigned char> data;
        RunWriter<PDF2XML>(staged, data, this, monitor);
    });
}

void Document::ConvertToImages(const std::wstring& folder, const std::wstring& baseName, ProgressMonitor* monitor,
                               PDF2Image::ImageFormat format, bool grayscale, bool htmlIndex, unsigned short dpi,
                               unsigned int height, unsigned int width, Options::ImageQuality quality,
                               unsigned int frameDelay)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    // The writer's own checks of the folder and the base name come first:
    // the names are made from them.
    if (folder.empty() || !FileDirExists(folder) || baseName.empty() || baseName.find(L'/') != std::wstring::npos)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OutputFormat names = OutputFormat::PNG;
    if (!PDF2Image::GetNamesFormat(format, names)) {
        // Writes nothing.
        RunWriter<PDF2Image>(this, folder, baseName, format, grayscale, htmlIndex, dpi, height, width, quality,
                             frameDelay, monitor);
        return;
    }
    const std::wstring chosen = AppendTrailingDelimIfMissing(folder) + baseName + L"." + GetOutputExtension(names);
    const ArchiveInterruptionScope interruption(monitor);
    MemoryFailureAsError([&] {
        OutputStaging staging(*this, GetOutputNames(*this, names, chosen, htmlIndex));
        RunWriter<PDF2Image>(this, staging.GetFolder(), baseName, format, grayscale, htmlIndex, dpi, height, width,
                             quality, frameDelay, monitor);
        staging.Commit(monitor);
    });
}

void Document::ConvertToCSV(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckSpreadsheetConversion(*this, CORVANTA_HERE);
    RunSpreadsheet(*this, monitor, path, PDF2Spreadsheet::CT_CSV, OutputFormat::CSV);
}

void Document::ConvertToMSExcel2007(const std::wstring& path, ProgressMonitor* monitor)
{
    CheckSpreadsheetConversion(*this, CORVANTA_HERE);
    RunSpreadsheet(*this, monitor, path, PDF2Spreadsheet::CT_MSExcel2007, OutputFormat::MSExcel2007);
}

void Document::ConvertToOOoCalc(const std::wstring& path, ProgressMonitor* monitor)
{
    if (!IsAnythingSelected())
        throw Error(ERR_NO_SELECTION, CORVANTA_HERE);
    RunSpreadsheet(*this, monitor, path, PDF2Spreadsheet::CT_OOoCalc, OutputFormat::OOoCalc);
}

void Document::ConvertToMSExcel21(const std::wstring& path, ProgressMonitor* monitor, MSExcel21Format format)
{
    CheckSpreadsheetConversion(*this, CORVANTA_HERE);
    if (format == MSExcel21_Auto || (format == MSExcel21_OneRange && CustSpreadsheetMode)) {
        RunSpreadsheet(*this, monitor, path, PDF2Spreadsheet::CT_MSExcel21, OutputFormat::MSExcel21);
        return;
    }
    if (format != MSExcel21_OneRange)
        return;

    // A one-range structure over the selection for this conversion only:
    // the mode goes off again and the selection comes back however it ends
    // (turned with its page when rotation detection turned one).
    // The file is staged once the structure stands.
    std::unique_ptr<OutputStaging> staging;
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
        staging.reset(new OutputStaging(*this, GetOutputNames(*this, OutputFormat::MSExcel21, path)));
        writer.Conversion_Excel_Auto21(monitor, staging->Staged(path), text, table, PDF2Spreadsheet::CT_MSExcel21,
                                       PageRange{0, 0}, false, params);
    } catch (...) {
        DisableCustSpreadsheetMode();
        SavedSelections = saved;
        MemoryFailureAsError([] { throw; });
    }
    DisableCustSpreadsheetMode();
    SavedSelections = saved;
    MemoryFailureAsError([&] { staging->Commit(monitor); });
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
    Staged(*this, OutputFormat::XMLSpreadsheet, path, monitor, [&](const std::wstring& staged) {
        PDF2Spreadsheet writer(this);
        writer.Conversion_FixedPosSize_2_Excel_2003(staged, monitor);
    });
}

void Document::ConvertToSearchablePDF(const std::wstring& path, ProgressMonitor* monitor)
{
    if (!OCR::IsEngineAvailable())
        throw Error(ERR_FEATURE_NOT_AVAILABLE, CORVANTA_HERE);
    CheckDocumentConversion(*this, CORVANTA_HERE);
    auto* pdf = dynamic_cast<PDF::Document*>(this);
    if (Type != DT_PDF || !pdf)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE, static_cast<std::int64_t>(Type));
    const std::vector<bool> pages = SearchableLayerPages(*this);
    Staged(*this, OutputFormat::SearchablePDF, path, monitor,
           [&](const std::wstring& staged) { PDF2SearchablePDF(pdf, staged, pages, monitor); });
}

} // namespace VUD
} // namespace Corvanta
