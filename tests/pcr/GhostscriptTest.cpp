// The Ghostscript run: the argument vector, the document-information
// program, and how a run that fails, loops or is cancelled ends.

#include "pdfcreator/Ghostscript.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/ProgressListener.h"

#include "EngineTest.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <sstream>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Corvanta;
using namespace Corvanta::PCR;

namespace {

class PCRGhostscript : public PCREngineTest {
protected:
    void SetUp() override
    {
        // The base goes first, so its set-up is complete even if the test is then skipped;
        // TearDown runs in that case as well.
        PCREngineTest::SetUp();
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "gs not installed";
    }
    void TearDown() override
    {
        // The limit outlives a test, and FailuresEndCleanly lowers it to 1; without this reset
        // later runs could be cut short.
        SetGSProcessorTimeLimit(600);
        PCREngineTest::TearDown();
    }
};

// Answers Abort with true from the given poll on.
class AbortingListener : public ProgressListener {
public:
    explicit AbortingListener(int abortAt) : m_abortAt(abortAt) {}
    void Report(Msg) override {}
    // Counts first and compares afterwards: with 3 the answers are false, false, true, and true
    // from then on.
    bool Abort() override { return ++m_polls >= m_abortAt; }
    int Polls() const { return m_polls; }

private:
    int m_abortAt;
    // Atomic, so that polling from another thread than the test's own loses no count.
    std::atomic<int> m_polls{0};
};

const char* kOnePage = "%!PS\n/Helvetica findfont 20 scalefont setfont 72 700 moveto (Hello) show showpage\n";

} // namespace

TEST(PCRGhostscriptArguments, DefaultSettingsGiveTheSwitchesInOrderWithSaferFirst)
{
    const Options options;
    // The whole vector is compared, so an added, missing or moved switch fails. Each path is one
    // element, with its blanks, quotes and parentheses untouched, since no shell splits it. "-f"
    // ends the PostScript that "-c" began, so that what follows is read as files.
    const std::vector<std::string> expected = {
        "-dSAFER",
        "-dEncodeColorImages=true",
        "-dAutoFilterColorImages=true",
        "-dDownsampleColorImages=true",
        "-dColorImageDownsampleType=/Bicubic",
        "-dColorImageResolution=150",
        "-dEncodeGrayImages=true",
        "-dAutoFilterGrayImages=true",
        "-dDownsampleGrayImages=true",
        "-dGrayImageDownsampleType=/Bicubic",
        "-dGrayImageResolution=150",
        "-dEncodeMonoImages=true",
        "-dAutoFilterMonoImages=false",
        "-dMonoImageFilter=/LZWEncode",
        "-dDownsampleMonoImages=true",
        "-dMonoImageDownsampleType=/Bicubic",
        "-dMonoImageResolution=300",
        "-dASCII85EncodePages=true",
        "-dEmbedAllFonts=true",
        "-dSubsetFonts=true",
        "-dMaxSubsetPct=100",
        "-dProcessColorModel=/DeviceRGB",
        "-sDEVICE=pdfwrite",
        "-q",
        "-dCompatibilityLevel=1.7",
        "-dNOPAUSE",
        "-dBATCH",
        "-sOutputFile=/t/out (1).pdf",
        "-c",
        "save pop",
        "-f",
        "/t/a \"b\".pdf",
        "/t/in.ps",
        "/t/c.pdf",
        "/t/marks",
    };
    // The first list goes in front of the input and the second behind it, with the marks file last
    // of all.
    EXPECT_EQ(
        BuildGSArguments(options, L"/t/in.ps", L"/t/out (1).pdf", {L"/t/a \"b\".pdf"}, {L"/t/c.pdf"}, L"/t/marks"),
        expected);
}

