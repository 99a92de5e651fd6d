// Files made by Ghostscript and qpdf, in every table form they write, read
// back object by object and compared with what qpdf itself reads from them
// (its JSON dump). Skipped when the programs are missing.

#include "DocumentTestFiles.h"
#include "QpdfJson.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

class DocumentInteropTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed";
    }

    std::string Path(const std::string& name) { return m_dir / ("interop-" + name); }

    // Runs a program that must succeed (qpdf's exit code 3 means warnings).
    void Run(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args);
        ASSERT_TRUE(r.started);
        ASSERT_TRUE(r.status == 0 || (args[0] == "qpdf" && r.status == 3)) << args[0] << ": " << r.output;
    }

    // A two-page document with text, a font and Unicode metadata, written
    // by Ghostscript, or by qpdf from scratch when Ghostscript is missing.
    std::string BaseFile()
    {
        const std::string pdf = Path("base.pdf");
        if (TestTools::HaveProgram("gs")) {
            const std::string ps = Path("base.ps");
            Corvanta::TestSupport::WriteFile(
                ps, "%!PS\n[ /Title (Interop \\(test\\)) /Author <FEFF00C400DF> /DOCINFO pdfmark\n"
                    "/Helvetica findfont 24 scalefont setfont\n72 700 moveto (Hello engine) show\n"
                    "0.5 setgray 72 600 200 50 rectfill showpage\n72 700 moveto (Page two) show showpage\n");
            Run(TestTools::PdfWriteCommand(ps, pdf));
        } else {
            Run({"qpdf", "--empty", "--pages", "--", pdf});
        }
        return pdf;
    }

    static std::string Load(const std::string& path) { return Corvanta::TestSupport::ReadFile(path); }

    // Opens `pdf` and compares every object qpdf lists with ours.
    void Compare(const std::string& pdf, SecurityHandler::Ptr handler = nullptr, const std::string& password = "")
    {
        const std::string jsonPath = pdf + ".json";
        Run(Qpdf::JsonArguments(pdf, jsonPath, !password.empty() || handler ? &password : nullptr));
        auto doc = Open(Load(pdf), false, handler);
        const Qpdf::Comparison result = Qpdf::CompareWithDump(*doc, Load(jsonPath));
        EXPECT_EQ(result.ours, result.checked);
        EXPECT_GT(result.checked, 5u);
        for (const std::string& d : result.differences)
            ADD_FAILURE() << pdf << ": " << d;
    }
};

} // namespace

TEST_F(DocumentInteropTest, GhostscriptAndQpdfTableForms)
{
    const std::string base = BaseFile();
    Compare(base);

    const struct {
        const char* name;
        std::vector<std::string> options;
    } forms[] = {
        {"classic-plain", {"--object-streams=disable", "--compress-streams=n"}},
        {"object-streams", {"--object-streams=generate"}},
        {"linearized", {"--linearize"}},
        {"linearized-objstm", {"--linearize", "--object-streams=generate"}},
        {"qdf", {"--qdf", "--object-streams=disable"}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string out = Path(std::string(form.name) + ".pdf");
        std::vector<std::string> args = {"qpdf"};
        args.insert(args.end(), form.options.begin(), form.options.end());
        args.push_back(base);
        args.push_back(out);
        Run(args);
        Compare(out);
    }
}

TEST_F(DocumentInteropTest, RC4EncryptedFiles)
{
    const std::string base = BaseFile();
    // 40 bits (/V 1), 128 bits (/V 2), and 128 bits with object streams,
    // which are decrypted as a whole.
    for (const std::string form : {"40", "128", "128-objstm"}) {
        SCOPED_TRACE(form);
        const std::string bits = form.substr(0, form.find('-'));
        const std::string out = Path("rc4-" + form + ".pdf");
        std::vector<std::string> args = {"qpdf", "--allow-weak-crypto"};
        if (form.find("objstm") != std::string::npos)
            args.push_back("--object-streams=generate");
        args.insert(args.end(), {"--encrypt", "", "owner", bits});
        if (bits == "128")
            args.push_back("--use-aes=n");
        args.insert(args.end(), {"--", base, out});
        Run(args);
        Compare(out, std::make_shared<StandardSecurityHandler>(""), "");
    }
}

TEST_F(DocumentInteropTest, CrossReferenceDamageIsRepaired)
{
    const std::string classic = Path("classic.pdf");
    Run({"qpdf", "--object-streams=disable", BaseFile(), classic});
    std::string bytes = Load(classic);
    // Garble the table's offsets and the startxref value.
    const std::size_t xref = bytes.rfind("\nxref");
    ASSERT_NE(xref, std::string::npos);
    for (std::size_t i = xref + 10; i < bytes.find("trailer", xref); ++i)
        if (bytes[i] >= '1' && bytes[i] <= '8')
            bytes[i] = static_cast<char>(bytes[i] + 1);
    auto doc = Open(bytes);
    EXPECT_TRUE(Access::Repaired(*doc));
    Document::References all;
    doc->GetExistingIndirectObjects(all, 0, 0);
    EXPECT_GT(all.size(), 5u);
    for (const auto& r : all)
        EXPECT_NO_THROW(doc->ReadIndirectObject(r.first, r.second)) << r.first;
    // The repaired objects are those of the intact file.
    auto intact = Open(Load(classic));
    for (const auto& r : all)
        EXPECT_TRUE(*doc->ReadIndirectObject(r.first, r.second) == *intact->ReadIndirectObject(r.first, r.second))
            << r.first;
}

TEST_F(DocumentInteropTest, CryptFilterFiles)
{
    // Crypt filters (/V 4): AES-128, AES with the metadata left in clear,
    // AES with object streams, and RC4 through a crypt filter.
    const std::string base = BaseFile();
    const struct {
        const char* name;
        std::vector<std::string> options;
        bool objectStreams;
    } forms[] = {
        {"aes", {"--use-aes=y"}, false},
        {"aes-clear-metadata", {"--use-aes=y", "--cleartext-metadata"}, false},
        {"aes-objstm", {"--use-aes=y"}, true},
        {"rc4-v4", {"--use-aes=n", "--force-V4"}, false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string out = Path(std::string(form.name) + ".pdf");
        std::vector<std::string> args = {"qpdf", "--allow-weak-crypto"};
        if (form.objectStreams)
            args.push_back("--object-streams=generate");
        args.insert(args.end(), {"--encrypt", "", "owner", "128"});
        args.insert(args.end(), form.options.begin(), form.options.end());
        args.insert(args.end(), {"--", base, out});
        Run(args);
        Compare(out, std::make_shared<StandardSecurityHandler>(""), "");
    }
}
