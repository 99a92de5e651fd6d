// Real files through every layer of the library. A corpus is made here by
// outside programs: Ghostscript writes PDF from small PostScript programs
// (fonts of several kinds, paths and clipping, shadings, patterns, forms,
// annotations, images through each filter it writes), qpdf rewrites those in
// its other forms (object streams, linearized, QDF, streams uncompressed or
// recompressed, RC4 and AES encryption), cairo (pdftocairo) writes them again
// its own way, and the PDF files the machine happens to hold are added. Each
// file is opened tolerantly and, when qpdf finds it clean, strictly; every
// object is compared with qpdf's reading of it; every stream is decoded; each
// page's content is loaded into typed operators and written back to the same
// operators; the colour spaces and functions its resources use load through
// the typed classes; and the file is saved incrementally with one object
// changed and rewritten whole with and without encryption, each result
// passing qpdf --check and reopening to the same objects. Programs that are
// missing make their part skip.

#include "CatalogCheck.h"
#include "DocumentTestFiles.h"
#include "GraphicsPrograms.h"
#include "ImageFiltersProgram.h"
#include "MachinePdfs.h"
#include "PagesProgram.h"
#include "QpdfJson.h"
#include "RawContentCompare.h"
#include "TextCorpusProgram.h"

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "support/Ghostscript.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// --- The PostScript programs ---------------------------------------------------

const char* const kImagesProgram = CorvantaTest::kImageFiltersProgram;

struct Program {
    const char* name;
    const char* text;
    // What the file Ghostscript makes of it must show.
    std::vector<std::string> features;
    // Small images stay in the content as inline images.
    bool inlineImages = false;
};

const Program kPrograms[] = {
    {"text",
     kTextProgram,
     {"font:Type1C", "font:TrueType", "font:Type3", "annot:Text", "annot:Link", "annot:deleted", "pages:2"}},
    {"graphics",
     CorvantaTest::kGraphicsProgram,
     {"filter:ASCII85Decode",
      "filter:FlateDecode",
      "shading:1",
      "shading:2",
      "shading:3",
      "pattern:1",
      "pattern:2",
      "function:0",
      "function:2",
      "function:3",
      "function:4",
      "space:Separation",
      "space:DeviceN",
      "space:Indexed",
      "space:CalRGB",
      "space:Pattern",
      "xobject:Form",
      "pages:3",
      "inline:image",
      "typed:saved"},
     true},
    {"images",
     kImagesProgram,
     {"filter:DCTDecode", "filter:FlateDecode", "filter:LZWDecode", "filter:RunLengthDecode", "filter:CCITTFaxDecode",
      "xobject:Image"}},
    {"pages", CorvantaTest::PagesProgram(), {"pages:3", "xobject:Image", "xobject:Form", "pattern:1", "pattern:2"}},
    {"colours",
     CorvantaTest::ColoursProgram(),
     {"colour:DeviceGray", "colour:DeviceRGB", "colour:DeviceCMYK", "colour:Lab", "colour:ICCBased",
      "colour:Separation", "colour:DeviceN", "colour:Indexed"}},
};

// --- The forms a file is given ----------------------------------------------------

struct Form {
    const char* name;
    // qpdf's options; none for the file as Ghostscript wrote it.
    std::vector<std::string> qpdf;
    // The password the file opens with; null when it is not encrypted.
    const char* password;
    // Written again by cairo instead.
    bool cairo;
    // Damaged copies are tried too (for the forms whose structure differs).
    bool damage;
};

// qpdf's options that encrypt with `user` and "owner" as passwords, `before`
// going before the encryption options and `more` among them.
std::vector<std::string> Encrypt(const std::string& user, const std::string& bits, std::vector<std::string> more,
                                 std::vector<std::string> before = {})
{
    before.push_back("--allow-weak-crypto");
    before.insert(before.end(), {"--encrypt", user, "owner", bits});
    before.insert(before.end(), more.begin(), more.end());
    before.push_back("--");
    return before;
}

const Form kForms[] = {
    {"ghostscript", {}, nullptr, false, true},
    {"object_streams", {"--object-streams=generate"}, nullptr, false, true},
    {"linearized", {"--linearize"}, nullptr, false, true},
    {"linearized_object_streams", {"--linearize", "--object-streams=generate"}, nullptr, false, false},
    {"qdf", {"--qdf", "--object-streams=disable"}, nullptr, false, false},
    {"uncompressed", {"--stream-data=uncompress", "--object-streams=disable"}, nullptr, false, false},
    {"recompressed", {"--stream-data=compress", "--decode-level=specialized"}, nullptr, false, false},
    {"rc4_40", Encrypt("user", "40", {}), "user", false, false},
    {"rc4_128", Encrypt("user", "128", {"--use-aes=n"}), "user", false, true},
    {"rc4_128_linearized", Encrypt("user", "128", {"--use-aes=n"}, {"--linearize"}), "user", false, false},
    {"aes_128", Encrypt("user", "128", {"--use-aes=y"}), "user", false, false},
    {"aes_128_object_streams", Encrypt("user", "128", {"--use-aes=y"}, {"--object-streams=generate"}), "user", false,
     true},
    {"aes_128_clear_metadata", Encrypt("user", "128", {"--use-aes=y", "--cleartext-metadata"}), "user", false, false},
    // Only an owner password: anyone may open it, without a password.
    {"aes_128_owner_only", Encrypt("", "128", {"--use-aes=y"}), "", false, false},
    {"cairo", {}, nullptr, true, true},
};

// --- Comparing objects of two files -----------------------------------------------

// The keys of a stream dictionary that belong to how its data are stored.
bool StorageKey(const std::string& key)
{
    return key == "Length" || key == "Filter" || key == "DecodeParms" || key == "DecodeParams" || key == "DL";
}

// `a` and `b` hold the same value, streams compared by their decoded data
// and their dictionaries without the storage keys; `ignored` keys of the top
// dictionary are left out too. With `added`, `b` may have entries `a` lacks.
::testing::AssertionResult SameValue(const COS::Object& a, const COS::Object& b,
                                     const std::set<std::string>& ignored = {}, bool added = false)
{
    if (a.type != b.type)
        return ::testing::AssertionFailure() << "kinds " << a.type << " and " << b.type;
    if (a.type != COS::OBJ_STREAM && a.type != COS::OBJ_DICTIONARY)
        return a.IsEqual(b) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "values differ";
    if (a.type == COS::OBJ_STREAM && a.value != b.value)
        return ::testing::AssertionFailure()
               << "stream data differ (" << a.value.size() << " and " << b.value.size() << " bytes)";
    const auto counted = [&](const COS::Dictionary& d) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < d.Size(); ++i)
            if (!ignored.count(d[i].key) && !(a.type == COS::OBJ_STREAM && StorageKey(d[i].key)))
                ++n;
        return n;
    };
    if (!added && counted(a.dictionary) != counted(b.dictionary)) {
        std::string keys;
        for (std::size_t i = 0; i < b.dictionary.Size(); ++i)
            keys += " /" + b.dictionary[i].key;
        return ::testing::AssertionFailure()
               << "entry counts " << counted(a.dictionary) << " and " << counted(b.dictionary) << " (" << keys << ")";
    }
    for (std::size_t i = 0; i < a.dictionary.Size(); ++i) {
        const std::string& key = a.dictionary[i].key;
        if (ignored.count(key) || (a.type == COS::OBJ_STREAM && StorageKey(key)))
            continue;
        const COS::ConstObjectPtr other = b.dictionary.Get(key);
        if (!other || !other->IsEqual(*a.dictionary[i].object))
            return ::testing::AssertionFailure() << "/" << key << " differs";
    }
    return ::testing::AssertionSuccess();
}

