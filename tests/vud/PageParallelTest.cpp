// Pages converted on several threads give what one thread gives: the text
// writer in its encodings and in memory, the XML writer with its pictures, a
// page that fails in the middle, a cancel, the progress reports, and text
// whose size is carried over from the page before. The runner itself: pages
// handed on in page order from documents of the workers' own.

#include "TextXMLFixtures.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Font.h"
#include "converter/Layout/Draw.h"
#include "converter/PageParallel.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/StringConv.h"
#include "converter/output/PDF2Text.h"
#include "converter/output/PDF2XML.h"

#include "DOD/ADP/Release.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Document.h"
#include "DOD/IO/File.h"
#include "DOD/Util/Error.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace Corvanta;
using namespace TextXMLTest;
using TestSupport::Exists;
using TestSupport::ReadFile;

constexpr unsigned kWorkers = 4;

// `pages` pages of prose under a heading in three fonts, a table of numbers
// (ruled on even pages), a grey panel that repeats on every third page and
// one that differs on the pages after those, and a picture on every fourth
// page. On the pages in `tiny` the first text is 0.5 points high; the
// table, the last text of a page, is 10 points.
std::string ManyPages(int pages, const std::set<int>& tiny = {})
{
    static const char* const fonts[] = {"Times-Roman", "Helvetica", "Courier-Bold"};
    std::ostringstream ps;
    ps << "%!PS\n";
    for (int n = 1; n <= pages; ++n) {
        if (tiny.count(n))
            ps << "/Helvetica findfont 0.5 scalefont setfont 72 760 moveto (tiny words here) show\n";
        if (n % 3 == 0)
            ps << "0.9 setgray 40 40 532 200 rectfill 0 setgray\n";
        else if (n % 3 == 1)
            ps << 0.5 + (n % 7) / 20.0 << " setgray " << 40 + n << " 60 300 " << 100 + n << " rectfill 0 setgray\n";
        ps << "/" << fonts[n % 3] << " findfont " << 12 + n % 4 << " scalefont setfont\n";
        ps << "72 730 moveto (Heading of page " << n << ") show\n";
        ps << "/" << fonts[(n + 1) % 3] << " findfont 11 scalefont setfont\n";
        for (int i = 0; i < 6; ++i)
            ps << "72 " << 700 - 14 * i << " moveto (Line " << i + 1 << " of page " << n
               << " tells a short story about the number " << n * (i + 3) << " and its friends.) show\n";
        if (n % 4 == 0)
            ps << "gsave 300 560 translate 64 48 scale 16 12 8 [16 0 0 -12 0 12] "
                  "{ 576 string 0 1 575 { 1 index exch dup "
               << n + 2 << " mul 256 mod put } for } false 3 colorimage grestore\n";
        if (n % 2 == 0)
            for (int r = 0; r <= 3; ++r)
                ps << "0.5 setlinewidth newpath 66 " << 512 - 20 * r << " moveto 486 " << 512 - 20 * r
                   << " lineto stroke\n";
        ps << "/Helvetica findfont 10 scalefont setfont\n";
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                ps << 72 + 100 * c << " " << 498 - 20 * r << " moveto (" << n * 100 + r * 10 + c << ") show\n";
        ps << "showpage\n";
    }
    return ps.str();
}

// What a conversion ended with: nothing, or the error's code and kind.
std::string Outcome(const std::function<void()>& convert)
{
    try {
        convert();
        return "ok";
    } catch (const VUD::Error& e) {
        return std::string("VUD ") + VUD::GetErrorCodeName(e.Code());
    } catch (const DOD::Error& e) {
        return "DOD " + std::to_string(static_cast<int>(e.Code()));
    }
}

// The threads this process runs now.
int ThreadCount()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

// The thread count once it is `expected`, or after five minutes: a joined
// thread may still be counted for a moment after its join returned (longer
// on a loaded machine).
int ThreadCountOnceAt(int expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    int count = ThreadCount();
    while (count != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        count = ThreadCount();
    }
    return count;
}

// Every file below `dir` with its bytes, by name.
std::map<std::string, std::string> FilesBelow(const std::string& dir)
{
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(dir))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), dir).string()] = ReadFile(entry.path().string());
    return files;
}

// The output font table, one tracker a line.
std::string Fonts(const VUD::Document& doc)
{
    std::ostringstream out;
    for (const VUD::FontTrackers::Description& d : doc.OutputFonts.Describe(0))
        out << VUD::ToU8(d.faceName) << " " << d.size << " " << d.color << " " << d.isUnderlined << d.isStrikeOut
            << d.isItalic << d.isBold << " " << VUD::ToU8(d.secondName) << " " << VUD::ToU8(d.fontPath) << "\n";
    return out.str();
}

// Records the calls, on which thread; cancels once it has seen
// `cancelAfter` steps.
class Monitor : public VUD::ProgressMonitor {
public:
    int Show(int from, int to, Message) override
    {
        Note();
        shows.push_back({from, to});
        return 100;
    }
    void SetProgress(int step) override
    {
        Note();
        steps.push_back(step);
    }
    void SetMessage(Message) override { Note(); }
    void Hide() override
    {
        Note();
        ++hides;
    }
    bool InterruptionRequested() override
    {
        Note();
        return cancelAfter >= 0 && static_cast<int>(steps.size()) >= cancelAfter;
    }

    std::vector<std::pair<int, int>> shows;
    std::vector<int> steps;
    int hides = 0;
    int cancelAfter = -1;
    std::atomic<bool> otherThread{false};

private:
    const std::thread::id m_owner = std::this_thread::get_id();
    void Note()
    {
        if (std::this_thread::get_id() != m_owner)
            otherThread = true;
    }
};

class PageParallelTest : public WriterTest {
protected:
    PageParallelTest() : WriterTest({"gs"}) {}

    std::unique_ptr<VUD::PDF::Document> OpenAll(const std::string& path)
    {
        std::unique_ptr<VUD::PDF::Document> doc = Open(path);
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n)
            doc->SelectPage(n);
        return doc;
    }

    // A worker's document over the same file, opened as the page runner
    // opens one; null where `doc` gives no reopener or the reopening fails.
    static std::unique_ptr<VUD::Document> OpenWorker(VUD::PDF::Document& doc)
    {
        const VUD::Document::Reopener reopen = doc.GetReopener();
        return reopen ? reopen() : nullptr;
    }

    // The conditions under which a conversion of `doc` uses workers.
    static void ExpectWorkers(const VUD::Document& doc)
    {
        EXPECT_TRUE(doc.GetReopener());
        EXPECT_GE(VUD::PageParallel::WorkerCount(doc.GetNumberOfSelectedPages(), kWorkers), 2u)
            << "needs two hardware threads";
    }

    // The text conversion of `pdf` left to its own budget runs from two to
    // `most` workers (the threads the process runs while it converts) and
    // writes what the calling thread alone writes.
    void ExpectTextConversionWorkers(const std::string& pdf, int most)
    {
        class Threads : public Monitor {
        public:
            void SetProgress(int step) override
            {
                Monitor::SetProgress(step);
                most = std::max(most, ThreadCount());
            }
            int most = 0;
        };
        const int idle = ThreadCount();
        Threads watch;
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        std::wstring text = L"before ";
        VUD::PDF2Text(std::wstring(), text, doc.get(), &watch);
        EXPECT_GE(watch.most - idle, 2) << "the conversion ran fewer than two workers";
        EXPECT_LE(watch.most - idle, most) << "the conversion ran more than " << most << " workers";
        EXPECT_TRUE(VUD::ToU8(text) == Text(pdf, 1, "one", 0, true).bytes) << "the text differs from one thread's";
        EXPECT_EQ(ThreadCountOnceAt(idle), idle);
    }

    struct TextResult {
        std::string outcome;
        std::string bytes;
        std::string fonts; // the document's output font table afterwards
    };
    TextResult Text(const std::string& pdf, unsigned workers, const std::string& name, std::uint32_t encoding = 0,
                    bool memory = false)
    {
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        if (workers > 1)
            ExpectWorkers(*doc);
        if (encoding != 0)
            doc->ConvOptions.SetConv2TextFileEncoding(static_cast<VUD::Options::Conv2TextFileEncoding>(encoding));
        const std::string path = scratch / name;
        std::wstring text = L"before ";
        TextResult r;
        r.outcome = Outcome([&] {
            VUD::PDF2Text(memory ? std::wstring() : VUDTest::StartedEngine::Wide(path), text, doc.get(), nullptr,
                          workers);
        });
        r.bytes = memory ? VUD::ToU8(text) : Exists(path) ? ReadFile(path) : std::string("(no file)");
        r.fonts = Fonts(*doc);
        return r;
    }

    struct XMLResult {
        std::string outcome;
        std::string xml;
        std::map<std::string, std::string> files;
    };
    // Into its own folder, always as out.xml, so that both runs name the
    // same picture folder.
    XMLResult XML(const std::string& pdf, unsigned workers, const std::string& folder, bool memory = false)
    {
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        if (workers > 1)
            ExpectWorkers(*doc);
        const std::string dir = scratch / folder;
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/out.xml";
        std::basic_string<unsigned char> data;
        XMLResult r;
        r.outcome = Outcome([&] {
            VUD::PDF2XML(memory ? std::wstring() : VUDTest::StartedEngine::Wide(path), data, doc.get(), nullptr,
                         workers);
        });
        r.xml = memory ? std::string(data.begin(), data.end()) : Exists(path) ? ReadFile(path) : "(no file)";
        r.files = FilesBelow(dir + "/out_files");
        return r;
    }

    // The fixture with page `page`'s content stream declared Flate while it
    // is not: drawing that page fails. Empty without qpdf.
    std::string Damaged(const std::string& pdf, int page)
    {
        if (!TestTools::HaveProgram("qpdf") || !TestTools::HaveProgram("fix-qdf"))
            return std::string();
        const std::string qdf = scratch / "damaged-qdf.pdf", out = scratch / "damaged.pdf";
        if (TestTools::Run({"qpdf", "--qdf", "--object-streams=disable", pdf, qdf}).status != 0)
            return std::string();
        std::string bytes = ReadFile(qdf);
        const std::size_t at = bytes.find("%% Contents for page " + std::to_string(page) + "\n");
        const std::size_t length = at == std::string::npos ? at : bytes.find("/Length", at);
        if (length == std::string::npos)
            return std::string();
        bytes.insert(length, "/Filter /FlateDecode ");
        Write("damaged-raw.pdf", bytes);
        if (TestTools::Run({"sh", "-c", "fix-qdf '" + scratch / "damaged-raw.pdf" + "' > '" + out + "'"}).status != 0)
            return std::string();
        return out;
    }
};

