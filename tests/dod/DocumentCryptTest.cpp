// Per-object encryption and decryption in the file engine, on small files
// encrypted here by hand: which strings and streams are touched, with which
// crypt filter and cipher, what a leading Crypt filter does on reading and on
// writing, and the errors of each wrong form.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

// Sixteen bytes, used by default both for deriving the key in Standard and for the two /ID strings
// in Finish. The first identifier enters the file key, so a file finished with another one would
// not open with the same password.
const std::string kId = "0123456789abcdef";
// The same 32 bits as the "/P -4" that Standard writes: 0xFFFFFFFC read as a signed number is -4.
// The value goes into the key, so the two have to change together.
const std::uint32_t kPermissions = 0xFFFFFFFCu;

EncryptionData Data(const std::string& s)
{
    return EncryptionData(s.begin(), s.end());
}

std::string Hex(const EncryptionData& d)
{
    return "<" + HexOf(std::string(d.begin(), d.end())) + ">";
}

// A standard encryption dictionary for the user password "user" and the
// owner password "owner", with the file key it gives.
struct Encryption {
    std::string dictionary;
    EncryptionData key;
};

// Works in the order the algorithms need: O comes first because U and the key both take it as
// input. A V of 0 leaves /V out of the dictionary altogether, which the test of unsupported
// versions uses.
Encryption Standard(int R, int V, int bits, const std::string& extra, bool metadata = true, const std::string& id = kId)
{
    const EncryptionData O = Encrypt_Algorithm_3_3(Data("owner"), Data("user"), std::uint8_t(bits), std::uint8_t(R));
    // Revision 2 makes U by its own algorithm and the later revisions by another, so R has to be
    // the same here, in the key and in the /R of the dictionary.
    const EncryptionData U = R == 2 ? Encrypt_Algorithm_3_4(Data("user"), Data(id), std::uint8_t(bits), std::uint8_t(R),
                                                            O, kPermissions, metadata)
                                    : Encrypt_Algorithm_3_5(Data("user"), Data(id), std::uint8_t(bits), std::uint8_t(R),
                                                            O, kPermissions, metadata);
    Encryption e;
    // The key comes from the user password even for tests that open the file as owner. Those pass
    // because the owner password leads back to the user password through O.
    e.key =
        Encrypt_Algorithm_3_2(Data("user"), Data(id), std::uint8_t(bits), std::uint8_t(R), O, kPermissions, metadata);
    // /EncryptMetadata is written only when false, since a missing entry means true. The flag also
    // went into the key above, so the text and the key must tell the same story.
    e.dictionary = "<< /Filter /Standard" + (V ? " /V " + std::to_string(V) : std::string()) + " /R " +
                   std::to_string(R) + " /Length " + std::to_string(bits) + " /O " + Hex(O) + " /U " + Hex(U) +
                   " /P -4 " + extra + (metadata ? "" : " /EncryptMetadata false") + " >>";
    return e;
}

// The crypt filters of the /V 4 files: AES by default, and others named by
// streams.
const std::string kFilters = "/CF << /StdCF << /Type /CryptFilter /CFM /AESV2 /Length 16 >> "
                             "/RC4CF << /CFM /V2 /Length 16 >> /NoneCF << /CFM /None >> "
                             "/AES3CF << /CFM /AESV3 /Length 32 >> /OddType << /Type /Odd /CFM /V2 >> >> ";

// Encrypts its own copy of the data in place, as object `n` of generation 0. The object's number
// is part of its key, so what is sealed for 4 must be stored as "4 0 obj" to decrypt. With AES two
// calls give different bytes, because the initialisation vector is random.
std::string Seal(std::string data, ObjectNumber n, const EncryptionData& key, CipherType cipher)
{
    Encrypt_Algorithm_3_1(data, n, 0, key, cipher, false);
    return data;
}

// A string object's text, in hex.
std::string HexString(const std::string& bytes)
{
    return "<" + HexOf(bytes) + ">";
}

// Serves for expected values as well as for input, so that tests compare parsed objects with each
// other and not the spelling of their text.
ObjectPtr Parse(const std::string& text)
{
    auto stream = std::make_shared<IO::ConstStringBuffer>(text);
    ReaderWriter reader(stream, nullptr, PDF_VERSION_1_7, false);
    reader.SetReadPos(0);
    return reader.ReadObject(false, false);
}

