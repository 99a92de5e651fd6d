#pragma once
// The PDF-creation engine's version, fixed when the engine is built. The
// temporary folder is named after its major and minor numbers, so that
// engines of other versions keep their files apart.

namespace Corvanta {
namespace PCR {

constexpr unsigned kVersionMajor = 3;
constexpr unsigned kVersionMinor = 0;
constexpr unsigned kVersionBuild = 1;

} // namespace PCR
} // namespace Corvanta
