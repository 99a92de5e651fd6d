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

#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Document.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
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
const char* const kCIDFont =
    " << /Type /Font /Subtype /CIDFontType2 /BaseFont /ArialUnicodeMS /CIDSystemInfo << /Registry (Adobe) /Ordering "
    "(Identity)\t\t\t/Supplement 0 >> /DW 1000 /W [3 4 277 5[354 556]7[556 889 666 190 333]12[333 389 583 277 333 "
    "277]18[277 556]20 28 556 29 30 277 31 33 583 34[556 1015 666]37[666 722]39[722 666 610 777 722 277 500 666 556 "
    "833 722 777 666 777 722 666 610 722 666 943 666]60[666 610 277]63 64 277 65[469 500 333 556]69[556 500 "
    "556]72[556 277 556]75[556 222]77[222 500 222 833 556]82 84 556 85[333 500 277 556 500 722 500]92 93 500 94[333 "
    "259 333 583 277 333 556]101 103 556 104[259 556 333 736 370 556 583 333 736 500 399 583 333]117 118 333 119[556 "
    "537 277 333]123[333 365 556 833]127 128 833 129[610 666]131 135 666 137[722 666]139 141 666 142 145 277 146 147 "
    "722 148 152 777 153[583 777 722]156 158 722 159 160 666 161[610 556]163 167 556 168[889 500 556]171 173 556 174 "
    "177 277 178 184 556 185[583 610 556]188 190 556 191[500 556 500 666 556 666 556 666 556 722 500 722 "
    "500]206[722]208[722]210[722]212[666]214[666]216[666]218[666]220 "
    "[666]222[777]224[777]226[777]228[777]230[722]232[722]234[277]236[277]238[277]240[277]242[277]244[750]246[500]"
    "248[666]250[437]252[222]254[222]] >> ";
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

// Appends the pages under the reference `node`, in page order. `inside`
// holds the nodes the walk is in: a node met again is a cycle.
void GetPageReferences(const CosDocument::ConstPtr& document, const ObjectPtr& node,
                       std::vector<PageReference>& references, std::set<PageReference>& inside, int depth)
{
    if (!document || !node || node->type != OBJ_REFERENCE)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const PageReference self{node->objNum, node->genNum};
    if (depth > kMaxTreeDepth || inside.count(self))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(node->objNum));
    const ObjectPtr dictionary = GetDirect(document, node, true);
    if (!dictionary)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const ObjectPtr type = dictionary->dictionary.Get("Type");
    if (!type)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const ObjectPtr typeName = GetDirect(document, type, true);
    if (!typeName || typeName->type != OBJ_NAME)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (typeName->value == "Page") {
        references.push_back(self);
        return;
    }
    if (typeName->value != "Pages")
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const ObjectPtr kidsEntry = dictionary->dictionary.Get("Kids");
    if (!kidsEntry)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const ObjectPtr kids = GetDirect(document, kidsEntry, true);
    if (!kids || kids->type != OBJ_ARRAY)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    inside.insert(self);
    struct Leave {
        std::set<PageReference>& inside;
        PageReference self;
        ~Leave() { inside.erase(self); }
    } leave{inside, self};
    for (std::size_t i = 0; i < kids->array.Size(); ++i)
        GetPageReferences(document, kids->array[i], references, inside, depth + 1);
}

// The value under `key` in `node` or its nearest ancestor, resolved; empty
// when none holds it. A "Parent" chain that comes back or goes too deep is
// ERR_PDF_STRUCTURE.
ObjectPtr FindAndReadInheritableObject(const std::string& key, const CosDocument::Ptr& document, ObjectPtr node)
{
    std::set<PageReference> seen;
    for (int depth = 0; node; ++depth) {
        if (depth > kMaxTreeDepth)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        if (const ObjectPtr value = node->dictionary.Get(key))
            return GetDirect(document, value, false);
        const ObjectPtr parent = node->dictionary.Get("Parent");
        if (!parent)
            return nullptr;
        if (parent->type != OBJ_REFERENCE)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        if (!seen.insert({parent->objNum, parent->genNum}).second)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(parent->objNum));
        node = GetDirect(document, parent, false);
    }
    return nullptr;
}

