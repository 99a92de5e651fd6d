// Named destinations, embedded files and outlines of real files: a file
// Ghostscript makes from three hundred /DEST pdfmarks (a tree of several
// levels), an /EMBED attachment and a nested /OUT outline with closed items,
// explicit and named destinations and an action, the same file rewritten by
// qpdf with object streams, and the machine's PDF files. Every key qpdf's
// JSON shows in the destinations and embedded-file trees is found by the
// look-ups with the value qpdf shows; keys one byte off are not; the outline
// walks with the titles, open states, objects and destinations of qpdf's
// outline listing; and with every item marked changed the file saves both
// ways, passes qpdf --check and lists the same outline. Skipped without
// Ghostscript or qpdf.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/ChainWalk.h"
#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/DAL/NameTree.h"
#include "DOD/IO/StringBuffer.h"

#include "DocumentTestFiles.h"
#include "MachinePdfs.h"
#include "OpenedPdf.h"
#include "QpdfJson.h"
#include "TypedObjectWalk.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;
using CorvantaTest::Qpdf::Json;

std::string Program()
{
    std::string ps = "%!PS\n<< /PageSize [200 200] >> setpagedevice\n";
    for (int i = 0; i < 300; ++i) {
        // The three-digit padding makes byte order equal numeric order, from d000 to d299. Pages
        // go round by three, so d001 lies on page 2.
        char line[120];
        std::snprintf(line, sizeof line, "[/Dest /d%03d /Page %d /View [/XYZ 0 %d 0] /DEST pdfmark\n", i, i % 3 + 1, i);
        ps += line;
    }
    // /Count tells how many of the following items nest under this one, and its sign whether the
    // item is open. "Part A" is closed with two kids and "Part B" open with one, five items in
    // all. Between them they have explicit destinations, a named one (/d001) and a URI action,
    // which has no page. The stream {notes} must be defined before the /EMBED mark refers to it.
    ps += R"([/Title (Part A) /Count -2 /Page 1 /View [/Fit] /OUT pdfmark
[/Title (A one) /Dest /d001 /OUT pdfmark
[/Title (A two) /Action /URI /URI (http://example.com) /OUT pdfmark
[/Title (Part B) /Count 1 /Page 2 /OUT pdfmark
[/Title (B one) /Page 3 /View [/FitH 50] /OUT pdfmark
[/_objdef {notes} /type /stream /OBJ pdfmark
[{notes} (hello) /PUT pdfmark
[{notes} << /Type /EmbeddedFile >> /PUT pdfmark
[/Name (notes.txt) /FS << /Type /Filespec /F (notes.txt) /EF << /F {notes} >> >> /EMBED pdfmark
/Helvetica findfont 12 scalefont setfont 20 100 moveto (one) show showpage
20 100 moveto (two) show showpage
20 100 moveto (three) show showpage
)";
    return ps;
}

using Opened = TypedRoundTrip::OpenedPdf;

// The page a destination names, as "N G R" (or the page number), from
// qpdf's JSON of an explicit destination or a destination dictionary.
std::string QpdfPage(const Json* dest)
{
    // Unwraps one /D and reads the first element, so ["3 0 R", "/Fit"] gives "3 0 R". Whatever
    // holds no page gives "none", the same word OurPage uses, so an item without a destination
    // compares equal on both sides.
    if (dest && dest->kind == Json::Object)
        dest = dest->Find("/D");
    if (!dest || dest->kind != Json::Array || dest->items.empty())
        return "none";
    const Json& page = dest->items[0];
    return page.kind == Json::Number ? std::to_string(static_cast<long>(page.number)) : page.text;
}

// The same from our typed destination values (a reference to the array
// followed).
std::string OurPage(Document& doc, COS::ObjectPtr dest)
{
    // The reference is followed first, because either an array or a dictionary may lie behind it.
    // A failed read gives "unreadable" rather than "none", so it cannot pass for an item qpdf
    // shows without a page.
    if (dest && dest->type == COS::OBJ_REFERENCE) {
        COS::ObjectPtr raw;
        if (doc.GetCOSObject(*dest, raw).Failed())
            return "unreadable";
        dest = raw;
    }
    // The value of /D goes through the whole function again, since it may be a reference too; a
    // missing /D ends as "none". The cast just fits the parameter type, as nothing is written
    // through the pointer.
    if (dest && dest->type == COS::OBJ_DICTIONARY)
        return OurPage(doc, std::const_pointer_cast<COS::Object>(dest->dictionary.Get("D")));
    if (!dest || dest->type != COS::OBJ_ARRAY || dest->array.Empty())
        return "none";
    return Text(dest->array[0]);
}

// A tree item keeps its value in one of two members, depending on its form. An item with neither,
// such as the result of a failed look-up, gives "none".
std::string OurPage(Document& doc, const DestinationNameTree::Item& item)
{
    if (!item.m_Value1.IsEmpty())
        return OurPage(doc, Serialize(item.m_Value1));
    if (!item.m_Value2.IsEmpty())
        return OurPage(doc, Serialize(item.m_Value2));
    return "none";
}

// CheckTrees tells a miss by the empty m_Key of the returned item.
DestinationNameTree::Item FindDest(const std::string& key, const DestinationNameTree::Ptr& root)
{
    return DAL::Tree2GetRecursive<std::string, DestinationNameTree>(key, root);
}

// Here a miss is an empty value, as this look-up returns the value without its key.
FileSpecificationNameTree::Value FindFile(const std::string& key, const FileSpecificationNameTree::Ptr& root)
{
    return DAL::TreeGetRecursive<std::string, FileSpecificationNameTree>(key, root);
}

// Writes the text as a big-endian UTF-16 PDF string, byte order mark first, so that U+00E9 becomes
// the bytes 00 E9, and hands it to the shared converter. Surrogate pairs go through as their two
// units.
std::string Utf8(const Util::U16String& text)
{
    std::string bytes = "\xfe\xff";
    for (char16_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xff);
    }
    return CorvantaTest::Qpdf::Utf16ToUtf8(bytes);
}

class NamesOutlinesRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    Json QpdfJson(const std::string& path, const std::string& key)
    {
        const TestTools::Result r = TestTools::Run({"qpdf", "--json", "--json-key=" + key, path});
        // qpdf ends with 3 when it only had warnings, and its output is still usable then. The
        // check does not stop the function, so the output is parsed even after a failure.
        EXPECT_TRUE(r.started && (r.status == 0 || r.status == 3)) << r.output;
        return CorvantaTest::Qpdf::JsonReader(r.output).Read();
    }

    // qpdf's objects by "N G R".
    std::map<std::string, Json> Objects(const std::string& path, std::string& root)
    {
        std::map<std::string, Json> objects;
        const Json json = QpdfJson(path, "qpdf");
        const Json* qpdf = json.Find("qpdf");
        // Without an object table the map is empty and root keeps what the caller put in it.
        if (!qpdf || qpdf->items.size() < 2)
            return objects;
        for (const auto& member : qpdf->items[1].members) {
            if (member.first == "trailer") {
                // root receives the catalog's reference as text, for example "1 0 R", which is
                // also its key in the map.
                const Json* r = member.second.Find("value") ? member.second.Find("value")->Find("/Root") : nullptr;
                root = r ? r->text : "";
            } else if (member.first.rfind("obj:", 0) == 0 && member.second.Find("value")) {
                // Dropping "obj:" leaves the very text a reference has, so Resolve can use a
                // reference as the key without changing it.
                objects[member.first.substr(4)] = *member.second.Find("value");
            } else if (member.first.rfind("obj:", 0) == 0 && member.second.Find("stream")) {
                // Of a stream just the dictionary is kept; its data plays no part in these checks.
                objects[member.first.substr(4)] = *member.second.Find("stream")->Find("dict");
            }
        }
        return objects;
    }

    // Follows references until a direct value turns up. A reference to an object that is not in
    // the map gives null, and null passes through, so calls can be nested. The hop limit ends a
    // chain of references that loops, in which case the reference text itself is returned.
    static const Json* Resolve(const std::map<std::string, Json>& objects, const Json* value, int hops = 0)
    {
        if (value && value->kind == Json::String && value->text.size() > 4 &&
            value->text.compare(value->text.size() - 2, 2, " R") == 0 && hops < 8) {
            const auto it = objects.find(value->text);
            return it == objects.end() ? nullptr : Resolve(objects, &it->second, hops + 1);
        }
        return value;
    }

    // qpdf writes a string as "u:" and text, or as "b:" and hex digits when it is not text. The
    // hex is turned back into bytes: "b:6430" becomes "d0". Without this the keys could not be
    // compared with those of the typed tree.
    static std::string Key(const Json& key)
    {
        if (key.text.rfind("u:", 0) == 0)
            return key.text.substr(2);
        if (key.text.rfind("b:", 0) == 0) {
            std::string bytes;
            for (std::size_t i = 2; i + 1 < key.text.size(); i += 2)
                bytes += static_cast<char>(std::stoi(key.text.substr(i, 2), nullptr, 16));
            return bytes;
        }
        return key.text;
    }

    // Every key of the tree under `node` with the JSON of its value.
    static void Tree(const std::map<std::string, Json>& objects, const Json* node,
                     std::vector<std::pair<std::string, const Json*>>& out, int depth = 0)
    {
        // The depth limit ends a tree whose kids loop. The pairs collected in out point into
        // objects, so that map must outlive them.
        node = Resolve(objects, node);
        if (!node || depth > 32)
            return;
        if (const Json* kids = Resolve(objects, node->Find("/Kids")))
            for (const Json& kid : kids->items)
                Tree(objects, &kid, out, depth + 1);
        // Keys may be indirect objects as well, so both halves of a pair are resolved. A last key
        // without a value is left out.
        if (const Json* names = Resolve(objects, node->Find("/Names")))
            for (std::size_t i = 0; i + 1 < names->items.size(); i += 2)
                out.emplace_back(Key(*Resolve(objects, &names->items[i])), Resolve(objects, &names->items[i + 1]));
    }

    // Every named destination and embedded file of `path` is found, with
    // qpdf's value; keys one byte off are not. Returns how many were found.
    std::size_t CheckTrees(const std::string& path)
    {
        std::string root;
        const std::map<std::string, Json> objects = Objects(path, root);
        const Json* catalog = Resolve(objects, &objects.at(root));
        const Json* names = catalog ? Resolve(objects, catalog->Find("/Names")) : nullptr;
        std::vector<std::pair<std::string, const Json*>> dests;
        std::vector<std::pair<std::string, const Json*>> files;
        if (names) {
            Tree(objects, names->Find("/Dests"), dests);
            Tree(objects, names->Find("/EmbeddedFiles"), files);
        }

        Opened file(Corvanta::TestSupport::ReadFile(path));
        Document& doc = *file.doc;
        const Dictionary_Catalog& ours = *doc.catalog.operator->();
        // A catalog without /Names gives a null root, which the emptiness checks below hold
        // against qpdf's list.
        const DestinationNameTree::Ptr destRoot =
            ours.m_Names.IsEmpty() ? DestinationNameTree::Ptr() : ours.m_Names->m_Dests;
        const FileSpecificationNameTree::Ptr fileRoot =
            ours.m_Names.IsEmpty() ? FileSpecificationNameTree::Ptr() : ours.m_Names->m_EmbeddedFiles;
        // A root has to exist exactly when qpdf lists at least one key for that tree.
        EXPECT_EQ(destRoot.IsEmpty(), dests.empty());
        EXPECT_EQ(fileRoot.IsEmpty(), files.empty());
        for (const auto& [key, value] : dests) {
            SCOPED_TRACE(key);
            const DestinationNameTree::Item item = FindDest(key, destRoot);
            // The key is compared as well as the value, so a look-up that lands on a neighbour is
            // noticed even when both lie on the same page.
            EXPECT_EQ(item.m_Key, key);
            EXPECT_EQ(OurPage(doc, item), QpdfPage(value));
            // Both changed keys fall into gaps of the generated tree. For "d001" they are "d001"
            // with a byte 1 behind it, which sorts right after the key, and "d00" with 7F, which
            // sorts between "d009" and "d010".
            for (const std::string& off : {key + '\x01', key.substr(0, key.size() - 1) + '\x7f'})
                EXPECT_TRUE(FindDest(off, destRoot).m_Key.empty());
        }
        for (const auto& [key, value] : files) {
            SCOPED_TRACE(key);
            const FileSpecificationNameTree::Value found = FindFile(key, fileRoot);
            EXPECT_FALSE(found.IsEmpty());
            if (found.IsEmpty())
                continue;
            // The typed file specification is written back to a plain dictionary to reach its /F.
            // The names are compared when both sides have one.
            const COS::ConstObjectPtr f = found->SaveSerialize()->dictionary.Get("F");
            const Json* qf = value ? value->Find("/F") : nullptr;
            if (f && qf) {
                EXPECT_EQ(f->value, Key(*qf));
            }
            EXPECT_TRUE(FindFile(key + "x", fileRoot).IsEmpty());
        }
        // This counts the keys qpdf lists, 300 + 1 for the generated file. A key that was not
        // found has already been reported above.
        return dests.size() + files.size();
    }

    // qpdf's outline as lines: depth, title, open state, object, page.
    static void QpdfOutline(const Json& items, std::size_t depth, std::vector<std::string>& out)
    {
        for (const Json& item : items.items) {
            const Json* open = item.Find("open");
            // The line must have exactly the form OurOutline builds, for example "By name + 5 0 R
            // 3 0 R", with one dot in front for each level. An item without an "open" entry counts
            // as open.
            out.push_back(std::string(depth, '.') + item.Find("title")->text + (open && !open->boolean ? " -" : " +") +
                          " " + item.Find("object")->text + " " + QpdfPage(item.Find("dest")));
            if (const Json* kids = item.Find("kids"))
                QpdfOutline(*kids, depth + 1, out);
        }
    }

    // Ours, walked with the chain walk.
    static std::vector<std::string> OurOutline(Document& doc, std::vector<Dictionary_OutlinePtr>* items = nullptr)
    {
        // The lines come in walk order, each item before its kids, as in QpdfOutline. When items
        // is given it receives the same items in the same order, so a caller can change them
        // afterwards.
        std::vector<std::string> out;
        const Dictionary_Catalog& catalog = *doc.catalog.operator->();
        if (catalog.m_Outlines.IsEmpty() || catalog.m_Outlines->m_First.IsEmpty())
            return out;
        const DestinationNameTree::Ptr dests =
            catalog.m_Names.IsEmpty() ? DestinationNameTree::Ptr() : catalog.m_Names->m_Dests;
        Dictionary_Outline::WalkItems(catalog.m_Outlines->m_First, [&](const Dictionary_OutlinePtr& item,
                                                                       std::size_t depth) {
            if (items)
                items->push_back(item);
            std::string page = "none";
            // The forms are tried in turn: an explicit destination, then a named one, then the
            // action. The action is looked at just for items without a destination of their own.
            if (!item->m_Dest.IsEmpty()) {
                page = OurPage(doc, Serialize(item->m_Dest));
            } else if (!item->m_DestString.IsEmpty() || !item->m_DestName.IsEmpty()) {
                // The string and the name form end up as the same key, and both are looked up in
                // the name tree. Without a tree the page stays "none".
                const std::string key =
                    !item->m_DestString.IsEmpty() ? item->m_DestString->Get() : item->m_DestName->Value;
                if (!dests.IsEmpty())
                    page = OurPage(doc, FindDest(key, dests));
            } else if (!item->m_A.IsEmpty()) {
                // The action may serialize to a reference, so the dictionary has to be fetched
                // before /D can be read. A URI action has no /D and keeps "none". A string or a
                // name under /D is a named destination; anything else there is read as an explicit
                // one.
                const COS::ObjectPtr action = Serialize(item->m_A);
                COS::ObjectPtr raw = action;
                if (action->type == COS::OBJ_REFERENCE)
                    doc.GetCOSObject(*action, raw);
                const COS::ConstObjectPtr d =
                    raw && raw->type == COS::OBJ_DICTIONARY ? raw->dictionary.Get("D") : nullptr;
                if (d && (d->type == COS::OBJ_STRING || d->type == COS::OBJ_NAME)) {
                    if (!dests.IsEmpty())
                        page = OurPage(doc, DAL::Tree2GetRecursive<std::string, DestinationNameTree>(d->value, dests));
                } else if (d) {
                    page = OurPage(doc, std::const_pointer_cast<COS::Object>(d));
                }
            }
            // A negative /Count marks a closed item; zero or no /Count is taken as open.
            const bool closed = !item->m_Count.IsEmpty() && item->m_Count->Value < 0;
            out.push_back(std::string(depth, '.') +
                          (item->m_Title.IsEmpty() ? std::string() : Utf8(item->m_Title->Value)) +
                          (closed ? " -" : " +") + " " + Text(Serialize(item)) + " " + page);
            return true;
        });
        return out;
    }

    // The outline as qpdf lists it equals ours; with every item changed the
    // file saves both ways and lists the same. Returns the item count.
    std::size_t CheckOutline(const std::string& path, bool save)
    {
        std::vector<std::string> expected;
        const Json json = QpdfJson(path, "outlines");
        if (const Json* outlines = json.Find("outlines"))
            QpdfOutline(*outlines, 0, expected);

        Opened file(Corvanta::TestSupport::ReadFile(path));
        std::vector<Dictionary_OutlinePtr> items;
        // The order of the lines counts too, so a walk that visits siblings in another order fails
        // here.
        EXPECT_EQ(OurOutline(*file.doc, &items), expected);
        if (!save || items.empty())
            return items.size();
        // The walk has handed out every item of the outline, so marking them all makes the save
        // write each one again, and the outline root below with them.
        for (Dictionary_OutlinePtr& item : items)
            item.MarkModified();
        file.doc->catalog->m_Outlines.MarkModified();
        file.doc->Save();
        const std::string incremental = path + ".incremental.pdf";
        // The bytes are taken after Save, as they hold the saved document only then.
        Corvanta::TestSupport::WriteFile(incremental, file.bytes);
        std::string whole;
        // The second way writes a complete new file into whole, which must live as long as the
        // buffer writing to it.
        file.doc->ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
        const std::string rewritten = path + ".rewritten.pdf";
        Corvanta::TestSupport::WriteFile(rewritten, whole);
        for (const std::string& saved : {incremental, rewritten}) {
            SCOPED_TRACE(saved);
            // A file that fails the check is not read any further, so one broken save does not
            // bring a row of follow-up failures.
            if (!Clean(saved))
                continue;
            std::vector<std::string> again;
            const Json savedJson = QpdfJson(saved, "outlines");
            QpdfOutline(*savedJson.Find("outlines"), 0, again);
            // Against the first listing just the number of items is compared. The lines contain
            // object numbers, so the full comparison is made between two readings of the same
            // saved file.
            EXPECT_EQ(again.size(), expected.size());
            Opened reread(Corvanta::TestSupport::ReadFile(saved));
            EXPECT_EQ(OurOutline(*reread.doc), again);
        }
        return items.size();
    }
};

TEST_F(NamesOutlinesRealFiles, GhostscriptDestinationsAttachmentsAndOutlines)
{
    const std::string ps = Path("marks.ps");
    const std::string pdf = Path("marks.pdf");
    Corvanta::TestSupport::WriteFile(ps, Program());
    const TestTools::Result gs = TestTools::PdfFromPostScript(ps, pdf);
    ASSERT_TRUE(gs.started && gs.status == 0) << gs.output;
    const std::string streams = Path("marks-objstm.pdf");
    // This puts objects into compressed object streams, so the second round reads the same trees
    // and outline through another file structure.
    const TestTools::Result q = TestTools::Run({"qpdf", "--object-streams=generate", pdf, streams});
    ASSERT_TRUE(q.started && (q.status == 0 || q.status == 3)) << q.output;

    for (const std::string& path : {pdf, streams}) {
        SCOPED_TRACE(path);
        // 300 destinations and one attachment, then the five outline items: Part A, A one, A two,
        // Part B and B one.
        EXPECT_EQ(CheckTrees(path), 301u);
        EXPECT_EQ(CheckOutline(path, true), 5u);
    }
}

TEST_F(NamesOutlinesRealFiles, TheNameFormOfAnOutlineDestination)
{
    // Ghostscript writes named destinations as strings; this file names one
    // with a name.
    CorvantaTest::PdfBuilder b("1.7");
    // In PDF a destination given as a name belongs to the catalog's "Dests", one given as a string
    // to the name tree. The file has /intro in both, on the same page, so either way of resolving
    // it ends at object 3.
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R /Dests 7 0 R /Names << /Dests 8 0 R >> >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    b.Object(4, "<< /Type /Outlines /First 5 0 R /Last 6 0 R /Count 2 >>");
    b.Object(5, "<< /Title (By name) /Parent 4 0 R /Next 6 0 R /Dest /intro >>");
    b.Object(6, "<< /Title (By string) /Parent 4 0 R /Prev 5 0 R /Dest (intro) >>");
    b.Object(7, "<< /intro [3 0 R /Fit] >>");
    b.Object(8, "<< /Names [(intro) [3 0 R /Fit]] >>");
    b.ClassicXRef("/Size 9 /Root 1 0 R");
    const std::string path = Path("named.pdf");
    Corvanta::TestSupport::WriteFile(path, b.data);

    Opened file(b.data);
    std::vector<Dictionary_OutlinePtr> items;
    // Neither item has a /Count, hence the "+" on both lines. The first reference is the item
    // itself, the second its page.
    EXPECT_EQ(OurOutline(*file.doc, &items),
              (std::vector<std::string>{"By name + 5 0 R 3 0 R", "By string + 6 0 R 3 0 R"}));
    ASSERT_EQ(items.size(), 2u);
    // These two checks make sure the two items really took different paths, which the equal pages
    // alone would not show.
    EXPECT_FALSE(items[0]->m_DestName.IsEmpty());
    EXPECT_FALSE(items[1]->m_DestString.IsEmpty());
    EXPECT_EQ(CheckOutline(path, true), 2u);
}

class MachineNamesOutlines : public NamesOutlinesRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineNamesOutlines, TreesAndOutlinesAsQpdfShowsThem)
{
    // An empty path stands for a machine without PDF files; the test is then skipped instead of
    // failing to read a file.
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    try {
        // Opens the file and reaches its catalog once inside the try, so a file the library
        // refuses is skipped. Errors after this point count as failures.
        Opened probe(Corvanta::TestSupport::ReadFile(GetParam()));
        (void)probe.doc->catalog.operator->();
    } catch (const Error& e) {
        GTEST_SKIP() << "the file does not open: " << e.Code();
    }
    // The returned counts are dropped, as nothing is known about how many names or items such a
    // file has. The outline is compared without saving.
    CheckTrees(GetParam());
    CheckOutline(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineNamesOutlines, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so a path cannot be used as it is.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedValuesTest
