#pragma once
// The clipped reads of the current path that the passes over one page make
// (DrawClip.h, Draw::ReadCurrentPathClipped), kept by the painting
// operator's number: the steps of one operator (lines, blocks, the survey,
// shapes) and a later pass over the same page (the background render after
// the conversion pass) find the read of the first step instead of
// intersecting the path with the clip again. A kept read answers only when
// every input is equal: the path's vertices, the clip path, the matrix and
// both rules.
//
// The clip path comes with its version (GraphicsState::ClipVersion): equal
// versions are equal clips, so a page of many fills under one clip of tens
// of thousands of vertices meets that clip's vertices once, not once per
// fill. Another pass over the page has other versions for the same clips:
// a kept clip is compared with such a clip once, and then known by its
// version too.
//
// What a page's reads keep lies in blocks that are filled one after another
// and go together: no heap block per read. Reads under the same clip, matrix
// and clip rule share one copy of them.

#include "DOD/Util/BlockPool.h"
#include "converter/Types.h"

#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace agg {
class clipper_operand;
}

namespace Corvanta {
namespace VUD {
namespace PDF {

// Runs of values that stay where they are put: each run lies in one block;
// a run that does not fit what is left of the current block starts the
// next. Blocks grow from 4 KiB to 64 KiB, the pool's blocks (a longer run
// gets a block of its size); what a block does not hold yet is left
// untouched.
template <class T> class KeptRuns {
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "runs are copied as bytes and given up without destructors");

public:
    // A copy of a[0, na) followed by b[0, nb) in one run: nullptr when both
    // are empty.
    T* Add(const T* a, std::size_t na, const T* b = nullptr, std::size_t nb = 0)
    {
        const std::size_t n = na + nb;
        if (n == 0)
            return nullptr;
        if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().size < n) {
            m_blocks.emplace_back(std::max(n, m_next));
            m_next = std::min(m_next * 2, kMost);
        }
        Block& block = m_blocks.back();
        T* at = block.data + block.size;
        std::copy(a, a + na, at);
        std::copy(b, b + nb, at + na);
        block.size += n;
        return at;
    }
    void Clear()
    {
        m_blocks.clear();
        m_next = kFirst;
    }

private:
    struct Block {
        T* data = nullptr;
        std::size_t size = 0;
        std::size_t capacity = 0;
        bool pooled = false;

        explicit Block(std::size_t n)
            : pooled(n == kMost && sizeof(T) * kMost == DOD::Util::BlockPool::kBlockBytes)
        {
            data = pooled ? static_cast<T*>(DOD::Util::BlockPool::Take()) : std::allocator<T>().allocate(n);
            capacity = n;
        }
        ~Block()
        {
            if (!data)
                return;
            if (pooled)
                DOD::Util::BlockPool::Give(data);
            else
                std::allocator<T>().deallocate(data, capacity);
        }
        Block(Block&& other) noexcept
            : data(other.data), size(other.size), capacity(other.capacity), pooled(other.pooled)
        {
            other.data = nullptr;
        }
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        Block& operator=(Block&&) = delete;
    };
    static constexpr std::size_t kFirst = std::max<std::size_t>(1, (std::size_t(4) << 10) / sizeof(T));
    static constexpr std::size_t kMost = std::max<std::size_t>(1, (std::size_t(64) << 10) / sizeof(T));
    std::vector<Block> m_blocks;
    std::size_t m_next = kFirst;
};

// Clip paths of many points read into the polygon clipper's integers once
// (agg::clipper_operand) for the intersections made under them: the fills
// under a form's clip and the clips of its items. The last few clips read
// are kept, each found by the version of the clip it was read from, and
// else by a copy of its vertices that a clip of another version must equal
// (the same clip met again in another pass), which then takes that version.
class ClipOperands {
public:
    ClipOperands();
    ~ClipOperands();
    ClipOperands(const ClipOperands&) = delete;
    ClipOperands& operator=(const ClipOperands&) = delete;