TEST_F(PageParallelTest, TextInEveryEncodingAndInMemoryIsWhatOneThreadWrites)
{
    const std::string pdf = Make("many", ManyPages(48));
    for (const std::uint32_t encoding : {0u, 1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(encoding);
        const std::string stem = "enc" + std::to_string(encoding);
        const TextResult one = Text(pdf, 1, stem + "-1.txt", encoding);
        const TextResult many = Text(pdf, kWorkers, stem + "-n.txt", encoding);
        EXPECT_EQ(one.outcome, "ok");
        EXPECT_EQ(many.outcome, one.outcome);
        EXPECT_GT(one.bytes.size(), 48u * 200u);
        EXPECT_TRUE(one.bytes == many.bytes) << "the parallel text differs";
        // The caller's document keeps the fonts one thread leaves in it.
        EXPECT_GE(std::count(one.fonts.begin(), one.fonts.end(), '\n'), 3);
        EXPECT_EQ(one.fonts, many.fonts);
    }
    const TextResult one = Text(pdf, 1, "", 0, true);
    const TextResult many = Text(pdf, kWorkers, "", 0, true);
    EXPECT_EQ(many.outcome, "ok");
    EXPECT_EQ(one.bytes.rfind("before Heading of page 1", 0), 0u);
    EXPECT_EQ(one.bytes, many.bytes);
}

TEST_F(PageParallelTest, XMLAndItsPicturesAreWhatOneThreadWrites)
{
    const std::string pdf = Make("many", ManyPages(48));
    const XMLResult one = XML(pdf, 1, "one");
    const XMLResult many = XML(pdf, kWorkers, "many");
    EXPECT_EQ(one.outcome, "ok");
    EXPECT_EQ(many.outcome, "ok");
    // 48 backgrounds and the 12 pictures.
    EXPECT_EQ(one.files.size(), 60u);
    EXPECT_EQ(one.files.count("background48.jpg"), 1u);
    EXPECT_EQ(one.files.count("image012.jpg"), 1u);
    EXPECT_TRUE(one.xml == many.xml) << "the parallel XML differs";
    EXPECT_TRUE(one.files == many.files) << "the parallel pictures differ";

    const XMLResult oneMemory = XML(pdf, 1, "one-memory", true);
    const XMLResult manyMemory = XML(pdf, kWorkers, "many-memory", true);
    EXPECT_EQ(manyMemory.outcome, "ok");
    EXPECT_TRUE(manyMemory.files.empty());
    EXPECT_TRUE(oneMemory.xml == manyMemory.xml);
}

// A text size of 0 stands for the last size the output font table saw,
// which may be the page before's: a worker that cannot know it leaves the
// page, and those after it, to the calling thread.
TEST_F(PageParallelTest, ASizeCarriedOverFromThePageBeforeIsThatPagesSize)
{
    const std::string pdf = Make("many", ManyPages(48));
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    ExpectWorkers(*doc);
    std::vector<VUD::PageNumber> pages;
    for (VUD::PageNumber n = 1; n <= 48; ++n)
        pages.push_back(n);
    auto font = std::make_shared<VUD::Font>();
    font->faceName = L"Serif";
    // Page 2 carries page 1's size within the first chunk; page 25, the
    // first of a chunk, carries page 24's, and page 24's worker holds on
    // until another worker has begun page 25.
    static_assert(24 % VUD::PageParallel::kPagesPerChunk == 0, "page 25 starts a chunk");
    const auto convert = [font](VUD::Document& d, VUD::PageNumber page, void* out) {
        // Each page its own size: a worker's size from an earlier page of
        // its own never equals page 24's by chance.
        const double size = page == 2 || page == 25 ? 0.0 : 20.0 + page;
        const unsigned id = d.OutputFonts.GetFontID(font, size, 0xFF000000u, false);
        *static_cast<double*>(out) = d.OutputFonts.GetTrackerFromID(id)->size;
    };
    std::mutex lock;
    std::condition_variable started;
    std::thread::id page25;
    const auto onWorker = [&](VUD::Document& d, VUD::PageNumber page, void* out) {
        if (page == 25) {
            std::lock_guard<std::mutex> hold(lock);
            page25 = std::this_thread::get_id();
            started.notify_all();
        }
        if (page == 24) {
            std::unique_lock<std::mutex> hold(lock);
            EXPECT_TRUE(started.wait_for(hold, std::chrono::seconds(300), [&] {
                return page25 != std::thread::id() && page25 != std::this_thread::get_id();
            })) << "no other worker began page 25";
        }
        convert(d, page, out);
    };
    std::vector<VUD::PageNumber> here;
    std::vector<double> sizes;
    VUD::PageParallel::Hooks hooks;
    hooks.makeResult = [] { return std::make_shared<double>(0); };
    hooks.convertHere = [&](VUD::PageNumber page, VUD::ProgressMonitor*, void* out) {
        here.push_back(page);
        convert(*doc, page, out);
    };
    hooks.makeWorker = [&](VUD::Document& own) -> VUD::PageParallel::Convert {
        return [&onWorker, d = &own](VUD::PageNumber page, VUD::ProgressMonitor*, void* out) {
            onWorker(*d, page, out);
        };
    };
    hooks.emit = [&](std::size_t, VUD::PageNumber, void* out) { sizes.push_back(*static_cast<double*>(out)); };
    hooks.done = [](std::size_t, VUD::PageNumber) {};
    VUD::ProgressMonitorWrapper progress(nullptr, 0, 1, 0);
    VUD::PageParallel::Run(*doc, pages, kWorkers, nullptr, progress, hooks);
    ASSERT_EQ(sizes.size(), 48u);
    for (VUD::PageNumber n = 1; n <= 48; ++n) {
        const VUD::PageNumber from = n == 2 || n == 25 ? n - 1 : n;
        EXPECT_EQ(sizes[n - 1], 20.0 + from) << n;
    }
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(here.front(), 25u);
    EXPECT_EQ(here.size(), 24u);
    // The caller's table goes on from the last page's size.
    EXPECT_EQ(doc->OutputFonts.GetLastSize(), 20.0 + 48);
}

// The damaged page starts a chunk, or lies inside one: it is left empty,
// and the pages after it convert, on workers as on one thread.
TEST_F(PageParallelTest, APageThatCannotBeReadIsLeftEmptyAsOnOneThread)
{
    for (const int page : {25, 27}) {
        SCOPED_TRACE(page);
        const std::string pdf = Damaged(Make("many", ManyPages(48)), page);
        if (pdf.empty())
            GTEST_SKIP() << "qpdf missing";
        const std::string before = std::to_string(page - 1), after = std::to_string(page + 1);
        const TextResult one = Text(pdf, 1, "", 0, true);
        const TextResult many = Text(pdf, kWorkers, "", 0, true);
        EXPECT_EQ(one.outcome, "ok");
        EXPECT_EQ(many.outcome, one.outcome);
        EXPECT_NE(one.bytes.find("Heading of page " + before), std::string::npos);
        EXPECT_EQ(one.bytes.find("Heading of page " + std::to_string(page)), std::string::npos);
        EXPECT_NE(one.bytes.find("Heading of page " + after), std::string::npos);
        EXPECT_NE(one.bytes.find("Heading of page 48"), std::string::npos);
        EXPECT_EQ(one.bytes, many.bytes);

        const TextResult oneFile = Text(pdf, 1, "one" + std::to_string(page) + ".txt");
        const TextResult manyFile = Text(pdf, kWorkers, "many" + std::to_string(page) + ".txt");
        EXPECT_EQ(oneFile.outcome, "ok");
        EXPECT_EQ(manyFile.outcome, "ok");
        EXPECT_EQ(oneFile.bytes, manyFile.bytes);

        // The pictures of the pages before and after are written alike.
        const std::string folder = std::to_string(page);
        const XMLResult oneXML = XML(pdf, 1, "one" + folder);
        const XMLResult manyXML = XML(pdf, kWorkers, "many" + folder);
        EXPECT_EQ(oneXML.outcome, "ok");
        EXPECT_EQ(manyXML.outcome, "ok");
        EXPECT_EQ(oneXML.files.count("background" + before + ".jpg"), 1u);
        EXPECT_EQ(oneXML.files.count("background" + after + ".jpg"), 1u);
        EXPECT_TRUE(oneXML.files == manyXML.files);
        EXPECT_EQ(oneXML.xml, manyXML.xml);
    }
}

TEST_F(PageParallelTest, ProgressIsReportedInOrderFromTheCallingThread)
{
    const std::string pdf = Make("many", ManyPages(48));
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml);
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        ExpectWorkers(*doc);
        Monitor monitor;
        const std::string path = scratch / (xml ? "progress.xml" : "progress.txt");
        std::wstring text;
        std::basic_string<unsigned char> data;
        if (xml)
            VUD::PDF2XML(VUDTest::StartedEngine::Wide(path), data, doc.get(), &monitor, kWorkers);
        else
            VUD::PDF2Text(VUDTest::StartedEngine::Wide(path), text, doc.get(), &monitor, kWorkers);
        EXPECT_FALSE(monitor.otherThread);
        ASSERT_EQ(monitor.shows.size(), 1u);
        EXPECT_EQ(monitor.shows[0], std::make_pair(0, 48));
        EXPECT_EQ(monitor.hides, 1);
        // The start, then one step per page: 48 pages over 100 steps.
        ASSERT_EQ(monitor.steps.size(), 49u);
        for (std::size_t k = 0; k < monitor.steps.size(); ++k)
            EXPECT_EQ(monitor.steps[k], static_cast<int>(k * 100 / 48)) << k;
    }
}

