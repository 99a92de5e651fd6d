// A second reader of a file from the opening of the document that opened it
// (what page workers read with): it shares that document's table instead of
// loading its own, reads every object as that document does, sound,
// repaired or encrypted, and notes the same damages; a change on either side
// never reaches the other.

#include "DocumentTestFiles.h"

#include "DOD/COS/Crypt/EncryptionAlgorithms.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Object.h"

#include <thread>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

const std::string kId = "0123456789abcdef";

EncryptionData Data(const std::string& s)
{
    return EncryptionData(s.begin(), s.end());
}

// Catalog 1, pages 2, information 3 and objects 4 (a dictionary with a
// string) and 5 (a stream), with a classic table; `encrypt` adds object 6
// as the RC4 128-bit encryption dictionary for the user password "user".
std::string SmallFile(bool encrypt)
{
    PdfBuilder b("1.4");
    EncryptionData key;
    std::string dictionary;
    if (encrypt) {
        const EncryptionData O = Encrypt_Algorithm_3_3(Data("owner"), Data("user"), 128, 3);
        const EncryptionData U = Encrypt_Algorithm_3_5(Data("user"), Data(kId), 128, 3, O, 0xFFFFFFFCu, true);
        key = Encrypt_Algorithm_3_2(Data("user"), Data(kId), 128, 3, O, 0xFFFFFFFCu, true);
        dictionary = "<< /Filter /Standard /V 2 /R 3 /Length 128 /O <" + HexOf(std::string(O.begin(), O.end())) +
                     "> /U <" + HexOf(std::string(U.begin(), U.end())) + "> /P -4 >>";
    }
    const auto seal = [&](std::string data, ObjectNumber n) {
        if (encrypt)
            Encrypt_Algorithm_3_1(data, n, 0, key, CipherRC4, false);
        return data;
    };
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< /Producer <" + HexOf(seal("test", 3)) + "> >>");
    b.Object(4, "<< /Text <" + HexOf(seal("secret words", 4)) + "> /Next 5 0 R >>");
    b.Stream(5, "", seal("BT /F1 12 Tf (Hello) Tj ET", 5));
    std::string trailer = "/Size " + std::to_string(encrypt ? 7 : 6) + " /Root 1 0 R /Info 3 0 R /ID [<" + HexOf(kId) +
                          "> <" + HexOf(kId) + ">]";
    if (encrypt) {
        b.Object(6, dictionary);
        trailer += " /Encrypt 6 0 R";
    }
    b.ClassicXRef(trailer);
    return b.data;
}

// The same bytes with every table offset moved by 7: the tolerant open
// rebuilds the table by scanning the file.
std::string ShiftedOffsets(std::string bytes)
{
    const std::size_t xref = bytes.rfind("xref\n0 ");
    for (std::size_t at = bytes.find(" 00000 n", xref); at != std::string::npos; at = bytes.find(" 00000 n", at + 1)) {
        const std::size_t start = at - 10;
        const long long offset = std::stoll(bytes.substr(start, 10)) + 7;
        char digits[24];
        std::snprintf(digits, sizeof digits, "%010lld", offset);
        bytes.replace(start, 10, digits);
    }
    return bytes;
}

// The bytes with the table and trailer (from "xref" to the end) made white
// space: a reader that loaded a table of its own would find none there.
std::string WithoutTable(std::string bytes)
{
    const std::size_t xref = bytes.rfind("xref\n0 ");
    for (std::size_t i = xref; i < bytes.size(); ++i)
        if (bytes[i] != '\n')
            bytes[i] = ' ';
    return bytes;
}

// Object `n` reads alike in both documents, its stream data included.
::testing::AssertionResult ReadsAlike(const Document& a, const Document& b, ObjectNumber n)
{
    const ObjectPtr x = a.ReadIndirectObject(n, 0), y = b.ReadIndirectObject(n, 0);
    if (*x == *y && x->value == y->value)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "object " << n << " reads otherwise";
}

class DocumentOpening : public DocumentTest {
protected:
    Document::Ptr OpenWith(const std::string& bytes, const std::string& password)
    {
        return Open(bytes, false, std::make_shared<StandardSecurityHandler>(password));
    }
    Document::Ptr Reader(const std::shared_ptr<const Document::Opening>& opening, const std::string& bytes,
                         const std::string& password)
    {
        return ReaderOver(opening, Bytes(bytes), password);
    }
    static Document::Ptr ReaderOver(const std::shared_ptr<const Document::Opening>& opening,
                                    Corvanta::DOD::IO::Stream::Ptr stream, const std::string& password)
    {
        return std::make_shared<Document>(opening, std::move(stream),
                                          std::make_shared<StandardSecurityHandler>(password));
    }
};

} // namespace

