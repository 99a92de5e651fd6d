// The codec of inline-image data: decoding through the image's filter chain
// into raw samples, and compressing raw samples again under a document's
// write settings.

#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Content/InlineImageFraming.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Content {

namespace {

// The image dictionary and the data string of an inline-image operator.
void CheckOperands(const Operator& op)
{
    // The size is tested first, so the later tests can index both operands. After this check
    // callers use operands[0]->dictionary and operands[1]->value without testing again.
    if (op.operands.size() != 2 || !op.operands[0] || op.operands[0]->type != OBJ_DICTIONARY || !op.operands[1] ||
        op.operands[1]->type != OBJ_STRING)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

void CheckInlineImage(const Operator& op)
{
    if (!op.IsInlineImage())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    CheckOperands(op);
}

// Gives a single value and an array the same form, so that DecodeOperator can pair filters and
// parameters by index: one name with one dictionary makes two lists of one. `o` must not be empty;
// empty array members are passed on for the caller to test.
std::vector<ConstObjectPtr> Members(const ConstObjectPtr& o)
{
    std::vector<ConstObjectPtr> list;
    if (o->type == OBJ_ARRAY)
        list.assign(o->array.items.begin(), o->array.items.end());
    else
        list.push_back(o);
    return list;
}

// The image description EncodeOperator works from.
struct ImageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool mask = false;
    std::uint8_t bits = 0;
    Std::String colorSpace; // empty for a mask
};

std::uint32_t Dimension(const Dictionary& d, const char* full, const char* abbreviation)
{
    ConstObjectPtr v = d.Get(full);
    if (!v)
        v = d.Get(abbreviation);
    if (!v || v->type != OBJ_NUMERIC)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    const double value = v->ToDouble();
    // The negated test also refuses NaN, for which value >= 0 is false. The upper bound is the
    // largest 32-bit unsigned number, so the cast below cannot overflow; it drops a fraction, so
    // 12.7 becomes 12. Zero passes.
    if (!(value >= 0) || value > 4294967295.0)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    return static_cast<std::uint32_t>(value);
}

// The full key wins when both are present, and the result is empty when neither is. The filter
// entries are looked up the other way round, abbreviation first.
ConstObjectPtr FullFirst(const Dictionary& d, const char* full, const char* abbreviation)
{
    ConstObjectPtr v = d.Get(full);
    return v ? v : d.Get(abbreviation);
}

ImageInfo Describe(const Dictionary& d, PDFVersion version)
{
    ImageInfo info;
    info.width = Dimension(d, "Width", "W");
    info.height = Dimension(d, "Height", "H");
    if (ConstObjectPtr mask = FullFirst(d, "ImageMask", "IM")) {
        if (mask->type != OBJ_BOOLEAN)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        info.mask = mask->ToBoolean();
    }
    if (ConstObjectPtr bpc = FullFirst(d, "BitsPerComponent", "BPC")) {
        if (bpc->type != OBJ_NUMERIC)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        const double bits = bpc->ToDouble();
        // Compared as a double, so that 8.5 is refused here instead of being cut to 8 by the cast
        // below.
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        if (bits == 16 && version < PDF_VERSION_1_5)
            throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE);
        info.bits = static_cast<std::uint8_t>(bits);
    } else if (info.mask) {
        // A mask may leave its depth out, since it has one bit per sample; for other images a
        // missing depth is an error.
        info.bits = 1;
    } else {
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    }
    ConstObjectPtr cs = FullFirst(d, "ColorSpace", "CS");
    if (info.mask) {
        if (cs)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        return info;
    }
    if (!cs)
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    if (cs->type == OBJ_ARRAY) {
        if (cs->array.Empty() || !cs->array[0] || cs->array[0]->type != OBJ_NAME)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        // Just the family name is kept: an array of CalRGB and its dictionary gives "CalRGB", and
        // the rest of the array plays no part in choosing a filter.
        info.colorSpace = cs->array[0]->value;
    } else if (cs->type == OBJ_NAME) {
        info.colorSpace = cs->value;
    } else {
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    }
    // A name that is no colour-space family is a colour-space resource of
    // the page: valid, and compressed without loss below.
    if (info.colorSpace == "Pattern" || info.colorSpace.empty())
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    return info;
}

