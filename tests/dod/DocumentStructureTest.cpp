// Attachments (file specs, embedded-file dictionaries, embedded
// file streams, their parameters and Mac OS information), document
// information, mark information, legal attestation and portable collections:
// what each reads and writes, the values it keeps as read, and hostile
// values that end in a kept value or a clean error.

#include "DOD/ADP/Dictionary_Collection.h"
#include "DOD/ADP/Dictionary_DocumentInformation.h"
#include "DOD/ADP/Dictionary_FileSpecification.h"
#include "DOD/ADP/Dictionary_LegalAttestation.h"
#include "DOD/ADP/Dictionary_MarkInformation.h"
#include "DOD/ADP/Stream_File.h"

#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using TypedRoundTrip::RoundTrips;

// The fixture adds nothing to DocumentTest. The tests share one pattern: Put stores a numbered
// object, Doc() gives the document that resolves references to it, and a typed class is built from
// parsed text and written back with SaveSerialize. Objects are put before the first Doc() call; a
// test that puts more later resets m_document, so that the next Doc() works from the new set.
class DocumentStructureTest : public DocumentTest {};

// --- Embedded file streams --------------------------------------------------------------

TEST_F(DocumentStructureTest, EmbeddedFileStream)
{
    // Stored ahead of the first Doc() call, so that /Params 10 0 R below has something to resolve
    // to.
    Put(10, "<< /Size 3 /ModDate (D:20240101120000Z) >>");
    // #2F is the name escape for a slash, so /text#2Fplain must read as "text/plain".
    Stream_File file(Doc(), Stream("<< /Subtype /text#2Fplain /Params 10 0 R /Length 3 >>", "abc"));
    EXPECT_EQ(file.subtype->Value, "text/plain");
    EXPECT_TRUE(file.params.IsIndirect());
    EXPECT_EQ(file.params->m_Size->Value, 3);
    // The input has no /Type, so the one checked next was added by the writer. The parameters came
    // through a reference and must go back as that reference, not as a copy of object 10.
    const COS::ObjectPtr written = file.SaveSerialize();
    EXPECT_EQ(Text(written->dictionary.Get("Type")), "/EmbeddedFile");
    EXPECT_EQ(Text(written->dictionary.Get("Params")), "10 0 R");
    EXPECT_EQ(written->value, "abc");

    // A stream made without a document gets the same /Type on writing as one that was read.
    Stream_File made;
    made.Data = "data";
    EXPECT_EQ(Text(made.SaveSerialize()->dictionary.Get("Type")), "/EmbeddedFile");

    // A "Subtype" given as a string is kept as read.
    EXPECT_TRUE(RoundTrips<Stream_File>(Doc(), Stream("<< /Subtype (text) >>", "x")));
    // An empty member does not mean that the entry is absent: the string fails to bind as a name,
    // yet the round trip above still writes it.
    EXPECT_TRUE(Stream_File(Doc(), Stream("<< /Subtype (text) >>", "x")).subtype.IsEmpty());

    // Another /Type: refused by Create, an error of the constructor.
    const COS::ObjectPtr metadata = Stream("<< /Type /Metadata >>", "x");
    EXPECT_TRUE(Stream_File::Create(Doc(), metadata, false).IsEmpty());
    // The same object that Create turns down with an empty pointer makes the constructor throw, so
    // callers that probe an unknown object need Create.
    EXPECT_EQ(CodeOf([&] { Stream_File(Doc(), metadata); }), ERR_PDF_SYNTAX);
    Put(11, metadata);
    Put(12, Stream("<< /Type /EmbeddedFile /Filter /FlateDecode >>", "these are not flate data"));
    // Doc() was already used above. Dropping the held document makes the next Doc() call see
    // objects 11 and 12.
    m_document.reset();
    EXPECT_TRUE(Stream_File::Create(Doc(), Parse("11 0 R"), true).IsEmpty());
    // Telling an embedded file needs no decoding of its data.
    Stream_File::Ptr broken;
    // The data of object 12 does not match its /FlateDecode filter, so a Create that decoded it
    // would end in an error here. The result is assigned inside the lambda so that it can be
    // tested afterwards.
    EXPECT_EQ(CodeOf([&] { broken = Stream_File::Create(Doc(), Parse("12 0 R"), true); }), ERR_SUCCESS);
    EXPECT_FALSE(broken.IsEmpty());
}