std::string Name(const COS::ConstObjectPtr& o)
{
    return o && o->type == COS::OBJ_NAME ? o->value : std::string();
}

// The names of a stream's filters, in order.
std::vector<std::string> Filters(const COS::Document& doc, const COS::Object& stream)
{
    COS::ConstObjectPtr filter = stream.dictionary.Get("Filter");
    if (filter && filter->type == COS::OBJ_REFERENCE)
        filter = doc.ReadIndirectObject(*filter);
    std::vector<std::string> names;
    if (filter && filter->type == COS::OBJ_NAME)
        names.push_back(filter->value);
    for (std::size_t i = 0; filter && filter->type == COS::OBJ_ARRAY && i < filter->array.Size(); ++i)
        names.push_back(Name(filter->array[i]));
    return names;
}

// How a whole file is written anew: in the clear, all encrypted with RC4, or
// only its strings encrypted (which takes AES).
enum class Rewriting { Clear, RC4, AESStrings };

// --- The test -----------------------------------------------------------------------

class RealFiles : public StdLocaleTest {
protected:
    void SetUp() override
    {
        const Error error = ADP::Initialize(m_dir.Path());
        ASSERT_FALSE(error.Failed()) << error.Code();
        const Error layer = DAL::Initialize({CORVANTA_DATA_DIR}, m_dir.Path(), nullptr, DAL::CS_GRAY_GAMMA_1_8,
                                            DAL::CS_SRGB, DAL::CS_ISO_COATED_V2, true);
        ASSERT_FALSE(layer.Failed()) << layer.Code();
        if (!TestTools::HaveProgram("qpdf"))
            GTEST_SKIP() << "qpdf is not installed: there is nothing to compare with";
    }
    void TearDown() override
    {
        EXPECT_FALSE(DAL::UnInitialize().Failed());
        EXPECT_FALSE(ADP::UnInitialize().Failed());
    }

    // One file of the corpus and what is known of it.
    struct File {
        std::string path;
        std::string bytes;
        const char* password = nullptr;
        // qpdf finds neither errors nor warnings.
        bool clean = false;
        // Damaged copies are tried too.
        bool damage = true;
        // Its saved forms are compared with qpdf's reading. Not where a
        // stream's length is wrong: qpdf's recovery keeps the end of line
        // before "endstream" in the data.
        bool compare = true;
    };

    COS::SecurityHandler::Ptr Reader(const File& file) const
    {
        return file.password ? std::make_shared<COS::StandardSecurityHandler>(file.password) : nullptr;
    }

    // Runs a program that must succeed; qpdf's exit code 3 means warnings.
    bool Run(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        const TestTools::Result r = TestTools::Run(args);
        if (output)
            *output = r.output;
        const bool ok = r.started && (r.status == 0 || (args[0] == "qpdf" && r.status == 3));
        EXPECT_TRUE(ok) << args[0] << " " << args[1] << ": " << r.output;
        return ok;
    }

    // True when qpdf --check finds nothing wrong in `path`; with `expectClean`
    // anything it finds is a failure.
    bool QpdfCheck(const std::string& path, const char* password, bool expectClean, const std::string& what)
    {
        std::vector<std::string> args = {"qpdf", "--check"};
        if (password)
            args.push_back(std::string("--password=") + password);
        args.push_back(path);
        const TestTools::Result r = TestTools::Run(args);
        const bool clean = r.started && r.status == 0 && r.output.find("WARNING") == std::string::npos;
        if (expectClean) {
            EXPECT_TRUE(clean) << what << ": qpdf --check\n" << r.output;
        }
        return clean;
    }

    std::string Scratch(const std::string& name) const { return m_dir / name; }

    // Writes `program` through Ghostscript's PDF writer into `pdf`.
    bool Ghostscript(const Program& program, const std::string& pdf)
    {
        const std::string ps = Scratch(std::string(program.name) + ".ps");
        Corvanta::TestSupport::WriteFile(ps, program.text);
        std::vector<std::string> args;
        if (!program.inlineImages)
            args.push_back("-dMaxInlineImageSize=0");
        const std::string fonts = "/usr/share/fonts/truetype/dejavu";
        if (std::filesystem::exists(fonts))
            args.push_back("-sFONTPATH=" + fonts);
        return Run(TestTools::PdfWriteCommand(ps, pdf, args));
    }

    // --- What is checked of each file ----------------------------------------------

    void Exercise(File& file)
    {
        SCOPED_TRACE(file.path);
        file.bytes = Corvanta::TestSupport::ReadFile(file.path);
        ASSERT_FALSE(file.bytes.empty());
        file.clean = QpdfCheck(file.path, file.password, false, "source");

        COS::Document::Ptr doc;
        try {
            doc = Open(file, false);
        } catch (const Error& e) {
            FAIL() << "tolerant open failed with " << e.Code();
        }
        COS::Document::References objects;
        doc->GetExistingIndirectObjects(objects, 0, 0);
        ASSERT_FALSE(objects.empty());
        if (file.clean) {
            try {
                COS::Document::Ptr strict = Open(file, true);
                COS::Document::References strictObjects;
                strict->GetExistingIndirectObjects(strictObjects, 0, 0);
                EXPECT_EQ(strictObjects, objects);
            } catch (const Error& e) {
                ADD_FAILURE() << "strict open of a clean file failed with " << e.Code();
            }
        }

        CompareWithQpdf(file.path, *doc, file.password, "source");
        if (file.damage)
            Repair(file, *doc, objects);
        DecodeEveryStream(*doc, objects);
        const std::vector<COS::ObjectPtr> pages = Pages(*doc);
        EXPECT_FALSE(pages.empty());
        m_features.insert("pages:" + std::to_string(pages.size()));
        CheckPages(file, *doc, pages);
        SaveIncrementally(file, *doc, objects);
        for (const Rewriting how : {Rewriting::Clear, Rewriting::RC4, Rewriting::AESStrings})
            Rewrite(file, *doc, objects, how);
    }

    COS::Document::Ptr Open(const File& file, bool strict)
    {
        m_kept.push_back(file.bytes);
        return std::make_shared<COS::Document>(std::make_shared<IO::ConstStringBuffer>(m_kept.back()), strict,
                                               Reader(file), 0, COS::Options());
    }