TEST(PCRGhostscriptArguments, FragmentsFollowTheSwitchesEachAfterItsOwnDashC)
{
    Options options;
    // Colour gets JPEG at high quality (QFactor 0.25), while grey gets JPEG with its quality left
    // at the default (QFactor 0.5), so the two fragments below must differ.
    options.GetCompression().GetColorImages().SetCompression(Options::Compression::CG_COMPRESSION_JPEG);
    options.GetCompression().GetColorImages().SetQuality(Options::Compression::JPEG_QUALITY_HIGH);
    options.GetCompression().GetColorImages().SetDownsample(Options::Compression::DOWNSAMPLE_OFF);
    options.GetCompression().GetGreyscaleImages().SetCompression(Options::Compression::CG_COMPRESSION_JPEG);
    options.GetFonts().SetEmbedAllFonts(false);
    // Splitting at ";" gives "Arial", an empty name and " Times". The empty one is dropped, and
    // the blank in front of Times stays part of the name.
    options.GetFonts().SetUseAlwaysList(L"Arial;; Times");
    const std::vector<std::string> args = BuildGSArguments(options, L"in", L"out", {}, {}, L"marks");
    const auto device = std::find(args.begin(), args.end(), "-sDEVICE=pdfwrite");
    const auto firstC = std::find(args.begin(), args.end(), "-c");
    ASSERT_NE(firstC, args.end());
    // Ghostscript works through its command line from left to right, so the device has to be
    // chosen before a fragment sets parameters on it.
    EXPECT_LT(device, firstC);
    // With downsampling off the resolution switch is left out altogether.
    EXPECT_EQ(std::count(args.begin(), args.end(), "-dColorImageResolution=150"), 0);
    // Starts at the first "-c", so the comparison also shows that no plain switch comes after a
    // fragment.
    const std::vector<std::string> tail(firstC, args.end());
    const std::vector<std::string> expected = {
        "-c",
        "<< /ColorImageDict << /QFactor 0.25 /Blend 0 /HSample [1 1 1 1] /VSample [1 1 1 1] >> >> setdistillerparams",
        "-c",
        "<< /GrayImageDict << /QFactor 0.5 /Blend 1 /HSample [2 1 1 2] /VSample [2 1 1 2] >> >> setdistillerparams",
        "-c",
        "<< /AlwaysEmbed [ (Arial) cvn ( Times) cvn ] >> setdistillerparams",
        "-c",
        "save pop",
        "-f",
        "in",
        "marks",
    };
    EXPECT_EQ(tail, expected);

    // Embedding every font never passes the lists.
    options.GetFonts().SetEmbedAllFonts(true);
    const std::vector<std::string> all = BuildGSArguments(options, L"in", L"out", {}, {}, L"marks");
    // "Embed [" occurs in both /AlwaysEmbed [ and /NeverEmbed [, so one search covers both lists;
    // the always list set above is still filled.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& a) { return a.find("Embed [") != a.npos; }),
              0);
}

TEST_F(PCRGhostscript, FontNamesReachGhostscriptAsTheNamesTheyAre)
{
    Options options;
    options.GetFonts().SetEmbedAllFonts(false);
    // Three names, split at ";". The middle one would close its PostScript string at the first
    // unescaped parenthesis that does not pair up, and the rest could then run as code; the last
    // has a backslash, which starts an escape in such a string.
    options.GetFonts().SetUseAlwaysList(L"Qu\"ote;Par(en) setdistillerparams quit (;Back\\slash");
    options.GetFonts().SetUseNeverList(L"Plain");
    const std::vector<std::string> args = BuildGSArguments(options, L"in", L"out", {}, {}, L"marks");
    // A short command line of its own, so the real interpreter judges the fragments without any
    // input file.
    std::vector<std::string> run = {"gs",      "-dSAFER",  "-q", "-sDEVICE=pdfwrite", "-sOutputFile=/dev/null",
                                    "-dBATCH", "-dNOPAUSE"};
    // Copies each "-c" with its fragment, except "save pop", which sets no parameter. The bound i
    // + 1 keeps the look at the following element inside the vector.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-c" && args[i + 1] != "save pop")
            run.insert(run.end(), {"-c", args[i + 1]});
    // Reads the parameters back from the device and prints one name per line, first the always
    // list and then the never list.
    run.insert(run.end(), {"-c", "currentdistillerparams dup /AlwaysEmbed get { = } forall /NeverEmbed get { = } "
                                 "forall"});
    const TestTools::Result r = TestTools::Run(run);
    EXPECT_EQ(r.status, 0) << r.output;
    // Each name comes back as one line exactly as it was set, which shows that nothing in it was
    // run or lost.
    EXPECT_EQ(r.output, "Qu\"ote\nPar(en) setdistillerparams quit (\nBack\\slash\nPlain\n");
}