TEST_F(PageParallelTest, ACancelEndsTheConversionAndEveryWorker)
{
    const std::string pdf = Make("many", ManyPages(48));
    const int threads = ThreadCount();
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml);
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        ExpectWorkers(*doc);
        Monitor monitor;
        monitor.cancelAfter = 3;
        const std::string path = scratch / (xml ? "cancel.xml" : "cancel.txt");
        std::wstring text;
        std::basic_string<unsigned char> data;
        if (xml)
            EXPECT_VUD_ERROR(VUD::PDF2XML(VUDTest::StartedEngine::Wide(path), data, doc.get(), &monitor, kWorkers),
                             VUD::ERR_ABORTED);
        else
            EXPECT_VUD_ERROR(VUD::PDF2Text(VUDTest::StartedEngine::Wide(path), text, doc.get(), &monitor, kWorkers),
                             VUD::ERR_ABORTED);
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(monitor.hides, 1);
        EXPECT_LT(monitor.steps.size(), 49u);
        EXPECT_EQ(ThreadCountOnceAt(threads), threads);
        // The document converts in full afterwards.
        const std::string again = scratch / (xml ? "again.xml" : "again.txt");
        if (xml)
            VUD::PDF2XML(VUDTest::StartedEngine::Wide(again), data, doc.get(), nullptr, kWorkers);
        else
            VUD::PDF2Text(VUDTest::StartedEngine::Wide(again), text, doc.get(), nullptr, kWorkers);
        EXPECT_NE(ReadFile(again).find("Heading of page 48"), std::string::npos);
    }
}