    // Damaged copies: a stream's length wrong, the last startxref value pointing elsewhere, bytes
    // before the header (which move every offset), the end cut off from the
    // last startxref on, bytes after the end. Each opens tolerantly and gives
    // every object the intact file gives; all but the cut one take an
    // incremental update that leaves a file qpdf finds whole (when the source
    // was clean).
    void Repair(const File& file, const COS::Document& intact, const COS::Document::References& objects)
    {
        static const char kTrailing[] = "\r\n\0\0 bytes a printer appended\n";
        const std::size_t last = file.bytes.rfind("startxref");
        ASSERT_NE(last, std::string::npos);
        std::string pointer = file.bytes;
        std::size_t at = last + 9;
        while (at < pointer.size() && std::isspace(static_cast<unsigned char>(pointer[at])))
            ++at;
        for (; at < pointer.size() && std::isdigit(static_cast<unsigned char>(pointer[at])); ++at)
            pointer[at] = pointer[at] == '1' ? '2' : '1';
        // The first direct stream length off by a few bytes (its last digit
        // changed, so that no offset moves).
        std::string length = file.bytes;
        for (std::size_t k = length.find("/Length "); k != std::string::npos; k = length.find("/Length ", k + 1)) {
            std::size_t end = k + 8;
            while (end < length.size() && std::isdigit(static_cast<unsigned char>(length[end])))
                ++end;
            const std::size_t keyword = length.find("stream", end);
            if (end == k + 8 || length.compare(end, 3, " 0 ") == 0 || keyword > end + 40)
                continue;
            // Data ending in an end-of-line byte could not be told from the
            // marker after it once the length is wrong.
            const std::size_t data = keyword + (length.compare(keyword + 6, 2, "\r\n") == 0 ? 8 : 7);
            const std::size_t size = std::stoul(length.substr(k + 8, end - k - 8));
            if (size == 0 || data + size > length.size() || length[data + size - 1] == '\r' ||
                length[data + size - 1] == '\n')
                continue;
            length[end - 1] = static_cast<char>('0' + (length[end - 1] - '0' + 5) % 10);
            break;
        }
        // The update leaves a whole file unless the damage is in an object
        // it does not rewrite.
        const struct {
            const char* name;
            std::string bytes;
            bool update;
            bool whole;
        } damages[] = {
            {"length", length, true, false},
            {"startxref", pointer, true, true},
            {"leading", "Garbage before the header\n" + file.bytes, true, true},
            {"truncated", file.bytes.substr(0, last), false, false},
            {"trailing", file.bytes + std::string(kTrailing, sizeof kTrailing - 1), true, true},
        };
        for (const auto& damage : damages) {
            SCOPED_TRACE(damage.name);
            File damaged = file;
            damaged.bytes = damage.bytes;
            damaged.path = file.path + "." + damage.name;
            damaged.clean = file.clean && damage.whole;
            damaged.compare = damage.whole;
            COS::Document::Ptr doc;
            try {
                doc = Open(damaged, false);
            } catch (const Error& e) {
                ADD_FAILURE() << "opening failed with " << e.Code() << " raised in " << e.entries[0].function << ":"
                              << e.entries[0].line;
                continue;
            }
            EXPECT_EQ(doc->IsEncrypted(), intact.IsEncrypted());
            EXPECT_EQ(doc->GetCatalogObjNum(), intact.GetCatalogObjNum());
            for (const auto& ref : objects) {
                try {
                    // A stream whose length was wrong keeps the file's
                    // /Length in its dictionary (the writer writes the true
                    // one): the data are compared.
                    const COS::ObjectPtr got = doc->ReadIndirectObject(ref.first, ref.second);
                    EXPECT_TRUE(SameValue(*intact.ReadIndirectObject(ref.first, ref.second), *got))
                        << "object " << ref.first;
                } catch (const Error& e) {
                    ADD_FAILURE() << "object " << ref.first << " unreadable, " << e.Code();
                }
            }
            if (damage.update)
                SaveIncrementally(damaged, intact, objects, false);
        }
    }

    // Every object qpdf lists equals ours; streams decoded by both as far as
    // qpdf goes (DCT included).
    void CompareWithQpdf(const std::string& path, const COS::Document& doc, const char* password,
                         const std::string& what)
    {
        const std::string json = path + ".json";
        const std::string pass = password ? password : "";
        if (!Run(Qpdf::JsonArguments(path, json, password ? &pass : nullptr, "all")))
            return;
        const Qpdf::Comparison result = Qpdf::CompareWithDump(doc, Corvanta::TestSupport::ReadFile(json));
        EXPECT_EQ(result.checked, result.ours) << what;
        for (const std::string& d : result.differences)
            ADD_FAILURE() << what << ": " << d;
    }

    // Every stream decodes; images to the size their dictionary gives.
    void DecodeEveryStream(const COS::Document& doc, const COS::Document::References& objects)
    {
        for (const auto& ref : objects) {
            COS::ObjectPtr o = doc.ReadIndirectObject(ref.first, ref.second);
            if (o->type != COS::OBJ_STREAM)
                continue;
            const COS::Dictionary& d = o->dictionary;
            for (const std::string& f : Filters(doc, *o))
                m_features.insert("filter:" + f);
            try {
                doc.DecodeIndirectObject(*o);
            } catch (const Error& e) {
                ADD_FAILURE() << "object " << ref.first << ": decoding failed with " << e.Code();
                continue;
            }
            if (Name(d.Get("Subtype")) != "Image" || d.Get("Filter"))
                continue;
            const COS::ConstObjectPtr w = d.Get("Width"), h = d.Get("Height"), bpc = d.Get("BitsPerComponent");
            const std::string space = Name(d.Get("ColorSpace"));
            const bool mask =
                d.Get("ImageMask") && d.Get("ImageMask")->type == COS::OBJ_BOOLEAN && d.Get("ImageMask")->ToBoolean();
            const int components = mask                    ? 1
                                   : space == "DeviceGray" ? 1
                                   : space == "DeviceRGB"  ? 3
                                   : space == "DeviceCMYK" ? 4
                                                           : 0;
            if (!w || !h || components == 0)
                continue;
            const std::int64_t bits = mask ? 1 : (bpc ? bpc->ToInt() : 8);
            const std::int64_t row = (w->ToInt() * components * bits + 7) / 8;
            EXPECT_EQ(static_cast<std::int64_t>(o->value.size()), row * h->ToInt())
                << "image " << ref.first << " decoded to the wrong size";
        }
    }

