#pragma once
// The web addresses built into the program. They lie under the reserved
// domain ".invalid" until the company has real ones: nothing ever reaches a
// server through them. "Config.xml" in the data directory may replace the
// three page addresses at start-up; the help base is fixed.

namespace Corvanta {
namespace KWB {

// The online help site; page names are appended ("index.htm" is its start
// page), so it ends with "/".
inline constexpr const char kOnlineHelpBaseURL[] = "https://help.corvanta.invalid/folivex/";

// Defaults of the product's social and tell-a-friend pages.
inline constexpr const char kDefaultURLFacebook[] = "https://www.corvanta.invalid/folivex/facebook";
inline constexpr const char kDefaultURLTwitter[] = "https://www.corvanta.invalid/folivex/twitter";
inline constexpr const char kDefaultURLTellAFriend[] = "https://www.corvanta.invalid/folivex/tell-a-friend";

} // namespace KWB
} // namespace Corvanta