// Catalog 1, information dictionary 2, the encryption dictionary 3; the
// caller adds its objects and then calls Finish.
PdfBuilder EncryptedFile(const Encryption& e)
{
    PdfBuilder b("1.6");
    b.Object(1, "<< /Type /Catalog >>");
    b.Object(2, "<< >>");
    // The /O and /U strings are written as they are, not sealed: a reader needs them to find the
    // key in the first place.
    b.Object(3, e.dictionary);
    return b;
}

// Appends the cross-reference table and trailer to `b`, so it has to be the last step, after every
// object is in. /Size is one more than the highest object number: with objects 1 to 5 it is 6.
std::string Finish(PdfBuilder& b, const std::string& id = kId, const std::string& id1 = kId)
{
    const std::string size = std::to_string(b.offsets.rbegin()->first + 1);
    b.ClassicXRef("/Size " + size + " /Root 1 0 R /Info 2 0 R /Encrypt 3 0 R /ID [" + HexString(id) + " " +
                  HexString(id1) + "]");
    return b.data;
}

class DocumentCryptTest : public DocumentTest {
protected:
    // The password goes to a new security handler for each call, so the same bytes can be opened
    // several times with different passwords or strictness.
    Document::Ptr OpenWith(const std::string& bytes, const std::string& password = "user", bool strict = false)
    {
        return Open(bytes, strict, std::make_shared<StandardSecurityHandler>(password));
    }
};

} // namespace

