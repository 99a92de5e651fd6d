// Decoding streams through the document: filter chains, their parameters,
// and what the document's strictness and version refuse.

#include "DocumentTestFiles.h"
#include "ZlibTestSupport.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"

#include <zlib.h>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// compressBound gives the largest size the result can have. compress2 then sets `size` to the
// bytes really written, and without the resize the unused zeros would follow the coded data.
std::string Deflate(const std::string& in)
{
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(in.data()),
                        static_cast<uLong>(in.size()), Z_DEFAULT_COMPRESSION),
              Z_OK);
    out.resize(size);
    return out;
}

// ASCIIHexDecode data of `in`.
std::string Hex(const std::string& in)
{
    // The ">" is the end-of-data mark of ASCIIHexDecode.
    return HexOf(in) + ">";
}

// The text may be any object, not just a dictionary; one test passes a string to get something
// that is not a stream.
ObjectPtr Parse(const std::string& text)
{
    const std::string copy = text;
    ReaderWriter reader(std::make_shared<IO::ConstStringBuffer>(copy), nullptr, PDF_VERSION_1_7, false);
    return reader.ReadObject(false, true);
}

// A stream object with `dict` (a dictionary's text) and `data`.
ObjectPtr MakeStream(const std::string& dict, const std::string& data)
{
    // The parsed dictionary replaces the new stream's own, so a test sees exactly the entries it
    // wrote, without a /Length unless it gives one.
    ObjectPtr d = Parse(dict);
    auto s = std::make_shared<Object>();
    s->MakeStream(data);
    s->dictionary = d->dictionary;
    return s;
}

} // namespace

// Opens one file twice, tolerant and strict. The streams under test are mostly built in memory,
// but their references, such as "4 0 R", are looked up in these documents, so the object numbers
// in SetUp are part of the tests.
class DocumentDecodeTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        PdfBuilder b = SimpleDocument();
        b.Object(4, "[/ASCIIHexDecode /FlateDecode]");
        b.Object(5, "<< /Predictor 12 /Columns 5 >>");
        // Matches object 4 entry by entry: null for ASCIIHexDecode and the predictor for
        // FlateDecode. The second entry is a reference inside a referenced array, so both levels
        // have to be followed.
        b.Object(6, "[null 5 0 R]");
        // A JBIG2 stream whose globals stream is itself.
        b.Stream(7, "/Filter /JBIG2Decode /DecodeParms << /JBIG2Globals 7 0 R >>", "abcd");
        b.Object(8, "/FlateDecode");
        b.ClassicXRef("/Root 1 0 R /Info 3 0 R");
        tolerant = Open(b.data);
        strictDoc = Open(b.data, true);
    }
    Document::Ptr tolerant;
    Document::Ptr strictDoc;
};

TEST_F(DocumentDecodeTest, NothingToDo)
{
    // False means that nothing was decoded, and then the dictionary keeps its entries. Empty data
    // counts as such even with a filter, though it is not valid Flate data.
    ObjectPtr empty = MakeStream("<< /Filter /FlateDecode /DecodeParms << /Predictor 12 >> >>", "");
    EXPECT_FALSE(tolerant->DecodeIndirectObject(*empty));
    EXPECT_NE(empty->dictionary.Get("Filter"), nullptr);
    EXPECT_NE(empty->dictionary.Get("DecodeParms"), nullptr);

    ObjectPtr plain = MakeStream("<< /DecodeParms << /Predictor 12 >> >>", "data");
    EXPECT_FALSE(tolerant->DecodeIndirectObject(*plain));
    EXPECT_NE(plain->dictionary.Get("DecodeParms"), nullptr);
    EXPECT_EQ(plain->value, "data");

    // A number as /Filter is taken by the tolerant document as no filter at all. The data stays,
    // but the entry is removed and the result is true because the stream changed.
    ObjectPtr odd = MakeStream("<< /Filter 7 >>", "data");
    EXPECT_TRUE(tolerant->DecodeIndirectObject(*odd));
    EXPECT_EQ(odd->value, "data");
    EXPECT_EQ(odd->dictionary.Get("Filter"), nullptr);

    for (const char* text : {"<< /Filter /FlateDecode >>", "(a string)"}) {
        ObjectPtr notStream = Parse(text);
        ExpectDODError([&] { tolerant->DecodeIndirectObject(*notStream); }, ERR_OBJ_NOT_SUPPORTED_OPERATION);
    }
}