bool IsNumber(const ObjectPtr& object)
{
    return object && object->type == OBJ_NUMERIC;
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
    const ObjectPtr cid = ParseFixed(kCIDFont);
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

// The page's box as the conversion page measures its tokens: lower-left
// corner, width and height of the unrotated box.
struct PageBox {
    double x0 = 0, y0 = 0, width = 0, height = 0;
};

void WriteLayer(CosDocument::Ptr cos, const PageReference& reference, const LayerFont& font, const Token* first,
                const VUD::Page& convPage)
{
    const ObjectPtr page = cos->ReadIndirectObjectSkeleton(reference.first, reference.second);
    if (!page || page->type != OBJ_DICTIONARY)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);

    ObjectPtr resources = FindAndReadInheritableObject("Resources", cos, page);
    if (resources && resources->type == OBJ_DICTIONARY)
        resources = std::make_shared<Object>(*resources);
    else {
        resources = std::make_shared<Object>();
        resources->MakeDictionary();
    }
    page->dictionary.Set("Resources", resources);

    const ObjectPtr mediaBox = FindAndReadInheritableObject("MediaBox", cos, page);
    if (!mediaBox || mediaBox->type != OBJ_ARRAY || mediaBox->array.Size() != 4)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    PageBox box;
    for (std::size_t i = 0; i < 4; ++i)
        if (!IsNumber(mediaBox->array[i]))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    box.x0 = std::min(mediaBox->array[0]->ToDouble(), mediaBox->array[2]->ToDouble());
    box.y0 = std::min(mediaBox->array[1]->ToDouble(), mediaBox->array[3]->ToDouble());
    box.width = std::fabs(mediaBox->array[2]->ToDouble() - mediaBox->array[0]->ToDouble());
    box.height = std::fabs(mediaBox->array[3]->ToDouble() - mediaBox->array[1]->ToDouble());
    // The tokens are measured from the box the conversion page uses (the
    // crop box when there is one).
    if (const auto* pdfPage = dynamic_cast<const PDF::Page*>(&convPage)) {
        const double* b = pdfPage->GetPageBox();
        box.x0 = std::min(b[0], b[2]);
        box.y0 = std::min(b[1], b[3]);
        box.width = std::fabs(b[2] - b[0]);
        box.height = std::fabs(b[3] - b[1]);
    }

    const ObjectPtr userUnit = FindAndReadInheritableObject("UserUnit", cos, page);
    if (userUnit && !IsNumber(userUnit))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const ObjectPtr rotate = FindAndReadInheritableObject("Rotate", cos, page);
    if (rotate && !IsNumber(rotate))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    long long r = rotate ? static_cast<long long>(rotate->ToDouble()) : 0;
    r = ((r % 360) + 360) % 360;
    if (r % 90 != 0)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, r);
    // The tokens are measured on the page as the conversion displays it,
    // which the automatic rotation may have turned away from "Rotate".
    const unsigned int shown = convPage.GetPageRotation() % 360;
    if (shown % 90 == 0)
        r = static_cast<long long>(shown);
    const double a = static_cast<double>(r) * 3.14159265359 / 180.0;

    const ObjectPtr fontEntry = resources->dictionary.Get("Font");
    ObjectPtr fonts;
    if (fontEntry) {
        const ObjectPtr direct = GetDirect(cos, fontEntry, false);
        fonts = std::make_shared<Object>();
        if (direct && direct->type == OBJ_DICTIONARY)
            *fonts = *direct;
        else
            fonts->MakeDictionary();
    } else {
        fonts = std::make_shared<Object>();
        fonts->MakeDictionary();
    }
    fonts->dictionary.Set(kFontName, std::make_shared<Object>(font.number, font.generation));
    resources->dictionary.Set("Font", fonts);

    const ObjectPtr contentsEntry = page->dictionary.Get("Contents");
    const ObjectPtr contents = GetDirect(cos, contentsEntry, false);
    if (!contents)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    std::string text;
    ObjectPtr target;
    ObjectNumber targetNumber = 0;
    GenerationNumber targetGeneration = 0;
    if (contents->type == OBJ_STREAM) {
        target = contents;
        text = contents->value;
        targetNumber = contentsEntry->objNum;
        targetGeneration = contentsEntry->genNum;
        if (contentsEntry->type != OBJ_REFERENCE)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    } else if (contents->type == OBJ_ARRAY) {
        for (std::size_t i = 0; i < contents->array.Size(); ++i) {
            const ObjectPtr part = GetDirect(cos, contents->array[i], false);
            if (!part || part->type != OBJ_STREAM)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            // The parts meet at an operator boundary: without white space
            // between them the last operator of one and the first of the
            // next would run together ("ETBT").
            if (i > 0)
                text += '\n';
            text += part->value;
        }
        target = std::make_shared<Object>();
        target->MakeStream(std::string());
        cos->CreateIndirectObject(targetNumber, targetGeneration, false);
        page->dictionary.Set("Contents", std::make_shared<Object>(targetNumber, targetGeneration));
    } else {
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }
    cos->WriteIndirectObject(reference.first, reference.second, *page);

    Content::Operators list(cos->GetFormat().version, false);
    list.Load(std::make_shared<DOD::IO::StringBuffer>(text));
    std::vector<Operator>& ops = list.operators;
    ops.insert(ops.begin(), Op("q"));
    ops.push_back(Op("Q"));
    ops.push_back(Op("q"));
    const double c = std::cos(a), s = std::sin(a);
    double e = 0, f = 0;
    if (r == 90) {
        e = box.height;
    } else if (r == 180) {
        e = box.width;
        f = box.height;
    } else if (r == 270) {
        e = box.width - box.height;
        f = box.height;
    }
    if (r != 0 || box.x0 != 0 || box.y0 != 0)
        ops.push_back(Op("cm", {Real(r == 0 ? 1.0 : c), Real(r == 0 ? 0.0 : s), Real(r == 0 ? 0.0 : -s),
                                Real(r == 0 ? 1.0 : c), Real(e + box.x0), Real(f + box.y0)}));
    ops.push_back(Op("BT"));
    ops.push_back(Op("Tr", {Int(3)}));
    ops.push_back(Op("rg", {Int(1), Int(0), Int(0)}));
    for (Operator& op : SearchableTextOperators(first, box.height))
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
        // A code beyond the width table's bytes is drawn at the font's
        // default width (its /DW), which is what a reader lays it out with.
        if (unit >= 256)
            natural += 1000;
        else if (unit >= 32)
            natural += kWidths[unit - 32];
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

    const ObjectPtr catalog = cos->ReadIndirectObject(cos->GetCatalogObjNum(), cos->GetCatalogGenNum());
    const ObjectPtr pagesEntry = catalog ? catalog->dictionary.Get("Pages") : nullptr;
    if (!pagesEntry)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    if (pagesEntry->type != OBJ_REFERENCE)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    std::vector<PageReference> references;
    std::set<PageReference> inside;
    GetPageReferences(cos, pagesEntry, references, inside, 0);
    if (references.empty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);

    for (PageNumber n = 1; n <= count; ++n) {
        const std::size_t p = n - 1;
        const Page::Ptr page = document->GetPage(n);
        const std::shared_ptr<Tokenizer> tokenizer = page->PageTokenizer;
        Token* first = nullptr;
        if (tokenizer && document->IsAnythingSelectedOnPage(n)) {
            tokenizer->CalculateConversion(false, false);
            first = tokenizer->CalculateTokenPositions(nullptr, false);
        }
        progress.SetProgress(static_cast<int>(n));
        // A page the page tree does not list gets no layer.
        if (p < pages.size() && pages[p] && first && p < references.size())
            WriteLayer(cos, references[p], font, first, *page);
        page->Flush(false, true);
        if (n < count)
            draw(n + 1);
    }

    cos->Finalize();
    guard.Detach();
}

} // namespace VUD
} // namespace Corvanta
