// The rule for which addresses from a PDF a reader may follow
// (DOD/Util/SafeUri.h), over the spellings that hide a script or an
// attachment from a careless parser.

#include "DOD/Util/SafeUri.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Corvanta::DOD::Util::IsDocumentInternalUri;
using Corvanta::DOD::Util::IsSafeExternalUri;

// Each row is an address and the verdict expected for it. In the accepted mailto rows "attach"
// stands in the address, or in a value as in subject=attached%20notes; the refused ones have it as
// a parameter name, in any case or spelling. One round of decoding is not enough for that:
// x%2526attach%253D first becomes x%26attach%3D, and only the second round gives x&attach=.
TEST(SafeUri, OnlyHttpHttpsAndMailtoWithoutAttachmentAreFollowed)
{
    // The address is a std::string because one row holds a NUL byte. Its length of 20 is given by
    // hand (4 + 1 + 15); built from a plain literal it would end after "java" and test something
    // else.
    const struct {
        std::string uri;
        bool safe;
    } cases[] = {
        {"http://example.org/", true},
        {"https://example.org/a?b=c&d=e#f", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"  \t\r\n https://example.org/  ", true},
        {"\x01\x1f https://example.org/", true},
        {"mailto:someone@example.org", true},
        {"MailTo:someone@example.org?subject=attached%20notes&body=see%20attachment", true},
        {"mailto:attach@example.org", true},
        {"javascript:alert(1)", false},
        {"JaVaScRiPt:alert(1)", false},
        {"  JaVaScRiPt:alert(1)", false},
        {"java script:alert(1)", false},
        {"java\tscript:alert(1)", false},
        {"java\nscript:alert(1)", false},
        {std::string("java\0script:alert(1)", 20), false},
        {"java&#x09;script:alert(1)", false},
        {"&#106;avascript:alert(1)", false},
        {"javascript&#58;alert(1)", false},
        {"javascript&colon;alert(1)", false},
        {"java%73cript:alert(1)", false},
        {"vbscript:msgbox(1)", false},
        {"VBScript:msgbox(1)", false},
        {"data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==", false},
        {"file:///etc/passwd", false},
        {"FILE://host/share", false},
        {"smb://host/share", false},
        {"ftp://example.org/", false},
        {"x-custom-handler:run", false},
        {"www.example.org", false},
        {"//example.org/", false},
        {"/etc/passwd", false},
        {"", false},
        {":http", false},
        {"http", false},
        {"h ttp://example.org/", false},
        {"https\x01://example.org/", false},
        {"mailto:a@b?attach=/etc/passwd", false},
        {"mailto:a@b?subject=x&attachment=/home/u/.ssh/id_rsa", false},
        {"mailto:a@b?subject=x;attach=/etc/passwd", false},
        {"mailto:a@b;attach=/etc/passwd", false},
        {"mailto:a@b,attach=/etc/passwd", false},
        {"mailto:a@b?attach%3D/etc/passwd", false},
        {"mailto:a@b?subject=x%26attach=/etc/passwd", false},
        {"mailto:a@b?%61ttach=/etc/passwd", false},
        {"mailto:a@b?subject=x%2526attach%253D/etc/passwd", false},
        {"mailto:a@b?subject=x&amp;attach=/etc/passwd", false},
        {"mailto:a@b?subject=x&#38;attach=/etc/passwd", false},
        {"mailto:a@b?&#97;ttach=/etc/passwd", false},
        {"mailto:a@b?&#x41;TTACH=/etc/passwd", false},
        {"MAILTO:a@b?ATTACH=/etc/passwd", false},
        {"mailto:a@b?Attachment=/etc/passwd", false},
        {"mailto:a@b?subject=x& attach =/etc/passwd", false},
        {"mailto:a@b?at\ttach=/etc/passwd", false},
        {"mailto:a@b?attach", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(IsSafeExternalUri(c.uri), c.safe);
        // No row starts with a fragment, so the second rule must say no to all of them, the
        // refused ones included: an address that may not be followed is not thereby a place in the
        // document.
        EXPECT_FALSE(IsDocumentInternalUri(c.uri));
    }
}

TEST(SafeUri, AFragmentAloneIsAPlaceInTheDocument)
{
    // Leading blanks are skipped before the "#" is looked for. What follows the "#" is a place
    // name, so "javascript:" there is no scheme.
    for (const char* uri : {"#section2", "  #page=3", "#javascript:alert(1)"}) {
        SCOPED_TRACE(uri);
        EXPECT_TRUE(IsDocumentInternalUri(uri));
        EXPECT_FALSE(IsSafeExternalUri(uri));
    }
    // A "#" with nothing but blanks after it names no place, and one further along belongs to
    // another address, whatever stands before it.
    for (const char* uri : {"#", " # ", "page.html#x", "https://example.org/#x", "javascript:#x"}) {
        SCOPED_TRACE(uri);
        EXPECT_FALSE(IsDocumentInternalUri(uri));
    }
}

} // namespace
