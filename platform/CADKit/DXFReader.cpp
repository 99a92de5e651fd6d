// The kit's DXF reader: groups (a code line and a value line, CR LF or LF
// line ends, 999 comments skipped), gathered into records ("0" groups),
// interpreted section by section into the drawing model.

#include "platform/CADKit/Drawing.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace Corvanta {
namespace Platform {
namespace CADKit {

namespace {

// Measured without the line end, so a line of exactly 2049 characters passes and 2050 is refused.
// Code lines are held to it too; only the text of a 999 comment is exempt.
constexpr std::size_t kMaxValueLength = 2049;

// The value type DXF gives a group code.
enum class ValueKind { Text, Real, Integer, Handle };

// The answer decides which check a value must pass before the parser sees it. The parser's
// conversions ignore failure, so moving a code to another kind here also changes what Real,
// Integer and HandleOf may rely on.
ValueKind KindOf(int code)
{
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
        (code >= 1010 && code <= 1059))
        return ValueKind::Real;
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 299) ||
        (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
        (code >= 1060 && code <= 1071))
        return ValueKind::Integer;
    // Code 5 is tested alone because its neighbours below 10 are text, and 105 because 100 and 102
    // are. The pointer codes such as 330, 340, 350 and 360 all fall in the first range.
    if (code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399))
        return ValueKind::Handle;
    // Codes in none of the ranges, such as 0, 8 or 100, land here, and their values are taken
    // without any check of form.
    return ValueKind::Text;
}

std::string Trimmed(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t");
    // Without this test a blank string would give substr a start of npos, which throws. Once one
    // non-blank character is known to exist, the search from the end must succeed as well, so b
    // needs no test.
    if (a == std::string::npos)
        return std::string();
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool ParseReal(const std::string& value, double& out)
{
    const std::string t = Trimmed(value);
    if (t.empty())
        return false;
    // Only the plain forms DXF writes: sign, digits, point, exponent.
    for (const char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
              c == 'E'))
            return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(t.c_str(), &end);
    // The end test catches text that only begins as a number: in 1.5-2 the conversion stops after
    // 1.5, three characters in, and the value is refused. An overflow such as 1e999 sets errno and
    // is refused as well.
    return end == t.c_str() + t.size() && errno == 0 && std::isfinite(out);
}

// Accepts whatever fits either a signed or an unsigned 32-bit number, hence the lopsided range
// from -2147483648 to 4294967295. The wider out type holds both without wrapping.
bool ParseInteger(const std::string& value, long long& out)
{
    const std::string t = Trimmed(value);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(t.c_str(), &end, 10);
    return end == t.c_str() + t.size() && errno == 0 && out >= -2147483648LL && out <= 4294967295LL;
}

// Reads hexadecimal in either case, without a prefix or sign. Zero is accepted here; callers that
// need a real handle refuse it themselves. After a failure out may hold the digits read so far.
bool ParseHandle(const std::string& value, Handle& out)
{
    const std::string t = Trimmed(value);
    // Each digit adds four bits, so sixteen digits make 64 bits.
    if (t.empty() || t.size() > 16)
        return false;
    out = 0;
    for (const char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        // Shifts the digits so far up by four bits and puts the new one below: for 1F the value
        // goes from 0 to 1 and then to 1 * 16 + 15 = 31.
        out = out << 4 | static_cast<Handle>(d);
    }
    return true;
}

// One "0" group with everything that belongs to it. The type is the value of that group, and the
// groups keep the order of the text, which the hatch and polyline readers depend on.
struct Record {
    std::string type;
    std::vector<Group> groups;
};

// Turns the text into checked groups one at a time, with a single group of lookahead. It keeps a
// reference to the text rather than a copy, so the string must outlive the reader.
class GroupReader {
public:
    explicit GroupReader(const std::string& text) : m_text(text) {}

    // The next group; false with `error` set at the end of the text
    // (cCAD_OK there) or on a broken group.
    bool Next(Group& group, CAD_Error& error)
    {
        // A peeked group has already been taken from the text and checked, so it is handed out
        // first; reading on from the text here would lose it.
        if (m_peeked) {
            group = m_peek;
            m_peeked = false;
            error = cCAD_OK;
            return true;
        }
        for (;;) {
            error = cCAD_OK;
            std::string codeLine, value;
            // Running out of text at this point is a clean end between two groups, so error stays
            // cCAD_OK and the caller decides whether the end was allowed.
            if (!Line(codeLine, error))
                return false;
            const std::string t = Trimmed(codeLine);
            // Only unsigned digits pass, so a negative code is refused. With at most four digits
            // the number is 9999 or less and the atoi below cannot overflow.
            if (t.empty() || t.size() > 4 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                error = cCAD_BadGroupCode;
                return false;
            }
            const int code = std::atoi(t.c_str());
            if (code > 1071) {
                error = cCAD_BadGroupCode;
                return false;
            }
            // A code line with no value line after it is a broken pair. Line reports a plain end
            // of text as cCAD_OK, so it is turned into cCAD_Truncated here. An empty value line is
            // still a value and passes.
            if (!Line(value, error, code != 999)) {
                if (error == cCAD_OK)
                    error = cCAD_Truncated;
                return false;
            }
            if (code == 999)
                continue;
            group.code = code;
            // The value is kept as written, blanks included; the number and handle parsers trim
            // for themselves. Names are therefore compared exactly, and EOF with a leading blank
            // does not count as EOF.
            group.value = std::move(value);
            if (!CheckValue(group, error))
                return false;
            return true;
        }
    }