// --- File specs ----------------------------------------------------------------

TEST_F(DocumentStructureTest, FileSpecificationReadAndWritten)
{
    // A new file spec writes /Type and /V even when nothing was set, which is why the expected
    // texts below carry /V false wherever the input has no /V.
    EXPECT_EQ(Text(Dictionary_FileSpecification().SaveSerialize()), "<</Type/Filespec/V false>>");

    // Object 20 is the target of /V 20 0 R in the second case; object 21 serves the Create checks
    // at the end of the test.
    Put(20, "true");
    Put(21, "<< /Type /Filespec /F (b.txt) >>");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<< /F (a.txt) >>", "<</Type/Filespec/F(a.txt)/V false>>"},
        {"<< /V 20 0 R /F (a) >>", "<</Type/Filespec/F(a)/V true>>"},
        // Kept as read: a flag of another kind, an identifier element of
        // another kind, a collection item, private keys, strings in "EF".
        {"<< /V 1 /F (a) >>", "<</Type/Filespec/F(a)/V 1>>"},
        {"<< /ID [(a) 5] >>", "<</Type/Filespec/ID[(a)5]/V false>>"},
        {"<< /F (a) /CI << /Author (x) >> /My:Key 3 >>", "<</Type/Filespec/F(a)/V false/CI<</Author(x)>>/My:Key 3>>"},
        {"<< /EF << /F (not a stream) /UF 9 0 R >> >>", "<</Type/Filespec/V false/EF<</UF 9 0 R/F(not a stream)>>>>"},
        // An odd-length UTF-16 name is no text: kept as read.
        {"<< /UF <FEFF00> /F (a) >>", "<</Type/Filespec/F(a)/V false/UF<FEFF00>>>"},
        {"<< /FS /URL /F (http://example.com/a) /Desc <FEFF00E9> /DOS (A.TXT) /Unix (a) /Mac (a) >>",
         "<</Type/Filespec/FS/URL/F(http://example.com/a)/DOS(A.TXT)/Mac(a)/Unix(a)/V false/Desc<E9>>>"},
        {"<< /EF << /F 30 0 R >> /RF << /F [(a) 31 0 R] >> >>",
         "<</Type/Filespec/V false/EF<</F 30 0 R>>/RF<</F[(a)31 0 R]>>>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const COS::ObjectPtr raw = Parse(c.in);
        Dictionary_FileSpecification spec(Doc(), raw);
        // The expected text is parsed and written again, so only the order and values of its
        // entries count, not its spelling. For example, /Desc <FEFF00E9> is UTF-16 for one
        // character whose PDFDocEncoding code is E9, so one byte is expected back.
        EXPECT_EQ(Text(spec.SaveSerialize()), Text(Parse(c.out)));
        // The flag read through a reference is written as its value.
        if (!raw->dictionary.Get("V") || raw->dictionary.Get("V")->type != COS::OBJ_REFERENCE) {
            // An input without /V passes the test above on its first half, before the type is read
            // through the pointer. The round trip cannot mean identical text: << /F (a.txt) >>
            // must pass although /Type and /V are added.
            EXPECT_TRUE(RoundTrips<Dictionary_FileSpecification>(Doc(), raw));
        }
    }

    Dictionary_FileSpecification id(Doc(), Parse("<< /ID [(a) 5] >>"));
    ASSERT_EQ(id.m_ID->size(), 2u);
    // The number 5 is no string, but it still takes its place in the array as an empty element.
    // The size stays 2 and later elements would keep their index.
    EXPECT_TRUE(id.m_ID->at(1).IsEmpty());

    // The /Type test, and the string form no Create takes.
    for (bool check : {false, true}) {
        // Both values of the last argument must give the same answers for a wrong /Type, a plain
        // string and a reference to a proper file spec.
        EXPECT_TRUE(Dictionary_FileSpecification::Create(Doc(), Parse("<< /Type /F >>"), check).IsEmpty());
        EXPECT_TRUE(Dictionary_FileSpecification::Create(Doc(), Parse("(file.txt)"), check).IsEmpty());
        EXPECT_FALSE(Dictionary_FileSpecification::Create(Doc(), Parse("21 0 R"), check).IsEmpty());
    }
    EXPECT_EQ(CodeOf([&] { Dictionary_FileSpecification(Doc(), Parse("<< /Type /F >>")); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Dictionary_FileSpecification(Doc(), Parse("(file.txt)")); }), ERR_PDF_SYNTAX);
}

