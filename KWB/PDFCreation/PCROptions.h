#pragma once
// The application's handle on the PDF-creation engine's settings: one
// PCR::Options record, offered group by group in Qt types (texts as QString,
// switches as bool, numbers as int, choices as the engine's enumerations) and
// kept as "Options.PCR.pcrt" in the user data directory. Both programs hold
// one process-wide instance (GetInstance); creation jobs copy it.
//
// Every guarded operation (Reset, Load, Save, assignment, comparison and every
// getter and setter of the groups) stops engine failures here: a PCR::Error is
// shown at once in a modal error box without parent, any other exception as
// one KWB::Error ERR_UNKNOWN naming the operation, and the operation returns
// normally (a refused setter keeps the old value, a text getter gives an
// empty text, == gives false). Hence GUI thread only. The constructors,
// GetOptions and the group getters are not guarded and show nothing; a job on
// another thread copies the instance (while nothing changes it) and uses only
// its copy.
//
// Save replaces the file only by a complete new one (mode 0600) in the same
// folder; a failed save leaves the old file as it was. Load fills a copy and
// takes it only when the whole file was read, so a file the engine refuses
// leaves the settings unchanged.

#include "pdfcreator/Options.h"

#include <QString>

namespace Corvanta {
namespace KWB {

#define KWB_PCR_VALUE(Type, Name)                                                                                      \
    Type Get##Name() const;                                                                                            \
    void Set##Name(Type value);
#define KWB_PCR_TEXT(Name)                                                                                             \
    QString Get##Name() const;                                                                                         \
    void Set##Name(const QString& value);

class PCROptions {
public:
    class Document {
    public:
        explicit Document(PCR::Options::Document& group) : m_group(group) {}
        KWB_PCR_TEXT(Title)
        KWB_PCR_TEXT(Subject)
        KWB_PCR_TEXT(Author)
        KWB_PCR_TEXT(Keywords)

    private:
        PCR::Options::Document& m_group;
    };

    class Security {
    public:
        explicit Security(PCR::Options::Security& group) : m_group(group) {}
        KWB_PCR_VALUE(bool, SecurePDF)
        // The user password and the owner password; the engine takes their
        // UTF-8 bytes (at most 32, none below 32 or from 127 to 159).
        KWB_PCR_TEXT(PasswordOpen)
        KWB_PCR_TEXT(PasswordChange)
        KWB_PCR_VALUE(bool, AllowPrint)
        KWB_PCR_VALUE(bool, AllowCopyContent)
        KWB_PCR_VALUE(bool, AllowModifyDocument)
        KWB_PCR_VALUE(bool, AllowAddComments)
        KWB_PCR_VALUE(bool, AllowFillForms)
        KWB_PCR_VALUE(bool, AllowCopyContentForAccessibility)
        KWB_PCR_VALUE(bool, AllowAssembleDocument)
        KWB_PCR_VALUE(bool, LowResPrintOnly)

    private:
        PCR::Options::Security& m_group;
    };

    class Page {
    public:
        explicit Page(PCR::Options::Page& group) : m_group(group) {}
        KWB_PCR_VALUE(bool, ResizePages)
        // Width and height in millimetres.
        PCR::Options::Page::PaperSize GetPaperSize(double& width, double& height) const;
        void SetPaperSize(PCR::Options::Page::PaperSize size, double width, double height);
        KWB_PCR_VALUE(bool, OrientationPortrait)
        KWB_PCR_VALUE(int, Scale)

    private:
        PCR::Options::Page& m_group;
    };

    class Compression {
    public:
        // The settings colour and greyscale images share.
        class CGImages {
        public:
            explicit CGImages(PCR::Options::Compression::CGImages& group) : m_group(group) {}
            KWB_PCR_VALUE(PCR::Options::Compression::ImageDownsample, Downsample)
            KWB_PCR_VALUE(PCR::Options::Compression::CGImageCompression, Compression)
            KWB_PCR_VALUE(int, Resolution)
            KWB_PCR_VALUE(PCR::Options::Compression::ImageJPEGQuality, Quality)

        private:
            PCR::Options::Compression::CGImages& m_group;
        };
        class ColorImages : public CGImages {
        public:
            explicit ColorImages(PCR::Options::Compression::ColorImages& group) : CGImages(group) {}
        };
        class GreyscaleImages : public CGImages {
        public:
            explicit GreyscaleImages(PCR::Options::Compression::GreyscaleImages& group) : CGImages(group) {}
        };
        class MonochromeImages {
        public:
            explicit MonochromeImages(PCR::Options::Compression::MonochromeImages& group) : m_group(group) {}
            KWB_PCR_VALUE(PCR::Options::Compression::ImageDownsample, Downsample)
            KWB_PCR_VALUE(PCR::Options::Compression::MonochromeImages::Compression, Compression)
            KWB_PCR_VALUE(int, Resolution)

        private:
            PCR::Options::Compression::MonochromeImages& m_group;
        };

