#pragma once
// Every choice that shapes a PDF made by the PDF-creation engine, in eight
// groups: document information, security, page, compression (with its colour,
// greyscale and monochrome image groups), fonts, colour, view and
// miscellaneous switches. A plain copyable value: the user interface edits one
// through the checking setters and hands a copy to every creation job.
//
// A setter refuses a value outside its range with PCR::Error ERR_WRONG_PARAM,
// an empty message and the refused value as extra value (see each setter), and
// changes nothing then. Construction and Reset set the same defaults, except
// the custom paper width and height: 1 x 1 mm after construction (what every
// table size stores), 216 x 279 mm (Letter) after Reset, so a new record and a
// reset one compare unequal.
//
// The record is kept as an XML file (Save and Load: "Options.PCR.pcrt" and the
// user's templates). Its root element "PCR" carries Version="3.0" and holds
// one element per group and, inside, one element per value, in the order of
// the fields below; the two passwords are stored protected by the user's own
// key (see pdfcreator/Util/ProtectedText.h), never in the clear.

#include "pdfcreator/XML/XMLNode.h"

#include <cstdint>
#include <string>

namespace Corvanta {
namespace PCR {

class Options {
public:
    // The file's names.
    static constexpr const char* KEY_ROT = "PCR";
    static constexpr const char* ATR_ROT_VERSION = "Version";
    static constexpr const wchar_t* VAL_ROT_VERSION = L"3.0";
    // The attribute that marks a password element's text as protected.
    static constexpr const char* ATR_PROTECTED = "Protected";
    // The document a new file starts from.
    static constexpr const char* XML_MINIMUM_DOC =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<PCR xml:lang=\"en-CA\"/>";
    // The largest settings file read or written, in bytes.
    static constexpr std::uint32_t MAX_FILE_SIZE = 1048576;

    class Document {
    public:
        static constexpr const char* KEY = "Document";
        static constexpr const char* VAR_TITLE = "Title";
        static constexpr const char* VAR_SUBJECT = "Subject";
        static constexpr const char* VAR_AUTHOR = "Author";
        static constexpr const char* VAR_KEYWORDS = "Keywords";

        Document();
        void Reset();

        std::wstring GetTitle() const { return m_Title; }
        void SetTitle(const std::wstring& value) { m_Title = value; }
        std::wstring GetSubject() const { return m_Subject; }
        void SetSubject(const std::wstring& value) { m_Subject = value; }
        std::wstring GetAuthor() const { return m_Author; }
        void SetAuthor(const std::wstring& value) { m_Author = value; }
        std::wstring GetKeywords() const { return m_Keywords; }
        void SetKeywords(const std::wstring& value) { m_Keywords = value; }

        bool operator==(const Document& other) const;
        void Load(XMLNode::Ptr parent);
        void Save(XMLNode::Ptr parent) const;

    private:
        std::wstring m_Title;
        std::wstring m_Subject;
        std::wstring m_Author;
        std::wstring m_Keywords;
    };

    class Security {
    public:
        static constexpr const char* KEY = "Security";
        static constexpr const char* VAR_SECURE_PDF = "SecurePDF";
        static constexpr const char* VAR_PASSWORD_OPEN = "PasswordOpen";
        static constexpr const char* VAR_PASSWORD_CHANGE = "PasswordChange";
        static constexpr const char* VAR_ALLOW_PRINT = "AllowPrint";
        static constexpr const char* VAR_ALLOW_COPY_CONTENT = "AllowCopyContent";
        static constexpr const char* VAR_ALLOW_MODIFY_DOCUMENT = "AllowModifyDocument";
        static constexpr const char* VAR_ALLOW_ADD_COMMENTS = "AllowAddComments";
        static constexpr const char* VAR_ALLOW_FILL_FORMS = "AllowFillForms";
        static constexpr const char* VAR_ALLOW_COPY_CONTENT_ACCESS = "AllowCopyContentForAccessibility";
        static constexpr const char* VAR_LOW_RES_PRINT_ONLY = "LowResPrintOnly";
        static constexpr const char* VAR_ALLOW_ASSEMBLE_DOCUMENT = "AllowAssembleDocument";

        // The longest password, in bytes.
        static constexpr std::size_t PASSWORD_MAX_LENGTH = 32;

