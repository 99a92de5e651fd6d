// Content-stream operator lists: parsing into operators, writing back as one
// line of tokens, inline images kept byte for byte, and what strict and
// tolerant lists make of damaged content.

#include "ObjectTestEnv.h"

#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;
using Content::Operator;
using Content::Operators;
using CorvantaTest::ExpectDODError;
using namespace std::string_literals;

namespace {

class ContentOperators : public CorvantaTest::StdLocaleTest {};

// Loads `bytes` into `list`; the bytes stay alive with the test.
void LoadInto(Operators& list, const std::string& bytes)
{
    auto stream = std::make_shared<IO::ConstStringBuffer>(bytes);
    list.Load(stream);
}

std::unique_ptr<Operators> Load(const std::string& bytes, bool strict = true, PDFVersion version = PDF_VERSION_1_7)
{
    auto list = std::make_unique<Operators>(version, strict);
    LoadInto(*list, bytes);
    return list;
}

std::string Save(Operators& list)
{
    std::string out;
    list.Save(std::make_shared<IO::StringBuffer>(out));
    return out;
}

Error LoadError(const std::string& bytes, bool strict = true)
{
    Operators list(PDF_VERSION_1_7, strict);
    try {
        LoadInto(list, bytes);
    } catch (const Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error loading: " << bytes;
    return Error();
}

std::vector<std::string> Names(const Operators& list)
{
    std::vector<std::string> names;
    for (const Operator& op : list.operators)
        names.push_back(op.name);
    return names;
}

// Operators equal by name and by operand value.
::testing::AssertionResult SameOperators(const Operators& a, const Operators& b)
{
    if (a.operators.size() != b.operators.size())
        return ::testing::AssertionFailure()
               << "counts differ: " << a.operators.size() << " and " << b.operators.size();
    for (std::size_t i = 0; i < a.operators.size(); ++i) {
        const Operator& x = a.operators[i];
        const Operator& y = b.operators[i];
        if (x.name != y.name)
            return ::testing::AssertionFailure() << "operator " << i << ": " << x.name << " and " << y.name;
        if (x.operands.size() != y.operands.size())
            return ::testing::AssertionFailure() << "operator " << i << " (" << x.name << "): operand counts";
        for (std::size_t k = 0; k < x.operands.size(); ++k)
            if (!x.operands[k]->IsEqual(*y.operands[k]))
                return ::testing::AssertionFailure()
                       << "operator " << i << " (" << x.name << "): operand " << k << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Load, save, load: the same operators; and saving again gives the same bytes.
void ExpectRoundTrip(const std::string& content, bool strict)
{
    SCOPED_TRACE(content);
    std::string saved;
    try {
        auto first = Load(content, strict);
        saved = Save(*first);
        auto second = Load(saved, strict);
        EXPECT_TRUE(SameOperators(*first, *second)) << "saved as: " << saved;
        EXPECT_EQ(Save(*second), saved);
    } catch (const Error& e) {
        ADD_FAILURE() << "error " << e.Code() << " at line " << e.entries[0].line << "; saved as: " << saved;
    }
}

const std::string& ImageData(const Operator& op)
{
    return op.operands.at(1)->value;
}

TEST_F(ContentOperators, KeywordsAndOperandsBecomeOperatorsWrittenAsOneLine)
{
    auto list = Load("q Q");
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"q", "Q"}));
    EXPECT_TRUE(list->operators[0].operands.empty());
    EXPECT_EQ(Save(*list), "q Q ");

    list = Load("1 0 0 1 72.5 -10 cm\n");
    ASSERT_EQ(list->operators.size(), 1u);
    const Operator& cm = list->operators[0];
    EXPECT_EQ(cm.name, "cm");
    ASSERT_EQ(cm.operands.size(), 6u);
    for (const ObjectPtr& o : cm.operands)
        EXPECT_EQ(o->type, OBJ_NUMERIC);
    EXPECT_EQ(cm.operands[4]->ToDouble(), 72.5);
    EXPECT_EQ(cm.operands[5]->ToInt(), -10);

    list = Load("BT\r\n/F1 12 Tf 0 0 Td [(A) -120 <4243>] TJ (it\\(s\\)) ' 1 2 (x) \" ET\n"
                "/OC /MC0 BDC /Im0 Do EMC 1 0 R");
    EXPECT_EQ(Names(*list),
              (std::vector<std::string>{"BT", "Tf", "Td", "TJ", "'", "\"", "ET", "BDC", "Do", "EMC", "R"}));
    EXPECT_EQ(list->operators[1].operands[0]->type, OBJ_NAME);
    EXPECT_EQ(list->operators[3].operands[0]->array.Size(), 3u);
    EXPECT_EQ(list->operators[4].operands[0]->value, "it(s)");
    // References are not content syntax: their numbers stay operands of "R".
    EXPECT_EQ(list->operators[10].operands.size(), 2u);
    EXPECT_EQ(Save(*list), "BT /F1 12 Tf 0 0 Td [ (A) -120 (BC) ] TJ (it\\(s\\)) ' 1 2 (x) \" ET /OC /MC0 BDC "
                           "/Im0 Do EMC 1 0 R ");
}

TEST_F(ContentOperators, StrayTokensCommentsAndTrailingOperands)
{
    struct Case {
        const char* content;
        std::vector<std::string> names;
        std::vector<std::size_t> operandCounts;
    } cases[] = {
        {"q 1 2 3", {"q"}, {0}},                    // operands without operator dropped
        {"q % a comment Q\nQ", {"q", "Q"}, {0, 0}}, // comment to the end of line
        {"1 2 ] re", {"]", "re"}, {2, 0}},          // a stray "]" takes the operands before it
        {"1 ) 2 } w", {"w"}, {2}},                  // stray ")" and "}" leave no trace
        {"% only a comment", {}, {}},
        {"  \r\n\t ", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto list = Load(c.content);
        EXPECT_EQ(Names(*list), c.names);
        for (std::size_t i = 0; i < c.operandCounts.size() && i < list->operators.size(); ++i)
            EXPECT_EQ(list->operators[i].operands.size(), c.operandCounts[i]);
    }
}

TEST_F(ContentOperators, LoadAppendsAndEmptyStreamsGiveNothing)
{
    Operators list(PDF_VERSION_1_7, false);
    std::string empty;
    list.Load(std::make_shared<IO::ConstStringBuffer>(empty));
    EXPECT_TRUE(list.operators.empty());
    LoadInto(list, "q");
    LoadInto(list, "Q");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"q", "Q"}));
    ExpectDODError([&] { list.Load(nullptr); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { list.Save(nullptr); }, ERR_WRONG_PARAM);
}

