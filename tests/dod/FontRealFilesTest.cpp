// Fonts of real files: Ghostscript writes the text corpus (standard fonts,
// Type 1C, TrueType, a Type 3 font with glyph procedures and resources) and
// a page showing 300 glyphs of one TrueType font, cairo (pdftocairo) turns
// that page into a Type 0 font with a CIDFontType2 descendant, /W and a
// ToUnicode CMap, qpdf rewrites both, and the machine's PDF files are taken
// too. Every font reached from the pages' resources, with its descendant,
// descriptors, font programs, encoding, CMaps and ToUnicode stream, loads
// through its typed class and passes the round-trip check; each font
// program holds the bytes qpdf decodes and opens in FreeType; metrics
// written back read to the same entries. With every font object marked
// changed, the file saved incrementally and rewritten whole passes qpdf
// --check, lists the same fonts in pdffonts and renders to the same bitmaps
// in pdftoppm. Programs that are missing make the tests skip.

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Dictionary_CID_Font.h"
#include "DOD/ADP/Dictionary_CID_SystemInfo.h"
#include "DOD/ADP/Dictionary_Encoding.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_FontDescriptor.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/Stream_CMap.h"
#include "DOD/ADP/Stream_FontFile.h"
#include "DOD/ADP/Stream_Font_ToUnicode.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/FTFace.h"

#include "MachinePdfs.h"
#include "TextCorpusProgram.h"
#include "TypedObjectWalk.h"
#include "TypedRoundTrip.h"
#include "TypedValuesTestSupport.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace TypedValuesTest {
namespace {

using namespace ADP;

// Given to Ghostscript as its font search path, but only where the folder exists.
const char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

// Every font object reached from the pages, checked as it is found.
class FontWalk : public TypedRoundTrip::TypedObjectWalk {
public:
    // The callback takes an object number and returns the decoded bytes that Program compares with
    // the typed stream. One FreeType library serves each face opened during the walk.
    FontWalk(Document& document, std::function<std::string(COS::ObjectNumber)> qpdfData)
        : TypedObjectWalk(document), m_qpdfData(std::move(qpdfData)), m_freeType(std::make_shared<FreeType::Library>())
    {
    }

    // ASSERT_TRUE needs a void function and leaves only this one, so after a bad catalog the
    // caller goes on with whatever counts there are.
    void FromCatalog(COS::ObjectNumber catalog)
    {
        const COS::ObjectPtr root = Resolve(Ref(catalog));
        ASSERT_TRUE(root && root->type == COS::OBJ_DICTIONARY);
        PageTree(root->dictionary.Get("Pages"), nullptr, 0);
    }

private:
    // Whether an indirect value is met for the first time (direct ones
    // always are).
    bool First(const COS::ConstObjectPtr& value)
    {
        // The test records as well as asks: a font 12 0 R used by two pages gives true on the
        // first page and false on the second. So it must run once per visit. Font, CIDFont and
        // Descriptor call it themselves, and a caller that asked first would make them return at
        // once; CMap and Program do not, so their callers must. The value must not be null.
        return value->type != COS::OBJ_REFERENCE || m_seen.insert(value->objNum).second;
    }

    // Resources is passed by value, so what a node puts in its place holds for its own subtree and
    // not for its siblings.
    void PageTree(const COS::ConstObjectPtr& value, COS::ConstObjectPtr resources, int depth)
    {
        // First ends loops that run through references; the depth limit bounds the nesting that
        // remains, so levels 0 to 32 are visited.
        if (!value || depth > 32 || !First(value))
            return;
        const COS::ObjectPtr node = Resolve(value);
        if (!node || node->type != COS::OBJ_DICTIONARY)
            return;
        // A node's own Resources replace the inherited ones whole, as PDF inheritance does; the
        // two are not merged.
        if (const COS::ConstObjectPtr own = node->dictionary.Get("Resources"))
            resources = own;
        const COS::ConstObjectPtr kids = node->dictionary.Get("Kids");
        // A node is told from a page by its Kids array, not by its Type entry.
        if (kids && kids->type == COS::OBJ_ARRAY) {
            for (std::size_t i = 0; i < kids->array.Size(); ++i)
                PageTree(kids->array[i], resources, depth + 1);
            return;
        }
        // The page's depth is carried on, so page tree levels, nested forms and glyph resources
        // all draw on the same limit of 32.
        Resources(resources, depth);
    }