TEST_F(DocumentDecodeTest, FlateWithPngPredictor)
{
    // Two rows of a tag byte and 5 data bytes, 12 bytes in all. Tag 0 means that the row is stored
    // unfiltered, so decoding drops the tags and leaves 10 bytes. The explicit length keeps the
    // constructor from stopping at the first zero.
    const std::string rows = std::string("\0abcde\0fghij", 12);
    ObjectPtr s =
        MakeStream("<< /Length 99 /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 5 >> >>", Deflate(rows));
    EXPECT_TRUE(tolerant->DecodeIndirectObject(*s));
    EXPECT_EQ(s->value, "abcdefghij");
    EXPECT_EQ(s->dictionary.Get("Filter"), nullptr);
    EXPECT_EQ(s->dictionary.Get("DecodeParms"), nullptr);
    // The /Length is wrong for both the coded and the decoded data, which shows that decoding
    // neither relies on it nor updates it.
    EXPECT_EQ(s->dictionary.Get("Length")->ToInt(), 99);
}

TEST_F(DocumentDecodeTest, ChainsAndTheirParameters)
{
    // Predictor 2 stores each sample as the difference from its left neighbour, starting afresh on
    // each row. With 4 columns, 1 1 1 1 becomes 1 2 3 4 and 2 2 2 2 becomes 2 4 6 8.
    const std::string tiff = Hex(Deflate(std::string("\1\1\1\1\2\2\2\2", 8)));
    const std::string expected = std::string("\1\2\3\4\2\4\6\x8", 8);

    ObjectPtr s = MakeStream(
        "<< /Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms [null << /Predictor 2 /Colors 1 /Columns 4 >>] >>",
        tiff);
    EXPECT_TRUE(tolerant->DecodeIndirectObject(*s));
    EXPECT_EQ(s->value, expected);

    // The misspelt key is honoured and removed.
    ObjectPtr misspelt = MakeStream(
        "<< /Filter [/ASCIIHexDecode /FlateDecode] /DecodeParams [null << /Predictor 2 /Colors 1 /Columns 4 >>] >>",
        tiff);
    EXPECT_TRUE(tolerant->DecodeIndirectObject(*misspelt));
    EXPECT_EQ(misspelt->value, expected);
    EXPECT_EQ(misspelt->dictionary.Get("DecodeParams"), nullptr);

    // Filter and parameters through references.
    const std::string png = Hex(Deflate(std::string("\0abcde", 6)));
    ObjectPtr referred = MakeStream("<< /Filter 4 0 R /DecodeParms 6 0 R >>", png);
    EXPECT_TRUE(tolerant->DecodeIndirectObject(*referred));
    EXPECT_EQ(referred->value, "abcde");

    // One parameter entry for two filters.
    ObjectPtr mismatched =
        MakeStream("<< /Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms << /Predictor 12 >> >>", png);
    // A single dictionary does not say which of the two filters it belongs to, so even the
    // tolerant document refuses it.
    ExpectDODError([&] { tolerant->DecodeIndirectObject(*mismatched); }, ERR_PDF_SYNTAX);
    ObjectPtr nulls =
        MakeStream("<< /Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms [null null] >>", Hex(Deflate("plain")));
    EXPECT_TRUE(tolerant->DecodeIndirectObject(*nulls));
    EXPECT_EQ(nulls->value, "plain");

    // Filter names given by reference inside the array, and an empty
    // parameter array, as other readers take them.
    for (Document::Ptr* doc : {&tolerant, &strictDoc}) {
        ObjectPtr referredNames =
            MakeStream("<< /Filter [/ASCIIHexDecode 8 0 R] /DecodeParms [] >>", Hex(Deflate("by reference")));
        EXPECT_TRUE((*doc)->DecodeIndirectObject(*referredNames));
        EXPECT_EQ(referredNames->value, "by reference");
        EXPECT_EQ(referredNames->dictionary.Get("DecodeParms"), nullptr);
    }
}

TEST_F(DocumentDecodeTest, FlateBrokenPartWayKeepsWhatDecodedUnlessStrict)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string coded = FlateBrokenAfter(text);
    ObjectPtr s = MakeStream("<< /Filter /FlateDecode >>", coded);
    // Decoding changes the stream in place, so the strict document needs its own copy of the coded
    // data.
    ObjectPtr copy = std::make_shared<Object>(*s);
    EXPECT_TRUE(tolerant->DecodeIndirectObject(*s));
    EXPECT_EQ(s->value, text);
    ExpectDODError([&] { strictDoc->DecodeIndirectObject(*copy); }, ERR_PDF_STREAM_CORRUPTED);
    // A failed decoding leaves the stream as it was, with no partial result in it.
    EXPECT_EQ(copy->value, coded);
}

