#pragma once
// Reads PDF syntax from a byte stream into objects and writes objects back,
// one object per call, each at its own position. Knows nothing of files,
// cross-reference tables or "obj"/"endobj" framing: callers read those as
// separate objects (bare keywords come back as unset objects holding their
// text, as do the closing markers "]" and ">>").
//
// Unless strict, reading tolerates damage: a stream whose /Length is missing
// or wrong is found by searching for "endstream", a loose end of line after
// "stream" is accepted, and a bad "#" escape in a name is kept as literal
// bytes.

#include "DOD/COS/IndirectObjectSource.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/PDFVersion.h"
#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

class ReaderWriter {
public:
    // Arrays and dictionaries nested deeper than this are refused as
    // damage (ERR_PDF_STRUCTURE) rather than exhausting the stack.
    static constexpr int kMaxNestingDepth = 256;

    // `document` (may be null, not owned, must outlive the reader) resolves
    // an indirect /Length. Reading starts at 0; writing appends.
    ReaderWriter(IO::Stream::Ptr stream, const IndirectObjectSource* document, PDFVersion version, bool strict);
    virtual ~ReaderWriter() = default;

    ReaderWriter(const ReaderWriter&) = delete;
    ReaderWriter& operator=(const ReaderWriter&) = delete;

    std::int64_t GetReadPos() const { return readPos; }
    std::int64_t GetWritePos() const { return writePos; }
    // ERR_OUT_OF_RANGE unless 0 <= pos < the stream's length.
    void SetReadPos(std::int64_t pos);
    // ERR_OUT_OF_RANGE for a negative position; beyond the end is fine.
    void SetWritePos(std::int64_t pos);
    // Reads see the data as ending at `end` (a negative value or one beyond
    // the stream's length: at the stream's end): an object that runs past it
    // fails as one the data ends in. Only a stream's data, placed by its
    // /Length or by "endstream", may reach beyond. Reads of a damaged file
    // bound each object by the next object header this way, so that an
    // unterminated string, array or dictionary costs the bytes up to the
    // next object, not the rest of the file.
    void SetReadLimit(std::int64_t end) { readLimit = end; }
    // With `close` on, data that ends inside an object (a file or an object
    // stream cut off) ends what is open there: the string so far, the array
    // and dictionary with the members read before it (a key without its
    // value dropped). A read limit is no such end: an object that runs into
    // it still fails. Off, the same read fails as the data's end makes it
    // fail. Tolerant reads of a document's objects turn it on;
    // ClosedAtDataEnd then tells whether the last read was ended so, which
    // is damage to record.
    void CloseAtDataEnd(bool close) { m_closeAtEnd = close; }
    bool ClosedAtDataEnd() const { return m_closedAtEnd; }
    // With `skip` on, an array or dictionary that opens past the nesting
    // limit is passed over to its closing bracket without being followed
    // and read as null (a dictionary entry with it is dropped), so that the
    // rest of the object reads; SkippedTooDeep then tells whether the last
    // read did so, which is damage to record. Off, such a value fails the
    // read with ERR_PDF_STRUCTURE. Tolerant reads of a document's objects
    // turn it on.
    void SkipTooDeep(bool skip) { m_skipTooDeep = skip; }
    bool SkippedTooDeep() const { return m_skippedTooDeep; }

    // The next object from the read position, moving past it. `skeleton`
    // skips string contents and stream data; `references` recognises
    // "n g R" at the top level (members and values always recognise it).
    // Never empty: data that ends before an object gives ERR_OBJECT_NOT_FOUND.
    ObjectPtr ReadObject(bool skeleton, bool references);
    // The same, but an empty pointer when the data ends before an object.
    ObjectPtr ReadObjectTry(bool skeleton, bool references);

    // Writes the object at the write position, followed by one space, and
    // moves the write position past it.
    void WriteObject(const Object& object);

    // Hands back an object the caller read and is done with: when no one
    // else holds it, it (and the members of an array, by the same rule) is
    // emptied and its memory serves a later read, which gives it out as a
    // new object would be. A reader of many small objects (a content
    // stream) so spares their allocations.
    void Recycle(ObjectPtr&& object);

private:
    std::int64_t readPos = 0;
    std::int64_t writePos = 0;
    std::int64_t readLimit = -1;
    IO::Stream::Ptr stream;
    const IndirectObjectSource* document = nullptr;
    PDFVersion version;
    bool strict;
    // Whether the stream refuses changes, asked once: the bytes of such a
    // stream stay good from one read call to the next.
    bool m_readOnlyStream = false;
    bool m_closeAtEnd = false;
    bool m_closedAtEnd = false;
    bool m_skipTooDeep = false;
    bool m_skippedTooDeep = false;
    // Whether the data ends at readPos and what is open may close there.
    bool EndsOpenObject()
    {
        if (!m_closeAtEnd || readPos < m_length || m_length < m_streamLength)
            return false;
        m_closedAtEnd = true;
        return true;
    }

    // Per read call: the stream's length and a window of its bytes. Reset at
    // the start of each call, since the caller may change the stream between
    // calls.
    std::int64_t m_length = 0;
    std::int64_t m_streamLength = 0;
    Std::String m_window;
    std::int64_t m_windowFirst = 0;
    std::int64_t m_windowEnd = 0;
    std::size_t m_windowSize = 0;
    int m_depth = 0;
    // Output collected before it goes to the stream in one write.
    Std::String m_out;
    // The members of the arrays being read, innermost last.
    std::vector<ObjectPtr> m_members;
    // Emptied objects handed back, at most kMaxSpareObjects.
    std::vector<ObjectPtr> m_spare;
    static constexpr std::size_t kMaxSpareObjects = 4096;

    // A new, empty object: a spare one when there is one.
    ObjectPtr NewObject();

    void BeginRead();
    char At(std::int64_t pos)
    {
        if (pos >= m_windowFirst && pos < m_windowEnd)
            return m_window[static_cast<std::size_t>(pos - m_windowFirst)];
        return FillWindow(pos);
    }
    char FillWindow(std::int64_t pos);
    // The byte at readPos, moving past it; ERR_WRONG_PARAM at the end.
    char Next()
    {
        const char c = At(readPos);
        ++readPos;
        return c;
    }

    ObjectPtr ReadObjectRecurse(bool skeleton, bool references);
    ObjectPtr Token(std::int64_t start, bool references);
    bool ReadObjectAsUnsignedInt(Std::String& text);
    ObjectPtr NameContext();
    ObjectPtr LiteralStringContext(bool skeleton);
    ObjectPtr HexStringContext(bool skeleton);
    ObjectPtr ArrayContext(bool skeleton);
    // Passes over the rest of an array or dictionary opened past the
    // nesting limit; a null object.
    ObjectPtr SkipNestedValue();
    ObjectPtr DictonaryOrStreamContext(bool skeleton);
    void StreamContext(Object& object, bool skeleton);
    std::int64_t StreamLength(const Object& object);

    void WriteObjectRecurse(const Object& object);
    void WriteName(const Std::String& name);
    void WriteEntries(const Object& object, bool skipLength);
    void Flush();
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
