// The conversion settings file: the default layout byte for byte, round
// trips, the accepted values of every element on hand-made files, the
// setters' checks, and saves that fail keeping the old file.
#include "KWB/Options/Model/ConversionOptions.h"

#include "kwb/Child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <sys/resource.h>

namespace Corvanta {
namespace KWB {
namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure, so a case does not go on with half of its text.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Two tests compare against this text: a save of the defaults, and a save after loading a file
// that had no AutoCAD group. The numbers are the stored forms of the enumerators: Word 2 is
// MSWordFormat2007 and 1 is RTF, Excel 1 is MSExcelFormat2007 and 2 is CSV, and the AutoCAD Format
// 1 is DXF and 0 is DWG. A changed default or a reordered element fails both tests.
const char kDefaultFile[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<KWB xml:lang=\"en-CA\">\r\n"
                            "\t<Options>\r\n"
                            "\t\t<Conversion>\r\n"
                            "\t\t\t<MSPowerPointFormat>1</MSPowerPointFormat>\r\n"
                            "\t\t\t<MSExcelFormat>1</MSExcelFormat>\r\n"
                            "\t\t\t<MSWordFormat>2</MSWordFormat>\r\n"
                            "\t\t\t<OpenFileAfterConversion>true</OpenFileAfterConversion>\r\n"
                            "\t\t\t<AutoCAD>\r\n"
                            "\t\t\t\t<Format>1</Format>\r\n"
                            "\t\t\t\t<ColorPalette>0</ColorPalette>\r\n"
                            "\t\t\t\t<Units>0</Units>\r\n"
                            "\t\t\t\t<PolylineWidth>0</PolylineWidth>\r\n"
                            "\t\t\t\t<X>0</X>\r\n"
                            "\t\t\t\t<Y>0</Y>\r\n"
                            "\t\t\t\t<Merge>false</Merge>\r\n"
                            "\t\t\t\t<Scale>1</Scale>\r\n"
                            "\t\t\t</AutoCAD>\r\n"
                            "\t\t</Conversion>\r\n"
                            "\t</Options>\r\n"
                            "</KWB>\r\n";

// A file whose Conversion group holds `conversion` and whose AutoCAD group
// holds `cad` (no AutoCAD group for a null text).
QByteArray File(const QByteArray& conversion, const QByteArray& cad, const QByteArray& root = "KWB")
{
    // Null and empty differ here: QByteArray() leaves the AutoCAD group out, while an empty
    // literal would give an empty group. Another root name builds a file that is well-formed but
    // not a settings file.
    QByteArray text = "<" + root + "><Options><Conversion>" + conversion;
    if (!cad.isNull())
        text += "<AutoCAD>" + cad + "</AutoCAD>";
    return text + "</Conversion></Options></" + root + ">";
}

class ConversionOptionsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path() const { return m_dir.filePath(QStringLiteral("Options.PDFConversion.xml")); }
    // Returns the record that results from loading the text. It writes to the same path the tests
    // save to, so a later Save in the test replaces this file.
    ConversionOptions LoadText(const QByteArray& text)
    {
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(WriteFile(Path(), text));
        ConversionOptions options;
        // Start away from the defaults: loading resets first.
        options.SetOpenFileAfterConversion(false);
        // With 7 here and false above, a file that gives neither element must still end with scale
        // 1 and opening switched on. The cases that expect a record equal to ConversionOptions()
        // rely on this.
        options.SetAutoCADScale(7);
        options.Load(Path());
        return options;
    }
    QTemporaryDir m_dir;
};

TEST_F(ConversionOptionsFile, DefaultsSaveAsTheDocumentedFile)
{
    ConversionOptions().Save(Path());
    // Compared as std::string, which googletest prints as readable text when the two differ.
    EXPECT_EQ(ReadFile(Path()).toStdString(), std::string(kDefaultFile));
    // The skip comes after the byte comparison, so that check counts on machines without xmllint
    // too.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--xpath"), QStringLiteral("string(/KWB/Options/Conversion/AutoCAD/Scale)"), Path()});
    // The time limit of 30 seconds turns a tool that hangs into a failure. The assertion is fatal
    // because the exit code and the output mean nothing before the process has ended.
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(), QStringLiteral("1"));
}

TEST_F(ConversionOptionsFile, EveryFieldChangedLoadsBackEqual)
{
    ConversionOptions changed;
    changed.SetMSWordFormat(MSWordFormatRTF);
    changed.SetMSExcelFormat(MSExcelFormatCSV);
    changed.SetOpenFileAfterConversion(false);
    changed.SetAutoCADFormat(ConversionParams::AutoCADDWG);
    changed.SetAutoCADColorPalette(AutoCADConversionOptions::RGBPalette);
    changed.SetAutoCADUnits(AutoCADConversionOptions::Inches);
    changed.SetAutoCADPolylineWidth(AutoCADConversionOptions::WidthZero);
    changed.SetAutoCADX(-12.5);
    // This is the upper limit itself, which is still accepted; 0.00001 below is likewise the
    // smallest valid scale. A setter that refused either would leave its default behind.
    changed.SetAutoCADY(100000000);
    changed.SetAutoCADMerge(true);
    changed.SetAutoCADScale(0.00001);
    changed.Save(Path());
    ConversionOptions loaded;
    loaded.Load(Path());
    // Exact equality can be asked for because each number set above needs at most six significant
    // digits. The scale is checked again by itself, so that an equal but refused value on both
    // sides would not pass unseen.
    EXPECT_TRUE(loaded == changed);
    EXPECT_DOUBLE_EQ(loaded.GetAutoCADScale(), 0.00001);

    // Six significant digits: 12345678.9 comes back as 12345700.
    changed.SetAutoCADX(12345678.9);
    // With the earlier file gone, the text read next can come from this save alone.
    QFile::remove(Path());
    changed.Save(Path());
    EXPECT_TRUE(ReadFile(Path()).contains("<X>1.23457e+07</X>"));
    // The exponent form must be readable as well: 1.23457e+07 loads as 12345700, which is 21.1
    // more than the 12345678.9 that was set.
    loaded.Load(Path());
    EXPECT_DOUBLE_EQ(loaded.GetAutoCADX(), 12345700.0);
}

TEST_F(ConversionOptionsFile, HandMadeFilesTakeOnlyAcceptedValues)
{
    using Check = std::function<void(const ConversionOptions&)>;
    // Each case pairs a text with a check of its own, since the cases look at different getters.
    // Most expect a refused value to give the default, and the neighbours of the limits show where
    // the accepted range ends.
    const struct {
        const char* name;
        QByteArray text;
        Check check;
    } cases[] = {
        {"Word 3 and Excel 0", File("<MSWordFormat>3</MSWordFormat><MSExcelFormat>0</MSExcelFormat>", QByteArray()),
         [](const ConversionOptions& o) {
             // Neither 3 for Word nor 0 for Excel is an accepted value, so both fall back to the
             // default formats.
             EXPECT_EQ(o.GetMSWordFormat(), MSWordFormat2007);
             EXPECT_EQ(o.GetMSExcelFormat(), MSExcelFormat2007);
         }},
        {"Word 1 and Excel 2", File("<MSWordFormat>1</MSWordFormat><MSExcelFormat>2</MSExcelFormat>", QByteArray()),
         [](const ConversionOptions& o) {
             EXPECT_EQ(o.GetMSWordFormat(), MSWordFormatRTF);
             EXPECT_EQ(o.GetMSExcelFormat(), MSExcelFormatCSV);
         }},
        {"PowerPoint 2", File("<MSPowerPointFormat>2</MSPowerPointFormat>", QByteArray()),
         [](const ConversionOptions& o) { EXPECT_EQ(o.GetMSPowerPointFormat(), MSPowerPointFormat2007); }},
        {"Format 0", File("", "<Format>0</Format>"),
         [](const ConversionOptions& o) { EXPECT_EQ(o.GetAutoCADFormat(), ConversionParams::AutoCADDWG); }},
        {"Format 2", File("", "<Format>2</Format>"),
         [](const ConversionOptions& o) { EXPECT_EQ(o.GetAutoCADFormat(), ConversionParams::AutoCADDXF); }},
        {"X 200000000 and Y -5", File("", "<X>200000000</X><Y>-5</Y>"),
         [](const ConversionOptions& o) {
             // 200000000 lies beyond the limit of 100000000 and gives the default 0, while Y from
             // the same file is still taken: one refused element does not spoil the others.
             EXPECT_EQ(o.GetAutoCADX(), 0.0);
             EXPECT_EQ(o.GetAutoCADY(), -5.0);
         }},
        {"Scale 0", File("", "<Scale>0</Scale>"), [](const ConversionOptions& o) { EXPECT_EQ(o.GetAutoCADScale(), 1.0); }},
        {"Scale abc", File("", "<Scale>abc</Scale>"),
         [](const ConversionOptions& o) { EXPECT_EQ(o.GetAutoCADScale(), 1.0); }},
        {"Scale 0.00001", File("", "<Scale>0.00001</Scale>"),
         [](const ConversionOptions& o) { EXPECT_DOUBLE_EQ(o.GetAutoCADScale(), 0.00001); }},
        {"Scale 100000", File("", "<Scale>100000</Scale>"),
         [](const ConversionOptions& o) { EXPECT_EQ(o.GetAutoCADScale(), 100000.0); }},
        {"Scale 100001", File("", "<Scale>100001</Scale>"),
         [](const ConversionOptions& o) { EXPECT_EQ(o.GetAutoCADScale(), 1.0); }},
        {"Scale 500000", File("", "<Scale>500000</Scale>"),
         [](const ConversionOptions& o) { EXPECT_EQ(o.GetAutoCADScale(), 1.0); }},
        {"open False", File("<OpenFileAfterConversion>False</OpenFileAfterConversion>", QByteArray()),
         [](const ConversionOptions& o) { EXPECT_FALSE(o.GetOpenFileAfterConversion()); }},
        {"open no", File("<OpenFileAfterConversion>no</OpenFileAfterConversion>", QByteArray()),
         [](const ConversionOptions& o) { EXPECT_TRUE(o.GetOpenFileAfterConversion()); }},
        {"root Settings", File("<MSWordFormat>1</MSWordFormat>", "<Scale>5</Scale>", "Settings"),
         [](const ConversionOptions& o) { EXPECT_TRUE(o == ConversionOptions()); }},
        {"not well-formed", "<KWB><Options><Conversion><MSWordFormat>1</MSWordFormat>",
         [](const ConversionOptions& o) { EXPECT_TRUE(o == ConversionOptions()); }},
    };
    for (const auto& c : cases) {
        // The checks run inside lambdas shared by no loop variable, so the trace is what names the
        // case in a failure message.
        SCOPED_TRACE(c.name);
        // The loaded record is a temporary that lives until the end of this statement, long enough
        // for the check that takes it by reference.
        c.check(LoadText(c.text));
    }
}

TEST_F(ConversionOptionsFile, AFileWithoutTheCadGroupGainsItOnTheNextSave)
{
    // The load resets the AutoCAD settings although the file does not mention them, so the scale
    // of 7 set by LoadText is gone and the save below can match the default file.
    ConversionOptions options = LoadText(File("<MSWordFormat>1</MSWordFormat>", QByteArray()));
    EXPECT_EQ(options.GetMSWordFormat(), MSWordFormatRTF);
    options.SetMSWordFormat(MSWordFormat2007);
    options.Save(Path());
    EXPECT_EQ(ReadFile(Path()).toStdString(), std::string(kDefaultFile));

    // A stored 0 reads as the default but is written as it is.
    options.SetMSWordFormat(MSWordFormat(0));
    // The default is applied on reading: the getter answers MSWordFormat2007 while the record
    // keeps the 0, which the next save writes out. The AutoCAD setters work the other way and
    // refuse a bad value when it is set.
    EXPECT_EQ(options.GetMSWordFormat(), MSWordFormat2007);
    options.Save(Path());
    EXPECT_TRUE(ReadFile(Path()).contains("<MSWordFormat>0</MSWordFormat>"));
    ConversionOptions loaded;
    loaded.Load(Path());
    EXPECT_EQ(loaded.GetMSWordFormat(), MSWordFormat2007);
}

TEST(ConversionOptionsValues, SettersKeepOnlyValidValues)
{
    // NaN compares false with every number, so a check written as below the minimum or above the
    // maximum would let it through. It therefore needs cases of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ConversionOptions options;
    options.SetAutoCADX(100000000);
    EXPECT_EQ(options.GetAutoCADX(), 100000000.0);
    // A refused value leaves the previous one in place: X stays at the 100000000 set before and Y
    // at its default 0.
    for (double bad : {100000001.0, -100000001.0, nan}) {
        options.SetAutoCADX(bad);
        options.SetAutoCADY(bad);
    }
    EXPECT_EQ(options.GetAutoCADX(), 100000000.0);
    EXPECT_EQ(options.GetAutoCADY(), 0.0);
    // 5 is not an accepted format, so the default DXF stays; the DWG set next shows that the
    // setter does take a valid one.
    options.SetAutoCADFormat(ConversionParams::TargetFormat(5));
    EXPECT_EQ(options.GetAutoCADFormat(), ConversionParams::AutoCADDXF);
    options.SetAutoCADFormat(ConversionParams::AutoCADDWG);
    EXPECT_EQ(options.GetAutoCADFormat(), ConversionParams::AutoCADDWG);
    // Both ends belong to the range: 0.00001 and 100000 are valid, 0.000009 and 100000.5 are not.
    const struct {
        double scale;
        bool valid;
    } scales[] = {{0.00001, true}, {0.000009, false}, {0, false}, {-1, false}, {100000, true}, {100000.5, false},
                  {1000000, false}, {nan, false}};
    for (const auto& c : scales) {
        EXPECT_EQ(ConversionOptions::IsValidAutoCADScale(c.scale), c.valid) << c.scale;
        // A fresh record for each value, so a refused one shows as the default 1 and not as the
        // value of the round before. The setter and IsValidAutoCADScale must agree on each entry.
        ConversionOptions o;
        o.SetAutoCADScale(c.scale);
        EXPECT_EQ(o.GetAutoCADScale(), c.valid ? c.scale : 1.0) << c.scale;
    }
    EXPECT_FALSE(ConversionOptions::IsValidAutoCADY(nan));
}

// Saves changed settings to args[0] under a file-size limit that stops the
// write.
KWB_TEST_CHILD(SaveConversionOptionsUnderSizeLimit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    // Exit code 2 tells a limit that could not be set from a save that ran; the parent accepts 0
    // alone.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    ConversionOptions options;
    // RTF is stored as 1 where the old file has 2, so the two contents cannot be mistaken for each
    // other.
    options.SetMSWordFormat(MSWordFormatRTF);
    options.Save(args.value(0));
    return 0;
}

TEST_F(ConversionOptionsFile, ASaveThatFailsKeepsTheOldFile)
{
    ConversionOptions().Save(Path());
    const QByteArray old = ReadFile(Path());
    const KWBTest::ChildResult result = KWBTest::RunChild("SaveConversionOptionsUnderSizeLimit", {Path()});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    // The child does not report how the save went; the unchanged bytes are the evidence.
    EXPECT_EQ(ReadFile(Path()), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Options.PDFConversion.xml")});
}

} // namespace
} // namespace KWB
} // namespace Corvanta