    // There is no First here: pages sharing one resource dictionary walk it again each time, and
    // the indirect fonts and forms inside it are stopped one by one.
    void Resources(const COS::ConstObjectPtr& value, int depth)
    {
        const COS::ObjectPtr resources = Resolve(value);
        if (!resources || resources->type != COS::OBJ_DICTIONARY)
            return;
        const COS::ObjectPtr fonts = Resolve(resources->dictionary.Get("Font"));
        // The type test sits in the loop condition, so a missing or mistyped Font entry simply
        // gives no rounds. The other loops over optional entries work the same way.
        for (std::size_t i = 0; fonts && fonts->type == COS::OBJ_DICTIONARY && i < fonts->dictionary.Size(); ++i)
            Font(fonts->dictionary[i].object, depth);
        // Forms and patterns carry fonts too.
        const COS::ObjectPtr xobjects = Resolve(resources->dictionary.Get("XObject"));
        for (std::size_t i = 0; xobjects && xobjects->type == COS::OBJ_DICTIONARY && i < xobjects->dictionary.Size();
             ++i) {
            const COS::ConstObjectPtr form = xobjects->dictionary[i].object;
            if (!First(form))
                continue;
            const COS::ObjectPtr raw = Resolve(form);
            // Image XObjects are streams too and get this far, but they normally have no
            // Resources, so nothing is found below them.
            if (raw && raw->type == COS::OBJ_STREAM && depth < 32)
                Resources(raw->dictionary.Get("Resources"), depth + 1);
        }
    }

    // Walks one font dictionary and what hangs from it. The typed object supplies the subtype and
    // the counts, while the raw dictionary supplies the entries to follow, because First and Check
    // work on the values as they stand in the file, references included.
    void Font(const COS::ConstObjectPtr& value, int depth)
    {
        if (!value || !First(value))
            return;
        const Dictionary_Font::Ptr font = Check<Dictionary_Font>(value, "font");
        const COS::ObjectPtr raw = Resolve(value);
        if (font.IsEmpty() || !raw)
            return;
        // The key holds the enumerator's number; the test builds the same key from
        // Dictionary_Font's enumerators, so both spellings must change together.
        ++counts["subtype:" + std::to_string(font->subtype)];
        // This looks at the font's own dictionary only. A Type 0 font is counted as well, since
        // its descriptor belongs to the descendant.
        if (font->fontDescriptor.IsEmpty())
            ++counts["not embedded"];
        const COS::Dictionary& keys = raw->dictionary;
        if (const COS::ConstObjectPtr v = keys.Get("FontDescriptor"))
            Descriptor(v);
        if (const COS::ConstObjectPtr v = keys.Get("ToUnicode"); v && First(v))
            Check<Stream_Font_ToUnicode>(v, "ToUnicode");
        // Encoding may be a name, a dictionary or, for a Type 0 font, a CMap stream. A name
        // matches neither branch below and needs no check of its own.
        if (const COS::ConstObjectPtr v = keys.Get("Encoding"); v && First(v)) {
            const COS::ObjectPtr encoding = Resolve(v);
            if (encoding && encoding->type == COS::OBJ_DICTIONARY)
                Check<Dictionary_Encoding>(v, "encoding");
            if (encoding && encoding->type == COS::OBJ_STREAM)
                CMap(v);
        }
        const COS::ObjectPtr descendants = Resolve(keys.Get("DescendantFonts"));
        for (std::size_t i = 0; descendants && descendants->type == COS::OBJ_ARRAY && i < descendants->array.Size();
             ++i)
            CIDFont(descendants->array[i]);
        const COS::ObjectPtr glyphs = Resolve(keys.Get("CharProcs"));
        // Two glyph names may share one procedure stream, which is then checked once.
        for (std::size_t i = 0; glyphs && glyphs->type == COS::OBJ_DICTIONARY && i < glyphs->dictionary.Size(); ++i)
            if (First(glyphs->dictionary[i].object))
                Check<ADP::Stream>(glyphs->dictionary[i].object, "glyph procedure");
        // The resources of a Type 3 font can name further fonts, even this one. First stops that
        // loop at the font's reference, and the depth limit bounds the nesting of direct
        // dictionaries.
        if (font->subtype == Dictionary_Font::Type3 && !font->resources.IsEmpty()) {
            ++counts["glyph resources"];
            if (depth < 32)
                Resources(keys.Get("Resources"), depth + 1);
        }
    }

