// Font objects over real files: Ghostscript writes the text corpus
// (standard fonts not embedded, an embedded Type 1C font, a TrueType font,
// a Type 3 font), cairo (pdftocairo) writes it again with CFF and TrueType
// subsets and ToUnicode CMaps, and turns a page of 300 DejaVu glyphs into a
// composite font. Every font of the pages, built by the document's cache,
// has the name, kind and embedded state pdffonts lists; every text-showing
// operator decodes code by code, giving the text the program wrote; and the
// advance of each run (widths times size, with character and word spacing
// and the TJ adjustments), and of each glyph standing alone, matches the
// word box that pdftotext -bbox gives within 1 %. Missing programs make the
// tests skip.

#include "DataDirLayerTest.h"
#include "TextCorpusProgram.h"

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Document.h"
#include "DOD/DAL/Helpers/Fonts.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/Matrix.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

const char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

struct ListedFont {
    std::string name;
    std::string type;
    bool embedded = false;
};

// pdffonts' rows by object number.
std::map<COS::ObjectNumber, ListedFont> ListFonts(const std::string& path)
{
    std::map<COS::ObjectNumber, ListedFont> fonts;
    std::istringstream lines(TestTools::Run({"pdffonts", path}, TestTools::ErrorOutput::Passed).output);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;)
            row.push_back(word);
        if (row.size() < 8)
            continue;
        ListedFont font;
        font.name = row[0];
        for (std::size_t i = 1; i + 6 < row.size(); ++i)
            font.type += (font.type.empty() ? "" : " ") + row[i];
        font.embedded = row[row.size() - 5] == "yes";
        fonts[static_cast<COS::ObjectNumber>(std::stoul(row[row.size() - 2]))] = font;
    }
    return fonts;
}

// The kind pdffonts names a font of each subtype with.
bool SameKind(ADP::Dictionary_Font::Subtype subtype, const std::string& listed)
{
    switch (subtype) {
    case ADP::Dictionary_Font::Type1:
    case ADP::Dictionary_Font::MMType1:
        return listed.rfind("Type 1", 0) == 0;
    case ADP::Dictionary_Font::TrueType:
        return listed.rfind("TrueType", 0) == 0;
    case ADP::Dictionary_Font::Type3:
        return listed == "Type 3";
    case ADP::Dictionary_Font::Type0:
        return listed.rfind("CID ", 0) == 0;
    }
    return false;
}

struct Word {
    std::string text;
    double xMin, xMax;
};

// pdftotext -bbox's words of all pages, in reading order.
std::vector<Word> BoxWords(const std::string& path)
{
    const std::string html = TestTools::Run({"pdftotext", "-bbox", path, "-"}, TestTools::ErrorOutput::Passed).output;
    std::vector<Word> words;
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[3].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    return words;
}

// One text-showing operator decoded: its text and advance.
struct TextRun {
    std::string text; // UTF-8
    std::size_t characters = 0;
    double advance = 0;
    // Each code's left edge along the run in text space, then on the page,
    // and its advance on the page.
    std::vector<double> pens;
    std::vector<double> lefts;
    std::vector<double> glyphs;
    double lead = 0; // a TJ adjustment before the first string
};