        Security();
        void Reset();

        // Encryption happens only when this is set and a password is given.
        bool GetSecurePDF() const { return m_SecurePDF; }
        void SetSecurePDF(bool value) { m_SecurePDF = value; }
        // Passwords are bytes (UTF-8 from the user interface): at most 32,
        // each 32 to 126 or 160 to 255. Refused with the length when longer,
        // else with the first refused byte; the empty string clears them.
        std::string GetPasswordOpen() const { return m_PasswordOpen; }
        void SetPasswordOpen(const std::string& value);
        std::string GetPasswordChange() const { return m_PasswordChange; }
        void SetPasswordChange(const std::string& value);
        bool GetAllowPrint() const { return m_AllowPrint; }
        void SetAllowPrint(bool value) { m_AllowPrint = value; }
        bool GetAllowCopyContent() const { return m_AllowCopyContent; }
        void SetAllowCopyContent(bool value) { m_AllowCopyContent = value; }
        bool GetAllowModifyDocument() const { return m_AllowModifyDocument; }
        void SetAllowModifyDocument(bool value) { m_AllowModifyDocument = value; }
        bool GetAllowAddComments() const { return m_AllowAddComments; }
        void SetAllowAddComments(bool value) { m_AllowAddComments = value; }
        bool GetAllowFillForms() const { return m_AllowFillForms; }
        void SetAllowFillForms(bool value) { m_AllowFillForms = value; }
        bool GetAllowCopyContentForAccessibility() const { return m_AllowCopyContentForAccessibility; }
        void SetAllowCopyContentForAccessibility(bool value) { m_AllowCopyContentForAccessibility = value; }
        bool GetLowResPrintOnly() const { return m_LowResPrintOnly; }
        void SetLowResPrintOnly(bool value) { m_LowResPrintOnly = value; }
        bool GetAllowAssembleDocument() const { return m_AllowAssembleDocument; }
        void SetAllowAssembleDocument(bool value) { m_AllowAssembleDocument = value; }

        bool operator==(const Security& other) const;
        void Load(XMLNode::Ptr parent);
        void Save(XMLNode::Ptr parent) const;

    private:
        bool m_SecurePDF;
        std::string m_PasswordOpen;
        std::string m_PasswordChange;
        bool m_AllowPrint;
        bool m_AllowCopyContent;
        bool m_AllowModifyDocument;
        bool m_AllowAddComments;
        bool m_AllowFillForms;
        bool m_AllowCopyContentForAccessibility;
        bool m_LowResPrintOnly;
        bool m_AllowAssembleDocument;
    };

    class Page {
    public:
        static constexpr const char* KEY = "Page";
        static constexpr const char* VAR_RESIZE_PAGES = "ResizePages";
        static constexpr const char* VAR_PAPER_SIZE = "PaperSize";
        static constexpr const char* VAR_PAPER_WIDTH = "PaperWidth";
        static constexpr const char* VAR_PAPER_HEIGHT = "PaperHeight";
        static constexpr const char* VAR_ORIENTATION_PORTRAIT = "OrientationPortrait";
        static constexpr const char* VAR_SCALE = "Scale";

        // Custom paper bounds in millimetres, and the scale bounds in percent.
        static constexpr double PAPER_DIM_MIN = 1;
        static constexpr double PAPER_DIM_MAX = 100000;
        static constexpr int SCALE_MIN = 1;
        static constexpr int SCALE_MAX = 10000;

