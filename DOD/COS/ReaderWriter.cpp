#include "DOD/Util/Error.h"

#include "DOD/COS/ReaderWriter.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

const char kArrayEnd[] = "]";
const char kDictEnd[] = ">>";
const char kEndStream[] = "endstream";
constexpr std::int64_t kEndStreamLength = 9;

// Window sizes of the per-call read cache: small for the many short reads of
// a content stream, growing for long strings and deep structures.
constexpr std::size_t kFirstWindow = 256;
constexpr std::size_t kLargestWindow = 64 * 1024;

// How many indirect /Length look-ups may be under way on one thread at once.
// Resolving a length can make the document read another stream (an object
// stream) whose length is indirect too, but never deeply; more than this is a
// loop in the file.
constexpr int kMaxLengthNesting = 16;

// What the reader asks of a byte, as bits: whether it ends a token or a
// name (white space and delimiters), whether it is white space, and whether
// a token made only of such bytes is numeric (digits, signs and points) or
// an unsigned integer (digits).
enum : unsigned char { kEndsToken = 1, kSpaceByte = 2, kNumericByte = 4, kDigitByte = 8 };

struct ByteKinds {
    unsigned char table[256] = {};
    constexpr ByteKinds()
    {
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            unsigned char kinds = 0;
            if (IsWhiteSpace(c) || IsDelimiter(c))
                kinds |= kEndsToken;
            if (IsWhiteSpace(c))
                kinds |= kSpaceByte;
            if (IsDigit(c) || c == '+' || c == '-' || c == '.')
                kinds |= kNumericByte;
            if (IsDigit(c))
                kinds |= kDigitByte;
            table[i] = kinds;
        }
    }
};
constexpr ByteKinds kByteKinds;

inline unsigned char KindsOf(char c)
{
    return kByteKinds.table[static_cast<unsigned char>(c)];
}

inline bool EndsToken(char c)
{
    return (KindsOf(c) & kEndsToken) != 0;
}

// Moves `pos` (below `length`) past the white space that the window of
// bytes [first, end) holds there; true when a token starts at the new
// position within the window.
inline bool TokenInWindow(const Std::String& window, std::int64_t first, std::int64_t end, std::int64_t length,
                          std::int64_t& pos)
{
    if (pos < first || pos >= end)
        return false;
    const char* const bytes = window.data();
    std::size_t i = static_cast<std::size_t>(pos - first);
    const std::size_t n = static_cast<std::size_t>(std::min(end, length) - first);
    while (i < n && (KindsOf(bytes[i]) & kSpaceByte))
        ++i;
    pos = first + static_cast<std::int64_t>(i);
    return i < n && !EndsToken(bytes[i]);
}

bool IsMarker(const Object& o, const char* marker)
{
    return o.type == OBJ_UNSET && o.value == marker;
}

// The value of each hex digit; -1 for the other bytes.
struct HexValues {
    signed char table[256] = {};
    constexpr HexValues()
    {
        for (int c = 0; c < 256; ++c)
            table[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                       : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                                              : static_cast<signed char>(-1);
    }
};
constexpr HexValues kHexValues;

inline int HexValue(char c)
{
    return kHexValues.table[static_cast<unsigned char>(c)];
}

// The indirect /Length objects being resolved on this thread: a stream whose
// length refers back to itself (directly or through other streams) would
// otherwise recurse without end.
struct LengthResolution {
    static thread_local std::vector<std::pair<ObjectNumber, GenerationNumber>> active;

    LengthResolution(ObjectNumber objNum, GenerationNumber genNum)
    {
        const auto key = std::make_pair(objNum, genNum);
        if (active.size() >= static_cast<std::size_t>(kMaxLengthNesting) ||
            std::find(active.begin(), active.end(), key) != active.end())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
        active.push_back(key);
    }
    ~LengthResolution() { active.pop_back(); }
    LengthResolution(const LengthResolution&) = delete;
    LengthResolution& operator=(const LengthResolution&) = delete;
};
thread_local std::vector<std::pair<ObjectNumber, GenerationNumber>> LengthResolution::active;

// Drops what an array put on the reader's member list when its reading
// ends; a list grown beyond kKeptMembers by a long array lets its room go
// once the outermost array is done.
class MemberListEnd {
public:
    static constexpr std::size_t kKeptMembers = 4096;