// Counts operators and stops after a given number.
class StopAfter : public Operators {
public:
    StopAfter(int limit) : Operators(PDF_VERSION_1_7, true), m_limit(limit) {}
    bool OnOperatorCreated(Operator& op) override
    {
        seen.push_back(op.name);
        return static_cast<int>(seen.size()) < m_limit;
    }
    std::vector<std::string> seen;

private:
    int m_limit;
};

TEST_F(ContentOperators, HookReturningFalseLeavesTheRestUnread)
{
    // The rest would fail to load if it were read.
    StopAfter first(1);
    LoadInto(first, "q BI /W 1 /H 1 /BPC 8 /CS /G ID x");
    EXPECT_EQ(first.seen, (std::vector<std::string>{"q"}));
    EXPECT_TRUE(first.operators.empty()) << "an overriding hook decides what is kept";

    StopAfter two(2);
    LoadInto(two, "q Q > >");
    EXPECT_EQ(two.seen, (std::vector<std::string>{"q", "Q"}));
}

TEST_F(ContentOperators, RoundTripsContentOfManyKinds)
{
    const std::string contents[] = {
        "q 0.5 0 0 0.5 10 20 cm /GS0 gs 1 0 0 RG 0 0 100 100 re f Q"s,
        "BT /F1 9.96 Tf 1 0 0 1 72 720 Tm [(Hello) -250.5 (World)] TJ T* (a\\nb\\r\\\\) Tj ET"s,
        "/Span << /ActualText (\\376\\377\\000A) /MCID 3 >> BDC EMC true false null 3 d0"s,
        "/P0 /Pattern cs /P0 scn 0 0 m 10 10 l 20 0 30 10 40 0 c h S"s,
        "BI /W 2 /H 2 /BPC 8 /CS /G ID \x01\x02\x03\x04\nEI Q"s,
        "BI /W 1 /H 1 /F /AHx /BPC 8 /CS /RGB ID 00ff80>\nEI"s,
        "BI /IM true /W 9 /H 1 /D [1 0] ID \xff\x00\nEI"s,
        "BI /W 3 /H 1 /BPC 8 /CS [/I /RGB 1 <000000ffffff>] ID \x00\x01\x00 EI"s,
        "BI /F [/A85 /Fl] /W 8 /H 8 /BPC 8 /CS /G ID GhVa~>\r\nEI"s,
        "BI /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray ID Z\rEI"s,
    };
    for (const std::string& c : contents) {
        ExpectRoundTrip(c, true);
        ExpectRoundTrip(c, false);
    }
}