        // Portrait width x height in whole millimetres in the comments; the
        // numbers are stored in files and never change.
        enum PaperSize : std::int32_t {
            PAPER_CUSTOM = 0,  // the stored custom width and height
            PAPER_TABLOID = 1, // 279 x 432
            PAPER_LEDGER = 2,  // 432 x 279
            PAPER_LEGAL = 3,   // 216 x 356
            PAPER_LETTER = 4,  // 216 x 279
            PAPER_ARCH_E = 100,
            PAPER_ARCH_D = 101,
            PAPER_ARCH_C = 102,
            PAPER_ARCH_B = 103,
            PAPER_ARCH_A = 104,
            PAPER_A0 = 200,
            PAPER_A1 = 201,
            PAPER_A2 = 202,
            PAPER_A3 = 203,
            PAPER_A4 = 204,
            PAPER_A5 = 205,
            PAPER_A6 = 206,
            PAPER_A7 = 207,
            PAPER_A8 = 208,
            PAPER_A9 = 209,
            PAPER_A10 = 210,
            PAPER_B0 = 300,
            PAPER_B1 = 301,
            PAPER_B2 = 302,
            PAPER_B3 = 303,
            PAPER_B4 = 304,
            PAPER_B5 = 305,
            PAPER_B6 = 306,
            PAPER_B7 = 307,
            PAPER_B8 = 308,
            PAPER_B9 = 309,
            PAPER_B10 = 310,
            PAPER_C0 = 400,
            PAPER_C1 = 401,
            PAPER_C2 = 402,
            PAPER_C3 = 403,
            PAPER_C4 = 404,
            PAPER_C5 = 405,
            PAPER_C6 = 406,
            PAPER_C7 = 407,
            PAPER_C8 = 408,
            PAPER_C9 = 409,
            PAPER_C10 = 410,
        };

        Page();
        void Reset();

        bool GetResizePages() const { return m_ResizePages; }
        void SetResizePages(bool value) { m_ResizePages = value; }
        // With PAPER_CUSTOM stores the size with `width` and `height` (each 1
        // to 100000 mm, else refused with extra value 0); with a table size
        // stores it with a custom 1 x 1 mm, ignoring the arguments; any other
        // number is refused with itself as extra value.
        void SetPaperSize(PaperSize size, double width, double height);
        // The size, and its portrait width and height in millimetres: the
        // custom ones for PAPER_CUSTOM, else the table's.
        PaperSize GetPaperSize(double& width, double& height) const;
        bool GetOrientationPortrait() const { return m_OrientationPortrait; }
        void SetOrientationPortrait(bool value) { m_OrientationPortrait = value; }
        // 1 to 10000 percent; refused with extra value 0.
        int GetScale() const { return m_Scale; }
        void SetScale(int value);

        // The table's portrait width and height of a size other than
        // PAPER_CUSTOM; false for PAPER_CUSTOM and numbers that are no size.
        static bool GetPaperDimensions(PaperSize size, double& width, double& height);

        bool operator==(const Page& other) const;
        void Load(XMLNode::Ptr parent);
        void Save(XMLNode::Ptr parent) const;

    private:
        bool m_ResizePages;
        PaperSize m_PaperSize;
        double m_PaperWidth;
        double m_PaperHeight;
        bool m_OrientationPortrait;
        int m_Scale;
    };

    class Compression {
    public:
        static constexpr const char* KEY = "Compression";
        static constexpr const char* VAR_COMPRESS_TEXT = "CompressText";
        // The values of every image group.
        static constexpr const char* VAR_DOWNSAMPLE = "Downsample";
        static constexpr const char* VAR_RESOLUTION = "Resolution";
        static constexpr const char* VAR_COMPRESSION = "Compression";
        static constexpr const char* VAR_QUALITY = "Quality";

        // Downsampling resolution bounds, samples per inch.
        static constexpr int PDF_IMG_RES_MIN = 10;
        static constexpr int PDF_IMG_RES_MAX = 2400;

        enum ImageDownsample : std::int32_t {
            DOWNSAMPLE_OFF = 0,
            DOWNSAMPLE_AVERAGE = 1,
            DOWNSAMPLE_SUBSAMPLE = 2,
            DOWNSAMPLE_BICUBIC = 3,
        };
        // Colour and greyscale images.
        enum CGImageCompression : std::int32_t {
            CG_COMPRESSION_OFF = 0,
            CG_COMPRESSION_AUTOMATIC = 1,
            CG_COMPRESSION_JPEG = 2,
            CG_COMPRESSION_ZIP = 3,
            CG_COMPRESSION_LZW = 4,
        };
        // From the lowest quality (strongest compression) to the highest.
        enum ImageJPEGQuality : std::int32_t {
            JPEG_QUALITY_MINIMUM = 0,
            JPEG_QUALITY_LOW = 1,
            JPEG_QUALITY_MEDIUM = 2,
            JPEG_QUALITY_HIGH = 3,
            JPEG_QUALITY_MAXIMUM = 4,
        };

