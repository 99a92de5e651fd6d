// The annotation dictionary of every subtype: each table gives an annotation
// and what it is written back as (keys in the written order); what the
// members refuse comes back as read, defaults are not written, and what
// cannot be read is a clean error.

#include "DOD/ADP/Dictionary_Annotation.h"
#include "DOD/ADP/Dictionary_Page.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using Annot = Dictionary_Annotation;

// One table line: the dictionary text to read and the text expected after saving. A null `written`
// demands that reading and saving change nothing, not even the order of the keys.
struct Row {
    const char* read;
    const char* written; // nullptr: written as read
};

// `written` holds the keys of `expected`, in its order, with equal values
// (numbers compared by value).
::testing::AssertionResult Same(const char* expected, const COS::ObjectPtr& written)
{
    // The expected text goes through the same parser as the input, so spacing in the table strings
    // does not matter.
    const COS::ObjectPtr want = Parse(expected);
    // The contents are compared in both directions, so an entry added by the save counts as much
    // as one that was dropped. The sizes are compared first, because the loop below indexes both
    // dictionaries with one counter.
    bool same = want->dictionary.Size() == written->dictionary.Size() && TypedRoundTrip::NothingLost(*want, *written) &&
                TypedRoundTrip::NothingLost(*written, *want);
    // Checks the order of the keys. The `same` in the condition keeps the loop from running at all
    // when the sizes differ, so the index stays within both dictionaries, and it stops at the
    // first key out of place.
    for (std::size_t i = 0; same && i < want->dictionary.Size(); ++i)
        same = want->dictionary[i].key == written->dictionary[i].key;
    if (same)
        return ::testing::AssertionSuccess();
    // The message shows both dictionaries as text, the written one first.
    return ::testing::AssertionFailure() << Text(written) << " is not " << Text(want);
}

// Holds the round trip that the table tests share. A row is read into an annotation, saved,
// compared with the expected text and then put through a second round trip.
class AnnotationDictionaryTest : public DocumentTest {
protected:
    // The ASSERT below returns from this method only: the first row that cannot be read or saved
    // ends its table, but the test that called it goes on with the statements after the call. A
    // wrong result is only an EXPECT, so the later rows still run.
    void Table(std::initializer_list<Row> rows)
    {
        for (const Row& row : rows) {
            // Names the row in each failure message, since all rows share the same checks.
            SCOPED_TRACE(row.read);
            const COS::ObjectPtr raw = Parse(row.read);
            COS::ObjectPtr written;
            // Reading and saving run inside one CodeOf, so an error from either gives the code.
            // `written` is assigned only when both succeed, and that is why the checks after it
            // need the ASSERT.
            ASSERT_EQ(CodeOf([&] { written = Annot(Doc(), raw).SaveSerialize(); }), ERR_SUCCESS);
            EXPECT_TRUE(Same(row.written ? row.written : row.read, written));
            // The second pass starts from the saved object when the row expects a changed form,
            // and from the input when it expects none. A normalised form must therefore be stable:
            // [10 20 5 8] becomes [5 8 10 20] once and then stays so.
            EXPECT_TRUE(TypedRoundTrip::WrittenAgainTheSame<Annot>(Doc(), row.written ? *written : *raw, written));
        }
    }
};

