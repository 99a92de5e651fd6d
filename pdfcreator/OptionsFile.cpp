// The settings record as an XML file: the groups' elements, the protected
// passwords, and whole-file reading and writing.

#include "pdfcreator/Options.h"

#include "pdfcreator/Error.h"
#include "pdfcreator/Util/Path.h"
#include "pdfcreator/Util/ProtectedText.h"
#include "pdfcreator/XML/XMLDocument.h"
#include "platform/UserFiles/NewFile.h"

#include <Poco/Exception.h>

namespace Corvanta {
namespace PCR {

namespace {

// A node to read from or write into; a null or empty one is ERR_WRONG_PARAM.
const XMLNode::Ptr& Require(const XMLNode::Ptr& node, const char* function, unsigned line)
{
    if (!node || !node->IsValid())
        throw Error(ERR_WRONG_PARAM, function, line);
    return node;
}

// Value readers: a missing element, or text that is no value of the type,
// leaves the field alone; a value out of range fails as its setter does.
template <typename Group> void ReadBool(const XMLNode& node, const char* name, Group& group, void (Group::*set)(bool))
{
    bool value = false;
    if (node.GetVar(name, value))
        (group.*set)(value);
}

template <typename Group, typename Number>
void ReadNumber(const XMLNode& node, const char* name, Group& group, void (Group::*set)(Number))
{
    int value = 0;
    if (node.GetVar(name, value))
        (group.*set)(static_cast<Number>(value));
}

template <typename Group>
void ReadText(const XMLNode& node, const char* name, Group& group, void (Group::*set)(const std::wstring&))
{
    std::wstring value;
    if (node.GetVar(name, value))
        (group.*set)(value);
}

// A password element holds protected text when marked so, else plain bytes.
template <typename Group>
void ReadPassword(const XMLNode& node, const char* name, Group& group, void (Group::*set)(const std::string&))
{
    std::string text;
    if (!node.GetVar(name, text))
        return;
    const XMLNode::Ptr element = node.GetNode(name);
    if (!text.empty() && element->GetAttributeValue(Options::ATR_PROTECTED) == L"1")
        text = UnprotectText(text);
    (group.*set)(text);
}

// An empty password is an empty element; any other is written protected.
void WritePassword(XMLNode& node, const char* name, const std::string& password)
{
    if (password.empty()) {
        node.AddVar(name, std::string());
        return;
    }
    node.AddVar(name, ProtectText(password));
    node.GetNode(name)->AddAttribute(Options::ATR_PROTECTED, L"1");
}

} // namespace

// Document

void Options::Document::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    ReadText(*node, VAR_TITLE, *this, &Document::SetTitle);
    ReadText(*node, VAR_SUBJECT, *this, &Document::SetSubject);
    ReadText(*node, VAR_AUTHOR, *this, &Document::SetAuthor);
    ReadText(*node, VAR_KEYWORDS, *this, &Document::SetKeywords);
}

void Options::Document::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_TITLE, m_Title);
    node->AddVar(VAR_SUBJECT, m_Subject);
    node->AddVar(VAR_AUTHOR, m_Author);
    node->AddVar(VAR_KEYWORDS, m_Keywords);
}

// Security

void Options::Security::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    ReadBool(*node, VAR_SECURE_PDF, *this, &Security::SetSecurePDF);
    ReadPassword(*node, VAR_PASSWORD_OPEN, *this, &Security::SetPasswordOpen);
    ReadPassword(*node, VAR_PASSWORD_CHANGE, *this, &Security::SetPasswordChange);
    ReadBool(*node, VAR_ALLOW_PRINT, *this, &Security::SetAllowPrint);
    ReadBool(*node, VAR_ALLOW_COPY_CONTENT, *this, &Security::SetAllowCopyContent);
    ReadBool(*node, VAR_ALLOW_MODIFY_DOCUMENT, *this, &Security::SetAllowModifyDocument);
    ReadBool(*node, VAR_ALLOW_ADD_COMMENTS, *this, &Security::SetAllowAddComments);
    ReadBool(*node, VAR_ALLOW_FILL_FORMS, *this, &Security::SetAllowFillForms);
    ReadBool(*node, VAR_ALLOW_COPY_CONTENT_ACCESS, *this, &Security::SetAllowCopyContentForAccessibility);
    ReadBool(*node, VAR_LOW_RES_PRINT_ONLY, *this, &Security::SetLowResPrintOnly);
    ReadBool(*node, VAR_ALLOW_ASSEMBLE_DOCUMENT, *this, &Security::SetAllowAssembleDocument);
    // Without a password nothing is encrypted, whatever the file said.
    if (m_PasswordOpen.empty() && m_PasswordChange.empty())
        m_SecurePDF = false;
}

