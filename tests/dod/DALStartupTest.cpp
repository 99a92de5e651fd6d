// Start-up of the document access layer: counted starts and stops (also
// refused while a typed document lives), the data directories as stored,
// resources found in them in order and through the host's handler, names
// that could leave the data directories, the default output spaces, and the
// shared error that parallel work collects its failures in.

#include "DOD/ADP/Document.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/DAL/Initialize.h"

#include "support/ScratchDir.h"

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using namespace Corvanta::DOD;
using TestSupport::ScratchDir;

using TypedTest::CodeOf;

class CountingHandler : public MissingResourceHandler {
public:
    // With `provide`, writes the asked-for file under `dir` before saying yes.
    CountingHandler(bool answer, std::string provide = std::string()) : m_answer(answer), m_dir(std::move(provide)) {}
    bool GetMissingResource(const DOD::Util::U8String& name) override
    {
        names.push_back(name);
        if (!m_dir.empty())
            TestSupport::WriteFile(m_dir + name, "fetched");
        return m_answer;
    }
    std::vector<std::string> names;

private:
    bool m_answer;
    std::string m_dir;
};

class DALStartupTest : public ::testing::Test {
protected:
    Error Start(const std::vector<std::string>& dirs, MissingResourceHandler* handler = nullptr,
                DAL::ColorSpace gray = DAL::CS_GRAY_GAMMA_1_8, DAL::ColorSpace rgb = DAL::CS_SRGB,
                DAL::ColorSpace cmyk = DAL::CS_ISO_COATED_V2, bool match = true)
    {
        return DAL::Initialize(dirs, m_temp.Path(), handler, gray, rgb, cmyk, match);
    }
    // Stops every start this test made, so that the next test finds the
    // layer stopped even when both run in one process.
    void TearDown() override
    {
        while (DAL::IsInitialized())
            ASSERT_FALSE(DAL::UnInitialize().Failed());
    }
    ScratchDir m_temp;
    ScratchDir m_first;
    ScratchDir m_second;
};

TEST_F(DALStartupTest, StartsAndStopsAreCounted)
{
    // Each row: a step, and the code it must give; the layer's state after it.
    EXPECT_EQ(DAL::UnInitialize().Code(), ERR_NOT_INITIALIZED);
    EXPECT_FALSE(DAL::IsInitialized());
    EXPECT_EQ(CodeOf([] { DAL::GetDataDirPathsNum(); }), ERR_INCONSISTENCY);

    ASSERT_TRUE(Start({m_first.Path()}, nullptr, DAL::CS_GRAY_GAMMA_2_2, DAL::CS_APPLE_RGB).IsEmpty());
    // A second start only counts: its other directory and defaults are not taken.
    ASSERT_TRUE(Start({m_second.Path(), m_first.Path()}).IsEmpty());
    EXPECT_EQ(DAL::GetDataDirPathsNum(), 1u);
    EXPECT_EQ(DAL::GetDefaultGrayCS(), DAL::CS_GRAY_GAMMA_2_2);
    EXPECT_EQ(DAL::GetDefaultRGBCS(), DAL::CS_APPLE_RGB);

    EXPECT_TRUE(DAL::UnInitialize().IsEmpty());
    EXPECT_TRUE(DAL::IsInitialized());
    EXPECT_EQ(DAL::GetDataDirPathsNum(), 1u);
    EXPECT_TRUE(DAL::UnInitialize().IsEmpty());
    EXPECT_FALSE(DAL::IsInitialized());
    EXPECT_EQ(CodeOf([] { DAL::GetDataDirPath(0); }), ERR_INCONSISTENCY);
    EXPECT_EQ(DAL::UnInitialize().Code(), ERR_NOT_INITIALIZED);
    // The defaults outlive the stop.
    EXPECT_EQ(DAL::GetDefaultRGBCS(), DAL::CS_APPLE_RGB);
}

TEST_F(DALStartupTest, LastStopIsRefusedWhileATypedDocumentLives)
{
    ASSERT_TRUE(Start({m_first.Path()}).IsEmpty());
    auto document = std::make_unique<ADP::Document>(nullptr, 0);
    EXPECT_EQ(DAL::UnInitialize().Code(), ERR_OBJECT_BUSY);
    EXPECT_TRUE(DAL::IsInitialized());
    EXPECT_EQ(DAL::GetDataDirPath(0), m_first.Path());
    document.reset();
    EXPECT_TRUE(DAL::UnInitialize().IsEmpty());
    EXPECT_FALSE(DAL::IsInitialized());
}