    MemberListEnd(std::vector<ObjectPtr>& list, std::size_t first) : m_list(list), m_first(first) {}
    ~MemberListEnd()
    {
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(m_first), m_list.end());
        if (m_first == 0 && m_list.capacity() > kKeptMembers)
            std::vector<ObjectPtr>().swap(m_list);
    }
    MemberListEnd(const MemberListEnd&) = delete;
    MemberListEnd& operator=(const MemberListEnd&) = delete;

private:
    std::vector<ObjectPtr>& m_list;
    const std::size_t m_first;
};

class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth)
    {
        if (m_depth >= ReaderWriter::kMaxNestingDepth)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, m_depth);
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

template <typename Integer> void AppendDecimal(Std::String& out, Integer value)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// Turns foreign exceptions into library errors at the public boundary.
template <typename F> auto Guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (...) {
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    }
}

} // namespace

ReaderWriter::ReaderWriter(IO::Stream::Ptr stream_, const IndirectObjectSource* document_, PDFVersion version_,
                           bool strict_)
    : stream(std::move(stream_)), document(document_), version(version_), strict(strict_)
{
    if (!stream)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    writePos = stream->GetLength();
    m_readOnlyStream = stream->IsReadOnly();
}

void ReaderWriter::SetReadPos(std::int64_t pos)
{
    if (pos < 0 || pos >= stream->GetLength())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    readPos = pos;
}

void ReaderWriter::SetWritePos(std::int64_t pos)
{
    if (pos < 0)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    writePos = pos;
}

// ---------------------------------------------------------------------------
// Byte access

void ReaderWriter::BeginRead()
{
    m_length = m_streamLength = stream->GetLength();
    if (readLimit >= 0 && readLimit < m_length)
        m_length = readLimit;
    m_depth = 0;
    m_closedAtEnd = false;
    m_skippedTooDeep = false;
    // The bytes of a stream that cannot change stay good from one call to
    // the next: reads of neighbouring objects (the entries of a table, the
    // numbers and keyword before an object's value) share one window. A
    // window that ends beyond this call's end is cut to it, so that a read
    // still stops there; a read away from the window starts afresh.
    if (m_windowEnd > m_windowFirst && readPos >= m_windowFirst && readPos <= m_windowEnd && m_readOnlyStream) {
        m_windowEnd = std::min(m_windowEnd, m_length);
        if (m_windowEnd > m_windowFirst)
            return;
    }
    m_windowFirst = m_windowEnd = 0;
    m_windowSize = kFirstWindow;
}

char ReaderWriter::FillWindow(std::int64_t pos)
{
    // Past the end is the stream's own failure for a bad position.
    if (pos < 0 || pos >= m_length)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // A read that steps back before the window (looking behind a found
    // "endobj") gets a window that ends at its position, so that the next
    // steps back find their bytes in it too.
    std::int64_t first = pos;
    if (pos < m_windowFirst && m_windowEnd > m_windowFirst)
        first = std::max<std::int64_t>(0, pos + 1 - static_cast<std::int64_t>(m_windowSize));
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(m_windowSize, m_length - first));
    stream->GetChars(first, n, m_window);
    m_windowFirst = first;
    m_windowEnd = first + static_cast<std::int64_t>(m_window.size());
    if (m_windowSize < kLargestWindow)
        m_windowSize *= 2;
    if (pos >= m_windowEnd)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return m_window[static_cast<std::size_t>(pos - first)];
}

// ---------------------------------------------------------------------------
// Reading

ObjectPtr ReaderWriter::NewObject()
{
    if (m_spare.empty())
        return std::make_shared<Object>();
    ObjectPtr object = std::move(m_spare.back());
    m_spare.pop_back();
    return object;
}

void ReaderWriter::Recycle(ObjectPtr&& object)
{
    ObjectPtr held = std::move(object);
    if (!held || held.use_count() != 1 || m_spare.size() >= kMaxSpareObjects)
        return;
    Object& o = *held;
    if (!o.array.items.empty()) {
        for (ObjectPtr& member : o.array.items)
            Recycle(std::move(member));
        o.Clear();
    } else if (o.dictionary.Capacity() != 0) {
        o.Clear();
    } else {
        // What Clear does to an object without members (nearly every one a
        // content stream hands back), without the call.
        o.type = OBJ_UNSET;
        o.objNum = 0;
        o.genNum = 0;
        o.value.clear();
    }
    m_spare.push_back(std::move(held));
}

ObjectPtr ReaderWriter::ReadObject(bool skeleton, bool references)
{
    return Guarded([&] {
        BeginRead();
        ObjectPtr object = ReadObjectRecurse(skeleton, references);
        if (!object)
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        return object;
    });
}