    // Shows the next group without using it up; the following Next returns the same one.
    // NextRecord needs this because it only learns that a record is over by seeing the "0" group
    // of the next.
    bool Peek(Group& group, CAD_Error& error)
    {
        if (!m_peeked) {
            if (!Next(m_peek, error))
                return false;
            m_peeked = true;
        }
        group = m_peek;
        error = cCAD_OK;
        return true;
    }

private:
    // The next line without its line end; a value line may not be longer
    // than DXF allows (comments may).
    bool Line(std::string& line, CAD_Error& error, bool limited = true)
    {
        // Returns false and leaves error alone, which is how callers tell the end of the text from
        // a line that is too long. A final line end makes m_at equal to the size, so it adds no
        // empty last line.
        if (m_at >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_at);
        const std::size_t stop = end == std::string::npos ? m_text.size() : end;
        std::size_t length = stop - m_at;
        // Drops one CR, so both line ends give the same text. For "10", CR, LF at the start, the
        // LF is at 3, the length falls from 3 to 2, and the next line starts at 4.
        if (length > 0 && m_text[m_at + length - 1] == '\r')
            --length;
        // Tested before the assignment, so an overlong line is never copied.
        if (limited && length > kMaxValueLength) {
            error = cCAD_ValueTooLong;
            return false;
        }
        line.assign(m_text, m_at, length);
        m_at = end == std::string::npos ? m_text.size() : end + 1;
        return true;
    }

    // Every group that Next returns has been through here, header variables and records alike. The
    // function writes error only on failure, so the final comparison depends on Next having set it
    // to cCAD_OK beforehand.
    static bool CheckValue(const Group& group, CAD_Error& error)
    {
        double real;
        long long integer;
        Handle handle;
        switch (KindOf(group.code)) {
        case ValueKind::Real:
            if (!ParseReal(group.value, real))
                error = cCAD_BadNumber;
            break;
        case ValueKind::Integer:
            if (!ParseInteger(group.value, integer))
                error = cCAD_BadNumber;
            break;
        case ValueKind::Handle:
            if (!ParseHandle(group.value, handle))
                error = cCAD_BadHandle;
            break;
        case ValueKind::Text:
            break;
        }
        return error == cCAD_OK;
    }

    const std::string& m_text;
    std::size_t m_at = 0;
    Group m_peek;
    bool m_peeked = false;
};

// Real, Integer and HandleOf drop the parser's result because CheckValue has already accepted the
// value. That holds only if KindOf gives the group's code the matching kind; for a code of another
// kind the answer could quietly be 0.
double Real(const Group& g)
{
    double v = 0.0;
    ParseReal(g.value, v);
    return v;
}

long long Integer(const Group& g)
{
    long long v = 0;
    ParseInteger(g.value, v);
    return v;
}

Handle HandleOf(const Group& g)
{
    Handle v = 0;
    ParseHandle(g.value, v);
    return v;
}

// The header variables of the engine's templates.
const std::set<std::string>& KnownHeaderVariables()
{
    static const std::set<std::string> names = {
        "$ACADVER",   "$ACADMAINTVER", "$DWGCODEPAGE", "$INSBASE",    "$EXTMIN",     "$EXTMAX",     "$LIMMIN",
        "$LIMMAX",    "$ORTHOMODE",    "$REGENMODE",   "$FILLMODE",   "$QTEXTMODE",  "$MIRRTEXT",   "$LTSCALE",
        "$ATTMODE",   "$TEXTSIZE",     "$TEXTSTYLE",   "$CLAYER",     "$CELTYPE",    "$CECOLOR",    "$CELTSCALE",
        "$DIMSTYLE",  "$LUNITS",       "$LUPREC",      "$AUNITS",     "$AUPREC",     "$PDMODE",     "$PDSIZE",
        "$PLINEWID",  "$HANDSEED",     "$SPLINESEGS",  "$SURFTAB1",   "$SURFTAB2",   "$USERI1",     "$WORLDVIEW",
        "$TILEMODE",  "$MAXACTVP",     "$PLIMCHECK",   "$PSLTSCALE",  "$TREEDEPTH",  "$CMLSTYLE",   "$PROXYGRAPHICS",
        "$MEASUREMENT", "$CELWEIGHT",  "$ENDCAPS",     "$JOINSTYLE",  "$LWDISPLAY",  "$INSUNITS",   "$PSTYLEMODE"};
    return names;
}

// Reads the sections in the order they come and fills the drawing directly. Reader failures go to
// m_error, while rule violations are returned as codes. Two things span the sections: the set of
// handles in use, and the checks in Finish that compare one section with another.
class Parser {
public:
    Parser(const std::string& text, Drawing& drawing) : m_in(text), m_d(drawing) {}

