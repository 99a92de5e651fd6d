#include "pdfcreator/Options.h"

#include "pdfcreator/Error.h"

#include <cstdint>

namespace Corvanta {
namespace PCR {

namespace {

// An enumeration value is tested as an unsigned number, so a negative one is
// refused like one above the range; the refusal carries that number.
template <typename Enum> void CheckEnum(Enum value, std::uint32_t max, const char* function, unsigned line)
{
    const std::uint32_t number = static_cast<std::uint32_t>(value);
    if (number > max)
        throw Error(ERR_WRONG_PARAM, function, line, number);
}

void CheckInt(int value, int min, int max, std::int64_t extra, const char* function, unsigned line)
{
    if (value < min || value > max)
        throw Error(ERR_WRONG_PARAM, function, line, extra);
}

void CheckPassword(const std::string& value, const char* function, unsigned line)
{
    if (value.size() > Options::Security::PASSWORD_MAX_LENGTH)
        throw Error(ERR_WRONG_PARAM, function, line, std::int64_t(value.size()));
    for (char c : value) {
        const unsigned byte = static_cast<unsigned char>(c);
        if (byte < 32 || (byte >= 127 && byte <= 159))
            throw Error(ERR_WRONG_PARAM, function, line, byte);
    }
}

struct PaperDimensions {
    Options::Page::PaperSize size;
    double width;
    double height;
};

// Whole millimetres, portrait; Letter is 216 x 279, not 215.9 x 279.4.
const PaperDimensions kPaperTable[] = {
    {Options::Page::PAPER_TABLOID, 279, 432}, {Options::Page::PAPER_LEDGER, 432, 279},
    {Options::Page::PAPER_LEGAL, 216, 356},   {Options::Page::PAPER_LETTER, 216, 279},
    {Options::Page::PAPER_ARCH_E, 914, 1219}, {Options::Page::PAPER_ARCH_D, 610, 914},
    {Options::Page::PAPER_ARCH_C, 457, 610},  {Options::Page::PAPER_ARCH_B, 305, 457},
    {Options::Page::PAPER_ARCH_A, 229, 305},  {Options::Page::PAPER_A0, 841, 1189},
    {Options::Page::PAPER_A1, 594, 841},      {Options::Page::PAPER_A2, 420, 594},
    {Options::Page::PAPER_A3, 297, 420},      {Options::Page::PAPER_A4, 210, 297},
    {Options::Page::PAPER_A5, 148, 210},      {Options::Page::PAPER_A6, 105, 148},
    {Options::Page::PAPER_A7, 74, 105},       {Options::Page::PAPER_A8, 52, 74},
    {Options::Page::PAPER_A9, 37, 52},        {Options::Page::PAPER_A10, 26, 37},
    {Options::Page::PAPER_B0, 1000, 1414},    {Options::Page::PAPER_B1, 707, 1000},
    {Options::Page::PAPER_B2, 500, 707},      {Options::Page::PAPER_B3, 353, 500},
    {Options::Page::PAPER_B4, 250, 353},      {Options::Page::PAPER_B5, 176, 250},
    {Options::Page::PAPER_B6, 125, 176},      {Options::Page::PAPER_B7, 88, 125},
    {Options::Page::PAPER_B8, 62, 88},        {Options::Page::PAPER_B9, 44, 62},
    {Options::Page::PAPER_B10, 31, 44},       {Options::Page::PAPER_C0, 917, 1297},
    {Options::Page::PAPER_C1, 648, 917},      {Options::Page::PAPER_C2, 458, 648},
    {Options::Page::PAPER_C3, 324, 458},      {Options::Page::PAPER_C4, 229, 324},
    {Options::Page::PAPER_C5, 162, 229},      {Options::Page::PAPER_C6, 114, 162},
    {Options::Page::PAPER_C7, 81, 114},       {Options::Page::PAPER_C8, 57, 81},
    {Options::Page::PAPER_C9, 40, 57},        {Options::Page::PAPER_C10, 28, 40},
};

} // namespace

// Document

Options::Document::Document() = default;

void Options::Document::Reset()
{
    *this = Document();
}

bool Options::Document::operator==(const Document& other) const
{
    return m_Title == other.m_Title && m_Subject == other.m_Subject && m_Author == other.m_Author &&
           m_Keywords == other.m_Keywords;
}

// Security

Options::Security::Security()
    : m_SecurePDF(false), m_AllowPrint(true), m_AllowCopyContent(true), m_AllowModifyDocument(true),
      m_AllowAddComments(true), m_AllowFillForms(true), m_AllowCopyContentForAccessibility(true),
      m_LowResPrintOnly(false), m_AllowAssembleDocument(true)
{
}

void Options::Security::Reset()
{
    *this = Security();
}

void Options::Security::SetPasswordOpen(const std::string& value)
{
    CheckPassword(value, CORVANTA_HERE);
    m_PasswordOpen = value;
}

void Options::Security::SetPasswordChange(const std::string& value)
{
    CheckPassword(value, CORVANTA_HERE);
    m_PasswordChange = value;
}

bool Options::Security::operator==(const Security& other) const
{
    return m_SecurePDF == other.m_SecurePDF && m_PasswordOpen == other.m_PasswordOpen &&
           m_PasswordChange == other.m_PasswordChange && m_AllowPrint == other.m_AllowPrint &&
           m_AllowCopyContent == other.m_AllowCopyContent && m_AllowModifyDocument == other.m_AllowModifyDocument &&
           m_AllowAddComments == other.m_AllowAddComments && m_AllowFillForms == other.m_AllowFillForms &&
           m_AllowCopyContentForAccessibility == other.m_AllowCopyContentForAccessibility &&
           m_LowResPrintOnly == other.m_LowResPrintOnly && m_AllowAssembleDocument == other.m_AllowAssembleDocument;
}

// Page

Options::Page::Page()
    : m_ResizePages(false), m_PaperSize(PAPER_LETTER), m_PaperWidth(1.0), m_PaperHeight(1.0),
      m_OrientationPortrait(true), m_Scale(100)
{
}

void Options::Page::Reset()
{
    *this = Page();
    // Letter's own dimensions; a table size set later brings back 1 x 1.
    m_PaperWidth = 216.0;
    m_PaperHeight = 279.0;
}

bool Options::Page::GetPaperDimensions(PaperSize size, double& width, double& height)
{
    for (const PaperDimensions& paper : kPaperTable) {
        if (paper.size == size) {
            width = paper.width;
            height = paper.height;
            return true;
        }
    }
    return false;
}

void Options::Page::SetPaperSize(PaperSize size, double width, double height)
{
    if (size == PAPER_CUSTOM) {
        // Written so that a value that is no number lies in no range.
        if (!(width >= PAPER_DIM_MIN && width <= PAPER_DIM_MAX))
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0);
        if (!(height >= PAPER_DIM_MIN && height <= PAPER_DIM_MAX))
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, 0);
        m_PaperSize = PAPER_CUSTOM;
        m_PaperWidth = width;
        m_PaperHeight = height;
        return;
    }
    double tableWidth = 0, tableHeight = 0;
    if (!GetPaperDimensions(size, tableWidth, tableHeight))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::uint32_t>(size));
    m_PaperSize = size;
    m_PaperWidth = 1.0;
    m_PaperHeight = 1.0;
}

