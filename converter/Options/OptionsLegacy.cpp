// The read-only settings files of version 7.0: the client form (root
// "Template", settings in "Options") and the server form (root "Quorlan",
// settings in "Parameters"), with their old keys and units.

#include "converter/Options.h"
#include "converter/XML/Node.h"

#include <algorithm>
#include <cstdint>

namespace Corvanta {
namespace VUD {

namespace {

// Old files may hold values outside today's ranges (an "iResolution" of 0, a
// negative header size). They are brought to the nearest bound, so that a
// record loaded from such a file can always be saved and loaded again.
template <typename T> T Clamp(T value, T min, T max)
{
    return std::min(std::max(value, min), max);
}

// Reads the boolean `key` into `setting` when it is present and readable.
void ReadFlag(const XML::Node& node, const wchar_t* key, bool& setting)
{
    bool value = false;
    if (node.GetVar(key, value))
        setting = value;
}

} // namespace

void Options::Reset_7_0()
{
    Reset();
    m_KeepOrigFontNames = false;
    m_DefaultConversionFactorDX = 125;
    m_ForceSpaces = true;
    m_ForceSpacesForNumbers = false;
    m_ForceSpacesForOCR = true;
    m_ShowInvalidUnicodeChars = false;
    m_EliminateRepeatedChars = true;
    m_EliminateRepeatedForExcelOnly = true;
    m_ColParMinWidth = 97.2;
    m_OCRMode = OCRModeAuto;
    m_ExcelSpacing = true;
    m_ExcelFonts = true;
    m_ExcelSingleWorksheet = true;
    m_LeftMargin = 0;
    m_RightMargin = 0;
    m_TopMargin = 0;
    m_BottomMargin = 0;
    m_PageMargins = PageMarginsDefault;
    m_TrailMinusesExcel = false;
    m_KeepSeparateUSD = false;
    m_SmartVectGr = true;
    m_ImagesToBkgrnd = true;
    m_DownsampleImages = true;
    m_BackgroundImageSPI = 92;
    m_OCRZoning = false;
    m_LinesToRTF = false;
    m_AnchorVGrToPar = false;
    m_AnchorGraphicsToPar = false;
    m_EuropNumbers = false;
    m_DataAsTxt = true;
    m_KeepHyphens = false;
    m_ExcelTableUnfold = false;
    m_AddHeader = false;
    m_AddFooter = false;
    m_HeaderSize = 36;
    m_FooterSize = 36;
    m_MaxHeadFootFontSize = 20;
    m_ConvertImagePages = false;
    m_CalcVertLinesForOCR = true;
}

bool Options::Load_7_0_CL(const XML::Node& root)
{
    if (!root.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const XML::Node settings = root.GetNode(L"Options");
    if (!settings.IsValid())
        return false;
    Reset_7_0();
    return Load_7_0(settings, LegacyForm::Client, CORVANTA_HERE);
}

bool Options::Load_7_0_Server(const XML::Node& root)
{
    if (!root.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const XML::Node settings = root.GetNode(L"Parameters");
    if (!settings.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Reset_7_0();
    return Load_7_0(settings, LegacyForm::Server, CORVANTA_HERE);
}

// Reads the keys in the order of the 7.0 key table; `function` and `line` name
// the public loader in the errors.
bool Options::Load_7_0(const XML::Node& node, LegacyForm form, const char* function, unsigned line)
{
    const bool client = form == LegacyForm::Client;
    int number = 0;
    double real = 0;

    if (node.GetVar(L"UseOCR", number)) {
        if (number < 1 || number > 3)
            throw Error(ERR_WRONG_FORMAT, function, line, number);
        m_OCRMode = OCRMode(number);
    }
    if (node.GetVar(L"Margins", real)) {
        if (!(real >= 0 && real <= 1))
            throw Error(ERR_WRONG_FORMAT, function, line);
        m_LeftMargin = m_RightMargin = m_TopMargin = m_BottomMargin = real * 72;
    }
    ReadFlag(node, L"VectorGraphicsToRTF", m_LinesToRTF);
    ReadFlag(node, L"bTrailMinusesExcel", m_TrailMinusesExcel);
    if (client)
        ReadFlag(node, L"SmartVectGr", m_SmartVectGr);
    ReadFlag(node, L"bImagesToBkgrnd", m_ImagesToBkgrnd);
    ReadFlag(node, L"bEuropNumbers", m_EuropNumbers);
    ReadFlag(node, L"bForceSpaces", m_ForceSpaces);
    ReadFlag(node, L"bForceSpacesForNumbers", m_ForceSpacesForNumbers);
    ReadFlag(node, L"bEliminateRepeatedChars", m_EliminateRepeatedChars);
    if (client)
        ReadFlag(node, L"bEliminateRepeatedForExcelOnly", m_EliminateRepeatedForExcelOnly);
    ReadFlag(node, L"bKeepSeparateUSD", m_KeepSeparateUSD);
    if (node.GetVar(L"DEFAULT_CONVERSION_FACTOR_DX", number)) {
        const double factor = number;
        if (client && (factor < m_DefaultConversionFactorDX_Min || factor > m_DefaultConversionFactorDX_Max))
            throw Error(ERR_WRONG_FORMAT, function, line);
        m_DefaultConversionFactorDX = Clamp(factor, m_DefaultConversionFactorDX_Min, m_DefaultConversionFactorDX_Max);
    }
    if (node.GetVar(L"Column_Paragraph_Min_Width", number))
        m_ColParMinWidth = Clamp(number / 20.0, m_ColParMinWidth_Min, m_ColParMinWidth_Max);
    ReadFlag(node, L"Excel_Fonts", m_ExcelFonts);
    ReadFlag(node, L"Excel_Spacing", m_ExcelSpacing);
    ReadFlag(node, L"Excel_Single_Worksheet", m_ExcelSingleWorksheet);
    if (!client)
        return true;

    ReadFlag(node, L"bOCR_Zoning", m_OCRZoning);
    ReadFlag(node, L"bAnchorGraphicsToPar", m_AnchorGraphicsToPar);
    ReadFlag(node, L"bConvertImagePages", m_ConvertImagePages);
    ReadFlag(node, L"bDataAsTxt", m_DataAsTxt);
    bool defaultMargins = false;
    if (node.GetVar(L"bDefaultMargins", defaultMargins))
        m_PageMargins = defaultMargins ? PageMarginsDefault : PageMarginsCustom;
    ReadFlag(node, L"bDownsampleImages", m_DownsampleImages);
    if (node.GetVar(L"iResolution", number)) {
        // The old resolution was counted in steps of 92 pixels per inch.
        const std::int64_t spi = std::int64_t(number) * 92;
        m_BackgroundImageSPI = uint32(Clamp<std::int64_t>(spi, m_BackgroundImageSPI_Min, m_BackgroundImageSPI_Max));
    }
    ReadFlag(node, L"bHeader", m_AddHeader);
    ReadFlag(node, L"bFooter", m_AddFooter);
    if (node.GetVar(L"iHeader", number))
        m_HeaderSize = Clamp(double(number), m_HeaderSize_Min, m_HeaderSize_Max);
    if (node.GetVar(L"iFooter", number))
        m_FooterSize = Clamp(double(number), m_FooterSize_Min, m_FooterSize_Max);
    if (node.GetVar(L"iMaxHeadFootFontSz", number))
        m_MaxHeadFootFontSize = Clamp(double(number), m_MaxHeadFootFontSize_Min, m_MaxHeadFootFontSize_Max);
    ReadFlag(node, L"bKeepHyphens", m_KeepHyphens);
    ReadFlag(node, L"bKeepPDFfonts", m_KeepOrigFontNames);
    ReadFlag(node, L"bShowInvalidUnicodeChars", m_ShowInvalidUnicodeChars);
    return true;
}

} // namespace VUD
} // namespace Corvanta
