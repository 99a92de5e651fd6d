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
#include "converter/output/PDF2Text.h"
#include "converter/output/PDF2XML.h"

#include <functional>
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
    std::basic_string<unsigned char> data;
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
                               unsigned int width, unsigned int height, Options::ImageQuality quality,
                               unsigned int tiffSetting)
{
    CheckDocumentConversion(*this, CORVANTA_HERE);
    RunWriter<PDF2Image>(this, folder, baseName, format, grayscale, htmlIndex, dpi, width, height, quality, tiffSetting,
                         monitor);
}

void Document::ConvertToSearchablePDF(const std::wstring& path, ProgressMonitor* monitor)
{
    if (!OCR::IsEngineAvailable())
        throw Error(ERR_FEATURE_NOT_AVAILABLE, CORVANTA_HERE);
    CheckDocumentConversion(*this, CORVANTA_HERE);
    auto* pdf = dynamic_cast<PDF::Document*>(this);
    if (Type != DT_PDF || !pdf)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE, static_cast<std::int64_t>(Type));
    RunWriter<PDF2SearchablePDF>(pdf, path, std::vector<bool>(), monitor);
}

} // namespace VUD
} // namespace Corvanta
