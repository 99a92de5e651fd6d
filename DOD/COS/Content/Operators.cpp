#include "DOD/Util/Error.h"

#include "DOD/COS/Content/Operators.h"
#include "DOD/COS/Content/InlineImageFraming.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Content {

namespace {

using int64 = std::int64_t;

const char kBI[] = "BI";
const char kID[] = "ID";
const char kEI[] = "EI";
const char kStream[] = "stream";

// White space other than NUL: what may frame an inline image's "EI".
bool IsBlank(char c)
{
    return c != '\0' && IsWhiteSpace(c);
}

bool IsKeyword(const Object& o, const char* text)
{
    return o.type == OBJ_UNSET && o.value == text;
}

// The faults of damaged content a tolerant list keeps verbatim; anything
// else (memory, input/output) ends loading.
bool IsDamage(const Error& e)
{
    switch (e.Code()) {
    case ERR_PDF_SYNTAX:
    case ERR_PDF_STRUCTURE:
    case ERR_PDF_OBJECT_DAMAGED:
    case ERR_PDF_STREAM_CORRUPTED:
    case ERR_WRONG_FORMAT:
    case ERR_WRONG_PARAM:
    case ERR_OBJECT_NOT_FOUND:
    case ERR_OUT_OF_RANGE:
    case ERR_INCONSISTENCY:
        return true;
    default:
        return false;
    }
}

// The first of two keys present, short form first.
ConstObjectPtr GetShortOrFull(const Dictionary& dict, const char* shortKey, const char* fullKey)
{
    ConstObjectPtr o = dict.Get(shortKey);
    return o ? o : dict.Get(fullKey);
}

// An image dimension as a whole, non-negative number; -1 otherwise.
int64 WholeNumber(const Object& o)
{
    double v;
    try {
        v = o.ToDouble();
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return -1;
    }
    if (!std::isfinite(v) || v < 0 || v > static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        v != std::floor(v))
        return -1;
    return static_cast<int64>(v);
}

// The kind of an inline image's data, from its filter entry.
struct DataKind {
    bool ascii = false;
    bool ascii85 = false;
};

// ERR_PDF_SYNTAX for a filter entry that is neither name nor array.
DataKind GetDataKind(const Dictionary& dict)
{
    DataKind kind;
    ConstObjectPtr filter = GetShortOrFull(dict, "F", "Filter");
    if (!filter)
        return kind;
    const Object* first = nullptr;
    if (filter->type == OBJ_NAME)
        first = filter.get();
    else if (filter->type == OBJ_ARRAY) {
        if (!filter->array.Empty() && filter->array[0] && filter->array[0]->type == OBJ_NAME)
            first = filter->array[0].get();
    } else
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(filter->type));
    if (first) {
        kind.ascii85 = IsCSNameASCII85(first->value, true);
        kind.ascii = kind.ascii85 || IsCSNameASCIIHex(first->value, true);
    }
    return kind;
}

// -1 when the length cannot be known (filtered data, a colour space of
// unknown size). A malformed description is ERR_PDF_SYNTAX when `strict`
// and leaves the length unknown otherwise.
int64 ExpectedLength(const Dictionary& dict, bool strict)
{
    if (dict.Get("F") || dict.Get("Filter"))
        return -1;
    auto malformed = [&]() -> int64 {
        if (strict)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return -1;
    };
    ConstObjectPtr w = GetShortOrFull(dict, "W", "Width");
    ConstObjectPtr h = GetShortOrFull(dict, "H", "Height");
    if (!w || w->type != OBJ_NUMERIC || !h || h->type != OBJ_NUMERIC)
        return malformed();

    int64 components = 0;
    int64 bits = 1;
    ConstObjectPtr mask = GetShortOrFull(dict, "IM", "ImageMask");
    if (mask && mask->type != OBJ_BOOLEAN)
        return malformed();
    if (mask && mask->ToBoolean()) {
        components = 1;
    } else {
        ConstObjectPtr bpc = GetShortOrFull(dict, "BPC", "BitsPerComponent");
        ConstObjectPtr cs = GetShortOrFull(dict, "CS", "ColorSpace");
        if (!bpc || bpc->type != OBJ_NUMERIC || !cs || (cs->type != OBJ_NAME && cs->type != OBJ_ARRAY))
            return malformed();
        if (cs->type == OBJ_NAME) {
            if (IsCSNameDeviceGray(cs->value, true))
                components = 1;
            else if (IsCSNameDeviceRGB(cs->value, true))
                components = 3;
            else if (IsCSNameDeviceCMYK(cs->value, true))
                components = 4;
        } else if (cs->array.Size() >= 2 && cs->array[0] && cs->array[0]->type == OBJ_NAME &&
                   IsCSNameIndexed(cs->array[0]->value, true)) {
            components = 1;
        }
        bits = WholeNumber(*bpc);
    }
    const int64 width = WholeNumber(*w);
    const int64 height = WholeNumber(*h);
    if (components == 0 || bits < 0 || width < 0 || height < 0)
        return -1;
    // Below 2^31 each, so the row's bit count fits; the whole may not.
    int64 rowBits = 0;
    int64 total = 0;
    if (__builtin_mul_overflow(width, bits, &rowBits) || __builtin_mul_overflow(rowBits, components, &rowBits) ||
        __builtin_mul_overflow((rowBits + 7) / 8, height, &total))
        return -1;
    return total;
}

// Trailing white space of a piece kept verbatim would come back doubled after
// the separator the writer adds, so it is dropped; but when the piece's last
// line holds a "%" (a comment, or a string the data ended in), one end of
// line stays, so that what the writer puts after the piece is not swallowed.
void TrimVerbatim(Std::String& piece)
{
    std::size_t keep = piece.size();
    // NUL bytes stay: they are not white space where an "EI" is framed.
    while (keep > 1 && IsBlank(piece[keep - 1]))
        --keep;
    std::size_t lineStart = keep;
    while (lineStart > 0 && !IsEOL(piece[lineStart - 1]))
        --lineStart;
    if (piece.find('%', lineStart) >= keep) {
        piece.resize(keep);
        return;
    }
    std::size_t eol = keep;
    while (eol < piece.size() && !IsEOL(piece[eol]))
        ++eol;
    if (eol == piece.size()) {
        piece.resize(keep);
        piece.push_back('\n');
        return;
    }
    if (piece[eol] == '\r' && eol + 1 < piece.size() && piece[eol + 1] == '\n')
        ++eol;
    piece.resize(eol + 1);
}

// Where an inline image's data end, by the rules reading follows, over any
// byte source: `src.FindEI(from)` gives the next "EI" at or after `from` (-1
// when there is none), `src.At(pos)` a byte and `src.Length()` the end. The
// writer runs the same rules over the bytes it is about to write, so that it
// never writes an image that reads back as something else.
//
// The position of the "EI" that ends the data starting at `start`; -1 when
// no "EI" does.
template <class Source>
int64 FindDataEndIn(const Source& src, int64 start, int64 expected, const DataKind& kind)
{
    int64 cursor = start;
    for (;;) {
        const int64 p = src.FindEI(cursor);
        if (p < 0)
            return -1;
        cursor = p + 2;
        // At or beyond the expected end: taken as it stands.
        if (expected >= 0 && p - start >= expected)
            return p;
        if (!kind.ascii && !IsBlank(src.At(p - 1)))
            continue;
        if (p + 2 < src.Length() && !IsBlank(src.At(p + 2)))
            continue;
        if (!kind.ascii85)
            return p;
        // ASCII85 data end with "~>"; only white space may stand between it
        // and "EI", so letters "EI" inside the data are never taken.
        int64 q = p;
        while (q > start && IsBlank(src.At(q - 1)))
            --q;
        if (q - start >= 2 && src.At(q - 2) == '~' && src.At(q - 1) == '>')
            return p;
    }
}

