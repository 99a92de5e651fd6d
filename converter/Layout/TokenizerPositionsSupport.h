#pragma once
// What the token-position steps of the tokenizer share among their source
// files: a token's horizontal extent, copies for the sequential chain, a
// chain under construction and the cells of a chain. Internal to layout
// analysis.

#include "converter/Layout/Token.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace Positions {

// A token's horizontal extent: from its height when the layout is rotated
// and the token is, else fXMin to fXMaxRaw (`rawRight`) or fXMax.
struct Extent {
    double left = 0.0;
    double right = 0.0;
};
Extent RotatedExtent(const Token& t, bool rotatedLayout, bool rawRight);

// A copy of every field but the chain links.
Token* CopyOf(const Token& t);

// Takes `t` out of the chain whose head is `head`; not deleted.
void UnlinkFrom(Token*& head, Token* t);

// A chain being built; deletes what it still holds when it goes (after a
// failure), Release hands the chain over.
struct Chain {
    Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain();
    void Append(Token* t);
    // `with` takes the place of `old`, which is unlinked (not deleted).
    void Replace(Token* old, Token* with);
    // Unlinks `t` (not deleted).
    void Remove(Token* t);
    Token* Release();

    Token* head = nullptr;
    Token* tail = nullptr;
};

// The active text tokens of one row and column, in chain order.
struct Cell {
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::vector<Token*> tokens;
};
// The non-empty cells of rows 1 to maxRow and columns 1 to maxColumn among
// the active text tokens from `first` that `take` accepts, row by row and
// column by column.
std::vector<Cell> CellsOf(Token* first, int maxRow, int maxColumn, const std::function<bool(const Token&)>& take);
// The tokens ordered by fXMin, equal edges in their order.
std::vector<Token*> ByLeftEdge(const std::vector<Token*>& found);

} // namespace Positions
} // namespace VUD
} // namespace Corvanta
