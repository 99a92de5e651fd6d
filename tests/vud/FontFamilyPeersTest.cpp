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

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        WriteFile(m_dir / "serif.ps", Document());
        ASSERT_EQ(TestTools::Run({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dNOSAFER", "-sDEVICE=pdfwrite",
                                  "-sOutputFile=" + m_pdf, m_dir / "serif.ps"})
                      .status,
                  0);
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
        ASSERT_EQ(TestTools::Run({"timeout", "300", "soffice", "-env:UserInstallation=file://" + (m_dir / "profile"),
                                  "--headless", "--convert-to", "pdf", "--outdir", m_dir / format, out})
                      .status,
                  0);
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
            if (font[0] != '+')
                EXPECT_NE(std::find(complex.begin(), complex.end(), font), complex.end()) << font;
    }
}

} // namespace