TEST(PCRGhostscriptEnvironment, OnlyTheSearchPathLocaleAndHomePassAndTheTemporaryFolderIsTheRunsOwn)
{
    // Near misses stand beside the names that pass: LANGUAGE beside LANG, HOMEDIR beside HOME, and
    // LCX, which lacks the underscore of LC_. The second PATH, the entry without a name and the
    // one without an equals sign must go too. The null ends the list, as it does in environ.
    const char* parent[] = {"PATH=/usr/bin:/bin",
                            "LD_PRELOAD=/x.so",
                            "LANG=de_DE.UTF-8",
                            "GS_OPTIONS=-dNOSAFER",
                            "GS_LIB=/elsewhere",
                            "TMPDIR=/tmp",
                            "TMP=/tmp",
                            "TEMP=/var/tmp",
                            "HOME=/home/u",
                            "LC_ALL=C",
                            "LC_PAPER=de_DE.UTF-8",
                            "LCX=1",
                            "LANGUAGE=de",
                            "PATH=/second",
                            "=no name",
                            "NOEQUALS",
                            "HOMEDIR=/h",
                            "XDG_RUNTIME_DIR=/run/user/1",
                            nullptr};
    // What passes keeps the parent's order, and the first PATH wins. The three temporary-folder
    // variables come last and hold the run's folder instead of the parent's values.
    const std::vector<std::string> expected = {
        "PATH=/usr/bin:/bin",   "LANG=de_DE.UTF-8", "HOME=/home/u", "LC_ALL=C",
        "LC_PAPER=de_DE.UTF-8", "TMPDIR=/run 1",    "TMP=/run 1",   "TEMP=/run 1",
    };
    EXPECT_EQ(BuildGSEnvironment(parent, "/run 1"), expected);

    // An empty parent environment still gives the three folder variables, and no PATH is made up
    // for it.
    const char* none[] = {nullptr};
    EXPECT_EQ(BuildGSEnvironment(none, "/j"), (std::vector<std::string>{"TMPDIR=/j", "TMP=/j", "TEMP=/j"}));
}