TEST_F(DALStartupTest, RefusedArgumentsLeaveTheLayerStopped)
{
    const struct {
        std::vector<std::string> dirs;
        int gray, rgb, cmyk;
        ErrorCode code;
    } cases[] = {
        {{}, 1, 3, 6, ERR_WRONG_PARAM},       {{"/tmp"}, 2, 6, 6, ERR_WRONG_PARAM},
        {{"/tmp"}, 3, 3, 6, ERR_WRONG_PARAM}, {{"/tmp"}, 0, 3, 6, ERR_WRONG_PARAM},
        {{"/tmp"}, 1, 3, 5, ERR_WRONG_PARAM}, {{"/tmp"}, 1, 2, 6, ERR_WRONG_PARAM},
        {{"/tmp"}, 2, 5, 6, ERR_SUCCESS},     {{"/tmp"}, 1, 4, 6, ERR_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dirs.size()) + " dirs, defaults " + std::to_string(c.gray) + " " +
                     std::to_string(c.rgb) + " " + std::to_string(c.cmyk));
        const Error result =
            Start(c.dirs, nullptr, DAL::ColorSpace(c.gray), DAL::ColorSpace(c.rgb), DAL::ColorSpace(c.cmyk));
        EXPECT_EQ(result.Code(), c.code);
        EXPECT_EQ(DAL::IsInitialized(), c.code == ERR_SUCCESS);
        // A refused start leaves the typed layer stopped as well.
        EXPECT_EQ(ADP::IsInitialized(), c.code == ERR_SUCCESS);
        if (c.code != ERR_SUCCESS) {
            EXPECT_EQ(CodeOf([] { DAL::GetDataDirPathsNum(); }), ERR_INCONSISTENCY);
        }
        if (c.code == ERR_SUCCESS) {
            EXPECT_EQ(DAL::GetDefaultGrayCS(), c.gray);
            EXPECT_EQ(DAL::GetDefaultRGBCS(), c.rgb);
            EXPECT_TRUE(DAL::UnInitialize().IsEmpty());
        }
    }
}

TEST_F(DALStartupTest, DataDirectoriesAreStoredWithOneSeparator)
{
    const std::string first = m_first.Path().substr(0, m_first.Path().size() - 1); // no "/"
    ASSERT_TRUE(Start({first, "", m_second.Path()}).IsEmpty());
    ASSERT_EQ(DAL::GetDataDirPathsNum(), 2u);
    EXPECT_EQ(DAL::GetDataDirPath(0), first + "/");
    EXPECT_EQ(DAL::GetDataDirPath(1), m_second.Path());
    EXPECT_EQ(CodeOf([] { DAL::GetDataDirPath(2); }), ERR_WRONG_PARAM);
    ASSERT_TRUE(DAL::UnInitialize().IsEmpty());

    // Only empty strings: accepted, with no directory to look in.
    ASSERT_TRUE(Start({"", ""}).IsEmpty());
    EXPECT_EQ(DAL::GetDataDirPathsNum(), 0u);
    EXPECT_EQ(CodeOf([] { DAL::GetResourceFullPath("ICCs/x.icc", true); }), ERR_OBJECT_NOT_FOUND);
}

TEST_F(DALStartupTest, ResourcesAreFoundInDirectoryOrder)
{
    ::mkdir((m_first / "CMaps").c_str(), 0700);
    ::mkdir((m_second / "CMaps").c_str(), 0700);
    TestSupport::WriteFile(m_second / "CMaps/OnlySecond", "2");
    TestSupport::WriteFile(m_first / "CMaps/Both", "1");
    TestSupport::WriteFile(m_second / "CMaps/Both", "2");
    CountingHandler handler(true);
    ASSERT_TRUE(Start({m_first.Path(), m_second.Path()}, &handler).IsEmpty());

    EXPECT_EQ(DAL::GetResourceFullPath("CMaps/OnlySecond", true), m_second / "CMaps/OnlySecond");
    EXPECT_EQ(DAL::GetResourceFullPath("CMaps/Both", true), m_first / "CMaps/Both");
    // A folder counts as something that exists.
    EXPECT_EQ(DAL::GetResourceFullPath("CMaps", false), m_first / "CMaps");
    EXPECT_TRUE(handler.names.empty());
    EXPECT_EQ(DAL::GetMissingResourceHandler(), &handler);
}

