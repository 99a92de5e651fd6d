// Sections and column lines of the custom spreadsheet structure: their
// values, their template elements and the column lists of older templates.

#include "converter/Error.h"
#include "converter/Section.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Corvanta::VUD;

namespace {

// Lines go in exactly as listed, without sorting or checking, so a test can build a section and
// the list it expects by the same means. Hit counts keep their default.
std::vector<VertLine> Lines(std::initializer_list<std::pair<int, VertLine::ColumnType>> list)
{
    std::vector<VertLine> lines;
    for (const auto& entry : list)
        lines.emplace_back(entry.first, entry.second);
    return lines;
}

std::string Serialise(const XML::Doc& doc)
{
    std::string text;
    doc.Save(text);
    return text;
}

// The names of the element's child elements, in order.
std::vector<std::wstring> ChildNames(const XML::Node& node)
{
    std::vector<XML::Node> children;
    node.EnumerateNodes(children, L"");
    // Nodes without a name, or with one beginning with '#', are dropped, so the lists compared
    // below hold element names and nothing that merely stands between them.
    std::vector<std::wstring> names;
    for (const XML::Node& child : children)
        if (!child.GetName().empty() && child.GetName()[0] != L'#')
            names.push_back(child.GetName());
    return names;
}

// A "Section" element built from the XML text of its children.
XML::Node SectionElement(XML::Doc& doc, const std::string& children)
{
    // The document is built in the caller's object, so it is still there while the returned node
    // is in use. Each call replaces what that object held before.
    doc = XML::Doc("<R><Section>" + children + "</Section></R>");
    return doc.GetRootNode().GetNode(L"Section");
}

// Without a type the ColumnType element is left out altogether, which Load reads as Default.
// Line(0, "Skip") gives a VertLine with Pos 0 and ColumnType Skip.
std::string Line(int pos, const char* type = nullptr)
{
    std::string text = "<VertLine><Pos>" + std::to_string(pos) + "</Pos>";
    if (type)
        text += std::string("<ColumnType>") + type + "</ColumnType>";
    return text + "</VertLine>";
}

// Works as SectionElement does, but for the older layout, in which the columns are two
// blank-separated lists, aVLines and aVLineTypes, instead of one element per line.
XML::Node OldParameters(XML::Doc& doc, const std::string& children)
{
    doc = XML::Doc("<Template><ExcelParams>" + children + "</ExcelParams></Template>");
    return doc.GetRootNode().GetNode(L"ExcelParams");
}

} // namespace

TEST(CustSpreadsheetSection, ValuesAndComparison)
{
    VertLine a(10, VertLine::Text);
    VertLine b = a;
    b.HitCount = 7;
    EXPECT_EQ(a, b); // hit counts are not compared
    b.Type = VertLine::Skip;
    // Position is still 10 in both, so the type alone makes them unequal.
    EXPECT_NE(a, b);
    // The types differ as well, but the smaller position goes first.
    EXPECT_TRUE(VertLine::Compare(VertLine(1, VertLine::Skip), VertLine(2, VertLine::Default)));
    EXPECT_EQ(a.Reset(), VertLine());

    Section s(40);
    s.VertLines = Lines({{0, VertLine::Default}, {100, VertLine::Skip}});
    s.VertLines[1].HitCount = 5;
    Section copy(s);
    // Equality ignores hit counts, so that the copy carries them has to be checked on its own.
    EXPECT_EQ(copy.VertLines[1].HitCount, 5u);
    EXPECT_EQ(copy, s);
    // The key column counts only in KeyColumn mode.
    copy.HorLinesCalcKeyColumn = 1;
    EXPECT_EQ(copy, s);
    // Both sections change mode, which leaves the key column as the one difference between them.
    copy.CalcMode = Section::KeyColumn;
    s.CalcMode = Section::KeyColumn;
    EXPECT_NE(copy, s);
    // Copying s again before each change leaves a single cause for the next inequality: first the
    // shift, then a missing line.
    copy = s;
    copy.HorLinesShift = 3;
    EXPECT_NE(copy, s);
    copy = s;
    copy.VertLines.pop_back();
    EXPECT_NE(copy, s);

    // The last argument is the value reported with the error, here the refused top itself.
    EXPECT_VUD_ERROR_SEC(Section(-1), ERR_WRONG_PARAM, -1);
    EXPECT_VUD_ERROR_SEC(Section::CreateSkipped(-5), ERR_WRONG_PARAM, -5);
    // A section without column lines cannot say whether it is skipped: the question is an error,
    // not a plain false.
    EXPECT_VUD_ERROR(Section().IsSkipped(), ERR_INCONSISTENCY);
    const Section::Ptr skipped = Section::CreateSkipped(30);
    EXPECT_EQ(skipped->PosTop, 30);
    EXPECT_TRUE(skipped->IsSkipped());
    // MakeSkipped affects the columns only. The top of 40 and the KeyColumn mode set above have to
    // survive it.
    s.MakeSkipped();
    EXPECT_TRUE(s.IsSkipped());
    EXPECT_EQ(s.PosTop, 40);
    EXPECT_EQ(s.CalcMode, Section::KeyColumn);
    // Sections are ordered by their tops, and strictly: equal tops give false both ways round, as
    // a comparison used for sorting must.
    EXPECT_TRUE(Section::Compare(std::make_shared<Section>(1), std::make_shared<Section>(2)));
    EXPECT_FALSE(Section::Compare(std::make_shared<Section>(2), std::make_shared<Section>(2)));
}