// The runner with its own hooks: which document and thread converted each
// page, and the order the calling thread sees. Workers that cannot convert
// (their conversion cannot be made) leave their share to the others; with no
// worker left, the calling thread converts every page.
TEST_F(PageParallelTest, TheRunnerHandsOnChunksInPageOrder)
{
    const std::string pdf = Make("many", ManyPages(48));
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    ExpectWorkers(*doc);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<VUD::PageNumber> pages;
    for (VUD::PageNumber n = 1; n <= 48; n += n == 10 ? 5 : 1) // pages 11 to 14 left out
        pages.push_back(n);
    const std::size_t chunk = VUD::PageParallel::kPagesPerChunk;
    struct Case {
        const char* name;
        std::set<int> failing; // workers, by the order they were made
    };
    for (const Case& c : {Case{"every worker", {}}, Case{"one worker fails", {1}},
                          Case{"every worker fails", {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.name);
        // Workers are told apart by the order they were made in: a worker
        // that has finished may leave its document's address (and its
        // thread's id) to one that starts later.
        std::atomic<int> workersMade{0};
        std::mutex lock;
        std::map<VUD::PageNumber, int> worker, conversions;
        std::map<int, std::vector<VUD::PageNumber>> byWorker;
        std::vector<VUD::PageNumber> emitted, done, here;
        VUD::PageParallel::Hooks hooks;
        hooks.makeResult = [] { return std::make_shared<VUD::PageNumber>(0); };
        hooks.convertHere = [&](VUD::PageNumber page, VUD::ProgressMonitor*, void* out) {
            *static_cast<VUD::PageNumber*>(out) = page;
            here.push_back(page);
            std::lock_guard<std::mutex> hold(lock);
            ++conversions[page];
        };
        hooks.makeWorker = [&](VUD::Document& own) -> VUD::PageParallel::Convert {
            const int id = workersMade++;
            if (c.failing.count(id))
                throw VUD::Error(VUD::ERR_NOT_INITIALIZED, CORVANTA_HERE);
            return [&, d = &own, id](VUD::PageNumber page, VUD::ProgressMonitor* m, void* out) {
                EXPECT_EQ(m, nullptr);
                EXPECT_NE(d, doc.get());
                EXPECT_NE(std::this_thread::get_id(), mainThread);
                EXPECT_TRUE(d->IsAnythingSelectedOnPage(page));
                *static_cast<VUD::PageNumber*>(out) = page;
                std::lock_guard<std::mutex> hold(lock);
                worker[page] = id;
                ++conversions[page];
                byWorker[id].push_back(page);
            };
        };
        hooks.emit = [&](std::size_t k, VUD::PageNumber page, void* out) {
            EXPECT_EQ(*static_cast<VUD::PageNumber*>(out), page);
            EXPECT_EQ(pages[k - 1], page);
            emitted.push_back(page);
        };
        hooks.done = [&](std::size_t, VUD::PageNumber page) { done.push_back(page); };
        VUD::ProgressMonitorWrapper progress(nullptr, 0, 1, 0);
        VUD::PageParallel::Run(*doc, pages, kWorkers, nullptr, progress, hooks);
        EXPECT_EQ(emitted, pages);
        EXPECT_EQ(done, pages);
        EXPECT_EQ(workersMade.load(), static_cast<int>(kWorkers));
        // Every page once, none twice.
        ASSERT_EQ(conversions.size(), pages.size());
        for (const auto& entry : conversions)
            EXPECT_EQ(entry.second, 1) << entry.first;
        if (c.failing.size() == kWorkers) {
            EXPECT_EQ(here, pages);
            continue;
        }
        EXPECT_TRUE(here.empty());
        // Each worker meets its pages in increasing order, chunk by chunk.
        for (const auto& entry : byWorker) {
            EXPECT_EQ(c.failing.count(entry.first), 0u);
            EXPECT_TRUE(std::is_sorted(entry.second.begin(), entry.second.end())) << entry.first;
        }
        for (std::size_t k = 0; k < pages.size(); ++k)
            EXPECT_EQ(worker[pages[k]], worker[pages[k / chunk * chunk]]) << pages[k];
    }
}

// Workers go on while the calling thread is busy with a page, but no further
// than the bound beyond the page it hands on. Each round holds the first
// page back until the workers are as far ahead as they may go.
TEST_F(PageParallelTest, WorkersGoOnlySoFarAheadOfTheCallingThread)
{
    const std::string pdf = Make("many", ManyPages(48));
    constexpr unsigned workers = 2;
    std::vector<VUD::PageNumber> pages;
    for (VUD::PageNumber n = 1; n <= 48; ++n)
        pages.push_back(n);
    // The workers may take chunks that start before the page handed on
    // next plus the bound.
    const std::size_t reach = VUD::PageParallel::PagesAhead(workers) + VUD::PageParallel::kPagesPerChunk;
    ASSERT_LT(reach, pages.size());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        ExpectWorkers(*doc);
        std::mutex lock;
        std::condition_variable converted;
        std::size_t count = 0, emitted = 0;
        VUD::PageParallel::Hooks hooks;
        hooks.makeResult = [] { return std::make_shared<int>(0); };
        hooks.convertHere = [](VUD::PageNumber, VUD::ProgressMonitor*, void*) { ADD_FAILURE() << "converted here"; };
        hooks.makeWorker = [&](VUD::Document&) -> VUD::PageParallel::Convert {
            return [&](VUD::PageNumber page, VUD::ProgressMonitor*, void*) {
                std::lock_guard<std::mutex> hold(lock);
                EXPECT_LT(page - 1, emitted + reach) << "beyond the bound";
                ++count;
                converted.notify_all();
            };
        };
        hooks.emit = [&](std::size_t k, VUD::PageNumber, void*) {
            std::unique_lock<std::mutex> hold(lock);
            if (k == 1) {
                EXPECT_TRUE(converted.wait_for(hold, std::chrono::seconds(300), [&] { return count >= reach; }));
            }
            ++emitted;
        };
        hooks.done = [](std::size_t, VUD::PageNumber) {};
        VUD::ProgressMonitorWrapper progress(nullptr, 0, 1, 0);
        VUD::PageParallel::Run(*doc, pages, workers, nullptr, progress, hooks);
        EXPECT_EQ(emitted, pages.size());
        EXPECT_EQ(count, pages.size());
    }
}

// The application builds its conversion document over the library's
// document (opened read-write, undo kept, form values held apart): while it
// is unchanged its conversions run on workers, which open its file again,
// with its password where it has one, and write what one thread writes.
TEST_F(PageParallelTest, TheApplicationsDocumentConvertsOnWorkersAsOnOneThread)
{
    const std::string plain = Make("many", ManyPages(48));
    struct Case {
        const char* name;
        std::string pdf;
        std::string password;
    };
    std::vector<Case> cases{{"plain", plain, ""}};
    if (TestTools::HaveProgram("qpdf")) {
        const std::string bare = scratch / "bare.pdf", locked = scratch / "locked.pdf";
        ASSERT_EQ(TestTools::Run({"qpdf", "--empty", "--pages", plain, "--", bare}).status, 0);
        ASSERT_EQ(TestTools::Run({"qpdf", "--encrypt", "user pw", "owner pw", "128", "--use-aes=y", "--", plain,
                                  locked})
                      .status,
                  0);
        cases.push_back({"no information dictionary", bare, ""});
        cases.push_back({"encrypted", locked, "user pw"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto open = [&c] {
            DOD::DAL::DocumentOptions options;
            options.MaxUndoSteps = 10;
            options.DirectFieldValues = false;
            const auto file = std::make_shared<DOD::IO::File>(c.pdf, false, false);
            DOD::COS::SecurityHandler::Ptr handler;
            if (!c.password.empty())
                handler = std::make_shared<DOD::COS::StandardSecurityHandler>(c.password);
            auto library = std::make_shared<DOD::DAL::Document>(file, handler, options);
            auto doc = std::make_unique<VUD::PDF::Document>(VUD::Options(), library, false, nullptr, c.password);
            doc->SelectAllPages();
            return std::make_pair(library, std::move(doc));
        };
        auto opened = open();
        const std::shared_ptr<DOD::DAL::Document> library = opened.first;
        const std::unique_ptr<VUD::PDF::Document> doc = std::move(opened.second);
        ExpectWorkers(*doc);
        // The runner's own hooks: every worker made its conversion over a
        // document of its own and converted every page.
        std::atomic<int> made{0};
        std::atomic<std::size_t> onWorkers{0};
        std::vector<VUD::PageNumber> pages, here, emitted;
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n)
            pages.push_back(n);
        VUD::PageParallel::Hooks hooks;
        hooks.makeResult = [] { return std::make_shared<int>(0); };
        hooks.convertHere = [&](VUD::PageNumber page, VUD::ProgressMonitor*, void*) { here.push_back(page); };
        hooks.makeWorker = [&](VUD::Document& own) -> VUD::PageParallel::Convert {
            EXPECT_NE(&own, doc.get());
            EXPECT_EQ(own.GetPagesNum(), 48u);
            ++made;
            return [&](VUD::PageNumber, VUD::ProgressMonitor*, void*) { ++onWorkers; };
        };
        hooks.emit = [&](std::size_t, VUD::PageNumber page, void*) { emitted.push_back(page); };
        hooks.done = [](std::size_t, VUD::PageNumber) {};
        VUD::ProgressMonitorWrapper progress(nullptr, 0, 1, 0);
        VUD::PageParallel::Run(*doc, pages, kWorkers, nullptr, progress, hooks);
        EXPECT_EQ(made.load(), static_cast<int>(kWorkers));
        EXPECT_EQ(onWorkers.load(), pages.size());
        EXPECT_TRUE(here.empty());
        EXPECT_EQ(emitted, pages);

        // The writers on workers and on one thread, each on a document of
        // its own.
        std::wstring one = L"", many = L"";
        VUD::PDF2Text(std::wstring(), one, open().second.get(), nullptr, 1);
        VUD::PDF2Text(std::wstring(), many, doc.get(), nullptr, kWorkers);
        EXPECT_NE(VUD::ToU8(one).find("Heading of page 48"), std::string::npos);
        EXPECT_TRUE(one == many) << "the parallel text differs";
        std::basic_string<unsigned char> xmlOne, xmlMany;
        VUD::PDF2XML(std::wstring(), xmlOne, open().second.get(), nullptr, 1);
        VUD::PDF2XML(std::wstring(), xmlMany, doc.get(), nullptr, kWorkers);
        EXPECT_GT(xmlOne.size(), 48u * 200u);
        EXPECT_TRUE(xmlOne == xmlMany) << "the parallel XML differs";
        // An edit of the library's document is one the file does not hold.
        library->GetPage(1)->SetRotation(180);
        EXPECT_FALSE(doc->GetReopener());
    }
}

// Forty pages under a tree of three levels whose nodes hand down what the
// pages do not hold themselves: the root a media box, a turn and the font,
// the first of its two nodes a crop box and another turn; page 25 has a box
// and a turn of its own. Every page says its number.
// `lastKids` is listed after the second node's pages.
std::string NestedTree(const std::string& lastKids = std::string())
{
    PDFSourceTest::PdfWriter w;
    std::string first, second;
    for (int n = 1; n <= 40; ++n)
        (n <= 20 ? first : second) += std::to_string(10 + 2 * n) + " 0 R ";
    second += lastKids;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 40 /MediaBox [0 0 612 792] /Rotate 90"
                " /Resources << /Font << /F1 3 0 R >> >> >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Pages /Parent 2 0 R /Kids [" + first + "] /Count 20 /CropBox [20 30 500 700] /Rotate 0 >>");
    w.Object(5, "<< /Type /Pages /Parent 2 0 R /Kids [" + second + "] /Count 20 >>");
    for (int n = 1; n <= 40; ++n) {
        const int page = 10 + 2 * n;
        const std::string own = n == 25 ? " /MediaBox [0 0 400 300] /Rotate 180" : "";
        w.Object(page, "<< /Type /Page /Parent " + std::string(n <= 20 ? "4" : "5") + " 0 R /Contents " +
                           std::to_string(page + 1) + " 0 R" + own + " >>");
        std::string content;
        for (int line = 0; line < 3; ++line)
            content += PDFSourceTest::TextAt(72, 250 - 20 * line,
                                             "Page " + std::to_string(n) + " line " + std::to_string(line + 1));
        w.Stream(page + 1, "", content);
    }
    return w.Finish();
}

// A worker's document does not walk the page tree: it reads a page, and the
// nodes above it, when the page is asked for, and lets it go when the worker
// is done with it. Each page it builds is the page the whole walk gives
// (boxes and turns handed down the tree), and the text its workers convert
// is the text of one thread.
TEST_F(PageParallelTest, AWorkersDocumentHoldsOnlyThePagesItConverts)
{
    const std::string pdf = Write("nested.pdf", NestedTree());
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    ASSERT_EQ(doc->GetPagesNum(), 40u);
    const std::unique_ptr<VUD::Document> worker = OpenWorker(*doc);
    ASSERT_TRUE(worker);
    ASSERT_EQ(worker->GetPagesNum(), 40u);
    auto* pdfWorker = dynamic_cast<VUD::PDF::Document*>(worker.get());
    ASSERT_NE(pdfWorker, nullptr);
    const DOD::ADP::Document& typed = pdfWorker->GetCore()->TypedDocument;
    // The catalog and the root, not the pages.
    EXPECT_LT(DOD::ADP::CountLoaded(typed), 10u);
    // Of the file's 85 objects the conversion's documents list those they
    // have met, not all that the cross-reference table names, as a library
    // document that may be saved does: the document the worker was opened
    // from the catalog and the 43 nodes and pages its walk of the tree met
    // (no page was drawn, so no content stream), the worker not even those.
    const DOD::DAL::Document library(std::make_shared<DOD::IO::File>(pdf, false, false), nullptr,
                                     DOD::DAL::DocumentOptions());
    EXPECT_GE(library.GetCore()->TypedDocument.GetObjects().size(), 85u);
    const std::size_t listed = doc->GetCore()->TypedDocument.GetObjects().size();
    EXPECT_GE(listed, 44u);
    EXPECT_LT(listed, 50u);
    EXPECT_LT(typed.GetObjects().size(), 10u);
    for (const VUD::Page::Ptr& page : worker->Pages)
        EXPECT_FALSE(page) << "a page built before it was asked for";

    for (VUD::PageNumber n = 1; n <= 40; ++n) {
        const VUD::Page::Ptr mine = doc->GetPage(n), built = worker->GetPage(n);
        ASSERT_TRUE(built) << n;
        EXPECT_EQ(built.get(), worker->GetPage(n).get()) << n;
        EXPECT_EQ(built->Number, n);
        EXPECT_EQ(built->GetPageWidth(false), mine->GetPageWidth(false)) << n;
        EXPECT_EQ(built->GetPageLength(false), mine->GetPageLength(false)) << n;
        EXPECT_EQ(built->OffsetX, mine->OffsetX) << n;
        EXPECT_EQ(built->OffsetY, mine->OffsetY) << n;
        EXPECT_EQ(built->GetPageRotation(), mine->GetPageRotation()) << n;
        EXPECT_EQ(built->GetOriginalRotation(), mine->GetOriginalRotation()) << n;
        worker->SelectPage(n);
        worker->DropPage(n);
        EXPECT_FALSE(worker->Pages[n - 1]) << n;
        EXPECT_FALSE(worker->IsAnythingSelectedOnPage(n)) << n;
    }
    // What the pages took is let go with them.
    EXPECT_LT(DOD::ADP::CountLoaded(typed), 20u);
    EXPECT_GT(typed.GetObjects().size(), 40u);
    // The document's own pages stay.
    doc->DropPage(3);
    EXPECT_TRUE(doc->Pages[2]);

    const TextResult one = Text(pdf, 1, "nested-one.txt"), many = Text(pdf, kWorkers, "nested-many.txt");
    EXPECT_EQ(one.outcome, "ok");
    EXPECT_EQ(many.outcome, "ok");
    EXPECT_NE(one.bytes.find("Page 25 line 3"), std::string::npos);
    EXPECT_EQ(one.bytes, many.bytes);
    EXPECT_EQ(one.fonts, many.fonts);
}

// `pages` pages straight below the root, which hands down a media box, a
// turn and the font; with `split`, below two nodes of half the pages each
// instead, the second with a crop box and a turn of its own. Every page
// says its number.
std::string WideTree(int pages, bool split)
{
    PDFSourceTest::PdfWriter w;
    const int firstPage = 10;
    std::string all, first, second;
    for (int n = 1; n <= pages; ++n) {
        const std::string ref = std::to_string(firstPage + 2 * n) + " 0 R ";
        all += ref;
        (n <= pages / 2 ? first : second) += ref;
    }
    const std::string count = std::to_string(pages);
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [" + (split ? std::string("4 0 R 5 0 R") : all) + "] /Count " + count +
                    " /MediaBox [0 0 612 792] /Rotate 90 /Resources << /Font << /F1 3 0 R >> >> >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Pages /Parent 2 0 R /Kids [" + first + "] /Count " + std::to_string(pages / 2) + " >>");
    w.Object(5, "<< /Type /Pages /Parent 2 0 R /Kids [" + second + "] /Count " + std::to_string(pages - pages / 2) +
                    " /CropBox [20 30 500 700] /Rotate 180 >>");
    for (int n = 1; n <= pages; ++n) {
        const int page = firstPage + 2 * n;
        const std::string parent = !split ? "2" : n <= pages / 2 ? "4" : "5";
        w.Object(page, "<< /Type /Page /Parent " + parent + " 0 R /Contents " + std::to_string(page + 1) + " 0 R >>");
        w.Stream(page + 1, "", PDFSourceTest::TextAt(72, 250, "Page " + std::to_string(n) + " of the wide tree"));
    }
    return w.Finish();
}