Options::Page::PaperSize Options::Page::GetPaperSize(double& width, double& height) const
{
    if (m_PaperSize == PAPER_CUSTOM || !GetPaperDimensions(m_PaperSize, width, height)) {
        width = m_PaperWidth;
        height = m_PaperHeight;
    }
    return m_PaperSize;
}

void Options::Page::SetScale(int value)
{
    CheckInt(value, SCALE_MIN, SCALE_MAX, 0, CORVANTA_HERE);
    m_Scale = value;
}

bool Options::Page::operator==(const Page& other) const
{
    return m_ResizePages == other.m_ResizePages && m_PaperSize == other.m_PaperSize &&
           m_PaperWidth == other.m_PaperWidth && m_PaperHeight == other.m_PaperHeight &&
           m_OrientationPortrait == other.m_OrientationPortrait && m_Scale == other.m_Scale;
}

// Compression

Options::Compression::CGImages::CGImages()
    : m_Downsample(DOWNSAMPLE_BICUBIC), m_Resolution(150), m_Compression(CG_COMPRESSION_AUTOMATIC),
      m_Quality(JPEG_QUALITY_MEDIUM)
{
}

void Options::Compression::CGImages::Reset()
{
    *this = CGImages();
}

void Options::Compression::CGImages::SetDownsample(ImageDownsample value)
{
    CheckEnum(value, DOWNSAMPLE_BICUBIC, CORVANTA_HERE);
    m_Downsample = value;
}