TEST_F(DocumentStructureTest, NewAttachmentStreamsMustBeIndirect)
{
    Dictionary_EmbeddedFileStreams ef;
    Stream_File::Ptr stream(new Stream_File());
    stream->Data = "content";
    ef.m_F = stream;
    // The stream has no object number yet, so there is no reference to write for /F, and saving
    // must fail rather than put the stream inside the dictionary.
    EXPECT_EQ(CodeOf([&] { ef.SaveSerialize(); }), ERR_WRONG_PARAM);
    // ef.m_F was assigned before this call and is not assigned again, so the number given to the
    // stream here must also be seen through that earlier copy of the pointer.
    Doc().AddNewObject(stream);
    const COS::ObjectPtr written = ef.SaveSerialize();
    ASSERT_EQ(written->dictionary.Get("F")->type, COS::OBJ_REFERENCE);
    EXPECT_EQ(written->dictionary.Get("F")->objNum, stream.GetObjNum());
}

TEST_F(DocumentStructureTest, ParametersAndHostileValues)
{
    // The /Size of this dictionary refers back to the dictionary itself. It is used for the
    // self-reference check near the end of the test.
    Put(40, "<< /Size 40 0 R >>");
    // Inputs that must survive reading and writing. Among them, 18446744073709551616 is 2 to the
    // power 64, one more than an unsigned 64-bit integer holds, and (20240101) lacks the D: prefix
    // of a PDF date.
    const char* kept[] = {
        "<< /Size /Big >>",
        "<< /Size 18446744073709551616 >>",
        "<< /CreationDate (20240101) /ModDate (D:garbage) >>",
        "<< /Mac << /Subtype 1413830740 /Creator 1129465411 /ResFork 9 0 R >> /CheckSum <00ff> >>",
        "<< /Type /Params /Size 1024.0 >>",
        "<< /Mac (not a dictionary) >>",
    };
    for (const char* text : kept) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(RoundTrips<Dictionary_EmbeddedFileParameter>(Doc(), Parse(text)));
    }
    // Values that do bind are written in normal form: the real 1024.0 becomes the integer 1024,
    // and the date, given only to the day, is completed with a zero time and Z.
    Dictionary_EmbeddedFileParameter whole(Doc(), Parse("<< /Size 1024.0 /CreationDate (D:20240101) >>"));
    EXPECT_EQ(whole.m_Size->Value, 1024);
    EXPECT_EQ(whole.m_CreationDate->Year, 2024);
    EXPECT_EQ(Text(whole.SaveSerialize()), "<</Size 1024/CreationDate(D:20240101000000Z)>>");
    EXPECT_EQ(Text(Dictionary_EmbeddedFileParameter().SaveSerialize()), "<<>>");

    // A "Size" that names its own dictionary: bound unread, an error of the
    // value's class when reached, never a crash or a loop.
    Dictionary_EmbeddedFileParameter::Ptr self = Dictionary_EmbeddedFileParameter::Create(Doc(), Parse("40 0 R"), true);
    ASSERT_FALSE(self.IsEmpty());
    EXPECT_NE(CodeOf([&] { (void)self->m_Size->Value; }), ERR_SUCCESS);
    // Saving comes after the failed read on purpose: the failure must leave the entry intact, and
    // writing must copy the reference without following it.
    EXPECT_EQ(Text(self->SaveSerialize()), "<</Size 40 0 R>>");

    EXPECT_TRUE(
        RoundTrips<Dictionary_MacOS_FileInformation>(Doc(), Parse("<< /Subtype (TEXT) /Creator 5 /Type /Mac >>")));
    // A string under /DOS, where a stream is expected, is carried through, as is the reference
    // under /F, although no object 9 was put.
    EXPECT_TRUE(RoundTrips<Dictionary_EmbeddedFileStreams>(Doc(), Parse("<< /Type /EF /F 9 0 R /DOS (x) >>")));
}

// --- Document information ---------------------------------------------------------------