    void CIDFont(const COS::ConstObjectPtr& value)
    {
        if (!First(value))
            return;
        const Dictionary_CID_Font::Ptr font = Check<Dictionary_CID_Font>(value, "CIDFont");
        const COS::ObjectPtr raw = Resolve(value);
        if (font.IsEmpty() || !raw)
            return;
        ++counts["CIDFont subtype:" + std::to_string(font->subtype)];
        if (!font->w.empty())
            ++counts["W"];
        // The metrics written back read to the same entries.
        const Dictionary_CID_Font again(m_doc, font->SaveSerialize());
        // This compares in memory, without a save: the font is serialized, loaded again through
        // the same class, and both width arrays, horizontal and vertical, must come out equal.
        EXPECT_EQ(again.w, font->w);
        EXPECT_EQ(again.w2, font->w2);
        const COS::Dictionary& keys = raw->dictionary;
        if (const COS::ConstObjectPtr v = keys.Get("CIDSystemInfo"); v && First(v))
            Check<Dictionary_CID_SystemInfo>(v, "CIDSystemInfo");
        // No First here, because Descriptor asks itself.
        if (const COS::ConstObjectPtr v = keys.Get("FontDescriptor"))
            Descriptor(v);
        const COS::ConstObjectPtr map = keys.Get("CIDToGIDMap");
        // The entry is either the name Identity or a stream. Streams are always indirect objects,
        // so testing for a reference picks out the stream case.
        if (map && map->type == COS::OBJ_REFERENCE && First(map))
            Check<ADP::Stream>(map, "CIDToGIDMap");
    }

    void CMap(const COS::ConstObjectPtr& value)
    {
        const Stream_CMap::Ptr cmap = Check<Stream_CMap>(value, "CMap");
        if (cmap.IsEmpty())
            return;
        if (!cmap->useCMapStream.IsEmpty()) {
            // The typed link is turned back into a reference so that the base CMap goes through
            // First and Check like any other value. A chain of base CMaps that comes back to its
            // start ends at First.
            const COS::ConstObjectPtr base =
                std::make_shared<COS::Object>(cmap->useCMapStream.GetObjNum(), cmap->useCMapStream.GetGenNum());
            if (First(base))
                CMap(base);
        }
    }

    void Descriptor(const COS::ConstObjectPtr& value)
    {
        if (!First(value))
            return;
        const Dictionary_FontDescriptor::Ptr descriptor = Check<Dictionary_FontDescriptor>(value, "descriptor");
        const COS::ObjectPtr raw = Resolve(value);
        if (descriptor.IsEmpty() || !raw)
            return;
        const COS::Dictionary& keys = raw->dictionary;
        // The key goes along to Program because it becomes part of the name under which the font
        // program is counted.
        for (const char* key : {"FontFile", "FontFile2", "FontFile3"})
            if (const COS::ConstObjectPtr v = keys.Get(key); v && First(v))
                Program(v, key);
        if (const COS::ConstObjectPtr v = keys.Get("Style"))
            Check<Dictionary_FontDescriptor_CIDFonts_Style>(v, "style");
        // FD maps glyph classes to further descriptors, which take the same path as this one,
        // their font programs included.
        const COS::ObjectPtr fd = Resolve(keys.Get("FD"));
        for (std::size_t i = 0; fd && fd->type == COS::OBJ_DICTIONARY && i < fd->dictionary.Size(); ++i)
            Descriptor(fd->dictionary[i].object);
    }