    // The page objects in the order of the page tree.
    std::vector<COS::ObjectPtr> Pages(const COS::Document& doc)
    {
        std::vector<COS::ObjectPtr> pages;
        COS::ObjectPtr catalog = doc.ReadIndirectObject(doc.GetCatalogObjNum(), doc.GetCatalogGenNum());
        std::set<COS::ObjectNumber> seen;
        std::function<void(const COS::ConstObjectPtr&, COS::ObjectPtr)> walk = [&](const COS::ConstObjectPtr& ref,
                                                                                   COS::ObjectPtr inherited) {
            if (!ref || ref->type != COS::OBJ_REFERENCE || !seen.insert(ref->objNum).second)
                return;
            COS::ObjectPtr node = doc.ReadIndirectObject(*ref);
            if (!node->dictionary.Get("Resources") && inherited)
                node->dictionary.Set("Resources", inherited);
            if (Name(node->dictionary.Get("Type")) == "Page" || !node->dictionary.Get("Kids")) {
                pages.push_back(node);
                return;
            }
            COS::ConstObjectPtr kids = node->dictionary.Get("Kids");
            for (std::size_t i = 0; kids && kids->type == COS::OBJ_ARRAY && i < kids->array.Size(); ++i)
                walk(kids->array[i], node->dictionary.Get("Resources"));
        };
        walk(catalog->dictionary.Get("Pages"), nullptr);
        COS::ObjectPtr root = doc.ReadIndirectObject(*catalog->dictionary.Get("Pages"));
        EXPECT_EQ(static_cast<std::int64_t>(pages.size()), root->dictionary.Get("Count")->ToInt());
        return pages;
    }

    // The decoded data of a content stream, or of an array of them joined
    // with white space between.
    std::string Content(const COS::Document& doc, const COS::ConstObjectPtr& contents)
    {
        std::string data;
        const auto add = [&](const COS::ConstObjectPtr& ref) {
            if (!ref || ref->type != COS::OBJ_REFERENCE)
                return;
            COS::ObjectPtr stream = doc.ReadIndirectObject(*ref);
            if (stream->type != COS::OBJ_STREAM)
                return;
            doc.DecodeIndirectObject(*stream);
            if (!data.empty())
                data += '\n';
            data += stream->value;
        };
        if (contents && contents->type == COS::OBJ_ARRAY) {
            for (std::size_t i = 0; i < contents->array.Size(); ++i)
                add(contents->array[i]);
        } else {
            add(contents);
        }
        return data;
    }

    // The content loads into typed operators (strictly too, for a clean
    // file) and is written back to the same operators.
    void CheckContent(const std::string& content, PDFVersion version, bool strict, const std::string& what)
    {
        SCOPED_TRACE(what);
        try {
            COS::Content::Operators original(version, false);
            original.Load(std::make_shared<IO::ConstStringBuffer>(content));
            ADP::Content::Operators typed(version, COS::Compression(), false);
            typed.Load(std::make_shared<IO::ConstStringBuffer>(content));
            ASSERT_EQ(typed.GetOperators().size(), original.operators.size());
            std::string saved;
            typed.Save(std::make_shared<IO::StringBuffer>(saved));
            COS::Content::Operators reread(version, false);
            reread.Load(std::make_shared<IO::ConstStringBuffer>(saved));
            EXPECT_TRUE(SameContent(original, reread));
            m_operators += original.operators.size();
            for (const COS::Content::Operator& op : original.operators)
                if (op.IsInlineImage())
                    m_features.insert("inline:image");
            if (strict) {
                ADP::Content::Operators strictList(version, COS::Compression(), true);
                strictList.Load(std::make_shared<IO::ConstStringBuffer>(content));
                EXPECT_EQ(strictList.GetOperators().size(), original.operators.size());
            }
        } catch (const Error& e) {
            ADD_FAILURE() << "content failed with " << e.Code() << " raised in " << e.entries[0].function << ":"
                          << e.entries[0].line;
        }
    }

    // Every colour that a colour operator of the content sets converts into
    // each output space of the document access layer, one colour at a time
    // and as a one-colour array, to the same components.
    void CheckColours(ADP::Document& typed, const COS::Document& doc, const std::string& content,
                      COS::ConstObjectPtr resources, PDFVersion version, const std::string& what)
    {
        SCOPED_TRACE(what + ": colours");
        static const char* const kFamilies[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray",    "CalRGB", "Lab",
                                                "ICCBased",   "Indexed",   "Pattern",    "Separation", "DeviceN"};
        static const std::pair<DAL::ColorModel, DAL::ColorSpace> kOutputs[] = {{DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8},
                                                                               {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2},
                                                                               {DAL::CM_RGB, DAL::CS_SRGB},
                                                                               {DAL::CM_RGB, DAL::CS_ADOBE_RGB_1998},
                                                                               {DAL::CM_RGB, DAL::CS_APPLE_RGB},
                                                                               {DAL::CM_CMYK, DAL::CS_ISO_COATED_V2}};
        const auto resolve = [&](COS::ConstObjectPtr o) {
            return o && o->type == COS::OBJ_REFERENCE ? COS::ConstObjectPtr(doc.ReadIndirectObject(*o)) : o;
        };
        try {
            DAL::Functions functions;
            DAL::Colors colors(typed, functions);
            COS::Content::Operators list(version, false);
            list.Load(std::make_shared<IO::ConstStringBuffer>(content));
            resources = resolve(resources);
            const COS::ConstObjectPtr spaces = resources && resources->type == COS::OBJ_DICTIONARY
                                                   ? resolve(resources->dictionary.Get("ColorSpace"))
                                                   : nullptr;
            const auto named = [&](const std::string& name) {
                const COS::ConstObjectPtr entry =
                    spaces && spaces->type == COS::OBJ_DICTIONARY ? spaces->dictionary.Get(name) : nullptr;
                if (entry)
                    return ADP::ColorSpace::Create(typed, entry, entry->type == COS::OBJ_REFERENCE);
                auto object = std::make_shared<COS::Object>();
                object->MakeName(name);
                return ADP::ColorSpacePtr(new ADP::ColorSpace(typed, object));
            };
            const auto convert = [&](const ADP::ColorSpacePtr& space, const COS::Content::Operator& op) {
                ASSERT_FALSE(space.IsEmpty()) << op.name;
                if (space->type == ADP::ColorSpace::TYPE_PATTERN)
                    return;
                std::vector<double> components;
                for (const COS::ObjectPtr& operand : op.operands)
                    if (operand && operand->type == COS::OBJ_NUMERIC)
                        components.push_back(operand->ToDouble());
                m_features.insert(std::string("colour:") + kFamilies[space->type]);
                for (const auto& output : kOutputs) {
                    std::vector<double> one;
                    colors.ConvertColor(space, components, output.first, output.second, one, {}, {});
                    ASSERT_EQ(one.size(), DAL::Colors::GetNumberOfComponents(output.first));
                    std::vector<double> array(one.size());
                    colors.ConvertColor(space, components.data(), static_cast<std::uint32_t>(components.size()),
                                        output.first, output.second, array.data(),
                                        static_cast<std::uint32_t>(array.size()), {}, {});
                    EXPECT_EQ(array, one) << op.name;
                }
            };
            ADP::ColorSpacePtr stroke = named("DeviceGray"), fill = stroke;
            for (const COS::Content::Operator& op : list.operators) {
                const std::string& name = op.name;
                const bool stroking = !name.empty() && std::isupper(static_cast<unsigned char>(name[0]));
                ADP::ColorSpacePtr& current = stroking ? stroke : fill;
                if ((name == "CS" || name == "cs") && !op.operands.empty() && op.operands[0] &&
                    op.operands[0]->type == COS::OBJ_NAME) {
                    current = named(op.operands[0]->value);
                } else if (name == "SC" || name == "SCN" || name == "sc" || name == "scn") {
                    convert(current, op);
                } else if (name == "G" || name == "g" || name == "RG" || name == "rg" || name == "K" || name == "k") {
                    const char* device = name.size() == 2               ? "DeviceRGB"
                                         : (name == "G" || name == "g") ? "DeviceGray"
                                                                        : "DeviceCMYK";
                    current = named(device);
                    convert(current, op);
                }
            }
        } catch (const Error& e) {
            ADD_FAILURE() << "colours failed with " << e.Code() << " raised in " << e.entries[0].function << ":"
                          << e.entries[0].line;
        }
    }

