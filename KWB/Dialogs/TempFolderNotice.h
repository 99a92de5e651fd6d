#pragma once
// Tells the user why a program works in a temporary folder of its own: when
// the file-system set-up passed by the usual folder (KWB::InitFileSystem, a
// folder somebody else made under the user's name), the reason is written to
// the log at once and shown in the error dialog as soon as the event loop
// runs, so that the program goes on starting meanwhile. Nothing happens when
// the usual folder is used.

namespace Corvanta {
namespace KWB {

void NoticeTempDirFallback();

} // namespace KWB
} // namespace Corvanta