void Options::Compression::CGImages::SetResolution(int value)
{
    CheckInt(value, PDF_IMG_RES_MIN, PDF_IMG_RES_MAX, value, CORVANTA_HERE);
    m_Resolution = value;
}

void Options::Compression::CGImages::SetCompression(CGImageCompression value)
{
    CheckEnum(value, CG_COMPRESSION_LZW, CORVANTA_HERE);
    m_Compression = value;
}

void Options::Compression::CGImages::SetQuality(ImageJPEGQuality value)
{
    CheckEnum(value, JPEG_QUALITY_MAXIMUM, CORVANTA_HERE);
    m_Quality = value;
}

bool Options::Compression::CGImages::operator==(const CGImages& other) const
{
    return m_Downsample == other.m_Downsample && m_Resolution == other.m_Resolution &&
           m_Compression == other.m_Compression && m_Quality == other.m_Quality;
}

Options::Compression::MonochromeImages::MonochromeImages()
    : m_Downsample(DOWNSAMPLE_BICUBIC), m_Resolution(300), m_Compression(MONO_COMPRESSION_LZW)
{
}

void Options::Compression::MonochromeImages::Reset()
{
    *this = MonochromeImages();
}

void Options::Compression::MonochromeImages::SetDownsample(ImageDownsample value)
{
    CheckEnum(value, DOWNSAMPLE_BICUBIC, CORVANTA_HERE);
    m_Downsample = value;
}

void Options::Compression::MonochromeImages::SetResolution(int value)
{
    CheckInt(value, PDF_IMG_RES_MIN, PDF_IMG_RES_MAX, value, CORVANTA_HERE);
    m_Resolution = value;
}

void Options::Compression::MonochromeImages::SetCompression(Compression value)
{
    CheckEnum(value, MONO_COMPRESSION_LZW, CORVANTA_HERE);
    m_Compression = value;
}

bool Options::Compression::MonochromeImages::operator==(const MonochromeImages& other) const
{
    return m_Downsample == other.m_Downsample && m_Resolution == other.m_Resolution &&
           m_Compression == other.m_Compression;
}

Options::Compression::Compression() : m_CompressText(true) {}

void Options::Compression::Reset()
{
    *this = Compression();
}

bool Options::Compression::operator==(const Compression& other) const
{
    return m_ColorImages == other.m_ColorImages && m_GreyscaleImages == other.m_GreyscaleImages &&
           m_MonochromeImages == other.m_MonochromeImages && m_CompressText == other.m_CompressText;
}

// Fonts

Options::Fonts::Fonts() : m_EmbedAllFonts(true), m_SubsetFonts(true), m_Percentage(100) {}

void Options::Fonts::Reset()
{
    *this = Fonts();
}

void Options::Fonts::SetPercentage(int value)
{
    CheckInt(value, 1, 100, value, CORVANTA_HERE);
    m_Percentage = value;
}

bool Options::Fonts::operator==(const Fonts& other) const
{
    return m_EmbedAllFonts == other.m_EmbedAllFonts && m_SubsetFonts == other.m_SubsetFonts &&
           m_Percentage == other.m_Percentage && m_UseAlwaysList == other.m_UseAlwaysList &&
           m_UseNeverList == other.m_UseNeverList;
}

// Color

Options::Color::Color() : m_ConvertCMYK2RGB(false), m_ColorModel(COLOR_MODEL_RGB) {}

void Options::Color::Reset()
{
    *this = Color();
}

void Options::Color::SetColorModel(ColorModel value)
{
    CheckEnum(value, COLOR_MODEL_GRAY, CORVANTA_HERE);
    m_ColorModel = value;
}

bool Options::Color::operator==(const Color& other) const
{
    return m_ConvertCMYK2RGB == other.m_ConvertCMYK2RGB && m_ColorModel == other.m_ColorModel;
}

