// Fonts are named in the outputs by the family other programs list them
// under: a page set in DejaVu Serif (regular and bold, embedded by
// Ghostscript as DejaVuSerif and DejaVuSerif-Bold) writes "DejaVu Serif" in
// every format that names fonts, never the words of the PostScript name
// ("Deja Vu Serif", which no reader knows), and LibreOffice lays the word
// processor outputs out with DejaVu Serif itself, not a substitute. And a
// page of Arabic lines in a font that is not installed, matched to a serif
// face without Arabic letters, names in every such format an installed
// family that has them for its letters; and a page of Hebrew lines names
// its run font for right-to-left and complex-script letters, and for those
// of the Asian scripts, too in every format whose runs name such fonts
// apart (a reader otherwise sets them in a default face of its own).

#include "ScriptLinesPdf.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::Exists;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const char kRegular[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const char kBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

std::string Document()
{
    return std::string("%!PS\n<< /PageSize [612 792] >> setpagedevice\n(") + kRegular + ") (r) file .loadfont\n(" +
           kBold +
           ") (r) file .loadfont\n"
           "/DejaVuSerif findfont 14 scalefont setfont 72 700 moveto (Plain words of the first line) show\n"
           "/DejaVuSerif-Bold findfont 14 scalefont setfont 72 650 moveto (Bold words below them) show\n"
           "showpage\n";
}

class FontFamilyPeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"gs", "unzip"})
            if (!TestTools::HaveProgram(tool))
                GTEST_SKIP() << tool << " missing";
        if (!Exists(kRegular) || !Exists(kBold))
            GTEST_SKIP() << "DejaVu Serif is not installed";
        ASSERT_EQ(TestTools::PdfFromProgram(m_dir / "serif.ps", Document(), m_pdf, {"-dNOSAFER"}).status, 0);
    }
    // The text of the output: the parts of a zip package joined, or the
    // file itself.
    std::string Text(const std::string& path)
    {
        const TestTools::Result parts = TestTools::Run({"unzip", "-p", path});
        return parts.status == 0 ? parts.output : ReadFile(path);
    }
    ScratchDir m_dir;
    const std::string m_pdf = m_dir / "serif.pdf";
};

// The formats that name fonts.
struct NamingFormat {
    const char* format;
    const char* extension;
};
const NamingFormat kNamingFormats[] = {
    {"docx", "docx"},      {"docx-frames", "docx"}, {"rtf", "rtf"},   {"rtf-simple", "rtf"},
    {"rtf-frames", "rtf"}, {"odt", "odt"},          {"pptx", "pptx"}, {"odp", "odp"},
    {"html", "html"},      {"xlsx", "xlsx"},        {"ods", "ods"},   {"dxf", "dxf"},
};

TEST_F(FontFamilyPeers, EveryFormatNamesTheFamily)
{
    for (const auto& f : kNamingFormats) {
        SCOPED_TRACE(f.format);
        const std::string out = m_dir / (std::string("out-") + f.format + "." + f.extension);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, f.format, m_pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string text = Text(out);
        EXPECT_NE(text.find("DejaVu Serif"), std::string::npos);
        EXPECT_EQ(text.find("Deja Vu"), std::string::npos);
    }
}