TEST_F(DocumentCryptTest, UnencryptedDocumentIsLeftAlone)
{
    auto doc = Open([] {
        PdfBuilder b = SimpleDocument();
        b.ClassicXRef("/Size 4 /Root 1 0 R /Info 3 0 R");
        return b.data;
    }());
    // Strings at the top level, in an array and in a nested dictionary, so that a change at any of
    // these depths would show in the comparison.
    const ObjectPtr original = Parse("<< /A (text) /B [(x) << /C (y) >>] >>");
    Object object(*original);
    doc->EncryptObjectData(object, 4, 0);
    EXPECT_TRUE(object == *original);
    doc->DecryptObjectData(object, 4, 0);
    EXPECT_TRUE(object == *original);

    // The object and generation numbers are checked even though this document has nothing to
    // encrypt. Number 0 is refused, being the head of the free list and never a real object.
    ExpectDODError([&] { doc->EncryptObjectData(object, 0, 0); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { doc->DecryptObjectData(object, 4, Document::kNoGeneration); }, ERR_WRONG_PARAM);
}

TEST_F(DocumentCryptTest, RC4FilesDecryptEveryStringAndStreamWithTheFileKey)
{
    // Revision 2 with 40 bits takes the older algorithm for U in Standard, the other two the later
    // one. The 56-bit case has a 7-byte key, so a length that is neither 40 nor 128 is covered
    // too.
    const struct {
        const char* name;
        int R, V, bits;
    } cases[] = {{"40-bit, /V 1", 2, 1, 40}, {"128-bit, /V 2", 3, 2, 128}, {"56-bit, /V 2", 3, 2, 56}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Encryption e = Standard(c.R, c.V, c.bits, "");
        PdfBuilder b = EncryptedFile(e);
        // All strings are sealed with number 4, however deep they lie, because the key depends on
        // the indirect object that holds them and not on their place in it. The empty string is
        // stored empty.
        b.Object(4, "<< /A " + HexString(Seal("secret", 4, e.key, CipherRC4)) + " /B [" +
                        HexString(Seal("x", 4, e.key, CipherRC4)) + " << /C " +
                        HexString(Seal("nested", 4, e.key, CipherRC4)) + " >> 5 /Name] /E () >>");
        // A Crypt filter means nothing before /V 4: neither used nor removed.
        b.Stream(5, "/Filter /Crypt", Seal("stream data", 5, e.key, CipherRC4));
        const std::string bytes = Finish(b);

        for (const char* password : {"user", "owner"}) {
            SCOPED_TRACE(password);
            auto doc = OpenWith(bytes, password);
            EXPECT_TRUE(doc->IsEncrypted());
            const ObjectPtr object = doc->ReadIndirectObject(4, 0);
            EXPECT_TRUE(*object == *Parse("<< /A (secret) /B [(x) << /C (nested) >> 5 /Name] /E () >>"));
            const ObjectPtr stream = doc->ReadIndirectObject(5, 0);
            EXPECT_EQ(stream->value, "stream data");
            ASSERT_TRUE(stream->dictionary.Get("Filter"));
            EXPECT_EQ(stream->dictionary.Get("Filter")->value, "Crypt");
            // Reading has decrypted the data but left /Filter /Crypt in place, and the decoder
            // does not accept that name as a filter of its own.
            ExpectDODError([&] { doc->DecodeIndirectObject(*stream); }, ERR_INCONSISTENCY);

            // Encryption gives back the file's bytes (RC4 has no random part).
            Object copy(*object);
            // The same object number as in the file is essential here: with 5 instead of 4 the
            // key, and so the bytes, would differ.
            doc->EncryptObjectData(copy, 4, 0);
            EXPECT_EQ(copy.dictionary.Get("A")->value, Seal("secret", 4, e.key, CipherRC4));
            EXPECT_EQ(copy.dictionary.Get("B")->array[1]->dictionary.Get("C")->value,
                      Seal("nested", 4, e.key, CipherRC4));
            EXPECT_EQ(copy.dictionary.Get("E")->value, "");
        }
        // The password is checked on opening, before any object is read, so the error comes from
        // OpenWith itself.
        ExpectDODError([&] { OpenWith(bytes, "wrong"); }, ERR_PDF_WRONG_PASSWORD);
    }
}

TEST_F(DocumentCryptTest, CryptFilterDefaultsForStringsAndStreams)
{
    // Strings and streams have separate defaults. With /StrF /Identity the title below is stored
    // in plain text, while streams without a Crypt filter still go through AES.
    const Encryption e = Standard(4, 4, 128, kFilters + "/StmF /StdCF /StrF /Identity");
    PdfBuilder b = EncryptedFile(e);
    b.Object(4, "<< /Title (in clear) >>");
    // The dictionary has no entry of its own for embedded files, so this stream follows /StmF like
    // any other.
    b.Stream(5, "/Type /EmbeddedFile", Seal("attached", 5, e.key, CipherAES));
    // Empty data has no initialisation vector to read. It must come back empty and not be taken
    // for damaged AES data.
    b.Stream(6, "", "");
    const std::string bytes = Finish(b);
    auto doc = OpenWith(bytes);
    EXPECT_EQ(doc->ReadIndirectObject(4, 0)->dictionary.Get("Title")->value, "in clear");
    EXPECT_EQ(doc->ReadIndirectObject(5, 0)->value, "attached");
    EXPECT_EQ(doc->ReadIndirectObject(6, 0)->value, "");

    // Strings through the RC4 filter, streams through AES.
    const Encryption rc4 = Standard(4, 4, 128, kFilters + "/StmF /StdCF /StrF /RC4CF");
    // One file key serves both filters. Only the cipher given to Seal differs, and it has to match
    // the filter that /StrF or /StmF names.
    PdfBuilder b2 = EncryptedFile(rc4);
    b2.Object(4, "<< /Title " + HexString(Seal("sealed", 4, rc4.key, CipherRC4)) + " >>");
    b2.Stream(5, "", Seal("data", 5, rc4.key, CipherAES));
    auto doc2 = OpenWith(Finish(b2));
    EXPECT_EQ(doc2->ReadIndirectObject(4, 0)->dictionary.Get("Title")->value, "sealed");
    EXPECT_EQ(doc2->ReadIndirectObject(5, 0)->value, "data");
}

TEST_F(DocumentCryptTest, LeadingCryptFilterChoosesTheFilterAndLeavesTheChain)
{
    const Encryption e = Standard(4, 4, 128, kFilters + "/StmF /StdCF /StrF /StdCF");
    const std::string plain = "stream bytes";
    // Each row gives a stream's dictionary, how its data is stored and what remains of the
    // dictionary after reading. Where `sealed` is false the cipher is not used. A bare /Crypt
    // without parameters means Identity, so that data is stored plain. When Crypt leaves an array,
    // its entry in the parameters leaves too: [null << /X 1 >>] becomes [<< /X 1 >>].
    const struct {
        const char* dict;
        CipherType cipher; // how the data is stored
        bool sealed;
        const char* filter; // expected /Filter after reading, "" for none
        const char* parameters;
    } cases[] = {
        {"/Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Identity >> null]", CipherRC4, false, "[/FlateDecode]",
         "[null]"},
        {"/Filter /Crypt", CipherRC4, false, "", ""},
        {"/Filter /Crypt /DecodeParms << /Name /RC4CF >>", CipherRC4, true, "", ""},
        {"/Filter [/Crypt] /DecodeParams [<< /Name /RC4CF >>]", CipherRC4, true, "", ""},
        {"/Filter [/Crypt /ASCIIHexDecode] /DecodeParms [null << /X 1 >>]", CipherRC4, false, "[/ASCIIHexDecode]",
         "[<< /X 1 >>]"},
        {"/Filter /FlateDecode", CipherAES, true, "/FlateDecode", ""},
        {"/Filter null", CipherAES, true, "", ""},
        {"", CipherAES, true, "", ""},
        // Indirect values are followed; the stream gets the rest directly.
        {"/Filter 9 0 R /DecodeParms [null null]", CipherRC4, false, "[/ASCIIHexDecode]", "[null]"},
        {"/Filter [/Crypt] /DecodeParms [8 0 R]", CipherRC4, true, "", ""},
    };
    PdfBuilder b = EncryptedFile(e);
    b.Object(8, "<< /Name /RC4CF >>");
    b.Object(9, "[/Crypt /ASCIIHexDecode]");
    // Numbers start at 10 to stay clear of objects 8 and 9, which the last two cases refer to.
    // Both loops must count in the same order, since the number selects the expected row and also
    // enters the key.
    ObjectNumber n = 10;
    for (const auto& c : cases) {
        const std::string data = c.sealed ? Seal(plain, n, e.key, c.cipher) : plain;
        b.Stream(n++, c.dict, data);
    }
    auto doc = OpenWith(Finish(b));
    n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dict);
        const ObjectPtr stream = doc->ReadIndirectObject(n++, 0);
        // The text is neither Flate nor hexadecimal data, so this also shows that reading decrypts
        // but does not run the filters that remain in the chain.
        EXPECT_EQ(stream->value, plain);
        const ConstObjectPtr filter = stream->dictionary.Get("Filter");
        if (*c.filter) {
            ASSERT_TRUE(filter);
            EXPECT_TRUE(*filter == *Parse(c.filter));
        } else {
            EXPECT_FALSE(filter);
        }
        // Looks under both spellings, so a case that expects no parameters fails if either key is
        // left behind.
        const ConstObjectPtr parameters = stream->dictionary.GetAny("DecodeParms", "DecodeParams");
        if (*c.parameters) {
            ASSERT_TRUE(parameters);
            EXPECT_TRUE(*parameters == *Parse(c.parameters));
        } else {
            EXPECT_FALSE(parameters);
        }
    }
    // The indirect chain itself is not changed.
    EXPECT_TRUE(*doc->ReadIndirectObject(9, 0) == *Parse("[/Crypt /ASCIIHexDecode]"));
}