// The end of the data whose "EI" stands at `eiPos`: the end of line before
// "EI" belongs to the framing, not to the data (the writer puts CR LF
// there), unless the data would then fall short of a known length they
// reach.
template <class Source>
int64 DataEndBefore(const Source& src, int64 start, int64 eiPos, int64 expected)
{
    int64 end = eiPos;
    auto keeps = [&](int64 shorter) { return expected < 0 || end - start < expected || shorter - start >= expected; };
    if (end - start >= 2 && src.At(end - 2) == '\r' && src.At(end - 1) == '\n' && keeps(end - 2))
        end -= 2;
    else if (end > start && IsBlank(src.At(end - 1)) && keeps(end - 1))
        end -= 1;
    return end;
}

class StreamBytes {
public:
    StreamBytes(const IO::Stream& stream, int64 length) : m_stream(stream), m_length(length) {}
    int64 Length() const { return m_length; }
    char At(int64 pos) const { return m_stream.GetChar(pos); }
    int64 FindEI(int64 from) const
    {
        return from + 2 <= m_length ? m_stream.FindString(kEI, from, -1, IO::InputStream::Forward) : -1;
    }

private:
    const IO::Stream& m_stream;
    const int64 m_length;
};

class StringBytes {
public:
    explicit StringBytes(const Std::String& bytes) : m_bytes(bytes) {}
    int64 Length() const { return static_cast<int64>(m_bytes.size()); }
    char At(int64 pos) const { return m_bytes[static_cast<std::size_t>(pos)]; }
    int64 FindEI(int64 from) const
    {
        const std::size_t p = m_bytes.find(kEI, static_cast<std::size_t>(from));
        return p == Std::String::npos ? -1 : static_cast<int64>(p);
    }

private:
    const Std::String& m_bytes;
};

// Reads a content stream for one list: the operator being built, the
// position its first operand started at, and the tolerant recovery.
class ContentLoader {
public:
    ContentLoader(Operators& list, IO::Stream::Ptr stream)
        : m_list(list), m_stream(std::move(stream)), m_length(m_stream->GetLength()),
          m_reader(m_stream, nullptr, list.version, list.strict)
    {
    }

    void Run();

private:
    Operators& m_list;
    IO::Stream::Ptr m_stream;
    const int64 m_length;
    ReaderWriter m_reader;
    Operator m_op;
    // Where the reader stood before the first pending operand; -1 when none
    // is pending.
    int64 m_operandStart = -1;
    // Position of the "I" of the current inline image's "ID"; -1 while its
    // dictionary is being read.
    int64 m_idPos = -1;
    // Set while the end of the current inline image's data is searched.
    bool m_searchingData = false;

    // Hands the working operator over; false ends loading.
    bool Deliver();
    // Hands over the bytes [from, to) as one operator without operands.
    bool DeliverVerbatim(int64 from, int64 to);
    // The operator ending at `end` (the bytes before it back to the first
    // pending operand) and the unreadable piece from `failedAt` on, as bytes.
    bool RecoverFromDamage(int64 before, int64 failedAt);
    // Reads an inline image whose "BI" ends at the read position. False ends
    // loading.
    bool InlineImage();
    // The image's operator; throws on damage. Returns the position after its
    // "EI".
    int64 ReadInlineImage();
    int64 FindDataEnd(int64 start, int64 expected, const DataKind& kind) const;

    char At(int64 pos) const { return m_stream->GetChar(pos); }
    int64 SkipBlanksAndComments(int64 pos) const;
    int64 TokenEnd(int64 pos) const;
    // The end of the first "EI" at or after `from` that stands as a word of
    // its own; the stream's end when there is none.
    int64 FramedEIEnd(int64 from) const;
    // Continues after `pos`; false when the data end there.
    bool ContinueAt(int64 pos);
};

void ContentLoader::Run()
{
    for (;;) {
        const int64 before = m_reader.GetReadPos();
        ObjectPtr object;
        try {
            object = m_reader.ReadObjectTry(false, false);
        } catch (const Error& e) {
            if (m_list.strict || !IsDamage(e))
                throw;
            if (!RecoverFromDamage(before, m_reader.GetReadPos()))
                return;
            continue;
        }
        if (!object)
            return; // pending operands without an operator are dropped
        if (object->type != OBJ_UNSET) {
            if (m_op.operands.empty())
                m_operandStart = before;
            m_op.operands.push_back(std::move(object));
            continue;
        }
        if (IsLiteralText(object->value, kBI)) {
            if (!InlineImage())
                return;
            continue;
        }
        m_op.name = std::move(object->value);
        m_reader.Recycle(std::move(object));
        if (!Deliver())
            return;
    }
}

