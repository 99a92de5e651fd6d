// The slabs of the typed content operators: objects of every size keep
// their bytes while they live, whatever is given up around them and on
// whichever thread; objects made by one thread and given up by another (a
// page converted on a worker, its document closed on the caller); objects
// made while a thread ends; and typed operator lists loaded, edited and
// dropped on several threads at once.

#include "DOD/Util/SlabStore.h"

#include "TypedOperatorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Corvanta::DOD;
namespace SlabStore = Corvanta::DOD::Util::SlabStore;

namespace {

struct Block {
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
};

Block Make(std::size_t size, unsigned char mark)
{
    auto* bytes = static_cast<unsigned char*>(SlabStore::Allocate(size));
    std::memset(bytes, mark, size);
    return {bytes, size, mark};
}

bool Intact(const Block& b)
{
    for (std::size_t i = 0; i < b.size; ++i)
        if (b.bytes[i] != b.mark)
            return false;
    return true;
}

TEST(SlabStore, ObjectsKeepTheirBytesWhateverIsGivenUpAroundThem)
{
    std::mt19937 random(70);
    std::vector<Block> live;
    for (int step = 0; step < 60000; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t k = random() % live.size();
            ASSERT_TRUE(Intact(live[k])) << "step " << step;
            SlabStore::Free(live[k].bytes, live[k].size);
            live[k] = live.back();
            live.pop_back();
            continue;
        }
        // Mostly small, now and then beyond the slab objects' bound.
        const std::size_t size = random() % 50 == 0 ? SlabStore::kLargestObject + 1 + random() % 2000
                                                    : 1 + random() % SlabStore::kLargestObject;
        live.push_back(Make(size, static_cast<unsigned char>(step)));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(live.back().bytes) % alignof(std::max_align_t), 0u);
    }
    for (const Block& b : live) {
        EXPECT_TRUE(Intact(b));
        SlabStore::Free(b.bytes, b.size);
    }
    SlabStore::Free(nullptr, 16);
}

TEST(SlabStore, ObjectsMadeOnOneThreadAreGivenUpOnOthers)
{
    // Made on workers that end before their objects go; given up on the
    // calling thread and, half of them, on a thread of their own.
    constexpr int kWorkers = 4;
    std::vector<std::vector<Block>> made(kWorkers);
    {
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w)
            workers.emplace_back([w, &made] {
                for (int i = 0; i < 20000; ++i)
                    made[static_cast<std::size_t>(w)].push_back(
                        Make(static_cast<std::size_t>(8 + (i * 7 + w) % 200), static_cast<unsigned char>(w + i)));
            });
        for (std::thread& t : workers)
            t.join();
    }
    std::thread other([&made] {
        for (int w = 0; w < kWorkers; w += 2)
            for (const Block& b : made[static_cast<std::size_t>(w)]) {
                EXPECT_TRUE(Intact(b));
                SlabStore::Free(b.bytes, b.size);
            }
    });
    for (int w = 1; w < kWorkers; w += 2)
        for (const Block& b : made[static_cast<std::size_t>(w)]) {
            EXPECT_TRUE(Intact(b));
            SlabStore::Free(b.bytes, b.size);
        }
    other.join();
}

TEST(SlabStore, ObjectsMadeWhileAThreadEnds)
{
    // An object made by a thread-local destructor that runs after the
    // thread's slab record is gone still lives until it is given up.
    struct MakesAtExit {
        std::vector<Block>* out = nullptr;
        ~MakesAtExit()
        {
            if (out)
                out->push_back(Make(40, 0x5a));
        }
    };
    std::vector<Block> late;
    std::thread t([&late] {
        static thread_local MakesAtExit maker;
        maker.out = &late;
        // The slab record comes to life after `maker`, so it ends first.
        SlabStore::Free(SlabStore::Allocate(24), 24);
    });
    t.join();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_TRUE(Intact(late[0]));
    SlabStore::Free(late[0].bytes, late[0].size);
}

TEST(SlabStore, TypedListsOnSeveralThreadsAtOnce)
{
    std::string content;
    for (int i = 0; i < 3000; ++i)
        content += "q 1 0 0 1 " + std::to_string(i) + " 0 cm 0 0 m 5 5 l 0 0 10 10 re f* (x) Tj Q\n";
    const auto load = [&content] {
        auto list = std::make_unique<ADP::Content::Operators>(PDF_VERSION_1_7, COS::Compression(), false);
        list->Load(std::make_shared<IO::ConstStringBuffer>(content));
        return list;
    };
    const std::size_t expected = load()->GetOperators().size();
    ASSERT_EQ(expected, 3000u * 8);
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<ADP::Content::Operators>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &kept, &load] {
            for (int round = 0; round < 3; ++round) {
                auto list = load();
                // Every other operator replaced by a clone of itself.
                auto& ops = list->GetOperators();
                bool odd = false;
                for (auto it = ops.begin(); it != ops.end(); ++it, odd = !odd)
                    if (odd) {
                        ADP::Content::Operator* copy = (*it)->Clone().release();
                        delete *it;
                        *it = copy;
                    }
                kept[static_cast<std::size_t>(t)] = std::move(list);
            }
        });
    for (std::thread& t : threads)
        t.join();
    const std::string saved = [&] {
        std::string out;
        kept[0]->Save(std::make_shared<IO::StringBuffer>(out));
        return out;
    }();
    for (auto& list : kept) {
        EXPECT_EQ(list->GetOperators().size(), expected);
        std::string out;
        list->Save(std::make_shared<IO::StringBuffer>(out));
        EXPECT_EQ(out, saved);
    }
    // Given up here, on the calling thread.
    kept.clear();
}

} // namespace