TEST_F(DocumentCryptTest, WrongCryptFilterFormsAreRefusedOnReading)
{
    // Strings in clear, so that the wrong ones reach the choice of filter.
    const Encryption e = Standard(4, 4, 128, kFilters + "/StmF /StdCF /StrF /Identity");
    // The codes fall into groups: a Crypt filter that is not first is not implemented, values of
    // the wrong type or shape are syntax errors, and a filter name that is unknown or has no
    // method is a structure error. A filter that is defined but uses a cipher not handled here is
    // an unsupported feature.
    const struct {
        const char* dict;
        ErrorCode code;
    } cases[] = {
        {"/Filter [/FlateDecode /Crypt]", ERR_NOT_IMPLEMENTED},
        {"/Filter 5", ERR_PDF_SYNTAX},
        {"/Filter (Crypt)", ERR_PDF_SYNTAX},
        {"/Filter /Crypt /DecodeParms [<< >>]", ERR_PDF_SYNTAX},
        {"/Filter /Crypt /DecodeParms << /Name (RC4CF) >>", ERR_PDF_SYNTAX},
        {"/Filter [/Crypt /FlateDecode] /DecodeParms [null]", ERR_PDF_SYNTAX},
        {"/Filter [(Crypt)]", ERR_PDF_SYNTAX},
        {"/Filter [/Crypt] /DecodeParms [5]", ERR_PDF_SYNTAX},
        {"/Filter /Crypt /DecodeParms << /Name /Missing >>", ERR_PDF_STRUCTURE},
        {"/Filter /Crypt /DecodeParms << /Name /NoneCF >>", ERR_PDF_STRUCTURE},
        {"/Filter /Crypt /DecodeParms << /Name /AES3CF >>", ERR_PDF_UNSUPPORTED_FEATURE},
    };
    // The data of the cases is 32 bytes, long enough for AES, so its length cannot be what is
    // refused. The last stream has a sound dictionary and 20 bytes, which tests the length alone.
    PdfBuilder b = EncryptedFile(e);
    ObjectNumber n = 10;
    for (const auto& c : cases)
        b.Stream(n++, c.dict, "0123456789abcdef0123456789abcdef");
    // AES data shorter than two blocks.
    b.Stream(n, "", "twenty bytes of data");
    // Opening succeeds in spite of the wrong streams. Each error appears only when its own object
    // is read.
    auto doc = OpenWith(Finish(b));
    n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dict);
        ExpectDODError([&] { doc->ReadIndirectObject(n, 0); }, c.code);
        ++n;
    }
    // After ten cases `n` is 20, the number of the short AES stream written last.
    ExpectDODError([&] { doc->ReadIndirectObject(n, 0); }, ERR_PDF_OBJECT_DAMAGED);
}