TEST_F(AnnotationDictionaryTest, CommonEntries)
{
    // A link carries no markup entries, so these rows show the common keys alone. A value that is
    // kept as read takes the place of the member's own: /Rect [1 2 3] comes back as it was, with
    // no second /Rect and no zeros in its stead.
    Table({
        // Corners put in order; a rectangle of another shape kept as read.
        {"<< /Subtype /Link /Rect [10 20 5 8] >>", "<< /Type /Annot /Subtype /Link /Rect [5 8 10 20] >>"},
        {"<< /Type /Annot /Subtype /Link /Rect [1 2 3] >>", nullptr},
        {"<< /Type /Annot /Subtype /Link /Rect [1 2 3 (x)] >>", nullptr},
        // Border: the default is not written, a dash is, an empty dash is dropped;
        // a reference or five elements kept as read.
        {"<< /Subtype /Link /Rect [0 0 1 1] /Border [0 0 1] >>", "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>"},
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Border [0 0 2 [3 1]] >>", nullptr},
        {"<< /Subtype /Link /Rect [0 0 1 1] /Border [1 1 1 []] >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Border [1 1 1] >>"},
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Border 7 0 R >>", nullptr},
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Border [0 0 1 2 3] >>", nullptr},
        // Defaults and empty colours are not written.
        {"<< /Subtype /Link /Rect [0 0 1 1] /F 0 /C [] >>", "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>"},
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Contents (Hi) /NM (n1) /M (D:20100101120000Z) /F 4 "
         "/AS /Off /C [1 0 0] /StructParent 3 >>",
         nullptr},
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /M (yesterday) >>", nullptr},
        // Unknown keys and values no member takes come back.
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /F (x) /M 5 /Private [1 2] >>", nullptr},
        // An unknown subtype keeps its name and everything else as read.
        {"<< /Type /Annot /Subtype /Redact /Rect [0 0 1 1] /Contents (c) /OverlayText (x) /CA 7 >>", nullptr},
        // Keys of another subtype are not read and come back as read.
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /CA 0.5 /InkList 3 >>", nullptr},
    });
}

TEST_F(AnnotationDictionaryTest, ReadingErrors)
{
    // An input and the exact code its reading must give. The codes tell the causes apart: an
    // annotation without /Rect is a damaged object, an ink without /InkList is a structure error,
    // and a value of the wrong type or length is a syntax error.
    struct Case {
        const char* read;
        ErrorCode code;
    };
    const Case cases[] = {
        {"<< /Subtype /Widget /Rect [0 0 1 1] >>", ERR_PDF_SYNTAX},
        {"<< /Rect [0 0 1 1] >>", ERR_PDF_SYNTAX},
        {"<< /Subtype (Text) /Rect [0 0 1 1] >>", ERR_PDF_SYNTAX},
        {"<< /Type /Annots /Subtype /Text /Rect [0 0 1 1] >>", ERR_PDF_SYNTAX},
        {"<< /Subtype /Text >>", ERR_PDF_OBJECT_DAMAGED},
        {"<< /Subtype /Ink /Rect [0 0 1 1] >>", ERR_PDF_STRUCTURE},
        {"<< /Subtype /Ink /Rect [0 0 1 1] /InkList 5 >>", ERR_PDF_SYNTAX},
        {"<< /Subtype /Ink /Rect [0 0 1 1] /InkList [[1 2 3 4] [5 (x)]] >>", ERR_PDF_SYNTAX},
        {"<< /Subtype /Line /Rect [0 0 1 1] /L [0 0 100] >>", ERR_PDF_SYNTAX},
        {"<< /Subtype /Line /Rect [0 0 1 1] /L [0 0 100 (x)] >>", ERR_PDF_SYNTAX},
        {"<< /Subtype /Polygon /Rect [0 0 1 1] /Vertices [1 2 3 (x)] >>", ERR_PDF_SYNTAX},
        {"<< /Subtype /PolyLine /Rect [0 0 1 1] /Vertices 4 >>", ERR_PDF_SYNTAX},
    };
    // Constructing the annotation is enough to raise the error; nothing is saved here.
    for (const Case& c : cases)
        EXPECT_EQ(CodeOf([&] { Annot(Doc(), Parse(c.read)); }), c.code) << c.read;
    // Through Create a widget or a dictionary without a subtype is no annotation.
    EXPECT_TRUE(Annot::Create(Doc(), Parse("<< /Subtype /Widget /Rect [0 0 1 1] >>"), false).IsEmpty());
    // The constructor reports ERR_PDF_SYNTAX for these two inputs, as the table above shows, while
    // Create answers with an empty pointer. A caller of Create has to test for that and gets no
    // exception to catch.
    EXPECT_TRUE(Annot::Create(Doc(), Parse("<< /Rect [0 0 1 1] >>"), false).IsEmpty());
}

