// Compression of stream objects before they are written: the choice of a
// filter from the stream's kind, the image's depth and colour space, the
// document's version and write settings; and the recording of each applied
// filter in front of the stream's /Filter chain.

#include "DOD/COS/Document.h"

#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/JBIG2Filter.h"
#include "DOD/COS/Filter/JPXFilter.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/MachineFailure.h"

#include <limits>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

ObjectPtr NewName(const Std::String& name)
{
    return std::make_shared<Object>(name, true);
}

ObjectPtr NewNull()
{
    auto null = std::make_shared<Object>();
    null->MakeNullObject();
    return null;
}

struct FilterInfo {
    const char* name;
    PDFVersion minVersion;
    bool needsImage;
};

FilterInfo InfoOf(Document::FilterType filter)
{
    switch (filter) {
    case Document::FILTER_ASCII_HEX:
        return {CS_NAME_ASCII_HEX, PDF_VERSION_1_0, false};
    case Document::FILTER_ASCII_85:
        return {CS_NAME_ASCII_85, PDF_VERSION_1_0, false};
    case Document::FILTER_LZW:
        return {CS_NAME_LZW, PDF_VERSION_1_0, false};
    case Document::FILTER_FLATE:
        return {CS_NAME_FLATE, PDF_VERSION_1_2, false};
    case Document::FILTER_RUN_LENGTH:
        return {CS_NAME_RUN_LENGTH, PDF_VERSION_1_0, false};
    case Document::FILTER_CCITT_FAX:
        return {CS_NAME_CCITT_FAX, PDF_VERSION_1_0, true};
    case Document::FILTER_JBIG2:
        return {CS_NAME_JBIG2, PDF_VERSION_1_4, true};
    case Document::FILTER_DCT:
        return {CS_NAME_DCT, PDF_VERSION_1_0, true};
    case Document::FILTER_JPX:
        return {CS_NAME_JPX, PDF_VERSION_1_5, true};
    case Document::FILTER_CRYPT:
        return {CS_NAME_CRYPT, PDF_VERSION_1_5, false};
    }
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(filter));
}

// Puts `name` with `parms` in front of the stream's filter chain.
void RecordFilter(Object& stream, const Std::String& name, ObjectPtr parms)
{
    Dictionary& d = stream.dictionary;
    const ObjectPtr filter = d.Get("Filter");
    const ObjectPtr decodeParms = d.Get("DecodeParms");
    if (!filter) {
        d.Set("Filter", NewName(name));
        d.Set("DecodeParms", parms);
        return;
    }
    if (filter->type == OBJ_ARRAY) {
        ObjectPtr list = decodeParms;
        if (list) {
            if (list->type != OBJ_ARRAY || list->array.Size() != filter->array.Size())
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        } else {
            list = std::make_shared<Object>();
            list->MakeArray();
            list->array.Reserve(filter->array.Size() + 1);
            for (std::size_t i = 0; i < filter->array.Size(); ++i)
                list->array.PushBack(NewNull());
        }
        filter->array.Insert(0, NewName(name));
        list->array.Insert(0, parms);
        if (!decodeParms)
            d.Set("DecodeParms", list);
        return;
    }
    if (filter->type == OBJ_NAME) {
        ObjectPtr old = decodeParms;
        if (!old)
            old = NewNull();
        else if (old->type != OBJ_DICTIONARY && old->type != OBJ_NULL)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        auto names = std::make_shared<Object>();
        names->MakeArray();
        names->array.PushBack(NewName(name));
        names->array.PushBack(filter);
        auto list = std::make_shared<Object>();
        list->MakeArray();
        list->array.PushBack(parms);
        list->array.PushBack(old);
        d.Set("Filter", names);
        d.Set("DecodeParms", list);
        return;
    }
    throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
}

// What the filter choice needs to know of an image.
struct ImageAttributes {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitsPerComponent = 0;
    Std::String colorSpace;
};

} // namespace

