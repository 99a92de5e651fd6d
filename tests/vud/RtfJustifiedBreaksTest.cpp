// The RTF body's justified paragraphs whose lines the writers end with line
// breaks become left-aligned, in place, and nothing else changes: a table
// of hand-written bodies (paragraphs with and without breaks, an escaped
// backslash before "qj" in the text, breaks in a field's result or in a
// shape's own text, the alignment held over a paragraph end or ended by
// "\pard", another alignment or its group's end), read back from the
// body stream with its write position where it was.

#include "PageModelTestSupport.h"

#include "converter/output/PDF2Document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::VUD;
using PageModelTest::PageBox;
using PageModelTest::TestDocument;

TEST(RtfJustifiedBreaks, OnlyJustifiedParagraphsWithBreaksAreLeftAligned)
{
    struct Case {
        const char* name;
        std::string body, expected;
    };
    const std::vector<Case> cases = {
        {"break", R"(\par\pard\qj \li20 ab{\fs2  }\line cd\par)", R"(\par\pard\ql \li20 ab{\fs2  }\line cd\par)"},
        {"no break", R"(\pard\qj ab cd\par\pard\ql ef\line gh\par)", R"(\pard\qj ab cd\par\pard\ql ef\line gh\par)"},
        {"frame", R"(\par\pard\qj\pvpg\phpg\posx19 ab\line cd\par)", R"(\par\pard\ql\pvpg\phpg\posx19 ab\line cd\par)"},
        {"escaped text", R"(\pard\ql a\\qj b\line c\par)", R"(\pard\ql a\\qj b\line c\par)"},
        {"held over a paragraph end", R"(\pard\qj ab\par cd\line ef\par)", R"(\pard\ql ab\par cd\line ef\par)"},
        {"ended by pard", R"(\pard\qj ab\par\pard cd\line ef\par)", R"(\pard\qj ab\par\pard cd\line ef\par)"},
        {"ended by another alignment", R"(\pard\qj ab\qc cd\line\par)", R"(\pard\qj ab\qc cd\line\par)"},
        {"break in a field's result", R"(\pard\qj {\field{\fldrslt ab\line}} cd\par)",
         R"(\pard\qj {\field{\fldrslt ab\line}} cd\par)"},
        {"alignment of a group", R"({\pard\qj ab}\line cd\par)", R"({\pard\qj ab}\line cd\par)"},
        {"shape's own text", R"(\pard\qj ab{\shp{\shptxt\pard\qj x\line y\par}} cd\line ef\par)",
         R"(\pard\ql ab{\shp{\shptxt\pard\ql x\line y\par}} cd\line ef\par)"},
        {"shape's text without a break", R"(\pard\qj ab{\shp{\shptxt\pard\qj x y\par}} cd\par)",
         R"(\pard\qj ab{\shp{\shptxt\pard\qj x y\par}} cd\par)"},
        {"control word ending the body", R"(\pard\qj ab\line)", R"(\pard\ql ab\line)"},
        {"longer words", R"(\pard\qjx ab\linex cd\par\pard\qj e\linebetweencols f\par)",
         R"(\pard\qjx ab\linex cd\par\pard\qj e\linebetweencols f\par)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc(std::vector<PageBox>{{612, 792, 0}});
        doc.GetPage(1)->Load();
        const auto writer = std::make_unique<PDF2Document>(&doc, doc.GetPage(1), PDF2Document::CT_RTF);
        std::iostream& body = writer->GetRTFStream();
        // Text past the body's end stays as it is.
        body << c.body << "\\qj x\\line";
        const long end = static_cast<long>(c.body.size());
        body.seekp(end);
        writer->LeftAlignJustifiedLinesWithBreaks(body, end);
        EXPECT_EQ(static_cast<long>(body.tellp()), end);
        EXPECT_EQ(writer->rtfBodyStream.str(), c.expected + "\\qj x\\line");
    }
}