TEST(CustSpreadsheetSection, OptimizeAndRemoveCloseLines)
{
    const VertLine::ColumnType S = VertLine::Skip, D = VertLine::Default;
    // Optimize folds each run of neighbouring Skip lines into its first line and returns whether
    // it removed any. In the first case the lines at 10 and 40 each follow another Skip line and
    // go, leaving 0, 20 and 30. Skip lines with a Default line between them stay apart.
    const struct {
        std::vector<VertLine::ColumnType> types;
        std::vector<int> kept; // positions left (the lines stand at 0, 10, 20, ...)
        bool changed;
    } cases[] = {
        {{S, S, D, S, S}, {0, 20, 30}, true},
        {{S, D, S, D}, {0, 10, 20, 30}, false},
        {{D, S, S, S}, {0, 10}, true},
        {{S}, {0}, false},
    };
    for (const auto& c : cases) {
        Section s;
        for (std::size_t i = 0; i < c.types.size(); ++i)
            s.VertLines.emplace_back(static_cast<int>(i * 10), c.types[i]);
        EXPECT_EQ(s.Optimize(), c.changed);
        std::vector<int> kept;
        for (const VertLine& line : s.VertLines)
            kept.push_back(line.Pos);
        EXPECT_EQ(kept, c.kept);
    }

    // A key column the merge removes ends KeyColumn mode, so the section can
    // be saved and loaded again.
    Section keyed;
    // The key column is an index into the lines: 3 is the line at 30, which merges into the one at
    // 10. The index itself stays at 3, since it has no meaning outside KeyColumn mode.
    keyed.VertLines = Lines({{0, D}, {10, S}, {20, S}, {30, S}});
    keyed.CalcMode = Section::KeyColumn;
    keyed.HorLinesCalcKeyColumn = 3;
    EXPECT_TRUE(keyed.Optimize());
    EXPECT_EQ(keyed.CalcMode, Section::Standard);
    EXPECT_EQ(keyed.HorLinesCalcKeyColumn, 3u);
    Section kept;
    // Here index 1 is the line at 10, the first of its run. The merge removes the line at 20
    // behind it, so the index still names the same line and the mode can stay.
    kept.VertLines = Lines({{0, D}, {10, S}, {20, S}, {30, D}});
    kept.CalcMode = Section::KeyColumn;
    kept.HorLinesCalcKeyColumn = 1;
    EXPECT_TRUE(kept.Optimize());
    EXPECT_EQ(kept.CalcMode, Section::KeyColumn);
    EXPECT_EQ(kept.HorLinesCalcKeyColumn, 1u);

    Section close;
    // The distance is inclusive and measured from the last line kept. With 1, the line at 1 is
    // dropped for being 1 away from 0; the line at 2 is then 2 away from 0 and stays. Measured
    // from its old neighbour at 1 it would go too.
    close.VertLines = Lines({{0, D}, {1, D}, {2, D}, {10, D}});
    close.RemoveCloseVertLines(1);
    ASSERT_EQ(close.VertLines.size(), 3u);
    EXPECT_EQ(close.VertLines[1].Pos, 2);
    EXPECT_EQ(close.VertLines[2].Pos, 10);
    close.VertLines = Lines({{0, D}, {1, D}, {2, D}, {10, D}});
    close.CalcMode = Section::KeyColumn;
    // Index 1 is the line at 1, which is removed, so KeyColumn mode ends just as it does after
    // Optimize.
    close.HorLinesCalcKeyColumn = 1;
    close.RemoveCloseVertLines(1);
    EXPECT_EQ(close.CalcMode, Section::Standard);
}

TEST(CustSpreadsheetSection, SaveWritesOnlyWhatDiffersFromTheDefaults)
{
    Section s;
    s.VertLines = Lines({{0, VertLine::Default}});
    // A wide string names the root element of a new document, whereas the narrow strings passed by
    // the helpers above are parsed as XML text.
    XML::Doc doc(std::wstring(L"R"));
    XML::Node root = doc.GetRootNode();
    // Each Save appends one more Section element to the parent, so written[0] is the short form
    // and written[1] the full one.
    EXPECT_TRUE(s.Save(root, false));
    EXPECT_TRUE(s.Save(root, true));
    std::vector<XML::Node> written;
    root.EnumerateNodes(written, L"Section");
    ASSERT_EQ(written.size(), 2u);
    // The top and the lines are written even in the short form; a Default line is reduced to its
    // position.
    EXPECT_EQ(ChildNames(written[0]), (std::vector<std::wstring>{L"PosTop", L"VertLine"}));
    EXPECT_EQ(ChildNames(written[0].GetNode(L"VertLine")), std::vector<std::wstring>{L"Pos"});
    EXPECT_EQ(ChildNames(written[1]), (std::vector<std::wstring>{L"PosTop", L"VertLine", L"HorLinesCalcMode",
                                                                 L"HorLinesCalcKeyColumn", L"HorLinesShift"}));
    std::wstring type;
    EXPECT_TRUE(written[1].GetNode(L"VertLine").GetVar(L"ColumnType", type));
    EXPECT_EQ(type, L"Default");

    // Standard with a key column still writes it; reading ignores it, and
    // the sections still compare equal.
    Section standard;
    standard.VertLines = Lines({{0, VertLine::Text}, {50, VertLine::Skip}});
    // Index 3 lies past the two lines. Loading still succeeds, because the range is checked in
    // KeyColumn mode only.
    standard.HorLinesCalcKeyColumn = 3;
    XML::Doc second(std::wstring(L"R"));
    XML::Node secondRoot = second.GetRootNode();
    standard.Save(secondRoot, false);
    XML::Node element = secondRoot.GetNode(L"Section");
    EXPECT_EQ(ChildNames(element),
              (std::vector<std::wstring>{L"PosTop", L"VertLine", L"VertLine", L"HorLinesCalcKeyColumn"}));
    Section back;
    ASSERT_TRUE(back.Load(element));
    EXPECT_EQ(back.HorLinesCalcKeyColumn, 0u);
    EXPECT_EQ(back, standard);

    // Saving into a default-constructed node is an error for sections and lines alike, unlike
    // loading from one, which just returns false.
    XML::Node invalid;
    EXPECT_VUD_ERROR(s.Save(invalid, false), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(s.VertLines[0].Save(invalid, true), ERR_WRONG_PARAM);
}

TEST(CustSpreadsheetSection, WrittenSectionsReadBackEqualAndAreWellFormed)
{
    // One section for each calculation mode. The second uses key column 2, the last valid index
    // for three lines, and a negative shift.
    std::vector<Section> sections(3);
    sections[0].VertLines = Lines({{0, VertLine::Skip}});
    sections[1] = Section(120);
    sections[1].VertLines = Lines({{0, VertLine::Skip}, {72, VertLine::Default}, {300, VertLine::Text}});
    sections[1].CalcMode = Section::KeyColumn;
    sections[1].HorLinesCalcKeyColumn = 2;
    sections[1].HorLinesShift = -4;
    sections[2] = Section(700);
    sections[2].VertLines = Lines({{0, VertLine::Default}, {10, VertLine::Default}});
    sections[2].CalcMode = Section::DocumentLines;
    sections[2].HorLinesShift = 6;
    // The short and the full form must both read back to the same sections.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        XML::Doc doc(std::wstring(L"PageGroup"));
        XML::Node root = doc.GetRootNode();
        for (const Section& s : sections)
            s.Save(root, all);
        // Through text and back, as a template file goes.
        const XML::Doc reread(Serialise(doc));
        std::vector<XML::Node> elements;
        reread.GetRootNode().EnumerateNodes(elements, Section::m_Name);
        ASSERT_EQ(elements.size(), sections.size());
        for (std::size_t i = 0; i < sections.size(); ++i) {
            // Starting from a top of 5 shows up a Load that leaves the old top in place.
            Section loaded(5);
            EXPECT_TRUE(loaded.Load(elements[i]));
            EXPECT_EQ(loaded, sections[i]) << i;
        }

        if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xmllint is not installed";
        char path[] = "/tmp/cs-sections-XXXXXX";
        // mkstemp creates the file and writes its name over the X characters, hence the writable
        // array. The descriptor is closed at once because the stream below opens the file by name.
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        {
            // The inner block closes the stream, so that the whole text is in the file before
            // xmllint reads it.
            std::ofstream out(path, std::ios::binary);
            out << Serialise(doc);
        }
        // xmllint returns 0 for well-formed input. EXPECT rather than ASSERT lets the test go on
        // to delete the file after a failure.
        EXPECT_EQ(std::system((std::string("xmllint --noout ") + path + " 2>/dev/null").c_str()), 0);
        std::remove(path);
    }
}

