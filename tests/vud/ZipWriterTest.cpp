#include "converter/Error.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/Archive.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDirTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/mount.h>

using namespace Corvanta;
using namespace Corvanta::VUD;

namespace {

// One record of the central directory, read straight from the bytes.
struct CentralEntry {
    std::string name;
    unsigned flags = 0, method = 0, dosTime = 0, dosDate = 0, internalAttr = 0;
    std::uint32_t externalAttr = 0, compressedSize = 0, size = 0, localOffset = 0;
    unsigned localExtraLength = 0;
};

std::vector<CentralEntry> CentralDirectory(const std::vector<unsigned char>& z)
{
    auto u16 = [&](std::size_t p) { return unsigned(z[p]) | (unsigned(z[p + 1]) << 8); };
    auto u32 = [&](std::size_t p) { return std::uint32_t(u16(p)) | (std::uint32_t(u16(p + 2)) << 16); };
    std::vector<CentralEntry> entries;
    if (z.size() < 22)
        return entries;
    std::size_t eocd = z.size() - 22;
    while (eocd > 0 && u32(eocd) != 0x06054b50)
        --eocd;
    std::size_t p = u32(eocd + 16);
    const unsigned count = u16(eocd + 10);
    for (unsigned i = 0; i < count && p + 46 <= z.size() && u32(p) == 0x02014b50; ++i) {
        CentralEntry e;
        e.flags = u16(p + 8);
        e.method = u16(p + 10);
        e.dosTime = u16(p + 12);
        e.dosDate = u16(p + 14);
        e.compressedSize = u32(p + 20);
        e.size = u32(p + 24);
        const unsigned nameLen = u16(p + 28), extraLen = u16(p + 30), commentLen = u16(p + 32);
        e.internalAttr = u16(p + 36);
        e.externalAttr = u32(p + 38);
        e.localOffset = u32(p + 42);
        e.name.assign(z.begin() + p + 46, z.begin() + p + 46 + nameLen);
        e.localExtraLength = u16(e.localOffset + 28);
        entries.push_back(e);
        p += 46 + nameLen + extraLen + commentLen;
    }
    return entries;
}

class ZipWriter : public ScratchDirTest {};

std::string Extract(const std::filesystem::path& zip, const std::string& entry)
{
    return TestTools::Run({"unzip", "-p", zip.string(), entry}).output;
}

} // namespace

TEST_F(ZipWriter, PackageWithEntriesPassesUnzip)
{
    if (!TestTools::HaveProgram("unzip"))
        GTEST_SKIP() << "unzip is not installed";

    std::string big(100000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131) ^ (i >> 7));
    {
        std::ofstream(m_dir / "source.xml", std::ios::binary) << "<xml>from a file</xml>";
        std::ofstream(m_dir / "empty.bin", std::ios::binary);
    }

    const std::filesystem::path zip = m_dir / "out.odt";
    ArchiveFilePtr a = ArchiveOpen(zip.wstring());
    ArchiveCurrentFileOpen(a, L"mimetype", false);
    ArchiveWrite(a, "application/vnd.oasis.opendocument.text");
    ArchiveCurrentFileClose(a);

    ArchiveCurrentFileOpen(a, L"ppt\\media\\a.bin");
    std::istringstream stream(big);
    ArchiveWriteN(a, stream, 0, 100000);
    EXPECT_TRUE(stream.good());
    ArchiveWrite(a, "");
    const unsigned char none[1] = {0};
    ArchiveWriteN(a, none, 0);
    ArchiveCurrentFileClose(a);

    ArchiveCurrentFileOpen(a, L"content.xml");
    ArchiveWriteContentsOfFile(a, (m_dir / "source.xml").wstring());
    ArchiveCurrentFileClose(a);

    ArchiveCurrentFileOpen(a, L"empty");
    ArchiveWriteContentsOfFile(a, (m_dir / "empty.bin").wstring());
    ArchiveCurrentFileClose(a);

    ArchiveCurrentFileOpen(a, L"Pictures/\u00E4\u20AC.png");
    ArchiveWrite(a, "x");
    ArchiveCurrentFileClose(a);
    ArchiveClose(a);

    const TestTools::Result test = TestTools::Run({"unzip", "-t", zip.string()});
    EXPECT_EQ(test.status, 0) << test.output;

    const auto entries = CentralDirectory(ReadBytes(zip));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, "mimetype");
    EXPECT_EQ(entries[0].method, 0u); // stored, as OpenDocument requires
    EXPECT_EQ(entries[0].localOffset, 0u);
    EXPECT_EQ(entries[0].localExtraLength, 0u);
    EXPECT_EQ(entries[1].name, "ppt/media/a.bin");
    EXPECT_EQ(entries[1].method, 8u);
    EXPECT_EQ(entries[1].size, 100000u);
    EXPECT_EQ(entries[3].size, 0u);
    EXPECT_EQ(entries[4].name, "Pictures/\xC3\xA4\xE2\x82\xAC.png");
    EXPECT_EQ(entries[4].flags & 0x800, 0x800u); // the name is marked as UTF-8
    EXPECT_EQ(entries[1].flags & 0x800, 0u);
    // The archive library marks deflated text entries in the internal
    // attributes itself; the external attributes are ours.
    EXPECT_EQ(entries[0].internalAttr, 420u);
    for (const auto& e : entries)
        EXPECT_EQ(e.externalAttr, 420u) << e.name;

    EXPECT_EQ(Extract(zip, "mimetype"), "application/vnd.oasis.opendocument.text");
    EXPECT_EQ(Extract(zip, "ppt/media/a.bin"), big);
    EXPECT_EQ(Extract(zip, "content.xml"), "<xml>from a file</xml>");
}