    CAD_Error Run()
    {
        std::set<std::string> seen;
        for (;;) {
            Group g;
            if (!m_in.Next(g, m_error))
                return m_error == cCAD_OK ? cCAD_Truncated : m_error;
            if (g.code != 0)
                return cCAD_UnexpectedGroup;
            // Reading stops here, so text after the EOF group is not looked at. A text that ends
            // without this group is refused as truncated.
            if (g.value == "EOF")
                break;
            if (g.value != "SECTION")
                return cCAD_UnexpectedGroup;
            if (!m_in.Next(g, m_error))
                return m_error == cCAD_OK ? cCAD_Truncated : m_error;
            if (g.code != 2)
                return cCAD_UnexpectedGroup;
            const std::string name = g.value;
            // A section may appear once. The order is mostly free, but BLOCKS looks up the block
            // records, so TABLES has to come before it.
            if (!seen.insert(name).second)
                return cCAD_UnknownSection;
            CAD_Error e;
            if (name == "HEADER")
                e = Header();
            else if (name == "CLASSES")
                e = Classes();
            else if (name == "TABLES")
                e = Tables();
            else if (name == "BLOCKS")
                e = Blocks();
            else if (name == "ENTITIES")
                e = Entities();
            else if (name == "OBJECTS")
                e = Objects();
            else
                return cCAD_UnknownSection;
            if (e != cCAD_OK)
                return e;
        }
        // Runs only after EOF, when every section has been read, so layer names and required
        // tables can be checked whatever the order was.
        return Finish();
    }

private:
    // The next record of a section: its "0" group and the groups up to the
    // next "0" group. A record named ENDSEC ends the section.
    bool NextRecord(Record& r, CAD_Error& error)
    {
        Group g;
        if (!m_in.Next(g, error)) {
            if (error == cCAD_OK)
                error = cCAD_Truncated;
            return false;
        }
        if (g.code != 0) {
            error = cCAD_UnexpectedGroup;
            return false;
        }
        r.type = g.value;
        r.groups.clear();
        for (;;) {
            if (!m_in.Peek(g, error)) {
                if (error == cCAD_OK)
                    error = cCAD_Truncated;
                return false;
            }
            if (g.code == 0)
                return true;
            // Takes the group that Peek has just shown. This call cannot fail, because it only
            // hands over the stored group.
            m_in.Next(g, error);
            r.groups.push_back(std::move(g));
        }
    }

    // The next record of a section; `ended` at its ENDSEC.
    bool SectionRecord(Record& r, bool& ended, CAD_Error& error)
    {
        ended = false;
        if (!NextRecord(r, error))
            return false;
        if (r.type == "ENDSEC") {
            ended = true;
            error = r.groups.empty() ? cCAD_OK : cCAD_UnexpectedGroup;
            return error == cCAD_OK;
        }
        return true;
    }

    // Works on single groups rather than records: a 9 group names a variable, and the groups up to
    // the next 9 are its values.
    CAD_Error Header()
    {
        std::vector<Group>* current = nullptr;
        for (;;) {
            Group g;
            if (!m_in.Next(g, m_error))
                return m_error == cCAD_OK ? cCAD_Truncated : m_error;
            if (g.code == 0) {
                if (g.value != "ENDSEC")
                    return cCAD_UnexpectedGroup;
                return cCAD_OK;
            }
            if (g.code == 9) {
                if (!KnownHeaderVariables().count(g.value))
                    return cCAD_UnknownHeaderVariable;
                // Points at the value list inside the drawing, so later groups are appended in
                // place. If a variable is named twice, the list is cleared first and the later
                // values replace the earlier ones.
                current = &m_d.header[g.value];
                current->clear();
                continue;
            }
            // A value before the first 9 group belongs to no variable.
            if (!current)
                return cCAD_UnexpectedGroup;
            current->push_back(std::move(g));
        }
    }

    // Accepts an empty section only. One record is enough to tell: it is either the ENDSEC or a
    // class definition, which is refused.
    CAD_Error Classes()
    {
        Record r;
        if (!NextRecord(r, m_error))
            return m_error;
        if (r.type != "ENDSEC")
            return cCAD_UnknownObject;
        return r.groups.empty() ? cCAD_OK : cCAD_UnexpectedGroup;
    }

    // Registers a handle; zero or repeated handles are refused.
    CAD_Error Claim(Handle h)
    {
        if (h == 0 || !m_handles.insert(h).second)
            return cCAD_BadHandle;
        return cCAD_OK;
    }

    // The handle of a record: its group 5 (105 for a DIMSTYLE).
    CAD_Error RecordHandle(const Record& r, Handle& h, int code = 5)
    {
        h = 0;
        for (const Group& g : r.groups)
            if (g.code == code) {
                if (h != 0)
                    return cCAD_BadHandle;
                h = HandleOf(g);
                if (h == 0)
                    return cCAD_BadHandle;
            }
        return Claim(h);
    }

    // Every group code of `r` lies in `allowed`.
    static bool OnlyGroups(const Record& r, std::initializer_list<int> allowed)
    {
        for (const Group& g : r.groups)
            if (std::find(allowed.begin(), allowed.end(), g.code) == allowed.end())
                return false;
        return true;
    }