bool ContentLoader::Deliver()
{
    if (!m_list.OnOperatorCreated(m_op))
        return false;
    // Operands the hook did not keep serve the next ones.
    for (ObjectPtr& operand : m_op.operands)
        m_reader.Recycle(std::move(operand));
    m_op.Clear();
    m_operandStart = -1;
    return true;
}

bool ContentLoader::DeliverVerbatim(int64 from, int64 to)
{
    m_op.Clear();
    m_operandStart = -1;
    if (to <= from)
        return true;
    m_stream->GetChars(from, static_cast<std::size_t>(to - from), m_op.name);
    TrimVerbatim(m_op.name);
    return Deliver();
}

bool ContentLoader::RecoverFromDamage(int64 before, int64 failedAt)
{
    const int64 from = SkipBlanksAndComments(m_operandStart >= 0 ? m_operandStart : before);
    // The piece runs at least to where the reader gave up and on to the end
    // of the token there, so reading goes on at a token boundary.
    const int64 to = std::max(TokenEnd(std::max(failedAt, from + 1)), before + 1);
    if (!DeliverVerbatim(from, std::min(to, m_length)))
        return false;
    return ContinueAt(to);
}

bool ContentLoader::ContinueAt(int64 pos)
{
    if (pos >= m_length)
        return false;
    m_reader.SetReadPos(pos);
    return true;
}

int64 ContentLoader::SkipBlanksAndComments(int64 pos) const
{
    while (pos < m_length) {
        const char c = At(pos);
        if (IsWhiteSpace(c)) {
            ++pos;
        } else if (c == '%') {
            while (pos < m_length && !IsEOL(At(pos)))
                ++pos;
        } else {
            break;
        }
    }
    return pos;
}

int64 ContentLoader::TokenEnd(int64 pos) const
{
    while (pos < m_length) {
        const char c = At(pos);
        if (IsWhiteSpace(c) || IsDelimiter(c))
            break;
        ++pos;
    }
    return pos;
}

int64 ContentLoader::FramedEIEnd(int64 from) const
{
    for (int64 p = from; p + 2 <= m_length;) {
        p = m_stream->FindString(kEI, p, -1, IO::InputStream::Forward);
        if (p < 0)
            break;
        const bool framedBefore = p == 0 || IsBlank(At(p - 1));
        const bool framedAfter = p + 2 >= m_length || IsBlank(At(p + 2));
        if (framedBefore && framedAfter)
            return p + 2;
        p += 2;
    }
    return m_length;
}

bool ContentLoader::InlineImage()
{
    const int64 biStart = m_reader.GetReadPos() - 2;
    if (!m_op.operands.empty()) {
        if (m_list.strict)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        // Operands an inline image cannot take: kept as they stand.
        if (!DeliverVerbatim(SkipBlanksAndComments(m_operandStart), biStart))
            return false;
    }
    int64 next;
    try {
        next = ReadInlineImage();
    } catch (const Error& e) {
        if (m_list.strict || !IsDamage(e))
            throw;
        // The image is kept as bytes from "BI": to where its dictionary
        // broke; to the end of the data when no "EI" ends its data (the
        // search looked at all of them); or, for a bad filter entry, to the
        // first "EI" after "ID" that stands as a word. Either way the piece
        // holds what made it fail, so it fails alike when read again.
        int64 end;
        if (m_idPos < 0)
            end = TokenEnd(std::max(m_reader.GetReadPos(), biStart + 2));
        else if (m_searchingData)
            end = m_length;
        else
            end = FramedEIEnd(m_idPos + 2);
        if (!DeliverVerbatim(biStart, end))
            return false;
        return ContinueAt(end);
    }
    if (!Deliver())
        return false;
    return ContinueAt(next);
}