TEST_F(ZipWriter, EntryTimesAreLocal)
{
    const char* saved = std::getenv("TZ");
    const std::string savedTZ = saved ? saved : "";
    setenv("TZ", "XXX-5", 1); // five hours east of UTC
    const std::filesystem::path zip = m_dir / "t.zip";
    ArchiveFilePtr a = ArchiveOpen(zip.wstring());
    ArchiveCurrentFileOpen(a, L"a");
    ArchiveCurrentFileClose(a);
    ArchiveCurrentFileOpen(a, L"b");
    ArchiveCurrentFileClose(a);
    ArchiveClose(a);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (saved)
        setenv("TZ", savedTZ.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    const auto entries = CentralDirectory(ReadBytes(zip));
    ASSERT_EQ(entries.size(), 2u);
    const CentralEntry& e = entries[0];
    EXPECT_EQ(1980 + (e.dosDate >> 9), unsigned(local.tm_year + 1900));
    EXPECT_EQ((e.dosDate >> 5) & 0xF, unsigned(local.tm_mon + 1));
    EXPECT_EQ(e.dosDate & 0x1F, unsigned(local.tm_mday));
    const int entryMinutes = int(e.dosTime >> 11) * 60 + int((e.dosTime >> 5) & 0x3F);
    const int nowMinutes = local.tm_hour * 60 + local.tm_min;
    EXPECT_LE(std::abs(nowMinutes - entryMinutes), 1);
}

TEST_F(ZipWriter, StreamCopies)
{
    const std::filesystem::path zip = m_dir / "s.zip";
    ArchiveFilePtr a = ArchiveOpen(zip.wstring());
    std::istringstream stream("0123456789");
    ArchiveCurrentFileOpen(a, L"beyond");
    ArchiveWriteN(a, stream, 50, 10); // beyond the end: nothing stored
    EXPECT_TRUE(stream.good());
    ArchiveCurrentFileClose(a);
    ArchiveCurrentFileOpen(a, L"part");
    ArchiveWriteN(a, stream, 4, 100); // shorter than asked
    EXPECT_TRUE(stream.good());
    ArchiveCurrentFileClose(a);
    EXPECT_VUD_ERROR(ArchiveWriteN(a, stream, -1, 5), ERR_WRONG_PARAM);

    // A stream whose reading fails after some bytes: an error, not a short
    // entry, and the stream is usable again afterwards.
    struct FailingBuffer : std::streambuf {
        char data[4] = {'a', 'b', 'c', 'd'};
        bool served = false;
        int_type underflow() override
        {
            if (served)
                throw std::runtime_error("device gone");
            served = true;
            setg(data, data, data + 4);
            return traits_type::to_int_type(data[0]);
        }
        pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
        {
            if (off != 0 || dir != std::ios_base::beg)
                return pos_type(off_type(-1));
            served = false;
            setg(nullptr, nullptr, nullptr);
            return pos_type(0);
        }
    } failing;
    std::istream broken(&failing);
    ArchiveCurrentFileOpen(a, L"broken");
    EXPECT_VUD_ERROR(ArchiveWriteN(a, broken, 0, 100), ERR_FILE_IO);
    EXPECT_FALSE(broken.bad());
    ArchiveCurrentFileClose(a);
    ArchiveClose(a);

    const auto entries = CentralDirectory(ReadBytes(zip));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].size, 0u);
    EXPECT_EQ(entries[1].size, 6u);
    if (TestTools::HaveProgram("unzip")) {
        EXPECT_EQ(Extract(zip, "part"), "456789");
    }
}

