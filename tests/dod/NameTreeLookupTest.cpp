// Look-ups by key in the embedded-file and destination trees: byte order,
// limits, overlapping and damaged kids, cycles and depth, the nodes a
// look-up loads, and values their class refuses (kept, written back, never
// found) in the page, embedded-file and destination trees.

#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/DAL/NameTree.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using DAL::Tree2GetRecursive;
using DAL::TreeGetRecursive;

class NameTreeLookupTest : public DocumentTest {
protected:
    // The "F" of the file spec found under `key`; "-" for none.
    std::string File(const std::string& key, const std::string& root = "3 0 R")
    {
        const FileSpecificationNameTree::Value found = FindFile(key, Tree(root));
        if (found.IsEmpty())
            return "-";
        const COS::ConstObjectPtr f = found->SaveSerialize()->dictionary.Get("F");
        return f ? f->value : "?";
    }
    static FileSpecificationNameTree::Value FindFile(const std::string& key, const FileSpecificationNameTree::Ptr& root)
    {
        return TreeGetRecursive<std::string, FileSpecificationNameTree>(key, root);
    }
    static DestinationNameTree::Item FindDest(const std::string& key, const DestinationNameTree::Ptr& root)
    {
        return Tree2GetRecursive<std::string, DestinationNameTree>(key, root);
    }
    FileSpecificationNameTree::Ptr Tree(const std::string& root)
    {
        return FileSpecificationNameTree::Create(Doc(), Parse(root), false);
    }
    std::size_t Loaded()
    {
        std::size_t n = 0;
        for (const auto& entry : Doc().GetObjects())
            n += entry.GetRef() && entry.GetRef()->object ? 1 : 0;
        return n;
    }
    static std::string Spec(const std::string& name) { return "<< /Type /Filespec /F (" + name + ") >>"; }
};

TEST_F(NameTreeLookupTest, KeysAreFoundByTheirBytesThroughTheKidWhoseLimitsHoldThem)
{
    // Root with three leaves; the second's limits are its first and last
    // keys; one key ends in a byte above 127, one is UTF-16.
    Put(3, "<< /Kids [4 0 R 5 0 R 6 0 R] >>");
    Put(4, "<< /Limits [(a) (c)] /Names [(a) " + Spec("A") + " (c) " + Spec("C") + "] >>");
    Put(5, "<< /Limits [(d) (f)] /Names [(d) " + Spec("D") + " (e) " + Spec("E") + " (e) " + Spec("E2") + " (f) " +
               Spec("F") + "] >>");
    Put(6, "<< /Limits [(g) <feff0068>] /Names [(g) " + Spec("G") + " <67ff> " + Spec("G255") + " <feff0068> " +
               Spec("H16") + "] >>");
    const struct {
        std::string key;
        const char* found;
    } cases[] = {
        {"a", "A"},
        {"c", "C"},
        {"d", "D"},
        {"f", "F"},
        {"e", "E"}, // two equal keys: the first
        {"b", "-"},
        {"cc", "-"},
        {"", "-"},
        {"z", "-"},
        {std::string("c\0", 2), "-"}, // one byte after a limit
        {"g\xff", "G255"},
        {"g\x7f", "-"},
        {std::string("\xfe\xff\0h", 4), "H16"},
        {"h", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(File(c.key), c.found);
    }
    EXPECT_EQ(CodeOf([&] { FindFile("a", FileSpecificationNameTree::Ptr()); }), ERR_WRONG_PARAM);
}

TEST_F(NameTreeLookupTest, OnlyTheNodesOnTheWayDownAreLoaded)
{
    // Three levels: root, ten inner nodes, ten leaves each.
    std::string kids;
    COS::ObjectNumber next = 100;
    for (int i = 0; i < 10; ++i) {
        std::string leaves;
        const COS::ObjectNumber inner = next++;
        for (int j = 0; j < 10; ++j) {
            const std::string low = std::to_string(i) + std::to_string(j) + "0";
            const std::string high = std::to_string(i) + std::to_string(j) + "9";
            std::string names;
            for (int k = 0; k < 10; ++k) {
                const std::string key = std::to_string(i) + std::to_string(j) + std::to_string(k);
                names += "(" + key + ") " + Spec("f" + key) + " ";
            }
            m_engine->Put(next, *Parse("<< /Limits [(" + low + ") (" + high + ")] /Names [" + names + "] >>"));
            leaves += std::to_string(next++) + " 0 R ";
        }
        m_engine->Put(inner, *Parse("<< /Limits [(" + std::to_string(i) + "00) (" + std::to_string(i) + "99)] /Kids [" +
                                    leaves + "] >>"));
        kids += std::to_string(inner) + " 0 R ";
    }
    m_engine->Put(3, *Parse("<< /Kids [" + kids + "] >>"));
    m_engine->WriteFile();

    EXPECT_EQ(File("987"), "f987");
    EXPECT_EQ(Loaded(), 3u) << "root, one inner node, one leaf";
    EXPECT_EQ(File("000"), "f000");
    EXPECT_EQ(File("55"), "-");
    EXPECT_EQ(File("5555"), "-");
    EXPECT_EQ(File("999"), "f999");
    EXPECT_EQ(Loaded(), 8u) << "and the inner node and leaf of 55, 5555 and 999";
}

TEST_F(NameTreeLookupTest, DamagedOverlappingAndLoopingTrees)
{
    const std::string a = Spec("A");
    const struct {
        const char* name;
        std::vector<std::string> objects; // objects 3, 4, ...
        const char* key;
        const char* found;
        ErrorCode code;
    } cases[] = {
        // Overlapping ranges: the first kid whose range holds the key
        // decides, even when a later kid holds the key.
        {"overlap",
         {"<< /Kids [4 0 R 5 0 R] >>", "<< /Limits [(a) (m)] /Names [(b) " + a + "] >>",
          "<< /Limits [(a) (z)] /Names [(k) " + a + "] >>"},
         "k",
         "-",
         ERR_SUCCESS},
        // A kid without limits, an empty one, one that is no node and one
        // that is missing are passed over; what the others hold is found.
        {"damaged kids",
         {"<< /Kids [null 4 0 R 5 0 R 9 0 R 6 0 R] >>", "[1 2]", "<< /Names [(n) " + a + "] >>",
          "<< /Limits [(x) (y)] /Names [(x) " + a + "] >>"},
         "x",
         "A",
         ERR_SUCCESS},
        {"no limits",
         {"<< /Kids [4 0 R 5 0 R] >>", "<< /Names [(n) " + a + "] >>",
          "<< /Limits [(x) (y)] /Names [(x) " + a + "] >>"},
         "n",
         "A",
         ERR_SUCCESS},
        // A refused value is kept but never found.
        {"refused value", {"<< /Names [(s) (a string) (t) " + a + "] >>"}, "s", "-", ERR_SUCCESS},
        {"kid names the root",
         {"<< /Kids [4 0 R] >>", "<< /Limits [(a) (z)] /Kids [3 0 R] >>"},
         "k",
         "",
         ERR_PDF_STRUCTURE},
        {"kid names itself", {"<< /Kids [4 0 R] >>", "<< /Kids [4 0 R] >>"}, "k", "", ERR_PDF_STRUCTURE},
        // Kids shared along many paths are searched once (no blow-up).
        {"shared kids",
         {"<< /Kids [4 0 R 4 0 R] >>", "<< /Kids [5 0 R 5 0 R 5 0 R] >>", "<< /Kids [6 0 R 6 0 R 6 0 R] >>",
          "<< /Kids [7 0 R 7 0 R 7 0 R] >>", "<< /Names [(q) " + a + "] >>"},
         "k",
         "-",
         ERR_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_document.reset();
        for (std::size_t i = 0; i < c.objects.size(); ++i)
            Put(3 + i, c.objects[i]);
        std::string found;
        EXPECT_EQ(CodeOf([&] { found = File(c.key); }), c.code);
        if (c.code == ERR_SUCCESS) {
            EXPECT_EQ(found, c.found);
        }
    }

    // Nesting deeper than any real tree.
    m_document.reset();
    for (COS::ObjectNumber n = 3; n < 200; ++n)
        m_engine->Put(n, *Parse("<< /Kids [" + std::to_string(n + 1) + " 0 R] >>"));
    m_engine->Put(200, *Parse("<< /Names [(k) " + a + "] >>"));
    m_engine->WriteFile();
    EXPECT_EQ(CodeOf([&] { File("k"); }), ERR_PDF_STRUCTURE);
}

TEST_F(NameTreeLookupTest, DestinationsAreFoundInEitherForm)
{
    Put(4, "[9 0 R /Fit]");
    Put(5, "<< /D [9 0 R /FitH 700] >>");
    Put(3, "<< /Names [(array) [9 0 R /Fit] (dict) << /D [9 0 R /Fit] >> (ref-array) 4 0 R (ref-dict) 5 0 R "
           "(number) 7 (missing) 99 0 R] >>");
    const struct {
        const char* key;
        bool array, dictionary;
    } cases[] = {{"array", true, false},    {"dict", false, true},    {"ref-array", true, false},
                 {"ref-dict", false, true}, {"number", false, false}, {"missing", false, false},
                 {"absent", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const DestinationNameTree::Item item =
            FindDest(c.key, DestinationNameTree::Create(Doc(), Parse("3 0 R"), false));
        EXPECT_EQ(!item.m_Value1.IsEmpty(), c.array);
        EXPECT_EQ(!item.m_Value2.IsEmpty(), c.dictionary);
        EXPECT_EQ(item.m_Key, c.array || c.dictionary ? c.key : "");
    }
}

TEST_F(NameTreeLookupTest, RefusedValuesAreKeptAndANodeHoldingThemStillSaves)
{
    // Page, embedded-file and destination trees, each with one value its
    // class refuses.
    Put(3, "<< /Names [(bad) << /Type /Pages /Kids [] >> (good) 6 0 R] >>");
    Put(4, "<< /Names [(bad) (file.txt) (good) " + Spec("g") + "] >>");
    Put(5, "<< /Names [(bad) 12 (good) [6 0 R /Fit]] >>");
    Put(6, "<< /Type /Page /Parent 2 0 R >>");
    {
        PageNameTree::Ptr pages = PageNameTree::Create(Doc(), Parse("3 0 R"), false);
        FileSpecificationNameTree::Ptr files = FileSpecificationNameTree::Create(Doc(), Parse("4 0 R"), false);
        DestinationNameTree::Ptr dests = DestinationNameTree::Create(Doc(), Parse("5 0 R"), false);
        EXPECT_TRUE(pages->m_Names[0].m_Value.IsEmpty());
        EXPECT_TRUE(FindFile("bad", files).IsEmpty());
        EXPECT_FALSE(FindFile("good", files).IsEmpty());
        EXPECT_EQ(FindDest("bad", dests).m_Key, "");

        // An attachment added beside the refused one; every node saves.
        files.MarkModified();
        files->m_Names.push_back(
            {"new", Dictionary_FileSpecification::Create(Doc(), Parse(Spec("n")), false), nullptr, nullptr});
        pages.MarkModified();
        dests.MarkModified();
        EXPECT_EQ(CodeOf([&] { Doc().SaveObjects(false); }), ERR_SUCCESS);
    }
    m_document.reset();
    EXPECT_EQ(Text(PageNameTree::Create(Doc(), Parse("3 0 R"), false)->SaveSerialize()),
              "<</Names[(bad)<</Type/Pages/Kids[]>>(good)6 0 R]>>");
    EXPECT_EQ(File("new", "4 0 R"), "n");
    EXPECT_EQ(File("good", "4 0 R"), "g");
    EXPECT_EQ(Text(FileSpecificationNameTree::Create(Doc(), Parse("4 0 R"), false)->SaveSerialize()).substr(0, 24),
              "<</Names[(bad)(file.txt)");
    EXPECT_EQ(Text(DestinationNameTree::Create(Doc(), Parse("5 0 R"), false)->SaveSerialize()),
              "<</Names[(bad)12(good)[6 0 R/Fit]]>>");
}

} // namespace
} // namespace TypedValuesTest
