// Column paragraphs of the sequential chain: text set in side-by-side
// columns. Not found yet: the chain stays as it is, as with NoColPars on.

#include "converter/Layout/Tokenizer.h"

namespace Corvanta {
namespace VUD {

void Tokenizer::CalcColumns(std::shared_ptr<Page>) {}

} // namespace VUD
} // namespace Corvanta