    void Program(const COS::ConstObjectPtr& value, const std::string& key)
    {
        const Stream_FontFile::Ptr program = Check<Stream_FontFile>(value, "font program");
        if (program.IsEmpty())
            return;
        // A FontFile3 stream with Subtype Type1C becomes "FontFile3/Type1C", while a FontFile2
        // stream without a Subtype stays "FontFile2". The test looks for exactly these strings.
        const std::string kind = key + (program->subtype.IsEmpty() ? "" : "/" + program->subtype->Value);
        ++counts[kind];
        SCOPED_TRACE(kind);
        // qpdf is asked by object number, so only an indirect program can be compared.
        if (value->type == COS::OBJ_REFERENCE) {
            // EXPECT_TRUE with == keeps the binary font data out of the failure message, where
            // EXPECT_EQ would print both sides.
            EXPECT_TRUE(program->Data == m_qpdfData(value->objNum)) << "object " << value->objNum;
        }
        // OpenType programs of FontFile3 and the others open as FreeType
        // faces.
        try {
            // The face is built on the program's own buffer; program lives to the end of the
            // method and so outlasts the face.
            FreeType::Face face(m_freeType, program->Data.data(), program->Data.size());
            EXPECT_NE(face.GetHandle(), nullptr);
        } catch (const Error& e) {
            // The error is recorded and not passed on, so one bad program does not end the walk of
            // the remaining fonts.
            ADD_FAILURE() << "FreeType does not open the " << kind << " program: " << e.Code();
        }
    }

    std::function<std::string(COS::ObjectNumber)> m_qpdfData;
    FreeType::Library::Ptr m_freeType;
    // Holds object numbers without generations, for as long as the walk lives. Numbers mean
    // something only within one file, so each file needs a new FontWalk.
    std::set<COS::ObjectNumber> m_seen;
};

class FontRealFiles : public TypedRoundTrip::GhostscriptQpdfTest {
protected:
    // Runs a program and returns its output even when the expectation fails. Exit status 3 is
    // accepted from qpdf alone: it means that qpdf finished with warnings.
    std::string Run(const std::vector<std::string>& args)
    {
        const TestTools::Result r = TestTools::Run(args, TestTools::ErrorOutput::Passed);
        EXPECT_TRUE(r.started && (r.status == 0 || (args[0] == "qpdf" && r.status == 3)))
            << args[0] << " " << r.status << " " << r.output;
        return r.output;
    }

    void Ghostscript(const char* program, const std::string& pdf)
    {
        const std::string ps = pdf + ".ps";
        Corvanta::TestSupport::WriteFile(ps, program);
        std::vector<std::string> args;
        if (std::filesystem::exists(kDejaVuFolder))
            args.push_back(std::string("-sFONTPATH=") + kDejaVuFolder);
        Run(TestTools::PdfWriteCommand(ps, pdf, args));
    }

