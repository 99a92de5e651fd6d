// The XLSX and ODS package writers over small worksheet grids: the parts and
// attributes each cell, format, font, width and rotation gives, hostile texts
// and names, the limits of the grid, and writes failing part-way. Packages are
// read back with unzip, xmllint, python3-openpyxl and python3-odf.

#include "converter/output/OOoCalcHelper.h"
#include "converter/Error.h"
#include "converter/output/MiniExcel.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace Corvanta;
using Corvanta::TestSupport::Exists;
using Corvanta::TestSupport::ScratchDir;
using VUD::CMiniExcel;
using VUD::OOoCalcHelper;

// Widens byte by byte without decoding, which is right for ASCII paths.
std::wstring Wide(const std::string& path)
{
    return std::wstring(path.begin(), path.end());
}

std::string Entry(const std::string& zip, const std::string& name)
{
    // unzip reads "[" as the start of a wildcard class.
    std::string pattern;
    // "[Content_Types].xml" is asked for as "[[]Content_Types].xml", a class holding just the
    // bracket.
    for (char c : name)
        pattern += c == '[' ? std::string("[[]") : std::string(1, c);
    return TestTools::Run({"unzip", "-p", zip, pattern}, TestTools::ErrorOutput::Passed).output;
}

// The entry names in archive order, one a line.
std::string Entries(const std::string& zip)
{
    return TestTools::Run({"unzip", "-Z1", zip}, TestTools::ErrorOutput::Passed).output;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Every entry ending in .xml or .rels passes xmllint.
void ExpectWellFormed(const ScratchDir& dir, const std::string& zip)
{
    const std::string out = dir / "unpacked";
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on after
    // it.
    ASSERT_EQ(TestTools::Run({"unzip", "-o", "-q", zip, "-d", out}).status, 0);
    std::string names = Entries(zip);
    std::size_t at = 0;
    int checked = 0;
    while (at < names.size()) {
        const std::size_t end = names.find('\n', at);
        const std::string name = names.substr(at, end - at);
        // The last name may lack its newline; moving `at` to the end of the listing then ends the
        // loop.
        at = end == std::string::npos ? names.size() : end + 1;
        // More than four characters are needed before the suffixes are cut: size() - 5 would wrap
        // round on a shorter name and substr would throw. The ODS entry "mimetype" is no XML and
        // is passed over.
        if (name.size() > 4 && (name.substr(name.size() - 4) == ".xml" || name.substr(name.size() - 5) == ".rels")) {
            const TestTools::Result r = TestTools::Run({"xmllint", "--noout", out + "/" + name});
            EXPECT_EQ(r.status, 0) << name << ": " << r.output;
            ++checked;
        }
    }
    // An empty listing would otherwise pass without one part having been looked at.
    EXPECT_GT(checked, 0);
    // Tests call this for several packages in the same directory; clearing it keeps the parts of
    // one out of the next.
    std::filesystem::remove_all(out);
}

// Gives each test a scratch directory and the steps most of them share: fill a CMiniExcel through
// Text and Number, write it with WriteXlsx or WriteOds, then read the returned path back with the
// functions above. The writer works on the grid through a pointer, so the grid has to outlive the
// write.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, so the bodies need not check
        // for these two tools.
        for (const char* tool : {"unzip", "xmllint"})
            if (!TestTools::HaveProgram(tool))
                GTEST_SKIP() << tool << " missing";
    }

    // Uses a new writer for each package, so style and font numbers collected during one write do
    // not reach the next. A test that writes two XLSX files from one grid passes a second name, or
    // the first file's path would be used again.
    std::string WriteXlsx(CMiniExcel& grid, bool wrap = false, const std::string& name = "out.xlsx")
    {
        const std::string path = m_dir / name;
        OOoCalcHelper writer(&grid);
        // Wrapping is a setting of the writer, not of the grid, and has to be in place before the
        // write starts.
        writer.m_wrapText = wrap;
        writer.WriteToExcel2007(Wide(path));
        return path;
    }

    std::string WriteOds(CMiniExcel& grid, const std::string& name = "out.ods")
    {
        const std::string path = m_dir / name;
        OOoCalcHelper writer(&grid);
        writer.WriteODS(Wide(path));
        return path;
    }

    // Raises both table limits of the grid to 5,000. Tests with several formats or fonts call it
    // before filling cells, since the limits apply while the tables grow.
    static CMiniExcel& Grow(CMiniExcel& grid)
    {
        grid.m_maxEntries = 5000;
        grid.m_maxFormats = 5000;
        return grid;
    }

    static void Text(CMiniExcel& grid, unsigned row, unsigned column, const std::u16string& text)
    {
        grid.GetCellOrGrow(row, column).SetValue(text);
    }

    // The format is set even when it is empty, which stands for General. Formats are byte strings,
    // not UTF-16 as the cell texts are.
    static void Number(CMiniExcel& grid, unsigned row, unsigned column, double value, const std::string& format = "")
    {
        grid.GetCellOrGrow(row, column).SetValue(value);
        grid.SetCellFormat(row, column, format);
    }

    // googletest builds a new fixture object for each test, so equal file names in different tests
    // do not meet.
    ScratchDir m_dir;
};