void MoveKey(Dictionary& d, const char* from, const char* to)
{
    // An entry already under `to` wins, and `from` then stays where it is.
    if (d.Get(to))
        return;
    if (ObjectPtr v = d.Get(from)) {
        d.Set(to, v);
        d.Erase(from);
    }
}

// Array::PushBack and Array::Insert refuse an empty pointer, so a filter without parameters needs
// a real null object to hold its place in the parameter list.
ObjectPtr NewNull()
{
    auto o = std::make_shared<Object>();
    o->MakeNullObject();
    return o;
}

// Compressed data can hold an "EI" between blanks by chance, which would end
// the image early when the page is read again. Such data get an ASCII85
// stage on top: its output holds no white space, so no "EI" in it stands as
// a word, and it frames at its "~>".
void FrameForWriting(Operators& codec, Operator& op, const Compression& compression)
{
    // This stage is added even when asciiEncoding is off. It is no image filter, so it passes no
    // dimensions.
    if (!InlineImageDataFrames(op.operands[0]->dictionary, op.operands[1]->value))
        codec.EncodeOperatorInternal(op, Operators::FILTER_ASCII_85, compression, false, 0, 0, 0, Std::String());
}

} // namespace

// Returns false with nothing changed when there are no data or no filter entry, and true once the
// data are decoded and the filter entries gone. A second call on the same image therefore returns
// false.
bool Operators::DecodeOperator(Operator& op)
{
    CheckInlineImage(op);
    Dictionary& dict = op.operands[0]->dictionary;
    const Object& imageDict = *op.operands[0];
    if (op.operands[1]->value.empty())
        return false;
    ConstObjectPtr filterEntry = dict.Get("F");
    if (!filterEntry)
        filterEntry = dict.Get("Filter");
    if (!filterEntry)
        return false;
    std::vector<ConstObjectPtr> chain;
    if (filterEntry->type == OBJ_NAME || filterEntry->type == OBJ_ARRAY)
        chain = Members(filterEntry);

    ConstObjectPtr paramEntry = dict.Get("DP");
    if (!paramEntry)
        paramEntry = dict.Get("DecodeParms");
    if (!paramEntry)
        paramEntry = dict.Get("DecodeParams");
    std::vector<ConstObjectPtr> params;
    // A null entry (what the encoder records for a filter without
    // parameters) is no parameters at all.
    if (!paramEntry || paramEntry->type == OBJ_NULL)
        params.assign(chain.size(), ConstObjectPtr());
    else if (paramEntry->type == OBJ_DICTIONARY || paramEntry->type == OBJ_ARRAY)
        params = Members(paramEntry);
    // Every filter needs its own place in the parameter list: two filters with one dictionary
    // throw, while two filters with no parameter entry at all get two empty places.
    if (params.size() != chain.size())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);

    // The whole chain works on a copy: a failing filter leaves the image as
    // it was, its data and its filter entries matching each other.
    Std::String data = op.operands[1]->value;
    // Filters are listed in the order in which decoding applies them: for A85 followed by Fl,
    // ASCII85 is undone first, then Flate.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!chain[i] || chain[i]->type != OBJ_NAME)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        const Std::String& name = chain[i]->value;
        const ConstObjectPtr p = params[i] && params[i]->type != OBJ_NULL ? params[i] : ConstObjectPtr();
        if (IsCSNameASCIIHex(name, true)) {
            Filter::ASCIIHexDecode(data);
        } else if (IsCSNameASCII85(name, true)) {
            Filter::ASCII85Decode(data);
        } else if (IsCSNameLZW(name, true)) {
            // Encoding runs the predictor before it compresses, so decoding undoes it after
            // decompressing.
            Filter::LZWDecode(data, p, nullptr);
            Filter::PredictorDecode(data, p, nullptr);
        } else if (IsCSNameFlate(name, true)) {
            // Flate came with PDF 1.2; for an older version it is refused in strict mode and
            // decoded otherwise.
            if (strict && version < PDF_VERSION_1_2)
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
            Filter::FlateDecode(data);
            Filter::PredictorDecode(data, p, nullptr);
        } else if (IsCSNameRunLength(name, true)) {
            Filter::RunLengthDecode(data);
        } else if (IsCSNameCCITTFax(name, true)) {
            Filter::CCITTFaxDecode(data, imageDict, p, nullptr);
        } else if (IsCSNameDCT(name, true)) {
            Filter::DCTDecode(data, imageDict, p, nullptr);
        } else {
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        }
    }
    op.operands[1]->value.swap(data);
    // Every spelling goes, since a leftover filter entry would have the raw data decoded again.
    for (const char* key : {"Filter", "F", "DecodeParms", "DP", "DecodeParams"})
        dict.Erase(key);
    return true;
}