TEST_F(ContentOperators, InlineImageLengthSkipsEIInsideTheData)
{
    // Four gray samples that spell "xEIy": the "EI" inside is not framed by
    // white space, the one after the data lies at the expected end.
    auto list = Load("BI /W 4 /H 1 /BPC 8 /CS /G ID xEIyEI Q");
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"BI ID EI", "Q"}));
    const Operator& image = list->operators[0];
    ASSERT_EQ(image.operands.size(), 2u);
    EXPECT_EQ(image.operands[0]->type, OBJ_DICTIONARY);
    EXPECT_EQ(image.operands[0]->dictionary.Size(), 4u);
    EXPECT_EQ(image.operands[1]->type, OBJ_STRING);
    EXPECT_EQ(ImageData(image), "xEIy");

    // Framed by white space before the expected end, "EI" still ends the data.
    list = Load("BI /W 4 /H 1 /BPC 8 /CS /G ID a EI b EI");
    EXPECT_EQ(ImageData(list->operators[0]), "a");

    // With a known length, a white-space byte that is part of the samples is
    // kept.
    list = Load("BI /W 4 /H 1 /BPC 8 /CS /G ID abc EI");
    EXPECT_EQ(ImageData(list->operators[0]), "abc ");
    list = Load("BI /W 4 /H 1 /BPC 8 /CS /G ID abc\r\nEI");
    EXPECT_EQ(ImageData(list->operators[0]), "abc\r");

    // An image mask of 10 x 2 pixels: two bytes a row.
    list = Load("BI /IM true /W 10 /H 2 ID \0EI\0\nEI Q"s);
    EXPECT_EQ(ImageData(list->operators[0]), "\0EI\0"s);
}

TEST_F(ContentOperators, InlineImageDictionaryKeepsKeysAsWrittenAndDropsNulls)
{
    auto list = Load("BI /W 1 /Height 1 /Decode null /BPC 8 /W 2 /CS /G ID \x11\x22 EI");
    const Dictionary& d = list->operators[0].operands[0]->dictionary;
    ASSERT_EQ(d.Size(), 4u);
    EXPECT_EQ(d[0].key, "W");
    EXPECT_EQ(d[0].object->ToInt(), 2) << "a repeated key keeps its place and takes the new value";
    EXPECT_EQ(d[1].key, "Height");
    EXPECT_FALSE(d.Get("Decode"));
    EXPECT_EQ(ImageData(list->operators[0]), "\x11\x22");

    // A name /ID ends the dictionary as well.
    list = Load("BI /W 1 /H 1 /BPC 8 /CS /G /ID Z EI");
    EXPECT_EQ(ImageData(list->operators[0]), "Z");
}

TEST_F(ContentOperators, ASCIIInlineImagesKeepTheirSeparatorAndWriteIDDirectlyBeforeIt)
{
    auto list = Load("BI /F /AHx /W 2 /H 1 /BPC 8 /CS /G ID 4142>\nEI");
    EXPECT_EQ(ImageData(list->operators[0]), " 4142>");
    EXPECT_EQ(Save(*list), "BI /F /AHx /W 2 /H 1 /BPC 8 /CS /G ID 4142>\r\nEI ");

    // Letters "EI" between blanks inside ASCII85 data do not end it: they are
    // not preceded by the end mark.
    list = Load("BI /F /A85 /W 1 /H 1 /BPC 8 /CS /G ID 87cURD EI ]2~>\nEI Q");
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"BI ID EI", "Q"}));
    EXPECT_EQ(ImageData(list->operators[0]), " 87cURD EI ]2~>");

    // ASCII85 data given without a separator get one, so "ID" stays a word.
    Operators built(PDF_VERSION_1_7, true);
    Operator image;
    image.name = "BI ID EI";
    auto dict = std::make_shared<Object>();
    dict->MakeDictionary();
    dict->dictionary.Set("F", std::make_shared<Object>("A85", true));
    image.operands = {dict, std::make_shared<Object>("9jqo^~>", false)};
    built.operators.push_back(image);
    const std::string saved = Save(built);
    EXPECT_EQ(saved, "BI /F /A85 ID 9jqo^~>\r\nEI ");
    auto back = Load(saved);
    EXPECT_EQ(ImageData(back->operators[0]), " 9jqo^~>");
}

TEST_F(ContentOperators, BinaryInlineImageDataAreWrittenBackByteForByte)
{
    // Every byte value, as compressed data of unknown length would hold them
    // (no "EI" framed by white space inside).
    std::string data;
    for (int i = 0; i < 256; ++i)
        data.push_back(static_cast<char>(i));
    data += "\r\n\r";
    const std::string content = "q BI /W 16 /H 16 /BPC 8 /CS /G /F /Fl ID " + data + " EI Q";
    auto list = Load(content);
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"q", "BI ID EI", "Q"}));
    EXPECT_EQ(ImageData(list->operators[1]), data);
    const std::string saved = Save(*list);
    EXPECT_EQ(saved, "q BI /W 16 /H 16 /BPC 8 /CS /G /F /Fl ID " + data + "\r\nEI Q ");
    auto back = Load(saved);
    EXPECT_EQ(ImageData(back->operators[1]), data);
    EXPECT_EQ(Save(*back), saved);
}

