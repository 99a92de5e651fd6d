// Fonts are named in the outputs by the family other programs list them
// under: a page set in DejaVu Serif (regular and bold, embedded by
// Ghostscript as DejaVuSerif and DejaVuSerif-Bold) writes "DejaVu Serif" in
// every format that names fonts, never the words of the PostScript name
// ("Deja Vu Serif", which no reader knows), and LibreOffice lays the word
// processor outputs out with DejaVu Serif itself, not a substitute.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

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

TEST_F(FontFamilyPeers, EveryFormatNamesTheFamily)
{
    const struct {
        const char* format;
        const char* extension;
    } formats[] = {
        {"docx", "docx"},      {"docx-frames", "docx"}, {"rtf", "rtf"},   {"rtf-simple", "rtf"},
        {"rtf-frames", "rtf"}, {"odt", "odt"},          {"pptx", "pptx"}, {"odp", "odp"},
        {"html", "html"},      {"xlsx", "xlsx"},        {"ods", "ods"},   {"dxf", "dxf"},
    };
    for (const auto& f : formats) {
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

} // namespace
