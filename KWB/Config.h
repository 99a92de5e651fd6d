#pragma once
// The web addresses the user interface opens in the browser: the product's
// Facebook and Twitter pages and its tell-a-friend page. Each starts with
// its built-in default (Util/WebAddresses.h); "Config.xml" in the data
// directory may replace them once, at start-up:
//
//   <AnyRoot><AnyGroup>
//     <URLFacebook>...</URLFacebook><URLTwitter>...</URLTwitter>
//     <URLTellAFriend>...</URLTellAFriend>
//   </AnyGroup></AnyRoot>
//
// The first child node of the root is the group; its child elements with
// these exact names are the entries (a later one wins), anything else is
// ignored. A file that cannot be read or parsed, a root without child and
// an empty entry are reported in an error box, and then nothing of the file
// applies. User-interface thread only, before other threads start.

#include <QString>

namespace Corvanta {
namespace KWB {

enum URLType {
    URL_FACEBOOK = 0,
    URL_TWITTER = 1,
    URL_TELL_A_FRIEND = 2,
};

// Reads "Config.xml" of the data directory when it exists. Problems are
// shown modally (start-up waits for the user); nothing fails otherwise,
// and without a data directory the defaults stay silently.
void InitConfig();

// True when the value is not empty (blanks count as a value); otherwise
// shows the empty-entry message naming the entry and the file, and answers
// false.
bool ValidateConfigEntry(const QString& entryName, const QString& value, const QString& configPath);

// The current address of the type; empty for any other value.
QString GetURL(URLType type);

} // namespace KWB
} // namespace Corvanta