int64 ContentLoader::ReadInlineImage()
{
    m_op.Clear();
    m_op.name = kInlineImageName;
    auto image = std::make_shared<Object>();
    image->MakeDictionary();
    m_op.operands.push_back(image);
    Dictionary& dict = image->dictionary;

    m_idPos = -1;
    m_searchingData = false;
    int64 idPos = -1;
    auto endsDictionary = [&](const Object& o, int64 mark) {
        if (IsKeyword(o, kID)) {
            idPos = m_reader.GetReadPos() - 2;
            return true;
        }
        // "ID" written as a name or string ends the dictionary as well; the
        // data then follow its letters.
        if ((o.type == OBJ_NAME || o.type == OBJ_STRING) && o.value == kID) {
            idPos = m_stream->FindString("I", mark, -1, IO::InputStream::Forward);
            if (idPos < 0)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            return true;
        }
        return false;
    };
    // "EI" inside the dictionary means the image has no "ID".
    auto readEntryPart = [&] {
        ObjectPtr o = m_reader.ReadObject(false, false);
        if (IsKeyword(*o, kEI))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return o;
    };
    for (;;) {
        const int64 mark = m_reader.GetReadPos();
        ObjectPtr key = readEntryPart();
        if (endsDictionary(*key, mark))
            break;
        const int64 valueMark = m_reader.GetReadPos();
        ObjectPtr value = readEntryPart();
        // A key without its value: "ID" is not taken for the value.
        if (IsKeyword(*value, kID) && endsDictionary(*value, valueMark))
            break;
        if (key->type == OBJ_NAME && value->type != OBJ_NULL)
            dict.Set(key->value, std::move(value));
    }
    m_idPos = idPos;

    const DataKind kind = GetDataKind(dict);
    const int64 expected = ExpectedLength(dict, m_list.strict);
    // Binary data follow "ID" and exactly one separator byte, whatever it is;
    // ASCII data keep the separator, which their decoders skip.
    const int64 start = std::min(idPos + (kind.ascii ? 2 : 3), m_length);
    m_searchingData = true;
    const int64 eiPos = FindDataEnd(start, expected, kind);
    m_searchingData = false;

    const int64 end = DataEndBefore(StreamBytes(*m_stream, m_length), start, eiPos, expected);

    auto data = std::make_shared<Object>();
    data->type = OBJ_STRING;
    if (end > start)
        m_stream->GetChars(start, static_cast<std::size_t>(end - start), data->value);
    m_op.operands.push_back(std::move(data));
    return eiPos + 2;
}

int64 ContentLoader::FindDataEnd(int64 start, int64 expected, const DataKind& kind) const
{
    const int64 p = FindDataEndIn(StreamBytes(*m_stream, m_length), start, expected, kind);
    if (p < 0)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    return p;
}

// Puts bytes straight into the stream at the writer's position.
void PutRaw(IO::Stream& stream, ReaderWriter& writer, const char* data, std::size_t n)
{
    if (n == 0)
        return;
    const int64 pos = writer.GetWritePos();
    stream.PutChars(pos, data, n);
    writer.SetWritePos(pos + static_cast<int64>(n));
}

void WriteKeyword(ReaderWriter& writer, const Std::String& text)
{
    Object keyword;
    keyword.value = text;
    writer.WriteObject(keyword);
}