// A worker reads the nodes above the pages it converts for what they hand
// down, not for their kids: after it has built pages of a tree of 600 pages
// below one node, or below two, it has listed and loaded a handful of
// objects, not the kids of the nodes, and each page it built measures as
// the whole walk's. The text of many workers is the text of one thread.
TEST_F(PageParallelTest, AWorkerDoesNotListTheKidsOfTheNodesAboveItsPages)
{
    constexpr int kPages = 600;
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "two nodes" : "one node");
        const std::string name = split ? "wide-split" : "wide-flat";
        const std::string pdf = Write(name + ".pdf", WideTree(kPages, split));
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        ASSERT_EQ(doc->GetPagesNum(), static_cast<std::uint32_t>(kPages));
        const std::unique_ptr<VUD::Document> worker = OpenWorker(*doc);
        ASSERT_TRUE(worker);
        auto* pdfWorker = dynamic_cast<VUD::PDF::Document*>(worker.get());
        ASSERT_NE(pdfWorker, nullptr);
        const DOD::ADP::Document& typed = pdfWorker->GetCore()->TypedDocument;
        for (const VUD::PageNumber n : {1u, 2u, 300u, 301u, 600u}) {
            const VUD::Page::Ptr mine = doc->GetPage(n), built = worker->GetPage(n);
            ASSERT_TRUE(built) << n;
            EXPECT_EQ(built->GetPageWidth(false), mine->GetPageWidth(false)) << n;
            EXPECT_EQ(built->GetPageLength(false), mine->GetPageLength(false)) << n;
            EXPECT_EQ(built->OffsetX, mine->OffsetX) << n;
            EXPECT_EQ(built->OffsetY, mine->OffsetY) << n;
            EXPECT_EQ(built->GetPageRotation(), mine->GetPageRotation()) << n;
            for (VUD::Document* d : {static_cast<VUD::Document*>(doc.get()), worker.get()}) {
                d->SelectPage(n);
                d->Drawer->DrawSelectedPage(n, true, true, nullptr, VUD::Options::FormConversionNothing);
            }
            std::size_t lines = 0;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(built->GlyphBaselines[k], mine->GlyphBaselines[k]) << n;
                lines += built->GlyphBaselines[k].size();
            }
            EXPECT_EQ(lines, 1u) << n;
        }
        // The catalog, the font, the five pages and their contents, and the
        // nodes' resources: not the 600 kids.
        EXPECT_LT(typed.GetObjects().size(), 30u);
        EXPECT_LT(DOD::ADP::CountLoaded(typed), 30u);
        // The document the worker was opened from walked the tree: it met
        // every page.
        EXPECT_GT(doc->GetCore()->TypedDocument.GetObjects().size(), static_cast<std::size_t>(kPages));

        const TextResult one = Text(pdf, 1, name + "-one.txt"), many = Text(pdf, kWorkers, name + "-many.txt");
        EXPECT_EQ(one.outcome, "ok");
        EXPECT_EQ(many.outcome, "ok");
        EXPECT_NE(one.bytes.find("Page 599 of the wide tree"), std::string::npos);
        EXPECT_EQ(one.bytes, many.bytes);
    }
}

// A worker that has drawn and let go of every page of 600 lists about as
// many objects as the few pages it holds need, not every page, content and
// font it met; a page it meets again draws as before. The document it was
// opened from, which holds its whole tree, keeps every page it met.
TEST_F(PageParallelTest, AWorkersListFollowsThePagesItHolds)
{
    constexpr VUD::PageNumber kPages = 600;
    const std::string pdf = Write("wide-held.pdf", WideTree(kPages, true));
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    const std::unique_ptr<VUD::Document> worker = OpenWorker(*doc);
    ASSERT_TRUE(worker);
    auto* pdfWorker = dynamic_cast<VUD::PDF::Document*>(worker.get());
    ASSERT_NE(pdfWorker, nullptr);
    const DOD::ADP::Document& typed = pdfWorker->GetCore()->TypedDocument;
    const auto lines = [](VUD::Document& d, VUD::PageNumber n) {
        d.SelectPage(n);
        d.Drawer->DrawSelectedPage(n, true, true, nullptr, VUD::Options::FormConversionNothing);
        std::vector<std::set<std::int32_t>> drawn(d.GetPage(n)->GlyphBaselines, d.GetPage(n)->GlyphBaselines + 4);
        return drawn;
    };
    std::size_t most = 0;
    for (VUD::PageNumber n = 1; n <= kPages; ++n) {
        lines(*worker, n);
        worker->DropPage(n);
        most = std::max(most, typed.GetObjects().size());
    }
    EXPECT_LT(most, 200u);
    EXPECT_LT(DOD::ADP::CountLoaded(typed), 40u);
    for (const VUD::PageNumber n : {1u, 300u, 301u, 600u}) {
        const auto again = lines(*worker, n);
        EXPECT_EQ(again, lines(*doc, n)) << n;
        EXPECT_EQ(again[0].size() + again[1].size() + again[2].size() + again[3].size(), 1u) << n;
        worker->DropPage(n);
    }
    EXPECT_GT(doc->GetCore()->TypedDocument.GetObjects().size(), static_cast<std::size_t>(kPages));
}

// The same bytes with every offset of the cross-reference table moved by
// 7: opening the file rebuilds the table by scanning it.
std::string ShiftedTable(std::string bytes)
{
    const std::size_t xref = bytes.rfind("xref\n0 ");
    for (std::size_t at = bytes.find(" 00000 n", xref); at != std::string::npos; at = bytes.find(" 00000 n", at + 1)) {
        const long long offset = std::stoll(bytes.substr(at - 10, 10)) + 7;
        char digits[24];
        std::snprintf(digits, sizeof digits, "%010lld", offset);
        bytes.replace(at - 10, 10, digits);
    }
    return bytes;
}