TEST_F(DocumentStructureTest, DocumentInformation)
{
    EXPECT_EQ(Text(Dictionary_DocumentInformation().SaveSerialize()), "<<>>");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // UTF-16 written back as PDFDocEncoding where every character has a
        // code there, else as UTF-16 again.
        {"<< /Title <FEFF00480069> >>", "<</Title(Hi)>>"},
        {"<< /Title <FEFF043F> >>", "<</Title<FEFF043F>>>"},
        {"<< /Author (me) /Trapped /True >>", "<</Author(me)/Trapped/True>>"},
        {"<< /Trapped /False /Title (t) >>", "<</Title(t)/Trapped/False>>"},
        // Kept as read: custom entries, texts and dates that do not read,
        // "Trapped" as a boolean or /Unknown, an empty title.
        {"<< /Company (ACME) /Title (t) >>", "<</Title(t)/Company(ACME)>>"},
        {"<< /Title <FEFF00> >>", "<</Title<FEFF00>>>"},
        {"<< /Subject /Name /Keywords 5 >>", "<</Subject/Name/Keywords 5>>"},
        {"<< /Trapped true >>", "<</Trapped true>>"},
        {"<< /Trapped /Unknown >>", "<</Trapped/Unknown>>"},
        {"<< /Title () >>", "<</Title()>>"},
        {"<< /CreationDate (20240101) /ModDate (D:not a date) >>", "<</CreationDate(20240101)/ModDate(D:not a date)>>"},
        {"<< /ModDate (D:20240102) /Producer (p) >>", "<</Producer(p)/ModDate(D:20240102000000Z)>>"},
        // A text behind a reference that is not there.
        {"<< /Title 99 0 R /Author (a) >>", "<</Author(a)/Title 99 0 R>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const COS::ObjectPtr raw = Parse(c.in);
        Dictionary_DocumentInformation info(Doc(), raw);
        // Entries that bind are written first and kept ones after them. In the last case /Title
        // leads to a missing object, so it is kept and comes out behind /Author, although it was
        // read first.
        EXPECT_EQ(Text(info.SaveSerialize()), Text(Parse(c.out)));
        EXPECT_TRUE(RoundTrips<Dictionary_DocumentInformation>(Doc(), raw));
    }
    Dictionary_DocumentInformation info(Doc(), Parse("<< /Title <FEFF00480069> /Trapped /False >>"));
    // After the byte order mark FEFF, the units 0048 and 0069 are the letters H and i.
    EXPECT_EQ(info.m_Title.Value, u"Hi");
    EXPECT_EQ(info.m_Trapped, Dictionary_DocumentInformation::TRAPPED_FALSE);
    // A text set by the user replaces the kept one.
    Dictionary_DocumentInformation odd(Doc(), Parse("<< /Title <FEFF00> >>"));
    // The title read is a byte order mark and one odd byte, so it is held as a kept value. Setting
    // the member must displace it, or the old bytes would be written in place of the new text or
    // beside it.
    odd.m_Title.Value = u"New";
    EXPECT_EQ(Text(odd.SaveSerialize()), "<</Title(New)>>");
}

TEST_F(DocumentStructureTest, InformationThatIsNoDictionary)
{
    // "stream" is a marker for the branch below, not PDF text: that pass stores a stream object,
    // the other the array as written.
    for (const char* info : {"[1 2]", "stream"}) {
        SCOPED_TRACE(info);
        if (std::string(info) == "stream")
            Put(4, Stream("<< /Title (t) >>", "data"));
        else
            Put(4, info);
        // Without this the second pass would still look at the document that was made with the
        // array as object 4.
        m_document.reset();
        ASSERT_FALSE(Doc().docInfo.IsEmpty());
        // The pointer is set although object 4 is no dictionary; the error comes only when a
        // member is reached. Code that tests docInfo for empty must therefore still expect a
        // syntax error on use.
        EXPECT_EQ(CodeOf([&] { (void)Doc().docInfo->m_Title; }), ERR_PDF_SYNTAX);
        // The document still saves.
        Dictionary_MarkInformation::Ptr changed = Dictionary_MarkInformation::Create(Doc(), Parse("3 0 R"), false);
        // Marks another object as changed, so that the save has work to do while the information
        // stays unreadable.
        changed.MarkModified();
        EXPECT_EQ(CodeOf([&] { Doc().SaveObjects(false); }), ERR_SUCCESS);
    }
}

