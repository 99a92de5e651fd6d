// Memory that runs out while a damaged file is loaded, repaired and saved is
// reported, never taken for damage: with the n-th allocation failing, for
// every n the work makes, a run either fails with the memory error or gives
// the same pages, contents and objects as the run with memory enough. A
// repair that passed over an object whose read ran out of memory, and a save
// that then wrote the file without it, would give fewer with success.

#include "AllocationFailures.h"
#include "DALCoreTestSupport.h"

#include "DOD/COS/Document.h"
#include "DOD/DAL/Content.h"
#include "DOD/IO/StringBuffer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <new>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

std::string PageContent(int page)
{
    return "BT /F1 12 Tf 72 700 Td (words of page " + std::to_string(page) + ") Tj ET";
}

// Three pages with a font, in a classic table, damaged by `damage`.
enum class Damage { None, EntryOff, EntryAtZero, NoStartXRef, HeaderDamaged };

std::string Fixture(Damage damage)
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>");
    for (int p = 0; p < 3; ++p)
        b.Object(static_cast<ObjectNumber>(3 + p),
                 "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 6 0 R >> >> "
                 "/Contents " +
                     std::to_string(7 + p) + " 0 R >>");
    b.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int p = 0; p < 3; ++p)
        b.Stream(static_cast<ObjectNumber>(7 + p), "", PageContent(p + 1));
    b.Object(10, "<< /Producer (fixture) >>");
    if (damage == Damage::EntryOff)
        b.offsets[8] -= 3;
    if (damage == Damage::EntryAtZero)
        b.offsets[4] = 0;
    const std::int64_t header = b.offsets[9];
    b.ClassicXRef("/Size 11 /Root 1 0 R /Info 10 0 R");
    if (damage == Damage::NoStartXRef)
        b.data.erase(b.data.rfind("startxref"));
    if (damage == Damage::HeaderDamaged)
        b.data[static_cast<std::size_t>(header)] = '\xC8';
    return b.data;
}

class AllocationFailureTest : public DALCoreTest {
protected:
    // What the work gives: the page count, each page's content and the
    // number of objects of the file the save wrote, read back.
    struct Outcome {
        std::uint32_t pages = 0;
        std::vector<std::string> contents;
        std::size_t savedObjects = 0;
        std::vector<std::string> savedContents;
        bool operator==(const Outcome& o) const
        {
            return pages == o.pages && contents == o.contents && savedObjects == o.savedObjects &&
                   savedContents == o.savedContents;
        }
    };

    static std::vector<std::string> Contents(DAL::Document& doc)
    {
        std::vector<std::string> contents;
        const std::uint32_t n = doc.GetPageCount();
        for (std::uint32_t p = 1; p <= n; ++p)
            contents.push_back(DAL::PageContentData(doc.GetCore()->FindPage(p), nullptr));
        return contents;
    }

    // Opens, reads every page and saves: the work whose allocations fail.
    void Work(const std::string& bytes, Outcome& outcome, std::string& saved)
    {
        std::string source = bytes;
        saved.clear();
        DAL::DocumentOptions options;
        DAL::Document doc(Over(source), nullptr, options);
        outcome.pages = doc.GetPageCount();
        outcome.contents = Contents(doc);
        doc.SaveTo(Over(saved));
    }

    // The saved file, read back with memory enough.
    void ReadBack(const std::string& saved, Outcome& outcome)
    {
        std::string copy = saved;
        DAL::DocumentOptions options;
        DAL::Document doc(Over(copy), nullptr, options);
        outcome.savedContents = Contents(doc);
        COS::Document cos(std::make_shared<IO::StringBuffer>(copy), false, nullptr, 0, COS::Options());
        COS::Document::References all;
        cos.GetExistingIndirectObjects(all, 0, 0);
        outcome.savedObjects = all.size();
    }
};

} // namespace

