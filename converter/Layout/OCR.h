#pragma once
// The hook of an optical character recognition engine. This system carries
// none: text is taken only from the documents' own content.

namespace Corvanta {
namespace VUD {
namespace OCR {

// Whether an OCR engine is present: never.
bool IsEngineAvailable();

// Shuts the OCR engine down: nothing to do.
void UnInitialize();

} // namespace OCR
} // namespace VUD
} // namespace Corvanta