// ---- XLSX -------------------------------------------------------------------

TEST_F(PackageTest, XlsxOneTextCellHasItsSharedStringAndStyle)
{
    CMiniExcel grid(true);
    Text(grid, 0, 0, u"a&b");
    const std::string zip = WriteXlsx(grid);
    // The comparison is exact, order included: a part added, dropped or moved in the writer has to
    // be changed here too. Three sheets are listed although the grid fills one.
    EXPECT_EQ(Entries(zip), "docProps/app.xml\ndocProps/core.xml\n_rels/.rels\nxl/workbook.xml\n"
                            "xl/worksheets/sheet1.xml\nxl/worksheets/sheet2.xml\nxl/worksheets/sheet3.xml\n"
                            "xl/sharedStrings.xml\nxl/styles.xml\n[Content_Types].xml\nxl/_rels/workbook.xml.rels\n");
    const std::string sheet = Entry(zip, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(Contains(sheet, "<dimension ref=\"A1\"/>")) << sheet;
    // s="1" is the cell's style, 0 being the default format, and t="s" makes the 0 in <v> an index
    // into the shared strings, not a number.
    EXPECT_TRUE(Contains(sheet, "<row r=\"1\" spans=\"1:1\">\n<c r=\"A1\" s=\"1\" t=\"s\">\n<v>0</v>\n</c>\n</row>"))
        << sheet;
    const std::string strings = Entry(zip, "xl/sharedStrings.xml");
    EXPECT_TRUE(Contains(strings, "count=\"1\" uniqueCount=\"1\">\n<si>\n<t>a&amp;b</t>\n</si>\n</sst>")) << strings;
    // Two formats: the default one and that of the text cell.
    EXPECT_TRUE(Contains(Entry(zip, "xl/styles.xml"), "<cellXfs count=\"2\">"));
    const std::string core = Entry(zip, "docProps/core.xml");
    EXPECT_TRUE(Contains(core, "<dc:creator>KWB_Engine</dc:creator>"));
    // The creation time changes from run to run, so just its closing UTC mark is compared.
    EXPECT_TRUE(Contains(core, "Z</dcterms:created>"));
    ExpectWellFormed(m_dir, zip);
}

TEST_F(PackageTest, XlsxWritesNumbersReferencesAndTheUsedRange)
{
    CMiniExcel grid(true);
    Grow(grid);
    Number(grid, 0, 0, 0.0);          // 0 in General: not written
    Number(grid, 1, 0, 0.0, "0.00");  // written
    // Rows and columns count from zero: column 27 is AB (26 is AA), row 4 is row 5 of the sheet.
    Number(grid, 4, 27, 1234.5, "0"); // AB5
    Number(grid, 2, 1, 1e-9);         // more decimals than the fixed form keeps
    const std::string zip = WriteXlsx(grid);
    const std::string sheet = Entry(zip, "xl/worksheets/sheet1.xml");
    EXPECT_FALSE(Contains(sheet, "r=\"A1\"")) << sheet;
    // A row whose cells are all left out still gets an empty element.
    EXPECT_TRUE(Contains(sheet, "<row r=\"1\"/>")) << sheet;
    EXPECT_TRUE(Contains(sheet, "<c r=\"A2\" s=\"1\">\n<v>0.00000000</v>")) << sheet;
    // AB5 is filled before B3 yet carries style 3, which fits numbering in sheet order: A2 takes
    // 1, B3 takes 2, AB5 takes 3. Changing the cells above can therefore shift the numbers
    // expected here.
    EXPECT_TRUE(Contains(sheet, "<c r=\"AB5\" s=\"3\">\n<v>1234.50000000</v>")) << sheet;
    // Spans count columns from one, so the zero-based 27 becomes 28.
    EXPECT_TRUE(Contains(sheet, "<row r=\"5\" spans=\"28:28\">")) << sheet;
    // With eight fixed decimals 1e-9 would read 0.00000000 and the value would be lost, hence the
    // exponent form.
    EXPECT_TRUE(Contains(sheet, "<v>1e-09</v>")) << sheet;
    // The range still begins at A1, although that cell was not written.
    EXPECT_TRUE(Contains(sheet, "<dimension ref=\"A1:AB5\"/>")) << sheet;
    // No text: no shared strings, neither their content type nor their
    // relationship.
    EXPECT_FALSE(Contains(Entries(zip), "sharedStrings"));
    EXPECT_FALSE(Contains(Entry(zip, "[Content_Types].xml"), "sharedStrings"));
    EXPECT_FALSE(Contains(Entry(zip, "xl/_rels/workbook.xml.rels"), "sharedStrings"));
    ExpectWellFormed(m_dir, zip);
}

TEST_F(PackageTest, XlsxFormatCodesTakeTheirCurrencyTags)
{
    // The grid holds the pound and yen signs as single Latin-1 bytes and the euro as a leading
    // "E"; the file must hold them in UTF-8, so \xA3 becomes \xC2\xA3. Percent and date formats
    // pass unchanged, and quotes and angle brackets are escaped for the attribute.
    const struct {
        std::string format;
        std::string code;
    } cases[] = {
        {"$#,##0.00", "[$$-809]#,##0.00"},
        {"\xA3#,##0.00", "[$\xC2\xA3-809]#,##0.00"},
        {"\xA5#,##0", "[$\xC2\xA5-809]#,##0"},
        {"E#,##0", "[$\xE2\x82\xAC-2]#,##0"},
        {"0.00%", "0.00%"},
        {"dd/mm/yyyy", "dd/mm/yyyy"},
        {"0\"<&\"", "0&quot;&lt;&amp;&quot;"},
    };
    CMiniExcel grid(true);
    Grow(grid);
    unsigned row = 0;
    for (const auto& c : cases)
        Number(grid, row++, 0, 1.5, c.format);
    const std::string zip = WriteXlsx(grid);
    const std::string styles = Entry(zip, "xl/styles.xml");
    EXPECT_TRUE(Contains(styles, "<numFmts count=\"7\">")) << styles;
    // Ids below 164 are reserved for the built-in formats of SpreadsheetML, so the writer's own
    // start there and rise by one in the order of the cells: the seven cases take 164 to 170.
    int id = 164;
    for (const auto& c : cases) {
        const std::string expected =
            "<numFmt numFmtId=\"" + std::to_string(id++) + "\" formatCode=\"" + c.code + "\"/>";
        EXPECT_TRUE(Contains(styles, expected)) << expected;
    }
    ExpectWellFormed(m_dir, zip);
}

TEST_F(PackageTest, XlsxFontsColoursWidthsRotationAndWrapping)
{
    CMiniExcel grid(true);
    Grow(grid);
    // Colours are 0xAARRGGBB. Black and near-white are expected to leave no colour element, so the
    // reader falls back on its default, while a true colour is written with its alpha byte.
    const struct {
        VUD::Color color;
        const char* element; // empty: no colour
    } colours[] = {
        {0xFF000000, ""},
        {0xFFFFFFFE, ""}, // near white shows as black
        {0xFFFBFCFD, ""},
        {0x00000000, ""},
        {0xFFC00000, "<color rgb=\"FFC00000\"/>"},
        {0xFF0000FA, "<color rgb=\"FF0000FA\"/>"},
    };
    unsigned row = 0;
    for (const auto& c : colours) {
        Number(grid, row, 0, 1.0);
        // Heights are in twentieths of a point, so 240 is the 12 looked for below. A face name of
        // its own for each row lets the loop below find that row's font.
        grid.SetCellFont(row, 0, "Face" + std::to_string(row), 240, 0, c.color);
        ++row;
    }
    // The expected widths fit units of 1/256 character with limits of 3 and 255: 2000 / 256 is cut
    // to 7, 300 / 256 would give 1 and is raised to 3, and 100000 / 256 would give 390 and is held
    // at 255.
    const int widths[] = {2000, 300, 100000};
    grid.SetColWidth(3, widths);
    Text(grid, 0, 1, u"up");
    grid.SetCellOrientation(0, 1, 90);
    Text(grid, 1, 1, u"down");
    grid.SetCellOrientation(1, 1, 315);
    Text(grid, 2, 1, u"upside down");
    grid.SetCellOrientation(2, 1, 200);

    const std::string zip = WriteXlsx(grid);
    const std::string styles = Entry(zip, "xl/styles.xml");
    for (std::size_t i = 0; i < sizeof colours / sizeof colours[0]; ++i) {
        const std::string name = "<name val=\"Face" + std::to_string(i) + "\"/>";
        const std::size_t at = styles.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        // Size and colour stand before the name in the font element, so the text from the nearest
        // "<font>" back from the name holds both and nothing of the neighbouring fonts.
        const std::size_t start = styles.rfind("<font>", at);
        const std::string font = styles.substr(start, at - start);
        EXPECT_TRUE(Contains(font, "<sz val=\"12\"/>")) << font;
        if (*colours[i].element)
            EXPECT_TRUE(Contains(font, colours[i].element)) << font;
        else
            EXPECT_FALSE(Contains(font, "<color")) << font;
    }
    EXPECT_TRUE(Contains(styles, "<alignment textRotation=\"90\"/>")) << styles;
    // 315 degrees is a turn of 45 downwards, which SpreadsheetML writes as 90 + 45.
    EXPECT_TRUE(Contains(styles, "<alignment textRotation=\"135\"/>")) << styles;
    // 200 degrees is written unturned: the cell keeps an entry without
    // alignment, shared with the unrotated text cells.
    EXPECT_EQ(styles.find("textRotation=\"200\""), std::string::npos);

    const std::string sheet = Entry(zip, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(Contains(sheet, "<col min=\"1\" max=\"1\" width=\"7\"/>\n<col min=\"2\" max=\"2\" width=\"3\"/>\n"
                                "<col min=\"3\" max=\"3\" width=\"255\"/>"))
        << sheet;
    ExpectWellFormed(m_dir, zip);

    // Wrapping puts an alignment into every cell format.
    const std::string wrapped = WriteXlsx(grid, true, "wrapped.xlsx");
    const std::string wrappedStyles = Entry(wrapped, "xl/styles.xml");
    // Rotation and wrapping share one alignment element; a format may not hold two.
    EXPECT_TRUE(Contains(wrappedStyles, "<alignment textRotation=\"90\" wrapText=\"1\"/>"));
    // Counting starts at <cellXfs, so that xf entries standing earlier in the part, which describe
    // no cell, stay out of both totals.
    const std::size_t xfs = wrappedStyles.find("<cellXfs");
    std::size_t formats = 0, wraps = 0;
    for (std::size_t at = wrappedStyles.find("<xf numFmtId", xfs); at != std::string::npos;
         at = wrappedStyles.find("<xf numFmtId", at + 1))
        ++formats;
    for (std::size_t at = wrappedStyles.find("wrapText=\"1\"", xfs); at != std::string::npos;
         at = wrappedStyles.find("wrapText=\"1\"", at + 1))
        ++wraps;
    EXPECT_EQ(wraps + 1, formats); // all but the default format
    ExpectWellFormed(m_dir, wrapped);
}

TEST_F(PackageTest, XlsxEmptyPathAndNoWidths)
{
    CMiniExcel grid(true);
    OOoCalcHelper writer(&grid);
    // Both writers refuse an empty path with an error of the engine.
    EXPECT_VUD_ERROR(writer.WriteToExcel2007(L""), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(writer.WriteODS(L""), VUD::ERR_WRONG_PARAM);
    // A grid without cells still makes a complete package, with one column at the default width of
    // 36 and the range A1.
    const std::string zip = WriteXlsx(grid);
    const std::string sheet = Entry(zip, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(Contains(sheet, "<col min=\"1\" max=\"1\" width=\"36\"/>"));
    EXPECT_TRUE(Contains(sheet, "<dimension ref=\"A1\"/>"));
    ExpectWellFormed(m_dir, zip);
}

// ---- ODS --------------------------------------------------------------------

TEST_F(PackageTest, OdsPackageHoldsWhatItsManifestLists)
{
    CMiniExcel grid(true);
    // The text sits in the third column, so the row has to open with two empty cells, folded into
    // one element with a repeat count.
    Text(grid, 0, 2, u"a<b");
    const std::string zip = WriteOds(grid);
    // OpenDocument wants the mimetype entry first and uncompressed, so that the type can be read
    // from the file's first bytes.
    EXPECT_EQ(Entries(zip), "mimetype\nMETA-INF/manifest.xml\ncontent.xml\n");
    EXPECT_EQ(Entry(zip, "mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    const TestTools::Result listing = TestTools::Run({"unzip", "-v", zip});
    EXPECT_TRUE(Contains(listing.output, "Stored")) << listing.output;
    const std::string manifest = Entry(zip, "META-INF/manifest.xml");
    EXPECT_TRUE(Contains(manifest, "manifest:full-path=\"/\""));
    EXPECT_TRUE(Contains(manifest, "manifest:full-path=\"content.xml\""));
    // The manifest must not name parts that the package does not hold.
    EXPECT_FALSE(Contains(manifest, "styles.xml"));
    EXPECT_FALSE(Contains(manifest, "Configurations2"));
    const std::string content = Entry(zip, "content.xml");
    EXPECT_TRUE(Contains(content, "<table:table-row table:style-name=\"ro1\">\n"
                                  "<table:table-cell table:number-columns-repeated=\"2\"/>\n"
                                  "<table:table-cell table:style-name=\"ce0\" office:value-type=\"string\">"
                                  "<text:p>a&lt;b</text:p></table:table-cell>\n</table:table-row>"))
        << content;
    ExpectWellFormed(m_dir, zip);
}

// The number format decides the value type: "%" gives a percentage, a currency sign a currency,
// anything else here a float. The styles N1 to N3 follow the order in which the cells bring in
// their formats.
TEST_F(PackageTest, OdsCellsValueTypesAndNumberStyles)
{
    CMiniExcel grid(true);
    Grow(grid);
    Number(grid, 0, 0, 0.25, "0%");
    grid.SetCellFont(0, 0, "Arial", 200, 0, 0xFF000000);
    Number(grid, 0, 1, 1234.5, "$#,##0.00");
    grid.SetCellFont(0, 1, "Arial", 200, 0, 0xFF000000);
    Number(grid, 0, 2, 12.5, "0.00");
    grid.SetCellFont(0, 2, "Arial", 200, 0, 0xFF000000);
    Number(grid, 0, 3, 7.0); // no font of its own: written all the same
    // Column 4 stays empty and gives the repeat count of 1. XML readers fold runs of blanks, so
    // the second blank becomes <text:s/>, and the line break starts a new paragraph.
    Text(grid, 0, 5, u"two  spaces\nnext line");
    // Seven decimals do not fit the six of the fixed form, so the value is expected in full and
    // not as 0.123457. Row 1 is left empty for the check at the end.
    Number(grid, 2, 0, 0.1234567);
    const std::string zip = WriteOds(grid);
    const std::string content = Entry(zip, "content.xml");
    const char* const expected[] = {
        "office:value-type=\"percentage\" office:value=\"0.250000\"><text:p>0.250000</text:p>",
        "office:value-type=\"currency\" office:value=\"1234.500000\"",
        "office:value-type=\"float\" office:value=\"12.500000\"><text:p>12.500000</text:p>",
        "office:value-type=\"float\" office:value=\"7.000000\"",
        "<table:table-cell table:number-columns-repeated=\"1\"/>",
        "<text:p>two <text:s/>spaces</text:p><text:p>next line</text:p>",
        "office:value=\"0.1234567\"",
        "<number:percentage-style style:name=\"N1\">\n<number:number number:decimal-places=\"0\" "
        "number:min-integer-digits=\"1\" number:grouping=\"false\"/>\n<number:text>%</number:text>",
        "<number:currency-style style:name=\"N2\">\n<number:currency-symbol>$</number:currency-symbol>\n"
        "<number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\" number:grouping=\"true\"/>",
        "<number:number-style style:name=\"N3\">\n<number:number number:decimal-places=\"2\" "
        "number:min-integer-digits=\"1\" number:grouping=\"false\"/>",
        "style:data-style-name=\"N1\"",
    };
    for (const char* part : expected)
        EXPECT_TRUE(Contains(content, part)) << part;
    // A row without cells still holds one, as the format asks.
    EXPECT_TRUE(
        Contains(content, "<table:table-row table:style-name=\"ro1\">\n<table:table-cell/>\n</table:table-row>"));
    ExpectWellFormed(m_dir, zip);
}

TEST_F(PackageTest, OdsFontsMergeBelowEightPointsAndLoseTheirStyleWords)
{
    CMiniExcel grid(true);
    Grow(grid);
    // Heights are twentieths of a point: 120 and 140 are 6 and 7 points, both written as 8, and so
    // fall into one style. The style value carries bold as 1 and both bold and italic as 3.
    const struct {
        const char* name;
        int height;
        int style;
        VUD::Color color;
    } fonts[] = {
        {"Arial", 120, 0, 0xFF000000},               // ce for both small fonts
        {"Arial", 140, 0, 0xFF000000},               // merged with the first
        {"Arial", 240, 0, 0xFF000000},               // own style
        {"Arial", 260, 0, 0xFF000000},               // own style
        {"Verdana Bold Italic", 200, 3, 0xFFFF0000}, // declared as Verdana, red
        {"Tahoma Bold", 200, 1, 0xFFFFFFFF},         // white shows as black
        {"Odd \"&< Face", 200, 0, 0xFF000000},
    };
    unsigned row = 0;
    for (const auto& f : fonts) {
        Number(grid, row, 0, 1.0, "0");
        grid.SetCellFont(row, 0, f.name, f.height, f.style, f.color);
        ++row;
    }
    const std::string zip = WriteOds(grid);
    const std::string content = Entry(zip, "content.xml");
    auto count = [&](const std::string& part) {
        int n = 0;
        for (std::size_t at = content.find(part); at != std::string::npos; at = content.find(part, at + 1))
            ++n;
        return n;
    };
    // One hit shows the merge: two styles of 8 points would count 2.
    EXPECT_EQ(count("fo:font-size=\"8pt\""), 1) << content;
    EXPECT_EQ(count("fo:font-size=\"12pt\""), 1);
    EXPECT_EQ(count("fo:font-size=\"13pt\""), 1);
    EXPECT_EQ(count("<style:font-face style:name=\"Verdana\" svg:font-family=\"Verdana\""), 1) << content;
    // The style words leave the face name and come back as attributes: the weight and the slant
    // are checked next.
    EXPECT_EQ(count("Verdana Bold"), 0);
    EXPECT_TRUE(Contains(content, "style:font-name=\"Verdana\" fo:font-size=\"10pt\" style:font-size-asian=\"10pt\" "
                                  "style:font-size-complex=\"10pt\" fo:color=\"#ff0000\" fo:font-weight=\"bold\""))
        << content;
    EXPECT_TRUE(Contains(content, "fo:font-style=\"italic\""));
    // Weight follows directly on the sizes, which shows that no colour was written for white.
    EXPECT_TRUE(Contains(content, "style:font-name=\"Tahoma\" fo:font-size=\"10pt\" style:font-size-asian=\"10pt\" "
                                  "style:font-size-complex=\"10pt\" fo:font-weight=\"bold\""))
        << content;
    EXPECT_TRUE(Contains(content, "style:name=\"Odd &quot;&amp;&lt; Face\""));
    // The two small fonts' cells share one style.
    const std::size_t first = content.find("office:value=\"1.000000\"");
    // All seven cells hold 1.0, so the first two hits are rows 0 and 1, the 6 and 7 point fonts.
    const std::size_t second = content.find("office:value=\"1.000000\"", first + 1);
    ASSERT_NE(second, std::string::npos);
    // Searches back from a cell's value to its style name. Including "ce" in the pattern passes
    // over the row styles, and 18 is the length of table:style-name=" with its quote, so the next
    // quote found is the closing one.
    const auto styleBefore = [&](std::size_t at) {
        const std::size_t start = content.rfind("table:style-name=\"ce", at);
        return content.substr(start, content.find('"', start + 18) - start);
    };
    EXPECT_EQ(styleBefore(first), styleBefore(second));
    ExpectWellFormed(m_dir, zip);
}

TEST_F(PackageTest, CellStyleLookupRefusesAFontOutsideTheTable)
{
    CMiniExcel grid(true);
    OOoCalcHelper writer(&grid);
    // The refused call uses up no number: the next pair still gets 0. A new pair takes the next
    // number, and a pair seen before gets its old one back, which is what lets cells share styles.
    EXPECT_VUD_ERROR(writer.GetCellStyleNumberAndHandleFonts(4, 0), VUD::ERR_INCONSISTENCY);
    EXPECT_EQ(writer.GetCellStyleNumberAndHandleFonts(0, 0), 0);
    EXPECT_EQ(writer.GetCellStyleNumberAndHandleFonts(1, 0), 1);
    EXPECT_EQ(writer.GetCellStyleNumberAndHandleFonts(0, 0), 0);
}

TEST(PackageNames, CellReferencesAndRotations)
{
    // Letters count without a zero digit: Z is 25, AA 26, and after ZZ at 701 a third letter
    // begins. The row number is the zero-based row plus one.
    const struct {
        unsigned column, row;
        const char* name;
    } references[] = {{0, 0, "A1"}, {25, 9, "Z10"}, {26, 0, "AA1"}, {27, 4, "AB5"}, {701, 0, "ZZ1"}, {702, 0, "AAA1"}};
    for (const auto& r : references)
        EXPECT_EQ(OOoCalcHelper::CellReference(r.column, r.row), r.name);
    // Angles up to 180 stay as they are, those from 181 to 269 become 0, and from 270 on the
    // result is 450 minus the angle: 450 - 315 = 135, 450 - 359 = 91.
    const int rotations[][2] = {{0, 0},   {1, 1},     {90, 90},   {180, 180}, {181, 0},
                                {269, 0}, {270, 180}, {315, 135}, {359, 91}};
    for (const auto& r : rotations)
        EXPECT_EQ(OOoCalcHelper::TextRotation(r[0]), r[1]) << r[0];
}

// ---- readers and hostile grids ----------------------------------------------

const char* const kOpenpyxlCells = R"(
import sys, openpyxl
for ro in (False, True):
    ws = openpyxl.load_workbook(sys.argv[1], read_only=ro).worksheets[0]
    n = 0
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                n += 1
                if n <= int(sys.argv[2]):
                    print(c.coordinate, repr(c.value), c.number_format if not isinstance(c.value, str) else '')
    print('cells', n)
)";

// Prints type and value for as many cells as the second argument allows, then the count of all
// typed ones. String cells carry no value attribute, so their text is printed instead; cells
// without a type are mere fillers and are not counted.
const char* const kOdfCells = R"(
import sys
from odf.opendocument import load
from odf.table import TableRow, TableCell
from odf import teletype
doc = load(sys.argv[1])
n = 0
for row in doc.getElementsByType(TableRow):
    for c in row.getElementsByType(TableCell):
        t = c.getAttribute('valuetype')
        if t:
            n += 1
            if n <= int(sys.argv[2]):
                print(t, c.getAttribute('value') or repr(teletype.extractText(c)))
print('cells', n)
)";

// Adds a check that the Python readers are installed, so that tests needing just unzip and xmllint
// still run without them.
class PackageReaders : public PackageTest {
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before going on.
        if (IsSkipped())
            return;
        if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, odf"}).status != 0)
            GTEST_SKIP() << "python3-openpyxl or python3-odf missing";
    }
    // The arguments after the script become sys.argv[1] and sys.argv[2]: the package, and how many
    // cells to print.
    static std::string Python(const char* script, const std::string& path, int shown)
    {
        const TestTools::Result r = TestTools::Run({"/usr/bin/python3", "-c", script, path, std::to_string(shown)},
                                                   TestTools::ErrorOutput::Passed);
        // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
        // function that returns a string.
        EXPECT_EQ(r.status, 0);
        return r.output;
    }
};

TEST_F(PackageReaders, HostileTextsAndNamesGiveReadablePackages)
{
    CMiniExcel grid(true);
    Grow(grid);
    Text(grid, 0, 0, std::u16string(u"a\u0001b\uFFFEc") + char16_t(0xD800) + u"d");
    grid.SetCellFont(0, 0, "Q\"&<Face", 200, 0, 0xFF000000);
    Number(grid, 0, 1, 2.5, "0.0\"<\"");
    // The face name is invalid as UTF-8; copied as it is, it would make the part unreadable for
    // xmllint.
    grid.SetCellFont(0, 1, "\xFF\xFE not UTF-8", 200, 0, 0xFF000000);
    const std::string xlsx = WriteXlsx(grid);
    ExpectWellFormed(m_dir, xlsx);
    // Characters XML cannot hold are dropped; a surrogate without its
    // pair becomes U+FFFD.
    EXPECT_EQ(Python(kOpenpyxlCells, xlsx, 10), "A1 'abc\xEF\xBF\xBD"
                                                 "d' \nB1 2.5 0.0\"<\"\ncells 2\nA1 'abc\xEF\xBF\xBD"
                                                 "d' \nB1 2.5 0.0\"<\"\ncells 2\n");
    const std::string ods = WriteOds(grid);
    ExpectWellFormed(m_dir, ods);
    // The literal is split before the "d", which is a hexadecimal digit and would otherwise be
    // taken into the escape \xBD.
    EXPECT_EQ(Python(kOdfCells, ods, 10), "string 'abc\xEF\xBF\xBD"
                                           "d'\nfloat 2.500000\ncells 2\n");
}

TEST_F(PackageReaders, ALargeGridAtTheLimitsOfItsTables)
{
    // 200,000 cells; 5,000 distinct formats and fonts fill both tables.
    CMiniExcel grid(true);
    Grow(grid);
    for (unsigned row = 0; row < 20000; ++row) {
        for (unsigned column = 0; column < 10; ++column) {
            const unsigned n = row * 10 + column;
            if (column % 2 == 0) {
                Text(grid, row, column, u"t" + std::u16string(1, static_cast<char16_t>(u'a' + n % 26)));
            } else {
                // Numbers stand in odd columns, so n is odd and n % 5100 alone gives 2,550 values.
                // Together with the 1 + n % 8 zeros the pattern repeats after 10,200, which makes
                // 5,100 formats, 100 more than the table takes.
                Number(grid, row, column, n + 0.5, "0." + std::string(1 + n % 8, '0') + ";" + std::to_string(n % 5100));
            }
            // 5,200 face names, again more than fit.
            grid.SetCellFont(row, column, "F" + std::to_string(n % 5200), 200, 0, 0xFF000000);
        }
    }
    // Both tables stop at the limit set by Grow, and the cells that came too late for an entry are
    // still written, as the counts below show.
    EXPECT_EQ(grid.Formats().size(), 5000u);
    EXPECT_EQ(grid.Fonts().size(), 5000u);
    const std::string xlsx = WriteXlsx(grid);
    const std::string out = Python(kOpenpyxlCells, xlsx, 2);
    // The third item printed for a text cell is empty, which leaves the blank at the end of the
    // line.
    EXPECT_EQ(out.substr(0, out.find('\n')), "A1 'ta' ");
    // Both modes, normal and read-only, find every cell.
    const std::size_t first = out.find("cells 200000\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("cells 200000\n", first + 1), std::string::npos) << out;
    const std::string ods = WriteOds(grid);
    ExpectWellFormed(m_dir, ods);
    const std::string content = Entry(ods, "content.xml");
    // Each cell with content carries one value type, so the hits count the cells without loading
    // the whole document into Python.
    std::size_t typed = 0;
    for (std::size_t at = content.find("office:value-type="); at != std::string::npos;
         at = content.find("office:value-type=", at + 1))
        ++typed;
    EXPECT_EQ(typed, 200000u);
}

// A write that fails part-way leaves no package.
TEST_F(PackageTest, FailedWritesLeaveNoPackage)
{
    CMiniExcel grid(true);
    Grow(grid);
    // 24,000 cells with varying texts push both packages well past the size limit set below.
    for (unsigned row = 0; row < 3000; ++row)
        for (unsigned column = 0; column < 8; ++column)
            Text(grid, row, column,
                 u"cell text that does not compress away " + std::u16string(1, char16_t(row % 90 + 33)) +
                     std::u16string(1, char16_t(column * 7 + row % 13 + 40)));
    for (const bool ods : {false, true}) {
        const std::string path = m_dir / (ods ? "big.ods" : "big.xlsx");
        // The limit and the signal setting hold for a whole process, so the write runs in a child
        // and the test program keeps its own.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // By default, crossing the file size limit kills the process. With the signal ignored,
            // the write fails with an error instead, which the writer can report; this has to be
            // set before the limit.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{8192, 8192};
            setrlimit(RLIMIT_FSIZE, &limit);
            // Exit codes tell the outcomes apart: 0 for the expected file error, 1 when the write
            // did not throw, 2 for another error of the engine, 3 for any other exception.
            int code = 1;
            try {
                OOoCalcHelper writer(&grid);
                if (ods)
                    writer.WriteODS(Wide(path));
                else
                    writer.WriteToExcel2007(Wide(path));
            } catch (const VUD::Error& e) {
                code = e.Code() == VUD::ERR_FILE_IO ? 0 : 2;
            } catch (...) {
                code = 3;
            }
            // Leaves without destructors, exit handlers or a flush of the output buffers copied
            // from the parent, so the child does not run on into the rest of the test program.
            _exit(code);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit code has a meaning only if the child ended by itself and not through a signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << (ods ? "ods" : "xlsx");
        // Looked at from the parent once the child has gone, so what counts is the state the
        // failed write left behind.
        EXPECT_FALSE(Exists(path)) << path;
    }
}

} // namespace
