// Compression of streams before they are saved: the filter each kind of
// stream and image gets by version and write settings, how filters stack in
// /Filter and /DecodeParms, what is refused, and that the file engine's own
// decoding gives the data back.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/StringBuffer.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// Reads one PDF object from its text, so that the tests can write dictionaries as they look in a
// file.
ObjectPtr Parse(const std::string& text)
{
    // The added space gives a number or name at the very end of the text a delimiter after it.
    std::string copy = text + " ";
    auto in = std::make_shared<IO::ConstStringBuffer>(copy);
    ReaderWriter reader(in, nullptr, PDF_VERSION_1_7, false);
    return reader.ReadObject(false, true);
}

// Writes an object back as PDF text for comparison. A missing entry gives "absent", which the
// tables keep apart from "null", an entry that is there and holds the null object.
std::string Text(const ConstObjectPtr& o)
{
    if (!o)
        return "absent";
    std::string bytes;
    ReaderWriter writer(std::make_shared<IO::StringBuffer>(bytes), nullptr, PDF_VERSION_1_7, false);
    writer.WriteObject(*o);
    // The writer ends the object with one more byte, which the expected texts do not have.
    bytes.pop_back();
    return bytes;
}

// A stream with the dictionary `dict` and `data`.
Object Stream(const std::string& dict, const std::string& data)
{
    Object s;
    s.MakeStream(data);
    // The parsed dictionary replaces the one the stream had, so the tests decide which keys are
    // there when encoding starts.
    s.dictionary = Parse(dict)->dictionary;
    return s;
}

// Makes n bytes that are the same at each call, so a test can call it again to get the expected
// data. Byte 0 is 0, byte 1 is 37 and byte 7 is 259 + 1 = 260, cut to 4. The i / 7 term keeps the
// bytes from simply repeating after 256: byte 256 is 36, not 0.
std::string Pattern(std::size_t n)
{
    std::string data;
    for (std::size_t i = 0; i < n; ++i)
        data += static_cast<char>((i * 37 + i / 7) & 0xFF);
    return data;
}

// Fixture whose documents write to strings in memory. Doc makes one for each combination of
// version, settings and security handler, and keeps it alive until TearDown, so a test may hold
// several at once.
class SaveEncodeTest : public DocumentTest {
protected:
    // A new document of `version`; it holds object 3 = 16 and object 4, a
    // number taken but never written.
    Document& Doc(PDFVersion version, const Compression& compression = Compression(), bool strict = false,
                  SecurityHandler::Ptr handler = nullptr)
    {
        // Each document writes to a string of its own, so the documents of one test do not mix
        // their output.
        m_files.emplace_back();
        auto doc =
            std::make_shared<Document>(std::make_shared<IO::StringBuffer>(m_files.back()), strict,
                                       PDFFormat{version, false, false}, handler, 0, 0, 0, 0, "", "", 0, Options());
        // CreateIndirectObject fills in both numbers. The order of the calls matters, since tests
        // name the results in their dictionaries: "3 0 R" must lead to 16, and "4 0 R" to a number
        // with no object behind it.
        ObjectNumber n = 0;
        GenerationNumber g = 0;
        doc->CreateIndirectObject(n, g, false);
        doc->WriteIndirectObject(n, g, Object(16));
        doc->CreateIndirectObject(n, g, false);
        doc->SetCompression(compression);
        m_docs.push_back(doc);
        return *doc;
    }

    // The documents go before the object layer stops: documents destroyed
    // after it left the next test's layer without its temporary folder.
    void TearDown() override
    {
        m_docs.clear();
        DocumentTest::TearDown();
    }

    // Holds pointers, so the references Doc returned stay valid when a later call makes this
    // vector grow.
    std::vector<Document::Ptr> m_docs;
};

