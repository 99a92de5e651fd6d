// The content editor and text tokens on files Ghostscript makes and cairo
// writes again:
// - the text of the paragraphs agrees with pdftotext -raw (white space
//   aside), and the tokens found at the centre of each word box of
//   pdftotext -bbox show that word;
// - text tokens in the middle of their lines moved, rotated and scaled, then
//   saved: qpdf --check passes, pdftoppm renders a difference only inside
//   the tokens' old and new boxes, pdftotext -bbox finds the moved word 10
//   points further right and the others where they were, and undo renders
//   as the original;
// - a standard font added through the document set as a token's font with
//   new text and size: pdffonts lists it, pdftotext reads the text;
// - an image placed at index 0 of a new page: pdfimages -list lists it.
// Skipped when gs, pdftocairo, qpdf, pdftoppm or pdftotext (or pdffonts,
// pdfimages for their tests) is missing.

#include "GraphicsPrograms.h"
#include "PagesProgram.h"
#include "TextCorpusProgram.h"
#include "TokenRealFiles.h"
#include "TokenTestSupport.h"

#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/Page.h"
#include "DOD/Util/StringConv.h"

#include <cmath>
#include <regex>
#include <sstream>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Words of three fonts on three lines: the middle word of each line shown
// right after the first one.
constexpr char kLinesProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/H { /Helvetica findfont 14 scalefont setfont } def
/T { /Times-Roman findfont 14 scalefont setfont } def
20 250 moveto H (Alpha) show T ( Bravo) show H ( Charlie) show
20 200 moveto H (Delta) show T ( Echo) show H ( Foxtrot) show
20 150 moveto H (Golf) show T ( Hotel) show H ( India) show
showpage
)";

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// The words of pdftotext -bbox by page (1-based), and the page heights.
std::map<int, std::vector<Word>> WordBoxes(const std::string& html, std::map<int, double>& heights)
{
    std::map<int, std::vector<Word>> pages;
    std::istringstream lines(html);
    const std::regex pageLine(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const std::regex wordLine(
        R"re(<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" xMax="([0-9.-]+)" yMax="([0-9.-]+)">(.*)</word>)re");
    int page = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, pageLine))
            heights[++page] = std::stod(m[2]);
        else if (std::regex_search(line, m, wordLine))
            pages[page].push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return pages;
}

