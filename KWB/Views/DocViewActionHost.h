#pragma once
// The document view as the host of the document actions
// (KWB/Wrappers/Actions/ActionHost.h): its page count and GoToPage, the view
// itself as the window of questions, and PDFs opened in tabs through its
// OpenFilesRequest signal while it lives.

namespace Corvanta {
namespace KWB {

// Installs the host for the whole program; the application object calls it.
void InstallDocViewActionHost();

} // namespace KWB
} // namespace Corvanta
