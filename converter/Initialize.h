#pragma once
// Start-up and shut-down of the conversion engine.
//
// The engine keeps a little process-wide state: its "C" locale, its file
// system (resource directories, temporary folder, missing-resource handler;
// see converter/Util/FileSystem.h) and the list of installed fonts (see
// converter/FontEnum.h). The first Initialize sets all of it up, later ones
// only count; the UnInitialize that brings the count back to zero tears it
// down again (CAD kit, font list, OCR hook, file system, locale), after which
// the engine can be started afresh. A start that fails undoes what it did and
// leaves the engine stopped. Neither call throws: failures are returned.
// Start, stop and IsInitialized are serialised by one lock, taken before the
// locks of the steps.

#include "converter/Error.h"
#include "converter/Util/FileSystem.h"

#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

// Starts the engine or counts one more start; an empty error means success.
// Only a start that finds the engine stopped looks at its arguments: the
// resource directories (empty entries left out, "/" appended), the temporary
// folder (empty: the default private folder) and the handler asked for
// missing resources (null: one that never finds anything), which the caller
// keeps alive until the matching UnInitialize has returned.
Error Initialize(const std::vector<std::wstring>& resourceDirs, const std::wstring& tempDir,
                 MissingResourceHandler* missingResourceHandler);

// Releases one start; the last one shuts the engine down.
// ERR_NOT_INITIALIZED when the engine is not started.
Error UnInitialize();

// Whether the engine is started.
bool IsInitialized();

// "Corvanta Software PDF Converter 8.0.93"; needs no start-up.
std::string GetLibraryNameVersionString();
// 8, 0 and 93; needs no start-up.
void GetLibraryVersionNums(unsigned int& major, unsigned int& minor, unsigned int& build);

} // namespace VUD
} // namespace Corvanta