ObjectPtr ReaderWriter::ReadObjectTry(bool skeleton, bool references)
{
    return Guarded([&] {
        BeginRead();
        // Most calls of a content stream's reader read one number or
        // keyword: straight to it.
        if (readPos < m_length && TokenInWindow(m_window, m_windowFirst, m_windowEnd, m_length, readPos))
            return Token(readPos, references);
        return ReadObjectRecurse(skeleton, references);
    });
}

ObjectPtr ReaderWriter::ReadObjectRecurse(bool skeleton, bool references)
{
    while (readPos < m_length) {
        // White space that the window holds is passed over in one step, and
        // a token that starts there is read at once; anything else goes byte
        // by byte below.
        if (TokenInWindow(m_window, m_windowFirst, m_windowEnd, m_length, readPos))
            return Token(readPos, references);
        if (readPos >= m_length)
            break;
        const char c = Next();
        if (!EndsToken(c))
            return Token(readPos - 1, references);
        if (KindsOf(c) & kSpaceByte)
            continue;
        switch (c) {
        case '%':
            while (readPos < m_length && !IsEOL(Next())) {
            }
            break;
        case '(':
            return LiteralStringContext(skeleton);
        case '/':
            return NameContext();
        case '[':
            return ArrayContext(skeleton);
        case '<':
            if (readPos < m_length && At(readPos) == '<') {
                ++readPos;
                return DictonaryOrStreamContext(skeleton);
            }
            return HexStringContext(skeleton);
        case '>': {
            // A dictionary's end cut off between its two bytes.
            if (EndsOpenObject()) {
                auto marker = NewObject();
                marker->value = kDictEnd;
                return marker;
            }
            if (readPos >= m_length || At(readPos) != '>')
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            ++readPos;
            auto marker = NewObject();
            marker->value = kDictEnd;
            return marker;
        }
        case ']': {
            auto marker = NewObject();
            marker->value = kArrayEnd;
            return marker;
        }
        default: // ")", "{" and "}" have no syntax of their own here
            break;
        }
    }
    return ObjectPtr();
}

ObjectPtr ReaderWriter::Token(std::int64_t start, bool references)
{
    // The token's kinds (numeric, unsigned integer) gather as its bytes are
    // scanned in the window; a byte read outside it leaves them to the
    // whole-token tests below.
    unsigned char kinds = kNumericByte | kDigitByte;
    bool kindsKnown = true;
    std::int64_t end = start;
    while (end < m_length) {
        if (end >= m_windowFirst && end < m_windowEnd) {
            const char* const from = m_window.data() + (end - m_windowFirst);
            const char* const stop = m_window.data() + (std::min(m_windowEnd, m_length) - m_windowFirst);
            // The window's string ends in a NUL, which ends a token, so the
            // scan needs no bound of its own; one that ran past the bytes
            // this read may use is cut back to them, its kinds unknown.
            const char* p = from;
            unsigned char k;
            while (!((k = KindsOf(*p)) & kEndsToken)) {
                kinds &= k;
                ++p;
            }
            if (p > stop) {
                p = stop;
                kindsKnown = false;
            }
            end += p - from;
            if (p < stop)
                break;
            continue;
        }
        if (EndsToken(At(end)))
            break;
        kindsKnown = false;
        ++end;
    }
    auto object = NewObject();
    if (start >= m_windowFirst && end <= m_windowEnd) {
        // A new object's text is empty: appending is the plain copy.
        object->value.append(m_window.data() + (start - m_windowFirst), static_cast<std::size_t>(end - start));
    } else {
        object->value.reserve(static_cast<std::size_t>(end - start));
        for (std::int64_t p = start; p < end; ++p)
            object->value.push_back(At(p));
    }
    readPos = end;

    const bool unsignedInteger = kindsKnown ? (kinds & kDigitByte) != 0 : IsUnsignedInteger(object->value);
    if (references && end < m_length && IsWhiteSpace(At(end)) && unsignedInteger) {
        // "n g R": exactly one white-space byte between g and R, and R ends
        // its token. Anything else leaves the number alone.
        Std::String generation;
        bool isReference = ReadObjectAsUnsignedInt(generation) && readPos < m_length && IsWhiteSpace(Next()) &&
                           readPos < m_length && Next() == 'R' && readPos < m_length;
        if (isReference) {
            const char after = At(readPos);
            isReference = IsWhiteSpace(after) || IsDelimiter(after);
        }
        std::int32_t gen = 0;
        // A generation beyond 16 bits names no object: keep the tokens as
        // they are rather than folding the number into another one.
        if (isReference && Str2Int(generation, 10, gen) && gen >= 0 && gen <= 65535) {
            object->type = OBJ_NUMERIC;
            const ObjectNumber objNum = static_cast<ObjectNumber>(object->ToInt());
            // Taken as read: whether the numbers name an object is for the
            // document to judge.
            object->Clear();
            object->type = OBJ_REFERENCE;
            object->objNum = objNum;
            object->genNum = static_cast<GenerationNumber>(gen);
            return object;
        }
        readPos = end;
    }

    // Numeric bytes and the letters of "true" and "false" never meet.
    if (kindsKnown ? (kinds & kNumericByte) != 0 : IsNumeric(object->value))
        object->type = OBJ_NUMERIC;
    else if (IsBoolean(object->value))
        object->type = OBJ_BOOLEAN;
    else if (object->value.size() == 4 && std::memcmp(object->value.data(), "null", 4) == 0)
        object->MakeNullObject();
    return object;
}