// A worker reads the file with the cross-reference table its document
// loaded, the one a repair rebuilt included: it neither reads nor holds a
// table of its own, and converts the pages as one thread does.
TEST_F(PageParallelTest, WorkersReadWithTheTableTheirDocumentLoaded)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"sound", NestedTree()}, {"table rebuilt", ShiftedTable(NestedTree())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf =
            Write(std::string("table-") + (c.name[0] == 's' ? "sound" : "rebuilt") + ".pdf", c.bytes);
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        ASSERT_EQ(doc->GetPagesNum(), 40u);
        const DOD::ADP::Document& own = doc->GetCore()->TypedDocument;
        EXPECT_EQ(own.GetDamageCount() != 0, c.name[0] == 't');
        const VUD::Document::Reopener reopen = doc->GetReopener();
        ASSERT_TRUE(reopen);
        std::vector<std::unique_ptr<VUD::Document>> workers;
        for (int k = 0; k < 2; ++k) {
            workers.push_back(reopen());
            ASSERT_TRUE(workers.back());
            auto* pdfWorker = dynamic_cast<VUD::PDF::Document*>(workers.back().get());
            ASSERT_NE(pdfWorker, nullptr);
            const DOD::ADP::Document& typed = pdfWorker->GetCore()->TypedDocument;
            EXPECT_TRUE(typed.SharesTableWith(own)) << "the worker loaded a table of its own";
            EXPECT_EQ(typed.GetDamageCount(), own.GetDamageCount());
            for (const VUD::PageNumber n : {1u, 25u, 40u}) {
                const VUD::Page::Ptr mine = doc->GetPage(n), built = workers.back()->GetPage(n);
                ASSERT_TRUE(built) << n;
                EXPECT_EQ(built->GetPageWidth(false), mine->GetPageWidth(false)) << n;
                EXPECT_EQ(built->GetPageRotation(), mine->GetPageRotation()) << n;
            }
            EXPECT_TRUE(typed.SharesTableWith(own)) << "reading pages gave the worker a table of its own";
        }
        const std::string name = c.name[0] == 's' ? "sound" : "rebuilt";
        const TextResult one = Text(pdf, 1, "table-one-" + name + ".txt"),
                         many = Text(pdf, kWorkers, "table-many-" + name + ".txt");
        EXPECT_EQ(one.outcome, "ok");
        EXPECT_EQ(many.outcome, "ok");
        EXPECT_NE(one.bytes.find("Page 33 line 2"), std::string::npos);
        EXPECT_EQ(one.bytes, many.bytes);
    }
}

// The conversion's documents, the one it opens and its workers', are only
// read, never saved: the content streams their pages draw leave no stored
// form behind (what a save writes an unchanged stream back with), where a
// library document that may be saved keeps one for each; what they hold
// follows the pages they have in hand.
TEST_F(PageParallelTest, AWorkerKeepsNothingOfTheStreamsItHasDrawn)
{
    const std::string pdf = Write("streams.pdf", NestedTree());
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    const std::unique_ptr<VUD::Document> worker = OpenWorker(*doc);
    ASSERT_TRUE(worker);
    auto* pdfWorker = dynamic_cast<VUD::PDF::Document*>(worker.get());
    ASSERT_NE(pdfWorker, nullptr);
    for (VUD::PageNumber n = 1; n <= 40; ++n) {
        for (VUD::Document* d : {static_cast<VUD::Document*>(doc.get()), worker.get()}) {
            d->SelectPage(n);
            d->Drawer->DrawSelectedPage(n, true, true, nullptr, VUD::Options::FormConversionNothing);
        }
        // Both drew the page's lines alike.
        std::size_t lines = 0;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(worker->GetPage(n)->GlyphBaselines[k], doc->GetPage(n)->GlyphBaselines[k]) << n;
            lines += worker->GetPage(n)->GlyphBaselines[k].size();
        }
        EXPECT_EQ(lines, 3u) << n;
        worker->DropPage(n);
    }
    EXPECT_EQ(doc->GetCore()->TypedDocument.GetStoredFormCount(), 0u);
    EXPECT_EQ(pdfWorker->GetCore()->TypedDocument.GetStoredFormCount(), 0u);
    // The same drawing over a library document keeps the stored form of
    // every content stream it read.
    const auto library = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(pdf, false, false),
                                                              nullptr, DOD::DAL::DocumentOptions());
    VUD::PDF::Document over(VUD::Options(), library, false, nullptr, std::string());
    for (VUD::PageNumber n = 1; n <= 40; ++n) {
        over.SelectPage(n);
        over.Drawer->DrawSelectedPage(n, true, true, nullptr, VUD::Options::FormConversionNothing);
        EXPECT_EQ(over.GetPage(n)->GlyphBaselines[0], doc->GetPage(n)->GlyphBaselines[0]) << n;
    }
    EXPECT_GE(library->GetCore()->TypedDocument.GetStoredFormCount(), 40u);
}

// A worker's page is measured, and drawn as a picture, by the nodes above
// it that the worker read to build it: the library's index of the whole
// page tree, which lists every page and node of the file, is never made.
// Pages 1, 25 (a box and a turn of its own) and 40, each under another
// node, measure as the whole walk measures them.
TEST_F(PageParallelTest, AWorkersPageIsMeasuredWithoutTheWholeTree)
{
    const std::string pdf = Write("nested-measures.pdf", NestedTree());
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    const std::unique_ptr<VUD::Document> worker = OpenWorker(*doc);
    ASSERT_TRUE(worker);
    auto* pdfWorker = dynamic_cast<VUD::PDF::Document*>(worker.get());
    ASSERT_NE(pdfWorker, nullptr);
    const DOD::ADP::Document& typed = pdfWorker->GetCore()->TypedDocument;
    for (const VUD::PageNumber n : {1u, 25u, 40u}) {
        const VUD::Page::Ptr mine = doc->GetPage(n), built = worker->GetPage(n);
        ASSERT_TRUE(built) << n;
        EXPECT_EQ(built->GetPageWidth(false), mine->GetPageWidth(false)) << n;
        EXPECT_EQ(built->GetPageLength(false), mine->GetPageLength(false)) << n;
        EXPECT_EQ(built->OffsetX, mine->OffsetX) << n;
        EXPECT_EQ(built->OffsetY, mine->OffsetY) << n;
        EXPECT_EQ(built->GetPageRotation(), mine->GetPageRotation()) << n;
        unsigned width = 0, height = 0, stride = 0, myWidth = 0, myHeight = 0, myStride = 0;
        const double w = built->GetPageWidth(false), l = built->GetPageLength(false);
        const VUD::Page::PixelBuffer picture = built->Render(0, 0, w, l, 0, 36, false, width, height, stride);
        const VUD::Page::PixelBuffer expected = mine->Render(0, 0, w, l, 0, 36, false, myWidth, myHeight, myStride);
        ASSERT_GT(width * height, 0u) << n;
        EXPECT_EQ(width, myWidth) << n;
        EXPECT_EQ(height, myHeight) << n;
        EXPECT_TRUE(picture && expected &&
                    std::equal(picture.get(), picture.get() + std::size_t(stride) * height, expected.get()))
            << "page " << n << " draws otherwise";
        // Page 1 lists the catalog, the root, its node and the node's 20
        // kids, the font and its content; the walk of the tree lists all 43
        // pages and nodes besides.
        if (n == 1) {
            EXPECT_LT(typed.GetObjects().size(), 43u) << "the whole tree was read for page 1";
        }
        worker->DropPage(n);
    }
}

// The pages the caller's document holds built, however it builds them.
std::size_t BuiltPages(const VUD::Document& doc)
{
    return static_cast<std::size_t>(
        std::count_if(doc.Pages.begin(), doc.Pages.end(), [](const VUD::Page::Ptr& page) { return page != nullptr; }));
}

// The most pages of `doc` built at once at any step of the progress the
// conversion reports (always on the calling thread, which owns `doc`).
class BuiltPagesWatch : public Monitor {
public:
    explicit BuiltPagesWatch(const VUD::Document& doc) : m_doc(doc) {}
    void SetProgress(int step) override
    {
        Monitor::SetProgress(step);
        most = std::max(most, BuiltPages(m_doc));
    }
    std::size_t most = 0;

private:
    const VUD::Document& m_doc;
};