        // The fields colour and greyscale images share: downsampling 0 to 3,
        // resolution 10 to 2400, compression 0 to 4, JPEG quality 0 to 4, each
        // refused with the value as extra value.
        class CGImages {
        public:
            ImageDownsample GetDownsample() const { return m_Downsample; }
            void SetDownsample(ImageDownsample value);
            int GetResolution() const { return m_Resolution; }
            void SetResolution(int value);
            CGImageCompression GetCompression() const { return m_Compression; }
            void SetCompression(CGImageCompression value);
            ImageJPEGQuality GetQuality() const { return m_Quality; }
            void SetQuality(ImageJPEGQuality value);

            void Reset();
            bool operator==(const CGImages& other) const;

        protected:
            CGImages();
            void LoadGroup(XMLNode::Ptr parent, const char* key);
            void SaveGroup(XMLNode::Ptr parent, const char* key) const;

        private:
            ImageDownsample m_Downsample;
            int m_Resolution;
            CGImageCompression m_Compression;
            ImageJPEGQuality m_Quality;
        };

        class ColorImages : public CGImages {
        public:
            static constexpr const char* KEY = "ColorImages";
            ColorImages() = default;
            void Load(XMLNode::Ptr parent) { LoadGroup(parent, KEY); }
            void Save(XMLNode::Ptr parent) const { SaveGroup(parent, KEY); }
        };

        class GreyscaleImages : public CGImages {
        public:
            static constexpr const char* KEY = "GreyscaleImages";
            GreyscaleImages() = default;
            void Load(XMLNode::Ptr parent) { LoadGroup(parent, KEY); }
            void Save(XMLNode::Ptr parent) const { SaveGroup(parent, KEY); }
        };

        class MonochromeImages {
        public:
            static constexpr const char* KEY = "MonochromeImages";

            enum Compression : std::int32_t {
                MONO_COMPRESSION_OFF = 0,
                MONO_COMPRESSION_CCITT = 1,
                MONO_COMPRESSION_RUN_LENGTH = 2,
                MONO_COMPRESSION_ZIP = 3,
                MONO_COMPRESSION_LZW = 4,
            };

            MonochromeImages();
            void Reset();

            // Downsampling 0 to 3, resolution 10 to 2400, compression 0 to 4,
            // each refused with the value as extra value.
            ImageDownsample GetDownsample() const { return m_Downsample; }
            void SetDownsample(ImageDownsample value);
            int GetResolution() const { return m_Resolution; }
            void SetResolution(int value);
            Compression GetCompression() const { return m_Compression; }
            void SetCompression(Compression value);

            bool operator==(const MonochromeImages& other) const;
            void Load(XMLNode::Ptr parent);
            void Save(XMLNode::Ptr parent) const;

        private:
            ImageDownsample m_Downsample;
            int m_Resolution;
            Compression m_Compression;
        };

        Compression();
        void Reset();

        const ColorImages& GetColorImages() const { return m_ColorImages; }
        ColorImages& GetColorImages() { return m_ColorImages; }
        const GreyscaleImages& GetGreyscaleImages() const { return m_GreyscaleImages; }
        GreyscaleImages& GetGreyscaleImages() { return m_GreyscaleImages; }
        const MonochromeImages& GetMonochromeImages() const { return m_MonochromeImages; }
        MonochromeImages& GetMonochromeImages() { return m_MonochromeImages; }
        bool GetCompressText() const { return m_CompressText; }
        void SetCompressText(bool value) { m_CompressText = value; }

        bool operator==(const Compression& other) const;
        void Load(XMLNode::Ptr parent);
        void Save(XMLNode::Ptr parent) const;

    private:
        ColorImages m_ColorImages;
        GreyscaleImages m_GreyscaleImages;
        MonochromeImages m_MonochromeImages;
        bool m_CompressText;
    };

    class Fonts {
    public:
        static constexpr const char* KEY = "Font";
        static constexpr const char* VAR_EMBED_ALL_FONTS = "EmbedAllFonts";
        static constexpr const char* VAR_SUBSET_FONTS = "SubsetFonts";
        static constexpr const char* VAR_PERCENTAGE = "Percentage";
        static constexpr const char* VAR_USE_ALWAYS = "UseAlways";
        static constexpr const char* VAR_USE_NEVER = "UseNever";

        Fonts();
        void Reset();