TEST_F(FontFamilyPeers, LibreOfficeUsesTheFontItself)
{
    for (const char* tool : {"soffice", "timeout", "pdffonts"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    for (const char* format : {"docx", "rtf", "odt"}) {
        SCOPED_TRACE(format);
        const std::string out = m_dir / (std::string("lo.") + format);
        ASSERT_EQ(TestTools::Run({VUDCONVERT_PATH, format, m_pdf, out}).status, 0);
        ASSERT_SOFFICE_RAN(
            TestTools::Soffice(m_dir / "profile", {"--convert-to", "pdf", "--outdir", m_dir / format, out}),
            m_dir / "profile");
        const TestTools::Result fonts = TestTools::Run({"pdffonts", m_dir / (std::string(format) + "/lo.pdf")});
        ASSERT_EQ(fonts.status, 0) << fonts.output;
        // A family LibreOffice does not know comes out in its stand-in
        // (DejaVu Sans on a plain Debian).
        EXPECT_NE(fonts.output.find("+DejaVuSerif "), std::string::npos) << fonts.output;
        EXPECT_NE(fonts.output.find("+DejaVuSerif-Bold "), std::string::npos) << fonts.output;
        EXPECT_EQ(fonts.output.find("DejaVuSans"), std::string::npos) << fonts.output;
    }
}

TEST_F(FontFamilyPeers, LettersTheMatchedFaceLacksNameAFaceThatHasThem)
{
    if (!TestTools::HaveProgram("fc-list"))
        GTEST_SKIP() << "fc-list missing";
    // The installed families with Arabic letters, as fontconfig (and so
    // LibreOffice) lists them.
    std::vector<std::string> families;
    std::istringstream listed(TestTools::Run({"fc-list", ":charset=0627 0628 0644 0645", "family"}).output);
    for (std::string line; std::getline(listed, line);)
        for (std::size_t from = 0; from <= line.size();) {
            const std::size_t comma = std::min(line.find(',', from), line.size());
            if (comma > from)
                families.push_back(line.substr(from, comma - from));
            from = comma + 1;
        }
    if (families.empty())
        GTEST_SKIP() << "no installed face has Arabic letters";
    const std::string pdf = m_dir / "arabic.pdf";
    WriteFile(pdf, ScriptLinesTest::ArabicLinesPdf());
    for (const auto& f : kNamingFormats) {
        SCOPED_TRACE(f.format);
        const std::string out = m_dir / (std::string("arabic-") + f.format + "." + f.extension);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, f.format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string text = Text(out);
        bool named = false;
        for (const std::string& family : families)
            named = named || text.find(family) != std::string::npos;
        EXPECT_TRUE(named) << "none of the families with Arabic letters is named";
    }
}

TEST_F(FontFamilyPeers, EveryScriptsLettersTakeTheRunFont)
{
    const std::string pdf = m_dir / "hebrew.pdf";
    WriteFile(pdf, ScriptLinesTest::HebrewLinesPdf());
    const struct {
        const char* format;
        const char* extension;
        // What names a run's font for complex scripts, and (where it is
        // named by its name) for the letters of other scripts.
        const char* complexFont;
        const char* runFont;
    } formats[] = {
        {"docx", "docx", "w:cs=\"", "w:ascii=\""},
        {"docx-frames", "docx", "w:cs=\"", "w:ascii=\""},
        {"rtf", "rtf", "\\rtlch\\af", "\\ltrch\\f"},
        {"rtf-frames", "rtf", "\\rtlch\\af", "\\ltrch\\f"},
        {"rtf-simple", "rtf", "\\rtlch\\af", "\\ltrch\\f"},
        {"odt", "odt", "style:font-name-complex=\"", "style:font-name=\""},
        // The same for the letters of the Asian scripts.
        {"docx", "docx", "w:eastAsia=\"", "w:ascii=\""},
        {"docx-frames", "docx", "w:eastAsia=\"", "w:ascii=\""},
        {"odt", "odt", "style:font-name-asian=\"", "style:font-name=\""},
        {"rtf", "rtf", "\\dbch\\af", "\\ltrch\\f"},
        {"rtf-frames", "rtf", "\\dbch\\af", "\\ltrch\\f"},
        {"rtf-simple", "rtf", "\\dbch\\af", "\\ltrch\\f"},
        {"pptx", "pptx", "<a:cs typeface=\"", "<a:latin typeface=\""},
    };
    // The names after each occurrence of `key`: up to the closing quote of
    // a quoted one, else the font number.
    const auto named = [](const std::string& text, const std::string& key) {
        std::vector<std::string> names;
        const bool quoted = key.back() == '"';
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            std::size_t end = at + key.size();
            while (end < text.size() && (quoted ? text[end] != '"' : text[end] >= '0' && text[end] <= '9'))
                ++end;
            if (end > at + key.size())
                names.push_back(text.substr(at + key.size(), end - at - key.size()));
        }
        return names;
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::string out =
            m_dir / (std::string("hebrew-") + f.format + "-" + std::to_string(&f - formats) + "." + f.extension);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, f.format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string text = Text(out);
        const std::vector<std::string> complex = named(text, f.complexFont);
        ASSERT_FALSE(complex.empty()) << "no run names a font for " << f.complexFont;
        // Every run font is the complex-script font of a run as well (but
        // the slide theme's references, "+mn-lt").
        for (const std::string& font : f.runFont ? named(text, f.runFont) : std::vector<std::string>())
            if (font[0] != '+') {
                EXPECT_NE(std::find(complex.begin(), complex.end(), font), complex.end()) << font;
            }
    }
}

} // namespace

