// The searchable PDF writer: the byte copy, the added composite font, the
// page-tree walks and the invisible text layer of each chosen page.

#include "converter/output/PDF2SearchablePDF.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/OutputStaging.h"
#include "converter/ProgressMonitor.h"
#include "converter/Util/File.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"
#include "converter/output/PageOutputSupport.h"

#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/DAL/Content.h"
#include "DOD/IO/ConstMemBuffer.h"
#include "DOD/IO/File.h"
#include "DOD/IO/StringBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace Corvanta {
namespace VUD {

namespace {

using namespace DOD::COS;
using CosDocument = DOD::COS::Document;
using PageReference = std::pair<unsigned long long, unsigned short>;
using Content::Operator;

const char* const kFontName = "CorvPCVP2SPF1";
// How deep the page-tree walks go before they call the tree damaged.
constexpr int kMaxTreeDepth = 256;

const char* const kFontDescriptor =
    " << /Type /FontDescriptor /Ascent 1068 /CapHeight 0 /Descent -270 /Flags 4 /FontBBox [-1011 -330 2260 1078] "
    "/FontName /ArialUnicodeMS /ItalicAngle 0 /StemV 0 /FontFamily (Arial Unicode MS) /FontStretch /Normal "
    "/FontWeight 400>> ";
// The layer's CID font but for its widths (see CIDFontText): no font program
// is embedded, readers show the codes, which are CIDs under Identity-H, in a
// font of their own.
const char* const kCIDFont =
    " << /Type /Font /Subtype /CIDFontType2 /BaseFont /ArialUnicodeMS /CIDSystemInfo << /Registry (Adobe) /Ordering "
    "(Identity) /Supplement 0 >> /DW 1000 ";
const char* const kType0Font = " << /Type /Font /Subtype /Type0 /BaseFont /ArialUnicodeMS /Encoding /Identity-H>> ";

// Glyph widths of the byte values 32 to 255, in thousandths of the size.
const short kWidths[224] = {
    278,  278, 355, 556, 556, 889,  667,  191,  333, 333,  389, 584, 278,  333, 278, 278, // 32
    556,  556, 556, 556, 556, 556,  556,  556,  556, 556,  278, 278, 584,  584, 584, 556, // 48
    1015, 667, 667, 722, 722, 667,  611,  778,  722, 278,  500, 667, 556,  833, 722, 778, // 64
    667,  778, 722, 667, 611, 722,  667,  944,  667, 667,  611, 278, 278,  278, 469, 556, // 80
    333,  556, 556, 500, 556, 556,  278,  556,  556, 222,  222, 500, 222,  833, 556, 556, // 96
    556,  556, 333, 500, 278, 556,  500,  722,  500, 500,  500, 334, 260,  334, 584, 0,   // 112
    556,  0,   222, 556, 333, 1000, 556,  556,  333, 1000, 667, 333, 1000, 0,   611, 0,   // 128
    0,    222, 222, 333, 333, 350,  556,  1000, 333, 1000, 500, 333, 944,  0,   500, 667, // 144
    0,    333, 556, 556, 556, 556,  260,  556,  333, 737,  370, 556, 584,  0,   737, 333, // 160
    400,  549, 333, 333, 333, 576,  537,  278,  333, 333,  365, 556, 834,  834, 834, 611, // 176
    667,  667, 667, 667, 667, 667,  1000, 722,  667, 667,  667, 667, 278,  278, 278, 278, // 192
    722,  722, 778, 778, 778, 778,  778,  584,  778, 722,  722, 722, 722,  667, 667, 611, // 208
    556,  556, 556, 556, 556, 556,  889,  500,  556, 556,  556, 556, 278,  278, 278, 278, // 224
    556,  556, 556, 556, 556, 556,  556,  549,  611, 556,  556, 556, 556,  500, 556, 500, // 240
};

// The width, in thousandths of the size, at which the layer lays out the
// UTF-16 code unit `unit`: the table's for the units 32 to 255, nothing below,
// the font's default width above. A word's natural width and the font's /W
// agree on it, so that a reader places the word's characters across the box
// the layer scales the word to.
int LayerWidth(char16_t unit)
{
    if (unit >= 256)
        return 1000;
    return unit >= 32 ? kWidths[unit - 32] : 0;
}

// The CID font's text: its /W gives every code below 256 the width the
// layer lays it out with (the codes are the CIDs).
std::string CIDFontText()
{
    std::string text = kCIDFont;
    text += "/W [0 [";
    for (int unit = 0; unit < 256; ++unit)
        text += std::to_string(LayerWidth(static_cast<char16_t>(unit))) + (unit < 255 ? " " : "");
    return text + "]] >> ";
}

ObjectPtr Int(long long value)
{
    return std::make_shared<Object>(value);
}

ObjectPtr Real(double value)
{
    return std::make_shared<Object>(value);
}

ObjectPtr Name(const std::string& name)
{
    return std::make_shared<Object>(name, true);
}

Operator Op(const char* name, std::vector<ObjectPtr> operands = {})
{
    Operator op;
    op.name = name;
    op.operands = std::move(operands);
    return op;
}

// Parses one object of our own fixed text.
ObjectPtr ParseFixed(const std::string& text)
{
    auto buffer = std::make_shared<DOD::IO::ConstMemBuffer>(text.data(), text.size());
    ReaderWriter reader(buffer, nullptr, DOD::PDF_VERSION_1_7, false);
    reader.SetReadPos(0);
    return reader.ReadObject(false, false);
}

// The ToUnicode map of the layer's font: every two-byte code is the UTF-16
// code unit it was made from.
std::string IdentityToUnicode()
{
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Ranges may differ in their last byte only; a block holds at most 100.
    for (int block = 0; block < 256; block += 100) {
        const int end = std::min(256, block + 100);
        cmap += std::to_string(end - block) + " beginbfrange\n";
        for (int high = block; high < end; ++high) {
            char line[64];
            std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", high & 0xFF, high & 0xFF, high & 0xFF);
            cmap += line;
        }
        cmap += "endbfrange\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

ObjectPtr GetDirect(const CosDocument::ConstPtr& document, const ObjectPtr& object, bool skeleton)
{
    if (!document || !object)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (object->type != OBJ_REFERENCE)
        return object;
    ObjectPtr direct = skeleton ? document->ReadIndirectObjectSkeleton(object->objNum, object->genNum)
                                : document->ReadIndirectObject(object->objNum, object->genNum);
    if (direct && direct->type == OBJ_STREAM)
        document->DecodeIndirectObject(*direct);
    return direct;
}

// The value under `key` in `node` or its nearest ancestor along "Parent",
// resolved; empty when none holds it. A "Parent" chain that comes back, goes
// too deep or names no object ends the search there.
ObjectPtr FindAndReadInheritableObject(const std::string& key, const CosDocument::Ptr& document, ObjectPtr node)
{
    std::set<PageReference> seen;
    for (int depth = 0; node && node->type == OBJ_DICTIONARY && depth <= kMaxTreeDepth; ++depth) {
        if (const ObjectPtr value = node->dictionary.Get(key))
            return GetDirect(document, value, false);
        const ObjectPtr parent = node->dictionary.Get("Parent");
        if (!parent || parent->type != OBJ_REFERENCE || !seen.insert({parent->objNum, parent->genNum}).second)
            return nullptr;
        node = GetDirect(document, parent, false);
    }
    return nullptr;
}

struct LayerFont {
    ObjectNumber number = 0;
    GenerationNumber generation = 0;
};

LayerFont WriteFontObjects(CosDocument& cos)
{
    auto create = [&cos](const ObjectPtr& object) {
        LayerFont ref;
        cos.CreateIndirectObject(ref.number, ref.generation, false);
        cos.WriteIndirectObject(ref.number, ref.generation, *object);
        return ref;
    };
    const LayerFont descriptor = create(ParseFixed(kFontDescriptor));
    const ObjectPtr cid = ParseFixed(CIDFontText());
    cid->dictionary.Set("FontDescriptor", std::make_shared<Object>(descriptor.number, descriptor.generation));
    const LayerFont cidFont = create(cid);

    auto toUnicode = std::make_shared<Object>();
    toUnicode->MakeStream(IdentityToUnicode());
    cos.EncodeIndirectObject(*toUnicode, false);
    const LayerFont cmap = create(toUnicode);

    const ObjectPtr type0 = ParseFixed(kType0Font);
    auto descendants = std::make_shared<Object>();
    descendants->MakeArray();
    descendants->array.PushBack(std::make_shared<Object>(cidFont.number, cidFont.generation));
    type0->dictionary.Set("DescendantFonts", descendants);
    type0->dictionary.Set("ToUnicode", std::make_shared<Object>(cmap.number, cmap.generation));
    return create(type0);
}

// Lays the layer of `first` on the page object `reference` of the copy: the
// page's content, wrapped in q/Q, is followed by the layer in the page's own
// content stream, or in a new stream when the page has several streams,
// none, or one that `shared` says another page shows too (so that no other
// page shows this page's layer); the page gets its own resources with the
// layer's font. Everything is read before anything is written, so that a
// page whose objects cannot be read leaves the copy as it was. The box and
// the rotation are the conversion page's, by which its tokens are measured;
// a "Rotate" that is no multiple of 90 is ERR_PDF_SYNTAX.
void WriteLayer(CosDocument::Ptr cos, const PageReference& reference, const LayerFont& font, const Token* first,
                const PDF::Page& convPage, const std::set<PageReference>& shared)
{
    const ObjectPtr page = cos->ReadIndirectObjectSkeleton(reference.first, reference.second);
    if (!page || page->type != OBJ_DICTIONARY)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);

    ObjectPtr resources = FindAndReadInheritableObject("Resources", cos, page);
    if (!resources || resources->type != OBJ_DICTIONARY) {
        // Inherited along a path that "Parent" does not lead back to: the
        // resources the conversion page drew with, when they are an object
        // of their own.
        resources.reset();
        const DOD::ADP::Dictionary_ResourcePtr drawn = convPage.GetResources();
        if (const DOD::ADP::Memory::SwapableRef* ref = drawn.GetRef(); ref && ref->objNum != 0)
            resources = cos->ReadIndirectObject(ref->objNum, ref->genNum);
    }
    if (resources && resources->type == OBJ_DICTIONARY) {
        resources = std::make_shared<Object>(*resources);
    } else {
        resources = std::make_shared<Object>();
        resources->MakeDictionary();
    }

    const ObjectPtr rotate = FindAndReadInheritableObject("Rotate", cos, page);
    if (rotate && rotate->type != OBJ_NUMERIC)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const long long stated = rotate ? static_cast<long long>(rotate->ToDouble()) : 0;
    if (((stated % 360) + 360) % 360 % 90 != 0)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, stated);
    const double* b = convPage.GetPageBox();
    const double x0 = std::min(b[0], b[2]), y0 = std::min(b[1], b[3]);
    const double width = std::fabs(b[2] - b[0]), height = std::fabs(b[3] - b[1]);
    // The page as the conversion displays it, which the automatic rotation
    // may have turned away from "Rotate".
    const long long r = static_cast<long long>(convPage.GetPageRotation() % 360 / 90 * 90);
    const double a = static_cast<double>(r) * 3.14159265359 / 180.0;

    const ObjectPtr fontEntry = resources->dictionary.Get("Font");
    ObjectPtr fonts = std::make_shared<Object>();
    if (const ObjectPtr direct = fontEntry ? GetDirect(cos, fontEntry, false) : nullptr;
        direct && direct->type == OBJ_DICTIONARY)
        *fonts = *direct;
    else
        fonts->MakeDictionary();
    fonts->dictionary.Set(kFontName, std::make_shared<Object>(font.number, font.generation));
    resources->dictionary.Set("Font", fonts);

    const ObjectPtr contentsEntry = page->dictionary.Get("Contents");
    const ObjectPtr contents = contentsEntry ? GetDirect(cos, contentsEntry, false) : nullptr;
    std::string text;
    std::vector<ObjectPtr> unread;
    ObjectPtr target;
    ObjectNumber targetNumber = 0;
    GenerationNumber targetGeneration = 0;
    if (contents && contents->type == OBJ_STREAM) {
        if (contentsEntry->type != OBJ_REFERENCE)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        text = contents->value;
        if (!shared.count({contentsEntry->objNum, contentsEntry->genNum})) {
            target = contents;
            targetNumber = contentsEntry->objNum;
            targetGeneration = contentsEntry->genNum;
        }
    } else if (contents && contents->type == OBJ_ARRAY) {
        for (std::size_t i = 0; i < contents->array.Size(); ++i) {
            ObjectPtr part;
            try {
                part = GetDirect(cos, contents->array[i], false);
            } catch (const DOD::Error& error) {
                // A part that cannot be read is left out of the content,
                // as the conversion left it out, and kept after it.
                if (!contents->array[i] || contents->array[i]->type != OBJ_REFERENCE ||
                    !DOD::DAL::IsUnreadableContentPart(error))
                    throw;
                unread.push_back(contents->array[i]);
                continue;
            }
            if (!part || part->type != OBJ_STREAM)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            // The parts meet at an operator boundary: without white space
            // between them the last operator of one and the first of the
            // next would run together ("ETBT").
            if (!text.empty())
                text += '\n';
            text += part->value;
        }
    } else if (contents) {
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }
    if (!target) {
        target = std::make_shared<Object>();
        target->MakeStream(std::string());
    }

    Content::Operators list(cos->GetFormat().version, false);
    list.Load(std::make_shared<DOD::IO::StringBuffer>(text));
    std::vector<Operator>& ops = list.operators;
    ops.insert(ops.begin(), Op("q"));
    ops.push_back(Op("Q"));
    ops.push_back(Op("q"));
    const double c = std::cos(a), s = std::sin(a);
    double e = 0, f = 0;
    if (r == 90) {
        e = height;
    } else if (r == 180) {
        e = width;
        f = height;
    } else if (r == 270) {
        e = width - height;
        f = height;
    }
    if (r != 0 || x0 != 0 || y0 != 0)
        ops.push_back(Op("cm", {Real(r == 0 ? 1.0 : c), Real(r == 0 ? 0.0 : s), Real(r == 0 ? 0.0 : -s),
                                Real(r == 0 ? 1.0 : c), Real(e + x0), Real(f + y0)}));
    ops.push_back(Op("BT"));
    ops.push_back(Op("Tr", {Int(3)}));
    ops.push_back(Op("rg", {Int(1), Int(0), Int(0)}));
    for (Operator& op : SearchableTextOperators(first, height))
        ops.push_back(std::move(op));
    ops.push_back(Op("ET"));
    ops.push_back(Op("Q"));

    std::string written;
    list.Save(std::make_shared<DOD::IO::StringBuffer>(written));
    Object stream = *target;
    stream.dictionary.Erase("Filter");
    stream.dictionary.Erase("DecodeParms");
    stream.dictionary.Erase("DecodeParams");
    stream.value = written;
    cos->EncodeIndirectObject(stream, false);

    if (targetNumber == 0) {
        cos->CreateIndirectObject(targetNumber, targetGeneration, false);
        auto reference = std::make_shared<Object>(targetNumber, targetGeneration);
        if (unread.empty()) {
            page->dictionary.Set("Contents", reference);
        } else {
            auto parts = std::make_shared<Object>();
            parts->MakeArray();
            parts->array.PushBack(reference);
            for (const ObjectPtr& part : unread)
                parts->array.PushBack(part);
            page->dictionary.Set("Contents", parts);
        }
    }
    page->dictionary.Set("Resources", resources);
    cos->WriteIndirectObject(reference.first, reference.second, *page);
    cos->WriteIndirectObject(targetNumber, targetGeneration, stream);
}

} // namespace

namespace {

// The text state of one page's layer: an operator goes out only when its
// value changes.
struct LayerState {
    double size = -1.0, x = -10000000.0, y = -10000000.0;
    long long scale = -1;
};

// One word (or a whole token) from `left` to `right` on the baseline
// `bottom`, `size` high.
void AppendWord(std::vector<Operator>& ops, LayerState& state, const char16_t* text, std::size_t count, float left,
                float right, double size, double y)
{
    std::string codes;
    double natural = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t unit = text[k];
        codes += static_cast<char>(unit >> 8);
        codes += static_cast<char>(unit & 0xFF);
        natural += LayerWidth(unit);
    }
    natural = natural * size / 1000.0;
    long long scale = 100;
    if (natural != 0)
        scale = static_cast<long long>(std::fabs(right - left) * 100.0f / natural);
    if (size != state.size) {
        ops.push_back(Op("Tf", {Name(kFontName), Real(size)}));
        state.size = size;
    }
    const double x = left;
    if (x != state.x || y != state.y) {
        ops.push_back(Op("Tm", {Int(1), Int(0), Int(0), Int(1), Real(x), Real(y)}));
        state.x = x;
        state.y = y;
    }
    if (scale != state.scale) {
        ops.push_back(Op("Tz", {Int(scale)}));
        state.scale = scale;
    }
    ops.push_back(Op("Tj", {std::make_shared<Object>(codes, false)}));
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0xA0;
}

} // namespace

