// The CAD pages of the writer on hand-built tokens and pages the tests make:
// the AutoCAD Color Index palette, the MTEXT of a token (geometry, font
// group, colour, escapes), the page file (names, the patched header, the
// background hatch, handles across pages, existing files, the DWG hand-over)
// and the templates themselves. python3-ezdxf reads the files back.

#include "PageModelTestSupport.h"
#include "WriterEngineSupport.h"

#include "converter/CAD/RGBtoACI.h"
#include "platform/CADKit/CADKit.h"
#include "converter/Error.h"
#include "converter/Font.h"
#include "converter/Initialize.h"
#include "converter/Layout/Token.h"
#include "converter/Page.h"
#include "converter/Shape.h"
#include "converter/Util/StringConv.h"
#include "converter/output/PDF2Document.h"

#include "DOD/DAL/Initialize.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::PageContent;
using PageModelTest::TestDocument;

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::ReadFile;
using Scratch = Corvanta::TestSupport::ScratchDir;

std::wstring W(const std::string& s)
{
    return ToWStr(s);
}

using CADEngine = VUDTest::WriterEngine;

// DXF text as (group code, value) pairs.
using Groups = std::vector<std::pair<int, std::string>>;

// Reads two lines at a time, a code and then its value, and stops when no whole pair is left.
// std::stoi skips the blanks that pad a code, so "  0" gives 0 and " 10" gives 10. A line that
// holds no number in a code's place throws, so text that has slipped by one line usually fails at
// once instead of being read as wrong pairs.
Groups ParseGroups(const std::string& text)
{
    Groups groups;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        // The templates end their lines with CR LF, while the writer's own entities end with LF
        // alone. Dropping a trailing CR lets one parser take both, even joined in one file.
        if (!code.empty() && code.back() == '\r')
            code.pop_back();
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.emplace_back(std::stoi(code), value);
    }
    return groups;
}

// The value of the first group `code` at or after index `from`; "<none>".
std::string Value(const Groups& groups, int code, std::size_t from = 0)
{
    // The scan does not stop at the next entity. A caller that wants a value of one entity passes
    // that entity's index as `from` and relies on the entity having the group.
    for (std::size_t i = from; i < groups.size(); ++i)
        if (groups[i].first == code)
            return groups[i].second;
    return "<none>";
}

bool Has(const Groups& groups, int code)
{
    return Value(groups, code) != "<none>";
}

// All three names are the same, and the font file is the same regular face whatever the name says.
// Style in a test therefore comes only from the words in `face` or from the italic flag.
Font::Ptr MakeFont(const std::wstring& face, bool italic = false)
{
    auto font = std::make_shared<Font>();
    font->name = font->faceName = font->secondName = face;
    font->fontPath = L"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    font->isItalic = italic;
    return font;
}

// A CAD writer for the building blocks, on page 1 (612 x 792 points) of a
// document of `pages` pages.
struct CADWriter {
    explicit CADWriter(PDF2Document::ConversionType type = PDF2Document::CT_DXF, const Options& options = Options(),
                       int pages = 1)
        : doc(std::vector<PageBox>(static_cast<std::size_t>(pages), PageBox{612, 792, 0}), options)
    {
        // The page is loaded before the writer is made on it. This constructor only sets the
        // writer up: the tests call its building blocks one by one, unlike Convert, which runs a
        // whole conversion.
        doc.GetPage(1)->Load();
        writer.reset(new PDF2Document(&doc, doc.GetPage(1), type));
    }
    // Gives the ID that Word puts on each character. The colour is read as 0xAARRGGBB: 0xFF0000FF
    // comes out as blue, true colour 255.
    unsigned Id(const std::wstring& face, Color color = 0xff000000u, bool italic = false)
    {
        return doc.OutputFonts.GetFontID(MakeFont(face, italic), 10, color, false);
    }
    // A text token whose box is 12 points high (top 100, baseline 112) and
    // `width` wide, its measure in the output fonts fixed at `length`.
    Token* Word(const std::u16string& text, unsigned font, double fontSize = 10, float width = 200,
                double length = 20, int rotation = 0)
    {
        // The coordinates go in as left, baseline, right, top: 112 comes before 100, which makes
        // the box 12 points high.
        Token* t = new Token(Token::Text, 100, 112, 100 + width, 100, false);
        // Ownership moves to `owned` at once, so the raw pointer that is returned, also when kept
        // in a table of cases, is valid as long as the CADWriter lives.
        owned.emplace_back(t);
        t->sText = text;
        // One font ID and one x position for each character, so the vectors always have the length
        // of the text. An empty text has neither, and so no font for the writer to name.
        t->vFontIds.assign(text.size(), font);
        for (std::size_t i = 0; i < text.size(); ++i)
            t->vCharX.push_back(100 + static_cast<float>(i));
        t->fXMax = 100 + width;
        t->dFontSize = fontSize;
        t->dLengthInWord = length;
        t->iRotation = rotation;
        t->bActive = true;
        t->bEmpty = false;
        return t;
    }
    // The MTEXT of `token` at (100, 680) with its box height, as groups.
    Groups MText(Token* token, bool withColor = false)
    {
        // The writer appends to this stream, so it is emptied first. Otherwise Value would find
        // the groups of the token written before.
        writer->rtfBodyStream.str("");
        // 692 and 680 are the top and the bottom of the box in page points counted upwards, 12
        // apart like the token's own box. 201 is the entity's handle.
        writer->TokenToMTextDXF(100, 692, 0, 680, 201, token, withColor);
        return ParseGroups(writer->rtfBodyStream.str());
    }

    // Members are destroyed in reverse order: the tokens first, then the writer, and last the
    // document whose address the writer was given. Moving `doc` below `writer` would turn that
    // round.
    TestDocument doc;
    std::unique_ptr<PDF2Document> writer;
    std::vector<std::unique_ptr<Token>> owned;
};

double Number(const std::string& text)
{
    return std::stod(text);
}

// Gives the expected number as text with a fixed count of decimals, so a test can compare the
// characters in the file and not only the value.
std::string FixedForTest(double value, int decimals)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << value;
    return s.str();
}

// ezdxf's reading of DXF files: for each file one line "FILE errors seed",
// then one line per modelspace entity: type, handle, layer, true colour (or
// -1), ACI (or -1), insertion or first point, and for MTEXT its plain text
// (with the \U+ escapes decoded, as a CAD program does when it reads the
// file) in JSON.
const char* const kEzdxfReader = R"(
import sys, json, ezdxf
from ezdxf.tools.text import plain_mtext
for fn in sys.argv[1:]:
    doc = ezdxf.readfile(fn)
    auditor = doc.audit()
    print('FILE', len(auditor.errors), doc.header['$HANDSEED'], doc.header.get('$INSUNITS', -1), doc.dxfversion)
    for e in doc.modelspace():
        t = e.dxftype()
        tc = e.dxf.get('true_color', -1)
        aci = e.dxf.get('color', -1)
        if t == 'MTEXT':
            p = e.dxf.insert
            text = plain_mtext(ezdxf.decode_dxf_unicode(e.text))
            print('E', t, e.dxf.handle, e.dxf.layer, tc, aci, '%.4f' % p.x, '%.4f' % p.y, json.dumps(text))
        else:
            print('E', t, e.dxf.handle, e.dxf.layer, tc, aci, 0, 0, '""')
)";

// Mirrors one "E" line of the script. -1 stands for an attribute the entity does not have, as in
// the script. `text` keeps its JSON quotes and escapes, so an expected value is written as
// "\"First\"".
struct EzdxfEntity {
    std::string type, handle, layer;
    long trueColor = -1;
    int aci = -1;
    double x = 0, y = 0;
    std::string text; // JSON
};

// `errors` starts at -1 so that a record that was never filled does not look like an audit without
// errors, which is 0.
struct EzdxfFile {
    int errors = -1;
    std::string seed, version;
    int insunits = -1;
    std::vector<EzdxfEntity> entities;
};