void Options::Security::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_SECURE_PDF, m_SecurePDF && (!m_PasswordOpen.empty() || !m_PasswordChange.empty()));
    WritePassword(*node, VAR_PASSWORD_OPEN, m_PasswordOpen);
    WritePassword(*node, VAR_PASSWORD_CHANGE, m_PasswordChange);
    node->AddVar(VAR_ALLOW_PRINT, m_AllowPrint);
    node->AddVar(VAR_ALLOW_COPY_CONTENT, m_AllowCopyContent);
    node->AddVar(VAR_ALLOW_MODIFY_DOCUMENT, m_AllowModifyDocument);
    node->AddVar(VAR_ALLOW_ADD_COMMENTS, m_AllowAddComments);
    node->AddVar(VAR_ALLOW_FILL_FORMS, m_AllowFillForms);
    node->AddVar(VAR_ALLOW_COPY_CONTENT_ACCESS, m_AllowCopyContentForAccessibility);
    node->AddVar(VAR_LOW_RES_PRINT_ONLY, m_LowResPrintOnly);
    node->AddVar(VAR_ALLOW_ASSEMBLE_DOCUMENT, m_AllowAssembleDocument);
}

// Page

void Options::Page::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    ReadBool(*node, VAR_RESIZE_PAGES, *this, &Page::SetResizePages);
    // The size and its custom dimensions are set together: a missing size
    // counts as custom, a missing dimension as 1 mm.
    int size = PAPER_CUSTOM;
    double width = 1.0, height = 1.0;
    if (!node->GetVar(VAR_PAPER_SIZE, size))
        size = PAPER_CUSTOM;
    if (!node->GetVar(VAR_PAPER_WIDTH, width))
        width = 1.0;
    if (!node->GetVar(VAR_PAPER_HEIGHT, height))
        height = 1.0;
    SetPaperSize(static_cast<PaperSize>(size), width, height);
    ReadBool(*node, VAR_ORIENTATION_PORTRAIT, *this, &Page::SetOrientationPortrait);
    ReadNumber(*node, VAR_SCALE, *this, &Page::SetScale);
}

void Options::Page::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_RESIZE_PAGES, m_ResizePages);
    node->AddVar(VAR_PAPER_SIZE, static_cast<int>(m_PaperSize));
    node->AddVar(VAR_PAPER_WIDTH, m_PaperWidth);
    node->AddVar(VAR_PAPER_HEIGHT, m_PaperHeight);
    node->AddVar(VAR_ORIENTATION_PORTRAIT, m_OrientationPortrait);
    node->AddVar(VAR_SCALE, m_Scale);
}

// Compression

void Options::Compression::CGImages::LoadGroup(XMLNode::Ptr parent, const char* key)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(key);
    if (!node)
        return;
    ReadNumber(*node, VAR_DOWNSAMPLE, *this, &CGImages::SetDownsample);
    ReadNumber(*node, VAR_RESOLUTION, *this, &CGImages::SetResolution);
    ReadNumber(*node, VAR_COMPRESSION, *this, &CGImages::SetCompression);
    ReadNumber(*node, VAR_QUALITY, *this, &CGImages::SetQuality);
}

void Options::Compression::CGImages::SaveGroup(XMLNode::Ptr parent, const char* key) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(key);
    node->AddVar(VAR_DOWNSAMPLE, static_cast<int>(m_Downsample));
    node->AddVar(VAR_RESOLUTION, m_Resolution);
    node->AddVar(VAR_COMPRESSION, static_cast<int>(m_Compression));
    node->AddVar(VAR_QUALITY, static_cast<int>(m_Quality));
}

void Options::Compression::MonochromeImages::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    ReadNumber(*node, VAR_DOWNSAMPLE, *this, &MonochromeImages::SetDownsample);
    ReadNumber(*node, VAR_RESOLUTION, *this, &MonochromeImages::SetResolution);
    ReadNumber(*node, VAR_COMPRESSION, *this, &MonochromeImages::SetCompression);
}

void Options::Compression::MonochromeImages::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_DOWNSAMPLE, static_cast<int>(m_Downsample));
    node->AddVar(VAR_RESOLUTION, m_Resolution);
    node->AddVar(VAR_COMPRESSION, static_cast<int>(m_Compression));
}

void Options::Compression::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    m_ColorImages.Load(node);
    m_GreyscaleImages.Load(node);
    m_MonochromeImages.Load(node);
    ReadBool(*node, VAR_COMPRESS_TEXT, *this, &Compression::SetCompressText);
}

void Options::Compression::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_COMPRESS_TEXT, m_CompressText);
    m_ColorImages.Save(node);
    m_GreyscaleImages.Save(node);
    m_MonochromeImages.Save(node);
}

// Fonts

