#pragma once
// The base of every typed stream: the stream's data (decoded, as the
// document hands it over) and the dictionary entries its class does not
// model. The entries that describe the stored form (/Length, /Filter,
// /DecodeParms, /DL) are not kept: saving decides them anew.
//
// Data that were not changed are never encoded again: re-encoding a JPEG or
// JPEG 2000 image, or sending any image through a lossy filter, would lose
// what the file held. The document notes, for each stream it reads from
// the file, what it was stored as (StoredForm); when a changed typed stream
// is written, a saved form whose data are still what the stored bytes
// decode to takes those bytes back, with their filters and decoding
// parameters, instead of being encoded under the write settings
// (WriteAsStored).

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Kit/RawEntries.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class StreamBase : public CommonProperties {
public:
    Std::String Data;
    Kit::RawEntries Unmodelled;
    // A new stream made from data in stored form (a JPEG file kept as it
    // is): the filter and decoding parameters the bytes in Data decode
    // with. While a filter is set, saving writes Data as they are under
    // these entries, never encoded again; set both with SetStoredData.
    COS::ConstObjectPtr StoredFilter;
    COS::ConstObjectPtr StoredDecodeParms;

    StreamBase() : CommonProperties(PRIORITY_LARGE) {}
    // ERR_WRONG_PARAM for a null object, ERR_PDF_SYNTAX unless it is a stream.
    // The data are copied, or taken over from an object handed over by
    // DataHandOver.
    StreamBase(Document& document, const COS::ConstObjectPtr& object);

    // While one lives, the first typed stream built on this thread from
    // `raw` takes raw's data instead of copying them, leaving raw's value
    // empty. For a loader whose raw object nobody else holds and which drops
    // it once the typed object is built; decoded content and images would
    // otherwise be copied once more in full. Nested hand-overs restore the
    // one before them.
    class DataHandOver {
    public:
        explicit DataHandOver(COS::Object& raw) noexcept;
        ~DataHandOver();
        DataHandOver(const DataHandOver&) = delete;
        DataHandOver& operator=(const DataHandOver&) = delete;

    private:
        COS::Object* m_previous;
    };
    ~StreamBase() override = default;

    // A new stream with an empty dictionary and Data (with the stored
    // form's entries, when set).
    COS::ObjectPtr SaveSerialize() const override;

    // Makes Data the stored bytes `bytes`, which decode with `filter` (a
    // name or an array of names) and `decodeParms` (may be null).
    // ERR_WRONG_PARAM for an empty filter.
    void SetStoredData(Std::String bytes, COS::ConstObjectPtr filter, COS::ConstObjectPtr decodeParms = nullptr);

    // Whether `key` describes the stored form of a stream, and is therefore
    // never kept as an unmodelled entry.
    static bool IsStorageKey(const Std::String& key);

    // What identifies a run of bytes: its size and a digest of it.
    struct Print {
        std::uint64_t size = 0;
        std::size_t digest = 0;
        bool operator==(const Print& other) const { return size == other.size && digest == other.digest; }
        bool operator!=(const Print& other) const { return !(*this == other); }
    };
    static Print PrintOf(const Std::String& bytes);

    // What a stream was stored as, noted when it was read and decoded.
    struct StoredForm {
        // The stored bytes and the data they decode to.
        Print stored;
        Print decoded;
        // The stored entries that say how the bytes decode.
        COS::ConstObjectPtr filter;
        COS::ConstObjectPtr decodeParms;
        // A "ColorSpace" that decoding supplied (a JPEG 2000 image stored
        // without one): written back, it would override the colour
        // spec inside the stored data.
        COS::ConstObjectPtr addedColorSpace;
    };
    // Decodes `object`, a stream as stored (its bytes still encoded), with
    // `decode`, and returns what it was stored as.
    template <typename Decode> static StoredForm DecodeNoting(COS::Object& object, Decode&& decode)
    {
        StoredForm form = NoteStored(object);
        const bool hadColorSpace = HasColorSpace(object);
        decode(object);
        NoteDecoded(form, object, hadColorSpace);
        return form;
    }

    // Encodes `object` (decoded data) with `encode` and returns what it is
    // then stored as.
    template <typename Encode> static StoredForm EncodeNoting(COS::Object& object, Encode&& encode)
    {
        const Print decoded = PrintOf(object.value);
        encode(object);
        StoredForm form = NoteStored(object);
        form.decoded = decoded;
        return form;
    }

    // When `saved` (a typed stream's SaveSerialize: decoded data, no filter)
    // holds the data `form` decodes to, asks `readCurrent` for the number's
    // stored version now (null when it cannot be read); when that is still
    // the stored form `form` describes, its bytes go into `saved` with their
    // filter entries (a colour space that decoding supplied left out) and
    // the result is true. Otherwise `saved` stays as it was.
    template <typename ReadCurrent>
    static bool WriteAsStored(const StoredForm& form, COS::Object& saved, ReadCurrent&& readCurrent)
    {
        if (!HoldsDecodedData(form, saved))
            return false;
        COS::ObjectPtr current = readCurrent();
        return current && TakeStoredBytes(form, saved, *current);
    }

private:
    static StoredForm NoteStored(const COS::Object& stored);
    static bool HasColorSpace(const COS::Object& stream);
    static void NoteDecoded(StoredForm& form, const COS::Object& decoded, bool hadColorSpace);
    static bool HoldsDecodedData(const StoredForm& form, const COS::Object& saved);
    static bool TakeStoredBytes(const StoredForm& form, COS::Object& saved, COS::Object& current);
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