    // Returns the first group with the code, or null. The pointer leads into the record's own list
    // and is valid only until NextRecord refills that record.
    static const Group* Find(const Record& r, int code)
    {
        for (const Group& g : r.groups)
            if (g.code == code)
                return &g;
        return nullptr;
    }

    CAD_Error Tables()
    {
        static const std::set<std::string> known = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW",
                                                     "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};
        Record r;
        for (bool ended = false;;) {
            if (!SectionRecord(r, ended, m_error) || ended)
                return m_error;
            if (r.type != "TABLE")
                return cCAD_UnexpectedGroup;
            const Group* name = Find(r, 2);
            if (!name)
                return cCAD_Truncated;
            if (!known.count(name->value))
                return cCAD_UnknownTable;
            // A second table of the same name is refused with the same error as an unknown one.
            if (m_d.tables.count(name->value))
                return cCAD_UnknownTable;
            if (!OnlyGroups(r, {2, 5, 330, 100, 70, 71}))
                return cCAD_UnknownGroup;
            Table table;
            if (CAD_Error e = RecordHandle(r, table.handle); e != cCAD_OK)
                return e;
            // The announced number of records is stored as given and is not compared with the
            // records that follow.
            if (const Group* count = Find(r, 70))
                table.declared = static_cast<int>(Integer(*count));
            // A copy is needed because name points into r, which the loop below refills with each
            // record of the table.
            const std::string tableName = name->value;
            m_d.tables[tableName] = table;
            for (;;) {
                if (!NextRecord(r, m_error))
                    return m_error;
                if (r.type == "ENDTAB")
                    break;
                if (r.type != tableName)
                    return cCAD_UnknownTable;
                if (CAD_Error e = TableRecord(tableName, r); e != cCAD_OK)
                    return e;
            }
            // At this point r holds the ENDTAB record, which may carry no groups of its own.
            if (!r.groups.empty())
                return cCAD_UnexpectedGroup;
        }
    }

    // Each branch checks the allowed codes before it claims the handle, then appends the finished
    // entry. A name, group 2, is required for every table, including those whose records are not
    // kept.
    CAD_Error TableRecord(const std::string& table, const Record& r)
    {
        Handle h;
        const Group* name = Find(r, 2);
        if (!name)
            return cCAD_Truncated;
        const Group* flags = Find(r, 70);
        const int flagValue = flags ? static_cast<int>(Integer(*flags)) : 0;
        if (table == "LTYPE") {
            if (!OnlyGroups(r, {5, 330, 100, 2, 70, 3, 72, 73, 40}))
                return cCAD_UnknownGroup;
            // A linetype passes only with no dash elements, so just continuous lines are read. The
            // groups that would describe the elements are not in the allowed list either.
            if (const Group* dashes = Find(r, 73); dashes && Integer(*dashes) != 0)
                return cCAD_Unsupported;
            if (CAD_Error e = RecordHandle(r, h); e != cCAD_OK)
                return e;
            Linetype t;
            t.handle = h;
            t.name = name->value;
            t.flags = flagValue;
            if (const Group* d = Find(r, 3))
                t.description = d->value;
            if (const Group* l = Find(r, 40))
                t.patternLength = Real(*l);
            m_d.linetypes.push_back(t);
        } else if (table == "LAYER") {
            if (!OnlyGroups(r, {5, 330, 100, 2, 70, 62, 6, 370, 390, 290}))
                return cCAD_UnknownGroup;
            if (CAD_Error e = RecordHandle(r, h); e != cCAD_OK)
                return e;
            Layer l;
            l.handle = h;
            l.name = name->value;
            l.flags = flagValue;
            if (const Group* c = Find(r, 62))
                l.colour = static_cast<int>(Integer(*c));
            // A negative number is how DXF marks a layer that is switched off, so -7 passes. The
            // by-block value 0 and the by-layer value 256 make no sense on a layer itself and are
            // refused.
            if (l.colour == 0 || l.colour > 255 || l.colour < -255)
                return cCAD_BadNumber;
            if (const Group* t = Find(r, 6))
                l.linetype = t->value;
            if (const Group* w = Find(r, 370))
                l.lineweight = static_cast<int>(Integer(*w));
            if (const Group* p = Find(r, 290))
                l.plot = Integer(*p) != 0;
            m_d.layers.push_back(l);
        } else if (table == "STYLE") {
            if (!OnlyGroups(r, {5, 330, 100, 2, 70, 40, 41, 50, 71, 42, 3, 4}))
                return cCAD_UnknownGroup;
            if (CAD_Error e = RecordHandle(r, h); e != cCAD_OK)
                return e;
            TextStyle s;
            s.handle = h;
            s.name = name->value;
            s.flags = flagValue;
            // With a loop the last of several equal groups wins, whereas Find, used in the other
            // branches, takes the first.
            for (const Group& g : r.groups) {
                switch (g.code) {
                case 40: s.fixedHeight = Real(g); break;
                case 41: s.widthFactor = Real(g); break;
                case 50: s.oblique = Real(g); break;
                case 71: s.generation = static_cast<int>(Integer(g)); break;
                case 42: s.lastHeight = Real(g); break;
                case 3: s.font = g.value; break;
                case 4: s.bigFont = g.value; break;
                default: break;
                }
            }
            m_d.styles.push_back(s);
        } else if (table == "APPID") {
            if (!OnlyGroups(r, {5, 330, 100, 2, 70}))
                return cCAD_UnknownGroup;
            if (CAD_Error e = RecordHandle(r, h); e != cCAD_OK)
                return e;
            m_d.appIds.push_back(AppId{h, name->value, flagValue});
        } else if (table == "BLOCK_RECORD") {
            if (!OnlyGroups(r, {5, 330, 100, 2, 70, 340, 280, 281}))
                return cCAD_UnknownGroup;
            if (CAD_Error e = RecordHandle(r, h); e != cCAD_OK)
                return e;
            BlockRecord b;
            b.handle = h;
            b.name = name->value;
            if (const Group* l = Find(r, 340))
                b.layout = HandleOf(*l);
            // The comparison ignores case, so *Model_Space and *MODEL_SPACE both match, while
            // b.name keeps the spelling of the text. Other blocks are refused, including further
            // paper spaces such as *Paper_Space0.
            std::string upper = b.name;
            std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
            if (upper != "*MODEL_SPACE" && upper != "*PAPER_SPACE")
                return cCAD_Unsupported;
            b.paperSpace = upper == "*PAPER_SPACE";
            m_d.blockRecords.push_back(b);
        } else if (table == "DIMSTYLE") {
            // Read and checked; the drawing keeps no dimension styles.
            for (const Group& g : r.groups)
                if (g.code != 105 && g.code != 330 && g.code != 100 && g.code != 2 && g.code != 70 &&
                    !(g.code >= 3 && g.code <= 7) && !(g.code >= 40 && g.code <= 49) &&
                    !(g.code >= 71 && g.code <= 79) && !(g.code >= 140 && g.code <= 148) &&
                    !(g.code >= 170 && g.code <= 179) && !(g.code >= 270 && g.code <= 289) &&
                    !(g.code >= 340 && g.code <= 345) && g.code != 371 && g.code != 372)
                    return cCAD_UnknownGroup;
            // Dimension styles carry their handle in group 105. It is claimed although the style
            // is dropped, so no other record can reuse it.
            if (CAD_Error e = RecordHandle(r, h, 105); e != cCAD_OK)
                return e;
        } else {
            // VPORT, VIEW, UCS: read and checked; the drawing keeps their
            // tables empty.
            for (const Group& g : r.groups)
                if (KindOf(g.code) == ValueKind::Text && g.code != 2 && g.code != 100 && g.code != 1)
                    return cCAD_UnknownGroup;
            if (CAD_Error e = RecordHandle(r, h); e != cCAD_OK)
                return e;
        }
        return cCAD_OK;
    }

