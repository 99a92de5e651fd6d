// Where a stream's data ends when its surroundings are damaged: a space
// after "stream", a misspelt or missing "endstream". The data must come out
// right, and the reader must not run on into the next object.

#include "DocumentTestFiles.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using namespace CorvantaTest;

namespace {

struct Case {
    const char* what;
    std::string object4; // the body of object 4
    std::string data;    // what its data must be
};

const Case kCases[] = {
    {"misspelt endstream", "<< /Length 10 >>\nstream\n0123456789\nendstrem", "0123456789"},
    {"misspelt endstream, wrong length", "<< /Length 99 >>\nstream\n0123456789\nendsteam", "0123456789"},
    {"misspelt endstream, no length", "<< >>\nstream\n0123456789\r\nENDSTREAM", "0123456789"},
    {"no endstream", "<< /Length 10 >>\nstream\n0123456789\n", "0123456789"},
    {"no endstream, wrong length", "<< /Length 7 >>\nstream\n0123456789\n", "0123456789"},
    {"a space after stream, then the data", "<< /Length 10 >>\nstream 0123456789\nendstream", "0123456789"},
    {"a space and an end of line after stream", "<< /Length 10 >>\nstream \r\n0123456789\nendstream", "0123456789"},
    {"a space after stream, misspelt endstream", "<< /Length 10 >>\nstream 0123456789\nendstram", "0123456789"},
};

// Object 4 as the case has it, then object 5, a sound stream.
std::string FileWith(const Case& c)
{
    PdfBuilder b = SimpleDocument();
    b.Object(4, c.object4);
    b.Stream(5, "", "abc");
    b.ClassicXRef("/Root 1 0 R /Info 3 0 R");
    return b.data;
}

} // namespace

class StreamEndTest : public DocumentTest {};

TEST_F(StreamEndTest, DamagedEndsKeepTheDataAndTheNextObject)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string file = FileWith(c);
        Document::Ptr doc = Open(file);
        ObjectPtr four = doc->ReadIndirectObject(4, 0);
        ASSERT_EQ(four->type, OBJ_STREAM);
        EXPECT_EQ(four->value, c.data);
        ObjectPtr five = doc->ReadIndirectObject(5, 0);
        ASSERT_EQ(five->type, OBJ_STREAM);
        EXPECT_EQ(five->value, "abc");

        // Read in sequence, the next thing after object 4's value is its
        // "endobj", then object 5's header.
        const std::size_t at = file.find("4 0 obj");
        ReaderWriter reader(std::make_shared<IO::ConstStringBuffer>(file), nullptr, PDF_VERSION_1_7, false);
        reader.SetReadPos(static_cast<std::int64_t>(at + 8));
        EXPECT_EQ(reader.ReadObject(false, true)->value, c.data);
        const ObjectPtr next = reader.ReadObject(false, false);
        EXPECT_EQ(next->type, OBJ_UNSET);
        EXPECT_EQ(next->value, "endobj");
        EXPECT_EQ(reader.ReadObject(false, false)->ToInt(), 5);
    }
}

TEST_F(StreamEndTest, StrictReadingStillRefusesThem)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Document::Ptr doc = Open(FileWith(c), true);
        EXPECT_THROW(doc->ReadIndirectObject(4, 0), Corvanta::DOD::Error);
        EXPECT_EQ(doc->ReadIndirectObject(5, 0)->value, "abc");
    }
}