        bool GetEmbedAllFonts() const { return m_EmbedAllFonts; }
        void SetEmbedAllFonts(bool value) { m_EmbedAllFonts = value; }
        bool GetSubsetFonts() const { return m_SubsetFonts; }
        void SetSubsetFonts(bool value) { m_SubsetFonts = value; }
        // 1 to 100 percent, refused with the value as extra value.
        int GetPercentage() const { return m_Percentage; }
        void SetPercentage(int value);
        // Font names separated by ";".
        std::wstring GetUseAlwaysList() const { return m_UseAlwaysList; }
        void SetUseAlwaysList(const std::wstring& value) { m_UseAlwaysList = value; }
        std::wstring GetUseNeverList() const { return m_UseNeverList; }
        void SetUseNeverList(const std::wstring& value) { m_UseNeverList = value; }

        bool operator==(const Fonts& other) const;
        void Load(XMLNode::Ptr parent);
        void Save(XMLNode::Ptr parent) const;

    private:
        bool m_EmbedAllFonts;
        bool m_SubsetFonts;
        int m_Percentage;
        std::wstring m_UseAlwaysList;
        std::wstring m_UseNeverList;
    };

    class Color {
    public:
        static constexpr const char* KEY = "Color";
        static constexpr const char* VAR_CMYK2RGB = "ConvertCMYK2RGB";
        static constexpr const char* VAR_COLOR_MODEL = "ColorModel";

        enum ColorModel : std::int32_t {
            COLOR_MODEL_RGB = 0,
            COLOR_MODEL_CMYK = 1,
            COLOR_MODEL_GRAY = 2,
        };

        Color();
        void Reset();

        bool GetConvertCMYK2RGB() const { return m_ConvertCMYK2RGB; }
        void SetConvertCMYK2RGB(bool value) { m_ConvertCMYK2RGB = value; }
        // 0 to 2, refused with the value as extra value.
        ColorModel GetColorModel() const { return m_ColorModel; }
        void SetColorModel(ColorModel value);

        bool operator==(const Color& other) const;
        void Load(XMLNode::Ptr parent);
        void Save(XMLNode::Ptr parent) const;

    private:
        bool m_ConvertCMYK2RGB;
        ColorModel m_ColorModel;
    };

    class View {
    public:
        static constexpr const char* KEY = "View";
        static constexpr const char* VAR_PAGE_NUMBER = "PageNumber";
        static constexpr const char* VAR_ZOOM_MODE = "ZoomMode";
        static constexpr const char* VAR_ZOOM_PERCENTAGE = "ZoomPercentage";
        static constexpr const char* VAR_HIDE_TOOLBAR = "HideToolbar";
        static constexpr const char* VAR_HIDE_MENUBAR = "HideMenubar";
        static constexpr const char* VAR_HIDE_UI = "HideUI";
        static constexpr const char* VAR_RESIZE_WINDOW_TO_PAGE_SIZE = "ResizeWindowToPageSize";
        static constexpr const char* VAR_CENTER_WINDOW = "CenterWindow";
        static constexpr const char* VAR_SHOW_TITLE = "ShowTitle";
        static constexpr const char* VAR_PAGE_MODE = "PageMode";
        static constexpr const char* VAR_PAGE_MODE_AFTER_FULL_SCREEN = "PageModeAfterFullScreen";
        static constexpr const char* VAR_PAGE_LAYOUT = "PageLayout";

        enum ZoomMode : std::int32_t {
            ZOOM_CUSTOM = 0,
            ZOOM_FIT_WINDOW = 1,
            ZOOM_FIT_WIDTH = 2,
        };
        enum PageMode : std::int32_t {
            PAGE_MODE_NORMAL = 0,
            PAGE_MODE_OUTLINES = 1,
            PAGE_MODE_THUMBNAILS = 2,
            PAGE_MODE_FULL_SCREEN = 3,
        };
        enum PageModeAfterFullScreen : std::int32_t {
            AFTER_FULL_SCREEN_NORMAL = 0,
            AFTER_FULL_SCREEN_OUTLINES = 1,
            AFTER_FULL_SCREEN_THUMBNAILS = 2,
        };
        enum PageLayout : std::int32_t {
            PAGE_LAYOUT_SINGLE_PAGE = 0,
            PAGE_LAYOUT_ONE_COLUMN = 1,
            PAGE_LAYOUT_TWO_COLUMN_LEFT = 2,
            PAGE_LAYOUT_TWO_COLUMN_RIGHT = 3,
        };

