/*
 * Builds a tree of values from the dump's text, then walks it side by side with the objects the
 * engine reads. CompareWithDump drives the whole path: it parses, picks out the object map, reads
 * the engine's object for each entry and hands the pair to one Comparer. That Comparer recurses
 * through arrays and dictionaries and gathers its findings in a list, so one mismatch does not
 * hide the next. Each finding is a line of text led by the place where it arose, and the caller
 * decides what a non-empty list means.
 */
#pragma once
// What qpdf reads from a file, as its JSON dump (qpdf --json=2) gives it, and
// a comparison of every object listed there with what the file engine reads:
// values, strings in each of qpdf's forms, and stream data (qpdf shows a
// stream decoded when it can, and so is ours then).

#include "DocumentTestFiles.h"

#include "DOD/COS/Object.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace CorvantaTest {
namespace Qpdf {

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::COS;

// --- A JSON reader, enough for qpdf's dump ------------------------------------

struct Json {
    // Tells which of the fields below holds the value; the others keep their defaults. A fresh
    // Json is therefore already a valid null.
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // Gives null for a missing key, and also for a value that is no object, since its members are
    // empty. Lookups can thus be chained with a plain null test. The pointer leads into this Json
    // and lasts no longer than it does.
    const Json* Find(const std::string& key) const
    {
        const auto it = members.find(key);
        return it == members.end() ? nullptr : &it->second;
    }
};

// A recursive descent reader with one position that moves forward through the text. Malformed
// input ends in an exception, which CompareWithDump turns into a difference.
class JsonReader {
public:
    // Keeps a reference to the text, not a copy, so the string must outlive the reader.
    explicit JsonReader(const std::string& text) : m_text(text) {}