void Options::Fonts::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    ReadBool(*node, VAR_EMBED_ALL_FONTS, *this, &Fonts::SetEmbedAllFonts);
    ReadBool(*node, VAR_SUBSET_FONTS, *this, &Fonts::SetSubsetFonts);
    ReadNumber(*node, VAR_PERCENTAGE, *this, &Fonts::SetPercentage);
    ReadText(*node, VAR_USE_ALWAYS, *this, &Fonts::SetUseAlwaysList);
    ReadText(*node, VAR_USE_NEVER, *this, &Fonts::SetUseNeverList);
}

void Options::Fonts::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_EMBED_ALL_FONTS, m_EmbedAllFonts);
    node->AddVar(VAR_SUBSET_FONTS, m_SubsetFonts);
    node->AddVar(VAR_PERCENTAGE, m_Percentage);
    node->AddVar(VAR_USE_ALWAYS, m_UseAlwaysList);
    node->AddVar(VAR_USE_NEVER, m_UseNeverList);
}

// Color

void Options::Color::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    ReadBool(*node, VAR_CMYK2RGB, *this, &Color::SetConvertCMYK2RGB);
    ReadNumber(*node, VAR_COLOR_MODEL, *this, &Color::SetColorModel);
}

void Options::Color::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_CMYK2RGB, m_ConvertCMYK2RGB);
    node->AddVar(VAR_COLOR_MODEL, static_cast<int>(m_ColorModel));
}

// View

void Options::View::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    ReadNumber(*node, VAR_PAGE_NUMBER, *this, &View::SetPageNumber);
    ReadNumber(*node, VAR_ZOOM_MODE, *this, &View::SetZoomMode);
    ReadNumber(*node, VAR_ZOOM_PERCENTAGE, *this, &View::SetZoomPercentage);
    ReadBool(*node, VAR_HIDE_TOOLBAR, *this, &View::SetHideToolbar);
    ReadBool(*node, VAR_HIDE_MENUBAR, *this, &View::SetHideMenubar);
    ReadBool(*node, VAR_HIDE_UI, *this, &View::SetHideUI);
    ReadBool(*node, VAR_RESIZE_WINDOW_TO_PAGE_SIZE, *this, &View::SetResizeWindowToPageSize);
    ReadBool(*node, VAR_CENTER_WINDOW, *this, &View::SetCenterWindow);
    ReadBool(*node, VAR_SHOW_TITLE, *this, &View::SetShowTitle);
    ReadNumber(*node, VAR_PAGE_MODE, *this, &View::SetPageMode);
    ReadNumber(*node, VAR_PAGE_MODE_AFTER_FULL_SCREEN, *this, &View::SetPageModeAfterFullScreen);
    ReadNumber(*node, VAR_PAGE_LAYOUT, *this, &View::SetPageLayout);
}

void Options::View::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_PAGE_NUMBER, m_PageNumber);
    node->AddVar(VAR_ZOOM_MODE, static_cast<int>(m_ZoomMode));
    node->AddVar(VAR_ZOOM_PERCENTAGE, m_ZoomPercentage);
    node->AddVar(VAR_HIDE_TOOLBAR, m_HideToolbar);
    node->AddVar(VAR_HIDE_MENUBAR, m_HideMenubar);
    node->AddVar(VAR_HIDE_UI, m_HideUI);
    node->AddVar(VAR_RESIZE_WINDOW_TO_PAGE_SIZE, m_ResizeWindowToPageSize);
    node->AddVar(VAR_CENTER_WINDOW, m_CenterWindow);
    node->AddVar(VAR_SHOW_TITLE, m_ShowTitle);
    node->AddVar(VAR_PAGE_MODE, static_cast<int>(m_PageMode));
    node->AddVar(VAR_PAGE_MODE_AFTER_FULL_SCREEN, static_cast<int>(m_PageModeAfterFullScreen));
    node->AddVar(VAR_PAGE_LAYOUT, static_cast<int>(m_PageLayout));
}

// Misc

void Options::Misc::Load(XMLNode::Ptr parent)
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->GetNode(KEY);
    if (!node)
        return;
    ReadBool(*node, VAR_RETAIN_HYPERLINKS, *this, &Misc::SetRetainHyperlinks);
    ReadBool(*node, VAR_RETAIN_BOOKMARKS, *this, &Misc::SetRetainBookmarks);
    ReadBool(*node, VAR_RETAIN_COMMENTS, *this, &Misc::SetRetainComments);
    ReadBool(*node, VAR_CONVERT_HEADINGS, *this, &Misc::SetConvertHeadingsToBookmarks);
    ReadBool(*node, VAR_EXCEL_PRINT_ENTIRE_WORKBOOK, *this, &Misc::SetExcelPrintEntireWorkbook);
    ReadText(*node, VAR_MERGE_BEFORE, *this, &Misc::SetMergeBeforeList);
    ReadText(*node, VAR_MERGE_AFTER, *this, &Misc::SetMergeAfterList);
}