TEST_F(DocumentOpening, ReaderSharesTheTableAndReadsAsTheOpenerDoes)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool repaired;
    };
    const Case cases[] = {
        {"sound", SmallFile(false), false},
        {"repaired by a scan", ShiftedOffsets(SmallFile(false)), true},
        {"encrypted", SmallFile(true), false},
        {"encrypted and repaired", ShiftedOffsets(SmallFile(true)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document::Ptr opener = OpenWith(c.bytes, "user");
        ASSERT_EQ(Access::Repaired(*opener), c.repaired);
        const auto opening = opener->ShareOpening();
        ASSERT_TRUE(opening);
        // Readers on other threads, at the same time, as page workers open.
        std::vector<Document::Ptr> readers(3);
        std::vector<std::string> failures(readers.size());
        std::vector<Corvanta::DOD::IO::Stream::Ptr> streams;
        for (std::size_t k = 0; k < readers.size(); ++k)
            streams.push_back(Bytes(c.bytes));
        {
            std::vector<std::thread> threads;
            for (std::size_t k = 0; k < readers.size(); ++k)
                threads.emplace_back([&, k] {
                    try {
                        readers[k] = ReaderOver(opening, streams[k], "user");
                    } catch (const Corvanta::DOD::Error& e) {
                        failures[k] = "error " + std::to_string(static_cast<int>(e.Code()));
                    }
                });
            for (std::thread& t : threads)
                t.join();
        }
        for (std::size_t k = 0; k < readers.size(); ++k) {
            ASSERT_TRUE(readers[k]) << failures[k];
            const Document& reader = *readers[k];
            EXPECT_TRUE(reader.SharesTableWith(*opener)) << "the reader loaded a table of its own";
            EXPECT_EQ(Access::Table(reader).size(), Access::Table(*opener).size());
            EXPECT_EQ(Access::Repaired(reader), c.repaired);
            EXPECT_EQ(reader.IsEncrypted(), opener->IsEncrypted());
            EXPECT_EQ(reader.GetCatalogObjNum(), 1u);
            EXPECT_EQ(reader.GetDocInfoObjNum(), 3u);
            EXPECT_EQ(reader.GetDamageCount(), opener->GetDamageCount());
            ASSERT_EQ(reader.GetDamages().size(), opener->GetDamages().size());
            for (std::size_t d = 0; d < reader.GetDamages().size(); ++d) {
                EXPECT_EQ(reader.GetDamages()[d].repair, opener->GetDamages()[d].repair);
                EXPECT_EQ(reader.GetDamages()[d].detail, opener->GetDamages()[d].detail);
            }
            for (ObjectNumber n = 1; n <= 5; ++n)
                EXPECT_TRUE(ReadsAlike(reader, *opener, n));
            EXPECT_EQ(reader.ReadIndirectObject(5, 0)->value, "BT /F1 12 Tf (Hello) Tj ET");
            EXPECT_EQ(reader.ReadIndirectObject(4, 0)->dictionary.Get("Text")->value, "secret words");
            EXPECT_TRUE(reader.SharesTableWith(*opener)) << "reading gave the reader a table of its own";
        }
    }
}

TEST_F(DocumentOpening, ReaderDoesNotReadTheTableAgain)
{
    const std::string bytes = SmallFile(false);
    const Document::Ptr opener = Open(bytes);
    // Without its table, the file alone would be repaired by a scan.
    ASSERT_TRUE(Access::Repaired(*Open(WithoutTable(bytes))));
    const Document::Ptr reader = Reader(opener->ShareOpening(), WithoutTable(bytes), "");
    EXPECT_FALSE(Access::Repaired(*reader));
    EXPECT_EQ(reader->GetDamageCount(), 0u);
    EXPECT_TRUE(ReadsAlike(*reader, *opener, 4));
}

TEST_F(DocumentOpening, ChangesStayWithTheDocumentThatMakesThem)
{
    const std::string bytes = SmallFile(false);
    std::string copy = bytes;
    const Document::Ptr opener = std::make_shared<Document>(std::make_shared<Corvanta::DOD::IO::StringBuffer>(copy),
                                                            false, nullptr, 0, Options());
    const Document::Ptr reader = Reader(opener->ShareOpening(), bytes, "");
    ASSERT_TRUE(reader->SharesTableWith(*opener));

    // The opener deletes an object: the reader still reads it.
    opener->DeleteIndirectObject(4, 0);
    EXPECT_FALSE(opener->CheckIfIndirectObjectExists(4, 0));
    EXPECT_TRUE(reader->CheckIfIndirectObjectExists(4, 0));
    EXPECT_FALSE(reader->SharesTableWith(*opener));
    EXPECT_EQ(reader->ReadIndirectObject(4, 0)->dictionary.Get("Text")->value, "secret words");
    // A modified document has no opening to hand on.
    EXPECT_FALSE(opener->ShareOpening());

    // A reader that makes a number of its own changes its copy only.
    const Document::Ptr opener2 = Open(bytes);
    const Document::Ptr reader2 = Reader(opener2->ShareOpening(), bytes, "");
    ObjectNumber n = 0;
    GenerationNumber g = 0;
    reader2->CreateIndirectObject(n, g, false);
    EXPECT_FALSE(reader2->SharesTableWith(*opener2));
    EXPECT_FALSE(opener2->CheckIfIndirectObjectExists(n, g));
    EXPECT_EQ(Access::Table(*opener2).size() + 1, Access::Table(*reader2).size());
}

TEST_F(DocumentOpening, ReaderOverOtherBytesIsRefused)
{
    const std::string bytes = SmallFile(false);
    const Document::Ptr opener = Open(bytes);
    ExpectDODError([&] { Reader(opener->ShareOpening(), bytes + "\n", ""); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { Reader(nullptr, bytes, ""); }, ERR_WRONG_PARAM);
}