// What goes between an inline image's data and its "EI", so that reading
// ends the data at that "EI" and takes the same bytes: as a rule an end of
// line, which reading drops again.
Std::String DataEndFraming(const Dictionary& dict, const DataKind& kind, const Std::String& data)
{
    const int64 length = static_cast<int64>(data.size());
    const bool endsInEI = length >= 2 && data.compare(data.size() - 2, 2, kEI) == 0;
    if (kind.ascii85)
        return "\r\n";
    if (kind.ascii) {
        // Any "EI" followed by white space ends such data, so data ending in
        // "EI" (read from "EIEI") are followed by "EI" directly, as they were
        // read: the first "EI" is then followed by a letter.
        return endsInEI ? "" : "\r\n";
    }
    const int64 expected = ExpectedLength(dict, false);
    if (expected < 0)
        return "\r\n";
    // Known length. Data that reach it and end in an "EI" after a blank
    // ("a EIEI"): an end of line would make that "EI" a word of its own that
    // ends the data early, while the "EI" right after the data lies at or
    // beyond the expected end and is taken as it stands.
    if (length >= expected) {
        const bool blankBeforeEI = length >= 3 && IsBlank(data[data.size() - 3]);
        return endsInEI && blankBeforeEI ? "" : "\r\n";
    }
    // Data that fall short end at an "EI" framed by white space before the
    // expected end, which drops one blank or one CR LF before it. Where CR LF
    // would put "EI" at that end, where it is taken with the CR LF as data,
    // one space frames it instead; no data at all, the space after "ID".
    if (length == 0)
        return "";
    return length + 2 >= expected ? " " : "\r\n";
}

// How an image's data stand between "ID" and "EI": the bytes after "ID" and
// those between the data and "EI".
struct DataFraming {
    Std::String separator;
    Std::String end;
};

// Whether reading ends the data at the "EI" written after them and finds the
// same bytes, when the image is written as "ID", `separator`, `data`, `end`
// and "EI". ASCII data take the separator with them, which their decoders
// skip.
bool ReadsBack(const DataKind& kind, int64 expected, const DataFraming& framing, const Std::String& data)
{
    // From the "D" of "ID" on; binary data start after exactly one byte.
    const Std::String bytes = "D" + framing.separator + data + framing.end + "EI ";
    const StringBytes source(bytes);
    const int64 start = kind.ascii ? 1 : 2;
    const int64 eiPos = static_cast<int64>(bytes.size()) - 3;
    if (FindDataEndIn(source, start, expected, kind) != eiPos)
        return false;
    const std::size_t taken = (kind.ascii ? framing.separator.size() : 0) + data.size();
    return DataEndBefore(source, start, eiPos, expected) - start == static_cast<int64>(taken);
}

// The framing that lets reading find `data` again; false when there is none,
// which only data no reader produced can need: binary data of unknown length
// holding an "EI" with blanks on both sides, or of a known length holding
// one before their end.
bool FrameData(const Dictionary& dict, const DataKind& kind, const Std::String& data, DataFraming& framing)
{
    if (kind.ascii) {
        // ASCII data read from a stream begin with what ended "ID" there, white
        // space (a NUL as well) or a delimiter, and are written after it as
        // they were read; other data get a space, so that "ID" stays a word
        // of its own.
        framing.separator = !data.empty() && !IsWhiteSpace(data[0]) && !IsDelimiter(data[0]) ? " " : "";
    } else if (data.compare(0, 2, kEI) == 0 && (data.size() == 2 || IsBlank(data[2]))) {
        // Data that begin with a word "EI" would end right there after a
        // blank separator; a NUL separates "ID" as well but frames nothing.
        framing.separator.assign(1, '\0');
    } else {
        framing.separator = " ";
    }
    const int64 expected = ExpectedLength(dict, false);
    // The usual framing first, so that what reads back keeps its bytes from
    // one save to the next; the others only where it fails.
    for (const Std::String& end : {DataEndFraming(dict, kind, data), Std::String("\r\n"), Std::String(" "), Std::String()}) {
        framing.end = end;
        if (ReadsBack(kind, expected, framing, data))
            return true;
    }
    return false;
}