// View

Options::View::View()
    : m_PageNumber(1), m_ZoomMode(ZOOM_CUSTOM), m_ZoomPercentage(100), m_HideToolbar(false), m_HideMenubar(false),
      m_HideUI(false), m_ResizeWindowToPageSize(false), m_CenterWindow(false), m_ShowTitle(true),
      m_PageMode(PAGE_MODE_NORMAL), m_PageModeAfterFullScreen(AFTER_FULL_SCREEN_NORMAL),
      m_PageLayout(PAGE_LAYOUT_SINGLE_PAGE)
{
}

void Options::View::Reset()
{
    *this = View();
}

void Options::View::SetPageNumber(int value)
{
    CheckInt(value, 1, 1000000000, value, CORVANTA_HERE);
    m_PageNumber = value;
}

void Options::View::SetZoomMode(ZoomMode value)
{
    CheckEnum(value, ZOOM_FIT_WIDTH, CORVANTA_HERE);
    m_ZoomMode = value;
}

void Options::View::SetZoomPercentage(int value)
{
    CheckInt(value, 10, 800, value, CORVANTA_HERE);
    m_ZoomPercentage = value;
}

void Options::View::SetPageMode(PageMode value)
{
    CheckEnum(value, PAGE_MODE_FULL_SCREEN, CORVANTA_HERE);
    m_PageMode = value;
}

void Options::View::SetPageModeAfterFullScreen(PageModeAfterFullScreen value)
{
    CheckEnum(value, AFTER_FULL_SCREEN_THUMBNAILS, CORVANTA_HERE);
    m_PageModeAfterFullScreen = value;
}

void Options::View::SetPageLayout(PageLayout value)
{
    CheckEnum(value, PAGE_LAYOUT_TWO_COLUMN_RIGHT, CORVANTA_HERE);
    m_PageLayout = value;
}

bool Options::View::operator==(const View& other) const
{
    return m_PageNumber == other.m_PageNumber && m_ZoomMode == other.m_ZoomMode &&
           m_ZoomPercentage == other.m_ZoomPercentage && m_HideToolbar == other.m_HideToolbar &&
           m_HideMenubar == other.m_HideMenubar && m_HideUI == other.m_HideUI &&
           m_ResizeWindowToPageSize == other.m_ResizeWindowToPageSize && m_CenterWindow == other.m_CenterWindow &&
           m_ShowTitle == other.m_ShowTitle && m_PageMode == other.m_PageMode &&
           m_PageModeAfterFullScreen == other.m_PageModeAfterFullScreen && m_PageLayout == other.m_PageLayout;
}

// Misc

Options::Misc::Misc()
    : m_RetainHyperlinks(false), m_RetainBookmarks(false), m_RetainComments(false), m_ConvertHeadingsToBookmarks(false),
      m_ExcelPrintEntireWorkbook(false)
{
}

void Options::Misc::Reset()
{
    *this = Misc();
}

bool Options::Misc::operator==(const Misc& other) const
{
    return m_RetainHyperlinks == other.m_RetainHyperlinks && m_RetainBookmarks == other.m_RetainBookmarks &&
           m_RetainComments == other.m_RetainComments &&
           m_ConvertHeadingsToBookmarks == other.m_ConvertHeadingsToBookmarks &&
           m_ExcelPrintEntireWorkbook == other.m_ExcelPrintEntireWorkbook &&
           m_MergeBeforeList == other.m_MergeBeforeList && m_MergeAfterList == other.m_MergeAfterList;
}

// The record

Options::Options() = default;

Options::~Options() = default;

void Options::Reset()
{
    m_Document.Reset();
    m_Security.Reset();
    m_Page.Reset();
    m_Compression.Reset();
    m_Fonts.Reset();
    m_Color.Reset();
    m_View.Reset();
    m_Misc.Reset();
}

bool Options::operator==(const Options& other) const
{
    return m_Document == other.m_Document && m_Security == other.m_Security && m_Page == other.m_Page &&
           m_Compression == other.m_Compression && m_Fonts == other.m_Fonts && m_Color == other.m_Color &&
           m_View == other.m_View && m_Misc == other.m_Misc;
}

} // namespace PCR
} // namespace Corvanta
