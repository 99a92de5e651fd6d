#pragma once
// Helpers of the font tests: the PostScript name of a font file, and PDFs
// made by independent programs (Ghostscript from PostScript, its rewrite by
// cairo, a LibreOffice export of a flat ODT) with the font names pdffonts
// lists in them.

#include "DOD/Util/FTFace.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace VUDTest {

inline bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "" when the file is no font FreeType reads.
inline std::string PostScriptNameOf(const std::string& path)
{
    try {
        auto library = std::make_shared<Corvanta::DOD::FreeType::Library>();
        Corvanta::DOD::FreeType::Face face(library, path);
        return face.GetPostScriptName();
    } catch (...) {
        return std::string();
    }
}

// The font names pdffonts lists for `pdf`; empty when it fails.
inline std::vector<std::string> PdfFontNames(const std::string& pdf)
{
    const TestTools::Result run = TestTools::Run({"pdffonts", pdf}, TestTools::ErrorOutput::Passed);
    std::vector<std::string> names;
    if (run.status != 0)
        return names;
    std::istringstream lines(run.output);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        if (++number <= 2 || line.empty())
            continue;
        names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

// PostScript that shows the standard fonts, Type 1 fonts Ghostscript embeds
// as subsets, and TrueType fonts (by name and loaded from their files).
inline std::string FixturePostScript()
{
    return "%!PS\n"
           "/Line { findfont 11 scalefont setfont 72 exch moveto show } def\n"
           "(Times Roman) 760 /Times-Roman Line\n"
           "(Times Bold Italic) 745 /Times-BoldItalic Line\n"
           "(Helvetica Bold) 730 /Helvetica-Bold Line\n"
           "(Helvetica Oblique) 715 /Helvetica-Oblique Line\n"
           "(Courier Oblique) 700 /Courier-Oblique Line\n"
           "(abc) 685 /Symbol Line\n"
           "(abc) 670 /ZapfDingbats Line\n"
           "(Palatino) 655 /P052-Roman Line\n"
           "(Century) 640 /C059-Italic Line\n"
           "(Bookman) 625 /URWBookman-Light Line\n"
           "(Chancery) 610 /Z003-MediumItalic Line\n"
           "(Narrow) 595 /NimbusSansNarrow-Bold Line\n"
           "(Liberation) 580 /LiberationSans-Bold Line\n"
           "(/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf) (r) file .loadfont\n"
           "(DejaVu) 565 /DejaVuSerif-Italic Line\n"
           "showpage\n";
}

// A flat ODT of the given font declarations, automatic styles, master
// styles and body text.
inline std::string FlatODT(const std::string& decls, const std::string& styles, const std::string& body,
                           const std::string& masterStyles = std::string())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
           "<office:font-face-decls>" +
           decls + "</office:font-face-decls><office:automatic-styles>" + styles + "</office:automatic-styles>" +
           (masterStyles.empty() ? std::string()
                                 : "<office:master-styles>" + masterStyles + "</office:master-styles>") +
           "<office:body><office:text>" + body + "</office:text></office:body></office:document>\n";
}

// A flat ODT in the fonts of generated documents, hyphenation off.
inline std::string FixtureFlatODT()
{
    const char* fonts[] = {"Liberation Serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans"};
    std::string decls, styles, body;
    int n = 0;
    for (const char* font : fonts) {
        decls += std::string("<style:font-face style:name=\"") + font + "\" svg:font-family=\"'" + font + "'\"/>";
        for (const char* weight : {"normal", "bold"}) {
            for (const char* posture : {"normal", "italic"}) {
                const std::string name = "P" + std::to_string(++n);
                styles += "<style:style style:name=\"" + name +
                          "\" style:family=\"paragraph\"><style:text-properties style:font-name=\"" + font +
                          "\" fo:font-weight=\"" + weight + "\" fo:font-style=\"" + posture +
                          "\" fo:hyphenate=\"false\"/></style:style>";
                body += "<text:p text:style-name=\"" + name + "\">" + font + " " + weight + " " + posture +
                        " text</text:p>";
            }
        }
    }
    return FlatODT(decls, styles, body);
}

// Converts `fodt` (a file in `scratch`) with LibreOffice into `pdf`, with a
// private profile and a time limit. The result is kept in the build tree
// under the hash of the source, so that later runs skip LibreOffice. False
// after a failure, which is a test failure, unless LibreOffice fails on a
// known-good control file too: the test is then marked skipped. Either
// way the caller ends the test.
inline bool ExportWithLibreOffice(const Corvanta::TestSupport::ScratchDir& scratch, const std::string& source,
                                  const std::string& pdf)
{
    const std::string cached =
        std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures/" + std::to_string(std::hash<std::string>()(source)) + ".pdf";
    if (!FileExists(cached)) {
        ::mkdir((std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures").c_str(), 0700);
        Corvanta::TestSupport::WriteFile(scratch / "doc.fodt", source);
        const TestTools::Result run = TestTools::Soffice(
            scratch / "profile", {"--convert-to", "pdf", "--outdir", scratch.Path(), scratch / "doc.fodt"});
        if (run.status != 0 || !FileExists(scratch / "doc.pdf")) {
            const std::string unusable = TestTools::SofficeUnusable(scratch.Path());
            if (!unusable.empty())
                [&] { GTEST_SKIP() << unusable; }();
            else
                ADD_FAILURE() << "LibreOffice did not export the document but converts a control file: " << run.output;
            return false;
        }
        if (std::rename((scratch / "doc.pdf").c_str(), cached.c_str()) != 0) {
            ADD_FAILURE() << "the exported document could not be kept as " << cached;
            return false;
        }
    }
    const bool copied = TestTools::Run({"cp", cached, pdf}).status == 0;
    EXPECT_TRUE(copied) << "the exported document could not be copied to " << pdf;
    return copied;
}

} // namespace VUDTest