    // Reads BLOCK and ENDBLK in pairs and attaches both handles and the layer to the block record
    // that owns them. Entities inside a block are not supported.
    CAD_Error Blocks()
    {
        Record r;
        for (bool ended = false;;) {
            if (!SectionRecord(r, ended, m_error) || ended)
                return m_error;
            if (r.type != "BLOCK")
                return r.type == "ENDBLK" ? cCAD_UnexpectedGroup : cCAD_Unsupported;
            if (!OnlyGroups(r, {5, 330, 100, 8, 67, 2, 70, 10, 20, 30, 3, 1}))
                return cCAD_UnknownGroup;
            Handle begin;
            if (CAD_Error e = RecordHandle(r, begin); e != cCAD_OK)
                return e;
            const Group* owner = Find(r, 330);
            const Group* layer = Find(r, 8);
            if (!owner || !layer)
                return cCAD_Truncated;
            if (const Group* flags = Find(r, 70); flags && Integer(*flags) != 0)
                return cCAD_Unsupported;
            BlockRecord* record = nullptr;
            for (BlockRecord& b : m_d.blockRecords)
                if (b.handle == HandleOf(*owner))
                    record = &b;
            // Zero means that no BLOCK has been seen yet, which works because Claim never lets a
            // zero handle through. A second BLOCK for the same owner is refused.
            if (!record || record->blockBegin != 0)
                return cCAD_MissingRecord;
            record->blockBegin = begin;
            // Must be done before the next NextRecord, which refills r and leaves owner and layer
            // pointing at old groups. The record pointer stays good, since no block records are
            // added in this section.
            record->beginLayer = layer->value;
            if (!NextRecord(r, m_error))
                return m_error;
            if (r.type != "ENDBLK")
                return cCAD_Unsupported;
            if (!OnlyGroups(r, {5, 330, 100, 8, 67}))
                return cCAD_UnknownGroup;
            if (CAD_Error e = RecordHandle(r, record->blockEnd); e != cCAD_OK)
                return e;
        }
    }

    // Each entity is built in a fresh object and added only when its reader succeeds, so the
    // drawing gets no half-read entity.
    CAD_Error Entities()
    {
        Record r;
        for (bool ended = false;;) {
            if (!SectionRecord(r, ended, m_error) || ended)
                return m_error;
            Entity e;
            CAD_Error error;
            if (r.type == "LWPOLYLINE")
                error = LWPolyline(r, e);
            else if (r.type == "HATCH")
                error = Hatch(r, e);
            else if (r.type == "MTEXT")
                error = MText(r, e);
            else
                return cCAD_UnknownEntity;
            if (error != cCAD_OK)
                return error;
            m_d.entities.push_back(std::move(e));
        }
    }

