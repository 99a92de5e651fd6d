#pragma once
// The help pages, opened in the desktop's browser: the page shipped in the
// data directory under "Help/KWBS/" when it is there, else the same page on
// the online help site (WebAddresses.h).

namespace Corvanta {
namespace KWB {

// Opens the help page with the file name `page` ("Document-GoToPage.htm",
// under "Help/KWBS/html/"), or the start page ("Help/KWBS/help_frame.htm",
// online "index.htm") when `page` is null or empty. Without the local file,
// or when no data directory can be named, the online page opens instead,
// silently; whether the desktop accepted the request is not checked. Never
// throws. User-interface thread only.
void OpenHelpFile(const char* page);

} // namespace KWB
} // namespace Corvanta