TEST_F(AllocationFailureTest, LoadRepairAndSaveFailWithTheMemoryErrorOrGiveEverything)
{
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"undamaged", Damage::None},
        {"entry a few bytes off", Damage::EntryOff},
        {"entry at offset 0", Damage::EntryAtZero},
        {"no startxref", Damage::NoStartXRef},
        {"damaged header", Damage::HeaderDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Fixture(c.damage);
        Outcome expected;
        std::string saved;
        std::uint64_t steps = 0;
        ASSERT_NO_THROW(steps = CountAllocations([&] { Work(bytes, expected, saved); }));
        ASSERT_NO_THROW(ReadBack(saved, expected));
        ASSERT_EQ(expected.pages, 3u);
        ASSERT_EQ(expected.contents, (std::vector<std::string>{PageContent(1), PageContent(2), PageContent(3)}));
        ASSERT_EQ(expected.savedContents, expected.contents);
        ASSERT_GT(steps, 100u);
        // Every allocation of the smaller runs, every few of the larger,
        // so that each case stays near a thousand runs.
        const std::uint64_t stride = steps / 1000 + 1;
        std::size_t failedRuns = 0, memoryErrors = 0;
        for (std::uint64_t n = 1; n <= steps; n += stride) {
            Outcome outcome;
            std::string error;
            bool failed = false;
            {
                AllocationFailure failure(n);
                try {
                    Work(bytes, outcome, saved);
                } catch (const Error& e) {
                    failed = true;
                    if (e.Code() != ERR_NOT_ENOUGH_MEMORY)
                        error = GetErrorCodeName(e.Code());
                } catch (const std::bad_alloc&) {
                    failed = true;
                }
                if (!failure.Failed())
                    continue; // the work took another way and made fewer allocations
            }
            ++failedRuns;
            if (failed) {
                ++memoryErrors;
                EXPECT_EQ(error, "") << "allocation " << n << " failed the work with another error";
                continue;
            }
            ASSERT_NO_THROW(ReadBack(saved, outcome)) << "allocation " << n;
            EXPECT_TRUE(outcome == expected)
                << "allocation " << n << " of " << steps << ": success with " << outcome.pages << " pages, "
                << outcome.savedObjects << " objects saved (of " << expected.savedObjects << "), contents "
                << ::testing::PrintToString(outcome.contents) << ", saved contents "
                << ::testing::PrintToString(outcome.savedContents);
            if (HasFailure())
                return;
        }
        EXPECT_GT(failedRuns, 0u);
        EXPECT_GT(memoryErrors, 0u);
    }
}

TEST_F(AllocationFailureTest, SharedRecordKeepsAFailureWhoseCopyRunsOutOfMemory)
{
    // A worker's failure (an image row's, say) goes into the record its
    // work shares. When the copy of its record fails for want of memory
    // (its description), its code goes in alone: the work fails with the
    // row's error, never counts as done with an empty record. A record that
    // holds a failure already keeps it.
    const Error caught(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, std::string(200, 'x'));
    const struct {
        const char* name;
        Error before;
        ErrorCode expected;
    } cases[] = {
        {"empty record", Error(), ERR_PDF_OBJECT_DAMAGED},
        {"record holding a failure", Error(ERR_WRONG_FORMAT, CORVANTA_HERE), ERR_WRONG_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mutex lock;
        Error shared = c.before;
        {
            AllocationFailure failure(1);
            DAL::SaveExceptionDetails(lock, shared, CORVANTA_HERE, caught);
            EXPECT_TRUE(failure.Failed());
        }
        EXPECT_TRUE(shared.Failed());
        EXPECT_EQ(shared.Code(), c.expected);
        // With memory enough the whole record goes in front.
        Error whole = c.before;
        DAL::SaveExceptionDetails(lock, whole, CORVANTA_HERE, caught);
        EXPECT_EQ(whole.Code(), ERR_PDF_OBJECT_DAMAGED);
        EXPECT_EQ(whole.entries[0].description, caught.entries[0].description);
    }
}