        View();
        void Reset();

        // Each setter refuses a value out of its range with the value as
        // extra value.
        int GetPageNumber() const { return m_PageNumber; } // 1 to 1000000000
        void SetPageNumber(int value);
        ZoomMode GetZoomMode() const { return m_ZoomMode; }
        void SetZoomMode(ZoomMode value);
        int GetZoomPercentage() const { return m_ZoomPercentage; } // 10 to 800
        void SetZoomPercentage(int value);
        bool GetHideToolbar() const { return m_HideToolbar; }
        void SetHideToolbar(bool value) { m_HideToolbar = value; }
        bool GetHideMenubar() const { return m_HideMenubar; }
        void SetHideMenubar(bool value) { m_HideMenubar = value; }
        bool GetHideUI() const { return m_HideUI; }
        void SetHideUI(bool value) { m_HideUI = value; }
        bool GetResizeWindowToPageSize() const { return m_ResizeWindowToPageSize; }
        void SetResizeWindowToPageSize(bool value) { m_ResizeWindowToPageSize = value; }
        bool GetCenterWindow() const { return m_CenterWindow; }
        void SetCenterWindow(bool value) { m_CenterWindow = value; }
        bool GetShowTitle() const { return m_ShowTitle; }
        void SetShowTitle(bool value) { m_ShowTitle = value; }
        PageMode GetPageMode() const { return m_PageMode; }
        void SetPageMode(PageMode value);
        PageModeAfterFullScreen GetPageModeAfterFullScreen() const { return m_PageModeAfterFullScreen; }
        void SetPageModeAfterFullScreen(PageModeAfterFullScreen value);
        PageLayout GetPageLayout() const { return m_PageLayout; }
        void SetPageLayout(PageLayout value);

        bool operator==(const View& other) const;
        void Load(XMLNode::Ptr parent);
        void Save(XMLNode::Ptr parent) const;

    private:
        int m_PageNumber;
        ZoomMode m_ZoomMode;
        int m_ZoomPercentage;
        bool m_HideToolbar;
        bool m_HideMenubar;
        bool m_HideUI;
        bool m_ResizeWindowToPageSize;
        bool m_CenterWindow;
        bool m_ShowTitle;
        PageMode m_PageMode;
        PageModeAfterFullScreen m_PageModeAfterFullScreen;
        PageLayout m_PageLayout;
    };

    class Misc {
    public:
        static constexpr const char* KEY = "Other";
        static constexpr const char* VAR_RETAIN_HYPERLINKS = "RetainHyperlinks";
        static constexpr const char* VAR_RETAIN_BOOKMARKS = "RetainBookmarks";
        static constexpr const char* VAR_RETAIN_COMMENTS = "RetainComments";
        static constexpr const char* VAR_CONVERT_HEADINGS = "ConvertHeadingsToBookmarks";
        static constexpr const char* VAR_EXCEL_PRINT_ENTIRE_WORKBOOK = "ExcelPrintEntireWorkbook";
        static constexpr const char* VAR_MERGE_BEFORE = "MergeBefore";
        static constexpr const char* VAR_MERGE_AFTER = "MergeAfter";

        Misc();
        void Reset();

        // Switches the user interface shows and keeps; the engine reads none.
        bool GetRetainHyperlinks() const { return m_RetainHyperlinks; }
        void SetRetainHyperlinks(bool value) { m_RetainHyperlinks = value; }
        bool GetRetainBookmarks() const { return m_RetainBookmarks; }
        void SetRetainBookmarks(bool value) { m_RetainBookmarks = value; }
        bool GetRetainComments() const { return m_RetainComments; }
        void SetRetainComments(bool value) { m_RetainComments = value; }
        bool GetConvertHeadingsToBookmarks() const { return m_ConvertHeadingsToBookmarks; }
        void SetConvertHeadingsToBookmarks(bool value) { m_ConvertHeadingsToBookmarks = value; }
        bool GetExcelPrintEntireWorkbook() const { return m_ExcelPrintEntireWorkbook; }
        void SetExcelPrintEntireWorkbook(bool value) { m_ExcelPrintEntireWorkbook = value; }
        // Files merged in front of and behind the input, each path in double
        // quotes.
        std::wstring GetMergeBeforeList() const { return m_MergeBeforeList; }
        void SetMergeBeforeList(const std::wstring& value) { m_MergeBeforeList = value; }
        std::wstring GetMergeAfterList() const { return m_MergeAfterList; }
        void SetMergeAfterList(const std::wstring& value) { m_MergeAfterList = value; }

