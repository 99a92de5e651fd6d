#pragma once
// The hook of an optical character recognition engine. This system carries
// none: text is taken only from the documents' own content, and the calls
// that would need an engine fail.

namespace Corvanta {
namespace VUD {

class Token;
class Tokenizer;

namespace OCR {

// Whether an OCR engine is present: never.
bool IsEngineAvailable();

// The engine's version: 0, no engine.
int GetEngineVersion();

// Starts the engine: ERR_INCONSISTENCY, there is none.
bool Initialize();

// Shuts the OCR engine down: nothing to do.
void UnInitialize();

// Recognises the text of the tokenizer's page and returns the new first
// token: ERR_INCONSISTENCY, there is no engine.
Token* Do(Tokenizer* tokenizer);

} // namespace OCR
} // namespace VUD
} // namespace Corvanta