void Options::Misc::Save(XMLNode::Ptr parent) const
{
    const XMLNode::Ptr node = Require(parent, CORVANTA_HERE)->AddNode(KEY);
    node->AddVar(VAR_RETAIN_HYPERLINKS, m_RetainHyperlinks);
    node->AddVar(VAR_RETAIN_BOOKMARKS, m_RetainBookmarks);
    node->AddVar(VAR_RETAIN_COMMENTS, m_RetainComments);
    node->AddVar(VAR_CONVERT_HEADINGS, m_ConvertHeadingsToBookmarks);
    node->AddVar(VAR_EXCEL_PRINT_ENTIRE_WORKBOOK, m_ExcelPrintEntireWorkbook);
    node->AddVar(VAR_MERGE_BEFORE, m_MergeBeforeList);
    node->AddVar(VAR_MERGE_AFTER, m_MergeAfterList);
}

// The record

void Options::Save(XMLNode::Ptr root) const
{
    Require(root, CORVANTA_HERE);
    try {
        if (!root->ClearAttributes() || !root->AddAttribute(ATR_ROT_VERSION, VAL_ROT_VERSION))
            throw Error(ERR_INTERNAL, CORVANTA_HERE);
        m_Document.Save(root);
        m_Security.Save(root);
        m_Page.Save(root);
        m_Compression.Save(root);
        m_Fonts.Save(root);
        m_Color.Save(root);
        m_View.Save(root);
        m_Misc.Save(root);
    } catch (const Poco::Exception&) {
        throw Error(ERR_INTERNAL, CORVANTA_HERE);
    }
}

void Options::Load(XMLNode::Ptr root)
{
    Require(root, CORVANTA_HERE);
    try {
        if (root->GetAttributeValue(ATR_ROT_VERSION) != VAL_ROT_VERSION)
            throw Error(ERR_FILE_WRONG_FORMAT, CORVANTA_HERE);
        m_Document.Load(root);
        m_Security.Load(root);
        m_Page.Load(root);
        m_Compression.Load(root);
        m_Fonts.Load(root);
        m_Color.Load(root);
        m_View.Load(root);
        m_Misc.Load(root);
    } catch (const Poco::Exception&) {
        throw Error(ERR_INTERNAL, CORVANTA_HERE);
    }
}

std::string Options::ToText() const
{
    XMLDocument doc;
    if (!doc.Load(XML_MINIMUM_DOC))
        throw Error(ERR_INTERNAL, CORVANTA_HERE);
    const XMLNode::Ptr root = doc.GetNode(KEY_ROT);
    if (!root)
        throw Error(ERR_INTERNAL, CORVANTA_HERE);
    Save(root);
    std::string text;
    if (!doc.Save(text) || text.size() > MAX_FILE_SIZE)
        throw Error(ERR_INTERNAL, CORVANTA_HERE);
    return text;
}

void Options::Save(const std::wstring& path) const
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::string u8Path = EnginePathOps::U8(path);
    const std::string text = ToText();

    Platform::NewFileStep failed = Platform::NewFileStep::None;
    const int err = Platform::WriteNewFile(u8Path, text, failed);
    switch (failed) {
    case Platform::NewFileStep::None:
        return;
    case Platform::NewFileStep::Write:
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err);
    case Platform::NewFileStep::Exists:
    case Platform::NewFileStep::Create:
    case Platform::NewFileStep::Link:
        break;
    }
    throw Error(ERR_FILE_CREATE, CORVANTA_HERE, err, u8Path);
}

void Options::Load(const std::wstring& path)
{
    if (path.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::string u8Path = EnginePathOps::U8(path);
    std::string text;
    int err = 0;
    switch (DOD::Util::ReadWholeFile(u8Path, MAX_FILE_SIZE, text, err)) {
    case DOD::Util::ReadStatus::Ok:
        break;
    case DOD::Util::ReadStatus::OpenFailed:
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE, err, u8Path);
    case DOD::Util::ReadStatus::Empty:
    case DOD::Util::ReadStatus::TooLarge:
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    case DOD::Util::ReadStatus::SeekFailed:
    case DOD::Util::ReadStatus::ReadFailed:
        throw Error(ERR_FILE_IO, CORVANTA_HERE, err);
    }
    XMLDocument doc;
    if (!doc.Load(text))
        throw Error(ERR_FILE_OPEN, CORVANTA_HERE);
    const XMLNode::Ptr root = doc.GetNode(KEY_ROT);
    Reset();
    Load(root);
}

} // namespace PCR
} // namespace Corvanta