        bool operator==(const Misc& other) const;
        void Load(XMLNode::Ptr parent);
        void Save(XMLNode::Ptr parent) const;

    private:
        bool m_RetainHyperlinks;
        bool m_RetainBookmarks;
        bool m_RetainComments;
        bool m_ConvertHeadingsToBookmarks;
        bool m_ExcelPrintEntireWorkbook;
        std::wstring m_MergeBeforeList;
        std::wstring m_MergeAfterList;
    };

    Options();
    Options(const Options& other) = default;
    Options& operator=(const Options& other) = default;
    virtual ~Options();

    void Reset();
    bool operator==(const Options& other) const;
    bool operator!=(const Options& other) const { return !(*this == other); }

    const Document& GetDocument() const { return m_Document; }
    Document& GetDocument() { return m_Document; }
    const Security& GetSecurity() const { return m_Security; }
    Security& GetSecurity() { return m_Security; }
    const Page& GetPage() const { return m_Page; }
    Page& GetPage() { return m_Page; }
    const Compression& GetCompression() const { return m_Compression; }
    Compression& GetCompression() { return m_Compression; }
    const Fonts& GetFonts() const { return m_Fonts; }
    Fonts& GetFonts() { return m_Fonts; }
    const Color& GetColor() const { return m_Color; }
    Color& GetColor() { return m_Color; }
    const View& GetView() const { return m_View; }
    View& GetView() { return m_View; }
    const Misc& GetMisc() const { return m_Misc; }
    Misc& GetMisc() { return m_Misc; }

    // Writes the record as a new settings file, whole or not at all (see
    // platform/UserFiles/NewFile.h), mode 0600. Throws ERR_WRONG_PARAM (empty
    // path), ERR_INTERNAL (text the XML writer refuses, such as a control
    // character other than tab, line feed and carriage return, or more than
    // MAX_FILE_SIZE bytes), ERR_ENCRYPT (the passwords cannot be protected),
    // ERR_FILE_CREATE (anything already at the path, which stays untouched;
    // the file cannot be made: the system's error number and the UTF-8 path),
    // ERR_FILE_IO (writing or closing failed). After a failure nothing of the
    // save is left at the path.
    void Save(const std::wstring& path) const;

    // The text Save writes, for callers that put it in place themselves;
    // throws as Save does before it touches the file system.
    std::string ToText() const;

    // Resets the record and fills it from the settings file. Throws, leaving
    // the record as it was: ERR_WRONG_PARAM (empty path), ERR_FILE_OPEN
    // (nothing there, cannot be opened, or not XML), ERR_WRONG_FORMAT (empty,
    // or larger than MAX_FILE_SIZE), ERR_FILE_IO (reading failed). Throws,
    // leaving the record reset with what was read before applied:
    // ERR_WRONG_PARAM (no root element "PCR"; a value out of its setter's
    // range, with the setter's extra value; a protected password that cannot
    // be turned back), ERR_FILE_WRONG_FORMAT (Version missing or not "3.0"),
    // ERR_NOT_INITIALIZED (the engine is not started: numbers need its "C"
    // locale).
    void Load(const std::wstring& path);

    // Writes the Version attribute (after removing the root's others) and the
    // eight group elements into `root`. Groups already there are not
    // replaced: a later load reads the first.
    void Save(XMLNode::Ptr root) const;

    // Checks the root's Version and reads the groups present, without
    // resetting first; missing values and values that are not of their type
    // leave their fields alone, other elements are ignored.
    void Load(XMLNode::Ptr root);

private:
    Document m_Document;
    Security m_Security;
    Page m_Page;
    Compression m_Compression;
    Fonts m_Fonts;
    Color m_Color;
    View m_View;
    Misc m_Misc;
};

} // namespace PCR
} // namespace Corvanta