bool ReaderWriter::ReadObjectAsUnsignedInt(Std::String& text)
{
    text.clear();
    while (readPos < m_length && IsWhiteSpace(At(readPos)))
        ++readPos;
    while (readPos < m_length && IsDigit(At(readPos)))
        text.push_back(Next());
    if (text.empty() || readPos >= m_length)
        return false;
    const char after = At(readPos);
    return IsWhiteSpace(after) || IsDelimiter(after);
}

ObjectPtr ReaderWriter::NameContext()
{
    auto object = NewObject();
    object->type = OBJ_NAME;
    Std::String& name = object->value;
    const bool escapes = version >= PDF_VERSION_1_2;
    while (readPos < m_length) {
        // The plain bytes that the window holds go over in one piece.
        if (readPos >= m_windowFirst && readPos < m_windowEnd) {
            const char* const from = m_window.data() + (readPos - m_windowFirst);
            const char* const end = m_window.data() + (std::min(m_windowEnd, m_length) - m_windowFirst);
            const char* p = from;
            while (p < end && !EndsToken(*p) && *p != '#')
                ++p;
            name.append(from, static_cast<std::size_t>(p - from));
            readPos += p - from;
            if (readPos >= m_length)
                break;
        }
        const char c = At(readPos);
        if (IsWhiteSpace(c) || IsDelimiter(c))
            break;
        ++readPos;
        if (c != '#' || !escapes) {
            name.push_back(c);
            continue;
        }
        if (readPos + 2 <= m_length) {
            const int hi = HexValue(At(readPos));
            const int lo = HexValue(At(readPos + 1));
            // "#00" would put a NUL into the name, which names never hold.
            if (hi >= 0 && lo >= 0 && (hi | lo) != 0) {
                name.push_back(static_cast<char>(hi * 16 + lo));
                readPos += 2;
                continue;
            }
        }
        if (strict)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        // Kept as a literal "#"; the bytes after it are read again as
        // ordinary name bytes.
        name.push_back('#');
    }
    return object;
}

ObjectPtr ReaderWriter::LiteralStringContext(bool skeleton)
{
    auto object = NewObject();
    object->type = OBJ_STRING;
    Std::String& out = object->value;
    auto put = [&](char ch) {
        if (!skeleton)
            out.push_back(ch);
    };
    std::int64_t depth = 1;
    for (;;) {
        // The plain bytes that the window holds go over in one piece.
        if (readPos >= m_windowFirst && readPos < m_windowEnd && readPos < m_length) {
            const char* const from = m_window.data() + (readPos - m_windowFirst);
            const char* const end = m_window.data() + (std::min(m_windowEnd, m_length) - m_windowFirst);
            const char* p = from;
            while (p < end && *p != '(' && *p != ')' && *p != '\\' && *p != '\r')
                ++p;
            if (!skeleton)
                out.append(from, static_cast<std::size_t>(p - from));
            readPos += p - from;
        }
        if (EndsOpenObject())
            return object;
        char c = Next();
        switch (c) {
        case '\r':
            if (readPos < m_length && At(readPos) == '\n')
                ++readPos;
            put('\n');
            break;
        case '(':
            ++depth;
            put(c);
            break;
        case ')':
            if (--depth == 0)
                return object;
            put(c);
            break;
        case '\\':
            if (EndsOpenObject())
                return object;
            c = Next();
            switch (c) {
            case 'n':
                put('\n');
                break;
            case 'r':
                put('\r');
                break;
            case 't':
                put('\t');
                break;
            case 'b':
                put('\b');
                break;
            case 'f':
                put('\f');
                break;
            case '\r': // line continuation
                if (readPos < m_length && At(readPos) == '\n')
                    ++readPos;
                break;
            case '\n':
                break;
            default:
                if (IsOctal(c)) {
                    unsigned value = static_cast<unsigned>(c - '0');
                    for (int i = 0; i < 2 && readPos < m_length && IsOctal(At(readPos)); ++i)
                        value = value * 8 + static_cast<unsigned>(Next() - '0');
                    put(static_cast<char>(value & 0xFF));
                } else {
                    put(c); // "(", ")", "\" and unknown escapes give the byte itself
                }
            }
            break;
        default:
            put(c);
        }
    }
}

