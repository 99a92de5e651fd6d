/*
 * Puts a Qt-typed, exception-stopping layer over one engine settings record. Nearly every
 * operation runs as a lambda inside Guarded or GuardedVoid, which pass a failure to ShowCaught and
 * then return normally. The getters and setters are generated by two macros and work through
 * references into m_options, so all groups of one object share that single record. Load and
 * LoadDefault fill a separate record first and assign it to m_options at the end; Save turns the
 * record into text and hands that to the common settings-file writer.
 */
#include "KWB/PDFCreation/PCROptions.h"

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ReplaceFile.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "converter/XML/DOMCore.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/XML/XMLNode.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace Corvanta {
namespace KWB {

namespace {

// Built during static initialisation, before kFileName below, so the default constructor must not
// use DefaultPath or LoadDefault. An exception thrown at that time could not be caught by anyone
// and would end the program.
PCROptions l_PCROptions;

const QString kFileName = QStringLiteral("Options.PCR.pcrt");

// Shows the exception being handled (call only inside a catch): the engine's
// own record as it is, anything else as ERR_UNKNOWN raised at `function`.
void ShowCaught(const char* function, unsigned line)
{
    try {
        // Throws the exception in flight again so that its type can be sorted here once for both
        // guards. Outside a catch there is nothing to throw again and the program would end.
        throw;
    } catch (const PCR::Error& error) {
        ErrorMessageDialog::ShowError(error, nullptr);
    } catch (...) {
        ErrorMessageDialog::ShowError(Error(ERR_UNKNOWN, function, line), nullptr);
    }
}

// Result is deduced from `neutral`, and the value of the call is converted to it: QString() makes
// a text getter, false a comparison. `neutral` is built by the caller before the try block, so it
// should be something that cannot fail.
template <typename Result, typename Call>
Result Guarded(const char* function, unsigned line, Result neutral, Call&& call)
{
    try {
        return std::forward<Call>(call)();
    } catch (...) {
        ShowCaught(function, line);
        return neutral;
    }
}

// Separate from Guarded because an operation without a result has no neutral value to return; the
// caller cannot tell from the return that the call failed.
template <typename Call> void GuardedVoid(const char* function, unsigned line, Call&& call)
{
    try {
        std::forward<Call>(call)();
    } catch (...) {
        ShowCaught(function, line);
    }
}

// Texts cross as UCS-4 code points (a surrogate pair is one code point),
// passwords as UTF-8 bytes, paths in native form.
std::wstring ToWide(const QString& text)
{
    return text.toStdWString();
}

QString FromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::string ToBytes(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Built from pointer and length, so a zero character inside the text does not cut it short.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromBytes(const std::string& bytes)
{
    // Bytes that are not valid UTF-8 come out as replacement characters, so such a value is not
    // the same after a get and a set.
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

std::wstring ToEnginePath(const QString& path)
{
    // Changes "/" to "\" on Windows and leaves the path as it is where "/" is already the native
    // separator.
    return ToWide(QDir::toNativeSeparators(path));
}

// Fills a reset record from a settings document's text; throws as the
// engine refuses it.
void LoadText(PCR::Options& options, const std::string& text)
{
    // Parsed here, not by the engine's XMLDocument, which takes every
    // failure for a text it cannot read: memory that runs out passes on as
    // what it is, and a text that is no XML as the parser's own exception.
    const Common::DOM::DocumentPtr doc = Common::DOM::Parse(text);
    // A plain pointer into the tree that `doc` keeps alive, which is why the node made below
    // receives both.
    Poco::XML::Element* root =
        doc.isNull() ? nullptr : Common::DOM::FirstChildElement(doc.get(), PCR::Options::KEY_ROT);
    // Well-formed XML without the expected root element is refused here, before the reset, so
    // `options` is still untouched at this point.
    if (!root)
        throw PCR::Error(PCR::ERR_WRONG_PARAM, CORVANTA_HERE);
    // From here the earlier values are gone, even if the load then throws. Callers therefore pass
    // a scratch record and never m_options itself.
    options.Reset();
    options.Load(std::make_shared<PCR::XMLNode>(doc, root));
}

} // namespace

// The function name and line are macro arguments outside the lambda, so they name the member that
// uses the macro; taken inside, the name would be that of the lambda. Both macros capture by
// reference, and a comma in the argument has to stand inside parentheses.
#define KWB_PCR_GUARD(neutral, expression) Guarded(__PRETTY_FUNCTION__, __LINE__, neutral, [&] { return expression; })
#define KWB_PCR_GUARD_VOID(statement) GuardedVoid(__PRETTY_FUNCTION__, __LINE__, [&] { statement; })

// A plain value passes unchanged; the engine checks it.
#define KWB_PCR_VALUE_DEF(Class, Type, Name)                                                                           \
    Type PCROptions::Class::Get##Name() const                                                                          \
    {                                                                                                                  \
        return KWB_PCR_GUARD(Type(), m_group.Get##Name());                                                             \
    }                                                                                                                  \
    void PCROptions::Class::Set##Name(Type value)                                                                      \
    {                                                                                                                  \
        KWB_PCR_GUARD_VOID(m_group.Set##Name(value));                                                                  \
    }
// A text in the engine's wide form (To/From: the conversion pair).
#define KWB_PCR_TEXT_DEF(Class, Name, To, From)                                                                        \
    QString PCROptions::Class::Get##Name() const                                                                       \
    {                                                                                                                  \
        return KWB_PCR_GUARD(QString(), From(m_group.Get##Name()));                                                    \
    }                                                                                                                  \
    void PCROptions::Class::Set##Name(const QString& value)                                                            \
    {                                                                                                                  \
        KWB_PCR_GUARD_VOID(m_group.Set##Name(To(value)));                                                              \
    }

// This line produces GetTitle, which returns FromWide(m_group.GetTitle()), and SetTitle, which
// passes ToWide(value) on. Each entry in the list needs its KWB_PCR_TEXT or KWB_PCR_VALUE
// counterpart in the class with the same type and name; a declaration without an entry here fails
// at link time once it is used.
KWB_PCR_TEXT_DEF(Document, Title, ToWide, FromWide)
KWB_PCR_TEXT_DEF(Document, Subject, ToWide, FromWide)
KWB_PCR_TEXT_DEF(Document, Author, ToWide, FromWide)
KWB_PCR_TEXT_DEF(Document, Keywords, ToWide, FromWide)

KWB_PCR_VALUE_DEF(Security, bool, SecurePDF)
KWB_PCR_TEXT_DEF(Security, PasswordOpen, ToBytes, FromBytes)
KWB_PCR_TEXT_DEF(Security, PasswordChange, ToBytes, FromBytes)
KWB_PCR_VALUE_DEF(Security, bool, AllowPrint)
KWB_PCR_VALUE_DEF(Security, bool, AllowCopyContent)
KWB_PCR_VALUE_DEF(Security, bool, AllowModifyDocument)
KWB_PCR_VALUE_DEF(Security, bool, AllowAddComments)
KWB_PCR_VALUE_DEF(Security, bool, AllowFillForms)
KWB_PCR_VALUE_DEF(Security, bool, AllowCopyContentForAccessibility)
KWB_PCR_VALUE_DEF(Security, bool, AllowAssembleDocument)
KWB_PCR_VALUE_DEF(Security, bool, LowResPrintOnly)

KWB_PCR_VALUE_DEF(Page, bool, ResizePages)
KWB_PCR_VALUE_DEF(Page, bool, OrientationPortrait)
KWB_PCR_VALUE_DEF(Page, int, Scale)

PCR::Options::Page::PaperSize PCROptions::Page::GetPaperSize(double& width, double& height) const
{
    // The engine writes straight into the caller's variables through the capture by reference.
    // After a failure the result is PAPER_CUSTOM and the two sizes are whatever they were when the
    // exception came, so callers should set them beforehand.
    return KWB_PCR_GUARD(PCR::Options::Page::PAPER_CUSTOM, m_group.GetPaperSize(width, height));
}

void PCROptions::Page::SetPaperSize(PCR::Options::Page::PaperSize size, double width, double height)
{
    KWB_PCR_GUARD_VOID(m_group.SetPaperSize(size, width, height));
}

// Binds the three image groups to parts of the same engine group, so a change made through any of
// them lands in the one record.
PCROptions::Compression::Compression(PCR::Options::Compression& group)
    : m_group(group), m_colorImages(group.GetColorImages()), m_greyscaleImages(group.GetGreyscaleImages()),
      m_monochromeImages(group.GetMonochromeImages())
{
}

// A nested class is given as its path inside PCROptions, as in Compression::CGImages. The
// definitions for CGImages serve both colour and greyscale images, which inherit them; monochrome
// images have their own because their compression enumeration differs and they have no quality.
KWB_PCR_VALUE_DEF(Compression, bool, CompressText)
KWB_PCR_VALUE_DEF(Compression::CGImages, PCR::Options::Compression::ImageDownsample, Downsample)
KWB_PCR_VALUE_DEF(Compression::CGImages, PCR::Options::Compression::CGImageCompression, Compression)
KWB_PCR_VALUE_DEF(Compression::CGImages, int, Resolution)
KWB_PCR_VALUE_DEF(Compression::CGImages, PCR::Options::Compression::ImageJPEGQuality, Quality)
KWB_PCR_VALUE_DEF(Compression::MonochromeImages, PCR::Options::Compression::ImageDownsample, Downsample)
KWB_PCR_VALUE_DEF(Compression::MonochromeImages, PCR::Options::Compression::MonochromeImages::Compression, Compression)
KWB_PCR_VALUE_DEF(Compression::MonochromeImages, int, Resolution)

KWB_PCR_VALUE_DEF(Fonts, bool, EmbedAllFonts)
KWB_PCR_VALUE_DEF(Fonts, bool, SubsetFonts)
KWB_PCR_VALUE_DEF(Fonts, int, Percentage)
KWB_PCR_TEXT_DEF(Fonts, UseAlwaysList, ToWide, FromWide)
KWB_PCR_TEXT_DEF(Fonts, UseNeverList, ToWide, FromWide)

KWB_PCR_VALUE_DEF(Color, bool, ConvertCMYK2RGB)
KWB_PCR_VALUE_DEF(Color, PCR::Options::Color::ColorModel, ColorModel)

KWB_PCR_VALUE_DEF(View, int, PageNumber)
KWB_PCR_VALUE_DEF(View, PCR::Options::View::ZoomMode, ZoomMode)
KWB_PCR_VALUE_DEF(View, int, ZoomPercentage)
KWB_PCR_VALUE_DEF(View, bool, HideToolbar)
KWB_PCR_VALUE_DEF(View, bool, HideMenubar)
KWB_PCR_VALUE_DEF(View, bool, HideUI)
KWB_PCR_VALUE_DEF(View, bool, ResizeWindowToPageSize)
KWB_PCR_VALUE_DEF(View, bool, CenterWindow)
KWB_PCR_VALUE_DEF(View, bool, ShowTitle)
KWB_PCR_VALUE_DEF(View, PCR::Options::View::PageMode, PageMode)
KWB_PCR_VALUE_DEF(View, PCR::Options::View::PageModeAfterFullScreen, PageModeAfterFullScreen)
KWB_PCR_VALUE_DEF(View, PCR::Options::View::PageLayout, PageLayout)

KWB_PCR_VALUE_DEF(Misc, bool, RetainHyperlinks)
KWB_PCR_VALUE_DEF(Misc, bool, RetainBookmarks)
KWB_PCR_VALUE_DEF(Misc, bool, RetainComments)
KWB_PCR_VALUE_DEF(Misc, bool, ConvertHeadingsToBookmarks)
KWB_PCR_VALUE_DEF(Misc, bool, ExcelPrintEntireWorkbook)
KWB_PCR_TEXT_DEF(Misc, MergeBeforeList, ToWide, FromWide)
KWB_PCR_TEXT_DEF(Misc, MergeAfterList, ToWide, FromWide)

// ---- the record ---------------------------------------------------------------

PCROptions::PCROptions()
    : m_document(m_options.GetDocument()), m_security(m_options.GetSecurity()), m_page(m_options.GetPage()),
      m_compression(m_options.GetCompression()), m_fonts(m_options.GetFonts()), m_color(m_options.GetColor()),
      m_view(m_options.GetView()), m_misc(m_options.GetMisc())
{
}

// The group objects hold references, so a memberwise copy would leave them pointing into `other`
// and dangling once it is gone. They are bound anew to this object's m_options, which is declared
// first and thus already copied when they are built. A new group has to be added here and in the
// default constructor.
PCROptions::PCROptions(const PCROptions& other)
    : m_options(other.m_options), m_document(m_options.GetDocument()), m_security(m_options.GetSecurity()),
      m_page(m_options.GetPage()), m_compression(m_options.GetCompression()), m_fonts(m_options.GetFonts()),
      m_color(m_options.GetColor()), m_view(m_options.GetView()), m_misc(m_options.GetMisc())
{
}

PCROptions::~PCROptions() = default;

PCROptions& PCROptions::operator=(const PCROptions& other)
{
    // The groups need no assignment: they refer to m_options and show the new values through it.
    KWB_PCR_GUARD_VOID(m_options = other.m_options);
    return *this;
}

bool PCROptions::operator==(const PCROptions& other) const
{
    return KWB_PCR_GUARD(false, m_options == other.m_options);
}

PCROptions& PCROptions::GetInstance()
{
    return l_PCROptions;
}

void PCROptions::Reset()
{
    KWB_PCR_GUARD_VOID(m_options.Reset());
}

void PCROptions::LoadStandard()
{
    Reset();
}

void PCROptions::Load(const QString& path)
{
    // A copy takes the file; only a complete read replaces the settings.
    GuardedVoid(__PRETTY_FUNCTION__, __LINE__, [&] {
        // Starts from the settings in use, so anything the engine's Load leaves untouched keeps
        // its present value, whereas LoadText starts from a reset record.
        PCR::Options loaded(m_options);
        loaded.Load(ToEnginePath(path));
        m_options = loaded;
    });
}

void PCROptions::Save(const QString& path) const
{
    // Taken outside the lambda, where the name is still that of Save.
    const char* const function = __PRETTY_FUNCTION__;
    GuardedVoid(function, __LINE__, [&] {
        // Thrown inside the guard, so an empty path ends in the error box and Save returns
        // normally without touching a file.
        if (path.isEmpty())
            throw PCR::Error(PCR::ERR_WRONG_PARAM, function, __LINE__);
        // The whole text exists in memory before the file is dealt with, so an engine failure
        // while forming it cannot harm the old file.
        const std::string text = m_options.ToText();
        // The folder that takes no new file keeps the old one; either
        // failure names its file or folder.
        ErrorMessageDialog::ReportFailure(
            SaveSettingsFile(path, QByteArray(text.data(), static_cast<int>(text.size())), function, __LINE__),
            nullptr);
    });
}

QString PCROptions::DefaultPath()
{
    // Joined without a separator, so this relies on the directory text ending in one.
    return GetUserDataDirPath(true) + kFileName;
}

void PCROptions::LoadDefault()
{
    // The program's own file goes through the common reading of settings
    // files: nothing is shown here, a damaged file is set aside and reported
    // with the others, a refused value keeps its default.
    try {
        // A fresh record, not a copy of the settings in use: values from before the call do not
        // mix with those of the file.
        PCR::Options loaded;
        loaded.Reset();
        SettingsFile file(DefaultPath(), PCR::Options::MAX_FILE_SIZE);
        SettingsFile::EngineForm form;
        // Tries a text on a record of its own, so a refused text leaves no trace in `loaded`.
        form.probe = [](const std::string& text) {
            PCR::Options probe;
            LoadText(probe, text);
        };
        // This callback and the next work on the same `loaded`: one fills it, the other gives its
        // content as text. They hold it by reference and must not be called after this block ends.
        form.load = [&loaded](const std::string& text) { LoadText(loaded, text); };
        form.written = [&loaded] { return loaded.ToText(); };
        form.defaults = [] {
            PCR::Options defaults;
            defaults.Reset();
            return defaults.ToText();
        };
        file.ReadEngineDocument(form);
        // Reached only when the reading returned without an exception; until then m_options is
        // unchanged.
        m_options = loaded;
    } catch (...) {
        // A failure here leads to the standard values and a log line, unlike Load, which keeps the
        // settings in use and shows a box.
        KWB_LOG << Message("The PDF creation settings could not be set up; the engine's standard values are used");
        KWB_PCR_GUARD_VOID(m_options.Reset());
    }
}

void PCROptions::SaveDefault() const
{
    // Failures are shown in the error box as for any other path; the caller gets no result.
    Save(DefaultPath());
}

} // namespace KWB
} // namespace Corvanta