// The document a conversion opens from its file builds a page when the
// page is asked for, from the library's walk of the tree, and lets it go
// once it is done with: selecting every page measures each without keeping
// it, and a conversion, on one thread or with workers, holds the pages in
// flight only. Each page is the page a document over the library's whole
// walk builds (boxes and turns handed down the tree, page 25's own), with
// the same selection, and the text is that document's text.
TEST_F(PageParallelTest, TheCallersDocumentHoldsOnlyThePagesInFlight)
{
    const std::string pdf = Write("nested-caller.pdf", NestedTree());
    auto library = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(pdf, false, true),
                                                        DOD::COS::SecurityHandler::Ptr(), DOD::DAL::DocumentOptions());
    VUD::PDF::Document whole(VUD::Options(), library, false, nullptr);
    whole.SelectAllPages();
    ASSERT_EQ(BuiltPages(whole), 40u);
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    ASSERT_EQ(doc->GetPagesNum(), 40u);
    EXPECT_EQ(BuiltPages(*doc), 0u) << "pages kept once they were measured for their selection";
    for (VUD::PageNumber n = 1; n <= 40; ++n) {
        const VUD::Document::PageSelections mine = doc->GetSelection(n), expected = whole.GetSelection(n);
        ASSERT_EQ(mine.size(), 1u) << n;
        ASSERT_EQ(expected.size(), 1u) << n;
        EXPECT_EQ(mine[0].Right, expected[0].Right) << n;
        EXPECT_EQ(mine[0].Bottom, expected[0].Bottom) << n;
        VUD::Page::Ptr page = doc->GetPage(n);
        const VUD::Page::Ptr walked = whole.GetPage(n);
        EXPECT_EQ(page->GetPageWidth(false), walked->GetPageWidth(false)) << n;
        EXPECT_EQ(page->GetPageLength(false), walked->GetPageLength(false)) << n;
        EXPECT_EQ(page->OffsetX, walked->OffsetX) << n;
        EXPECT_EQ(page->OffsetY, walked->OffsetY) << n;
        EXPECT_EQ(page->GetPageRotation(), walked->GetPageRotation()) << n;
        EXPECT_EQ(page->GetOriginalRotation(), walked->GetOriginalRotation()) << n;
        page.reset();
        doc->PageDone(n);
        EXPECT_FALSE(doc->Pages[n - 1]) << n;
    }

    const std::string expected = scratch / "nested-whole.txt";
    std::wstring unused;
    VUD::PDF2Text(VUDTest::StartedEngine::Wide(expected), unused, &whole, nullptr, 1);
    for (const unsigned workers : {1u, kWorkers}) {
        SCOPED_TRACE(workers);
        std::unique_ptr<VUD::PDF::Document> converted = OpenAll(pdf);
        if (workers > 1)
            ExpectWorkers(*converted);
        BuiltPagesWatch watch(*converted);
        const std::string out = scratch / ("nested-caller-" + std::to_string(workers) + ".txt");
        EXPECT_EQ(Outcome([&] {
                      VUD::PDF2Text(VUDTest::StartedEngine::Wide(out), unused, converted.get(), &watch, workers);
                  }),
                  "ok");
        EXPECT_GE(watch.steps.size(), 40u);
        EXPECT_LE(watch.most, 2u) << "pages held at once while converting";
        EXPECT_EQ(BuiltPages(*converted), 0u) << "pages held after the conversion";
        EXPECT_NE(ReadFile(out).find("Page 25 line 3"), std::string::npos);
        EXPECT_TRUE(ReadFile(out) == ReadFile(expected)) << "the text differs from the whole walk's";
    }
}

// A page the document lets go comes back as it was left: its turn, whether
// that is settled, its kind and its selection. A page that holds more than
// a new build would give it (a tokenizer, search hits, row lines, another
// scale), or that someone else holds, stays built.
TEST_F(PageParallelTest, APageLetGoComesBackAsItWasLeft)
{
    const std::string pdf = Write("nested-let-go.pdf", NestedTree());
    struct Case {
        const char* what;
        std::function<void(VUD::Page&)> change;
        bool letGo;
    };
    const Case cases[] = {
        {"as built", [](VUD::Page&) {}, true},
        {"turned, settled, text",
         [](VUD::Page& p) {
             p.Rotation = 270;
             p.RotationDetermined = true;
             p.Kind = VUD::Page::PK_TEXT;
         },
         true},
        {"turned, unsettled, a scan",
         [](VUD::Page& p) {
             p.Rotation = 90;
             p.Kind = VUD::Page::PK_IMAGE;
         },
         true},
        {"a tokenizer", [](VUD::Page& p) { p.Load(); }, false},
        {"search hits", [](VUD::Page& p) { p.SearchPOIsLoaded = true; }, false},
        {"row lines",
         [](VUD::Page& p) {
             p.HorLinesAuto = {100, 200};
         },
         false},
        {"another scale", [](VUD::Page& p) { p.SetOutputScale(2.0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        doc->SetSelection(25, {{1, 2, 3, 4}});
        VUD::Page::Ptr page = doc->GetPage(25);
        c.change(*page);
        const unsigned rotation = page->Rotation;
        const bool settled = page->RotationDetermined;
        const VUD::Page::PageKind kind = page->Kind;
        const VUD::Page* before = page.get();
        page.reset();
        doc->PageDone(25);
        EXPECT_EQ(doc->Pages[24] == nullptr, c.letGo);
        const VUD::Page::Ptr again = doc->GetPage(25);
        if (!c.letGo) {
            EXPECT_EQ(again.get(), before);
        }
        EXPECT_EQ(again->Rotation, rotation);
        EXPECT_EQ(again->RotationDetermined, settled);
        EXPECT_EQ(again->Kind, kind);
        EXPECT_EQ(again->GetOriginalRotation(), 180u);
        const VUD::Document::PageSelections selection = doc->GetSelection(25);
        ASSERT_EQ(selection.size(), 1u);
        EXPECT_EQ(selection[0].Left, 3.0);
        EXPECT_EQ(selection[0].Right, 4.0);
    }
    // Held elsewhere: the one page object stays the page.
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    const VUD::Page::Ptr held = doc->GetPage(7);
    doc->PageDone(7);
    EXPECT_EQ(doc->GetPage(7).get(), held.get());
}

// A tree whose walk meets a place without a readable page (a kid naming an
// object the file lacks) is built whole as the document opens, as before;
// the place converts as an empty page, recorded, and the others convert.
TEST_F(PageParallelTest, ATreeWithAnUnreadablePlaceIsBuiltWholeAtTheOpen)
{
    const std::string pdf = Write("nested-unreadable.pdf", NestedTree("99 0 R"));
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    ASSERT_EQ(doc->GetPagesNum(), 41u);
    EXPECT_EQ(BuiltPages(*doc), 41u);
    const TextResult one = Text(pdf, 1, "unreadable-one.txt"), many = Text(pdf, kWorkers, "unreadable-many.txt");
    EXPECT_EQ(one.outcome, "ok");
    EXPECT_NE(one.bytes.find("Page 40 line 3"), std::string::npos);
    EXPECT_EQ(one.bytes, many.bytes);
}

// The workers follow the processors the process may use: under taskset's
// one processor the calling thread converts alone, under two there are two
// workers at most, and never more than the memory available carries.
TEST(PageParallelWorkers, FollowTheCpuAffinityAndTheMemory)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    const unsigned all = VUD::PageParallel::UsableProcessors();
    EXPECT_EQ(all, unsigned(CPU_COUNT(&before)));
    EXPECT_GE(VUD::PageParallel::WorkersForMemory(), 1u);
    EXPECT_LE(VUD::PageParallel::WorkersForMemory(), VUD::PageParallel::kMaxWorkers);
    // The memory the system can give counts its caches, not only what is
    // free: a machine that has read many files has little memory free.
    {
        const auto available = [] {
            std::ifstream info("/proc/meminfo");
            std::string key;
            unsigned long long kib = 0;
            while (info >> key >> kib)
                if (key == "MemAvailable:")
                    return std::uint64_t(kib) << 10;
                else
                    info.ignore(64, '\n');
            return std::uint64_t(0);
        };
        const std::uint64_t before = available();
        const unsigned workers = VUD::PageParallel::WorkersForMemory();
        const std::uint64_t least = std::min(before, available());
        ASSERT_GT(least, 0u);
        EXPECT_GE(workers, std::min<std::uint64_t>(VUD::PageParallel::kMaxWorkers,
                                                   least / VUD::PageParallel::kMemoryPerWorker));
    }
    int first = -1, second = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE && second < 0; ++cpu)
        if (CPU_ISSET(cpu, &before))
            (first < 0 ? first : second) = cpu;
    ASSERT_GE(first, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(VUD::PageParallel::UsableProcessors(), 1u);
    EXPECT_EQ(VUD::PageParallel::WorkerCount(1000, 8), 0u);
    if (second >= 0) {
        CPU_SET(second, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        EXPECT_EQ(VUD::PageParallel::UsableProcessors(), 2u);
        EXPECT_LE(VUD::PageParallel::WorkerCount(1000, 8), 2u);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_LE(VUD::PageParallel::WorkerCount(1000, 8),
              std::min(all, VUD::PageParallel::WorkersForMemory()));
}

// A conversion held to a memory budget runs no more workers than the budget
// carries, and none when it carries fewer than two; the text conversion's
// budget follows what the process holds when it starts.
TEST(PageParallelWorkers, FollowAMemoryBudget)
{
    using Budget = VUD::PageParallel::MemoryBudget;
    const std::uint64_t mib = std::uint64_t(1) << 20;
    const struct {
        const char* name;
        Budget budget;
        unsigned carried;
    } cases[] = {
        {"no budget", Budget(), VUD::PageParallel::kMaxWorkers},
        {"two workers", Budget{10 * mib, 9 * mib / 2}, 2},
        {"one worker", Budget{6 * mib, 9 * mib / 2}, 1},
        {"none", Budget{0, 9 * mib / 2}, 0},
        {"more than the most", Budget{1000 * mib, 9 * mib / 2}, VUD::PageParallel::kMaxWorkers},
        {"held to its own most", Budget{1000 * mib, 9 * mib / 2, false, 3}, 3},
        {"its most without a figure", Budget{0, 0, false, 2}, 2},
        {"memory below its most", Budget{10 * mib, 9 * mib / 2, false, 3}, 2},
        {"a most above the default", Budget{1000 * mib, 9 * mib / 2, false, 99}, VUD::PageParallel::kMaxWorkers},
    };
    const unsigned unbounded = VUD::PageParallel::WorkerCount(1000, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VUD::PageParallel::WorkersForBudget(c.budget), c.carried);
        const unsigned n = VUD::PageParallel::WorkerCount(1000, 8, c.budget);
        EXPECT_EQ(n, std::min(unbounded, c.carried) < 2 ? 0u : std::min(unbounded, c.carried));
    }

    // The text budget is the memory the machine can give, each worker
    // counted at no less than 4.5 MiB and measured on the document.
    {
        const Budget text = VUD::PageParallel::TextBudget(64 * mib);
        EXPECT_EQ(text.total, 64 * mib);
        EXPECT_EQ(text.perWorker, 9 * mib / 2);
        EXPECT_TRUE(text.measured);
        // However much memory there is, the text conversion takes no more
        // than its most.
        EXPECT_EQ(VUD::PageParallel::WorkersForBudget(text), VUD::PageParallel::kMaxTextWorkers);
        EXPECT_EQ(VUD::PageParallel::WorkersForBudget(VUD::PageParallel::TextBudget(4096 * mib)),
                  VUD::PageParallel::kMaxTextWorkers);
        EXPECT_EQ(VUD::PageParallel::WorkersForCost(text, 0, VUD::PageParallel::kMaxWorkers),
                  VUD::PageParallel::kMaxTextWorkers);
        EXPECT_EQ(VUD::PageParallel::WorkersForBudget(VUD::PageParallel::TextBudget(8 * mib)), 1u);
        const std::uint64_t before = VUD::PageParallel::AvailableMemory();
        const Budget now = VUD::PageParallel::TextBudget();
        const std::uint64_t after = VUD::PageParallel::AvailableMemory();
        ASSERT_GT(before, 0u);
        // Other processes take and give memory meanwhile.
        EXPECT_GE(now.total + 64 * mib, std::min(before, after));
        EXPECT_LE(now.total, std::max(before, after) + 64 * mib);
        EXPECT_TRUE(now.measured);
    }
    // Once a worker was measured, the others start as far as the budget
    // carries workers of its cost (never counted at less than the least),
    // and the one measured stays.
    const struct {
        const char* name;
        std::uint64_t total, cost;
        unsigned planned, workers;
    } measured[] = {
        {"cheap pages, four planned", 100 * mib, 0, 4, 4},
        {"below the least", 100 * mib, mib, 4, 4},
        {"costly worker", 100 * mib, 30 * mib, 4, 3},
        {"two fit", 100 * mib, 50 * mib, 4, 2},
        {"one fits", 100 * mib, 60 * mib, 4, 1},
        {"none fits", 100 * mib, 200 * mib, 4, 1},
        {"short memory", 8 * mib, 0, 4, 1},
        {"more fit than planned", 1000 * mib, 10 * mib, 2, 2},
    };
    for (const auto& c : measured) {
        SCOPED_TRACE(c.name);
        Budget budget{c.total, 9 * mib / 2, true};
        EXPECT_EQ(VUD::PageParallel::WorkersForCost(budget, c.cost, c.planned), c.workers);
    }
}

// The text conversion left to itself converts a real-shaped document (three
// fonts, tables, rules, pictures) on every processor it is given where the
// machine has memory to spare, writing what the calling thread alone
// writes; where the machine's memory carries fewer than two workers the
// calling thread converts every page.
TEST_F(PageParallelTest, TextWorkersFollowTheProcessorsAndTheMachinesMemory)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    if (CPU_COUNT(&before) < 4)
        GTEST_SKIP() << "needs four processors";
    if (VUD::PageParallel::WorkersForMemory() < 4)
        GTEST_SKIP() << "needs memory for four workers";
    cpu_set_t four;
    CPU_ZERO(&four);
    for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 4; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &four);
            ++n;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof four, &four), 0);
    struct Restore {
        cpu_set_t set;
        ~Restore() { sched_setaffinity(0, sizeof set, &set); }
    } restore{before};

    const std::string pdf = Make("real-shaped", ManyPages(64));
    const std::uint64_t mib = std::uint64_t(1) << 20;
    // The threads that converted pages through the runner under a text
    // budget for a machine that can give `available` bytes; the runner's
    // pages are drawn as the text conversion draws them.
    const auto threadsUnder = [&](std::uint64_t available) {
        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        std::vector<VUD::PageNumber> pages;
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n)
            pages.push_back(n);
        std::mutex lock;
        std::set<std::thread::id> workers;
        std::size_t here = 0, emitted = 0;
        const auto draw = [](VUD::Document& d, VUD::PageNumber page) {
            d.Drawer->DrawSelectedPage(page, true, false, nullptr, VUD::Options::FormConversionMethod(1));
            d.GetPage(page)->Flush(true, true);
            d.GetPage(page)->Release();
        };
        VUD::PageParallel::Hooks hooks;
        hooks.makeResult = [] { return std::make_shared<int>(0); };
        hooks.convertHere = [&](VUD::PageNumber page, VUD::ProgressMonitor*, void*) {
            ++here;
            draw(*doc, page);
        };
        hooks.makeWorker = [&](VUD::Document& own) -> VUD::PageParallel::Convert {
            return [&, d = &own](VUD::PageNumber page, VUD::ProgressMonitor*, void*) {
                draw(*d, page);
                std::lock_guard<std::mutex> hold(lock);
                workers.insert(std::this_thread::get_id());
            };
        };
        hooks.emit = [&](std::size_t, VUD::PageNumber, void*) { ++emitted; };
        hooks.done = [](std::size_t, VUD::PageNumber) {};
        hooks.budget = VUD::PageParallel::TextBudget(available);
        VUD::ProgressMonitorWrapper progress(nullptr, 0, 1, 0);
        VUD::PageParallel::Run(*doc, pages, VUD::PDF2Text::kDefaultWorkers, nullptr, progress, hooks);
        EXPECT_EQ(emitted, pages.size());
        return std::make_pair(workers.size(), here);
    };
    {
        SCOPED_TRACE("memory to spare");
        const auto [workers, here] = threadsUnder(VUD::PageParallel::AvailableMemory());
        EXPECT_GE(workers, 2u) << "the pages went to fewer than two workers";
        EXPECT_LE(workers, 4u);
        EXPECT_EQ(here, 0u);
    }
    {
        SCOPED_TRACE("memory for one worker");
        const auto [workers, here] = threadsUnder(6 * mib);
        EXPECT_EQ(workers, 0u);
        EXPECT_EQ(here, 64u);
    }

    // The conversion itself, left to its own budget.
    ExpectTextConversionWorkers(pdf, 4);
}