// --- Mark information and legal attestation ------------------------------------------------

TEST_F(DocumentStructureTest, MarkInformationAndLegalAttestation)
{
    const struct {
        const char* in;
        const char* out;
    } marks[] = {
        {"<< /Marked false >>", "<</Marked false>>"},
        {"<< /Suspects true /Marked true >>", "<</Marked true/Suspects true>>"},
        {"<< >>", "<<>>"},
        {"<< /Marked 1 >>", "<</Marked 1>>"},
    };
    for (const auto& c : marks) {
        SCOPED_TRACE(c.in);
        // The output is compared with the literal text, so order and spacing must match exactly:
        // /Suspects before /Marked in the input comes out with /Marked first.
        EXPECT_EQ(Text(Dictionary_MarkInformation(Doc(), Parse(c.in)).SaveSerialize()), c.out);
    }

    const struct {
        const char* in;
        const char* out;
    } legal[] = {
        {"<< /JavaScriptActions 2 /Annotations 1 /Attestation (ok) >>",
         "<</JavaScriptActions 2/Annotations 1/Attestation(ok)>>"},
        // The graphics state's short names are read and written under the
        // attestation's own names; beside those they are kept as read.
        {"<< /OP 1 /TR 2 /NonEmbeddedFonts 3 >>", "<</NonEmbeddedFonts 3/DevDepGS_OP 1/DevDepGS_TR 2>>"},
        {"<< /DevDepGS_OP 4 /OP 1 >>", "<</DevDepGS_OP 4/OP 1>>"},
        {"<< /HT /Bad /OptionalContent true >>", "<</OptionalContent true/HT/Bad>>"},
        {"<< /Attestation /Name >>", "<</Attestation/Name>>"},
    };
    for (const auto& c : legal) {
        SCOPED_TRACE(c.in);
        // In the case with both names, /DevDepGS_OP 4 fills the member and /OP 1 is written back
        // unchanged, so neither value overwrites the other.
        EXPECT_EQ(Text(Dictionary_LegalAttestation(Doc(), Parse(c.in)).SaveSerialize()), c.out);
    }
    Dictionary_LegalAttestation shortForm(Doc(), Parse("<< /UCR 7 >>"));
    // The short name alone is enough to fill the member with the long name.
    EXPECT_EQ(shortForm.m_DevDepGS_UCR->Value, 7);
}

// --- Portable collections ---------------------------------------------------------------