// Tries the import in a process of its own. Tests that read files back skip themselves when it
// fails, so the others still run without the Python package.
bool HaveEzdxf()
{
    return TestTools::Run({"/usr/bin/python3", "-c", "import ezdxf"}).status == 0;
}

// One Python process reads all the files, in the order they are given, so the result at index i
// belongs to files[i].
std::vector<EzdxfFile> ReadWithEzdxf(const std::vector<std::string>& files)
{
    std::vector<std::string> args = {"/usr/bin/python3", "-c", kEzdxfReader};
    args.insert(args.end(), files.begin(), files.end());
    const TestTools::Result r = TestTools::Run(args, TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<EzdxfFile> out;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        // A "FILE" line opens a new record and each "E" line after it goes into the last one.
        // Lines of another kind are passed over, and so is an "E" line before any "FILE".
        if (kind == "FILE") {
            out.emplace_back();
            fields >> out.back().errors >> out.back().seed >> out.back().insunits >> out.back().version;
        } else if (kind == "E" && !out.empty()) {
            EzdxfEntity e;
            fields >> e.type >> e.handle >> e.layer >> e.trueColor >> e.aci >> e.x >> e.y;
            // The text may hold blanks, so the rest of the line is taken whole. JSON writes a line
            // break as an escape, which keeps each entity on one line. The blank left in front is
            // the separator that print put there.
            std::getline(fields, e.text);
            if (!e.text.empty() && e.text.front() == ' ')
                e.text.erase(0, 1);
            out.back().entities.push_back(e);
        }
    }
    // A failed expectation here does not stop the caller, so tests check the size with ASSERT_EQ
    // before they index the result.
    EXPECT_EQ(out.size(), files.size()) << r.output;
    return out;
}

std::unique_ptr<TestDocument> Pages(int count, const Options& options = Options())
{
    auto doc = std::make_unique<TestDocument>(std::vector<PageBox>(static_cast<std::size_t>(count), {612, 792, 0}),
                                              options);
    // A conversion takes only selected pages, so all are selected here. Tests for a partial or an
    // empty selection clear this first.
    doc->SelectAllPages();
    return doc;
}

// One text token on the page, left 50, top 40, right 200, baseline 52.
PageContent OneToken()
{
    PageContent content;
    content.tokens = {{Token::Text, 50, 40, 200, 52}};
    return content;
}

void Convert(Document& doc, PDF2Document::ConversionType type, const std::string& path)
{
    // Making the writer with a document and a path runs the whole conversion, so the object can go
    // at once. An error leaves as an exception from this line, which is why the tests wrap Convert
    // in EXPECT_VUD_ERROR.
    std::unique_ptr<PDF2Document> writer(new PDF2Document(&doc, type, W(path), nullptr));
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order. Sorting lets the tests compare the names with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Colours ----------------------------------------------------------------------------

TEST(PDF2DocumentDXF, NearestAutoCADColorIndex)
{
    // A colour need not be in the palette. 0xA50000 has red 165 and index 12 holds 165.75, a
    // distance of 0.75. Black goes to the dark red 18 because the darkest grey, 250 with 51 in
    // each component, is 51 times the root of 3, about 88.3, away.
    const struct {
        Color rgb;
        int aci;
    } cases[] = {
        {0xFF0000, 1},   // red; 10 is the same colour, the lower index wins
        {0xFFFFFF, 7},   // white; 255 too
        {0x0000FF, 5},   // blue
        {0x808080, 8},   // grey 128
        {0x000000, 18},  // black: 38.25, 0, 0 at distance 38.25 (98 is as far)
        {0xFF000000, 18}, // the top byte is not part of the colour
        {0xFFFF00, 2},   {0x00FF00, 3}, {0x00FFFF, 4}, {0xFF00FF, 6}, {0xC0C0C0, 9},
        {0xA50000, 12},  // 165.75, 0, 0
        {0x7F0000, 14},  {0x4C0000, 16},
        {0xFF4000, 20},  // 255, 63.75, 0
        {0x333333, 250}, {0x5B5B5B, 251}, {0x848484, 252}, {0xD6D6D6, 254},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RGBtoACI(c.rgb), c.aci) << std::hex << c.rgb;

    // The telling rows of the palette, fractional components as they are.
    const struct {
        // In the hue rows the last digit sets the shade: 0, 2, 4, 6 and 8 scale the pure hue by 1,
        // 0.65, 0.5, 0.3 and 0.15, and the odd index after each moves the lower components halfway
        // up to the largest. For 21, green goes from 63.75 to (63.75 + 255) / 2 = 159.375 and blue
        // from 0 to 127.5. The values are exact binary fractions or close doubles, never rounded
        // to whole numbers.
        int aci;
        double r, g, b;
    } rows[] = {
        {1, 255, 0, 0},           {7, 255, 255, 255},         {8, 128, 128, 128},      {9, 192, 192, 192},
        {10, 255, 0, 0},          {11, 255, 127.5, 127.5},    {12, 165.75, 0, 0},      {13, 165.75, 82.875, 82.875},
        {14, 127.5, 0, 0},        {15, 127.5, 63.75, 63.75},  {16, 76.5, 0, 0},        {17, 76.5, 38.25, 38.25},
        {18, 38.25, 0, 0},        {19, 38.25, 19.125, 19.125}, {20, 255, 63.75, 0},    {21, 255, 159.375, 127.5},
        {30, 255, 127.5, 0},      {50, 255, 255, 0},          {80, 63.75, 255, 0},      {90, 0, 255, 0},     {130, 0, 255, 255},
        {170, 0, 0, 255},         {210, 255, 0, 255},         {249, 38.25, 19.125, 23.90625},
        {250, 51, 51, 51},        {253, 173, 173, 173},       {255, 255, 255, 255},
    };
    for (const auto& row : rows) {
        // No component can be -1, so an output that ACIColor left alone fails the comparisons
        // below.
        double r = -1, g = -1, b = -1;
        ASSERT_TRUE(ACIColor(row.aci, r, g, b)) << row.aci;
        EXPECT_DOUBLE_EQ(r, row.r) << row.aci;
        EXPECT_DOUBLE_EQ(g, row.g) << row.aci;
        EXPECT_DOUBLE_EQ(b, row.b) << row.aci;
    }
    double r, g, b;
    // The palette runs from 1 to 255. The numbers just outside it on both sides are refused with
    // false, and the outputs are not read then.
    EXPECT_FALSE(ACIColor(0, r, g, b));
    EXPECT_FALSE(ACIColor(256, r, g, b));
}

// MTEXT ------------------------------------------------------------------------------

TEST(PDF2DocumentDXF, MTextGeometry)
{
    // Inches (three decimals) show the geometry; the box is 12 points high
    // and its text measures 20 points unless told.
    Options inches;
    // In inches a coordinate has three decimals, against one in millimetres, so small shifts of
    // the insertion point are visible in the text.
    inches.SetACADUnitsMM(false);
    CADWriter w(PDF2Document::CT_DXF, inches);
    const unsigned arial = w.Id(L"Arial");
    const unsigned courier = w.Id(L"Courier New");
    // `k` is how far the insertion point of rotated text moves from the corner of the box: 12 * 21
    // / 23, about 10.957 points.
    const double h = 12, k = h * 21 / 23;
    // The text height is 17/23 of the font size, and the box height takes over when the size is
    // very small or above the box. Size 10 gives 7.391 points, written as 0.103 inches; size 20 in
    // the box of 12 gives 8.870 points, written as 0.123. A box 10 wide for a text measuring 20
    // halves the height again, for rotated text too.
    const struct {
        const char* what;
        Token* token;
        double height; // points
        double x, y;   // insertion point, points
        const char* rotation;
        const char* attachment;
    } cases[] = {
        {"font size 1.5: the box height", w.Word(u"Tiny", arial, 1.5), 12 * 17.0 / 23, 100, 680, "<none>", "     7"},
        {"font size 10 inside the box", w.Word(u"Ten", arial, 10), 10 * 17.0 / 23, 100, 680, "<none>", "     7"},
        {"font size 20 above the box: the box height", w.Word(u"Big", arial, 20), 12 * 17.0 / 23, 100, 680, "<none>",
         "     7"},
        {"a box half as wide as the text", w.Word(u"Wide", arial, 10, 10, 20), 10 * 17.0 / 23 * 0.5, 100, 680,
         "<none>", "     7"},
        {"a short measure is not used", w.Word(u"i", arial, 10, 1, 4), 10 * 17.0 / 23, 100, 680, "<none>", "     7"},
        {"Courier: 0.8 of the height", w.Word(u"Mono", courier, 10), 10 * 17.0 / 23 * 0.8, 100, 680, "<none>",
         "     7"},
        {"rotated by 90", w.Word(u"Up", arial, 10, 200, 20, 90), 10 * 17.0 / 23, 100 - k, 680, "90.0", "     1"},
        {"rotated by 90, narrowed", w.Word(u"Up", arial, 10, 10, 20, 90), 10 * 17.0 / 23 * 0.5, 100 - k, 680, "90.0",
         "     1"},
        {"rotated by 30", w.Word(u"Slant", arial, 10, 200, 20, 30), 10 * 17.0 / 23, 100 - k * 0.5,
         680 + k * std::cos(30 * 3.14159265359 / 180), "30.0", "     1"},
        {"a negative rotation is written unrotated", w.Word(u"Down", arial, 10, 200, 20, -90), 10 * 17.0 / 23, 100,
         680, "<none>", "     7"},
    };
    // Each row sets the token's rotation, and the writer turns it into a shift and an attachment
    // point. In DXF, attachment 7 is bottom left and 1 is top left. For 30 degrees the point moves
    // from the bottom corner by k * sin 30 = 5.478 to the left and k * cos 30 = 9.489 up; for 90
    // degrees it moves by all of k to the left and not up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Groups g = w.MText(c.token);
        EXPECT_EQ(Value(g, 0), "MTEXT");
        EXPECT_EQ(Value(g, 5), "201");
        EXPECT_EQ(Value(g, 8), "T");
        // The table is in points, and 72 points make an inch. The text is compared digit by digit,
        // so the count of decimals is part of the check.
        EXPECT_EQ(Value(g, 10), FixedForTest(c.x / 72, 3));
        EXPECT_EQ(Value(g, 20), FixedForTest(c.y / 72, 3));
        EXPECT_EQ(Value(g, 30), "0.0");
        EXPECT_EQ(Value(g, 40), FixedForTest(c.height / 72, 3));
        EXPECT_EQ(Value(g, 50), c.rotation);
        EXPECT_EQ(Value(g, 71), c.attachment);
        // MText was called without colour, so the entity must leave the colour group out and take
        // the colour of its layer.
        EXPECT_FALSE(Has(g, 62));
    }
}