// On a machine of more processors than the text conversion takes workers,
// it runs no more than its most: each worker holds a page in flight, and
// more of them add to the peak what they take from the time.
TEST_F(PageParallelTest, TextWorkersStopAtTheirMostWhereTheMachineHasMoreProcessors)
{
    const unsigned most = VUD::PageParallel::kMaxTextWorkers;
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    if (CPU_COUNT(&before) < int(most) + 2)
        GTEST_SKIP() << "needs " << most + 2 << " processors";
    if (VUD::PageParallel::WorkersForMemory() < most + 2)
        GTEST_SKIP() << "needs memory for " << most + 2 << " workers";
    const std::string pdf = Make("real-shaped", ManyPages(96));
    // The runner alone would take a worker per processor here.
    ASSERT_GT(VUD::PageParallel::WorkerCount(96, VUD::PDF2Text::kDefaultWorkers), most);
    ExpectTextConversionWorkers(pdf, int(most));
}

TEST_F(PageParallelTest, FewPagesAndChangedDocumentsConvertOnTheCallingThread)
{
    EXPECT_EQ(VUD::PageParallel::WorkerCount(15, 8), 0u);
    EXPECT_EQ(VUD::PageParallel::WorkerCount(100, 1), 0u);
    EXPECT_LE(VUD::PageParallel::WorkerCount(1000, 8), 8u);
    EXPECT_LE(VUD::PageParallel::WorkerCount(24, 8), 3u);

    const std::string pdf = Make("many", ManyPages(16));
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    EXPECT_TRUE(doc->GetReopener());
    // A file whose trailer names no information dictionary (qpdf's own
    // output, PDF 2.0 files) is as unedited after opening as any other.
    if (TestTools::HaveProgram("qpdf")) {
        const std::string bare = pdf + ".noinfo.pdf";
        ASSERT_EQ(TestTools::Run({"qpdf", "--empty", "--pages", pdf, "--", bare}).status, 0);
        ASSERT_EQ(TestTools::Run({"qpdf", "--show-object=trailer", bare}).output.find("/Info"), std::string::npos);
        EXPECT_TRUE(OpenAll(bare)->GetReopener());
    }
    // A document over one the library has open converts on the calling
    // thread once the library's document was changed.
    auto library = std::make_shared<DOD::DAL::Document>(std::make_shared<DOD::IO::File>(pdf, false, true),
                                                        DOD::COS::SecurityHandler::Ptr(), DOD::DAL::DocumentOptions());
    VUD::PDF::Document over(VUD::Options(), library, false, nullptr);
    EXPECT_TRUE(over.GetReopener());
    library->GetPage(3)->SetRotation(90);
    EXPECT_FALSE(over.GetReopener());
    // The reopened document is the same file, also once its path names
    // another file.
    const VUD::Document::Reopener reopen = doc->GetReopener();
    std::filesystem::rename(pdf, pdf + ".moved");
    TestSupport::WriteFile(pdf, "not a PDF");
    const std::unique_ptr<VUD::Document> again = reopen();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetPagesNum(), 16u);
}

} // namespace
