// The catalog, its name trees and page labels in real files: Ghostscript
// writes named destinations, page labels, an outline and catalog keys of
// later standards from pdfmarks; qpdf files two hundred attachments in a
// tree with kids and limits; the test writes JavaScript, appearance and
// rendition trees itself; and the machine's PDF files are taken too. The
// catalog loads alone and round-trips; every tree node loads and the walk
// meets every key qpdf's JSON shows, in order; an attachment added through
// the typed classes and one removed show in qpdf's listing; a page label
// added shows in qpdf's JSON; and with the catalog, the name dictionary and
// every node marked changed, the file saved incrementally and rewritten
// whole passes qpdf --check and shows the same catalog entries, page labels,
// outlines and attachments. Skipped when Ghostscript or qpdf is missing.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Stream_File.h"
#include "DOD/IO/StringBuffer.h"

#include "CatalogCheck.h"
#include "DocumentTestFiles.h"
#include "MachinePdfs.h"
#include "QpdfJson.h"
#include "QpdfTool.h"
#include "TypedObjectWalk.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using CorvantaTest::Qpdf::Json;

// Three pages. The labels A- and B- are set before the first and second showpage, and the third
// page gets none, so three label ranges come out, at page indexes 0, 1 and 2. The string starts
// right after the opening parenthesis because %!PS has to be the first bytes of the PostScript
// file.
const char kPdfmarks[] = R"(%!PS
<< /PageSize [200 200] >> setpagedevice
[{Catalog} << /Extensions << /ADBE << /BaseVersion /1.7 /ExtensionLevel 3 >> >> /DSS << /Certs [] >>
  /AF [] /CorvPrivate (kept) /PageLayout /TwoColumnLeft >> /PUT pdfmark
[/Dest /Chapter1 /Page 1 /View [/XYZ 0 200 0] /DEST pdfmark
[/Dest /Chapter2 /Page 2 /View [/Fit] /DEST pdfmark
[/Dest /Appendix /Page 3 /View [/FitH 100] /DEST pdfmark
[/Label (A-) /PAGELABEL pdfmark
[/Title (Chapter one) /Page 1 /OUT pdfmark
[/Title (Chapter two) /Dest /Chapter2 /OUT pdfmark
/Helvetica findfont 12 scalefont setfont 20 100 moveto (one) show showpage
[/Label (B-) /PAGELABEL pdfmark
20 100 moveto (two) show showpage
20 100 moveto (three) show showpage
)";

// A file with JavaScript (two leaves under a root), appearance and
// rendition trees.
std::string TreesFile()
{
    CorvantaTest::PdfBuilder b("1.7");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Names 4 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    b.Object(4, "<< /JavaScript 5 0 R /AP 8 0 R /Renditions 10 0 R >>");
    // The root carries only kids and no limits; each leaf below states its first and last key as
    // /Limits, (a) (b) and (c) (c). A key added to a leaf has to keep these in step.
    b.Object(5, "<< /Kids [6 0 R 7 0 R] >>");
    // The doubled backslashes reach the PDF as \( and \), escaped parentheses inside a literal
    // string. Key (a) holds its action directly, while (b) and, in the next leaf, (c) share object
    // 11, so both direct and shared indirect values are covered.
    b.Object(6, "<< /Names [(a) << /S /JavaScript /JS (app.alert\\(1\\)) >> (b) 11 0 R] /Limits [(a) (b)] >>");
    b.Object(7, "<< /Names [(c) 11 0 R] /Limits [(c) (c)] >>");
    b.Object(8, "<< /Names [(ap1) 9 0 R] >>");
    b.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
    b.Object(10, "<< /Names [(r1) << /S /MR /C << /S /MCD /D << /F (movie.mp4) >> >> >> (r2) << /S /MR >>] >>");
    b.Object(11, "<< /S /JavaScript /JS (x) >>");
    // /Size is one more than the highest object number, here 11 + 1; it has to grow with any
    // object added above.
    b.ClassicXRef("/Size 12 /Root 1 0 R");
    return b.data;
}

// An open file: its bytes, engine and typed document.
struct Opened {
    // The stream works on this very string, so after doc->Save() the saved file is read from here.
    // An Opened therefore has to stay where it was built. The string is declared first so that it
    // is destroyed last, after the stream, engine and document that use it.
    std::string bytes;
    IO::Stream::Ptr stream;
    FileEngine::Ptr engine;
    std::unique_ptr<Document> doc;

    // Throws Error when the bytes do not open as a document, which MachineCatalogs uses to skip
    // such files.
    explicit Opened(const std::string& fileBytes) : bytes(fileBytes)
    {
        stream = std::make_shared<IO::StringBuffer>(bytes);
        engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        doc = std::make_unique<Document>(engine, stream, nullptr, nullptr, 0);
    }
};

// Every node of a tree under `root`, once each, in order.
template <typename Node> void ForEachNode(typename Node::Ptr root, const std::function<void(typename Node::Ptr&)>& f)
{
    // Only indirect nodes have an object number to remember. Direct ones are not recorded here;
    // the depth limit alone bounds them.
    std::set<COS::ObjectNumber> seen;
    std::function<void(typename Node::Ptr, int)> visit = [&](typename Node::Ptr node, int depth) {
        // The order of the tests matters: an empty node must not be asked anything further, and a
        // number is inserted only for an indirect node that passed the depth test. A node reached
        // a second time, through a shared kid or a loop, fails the insert and is left out with its
        // whole subtree.
        if (node.IsEmpty() || depth > 32 || (node.IsIndirect() && !seen.insert(node.GetObjNum()).second))
            return;
        // The node is handed over before its kids are read, so a parent comes before its children
        // and changes made by the callback are seen by the loop below.
        f(node);
        for (auto& kid : node->m_Kids)
            visit(kid, depth + 1);
    };
    visit(root, 0);
}

template <typename Node> std::vector<std::string> WalkKeys(const typename Node::Ptr& root)
{
    // An empty root gives an empty list, the same answer QpdfTreeKeys gives for a catalog without
    // /Names, so the two can be compared directly.
    std::vector<std::string> keys;
    if (!root.IsEmpty())
        Node::Walk(root, [&](const typename Node::Item& item) {
            keys.push_back(item.m_Key);
            return true;
        });
    return keys;
}

class CatalogRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    std::string Qpdf(const std::vector<std::string>& args) { return QpdfTool::Run(args); }

    Json QpdfJson(const std::string& path, const std::string& key)
    {
        return CorvantaTest::Qpdf::JsonReader(Qpdf({"--json", "--json-key=" + key, path})).Read();
    }

    // qpdf's objects by "N 0 R", and the catalog's reference.
    std::map<std::string, Json> Objects(const std::string& path, std::string& root)
    {
        std::map<std::string, Json> objects;
        const Json json = QpdfJson(path, "qpdf");
        const Json* qpdf = json.Find("qpdf");
        // qpdf's JSON holds a two-element array here: a header first, then the map of objects that
        // the loop reads.
        if (!qpdf || qpdf->items.size() < 2)
            return objects;
        for (const auto& member : qpdf->items[1].members) {
            if (member.first == "trailer") {
                const Json* value = member.second.Find("value");
                // `root` is written only when the trailer names a catalog; otherwise the caller's
                // string stays as it was.
                if (value && value->Find("/Root"))
                    root = value->Find("/Root")->text;
            } else if (member.first.rfind("obj:", 0) == 0 && member.second.Find("value")) {
                // Cutting off "obj:" turns "obj:4 0 R" into "4 0 R", the same text a reference
                // shows, so Resolve can look it up directly. Stream objects have "stream" in place
                // of "value" and are left out of the map.
                objects[member.first.substr(4)] = *member.second.Find("value");
            }
        }
        return objects;
    }

    static const Json* Resolve(const std::map<std::string, Json>& objects, const Json* value)
    {
        // Only text ending in " 0 R" with something before it is taken as a reference; any other
        // value comes back unchanged. A null input stays null, which lets callers pass the result
        // of Find() straight in.
        if (value && value->kind == Json::String && value->text.size() > 4 &&
            value->text.compare(value->text.size() - 4, 4, " 0 R") == 0) {
            const auto it = objects.find(value->text);
            // The pointer leads into the map, so the map has to outlive it. One step is followed,
            // and an object that is not in the map gives null.
            return it == objects.end() ? nullptr : &it->second;
        }
        return value;
    }

    // The keys of a name tree as qpdf's JSON shows them, in order.
    static void TreeKeys(const std::map<std::string, Json>& objects, const Json* node, std::vector<std::string>& keys,
                         int depth = 0)
    {
        node = Resolve(objects, node);
        // The depth limit ends the recursion in a tree whose kids lead back to an ancestor.
        if (!node || depth > 32)
            return;
        if (const Json* kids = Resolve(objects, node->Find("/Kids")))
            for (const Json& kid : kids->items)
                TreeKeys(objects, &kid, keys, depth + 1);
        // Names alternate key and value, so the loop steps by two and a last key without a value
        // is ignored: [a x b] gives only a.
        if (const Json* names = Resolve(objects, node->Find("/Names")))
            for (std::size_t i = 0; i + 1 < names->items.size(); i += 2) {
                const Json* key = Resolve(objects, &names->items[i]);
                // qpdf marks text strings with "u:" and other byte strings with "b:"; only the
                // former are listed, without their mark.
                if (key && key->text.rfind("u:", 0) == 0)
                    keys.push_back(key->text.substr(2));
            }
    }

    std::vector<std::string> QpdfTreeKeys(const std::string& path, const char* tree)
    {
        std::string root;
        const auto objects = Objects(path, root);
        std::vector<std::string> keys;
        // at() throws when the trailer gave no usable root, so a file without a catalog fails the
        // test instead of passing as one without keys.
        const Json* catalog = Resolve(objects, &objects.at(root));
        const Json* names = catalog ? Resolve(objects, catalog->Find("/Names")) : nullptr;
        if (names)
            TreeKeys(objects, names->Find(tree), keys);
        return keys;
    }

    // The catalog's entries as qpdf shows them, without the version our
    // writer states.
    std::string CatalogJson(const std::string& path)
    {
        std::string root;
        auto objects = Objects(path, root);
        // A copy, so the version can be dropped from it. A missing root gives an empty entry here
        // and thus an empty text.
        Json catalog = objects[root];
        catalog.members.erase("/Version");
        std::string text;
        // Only the key names go into the text, so a lost or added entry shows but a changed value
        // does not; StructureJson compares the contents of labels, outlines and attachments.
        for (const auto& member : catalog.members)
            text += member.first + " ";
        return text;
    }

    // Page labels, outlines and attachments as qpdf's JSON shows them,
    // without the file specs' raw text, whose strings may be
    // written in another encoding.
    std::string StructureJson(const std::string& path)
    {
        const std::string json =
            Qpdf({"--json", "--json-key=pagelabels", "--json-key=outlines", "--json-key=attachments", path});
        return QpdfTool::WithoutFileSpecifications(json);
    }

    // Marks the catalog, the name dictionary and every node of every tree
    // changed, saves incrementally and rewrites whole; both pass qpdf and
    // show what the file showed.
    void SaveAllChanged(const std::string& path)
    {
        // Both texts are taken before anything is saved and serve as the expected values for both
        // outputs. The outputs get names of their own, so the file at `path` stays unchanged and
        // callers may open it again afterwards.
        const std::string catalogJson = CatalogJson(path);
        const std::string structure = StructureJson(path);
        Opened file(Corvanta::TestSupport::ReadFile(path));
        Document& doc = *file.doc;
        // Has to come before any other use of the document, because the check demands that no
        // object has been loaded yet.
        EXPECT_TRUE(CatalogCheck::LoadsAloneAndRoundTrips(doc));
        doc.catalog.MarkModified();
        Dictionary_Catalog& catalog = *doc.catalog.operator->();
        // A direct node has no object of its own and is written inside the one that holds it, so
        // only indirect nodes are marked.
        const auto mark = [](auto& node) {
            if (node.IsIndirect())
                node.MarkModified();
        };
        if (!catalog.m_PageLabels.IsEmpty())
            ForEachNode<PageLabelNumberTree>(catalog.m_PageLabels, mark);
        if (!catalog.m_Names.IsEmpty()) {
            mark(catalog.m_Names);
            Dictionary_Name& names = *catalog.m_Names.operator->();
            ForEachNode<DestinationNameTree>(names.m_Dests, mark);
            ForEachNode<ActionNameTree>(names.m_JavaScript, mark);
            ForEachNode<FormNameTree>(names.m_AP, mark);
            ForEachNode<FileSpecificationNameTree>(names.m_EmbeddedFiles, mark);
            ForEachNode<RenditionNameTree>(names.m_Renditions, mark);
            ForEachNode<PageNameTree>(names.m_Pages, mark);
        }
        try {
            doc.Save();
        } catch (const Error& e) {
            // FAIL() returns from this function, which is why it has to be void; the rewrite below
            // is not tried after a failed save.
            FAIL() << "saving: error " << e.Code();
        }
        const std::string incremental = path + ".incremental.pdf";
        Corvanta::TestSupport::WriteFile(incremental, file.bytes);
        if (Clean(incremental)) {
            EXPECT_EQ(CatalogJson(incremental), catalogJson);
            EXPECT_EQ(StructureJson(incremental), structure);
        }
        // The rewrite goes into a string of its own and runs on the same document after the
        // incremental save, so it also covers a document that has already been saved once.
        std::string whole;
        try {
            doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
        } catch (const Error& e) {
            FAIL() << "rewriting: error " << e.Code();
        }
        const std::string rewritten = path + ".rewritten.pdf";
        Corvanta::TestSupport::WriteFile(rewritten, whole);
        if (Clean(rewritten)) {
            EXPECT_EQ(CatalogJson(rewritten), catalogJson);
            EXPECT_EQ(StructureJson(rewritten), structure);
        }
    }

    // Returns nothing because ASSERT_TRUE leaves the function with a plain return. The PostScript
    // source stays next to the PDF, under its name with .ps added.
    void Ghostscript(const std::string& program, const std::string& pdf)
    {
        const std::string ps = pdf + ".ps";
        Corvanta::TestSupport::WriteFile(ps, program);
        const TestTools::Result gs = TestTools::PdfFromPostScript(ps, pdf);
        ASSERT_TRUE(gs.started && gs.status == 0) << gs.output;
    }
};

TEST_F(CatalogRealFiles, PdfmarksDestinationsPageLabelsAndLaterKeys)
{
    const std::string path = Path("pdfmarks.pdf");
    Ghostscript(kPdfmarks, path);
    {
        // The block ends this document's life before SaveAllChanged opens the file anew, so
        // nothing loaded or looked at here carries over.
        Opened file(Corvanta::TestSupport::ReadFile(path));
        Document& doc = *file.doc;
        ASSERT_TRUE(CatalogCheck::LoadsAloneAndRoundTrips(doc));
        Dictionary_Catalog& catalog = *doc.catalog.operator->();
        EXPECT_EQ(catalog.m_PageLayout, Dictionary_Catalog::LAYOUT_TWO_COLUMN_LEFT);
        for (const char* key : {"Extensions", "DSS", "AF", "CorvPrivate"})
            EXPECT_TRUE(catalog.SaveSerialize()->dictionary.Get(key)) << key;
        ASSERT_FALSE(catalog.m_Names.IsEmpty());
        const std::vector<std::string> keys = WalkKeys<DestinationNameTree>(catalog.m_Names->m_Dests);
        EXPECT_EQ(keys, QpdfTreeKeys(path, "/Dests"));
        // Without a fixed count, two empty lists would pass the comparison above.
        EXPECT_EQ(keys.size(), 3u);
        DestinationNameTree::Walk(catalog.m_Names->m_Dests, [](const DestinationNameTree::Item& item) {
            // A destination may land in either of the two values, so one of them has to be filled;
            // both empty would mean the entry was met but its value not read.
            EXPECT_FALSE(item.m_Value1.IsEmpty() && item.m_Value2.IsEmpty()) << item.m_Key;
            return true;
        });

        // The page labels as qpdf shows them: first pages and prefixes.
        std::vector<std::string> labels;
        PageLabelNumberTree::Walk(catalog.m_PageLabels, [&](const PageLabelNumberTree::Item& item) {
            labels.push_back(std::to_string(item.m_Key.GetAsInt()));
            return true;
        });
        std::vector<std::string> shown;
        const Json json = QpdfJson(path, "pagelabels");
        // Both sides are page indexes counted from 0. The cast to int makes them print alike,
        // since a floating-point 2 would become "2.000000".
        for (const Json& label : json.Find("pagelabels")->items)
            shown.push_back(std::to_string(static_cast<int>(label.Find("index")->number)));
        EXPECT_EQ(labels, shown);
    }
    SaveAllChanged(path);

    // A label added through the typed tree shows in qpdf's JSON.
    Opened file(Corvanta::TestSupport::ReadFile(path));
    Document& doc = *file.doc;
    // The label tree may sit directly in the catalog or be an object of its own, so the catalog
    // and the tree are both marked.
    doc.catalog.MarkModified();
    PageLabelNumberTree::Ptr labels = doc.catalog->m_PageLabels;
    labels.MarkModified();
    Dictionary_PageLabelPtr label(new Dictionary_PageLabel);
    label->Unmodelled.entries.Set("P", MakeString("C-"));
    // The third page's range (Ghostscript gives it one without a prefix)
    // gets the new label.
    auto& nums = labels->m_Nums;
    // A number tree may hold a key only once, so the old entry for index 2 goes before the new one
    // is added.
    nums.erase(std::remove_if(nums.begin(), nums.end(),
                              [](const PageLabelNumberTree::Item& item) { return item.m_Key.GetAsInt() == 2; }),
               nums.end());
    // Appending keeps the keys ascending, as a number tree requires, because 2 is the highest
    // index in this three-page file.
    nums.push_back({Number(2LL), label, nullptr, nullptr});
    doc.Save();
    const std::string added = Path("label-added.pdf");
    Corvanta::TestSupport::WriteFile(added, file.bytes);
    ASSERT_TRUE(Clean(added));
    const Json json = QpdfJson(added, "pagelabels");
    ASSERT_TRUE(json.Find("pagelabels") && !json.Find("pagelabels")->items.empty());
    const Json& last = json.Find("pagelabels")->items.back();
    EXPECT_EQ(last.Find("index")->number, 2);
    ASSERT_TRUE(last.Find("label") && last.Find("label")->Find("/P"))
        << Qpdf({"--json", "--json-key=pagelabels", added});
    // The "u:" is qpdf's mark for a text string, not part of the prefix that was set.
    EXPECT_EQ(last.Find("label")->Find("/P")->text, "u:C-");
}

TEST_F(CatalogRealFiles, TwoHundredAttachmentsOneAddedOneRemoved)
{
    const std::string base = Path("base.pdf");
    Ghostscript("%!PS\n<< /PageSize [200 200] >> setpagedevice showpage\n", base);
    const std::string path = Path("many.pdf");
    std::vector<std::string> args = {base, path};
    for (int i = 0; i < 200; ++i) {
        // Counting from 1000 gives every name four digits, file1000.txt to file1199.txt, so their
        // order as strings is also their order as numbers; file10 would sort before file2.
        const std::string name = "file" + std::to_string(1000 + i) + ".txt";
        Corvanta::TestSupport::WriteFile(Path(name), "attachment " + std::to_string(i));
        // The "--" closes the options of this one attachment, so the next --add-attachment starts
        // afresh.
        args.insert(args.end(), {"--add-attachment", Path(name), "--key=" + name, "--"});
    }
    Qpdf(args);
    {
        Opened file(Corvanta::TestSupport::ReadFile(path));
        Document& doc = *file.doc;
        ASSERT_TRUE(CatalogCheck::LoadsAloneAndRoundTrips(doc));
        const FileSpecificationNameTree::Ptr root = doc.catalog->m_Names->m_EmbeddedFiles;
        // Guards the premise of the test: with all names in the root there would be no limits to
        // keep right further down.
        EXPECT_FALSE(root->m_Kids.empty()) << "qpdf wrote no tree with kids";
        const std::vector<std::string> keys = WalkKeys<FileSpecificationNameTree>(root);
        EXPECT_EQ(keys.size(), 200u);
        EXPECT_EQ(keys, QpdfTreeKeys(path, "/EmbeddedFiles"));
    }
    SaveAllChanged(path);

    // Added last, in the last leaf, with the limits on its path kept right;
    // one removed from the middle of its leaf.
    Opened file(Corvanta::TestSupport::ReadFile(path));
    Document& doc = *file.doc;
    FileSpecificationNameTree::Ptr root = doc.catalog->m_Names->m_EmbeddedFiles;
    std::vector<FileSpecificationNameTree::Ptr> lastLeafPath;
    // Follows the last kid from the root down and records each node, the leaf included. A root
    // without kids is itself the leaf and the only entry.
    for (FileSpecificationNameTree::Ptr node = root;; node = node->m_Kids.back()) {
        lastLeafPath.push_back(node);
        if (node->m_Kids.empty())
            break;
    }
    Stream_FilePtr data(new Stream_File);
    data->Data = "bytes of the new file\n";
    // A PDF stream has to be an indirect object, so the data gets an object of its own. The
    // dictionary `streams` below is not added and stays a direct part of the file specification.
    doc.AddNewObject(data);
    Dictionary_EmbeddedFileStreamsPtr streams(new Dictionary_EmbeddedFileStreams);
    streams->m_F = data;
    Dictionary_FileSpecificationPtr spec(new Dictionary_FileSpecification);
    spec->m_F = StringPtr(new String("zz-new.txt"));
    spec->m_EF = streams;
    doc.AddNewObject(spec);
    for (FileSpecificationNameTree::Ptr& node : lastLeafPath) {
        node.MarkModified();
        // Only the upper limit rises, from file1199.txt to the new name, on each node of the path
        // that has limits; a root has none and is passed over. With the old limit, a reader
        // searching by limits would not descend to the new key.
        if (node->m_Limits.size() == 2)
            node->m_Limits[1] = "zz-new.txt";
    }
    // Appending keeps the leaf sorted, since "zz-new.txt" comes after every "file…" name.
    lastLeafPath.back()->m_Names.push_back({"zz-new.txt", spec, nullptr, nullptr});

    bool removed = false;
    ForEachNode<FileSpecificationNameTree>(root, [&](FileSpecificationNameTree::Ptr& node) {
        auto& items = node->m_Names;
        // With at least three names, taking out the second leaves the first and last in place, so
        // the leaf's limits still hold. ForEachNode cannot be stopped early; the flag turns the
        // remaining calls into no-ops.
        if (removed || items.size() < 3)
            return;
        node.MarkModified();
        items.erase(items.begin() + 1);
        removed = true;
    });
    // The count of 200 expected below relies on both changes: 200 + 1 - 1.
    ASSERT_TRUE(removed);
    doc.Save();
    const std::string changed = Path("changed.pdf");
    Corvanta::TestSupport::WriteFile(changed, file.bytes);
    ASSERT_TRUE(Clean(changed));
    const std::string listing = Qpdf({"--list-attachments", changed});
    EXPECT_NE(listing.find("zz-new.txt"), std::string::npos);
    // The listing has one line per attachment, so the line count is the attachment count.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 200);
    EXPECT_EQ(Qpdf({"--show-attachment=zz-new.txt", changed}), "bytes of the new file\n");
    EXPECT_EQ(QpdfTreeKeys(changed, "/EmbeddedFiles").size(), 200u);
}

TEST_F(CatalogRealFiles, JavaScriptAppearanceAndRenditionTrees)
{
    const std::string path = Path("trees.pdf");
    Corvanta::TestSupport::WriteFile(path, TreesFile());
    // Checks the hand-written file first, so that a mistake in TreesFile() is not taken for one of
    // the typed classes.
    ASSERT_TRUE(Clean(path));
    {
        Opened file(Corvanta::TestSupport::ReadFile(path));
        Document& doc = *file.doc;
        ASSERT_TRUE(CatalogCheck::LoadsAloneAndRoundTrips(doc));
        const Dictionary_NamePtr names = doc.catalog->m_Names;
        EXPECT_EQ(WalkKeys<ActionNameTree>(names->m_JavaScript), QpdfTreeKeys(path, "/JavaScript"));
        // The literal list backs up the comparison with qpdf, which two empty lists would also
        // pass, and shows that the walk goes from the first leaf on to the second.
        EXPECT_EQ(WalkKeys<ActionNameTree>(names->m_JavaScript), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(WalkKeys<RenditionNameTree>(names->m_Renditions), QpdfTreeKeys(path, "/Renditions"));
        EXPECT_EQ(WalkKeys<FormNameTree>(names->m_AP), (std::vector<std::string>{"ap1"}));
        FormNameTree::Walk(names->m_AP, [](const FormNameTree::Item& item) {
            // An appearance is a form XObject and thus a stream, which can only be reached through
            // a reference.
            EXPECT_TRUE(item.m_Value.IsIndirect());
            return true;
        });
    }
    SaveAllChanged(path);
}

// Takes the parameter through WithParamInterface because the fixture already derives from the test
// class; TestWithParam would bring in a second one.
class MachineCatalogs : public CatalogRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineCatalogs, LoadAloneAndSave)
{
    // An empty name stands for a machine without PDF files and gives a skipped test.
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    const std::string copy = Path("machine.pdf");
    // Works on a copy, so the outputs SaveAllChanged puts beside its input land next to the copy
    // and not in the folder of the machine's own file.
    Corvanta::TestSupport::WriteFile(copy, Corvanta::TestSupport::ReadFile(GetParam()));
    try {
        // Only a failure to open leads to a skip. The probe is gone before SaveAllChanged opens
        // the file again, and any error from then on counts against the test.
        Opened probe(Corvanta::TestSupport::ReadFile(copy));
    } catch (const Error& e) {
        GTEST_SKIP() << "the file does not open: " << e.Code();
    }
    SaveAllChanged(copy);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineCatalogs, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ from each other, so a path cannot serve as it stands.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedValuesTest
