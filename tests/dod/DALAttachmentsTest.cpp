// Attachments: files added under names in mixed case and with common
// prefixes are listed by pdfdetach in byte order and give back their bytes;
// trees of several levels written as other producers write them (a kid
// without limits included) take additions and removals with every non-root
// node's limits right and pass qpdf --check; embedded files for media.

#include "DALCoreTestSupport.h"

#include "DOD/ADP/Dictionary_EmbeddedFileStreams.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/DAL/Document.h"
#include "DOD/DAL/EmbeddedFiles.h"
#include "support/Caught.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Fixes the exception type to Error, so a test can name a refused call and compare its code in one
// expression.
Error Caught(const std::function<void()>& action)
{
    return Corvanta::TestSupport::ErrorOf<Error>(action);
}

class DALAttachmentsTest : public DALCoreTest {
protected:
    // Asks the library's own tree walk for the keys and drops the values. CheckTree reaches the
    // same keys by reading the nodes, so a test that compares both catches a fault in either path.
    static std::vector<std::string> Keys(DAL::Document& doc)
    {
        std::vector<std::string> keys;
        std::vector<ADP::Dictionary_FileSpecificationPtr> values;
        DAL::TreeGatherEmbeddedFiles(keys, values, doc.GetCore()->TypedDocument);
        return keys;
    }
    // Every non-root node's limits are its first and last key; the root has
    // none. Returns the keys in tree order.
    static std::vector<std::string> CheckLimits(const DAL::EmbeddedFilesNode::Ptr& node, bool root)
    {
        std::vector<std::string> keys;
        const DAL::EmbeddedFilesNode& n = *node.operator->();
        bool kids = false;
        // Kid handles may be empty; they are passed over and do not make the node count as one
        // with kids.
        for (const auto& kid : n.m_Kids)
            if (!kid.IsEmpty()) {
                kids = true;
                const std::vector<std::string> below = CheckLimits(kid, false);
                // The kids' keys are joined in kid order without sorting, so a kid in the wrong
                // place shows up as a wrong key order in the caller's comparison.
                keys.insert(keys.end(), below.begin(), below.end());
            }
        // Names count only in a node without kids. Entries left in a node that has kids would be
        // missing from the returned list.
        if (!kids)
            for (const auto& item : n.m_Names)
                keys.push_back(item.m_Key);
        if (root) {
            EXPECT_TRUE(n.m_Limits.empty());
        } else if (!keys.empty()) {
            // With kids [u v] and [x z] the keys are u, v, x, z, so the node above them must say
            // {u, z}. A non-root node without keys is not checked, as it has no first or last key.
            EXPECT_EQ(n.m_Limits, (std::vector<std::string>{keys.front(), keys.back()}));
        }
        return keys;
    }
    // Needs a document that already has a name dictionary, since m_Names is followed without a
    // test.
    static std::vector<std::string> CheckTree(DAL::Document& doc)
    {
        ADP::Dictionary_NamePtr names = doc.GetCore()->Catalog->m_Names;
        return CheckLimits(names->m_EmbeddedFiles, true);
    }
};

TEST_F(DALAttachmentsTest, AttachmentsListedInByteOrderAndGivenBack)
{
    if (!TestTools::HaveProgram("pdfdetach"))
        GTEST_SKIP() << "pdfdetach is not installed";
    DAL::Document doc(DAL::DocumentOptions{10, false});
    // Nothing has been attached yet, and removal is refused with an error. Once there are
    // attachments, an unknown key only gives false, as checked further down.
    EXPECT_EQ(Caught([&] { doc.RemoveAttachment("x"); }).Code(), ERR_WRONG_PARAM);
    const std::string path = m_temp.Path() + "from disk.txt";
    // The length 16 is given because the text holds a zero byte; without it the string would end
    // after "bytes". The 0xFF byte is no valid UTF-8, so the content must pass through as plain
    // bytes.
    WriteFile(path, std::string("bytes\0from\xFF disk", 16));
    // Given only a path, the attachment takes the file's name without the directory as its key:
    // "from disk.txt".
    doc.AddAttachment(path);
    // Added out of order on purpose of the sorting check: "a" is a prefix of "ab" and "a.txt",
    // "b.txt" and "B.txt" differ only in case, and "a" has no content at all.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"b.txt", "small b"}, {"B.txt", "capital B"}, {"ab", std::string(3000, 'x')}, {"a", ""}, {"a.txt", "a dot"}};
    for (const auto& f : files)
        doc.AddAttachment(f.first, f.second);
    // A second "ab" is refused and must leave the first one alone: the key lists below hold it
    // once, and the extracted file must still be the 3000 x's.
    EXPECT_EQ(Caught([&] { doc.AddAttachment("ab", "again"); }).Code(), ERR_OBJECT_ALREADY_EXISTS);
    // Bytes decide, not letters: B (0x42) comes before a (0x61), a prefix before its longer forms,
    // and "a.txt" before "ab" because the dot (0x2E) is below b (0x62).
    const std::vector<std::string> order = {"B.txt", "a", "a.txt", "ab", "b.txt", "from disk.txt"};
    EXPECT_EQ(Keys(doc), order);
    EXPECT_EQ(CheckTree(doc), order);

    std::string saved;
    doc.SaveTo(std::make_shared<IO::StringBuffer>(saved));
    ExpectQpdfClean(saved, m_temp);
    const std::string pdf = m_temp.Path() + "attached.pdf";
    WriteFile(pdf, saved);
    const TestTools::Result list = TestTools::Run({"pdfdetach", "-list", pdf}, TestTools::ErrorOutput::Passed);
    std::vector<std::string> listed;
    std::istringstream lines(list.output);
    std::string line;
    // The first line of the listing is the count of files, not a name, so it is read and dropped.
    std::getline(lines, line);
    while (std::getline(lines, line))
        listed.push_back(line.substr(line.find(": ") + 2));
    EXPECT_EQ(listed, order);
    // The trailing slash is needed, as the file names are appended directly to this path below.
    const std::string out = m_temp.Path() + "out/";
    std::filesystem::create_directories(out);
    ASSERT_EQ(TestTools::Run({"pdfdetach", "-saveall", "-o", out, pdf}).status, 0);
    for (const auto& f : files)
        EXPECT_EQ(Corvanta::TestSupport::ReadFile(out + f.first), f.second) << f.first;
    EXPECT_EQ(Corvanta::TestSupport::ReadFile(out + "from disk.txt"), std::string("bytes\0from\xFF disk", 16));

    // Opened from the saved bytes, so the keys checked here come from what the save wrote and not
    // from doc's memory.
    DAL::Document back(Over(NewFile(saved)), nullptr, DAL::DocumentOptions{10, false});
    DAL::Document::Attachments attachments;
    back.GetAttachments(attachments);
    // Stops the test on a wrong count, since the loop indexes attachments by the positions in
    // order.
    ASSERT_EQ(attachments.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(attachments[i]->GetKey(), order[i]);
    EXPECT_FALSE(back.RemoveAttachment("missing"));
    EXPECT_TRUE(back.RemoveAttachment("a.txt"));
    std::string again;
    back.SaveTo(std::make_shared<IO::StringBuffer>(again));
    WriteFile(pdf, again);
    const std::string relisted = TestTools::Run({"pdfdetach", "-list", pdf}, TestTools::ErrorOutput::Passed).output;
    // No other key contains "a.txt", so searching the whole output is enough. Six attachments less
    // one give the count of five below.
    EXPECT_EQ(relisted.find("a.txt"), std::string::npos);
    EXPECT_NE(relisted.find("5 embedded files"), std::string::npos) << relisted;
}

// The root's kids as producers write them: a leaf [c e], (damaged) a leaf
// holding r and t without limits, and an intermediate node [u z] over the
// leaves [u v] and [x z].
std::string TreeFile()
{
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 10 0 R >> >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    // Each file specification refers to the same stream 30, so removing one entry must leave the
    // data in place for the others.
    const auto spec = [](const char* name) {
        return std::string("<< /Type /Filespec /F (") + name + ") /EF << /F 30 0 R >> >>";
    };
    // The kids stand in key order, c to e, r to t, u to z, although their object numbers do not
    // ascend.
    b.Object(10, "<< /Kids [11 0 R 14 0 R 12 0 R] >>");
    b.Object(11, "<< /Limits [(c) (e)] /Names [(c) " + spec("c") + " (e) " + spec("e") + "] >>");
    b.Object(14, "<< /Names [(r) " + spec("r") + " (t) " + spec("t") + "] >>");
    b.Object(12, "<< /Limits [(u) (z)] /Kids [13 0 R 15 0 R] >>");
    b.Object(13, "<< /Limits [(u) (v)] /Names [(u) " + spec("u") + " (v) " + spec("v") + "] >>");
    b.Object(15, "<< /Limits [(x) (z)] /Names [(x) " + spec("x") + " (z) " + spec("z") + "] >>");
    b.Stream(30, "/Type /EmbeddedFile", "shared");
    b.ClassicXRef("/Size 31 /Root 1 0 R");
    return b.data;
}

TEST_F(DALAttachmentsTest, TreesOfSeveralLevelsKeepTheirLimitsRight)
{
    // Each step works on the tree the steps before it left, and keys is the whole list expected
    // afterwards. The additions fall before the first key (a), between two kids of the root (g),
    // after the last key (zz), between two leaves of the intermediate node (w) and inside the leaf
    // without limits (s). The removals take inner keys as well as keys that stood in a /Limits
    // entry, down to both keys of the leaf [u v].
    struct Step {
        bool add;
        const char* key;
        std::vector<std::string> keys;
    } steps[] = {
        {true, "a", {"a", "c", "e", "r", "t", "u", "v", "x", "z"}},
        {true, "g", {"a", "c", "e", "g", "r", "t", "u", "v", "x", "z"}},
        {true, "zz", {"a", "c", "e", "g", "r", "t", "u", "v", "x", "z", "zz"}},
        {true, "w", {"a", "c", "e", "g", "r", "t", "u", "v", "w", "x", "z", "zz"}},
        {true, "s", {"a", "c", "e", "g", "r", "s", "t", "u", "v", "w", "x", "z", "zz"}},
        {false, "s", {"a", "c", "e", "g", "r", "t", "u", "v", "w", "x", "z", "zz"}},
        {false, "x", {"a", "c", "e", "g", "r", "t", "u", "v", "w", "z", "zz"}},
        {false, "z", {"a", "c", "e", "g", "r", "t", "u", "v", "w", "zz"}},
        {false, "u", {"a", "c", "e", "g", "r", "t", "v", "w", "zz"}},
        {false, "v", {"a", "c", "e", "g", "r", "t", "w", "zz"}},
        {false, "r", {"a", "c", "e", "g", "t", "w", "zz"}},
    };
    DAL::Document doc(Over(NewFile(TreeFile())), nullptr, DAL::DocumentOptions{10, false});
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.add ? "add " : "remove ") + step.key);
        if (step.add)
            doc.AddAttachment(step.key, step.key);
        else
            EXPECT_TRUE(doc.RemoveAttachment(step.key));
        // Checked after every step, not just at the end, so the trace names the step that first
        // broke the order or the limits.
        EXPECT_EQ(Keys(doc), step.keys);
        EXPECT_EQ(CheckTree(doc), step.keys);
    }
    EXPECT_FALSE(doc.RemoveAttachment("nothing"));
    std::string saved;
    doc.SaveTo(std::make_shared<IO::StringBuffer>(saved));
    ExpectQpdfClean(saved, m_temp);
}