// Picks one compression from the kind of image and the settings, then adds ASCII85 where it is
// asked for or needed for framing. The result speaks for the compression: an image that gets just
// an ASCII85 stage returns false although its data changed.
bool Operators::EncodeOperator(Operator& op, const Compression& compression)
{
    CheckInlineImage(op);
    if (op.operands[1]->value.empty())
        return false;
    const Dictionary& dict = op.operands[0]->dictionary;
    // An image with this entry is not compressed again, but its data may still need the ASCII85
    // stage to frame.
    if (dict.Get("Filter")) {
        FrameForWriting(*this, op, compression);
        return false;
    }
    const ImageInfo info = Describe(dict, version);

    bool result = false;
    // EncodeOperatorInternal throws for Flate before PDF 1.2, so older versions get LZW.
    const FilterType lossless = version < PDF_VERSION_1_2 ? FILTER_LZW : FILTER_FLATE;
    if (info.bits == 1 && !info.mask && IsCSNameDeviceGray(info.colorSpace, true)) {
        // With bilevel compression off, such an image does not reach the branches below either,
        // whatever imageCompression says.
        if (compression.noBilevelCompression == 0)
            result = EncodeOperatorInternal(op, FILTER_CCITT_FAX, compression, true, info.width, info.height, 1,
                                            info.colorSpace);
    } else if (compression.imageCompression == 1) {
        // An 8-bit image in one of these spaces gets DCT; a 4-bit one or a mask falls through to
        // the lossless filter.
        const bool dctFamily = IsCSNameGray(info.colorSpace, true) || IsCSNameRGB(info.colorSpace, true) ||
                               IsCSNameCMYK(info.colorSpace, true) || info.colorSpace == "CalGray" ||
                               info.colorSpace == "CalRGB" || info.colorSpace == "CalCMYK";
        if (info.bits == 8 && !info.mask && dctFamily)
            result =
                EncodeOperatorInternal(op, FILTER_DCT, compression, true, info.width, info.height, 8, info.colorSpace);
        else
            result = EncodeOperatorInternal(op, lossless, compression, true, info.width, info.height, info.bits,
                                            info.colorSpace);
    } else if (compression.imageCompression == 0) {
        result = EncodeOperatorInternal(op, lossless, compression, true, info.width, info.height, info.bits,
                                        info.colorSpace);
    }
    if (compression.asciiEncoding &&
        !EncodeOperatorInternal(op, FILTER_ASCII_85, compression, false, 0, 0, 0, Std::String()))
        result = false;
    FrameForWriting(*this, op, compression);
    return result;
}

