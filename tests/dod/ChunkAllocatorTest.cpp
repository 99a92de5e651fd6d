// Lists whose nodes come from their own chunks (the content operator list,
// the shape lists): they behave as lists with the standard allocator under
// what their users do (inserting in the middle, erasing while iterating,
// splicing within the list, keeping iterators across insertions, copying,
// moving, swapping, clearing and refilling, tearing down with many nodes),
// erased nodes serve later insertions, and lists on several threads, or made
// on one thread and given up on another, stay apart.

#include "DOD/Util/ChunkAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using Corvanta::DOD::Util::ChunkAllocator;

namespace {

template <typename T> using ChunkList = std::list<T, ChunkAllocator<T>>;

template <typename T> std::vector<T> Items(const ChunkList<T>& list)
{
    return std::vector<T>(list.begin(), list.end());
}

template <typename T> std::vector<T> Items(const std::list<T>& list)
{
    return std::vector<T>(list.begin(), list.end());
}

// A record of the shape list's size with a member that owns memory, so that
// a node destroyed twice or never shows under the sanitizers.
struct Record {
    int key = 0;
    std::string text;
    bool operator==(const Record& other) const { return key == other.key && text == other.text; }
};

TEST(ChunkAllocator, RandomEditsMatchAStandardList)
{
    // The operations the lists' users perform, drawn at random, applied to a
    // chunk list and a standard list alike; both must hold the same values
    // after every step. Positions are kept across insertions as users keep
    // their cursors.
    std::mt19937 random(20261220);
    ChunkList<Record> chunked;
    std::list<Record> plain;
    auto chunkedCursor = chunked.end();
    auto plainCursor = plain.end();
    for (int step = 0; step < 20000; ++step) {
        const int kind = static_cast<int>(random() % 8);
        const Record r{static_cast<int>(random() % 1000), std::string(random() % 40, 'x')};
        const std::size_t size = plain.size();
        const std::size_t at = size ? random() % size : 0;
        auto ci = std::next(chunked.begin(), static_cast<long>(at));
        auto pi = std::next(plain.begin(), static_cast<long>(at));
        switch (kind) {
        case 0:
            chunked.push_front(r);
            plain.push_front(r);
            break;
        case 1:
            chunked.push_back(r);
            plain.push_back(r);
            break;
        case 2: // insert in the middle; the cursor stays valid
            chunkedCursor = chunked.insert(ci, r);
            plainCursor = plain.insert(pi, r);
            break;
        case 3: // erase while iterating: every element with an odd key
            if (random() % 16 == 0) {
                for (auto it = chunked.begin(); it != chunked.end();)
                    it = it->key % 2 ? chunked.erase(it) : std::next(it);
                for (auto it = plain.begin(); it != plain.end();)
                    it = it->key % 2 ? plain.erase(it) : std::next(it);
                chunkedCursor = chunked.end();
                plainCursor = plain.end();
            }
            break;
        case 4: // move one element before another, within the list
            if (size) {
                const std::size_t to = random() % (size + 1);
                chunked.splice(std::next(chunked.begin(), static_cast<long>(to)), chunked, ci);
                plain.splice(std::next(plain.begin(), static_cast<long>(to)), plain, pi);
            }
            break;
        case 5: // move a run to the front, within the list
            if (size && at > 0) {
                chunked.splice(chunked.begin(), chunked, ci, chunked.end());
                plain.splice(plain.begin(), plain, pi, plain.end());
            }
            break;
        case 6:
            if (size && ci != chunkedCursor) {
                chunked.erase(ci);
                plain.erase(pi);
            }
            break;
        case 7: // write through the kept cursor
            if (chunkedCursor != chunked.end()) {
                chunkedCursor->key = r.key;
                plainCursor->key = r.key;
            }
            break;
        }
        ASSERT_EQ(chunked.size(), plain.size()) << "step " << step;
        if (step % 500 == 0) {
            ASSERT_TRUE(Items(chunked) == Items(plain)) << "step " << step;
        }
    }
    EXPECT_TRUE(Items(chunked) == Items(plain));
    chunked.sort([](const Record& a, const Record& b) { return a.key < b.key; });
    plain.sort([](const Record& a, const Record& b) { return a.key < b.key; });
    EXPECT_TRUE(Items(chunked) == Items(plain));
}

TEST(ChunkAllocator, CopiesMovesAndSwapsKeepTheirNodesApart)
{
    ChunkList<int> a{1, 2, 3};
    ChunkList<int> copy(a);
    EXPECT_NE(copy.get_allocator(), a.get_allocator()) << "a copy has chunks of its own";
    copy.push_back(4);
    a.clear();
    EXPECT_EQ(Items(copy), (std::vector<int>{1, 2, 3, 4}));

    ChunkList<int> assigned{9};
    assigned = copy; // keeps its own chunks
    EXPECT_NE(assigned.get_allocator(), copy.get_allocator());
    copy.clear();
    EXPECT_EQ(Items(assigned), (std::vector<int>{1, 2, 3, 4}));

    ChunkList<int> moved(std::move(assigned));
    EXPECT_EQ(Items(moved), (std::vector<int>{1, 2, 3, 4}));
    // The list moved from shares the chunks: its nodes go with the other's.
    assigned.push_back(5);
    moved.splice(moved.end(), assigned);
    EXPECT_EQ(Items(moved), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(assigned.empty());

    ChunkList<int> other{7, 8};
    const auto kept = other.begin();
    moved.swap(other);
    EXPECT_EQ(Items(moved), (std::vector<int>{7, 8}));
    EXPECT_EQ(Items(other), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(*kept, 7) << "iterators follow their nodes through a swap";
    moved.erase(kept);
    EXPECT_EQ(Items(moved), (std::vector<int>{8}));

    auto held = std::make_shared<ChunkList<int>>(other.rbegin(), other.rend());
    other = std::move(*held); // the old nodes go back to the old chunks first
    held.reset();
    EXPECT_EQ(Items(other), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST(ChunkAllocator, ErasedNodesServeLaterInsertions)
{
    // A short list lives in heap chunks; a long one also in the larger
    // chunks that are blocks of the pool.
    for (const int count : {100, 40000}) {
        ChunkList<double> list;
        for (int i = 0; i < count; ++i)
            list.push_back(i);
        std::vector<const double*> before;
        for (const double& v : list)
            before.push_back(&v);
        list.clear();
        for (int i = 0; i < count; ++i)
            list.push_front(-i);
        std::vector<const double*> after;
        for (const double& v : list)
            after.push_back(&v);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after) << count << " nodes: a refilled list takes no new memory";
        EXPECT_EQ(list.front(), -(count - 1));
        EXPECT_EQ(list.back(), 0);
    }
}

TEST(ChunkAllocator, LargeListsAndRecordsOfEverySize)
{
    // Beyond many chunks, with records smaller than a free-list link and
    // larger than the biggest chunk step; each list is torn down whole.
    ChunkList<char> small;
    ChunkList<std::vector<int>> large;
    for (int i = 0; i < 100000; ++i) {
        small.push_back(static_cast<char>(i));
        if (i % 10 == 0)
            large.emplace_back(static_cast<std::size_t>(i % 7), i);
    }
    EXPECT_EQ(small.size(), 100000u);
    EXPECT_EQ(static_cast<unsigned char>(*std::next(small.begin(), 70000)), 70000 % 256);
    EXPECT_EQ(large.size(), 10000u);
    EXPECT_EQ(std::next(large.begin(), 123)->size(), 1230u % 7);
    // Allocations of more than one element bypass the chunks.
    ChunkAllocator<Record> allocator;
    Record* block = allocator.allocate(5);
    Record* single = allocator.allocate(1);
    EXPECT_NE(block, nullptr);
    EXPECT_NE(single, nullptr);
    // GCC 12 follows the node into the heap's branch of deallocate, which a
    // node of the chunks never takes, and warns of freeing inside a chunk.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
    allocator.deallocate(single, 1);
#pragma GCC diagnostic pop
    allocator.deallocate(block, 5);
}

TEST(ChunkAllocator, ListsOnSeveralThreadsAndHandedBetweenThem)
{
    // Pages convert on several threads, each with lists of its own; a list
    // may be given up on another thread than the one that filled it.
    constexpr int kThreads = 4;
    std::vector<std::unique_ptr<ChunkList<int>>> made(kThreads);
    std::vector<long long> sums(kThreads, 0);
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t, &made, &sums] {
                ChunkList<int> local;
                auto list = std::make_unique<ChunkList<int>>();
                for (int i = 0; i < 50000; ++i) {
                    local.push_back(i * t);
                    list->push_front(i);
                    if (i % 3 == 0)
                        local.pop_front();
                }
                for (int v : local)
                    sums[static_cast<std::size_t>(t)] += v;
                made[static_cast<std::size_t>(t)] = std::move(list);
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        long long expected = 0;
        for (int i = 0; i < 50000; ++i)
            expected += static_cast<long long>(i) * t;
        for (int i = 0; i < 50000; i += 3)
            expected -= static_cast<long long>(i / 3) * t; // popped: the oldest remaining each time
        EXPECT_EQ(sums[static_cast<std::size_t>(t)], expected) << "thread " << t;
        ASSERT_EQ(made[static_cast<std::size_t>(t)]->size(), 50000u);
        EXPECT_EQ(made[static_cast<std::size_t>(t)]->front(), 49999);
    }
    // Given up here, on the calling thread.
    made.clear();
}

} // namespace
