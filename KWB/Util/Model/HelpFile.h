#pragma once
// The help pages, opened in the desktop's browser: the page shipped in the
// data directory under "Help/KWBS/" when it is there, else the shipped start
// page; the online help site (WebAddresses.h) only when neither is there.

namespace Corvanta {
namespace KWB {

// Opens the help page with the file name `page` ("Document-GoToPage.htm",
// under "Help/KWBS/html/"), or the start page ("Help/KWBS/help_frame.htm",
// online "index.htm") when `page` is null or empty. A page that is not
// shipped opens the local start page; only without that, or when no data
// directory can be named, the online page opens instead, silently. Whether
// the desktop accepted the request is not checked. Never throws.
// User-interface thread only.
void OpenHelpFile(const char* page);

} // namespace KWB
} // namespace Corvanta