std::vector<Operator> SearchableTextOperators(const Token* first, double height)
{
    std::vector<Operator> ops;
    LayerState state;
    for (const Token* t = first; t; t = t->pNext) {
        if (t->iType != Token::Text)
            continue;
        const std::u16string& text = t->sText;
        const double size = std::trunc(std::fabs(t->fYBottom - t->fYTop));
        const double y = height - t->fYBottom;
        const bool positioned = t->vCharX.size() == text.size();
        std::size_t words = 0;
        for (std::size_t i = 0; positioned && i < text.size();) {
            if (IsBlank(text[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < text.size() && !IsBlank(text[j]))
                ++j;
            ++words;
            i = j;
        }
        if (words <= 1) {
            // One word, or no characters: the token's box whole.
            AppendWord(ops, state, text.data(), text.size(), t->fXMin, t->fXMax, size, y);
            continue;
        }
        // A token the analysis merged from several words: each word at its
        // own characters' place, so that every word lies where it is seen.
        for (std::size_t i = 0; i < text.size();) {
            if (IsBlank(text[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < text.size() && !IsBlank(text[j]))
                ++j;
            const float right = j < text.size() ? t->vCharX[j] : t->fXMax;
            AppendWord(ops, state, text.data() + i, j - i, t->vCharX[i], std::max(right, t->vCharX[i]), size, y);
            i = j;
        }
    }
    return ops;
}

std::vector<bool> SearchableLayerPages(const Document& document)
{
    std::vector<bool> pages(document.GetPagesNum(), false);
    for (PageNumber n = 1; n <= document.GetPagesNum(); ++n)
        pages[n - 1] = document.IsAnythingSelectedOnPage(n) && document.GetPage(n)->IsForOCR();
    return pages;
}

void PDF2SearchablePDF(PDF::Document* document, const std::wstring& outputPath, const std::vector<bool>& pages,
                       ProgressMonitor* monitor)
{
    if (!document)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (document->Type != VUD::Document::DT_PDF)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE, static_cast<std::int64_t>(document->Type));
    if (outputPath.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (pages.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!document->Drawer)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    const DOD::IO::Stream::Ptr source = document->GetSource();
    if (!source)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    RefuseSourceOutputs(*document, OutputFormat::SearchablePDF, outputPath);

    const PageNumber count = document->GetPagesNum();
    // Only pages with a selection can be drawn; the others get no layer.
    auto draw = [&](PageNumber n) {
        document->GetPage(n);
        if (!document->IsAnythingSelectedOnPage(n))
            return;
        document->Drawer->DrawSelectedPage(n, true, false, monitor, Options::FormConversionNothing);
        document->MarkAllSelectedTokens(n);
    };
    draw(1);

    ProgressMonitorWrapper progress(monitor, 0, static_cast<int>(count), 0);
    FileAutoRemove guard;
    auto output = std::make_shared<DOD::IO::File>(ToU8(outputPath), true, false);
    guard.Attach(outputPath);

    const std::int64_t length = source->GetLength();
    std::string block;
    for (std::int64_t pos = 0; pos < length; pos += 1024) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(1024, length - pos));
        block.clear();
        source->GetChars(pos, n, block);
        output->PutChars(pos, block);
    }

    DOD::COS::Options options;
    options.keepObjectStreams = true;
    options.reuseFreeNumbers = true;
    options.objectsPerStream = 200;
    auto handler = std::make_shared<StandardSecurityHandler>(document->GetSourcePassword());
    auto cos = std::make_shared<CosDocument>(output, false, handler, 0, options);

    const LayerFont font = WriteFontObjects(*cos);

    // Each page's object is the one the conversion page was read from (the
    // library's page-tree walk); a page object listed in several places of
    // the tree gets its layer once, which every place then shows. A content
    // stream that several page objects show is not written over.
    std::set<PageReference> layered, shared;
    {
        std::set<PageReference> pageObjects, seen;
        for (PageNumber n = 1; n <= count; ++n) {
            const auto* pdfPage = dynamic_cast<const PDF::Page*>(document->GetPage(n).get());
            const DOD::ADP::Memory::SwapableRef* ref = pdfPage ? pdfPage->GetPageDictionary().GetRef() : nullptr;
            if (!ref || ref->objNum == 0 || !pageObjects.insert({ref->objNum, ref->genNum}).second)
                continue;
            std::vector<ObjectPtr> streams;
            try {
                const ObjectPtr object = cos->ReadIndirectObjectSkeleton(ref->objNum, ref->genNum);
                const ObjectPtr entry =
                    object && object->type == OBJ_DICTIONARY ? object->dictionary.Get("Contents") : nullptr;
                const ObjectPtr array = entry && entry->type == OBJ_REFERENCE
                                            ? cos->ReadIndirectObjectSkeleton(entry->objNum, entry->genNum)
                                            : entry;
                if (array && array->type == OBJ_ARRAY) {
                    for (std::size_t i = 0; i < array->array.Size(); ++i)
                        streams.push_back(array->array[i]);
                } else if (entry) {
                    streams.push_back(entry);
                }
            } catch (...) {
                // A page that cannot be read is left to its own layer step.
                if (!SkippedContent::IsContained(std::current_exception()))
                    throw;
            }
            for (const ObjectPtr& part : streams)
                if (part && part->type == OBJ_REFERENCE && !seen.insert({part->objNum, part->genNum}).second)
                    shared.insert({part->objNum, part->genNum});
        }
    }
    for (PageNumber n = 1; n <= count; ++n) {
        const std::size_t p = n - 1;
        const Page::Ptr page = document->GetPage(n);
        const std::shared_ptr<Tokenizer> tokenizer = page->PageTokenizer;
        Token* first = nullptr;
        if (tokenizer && document->IsAnythingSelectedOnPage(n)) {
            tokenizer->CalculateConversion(false, false);
            tokenizer->CalculateTokenPositions(nullptr, false);
            first = tokenizer->ReadColumnParagraphsInOrder();
            AppendDrawnLeaders(first);
        }
        progress.SetProgress(static_cast<int>(n));
        const auto* pdfPage = dynamic_cast<const PDF::Page*>(page.get());
        const DOD::ADP::Memory::SwapableRef* ref = pdfPage ? pdfPage->GetPageDictionary().GetRef() : nullptr;
        // A page written directly into its node's "Kids" has no object of
        // its own to update: it keeps no layer.
        if (p < pages.size() && pages[p] && first && ref && ref->objNum != 0 &&
            layered.insert({ref->objNum, ref->genNum}).second) {
            try {
                WriteLayer(cos, {ref->objNum, ref->genNum}, font, first, *pdfPage, shared);
            } catch (...) {
                // A page whose objects cannot be read keeps its place and
                // its look without a layer.
                const std::exception_ptr error = std::current_exception();
                if (!SkippedContent::IsContained(error))
                    throw;
                document->Skipped.Add(n, "text layer", ref->objNum, error);
            }
        }
        page->Flush(false, true);
        if (n < count)
            draw(n + 1);
    }

    cos->Finalize();
    guard.Detach();
}

} // namespace VUD
} // namespace Corvanta