    // pdffonts' listing without the object numbers, which a rewrite may
    // change; empty when pdffonts is missing.
    std::string Fonts(const std::string& path)
    {
        // With pdffonts missing, both sides of a later comparison are empty and therefore equal.
        if (!TestTools::HaveProgram("pdffonts"))
            return std::string();
        std::istringstream lines(Run({"pdffonts", path}));
        std::string listing;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string word; words >> word;)
                row.push_back(word);
            // The last two words of a font's row are its object number and generation: "... yes
            // yes yes 12 0" keeps everything up to the third "yes". The heading loses its words
            // "object ID" in the same way. Joining the words with single spaces also evens out the
            // column padding.
            if (row.size() > 2)
                row.resize(row.size() - 2);
            for (const std::string& word : row)
                listing += word + " ";
            listing += "\n";
        }
        return listing;
    }

    // The first pages rendered by pdftoppm, as bytes; empty when pdftoppm
    // is missing.
    std::vector<std::string> Bitmaps(const std::string& path)
    {
        std::vector<std::string> pages;
        if (!TestTools::HaveProgram("pdftoppm"))
            return pages;
        const std::string prefix = path + ".page";
        Run({"pdftoppm", "-r", "40", "-l", "3", "-gray", path, prefix});
        for (int page = 1; page <= 3; ++page) {
            // pdftoppm pads the page number to the width of the document's page count, so page 1
            // is "-1" in a file of 5 pages, "-01" in one of 50 and "-001" in one of 500.
            for (const std::string& name :
                 {prefix + "-" + std::to_string(page) + ".pgm", prefix + "-0" + std::to_string(page) + ".pgm",
                  prefix + "-00" + std::to_string(page) + ".pgm"}) {
                if (std::filesystem::exists(name)) {
                    pages.push_back(Corvanta::TestSupport::ReadFile(name));
                    // Removing the image keeps a later call with the same path from picking up an
                    // old page.
                    std::filesystem::remove(name);
                }
            }
        }
        return pages;
    }

    // Reads and checks every font of `path`, marks them changed and saves
    // the file both ways; returns what was counted.
    std::map<std::string, int> Exercise(const std::string& path)
    {
        SCOPED_TRACE(path);
        std::map<std::string, int> counts;
        std::string bytes = Corvanta::TestSupport::ReadFile(path);
        // The buffer works on the string itself: Save below changes `bytes`, which is then written
        // out as the incremental file. The string must therefore outlive the stream.
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        FileEngine::Ptr engine;
        try {
            engine = COSFileEngine::Open(stream, nullptr, 0, COS::Options());
        } catch (const Error& e) {
            ADD_FAILURE() << "the file does not open: " << e.Code();
            return counts;
        }
        // The listing and the bitmaps come from the file on disk, which stays as it was because
        // both saves go to memory. They are the reference for both outputs.
        const std::string fonts = Fonts(path);
        const std::vector<std::string> bitmaps = Bitmaps(path);
        // Without this, two empty lists would compare equal and a failed rendering would pass
        // unnoticed.
        EXPECT_TRUE(!bitmaps.empty() || !TestTools::HaveProgram("pdftoppm")) << "pdftoppm rendered nothing";
        std::map<COS::ObjectNumber, COS::ObjectPtr> written;
        {
            Document doc(engine, stream, nullptr, nullptr, 0);
            // qpdf reads the untouched file at `path`, so it sees the object numbers that the walk
            // sees. Its exit status is not tested here; the bytes are judged in Program.
            FontWalk walk(doc, [&](COS::ObjectNumber n) {
                return TestTools::Run({"qpdf", "--show-object=" + std::to_string(n), "--filtered-stream-data", path},
                                      TestTools::ErrorOutput::Passed)
                    .output;
            });
            walk.FromCatalog(engine->GetCatalogObjNum());
            // Copied before the saves, so the early returns below still hand back what the walk
            // found.
            counts = walk.counts;
            walk.MarkAllChanged();
            // Maps object numbers to the objects expected in the saved file; the loop at the end
            // compares against them.
            written = walk.written;
            try {
                doc.Save();
            } catch (const Error& e) {
                ADD_FAILURE() << "saving: error " << e.Code();
                return counts;
            }
            const std::string incremental = path + ".incremental.pdf";
            Corvanta::TestSupport::WriteFile(incremental, bytes);
            // The listing and the bitmaps are compared only for a file that passes Clean.
            if (Clean(incremental)) {
                EXPECT_EQ(Fonts(incremental), fonts);
                EXPECT_TRUE(Bitmaps(incremental) == bitmaps) << "the incremental save renders differently";
            }
            std::string whole;
            try {
                // The rewrite follows the incremental save on the same document and fills `whole`
                // through its buffer.
                doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(whole));
            } catch (const Error& e) {
                ADD_FAILURE() << "rewriting: error " << e.Code();
                return counts;
            }
            const std::string rewritten = path + ".rewritten.pdf";
            Corvanta::TestSupport::WriteFile(rewritten, whole);
            if (Clean(rewritten)) {
                EXPECT_EQ(Fonts(rewritten), fonts);
                EXPECT_TRUE(Bitmaps(rewritten) == bitmaps) << "the rewritten file renders differently";
            }
            // `bytes` also backs the first stream, so nothing may be read through the first
            // document or its engine after this assignment.
            bytes = whole;
        }
        // The rewritten file gives back what the typed classes wrote.
        IO::Stream::Ptr again = std::make_shared<IO::StringBuffer>(bytes);
        // Not guarded by a try block: an error on reopening leaves the function, and GoogleTest
        // reports it as a failure of the test.
        FileEngine::Ptr reopened = COSFileEngine::Open(again, nullptr, 0, COS::Options());
        Document doc(reopened, again, nullptr, nullptr, 0);
        for (const auto& entry : written) {
            COS::ObjectPtr raw;
            // Objects are looked up under the number they were written with and generation 0, so
            // this check depends on the rewrite keeping object numbers.
            if (doc.GetCOSObject(COS::Object(entry.first, 0), raw).Failed()) {
                ADD_FAILURE() << "object " << entry.first << " does not read back";
                continue;
            }
            EXPECT_TRUE(TypedRoundTrip::NothingLost(*entry.second, *raw)) << entry.first;
        }
        return counts;
    }
};