ObjectPtr ReaderWriter::HexStringContext(bool skeleton)
{
    auto object = NewObject();
    object->type = OBJ_STRING;
    auto nextDigit = [&] {
        char c;
        do {
            if (EndsOpenObject())
                return '>';
            c = Next();
        } while (IsWhiteSpace(c));
        return c;
    };
    for (;;) {
        // Pairs of digits that the window holds are read from it directly
        // (the window never reaches beyond the data's end).
        if (readPos >= m_windowFirst && readPos < m_windowEnd) {
            const char* p = m_window.data() + (readPos - m_windowFirst);
            const char* const end = m_window.data() + (m_windowEnd - m_windowFirst);
            const char* const from = p;
            int hi, lo;
            while (end - p >= 2 && (hi = HexValue(p[0])) >= 0 && (lo = HexValue(p[1])) >= 0) {
                if (!skeleton)
                    object->value.push_back(static_cast<char>(hi * 16 + lo));
                p += 2;
            }
            readPos += p - from;
        }
        const char hiChar = nextDigit();
        if (hiChar == '>')
            return object;
        char loChar = nextDigit();
        const bool last = loChar == '>';
        if (last)
            loChar = '0'; // an odd number of digits: the last one is the high half
        const int hi = HexValue(hiChar), lo = HexValue(loChar);
        if (hi < 0 || lo < 0)
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
        if (!skeleton)
            object->value.push_back(static_cast<char>(hi * 16 + lo));
        if (last)
            return object;
    }
}

ObjectPtr ReaderWriter::SkipNestedValue()
{
    m_skippedTooDeep = true;
    // Brackets are counted, not followed: strings and comments are passed
    // over so that brackets inside them do not count.
    std::int64_t open = 1;
    while (open > 0) {
        if (readPos >= m_length) {
            if (EndsOpenObject())
                break;
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        }
        const char c = Next();
        switch (c) {
        case '%':
            while (readPos < m_length && !IsEOL(Next())) {
            }
            break;
        case '(':
            Recycle(LiteralStringContext(true));
            break;
        case '[':
            ++open;
            break;
        case ']':
            --open;
            break;
        case '<':
            if (readPos < m_length && At(readPos) == '<') {
                ++readPos;
                ++open;
            } else {
                Recycle(HexStringContext(true));
            }
            break;
        case '>':
            if (readPos < m_length && At(readPos) == '>') {
                ++readPos;
                --open;
            }
            break;
        default:
            break;
        }
    }
    auto object = NewObject();
    object->MakeNullObject();
    return object;
}

ObjectPtr ReaderWriter::ArrayContext(bool skeleton)
{
    if (m_skipTooDeep && m_depth >= kMaxNestingDepth)
        return SkipNestedValue();
    DepthGuard guard(m_depth);
    auto object = NewObject();
    object->MakeArray();
    // The members gather on the reader's own list, which keeps its room from
    // one array to the next (a nested array's above its parent's), and the
    // array takes them in one step; members of an array that fails go with
    // the list's end.
    const std::size_t first = m_members.size();
    MemberListEnd end(m_members, first);
    for (;;) {
        ObjectPtr member = ReadObjectRecurse(skeleton, true);
        if (!member && EndsOpenObject())
            break;
        if (!member)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        if (IsMarker(*member, kArrayEnd)) {
            Recycle(std::move(member));
            break;
        }
        if (member->type == OBJ_STREAM)
            object->array.PushBack(std::move(member)); // refused, as in any array
        m_members.push_back(std::move(member));
    }
    object->array.items.assign(std::make_move_iterator(m_members.begin() + static_cast<std::ptrdiff_t>(first)),
                               std::make_move_iterator(m_members.end()));
    return object;
}