TEST_F(ContentOperators, FormsThatWouldReadBackOtherwiseAreWrittenApart)
{
    // An operator "stream" after a dictionary operand: written with a space
    // it would read back as a stream object.
    auto list = Load("<< /A 1 >>stream%\nQ", true);
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"stream", "Q"}));
    EXPECT_EQ(Save(*list), "<< /A 1 >> stream%\nQ ");
    ExpectRoundTrip("<< /A 1 >>stream%\nQ", true);

    // Image data beginning with a word "EI" (the file separated them from
    // "ID" with a byte that is no blank): a NUL separates them on writing.
    list = Load("BI /IM true /W 9 /H 1 ID\0EI\nEI Q"s);
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"BI ID EI", "Q"}));
    EXPECT_EQ(ImageData(list->operators[0]), "EI");
    EXPECT_EQ(Save(*list), "BI /IM true /W 9 /H 1 ID\0EI\r\nEI Q "s);
    ExpectRoundTrip("BI /IM true /W 9 /H 1 ID\0EI\nEI Q"s, true);
}

TEST_F(ContentOperators, InlineImageDataEndIsWrittenSoThatReadingFindsItAgain)
{
    // Image data whose last bytes or length would move the end that reading
    // finds, were they framed by CR LF: the data, what follows the image, and
    // the bytes written, which read back to the same data.
    struct Case {
        std::string content;
        std::string data;
        std::string saved;
    };
    const Case cases[] = {
        // Hex data ending in "EI": any "EI" before white space ends such
        // data, so the image's "EI" follows them directly, as it was read.
        {"BI /W 1 /H 1 /BPC 8 /CS /G /F /AHx ID 00 EIEI Q", " 00 EI",
         "BI /W 1 /H 1 /BPC 8 /CS /G /F /AHx ID 00 EIEI Q "},
        {"BI /F [/AHx /Fl] ID 78>EIEIEI Q", " 78>EIEI", "BI /F [ /AHx /Fl ] ID 78>EIEIEI Q "},
        // Samples of a known length ending in a blank and "EI".
        {"BI /W 3 /H 1 /BPC 8 /CS /G ID a EIEI Q", "a EI", "BI /W 3 /H 1 /BPC 8 /CS /G ID a EIEI Q "},
        // Samples ending in "EI" without a blank before it keep the CR LF.
        {"BI /W 4 /H 1 /BPC 8 /CS /G ID abEIEI Q", "abEI", "BI /W 4 /H 1 /BPC 8 /CS /G ID abEI\r\nEI Q "},
        // Samples two bytes short of their length: CR LF would put "EI" at
        // the expected end and be read as samples.
        {"BI /W 4 /H 1 /BPC 8 /CS /G ID ab EI Q", "ab", "BI /W 4 /H 1 /BPC 8 /CS /G ID ab EI Q "},
        {"BI /W 9 /H 1 /BPC 8 /CS /G ID ab EI Q", "ab", "BI /W 9 /H 1 /BPC 8 /CS /G ID ab\r\nEI Q "},
        {"BI /W 1 /H 1 /BPC 8 /CS /G ID\nEI Q", "", "BI /W 1 /H 1 /BPC 8 /CS /G ID EI Q "},
        // Hex data separated from "ID" by a NUL or by a delimiter keep it.
        {"BI /F /AHx ID\0"
         "00>\nEI Q"s,
         "\0"
         "00>"s,
         "BI /F /AHx ID\0"
         "00>\r\nEI Q "s},
        {"BI /F /AHx ID<00>\nEI Q", "<00>", "BI /F /AHx ID<00>\r\nEI Q "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        for (bool strict : {true, false}) {
            auto list = Load(c.content, strict);
            ASSERT_EQ(Names(*list), (std::vector<std::string>{"BI ID EI", "Q"}));
            EXPECT_EQ(ImageData(list->operators[0]), c.data);
            const std::string saved = Save(*list);
            EXPECT_EQ(saved, c.saved);
            auto back = Load(saved, strict);
            ASSERT_EQ(Names(*back), (std::vector<std::string>{"BI ID EI", "Q"}));
            EXPECT_EQ(ImageData(back->operators[0]), c.data);
            EXPECT_EQ(Save(*back), saved);
        }
    }
}

// An image operator built from a dictionary text such as "/F /Fl" and data.
Operator MakeImage(const std::string& entries, const std::string& data)
{
    auto parsed = Load("BI " + entries + " ID x EI");
    Operator image = parsed->operators.at(0);
    image.operands[1] = std::make_shared<Object>(data, false);
    return image;
}

TEST_F(ContentOperators, ImageDataNoFramingReadsBackAreRefusedAndNothingIsWritten)
{
    // Data no reader produces but an encoder can: an "EI" between blanks ends
    // data of unknown length early, and a known length only shortens the
    // search. Written, they would read back as other data and operators.
    struct Case {
        std::string entries;
        std::string data;
    };
    const Case cases[] = {
        {"/F /Fl", "x\x9c EI \x01\x02"},
        {"/F /DCT", "\xff\xd8\n\nEI\r\xff\xd9"},
        {"/F [/Fl /DCT]", "ab EI"},
        {"/F /Fl", "EI EI "},
        {"/W 8 /H 1 /BPC 8 /CS /G", "a EI bcd"},
        {"/W 1 /H 3 /BPC 8 /CS /G", " EI "},
        // A colour space of unknown size: the length is unknown as well.
        {"/W 8 /H 1 /BPC 8 /CS /CS0", "abc EI d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries + " / " + c.data);
        const Operator image = MakeImage(c.entries, c.data);
        std::string out;
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(out);
        ReaderWriter writer(stream, nullptr, PDF_VERSION_1_7, false);
        EXPECT_EQ(Operators::WriteOperator(image, stream, writer).Code(), ERR_PDF_OBJECT_DAMAGED);
        EXPECT_EQ(out, "");
        EXPECT_EQ(writer.GetWritePos(), 0);

        Operator q;
        q.Make_q();
        Operators list(PDF_VERSION_1_7, false);
        list.operators = {q, image, q};
        std::string saved;
        ExpectDODError([&] { list.Save(std::make_shared<IO::StringBuffer>(saved)); }, ERR_PDF_OBJECT_DAMAGED);
        EXPECT_EQ(saved, "q ");
    }
}

TEST_F(ContentOperators, EveryImageWrittenReadsBackToItsData)
{
    // All short data over the bytes that matter to framing, for data of
    // unknown length and of known lengths around theirs: what is written
    // reads back to the same data followed by the next operator; only data
    // that no framing can hold are refused.
    const std::string alphabet = "EI \na";
    std::vector<std::string> samples = {""};
    for (std::size_t from = 0; samples.size() < 1 + 5 + 25 + 125 + 625 + 3125; from++)
        for (char c : alphabet)
            if (samples[from].size() < 5)
                samples.push_back(samples[from] + c);
    const std::pair<std::string, int> dictionaries[] = {
        {"/F /Fl", -1},
        {"/W 1 /H 1 /BPC 8 /CS /G", 1},
        {"/W 2 /H 1 /BPC 8 /CS /G", 2},
        {"/W 3 /H 1 /BPC 8 /CS /G", 3},
        {"/W 5 /H 1 /BPC 8 /CS /G", 5},
        {"/W 7 /H 1 /BPC 8 /CS /G", 7},
    };
    // An "EI" at or beyond a known length always ends the data; before it (or
    // with no length) one between blanks does, and one at the end after a
    // blank does whatever follows it, unless the "EI" written after the data
    // lies at or beyond the length. Data one byte short of their length have
    // room for no framing: an "EI" right after them needs a blank before it,
    // which reading drops, and one further on is taken with what stands
    // before it.
    auto mustRefuse = [](const std::string& d, int expected) {
        const auto size = static_cast<int>(d.size());
        if (size > 0 && size == expected - 1)
            return true;
        for (int i = 0; i + 2 <= size; ++i) {
            if (d.compare(i, 2, "EI") != 0)
                continue;
            if (expected >= 0 && i >= expected)
                return true;
            if (i == 0 || (d[i - 1] != ' ' && d[i - 1] != '\n'))
                continue;
            if (i + 2 < size ? d[i + 2] == ' ' || d[i + 2] == '\n' : expected < 0 || size < expected)
                return true;
        }
        return false;
    };
    int refused = 0;
    for (const auto& [entries, expected] : dictionaries) {
        for (const std::string& data : samples) {
            Operators list(PDF_VERSION_1_7, false);
            Operator q;
            q.Make_Q();
            list.operators = {MakeImage(entries, data), q};
            std::string saved;
            try {
                list.Save(std::make_shared<IO::StringBuffer>(saved));
            } catch (const Error& e) {
                ASSERT_EQ(e.Code(), ERR_PDF_OBJECT_DAMAGED);
                ASSERT_TRUE(mustRefuse(data, expected)) << entries << " refused: [" << data << "]";
                ASSERT_EQ(saved, "");
                ++refused;
                continue;
            }
            auto back = Load(saved, false);
            ASSERT_EQ(Names(*back), (std::vector<std::string>{"BI ID EI", "Q"})) << saved;
            ASSERT_EQ(ImageData(back->operators[0]), data) << entries << " saved as: " << saved;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(ContentOperators, InlineImageAtTheVeryEndIsStillHandedOver)
{
    auto list = Load("q BI /W 1 /H 1 /BPC 8 /CS /G ID \x7f EI");
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"q", "BI ID EI"}));
    EXPECT_EQ(ImageData(list->operators[1]), "\x7f");
    list = Load("BI /W 0 /H 0 /BPC 8 /CS /G ID EI");
    EXPECT_EQ(ImageData(list->operators[0]), "");
    EXPECT_EQ(Save(*list), "BI /W 0 /H 0 /BPC 8 /CS /G ID \r\nEI ");
}

TEST_F(ContentOperators, StrictListStopsAtDamage)
{
    struct Case {
        const char* content;
        ErrorCode code;
    } cases[] = {
        {"BI /W 1 /H 1 /BPC 8 /CS /G ID abc", ERR_PDF_STREAM_CORRUPTED},
        {"q 1 BI /W 1 /H 1 /BPC 8 /CS /G ID a EI", ERR_PDF_SYNTAX},
        {"BI /W 1 /H 1 /BPC", ERR_OBJECT_NOT_FOUND},
        {"BI /F 5 /W 1 /H 1 ID a EI", ERR_PDF_SYNTAX},
        {"BI /W (1) /H 1 /BPC 8 /CS /G ID a EI", ERR_PDF_SYNTAX},
        {"BI /W 1 /H 1 /IM 1 ID a EI", ERR_PDF_SYNTAX},
        {"BI /W 1 /H 1 /BPC 8 ID a EI", ERR_PDF_SYNTAX},
        {"BI /W 1 /H 1 /BPC 8 /CS 3 ID a EI", ERR_PDF_SYNTAX},
        {"q 1 > Q", ERR_PDF_SYNTAX},
        {"/F#zz 12 Tf", ERR_PDF_SYNTAX},
        {"[1 2", ERR_PDF_SYNTAX},
        {"(open", ERR_WRONG_PARAM},
        {"BI /W 1 /H 1 EI", ERR_PDF_SYNTAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.content).Code(), c.code) << c.content;

    // Operators before the failure stay where the hook put them.
    Operators list(PDF_VERSION_1_7, true);
    ExpectDODError([&] { LoadInto(list, "q 0 g > Q"); }, ERR_PDF_SYNTAX);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"q", "g"}));

    std::string deep(400, '[');
    EXPECT_EQ(LoadError(deep + " Tj").Code(), ERR_PDF_STRUCTURE);
}

