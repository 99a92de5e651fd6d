/*
 * Keeps the conversion settings in one shared object and moves them to and from an XML file in the
 * user's data directory. Loading starts from the defaults of Reset() and replaces a value only
 * where the file holds an acceptable one, so a partial or damaged file still leaves usable
 * settings. The setters shown here and Load() apply the same limits to the AutoCAD numbers.
 * Neither loading nor saving reports a failure to the caller.
 */
#include "KWB/Options/ConversionOptions.h"

#include "KWB/FileSystem.h"
#include "KWB/Options/ReplaceFile.h"
#include "KWB/Options/XMLDoc.h"

#include <QFileInfo>

namespace Corvanta {
namespace KWB {

namespace {

const QString kFileName = QStringLiteral("Options.PDFConversion.xml");
const double kMaxInsertion = 100000000.0;
const double kMinScale = 0.00001;
const double kMaxScale = 100000.0;

// Built during static initialization, when the order across source files is not fixed, so the
// constructor and Reset() should keep to plain constants and not reach for other global objects.
ConversionOptions l_ConversionOptions;

// An integer element that counts only when it reads and is one of the
// accepted values.
bool ReadChoice(const XML::Node& node, const char* name, int low, int high, int& value)
{
    // The number is read into a local first, so `value` stays as it was when the element is
    // refused.
    int read = 0;
    if (!node.GetVar(QString::fromLatin1(name), read) || read < low || read > high)
        return false;
    value = read;
    return true;
}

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
    // These defaults are also what remains for each choice that Load() refuses, so changing one
    // changes how incomplete files are read.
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
    return GetUserDataDirPath(true) + kFileName;
}

void ConversionOptions::LoadDefault()
{
    const QString path = DefaultPath();
    // The check is needed for the defaults: Load() returns without resetting when the file is
    // missing, which would keep the current settings.
    if (QFileInfo::exists(path))
        Load(path);
    else
        Reset();
}

void ConversionOptions::SaveDefault() const
{
    Save(DefaultPath());
}

void ConversionOptions::Load(const QString& path)
{
    // An empty or missing path leaves the current settings alone. Past this point they are lost,
    // even if the file turns out to have no Conversion section.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    Reset();
    try {
        const XML::Doc doc(path, 0);
        const XML::Node conversion = XML::GetSettingsSection(doc, QStringLiteral("Conversion"));
        if (!conversion.IsValid())
            return;
        int value = 0;
        // The limits must follow the enumerations, since the number is cast without another check.
        // An MSExcelFormat of 3, for example, is refused and leaves the 2007 default, while 1 and
        // 2 are taken.
        if (ReadChoice(conversion, "MSPowerPointFormat", 1, 1, value))
            m_msPowerPointFormat = MSPowerPointFormat(value);
        if (ReadChoice(conversion, "MSExcelFormat", 1, 2, value))
            m_msExcelFormat = MSExcelFormat(value);
        if (ReadChoice(conversion, "MSWordFormat", 1, 2, value))
            m_msWordFormat = MSWordFormat(value);
        conversion.GetVar(QStringLiteral("OpenFileAfterConversion"), m_openFileAfterConversion);

        const XML::Node cad = conversion.GetNode(QStringLiteral("AutoCAD"));
        // Without this section the AutoCAD settings stay at their defaults, while the Office
        // choices read above are kept.
        if (!cad.IsValid())
            return;
        if (ReadChoice(cad, "Format", 0, 1, value))
            m_autoCADFormat = ConversionParams::TargetFormat(value);
        if (ReadChoice(cad, "ColorPalette", 0, 1, value))
            m_autoCADColorPalette = AutoCADConversionOptions::ColorPalette(value);
        if (ReadChoice(cad, "Units", 0, 1, value))
            m_autoCADUnits = AutoCADConversionOptions::Units(value);
        if (ReadChoice(cad, "PolylineWidth", 0, 1, value))
            m_autoCADPolylineWidth = AutoCADConversionOptions::PolylineWidth(value);
        cad.GetVar(QStringLiteral("X"), m_autoCADX);
        // The number is read straight into the member and checked afterwards, so a value out of
        // range, such as 200000000, falls back to 0 and is not clamped to the limit.
        if (!IsValidAutoCADX(m_autoCADX))
            m_autoCADX = 0.0;
        cad.GetVar(QStringLiteral("Y"), m_autoCADY);
        if (!IsValidAutoCADY(m_autoCADY))
            m_autoCADY = 0.0;
        cad.GetVar(QStringLiteral("Merge"), m_autoCADMerge);
        cad.GetVar(QStringLiteral("Scale"), m_autoCADScale);
        // Zero and negative scales fail the lower limit and become 1.0, which leaves the drawing's
        // size unchanged.
        if (!IsValidAutoCADScale(m_autoCADScale))
            m_autoCADScale = 1.0;
    } catch (...) {
        // A damaged file: what was read before the damage stays.
    }
}

void ConversionOptions::Save(const QString& path) const
{
    if (path.isEmpty())
        return;
    try {
        // The element names and the nesting have to match what Load() looks up; a name changed on
        // one side only makes that setting silently return to its default.
        XML::Doc doc(QStringLiteral("KWB"));
        XML::Node conversion = doc.GetRootNode().AddNode(QStringLiteral("Options")).AddNode(QStringLiteral("Conversion"));
        // The members are written as they are, without the getters' replacement of 0. Load()
        // refuses a 0 here, so it comes back as the 2007 format.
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
        // Nothing is reported; a failed write leaves the previous file.
        ReplaceFileContent(path, doc.ToText());
    } catch (...) {
    }
}

MSWordFormat ConversionOptions::GetMSWordFormat() const
{
    // Zero stands for no format chosen and is answered with the 2007 format; the member itself is
    // not changed.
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
    // The enumeration is shared with other conversion targets, so any format but these two is
    // ignored and the previous one stays.
    if (format == ConversionParams::AutoCADDWG || format == ConversionParams::AutoCADDXF)
        m_autoCADFormat = format;
}

void ConversionOptions::SetAutoCADX(double x)
{
    // A refused value is dropped without notice; a caller that has to tell the user should ask
    // IsValidAutoCADX() first.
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
    if (IsValidAutoCADScale(scale))
        m_autoCADScale = scale;
}

bool ConversionOptions::IsValidAutoCADX(double x)
{
    return x >= -kMaxInsertion && x <= kMaxInsertion; // false for a NaN
}

bool ConversionOptions::IsValidAutoCADY(double y)
{
    // Both coordinates share one range, from -100000000 to 100000000 with the ends included.
    return IsValidAutoCADX(y);
}

bool ConversionOptions::IsValidAutoCADScale(double scale)
{
    // Both comparisons are false for a NaN, so it is refused along with zero and negative scales.
    return scale >= kMinScale && scale <= kMaxScale;
}

bool ConversionOptions::operator==(const ConversionOptions& other) const
{
    // Compares the stored members and not the getters' answers, so a format of 0 differs from 2007
    // although both read the same. The doubles are compared exactly, without a tolerance. A new
    // setting has to be added here as well as in Reset(), Load() and Save(), or a change of it
    // goes unnoticed.
    return m_msWordFormat == other.m_msWordFormat && m_msPowerPointFormat == other.m_msPowerPointFormat &&
           m_msExcelFormat == other.m_msExcelFormat && m_openFileAfterConversion == other.m_openFileAfterConversion &&
           m_autoCADFormat == other.m_autoCADFormat && m_autoCADColorPalette == other.m_autoCADColorPalette &&
           m_autoCADUnits == other.m_autoCADUnits && m_autoCADPolylineWidth == other.m_autoCADPolylineWidth &&
           m_autoCADX == other.m_autoCADX && m_autoCADY == other.m_autoCADY &&
           m_autoCADMerge == other.m_autoCADMerge && m_autoCADScale == other.m_autoCADScale;
}

} // namespace KWB
} // namespace Corvanta
