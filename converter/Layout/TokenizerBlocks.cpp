// Blocks of lines set side by side, as the authors of a paper stand under
// its title: each author's name, and under it the institution, the address
// and the e-mail, centred under the name, two to four such blocks in a row,
// and perhaps a second row of them below. The row analysis makes one table
// of them, whose rows run across the blocks ("name name name", then
// "institution institution institution"); each block reads whole, as the
// page shows it, the left one first, one row of blocks after the other.

#include "converter/Layout/Tokenizer.h"
#include "converter/Layout/TokenizerPositionsSupport.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <optional>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// The most blocks a row of them holds, and the most lines of one block.
constexpr std::size_t kMostBlocks = 6;
constexpr std::size_t kMostBlockLines = 8;

bool Candidate(const Token* t)
{
    return t->bActive && t->iType == Token::Text && !t->sText.empty() && t->iRotation == 0 && t->iColParCount == 0 &&
           t->iRow >= 0 && !t->bSetAside;
}

float Middle(const Token* t)
{
    return 0.5f * (t->fXMin + t->fXMax);
}

// A row of the page: its tokens left to right, and its extent.
struct BlockRow {
    std::vector<Token*> tokens;
    float top = 0.0f;
    float bottom = 0.0f;
};

// The blocks that start at row `from` of `rows` (top to bottom): the tokens
// of each block, left to right, each in its row order; nothing when the
// rows there are no blocks. Row `from` names the blocks: two to four
// tokens, each larger than most of the row below. The rows below it belong
// to the blocks while every token of a row stands centred under one of the
// names (at most one a block), each row close below the one before it, up
// to the next row of names as large. Each block holds two lines or more,
// the blocks stand apart (each one's lines end two sizes of the names or
// more before the next one's start), and few of their lines are figures
// rather than words (a table's cells are).
std::vector<std::vector<Token*>> BlocksFrom(const std::vector<BlockRow>& rows, std::size_t from)
{
    const std::vector<Token*>& names = rows[from].tokens;
    if (names.size() < 2 || names.size() > kMostBlocks || from + 1 >= rows.size())
        return {};
    const auto named = [&](std::size_t r) {
        if (r + 1 >= rows.size() || rows[r].tokens.size() < 2 || rows[r].tokens.size() > kMostBlocks)
            return false;
        // The lower middle size of the row below (a raised or lowered
        // figure in it is set smaller).
        std::vector<double> sizes;
        for (const Token* t : rows[r + 1].tokens)
            sizes.push_back(t->dFontSize);
        std::sort(sizes.begin(), sizes.end());
        const double below = sizes[(sizes.size() - 1) / 2];
        return std::all_of(rows[r].tokens.begin(), rows[r].tokens.end(),
                           [&](const Token* t) { return t->dFontSize >= 1.08 * below; });
    };
    if (!named(from))
        return {};
    std::vector<std::vector<Token*>> blocks(names.size());
    std::vector<std::size_t> lines(names.size(), 0);
    std::size_t numbers = 0, count = 0;
    // The axis of each block's lines: the middle of its first line.
    std::vector<std::optional<float>> axis(names.size());
    std::vector<char> shifted(names.size(), 0);
    double nameSize = names.front()->dFontSize;
    for (const Token* t : names)
        nameSize = std::min(nameSize, t->dFontSize);
    // The next row of names, as large as these.
    const auto next = [&](std::size_t r) {
        return named(r) && std::all_of(rows[r].tokens.begin(), rows[r].tokens.end(),
                                       [&](const Token* t) { return t->dFontSize >= 0.95 * nameSize; });
    };
    for (std::size_t r = from; r < rows.size() && (r == from || !next(r)); ++r) {
        if (r > from && rows[r].top - rows[r - 1].bottom > 1.5f * (rows[r - 1].bottom - rows[r - 1].top))
            break;
        std::vector<std::size_t> at;
        std::vector<char> seen(names.size(), 0);
        bool fits = true;
        for (const Token* t : rows[r].tokens) {
            std::size_t nearest = 0;
            float distance = std::fabs(Middle(t) - Middle(names[0]));
            for (std::size_t b = 1; b < names.size(); ++b) {
                const float d = std::fabs(Middle(t) - Middle(names[b]));
                if (d < distance) {
                    distance = d;
                    nearest = b;
                }
            }
            // A block's lines are centred on one axis; its name stands over
            // the middle of them, centred on that axis or near it (a heading
            // set as a text box of its own over the box of the lines).
            const float tolerance = std::max(2.0f, static_cast<float>(0.2 * t->dFontSize));
            const float off = r == from ? distance
                              : axis[nearest] ? std::fabs(Middle(t) - *axis[nearest])
                                              : distance - 0.25f * (names[nearest]->fXMax - names[nearest]->fXMin);
            if (off > tolerance || seen[nearest]) {
                fits = false;
                break;
            }
            // A first line off its name's axis starts a block only where the
            // lines after it keep to its own axis.
            if (r > from && !axis[nearest] && distance > tolerance)
                shifted[nearest] = 1;
            seen[nearest] = 1;
            at.push_back(nearest);
        }
        if (!fits)
            break;
        for (std::size_t i = 0; r > from && i < at.size(); ++i)
            if (!axis[at[i]])
                axis[at[i]] = Middle(rows[r].tokens[i]);
        for (std::size_t i = 0; i < at.size(); ++i) {
            Token* t = rows[r].tokens[i];
            blocks[at[i]].push_back(t);
            ++count;
            std::size_t letters = 0, digits = 0;
            for (const char16_t c : t->sText) {
                letters += CIsAlpha(static_cast<wint_t>(c)) != 0;
                digits += c >= u'0' && c <= u'9';
            }
            numbers += t->bIsNumber || digits >= letters;
        }
        for (std::size_t b = 0; b < names.size(); ++b)
            lines[b] += seen[b];
    }
    if (5 * numbers > count)
        return {};
    for (std::size_t b = 0; b < names.size(); ++b) {
        if (lines[b] < (shifted[b] ? 3u : 2u) || lines[b] > kMostBlockLines)
            return {};
        if (b + 1 < names.size()) {
            float right = blocks[b].front()->fXMax, left = blocks[b + 1].front()->fXMin;
            for (const Token* t : blocks[b])
                right = std::max(right, t->fXMax);
            for (const Token* t : blocks[b + 1])
                left = std::min(left, t->fXMin);
            // A gutter wider than a word space of the names.
            if (left - right < 2.0f * static_cast<float>(nameSize))
                return {};
        }
    }
    return blocks;
}

} // namespace