TEST_F(DocumentCryptTest, CryptFilterTypeIsCheckedOnlyWhenStrict)
{
    // /OddType has the wrong /Type but a usable method, /V2. The tolerant document therefore
    // decrypts with RC4, as the sealed data needs, and the strict one refuses the filter.
    const Encryption e = Standard(4, 4, 128, kFilters + "/StmF /OddType /StrF /Identity");
    PdfBuilder b = EncryptedFile(e);
    b.Stream(4, "", Seal("data", 4, e.key, CipherRC4));
    const std::string bytes = Finish(b);
    EXPECT_EQ(OpenWith(bytes)->ReadIndirectObject(4, 0)->value, "data");
    ExpectDODError([&] { OpenWith(bytes, "user", true)->ReadIndirectObject(4, 0); }, ERR_PDF_STRUCTURE);
}

TEST_F(DocumentCryptTest, UnsupportedVersionsFailAtTheFirstStringOrData)
{
    // No /V (an undocumented method) and /V 3 open, and objects without
    // strings or stream data still read.
    for (const auto& version : {std::make_pair(2, 0), std::make_pair(3, 3)}) {
        SCOPED_TRACE(version.second);
        // The pairs are /R and /V. The first, with V 0, gives a dictionary without /V. The
        // password can still be checked, because that depends on the revision and not on /V.
        const Encryption e = Standard(version.first, version.second, 40, "");
        PdfBuilder b = EncryptedFile(e);
        // Nothing here needs a cipher: numbers and names are not encrypted and the empty string is
        // skipped. The missing method is therefore not noticed, as with the empty stream 6.
        b.Object(4, "<< /A [1 2 /N] /E () >>");
        b.Object(5, "<< /A (text) >>");
        b.Stream(6, "", "");
        b.Stream(7, "", "data");
        auto doc = OpenWith(Finish(b));
        EXPECT_EQ(doc->ReadIndirectObject(4, 0)->dictionary.Size(), 2u);
        EXPECT_EQ(doc->ReadIndirectObject(6, 0)->value, "");
        ExpectDODError([&] { doc->ReadIndirectObject(5, 0); }, ERR_PDF_UNSUPPORTED_FEATURE);
        ExpectDODError([&] { doc->ReadIndirectObject(7, 0); }, ERR_PDF_UNSUPPORTED_FEATURE);
        // Writing fails in the same way as reading, so no string is passed on in plain text
        // without notice.
        Object string("text", false);
        ExpectDODError([&] { doc->EncryptObjectData(string, 5, 0); }, ERR_PDF_UNSUPPORTED_FEATURE);
    }
}