TEST(PDF2DocumentDXF, MTextOutput)
{
    // The RGB kind writes a colour twice, as the nearest index in group 62 and as the 24-bit value
    // in group 420. One font per case below carries the colour and style that case needs.
    CADWriter w(PDF2Document::CT_DXF_RGB);
    const unsigned arial = w.Id(L"Arial", 0xFF0000FFu);
    const unsigned styled = w.Id(L"Courier New Bold Italic", 0xFFFF0000u);
    const unsigned italicFlag = w.Id(L"Times New Roman", 0xFF808080u, true);
    // '|' and ';' separate the parts of the font code, and braces and the backslash are MTEXT
    // syntax. Left in a name they would end the code early and spill the rest into the text.
    const unsigned hostile = w.Id(L"A|B;C{}\\\u0001D");
    const unsigned wide = w.Id(L"Caf\u00e9 \u20ac");
    const std::string longText(300, 'x');
    // The braces around a value limit the font code to this text. Within the code b and i are the
    // bold and italic flags: "Courier New Bold Italic" loses both words, sets i1 and keeps b0. In
    // the text, "%%d" would be read as a degree sign, so an empty group "{}" goes between the
    // percent signs. "^J" would be read as a line break, so a real caret is followed by a blank.
    const struct {
        const char* what;
        Token* token;
        bool withColor;
        std::string value; // group 1, after any group 3 chunks
        const char* aci;
        const char* trueColor;
    } cases[] = {
        {"colour of the RGB kinds: ACI and true colour", w.Word(u"Blue", arial), true,
         "{\\fArial|b0|i0|c0|p18;Blue}", "5", "255"},
        {"no colour asked for", w.Word(u"Blue", arial), false, "{\\fArial|b0|i0|c0|p18;Blue}", "<none>", "<none>"},
        {"style words stripped, italic from the name", w.Word(u"Mono", styled), true,
         "{\\fCourier New|b0|i1|c0|p18;Mono}", "1", "16711680"},
        {"italic from the tracker", w.Word(u"Slanted", italicFlag), true,
         "{\\fTimes New Roman|b0|i1|c0|p18;Slanted}", "8", "8421504"},
        {"A and the euro sign", w.Word(u"A\u20ac", arial), false, "{\\fArial|b0|i0|c0|p18;A\\U+20AC}", "<none>",
         "<none>"},
        {"Latin-1 letters as bytes, U+00FF escaped", w.Word(u"\u00e9\u00fe\u00ff", arial), false,
         "{\\fArial|b0|i0|c0|p18;\xe9\xfe\\U+00FF}", "<none>", "<none>"},
        {"backslash and braces escaped", w.Word(u"C:\\Ports {draft}", arial), false,
         "{\\fArial|b0|i0|c0|p18;C:\\\\Ports \\{draft\\}}", "<none>", "<none>"},
        {"control characters dropped, a caret in DXF notation",
         w.Word(u"a\nb\rc\u0001d\u0085e^J", arial), false, "{\\fArial|b0|i0|c0|p18;abcde^ J}", "<none>", "<none>"},
        {"percent signs in a row do not form special-character codes", w.Word(u"5%%d 1%", arial), false,
         "{\\fArial|b0|i0|c0|p18;5%{}%d 1%}", "<none>", "<none>"},
        {"a hostile font name is cleaned", w.Word(u"x", hostile), false, "{\\fABCD|b0|i0|c0|p18;x}", "<none>",
         "<none>"},
        {"a font name outside Windows-1252", w.Word(u"x", wide), false, "{\\fCaf\xe9 \\U+20AC|b0|i0|c0|p18;x}",
         "<none>", "<none>"},
        {"no tracker: no font group, no colour", w.Word(u"Plain", 0), true, "Plain", "<none>", "<none>"},
        {"an empty text", w.Word(u"", arial), true, "", "<none>", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Groups g = w.MText(c.token, c.withColor);
        EXPECT_EQ(Value(g, 1), c.value);
        EXPECT_EQ(Value(g, 62), c.aci);
        EXPECT_EQ(Value(g, 420), c.trueColor);
        // These values are all shorter than one chunk, so the whole text is in group 1 and no
        // group 3 comes before it.
        EXPECT_FALSE(Has(g, 3));
        // Millimetres: one decimal.
        EXPECT_EQ(Value(g, 10), "35.3");
        // 100 points are 100 * 25.4 / 72 = 35.278 millimetres and 680 points are 239.889, which
        // one decimal turns into 35.3 and 239.9.
        EXPECT_EQ(Value(g, 20), "239.9");
    }

    // The groups in their order; a long text goes into 250-character chunks.
    w.writer->rtfBodyStream.str("");
    // The font code takes 22 characters, so the first chunk holds 228 of the 300 letters. The
    // other 72 and the closing brace go into group 1, which always comes last. The colour groups
    // belong to the AcDbEntity part and must stand before the AcDbMText marker.
    w.writer->TokenToMTextDXF(100, 692, 0, 680, 345, w.Word(std::u16string(300, u'x'), arial), true);
    EXPECT_EQ(w.writer->rtfBodyStream.str(),
              "  0\nMTEXT\n  5\n345\n 100\nAcDbEntity\n  8\nT\n 62\n5\n 420\n255\n 100\nAcDbMText\n 10\n35.3\n"
              " 20\n239.9\n 30\n0.0\n 40\n2.6\n 71\n     7\n  3\n" +
                  ("{\\fArial|b0|i0|c0|p18;" + longText).substr(0, 250) + "\n  1\n" +
                  ("{\\fArial|b0|i0|c0|p18;" + longText).substr(250) + "}\n");

    // The plain TEXT entity: unscaled, control characters dropped.
    w.writer->rtfBodyStream.str("");
    // 10 stays 10.0 here, where the MTEXT path would make it 3.5 millimetres. 20.25 is written
    // with one decimal as 20.2.
    w.writer->TokenToTextDXF(10, 20.25, 0, 32.75, 7, w.Word(u"a\nb", arial));
    EXPECT_EQ(w.writer->rtfBodyStream.str(), "\n  0\nTEXT\n  5\n7\n 100\nAcDbEntity\n  8\n0\n 100\nAcDbText\n 10\n10.0\n"
                                             " 20\n20.2\n 30\n0.0\n 40\n12\n  1\nab\n 100\nAcDbText");
}

// Whether `chunk` ends inside an MTEXT code or escape: a "\\U+XXXX" escape
// cut short, a backslash or caret without its character, a font code
// without its ";".
bool EndsInsideEscape(const std::string& chunk)
{
    // Walks from one complete unit to the next, so a backslash that is the second half of an
    // escaped pair is not taken for the start of a new code.
    for (std::size_t i = 0; i < chunk.size();) {
        // `n` is the length of the unit at `i`: 1 for a plain character, 2 for a caret or
        // backslash with its partner, 7 for "\\U+XXXX", and up to the ";" for a font code. A font
        // code without a ";" gets a length that ends one past the chunk, so it counts as cut.
        std::size_t n = 1;
        if (chunk[i] == '^')
            n = 2;
        else if (chunk[i] == '\\' && chunk.compare(i + 1, 2, "U+") == 0)
            n = 7;
        else if (chunk[i] == '\\' && i + 1 < chunk.size() && chunk[i + 1] == 'f')
            n = chunk.find(';', i) == std::string::npos ? chunk.size() + 1 - i : chunk.find(';', i) + 1 - i;
        else if (chunk[i] == '\\')
            n = 2;
        // A chunk that ends in "\\U+06" has its last unit start 5 characters before the end. Its
        // length of 7 passes the end by 2, so the chunk is reported.
        if (i + n > chunk.size())
            return true;
        i += n;
    }
    return false;
}

TEST(PDF2DocumentDXF, LongMTextIsChunkedBetweenEscapes)
{
    // Each text puts the 250th character of the value (the font code
    // "{\\fArial|b0|i0|c0|p18;" is 22 characters) at another place of an
    // escape: a reader that decodes each group by itself ("\\U+06" then
    // "45") misreads an escape cut in two.
    CADWriter w(PDF2Document::CT_DXF);
    const unsigned arial = w.Id(L"Arial", 0xFF000000u);
    struct Case {
        std::string what;
        std::u16string text;
    };
    std::vector<Case> cases;
    // A euro sign takes 7 characters, so seven leads move the limit through every place of an
    // escape. With no lead, 228 characters are left after the font code, and 32 whole escapes use
    // 224 of them: the chunk must close at 246 at the latest. With four letters in front the 32
    // escapes end exactly at 250.
    for (int lead = 0; lead < 7; ++lead)
        cases.push_back({"euro signs after " + std::to_string(lead) + " letters",
                         std::u16string(static_cast<std::size_t>(lead), u'x') + std::u16string(120, u'\u20AC')});
    // A backslash, a caret and a brace each become two characters. With no lead, 114 pairs fill
    // the 228 places exactly; with one letter in front the limit falls in the middle of a pair.
    for (int lead = 0; lead < 2; ++lead) {
        cases.push_back({"backslashes after " + std::to_string(lead) + " letters",
                         std::u16string(static_cast<std::size_t>(lead), u'x') + std::u16string(300, u'\\')});
        cases.push_back({"carets after " + std::to_string(lead) + " letters",
                         std::u16string(static_cast<std::size_t>(lead), u'x') + std::u16string(300, u'^')});
        cases.push_back({"braces after " + std::to_string(lead) + " letters",
                         std::u16string(static_cast<std::size_t>(lead), u'x') + std::u16string(300, u'{')});
    }
    // The 40 letters take 280 characters and so pass the first limit by themselves. The single
    // blank after them shifts the place where later limits meet the second run of escapes.
    cases.push_back(
        {"Arabic letters and blanks", std::u16string(40, u'\u0645') + u" " + std::u16string(60, u'\u064E')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Groups g = w.MText(w.Word(c.text, arial));
        std::string whole;
        std::size_t chunks = 0;
        // The group 3 chunks come in order before the closing group 1, so adding the values up in
        // file order rebuilds the whole value. Other groups, such as coordinates, are passed over.
        for (const auto& [code, value] : g) {
            if (code != 3 && code != 1)
                continue;
            EXPECT_LE(value.size(), 250u);
            // Only the group 3 chunks are tested for a cut, since the last piece, in group 1, ends
            // with the closing brace.
            if (code == 3) {
                ++chunks;
                EXPECT_FALSE(EndsInsideEscape(value)) << value.substr(value.size() - 8);
            }
            whole += value;
        }
        // Shows that the text was long enough to be split. Without a split the checks on group 3
        // would pass with nothing tested.
        EXPECT_GE(chunks, 1u);
        // The chunks together, their escapes decoded, give the text back.
        const std::string code = "{\\fArial|b0|i0|c0|p18;";
        ASSERT_EQ(whole.compare(0, code.size(), code), 0);
        ASSERT_EQ(whole.back(), '}');
        std::u16string text;
        // Starts after the font code and stops before the last character, the brace that closes
        // the group.
        for (std::size_t i = code.size(); i + 1 < whole.size();) {
            // This must be tested before the plain backslash, because both begin with the same
            // character. The four hexadecimal digits after "\\U+" are the character: "\\U+0645"
            // gives 0x0645 and takes 7 places.
            if (whole.compare(i, 3, "\\U+") == 0) {
                text += static_cast<char16_t>(std::stoi(whole.substr(i + 3, 4), nullptr, 16));
                i += 7;
            } else if (whole[i] == '\\' || whole[i] == '^') {
                // A caret stands for itself and the blank after it is dropped. After a backslash
                // the next character is the one that was meant.
                text += static_cast<char16_t>(static_cast<unsigned char>(whole[i] == '^' ? '^' : whole[i + 1]));
                i += 2;
            } else {
                text += static_cast<char16_t>(static_cast<unsigned char>(whole[i]));
                ++i;
            }
        }
        EXPECT_TRUE(text == c.text);
    }
}

// The page file -----------------------------------------------------------------------

TEST(PDF2DocumentDXF, PageFileNames)
{
    // A document of one page keeps the plain name and a longer one adds the page number. For DWG
    // the number is filled with zeros to the width of the page count: page 5 of 12 is 05 and page
    // 12 of 120 is 012. For DXF it is not: page 1 of 12 is 1. The extension follows the kind. A
    // .pdf, .dxf or .dwg ending is replaced, and only the last one, so "a.b.dxf" keeps its "a.b".
    const struct {
        const char* path;
        bool dwg;
        unsigned pages, page;
        const char* name;
    } cases[] = {
        {"/out/plan.dxf", false, 1, 1, "/out/plan.dxf"},
        {"/out/plan.dxf", false, 5, 3, "/out/plan_3.dxf"},
        {"/out/plan.dxf", false, 12, 1, "/out/plan_1.dxf"},
        {"/out/plan", false, 5, 2, "/out/plan_2.dxf"},
        {"/out/plan", true, 1, 1, "/out/plan.dwg"},
        {"/out/in.pdf", false, 3, 2, "/out/in_2.dxf"},
        {"/out/in.pdf", true, 1, 1, "/out/in.dwg"},
        {"plan.dwg", true, 12, 5, "plan_05.dwg"},
        {"plan.dwg", true, 120, 12, "plan_012.dwg"},
        {"/out/a.b.dxf", false, 30, 10, "/out/a.b_10.dxf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToU8(PDF2Document::CADPageFileName(W(c.path), c.dwg, c.pages, c.page)), c.name) << c.path;
}

// The template's line that holds the value at `at`.
std::string LineAt(const std::string& text, std::size_t at)
{
    // Searches for CR LF as a pair, so the value comes back without its CR. If there is no further
    // line end, the rest of the text is the line.
    const std::size_t end = text.find("\r\n", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(PDF2DocumentDXF, HeaderHandleSeedUnitsAndView)
{
    CADEngine engine;
    // The seed is the next free handle plus 200 in eight decimal digits: 1000 gives 00001200. In
    // $INSUNITS 4 means millimetres and 1 inches. The view centre is half the page: 306 points are
    // 107.950 millimetres. Its height is the page length plus 100 points: 892 points are 314.678
    // millimetres. Scale applies to all three numbers, the offsets to the centre only: 2 * 107.950
    // + 10 = 225.9.
    const struct {
        const char* what;
        PDF2Document::ConversionType type;
        bool mm;
        double scale, tx, ty;
        int handle;
        const char* seed;
        const char* units;
        double cx, cy, height;
    } cases[] = {
        {"millimetres", PDF2Document::CT_DXF, true, 1, 0, 0, 1000, "00001200", "     4", 107.950, 139.700, 314.678},
        {"inches", PDF2Document::CT_DXF, false, 1, 0, 0, 201, "00000401", "     1", 4.250, 5.500, 12.389},
        {"RGB kind, inches", PDF2Document::CT_DXF_RGB, false, 1, 0, 0, 12345678 - 200, "12345678", "     1", 4.250,
         5.500, 12.389},
        {"scale 2 and offsets", PDF2Document::CT_DWG, true, 2, 10, -20, 999, "00001199", "     4",
         2 * 107.950 + 10, 2 * 139.700 - 20, 2 * 314.678},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Options options;
        options.SetACADUnitsMM(c.mm);
        options.SetACADScale(c.scale);
        options.SetTransitionX(c.tx);
        options.SetTransitionY(c.ty);
        CADWriter w(c.type, options);
        const std::string header = w.writer->CADPageHeader(c.handle, 612, 792);
        const bool rgb = c.type == PDF2Document::CT_DXF_RGB;
        // The template is read in binary, so CR LF stays two characters and positions in it match
        // those in the patched header.
        std::string original;
        {
            std::ifstream in(std::string(CORVANTA_DATA_DIR) + (rgb ? "/AutoCAD/Header18" : "/AutoCAD/Header"),
                             std::ios::binary);
            original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Values are written over the template's characters and nothing is inserted. Equal sizes
        // also make the comparison character by character below meaningful.
        ASSERT_EQ(header.size(), original.size());
        EXPECT_EQ(header.find(rgb ? "AC1018" : "AC1015"), header.find("$ACADVER") + 15);
        // The name takes 9 characters and the group code line with its line ends 7, so the value
        // begins 16 after the name. The same sum holds for $INSUNITS; for $ACADVER it is 8 + 7 =
        // 15.
        const std::size_t seed = header.find("$HANDSEED");
        EXPECT_EQ(LineAt(header, seed + 16), c.seed);
        const std::size_t units = header.find("$INSUNITS");
        EXPECT_EQ(LineAt(header, units + 16), c.units);
        // The three numbers lie at fixed distances from the record's name: 97 and 121 are the two
        // coordinates of the view centre, groups 12 and 22, and 268 is the view height, group 40.
        const std::size_t view = header.find("AcDbViewportTableRecord");
        EXPECT_NEAR(Number(LineAt(header, view + 97)), c.cx, 0.0005);
        EXPECT_NEAR(Number(LineAt(header, view + 121)), c.cy, 0.0005);
        EXPECT_NEAR(Number(LineAt(header, view + 268)), c.height, 0.0005);
        // The comparison above allows for a small difference. This one also fixes the first
        // characters of the field: the number with three decimals, starting at the field's first
        // place.
        EXPECT_EQ(LineAt(header, view + 97).substr(0, FixedForTest(c.cx, 3).size()), FixedForTest(c.cx, 3));
        // Nothing else changed.
        std::size_t changed = 0;
        // The most that may differ is the 8 digits of the seed, the one digit of the units and 8
        // characters for each of the three view numbers, 33 in all.
        for (std::size_t i = 0; i < header.size(); ++i)
            changed += header[i] != original[i];
        EXPECT_LE(changed, 8u + 1 + 3 * 8);
    }

    // A handle seed of more than eight digits cannot be written.
    CADWriter w;
    // 99999800 + 200 is 100000000, which has nine digits. The next lower handle would still give
    // eight.
    EXPECT_VUD_ERROR(w.writer->CADPageHeader(99999999 - 199, 612, 792), ERR_UNKNOWN);
    // A view whose numbers do not fit their fields stays as the template has
    // it, and the file stays readable.
    Options huge;
    huge.SetACADScale(1e15);
    CADWriter big(PDF2Document::CT_DXF, huge);
    const std::string header = big.writer->CADPageHeader(201, 612, 792);
    const std::size_t view = header.find("AcDbViewportTableRecord");
    EXPECT_EQ(LineAt(header, view + 97), "0.000000000000000");
    EXPECT_EQ(LineAt(header, view + 268), "1.000000000000000");
}

TEST(PDF2DocumentDXF, TemplatesKeepTheirLayout)
{
    const auto read = [](const std::string& name) {
        std::ifstream in(std::string(CORVANTA_DATA_DIR) + "/AutoCAD/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string footer = read("Footer");
    // Other code and tests reach the values by distances from these names. An edit to a template
    // that moves the viewport record, changes the width of a field or alters its line ends shows
    // up here first.
    for (const auto& [name, viewAt] : {std::pair<std::string, std::size_t>{"Header", 8161}, {"Header18", 8401}}) {
        SCOPED_TRACE(name);
        const std::string header = read(name);
        ASSERT_FALSE(header.empty());
        const std::size_t seed = header.find("$HANDSEED");
        EXPECT_GE(seed, 2501u);
        EXPECT_LE(seed, 3499u);
        EXPECT_EQ(header.substr(seed + 9, 7), "\r\n  5\r\n");
        // The field is already eight digits wide, so a new seed can be written over it without
        // moving what follows.
        EXPECT_EQ(LineAt(header, seed + 16), "00000400");
        const std::size_t units = header.find("$INSUNITS");
        EXPECT_GE(units, 4501u);
        EXPECT_LE(units, 6499u);
        EXPECT_EQ(header.substr(units + 9, 7), "\r\n 70\r\n");
        EXPECT_EQ(LineAt(header, units + 16), "     4");
        EXPECT_EQ(header.find("AcDbViewportTableRecord"), viewAt);
        EXPECT_EQ(header.substr(viewAt + 92, 5), " 12\r\n");
        EXPECT_EQ(header.substr(viewAt + 116, 5), " 22\r\n");
        EXPECT_EQ(header.substr(viewAt + 263, 5), " 40\r\n");
        EXPECT_NE(header.find("$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n"), std::string::npos);
        // The entities follow at a line start inside the ENTITIES section.
        const std::string end = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
        EXPECT_EQ(header.substr(header.size() - end.size()), end);
        // Every line ends with CR LF; every handle of the template lies
        // below hexadecimal 201, under those of the page's entities.
        const Groups groups = ParseGroups(header + footer);
        EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), std::count(header.begin(), header.end(), '\r'));
        int handles = 0;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // Handles stand in group 5, or in group 105 for dimension styles. The seed is also a
            // group 5, but its value of 400 lies above the limit, so it is recognised by the
            // "$HANDSEED" name just before it and left out.
            const auto& [code, value] = groups[i];
            // The handle seed is no handle.
            if ((code == 5 || code == 105) && !(i > 0 && groups[i - 1].second == "$HANDSEED")) {
                ++handles;
                // The entities of the pages start at 201, so a template handle at or above it
                // could occur twice in one file.
                EXPECT_LT(std::stoul(value, nullptr, 16), 0x201u) << value;
            }
        }
        // Makes sure that the loop found handles to compare and did not pass on an empty list.
        EXPECT_GT(handles, 20);
        // The writer puts the background hatch on B, line strings on P, text on T and filled
        // shapes on H, so both templates must define these layers.
        for (const char* layer : {"B", "P", "T", "H"}) {
            bool found = false;
            // A layer entry is a group 0 with the value "LAYER", and the first group 2 after it is
            // its name. The table itself also carries that word, but under group 2, so it does not
            // match.
            for (std::size_t i = 0; i + 1 < groups.size(); ++i)
                found = found || (groups[i] == std::make_pair(0, std::string("LAYER")) &&
                                  Value(groups, 2, i) == layer);
            EXPECT_TRUE(found) << layer;
        }
    }
    EXPECT_EQ(std::count(footer.begin(), footer.end(), '\n'), std::count(footer.begin(), footer.end(), '\r'));
    // The footer must begin by closing the section that the header leaves open and must end the
    // file with EOF.
    EXPECT_EQ(footer.substr(0, 14), "  0\r\nENDSEC\r\n ");
    EXPECT_EQ(footer.substr(footer.size() - 10), "  0\r\nEOF\r\n");
}

// The run ----------------------------------------------------------------------------------

TEST(PDF2DocumentDXF, OneFilePerPageWithEntities)
{
    CADEngine engine;
    Scratch out;
    // One page: the output path itself.
    {
        auto doc = Pages(1);
        doc->Drawing().contents[1] = OneToken();
        Convert(*doc, PDF2Document::CT_DXF, out / "one.dxf");
        EXPECT_EQ(FilesIn(out / ""), std::vector<std::string>{"one.dxf"});
        // The folder must be empty again, since the next block compares the complete list of
        // files.
        fs::remove(out / "one.dxf");
    }
    // Several pages: page numbers in the names, also for a selection of one
    // page; every selected page makes its file, a page without entities an
    // empty drawing in the standard kind as in the RGB kind (where its
    // background hatch alone fills it).
    {
        auto doc = Pages(4);
        // Page 2 has text but is not selected, page 3 has text and is selected, and page 1 is
        // selected and empty. The files for 1 and 3 show that the selection alone decides, and
        // that the names carry the page's number in the document.
        doc->Drawing().contents[2] = OneToken();
        doc->Drawing().contents[3] = OneToken();
        doc->ClearAllSelections();
        for (PageNumber p : {1, 3})
            doc->SelectPage(p);
        Convert(*doc, PDF2Document::CT_DXF, out / "plan.dxf");
        EXPECT_EQ(FilesIn(out / ""), (std::vector<std::string>{"plan_1.dxf", "plan_3.dxf"}));
        // The format's extension, whatever the output name ends with.
        Convert(*doc, PDF2Document::CT_DXF_RGB, out / "rgb");
        EXPECT_EQ(FilesIn(out / ""), (std::vector<std::string>{"plan_1.dxf", "plan_3.dxf", "rgb_1.dxf", "rgb_3.dxf"}));
    }
    // No page with entities: each page an empty drawing, in both kinds.
    for (const PDF2Document::ConversionType type : {PDF2Document::CT_DXF, PDF2Document::CT_DXF_RGB}) {
        Scratch empty;
        auto doc = Pages(2);
        Convert(*doc, type, empty / "none.dxf");
        EXPECT_EQ(FilesIn(empty / ""), (std::vector<std::string>{"none_1.dxf", "none_2.dxf"}));
    }
    // No page selected: nothing converted, nothing made.
    {
        Scratch none;
        auto doc = Pages(2);
        doc->ClearAllSelections();
        // The check comes before any output: the run ends with an error and the folder stays
        // empty.
        EXPECT_VUD_ERROR(Convert(*doc, PDF2Document::CT_DXF, none / "none.dxf"), ERR_NO_SELECTION);
        EXPECT_TRUE(fs::is_empty(none.Path()));
    }
    // A template missing from the resources: the page that needs it fails,
    // and no file is left half made.
    {
        Scratch missing;
        auto doc = Pages(1);
        doc->Drawing().contents[1] = OneToken();
        // The footer is taken out of the engine's resources and not put back, so no later block of
        // this test may convert a page.
        fs::remove(engine.Resources() / "AutoCAD/Footer");
        EXPECT_VUD_ERROR(Convert(*doc, PDF2Document::CT_DXF, missing / "m.dxf"), ERR_MISSING_RESOURCE);
        EXPECT_TRUE(fs::is_empty(missing.Path()));
    }
    // Covers the runs above that succeeded and the two that failed: none leaves a temporary file.
    EXPECT_TRUE(engine.TempFiles().empty());
}

TEST(PDF2DocumentDXF, PagesReadBackWithHandlesBackgroundAndUnits)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    CADEngine engine;
    Scratch out;
    Options inches;
    inches.SetACADUnitsMM(false);
    auto doc = Pages(3, inches);
    PageContent two = OneToken();
    two.tokens.push_back({Token::Text, 300, 400, 400, 420});
    // The texts belong to the tokens by position: the first is for the token of OneToken, the
    // second for the one added after it.
    two.texts = {u"First", u"Second"};
    doc->Drawing().contents[1] = two;
    doc->Drawing().contents[3] = OneToken();
    Convert(*doc, PDF2Document::CT_DXF_RGB, out / "p.dxf");
    const std::vector<EzdxfFile> files = ReadWithEzdxf({out / "p_1.dxf", out / "p_2.dxf", out / "p_3.dxf"});
    ASSERT_EQ(files.size(), 3u);
    for (const EzdxfFile& f : files) {
        EXPECT_EQ(f.errors, 0);
        EXPECT_EQ(f.insunits, 1);
        // The RGB kind needs this later DXF version because true colours, group 420, came with it.
        // The standard kind uses AC1015.
        EXPECT_EQ(f.version, "AC1018");
        ASSERT_FALSE(f.entities.empty());
        // The background has to be the first entity. Later entities lie over earlier ones, so a
        // hatch written after the text would cover it.
        EXPECT_EQ(f.entities[0].type, "HATCH");
        EXPECT_EQ(f.entities[0].layer, "B");
        EXPECT_EQ(f.entities[0].trueColor, 0xFFFFFF);
    }
    // Handles run on across the pages; each seed lies above its file's
    // handles (written in decimal digits, read as hexadecimal).
    const std::vector<std::vector<std::string>> handles = {{"201", "202", "203"}, {"204"}, {"205", "206"}};
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> got;
        for (const EzdxfEntity& e : files[i].entities)
            got.push_back(e.handle);
        EXPECT_EQ(got, handles[i]) << "page " << i + 1;
        // The next free handle is one above the last, and the seed adds 200 to it: for page 1, 203
        // + 201 = 404. Reading decimal digits as hexadecimal keeps their order, so 404 is above
        // 203 either way.
        EXPECT_EQ(files[i].seed, std::string("00000") + std::to_string(std::stoi(handles[i].back()) + 201));
    }
    // Text at its place: x = left, y = page length - baseline, in inches.
    ASSERT_EQ(files[0].entities.size(), 3u);
    EXPECT_EQ(files[0].entities[1].text, "\"First\"");
    // The file has three decimals, so a value can be off by up to 0.0005, just inside the
    // tolerance. The page counts y downwards and the drawing upwards: 792 - 52 = 740 points, or
    // 10.278 inches.
    EXPECT_NEAR(files[0].entities[1].x, 50 / 72.0, 0.0006);
    EXPECT_NEAR(files[0].entities[1].y, (792 - 52) / 72.0, 0.0006);
    EXPECT_EQ(files[0].entities[2].text, "\"Second\"");
    EXPECT_NEAR(files[0].entities[2].y, (792 - 420) / 72.0, 0.0006);
    // The background's corners in the file: (0, 0) to (8.5, 11) inches.
    const std::string dxf = ReadFile(out / "p_2.dxf");
    EXPECT_NE(dxf.find(" 72\n1\n 10\n0.000\n 20\n0.000\n 11\n0.000\n 21\n11.000\n"
                       " 72\n1\n 10\n0.000\n 20\n11.000\n 11\n8.500\n 21\n11.000\n"
                       " 72\n1\n 10\n8.500\n 20\n11.000\n 11\n8.500\n 21\n0.000\n"
                       " 72\n1\n 10\n8.500\n 20\n0.000\n 11\n0.000\n 21\n0.000\n"),
              std::string::npos);
}

TEST(PDF2DocumentDXF, ExistingFilesStayAndTheRunFailsOnItsFirstPage)
{
    CADEngine engine;
    Scratch out;
    auto doc = Pages(3);
    for (PageNumber p : {1, 2, 3})
        doc->Drawing().contents[p] = OneToken();
    Convert(*doc, PDF2Document::CT_DXF, out / "d.dxf");
    // Maps each name to the file's bytes, so one comparison at the end finds a file that was
    // changed, added or lost.
    std::map<std::string, std::string> before;
    for (const std::string& name : FilesIn(out / ""))
        before[name] = ReadFile(out / name);
    ASSERT_EQ(before.size(), 3u);
    // Page 2 alone, then all: the first page whose file exists fails, and the
    // files stay as they were.
    fs::remove(out / "d_3.dxf");
    before.erase("d_3.dxf");
    // The other kind is used on purpose: it would write different bytes, so an overwritten file
    // could not look the same as before.
    EXPECT_VUD_ERROR(Convert(*doc, PDF2Document::CT_DXF_RGB, out / "d.dxf"), ERR_FILE_CREATE);
    std::map<std::string, std::string> after;
    for (const std::string& name : FilesIn(out / ""))
        after[name] = ReadFile(out / name);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(engine.TempFiles().empty());
}

TEST(PDF2DocumentDXF, DrawingFilesHandedToTheCADKit)
{
    CADEngine engine;
    for (auto type : {PDF2Document::CT_DWG, PDF2Document::CT_DWG_RGB}) {
        // Each kind gets a fresh folder, because both write the same names and an existing file
        // makes a run fail.
        Scratch out;
        auto doc = Pages(2);
        doc->Drawing().contents[2] = OneToken();
        Convert(*doc, type, out / "d.dwg");
        // Page 1 holds nothing but is a drawing too, in both kinds (the RGB
        // kind's holds its background).
        std::vector<std::string> names = FilesIn(out / "");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"d_1.dwg", "d_2.dwg"}));
        // The first six characters of a drawing file are its version. Both kinds give AC1015 here,
        // although the DXF of the RGB kind is AC1018.
        for (const std::string& name : names)
            EXPECT_EQ(ReadFile(out / name).substr(0, 6), "AC1015") << name;
        // The DXF made for the kit is gone.
        EXPECT_TRUE(engine.TempFiles().empty());

        // A kit failure (no folder for the drawing) reaches the caller
        // under the page's entry.
        bool thrown = false;
        // Caught by hand because the chain of entries is checked and not only the code. Entry 0 is
        // the outer one, with the page number 1 in `sec`; entry 1 is the kit's failure, with the
        // step that failed.
        try {
            Convert(*doc, type, out / "missing/d.dwg");
        } catch (const Error& e) {
            thrown = true;
            EXPECT_EQ(e.Code(), ERR_UNKNOWN);
            ASSERT_GE(e.count, 2u);
            EXPECT_EQ(e.entries[0].sec, 1);
            EXPECT_EQ(e.entries[1].code, ERR_ODA_TEIGHA);
            EXPECT_EQ(e.entries[1].sec, Corvanta::Platform::CADKit::cCAD_CreateOutput);
        }
        // Without this the test would pass if Convert returned normally, since the checks above
        // run only in the handler.
        EXPECT_TRUE(thrown);
        EXPECT_TRUE(engine.TempFiles().empty());
    }
}

TEST(PDF2DocumentDXF, HostileTextAndFontNamesReadBackCleanly)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    CADEngine engine;
    Scratch out;
    CADWriter w(PDF2Document::CT_DXF_RGB);
    const unsigned hostile = w.Id(L"A|B;C{}", 0xFF00FF00u);
    const std::u16string text = u"C:\\Ports {draft} a\nb\u0001 x^2 100% 90%%d \u20ac";
    Token* token = w.Word(text, hostile);
    w.writer->rtfBodyStream.str("");
    int handle = 201;
    // PutCADPageEntities appends the page's entities to the stream and moves `handle` on: the
    // background takes 201 and the text 202, so 203 is the next free one. WriteCADPageFile must
    // come after it, as it takes both the stream's content and that number for the seed.
    w.writer->PutCADPageEntities(token, handle, 612, 792);
    EXPECT_EQ(handle, 203);
    w.writer->WriteCADPageFile(W(out / "h.dxf"), handle, 612, 792);
    const std::vector<EzdxfFile> files = ReadWithEzdxf({out / "h.dxf"});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].errors, 0);
    ASSERT_EQ(files[0].entities.size(), 2u);
    const EzdxfEntity& m = files[0].entities[1];
    EXPECT_EQ(m.type, "MTEXT");
    // The expected string is escaped twice, for JSON and for C++. The line break and the control
    // character are gone, so "a\nb" is "ab". The empty group that split "%%d" in the file has
    // disappeared in reading, and the text is as it was.
    EXPECT_EQ(m.text, "\"C:\\\\Ports {draft} ab x^2 100% 90%%d \\u20ac\"");
    EXPECT_EQ(m.trueColor, 0x00FF00);
    EXPECT_EQ(m.aci, 3);
    const std::string dxf = ReadFile(out / "h.dxf");
    // The separators and braces of the font name are gone in the file itself, so the code has
    // exactly its own '|' and ';'.
    EXPECT_NE(dxf.find("{\\fABC|b0|i0|c0|p18;"), std::string::npos);
    // An empty entity buffer writes an empty drawing, which reads back clean.
    w.writer->rtfBodyStream.str("");
    // PutCADPageEntities is not called here, so not even the background is written, although this
    // writer is of the RGB kind.
    w.writer->WriteCADPageFile(W(out / "e.dxf"), 300, 612, 792);
    const std::vector<EzdxfFile> empty = ReadWithEzdxf({out / "e.dxf"});
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].errors, 0);
    EXPECT_TRUE(empty[0].entities.empty());
}