ObjectPtr ReaderWriter::DictonaryOrStreamContext(bool skeleton)
{
    if (m_skipTooDeep && m_depth >= kMaxNestingDepth)
        return SkipNestedValue();
    auto object = NewObject();
    {
        DepthGuard guard(m_depth);
        object->MakeDictionary();
        auto readKey = [&] {
            ObjectPtr o = ReadObjectRecurse(skeleton, false);
            if (!o && !EndsOpenObject())
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            return o;
        };
        for (;;) {
            ObjectPtr key = readKey();
            // PostScript-style "def" between entries is noise.
            while (key && key->type == OBJ_UNSET && key->value == "def") {
                Recycle(std::move(key));
                key = readKey();
            }
            if (!key)
                break;
            if (IsMarker(*key, kDictEnd)) {
                Recycle(std::move(key));
                break;
            }
            const bool isName = key->type == OBJ_NAME;
            ObjectPtr value = ReadObjectRecurse(skeleton, isName);
            if (!value && EndsOpenObject()) {
                Recycle(std::move(key));
                break;
            }
            if (!value)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            // A key without its value ("<< /A >>"): the ">>" closes this
            // dictionary, not the one around it.
            if (IsMarker(*value, kDictEnd)) {
                Recycle(std::move(value));
                Recycle(std::move(key));
                break;
            }
            if (!isName || value->type == OBJ_NULL) {
                // A key of another kind is dropped with its value.
                Recycle(std::move(value));
                Recycle(std::move(key));
                continue;
            }
            object->dictionary.Set(key->value, std::move(value));
            Recycle(std::move(key));
        }
    }

    // "stream" after the dictionary, with a white-space byte after it.
    std::int64_t i = readPos;
    while (i < m_length && IsWhiteSpace(At(i)))
        ++i;
    if (i + 7 < m_length) {
        static const char kStream[] = "stream";
        bool match = true;
        for (int k = 0; k < 6 && match; ++k)
            match = At(i + k) == kStream[k];
        if (match && IsWhiteSpace(At(i + 6))) {
            readPos = i + 6;
            StreamContext(*object, skeleton);
        }
    }
    return object;
}

std::int64_t ReaderWriter::StreamLength(const Object& object)
{
    ConstObjectPtr length = object.dictionary.Get("Length");
    if (!length)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    if (length->type == OBJ_REFERENCE) {
        if (!document)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        LengthResolution resolving(length->objNum, length->genNum);
        length = document->ReadIndirectObject(length->objNum, length->genNum);
        if (!length)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    }
    if (length->type != OBJ_NUMERIC)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const std::int64_t value = length->ToInt();
    // Checked as a whole: a length beyond 32 bits is damage, not a smaller
    // length after truncation.
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, value);
    return value;
}