TEST_F(DALStartupTest, HandlerIsAskedOnceAndOnlyWhenAllowed)
{
    // Says yes without providing anything: asked once, then the call fails.
    CountingHandler liar(true);
    ASSERT_TRUE(Start({m_first.Path(), m_second.Path()}, &liar).IsEmpty());
    EXPECT_EQ(CodeOf([] { DAL::GetResourceFullPath("Fonts/missing.ttf", true); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(liar.names, std::vector<std::string>{"Fonts/missing.ttf"});
    EXPECT_EQ(CodeOf([] { DAL::GetResourceFullPath("Fonts/missing.ttf", false); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(liar.names.size(), 1u);
    ASSERT_TRUE(DAL::UnInitialize().IsEmpty());

    // Fetches the file into the second (user) directory: the second pass finds it.
    ::mkdir((m_second / "Fonts").c_str(), 0700);
    CountingHandler fetcher(true, m_second.Path());
    ASSERT_TRUE(Start({m_first.Path(), m_second.Path()}, &fetcher).IsEmpty());
    EXPECT_EQ(DAL::GetResourceFullPath("Fonts/fetched.ttf", true), m_second / "Fonts/fetched.ttf");
    EXPECT_EQ(fetcher.names.size(), 1u);
    ASSERT_TRUE(DAL::UnInitialize().IsEmpty());

    // A null handler means none: the one before is not kept.
    ASSERT_TRUE(Start({m_first.Path()}, nullptr).IsEmpty());
    EXPECT_NE(DAL::GetMissingResourceHandler(), &fetcher);
    EXPECT_EQ(CodeOf([] { DAL::GetResourceFullPath("Fonts/missing.ttf", true); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(fetcher.names.size(), 1u);
}

// A missing resource's error names the file and every folder it was looked
// for in, so that an installation without the engine's data says what is
// missing where.
TEST_F(DALStartupTest, AMissingResourceNamesTheFileAndTheFoldersTried)
{
    ASSERT_TRUE(Start({m_first.Path(), m_second.Path()}, nullptr).IsEmpty());
    try {
        DAL::GetResourceFullPath("ICCs/ISOcoated_v2_bas.ICC", true);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Code(), ERR_OBJECT_NOT_FOUND);
        const std::string text = error.entries[0].description;
        EXPECT_NE(text.find("\"ICCs/ISOcoated_v2_bas.ICC\""), std::string::npos) << text;
        EXPECT_NE(text.find(m_first.Path()), std::string::npos) << text;
        EXPECT_NE(text.find(m_second.Path()), std::string::npos) << text;
    }
}

TEST_F(DALStartupTest, NothingTheHostGaveOutlivesTheStop)
{
    // Started and stopped several times in one process, each start sees only
    // what it was given: a start without a handler never asks the handler of
    // an earlier start, which its host may have destroyed by then.
    CountingHandler earlier(true);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(Start({m_first.Path()}, &earlier).IsEmpty());
        EXPECT_EQ(DAL::GetMissingResourceHandler(), &earlier);
        EXPECT_EQ(CodeOf([] { DAL::GetResourceFullPath("CMaps/None", true); }), ERR_OBJECT_NOT_FOUND);
        EXPECT_EQ(earlier.names.size(), 1u);
        ASSERT_TRUE(DAL::UnInitialize().IsEmpty());
        EXPECT_NE(DAL::GetMissingResourceHandler(), &earlier);
        EXPECT_EQ(CodeOf([] { DAL::GetDataDirPathsNum(); }), ERR_INCONSISTENCY);

        ASSERT_TRUE(Start({m_second.Path()}).IsEmpty());
        ASSERT_EQ(DAL::GetDataDirPathsNum(), 1u);
        EXPECT_EQ(DAL::GetDataDirPath(0), m_second.Path());
        EXPECT_EQ(CodeOf([] { DAL::GetResourceFullPath("CMaps/None", true); }), ERR_OBJECT_NOT_FOUND);
        EXPECT_EQ(earlier.names.size(), 1u);
        ASSERT_TRUE(DAL::UnInitialize().IsEmpty());
        earlier.names.clear();
    }
    // A refused start keeps no handler either.
    EXPECT_EQ(Start({m_first.Path()}, &earlier, DAL::ColorSpace(0)).Code(), ERR_WRONG_PARAM);
    EXPECT_NE(DAL::GetMissingResourceHandler(), &earlier);
}

TEST_F(DALStartupTest, NamesThatLeaveTheDataDirectoriesAreRefusedUnasked)
{
    ::mkdir((m_first / "ICCs").c_str(), 0700);
    TestSupport::WriteFile(m_second / "secret", "x");
    TestSupport::WriteFile(m_first / "ICCs/a..b", "x");
    CountingHandler handler(true);
    ASSERT_TRUE(Start({m_first.Path()}, &handler).IsEmpty());
    const std::string second = m_second.Path();
    const std::string relative = "../" + second.substr(second.find_last_of('/', second.size() - 2) + 1) + "secret";
    for (const std::string& name : {second + "secret", relative, std::string("ICCs/../../etc/passwd"),
                                    std::string("ICCs/.."), std::string("ICCs/a..b") + std::string(1, '\0') + "x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CodeOf([&] { DAL::GetResourceFullPath(name, true); }), ERR_OBJECT_NOT_FOUND);
    }
    EXPECT_TRUE(handler.names.empty());
    // Dots inside a name are no climbing.
    EXPECT_EQ(DAL::GetResourceFullPath("ICCs/a..b", true), m_first / "ICCs/a..b");
}

TEST_F(DALStartupTest, FailedFileQueriesCountAsNotThere)
{
    // A name too long for the system fails the query with ENAMETOOLONG, not
    // with "no such file": still nothing escapes but the layer's own error.
    CountingHandler handler(false);
    ASSERT_TRUE(Start({m_first.Path(), m_second.Path()}, &handler).IsEmpty());
    TestSupport::WriteFile(m_second / "found", "x");
    const std::string tooLong(5000, 'a');
    EXPECT_EQ(CodeOf([&] { DAL::GetResourceFullPath(tooLong, true); }), ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(handler.names.size(), 1u);
    EXPECT_EQ(DAL::GetResourceFullPath("found", true), m_second / "found");
}

TEST(DALServicesTest, CompatibleColourSpaces)
{
    for (int model : {20, 25, 30, 40, 0}) {
        for (int space = 0; space <= 7; ++space) {
            const bool expected = (model == 20 && (space == 1 || space == 2)) ||
                                  (model == 30 && space >= 3 && space <= 5) || (model == 40 && space == 6);
            EXPECT_EQ(DAL::IsCompatibleColorSpace(DAL::ColorModel(model), DAL::ColorSpace(space)), expected)
                << model << " " << space;
        }
    }
}

TEST(DALServicesTest, SharedErrorCollectsFailures)
{
    std::mutex lock;
    Error shared;
    for (int i = 0; i < 4; ++i)
        shared.Push(Error(ERR_PDF_SYNTAX, CORVANTA_HERE));
    Error caught(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    caught.Push(Error(ERR_WRONG_PARAM, CORVANTA_HERE));
    DAL::SaveExceptionDetails(lock, shared, CORVANTA_HERE, caught);
    ASSERT_EQ(shared.count, 5);
    EXPECT_EQ(shared.entries[0].code, ERR_WRONG_PARAM);
    EXPECT_EQ(shared.entries[1].code, ERR_PDF_STRUCTURE);
    EXPECT_EQ(shared.entries[2].code, ERR_PDF_SYNTAX);
    EXPECT_FALSE(shared.complete);

    Error fresh;
    DAL::SaveExceptionDetails(lock, fresh, "f", 7, std::bad_alloc());
    DAL::SaveExceptionDetails(lock, fresh, "g", 9);
    ASSERT_EQ(fresh.count, 2);
    EXPECT_EQ(fresh.entries[0].code, ERR_UNKNOWN);
    EXPECT_EQ(fresh.entries[0].line, 9u);
    EXPECT_EQ(fresh.entries[1].code, ERR_NOT_ENOUGH_MEMORY);
    EXPECT_TRUE(fresh.complete);
}

} // namespace