TEST(PDF2DocumentDXF, TwoHundredPagesKeepEveryHandleBelowTheirSeed)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    CADEngine engine;
    Scratch out;
    auto doc = Pages(200);
    PageContent content;
    // The lines are 30 points apart and 12 high, so their boxes do not touch and each stays a text
    // of its own.
    for (int i = 0; i < 5; ++i)
        content.tokens.push_back({Token::Text, 50, 40 + 30.0f * i, 200, 52 + 30.0f * i});
    for (PageNumber p = 1; p <= 200; ++p)
        doc->Drawing().contents[p] = content;
    Convert(*doc, PDF2Document::CT_DXF_RGB, out / "long.dxf");
    std::vector<std::string> files;
    for (int p = 1; p <= 200; ++p)
        files.push_back(out / ("long_" + std::to_string(p) + ".dxf"));
    const std::vector<EzdxfFile> read = ReadWithEzdxf(files);
    ASSERT_EQ(read.size(), 200u);
    // Kept across the pages and not set back for each file, so handles must rise through the whole
    // run, which also means that none occurs twice.
    unsigned long previous = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].errors, 0) << files[i];
        // One background and five texts. Over 200 pages that makes 1200 handles, 201 to 1400, so
        // the run passes from three digits to four on the way.
        ASSERT_EQ(read[i].entities.size(), 6u) << files[i];
        const unsigned long seed = std::stoul(read[i].seed, nullptr, 16);
        for (const EzdxfEntity& e : read[i].entities) {
            // Read as hexadecimal, as a CAD program reads it. The order survives the step from 999
            // to 1000, since a number with more digits is larger in both systems.
            const unsigned long handle = std::stoul(e.handle, nullptr, 16);
            EXPECT_LT(handle, seed) << files[i];
            EXPECT_GT(handle, previous) << files[i];
            previous = handle;
        }
    }
}