void ReaderWriter::StreamContext(Object& object, bool skeleton)
{
    object.type = OBJ_STREAM;
    if (skeleton)
        return;
    // The data is bounded by its own length or end marker, not by the read
    // limit: bytes that look like an object header may stand in it.
    m_length = stream->GetLength();

    std::int64_t length = 0;
    try {
        length = StreamLength(object);
    } catch (const Error&) {
        if (strict)
            throw;
        length = 0; // found by the search below
    }

    // Where the data starts: after LF or CR LF; loose forms only when
    // tolerant, where any other white-space byte belongs to the data.
    const std::int64_t b = readPos;
    auto byteAt = [&](std::int64_t p) { return p < m_length ? At(p) : '\0'; };
    auto has = [&](std::int64_t p) { return p < m_length; };
    std::int64_t start;
    if (At(b) == '\n')
        start = b + 1;
    else if (At(b) == '\r' && has(b + 1) && byteAt(b + 1) == '\n')
        start = b + 2;
    else if (strict)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    else if (At(b) == ' ' && has(b + 2) && byteAt(b + 1) == '\r' && byteAt(b + 2) == '\n')
        start = b + 3;
    else if (At(b) == ' ' && has(b + 1) && byteAt(b + 1) == '\n')
        start = b + 2;
    else if (At(b) == '\r')
        start = b + 1;
    else
        start = b;

    auto isEndStreamAt = [&](std::int64_t p) {
        if (p < 0 || p + kEndStreamLength > m_length)
            return false;
        for (std::int64_t k = 0; k < kEndStreamLength; ++k)
            if (At(p + k) != kEndStream[k])
                return false;
        return true;
    };
    // The word (regular characters, at most a few more than "endstream"
    // has) at `p`.
    auto wordAt = [&](std::int64_t p) {
        Std::String word;
        while (p < m_length && word.size() < 16 && !IsWhiteSpace(At(p)) && !IsDelimiter(At(p)))
            word += At(p++);
        return word;
    };
    // What ends a stream when its "endstream" is damaged: "endobj", or a
    // word that is plainly a misspelt "endstream" ("endstrem", "endsteam",
    // "ENDSTREAM").
    auto isEndObj = [](const Std::String& word) { return word == "endobj"; };
    auto isMisspeltEndStream = [](const Std::String& word) {
        if (word.size() < 6 || word.size() > 12 || word == "endobj")
            return false;
        Std::String lower;
        for (char c : word)
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return lower.compare(0, 4, "ends") == 0 || lower.compare(0, 5, "endst") == 0 ||
               (lower.compare(0, 3, "end") == 0 && lower.find("str") != Std::String::npos);
    };

    // The data runs `length` bytes from `from` when "endstream" follows
    // (after at most two end-of-line bytes); tolerantly also when, after
    // white space, "endobj" or a misspelt "endstream" does, so that a
    // damaged end never makes the search below run into the next object.
    auto takeLength = [&](std::int64_t from) {
        const std::int64_t end = from + length;
        if (end > m_length)
            return false;
        std::int64_t p = end;
        for (int k = 0; k < 2 && p < m_length && IsEOL(At(p)); ++k)
            ++p;
        if (isEndStreamAt(p)) {
            stream->GetChars(from, static_cast<std::size_t>(length), object.value);
            readPos = p + kEndStreamLength;
            return true;
        }
        if (strict)
            return false;
        p = end;
        while (p < m_length && IsWhiteSpace(At(p)))
            ++p;
        const Std::String word = wordAt(p);
        if (isEndObj(word) || isMisspeltEndStream(word)) {
            stream->GetChars(from, static_cast<std::size_t>(length), object.value);
            readPos = isEndObj(word) ? p : p + static_cast<std::int64_t>(word.size());
            return true;
        }
        return false;
    };

    if (length > 0) {
        if (takeLength(start))
            return;
        // "stream" and a space before the data, the length counted after
        // the space.
        if (!strict && start == b && At(b) == ' ' && takeLength(b + 1))
            return;
        if (strict)
            throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);
    }

    // The length is missing, wrong or zero: the data runs to the next
    // "endstream", less the end-of-line marker before it. Tolerantly, an
    // "endobj" before that "endstream" ends the data there instead (with a
    // misspelt "endstream" just before it left out): the "endstream" found
    // further on belongs to another object.
    // Both searches stay within the data this read may see.
    const auto find = [&](const char* word, std::int64_t wordLength, std::int64_t before) {
        const std::int64_t last = std::min(before < 0 ? m_length : before + wordLength, m_length) - wordLength;
        return start <= last ? stream->FindString(word, start, last, IO::InputStream::Forward) : -1;
    };
    std::int64_t found = find(kEndStream, kEndStreamLength, -1);
    std::int64_t resume = found + kEndStreamLength;
    if (!strict && start < m_length) {
        const std::int64_t endObj = find("endobj", 6, found);
        if (endObj >= 0 && (found < 0 || endObj < found)) {
            found = endObj;
            resume = endObj;
            // A misspelt "endstream" on the line before "endobj".
            std::int64_t q = endObj;
            while (q > start && IsWhiteSpace(At(q - 1)))
                --q;
            std::int64_t w = q;
            while (w > start && !IsWhiteSpace(At(w - 1)) && !IsDelimiter(At(w - 1)) && q - w <= 12)
                --w;
            if (w < q && (w == start || IsEOL(At(w - 1))) && isMisspeltEndStream(wordAt(w)) &&
                static_cast<std::int64_t>(wordAt(w).size()) == q - w)
                found = w;
        }
    }
    if (found < 0) {
        // A file cut off inside its last stream, whose length runs past the
        // end of the file: tolerantly, the data is what there is of it.
        // Without such a length, a stream that never ends is damage.
        if (strict || start >= m_length || length <= 0 || start + length <= m_length)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        object.value.clear();
        stream->GetChars(start, static_cast<std::size_t>(m_length - start), object.value);
        readPos = m_length;
        // Cut off as a string or dictionary is: damage the caller records.
        EndsOpenObject();
        return;
    }
    // One end-of-line marker (CR LF, LF or CR) stands before "endstream";
    // an end-of-line byte before it is the data's own last byte.
    // Ending at "endobj", the data lost the end of line before "endstream"
    // as well as the one before "endobj".
    std::int64_t dataEnd = found;
    for (int marker = found == resume ? 2 : 1; marker > 0; --marker) {
        if (dataEnd - 2 >= start && At(dataEnd - 2) == '\r' && At(dataEnd - 1) == '\n')
            dataEnd -= 2;
        else if (dataEnd > start && IsEOL(At(dataEnd - 1)))
            --dataEnd;
    }
    object.value.clear();
    if (dataEnd > start)
        stream->GetChars(start, static_cast<std::size_t>(dataEnd - start), object.value);
    readPos = resume;
}

