/*
 * Keeps the conversion settings in one static object, fills them from XML and writes them back.
 * Load starts from the defaults of Reset and overwrites field by field, so a file may hold just
 * some of the settings. Choices travel as integers through a range check, the three CAD numbers
 * through the IsValid functions, which the setters use too. Save writes the node and value names
 * that Load asks for; a name changed on one side only would send that setting back to its default
 * at the next load.
 */
#include "KWB/Options/Model/ConversionOptions.h"

#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ReplaceFile.h"
#include "KWB/Options/Model/SettingsFile.h"
#include "KWB/Options/Model/XMLDoc.h"

#include <QFile>
#include <QFileInfo>

#include <type_traits>

namespace Corvanta {
namespace KWB {

namespace {

const QString kFileName = QStringLiteral("Options.PDFConversion.xml");
// One bound serves X and Y in both directions: 100000000.0 and -100000000.0 still pass, anything
// beyond is refused.
const double kMaxInsertion = 100000000.0;
const double kMinScale = 0.00001;
const double kMaxScale = 100000.0;

ConversionOptions l_ConversionOptions;

} // namespace

ConversionOptions::ConversionOptions()
{
    Reset();
}

ConversionOptions::~ConversionOptions() = default;

ConversionOptions* ConversionOptions::GetInstance()
{
    return &l_ConversionOptions;
}

void ConversionOptions::Reset()
{
    // These values double as the fallbacks of Load: a setting the file does not supply stays as
    // assigned here, so a changed default also changes how incomplete files load.
    m_msWordFormat = MSWordFormat2007;
    m_msPowerPointFormat = MSPowerPointFormat2007;
    m_msExcelFormat = MSExcelFormat2007;
    m_openFileAfterConversion = true;
    m_autoCADFormat = ConversionParams::AutoCADDXF;
    m_autoCADColorPalette = AutoCADConversionOptions::StandardPalette;
    m_autoCADUnits = AutoCADConversionOptions::Millimeters;
    m_autoCADPolylineWidth = AutoCADConversionOptions::WidthFromSource;
    m_autoCADX = 0.0;
    m_autoCADY = 0.0;
    m_autoCADMerge = false;
    m_autoCADScale = 1.0;
}

void ConversionOptions::LoadStandard()
{
    Reset();
}

QString ConversionOptions::DefaultPath()
{
    // The name is appended without a separator, so the directory path has to end in one.
    return GetUserDataDirPath(true) + kFileName;
}

void ConversionOptions::LoadDefault()
{
    const QString path = DefaultPath();
    if (QFileInfo::exists(path))
        Load(path);
    else
        Reset();
}

Error ConversionOptions::SaveDefault() const
{
    return Save(DefaultPath());
}

void ConversionOptions::Load(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    Reset();
    SettingsFile file(path);
    const XML::Node conversion = file.Section(QStringLiteral("Conversion"));
    if (!conversion.IsValid())
        return;
    // Each value that reads and is one of the accepted ones is taken; every
    // other keeps its default.
    const auto choice = [&](const XML::Node& node, const char* group, const char* name, int low, int high,
                            auto& field) {
        // The number is read into a copy and reaches the field only on success. If the file holds
        // 3 for MSWordFormat, the range 1 to 2 turns it down and the field stays at
        // MSWordFormat2007.
        int value = int(field);
        // Joins group and name, for example "AutoCAD/" and "Units" to "AutoCAD/Units", so nested
        // values are told apart from those directly under "Conversion".
        const QString key = QString::fromLatin1(group) + QString::fromLatin1(name);
        // Inside this generic lambda decltype(field) is a reference type; it is stripped so that
        // the cast builds an enum value from the integer.
        if (file.ReadInt(node, QString::fromLatin1(name), key, low, high, value))
            field = std::remove_reference_t<decltype(field)>(value);
    };
    // The bounds follow the enumerators: PowerPoint has just 1, Excel and Word have 1 and 2. A new
    // enumerator needs a wider bound here, or a saved choice is lost at the next load.
    choice(conversion, "", "MSPowerPointFormat", 1, 1, m_msPowerPointFormat);
    choice(conversion, "", "MSExcelFormat", 1, 2, m_msExcelFormat);
    choice(conversion, "", "MSWordFormat", 1, 2, m_msWordFormat);
    file.ReadBool(conversion, QStringLiteral("OpenFileAfterConversion"), QStringLiteral("OpenFileAfterConversion"),
                  m_openFileAfterConversion);

    const XML::Node cad = conversion.GetNode(QStringLiteral("AutoCAD"));
    choice(cad, "AutoCAD/", "Format", 0, 1, m_autoCADFormat);
    choice(cad, "AutoCAD/", "ColorPalette", 0, 1, m_autoCADColorPalette);
    choice(cad, "AutoCAD/", "Units", 0, 1, m_autoCADUnits);
    choice(cad, "AutoCAD/", "PolylineWidth", 0, 1, m_autoCADPolylineWidth);
    // The same validators guard the setters, so a file cannot bring in a number that SetAutoCADX
    // would ignore.
    file.ReadDouble(cad, QStringLiteral("X"), QStringLiteral("AutoCAD/X"), IsValidAutoCADX, m_autoCADX);
    file.ReadDouble(cad, QStringLiteral("Y"), QStringLiteral("AutoCAD/Y"), IsValidAutoCADY, m_autoCADY);
    file.ReadBool(cad, QStringLiteral("Merge"), QStringLiteral("AutoCAD/Merge"), m_autoCADMerge);
    file.ReadDouble(cad, QStringLiteral("Scale"), QStringLiteral("AutoCAD/Scale"), IsValidAutoCADScale, m_autoCADScale);
}

Error ConversionOptions::Save(const QString& path) const
{
    if (path.isEmpty())
        return Error(ERR_FILE_PATH_NOT_SPECIFIED, __PRETTY_FUNCTION__, __LINE__);
    // An exception raised while the document is built or saved comes back as a return value: an
    // Error as it is, anything else as ERR_UNKNOWN with the path.
    try {
        XML::Doc doc(QStringLiteral("KWB"));
        XML::Node conversion = doc.GetRootNode().AddNode(QStringLiteral("Options")).AddNode(QStringLiteral("Conversion"));
        // Enums are stored by number, so renumbering an enumerator changes the meaning of files
        // already written.
        conversion.AddVar(QStringLiteral("MSPowerPointFormat"), int(m_msPowerPointFormat));
        conversion.AddVar(QStringLiteral("MSExcelFormat"), int(m_msExcelFormat));
        conversion.AddVar(QStringLiteral("MSWordFormat"), int(m_msWordFormat));
        conversion.AddVar(QStringLiteral("OpenFileAfterConversion"), m_openFileAfterConversion);
        XML::Node cad = conversion.AddNode(QStringLiteral("AutoCAD"));
        cad.AddVar(QStringLiteral("Format"), int(m_autoCADFormat));
        cad.AddVar(QStringLiteral("ColorPalette"), int(m_autoCADColorPalette));
        cad.AddVar(QStringLiteral("Units"), int(m_autoCADUnits));
        cad.AddVar(QStringLiteral("PolylineWidth"), int(m_autoCADPolylineWidth));
        cad.AddVar(QStringLiteral("X"), m_autoCADX);
        cad.AddVar(QStringLiteral("Y"), m_autoCADY);
        cad.AddVar(QStringLiteral("Merge"), m_autoCADMerge);
        cad.AddVar(QStringLiteral("Scale"), m_autoCADScale);
        // A failed write leaves the previous file.
        return SaveSettingsFile(path, doc.ToText(), __PRETTY_FUNCTION__, __LINE__);
    } catch (const Error& error) {
        return error;
    } catch (...) {
        return Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__, 0, QFile::encodeName(path).toStdString());
    }
}

MSWordFormat ConversionOptions::GetMSWordFormat() const
{
    // No enumerator has the value 0, but the unchecked setter can be given one through a cast.
    // Save still writes the raw 0, which Load then refuses in favour of the default.
    return m_msWordFormat == 0 ? MSWordFormat2007 : m_msWordFormat;
}

MSPowerPointFormat ConversionOptions::GetMSPowerPointFormat() const
{
    return m_msPowerPointFormat == 0 ? MSPowerPointFormat2007 : m_msPowerPointFormat;
}

MSExcelFormat ConversionOptions::GetMSExcelFormat() const
{
    return m_msExcelFormat == 0 ? MSExcelFormat2007 : m_msExcelFormat;
}

void ConversionOptions::SetAutoCADFormat(ConversionParams::TargetFormat format)
{
    if (format == ConversionParams::AutoCADDWG || format == ConversionParams::AutoCADDXF)
        m_autoCADFormat = format;
}

void ConversionOptions::SetAutoCADX(double x)
{
    if (IsValidAutoCADX(x))
        m_autoCADX = x;
}

void ConversionOptions::SetAutoCADY(double y)
{
    if (IsValidAutoCADY(y))
        m_autoCADY = y;
}

void ConversionOptions::SetAutoCADScale(double scale)
{
    // A refused scale leaves the previous one: after 2.0, a call with 0.0 keeps 2.0.
    if (IsValidAutoCADScale(scale))
        m_autoCADScale = scale;
}

bool ConversionOptions::IsValidAutoCADX(double x)
{
    return x >= -kMaxInsertion && x <= kMaxInsertion; // false for a NaN
}

bool ConversionOptions::IsValidAutoCADY(double y)
{
    return IsValidAutoCADX(y);
}

bool ConversionOptions::IsValidAutoCADScale(double scale)
{
    // The lower bound lies above zero, which rules out zero and negative scales; a NaN fails both
    // comparisons.
    return scale >= kMinScale && scale <= kMaxScale;
}

bool ConversionOptions::operator==(const ConversionOptions& other) const
{
    // Compares the stored fields, not the getters' results: a raw 0 and MSWordFormat2007 differ
    // here although GetMSWordFormat returns the same for both. The doubles are compared exactly,
    // without a tolerance.
    return m_msWordFormat == other.m_msWordFormat && m_msPowerPointFormat == other.m_msPowerPointFormat &&
           m_msExcelFormat == other.m_msExcelFormat && m_openFileAfterConversion == other.m_openFileAfterConversion &&
           m_autoCADFormat == other.m_autoCADFormat && m_autoCADColorPalette == other.m_autoCADColorPalette &&
           m_autoCADUnits == other.m_autoCADUnits && m_autoCADPolylineWidth == other.m_autoCADPolylineWidth &&
           m_autoCADX == other.m_autoCADX && m_autoCADY == other.m_autoCADY &&
           m_autoCADMerge == other.m_autoCADMerge && m_autoCADScale == other.m_autoCADScale;
}

} // namespace KWB
} // namespace Corvanta