TEST_F(FontRealFiles, GhostscriptCairoAndQpdfFonts)
{
    std::vector<std::string> files = {Path("text.pdf"), Path("many.pdf")};
    Ghostscript(CorvantaTest::kTextProgram, files[0]);
    Ghostscript(CorvantaTest::kManyGlyphsProgram, files[1]);
    const bool cairo = TestTools::HaveProgram("pdftocairo");
    if (cairo) {
        files.push_back(Path("cairo.pdf"));
        Run({"pdftocairo", "-pdf", files[1], files.back()});
    }
    // qpdf's rewrites: object streams, and the QDF form.
    const std::vector<std::string> made = files;
    // The loop runs over the copy because push_back on `files` could invalidate its iterators, and
    // the rewrites would be rewritten in turn. Two source files grow to six, or three to nine with
    // cairo's.
    for (const std::string& file : made) {
        files.push_back(file + ".objstm.pdf");
        Run({"qpdf", "--object-streams=generate", file, files.back()});
        files.push_back(file + ".qdf.pdf");
        Run({"qpdf", "--qdf", "--object-streams=disable", file, files.back()});
    }

    std::map<std::string, int> all;
    for (const std::string& file : files)
        for (const auto& count : Exercise(file))
            all[count.first] += count.second;
    // These counts guard against a walk that passes because it found nothing. A kind that was
    // never counted reads as 0 from the map and fails.
    for (const std::string& kind : std::vector<std::string>{
             "font", "subtype:" + std::to_string(Dictionary_Font::Type1),
             "subtype:" + std::to_string(Dictionary_Font::TrueType),
             "subtype:" + std::to_string(Dictionary_Font::Type3), "not embedded", "descriptor", "font program",
             "FontFile3/Type1C", "FontFile2", "encoding", "glyph procedure", "glyph resources"})
        EXPECT_GT(all[kind], 0) << "no " << kind;
    // The Type 0 kinds are demanded only when pdftocairo was there to make its file.
    if (cairo) {
        for (const std::string& kind :
             std::vector<std::string>{"subtype:" + std::to_string(Dictionary_Font::Type0),
                                      "CIDFont subtype:" + std::to_string(Dictionary_CID_Font::CIDFontType2), "W",
                                      "CIDSystemInfo", "ToUnicode"})
            EXPECT_GT(all[kind], 0) << "no " << kind;
    }
}

class MachineFonts : public FontRealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineFonts, ReadCheckedAndSaved)
{
    // An empty path stands for a machine without PDF files.
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files on this machine";
    const std::string copy = Path("machine.pdf");
    // Exercise writes its outputs beside the file it is given, so it gets a copy and the
    // original's folder stays untouched.
    Corvanta::TestSupport::WriteFile(copy, Corvanta::TestSupport::ReadFile(GetParam()));
    // The returned counts are dropped, since nothing can be demanded of the fonts in an arbitrary
    // file.
    Exercise(copy);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineFonts, ::testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so a raw path cannot serve as one.
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
} // namespace TypedValuesTest