TEST(CustSpreadsheetSection, LoadSortsRepairsAndRefusesMalformedElements)
{
    // In the repaired older layout a Skip line and a second line both stand at 0; the second is
    // moved to 2 if the next line lies beyond that. With the next line at 40 the result is 0, 2,
    // 40; with it at 2 there is no room and the load fails. Two lines at any other shared place,
    // such as 30, are refused.
    const struct {
        const char* name;
        std::string children;
        std::vector<int> positions; // expected when it loads
        ErrorCode error;            // ERR_SUCCESS when it loads
        // The value reported with the error: the offending position, top, mode or key column. A
        // key column of 2 is refused for two lines, whose valid indexes are 0 and 1.
        long long sec;
    } cases[] = {
        {"sorted", Line(200) + Line(0) + Line(100), {0, 100, 200}, ERR_SUCCESS, 0},
        {"two at one place", Line(0) + Line(30) + Line(30), {}, ERR_WRONG_FORMAT, 30},
        {"none at 0", Line(5) + Line(80), {}, ERR_WRONG_FORMAT, 0},
        {"older layout repaired", Line(0, "Skip") + Line(0) + Line(40), {0, 2, 40}, ERR_SUCCESS, 0},
        {"older layout without room", Line(0, "Skip") + Line(0) + Line(2), {}, ERR_WRONG_FORMAT, 0},
        {"no lines", "<PosTop>5</PosTop>", {}, ERR_WRONG_FORMAT, 0},
        {"negative top", "<PosTop>-3</PosTop>" + Line(0), {}, ERR_WRONG_FORMAT, -3},
        {"top not a number", "<PosTop>12a</PosTop>" + Line(0), {0}, ERR_SUCCESS, 0},
        {"negative position", Line(0) + Line(-7), {}, ERR_WRONG_FORMAT, -7},
        {"lower-case type", Line(0, "skip"), {}, ERR_WRONG_FORMAT, 0},
        {"mode 3", Line(0) + "<HorLinesCalcMode>3</HorLinesCalcMode>", {}, ERR_WRONG_FORMAT, 3},
        {"key column past the lines",
         Line(0) + Line(50) + "<HorLinesCalcMode>2</HorLinesCalcMode><HorLinesCalcKeyColumn>2</HorLinesCalcKeyColumn>",
         {},
         ERR_WRONG_FORMAT,
         2},
        {"key column ignored in mode 1",
         Line(0) + "<HorLinesCalcMode>1</HorLinesCalcMode><HorLinesCalcKeyColumn>9</HorLinesCalcKeyColumn>",
         {0},
         ERR_SUCCESS,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XML::Doc doc;
        const XML::Node element = SectionElement(doc, c.children);
        Section s;
        if (c.error != ERR_SUCCESS) {
            EXPECT_VUD_ERROR_SEC(s.Load(element), c.error, c.sec);
            continue;
        }
        ASSERT_TRUE(s.Load(element));
        std::vector<int> positions;
        for (const VertLine& line : s.VertLines)
            positions.push_back(line.Pos);
        EXPECT_EQ(positions, c.positions);
    }

    XML::Doc doc;
    Section s;
    // The repair leaves the Skip line at 0 and moves the Default one, so each keeps its own type.
    ASSERT_TRUE(s.Load(SectionElement(doc, Line(0, "Skip") + Line(0) + Line(40))));
    EXPECT_EQ(s.VertLines[0].Type, VertLine::Skip);
    EXPECT_EQ(s.VertLines[1].Type, VertLine::Default);
    // A top that is not wholly a number counts as 0; its leading 12 is not used.
    ASSERT_TRUE(s.Load(SectionElement(doc, "<PosTop>12a</PosTop>" + Line(0))));
    EXPECT_EQ(s.PosTop, 0);
    // Key column 1 would be valid for these two lines, so it is the mode, not the range, that
    // makes Load drop it to 0.
    ASSERT_TRUE(s.Load(SectionElement(doc, Line(0) + Line(9) +
                                               "<HorLinesCalcMode>1</HorLinesCalcMode>"
                                               "<HorLinesCalcKeyColumn>1</HorLinesCalcKeyColumn>")));
    EXPECT_EQ(s.CalcMode, Section::DocumentLines);
    EXPECT_EQ(s.HorLinesCalcKeyColumn, 0u);

    // An invalid element changes nothing.
    Section untouched(77);
    EXPECT_FALSE(untouched.Load(XML::Node()));
    EXPECT_EQ(untouched.PosTop, 77);
    // Neither value is a default, so a Load that reset the line before failing would be noticed.
    VertLine line(5, VertLine::Text);
    EXPECT_FALSE(line.Load(XML::Node()));
    EXPECT_EQ(line, VertLine(5, VertLine::Text));
}

TEST(CustSpreadsheetSection, OlderTemplateColumnLists)
{
    const VertLine::ColumnType D = VertLine::Default, T = VertLine::Text, S = VertLine::Skip;
    // Codes are dealt out after the positions are sorted: 0 120 60 with D - @ gives 60 the Skip
    // code and 120 the Text code, not the other way round. An unknown code means Default, surplus
    // codes are ignored and no code list at all makes each line Default, but a list that is too
    // short is refused.
    const struct {
        const char* name;
        std::string children;
        std::vector<VertLine> lines; // expected when it loads
        ErrorCode error;
        long long sec;
    } cases[] = {
        {"codes follow positions", "<aVLines>0 120 60</aVLines><aVLineTypes>D - @</aVLineTypes>",
         Lines({{0, D}, {60, S}, {120, T}}), ERR_SUCCESS, 0},
        {"too few codes", "<aVLines>0 120 60</aVLines><aVLineTypes>D -</aVLineTypes>", {}, ERR_WRONG_FORMAT, 2},
        {"unknown code and extra code", "<aVLines>0  40 80</aVLines><aVLineTypes>- x @ -</aVLineTypes>",
         Lines({{0, S}, {40, D}, {80, T}}), ERR_SUCCESS, 0},
        {"no codes", "<aVLines>0 5</aVLines>", Lines({{0, D}, {5, D}}), ERR_SUCCESS, 0},
        {"spaces only", "<aVLines>   </aVLines>", {}, ERR_WRONG_FORMAT, 0},
        {"not a number", "<aVLines>0 1x</aVLines>", {}, ERR_WRONG_FORMAT, 0},
        {"two at one place", "<aVLines>0 9 9</aVLines>", {}, ERR_WRONG_FORMAT, 9},
        {"none at 0", "<aVLines>3 9</aVLines>", {}, ERR_WRONG_FORMAT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XML::Doc doc;
        const XML::Node parameters = OldParameters(doc, c.children);
        // The three older loaders must give the same lines, or the same error, for the same lists.
        for (int dialect = 0; dialect < 3; ++dialect) {
            // The top of 40 is there to be overwritten: the older lists carry no top, and a
            // successful load has to set it to 0.
            Section s(40);
            auto load = [&s, &parameters, dialect] {
                return dialect == 0   ? s.Load_7_0_CL(parameters)
                       : dialect == 1 ? s.Load_7_0_Server(parameters)
                                      : s.Load_7_0_VORN(parameters);
            };
            if (c.error != ERR_SUCCESS) {
                EXPECT_VUD_ERROR_SEC(load(), c.error, c.sec);
                continue;
            }
            ASSERT_TRUE(load());
            EXPECT_EQ(s.VertLines, c.lines);
            // Comparing the lines already covers their types; this loop adds the index of the line
            // that differs.
            for (std::size_t i = 0; i < s.VertLines.size(); ++i)
                EXPECT_EQ(s.VertLines[i].Type, c.lines[i].Type) << i;
            EXPECT_EQ(s.PosTop, 0);
            EXPECT_EQ(s.CalcMode, Section::Standard);
        }
    }
    XML::Doc doc;
    Section s;
    // A missing position list is reported by returning false, while an empty or malformed one is a
    // format error. An invalid node is an error here, although Load answers it with false.
    EXPECT_FALSE(s.Load_7_0_CL(OldParameters(doc, "<aVLineTypes>D</aVLineTypes>")));
    EXPECT_VUD_ERROR(s.Load_7_0_Server(XML::Node()), ERR_WRONG_PARAM);
}