    // Chooses the kind by the first character after white space and calls itself for nested
    // values. It stops right behind the value, which is why the loops below skip space again
    // before looking for a comma or a closing bracket.
    Json Read()
    {
        Space();
        Json v;
        const char c = Peek();
        if (c == '{') {
            v.kind = Json::Object;
            ++m_pos;
            Space();
            // The empty object needs its own exit, because the loop below demands a key first.
            if (Peek() == '}') {
                ++m_pos;
                return v;
            }
            for (;;) {
                Space();
                const std::string key = ReadString();
                Space();
                Expect(':');
                // When a key occurs twice the later value replaces the earlier one.
                v.members[key] = Read();
                Space();
                if (Peek() == ',') {
                    ++m_pos;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++m_pos;
            Space();
            // As for objects: without this exit, [] would be read as an array whose first value is
            // a bracket, and fail.
            if (Peek() == ']') {
                ++m_pos;
                return v;
            }
            for (;;) {
                v.items.push_back(Read());
                Space();
                if (Peek() == ',') {
                    ++m_pos;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            v.text = ReadString();
            return v;
        }
        // The kind is already Null by default, so stepping over the word is enough.
        if (m_text.compare(m_pos, 4, "null") == 0) {
            m_pos += 4;
            return v;
        }
        if (m_text.compare(m_pos, 4, "true") == 0 || m_text.compare(m_pos, 5, "false") == 0) {
            v.kind = Json::Bool;
            // The first letter tells the two words apart and so gives the length to step over: 4
            // for true, 5 for false.
            v.boolean = m_text[m_pos] == 't';
            m_pos += v.boolean ? 4 : 5;
            return v;
        }
        v.kind = Json::Number;
        const std::size_t start = m_pos;
        // Collects a run of characters that can occur in a number and leaves its meaning to
        // strtod: "-1.5e3" gives -1500.
        while (m_pos < m_text.size() && std::strchr("+-0123456789.eE", m_text[m_pos]))
            ++m_pos;
        // Nothing collected means that no value starts here. The end of the text arrives here too,
        // since Peek then gives a zero character that matches none of the cases above.
        if (start == m_pos)
            throw std::runtime_error("bad JSON at " + std::to_string(m_pos));
        v.number = std::strtod(m_text.substr(start, m_pos - start).c_str(), nullptr);
        return v;
    }

private:
    const std::string& m_text;
    std::size_t m_pos = 0;

    // Yields a zero character at the end of the text, so that Expect throws there instead of
    // reading beyond it.
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    void Space()
    {
        // The cast matters: isspace is undefined for negative values, which bytes from 0x80 up
        // become where char is signed.
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    void Expect(char c)
    {
        if (Peek() != c)
            throw std::runtime_error(std::string("JSON: expected ") + c + " at " + std::to_string(m_pos));
        ++m_pos;
    }
    // Appends one code point as one to four bytes: the lead byte carries the length and the top
    // bits, each further byte six bits more. U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six
    // bits are 0x29.
    static void PutUtf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    unsigned Hex4()
    {
        const unsigned v = static_cast<unsigned>(std::stoul(m_text.substr(m_pos, 4), nullptr, 16));
        m_pos += 4;
        return v;
    }
    // Starts on the opening quote and ends behind the closing one. Bytes outside escapes are
    // copied as they are, so UTF-8 in the dump stays UTF-8.
    std::string ReadString()
    {
        Expect('"');
        std::string out;
        while (Peek() != '"') {
            char c = m_text[m_pos++];
            if (c != '\\') {
                out += c;
                continue;
            }
            c = m_text[m_pos++];
            switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                unsigned cp = Hex4();
                if (cp >= 0xD800 && cp < 0xDC00 && m_text.compare(m_pos, 2, "\\u") == 0) {
                    m_pos += 2;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (Hex4() - 0xDC00);
                }
                PutUtf8(out, cp);
                break;
            }
            // The quote, the backslash and the slash stand for themselves after a backslash.
            default:
                out += c;
            }
        }
        ++m_pos;
        return out;
    }
};

// Collects six bits per character and puts out a byte whenever eight are there: "TWFu" gives
// "Man". For "TQ==" the 12 bits give "M", and the four left over are dropped.
inline std::string Base64Decode(const std::string& in)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : in) {
        const std::size_t k = alphabet.find(c);
        // Skips padding and line breaks, along with other characters outside the alphabet.
        if (k == std::string::npos)
            continue;
        // Old bits may run out at the top of the unsigned value; a byte is taken from the lowest
        // bits, so this does no harm.
        value = (value << 6) | static_cast<unsigned>(k);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

// UTF-16BE with its byte-order mark to UTF-8.
inline std::string Utf16ToUtf8(const std::string& bytes)
{
    std::string out;
    // Starts behind the two bytes of the mark, whose presence the caller has to check. An odd byte
    // at the end is left out.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        unsigned cp = (static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1]);
        // A high surrogate takes the following unit with it. The extra step of two, on top of the
        // loop's own, passes over that unit.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
            const unsigned low =
                (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        std::string one;
        if (cp < 0x80)
            one = static_cast<char>(cp);
        else if (cp < 0x800)
            one = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        else if (cp < 0x10000)
            one = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (cp & 0x3F))};
        else
            one = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                   static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        out += one;
    }
    return out;
}

// A name as qpdf writes it (with # escapes) to its characters.
inline std::string UnescapeName(const std::string& name)
{
    // Expects the name without its leading slash: "A#20B" gives "A B". A # with fewer than two
    // characters behind it is kept as it is.
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '#' && i + 2 < name.size()) {
            out += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// --- Comparison ---------------------------------------------------------------------

class Comparer {
public:
    // The document is held by reference and must outlive the comparer.
    explicit Comparer(const Document& doc) : m_doc(doc) {}

    std::vector<std::string> differences;
    int unverifiedStrings = 0;

    // The engine's type picks the case, and the dump's value must then fit it. References are
    // compared by their numbers and not followed, so objects that refer to each other in a circle
    // do not recurse without end.
    void Value(const Object& mine, const Json& theirs, const std::string& path)
    {
        switch (mine.type) {
        case OBJ_NULL:
            Check(theirs.kind == Json::Null, path, "null");
            return;
        case OBJ_BOOLEAN:
            Check(theirs.kind == Json::Bool && theirs.boolean == mine.ToBoolean(), path, "boolean");
            return;
        case OBJ_NUMERIC:
            // The tolerance is relative above 1 and absolute below: 1000 may differ by 0.001, 0.5
            // by 0.000001. This allows for decimals written with different precision.
            Check(theirs.kind == Json::Number &&
                      std::fabs(theirs.number - mine.ToDouble()) <= 1e-6 * std::max(1.0, std::fabs(theirs.number)),
                  path, "number " + mine.value);
            return;
        case OBJ_NAME:
            // Names, strings and references are all JSON strings in the dump; the leading slash
            // marks a name.
            Check(theirs.kind == Json::String && !theirs.text.empty() && theirs.text[0] == '/' &&
                      UnescapeName(theirs.text.substr(1)) == mine.value,
                  path, "name /" + mine.value);
            return;
        case OBJ_REFERENCE:
            Check(theirs.kind == Json::String &&
                      theirs.text == std::to_string(mine.objNum) + " " + std::to_string(mine.genNum) + " R",
                  path, "reference");
            return;
        case OBJ_STRING:
            String(mine.value, theirs, path);
            return;
        case OBJ_ARRAY:
            // Unequal lengths end the comparison here, since the loop uses one index for both
            // sides.
            if (!Check(theirs.kind == Json::Array && theirs.items.size() == mine.array.Size(), path, "array"))
                return;
            for (std::size_t i = 0; i < mine.array.Size(); ++i)
                Value(*mine.array[i], theirs.items[i], path + "[" + std::to_string(i) + "]");
            return;
        case OBJ_DICTIONARY:
            Dict(mine.dictionary, theirs, path, {});
            return;
        default:
            Check(false, path, "unexpected kind " + std::to_string(mine.type));
        }
    }

    // A stream as read (encoded); qpdf shows it decoded when it can.
    void Stream(Object& mine, const Json& theirs, const std::string& path)
    {
        const Json* dict = theirs.Find("dict");
        const Json* data = theirs.Find("data");
        if (!Check(dict && data, path, "stream"))
            return;
        // No /Filter in qpdf's dictionary means its data is shown without encoding, so ours is
        // decoded in place before anything is compared. If a /Filter remains, both sides are
        // compared encoded.
        if (!dict->Find("/Filter")) {
            try {
                m_doc.DecodeIndirectObject(mine);
            } catch (const Error& e) {
                Check(false, path, "decoding failed with " + std::to_string(e.Code()));
                return;
            }
        }
        // These keys describe the encoding and can differ once a stream is decoded, so they are
        // left out on both sides.
        Dict(mine.dictionary, *dict, path, {"Length", "Filter", "DecodeParms"});
        Check(Base64Decode(data->text) == mine.value, path, "stream data");
    }

private:
    const Document& m_doc;

    // Records a failure under its path, as in "12 0/Kids[0]: reference", and returns the outcome,
    // so that callers can stop before using a value of the wrong shape.
    bool Check(bool ok, const std::string& path, const std::string& what)
    {
        if (!ok)
            differences.push_back(path + ": " + what);
        return ok;
    }

    // The first two characters name the form: "b:" is followed by hex digits, "u:" by text in
    // UTF-8. For text, the bytes we read must first be brought to UTF-8, which is done for UTF-16
    // with its mark and for ASCII, where nothing changes.
    void String(const std::string& bytes, const Json& theirs, const std::string& path)
    {
        if (!Check(theirs.kind == Json::String && theirs.text.size() >= 2, path, "string"))
            return;
        const std::string prefix = theirs.text.substr(0, 2);
        const std::string body = theirs.text.substr(2);
        if (prefix == "b:") {
            Check(body == HexOf(bytes), path, "binary string");
        } else if (prefix == "u:") {
            if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
                Check(body == Utf16ToUtf8(bytes), path, "UTF-16 string");
            } else if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
                Check(body == bytes, path, "string (" + bytes + ")");
            } else {
                ++unverifiedStrings; // PDFDocEncoding beyond ASCII
            }
        } else {
            Check(false, path, "string form");
        }
    }