namespace {

// The letters of an output in reading order, each with the font its run
// names (for complex scripts where the run names one apart), blanks and
// breaks as u' '. DOCX: document.xml; ODT: content.xml; else RTF.
struct FontedLetter {
    char16_t letter;
    std::string font;
};

std::u16string Utf16(const std::string& utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        unsigned long c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (c < 0x10000)
            out += static_cast<char16_t>(c);
        i += n;
    }
    return out;
}

// The value of attribute `name` in `tag`, "" when it has none.
std::string Attribute(const std::string& tag, const std::string& name)
{
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return std::string();
    const std::size_t from = at + name.size() + 3;
    return tag.substr(from, tag.find('"', from) - from);
}

std::vector<FontedLetter> DocxLetters(const std::string& xml)
{
    std::vector<FontedLetter> letters;
    for (std::size_t at = xml.find("<w:r>"); at != std::string::npos; at = xml.find("<w:r>", at + 1)) {
        const std::size_t end = xml.find("</w:r>", at);
        const std::string run = xml.substr(at, end - at);
        const std::size_t fonts = run.find("<w:rFonts");
        const std::string font = fonts == std::string::npos
                                     ? std::string()
                                     : Attribute(run.substr(fonts, run.find('>', fonts) - fonts), "w:cs");
        bool text = false;
        for (std::size_t t = run.find("<w:t"); t != std::string::npos; t = run.find("<w:t", t + 1)) {
            const std::size_t open = run.find('>', t);
            if (run.compare(t, 5, "<w:t>") != 0 && run.compare(t, 5, "<w:t ") != 0)
                continue;
            for (const char16_t c : Utf16(run.substr(open + 1, run.find("</w:t>", open) - open - 1)))
                letters.push_back({c, font});
            text = true;
        }
        if (!text || run.find("<w:tab") != std::string::npos || run.find("<w:br") != std::string::npos)
            letters.push_back({u' ', font});
    }
    return letters;
}

std::vector<FontedLetter> OdtLetters(const std::string& xml)
{
    // The complex-script face of each text style.
    std::map<std::string, std::string> styles;
    for (std::size_t at = xml.find("<style:style "); at != std::string::npos; at = xml.find("<style:style ", at + 1)) {
        const std::string tag = xml.substr(at, xml.find('>', at) - at);
        const std::size_t props = xml.find("<style:text-properties", at);
        if (props != std::string::npos && props < xml.find("</style:style>", at))
            styles[Attribute(tag, "style:name")] =
                Attribute(xml.substr(props, xml.find('>', props) - props), "style:font-name-complex");
    }
    std::vector<FontedLetter> letters;
    std::size_t last = std::string::npos;
    for (std::size_t at = xml.find("<text:span "); at != std::string::npos; at = xml.find("<text:span ", at + 1)) {
        // Spans that follow one another directly hold one word's letters.
        if (last == std::string::npos || at != last)
            letters.push_back({u' ', std::string()});
        const std::size_t open = xml.find('>', at);
        const std::string font = styles[Attribute(xml.substr(at, open - at), "text:style-name")];
        const std::size_t close = xml.find("</text:span>", open);
        std::string text = xml.substr(open + 1, close - open - 1);
        for (std::size_t tag = text.find('<'); tag != std::string::npos; tag = text.find('<'))
            text.replace(tag, text.find('>', tag) - tag + 1, " ");
        for (const char16_t c : Utf16(text))
            letters.push_back({c, font});
        last = close + std::string("</text:span>").size();
    }
    return letters;
}