TEST(PDF2DocumentDXF, ShapesAndTextShareTheHandles)
{
    CADWriter w(PDF2Document::CT_DXF);
    Page& page = *w.doc.GetPage(1);
    page.Shapes = std::make_shared<ShapeRecords>();
    // Two segments in drawing order, newest first as the drawer keeps them;
    // the cursor stands on the first one drawn.
    const auto segment = [&](int x1, int y1, int x2, int y2, int z) {
        Shape s;
        s.iX1 = x1, s.iY1 = y1, s.iX2 = x2, s.iY2 = y2, s.iWidth = 12700, s.uColor = 0x0000FF, s.iZOrder = z;
        // Only the first call finds one record afterwards, so the cursor stays on the oldest
        // record while later ones are put in front of it.
        page.Shapes->push_front(s);
        if (page.Shapes->size() == 1)
            page.ShapeCursor = Iterator<ShapeRecords>(page.Shapes, page.Shapes->begin());
    };
    segment(1440, 1440, 2880, 1440, 1);
    segment(1440, 2880, 2880, 2880, 5);
    w.doc.LinesToOutput = true;
    // A full run sets up the shape cursor and the flag itself. Here the entities are asked for
    // directly, so the test has to set both before PutCADPageEntities.
    w.writer->itShapes = page.ShapeCursor;
    // Font 0 has no entry in the output fonts, so the text is written without a font code or
    // colour.
    Token* token = w.Word(u"Text", 0);
    // Lies between the segments' orders 1 and 5, so shapes and text have to be taken in turns
    // while one counter numbers both.
    token->iZOrder = 3;
    w.writer->rtfBodyStream.str("");
    int handle = 201;
    w.writer->PutCADPageEntities(token, handle, 612, 792);
    const Groups g = ParseGroups(w.writer->rtfBodyStream.str());
    std::vector<std::pair<std::string, std::string>> entities;
    for (std::size_t i = 0; i < g.size(); ++i)
        if (g[i].first == 0)
            entities.emplace_back(g[i].second, Value(g, 5, i));
    // Every entity once, with the next handle; the segments keep their
    // drawing order.
    ASSERT_EQ(entities.size(), 3u) << w.writer->rtfBodyStream.str();
    // Two segments and one text use 201 to 203. The standard kind writes no background, which
    // would have taken a handle too.
    EXPECT_EQ(handle, 204);
    std::vector<std::string> handles, types;
    for (const auto& [type, h] : entities) {
        types.push_back(type);
        handles.push_back(h);
    }
    EXPECT_EQ(handles, (std::vector<std::string>{"201", "202", "203"}));
    EXPECT_EQ(std::count(types.begin(), types.end(), "LWPOLYLINE"), 2);
    EXPECT_EQ(std::count(types.begin(), types.end(), "MTEXT"), 1);
    const std::string body = w.writer->rtfBodyStream.str();
    // (1440, 1440) twips is (25.4, 254.0) millimetres.
    EXPECT_LT(body.find("25.400\n 20\n254.000"), body.find("25.400\n 20\n228.600"));
}

