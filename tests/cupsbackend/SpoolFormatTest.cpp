// The pieces of the backend that need no scheduler and no root: spool path,
// title line, the piece reader and the device line.

#include "cupsbackend/DeviceLine.h"
#include "cupsbackend/PieceReader.h"
#include "cupsbackend/SpoolFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace Corvanta::CupsBackend;

namespace {

TEST(SpoolPath, NameBoundsAndRefusals)
{
    const std::string dir = "/var/spool/corvpcr3/";
    // dir + user + "/" + "42" + ".ps" = 255
    const std::string longUser(255 - dir.size() - 1 - 2 - 3, 'u');
    struct Case {
        std::string user, job;
        SpoolPathResult result;
        std::string path;
    } cases[] = {
        {"anna", "42", SpoolPathResult::Ok, dir + "anna/42.ps"},
        {"", "7", SpoolPathResult::HasSlash, ""},
        {".", "7", SpoolPathResult::HasSlash, ""},
        {"..", "7", SpoolPathResult::HasSlash, ""},
        {"...", "7", SpoolPathResult::Ok, dir + ".../7.ps"},
        {"a/b", "1", SpoolPathResult::HasSlash, ""},
        {"..", "1/../../etc/x", SpoolPathResult::HasSlash, ""},
        {"/", "1", SpoolPathResult::HasSlash, ""},
        {longUser, "42", SpoolPathResult::Ok, dir + longUser + "/42.ps"},
        {longUser + "u", "42", SpoolPathResult::TooLong, ""},
    };
    for (const Case& c : cases) {
        std::string path = "stale";
        EXPECT_EQ(c.result, BuildSpoolPath(dir, c.user, c.job, path)) << c.user << " " << c.job;
        EXPECT_EQ(c.path, path) << c.user;
        EXPECT_LE(path.size(), kMaxSpoolPath);
    }
}

TEST(TitleLine, IsOneBoundedPrintableLine)
{
    // A job without a title gets the name of an untitled document.
    EXPECT_EQ("%%Corv: Document\n", MakeTitleLine(""));
    EXPECT_EQ("%%Corv: Document\n", MakeTitleLine("  \n\x01"));
    EXPECT_EQ("%%Corv: Quarterly report.pdf\n", MakeTitleLine("Quarterly report.pdf"));
    // A line feed would end the comment and turn the rest of the title into
    // PostScript code: control characters go, those that separate words
    // (tabs, line and paragraph breaks) becoming a space; invalid UTF-8
    // becomes U+FFFD.
    struct Case {
        const char* what;
        std::string title, line;
    } cases[] = {
        {"C0 and DEL",
         std::string("a\nb\rc\0d\x1b"
                     "e\x7f"
                     "f\tg",
                     13),
         "a b cdef g"},
        {"C1",
         "a\xc2\x85"
         "b\xc2\x9b"
         "c\xc2\x80"
         "d",
         "a bcd"},
        {"line and paragraph separators",
         "a\xe2\x80\xa8"
         "b\xe2\x80\xa9"
         "c",
         "a b c"},
        {"stray bytes",
         "a\xff"
         "b\x80"
         "c",
         "a\xef\xbf\xbd"
         "b\xef\xbf\xbd"
         "c"},
        {"encoded surrogate", "a\xed\xa0\x80", "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"cut short at the end", "a\xe2\x80", "a\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong NUL",
         "a\xc0\x80"
         "b",
         "a\xef\xbf\xbd\xef\xbf\xbd"
         "b"},
        {"plain UTF-8 kept",
         "B\xc3\xbc"
         "cher \xe2\x80\x93 \xf0\x9f\x98\x80",
         "B\xc3\xbc"
         "cher \xe2\x80\x93 \xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ("%%Corv: " + c.line + "\n", MakeTitleLine(c.title)) << c.what;

    const std::string line = MakeTitleLine(std::string(10000, 'x'));
    EXPECT_EQ(kMaxTitleLine, line.size());
    EXPECT_EQ('\n', line.back());
    EXPECT_EQ(1u, std::count(line.begin(), line.end(), '\n'));

    // Shortening never leaves half a UTF-8 character behind.
    std::string umlauts;
    while (umlauts.size() < 5000)
        umlauts += "\xc3\xbc"; // ü
    const std::string cut = MakeTitleLine("x" + umlauts);
    ASSERT_LE(cut.size(), kMaxTitleLine);
    const std::string body = cut.substr(kTitlePrefix.size() + 1, cut.size() - kTitlePrefix.size() - 2);
    EXPECT_EQ(0u, body.size() % 2);
    EXPECT_EQ("\xc3\xbc", body.substr(body.size() - 2));
}

// The pieces a reader makes of `data`, read from an in-memory file.
std::vector<std::string> Pieces(const std::string& data)
{
    const int fd = ::memfd_create("pieces", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(static_cast<ssize_t>(data.size()), ::write(fd, data.data(), data.size()));
    ::lseek(fd, 0, SEEK_SET);
    PieceReader reader(fd);
    std::vector<std::string> pieces;
    std::string_view piece;
    PieceReader::Result result;
    while ((result = reader.Next(piece)) == PieceReader::Result::Piece)
        pieces.emplace_back(piece);
    EXPECT_EQ(PieceReader::Result::End, result);
    ::close(fd);
    return pieces;
}

TEST(PieceReader, SplitsLinesAndLongLines)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(V{}, Pieces(""));
    EXPECT_EQ((V{"a\n", "\n", "bc"}), Pieces("a\n\nbc"));
    EXPECT_EQ((V{std::string("nul\0inside\n", 11), std::string("\0", 1)}), Pieces(std::string("nul\0inside\n\0", 12)));

    const std::string line10000(9999, 'y');
    EXPECT_EQ((V{std::string(4095, 'y'), std::string(4095, 'y'), std::string(1809, 'y') + "\n", "z"}),
              Pieces(line10000 + "\nz"));
    // A line of exactly the piece size plus its line feed: the line feed is
    // a piece of its own.
    EXPECT_EQ((V{std::string(4095, 'k'), "\n"}), Pieces(std::string(4095, 'k') + "\n"));
    EXPECT_EQ((V{std::string(4094, 'k') + "\n"}), Pieces(std::string(4094, 'k') + "\n"));

    // Many lines crossing the reader's own buffer boundaries come out intact.
    std::string many;
    V expected;
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("line " + std::to_string(i) + "\n");
        many += expected.back();
    }
    EXPECT_EQ(expected, Pieces(many));
}

TEST(PieceReader, ReportsReadErrors)
{
    const int fd = ::open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    PieceReader reader(fd);
    std::string_view piece;
    EXPECT_EQ(PieceReader::Result::Error, reader.Next(piece));
    EXPECT_EQ(EISDIR, reader.Errno());
    ::close(fd);
}

TEST(DeviceLine, TextsAgreeOverTheShorterLength)
{
    EXPECT_TRUE(TextsAgree("corvpcr3", "corvpcr3:/"));
    EXPECT_TRUE(TextsAgree("corvpcr3:/queue", "corvpcr3"));
    EXPECT_TRUE(TextsAgree("", "anything"));
    EXPECT_TRUE(TextsAgree("same", "same"));
    EXPECT_FALSE(TextsAgree("corvpcr3", "ipp://host/"));
    EXPECT_FALSE(TextsAgree("/usr/lib/cups/backend/corvpcr3", "corvpcr3:/"));
}

TEST(DeviceLine, DescribesTheFirstQueueOnThisBackend)
{
    using Opts = std::vector<std::pair<std::string, std::string>>;
    const Destination other{Opts{{"device-uri", "ipp://printer/"}, {"printer-info", "Office"}}};
    const Destination first{Opts{{"printer-info", "PDF"},
                                 {"printer-make-and-model", "Corvanta PDF"},
                                 {"printer-location", "here"},
                                 {"device-uri", "corvpcr3:/"}}};
    const Destination second{Opts{{"device-uri", "corvpcr3:/b"}, {"printer-info", "Second"}}};
    const std::string firstLine = "file corvpcr3 \"Corvanta PDF\" \"PDF\" "
                                  "\"MFG:Corvanta Software;MDL:Corvanta PDF;DES:PDF;CLS:PRINTER;CMD:POSTSCRIPT;\"";

    EXPECT_EQ(firstLine, FindDeviceLine({other, first, second}, "corvpcr3", "Corvanta Software"));
    EXPECT_EQ(std::nullopt, FindDeviceLine({other}, "corvpcr3", "Corvanta Software"));
    EXPECT_EQ(std::nullopt, FindDeviceLine({}, "corvpcr3", "Corvanta Software"));

    // No make-and-model: "Unknown"; no info: empty description fields.
    EXPECT_EQ("file corvpcr3 \"Unknown\" \"Second\" "
              "\"MFG:Corvanta Software;MDL:Unknown;DES:Second;CLS:PRINTER;CMD:POSTSCRIPT;\"",
              FindDeviceLine({second}, "corvpcr3", "Corvanta Software"));
    const Destination bare{Opts{{"device-uri", "corvpcr3:/"}, {"printer-make-and-model", "M"}}};
    EXPECT_EQ("file corvpcr3 \"M\" \"\" \"MFG:Corvanta Software;MDL:M;DES:;CLS:PRINTER;CMD:POSTSCRIPT;\"",
              FindDeviceLine({bare}, "corvpcr3", "Corvanta Software"));

    // The later of two equal options wins, for the device URI too.
    const Destination twice{Opts{{"device-uri", "corvpcr3:/"},
                                 {"printer-info", "old"},
                                 {"printer-info", "new"},
                                 {"device-uri", "ipp://elsewhere/"}}};
    EXPECT_EQ(std::nullopt, FindDeviceLine({twice}, "corvpcr3", "M"));
    const Destination twiceMatched{
        Opts{{"printer-info", "old"}, {"printer-info", "new"}, {"device-uri", "corvpcr3:/"}}};
    EXPECT_NE(std::string::npos, FindDeviceLine({twiceMatched}, "corvpcr3", "M")->find("\"new\""));

    // A queue's text cannot break the line or end a field early.
    const Destination hostile{Opts{{"device-uri", "corvpcr3:/"}, {"printer-info", "a\"b\nc"}}};
    const std::string line = *FindDeviceLine({hostile}, "corvpcr3", "M");
    EXPECT_EQ(std::string::npos, line.find('\n'));
    EXPECT_EQ(6, std::count(line.begin(), line.end(), '"'));
}

} // namespace