    void CheckPages(const File& file, const COS::Document& doc, const std::vector<COS::ObjectPtr>& pages)
    {
        std::string bytes = file.bytes;
        IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
        const COS::SecurityHandler::Ptr reader = Reader(file);
        ADP::FileEngine::Ptr engine = ADP::COSFileEngine::Open(stream, reader, 0, COS::Options());
        ADP::Document typed(engine, stream, reader, nullptr, 0);
        EXPECT_TRUE(CatalogCheck::LoadsAloneAndRoundTrips(typed));
        const PDFVersion version = doc.GetFormat().version;
        std::set<COS::ObjectNumber> visited;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const COS::Dictionary& page = pages[i]->dictionary;
            for (const char* key : {"Annots"}) {
                COS::ConstObjectPtr annots = page.Get(key);
                if (annots && annots->type == COS::OBJ_REFERENCE)
                    annots = doc.ReadIndirectObject(*annots);
                for (std::size_t k = 0; annots && annots->type == COS::OBJ_ARRAY && k < annots->array.Size(); ++k) {
                    COS::ConstObjectPtr annot = annots->array[k];
                    if (annot && annot->type == COS::OBJ_REFERENCE)
                        annot = doc.ReadIndirectObject(*annot);
                    m_features.insert("annot:" + Name(annot->dictionary.Get("Subtype")));
                }
            }
            const std::string content = Content(doc, page.Get("Contents"));
            CheckContent(content, version, file.clean, "page " + std::to_string(i + 1));
            CheckColours(typed, doc, content, page.Get("Resources"), version, "page " + std::to_string(i + 1));
            Resources(typed, doc, page.Get("Resources"), version, file.clean, visited);
        }
        SaveTyped(file, typed, bytes);
    }

    // The colour spaces and functions given by reference, marked changed
    // and saved by the typed document as an incremental update: qpdf finds
    // the file whole, and each reads back as the typed class wrote it.
    void SaveTyped(const File& file, ADP::Document& typed, const std::string& bytes)
    {
        SCOPED_TRACE("typed save");
        std::map<COS::ObjectNumber, COS::ObjectPtr> written;
        try {
            for (ADP::ColorSpacePtr& cs : m_typedSpaces) {
                cs.MarkModified();
                written[cs.GetObjNum()] = cs->SaveSerialize();
            }
            for (ADP::FunctionPtr& f : m_typedFunctions) {
                f.MarkModified();
                written[f.GetObjNum()] = f->SaveSerialize();
            }
            if (written.empty())
                return;
            typed.Save();
            m_features.insert("typed:saved");
        } catch (const Error& e) {
            FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
        }
        m_typedSpaces.clear();
        m_typedFunctions.clear();
        const std::string path = file.path + ".typed";
        Corvanta::TestSupport::WriteFile(path, bytes);
        QpdfCheck(path, file.password, file.clean, "typed save");
        File saved = file;
        saved.bytes = bytes;
        COS::Document::Ptr doc = Open(saved, false);
        for (const auto& entry : written) {
            SCOPED_TRACE(entry.first);
            COS::ObjectPtr got = doc->ReadIndirectObject(entry.first, 0);
            if (got->type == COS::OBJ_STREAM)
                doc->DecodeIndirectObject(*got);
            EXPECT_TRUE(SameValue(*entry.second, *got));
        }
    }

    // The resources' colour spaces, shadings, patterns, fonts and XObjects;
    // forms and tiling patterns with their own content and resources.
    void Resources(ADP::Document& typed, const COS::Document& doc, COS::ConstObjectPtr resources, PDFVersion version,
                   bool strict, std::set<COS::ObjectNumber>& visited)
    {
        const auto resolve = [&](COS::ConstObjectPtr o) {
            return o && o->type == COS::OBJ_REFERENCE ? COS::ConstObjectPtr(doc.ReadIndirectObject(*o)) : o;
        };
        resources = resolve(resources);
        if (!resources || resources->type != COS::OBJ_DICTIONARY)
            return;
        const auto each = [&](const char* category, const std::function<void(const COS::ConstObjectPtr&)>& f) {
            const COS::ConstObjectPtr d = resolve(resources->dictionary.Get(category));
            for (std::size_t i = 0; d && d->type == COS::OBJ_DICTIONARY && i < d->dictionary.Size(); ++i)
                f(d->dictionary[i].object);
        };
        // A form or tiling pattern: its content and resources, once.
        const auto contentStream = [&](const COS::ConstObjectPtr& ref) {
            if (!ref || ref->type != COS::OBJ_REFERENCE || !visited.insert(ref->objNum).second)
                return;
            COS::ObjectPtr stream = doc.ReadIndirectObject(*ref);
            const std::string content = Content(doc, ref);
            CheckContent(content, version, strict, "stream " + std::to_string(ref->objNum));
            CheckColours(typed, doc, content, stream->dictionary.Get("Resources"), version,
                         "stream " + std::to_string(ref->objNum));
            Resources(typed, doc, stream->dictionary.Get("Resources"), version, strict, visited);
        };
        const auto shading = [&](const COS::ConstObjectPtr& value) {
            const COS::ConstObjectPtr s = resolve(value);
            if (!s || (s->type != COS::OBJ_DICTIONARY && s->type != COS::OBJ_STREAM))
                return;
            m_features.insert("shading:" + std::to_string(s->dictionary.Get("ShadingType")->ToInt()));
            ColorSpace(typed, doc, s->dictionary.Get("ColorSpace"));
            const COS::ConstObjectPtr f = s->dictionary.Get("Function");
            const COS::ConstObjectPtr functions = resolve(f);
            if (functions && functions->type == COS::OBJ_ARRAY) {
                for (std::size_t i = 0; i < functions->array.Size(); ++i)
                    Function(typed, doc, functions->array[i]);
            } else if (f) {
                Function(typed, doc, f);
            }
        };
        each("ColorSpace", [&](const COS::ConstObjectPtr& cs) { ColorSpace(typed, doc, cs); });
        each("Shading", shading);
        each("Pattern", [&](const COS::ConstObjectPtr& value) {
            const COS::ConstObjectPtr p = resolve(value);
            if (!p || !p->dictionary.Get("PatternType"))
                return;
            const std::int64_t type = p->dictionary.Get("PatternType")->ToInt();
            m_features.insert("pattern:" + std::to_string(type));
            if (type == 2)
                shading(p->dictionary.Get("Shading"));
            else
                contentStream(value);
        });
        each("Font", [&](const COS::ConstObjectPtr& value) {
            const COS::ConstObjectPtr font = resolve(value);
            if (!font)
                return;
            m_features.insert("font:" + Name(font->dictionary.Get("Subtype")));
            if (Name(font->dictionary.Get("Encoding")) == "Identity-H")
                m_features.insert("encoding:Identity-H");
            const COS::ConstObjectPtr descriptor = resolve(font->dictionary.Get("FontDescriptor"));
            if (descriptor)
                for (const char* key : {"FontFile", "FontFile2", "FontFile3"})
                    if (const COS::ConstObjectPtr file = resolve(descriptor->dictionary.Get(key)))
                        m_features.insert("font:" + (key == std::string("FontFile3")
                                                         ? Name(file->dictionary.Get("Subtype"))
                                                         : std::string(key)));
        });
        each("XObject", [&](const COS::ConstObjectPtr& value) {
            const COS::ConstObjectPtr x = resolve(value);
            if (!x)
                return;
            const std::string subtype = Name(x->dictionary.Get("Subtype"));
            m_features.insert("xobject:" + subtype);
            if (subtype == "Form")
                contentStream(value);
            else if (subtype == "Image" && x->dictionary.Get("ColorSpace"))
                ColorSpace(typed, doc, x->dictionary.Get("ColorSpace"));
        });
    }

    // A colour space loads, is written back with nothing lost, and loads
    // again to the same written form.
    void ColorSpace(ADP::Document& typed, const COS::Document& doc, const COS::ConstObjectPtr& value)
    {
        if (!value)
            return;
        const COS::ConstObjectPtr raw = value->type == COS::OBJ_REFERENCE ? doc.ReadIndirectObject(*value) : value;
        SCOPED_TRACE("colour space " + (value->type == COS::OBJ_REFERENCE ? std::to_string(value->objNum) : ""));
        try {
            ADP::ColorSpacePtr cs = ADP::ColorSpace::Create(typed, value, value->type == COS::OBJ_REFERENCE);
            ASSERT_FALSE(cs.IsEmpty());
            if (value->type == COS::OBJ_REFERENCE)
                m_typedSpaces.push_back(cs);
            m_features.insert("space:" + (raw->type == COS::OBJ_ARRAY ? Name(raw->array[0]) : raw->value));
            const COS::ObjectPtr written = cs->SaveSerialize();
            EXPECT_TRUE(written->IsEqual(*raw)) << "written differently";
            EXPECT_TRUE(ADP::ColorSpace(typed, written).SaveSerialize()->IsEqual(*written));
            if (cs->type != ADP::ColorSpace::TYPE_PATTERN) {
                EXPECT_GT(ADP::GetComponentCount(*cs.operator->()), 0u);
            }
            if (cs->type == ADP::ColorSpace::TYPE_INDEXED)
                ColorSpace(typed, doc, raw->array[1]);
            if (cs->type == ADP::ColorSpace::TYPE_SEPARATION || cs->type == ADP::ColorSpace::TYPE_DEVICE_N) {
                ColorSpace(typed, doc, raw->array[2]);
                Function(typed, doc, raw->array[3]);
            }
        } catch (const Error& e) {
            ADD_FAILURE() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":"
                          << e.entries[0].line;
        }
    }

    // A function loads, is written back with every entry of the file's
    // object and its data, and loads again to the same written form.
    void Function(ADP::Document& typed, const COS::Document& doc, const COS::ConstObjectPtr& value)
    {
        if (!value || value->type == COS::OBJ_NAME)
            return; // /Identity
        SCOPED_TRACE("function " + (value->type == COS::OBJ_REFERENCE ? std::to_string(value->objNum) : ""));
        try {
            COS::ObjectPtr raw = value->type == COS::OBJ_REFERENCE ? doc.ReadIndirectObject(*value)
                                                                   : std::make_shared<COS::Object>(*value);
            if (raw->type == COS::OBJ_STREAM)
                doc.DecodeIndirectObject(*raw);
            ADP::FunctionPtr f = ADP::Function::Create(typed, value, value->type == COS::OBJ_REFERENCE);
            ASSERT_FALSE(f.IsEmpty());
            if (value->type == COS::OBJ_REFERENCE)
                m_typedFunctions.push_back(f);
            m_features.insert("function:" + std::to_string(f->type));
            // Written with every entry, defaults included.
            const COS::ObjectPtr written = f->SaveSerialize();
            EXPECT_TRUE(SameValue(*raw, *written, {}, true));
            EXPECT_TRUE(ADP::Function(typed, written).SaveSerialize()->IsEqual(*written));
        } catch (const Error& e) {
            ADD_FAILURE() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":"
                          << e.entries[0].line;
        }
    }

    // Three incremental updates: the first page turned by 90 degrees with
    // its content written anew, a new note added to it, an annotation of the
    // file deleted. The old file is a
    // prefix of the new each time, qpdf finds nothing wrong, and every object
    // reads back as before but those changed, added and deleted.
    void SaveIncrementally(const File& file, const COS::Document& source, const COS::Document::References& objects,
                           bool rewriteContent = true)
    {
        SCOPED_TRACE("incremental save");
        std::string bytes = file.bytes;
        COS::ObjectNumber pageNum = 0, noteNum = 0;
        COS::GenerationNumber pageGen = 0, noteGen = 0;
        COS::ObjectPtr page, note = std::make_shared<COS::Object>(), contents = std::make_shared<COS::Object>();
        COS::ObjectNumber contentsNum = 0;
        COS::GenerationNumber contentsGen = 0;
        std::string first, second;
        // The annotation deleted by the third update, and the objects the
        // updates changed.
        COS::ObjectNumber goneNum = 0;
        COS::GenerationNumber goneGen = 0;
        std::map<COS::ObjectNumber, COS::ObjectPtr> changed;
        try {
            COS::Document doc(std::make_shared<IO::StringBuffer>(bytes), false, Reader(file), 0, COS::Options());
            const COS::ObjectPtr catalog = doc.ReadIndirectObject(doc.GetCatalogObjNum(), doc.GetCatalogGenNum());
            COS::ConstObjectPtr node = catalog->dictionary.Get("Pages");
            // Down the first kids to a page.
            for (int depth = 0; node && node->type == COS::OBJ_REFERENCE && depth < 32; ++depth) {
                page = doc.ReadIndirectObject(*node);
                pageNum = node->objNum;
                pageGen = node->genNum;
                const COS::ConstObjectPtr kids = page->dictionary.Get("Kids");
                if (!kids || kids->type != COS::OBJ_ARRAY || kids->array.Size() == 0)
                    break;
                node = kids->array[0];
            }
            ASSERT_TRUE(page && Name(page->dictionary.Get("Type")) == "Page");
            const COS::ConstObjectPtr rotate = page->dictionary.Get("Rotate");
            auto turned = std::make_shared<COS::Object>();
            turned->MakeNumeric(static_cast<int>(((rotate ? rotate->ToInt() : 0) + 90) % 360));
            page->dictionary.Set("Rotate", turned);
            // The page's content as the typed operators write it, in one
            // new stream: qpdf --check reads it too.
            if (rewriteContent) {
                const std::string content = Content(doc, page->dictionary.Get("Contents"));
                ADP::Content::Operators operators(doc.GetFormat().version, COS::Compression(), false);
                operators.Load(std::make_shared<IO::ConstStringBuffer>(content));
                contents->MakeStream(std::string());
                operators.Save(std::make_shared<IO::StringBuffer>(contents->value));
                doc.CreateIndirectObject(contentsNum, contentsGen, false);
                COS::Object stored(*contents);
                doc.EncodeIndirectObject(stored, false);
                doc.WriteIndirectObject(contentsNum, contentsGen, stored);
                page->dictionary.Set("Contents", std::make_shared<COS::Object>(contentsNum, contentsGen));
            }
            doc.WriteIndirectObject(pageNum, pageGen, *page);
            ASSERT_TRUE(doc.Finalize());
            first = bytes;

            doc.CreateIndirectObject(noteNum, noteGen, false);
            note->MakeDictionary();
            const auto name = [](const char* value) {
                auto o = std::make_shared<COS::Object>();
                o->MakeName(value);
                return o;
            };
            note->dictionary.Set("Type", name("Annot"));
            note->dictionary.Set("Subtype", name("Text"));
            auto rect = std::make_shared<COS::Object>();
            rect->MakeArray();
            for (int v : {10, 10, 40, 40}) {
                auto n = std::make_shared<COS::Object>();
                n->MakeNumeric(v);
                rect->array.PushBack(n);
            }
            note->dictionary.Set("Rect", rect);
            auto text = std::make_shared<COS::Object>();
            text->MakeString("Added (by an update)");
            note->dictionary.Set("Contents", text);
            doc.WriteIndirectObject(noteNum, noteGen, *note);
            COS::ObjectPtr annots = page->dictionary.Get("Annots");
            if (!annots || annots->type != COS::OBJ_ARRAY) {
                // Indirect arrays are left as they are: the page gets its own.
                annots = std::make_shared<COS::Object>();
                annots->MakeArray();
                page->dictionary.Set("Annots", annots);
            }
            annots->array.PushBack(std::make_shared<COS::Object>(noteNum, noteGen));
            doc.WriteIndirectObject(pageNum, pageGen, *page);
            ASSERT_TRUE(doc.Finalize());
            second = bytes;

            // An annotation of the file that only its page's list names
            // (in an object stream, in some forms) is taken off and deleted.
            std::map<std::pair<COS::ObjectNumber, COS::GenerationNumber>, int> named;
            COS::Document::References all;
            doc.GetExistingIndirectObjects(all, 0, 0);
            std::function<void(const COS::Object&)> count = [&](const COS::Object& o) {
                if (o.type == COS::OBJ_REFERENCE)
                    ++named[{o.objNum, o.genNum}];
                for (std::size_t i = 0; i < o.array.Size(); ++i)
                    count(*o.array[i]);
                for (std::size_t i = 0; i < o.dictionary.Size(); ++i)
                    count(*o.dictionary[i].object);
            };
            for (const auto& ref : all)
                count(*doc.ReadIndirectObjectSkeleton(ref.first, ref.second));
            for (const auto& ref : all) {
                COS::ObjectPtr candidate = ref.first == pageNum ? page : doc.ReadIndirectObject(ref.first, ref.second);
                const COS::ObjectPtr list = candidate->dictionary.Get("Annots");
                if (Name(candidate->dictionary.Get("Type")) != "Page" || !list || list->type != COS::OBJ_ARRAY)
                    continue;
                for (std::size_t i = 0; i < list->array.Size() && !goneNum; ++i) {
                    const COS::Object& member = *list->array[i];
                    if (member.type != COS::OBJ_REFERENCE || member.objNum == noteNum ||
                        named[{member.objNum, member.genNum}] != 1)
                        continue;
                    goneNum = member.objNum;
                    goneGen = member.genNum;
                    list->array.Erase(i);
                    doc.WriteIndirectObject(ref.first, ref.second, *candidate);
                    doc.DeleteIndirectObject(goneNum, goneGen);
                    changed[ref.first] = candidate;
                }
                if (goneNum)
                    break;
            }
            if (goneNum) {
                m_features.insert("annot:deleted");
                ASSERT_TRUE(doc.Finalize());
            }
        } catch (const Error& e) {
            FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
        }
        // The header line may be rewritten in place (a newer version, or
        // bytes before it replaced); everything after it stays.
        const std::size_t body = file.bytes.find('\n', file.bytes.find("%PDF-"));
        ASSERT_NE(body, std::string::npos);
        EXPECT_EQ(first.size() > file.bytes.size() &&
                      first.compare(body, file.bytes.size() - body, file.bytes, body) == 0,
                  true)
            << "the first update is not appended";
        EXPECT_EQ(second.compare(0, first.size(), first), 0) << "the second update is not appended";
        EXPECT_EQ(bytes.compare(0, second.size(), second), 0) << "the third update is not appended";
        COS::Document::References expected;
        for (const auto& ref : objects)
            if (ref.first != goneNum)
                expected.push_back(ref);
        expected.emplace_back(noteNum, noteGen);
        if (contentsNum != 0) {
            expected.emplace_back(contentsNum, contentsGen);
            changed[contentsNum] = contents;
        }
        std::sort(expected.begin(), expected.end());
        changed.emplace(pageNum, page);
        changed[noteNum] = note;
        CheckSaved(file, bytes, file.password, "updated", source, expected, [&](COS::ObjectNumber n) {
            const auto it = changed.find(n);
            return it == changed.end() ? nullptr : it->second;
        });
    }

    // The whole file written anew through the typed document, in the clear
    // or encrypted with a new password.
    void Rewrite(const File& file, const COS::Document& source, const COS::Document::References& objects, Rewriting how)
    {
        const PDFVersion version = source.GetFormat().version;
        // Keys longer than 40 bits need PDF 1.4, crypt filters (AES) 1.5, and
        // a rewrite keeps the file's version.
        if (how == Rewriting::AESStrings && version < PDF_VERSION_1_5)
            return;
        const std::string what = how == Rewriting::Clear ? "rewritten in the clear"
                                 : how == Rewriting::RC4 ? "rewritten with RC4"
                                                         : "rewritten with AES strings";
        SCOPED_TRACE(what);
        std::string bytes = file.bytes;
        std::string target;
        try {
            IO::Stream::Ptr stream = std::make_shared<IO::StringBuffer>(bytes);
            const COS::SecurityHandler::Ptr reader = Reader(file);
            ADP::FileEngine::Ptr engine = ADP::COSFileEngine::Open(stream, reader, 0, COS::Options());
            ADP::Document typed(engine, stream, reader, nullptr, 0);
            COS::SecurityHandler::Ptr writer;
            if (how != Rewriting::Clear)
                writer = std::make_shared<COS::StandardSecurityHandler>(
                    "new-user", "new-owner", COS::StandardSecurityHandler::kAllPermissions, true, how == Rewriting::RC4,
                    how == Rewriting::RC4,
                    version >= PDF_VERSION_1_4 ? COS::SecurityHandler::KeyLength128
                                               : COS::SecurityHandler::KeyLength40);
            if (typed.EncryptDecrypt(writer))
                typed.SaveTo(std::make_shared<IO::StringBuffer>(target));
            else
                typed.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(target));
        } catch (const Error& e) {
            FAIL() << "failed with " << e.Code() << " raised in " << e.entries[0].function << ":" << e.entries[0].line;
        }
        EXPECT_EQ(bytes, file.bytes) << "the source was changed";
        CheckSaved(file, target, how == Rewriting::Clear ? nullptr : "new-user", what, source, objects,
                   [](COS::ObjectNumber) { return COS::ObjectPtr(); });
    }

    // A saved file passes qpdf --check, opens strictly, equals qpdf's reading
    // of it and holds the source's objects (or the `changed` one instead).
    void CheckSaved(const File& file, const std::string& bytes, const char* password, const std::string& what,
                    const COS::Document& source, const COS::Document::References& objects,
                    const std::function<COS::ObjectPtr(COS::ObjectNumber)>& changed)
    {
        std::string path = file.path + "." + what;
        for (char& c : path)
            if (c == ' ')
                c = '-';
        Corvanta::TestSupport::WriteFile(path, bytes);
        QpdfCheck(path, password, file.clean, what);
        File saved;
        saved.bytes = bytes;
        saved.password = password;
        COS::Document::Ptr doc;
        try {
            doc = Open(saved, file.clean);
        } catch (const Error& e) {
            FAIL() << what << ": opening failed with " << e.Code();
        }
        EXPECT_EQ(doc->IsEncrypted(), password != nullptr);
        if (file.compare)
            CompareWithQpdf(path, *doc, password, what);

        COS::Document::References reread;
        doc->GetExistingIndirectObjects(reread, 0, 0);
        std::sort(reread.begin(), reread.end());
        COS::Document::References sorted = objects;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(reread, sorted);
        const std::set<std::string> none;
        const std::set<std::string> version = {"Version"};
        const std::set<std::string> producer = {"Producer"};
        for (const auto& ref : objects) {
            SCOPED_TRACE(ref.first);
            COS::ObjectPtr expected = changed(ref.first);
            if (!expected)
                expected = source.ReadIndirectObject(ref.first, ref.second);
            COS::ObjectPtr got;
            try {
                got = doc->ReadIndirectObject(ref.first, ref.second);
            } catch (const Error& e) {
                ADD_FAILURE() << what << ": object " << ref.first << " unreadable, " << e.Code();
                continue;
            }
            if (got->type == COS::OBJ_STREAM) {
                const bool lossy = !expected->dictionary.Get("Filter") && [&] {
                    for (const std::string& f : Filters(*doc, *got))
                        if (f == "DCTDecode" || f == "JPXDecode")
                            return true;
                    return false;
                }();
                source.DecodeIndirectObject(*expected);
                doc->DecodeIndirectObject(*got);
                if (lossy) {
                    // Samples given plain were stored through a lossy filter.
                    EXPECT_EQ(got->value.size(), expected->value.size()) << what;
                    got->value = expected->value;
                }
            }
            // The writer states the version in the catalog and itself as
            // the producer.
            const std::set<std::string>& ignored = ref.first == source.GetCatalogObjNum()   ? version
                                                   : ref.first == source.GetDocInfoObjNum() ? producer
                                                                                            : none;
            EXPECT_TRUE(SameValue(*expected, *got, ignored)) << what << ": object " << ref.first;
        }
    }

    Corvanta::TestSupport::ScratchDir m_dir;
    std::list<std::string> m_kept;
    std::set<std::string> m_features;
    std::size_t m_operators = 0;
    // Typed objects of the file given by reference, for the typed save.
    std::vector<ADP::ColorSpacePtr> m_typedSpaces;
    std::vector<ADP::FunctionPtr> m_typedFunctions;
};

