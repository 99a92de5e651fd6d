// The pool of 64 KiB blocks under the operator slabs, the node chunks of
// long lists and a page's kept runs: blocks are aligned, apart and keep
// their bytes; given-up blocks serve later takes; empty regions beyond two
// go back to the system; several threads take and give at once; the slabs
// and chunks built on it give every block back.

#include "DOD/Util/BlockPool.h"
#include "DOD/Util/ChunkAllocator.h"
#include "DOD/Util/SlabStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace Corvanta::DOD::Util;

namespace {

constexpr std::size_t kBlocksPerRegion = BlockPool::kRegionBytes / BlockPool::kBlockBytes;

void Mark(void* block, unsigned char mark)
{
    std::memset(block, mark, BlockPool::kBlockBytes);
}

bool Marked(const void* block, unsigned char mark)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < BlockPool::kBlockBytes; i += 509)
        if (bytes[i] != mark)
            return false;
    return bytes[BlockPool::kBlockBytes - 1] == mark;
}

} // namespace

TEST(BlockPool, BlocksAreAlignedApartAndKeepTheirBytes)
{
    const BlockPool::Holdings before = BlockPool::Held();
    // More than three regions' worth, given back in a shuffled order.
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) {
        blocks.push_back(BlockPool::Take());
        Mark(blocks.back(), static_cast<unsigned char>(i + 1));
    }
    EXPECT_EQ(BlockPool::Held().blocksInUse, before.blocksInUse + 100);
    std::vector<std::uintptr_t> starts;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto start = reinterpret_cast<std::uintptr_t>(blocks[i]);
        EXPECT_EQ(start % BlockPool::kBlockBytes, 0u) << i;
        EXPECT_TRUE(Marked(blocks[i], static_cast<unsigned char>(i + 1))) << i;
        starts.push_back(start);
    }
    std::sort(starts.begin(), starts.end());
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], BlockPool::kBlockBytes) << "blocks overlap";

    std::vector<std::size_t> order(blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (std::size_t k = 0; k < order.size(); ++k) {
        BlockPool::Give(blocks[order[k]]);
        // Those still held are untouched by the others' going.
        for (std::size_t j = k + 1; j < order.size(); j += 7)
            ASSERT_TRUE(Marked(blocks[order[j]], static_cast<unsigned char>(order[j] + 1)));
    }
    BlockPool::Give(nullptr);
    EXPECT_EQ(BlockPool::Held().blocksInUse, before.blocksInUse);
}

TEST(BlockPool, GivenBlocksServeLaterTakes)
{
    // Blocks given up are taken again before any new memory is mapped: the
    // same number taken again lie in the regions the first ones did.
    const auto regionOf = [](void* block) {
        return reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(BlockPool::kRegionBytes - 1);
    };
    std::vector<void*> first;
    for (std::size_t i = 0; i < kBlocksPerRegion + 5; ++i)
        first.push_back(BlockPool::Take());
    const std::size_t regions = BlockPool::Held().regions;
    std::set<std::uintptr_t> firstRegions;
    for (void* block : first) {
        firstRegions.insert(regionOf(block));
        BlockPool::Give(block);
    }
    EXPECT_GE(firstRegions.size(), 2u);
    std::vector<void*> second;
    for (std::size_t i = 0; i < first.size(); ++i) {
        second.push_back(BlockPool::Take());
        EXPECT_EQ(firstRegions.count(regionOf(second.back())), 1u) << i;
    }
    EXPECT_EQ(BlockPool::Held().regions, regions);
    for (void* block : second)
        BlockPool::Give(block);
}

TEST(BlockPool, EmptyRegionsBeyondTwoGoBack)
{
    const BlockPool::Holdings before = BlockPool::Held();
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < 6 * kBlocksPerRegion; ++i)
        blocks.push_back(BlockPool::Take());
    const BlockPool::Holdings full = BlockPool::Held();
    EXPECT_EQ(full.blocksInUse, before.blocksInUse + blocks.size());
    EXPECT_GE(full.regions * kBlocksPerRegion, full.blocksInUse);
    for (void* block : blocks)
        BlockPool::Give(block);
    const BlockPool::Holdings after = BlockPool::Held();
    EXPECT_EQ(after.blocksInUse, before.blocksInUse);
    EXPECT_LE(after.regions, before.regions + 2) << "at most two empty regions stay";
    // Those kept serve the next takes without a new mapping.
    void* again = BlockPool::Take();
    EXPECT_EQ(BlockPool::Held().regions, after.regions);
    BlockPool::Give(again);
}

TEST(BlockPool, SeveralThreadsTakeAndGiveAtOnce)
{
    const BlockPool::Holdings before = BlockPool::Held();
    constexpr int kThreads = 8;
    std::vector<int> faults(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &faults] {
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            std::vector<std::pair<void*, unsigned char>> held;
            for (int step = 0; step < 3000; ++step) {
                if (held.size() < 40 && (held.empty() || random() % 2)) {
                    const auto mark = static_cast<unsigned char>(random() % 251 + 1);
                    void* block = BlockPool::Take();
                    Mark(block, mark);
                    held.emplace_back(block, mark);
                } else {
                    const std::size_t at = random() % held.size();
                    if (!Marked(held[at].first, held[at].second))
                        ++faults[static_cast<std::size_t>(t)];
                    BlockPool::Give(held[at].first);
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
                }
            }
            for (const auto& block : held) {
                if (!Marked(block.first, block.second))
                    ++faults[static_cast<std::size_t>(t)];
                BlockPool::Give(block.first);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(faults[static_cast<std::size_t>(t)], 0) << "thread " << t << ": a block changed under its holder";
    EXPECT_EQ(BlockPool::Held().blocksInUse, before.blocksInUse);
}

TEST(BlockPool, SlabsAndLongListsGiveEveryBlockBack)
{
    const BlockPool::Holdings before = BlockPool::Held();
    std::size_t during = 0;
    std::thread worker([&during] {
        std::vector<void*> objects;
        for (int i = 0; i < 100000; ++i)
            objects.push_back(SlabStore::Allocate(48));
        std::list<double, ChunkAllocator<double>> list;
        for (int i = 0; i < 40000; ++i)
            list.push_back(i);
        during = BlockPool::Held().blocksInUse;
        for (void* object : objects)
            SlabStore::Free(object, 48);
    });
    worker.join();
    // 100,000 objects of 48 bytes fill about 74 slabs; 40,000 list nodes of
    // 24 bytes about 14 chunks that are blocks.
    EXPECT_GE(during, before.blocksInUse + 80);
    EXPECT_EQ(BlockPool::Held().blocksInUse, before.blocksInUse);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlockPool, ABlockTouchedAfterItWasGivenUpIsCaught)
{
    // Objects in slabs and chunks are checked as heap objects are: memory
    // given back to the pool is off limits until it is taken again.
    void* block = BlockPool::Take();
    BlockPool::Give(block);
    EXPECT_DEATH(static_cast<volatile unsigned char*>(block)[100] = 1, "use-after-poison");
    void* again = BlockPool::Take();
    static_cast<volatile unsigned char*>(again)[100] = 1;
    BlockPool::Give(again);
}
#endif
