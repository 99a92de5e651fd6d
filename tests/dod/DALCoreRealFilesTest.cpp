// The document handle over files Ghostscript makes and qpdf rewrites (in
// the clear, with object streams, and encrypted with RC4 and AES): on every
// page the first operator that paints is erased, and on every other page the
// erasure is undone; the document is saved into a new stream. The result
// passes qpdf --check; at 30 dpi pdftoppm renders every page whose edit was
// undone exactly as in the original file, and every page whose edit stayed
// exactly as the same erasure made through the typed document directly (and
// on at least one such page of each file differently from the original).
// Skipped when gs, qpdf or pdftoppm is missing.

#include "DALCoreTestSupport.h"
#include "ImageFiltersProgram.h"
#include "PagesProgram.h"
#include "TextCorpusProgram.h"

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Stream.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "support/Ghostscript.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

struct Source {
    const char* name;
    const char* program;
};

const Source kSources[] = {
    {"text", kTextProgram},
    {"images", kImageFiltersProgram},
    {"pages", PagesProgram()},
};

// The options go between the program name and the two file names, so an --encrypt group must close
// with its own "--". The password has to repeat the user password given there; the test takes an
// empty one to mean no encryption.
struct Rewrite {
    const char* name;
    // qpdf's options; none for the file as Ghostscript wrote it.
    std::vector<std::string> qpdf;
    // The user password; empty when the file is not encrypted.
    const char* password;
};

const Rewrite kRewrites[] = {
    {"ghostscript", {}, ""},
    {"object_streams", {"--object-streams=generate"}, ""},
    {"rc4_128", {"--allow-weak-crypto", "--encrypt", "user", "owner", "128", "--use-aes=n", "--"}, "user"},
    {"aes_128", {"--encrypt", "user", "owner", "128", "--use-aes=y", "--"}, "user"},
};

// The operator a test erases: the first that paints, else the first real one.
DAL::Content::OperatorList::iterator Victim(DAL::Content::OperatorList& list)
{
    const auto real = [](const ADP::Content::Operator* op) {
        return op && op->GetTypeId() != ADP::Content::OP_NULL && op->GetTypeId() != ADP::Content::OP_UNDOCUMENTED;
    };
    const auto paints = [&](const ADP::Content::Operator* op) {
        return real(op) && (op->IsPathPaintingOperator() || op->IsTextShowingOperator() ||
                            op->IsImageShowingOperator() || op->GetTypeId() == ADP::Content::OP_sh);
    };
    // In "q 0 0 5 5 re f Q" the victim is f; in "q Q", which paints nothing, it is q. With no real
    // operator at all the result is end(), which callers must rule out before they erase.
    auto it = std::find_if(list.begin(), list.end(), paints);
    return it != list.end() ? it : std::find_if(list.begin(), list.end(), real);
}

// The two parameters are indexes into kSources and kRewrites, in that order.
class DALCoreRealFiles : public DALCoreTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at the first program not found, so neither the base set-up
        // nor the test body runs.
        for (const char* program : {"gs", "qpdf", "pdftoppm"})
            if (!TestTools::HaveProgram(program))
                GTEST_SKIP() << program << " is not installed";
        DALCoreTest::SetUp();
    }

    std::string Path(const std::string& name) const { return m_temp.Path() + name; }

    // Runs a program that must succeed (qpdf's exit code 3 means warnings).
    static ::testing::AssertionResult Run(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        const TestTools::Result r = TestTools::Run(args);
        if (output)
            *output = r.output;
        if (!r.started || (r.status != 0 && !(args[0] == "qpdf" && r.status == 3)))
            return ::testing::AssertionFailure() << args[0] << " failed (" << r.status << "): " << r.output;
        return ::testing::AssertionSuccess();
    }

    // The object numbers of the pages of `path`, in page order.
    std::vector<unsigned> Pages(const std::string& path, const std::string& password)
    {
        std::string out;
        EXPECT_TRUE(Run({"qpdf", "--password=" + password, "--show-pages", path}, &out));
        std::vector<unsigned> pages;
        std::istringstream lines(out);
        // A line "page 3: 12 0 R" gives 12: stoul starts after the ": " and stops at the blank.
        // The indented lines qpdf prints for content streams do not begin with "page " and are
        // passed over.
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, 5, "page ") == 0 && line.find(": ") != std::string::npos)
                pages.push_back(static_cast<unsigned>(std::stoul(line.substr(line.find(": ") + 2))));
        return pages;
    }

    // Each page of `path` rendered at 30 dpi, in page order.
    std::vector<std::string> Render(const std::string& path, const std::string& password, const std::string& tag)
    {
        // Everything found in the directory is read as a page, so each rendered file needs a tag
        // of its own.
        const std::string dir = Path(tag);
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Run({"pdftoppm", "-r", "30", "-upw", password, path, dir + "/p"}));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().string());
        // Shorter names go first, so a name ending in "-9.ppm" comes before one ending in
        // "-10.ppm", which plain text order would turn round. Image i must be page i, because
        // kept[i] decides what it is compared with.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        std::vector<std::string> pages;
        for (const std::string& name : names)
            pages.push_back(Corvanta::TestSupport::ReadFile(name));
        return pages;
    }

    static COS::SecurityHandler::Ptr Handler(const std::string& password, bool encrypted)
    {
        return encrypted ? std::make_shared<COS::StandardSecurityHandler>(password.c_str()) : nullptr;
    }
};