// Puts one more filter on top of those already recorded. False means the data are empty and were
// left alone. With `image` false the dimensions, depth and colour space are not used: LZW and
// Flate then skip the predictor, and CCITT and DCT throw.
bool Operators::EncodeOperatorInternal(Operator& op, FilterType filter, const Compression& compression, bool image,
                                       std::uint32_t width, std::uint32_t height, std::uint8_t bitsPerComponent,
                                       const std::string& colorSpace)
{
    CheckOperands(op);
    if (op.operands[1]->value.empty())
        return false;
    Dictionary& dict = op.operands[0]->dictionary;

    // Everything that can refuse is checked before the data change.
    ObjectPtr filterEntry = dict.Get("F") ? dict.Get("F") : dict.Get("Filter");
    ObjectPtr paramEntry = dict.Get("DP");
    if (!paramEntry)
        paramEntry = dict.Get("DecodeParms");
    if (!paramEntry)
        paramEntry = dict.Get("DecodeParams");
    // Parameters without a filter belong to nothing and are refused. A filter array needs a
    // parameter array of the same length, because both get a new first member below and must stay
    // in step.
    if (!filterEntry) {
        if (paramEntry)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    } else if (filterEntry->type == OBJ_ARRAY) {
        if (paramEntry && (paramEntry->type != OBJ_ARRAY || paramEntry->array.Size() != filterEntry->array.Size()))
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    } else if (filterEntry->type == OBJ_NAME) {
        if (paramEntry && paramEntry->type != OBJ_DICTIONARY && paramEntry->type != OBJ_NULL)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    } else {
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    }

    // The filters work on a copy, so one that throws leaves both the data and the dictionary as
    // they were.
    Std::String data = op.operands[1]->value;
    ObjectPtr produced;
    const char* name = nullptr;
    switch (filter) {
    case FILTER_ASCII_HEX:
        Filter::ASCIIHexEncode(data);
        name = "AHx";
        break;
    case FILTER_ASCII_85:
        Filter::ASCII85Encode(data);
        name = "A85";
        break;
    case FILTER_LZW:
        // The predictor must see the samples before they are compressed; it can set `produced`,
        // the parameters recorded for the decoder.
        if (image)
            Filter::PredictorEncode(data, produced, width, height, bitsPerComponent);
        Filter::LZWEncode(data);
        name = "LZW";
        break;
    case FILTER_FLATE:
        if (version < PDF_VERSION_1_2)
            throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE);
        if (image)
            Filter::PredictorEncode(data, produced, width, height, bitsPerComponent);
        Filter::FlateEncode(data);
        name = "Fl";
        break;
    case FILTER_RUN_LENGTH:
        Filter::RunLengthEncode(data);
        name = "RL";
        break;
    case FILTER_CCITT_FAX:
        if (!image)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        Filter::CCITTFaxEncode(data, produced, width, height, bitsPerComponent);
        name = "CCF";
        break;
    case FILTER_DCT:
        if (!image)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        Filter::DCTEncode(data, produced, width, height, bitsPerComponent, colorSpace, compression.imageQuality);
        name = "DCT";
        break;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(filter));
    }
    if (produced && produced->type != OBJ_DICTIONARY)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ObjectPtr newName = std::make_shared<Object>(Std::String(name), true);
    ObjectPtr newParams = produced ? produced : NewNull();

    // The moves follow the order of the lookups above, so the entries fetched next are the ones
    // already checked: with both DecodeParms and DecodeParams present, the first takes DP.
    MoveKey(dict, "Filter", "F");
    MoveKey(dict, "DecodeParms", "DP");
    MoveKey(dict, "DecodeParams", "DP");
    filterEntry = dict.Get("F");
    paramEntry = dict.Get("DP");
    if (!filterEntry) {
        dict.Set("F", newName);
        dict.Set("DP", newParams);
    } else if (filterEntry->type == OBJ_ARRAY) {
        // Both lists must have equal length before the insertion. Filters A85 and Fl without
        // parameters get two nulls here, and both lists hold three members once the new filter is
        // in.
        if (!paramEntry) {
            auto nulls = std::make_shared<Object>();
            nulls->MakeArray();
            for (std::size_t i = 0; i < filterEntry->array.Size(); ++i)
                nulls->array.PushBack(NewNull());
            dict.Set("DP", nulls);
            paramEntry = nulls;
        }
        // The newest filter goes to the front, because decoding has to undo it first.
        filterEntry->array.Insert(0, newName);
        paramEntry->array.Insert(0, newParams);
    } else {
        // A single filter becomes a list of two. Flate followed by ASCII85 turns F from Fl into
        // A85, Fl, and DP from the predictor's dictionary into null, dictionary.
        auto names = std::make_shared<Object>();
        names->MakeArray();
        names->array.PushBack(newName);
        names->array.PushBack(filterEntry);
        auto list = std::make_shared<Object>();
        list->MakeArray();
        list->array.PushBack(newParams);
        list->array.PushBack(paramEntry ? paramEntry : NewNull());
        dict.Set("F", names);
        dict.Set("DP", list);
    }
    op.operands[1]->value.swap(data);
    return true;
}

} // namespace Content
} // namespace COS
} // namespace DOD
} // namespace Corvanta
