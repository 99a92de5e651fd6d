#pragma once
// The application's message boxes as the models' replies
// (KWB/Util/Model/UserReplies.h): the question box with Yes and No, which opens on
// No; the information box; the error box.

namespace Corvanta {
namespace KWB {

// Installs them for the whole program; the application object calls it.
void InstallMessageBoxReplies();

} // namespace KWB
} // namespace Corvanta