TEST_P(DALCoreRealFiles, ErasuresKeptAndUndoneSaveAndRenderAsExpected)
{
    const Source& source = kSources[std::get<0>(GetParam())];
    const Rewrite& rewrite = kRewrites[std::get<1>(GetParam())];
    const std::string ps = Path("program.ps");
    const std::string made = Path("made.pdf");
    WriteFile(ps, source.program);
    ASSERT_TRUE(Run(TestTools::PdfWriteCommand(ps, made)));
    std::string original = made;
    if (!rewrite.qpdf.empty()) {
        original = Path("original.pdf");
        std::vector<std::string> args = {"qpdf"};
        args.insert(args.end(), rewrite.qpdf.begin(), rewrite.qpdf.end());
        args.insert(args.end(), {made, original});
        ASSERT_TRUE(Run(args));
    }
    const std::string password = rewrite.password;
    const bool encrypted = !password.empty();
    const std::string bytes = Corvanta::TestSupport::ReadFile(original);
    // Read from the file under test and not from the one Ghostscript made: qpdf numbers objects
    // anew, so the same page can have another number after the rewrite.
    const std::vector<unsigned> pages = Pages(original, password);
    ASSERT_FALSE(pages.empty());

    // Through the handle: erase on every page, undo on every other one.
    std::string& saved = NewFile();
    std::vector<bool> kept(pages.size(), false);
    try {
        // Works on its own copy of the bytes, as the edit by hand does further down, so neither
        // starts from the other's result. Ten steps do for any number of pages: an undo comes
        // right after its own snapshot, and older steps that fall off are not needed.
        DAL::Document document(Over(NewFile(bytes)), Handler(password, encrypted), DAL::DocumentOptions{10, false});
        auto core = document.GetCore();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            auto content = core->GetContent(Ref<ADP::Dictionary_PagePtr>(*core, pages[i]));
            const std::string before = Written(*content);
            auto victim = Victim(content->GetOperatorList());
            ASSERT_NE(victim, content->GetOperatorList().end());
            // The step has to be taken after the earlier pages' edits and before this erasure, so
            // that Undo(false) takes back this page alone. With five pages, the erasures on 0, 2
            // and 4 stay and those on 1 and 3 are undone.
            core->TakeSnapshot();
            content->EraseOperator(victim);
            EXPECT_NE(Written(*content), before);
            if (i % 2 == 1) {
                core->Undo(false);
                EXPECT_EQ(Written(*content), before);
            } else {
                kept[i] = true;
            }
        }
        document.SaveTo(Over(saved));
    } catch (const Error& e) {
        FAIL() << "the handle failed with " << e.Code() << " raised in " << e.entries[0].function << ":"
               << e.entries[0].line;
    }
    const std::string result = Path("result.pdf");
    WriteFile(result, saved);
    EXPECT_TRUE(Run({"qpdf", "--password=" + password, "--check", result}));

    // The same erasures made through the typed document directly.
    std::string byHand;
    try {
        auto typed =
            std::make_shared<DAL::Core>(Over(NewFile(bytes)), Handler(password, encrypted), DAL::DocumentOptions{});
        ADP::Document& doc = typed->TypedDocument;
        // Visits the even indexes, the same pages whose erasure was kept above; the two choices
        // must change together.
        for (std::size_t i = 0; i < pages.size(); i += 2) {
            auto page = Ref<ADP::Dictionary_PagePtr>(*typed, pages[i]);
            ADP::Content::Operators operators(doc.GetFormat().version, COS::Compression(), false);
            Std::String data;
            {
                ADP::Memory::AutoLockPtr pin(page);
                ADP::StreamPtr single = page->m_ContentsStream;
                if (!single.IsEmpty()) {
                    data = single->Data;
                } else if (!page->m_ContentsArray.IsEmpty()) {
                    auto array = page->m_ContentsArray;
                    for (std::size_t k = 0; k < array->size(); ++k) {
                        ADP::StreamPtr part = array->operator[](k);
                        if (!part.IsEmpty()) {
                            // The blank keeps tokens apart where two parts meet: "q" followed by
                            // "0 0 1 1 re" would otherwise read as "q0".
                            data += ' ';
                            data += part->Data;
                        }
                    }
                }
            }
            operators.Load(std::make_shared<IO::ConstStringBuffer>(data));
            auto& list = operators.GetOperators();
            auto victim = Victim(list);
            ASSERT_NE(victim, list.end());
            // The list holds plain pointers, so the operator is deleted while the iterator is
            // still valid, and erase then removes the entry. Unlike EraseOperator, this leaves no
            // place-holder behind.
            delete *victim;
            list.erase(victim);
            // The text goes into a new stream and the old one is left as it was, so another page
            // that names the old stream keeps its content.
            ADP::StreamPtr stream(new ADP::Stream());
            operators.Save(std::make_shared<IO::StringBuffer>(stream->Data));
            page.MarkModified();
            doc.AddNewObject(stream);
            // With the array reset, the new stream is the whole content of the page, whichever of
            // the two forms it had before.
            page->m_ContentsArray.Reset(nullptr);
            page->m_ContentsStream = stream;
        }
        doc.SaveTo(Over(byHand));
    } catch (const Error& e) {
        FAIL() << "the typed edit failed with " << e.Code() << " raised in " << e.entries[0].function << ":"
               << e.entries[0].line;
    }
    const std::string hand = Path("hand.pdf");
    WriteFile(hand, byHand);

    const std::vector<std::string> before = Render(original, password, "original");
    const std::vector<std::string> after = Render(result, password, "result");
    const std::vector<std::string> expected = Render(hand, password, "hand");
    // The loop below indexes all three lists by page. ASSERT ends the test on a difference, where
    // EXPECT would go on and read past the end of a shorter list.
    ASSERT_EQ(before.size(), pages.size());
    ASSERT_EQ(after.size(), pages.size());
    ASSERT_EQ(expected.size(), pages.size());
    bool visible = false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(before[i].empty());
        if (kept[i]) {
            // Compared inside EXPECT_TRUE, so that a failure prints the message and not the raw
            // bytes of two images.
            EXPECT_TRUE(after[i] == expected[i]) << "the kept erasure renders unlike the same erasure made by hand";
            // An erasure may show nothing, as when later painting covers the spot, so one changed
            // page in a file is enough. With none, the comparisons above would also hold if
            // neither way of editing had erased anything.
            visible = visible || after[i] != before[i];
        } else {
            EXPECT_TRUE(after[i] == before[i]) << "the page whose erasure was undone renders unlike the original";
        }
    }
    EXPECT_TRUE(visible) << "no kept erasure changed what a page shows";
}

// The pair 1, 2 gives "images_rc4_128". GoogleTest wants letters, digits and underscores here and
// no name twice, which the names in both tables have to respect.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info)
{
    return std::string(kSources[std::get<0>(info.param)].name) + "_" + kRewrites[std::get<1>(info.param)].name;
}

// Three sources by four rewrites make twelve tests. The ranges follow the sizes of the tables, so
// a new row in either one is run without a change here.
INSTANTIATE_TEST_SUITE_P(Corpus, DALCoreRealFiles,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kSources))),
                                            ::testing::Range(0, static_cast<int>(std::size(kRewrites)))),
                         CaseName);

} // namespace