TEST_F(ContentOperators, TolerantListKeepsDamagedPiecesVerbatimAndGoesOn)
{
    struct Case {
        std::string content;
        std::vector<std::string> names;
    } cases[] = {
        {"q 1 > Q", {"q", "1 >", "Q"}},
        {"BT <4g> Tj ET", {"BT", "<4g", ">", "Tj", "ET"}},
        {"q 0 g [1 2", {"q", "g", "[1 2"}},
        {"(never closed) Tj (open", {"Tj", "(open"}},
        {"q BI /W 1 /H 1 /BPC 8 /CS /G ID abc", {"q", "BI /W 1 /H 1 /BPC 8 /CS /G ID abc"}},
        {"q BI /F 5 ID xyz EI Q", {"q", "BI /F 5 ID xyz EI", "Q"}},
        {"1 0 0 BI /W 1 /H 1 /BPC 8 /CS /G ID a EI Q", {"1 0 0", "BI ID EI", "Q"}},
        // A malformed description only loses the known length.
        {"BI /W (1) /H 1 /BPC 8 /CS /G ID a EI Q", {"BI ID EI", "Q"}},
        // An image without "ID": kept up to its "EI".
        {"q BI /W 1 EI Q", {"q", "BI /W 1 EI", "Q"}},
        // The end of line of a comment in a kept piece stays with it.
        {"[1 % note\n ] Q (50% ", {"Q", "(50%\n"}},
        {"[1 %note", {"[1 %note\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto list = Load(c.content, false);
        EXPECT_EQ(Names(*list), c.names);
        ExpectRoundTrip(c.content, false);
    }

    // Names with a bad escape are read as they stand.
    auto list = Load("/F#zz 12 Tf", false);
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"Tf"}));
    EXPECT_EQ(list->operators[0].operands[0]->value, "F#zz");

    // Nesting beyond the reader's limit is kept as bytes, never followed.
    const std::string deep = std::string(400, '[') + std::string(400, ']') + " Q";
    list = Load(deep, false);
    ASSERT_FALSE(list->operators.empty());
    EXPECT_EQ(list->operators.front().name, std::string(ReaderWriter::kMaxNestingDepth + 1, '['));
    EXPECT_EQ(list->operators.back().name, "Q");
    ExpectRoundTrip(deep, false);
}

