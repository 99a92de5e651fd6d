// The engine's side of the CAD kit: start-up and shut-down, the conversion
// of a DXF file into a DWG file, its errors, the file at the output path,
// and two threads converting at once.

#include "converter/CAD/ODA.h"
#include "converter/Error.h"
#include "converter/Util/StringConv.h"
#include "platform/CADKit/CADKit.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Corvanta::VUD;
namespace Kit = Corvanta::Platform::CADKit;

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::WriteFile;
using Scratch = Corvanta::TestSupport::ScratchDir;

std::wstring W(const std::string& s)
{
    return ToWStr(s);
}

std::string Drawing(const std::string& body)
{
    const std::string dir = std::string(CORVANTA_DATA_DIR) + "/AutoCAD/";
    return ReadFile(dir + "Header") + body + ReadFile(dir + "Footer");
}

std::string Words(int first, int count)
{
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "  0\nMTEXT\n  5\n" + std::to_string(first + i) + "\n 100\nAcDbEntity\n  8\nT\n 100\nAcDbMText\n 10\n" +
                std::to_string(i) + ".0\n 20\n5.0\n 30\n0.0\n 40\n10.0\n 71\n     7\n  1\nword " +
                std::to_string(i) + "\n";
    return body;
}

// The code of the error a statement throws, with its entries.
Error Thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e;
    }
    return Error();
}

} // namespace

TEST(ODA, StartsOnceAndStopsOnlyWhenStarted)
{
    Scratch dir;
    WriteFile(dir / "a.dxf", Drawing(Words(0x201, 1)));
    // Without a conversion, and twice, stopping does nothing.
    ODA_UnInit();
    EXPECT_FALSE(ODA_IsInitialized());
    ODA_UnInit();
    EXPECT_FALSE(ODA_IsInitialized());
    // Empty paths fail before the kit is touched: it stays as it was.
    for (const bool started : {false, true}) {
        if (started)
            ODA_Init();
        for (const auto& paths : {std::make_pair(std::string(), dir / "x.dwg"), std::make_pair(dir / "a.dxf", std::string())}) {
            EXPECT_VUD_ERROR(ODA_DXFtoDWG(W(paths.first), W(paths.second), false), ERR_WRONG_PARAM);
            EXPECT_EQ(ODA_IsInitialized(), started);
        }
        ODA_UnInit();
    }
    // The first conversion starts the kit, the second finds it started.
    ODA_DXFtoDWG(W(dir / "a.dxf"), W(dir / "1.dwg"), false);
    EXPECT_TRUE(ODA_IsInitialized());
    EXPECT_TRUE(Kit::IsStarted());
    ODA_DXFtoDWG(W(dir / "a.dxf"), W(dir / "2.dwg"), true);
    EXPECT_TRUE(ODA_IsInitialized());
    for (const char* name : {"1.dwg", "2.dwg"})
        EXPECT_EQ(ReadFile(dir / name).substr(0, 6), "AC1015") << name;
    ODA_UnInit();
    EXPECT_FALSE(Kit::IsStarted());
    ODA_UnInit();
    EXPECT_FALSE(ODA_IsInitialized());
}

TEST(ODA, KitFailuresCarryTheKitsCodeAndKeepTheOutput)
{
    Scratch dir;
    const std::string out = dir / "user.dwg";
    WriteFile(out, "a drawing of the user's");
    const struct {
        const char* name;
        std::string dxf; // empty: no input file
        Kit::CAD_Error code;
    } cases[] = {
        {"missing input", "", Kit::cCAD_OpenInput},
        {"unknown entity", Drawing("  0\nSPLINE\n  5\n201\n"), Kit::cCAD_UnknownEntity},
        {"vertex count beyond the vertices",
         Drawing("  0\nLWPOLYLINE\n  5\n201\n 100\nAcDbEntity\n  8\nP\n 100\nAcDbPolyline\n 90\n     9\n 43\n0.0\n 10\n1\n "
                 "20\n2\n"),
         Kit::cCAD_CountMismatch},
        {"unknown section", Drawing("  0\nENDSEC\n  0\nSECTION\n  2\nACDSDATA\n"), Kit::cCAD_UnknownSection},
    };
    for (const auto& c : cases) {
        const std::string in = dir / "in.dxf";
        std::remove(in.c_str());
        if (!c.dxf.empty())
            WriteFile(in, c.dxf);
        const Error e = Thrown([&] { ODA_DXFtoDWG(W(in), W(out), false); });
        EXPECT_EQ(e.Code(), ERR_ODA_TEIGHA) << c.name;
        ASSERT_EQ(e.count, 1u) << c.name;
        EXPECT_EQ(e.entries[0].sec, c.code) << c.name;
        EXPECT_EQ(ReadFile(out), "a drawing of the user's") << c.name;
    }
    // A complete drawing replaces it; the DXF stays with its owner.
    WriteFile(dir / "in.dxf", Drawing(Words(0x201, 3)));
    ODA_DXFtoDWG(W(dir / "in.dxf"), W(out), false);
    EXPECT_EQ(ReadFile(out).substr(0, 6), "AC1015");
    EXPECT_TRUE(std::ifstream(dir / "in.dxf").good());
}

TEST(ODA, LargePagesAndTwoThreadsEndCleanly)
{
    Scratch dir;
    // Ten thousand entities, and a text of 2,000 characters in chunks.
    WriteFile(dir / "big.dxf", Drawing(Words(0x201, 10000)));
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += static_cast<char>('a' + i % 26);
    std::string chunks;
    for (std::size_t at = 0; at < text.size(); at += 250)
        chunks += (text.size() - at > 250 ? "  3\n" : "  1\n") + text.substr(at, 250) + "\n";
    WriteFile(dir / "long.dxf",
              Drawing("  0\nMTEXT\n  5\n201\n 100\nAcDbEntity\n  8\nT\n 100\nAcDbMText\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n"
                      "3.0\n 71\n     7\n" +
                      chunks));
    // Two threads convert at once; the kit's lock serialises them.
    std::vector<std::thread> threads;
    std::vector<int> failures(2, 0);
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            try {
                ODA_DXFtoDWG(W(dir / (t ? "long.dxf" : "big.dxf")), W(dir / (t ? "long.dwg" : "big.dwg")), t == 1);
            } catch (...) {
                failures[t] = 1;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, (std::vector<int>{0, 0}));
    if (!TestTools::HaveProgram("ogrinfo"))
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    const TestTools::Result big = TestTools::Run({"ogrinfo", "-ro", "-so", "-al", dir / "big.dwg"});
    EXPECT_NE(big.output.find("Feature Count: 10000"), std::string::npos) << big.output;
    const TestTools::Result longText = TestTools::Run({"ogrinfo", "-ro", "-al", dir / "long.dwg"});
    EXPECT_NE(longText.output.find("text (String) = " + text + "\n"), std::string::npos) << longText.output;
}