    // Looks up each of our keys in the dump, then compares the counts to find keys that qpdf alone
    // has. Keys in `skip` are written without a slash, as the engine gives them.
    void Dict(const Dictionary& mine, const Json& theirs, const std::string& path, const std::vector<std::string>& skip)
    {
        if (!Check(theirs.kind == Json::Object, path, "dictionary"))
            return;
        const auto skipped = [&](const std::string& key) {
            return std::find(skip.begin(), skip.end(), key) != skip.end();
        };
        std::size_t compared = 0;
        for (std::size_t i = 0; i < mine.Size(); ++i) {
            const std::string& key = mine[i].key;
            if (skipped(key))
                continue;
            ++compared;
            const Json* value = nullptr;
            // A search through all members rather than Find, because the dump's keys carry a slash
            // and may contain # escapes.
            for (const auto& member : theirs.members)
                if (member.first.size() > 1 && UnescapeName(member.first.substr(1)) == key)
                    value = &member.second;
            if (Check(value != nullptr, path + "/" + key, "missing in qpdf"))
                Value(*mine[i].object, *value, path + "/" + key);
        }
        std::size_t theirCount = 0;
        for (const auto& member : theirs.members)
            if (!skipped(UnescapeName(member.first.substr(1))))
                ++theirCount;
        // With {A, B} here and {A, B, C} in the dump every lookup succeeds, and 2 against 3 shows
        // the extra key.
        Check(compared == theirCount, path,
              "key count " + std::to_string(compared) + " vs " + std::to_string(theirCount));
    }
};

// The arguments that make qpdf write its dump of `pdf` (opened with
// `password` when given) to `json`, stream data inline and decoded as far as
// `level` goes: "generalized" (the general-purpose filters), "specialized"
// (and run-length) or "all" (and DCT).
inline std::vector<std::string> JsonArguments(const std::string& pdf, const std::string& json,
                                              const std::string* password, const std::string& level = "generalized")
{
    // The first entry is the program's own name, as in argv. The key option keeps the dump to the
    // "qpdf" member, where CompareWithDump looks for the objects.
    std::vector<std::string> args = {
        "qpdf", "--json=2", "--json-key=qpdf", "--json-stream-data=inline", "--decode-level=" + level, "--no-warn"};
    // A null pointer leaves the option out.
    if (password)
        args.push_back("--password=" + *password);
    args.push_back(pdf);
    args.push_back(json);
    return args;
}

struct Comparison {
    std::vector<std::string> differences;
    // Objects compared, and objects our table lists.
    std::size_t checked = 0;
    // Set from the engine's own list, independently of the dump, so a caller can hold it against
    // `checked`.
    std::size_t ours = 0;
};

// Compares every object of qpdf's dump `dumpText` with `doc`: the encryption
// dictionary, object streams and cross-reference streams are the file's
// structure, which the engine does not give out as objects.
inline Comparison CompareWithDump(const Document& doc, const std::string& dumpText)
{
    Comparison result;
    Json root;
    try {
        root = JsonReader(dumpText).Read();
    } catch (const std::exception& e) {
        result.differences.push_back(std::string("unreadable dump: ") + e.what());
        return result;
    }
    const Json* qpdf = root.Find("qpdf");
    // The member must be an array of two, with the map of objects second. Another kind of value
    // has no items and is turned away here as well.
    if (!qpdf || qpdf->items.size() != 2) {
        result.differences.push_back("no objects in the dump");
        return result;
    }
    const Json& objects = qpdf->items[1];
    Comparer compare(doc);
    std::string encrypt;
    // Builds the key under which the encryption dictionary is listed: a reference "9 0 R" gives
    // "obj:9 0 R". In a file without /Encrypt the string stays empty and matches no object key.
    if (const Json* trailer = objects.Find("trailer"))
        if (const Json* value = trailer->Find("value"))
            if (const Json* e = value->Find("/Encrypt"))
                encrypt = "obj:" + e->text;
    for (const auto& member : objects.members) {
        if (member.first.compare(0, 4, "obj:") != 0)
            continue;
        unsigned long long n = 0;
        unsigned g = 0;
        // "obj:12 0 R" gives n = 12 and g = 0; both numbers must be found.
        if (std::sscanf(member.first.c_str(), "obj:%llu %u R", &n, &g) != 2) {
            result.differences.push_back(member.first + ": unreadable key");
            continue;
        }
        const std::string path = std::to_string(n) + " " + std::to_string(g);
        const auto generation = static_cast<GenerationNumber>(g);
        // For this object the test is turned round: it is a difference if the engine does have it.
        // It is not counted in `checked`.
        if (member.first == encrypt) {
            if (doc.CheckIfIndirectObjectExists(n, generation))
                result.differences.push_back(path + ": encryption dictionary given out");
            continue;
        }
        const Json* stream = member.second.Find("stream");
        if (stream) {
            // A stream entry without a dictionary passes this point and is reported by
            // Comparer::Stream.
            const Json* type = stream->Find("dict") ? stream->Find("dict")->Find("/Type") : nullptr;
            if (type && (type->text == "/ObjStm" || type->text == "/XRef")) {
                if (doc.CheckIfIndirectObjectExists(n, generation))
                    result.differences.push_back(path + ": " + type->text + " given out");
                continue;
            }
        }
        ObjectPtr mine;
        // A failed read costs this one object; the loop goes on with the next.
        try {
            mine = doc.ReadIndirectObject(n, generation);
        } catch (const Error& e) {
            result.differences.push_back(path + ": read failed with " + std::to_string(e.Code()));
            continue;
        }
        if (stream) {
            compare.Stream(*mine, *stream, path);
        } else if (const Json* value = member.second.Find("value")) {
            compare.Value(*mine, *value, path);
        } else {
            result.differences.push_back(path + ": neither value nor stream in the dump");
            continue;
        }
        // Counts objects that were read and compared, whether or not they agreed.
        ++result.checked;
    }
    Document::References all;
    doc.GetExistingIndirectObjects(all, 0, 0);
    result.ours = all.size();
    // Appended last, so differences in structure and failed reads come before those in values.
    result.differences.insert(result.differences.end(), compare.differences.begin(), compare.differences.end());
    return result;
}

} // namespace Qpdf
} // namespace CorvantaTest