namespace {

// Stands in for Ghostscript: writes its arguments (separated by "|"), the
// folder it runs in, that folder's mode and the environment it was started
// with (as the process received it) into the output file named on its
// command line.
const char* kReportingGS = "#!/bin/sh\n"
                           "for a in \"$@\"; do\n"
                           "  case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\" ;; esac\n"
                           "done\n"
                           "{ printf '%s|' \"$@\"; echo; pwd -P; stat -c %a .; tr '\\000' '\\n' < /proc/$$/environ; } "
                           "> \"$out\"\n";

// Does not ask for Ghostscript, since its tests put a shell script named gs on the search path.
class PCRGhostscriptChild : public PCREngineTest {};

// Makes a folder the current one for the life of the object.
class ScopedCurrentFolder {
public:
    // The old folder is remembered in the initialiser, before the body changes it.
    explicit ScopedCurrentFolder(const std::filesystem::path& folder) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder()
    {
        // The form with an error code does not throw, which matters in a destructor: an exception
        // leaving it would end the program.
        std::error_code ignored;
        std::filesystem::current_path(m_old, ignored);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_old;
};

} // namespace

TEST_F(PCRGhostscriptChild, RunsInAPrivateFolderOfItsOwnWithAnEnvironmentBuiltForIt)
{
    for (const char* tool : {"sh", "stat", "tr"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " not installed";
    if (!std::filesystem::exists("/proc/self/environ"))
        GTEST_SKIP() << "no /proc";
    const std::filesystem::path bin = m_dir / "bin";
    std::filesystem::create_directory(bin);
    WriteAll(bin / "gs", kReportingGS);
    // Without the execute permission the script could not be started as a program.
    std::filesystem::permissions(bin / "gs", std::filesystem::perms::owner_all);
    WriteAll(m_dir / "in.ps", "%!PS\n");

    // The program and the files are named relative to the caller's current
    // folder, which the child does not share.
    ScopedCurrentFolder current(m_dir);
    const char* searchPath = std::getenv("PATH");
    // "bin" is relative, so the program must be located from the caller's folder and not from the
    // one the child runs in. The old path follows it because the script needs stat and tr. The
    // value is copied into a string before PATH is changed, as the pointer from getenv need not
    // survive that.
    const std::string path = std::string("bin:") + (searchPath ? searchPath : "/usr/bin:/bin");
    TestSupport::ScopedEnv pathEnv("PATH", path);
    TestSupport::ScopedEnv lang("LANG", "C.UTF-8");
    TestSupport::ScopedEnv paper("LC_PAPER", "C");
    // Variables of the parent that would change what Ghostscript does or
    // where it writes.
    TestSupport::ScopedEnv tmpdir("TMPDIR", m_dir.string());
    TestSupport::ScopedEnv tmp("TMP", m_dir.string());
    TestSupport::ScopedEnv temp("TEMP", m_dir.string());
    TestSupport::ScopedEnv options("GS_OPTIONS", "-dNOSAFER");
    TestSupport::ScopedEnv lib("GS_LIB", m_dir.string());
    TestSupport::ScopedEnv other("CORVANTA_TEST_VARIABLE", "1");

    ExecuteGS(Options(), L"in.ps", L"report.txt", nullptr);

    std::istringstream report(ReadAll(m_dir / "report.txt"));
    std::string arguments, folder, mode, line;
    // The report is read in the order the script writes it: arguments, folder, mode, then one
    // variable per line up to the end.
    std::getline(report, arguments);
    // The bars on both sides make this match a whole argument, so a name passed on in its relative
    // form would not do.
    EXPECT_NE(arguments.find("|" + (m_dir / "in.ps").string() + "|"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find("|-sOutputFile=" + (m_dir / "report.txt").string() + "|"), std::string::npos) << arguments;
    std::getline(report, folder);
    std::getline(report, mode);
    std::map<std::string, std::string> environment;
    while (std::getline(report, line)) {
        // Splits at the first equals sign, because a value may hold more of them.
        const std::size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << line;
        // emplace refuses a name that is already there, so a variable passed twice fails here.
        EXPECT_TRUE(environment.emplace(line.substr(0, equals), line.substr(equals + 1)).second) << line;
    }

    // The folder is a new one in the engine's temporary folder, private, and
    // gone after the run.
    const std::string own = std::filesystem::canonical(m_temp).string() + "/pcr" + TestSupport::ProcessIdHex() + "_gs";
    // The script prints its folder with links resolved, so the expected start is built from the
    // canonical path; only the start is compared, since a counter follows "_gs".
    EXPECT_EQ(folder.compare(0, own.size(), own), 0) << folder;
    EXPECT_EQ(mode, "700");
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(TempFiles().empty());

    // The folder's name is not known beforehand, so the three temporary variables are expected
    // empty here; the loop below checks their real values and then blanks them.
    std::map<std::string, std::string> expected = {{"PATH", path}, {"LANG", "C.UTF-8"}, {"LC_PAPER", "C"},
                                                   {"TMPDIR", ""}, {"TMP", ""},         {"TEMP", ""}};
    // LC_ variables and HOME of the machine running the test pass as well, so they are added to
    // the expectation. emplace leaves LC_PAPER, which is already listed, as it is.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.compare(0, 3, "LC_") == 0 || text.compare(0, 5, "HOME=") == 0)
            expected.emplace(text.substr(0, text.find('=')), text.substr(text.find('=') + 1));
    }
    for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {
        ASSERT_TRUE(environment.count(name)) << name;
        // The variable holds the engine's own spelling of the path, which may contain links, so
        // only the last component is taken from the script's resolved one.
        EXPECT_EQ(environment[name], (m_temp / std::filesystem::path(folder).filename()).string()) << name;
        environment[name].clear();
    }
    // Equality of the whole maps also shows that GS_OPTIONS, GS_LIB and the test's own variable
    // were kept out.
    EXPECT_EQ(environment, expected);
}

// A program killed while it converts takes its Ghostscript with it: the
// stand-in writes its process id and then waits, the program is killed, and
// the stand-in must be gone soon after.
TEST_F(PCRGhostscriptChild, EndsWithTheProgramThatStartedIt)
{
    for (const char* tool : {"sh", "sleep"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " not installed";
    const std::filesystem::path bin = m_dir / "bin";
    std::filesystem::create_directory(bin);
    const std::filesystem::path pidFile = m_dir / "gs.pid";
    // The id goes into a second file that is then renamed, so whoever waits for the final name
    // cannot read a half-written number. exec replaces the shell by sleep under the same process
    // id, so the number stays right.
    WriteAll(bin / "gs", "#!/bin/sh\necho $$ > '" + pidFile.string() + ".new'\nmv '" + pidFile.string() +
                             ".new' '" + pidFile.string() + "'\nexec sleep 60\n");
    std::filesystem::permissions(bin / "gs", std::filesystem::perms::owner_all);
    WriteAll(m_dir / "in.ps", "%!PS\n");
    const char* searchPath = std::getenv("PATH");
    TestSupport::ScopedEnv pathEnv("PATH", bin.string() + ":" + (searchPath ? searchPath : "/usr/bin:/bin"));

    // The forked copy plays the program that gets killed, while the original process watches.
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    // The copy must not go back into the test framework: an exception or a return would run the
    // fixture's clean-up on the folder both processes use. So everything is caught, and _exit ends
    // it without running destructors.
    if (program == 0) {
        try {
            ExecuteGS(Options(), (m_dir / "in.ps").wstring(), (m_dir / "out.pdf").wstring(), nullptr);
        } catch (...) {
        }
        ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!std::filesystem::exists(pidFile) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(pidFile));
    const pid_t gs = static_cast<pid_t>(std::stol(ReadAll(pidFile)));
    ASSERT_GT(gs, 0);
    // Signal 0 sends nothing and only asks whether the process exists, so the later check cannot
    // pass merely because it had never run.
    EXPECT_EQ(::kill(gs, 0), 0);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    // The stand-in was the killed program's child: now a zombie of init's or
    // gone. /proc tells a process that still runs from one that ended.
    const auto running = [gs] {
        // The first three fields are the id, the name in parentheses and the state, as in "1234
        // (sleep) S". If the process is gone the file cannot be opened, the reads fail and the
        // answer is false.
        std::ifstream stat("/proc/" + std::to_string(gs) + "/stat");
        std::string pid, name, state;
        return stat >> pid >> name >> state && state != "Z" && state != "X";
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(running());
    if (running())
        ::kill(gs, SIGKILL);
}

TEST(PCRGhostscriptText, DocumentInformationProgram)
{
    Options options;
    // Title and author have defaults, the author's being a single blank; an empty subject and
    // empty keywords are left out.
    EXPECT_EQ(BuildPdfmarks(options), "[ /Title (Document)\n/Author ( )\n/DOCINFO pdfmark");
    options.GetDocument().SetTitle(L"Re(port)\\");
    options.GetDocument().SetAuthor(L"J\u00f6rg");
    options.GetDocument().SetSubject(L"\u20ac \u4e2d");
    options.GetDocument().SetKeywords(L"k");
    // Parentheses and backslash get a backslash in front. The o with two dots fits one byte (F6)
    // and stays in a literal string. The euro sign does not, so the whole subject turns into hex
    // UTF-16 after the mark FEFF: 20AC, 0020, 4E2D.
    EXPECT_EQ(BuildPdfmarks(options), "[ /Title (Re\\(port\\)\\\\)\n/Author (J\xf6rg)\n/Subject <FEFF20AC00204E2D>\n"
                                      "/Keywords (k)\n/DOCINFO pdfmark");
}

TEST(PCRGhostscriptText, MergeLists)
{
    std::vector<std::wstring> files;
    // Only text between a pair of quotes counts: x and y are passed over, the empty pair is
    // skipped and "/open" is never closed, which leaves two names.
    EXPECT_EQ(PopulateMergeFileArray(L"x \"/a b.pdf\" \"\" y \"/c.pdf\" \"/open", files), 2);
    EXPECT_EQ(files, (std::vector<std::wstring>{L"/a b.pdf", L"/c.pdf"}));
    // A lone quote opens a name that never ends, so the count is 0 although the vector came in
    // with two entries.
    EXPECT_EQ(PopulateMergeFileArray(L"\"", files), 0);
    std::wstring list = L"old";
    CreateMergeFileList({L"/a b.pdf", L"/c.pdf"}, list);
    // The previous content "old" is replaced, not added to; an empty list likewise leaves an empty
    // string.
    EXPECT_EQ(list, L"\"/a b.pdf\" \"/c.pdf\"");
    CreateMergeFileList({}, list);
    EXPECT_EQ(list, L"");
}

TEST_F(PCRGhostscript, FailuresEndCleanly)
{
    struct Case {
        const char* name;
        const char* program;
        unsigned cpuLimit;
        int abortAt; // 0: no listener
        ErrorCode code;
    };
    // Each looping row has one way out: the second a limit of 1 without a listener, the third a
    // listener that aborts at its third poll under a limit too high to matter.
    const Case cases[] = {
        // An error after the first page was delivered is still a failure.
        {"error after a page", "%!PS\nshowpage\n/nosuchoperator_x 1 def nosuchoperator_y\n", 600, 0, ERR_PROC_FAILED},
        {"endless loop, no listener", "%!PS\n{ 1 pop } loop\n", 1, 0, ERR_PROC_GET_EXIT_CODE},
        {"endless loop, cancelled", "%!PS\n{ 1 pop } loop\n", 600, 3, ERR_ABORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(m_dir / "in.ps", c.program);
        const std::wstring out = Path("out.pdf");
        SetGSProcessorTimeLimit(c.cpuLimit);
        AbortingListener listener(c.abortAt);
        const auto start = std::chrono::steady_clock::now();
        try {
            // abortAt 0 passes a null listener, because the object built above would abort at its
            // very first poll.
            ExecuteGS(Options(), Path("in.ps"), out, c.abortAt ? &listener : nullptr);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), c.code);
            if (c.code == ERR_PROC_FAILED) {
                // The meaning of sec depends on the code: here it is 1 for the failed job, and
                // below it is the signal that stopped the loop.
                EXPECT_EQ(e.entries[0].sec, 1);
                EXPECT_NE(e.entries[0].description.find("nosuchoperator_y"), std::string::npos)
                    << e.entries[0].description;
            }
            if (c.code == ERR_PROC_GET_EXIT_CODE) {
                EXPECT_EQ(e.entries[0].sec, SIGXCPU);
            }
        }
        // Far below the processor time limit of the cases that loop: the
        // run ended on the cancel or the limit, not on its own.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
        EXPECT_TRUE(TempFiles().empty());
        EXPECT_TRUE(NoChildLeft());
        // Takes away whatever output a run left, so the next case starts without it; a file that
        // is not there is no error.
        std::filesystem::remove(m_dir / "out.pdf");
    }
}

TEST_F(PCRGhostscript, ConvertsWithTheSettingsAndLeavesNothingBehind)
{
    WriteAll(m_dir / "in.ps", kOnePage);
    ExecuteGS(Options(), Path("in.ps"), Path("out.pdf"), nullptr);
    // A PDF starts with these five characters, so an empty or foreign output file would fail.
    EXPECT_EQ(ReadAll(m_dir / "out.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(PCRGhostscript, NoGhostscriptOnThePath)
{
    // The first folder does not exist and the second holds no gs, and both end in the same error.
    EXPECT_PCR_ERROR(FindGS((m_dir / "empty").string() + ":" + m_dir.string()), ERR_NO_GS);
    // A missing folder at the front does not stop the search; this needs gs in /usr/bin or /bin.
    EXPECT_FALSE(FindGS("/nonexistent:/usr/bin:/bin").empty());
}