std::string NoSpace(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

std::string Utf8(const Util::U16String& text)
{
    std::string out;
    Util::U16ToU8(text, out);
    return out;
}

// Whether a token showing `shown` shows (part of) `word`: one holds the
// other, or the word runs on from the end of the token into the next one,
// or starts in the token before.
bool Overlap(const std::string& shown, const std::string& word)
{
    if (shown.empty())
        return false;
    if (shown.find(word) != std::string::npos || word.find(shown) != std::string::npos)
        return true;
    for (std::size_t n = 2; n < word.size() && n <= shown.size(); ++n)
        if (shown.compare(shown.size() - n, n, word, 0, n) == 0 || shown.compare(0, n, word, word.size() - n, n) == 0)
            return true;
    return false;
}

class ContentEditorRealFiles : public TokenRealFilesTest {
protected:
    static DAL::ContentEditor::Ptr EditorOf(const DAL::Document& document, unsigned page)
    {
        return document.GetPage(page)->GetContentEditor();
    }
    // The number of the text token whose text holds `word`.
    static std::uint32_t TokenShowing(DAL::ContentEditor& editor, const std::string& word)
    {
        for (std::uint32_t i = 0; i < editor.GetNumberOfTextTokens(); ++i)
            if (Utf8(editor.GetTextToken(i)->GetText()).find(word) != std::string::npos)
                return i;
        ADD_FAILURE() << "no token shows " << word;
        return 0;
    }
    // Paragraph text against pdftotext -raw and the tokens at the word
    // centres of pdftotext -bbox, on every page of the file `program` makes;
    // the number of words looked at.
    std::size_t CheckParagraphsAndWords(const std::string& program);
};

TEST_P(ContentEditorRealFiles, ParagraphsReadAsPdftotextAndWordsAreFoundAtTheirCentres)
{
    std::size_t found = 0;
    for (const char* program : {kTextProgram, PagesProgram(), static_cast<const char*>(kGraphicsProgram),
                                static_cast<const char*>(kLinesProgram)})
        found += CheckParagraphsAndWords(program);
    EXPECT_GT(found, 20u);
}

std::size_t ContentEditorRealFiles::CheckParagraphsAndWords(const std::string& program)
{
    SCOPED_TRACE(program.substr(0, 200));
    const std::string original = Make(program.c_str());
    const std::string html = Path("words.html");
    EXPECT_TRUE(Run({"pdftotext", "-bbox", original, html}));
    std::map<int, double> heights;
    const auto words = WordBoxes(Corvanta::TestSupport::ReadFile(html), heights);
    std::size_t found = 0;
    try {
        DAL::Document document(Over(NewFile(Corvanta::TestSupport::ReadFile(original))), nullptr,
                               DAL::DocumentOptions{10, false});
        for (std::uint32_t page = 1; page <= document.GetPageCount(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            auto editor = EditorOf(document, page);
            // Paragraph order against the content order of -raw.
            std::string raw;
            EXPECT_TRUE(Run({"pdftotext", "-raw", "-f", std::to_string(page), "-l", std::to_string(page), original,
                             Path("raw.txt")}));
            raw = Corvanta::TestSupport::ReadFile(Path("raw.txt"));
            // With the default parameters: words shown one per operator join
            // into the lines of -raw.
            const DAL::RecognizingParams params;
            std::vector<DAL::Paragraph::Ptr> paragraphs;
            editor->GetParagraphs(params, paragraphs);
            std::string text;
            std::size_t rows = 0;
            for (const auto& paragraph : paragraphs)
                for (std::uint32_t r = 0; r < paragraph->GetNumberOfRows(); ++r, ++rows) {
                    DAL::Paragraph::Row row;
                    paragraph->GetRow(r, row);
                    for (const auto& token : row)
                        text += Utf8(token->GetText());
                }
            EXPECT_EQ(NoSpace(text), NoSpace(raw));
            // As many rows as -raw has lines.
            std::size_t lines = 0;
            std::istringstream rawLines(raw);
            for (std::string line; std::getline(rawLines, line);)
                lines += !NoSpace(line).empty();
            EXPECT_EQ(rows, lines) << raw;

            // The token at the centre of each word box shows the word.
            const auto pageWords = words.find(static_cast<int>(page));
            if (pageWords == words.end())
                continue;
            for (const Word& w : pageWords->second) {
                const double x = (w.xMin + w.xMax) / 2, y = heights[static_cast<int>(page)] - (w.yMin + w.yMax) / 2;
                std::vector<DAL::TextToken::Ptr> texts;
                std::vector<DAL::VectorToken::Ptr> vectors;
                std::vector<DAL::ImageToken::Ptr> images;
                editor->GetAllTokens(x, y, texts, vectors, images);
                bool shows = false;
                for (const auto& token : texts)
                    shows = shows || Overlap(NoSpace(Utf8(token->GetText())), w.text);
                EXPECT_TRUE(shows) << "no token at " << x << ", " << y << " shows " << w.text;
                ++found;
            }
        }
    } catch (const Error& e) {
        ADD_FAILURE() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":"
                      << e.entries[0].line;
    }
    return found;
}

TEST_P(ContentEditorRealFiles, MovedRotatedAndScaledWordsKeepTheRestInPlace)
{
    const std::string original = Make(kLinesProgram);
    const std::string bytes = Corvanta::TestSupport::ReadFile(original);
    std::string& edited = NewFile();
    std::string& undone = NewFile();
    // The boxes of the three tokens before and after their edits.
    std::vector<DAL::RectangleDoubles> boxes;
    try {
        for (int pass = 0; pass < 2; ++pass) {
            DAL::Document document(Over(NewFile(bytes)), nullptr, DAL::DocumentOptions{10, false});
            document.TakeSnapshot();
            auto editor = EditorOf(document, 1);
            const auto edit = [&](const char* word, const std::function<void(DAL::TextToken&)>& change) {
                auto token = editor->GetTextToken(TokenShowing(*editor, word));
                DAL::RectangleDoubles r;
                token->GetBoundingRectangle(r);
                boxes.push_back(r);
                change(*token);
                token->GetBoundingRectangle(r);
                boxes.push_back(r);
            };
            edit("Bravo", [](DAL::TextToken& t) { t.Translate(10, 0); });
            edit("Echo", [](DAL::TextToken& t) { t.Rotate({t.GetTranslateX(), t.GetTranslateY()}, 0.3); });
            edit("Hotel", [](DAL::TextToken& t) { t.Scale({t.GetTranslateX(), t.GetTranslateY()}, 1.5, 1.5); });
            if (pass == 1)
                document.Undo(false);
            document.SaveTo(Over(pass == 0 ? edited : undone));
        }
    } catch (const Error& e) {
        FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
    }
    const std::string editedPath = Path("edited.pdf"), undonePath = Path("undone.pdf");
    WriteFile(editedPath, edited);
    WriteFile(undonePath, undone);
    EXPECT_TRUE(Run({"qpdf", "--check", editedPath}));

    // Pixels change only inside the boxes (a pixel of margin for
    // anti-aliasing).
    int width = 0;
    const std::string before = Render(original, 1, &width);
    const std::string after = Render(editedPath, 1);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GT(width, 0);
    const int height = static_cast<int>(before.size() / 3 / static_cast<std::size_t>(width));
    std::size_t changed = 0, outside = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const std::size_t p =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)) *
                3;
            if (before.compare(p, 3, after, p, 3) == 0)
                continue;
            ++changed;
            const double x = column + 0.5, y = height - row - 0.5;
            bool inBox = false;
            for (const auto& b : boxes)
                inBox = inBox || (x >= b.x1 - 2 && x <= b.x2 + 2 && y >= b.y1 - 3 && y <= b.y2 + 2);
            outside += !inBox;
        }
    EXPECT_GT(changed, 0u);
    EXPECT_EQ(outside, 0u) << "pixels changed outside the edited tokens' boxes";
    EXPECT_TRUE(Render(undonePath, 1) == before) << "undone edits render unlike the original";

    // The moved word 10 further right; the words not edited where they were.
    std::map<int, double> heights;
    ASSERT_TRUE(Run({"pdftotext", "-bbox", original, Path("before.html")}));
    ASSERT_TRUE(Run({"pdftotext", "-bbox", editedPath, Path("after.html")}));
    const auto wordsBefore = WordBoxes(Corvanta::TestSupport::ReadFile(Path("before.html")), heights).at(1);
    const auto wordsAfter = WordBoxes(Corvanta::TestSupport::ReadFile(Path("after.html")), heights).at(1);
    std::size_t compared = 0;
    for (const Word& w : wordsBefore) {
        if (w.text == "Echo" || w.text == "Hotel")
            continue;
        const double shift = w.text == "Bravo" ? 10 : 0;
        bool same = false;
        for (const Word& v : wordsAfter)
            same = same ||
                   (v.text == w.text && std::fabs(v.xMin - w.xMin - shift) < 0.5 && std::fabs(v.yMin - w.yMin) < 0.5);
        EXPECT_TRUE(same) << w.text << " is not where it should be";
        ++compared;
    }
    EXPECT_EQ(compared, 7u);
}