Error WriteInlineImage(const Operator& op, IO::Stream& stream, ReaderWriter& writer)
{
    if (op.operands.size() != 2 || !op.operands[0] || op.operands[0]->type != OBJ_DICTIONARY || !op.operands[1] ||
        op.operands[1]->type != OBJ_STRING)
        return Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Dictionary& dict = op.operands[0]->dictionary;
    const Std::String& data = op.operands[1]->value;

    // Data that would read back as other data, or as other operators, are
    // refused before anything is written: saving them would corrupt the page.
    ConstObjectPtr filter = GetShortOrFull(dict, "F", "Filter");
    DataFraming framing;
    if ((!filter || filter->type == OBJ_NAME || filter->type == OBJ_ARRAY) &&
        !FrameData(dict, GetDataKind(dict), data, framing))
        return Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE);

    WriteKeyword(writer, kBI);
    for (std::size_t i = 0; i < dict.Size(); ++i) {
        const Dictionary::DicItem& item = dict[i];
        if (!item.object)
            return Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        writer.WriteObject(Object(item.key, true));
        writer.WriteObject(*item.object);
    }
    // A filter entry of another type fails here, after the dictionary.
    GetDataKind(dict);
    PutRaw(stream, writer, kID, 2);
    PutRaw(stream, writer, framing.separator.data(), framing.separator.size());
    PutRaw(stream, writer, data.data(), data.size());
    PutRaw(stream, writer, framing.end.data(), framing.end.size());
    WriteKeyword(writer, kEI);
    return Error();
}

} // namespace

bool InlineImageDataFrames(const Dictionary& dict, const Std::String& data)
{
    ConstObjectPtr filter = GetShortOrFull(dict, "F", "Filter");
    if (filter && filter->type != OBJ_NAME && filter->type != OBJ_ARRAY)
        return true; // refused by the writer for its filter entry instead
    DataFraming framing;
    return FrameData(dict, GetDataKind(dict), data, framing);
}

Operators::Operators(PDFVersion version_, bool strict_) : strict(strict_), version(version_) {}

Operators::~Operators() = default;

bool Operators::OnOperatorCreated(Operator& op)
{
    // Page content averages well over 16 bytes an operator; room for that
    // many up front spares the list its repeated growth. Only a list that
    // is filled here gets it: a derived list that builds its own model
    // never needs it.
    if (m_expectedOperators > 0) {
        if (operators.empty())
            operators.reserve(m_expectedOperators);
        m_expectedOperators = 0;
    }
    // Load drops its own references right after, so the list can take over
    // the operand objects instead of copies of them.
    Operator entry;
    entry.name = op.name;
    entry.operands = op.operands;
    operators.push_back(std::move(entry));
    return true;
}

void Operators::Load(IO::Stream::Ptr stream)
{
    if (!stream)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const IO::int64 length = stream->GetLength();
    if (length == 0)
        return;
    struct Expectation {
        std::size_t& expected;
        ~Expectation() { expected = 0; }
    } expectation{m_expectedOperators};
    try {
        m_expectedOperators = static_cast<std::size_t>(std::min<IO::int64>(length / 16, 1 << 20));
        ContentLoader(*this, std::move(stream)).Run();
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
}

void Operators::Save(IO::Stream::Ptr stream)
{
    if (!stream)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ReaderWriter writer(stream, nullptr, version, strict);
    writer.SetWritePos(0);
    for (const Operator& op : operators) {
        const Error error = WriteOperator(op, stream, writer);
        if (!error.IsEmpty())
            throw error;
    }
}

Error Operators::WriteOperator(const Operator& op, IO::Stream::Ptr& stream, ReaderWriter& writer)
{
    try {
        if (!stream)
            return Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        if (op.IsInlineImage())
            return WriteInlineImage(op, *stream, writer);
        for (const ObjectPtr& operand : op.operands) {
            if (!operand)
                return Error(ERR_INCONSISTENCY, CORVANTA_HERE);
            writer.WriteObject(*operand);
        }
        // A dictionary followed by the word "stream" and white space reads as
        // a stream object; an operator of that name after a dictionary ends
        // at an empty comment instead.
        if (op.name == kStream && !op.operands.empty() && op.operands.back()->type == OBJ_DICTIONARY) {
            const Std::String text = op.name + "%\n";
            PutRaw(*stream, writer, text.data(), text.size());
        } else {
            WriteKeyword(writer, op.name);
        }
    } catch (const Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (...) {
        return Error(ERR_UNKNOWN, CORVANTA_HERE);
    }
    return Error();
}

} // namespace Content
} // namespace COS
} // namespace DOD
} // namespace Corvanta