    // The groups every entity may carry: handle, owner, subclass markers,
    // layer, colour, true colour.
    CAD_Error Common(const Group& g, Entity& e, bool& taken)
    {
        taken = true;
        switch (g.code) {
        case 5:
            if (e.handle != 0)
                return cCAD_BadHandle;
            e.handle = HandleOf(g);
            return Claim(e.handle);
        case 330:
        case 100:
            return cCAD_OK;
        case 8:
            e.layer = g.value;
            return cCAD_OK;
        case 62: {
            const long long c = Integer(g);
            // Unlike a layer, an entity may use 0 for by-block and 256 for by-layer; negative
            // numbers are refused.
            if (c < 0 || c > 256)
                return cCAD_BadNumber;
            e.colour = static_cast<int>(c);
            return cCAD_OK;
        }
        case 420: {
            const long long c = Integer(g);
            // A true colour is 24 bits, eight for each of red, green and blue, so the largest
            // value is 16777215.
            if (c < 0 || c > 0xFFFFFF)
                return cCAD_BadNumber;
            e.hasTrueColour = true;
            e.trueColour = static_cast<std::uint32_t>(c);
            return cCAD_OK;
        }
        default:
            taken = false;
            return cCAD_OK;
        }
    }

    // Closes one entity, as opposed to the Finish without arguments, which closes the drawing. The
    // handle was claimed in Common, so this only makes sure that there was one.
    CAD_Error Finish(Entity& e) const
    {
        if (e.handle == 0)
            return cCAD_BadHandle;
        if (e.layer.empty())
            return cCAD_Truncated;
        return cCAD_OK;
    }

    CAD_Error LWPolyline(const Record& r, Entity& e)
    {
        e.kind = Entity::LWPolyline;
        std::size_t present = 0;
        // Counts the X groups, one for each vertex; the comparison adds 1 or 0.
        for (const Group& g : r.groups)
            present += g.code == 10;
        long long announced = -1;
        bool haveX = false;
        for (const Group& g : r.groups) {
            bool taken;
            if (CAD_Error err = Common(g, e, taken); err != cCAD_OK)
                return err;
            if (taken)
                continue;
            switch (g.code) {
            case 90:
                announced = Integer(g);
                // Checked against the vertices present before any room is made.
                if (announced < 0 || static_cast<unsigned long long>(announced) != present)
                    return cCAD_CountMismatch;
                e.vertices.reserve(present);
                break;
            case 70: {
                const long long f = Integer(g);
                // Only the lowest bit, which closes the polyline, may be set: 0 and 1 pass, 128
                // and 129 do not.
                if (f & ~1LL)
                    return cCAD_Unsupported;
                e.closed = f & 1;
                break;
            }
            case 43:
                e.width = Real(g);
                break;
            case 10:
                // The count must come before the first vertex, and each X needs its Y before the
                // next X. The order 10, 20, 10, 20 passes, while 10, 10 is refused at the second
                // X.
                if (announced < 0 || haveX)
                    return cCAD_UnexpectedGroup;
                e.vertices.push_back(Point2{Real(g), 0.0});
                haveX = true;
                break;
            case 20:
                if (!haveX)
                    return cCAD_UnexpectedGroup;
                e.vertices.back().y = Real(g);
                haveX = false;
                break;
            default:
                return cCAD_UnknownGroup;
            }
        }
        // Catches a polyline without any count and a last vertex that has an X but no Y.
        if (announced < 0 || haveX)
            return cCAD_CountMismatch;
        return Finish(e);
    }