TEST_F(ContentOperators, WriteOperatorReportsBadOperatorsInsteadOfThrowing)
{
    std::string out;
    IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(out);
    ReaderWriter writer(stream, nullptr, PDF_VERSION_1_7, false);

    Operator hole;
    hole.name = "m";
    hole.operands = {std::make_shared<Object>(1), nullptr};
    EXPECT_EQ(Operators::WriteOperator(hole, stream, writer).Code(), ERR_INCONSISTENCY);
    EXPECT_EQ(out, "1 ") << "the operands before the hole are written";

    out.clear();
    writer.SetWritePos(0);
    Operator image;
    image.name = "BI ID EI";
    image.operands = {std::make_shared<Object>("data", false)};
    EXPECT_EQ(Operators::WriteOperator(image, stream, writer).Code(), ERR_WRONG_PARAM);
    auto dict = std::make_shared<Object>();
    dict->MakeDictionary();
    image.operands = {dict, std::make_shared<Object>(3)};
    EXPECT_EQ(Operators::WriteOperator(image, stream, writer).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(out, "") << "nothing is written for a malformed image";

    dict->dictionary.Set("F", std::make_shared<Object>(7));
    image.operands = {dict, std::make_shared<Object>("x", false)};
    EXPECT_EQ(Operators::WriteOperator(image, stream, writer).Code(), ERR_PDF_SYNTAX);
    EXPECT_EQ(out, "BI /F 7 ");

    Operator q;
    q.Make_q();
    out.clear();
    writer.SetWritePos(0);
    EXPECT_TRUE(Operators::WriteOperator(q, stream, writer).IsEmpty());
    EXPECT_EQ(out, "q ");

    // Save throws the first error and keeps what it wrote.
    Operators list(PDF_VERSION_1_7, false);
    list.operators = {q, hole, q};
    std::string saved;
    ExpectDODError([&] { list.Save(std::make_shared<IO::StringBuffer>(saved)); }, ERR_INCONSISTENCY);
    EXPECT_EQ(saved, "q 1 ");
}

TEST_F(ContentOperators, BuildersMakeTheOperatorsTheyName)
{
    const double m[6] = {1, 0, 0, 1, 10.25, -3};
    struct Case {
        void (*make)(Operator&, const double*);
        const char* text;
    } cases[] = {
        {[](Operator& o, const double*) { o.Make_q(); }, "q "},
        {[](Operator& o, const double*) { o.Make_Q(); }, "Q "},
        {[](Operator& o, const double* m) { o.Make_cm(m); }, "1. 0. 0. 1. 10.25 -3. cm "},
        {[](Operator& o, const double*) { o.Make_cm(2, 0, 0, 2, 0.5, 0); }, "2. 0. 0. 2. 0.5 0. cm "},
        {[](Operator& o, const double*) { o.Make_BT(); }, "BT "},
        {[](Operator& o, const double*) { o.Make_ET(); }, "ET "},
        {[](Operator& o, const double*) { o.Make_Tc(0.1); }, "0.1 Tc "},
        {[](Operator& o, const double*) { o.Make_Tw(-1); }, "-1. Tw "},
        {[](Operator& o, const double*) { o.Make_Tz(100); }, "100. Tz "},
        {[](Operator& o, const double*) { o.Make_TL(14.4); }, "14.4 TL "},
        {[](Operator& o, const double*) { o.Make_Tf("F1", 12); }, "/F1 12. Tf "},
        {[](Operator& o, const double*) { o.Make_Tr(3); }, "3 Tr "},
        {[](Operator& o, const double*) { o.Make_Ts(-2.5); }, "-2.5 Ts "},
        {[](Operator& o, const double* m) { o.Make_Tm(m); }, "1. 0. 0. 1. 10.25 -3. Tm "},
        {[](Operator& o, const double*) { o.Make_Tm(1, 2, 3, 4, 5, 6); }, "1. 2. 3. 4. 5. 6. Tm "},
        {[](Operator& o, const double*) { o.Make_T_star(); }, "T* "},
        {[](Operator& o, const double*) { o.Make_Tj("a(b)"); }, "(a\\(b\\)) Tj "},
        {[](Operator& o, const double*) { o.Make_SingleQuote("x"); }, "(x) ' "},
        {[](Operator& o, const double*) { o.Make_DoubleQuote(1, 2, "y"); }, "1. 2. (y) \" "},
        {[](Operator& o, const double*) { o.Make_Do("Im 1"); }, "/Im#201 Do "},
    };
    for (const Case& c : cases) {
        Operator op;
        op.Make_Tj("previous");
        c.make(op, m);
        Operators list(PDF_VERSION_1_7, true);
        list.operators.push_back(op);
        EXPECT_EQ(Save(list), c.text);
        // What a builder makes reads back as itself.
        auto back = Load(c.text);
        EXPECT_TRUE(SameOperators(list, *back)) << c.text;
    }
}

TEST_F(ContentOperators, RefusedBuilderArgumentsLeaveTheOperatorAsItWas)
{
    Operator op;
    op.Make_Tj("kept");
    ExpectDODError([&] { op.Make_Tf("", 10); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { op.Make_Tf(std::string("F\0", 2), 10); }, ERR_WRONG_PARAM);
    ExpectDODError([&] { op.Make_Do(std::string("X\0Y", 3)); }, ERR_WRONG_PARAM);
    EXPECT_EQ(op.name, "Tj");
    ASSERT_EQ(op.operands.size(), 1u);
    EXPECT_EQ(op.operands[0]->value, "kept");
}

TEST_F(ContentOperators, CopiesOfOperatorsShareNothingWithTheirSource)
{
    Operator copy;
    {
        auto source = std::make_unique<Operator>();
        source->Make_cm(1, 2, 3, 4, 5, 6);
        copy = *source;
        Operator second(*source);
        source->operands[0]->MakeNumeric(99);
        EXPECT_EQ(copy.operands[0]->ToDouble(), 1.0);
        EXPECT_EQ(second.operands[0]->ToDouble(), 1.0);
        EXPECT_NE(copy.operands[0].get(), source->operands[0].get());
    }
    EXPECT_EQ(copy.name, "cm");
    EXPECT_EQ(copy.operands[5]->ToDouble(), 6.0);
    Operator& self = copy;
    copy = self;
    EXPECT_EQ(copy.operands.size(), 6u);
    copy.Clear();
    EXPECT_TRUE(copy.name.empty());
    EXPECT_TRUE(copy.operands.empty());
}

TEST_F(ContentOperators, OldVersionsWriteNamesWithoutEscapes)
{
    // Before PDF 1.2 "#" is an ordinary name byte.
    auto list = Load("/A#41 Do", true, PDF_VERSION_1_1);
    EXPECT_EQ(list->operators[0].operands[0]->value, "A#41");
    EXPECT_EQ(Save(*list), "/A#41 Do ");
    list = Load("/A#41 Do", true, PDF_VERSION_1_7);
    EXPECT_EQ(list->operators[0].operands[0]->value, "AA");
}

} // namespace

namespace {

// Keeps the operand objects of every other operator it is handed (as a
// hook that needs them later does), and a copy of every operator's text.
class KeepEveryOther : public Operators {
public:
    KeepEveryOther() : Operators(PDF_VERSION_1_7, false) {}
    bool OnOperatorCreated(Operator& op) override
    {
        if (seen.size() % 2 == 0)
            kept.push_back(op.operands);
        seen.push_back(Operator(op));
        return true;
    }
    std::vector<std::vector<ObjectPtr>> kept;
    std::vector<Operator> seen;
};

std::string Text(const Operator& op)
{
    Operators one(PDF_VERSION_1_7, false);
    one.operators.push_back(Operator(op));
    return Save(one);
}

} // namespace

// Operand objects a hook lets go of serve the next operators' operands;
// objects it keeps stay as they were read, and every operator a hook sees is
// the one a fresh read gives.
TEST_F(ContentOperators, OperandsReadIntoObjectsTheHookLetGoOf)
{
    const std::string content =
        "q 1 0 0 1 72.5 -3 cm /F1 12 Tf [(Hello) -250 (world, a longer string than fits inline) 3.5] TJ "
        "<< /MCID 7 /Alt (x) >> BDC [1 2] 0 d /P0 gs EMC 0.5 g 10 20 m 30 40 l S "
        "(x) Tj [] TJ [[1 2] /N true null] 9 sh Q BT (again) ' 1 2 (three) \" ET";
    KeepEveryOther hook;
    LoadInto(hook, content);
    const std::unique_ptr<Operators> fresh = Load(content, false);
    ASSERT_EQ(hook.seen.size(), fresh->operators.size());
    for (std::size_t i = 0; i < hook.seen.size(); ++i)
        EXPECT_EQ(Text(hook.seen[i]), Text(fresh->operators[i])) << i;
    // The kept operands still hold what was read.
    ASSERT_EQ(hook.kept.size(), (fresh->operators.size() + 1) / 2);
    for (std::size_t k = 0; k < hook.kept.size(); ++k) {
        Operator again;
        again.name = fresh->operators[2 * k].name;
        again.operands = hook.kept[k];
        EXPECT_EQ(Text(again), Text(fresh->operators[2 * k])) << 2 * k;
    }
}