std::vector<FontedLetter> RtfLetters(const std::string& rtf)
{
    std::vector<FontedLetter> letters;
    std::vector<std::string> fonts{std::string()};
    // Depths of the groups skipped whole (font and colour tables, starred
    // destinations, the information group).
    int depth = 0, skipFrom = -1;
    for (std::size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            fonts.push_back(fonts.back());
            ++i;
            for (const char* skipped : {"\\fonttbl", "\\colortbl", "\\stylesheet", "\\info", "\\*"})
                if (skipFrom < 0 && rtf.compare(i, std::strlen(skipped), skipped) == 0)
                    skipFrom = depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipFrom)
                skipFrom = -1;
            --depth;
            if (fonts.size() > 1)
                fonts.pop_back();
            ++i;
            continue;
        }
        if (c == '\\') {
            std::size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const std::string word = rtf.substr(i + 1, j - i - 1);
            std::size_t k = j;
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k]))))
                ++k;
            while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
                ++k;
            const std::string number = rtf.substr(j, k - j);
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            if (word.empty()) {
                // An escaped symbol: \{ \} \\ and the like.
                if (skipFrom < 0 && j < rtf.size() && !std::isalnum(static_cast<unsigned char>(rtf[j])) &&
                    rtf[j] != '\n' && rtf[j] != '\r' && rtf[j] != '*' && rtf[j] != '\'')
                    letters.push_back({static_cast<char16_t>(rtf[j]), fonts.back()});
                i = j + 1;
                continue;
            }
            i = k;
            if (skipFrom >= 0)
                continue;
            if (word == "f")
                fonts.back() = number;
            else if (word == "u") {
                const long n = std::stol(number);
                letters.push_back({static_cast<char16_t>(n < 0 ? n + 65536 : n), fonts.back()});
                if (i < rtf.size() && rtf[i] == '?')
                    ++i;
            } else if (word == "par" || word == "line" || word == "tab" || word == "cell" || word == "sect")
                letters.push_back({u' ', fonts.back()});
            continue;
        }
        if (skipFrom < 0 && c != '\n' && c != '\r')
            letters.push_back({static_cast<char16_t>(static_cast<unsigned char>(c)), fonts.back()});
        ++i;
    }
    return letters;
}

} // namespace

// A page of Urdu words in a font that is not installed: the serif face it
// is matched to has no Arabic letters, and DejaVu Sans, the first face with
// them, lacks heh goal and yeh barree; letter by letter, a word of both
// was set half in one face and half in another, whose letters a reader
// neither joins nor spaces as one word. Every word's Arabic letters are
// written in one face.
TEST_F(FontFamilyPeers, AWordsLettersAreWrittenInOneFace)
{
    if (!TestTools::HaveProgram("fc-list"))
        GTEST_SKIP() << "fc-list missing";
    if (TestTools::Run({"fc-list", ":charset=0627 06c1 06d2", "family"}).output.empty())
        GTEST_SKIP() << "no installed face has the Urdu letters (fonts-hosny-amiri)";
    const std::string pdf = m_dir / "urdu.pdf";
    WriteFile(pdf, ScriptLinesTest::UrduLinesPdf());
    const struct {
        const char* format;
        const char* extension;
        std::vector<FontedLetter> (*letters)(const std::string&);
    } formats[] = {
        {"docx", "docx", DocxLetters}, {"docx-frames", "docx", DocxLetters}, {"odt", "odt", OdtLetters},
        {"rtf", "rtf", RtfLetters},    {"rtf-frames", "rtf", RtfLetters},    {"rtf-simple", "rtf", RtfLetters},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const std::string out = m_dir / (std::string("urdu-") + f.format + "." + f.extension);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, f.format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string part = f.letters == DocxLetters  ? "word/document.xml"
                                 : f.letters == OdtLetters ? "content.xml"
                                                           : std::string();
        const std::string text =
            part.empty() ? Corvanta::TestSupport::ReadFile(out) : TestTools::Run({"unzip", "-p", out, part}).output;
        const std::vector<FontedLetter> letters = f.letters(text);
        std::size_t words = 0;
        std::string first;
        std::u16string word;
        bool split = false;
        for (std::size_t k = 0; k <= letters.size(); ++k) {
            const bool arabic = k < letters.size() && letters[k].letter >= 0x0600 && letters[k].letter <= 0x06FF;
            if (k == letters.size() || letters[k].letter == u' ') {
                if (!word.empty()) {
                    ++words;
                    EXPECT_FALSE(split) << "a word in two faces, the first " << first;
                }
                word.clear();
                split = false;
                continue;
            }
            if (!arabic)
                continue;
            if (word.empty())
                first = letters[k].font;
            else if (letters[k].font != first)
                split = true;
            word += letters[k].letter;
        }
        EXPECT_GT(words, 20u);
    }
}