bool Document::EncodeIndirectObjectInternal(Object& object, FilterType filter, bool image, std::uint32_t width,
                                            std::uint32_t height, std::uint8_t bitsPerComponent,
                                            const Std::String& colorSpace) const
{
    if (object.type != OBJ_STREAM)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (object.value.empty())
        return false;

    const FilterInfo info = InfoOf(filter);
    if (format.version < info.minVersion || (info.needsImage && !image))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(filter));
    if (filter == FILTER_CRYPT && (!securityHandler || !UsesCryptFilters()))
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(filter));

    ObjectPtr parms;
    switch (filter) {
    case FILTER_ASCII_HEX:
        Filter::ASCIIHexEncode(object.value);
        break;
    case FILTER_ASCII_85:
        Filter::ASCII85Encode(object.value);
        break;
    case FILTER_LZW:
        if (image)
            Filter::PredictorEncode(object.value, parms, width, height, bitsPerComponent);
        Filter::LZWEncode(object.value);
        break;
    case FILTER_FLATE:
        if (image)
            Filter::PredictorEncode(object.value, parms, width, height, bitsPerComponent);
        Filter::FlateEncode(object.value);
        break;
    case FILTER_RUN_LENGTH:
        Filter::RunLengthEncode(object.value);
        break;
    case FILTER_CCITT_FAX:
        Filter::CCITTFaxEncode(object.value, parms, width, height, bitsPerComponent);
        break;
    case FILTER_JBIG2:
        Filter::JBIG2Encode(object.value, parms, width, height, bitsPerComponent);
        break;
    case FILTER_DCT:
        Filter::DCTEncode(object.value, parms, width, height, bitsPerComponent, colorSpace, compression.imageQuality);
        break;
    case FILTER_JPX:
        Filter::JPXEncode(object.value, object, width, height, bitsPerComponent, colorSpace, compression.imageQuality);
        break;
    case FILTER_CRYPT:
        parms = std::make_shared<Object>();
        parms->MakeDictionary();
        parms->dictionary.Set("Name", NewName("Identity"));
        break;
    }

    if (!parms)
        parms = NewNull();
    else if (parms->type != OBJ_DICTIONARY)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    RecordFilter(object, info.name, parms);
    return true;
}