TEST_P(ContentEditorRealFiles, AStandardFontSetWithNewTextIsListedAndRead)
{
    if (!TestTools::HaveProgram("pdffonts"))
        GTEST_SKIP() << "pdffonts is not installed";
    const std::string original = Make(kLinesProgram);
    std::string& edited = NewFile();
    try {
        DAL::Document document(Over(NewFile(Corvanta::TestSupport::ReadFile(original))), nullptr,
                               DAL::DocumentOptions{10, false});
        auto editor = EditorOf(document, 1);
        auto token = editor->GetTextToken(TokenShowing(*editor, "Echo"));
        token->SetFont(document.AddStandardFont(DAL::SF_COURIER_BOLD));
        // 16 points, whatever scale the text matrix has.
        const double size = token->GetFontSize() * 16 / 14;
        token->SetFontSize(size);
        token->SetText(u" Zulu");
        EXPECT_EQ(token->GetFontSize(), size);
        document.SaveTo(Over(edited));
    } catch (const Error& e) {
        FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
    }
    const std::string path = Path("font.pdf");
    WriteFile(path, edited);
    EXPECT_TRUE(Run({"qpdf", "--check", path}));
    std::string fonts;
    ASSERT_TRUE(Run({"pdffonts", path}, &fonts));
    EXPECT_NE(fonts.find("Courier-Bold"), std::string::npos) << fonts;
    ASSERT_TRUE(Run({"pdftotext", path, Path("font.txt")}));
    const std::string text = Corvanta::TestSupport::ReadFile(Path("font.txt"));
    EXPECT_NE(text.find("Zulu"), std::string::npos) << text;
    EXPECT_EQ(text.find("Echo"), std::string::npos) << text;
    EXPECT_NE(text.find("Foxtrot"), std::string::npos) << text;
}

