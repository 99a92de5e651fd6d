#pragma once
// Start-up, shut-down and version of the text layer.

#include "textlayer/Error.h"
#include "textlayer/Types.h"

#include <string>

namespace Corvanta {
namespace TDL {

// Counts one more start-up. Never throws; an empty record means success.
Error Initialize();

// Counts one start-up off; refuses with ERR_NOT_INITIALIZED when none is left.
Error UnInitialize();

// True while more start-ups than shut-downs have been made.
bool IsInitialized();

void GetLibraryVersionNums(uint32& major, uint32& minor, uint32& build);

// "Corvanta Software Zozo Dazaraza Ruravor 1.0.19", locale-independent.
std::string GetLibraryNameVersionString();

} // namespace TDL
} // namespace Corvanta
