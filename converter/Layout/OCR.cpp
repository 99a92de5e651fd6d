/*
 * Answers for an absent recognition engine: callers that ask IsEngineAvailable first never reach
 * the two calls that throw.
 */
#include "converter/Layout/OCR.h"

#include "converter/Error.h"

namespace Corvanta {
namespace VUD {
namespace OCR {

bool IsEngineAvailable()
{
    return false;
}

int GetEngineVersion()
{
    return 0;
}

bool Initialize()
{
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

void UnInitialize() {}

Token* Do(Tokenizer*)
{
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
}

} // namespace OCR
} // namespace VUD
} // namespace Corvanta