    // Hatch data repeats the same codes with different meanings, so position matters. Groups
    // before 91 may come in any order; from 91 on, i walks the list and each group must be exactly
    // the expected one.
    CAD_Error Hatch(const Record& r, Entity& e)
    {
        e.kind = Entity::Hatch;
        const std::vector<Group>& gs = r.groups;
        std::size_t i = 0;
        // Hands out the next group and moves i past it, but only when the code fits. Running off
        // the end gives cCAD_CountMismatch and a wrong code cCAD_UnexpectedGroup; the calls below
        // rely on telling the two apart.
        const auto expect = [&](int code, const Group*& out) {
            if (i >= gs.size())
                return cCAD_CountMismatch;
            if (gs[i].code != code)
                return cCAD_UnexpectedGroup;
            out = &gs[i++];
            return cCAD_OK;
        };
        // The groups before the boundary paths.
        for (; i < gs.size() && gs[i].code != 91; ++i) {
            bool taken;
            if (CAD_Error err = Common(gs[i], e, taken); err != cCAD_OK)
                return err;
            if (taken)
                continue;
            switch (gs[i].code) {
            case 6:
            case 10:
            case 20:
            case 210:
            case 220:
                break;
            case 30:
                e.elevation = Real(gs[i]);
                break;
            case 230:
                // Only hatches lying flat in the drawing plane are read. For a normal of unit
                // length, a Z of exactly 1 leaves nothing for X and Y, so groups 210 and 220 are
                // passed over above.
                if (Real(gs[i]) != 1.0)
                    return cCAD_Unsupported;
                break;
            case 2:
                e.pattern = gs[i].value;
                break;
            case 70:
                e.solid = Integer(gs[i]) == 1;
                if (!e.solid)
                    return cCAD_Unsupported;
                break;
            case 71:
                if (Integer(gs[i]) != 0)
                    return cCAD_Unsupported;
                break;
            default:
                return cCAD_UnknownGroup;
            }
        }
        const Group* g = nullptr;
        if (CAD_Error err = expect(91, g); err != cCAD_OK)
            return err;
        const long long paths = Integer(*g);
        // A path takes at least three groups (92, 93, 97).
        if (paths < 0 || static_cast<unsigned long long>(paths) > (gs.size() - i) / 3)
            return cCAD_CountMismatch;
        e.paths.reserve(static_cast<std::size_t>(paths));
        for (long long p = 0; p < paths; ++p) {
            if (CAD_Error err = expect(92, g); err != cCAD_OK)
                return err;
            // Bit 2 marks a boundary given as a polyline, which has another layout than the edge
            // list read here. A value of 7 has the bit set and is refused; 1 and 5 pass.
            if (Integer(*g) & 2)
                return cCAD_Unsupported;
            if (CAD_Error err = expect(93, g); err != cCAD_OK)
                return err;
            const long long edges = Integer(*g);
            // An edge takes five groups.
            if (edges < 0 || static_cast<unsigned long long>(edges) > (gs.size() - i) / 5)
                return cCAD_CountMismatch;
            std::vector<std::pair<Point2, Point2>> loop;
            loop.reserve(static_cast<std::size_t>(edges));
            for (long long k = 0; k < edges; ++k) {
                if (CAD_Error err = expect(72, g); err != cCAD_OK)
                    return err == cCAD_UnexpectedGroup ? cCAD_CountMismatch : err;
                // Type 1 is a straight line. Arcs, ellipses and splines carry other groups, which
                // the fixed sequence below could not follow.
                if (Integer(*g) != 1)
                    return cCAD_Unsupported;
                const Group *x1, *y1, *x2, *y2;
                if (CAD_Error err = expect(10, x1); err != cCAD_OK)
                    return err;
                if (CAD_Error err = expect(20, y1); err != cCAD_OK)
                    return err;
                if (CAD_Error err = expect(11, x2); err != cCAD_OK)
                    return err;
                if (CAD_Error err = expect(21, y2); err != cCAD_OK)
                    return err;
                loop.emplace_back(Point2{Real(*x1), Real(*y1)}, Point2{Real(*x2), Real(*y2)});
            }
            if (CAD_Error err = expect(97, g); err != cCAD_OK)
                return err == cCAD_UnexpectedGroup ? cCAD_CountMismatch : err;
            if (Integer(*g) != 0)
                return cCAD_Unsupported;
            e.paths.push_back(std::move(loop));
        }
        if (CAD_Error err = expect(75, g); err != cCAD_OK)
            return err;
        e.hatchStyle = static_cast<int>(Integer(*g));
        if (CAD_Error err = expect(76, g); err != cCAD_OK)
            return err;
        e.patternType = static_cast<int>(Integer(*g));
        if (CAD_Error err = expect(98, g); err != cCAD_OK)
            return err;
        if (Integer(*g) != 0)
            return cCAD_Unsupported;
        // Nothing may follow the seed count. This includes the common groups, so handle and layer
        // must stand before group 91.
        if (i != gs.size())
            return cCAD_UnknownGroup;
        return Finish(e);
    }

    // Long text comes in pieces: any number of 3 groups, then one 1 group that ends it. Pieces AB
    // and CD followed by E give ABCDE.
    CAD_Error MText(const Record& r, Entity& e)
    {
        e.kind = Entity::MText;
        bool haveText = false;
        std::string chunks;
        for (const Group& g : r.groups) {
            bool taken;
            if (CAD_Error err = Common(g, e, taken); err != cCAD_OK)
                return err;
            if (taken)
                continue;
            switch (g.code) {
            case 10: e.x = Real(g); break;
            case 20: e.y = Real(g); break;
            case 30: e.z = Real(g); break;
            case 40: e.height = Real(g); break;
            case 41: e.rectWidth = Real(g); break;
            case 50: e.rotation = Real(g); break;
            case 71: {
                const long long a = Integer(g);
                if (a < 1 || a > 9)
                    return cCAD_BadNumber;
                e.attachment = static_cast<int>(a);
                break;
            }
            case 3:
                if (haveText)
                    return cCAD_UnexpectedGroup;
                chunks += g.value;
                break;
            case 1:
                if (haveText)
                    return cCAD_UnexpectedGroup;
                e.text = chunks + g.value;
                // A flag is used because the final piece may be empty, so empty text does not show
                // that group 1 is missing. Once it is set, another 1 or 3 is refused.
                haveText = true;
                break;
            default:
                return cCAD_UnknownGroup;
            }
        }
        if (!haveText)
            return cCAD_Truncated;
        return Finish(e);
    }