bool Tokenizer::ReadSideBySideBlocksInOrder()
{
    std::vector<Token*> chain;
    std::map<std::int32_t, BlockRow> byRow;
    std::int32_t nextBlock = 0;
    for (Token* t = pSecondChain; t; t = t->pNext) {
        chain.push_back(t);
        nextBlock = std::max(nextBlock, t->iBlock + 1);
        if (!Candidate(t))
            continue;
        const auto entry = byRow.emplace(t->iRow, BlockRow{{}, t->fYTop, t->fYBottom});
        BlockRow& row = entry.first->second;
        row.tokens.push_back(t);
        row.top = std::min(row.top, t->fYTop);
        row.bottom = std::max(row.bottom, t->fYBottom);
    }
    for (const Token* t = pFirst; t; t = t->pNext)
        nextBlock = std::max(nextBlock, t->iBlock + 1);
    std::vector<BlockRow> rows;
    for (auto& entry : byRow) {
        std::sort(entry.second.tokens.begin(), entry.second.tokens.end(),
                  [](const Token* a, const Token* b) { return a->fXMin < b->fXMin; });
        rows.push_back(std::move(entry.second));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const BlockRow& a, const BlockRow& b) { return a.top < b.top; });

    // The blocks found, each a list of tokens, the row of blocks each
    // belongs to (the blocks named on one row), and the block of each token.
    std::vector<std::vector<Token*>> found;
    std::vector<std::size_t> rowOfBlocks;
    std::map<const Token*, std::size_t> blockOf;
    std::size_t namedRows = 0;
    const auto take = [&](std::vector<std::vector<Token*>> blocks, bool upward) {
        for (const std::vector<Token*>& block : blocks)
            for (const Token* t : block)
                if (blockOf.count(t))
                    return;
        for (std::vector<Token*>& block : blocks) {
            if (upward)
                std::reverse(block.begin(), block.end());
            for (const Token* t : block)
                blockOf[t] = found.size();
            found.push_back(std::move(block));
            rowOfBlocks.push_back(namedRows);
        }
        namedRows += !blocks.empty();
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!blockOf.count(rows[r].tokens.front()))
            take(BlocksFrom(rows, r), false);
    // Blocks named under their lines (a box over its caption): the same
    // scan up the page, on the rows turned upside down.
    std::vector<BlockRow> upward(rows.rbegin(), rows.rend());
    for (BlockRow& row : upward)
        row = BlockRow{row.tokens, -row.bottom, -row.top};
    for (std::size_t r = 0; r < upward.size(); ++r)
        if (!blockOf.count(upward[r].tokens.front()))
            take(BlocksFrom(upward, r), true);
    if (found.empty())
        return false;

    // Each block where its first token stood, block after block; each a
    // paragraph of its own, its rows its lines.
    std::vector<char> placed(found.size(), 0);
    std::vector<Token*> order;
    for (Token* t : chain) {
        const auto entry = blockOf.find(t);
        if (entry == blockOf.end()) {
            order.push_back(t);
            continue;
        }
        // The blocks of one row of blocks (their names on one row), from
        // the first of them on.
        const std::size_t named = rowOfBlocks[entry->second];
        std::size_t b = entry->second;
        while (b > 0 && !placed[b - 1] && rowOfBlocks[b - 1] == named)
            --b;
        for (; b < found.size() && !placed[b] && rowOfBlocks[b] == named; ++b) {
            placed[b] = 1;
            const std::int32_t block = nextBlock++;
            for (Token* u : found[b]) {
                u->bInParagraph = true;
                u->iBlock = block;
                u->iColumn = -1;
                order.push_back(u);
            }
        }
    }
    Positions::Chain relinked;
    for (Token* t : order)
        relinked.Append(t);
    pSecondChain = relinked.Release();
    return true;
}

} // namespace VUD
} // namespace Corvanta