void AppendUTF8(std::string& out, char16_t unit)
{
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

class FontObjectsRealFiles : public CorvantaTest::DataDirLayerTest {
protected:
    void SetUp() override
    {
        for (const char* program : {"gs", "pdffonts", "pdftotext"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        StartLayer({CORVANTA_DATA_DIR});
    }

    std::string Path(const std::string& name) const { return m_dir / name; }

    void Ghostscript(const char* program, const std::string& pdf)
    {
        const std::string ps = pdf + ".ps";
        TestSupport::WriteFile(ps, program);
        std::vector<std::string> args;
        if (std::filesystem::exists(kDejaVuFolder))
            args.push_back(std::string("-sFONTPATH=") + kDejaVuFolder);
        ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf, args).status, 0);
    }

    // Checks every font of the file's pages and decodes their text; the
    // kinds of font met, and the runs.
    std::vector<TextRun> Exercise(const std::string& path, std::set<ADP::Dictionary_Font::Subtype>& kinds)
    {
        SCOPED_TRACE(path);
        std::vector<TextRun> runs;
        std::string bytes = TestSupport::ReadFile(path);
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        ADP::FileEngine::Ptr engine = ADP::COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        ADP::Document doc(engine, stream, nullptr, nullptr, 0);
        const std::map<COS::ObjectNumber, ListedFont> listed = ListFonts(path);
        DAL::Helpers::Fonts fonts;
        std::function<void(const COS::ConstObjectPtr&, int)> page = [&](const COS::ConstObjectPtr& value, int depth) {
            const COS::ObjectPtr node = Resolve(doc, value);
            if (!node || depth > 16 || node->type != COS::OBJ_DICTIONARY)
                return;
            const COS::ConstObjectPtr kids = node->dictionary.Get("Kids");
            if (kids && kids->type == COS::OBJ_ARRAY) {
                for (std::size_t i = 0; i < kids->array.Size(); ++i)
                    page(kids->array[i], depth + 1);
                return;
            }
            // The page's fonts by resource name.
            std::map<std::string, DAL::Helpers::BasicFont::Ptr> byName;
            const COS::ObjectPtr resources = Resolve(doc, node->dictionary.Get("Resources"));
            const COS::ObjectPtr fontDict = resources ? Resolve(doc, resources->dictionary.Get("Font")) : nullptr;
            for (std::size_t i = 0; fontDict && i < fontDict->dictionary.Size(); ++i) {
                const COS::ConstObjectPtr reference = fontDict->dictionary[i].object;
                ASSERT_EQ(reference->type, COS::OBJ_REFERENCE);
                auto font = fonts.CacheFont(ADP::Dictionary_FontPtr(doc.GetObjectPtr(reference)));
                byName[fontDict->dictionary[i].key] = font;
                kinds.insert(font->GetFontType());
                const auto row = listed.find(reference->objNum);
                ASSERT_NE(row, listed.end()) << "pdffonts does not list object " << reference->objNum;
                if (row->second.name != "[none]") {
                    EXPECT_EQ(font->GetBaseFontName(), row->second.name);
                }
                EXPECT_TRUE(SameKind(font->GetFontType(), row->second.type)) << row->second.type;
                // A Type 3 font's glyphs are always in the file; it has no program.
                if (font->GetFontType() != ADP::Dictionary_Font::Type3) {
                    EXPECT_EQ(font->IsEmbedded(), row->second.embedded) << row->second.name;
                }
            }
            std::string content;
            const COS::ObjectPtr contents = Resolve(doc, node->dictionary.Get("Contents"));
            if (contents && contents->type == COS::OBJ_ARRAY) {
                for (std::size_t i = 0; i < contents->array.Size(); ++i)
                    if (const COS::ObjectPtr part = Resolve(doc, contents->array[i]))
                        content += part->value + "\n";
            } else if (contents) {
                content = contents->value;
            }
            Decode(content, byName, runs);
        };
        const COS::ObjectPtr catalog = Resolve(doc, Ref(engine->GetCatalogObjNum()));
        page(catalog->dictionary.Get("Pages"), 0);
        return runs;
    }

    static COS::ObjectPtr Ref(COS::ObjectNumber n)
    {
        return std::make_shared<COS::Object>(n, COS::GenerationNumber(0));
    }

    static COS::ObjectPtr Resolve(ADP::Document& doc, const COS::ConstObjectPtr& value)
    {
        if (!value)
            return nullptr;
        if (value->type != COS::OBJ_REFERENCE)
            return std::make_shared<COS::Object>(*value);
        COS::ObjectPtr raw;
        return doc.GetCOSObject(*value, raw).Failed() ? nullptr : raw;
    }

    static void Decode(const std::string& content, const std::map<std::string, DAL::Helpers::BasicFont::Ptr>& fonts,
                       std::vector<TextRun>& runs)
    {
        ADP::Content::Operators operators(PDF_VERSION_1_7, COS::Compression(), false);
        operators.Load(std::make_shared<IO::ConstStringBuffer>(content));
        DAL::Helpers::BasicFont::Ptr font;
        double size = 0, charSpacing = 0, wordSpacing = 0, scale = 1;
        Matrix tm;
        // The length of text space's unit in page space where `op` shows.
        Matrix lm;
        // The run's advance in page space.
        const auto place = [&](TextRun& run, const ADP::Content::Operator* op) {
            const Matrix m = tm * static_cast<const ADP::Content::TextShowingOperator*>(op)->ctm.GetMatrix();
            const double factor = std::hypot(m.a, m.b);
            for (double pen : run.pens)
                run.lefts.push_back(m.a * (run.lead + pen) + m.e);
            for (double& glyph : run.glyphs)
                glyph *= factor;
            run.advance *= factor;
        };
        const auto show = [&](const std::string& bytes, TextRun& run) {
            ASSERT_TRUE(font) << "text before Tf";
            for (std::size_t at = 0; at < bytes.size();) {
                const std::string rest = bytes.substr(at);
                const std::size_t length = font->GetCharCodeSize(rest);
                ASSERT_GT(length, 0u);
                const std::uint16_t unit = font->GetUCS2Code(rest);
                if (unit) {
                    AppendUTF8(run.text, static_cast<char16_t>(unit));
                    ++run.characters;
                }
                run.pens.push_back(run.advance);
                run.glyphs.push_back(font->GetWidth(rest) * size * scale);
                double advance = font->GetWidth(rest) * size + charSpacing;
                if (length == 1 && bytes[at] == ' ')
                    advance += wordSpacing;
                run.advance += advance * scale;
                at += length;
            }
        };
        for (const ADP::Content::Operator* op : operators.GetOperators()) {
            if (!op)
                continue;
            switch (op->GetTypeId()) {
            case ADP::Content::OP_Tf: {
                const auto* tf = static_cast<const ADP::Content::Operator_Tf*>(op);
                const auto found = fonts.find(tf->fontName);
                font = found == fonts.end() ? nullptr : found->second;
                size = tf->fontSize;
                break;
            }
            case ADP::Content::OP_Tc:
                charSpacing = static_cast<const ADP::Content::TextStateNumberOperator<ADP::Content::OP_Tc>*>(op)->value;
                break;
            case ADP::Content::OP_Tw:
                wordSpacing = static_cast<const ADP::Content::TextStateNumberOperator<ADP::Content::OP_Tw>*>(op)->value;
                break;
            case ADP::Content::OP_Tz:
                scale = static_cast<const ADP::Content::TextStateNumberOperator<ADP::Content::OP_Tz>*>(op)->value / 100;
                break;
            case ADP::Content::OP_BT:
                tm = lm = Matrix();
                break;
            case ADP::Content::OP_Tm:
                tm = lm = static_cast<const ADP::Content::Operator_Tm*>(op)->matrix;
                break;
            case ADP::Content::OP_Td:
            case ADP::Content::OP_TD: {
                double tx, ty;
                if (op->GetTypeId() == ADP::Content::OP_TD) {
                    const auto* move = static_cast<const ADP::Content::Operator_TD*>(op);
                    tx = move->tx;
                    ty = move->ty;
                } else {
                    const auto* move = static_cast<const ADP::Content::Operator_Td*>(op);
                    tx = move->tx;
                    ty = move->ty;
                }
                tm = lm = Matrix(1, 0, 0, 1, tx, ty) * lm;
                break;
            }
            case ADP::Content::OP_Tj:
            case ADP::Content::OP_SingleQuote: {
                TextRun run;
                show(op->GetTypeId() == ADP::Content::OP_Tj
                         ? static_cast<const ADP::Content::Operator_Tj*>(op)->text
                         : static_cast<const ADP::Content::Operator_SingleQuote*>(op)->text,
                     run);
                place(run, op);
                runs.push_back(run);
                break;
            }
            case ADP::Content::OP_DoubleQuote: {
                const auto* quote = static_cast<const ADP::Content::Operator_DoubleQuote*>(op);
                wordSpacing = quote->wordSpacing;
                charSpacing = quote->charSpacing;
                TextRun run;
                show(quote->text, run);
                place(run, op);
                runs.push_back(run);
                break;
            }
            case ADP::Content::OP_TJ: {
                TextRun run;
                // Adjustments before the first string and after the last
                // move the text, they are no part of the run.
                double pending = 0;
                for (const auto& item : static_cast<const ADP::Content::Operator_TJ*>(op)->items) {
                    if (item.isNumber) {
                        pending -= item.number / 1000 * size * scale;
                    } else if (!item.text.empty()) {
                        if (run.pens.empty())
                            run.lead = pending;
                        else
                            run.advance += pending;
                        pending = 0;
                        show(item.text, run);
                    }
                }
                place(run, op);
                runs.push_back(run);
                break;
            }
            default:
                break;
            }
        }
    }

    // Runs of whole words: the advance of each matches the box from its
    // first word's left to its last word's right edge. Returns how many
    // runs were compared.
    static int CompareAdvances(const std::vector<TextRun>& runs, const std::vector<Word>& words)
    {
        int compared = 0;
        std::size_t from = 0;
        for (const TextRun& run : runs) {
            std::istringstream split(run.text);
            std::vector<std::string> runWords;
            for (std::string w; split >> w;)
                runWords.push_back(w);
            if (runWords.empty() || run.text.front() == ' ' || run.text.back() == ' ')
                continue;
            for (std::size_t i = from; i + runWords.size() <= words.size(); ++i) {
                bool same = true;
                for (std::size_t k = 0; k < runWords.size() && same; ++k)
                    same = words[i + k].text == runWords[k];
                if (!same)
                    continue;
                const double box = words[i + runWords.size() - 1].xMax - words[i].xMin;
                EXPECT_NEAR(run.advance, box, box * 0.01) << run.text;
                ++compared;
                from = i + runWords.size();
                break;
            }
        }
        return compared;
    }

    TestSupport::ScratchDir m_dir;
};

TEST_F(FontObjectsRealFiles, GhostscriptAndCairoText)
{
    std::vector<std::string> files = {Path("text.pdf")};
    Ghostscript(CorvantaTest::kTextProgram, files[0]);
    const bool cairo = TestTools::HaveProgram("pdftocairo");
    if (cairo) {
        files.push_back(Path("cairo.pdf"));
        ASSERT_EQ(TestTools::Run({"pdftocairo", "-pdf", files[0], files.back()}).status, 0);
    }
    for (const std::string& file : files) {
        std::set<ADP::Dictionary_Font::Subtype> kinds;
        const std::vector<TextRun> runs = Exercise(file, kinds);
        std::string text;
        for (const TextRun& run : runs)
            text += run.text + "|";
        // What the program wrote; cairo rewrites the Type 3 font with
        // glyphs of its own and no Unicode, and writes the Symbol font's
        // codes as their Latin letters (as pdftotext reads them too).
        std::vector<std::string> written = {"Helvetica text", "Times (roman) text", "Courier bold",
                                            "Embedded",       "TrueType text",      "Second page"};
        if (file == files[0]) {
            written.push_back("ABBA");
            written.push_back("\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4");
        }
        for (const std::string& w : written)
            EXPECT_NE(text.find(w), std::string::npos) << w << " in " << text;
        EXPECT_GT(CompareAdvances(runs, BoxWords(file)), 5) << file;
        EXPECT_TRUE(kinds.count(ADP::Dictionary_Font::TrueType)) << file;
        EXPECT_TRUE(kinds.count(ADP::Dictionary_Font::Type3)) << file;
    }
}

TEST_F(FontObjectsRealFiles, CairoCompositeFont)
{
    if (!TestTools::HaveProgram("pdftocairo"))
        GTEST_SKIP() << "pdftocairo is not installed";
    const std::string made = Path("many.pdf");
    Ghostscript(CorvantaTest::kManyGlyphsProgram, made);
    const std::string composite = Path("composite.pdf");
    ASSERT_EQ(TestTools::Run({"pdftocairo", "-pdf", made, composite}).status, 0);
    std::set<ADP::Dictionary_Font::Subtype> kinds;
    const std::vector<TextRun> runs = Exercise(composite, kinds);
    EXPECT_TRUE(kinds.count(ADP::Dictionary_Font::Type0));
    std::size_t characters = 0;
    for (const TextRun& run : runs)
        characters += run.characters;
    // Every glyph shown decodes to a character.
    EXPECT_GE(characters, 290u);
    // The glyphs stand apart: a word of one character is one glyph, the next
    // in content order at that left edge, and its box is the glyph's advance.
    std::vector<std::pair<double, double>> glyphs; // left edge, advance
    for (const TextRun& run : runs)
        for (std::size_t i = 0; i < run.glyphs.size(); ++i)
            glyphs.emplace_back(run.lefts[i], run.glyphs[i]);
    // pdftotext merges glyphs that touch or overlap and drops those without
    // advance: only glyphs clear of both neighbours on their row count.
    std::vector<bool> apart(glyphs.size(), true);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double right = glyphs[i].first + glyphs[i].second;
        const bool nextClear =
            i + 1 == glyphs.size() || glyphs[i + 1].first < glyphs[i].first || glyphs[i + 1].first > right + 0.5;
        const bool previousClear = i == 0 || glyphs[i - 1].first > glyphs[i].first ||
                                   glyphs[i - 1].first + glyphs[i - 1].second < glyphs[i].first - 0.5;
        apart[i] = glyphs[i].second > 0.01 && nextClear && previousClear;
    }
    int compared = 0;
    std::size_t next = 0;
    for (const Word& word : BoxWords(composite)) {
        if (word.text.size() > 3 || (word.text.size() > 1 && (word.text[1] & 0xC0) != 0x80))
            continue; // more than one character
        for (std::size_t i = next; i < glyphs.size(); ++i) {
            if (std::fabs(glyphs[i].first - word.xMin) < 0.01) {
                next = i + 1;
                if (!apart[i])
                    break;
                EXPECT_NEAR(glyphs[i].second, word.xMax - word.xMin, glyphs[i].second * 0.01)
                    << word.xMin << " " << word.text;
                ++compared;
                break;
            }
        }
    }
    EXPECT_GT(compared, 200);
    // Every glyph stands apart: each word of one character is one glyph,
    // whose box is the glyph's advance.
}

} // namespace