TEST_F(DocumentCryptTest, MetadataLeftInClearStaysInClearBothWays)
{
    const std::string xml = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    for (const bool metadata : {false, true}) {
        SCOPED_TRACE(metadata);
        // The flag changes both the dictionary and the key, so each round has its own `e` and
        // objects sealed in one round would not decrypt in the other.
        const Encryption e = Standard(4, 4, 128, kFilters + "/StmF /StdCF /StrF /StdCF", metadata);
        PdfBuilder b = EncryptedFile(e);
        // The strings of its dictionary are encrypted all the same.
        b.Stream(4, "/Type /Metadata /Subtype /XML /Note " + HexString(Seal("note", 4, e.key, CipherAES)),
                 metadata ? Seal(xml, 4, e.key, CipherAES) : xml);
        // An ordinary stream is encrypted in both rounds, which shows that the exception is made
        // for metadata and not for all streams.
        b.Stream(5, "", Seal("other", 5, e.key, CipherAES));
        // A stream's own crypt filter comes first.
        b.Stream(6, "/Type /Metadata /Filter /Crypt /DecodeParms << /Name /RC4CF >>", Seal(xml, 6, e.key, CipherRC4));
        auto doc = OpenWith(Finish(b));
        const ObjectPtr stream = doc->ReadIndirectObject(4, 0);
        EXPECT_EQ(stream->value, xml);
        EXPECT_EQ(stream->dictionary.Get("Note")->value, "note");
        EXPECT_EQ(doc->ReadIndirectObject(5, 0)->value, "other");
        EXPECT_EQ(doc->ReadIndirectObject(6, 0)->value, xml);

        // The copy is in clear but keeps /Type /Metadata, which is what the engine has to
        // recognise when it encrypts.
        Object copy(*stream);
        doc->EncryptObjectData(copy, 4, 0);
        // AES output differs from call to call, so its length is compared: the 37 bytes of xml are
        // padded to 48 and the vector adds 16, giving 64. Metadata left in clear must stay equal
        // byte by byte.
        if (metadata)
            EXPECT_EQ(copy.value.size(), 16 + (xml.size() / 16 + 1) * 16);
        else
            EXPECT_EQ(copy.value, xml);
        EXPECT_NE(copy.dictionary.Get("Note")->value, "note");
    }
}