TEST_F(ZipWriter, Failures)
{
    EXPECT_VUD_ERROR(ArchiveOpen((m_dir / "no" / "such" / "x.zip").wstring()), ERR_FILE_CREATE);
    EXPECT_VUD_ERROR(ArchiveClose(nullptr), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(ArchiveCurrentFileOpen(nullptr, L"a"), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(ArchiveCurrentFileClose(nullptr), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(ArchiveWrite(nullptr, "a"), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(ArchiveWriteN(nullptr, reinterpret_cast<const unsigned char*>("a"), 1), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(ArchiveWriteContentsOfFile(nullptr, L"x"), ERR_WRONG_PARAM);

    const std::filesystem::path zip = m_dir / "f.zip";
    ArchiveFilePtr a = ArchiveOpen(zip.wstring());
    ArchiveCurrentFileOpen(a, L"a");
    EXPECT_VUD_ERROR(ArchiveWriteN(a, nullptr, 1), ERR_WRONG_PARAM);
    const std::filesystem::path missing = m_dir / "missing.bin";
    try {
        ArchiveWriteContentsOfFile(a, missing.wstring());
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_FILE_OPEN);
        EXPECT_EQ(e.entries[0].sec, ENOENT);
        EXPECT_EQ(e.entries[0].description, missing.string());
    }
    // A read error is not the end of the file: a folder opens but cannot be
    // read, and the entry must not be cut short silently.
    EXPECT_VUD_ERROR(ArchiveWriteContentsOfFile(a, m_dir.wstring()), ERR_FILE_IO);
    ArchiveCurrentFileClose(a);
    ArchiveClose(a);
}

TEST_F(ZipWriter, AFullDiskIsReported)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    bool failed = false;
    try {
        ArchiveFilePtr a = ArchiveOpen(L"/dev/full");
        try {
            ArchiveCurrentFileOpen(a, L"a");
            ArchiveWrite(a, std::string(200000, 'x'));
            ArchiveCurrentFileClose(a);
        } catch (const Error& e) {
            failed = true;
            EXPECT_EQ(e.Code(), ERR_FILE_IO);
        }
        try {
            ArchiveClose(a);
        } catch (const Error& e) {
            failed = true;
            EXPECT_EQ(e.Code(), ERR_FILE_IO);
        }
    } catch (const Error& e) {
        failed = true;
    }
    EXPECT_TRUE(failed);
}

// A package on a full disk: the failure names the package and carries the
// system's reason, at whichever call it shows.
TEST_F(ZipWriter, AFailedWriteNamesThePackageAndTheSystemError)
{
    const std::filesystem::path small = m_dir / "small";
    std::filesystem::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no right to mount a small file system";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small.string()};
    const std::filesystem::path zip = small / "out.docx";
    std::string noise(400000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    Error failure(ERR_UNKNOWN, CORVANTA_HERE);
    bool failed = false;
    ArchiveFilePtr a = ArchiveOpen(zip.wstring());
    try {
        ArchiveCurrentFileOpen(a, L"word/document.xml", false);
        ArchiveWrite(a, noise);
        ArchiveCurrentFileClose(a);
    } catch (const Error& e) {
        failure = e;
        failed = true;
    }
    try {
        ArchiveClose(a);
    } catch (const Error& e) {
        if (!failed)
            failure = e;
        failed = true;
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(failure.Code(), ERR_FILE_IO);
    EXPECT_EQ(failure.entries[0].sec, ENOSPC);
    EXPECT_EQ(failure.entries[0].description, zip.string());
}

namespace {

// A monitor whose user has pressed Cancel once `cancelled` is set.
class CancelMonitor : public ProgressMonitor {
public:
    int Show(int, int, Message) override { return 100; }
    void SetProgress(int) override {}
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override { return cancelled; }
    bool cancelled = false;
};

} // namespace

// While a scope names a monitor, a cancel ends the next write into a
// package; outside it, writes go on.
TEST_F(ZipWriter, ACancelEndsTheWritingOfAPackageInItsScope)
{
    CancelMonitor monitor;
    ArchiveFilePtr a = ArchiveOpen((m_dir / "cancelled.zip").wstring());
    ArchiveCurrentFileOpen(a, L"a");
    {
        const ArchiveInterruptionScope scope(&monitor);
        ArchiveWrite(a, "before the cancel");
        monitor.cancelled = true;
        EXPECT_VUD_ERROR(ArchiveWrite(a, "after the cancel"), ERR_ABORTED);
        const unsigned char bytes[] = {1, 2, 3};
        EXPECT_VUD_ERROR(ArchiveWriteN(a, bytes, 3), ERR_ABORTED);
    }
    ArchiveWrite(a, "outside the scope");
    ArchiveCurrentFileClose(a);
    ArchiveClose(a);
}