TEST(PDF2DocumentDXF, DrawingEntitiesReadBackInTheTemplates)
{
    if (!HaveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    CADEngine engine;
    Scratch out;
    CADWriter w(PDF2Document::CT_DXF_RGB);
    Page& page = *w.doc.GetPage(1);
    page.Shapes = std::make_shared<ShapeRecords>();
    // Newest first, the cursor on the first record drawn: a red segment,
    // then a green square as a polygon head and its four vertices.
    const auto add = [&](Shape s) {
        page.Shapes->push_front(s);
        if (page.Shapes->size() == 1)
            page.ShapeCursor = Iterator<ShapeRecords>(page.Shapes, page.Shapes->begin());
    };
    Shape segment;
    segment.iX1 = 1440, segment.iY1 = 1440, segment.iX2 = 4320, segment.iY2 = 1440, segment.iWidth = 25400;
    // Shapes keep their colour with red in the lowest byte, unlike fonts: 0x0000FF is red here and
    // is read back as 16711680, which is 0xFF0000.
    segment.uColor = 0x0000FF, segment.iZOrder = 1;
    add(segment);
    Shape head;
    // The head gives the bounds of the square and comes before its vertices. The fill colour read
    // back, 65280, is the vertices' 0x00FF00 and not the head's uColor of 4.
    head.iX1 = 2000, head.iX2 = 3000, head.iY1 = 5000, head.iY2 = 6000, head.iType = 1, head.uColor = 4;
    head.iZOrder = 2;
    add(head);
    const int corners[4][2] = {{2000, 5000}, {3000, 5000}, {3000, 6000}, {2000, 6000}};
    for (int i = 0; i < 4; ++i) {
        Shape v;
        // Type 2 marks a vertex with more to follow and type 3 the last one, which ends the
        // polygon. All of them share the head's order of 2.
        v.iX1 = corners[i][0], v.iY1 = corners[i][1], v.iType = i == 3 ? 3 : 2, v.uColor = 0x00FF00, v.iZOrder = 2;
        add(v);
    }
    w.doc.LinesToOutput = true;
    w.writer->itShapes = page.ShapeCursor;
    Token* token = w.Word(u"Label", w.Id(L"Arial", 0xFF0000FFu));
    token->iZOrder = 3;
    w.writer->rtfBodyStream.str("");
    int handle = 201;
    w.writer->PutCADPageEntities(token, handle, 612, 792);
    w.writer->WriteCADPageFile(W(out / "d.dxf"), handle, 612, 792);
    const std::vector<EzdxfFile> files = ReadWithEzdxf({out / "d.dxf"});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].errors, 0);
    std::vector<std::string> kinds;
    for (const EzdxfEntity& e : files[0].entities)
        kinds.push_back(e.type + " " + e.layer + " " + std::to_string(e.trueColor));
    // The entities come out by their order: the background, the segment with 1, the square with 2
    // and the text with 3. This keeps the label above the fill.
    EXPECT_EQ(kinds, (std::vector<std::string>{"HATCH B 16777215", "LWPOLYLINE P 16711680", "HATCH H 65280",
                                               "MTEXT T 255"}));
    // GDAL's DXF driver reads the drawing: the background and the square as
    // polygons, the segment as a line string, the text.
    if (TestTools::HaveProgram("ogrinfo")) {
        // A second, independent reader, used only where the program is installed. The test does
        // not depend on it.
        const TestTools::Result r = TestTools::Run({"ogrinfo", "-ro", "-al", out / "d.dxf"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("Feature Count: 4"), std::string::npos) << r.output;
        // The segment runs from 1440 to 4320 twips, which is 72 to 216 points or 25.4 to 76.2
        // millimetres.
        EXPECT_NE(r.output.find("LINESTRING (25.4 254.0,76.2 254.0)"), std::string::npos) << r.output;
    }
}