// ---------------------------------------------------------------------------
// Writing

void ReaderWriter::WriteObject(const Object& object)
{
    Guarded([&] {
        m_out.clear();
        try {
            WriteObjectRecurse(object);
        } catch (...) {
            // What was produced before the failure still goes out, so the
            // write position stays after the bytes actually written.
            try {
                Flush();
            } catch (...) {
                // The write's own failure is rethrown below; a flush that fails
                // as well adds nothing to it.
            }
            throw;
        }
        Flush();
    });
}

void ReaderWriter::Flush()
{
    if (m_out.empty())
        return;
    stream->PutChars(writePos, m_out.data(), m_out.size());
    writePos += static_cast<std::int64_t>(m_out.size());
    m_out.clear();
}

void ReaderWriter::WriteName(const Std::String& name)
{
    static const char kHex[] = "0123456789abcdef";
    const bool escapes = version >= PDF_VERSION_1_2;
    m_out.push_back('/');
    for (const char c : name) {
        if (c == '\0')
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        const unsigned char u = static_cast<unsigned char>(c);
        // Only the printable bytes other than delimiters and "#" stand for
        // themselves; any other byte written raw is read differently by
        // other readers (a vertical tab or a byte above 0x7E ends the name
        // in some, is taken as another character in others).
        const bool regular = u > 0x20 && u < 0x7F && !IsDelimiter(c) && c != '#';
        if (regular || (!escapes && !IsWhiteSpace(c) && !IsDelimiter(c))) {
            // Before PDF 1.2 names have no escapes: what is no white space or
            // delimiter goes as it is.
            m_out.push_back(c);
        } else {
            if (!escapes)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            m_out.push_back('#');
            m_out.push_back(kHex[u >> 4]);
            m_out.push_back(kHex[u & 0x0F]);
        }
    }
    m_out.push_back(' ');
}

void ReaderWriter::WriteEntries(const Object& object, bool skipLength)
{
    const Dictionary& dict = object.dictionary;
    for (std::size_t i = 0; i < dict.Size(); ++i) {
        const Dictionary::DicItem& item = dict[i];
        if (!item.object)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        if (item.object->type == OBJ_NULL || (skipLength && item.key == "Length"))
            continue;
        WriteName(item.key);
        WriteObjectRecurse(*item.object);
    }
}

void ReaderWriter::WriteObjectRecurse(const Object& object)
{
    switch (object.type) {
    case OBJ_UNSET:
    case OBJ_BOOLEAN:
    case OBJ_NUMERIC:
        m_out += object.value;
        m_out.push_back(' ');
        return;
    case OBJ_REFERENCE:
        AppendDecimal(m_out, object.objNum);
        m_out.push_back(' ');
        AppendDecimal(m_out, object.genNum);
        m_out += " R ";
        return;
    case OBJ_STRING:
        m_out.push_back('(');
        for (const char c : object.value) {
            switch (c) {
            case '(':
            case ')':
            case '\\':
                m_out.push_back('\\');
                m_out.push_back(c);
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            default:
                m_out.push_back(c);
            }
        }
        m_out += ") ";
        return;
    case OBJ_NAME:
        WriteName(object.value);
        return;
    case OBJ_ARRAY:
        m_out += "[ ";
        for (const ObjectPtr& member : object.array.items) {
            if (member)
                WriteObjectRecurse(*member);
            else
                m_out += "null ";
        }
        m_out += "] ";
        return;
    case OBJ_DICTIONARY:
        m_out += "<< ";
        WriteEntries(object, false);
        m_out += ">> ";
        return;
    case OBJ_STREAM:
        m_out += "<< /Length ";
        AppendDecimal(m_out, object.value.size());
        m_out.push_back(' ');
        WriteEntries(object, true);
        m_out += ">> stream\n";
        // The data goes straight to the stream rather than through the
        // collected output.
        Flush();
        if (!object.value.empty()) {
            stream->PutChars(writePos, object.value.data(), object.value.size());
            writePos += static_cast<std::int64_t>(object.value.size());
        }
        m_out += "\nendstream ";
        return;
    case OBJ_NULL:
        m_out += "null ";
        return;
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(object.type));
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