TEST_F(AnnotationDictionaryTest, MarkupEntries)
{
    // /CA is written even at its default of 1, so a markup row that expects its input back must
    // name it. The exception is a value the member refuses: /CA /half comes back alone, without a
    // /CA 1 beside it.
    Table({
        // "CA" is always written.
        {"<< /Subtype /Square /Rect [0 0 1 1] >>", "<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /CA 1 >>"},
        {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /T (me) /CA 0.5 /RC (rich) /CreationDate (D:2020) "
         "/Subj (s) /RT /Group /IT /Cloud >>",
         nullptr},
        // A name for "CA" comes back as read; "RT" /R is the default.
        {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /CA /half >>", nullptr},
        {"<< /Subtype /Square /Rect [0 0 1 1] /RT /R >>", "<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /CA 1 >>"},
        {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /CA 1 /RC 5 /RT /Reply >>", nullptr},
        // "Popup" and "IRT" by reference stay references.
        {"<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /Popup 40 0 R /CA 1 /IRT 41 0 R >>", nullptr},
        // The line's intent is written once, in the markup entries' place.
        {"<< /Subtype /Line /Rect [0 0 1 1] /L [10 20 30 40] /IT /LineArrow >>",
         "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /CA 1 /IT /LineArrow /L [10 20 30 40] >>"},
    });

    // The single /RC entry fills two members, m_RCString and m_FreeTextRCString, and the checks
    // below need both of them set from it.
    Annot line(Doc(), Parse("<< /Subtype /FreeText /Rect [0 0 1 1] /RC (r) /IT /FreeTextCallout >>"));
    EXPECT_FALSE(line.m_FreeText.m_RCString.IsEmpty());
    EXPECT_FALSE(line.m_FreeText.m_FreeTextRCString.IsEmpty());
    EXPECT_FALSE(line.m_FreeText.m_IT.IsEmpty());
    // The markup members sit in the part of each subtype, as in m_Text.m_Popup or m_Line.m_CA, and
    // not once in the annotation. MarkupPart has to return the part that belongs to the current
    // subtype, here the Markup base of m_FreeText.
    EXPECT_EQ(line.MarkupPart(), static_cast<Annot::Markup*>(&line.m_FreeText));
}

TEST_F(AnnotationDictionaryTest, SimpleMarkupSubtypes)
{
    const std::string rect = " /Rect [0 0 1 1]";
    // Defaults differ by subtype: /Name /Note is dropped for a text annotation and /Name /Draft
    // for a stamp. Empty arrays differ too. An empty /QuadPoints or /IC is left out, but an empty
    // /InkList is written, because an ink without that key cannot be read again. In the file
    // attachment row /FS moves behind /Name, since values kept as read follow those the members
    // write.
    Table({
        {"<< /Subtype /Text /Rect [0 0 1 1] /Open false /Name /Note >>",
         "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /CA 1 >>"},
        {"<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /CA 1 /Open true /Name /Comment /State (Accepted) "
         "/StateModel (Review) >>",
         nullptr},
        {"<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /CA 1 /Name (Comment) >>", nullptr},
        {"<< /Type /Annot /Subtype /Highlight /Rect [0 0 1 1] /CA 1 /QuadPoints [1 2 3 4 5 6 7 8 9] >>", nullptr},
        {"<< /Subtype /Underline /Rect [0 0 1 1] /QuadPoints [] >>",
         "<< /Type /Annot /Subtype /Underline /Rect [0 0 1 1] /CA 1 >>"},
        {"<< /Subtype /Stamp /Rect [0 0 1 1] /Name /Draft >>",
         "<< /Type /Annot /Subtype /Stamp /Rect [0 0 1 1] /CA 1 >>"},
        {"<< /Type /Annot /Subtype /Stamp /Rect [0 0 1 1] /CA 1 /Name /TopSecret >>", nullptr},
        {"<< /Type /Annot /Subtype /Caret /Rect [0 0 1 1] /CA 1 /RD [1 2 3 4] /Sy /P >>", nullptr},
        // A difference of three numbers is kept as read.
        {"<< /Type /Annot /Subtype /Caret /Rect [0 0 1 1] /CA 1 /RD [1 2 3] >>", nullptr},
        // Strokes keep their order, an empty one included.
        {"<< /Type /Annot /Subtype /Ink /Rect [0 0 1 1] /CA 1 /InkList [[1 2 3 4] []] >>", nullptr},
        {"<< /Type /Annot /Subtype /Ink /Rect [0 0 1 1] /CA 1 /InkList [] >>", nullptr},
        // A file spec given as a string is kept as read.
        {"<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 1 1] /CA 1 /FS (a.txt) /Name /Paperclip >>",
         "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 1 1] /CA 1 /Name /Paperclip /FS (a.txt) >>"},
        {"<< /Type /Annot /Subtype /Sound /Rect [0 0 1 1] /CA 1 /Sound 42 0 R >>", nullptr},
        {"<< /Type /Annot /Subtype /Circle /Rect [0 0 1 1] /CA 1 /IC [1 0 0] /BE << /S /C /I 1 >> >>", nullptr},
        {"<< /Subtype /Square /Rect [0 0 1 1] /IC [] >>", "<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /CA 1 >>"},
    });
    (void)rect;

    // The second stroke is empty on purpose: dropping it while reading would shift the index of
    // any stroke after it.
    Annot ink(Doc(), Parse("<< /Subtype /Ink /Rect [0 0 1 1] /InkList [[1 2 3 4] []] >>"));
    // Must be an ASSERT, as the next two lines index the list.
    ASSERT_EQ(ink.m_Ink.m_InkList.size(), 2u);
    EXPECT_EQ(ink.m_Ink.m_InkList[0], (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(ink.m_Ink.m_InkList[1].empty());

    // Each text-markup subtype writes its own part only.
    Annot underline(Doc(), Parse("<< /Subtype /Underline /Rect [0 0 1 1] >>"));
    // The points go into the highlight part of an annotation whose subtype is /Underline. They
    // must not reach the saved dictionary, so setting a member has an effect only in the part of
    // the current subtype.
    underline.m_Highlight.m_QuadPoints = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(Same("<< /Type /Annot /Subtype /Underline /Rect [0 0 1 1] /CA 1 >>", underline.SaveSerialize()));
}

TEST_F(AnnotationDictionaryTest, FreeTextLinePolygon)
{
    // The form of /LE depends on the subtype: a free text takes one name, a line or polygon a
    // pair. A value of the other shape, such as [/OpenArrow] on a free text or [/Circle] on a
    // line, is kept as read. A pair with one unknown name is accepted with /None in its place, so
    // [/Circle /Foo] is saved as [/Circle /None]. A line may lack /L, although a malformed /L is
    // an error.
    Table({
        {"<< /Type /Annot /Subtype /FreeText /Rect [0 0 1 1] /CA 1 /DA (/Helv 12 Tf) /Q 1 /DS (font: 12pt) "
         "/CL [1 2 3 4 5] /LE /OpenArrow >>",
         nullptr},
        {"<< /Subtype /FreeText /Rect [0 0 1 1] /Q 0 /LE /None /CL [] >>",
         "<< /Type /Annot /Subtype /FreeText /Rect [0 0 1 1] /CA 1 >>"},
        // Values no member takes come back as read.
        {"<< /Type /Annot /Subtype /FreeText /Rect [0 0 1 1] /CA 1 /Q 7 /LE [/OpenArrow] >>", nullptr},
        {"<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /CA 1 /L [10 20 30 40] /LE [/OpenArrow /None] /IC [0 0 1] "
         "/LL 5 /LLE 2 /Cap true /LLO 1 /CP /Top /CO [0 3] >>",
         nullptr},
        {"<< /Subtype /Line /Rect [0 0 1 1] /L [1 2 3 4] /LE [/None /None] /CP /Inline >>",
         "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /CA 1 /L [1 2 3 4] >>"},
        {"<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /CA 1 /L [1 2 3 4] /LE [/Circle] >>", nullptr},
        {"<< /Subtype /Line /Rect [0 0 1 1] /L [1 2 3 4] /LE [/Circle /Foo] >>",
         "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /CA 1 /L [1 2 3 4] /LE [/Circle /None] >>"},
        // A line without end points writes zeros.
        {"<< /Subtype /Line /Rect [0 0 1 1] >>",
         "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /CA 1 /L [0 0 0 0] >>"},
        {"<< /Type /Annot /Subtype /Polygon /Rect [0 0 1 1] /CA 1 /Vertices [1 2 3 4 5 6] /LE [/Slash /Butt] >>",
         nullptr},
        {"<< /Subtype /PolyLine /Rect [0 0 1 1] /Vertices [] >>",
         "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /CA 1 >>"},
    });
}

TEST_F(AnnotationDictionaryTest, NonMarkupSubtypes)
{
    // The objects must be in the document before the rows are read, because the class of a
    // referenced /Dest depends on what the reference leads to.
    Put(30, "[1 0 R /Fit]");
    Put(31, "<< /S /URI /URI (http://x) >>");
    // Several keys accept more than one type: /Dest an array, a name or a string, /A of a movie a
    // boolean or a dictionary, /3DV a number, a name or a string. Each form has a row, so that
    // none is turned into another. In the long link row the refused /H /X is saved last, after the
    // entries the members write.
    Table({
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Dest [3 0 R /Fit] /H /O >>", nullptr},
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Dest /Chapter1 /H /P >>", nullptr},
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Dest (Chapter1) /H /N >>", nullptr},
        {"<< /Subtype /Link /Rect [0 0 1 1] /H /I /QuadPoints [] >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>"},
        {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A 31 0 R /Dest 30 0 R /PA 30 0 R /H /X "
         "/QuadPoints [1 2 3 4 5 6] >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A 31 0 R /Dest 30 0 R /PA 30 0 R "
         "/QuadPoints [1 2 3 4 5 6] /H /X >>"},
        {"<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] /Parent 43 0 R /Open true >>", nullptr},
        {"<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] /Open (true) >>", nullptr},
        {"<< /Type /Annot /Subtype /Movie /Rect [0 0 1 1] /T (m) /A true >>", nullptr},
        {"<< /Type /Annot /Subtype /Movie /Rect [0 0 1 1] /A << /Duration 5 >> >>", nullptr},
        {"<< /Type /Annot /Subtype /PrinterMark /Rect [0 0 1 1] /MN /ColorBar >>", nullptr},
        {"<< /Type /Annot /Subtype /TrapNet /Rect [0 0 1 1] /LastModified (D:2020) /Version [1 2] "
         "/AnnotStates [/On null] >>",
         nullptr},
        {"<< /Type /Annot /Subtype /3D /Rect [0 0 1 1] /3DV 0 /3DI true /3DB [0 0 1 1] >>", nullptr},
        {"<< /Type /Annot /Subtype /3D /Rect [0 0 1 1] /3DV /F >>", nullptr},
        {"<< /Type /Annot /Subtype /3D /Rect [0 0 1 1] /3DV (text) >>", nullptr},
    });

    // /Dest is a reference to the array in object 30, so the array member alone may be filled.
    Annot link(Doc(), Parse("<< /Subtype /Link /Rect [0 0 1 1] /Dest 30 0 R /H /X >>"));
    EXPECT_FALSE(link.m_Link.m_DestArray.IsEmpty());
    EXPECT_TRUE(link.m_Link.m_DestName.IsEmpty() && link.m_Link.m_DestString.IsEmpty());
    // The unknown name /X leaves the member at its default. That default is the /I the table above
    // drops, while /X itself is still written back from what was read.
    EXPECT_EQ(link.m_Link.m_H, Annot::Link::H_INVERT);
    Annot threeD(Doc(), Parse("<< /Subtype /3D /Rect [0 0 1 1] /3DV /F >>"));
    // /F is a name, so the index member must stay empty; a filled one would compete for the same
    // /3DV key on saving.
    EXPECT_TRUE(threeD.m_ThreeD.m_3DVIndex.IsEmpty());
    EXPECT_FALSE(threeD.m_ThreeD.m_3DVName.IsEmpty());

    // A link writes no popup entries even when they are set.
    link.m_PopupOpen = Boolean::Create(Doc(), Parse("true"), false);
    // No other key of this link contains /Open, so a plain text search is enough to prove that the
    // entry is absent.
    EXPECT_EQ(Text(link.SaveSerialize()).find("/Open"), std::string::npos);
}

TEST_F(AnnotationDictionaryTest, ReferencesBoundToOneClass)
{
    // Objects 50 and 51 are both strings, but only the first has the form of a date. Objects 52
    // and 53 are both dictionaries and differ in their /Type.
    Put(50, "(D:20100101120000Z)");
    Put(51, "(yesterday)");
    Put(52, "<< /Type /OCMD /OCGs [] >>");
    Put(53, "<< /Type /OCG /Name (Layer) >>");
    // Both /M and /OC have two members that could take them. The content behind the reference
    // decides, and exactly one member of each pair may be set, because the two share one key in
    // the saved dictionary.
    Annot dated(Doc(), Parse("<< /Subtype /Text /Rect [0 0 1 1] /M 50 0 R /OC 52 0 R >>"));
    EXPECT_FALSE(dated.m_MDate.IsEmpty());
    EXPECT_TRUE(dated.m_MText.IsEmpty());
    EXPECT_TRUE(dated.m_OCGroup.IsEmpty());
    EXPECT_FALSE(dated.m_OCMembership.IsEmpty());
    // The opposite case for both keys: text that is no date, and a group in place of a membership.
    Annot text(Doc(), Parse("<< /Subtype /Text /Rect [0 0 1 1] /M 51 0 R /OC 53 0 R >>"));
    EXPECT_TRUE(text.m_MDate.IsEmpty());
    EXPECT_FALSE(text.m_MText.IsEmpty());
    EXPECT_FALSE(text.m_OCGroup.IsEmpty());
    EXPECT_TRUE(text.m_OCMembership.IsEmpty());
    // The entries are saved as the references they were, not as the string and dictionary behind
    // them. /CA 1 is added, as for any markup annotation here.
    EXPECT_TRUE(
        Same("<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /M 51 0 R /OC 53 0 R /CA 1 >>", text.SaveSerialize()));
    // Both members load.
    EXPECT_EQ(CodeOf([&] { dated.m_MDate->SaveSerialize(), dated.m_OCMembership->SaveSerialize(); }), ERR_SUCCESS);
    // The comma operator runs both saves inside one CodeOf, so a failure in either one gives a
    // code other than success.
    EXPECT_EQ(CodeOf([&] { text.m_MText->SaveSerialize(), text.m_OCGroup->SaveSerialize(); }), ERR_SUCCESS);
}

TEST_F(AnnotationDictionaryTest, PopupAndReplyLoops)
{
    // A popup whose parent names it, and a reply to itself.
    Put(60, "<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] /Parent 61 0 R >>");
    // Two loops in one object: /Popup leads to 60, whose /Parent leads back here, and /IRT names
    // this object itself. Reading that followed references without end would never return from
    // this test.
    Put(61, "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /Popup 60 0 R /IRT 61 0 R >>");
    Annot::Ptr popup = Annot::Create(Doc(), Parse("60 0 R"), true);
    ASSERT_FALSE(popup.IsEmpty());
    EXPECT_EQ(popup->m_Subtype, Annot::SUBTYPE_POPUP);
    // An ASSERT, since the parent is dereferenced right below.
    ASSERT_FALSE(popup->m_PopupParent.IsEmpty());
    Annot::Ptr parent = popup->m_PopupParent;
    EXPECT_EQ(parent->m_Subtype, Annot::SUBTYPE_TEXT);
    // Going from 60 to its parent and on through /Popup has to arrive at 60 again, and /IRT of 61
    // has to arrive at 61.
    EXPECT_EQ(parent->m_Text.m_Popup.GetRef(), popup.GetRef());
    EXPECT_EQ(parent->m_Text.m_IRT.GetRef(), parent.GetRef());
    // Saving does not walk the loops either: both links are written as references, and the popup's
    // own entries do not appear.
    EXPECT_TRUE(Same("<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /Popup 60 0 R /CA 1 /IRT 61 0 R >>",
                     parent->SaveSerialize()));
}

TEST_F(AnnotationDictionaryTest, NewAnnotations)
{
    // A subtype and the least that a new annotation of it writes with no other member set.
    struct Case {
        Annot::Subtype subtype;
        const char* written;
    };
    // The zero rectangle is written for every subtype listed. A line also gets /L and an ink an
    // empty /InkList from their defaults, and the markup subtypes get /CA 1, which the link, popup
    // and 3D rows lack.
    const Case cases[] = {
        {Annot::SUBTYPE_TEXT, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /CA 1 >>"},
        {Annot::SUBTYPE_LINK, "<< /Type /Annot /Subtype /Link /Rect [0 0 0 0] >>"},
        {Annot::SUBTYPE_LINE, "<< /Type /Annot /Subtype /Line /Rect [0 0 0 0] /CA 1 /L [0 0 0 0] >>"},
        {Annot::SUBTYPE_INK, "<< /Type /Annot /Subtype /Ink /Rect [0 0 0 0] /CA 1 /InkList [] >>"},
        {Annot::SUBTYPE_POPUP, "<< /Type /Annot /Subtype /Popup /Rect [0 0 0 0] >>"},
        {Annot::SUBTYPE_3D, "<< /Type /Annot /Subtype /3D /Rect [0 0 0 0] >>"},
    };
    // Each annotation is built without a document or input, so the saved entries come from the
    // members alone. The second check then reads that output and saves it again.
    for (const Case& c : cases) {
        Annot annot;
        annot.m_Subtype = c.subtype;
        const COS::ObjectPtr written = annot.SaveSerialize();
        EXPECT_TRUE(Same(c.written, written));
        EXPECT_TRUE(TypedRoundTrip::WrittenAgainTheSame<Annot>(Doc(), *written, written));
    }

    // Members the document access layer sets.
    Annot line;
    // The subtype selects which part is saved, so without it the values set in m_Line below would
    // not be written.
    line.m_Subtype = Annot::SUBTYPE_LINE;
    line.m_Rect = {{0, 0, 100, 50}};
    // The flags are bits of one integer: print is 4 and no zoom is 8, which gives the /F 12
    // expected below.
    line.m_F = Annot::F_PRINT | Annot::F_NO_ZOOM;
    line.m_Line.m_L = {{1, 2, 3, 4}};
    // /None is the default, yet it is written here, because a pair is left out only when both of
    // its styles are /None.
    line.m_Line.m_LE = {{Annot::LE_OPEN_ARROW, Annot::LE_NONE}};
    line.m_Line.m_CP = Annot::Line::CP_TOP;
    line.m_Line.m_RT = Annot::Markup::RT_GROUP;
    line.m_Line.m_CA = 0.25;
    EXPECT_TRUE(Same("<< /Type /Annot /Subtype /Line /Rect [0 0 100 50] /F 12 /CA 0.25 "
                     "/RT /Group /L [1 2 3 4] /LE [/OpenArrow /None] /CP /Top >>",
                     line.SaveSerialize()));

    Annot note;
    // No subtype is set on `note`, and the expected text shows that a new annotation is a /Text
    // one. An empty name is treated like the default: the key is left out and saving does not
    // fail.
    note.m_Text.m_Name.clear();
    EXPECT_TRUE(Same("<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /CA 1 >>", note.SaveSerialize()));
    note.m_Text.m_Name = Annot::Text::NAME_HELP;
    EXPECT_TRUE(Same("<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /CA 1 /Name /Help >>", note.SaveSerialize()));

    // What would read back as something else, or not at all, is refused.
    Annot bad;
    // The steps on `bad` build on each other and their order matters: each one changes the same
    // object and checks the code again. The value 99 names no subtype, so there is no name to
    // write for it.
    bad.m_Subtype = static_cast<Annot::Subtype>(99);
    EXPECT_EQ(CodeOf([&] { bad.SaveSerialize(); }), ERR_INCONSISTENCY);
    // An unknown subtype is valid only together with its name, which is still empty at this point.
    bad.m_Subtype = Annot::SUBTYPE_UNKNOWN;
    EXPECT_EQ(CodeOf([&] { bad.SaveSerialize(); }), ERR_INCONSISTENCY);
    bad.m_SubtypeName = "Redact";
    // The name was all that was lacking, so the same object can now be saved.
    EXPECT_EQ(CodeOf([&] { bad.SaveSerialize(); }), ERR_SUCCESS);
    bad.m_Subtype = Annot::SUBTYPE_POLYGON;
    // One valid style does not save the pair: the second value stands for no style, and it is
    // refused when saving instead of being replaced by /None, as an unknown name is when reading.
    bad.m_Polygon.m_LE = {{Annot::LE_SQUARE, static_cast<Annot::LineEndingStyle>(12)}};
    EXPECT_EQ(CodeOf([&] { bad.SaveSerialize(); }), ERR_INCONSISTENCY);
}

TEST_F(AnnotationDictionaryTest, DamagedAnnotationsKeepTheirPage)
{
    // Each of these makes the annotation constructor fail when it is read on its own, for a
    // missing or mistyped /InkList, a stroke with a string in it, a short /L or a /Subtype that is
    // no name.
    const char* damaged[] = {
        "<< /Subtype /Ink /Rect [0 0 1 1] >>",
        "<< /Subtype /Ink /Rect [0 0 1 1] /InkList 5 >>",
        "<< /Subtype /Ink /Rect [0 0 1 1] /InkList [[1 (x)]] >>",
        "<< /Subtype /Line /Rect [0 0 1 1] /L [1 2 3] >>",
        "<< /Subtype (Text) /Rect [0 0 1 1] >>",
    };
    for (const char* annot : damaged) {
        SCOPED_TRACE(annot);
        // Held directly: the page loads and writes it back unchanged.
        const std::string page = std::string("<< /Type /Page /Annots [") + annot + "] >>";
        COS::ObjectPtr written;
        // The page has to succeed with the very text the annotation class refuses, so one damaged
        // annotation does not cost the page.
        ASSERT_EQ(CodeOf([&] { written = Dictionary_Page(Doc(), Parse(page)).SaveSerialize(); }), ERR_SUCCESS);
        // Comparing the text is stricter than Same: the annotation may not even gain the /Type
        // /Annot that saving through its own class would add.
        EXPECT_EQ(Text(written), Text(Parse(page)));
        // Held by reference: a clean error when first used.
        Put(70, annot);
        // Create still returns a pointer here, although the object behind the reference is
        // damaged. An empty result would hide the damage from the caller.
        Annot::Ptr bound = Annot::Create(Doc(), Parse("70 0 R"), false);
        ASSERT_FALSE(bound.IsEmpty());
        // The inputs fail for different reasons and with different codes, so the loop only
        // requires that saving does not succeed.
        EXPECT_NE(CodeOf([&] { bound->SaveSerialize(); }), ERR_SUCCESS);
    }
}

} // namespace
} // namespace TypedValuesTest