// Type 3 glyphs are painted by their own procedures: their rendering mode
// can be neither read nor set.
TEST_P(ContentEditorRealFiles, Type3TextHasNoRenderingMode)
{
    const std::string original = Make(kTextProgram);
    try {
        DAL::Document document(Over(NewFile(Corvanta::TestSupport::ReadFile(original))), nullptr,
                               DAL::DocumentOptions{10, false});
        auto editor = EditorOf(document, 1);
        DAL::TextToken::Ptr type3;
        for (std::uint32_t i = 0; i < editor->GetNumberOfTextTokens() && !type3; ++i) {
            DAL::Token::OpIt found;
            ADP::Dictionary_FontPtr font;
            auto token = editor->GetTextToken(i);
            token->GetFontInfo(found, font);
            if (font->subtype == ADP::Dictionary_Font::Type3)
                type3 = token;
        }
        ASSERT_TRUE(type3) << "no text in a Type 3 font";
        EXPECT_EQ(CodeOf([&] { type3->GetRenderingMode(); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_EQ(CodeOf([&] { type3->SetRenderingMode(DAL::RM_STROKE); }), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        auto other = editor->GetTextToken(TokenShowing(*editor, "Courier"));
        EXPECT_EQ(other->GetRenderingMode(), DAL::RM_FILL);
    } catch (const Error& e) {
        FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ContentEditorRealFiles, ::testing::Values(false, true), TokenRealFilesName);

// An image put on a new document's page as the PDF-creation engine does.
class ContentEditorNewPage : public DALCoreTest {};

TEST_F(ContentEditorNewPage, AnImageAtIndexZeroIsListedByPdfimages)
{
    if (!TestTools::HaveProgram("pdfimages"))
        GTEST_SKIP() << "pdfimages is not installed";
    std::string& file = NewFile();
    try {
        DAL::Document document{DAL::DocumentOptions{10, false}};
        auto page = document.GetPage(1);
        page->SetMediaBox({0, 0, 200, 100});
        page->SetCropBox({0, 0, 200, 100});
        std::string samples;
        for (int i = 0; i < 4 * 2; ++i)
            samples += std::string{char(i * 30), char(255 - i * 30), char(128)};
        auto image = document.AddImage(4, 12, 2, DAL::CM_RGB, DAL::CS_SRGB, DAL::BPC_8, samples);
        auto token = page->GetContentEditor()->AddImageToken(0, image);
        token->Scale({0, 0}, 200, 100);
        document.SaveTo(Over(file));
    } catch (const Error& e) {
        FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
    }
    const std::string path = m_temp.Path() + "image.pdf";
    WriteFile(path, file);
    const TestTools::Result r = TestTools::Run({"pdfimages", "-list", path});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::regex imageLine(R"re(\n\s*1\s+0\s+image\s+4\s+2\s+)re");
    EXPECT_TRUE(std::regex_search(r.output, imageLine)) << r.output;
}

} // namespace