// Streams that are not images get LZW in version 1.1 and Flate from 1.2 on. The returned bool
// tells whether the data was compressed, not whether a filter was added: the "ASCII85 only" row
// expects false although /Filter is then /ASCII85Decode.
TEST_F(SaveEncodeTest, OrdinaryStreams)
{
    // The long run of one letter makes this data that compression shortens well.
    const std::string data = "BT /F1 12 Tf (" + std::string(200, 'a') + ") Tj ET";
    Compression ascii;
    ascii.asciiEncoding = true;
    Compression none;
    none.noStreamCompression = 1;
    Compression noneAscii = none;
    noneAscii.asciiEncoding = true;
    struct Case {
        const char* what;
        PDFVersion version;
        Compression compression;
        std::string dict;
        bool result;
        std::string filter, parms;
    } cases[] = {
        {"1.1", PDF_VERSION_1_1, Compression(), "<< >>", true, "/LZWDecode", "null"},
        {"1.2", PDF_VERSION_1_2, Compression(), "<< >>", true, "/FlateDecode", "null"},
        {"form XObject", PDF_VERSION_1_7, Compression(), "<< /Type /XObject /Subtype /Form >>", true, "/FlateDecode",
         "null"},
        {"unreadable subtype", PDF_VERSION_1_7, Compression(), "<< /Type /XObject /Subtype 4 0 R >>", true,
         "/FlateDecode", "null"},
        {"ASCII85 on top", PDF_VERSION_1_7, ascii, "<< >>", true, "[ /ASCII85Decode /FlateDecode ]", "[ null null ]"},
        {"no compression", PDF_VERSION_1_7, none, "<< >>", false, "absent", "absent"},
        {"ASCII85 only", PDF_VERSION_1_7, noneAscii, "<< >>", false, "/ASCII85Decode", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Version and compression settings belong to the document, so each row needs a new one.
        Document& doc = Doc(c.version, c.compression);
        Object s = Stream(c.dict, data);
        EXPECT_EQ(doc.EncodeIndirectObject(s, false), c.result);
        EXPECT_EQ(Text(s.dictionary.Get("Filter")), c.filter);
        EXPECT_EQ(Text(s.dictionary.Get("DecodeParms")), c.parms);
        // Decoding must undo the whole chain, ASCII85 first and then Flate where both are there.
        // In the row without any filter it must leave the data alone.
        doc.DecodeIndirectObject(s);
        EXPECT_EQ(s.value, data);
    }

    // Empty data and data already filtered (even /Filter null) stay as they are.
    Document& doc = Doc(PDF_VERSION_1_7);
    for (const char* dict : {"<< /Filter /FlateDecode >>", "<< /Filter [] >>"}) {
        // The data "x" is not a Flate stream. The /Filter entry alone decides that the stream
        // counts as filtered, even when it is an empty array.
        Object s = Stream(dict, "x");
        const Object before(s);
        EXPECT_FALSE(doc.EncodeIndirectObject(s, false)) << dict;
        EXPECT_TRUE(s == before) << dict;
    }
    // PDF treats an entry with a null value like a missing one, yet here the key's presence is
    // enough to leave the stream as it is. Setting the null object directly does not depend on how
    // Parse handles such an entry.
    Object nullFilter = Stream("<< >>", "x");
    auto null = std::make_shared<Object>();
    null->MakeNullObject();
    nullFilter.dictionary.Set("Filter", null);
    EXPECT_FALSE(doc.EncodeIndirectObject(nullFilter, false));
    EXPECT_EQ(nullFilter.value, "x");
    Object empty = Stream("<< >>", "");
    EXPECT_FALSE(doc.EncodeIndirectObject(empty, false));
    EXPECT_FALSE(empty.dictionary.Get("Filter"));
}

// Follows the choice of an image's filter. Colour and gray images get DCT in 1.4 and JPX in 1.5,
// but DCT again when ASCII85 is asked for. Indexed images get Flate, because a sample changed by
// lossy coding would point at another colour. Bilevel gray images get CCITT fax in 1.3 and JBIG2
// in 1.4.
TEST_F(SaveEncodeTest, ImageFilterChoice)
{
    // The sizes fit the 16 by 16 image exactly: 768 bytes for RGB, 256 for 8-bit gray, and 2 bytes
    // a row, 32 in all, for 1 bit. The 4-bit rows take 8 bytes a row, hence the first 128 bytes of
    // gray8.
    const std::string rgb = Pattern(16 * 16 * 3);
    const std::string gray8 = Pattern(16 * 16);
    const std::string bilevel = Pattern(2 * 16);
    const std::string image = "/Type /XObject /Subtype /Image /Width 16 /Height 16 ";
    Compression ascii;
    ascii.asciiEncoding = true;
    Compression lossless;
    lossless.imageCompression = 0;
    Compression off;
    // Mode 2 leaves the RGB image uncompressed but does not reach bilevel images: the "modes off"
    // row still expects JBIG2. Those have a switch of their own, noBilevelCompression.
    off.imageCompression = 2;
    Compression noBilevel;
    noBilevel.noBilevelCompression = 1;
    struct Case {
        const char* what;
        PDFVersion version;
        Compression compression;
        std::string dict;
        // A reference, though two rows give it a temporary from substr. Brace initialisation of an
        // aggregate extends such a temporary's life to that of the array; if Case got a
        // constructor, the reference would dangle.
        const std::string& data;
        bool result;
        std::string filter;
        bool lossy;
    } cases[] = {
        {"RGB 1.4", PDF_VERSION_1_4, Compression(), "/ColorSpace /DeviceRGB /BitsPerComponent 8", rgb, true,
         "/DCTDecode", true},
        {"RGB 1.5", PDF_VERSION_1_5, Compression(), "/ColorSpace /DeviceRGB /BitsPerComponent 8", rgb, true,
         "/JPXDecode", true},
        {"RGB 1.5 ASCII85", PDF_VERSION_1_5, ascii, "/ColorSpace /DeviceRGB /BitsPerComponent 8", rgb, true,
         "[ /ASCII85Decode /DCTDecode ]", true},
        {"RGB lossless", PDF_VERSION_1_7, lossless, "/ColorSpace /DeviceRGB /BitsPerComponent 8", rgb, true,
         "/FlateDecode", false},
        {"RGB lossless 1.1", PDF_VERSION_1_1, lossless, "/ColorSpace /DeviceRGB /BitsPerComponent 8", rgb, true,
         "/LZWDecode", false},
        {"RGB uncompressed", PDF_VERSION_1_7, off, "/ColorSpace /DeviceRGB /BitsPerComponent 8", rgb, false, "absent",
         false},
        {"indexed 1.5", PDF_VERSION_1_5, Compression(),
         "/ColorSpace [/Indexed /DeviceRGB 255 <00>] /BitsPerComponent 8", gray8, true, "/FlateDecode", false},
        {"CalGray 1.4", PDF_VERSION_1_4, Compression(), "/ColorSpace [/CalGray << >>] /BitsPerComponent 8", gray8, true,
         "/DCTDecode", true},
        {"4-bit gray 1.4", PDF_VERSION_1_4, Compression(), "/ColorSpace /DeviceGray /BitsPerComponent 4",
         gray8.substr(0, 128), true, "/FlateDecode", false},
        {"4-bit gray 1.5", PDF_VERSION_1_5, Compression(), "/ColorSpace /DeviceGray /BitsPerComponent 4",
         gray8.substr(0, 128), true, "/JPXDecode", true},
        {"bilevel array 1.3", PDF_VERSION_1_3, Compression(), "/ColorSpace [/DeviceGray] /BitsPerComponent 1", bilevel,
         true, "/CCITTFaxDecode", false},
        {"bilevel 1.4", PDF_VERSION_1_4, Compression(), "/ColorSpace /DeviceGray /BitsPerComponent 1", bilevel, true,
         "/JBIG2Decode", false},
        {"bilevel, modes off", PDF_VERSION_1_4, off, "/ColorSpace /G /BitsPerComponent 1", bilevel, true,
         "/JBIG2Decode", false},
        {"bilevel not compressed", PDF_VERSION_1_4, noBilevel, "/ColorSpace /DeviceGray /BitsPerComponent 1", bilevel,
         false, "absent", false},
        {"mask without colour space", PDF_VERSION_1_4, Compression(), "/ImageMask true", bilevel, true, "/FlateDecode",
         false},
        {"mask with gray", PDF_VERSION_1_4, Compression(), "/IM true /CS /DeviceGray /BPC 1", bilevel, true,
         "/JBIG2Decode", false},
        {"abbreviated keys", PDF_VERSION_1_3, Compression(), "/W 99 /H 99 /CS /G /BPC 1", bilevel, true,
         "/CCITTFaxDecode", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document& doc = Doc(c.version, c.compression);
        // The row's keys come after the common ones. In the "abbreviated keys" row /W 99 and /H 99
        // therefore stand beside /Width 16 and /Height 16, and the full names must win: 99 by 99
        // at 1 bit would need 13 * 99 = 1287 bytes, and there are 32.
        Object s = Stream("<< " + image + c.dict + " >>", c.data);
        EXPECT_EQ(doc.EncodeIndirectObject(s, false), c.result);
        EXPECT_EQ(Text(s.dictionary.Get("Filter")), c.filter);
        // The prefix "mask with" also matches "mask without colour space", so both mask rows are
        // checked: the gray space given as /CS must be gone after encoding, and none may be added
        // where there was none. Renaming these rows would silently drop the check.
        if (std::string(c.what).rfind("mask with", 0) == 0) {
            EXPECT_FALSE(s.dictionary.Get("ColorSpace"));
            EXPECT_FALSE(s.dictionary.Get("CS"));
        }
        if (std::string(c.what) == "bilevel array 1.3") {
            // The fax decoder assumes 1728 columns when told nothing, so the image's own 16 has to
            // be in the parameters for the data to come back.
            EXPECT_EQ(Text(s.dictionary.Get("DecodeParms")), "<< /K -1 /Columns 16 /Rows 16 /BlackIs1 true >>");
        }
        doc.DecodeIndirectObject(s);
        // DCT and JPX do not promise the same samples, so only the byte count is compared there,
        // for example 768 for the RGB image.
        if (c.lossy)
            EXPECT_EQ(s.value.size(), c.data.size());
        else
            EXPECT_EQ(s.value, c.data);
    }
}

// Each row has one fault in the image's attributes. 16 bits in 1.4 is reported as an unsupported
// feature, since the value is good in a later version, while 3 bits is good in none and counts as
// damage. Gray on a mask is refused only by a strict document; ImageFilterChoice has the same case
// accepted without strict.
TEST_F(SaveEncodeTest, ImageAttributesThatAreRefused)
{
    const std::string image = "/Type /XObject /Subtype /Image ";
    struct Case {
        const char* what;
        PDFVersion version;
        std::string dict;
        ErrorCode code;
        bool strict = false;
    } cases[] = {
        {"no width", PDF_VERSION_1_4, "/Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", ERR_PDF_OBJECT_DAMAGED},
        {"negative height", PDF_VERSION_1_4, "/Width 2 /Height -2 /ColorSpace /DeviceGray /BitsPerComponent 8",
         ERR_PDF_OBJECT_DAMAGED},
        {"width a name", PDF_VERSION_1_4, "/Width /Two /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
         ERR_PDF_OBJECT_DAMAGED},
        {"16 bits below 1.5", PDF_VERSION_1_4, "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 16",
         ERR_PDF_UNSUPPORTED_FEATURE},
        {"3 bits", PDF_VERSION_1_7, "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 3",
         ERR_PDF_OBJECT_DAMAGED},
        {"no bits", PDF_VERSION_1_7, "/Width 2 /Height 2 /ColorSpace /DeviceGray", ERR_PDF_OBJECT_DAMAGED},
        {"no colour space", PDF_VERSION_1_7, "/Width 2 /Height 2 /BitsPerComponent 8", ERR_PDF_OBJECT_DAMAGED},
        {"pattern", PDF_VERSION_1_7, "/Width 2 /Height 2 /ColorSpace /Pattern /BitsPerComponent 8",
         ERR_PDF_OBJECT_DAMAGED},
        {"unknown colour space", PDF_VERSION_1_7, "/Width 2 /Height 2 /ColorSpace /Mine /BitsPerComponent 8",
         ERR_PDF_OBJECT_DAMAGED},
        {"empty array", PDF_VERSION_1_7, "/Width 2 /Height 2 /ColorSpace [] /BitsPerComponent 8",
         ERR_PDF_OBJECT_DAMAGED},
        {"mask not boolean", PDF_VERSION_1_7, "/Width 2 /Height 2 /ImageMask 1", ERR_PDF_OBJECT_DAMAGED},
        {"mask with RGB", PDF_VERSION_1_7, "/Width 2 /Height 2 /ImageMask true /ColorSpace /DeviceRGB",
         ERR_PDF_OBJECT_DAMAGED},
        {"mask with gray, strict", PDF_VERSION_1_7, "/Width 2 /Height 2 /ImageMask true /ColorSpace /DeviceGray",
         ERR_PDF_OBJECT_DAMAGED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document& doc = Doc(c.version, Compression(), c.strict);
        // 64 bytes are more than any of these 2 by 2 images needs, so a refusal cannot come from
        // data that is too short.
        Object s = Stream("<< " + image + c.dict + " >>", Pattern(64));
        // Taken before the call, so that a change made ahead of the refusal shows, such as a
        // colour space already removed or a filter already entered.
        const Object before(s);
        ExpectDODError([&] { doc.EncodeIndirectObject(s, false); }, c.code);
        // Nothing of the stream changed.
        EXPECT_TRUE(s == before);
    }
}

// Image attributes may be references. Here /Width leads to object 3 and the height stands only
// under its short key /H, which together give 16 by 16 at 1 bit, exactly the 32 bytes of data. An
// unresolved width would be no number and would be refused like the name in the test above.
TEST_F(SaveEncodeTest, AttributesThroughReferences)
{
    Document& doc = Doc(PDF_VERSION_1_4);
    // Object 3 holds 16; the width comes from it.
    Object s = Stream("<< /Type /XObject /Subtype /Image /Width 3 0 R /H 16 /ColorSpace /DeviceGray "
                      "/BitsPerComponent 1 >>",
                      Pattern(32));
    EXPECT_TRUE(doc.EncodeIndirectObject(s, false));
    EXPECT_EQ(Text(s.dictionary.Get("Filter")), "/JBIG2Decode");
    doc.DecodeIndirectObject(s);
    EXPECT_EQ(s.value, Pattern(32));
}

// Adds filters one by one through EncodeIndirectObjectInternal, which takes the filter from the
// caller instead of choosing it. The newest filter goes to the front, because a reader applies
// /Filter from first to last and so must undo the last encoding first. A single name turns into an
// array at the second filter, and /DecodeParms grows with it, one entry for each filter.
TEST_F(SaveEncodeTest, OneFilterAtATimeInFrontOfTheChain)
{
    Document& doc = Doc(PDF_VERSION_1_4);
    const std::string data = Pattern(100);
    Object s = Stream("<< >>", data);
    ASSERT_TRUE(doc.EncodeIndirectObjectInternal(s, Document::FILTER_RUN_LENGTH, false, 0, 0, 0, ""));
    EXPECT_EQ(Text(s.dictionary.Get("Filter")), "/RunLengthDecode");
    ASSERT_TRUE(doc.EncodeIndirectObjectInternal(s, Document::FILTER_ASCII_HEX, false, 0, 0, 0, ""));
    EXPECT_EQ(Text(s.dictionary.Get("Filter")), "[ /ASCIIHexDecode /RunLengthDecode ]");
    EXPECT_EQ(Text(s.dictionary.Get("DecodeParms")), "[ null null ]");
    ASSERT_TRUE(doc.EncodeIndirectObjectInternal(s, Document::FILTER_ASCII_85, false, 0, 0, 0, ""));
    EXPECT_EQ(Text(s.dictionary.Get("Filter")), "[ /ASCII85Decode /ASCIIHexDecode /RunLengthDecode ]");
    EXPECT_EQ(Text(s.dictionary.Get("DecodeParms")), "[ null null null ]");
    doc.DecodeIndirectObject(s);
    EXPECT_EQ(s.value, data);

    // An array /Filter without parameters gets nulls for the earlier ones.
    Object chained = Stream("<< /Filter [/AHx] >>", "41>");
    // The data "41>" is already hex for "A". Decoding removes the LZW layer, which gives "41>"
    // again, and then the hex layer.
    ASSERT_TRUE(doc.EncodeIndirectObjectInternal(chained, Document::FILTER_LZW, false, 0, 0, 0, ""));
    EXPECT_EQ(Text(chained.dictionary.Get("DecodeParms")), "[ null null ]");
    doc.DecodeIndirectObject(chained);
    EXPECT_EQ(chained.value, "A");

    // The arguments after the filter are the image flag, width, height, bits per component and
    // colour space. The JBIG2 row gives 8 by 1 at 1 bit and the JPX row 1 by 1 at 8 bits, both
    // exactly the one byte of "x", so it is the version that is refused and not the size.
    struct Refusal {
        const char* what;
        std::function<bool()> call;
        ErrorCode code;
    };
    // Five rows share this stream. Each refusal must leave it untouched, or the next row would
    // start from a stream that already has a filter; the checks after the loop confirm it.
    Object plain = Stream("<< >>", "x");
    Object notStream = *Parse("<< >>");
    Object badFilter = Stream("<< /Filter 5 >>", "x");
    // Two filters with one parameter entry, so the arrays cannot be paired. In the next stream
    // /Filter is a name, and then an array of parameters is refused even with a single entry.
    Object badParms = Stream("<< /Filter [/AHx /RL] /DecodeParms [null] >>", "x");
    Object badNameParms = Stream("<< /Filter /AHx /DecodeParms [null] >>", "x");
    Document& old = Doc(PDF_VERSION_1_1);
    Document& v14 = Doc(PDF_VERSION_1_4);
    const Refusal refusals[] = {
        {"not a stream",
         [&] { return doc.EncodeIndirectObjectInternal(notStream, Document::FILTER_FLATE, false, 0, 0, 0, ""); },
         ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"Flate below 1.2",
         [&] { return old.EncodeIndirectObjectInternal(plain, Document::FILTER_FLATE, false, 0, 0, 0, ""); },
         ERR_INCONSISTENCY},
        {"JBIG2 below 1.4",
         [&] { return old.EncodeIndirectObjectInternal(plain, Document::FILTER_JBIG2, true, 8, 1, 1, "G"); },
         ERR_INCONSISTENCY},
        {"JPX below 1.5",
         [&] { return v14.EncodeIndirectObjectInternal(plain, Document::FILTER_JPX, true, 1, 1, 8, "G"); },
         ERR_INCONSISTENCY},
        {"DCT without image",
         [&] { return v14.EncodeIndirectObjectInternal(plain, Document::FILTER_DCT, false, 1, 1, 8, "G"); },
         ERR_INCONSISTENCY},
        {"Crypt without handler",
         [&] {
             // Makes one more document when the row runs, while doc, old and v14 are still in use;
             // the fixture keeps all of them.
             return Doc(PDF_VERSION_1_7)
                 .EncodeIndirectObjectInternal(plain, Document::FILTER_CRYPT, false, 0, 0, 0, "");
         },
         ERR_INCONSISTENCY},
        {"filter a number",
         [&] { return v14.EncodeIndirectObjectInternal(badFilter, Document::FILTER_ASCII_HEX, false, 0, 0, 0, ""); },
         ERR_PDF_OBJECT_DAMAGED},
        {"parameters of another length",
         [&] { return v14.EncodeIndirectObjectInternal(badParms, Document::FILTER_ASCII_HEX, false, 0, 0, 0, ""); },
         ERR_PDF_OBJECT_DAMAGED},
        {"array parameters for a name",
         [&] { return v14.EncodeIndirectObjectInternal(badNameParms, Document::FILTER_ASCII_HEX, false, 0, 0, 0, ""); },
         ERR_PDF_OBJECT_DAMAGED},
    };
    for (const Refusal& r : refusals)
        ExpectDODError([&] { r.call(); }, r.code);
    EXPECT_EQ(plain.value, "x");
    EXPECT_FALSE(plain.dictionary.Get("Filter"));
    Object emptyData = Stream("<< >>", "");
    // Empty data is no error here either: the call returns false, as EncodeIndirectObject does.
    EXPECT_FALSE(doc.EncodeIndirectObjectInternal(emptyData, Document::FILTER_FLATE, false, 0, 0, 0, ""));
}

// The second argument of EncodeIndirectObject asks for a stream to be left out of encryption. That
// can be written down only where the handler uses crypt filters, so the same request is made with
// a handler that does and with one that does not.
TEST_F(SaveEncodeTest, IdentityCryptFilterLeavesAStreamUnencrypted)
{
    auto handler = std::make_shared<StandardSecurityHandler>("user", "", StandardSecurityHandler::kAllPermissions, true,
                                                             true, true, SecurityHandler::KeyLength128);
    // Strings only: crypt filters in use.
    auto partial = std::make_shared<StandardSecurityHandler>("user", "", StandardSecurityHandler::kAllPermissions, true,
                                                             false, false, SecurityHandler::KeyLength128);
    Compression ascii;
    ascii.asciiEncoding = true;
    Document& doc = Doc(PDF_VERSION_1_6, ascii, false, partial);
    Object s = Stream("<< >>", std::string(100, 'q'));
    EXPECT_TRUE(doc.EncodeIndirectObject(s, true));
    // /Crypt stands in front of the compression filters, as encryption is the outermost layer of a
    // stored stream. Its parameters name the Identity filter, which changes nothing, and the other
    // two filters get null so that both arrays keep the same length.
    EXPECT_EQ(Text(s.dictionary.Get("Filter")), "[ /Crypt /ASCII85Decode /FlateDecode ]");
    EXPECT_EQ(Text(s.dictionary.Get("DecodeParms")), "[ << /Name /Identity >> null null ]");

    // Without crypt filters (RC4 for everything) the request is ignored.
    Document& rc4 = Doc(PDF_VERSION_1_6, Compression(), false, handler);
    Object t = Stream("<< >>", std::string(100, 'q'));
    // The result is true in both cases because the data was compressed, so it does not tell
    // whether the request was honoured; only the missing /Crypt in /Filter shows that.
    EXPECT_TRUE(rc4.EncodeIndirectObject(t, true));
    EXPECT_EQ(Text(t.dictionary.Get("Filter")), "/FlateDecode");
}

} // namespace