        explicit Compression(PCR::Options::Compression& group);
        KWB_PCR_VALUE(bool, CompressText)
        ColorImages& GetColorImages() { return m_colorImages; }
        const ColorImages& GetColorImages() const { return m_colorImages; }
        GreyscaleImages& GetGreyscaleImages() { return m_greyscaleImages; }
        const GreyscaleImages& GetGreyscaleImages() const { return m_greyscaleImages; }
        MonochromeImages& GetMonochromeImages() { return m_monochromeImages; }
        const MonochromeImages& GetMonochromeImages() const { return m_monochromeImages; }

    private:
        PCR::Options::Compression& m_group;
        ColorImages m_colorImages;
        GreyscaleImages m_greyscaleImages;
        MonochromeImages m_monochromeImages;
    };

    class Fonts {
    public:
        explicit Fonts(PCR::Options::Fonts& group) : m_group(group) {}
        KWB_PCR_VALUE(bool, EmbedAllFonts)
        KWB_PCR_VALUE(bool, SubsetFonts)
        KWB_PCR_VALUE(int, Percentage)
        KWB_PCR_TEXT(UseAlwaysList)
        KWB_PCR_TEXT(UseNeverList)

    private:
        PCR::Options::Fonts& m_group;
    };

    class Color {
    public:
        explicit Color(PCR::Options::Color& group) : m_group(group) {}
        KWB_PCR_VALUE(bool, ConvertCMYK2RGB)
        KWB_PCR_VALUE(PCR::Options::Color::ColorModel, ColorModel)

    private:
        PCR::Options::Color& m_group;
    };

    class View {
    public:
        explicit View(PCR::Options::View& group) : m_group(group) {}
        KWB_PCR_VALUE(int, PageNumber)
        KWB_PCR_VALUE(PCR::Options::View::ZoomMode, ZoomMode)
        KWB_PCR_VALUE(int, ZoomPercentage)
        KWB_PCR_VALUE(bool, HideToolbar)
        KWB_PCR_VALUE(bool, HideMenubar)
        KWB_PCR_VALUE(bool, HideUI)
        KWB_PCR_VALUE(bool, ResizeWindowToPageSize)
        KWB_PCR_VALUE(bool, CenterWindow)
        KWB_PCR_VALUE(bool, ShowTitle)
        KWB_PCR_VALUE(PCR::Options::View::PageMode, PageMode)
        KWB_PCR_VALUE(PCR::Options::View::PageModeAfterFullScreen, PageModeAfterFullScreen)
        KWB_PCR_VALUE(PCR::Options::View::PageLayout, PageLayout)

    private:
        PCR::Options::View& m_group;
    };

    class Misc {
    public:
        explicit Misc(PCR::Options::Misc& group) : m_group(group) {}
        KWB_PCR_VALUE(bool, RetainHyperlinks)
        KWB_PCR_VALUE(bool, RetainBookmarks)
        KWB_PCR_VALUE(bool, RetainComments)
        KWB_PCR_VALUE(bool, ConvertHeadingsToBookmarks)
        KWB_PCR_VALUE(bool, ExcelPrintEntireWorkbook)
        KWB_PCR_TEXT(MergeBeforeList)
        KWB_PCR_TEXT(MergeAfterList)

    private:
        PCR::Options::Misc& m_group;
    };

    PCROptions();
    PCROptions(const PCROptions& other);
    virtual ~PCROptions();
    // Copies the record only; the accessors stay bound to this object's own.
    PCROptions& operator=(const PCROptions& other);
    bool operator==(const PCROptions& other) const;

    static PCROptions& GetInstance();

    PCR::Options& GetOptions() { return m_options; }
    const PCR::Options& GetOptions() const { return m_options; }

    Document& GetDocument() { return m_document; }
    const Document& GetDocument() const { return m_document; }
    Security& GetSecurity() { return m_security; }
    const Security& GetSecurity() const { return m_security; }
    Page& GetPage() { return m_page; }
    const Page& GetPage() const { return m_page; }
    Compression& GetCompression() { return m_compression; }
    const Compression& GetCompression() const { return m_compression; }
    Fonts& GetFonts() { return m_fonts; }
    const Fonts& GetFonts() const { return m_fonts; }
    Color& GetColor() { return m_color; }
    const Color& GetColor() const { return m_color; }
    View& GetView() { return m_view; }
    const View& GetView() const { return m_view; }
    Misc& GetMisc() { return m_misc; }
    const Misc& GetMisc() const { return m_misc; }

    // The engine's standard values.
    void Reset();
    void LoadStandard();
    void Load(const QString& path);
    void Save(const QString& path) const;
    // The default file when it exists, else the standard values. Read as
    // every settings file is (KWB/Options/Model/SettingsFile.h), and never shows a
    // box: a damaged file is set aside for the common notice, a refused
    // value keeps its standard value.
    void LoadDefault();
    void SaveDefault() const;
    // The user data directory followed by "Options.PCR.pcrt".
    static QString DefaultPath();

private:
    PCR::Options m_options;
    Document m_document;
    Security m_security;
    Page m_page;
    Compression m_compression;
    Fonts m_fonts;
    Color m_color;
    View m_view;
    Misc m_misc;
};

#undef KWB_PCR_VALUE
#undef KWB_PCR_TEXT

} // namespace KWB
} // namespace Corvanta