// --- Files made by Ghostscript, qpdf and cairo -------------------------------------------

class MadeFiles : public RealFiles, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(MadeFiles, ReadDecodedEditedAndSaved)
{
    const Program& program = kPrograms[std::get<0>(GetParam())];
    const Form& form = kForms[std::get<1>(GetParam())];
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    if (form.cairo && !TestTools::HaveProgram("pdftocairo"))
        GTEST_SKIP() << "pdftocairo is not installed";
    const std::string base = Scratch(std::string(program.name) + ".pdf");
    ASSERT_TRUE(Ghostscript(program, base));
    File file;
    file.path = base;
    if (form.cairo) {
        file.path = Scratch(std::string(program.name) + "-cairo.pdf");
        ASSERT_TRUE(Run({"pdftocairo", "-pdf", base, file.path}));
    } else if (!form.qpdf.empty()) {
        file.path = Scratch(std::string(program.name) + "-" + form.name + ".pdf");
        std::vector<std::string> args = {"qpdf"};
        args.insert(args.end(), form.qpdf.begin(), form.qpdf.end());
        args.insert(args.end(), {base, file.path});
        ASSERT_TRUE(Run(args));
    }
    file.password = form.password;
    file.damage = form.damage;
    Exercise(file);
    EXPECT_TRUE(file.clean) << "qpdf finds fault with the file it was given";
    EXPECT_GT(m_operators, 20u);