TEST_F(DocumentCryptTest, EncryptionWithCryptFilters)
{
    const Encryption e = Standard(4, 4, 128, kFilters + "/StmF /StdCF /StrF /StdCF");
    PdfBuilder b = EncryptedFile(e);
    b.Object(7, "[<< /Name /Identity >> null]");
    b.Object(8, "<< /Name /RC4CF >>");
    b.Object(9, "/Crypt");
    auto doc = OpenWith(Finish(b));

    // AES adds a block of initialisation vector and pads to whole blocks;
    // empty strings and data stay empty.
    const struct {
        std::size_t in, out;
    } lengths[] = {{0, 0}, {5, 32}, {15, 32}, {16, 48}, {17, 48}};
    for (const auto& l : lengths) {
        Object string(std::string(l.in, 'a'), false);
        doc->EncryptObjectData(string, 4, 0);
        EXPECT_EQ(string.value.size(), l.out) << l.in;
        Object stream;
        stream.MakeStream(std::string(l.in, 'b'));
        doc->EncryptObjectData(stream, 4, 0);
        EXPECT_EQ(stream.value.size(), l.out) << l.in;
    }

    // Streams whose chain begins with a Crypt filter: Identity (direct or
    // through references) leaves the data as it is, a named filter is used
    // as a reader will use it, and the dictionary never changes.
    const struct {
        const char* dict;
        bool unchanged;
        CipherType cipher;
    } streams[] = {
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Identity >> null] >>", true, CipherRC4},
        {"<< /Filter /Crypt >>", true, CipherRC4},
        {"<< /Filter /Crypt /DecodeParms << /Name null >> >>", true, CipherRC4},
        {"<< /Filter [9 0 R /FlateDecode] /DecodeParms 7 0 R >>", true, CipherRC4},
        {"<< /Filter /Crypt /DecodeParms << /Name /RC4CF >> >>", false, CipherRC4},
        {"<< /Filter [/Crypt] /DecodeParms [8 0 R] >>", false, CipherRC4},
        {"<< /Filter [] /DecodeParms 5 >>", false, CipherAES},
        {"<< /Filter /FlateDecode >>", false, CipherAES},
    };
    const std::string data = "the data of the stream";
    for (const auto& s : streams) {
        SCOPED_TRACE(s.dict);
        const ObjectPtr dictionary = Parse(s.dict);
        Object stream;
        stream.MakeStream(data);
        // Replaces the whole dictionary of the new stream, so that it holds exactly the entries of
        // the case.
        stream.dictionary = dictionary->dictionary;
        doc->EncryptObjectData(stream, 12, 0);
        // Equal size together with equal values for every original key means that nothing was
        // added, removed or altered. A writer must keep the Crypt filter, or a reader could not
        // tell how the data was encrypted.
        EXPECT_TRUE(stream.dictionary.Size() == dictionary->dictionary.Size());
        for (std::size_t i = 0; i < dictionary->dictionary.Size(); ++i)
            EXPECT_TRUE(*stream.dictionary.Get(dictionary->dictionary[i].key) == *dictionary->dictionary[i].object);
        // RC4 output can be compared byte by byte. For AES the length is checked: 22 bytes pad to
        // 32, and the vector adds 16.
        if (s.unchanged)
            EXPECT_EQ(stream.value, data);
        else if (s.cipher == CipherRC4)
            EXPECT_EQ(stream.value, Seal(data, 12, e.key, CipherRC4));
        else
            EXPECT_EQ(stream.value.size(), 32u + 16u);

        // Reading it back gives the data, whichever filter wrote it.
        doc->DecryptObjectData(stream, 12, 0);
        EXPECT_EQ(stream.value, data);
    }

    // The parameters must have the shape of the filter: a dictionary beside a name, an array
    // beside an array. A filter the reader would refuse is refused with the same code on writing,
    // so no stream is written that cannot be read back.
    const struct {
        const char* dict;
        ErrorCode code;
    } wrong[] = {
        {"<< /Filter 5 >>", ERR_PDF_SYNTAX},
        {"<< /Filter [5] >>", ERR_PDF_SYNTAX},
        {"<< /Filter /Crypt /DecodeParms [<< /Name /RC4CF >>] >>", ERR_PDF_SYNTAX},
        {"<< /Filter [/Crypt] /DecodeParms << /Name /RC4CF >> >>", ERR_PDF_SYNTAX},
        {"<< /Filter [/Crypt] /DecodeParms [5] >>", ERR_PDF_SYNTAX},
        {"<< /Filter /Crypt /DecodeParms << /Name (RC4CF) >> >>", ERR_PDF_SYNTAX},
        {"<< /Filter /Crypt /DecodeParms << /Name /Missing >> >>", ERR_PDF_STRUCTURE},
        {"<< /Filter /Crypt /DecodeParms << /Name /NoneCF >> >>", ERR_PDF_STRUCTURE},
        {"<< /Filter /Crypt /DecodeParms << /Name /AES3CF >> >>", ERR_PDF_UNSUPPORTED_FEATURE},
    };
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.dict);
        Object stream;
        stream.MakeStream(data);
        stream.dictionary = Parse(w.dict)->dictionary;
        ExpectDODError([&] { doc->EncryptObjectData(stream, 12, 0); }, w.code);
    }
}