    // Keeps dictionaries and claims the handles of a few other object types. Any other type is
    // refused.
    CAD_Error Objects()
    {
        Record r;
        bool first = true;
        for (bool ended = false;;) {
            if (!SectionRecord(r, ended, m_error) || ended)
                return m_error;
            Handle h;
            if (r.type == "DICTIONARY") {
                Dictionary d;
                if (CAD_Error e = RecordHandle(r, d.handle); e != cCAD_OK)
                    return e;
                bool reactors = false;
                std::string name;
                bool haveName = false;
                for (const Group& g : r.groups) {
                    switch (g.code) {
                    case 5:
                    case 100:
                        break;
                    case 102:
                        // Opens the reactor list; any other 102 value, such as the closing brace,
                        // ends it. The 330 groups inside the list name reactors and must not
                        // overwrite the dictionary's owner.
                        reactors = g.value == "{ACAD_REACTORS";
                        break;
                    case 330:
                        if (!reactors)
                            d.owner = HandleOf(g);
                        break;
                    case 280:
                        break;
                    case 281:
                        d.cloning = static_cast<int>(Integer(g));
                        break;
                    case 3:
                        // Entries are pairs of a name, group 3, and a handle, group 350 or 360.
                        // haveName is true between the halves, so two names in a row, a handle
                        // without a name and a name left at the end are all refused.
                        if (haveName)
                            return cCAD_CountMismatch;
                        name = g.value;
                        haveName = true;
                        break;
                    case 350:
                    case 360:
                        if (!haveName)
                            return cCAD_CountMismatch;
                        d.entries.emplace_back(name, HandleOf(g));
                        // One 360 entry is enough to mark the whole dictionary as hard owner, and
                        // a later 350 does not take that back.
                        d.hardOwner = d.hardOwner || g.code == 360;
                        haveName = false;
                        break;
                    default:
                        return cCAD_UnknownGroup;
                    }
                }
                if (haveName)
                    return cCAD_CountMismatch;
                // The root dictionary has to be the first object. If another type comes first,
                // namedObjects is not set here and Finish refuses the drawing.
                if (first)
                    m_d.namedObjects = d.handle;
                m_d.dictionaries.push_back(std::move(d));
            } else if (r.type == "ACDBDICTIONARYWDFLT" || r.type == "ACDBPLACEHOLDER" || r.type == "LAYOUT" ||
                       r.type == "MLINESTYLE") {
                // Read and checked; the drawing does not keep them.
                if (CAD_Error e = RecordHandle(r, h); e != cCAD_OK)
                    return e;
            } else {
                return cCAD_UnknownObject;
            }
            first = false;
        }
    }

    // The value of a header variable's group, or null.
    const Group* HeaderValue(const char* name, int code) const
    {
        const auto it = m_d.header.find(name);
        if (it == m_d.header.end())
            return nullptr;
        for (const Group& g : it->second)
            if (g.code == code)
                return &g;
        return nullptr;
    }

    CAD_Error Finish()
    {
        // The drawing is written as AutoCAD 2000 text in Windows-1252; a DXF
        // of another version or code page would be mislabelled.
        if (const Group* version = HeaderValue("$ACADVER", 1); version && version->value != "AC1015" &&
                                                                 version->value != "AC1018")
            return cCAD_Unsupported;
        if (const Group* page = HeaderValue("$DWGCODEPAGE", 3); page && page->value != "ANSI_1252")
            return cCAD_Unsupported;
        // These four tables must be present; the others may be left out.
        for (const char* name : {"LTYPE", "LAYER", "STYLE", "BLOCK_RECORD"})
            if (!m_d.tables.count(name))
                return cCAD_MissingRecord;
        int spaces = 0;
        for (const BlockRecord& b : m_d.blockRecords) {
            // A block record whose BLOCK and ENDBLK pair was not read still has zero handles,
            // which also catches a text without a BLOCKS section.
            if (b.blockBegin == 0 || b.blockEnd == 0)
                return cCAD_MissingRecord;
            // Bit 1 stands for model space and bit 2 for paper space, so the test for 3 below
            // demands both. Model space alone gives 1 and is refused.
            spaces |= b.paperSpace ? 2 : 1;
        }
        if (spaces != 3 || m_d.styles.empty() || m_d.namedObjects == 0)
            return cCAD_MissingRecord;
        for (const Entity& e : m_d.entities) {
            bool found = false;
            // The match is exact, including upper and lower case. It waits until now because
            // ENTITIES may stand before TABLES.
            for (const Layer& l : m_d.layers)
                found = found || l.name == e.layer;
            if (!found)
                return cCAD_MissingRecord;
        }
        return cCAD_OK;
    }

    GroupReader m_in;
    Drawing& m_d;
    CAD_Error m_error = cCAD_OK;
    std::set<Handle> m_handles;
};

} // namespace

// The old content of drawing is discarded first. The parser writes into it as it reads, so after
// any result other than cCAD_OK it can hold part of the text and should not be used as a complete
// drawing.
CAD_Error ReadDXF(const std::string& text, Drawing& drawing)
{
    drawing = Drawing();
    Parser parser(text, drawing);
    return parser.Run();
}

} // namespace CADKit
} // namespace Platform
} // namespace Corvanta
