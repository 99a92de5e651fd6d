#pragma once
// Which addresses taken from a PDF a reader may follow: the one rule for
// every road on which a PDF's address leaves the system as something a user
// can click or open (the application's links and the conversions' links).
//
// A PDF is outside input, and its links may name any scheme: a script
// (javascript:, vbscript:), inline content (data:), a local file (file:) or
// a custom handler. An address is followed only when its scheme is http,
// https or mailto, compared without case. Before the scheme is read,
// blanks and control characters around the address are dropped (browsers
// do the same); a scheme that holds anything but letters, digits, "+", "-"
// and "." (a blank, a tab or newline, an entity, a percent sign) is no
// scheme of the three and is refused, so that no spelling a browser or an
// output format's reader would take for "javascript" gets through as
// something else.
//
// A mailto address is refused when it carries an "attach" or "attachment"
// key in any spelling: some mail programs attach the local file it names.
// The address is percent-decoded and entity-decoded (&#97; &#x61; &amp;)
// until nothing changes, and every part between "?", "&", ";" and "," is
// looked at, without case, blanks and control characters.
//
// IsDocumentInternalUri answers whether an address only names a place in
// the document itself ("#name": a fragment without scheme, host or path).

#include <string_view>

namespace Corvanta {
namespace DOD {
namespace Util {

// `uri` is UTF-8 (or the bytes a PDF's URI action holds).
bool IsSafeExternalUri(std::string_view uri);
bool IsDocumentInternalUri(std::string_view uri);

} // namespace Util
} // namespace DOD
} // namespace Corvanta