TEST_F(DALAttachmentsTest, TheLastAttachmentLeavesAnEmptyRoot)
{
    DAL::Document doc(DAL::DocumentOptions{10, false});
    // Starts with two empty entries, so that a call which leaves the list alone can be told from
    // one which fills it. The later count of 1 shows that a filled list is replaced, not extended.
    DAL::Document::Attachments attachments(2);
    doc.GetAttachments(attachments);
    EXPECT_EQ(attachments.size(), 2u); // no tree: the list as it was
    doc.AddAttachment("only", "data");
    doc.GetAttachments(attachments);
    EXPECT_EQ(attachments.size(), 1u);
    EXPECT_TRUE(doc.RemoveAttachment("only"));
    EXPECT_TRUE(Keys(doc).empty());
    // An empty tree clears the list, unlike a document without a tree, where the list stayed as it
    // was.
    doc.GetAttachments(attachments);
    EXPECT_TRUE(attachments.empty());
    // The root left without entries must still accept a new attachment.
    doc.AddAttachment("again", "data");
    EXPECT_EQ(Keys(doc), std::vector<std::string>{"again"});
}

TEST_F(DALAttachmentsTest, EmbeddedFilesForMedia)
{
    DAL::Document doc(DAL::DocumentOptions{10, false});
    const std::string path = m_temp.Path() + "clip.wav";
    WriteFile(path, "RIFF....WAVE");
    DAL::EmbeddedFile::Ptr file = doc.AddEmbeddedFile(path);
    ADP::Dictionary_FileSpecificationPtr spec = file->GetFileSpec();
    // The specification carries the file's name only, without the temporary directory.
    EXPECT_EQ(spec->m_F->Value, "clip.wav");
    // The type is set through the wrapper and then read from the stream's own subtype, which shows
    // that both reach the same embedded stream.
    file->SetEmbedMimeData("audio/wav");
    ADP::Stream_FilePtr stream = spec->m_EF->m_F;
    EXPECT_EQ(stream->subtype->Value, "audio/wav");
    EXPECT_EQ(stream->Data, "RIFF....WAVE");
    // Held directly by whoever refers to it: no object of its own to delete.
    EXPECT_EQ(Caught([&] { doc.RemoveEmbeddedFile(file); }).Code(), ERR_WRONG_PARAM);
    EXPECT_EQ(Caught([&] { doc.RemoveEmbeddedFile(nullptr); }).Code(), ERR_WRONG_PARAM);
    // A path that cannot be read must raise some error; which code it carries is left open.
    EXPECT_EQ(Caught([&] { doc.AddEmbeddedFile(m_temp.Path() + "missing"); }).Code() != ERR_SUCCESS, true);
}

} // namespace