bool Document::EncodeIndirectObject(Object& object, bool leaveUnencrypted) const
{
    if (object.value.empty())
        return false;
    if (object.type != OBJ_STREAM)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    // Data that is already filtered is never encoded again.
    if (object.dictionary.Get("Filter"))
        return false;

    // /Type and /Subtype only decide between image and ordinary stream: an
    // unreadable value makes an ordinary stream, not a failure.
    const auto nameOf = [this](const Object& stream, const char* key) -> Std::String {
        try {
            ConstObjectPtr value = stream.dictionary.Get(key);
            if (value && value->type == OBJ_REFERENCE)
                value = ReadIndirectObject(*value);
            return value && value->type == OBJ_NAME ? value->value : Std::String();
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            return Std::String();
        }
    };
    const bool isImage = nameOf(object, "Type") == "XObject" && nameOf(object, "Subtype") == "Image";
    const bool lzwOnly = format.version < PDF_VERSION_1_2;

    bool result = false;
    if (!isImage) {
        if (!compression.noStreamCompression)
            result = EncodeIndirectObjectInternal(object, lzwOnly ? FILTER_LZW : FILTER_FLATE, false, 0, 0, 0,
                                                  Std::String());
    } else {
        // The image's attributes, each under its full key or else its
        // inline-image abbreviation, references followed.
        const auto attribute = [&](const char* key, const char* shortKey) -> ConstObjectPtr {
            ConstObjectPtr value = object.dictionary.Get(key);
            if (!value)
                value = object.dictionary.Get(shortKey);
            if (value && value->type == OBJ_REFERENCE)
                value = ReadIndirectObject(*value);
            return value;
        };
        const auto integer = [](const ConstObjectPtr& value, std::int64_t& out) {
            if (!value || value->type != OBJ_NUMERIC)
                return false;
            try {
                out = value->ToInt();
                return true;
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                return false;
            }
        };
        const auto dimension = [&](const char* key, const char* shortKey) {
            std::int64_t v = 0;
            if (!integer(attribute(key, shortKey), v) || v < 0 || v > std::numeric_limits<std::uint32_t>::max())
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
            return static_cast<std::uint32_t>(v);
        };

        ImageAttributes a;
        a.width = dimension("Width", "W");
        a.height = dimension("Height", "H");

        bool imageMask = false;
        if (const ConstObjectPtr mask = attribute("ImageMask", "IM")) {
            if (mask->type != OBJ_BOOLEAN)
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
            imageMask = mask->ToBoolean();
        }

        if (const ConstObjectPtr bits = attribute("BitsPerComponent", "BPC")) {
            std::int64_t v = 0;
            if (!integer(bits, v) || (v != 1 && v != 2 && v != 4 && v != 8 && v != 16))
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
            if (v == 16 && format.version < PDF_VERSION_1_5)
                throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE);
            a.bitsPerComponent = static_cast<std::uint8_t>(v);
        } else if (imageMask) {
            a.bitsPerComponent = 1;
        } else {
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        }

        bool dropColorSpace = false;
        if (const ConstObjectPtr cs = attribute("ColorSpace", "CS")) {
            if (cs->type == OBJ_NAME) {
                a.colorSpace = cs->value;
            } else if (cs->type == OBJ_ARRAY) {
                if (cs->array.Empty())
                    throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
                ConstObjectPtr family = cs->array[0];
                if (family && family->type == OBJ_REFERENCE)
                    family = ReadIndirectObject(*family);
                if (!family || family->type != OBJ_NAME)
                    throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
                a.colorSpace = family->value;
            } else {
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
            }
            if (imageMask) {
                if (strict || !IsCSNameDeviceGray(a.colorSpace, true))
                    throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
                dropColorSpace = true;
                a.colorSpace = CS_NAME_DEVICE_GRAY_SHORT;
            } else if (!IsCSName(a.colorSpace, true) || a.colorSpace == CS_NAME_PATTERN) {
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
            }
        } else if (!imageMask) {
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
        }
        // A mask carries no colour space: the entry goes once everything
        // about the image has been read.
        if (dropColorSpace) {
            object.dictionary.Erase("ColorSpace");
            object.dictionary.Erase("CS");
        }

        const std::uint32_t w = a.width, h = a.height;
        const std::uint8_t b = a.bitsPerComponent;
        const Std::String& cs = a.colorSpace;
        const bool bilevelGray = b == 1 && IsCSNameDeviceGray(cs, true);
        const bool process = IsCSNameGray(cs, true) || IsCSNameRGB(cs, true) || IsCSNameCMYK(cs, true);
        const bool lossy = format.version >= PDF_VERSION_1_5 && !compression.asciiEncoding;
        const int mode = compression.imageCompression;
        if (bilevelGray) {
            if (!compression.noBilevelCompression)
                result = EncodeIndirectObjectInternal(
                    object, format.version < PDF_VERSION_1_4 ? FILTER_CCITT_FAX : FILTER_JBIG2, true, w, h, 1, cs);
        } else if (mode == 1 && lossy) {
            const bool jpx = process && (b == 4 || b == 8 || b == 16);
            result = EncodeIndirectObjectInternal(object, jpx ? FILTER_JPX : FILTER_FLATE, true, w, h, b, cs);
        } else if (mode == 1 && b == 8 && process) {
            result = EncodeIndirectObjectInternal(object, FILTER_DCT, true, w, h, 8, cs);
        } else if (mode == 0 || mode == 1) {
            result = EncodeIndirectObjectInternal(object, lzwOnly ? FILTER_LZW : FILTER_FLATE, true, w, h, b, cs);
        }
    }

    if (compression.asciiEncoding) {
        const bool step = EncodeIndirectObjectInternal(object, FILTER_ASCII_85, false, 0, 0, 0, Std::String());
        result = result && step;
    }
    if (securityHandler && UsesCryptFilters() && leaveUnencrypted) {
        const bool step = EncodeIndirectObjectInternal(object, FILTER_CRYPT, false, 0, 0, 0, Std::String());
        result = result && step;
    }
    return result;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
