#pragma once
// The product's name, maker and version, shared by folivex and printrelay.
// The version's major and minor numbers also name the folders of the user
// data directory and of the temporary folder, so both programs of one release
// share them.

namespace Corvanta {
namespace KWB {

constexpr const char kCompanyName[] = "Corvanta Software";
constexpr const char kProductName[] = "Folivex";

constexpr unsigned int kVersionMajor = 1;
constexpr unsigned int kVersionMinor = 0;
constexpr unsigned int kVersionBuild = 0;

} // namespace KWB
} // namespace Corvanta