TEST_F(DocumentStructureTest, Collections)
{
    // None of the four collection classes writes a /Type or a default of its own accord, unlike a
    // file spec.
    EXPECT_EQ(Text(Dictionary_Collection().SaveSerialize()), "<<>>");
    EXPECT_EQ(Text(Dictionary_CollectionSchema().SaveSerialize()), "<<>>");
    EXPECT_EQ(Text(Dictionary_CollectionSort().SaveSerialize()), "<<>>");
    EXPECT_EQ(Text(Dictionary_CollectionField().SaveSerialize()), "<<>>");

    // The targets are chosen by kind: 50 is a dictionary, 51 a number and 52 an array. Number 98,
    // used below, is never put and stands for a missing object.
    Put(50, "<< /Subtype /S /N (Ref) >>");
    Put(51, "7");
    Put(52, "[/A /B]");
    const struct {
        const char* in;
        const char* out;
    } schemas[] = {
        // Fields in byte order after "Type"; an entry that is no field is
        // kept as read.
        {"<< /Type /CollectionSchema /Size << /Subtype /Size >> /Comment 5 /Author << /Subtype /S >> >>",
         "<</Type/CollectionSchema/Author<</Subtype/S>>/Size<</Subtype/Size>>/Comment 5>>"},
        {"<< /b << >> /a << >> /B << >> /ab << >> >>", "<</B<<>>/a<<>>/ab<<>>/b<<>>>>"},
        {"<< /r 50 0 R /n 51 0 R /m 98 0 R >>", "<</r 50 0 R/n 51 0 R/m 98 0 R>>"},
    };
    for (const auto& c : schemas) {
        SCOPED_TRACE(c.in);
        Dictionary_CollectionSchema schema(Doc(), Parse(c.in));
        // Byte order puts capitals first and a prefix before the longer key, so /b /a /B /ab is
        // written as B, a, ab, b.
        EXPECT_EQ(Text(schema.SaveSerialize()), c.out);
        EXPECT_TRUE(RoundTrips<Dictionary_CollectionSchema>(Doc(), Parse(c.in)));
    }
    Dictionary_CollectionSchema refs(Doc(), Parse("<< /r 50 0 R /n 51 0 R /m 98 0 R >>"));
    // Each reference has to be resolved to decide whether it is a field. The number and the
    // missing object are left out of Entries but are still written.
    EXPECT_EQ(refs.m_Fields.Entries.size(), 1u) << "only the reference to a dictionary is a field";
    EXPECT_EQ(refs.m_Fields.Entries.at("r")->m_N->Value, u"Ref");

    const struct {
        const char* in;
        const char* out;
        // True when /S is one name and binds to m_S.
        bool single;
        // True when /S is an array and binds to m_SArray. Both flags are false for /S 5, which is
        // neither form and is only kept.
        bool array;
    } sorts[] = {
        {"<< /S /Name /A true >>", "<</S/Name/A true>>", true, false},
        {"<< /S [/Name /Size] /A [true false] >>", "<</S[/Name/Size]/A[true false]>>", false, true},
        {"<< /S 52 0 R >>", "<</S 52 0 R>>", false, true},
        {"<< /Type /CollectionSort /S 5 >>", "<</Type/CollectionSort/S 5>>", false, false},
    };
    for (const auto& c : sorts) {
        SCOPED_TRACE(c.in);
        Dictionary_CollectionSort sort(Doc(), Parse(c.in));
        EXPECT_EQ(!sort.m_S.IsEmpty(), c.single);
        // For /S 52 0 R the form is chosen by the array behind the reference, yet the text
        // compared next must still show the reference.
        EXPECT_EQ(!sort.m_SArray.IsEmpty(), c.array);
        EXPECT_EQ(Text(sort.SaveSerialize()), c.out);
    }

    const char* collection = "<< /Type /Collection /Schema << /F << /Subtype /F /N (File) /O 1.0 /V true /E false >> >>"
                             " /D (a.txt) /View /Custom /Sort << /S /F >> /Private 1 >>";
    Dictionary_Collection whole(Doc(), Parse(collection));
    EXPECT_EQ(whole.m_View->Value, "Custom");
    // The field order is given as 1.0 and must read as the integer 1.
    EXPECT_EQ(whole.m_Schema->m_Fields.Entries.at("F")->m_O->Value, 1);
    EXPECT_TRUE(RoundTrips<Dictionary_Collection>(Doc(), Parse(collection)));
    // /D is the default view in the PDF standard, but an entry that was present is written all the
    // same.
    EXPECT_EQ(Text(Dictionary_Collection(Doc(), Parse("<< /View /D >>")).SaveSerialize()), "<</View/D>>");
}

TEST_F(DocumentStructureTest, LargeSchema)
{
    // Built directly: the syntax reader is not what is tried here.
    const auto raw = std::make_shared<COS::Object>();
    raw->MakeDictionary();
    // Makes room for all entries before the loop adds them one by one.
    raw->dictionary.Reserve(10000);
    const COS::ObjectPtr field = Parse("<< /Subtype /S /O 1 >>");
    // Each key gets its own copy of the field object, so no two entries share one.
    for (int i = 0; i < 10000; ++i)
        raw->dictionary.Set("f" + std::to_string(i), std::make_shared<COS::Object>(*field));
    Dictionary_CollectionSchema schema(Doc(), raw);
    EXPECT_EQ(schema.m_Fields.Entries.size(), 10000u);
    const COS::ObjectPtr written = schema.SaveSerialize();
    // The count is exactly the number of fields: the input had no /Type and none is added.
    EXPECT_EQ(written->dictionary.Size(), 10000u);
    EXPECT_EQ(written->dictionary[0].key, "f0");
    EXPECT_EQ(written->dictionary[1].key, "f1");
    // Keys sort as text and not by number, so f10 follows f1 and comes before f2.
    EXPECT_EQ(written->dictionary[2].key, "f10");
}

} // namespace
} // namespace TypedValuesTest