TEST_F(DocumentDecodeTest, NamesStrictnessAndVersion)
{
    const std::string data = Hex(Deflate("short names"));
    ObjectPtr shortNames = MakeStream("<< /Filter [/AHx /Fl] >>", data);
    ObjectPtr copy = std::make_shared<Object>(*shortNames);
    EXPECT_TRUE(tolerant->DecodeIndirectObject(*shortNames));
    EXPECT_EQ(shortNames->value, "short names");
    ExpectDODError([&] { strictDoc->DecodeIndirectObject(*copy); }, ERR_PDF_SYNTAX);

    // These are refused even by the tolerant document. A reference inside the array may lead to a
    // name, as 8 0 R does elsewhere, but 4 0 R leads to another array, and chains do not nest.
    const struct {
        const char* dict;
        ErrorCode code;
    } refused[] = {
        {"<< /Filter /Crypt >>", ERR_INCONSISTENCY},
        {"<< /Filter /LZW2 >>", ERR_PDF_SYNTAX},
        {"<< /Filter [/FlateDecode 4 0 R] >>", ERR_PDF_SYNTAX},
        {"<< /Filter [(FlateDecode)] >>", ERR_PDF_SYNTAX},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.dict);
        ObjectPtr s = MakeStream(c.dict, Deflate("x"));
        ExpectDODError([&] { tolerant->DecodeIndirectObject(*s); }, c.code);
    }
    // A strict 1.4 document knows no JPEG 2000.
    ObjectPtr jpx = MakeStream("<< /Filter /JPXDecode >>", "not an image");
    ExpectDODError([&] { strictDoc->DecodeIndirectObject(*jpx); }, ERR_PDF_OBJECT_DAMAGED);
}

TEST_F(DocumentDecodeTest, GlobalsLeadingBackToTheirStreamAreDamage)
{
    // Reading the object works, since it does not follow the globals. The loop is met in decoding,
    // where /JBIG2Globals leads back to object 7.
    ObjectPtr s = tolerant->ReadIndirectObject(7, 0);
    ExpectDODError([&] { tolerant->DecodeIndirectObject(*s); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentTest, CompressedCrossReferenceStreamAndObjectStream)
{
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const std::string body = "<< /Type /Pages /Kids [] /Count 0 >>";
    // The object stream's index: object 2 at offset 0, counted from /First, which is the length of
    // this header, 4.
    const std::string header = "2 0 ";
    b.Stream(5, "/Type /ObjStm /N 1 /Filter /FlateDecode /First " + std::to_string(header.size()),
             Deflate(header + body));
    // Rows with the PNG Up predictor, as most producers write them.
    std::string raw;
    // A row is a tag byte and then the fields of /W [1 2 1], the middle one with its high byte
    // first. That makes 4 columns after the tag, as /Columns says, and offsets have to stay below
    // 65536.
    const auto row = [&](int type, std::uint32_t f2, int f3) {
        raw += '\0';
        raw += static_cast<char>(type);
        raw += static_cast<char>((f2 >> 8) & 0xFF);
        raw += static_cast<char>(f2 & 0xFF);
        raw += static_cast<char>(f3);
    };
    // The rows stand for objects 0 to 5 in order, so their place is their object number. Type 1
    // gives a file offset; the type 2 row puts object 2 in object stream 5 at index 0.
    row(0, 0, 0);
    row(1, static_cast<std::uint32_t>(b.offsets[1]), 0);
    row(2, 5, 0);
    row(0, 0, 0);
    row(0, 0, 0);
    row(1, static_cast<std::uint32_t>(b.offsets[5]), 0);
    // The offset returned here is what startxref must point to.
    const std::int64_t at = b.Stream(
        6,
        "/Type /XRef /Size 6 /W [1 2 1] /Root 1 0 R /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >>",
        Deflate(raw));
    b.StartXRef(at);
    auto doc = Open(b.data);
    // A repair by scanning the file could hide a wrong table, so the test first makes sure that
    // the cross-reference stream itself was accepted.
    EXPECT_FALSE(Access::Repaired(*doc));
    EXPECT_TRUE(doc->GetFormat().compressXRef);
    EXPECT_EQ(doc->ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");
}