    // The corpus holds what it is meant to.
    if (form.qpdf.empty() && !form.cairo) {
        for (const std::string& feature : program.features)
            EXPECT_TRUE(m_features.count(feature)) << "the file lacks " << feature;
    }
    if (form.cairo && std::string(program.name) == "text") {
        // cairo writes TrueType fonts as CID fonts.
        EXPECT_TRUE(m_features.count("font:CIDFontType2") || m_features.count("font:Type0"));
        EXPECT_TRUE(m_features.count("encoding:Identity-H"));
    }
}

std::string FormName(const ::testing::TestParamInfo<std::tuple<int, int>>& info)
{
    return std::string(kPrograms[std::get<0>(info.param)].name) + "_" + kForms[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, MadeFiles,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kPrograms))),
                                            ::testing::Range(0, static_cast<int>(std::size(kForms)))),
                         FormName);

// --- Files the machine holds -------------------------------------------------------------

class MachineFiles : public RealFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(MachineFiles, ReadDecodedEditedAndSaved)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no PDF files in /usr/share/cups/data or /usr/share/doc";
    // A copy next to what the test writes.
    File file;
    file.path = Scratch(std::filesystem::path(GetParam()).filename());
    std::error_code error;
    std::filesystem::copy_file(GetParam(), file.path, std::filesystem::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
    Exercise(file);
}

INSTANTIATE_TEST_SUITE_P(Machine, MachineFiles, ::testing::ValuesIn(MachinePdfs()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return PathTestName(info.param); });

} // namespace