TEST_F(DocumentCryptTest, EncryptedObjectsReadBackThroughTheFile)
{
    // Objects encrypted by the engine, written into a file and read back by
    // a fresh document, for each kind of encryption.
    const struct {
        const char* name;
        int R, V, bits;
        const char* extra;
    } cases[] = {
        {"RC4 40", 2, 1, 40, ""},
        {"RC4 128", 3, 2, 128, ""},
        {"AES", 4, 4, 128, "/StmF /StdCF /StrF /StdCF"},
        {"RC4 filters", 4, 4, 128, "/StmF /RC4CF /StrF /RC4CF"},
    };
    // Covers the awkward values for a round trip: a string with a zero byte, an empty string,
    // strings at several depths, and a name and number that must pass untouched.
    const std::string objectText = "<< /A (secret) /B [(x) <00ff10> << /C (nested) /D () >>] /N /Name /I 42 >>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the /V 4 cases get crypt filters in their dictionary. The others choose RC4 by
        // version and key length.
        const Encryption e = Standard(c.R, c.V, c.bits, c.V == 4 ? kFilters + c.extra : "");
        PdfBuilder b = EncryptedFile(e);
        // This document holds objects 1 to 3 and supplies the key. Encrypting does not need
        // objects 4 and 5 to exist in it; their numbers are enough.
        auto doc = OpenWith(Finish(b));

        Object object(*Parse(objectText));
        doc->EncryptObjectData(object, 4, 0);
        // Without this check the test would also pass if neither encryption nor decryption did
        // anything.
        EXPECT_NE(object.dictionary.Get("A")->value, "secret");
        Object stream;
        stream.MakeStream("stream contents");
        stream.dictionary.Set("S", std::make_shared<Object>("in the dictionary", false));
        doc->EncryptObjectData(stream, 5, 0);

        std::string text;
        ReaderWriter writer(std::make_shared<IO::StringBuffer>(text), nullptr, PDF_VERSION_1_7, false);
        writer.WriteObject(object);
        // Built from the same `e`, so the key is the same, and the objects keep the numbers 4 and
        // 5 under which they were encrypted.
        PdfBuilder again = EncryptedFile(e);
        again.Object(4, text);
        // /Length counts the encrypted bytes, not the plain ones: the 15 bytes of "stream
        // contents" become 32 with AES.
        again.Object(5, "<< /S " + HexString(stream.dictionary.Get("S")->value) + " /Length " +
                            std::to_string(stream.value.size()) + " >>\nstream\n" + stream.value + "\nendstream");
        auto reader = OpenWith(Finish(again));
        EXPECT_TRUE(*reader->ReadIndirectObject(4, 0) == *Parse(objectText));
        const ObjectPtr read = reader->ReadIndirectObject(5, 0);
        EXPECT_EQ(read->value, "stream contents");
        EXPECT_EQ(read->dictionary.Get("S")->value, "in the dictionary");
    }
}

TEST_F(DocumentCryptTest, IdentifiersOfAnyLengthEnterTheKey)
{
    const std::string longId(32, '\x5a');
    // `id0` and `id1` are what the file holds, `keyId` what the engine must take from them. An
    // empty second identifier is read as equal to the first, so for "second empty" both results
    // are kId.
    const struct {
        const char* name;
        std::string id0, id1;
        std::string keyId; // what the key is made from
    } cases[] = {
        {"32 bytes", longId, longId, longId},
        {"8 bytes", "8 bytes!", "8 bytes!", "8 bytes!"},
        {"second empty", kId, "", kId},
        {"both empty", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Encryption e = Standard(3, 2, 128, "", true, c.keyId);
        PdfBuilder b = EncryptedFile(e);
        b.Object(4, "<< /A " + HexString(Seal("secret", 4, e.key, CipherRC4)) + " >>");
        // Opening already tests the derivation, since a key made from a cut or padded identifier
        // would not match /U and the password would be refused.
        auto doc = OpenWith(Finish(b, c.id0, c.id1));
        EXPECT_EQ(doc->ReadIndirectObject(4, 0)->dictionary.Get("A")->value, "secret");
        std::string id0, id1;
        doc->GetID(id0, id1);
        EXPECT_EQ(id0, c.keyId);
        EXPECT_EQ(id1, c.keyId);
    }

    // A full rewrite keeps identifiers of other lengths.
    std::string bytes;
    // The second identifier differs from the first and is not empty, so here it has to be kept as
    // given and not replaced by the first.
    Document created(std::make_shared<IO::StringBuffer>(bytes), false, PDFFormat(), nullptr, 0, 0, 0, 0, longId,
                     "second", 0, Options());
    std::string id0, id1;
    created.GetID(id0, id1);
    EXPECT_EQ(id0, longId);
    EXPECT_EQ(id1, "second");
}