    // The operand of `clip` of version `version` (GraphicsState::ClipVersion:
    // two clips of one version are the same clip), read at the clipper
    // scaling of the interpreter's intersections; null for a clip of few
    // points or of curves (each operation reads those). `spans`, when given,
    // is set to the clip's profile of edge heights (ClipSpans, made on first
    // use) beside it.
    const agg::clipper_operand* Find(const agg::path_storage& clip, std::uint64_t version,
                                     const ClipSpans** spans = nullptr);
    void Clear();

private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::uint64_t m_clock = 0;
};

class ClippedReads {
public:
    // The operand of `clip` of version `clipVersion` (see ClipOperands::Find).
    const agg::clipper_operand* ClipOperand(const agg::path_storage& clip, std::uint64_t clipVersion,
                                            const ClipSpans** spans = nullptr)
    {
        return m_operands.Find(clip, clipVersion, spans);
    }
    // Appends the clipped read of `path` for operator `number` to `points`
    // and `flags`, adding to `pointCount` and `subpathCount`; `clipVersion`
    // is the version of `clip` (GraphicsState::ClipVersion).
    void Read(std::int32_t number, agg::path_storage& path, agg::path_storage& clip, std::uint64_t clipVersion,
              const agg::trans_affine& matrix, std::int32_t clipRule, std::int32_t fillRule,
              std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount, int& subpathCount);
    // Forgets every kept read (another page).
    void Clear();

private:
    // Vertices as x, y and the command.
    struct Vertices {
        const PointF* xy = nullptr;
        const unsigned char* commands = nullptr;
        std::size_t size = 0;
    };
    // What reads share: the clip path, the matrix and the clip's rule. The
    // clip's vertices are known to be those of the clip of version
    // `clipVersion`, and not those of version `otherVersion` (0: none).
    struct Setting {
        Vertices clip;
        double matrix[6] = {0, 0, 0, 0, 0, 0};
        std::int32_t clipRule = 0;
        std::uint64_t clipVersion = 0;
        std::uint64_t otherVersion = 0;
    };
    // A kept read: the path's vertices and then the read's points in one
    // run of coordinates, the path's commands and then the points' flags in
    // one run of bytes.
    struct Kept {
        std::int32_t number = 0;
        std::int32_t fillRule = 0;
        int pointCount = 0;
        int subpathCount = 0;
        std::uint32_t pathSize = 0;
        std::uint32_t size = 0;
        Setting* setting = nullptr;
        const PointF* xy = nullptr;
        const unsigned char* bytes = nullptr;
    };
    // A copy of the vertices of the clip of one version, made once per
    // version when a read or a kept setting needs it.
    struct ClipCopy {
        std::uint64_t version = 0;
        std::vector<PointF> xy;
        std::vector<unsigned char> commands;
        // The vertices a curve-reading source gives for them, or
        // kUnknownVertices (DrawClip.cpp) when some are curves.
        std::size_t readVertices = 0;
    };
    // The last read made, with copies of its inputs (the clip by version).
    struct Last {
        bool valid = false;
        std::vector<PointF> pathXY;
        std::vector<unsigned char> pathCommands;
        std::uint64_t clipVersion = 0;
        double matrix[6] = {0, 0, 0, 0, 0, 0};
        std::int32_t clipRule = 0;
        std::int32_t fillRule = 0;
        std::vector<PointF> points;
        std::vector<unsigned char> flags;
        int pointCount = 0;
        int subpathCount = 0;
    };

    Kept* Find(std::int32_t number);
    // Keeps the last read for operator `number` (in place of `kept` when
    // given); `clip` is the clip of the last read.
    void Keep(Kept* kept, std::int32_t number, const agg::path_storage& clip);
    // Whether the vertices of `setting` are those of `clip` of `version`.
    static bool SameClip(Setting& setting, const agg::path_storage& clip, std::uint64_t version);
    // The copy of `clip` of `version`.
    const ClipCopy& CopyOf(const agg::path_storage& clip, std::uint64_t version);
    Kept& At(std::size_t i) { return m_kept[i / kKeptBlock][i % kKeptBlock]; }

    // Kept reads in increasing operator numbers (a pass numbers its
    // operators upwards; a number below the last kept is not kept), in
    // blocks of kKeptBlock that stay where they are.
    static constexpr std::size_t kKeptBlock = 1024;
    std::vector<std::vector<Kept>> m_kept;
    std::size_t m_keptCount = 0;
    std::size_t m_cursor = 0;
    KeptRuns<Setting> m_settings;
    Setting* m_lastSetting = nullptr;
    ClipCopy m_clip;
    KeptRuns<PointF> m_xy;
    KeptRuns<unsigned char> m_bytes;
    // Bytes kept, within kMaxKeptBytes.
    std::size_t m_keptBytes = 0;
    static constexpr std::size_t kMaxKeptBytes = std::size_t(32) << 20;
    Last m_last;
    ClipOperands m_operands;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
