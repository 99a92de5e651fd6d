#pragma once
// The application's own conversion preferences, kept in
// "Options.PDFConversion.xml" of the user data directory: the output formats
// of Word, PowerPoint and Excel conversions, whether a converted file is
// opened, and the settings of conversions to CAD drawings. No operation
// reports an error: a missing or damaged file gives the defaults (plus what
// was read before the damage), a failed save keeps the previous file.

#include "KWB/Model/Error.h"
#include "KWB/Conversion/Model/ConversionParams.h"

#include <QString>

namespace Corvanta {
namespace KWB {

enum MSWordFormat {
    MSWordFormatRTF = 1,
    MSWordFormat2007 = 2,
};

enum MSPowerPointFormat {
    MSPowerPointFormat2007 = 1,
};

enum MSExcelFormat {
    MSExcelFormat2007 = 1,
    MSExcelFormatCSV = 2,
};

class ConversionOptions {
public:
    ConversionOptions();
    virtual ~ConversionOptions();

    static ConversionOptions* GetInstance();

    void Reset();
    void LoadStandard();
    void Load(const QString& path);
    Error Save(const QString& path) const;
    void LoadDefault();
    // The empty record, or why the file could not be written.
    Error SaveDefault() const;
    static QString DefaultPath();

    // A stored 0 reads as the default format.
    MSWordFormat GetMSWordFormat() const;
    MSPowerPointFormat GetMSPowerPointFormat() const;
    MSExcelFormat GetMSExcelFormat() const;
    bool GetOpenFileAfterConversion() const { return m_openFileAfterConversion; }
    ConversionParams::TargetFormat GetAutoCADFormat() const { return m_autoCADFormat; }
    AutoCADConversionOptions::ColorPalette GetAutoCADColorPalette() const { return m_autoCADColorPalette; }
    AutoCADConversionOptions::Units GetAutoCADUnits() const { return m_autoCADUnits; }
    AutoCADConversionOptions::PolylineWidth GetAutoCADPolylineWidth() const { return m_autoCADPolylineWidth; }
    double GetAutoCADX() const { return m_autoCADX; }
    double GetAutoCADY() const { return m_autoCADY; }
    bool GetAutoCADMerge() const { return m_autoCADMerge; }
    double GetAutoCADScale() const { return m_autoCADScale; }

    // Stored unchecked.
    void SetMSWordFormat(MSWordFormat format) { m_msWordFormat = format; }
    void SetMSPowerPointFormat(MSPowerPointFormat format) { m_msPowerPointFormat = format; }
    void SetMSExcelFormat(MSExcelFormat format) { m_msExcelFormat = format; }
    void SetOpenFileAfterConversion(bool open) { m_openFileAfterConversion = open; }
    void SetAutoCADColorPalette(AutoCADConversionOptions::ColorPalette palette) { m_autoCADColorPalette = palette; }
    void SetAutoCADUnits(AutoCADConversionOptions::Units units) { m_autoCADUnits = units; }
    void SetAutoCADPolylineWidth(AutoCADConversionOptions::PolylineWidth width) { m_autoCADPolylineWidth = width; }
    void SetAutoCADMerge(bool merge) { m_autoCADMerge = merge; }
    // Stored only when valid (DWG or DXF; the ranges below); otherwise ignored.
    void SetAutoCADFormat(ConversionParams::TargetFormat format);
    void SetAutoCADX(double x);
    void SetAutoCADY(double y);
    void SetAutoCADScale(double scale);

    // X and Y from -100,000,000 to 100,000,000, the scale from 0.00001 to
    // 100,000, bounds included; never a NaN.
    static bool IsValidAutoCADX(double x);
    static bool IsValidAutoCADY(double y);
    static bool IsValidAutoCADScale(double scale);

    bool operator==(const ConversionOptions& other) const;
    bool operator!=(const ConversionOptions& other) const { return !(*this == other); }

private:
    MSWordFormat m_msWordFormat;
    MSPowerPointFormat m_msPowerPointFormat;
    MSExcelFormat m_msExcelFormat;
    bool m_openFileAfterConversion;
    ConversionParams::TargetFormat m_autoCADFormat;
    AutoCADConversionOptions::ColorPalette m_autoCADColorPalette;
    AutoCADConversionOptions::Units m_autoCADUnits;
    AutoCADConversionOptions::PolylineWidth m_autoCADPolylineWidth;
    double m_autoCADX;
    double m_autoCADY;
    bool m_autoCADMerge;
    double m_autoCADScale;
};

} // namespace KWB
} // namespace Corvanta
