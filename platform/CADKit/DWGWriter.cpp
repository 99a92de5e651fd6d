// The kit's DWG writer: the drawing model as an AutoCAD 2000 (AC1015) file.
//
// Layout of the file: the file header with three section locators (header
// variables, classes, object map), the header variables, the classes, the
// objects one after another, and the object map. Every section and object
// carries its CRC.

#include "platform/CADKit/BitWriter.h"
#include "platform/CADKit/Drawing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace Corvanta {
namespace Platform {
namespace CADKit {

// Bytes go through a table-driven, bit-reflected CRC with the polynomial 0xA001. The seed is part
// of the format: the framed sections, the object records and the map sections start from 0xC0C1,
// the file header from 0. Empty input returns the seed unchanged.
std::uint16_t CRC16(const std::uint8_t* bytes, std::size_t size, std::uint16_t seed)
{
    // The table is built on the first call and kept; the language makes that first initialisation
    // happen once even with several threads.
    static const auto table = [] {
        std::vector<std::uint16_t> t(256);
        for (unsigned i = 0; i < 256; ++i) {
            // Each entry is the CRC of one byte value, found by eight shift-and-xor steps. Entry 0
            // stays 0; entry 1 goes 0xA001, 0xF001, 0xD801 and so on to 0xC0C1.
            unsigned c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? (c >> 1) ^ 0xA001u : c >> 1;
            t[i] = static_cast<std::uint16_t>(c);
        }
        return t;
    }();
    std::uint16_t crc = seed;
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFFu]);
    return crc;
}

namespace {

// Handle reference codes.
constexpr unsigned kSoftOwner = 2, kHardOwner = 3, kSoftPointer = 4, kHardPointer = 5;

// Object types of R2000.
enum ObjectType {
    // These numbers go into the file as each object's type, so they belong to the format and
    // cannot be renumbered or reused.
    kBlock = 4,
    kEndBlk = 5,
    kMText = 44,
    kDictionary = 42,
    kBlockControl = 48,
    kBlockHeader = 49,
    kLayerControl = 50,
    kLayer = 51,
    kStyleControl = 52,
    kStyle = 53,
    kLtypeControl = 56,
    kLtype = 57,
    // The view, UCS, viewport and dimension style tables have a control type here but no record
    // type, because the writer emits their control objects without entries.
    kViewControl = 60,
    kUcsControl = 62,
    kVportControl = 64,
    kAppIdControl = 66,
    kAppId = 67,
    kDimStyleControl = 68,
    kVpEntHdrControl = 70,
    kLWPolyline = 77,
    kHatch = 78,
};

// Section copies exactly 16 bytes from each of its sentinels, and Assemble does the same with the
// one that closes the file header, so these arrays must keep that length.
const std::uint8_t kHeaderStart[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                       0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const std::uint8_t kHeaderEnd[16] = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                     0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
const std::uint8_t kClassesStart[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                        0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const std::uint8_t kClassesEnd[16] = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                      0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};
const std::uint8_t kFileHeaderEnd[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                         0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

// The lineweight index of R2000 for a DXF lineweight (hundredths of a
// millimetre, or -1 by layer, -2 by block, -3 default).
int LineweightIndex(int lw)
{
    // The position in this table is the stored index: 25 (0.25 mm) is found at position 7, and 211
    // at position 23. The three special values 29, 30 and 31 lie beyond it, and the whole result
    // fits in five bits, which the packing of layer values and of the header flags relies on.
    static const int table[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (lw == -1)
        return 29;
    if (lw == -2)
        return 30;
    if (lw < 0)
        return 31;
    for (int i = 0; i < 24; ++i)
        if (table[i] == lw)
            return i;
    // A width that is not in the list is not rounded to a neighbour but becomes the default: 26
    // gives 31, just as -3 does.
    return 31;
}

// Compares without regard to case by raising only the first argument, so the second must already
// be upper case or the comparison cannot succeed. The lambda takes unsigned char because toupper
// is undefined for negative char values, which bytes above 127 can be.
bool Upper(const std::string& a, const char* b)
{
    std::string u = a;
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
    return u == b;
}

// Builds one drawing in memory. Prepare resolves the handles the rest refers to, Objects encodes
// each object into a bit stream kept under its handle, and Assemble then lays out header
// variables, classes, objects and map, when all sizes and so all offsets are known. The state
// gathered in the members makes an instance good for one Run.
class Writer {
public:
    // Both arguments are held by reference, so the drawing and the colour function must outlive
    // the writer.
    Writer(const Drawing& d, const TrueColourToIndex& toIndex) : m_d(d), m_toIndex(toIndex) {}

    // The order is fixed: Objects uses handles found by Prepare, and Assemble needs the finished
    // objects. The first error ends the run, and the output string is assigned in Assemble's last
    // step, so a failure leaves it as it was.
    CAD_Error Run(std::string& out)
    {
        if (CAD_Error e = Prepare(); e != cCAD_OK)
            return e;
        if (CAD_Error e = Objects(); e != cCAD_OK)
            return e;
        return Assemble(out);
    }

private:
    // Handles and look-ups --------------------------------------------------------

    Handle TableHandle(const char* name) const
    {
        // A table the drawing lacks gives handle 0. Control then writes no object for it, and the
        // header variables carry a null handle in its place, so both sides agree.
        const auto it = m_d.tables.find(name);
        return it == m_d.tables.end() ? 0 : it->second.handle;
    }

    // Names must match exactly, case included. The pointer refers into the drawing's own layer
    // list; null means no such layer, which is an error for entities and blocks but has a fallback
    // for the current layer.
    const Layer* FindLayer(const std::string& name) const
    {
        for (const Layer& l : m_d.layers)
            if (l.name == name)
                return &l;
        return nullptr;
    }

    // Linetype names compare without regard to case.
    Handle LinetypeHandle(const std::string& name) const
    {
        // Upper raises only the record's name, so the searched name is raised here first. A result
        // of 0 means not found; layers then fall back to the continuous linetype and the header's
        // current linetype to ByLayer.
        std::string u = name;
        std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
        for (const Linetype& t : m_d.linetypes)
            if (Upper(t.name, u.c_str()))
                return t.handle;
        return 0;
    }

    // A header variable is a list of groups, since a point has one group for each coordinate:
    // $EXTMIN holds codes 10, 20 and 30. The result is null when the variable or that one group is
    // absent, which lets Real, Int and Text apply their default separately to each coordinate.
    const Group* Var(const char* name, int code) const
    {
        const auto it = m_d.header.find(name);
        if (it == m_d.header.end())
            return nullptr;
        for (const Group& g : it->second)
            if (g.code == code)
                return &g;
        return nullptr;
    }
    // The default stands in for an absent group. A group that is present but holds no readable
    // number gives 0, as strtod does.
    double Real(const char* name, int code, double def) const
    {
        const Group* g = Var(name, code);
        return g ? std::strtod(g->value.c_str(), nullptr) : def;
    }
    // Leading blanks, which DXF uses to pad integers, are skipped by strtol, and reading stops at
    // the first character that is no decimal digit.
    int Int(const char* name, int code, int def) const
    {
        const Group* g = Var(name, code);
        return g ? static_cast<int>(std::strtol(g->value.c_str(), nullptr, 10)) : def;
    }
    std::string Text(const char* name, int code, const char* def) const
    {
        const Group* g = Var(name, code);
        return g ? g->value : std::string(def);
    }

    // Collects what later steps look up repeatedly: the special linetypes, the two spaces, the
    // handle seed and the dictionaries the header names. It must run before anything is encoded,
    // because those handles are copied straight into the bit streams.
    CAD_Error Prepare()
    {
        for (const Linetype& t : m_d.linetypes) {
            if (Upper(t.name, "BYLAYER"))
                m_byLayer = t.handle;
            else if (Upper(t.name, "BYBLOCK"))
                m_byBlock = t.handle;
            else if (Upper(t.name, "CONTINUOUS"))
                m_continuous = t.handle;
        }
        // The conditional picks which of the two pointers is assigned. Objects and HeaderVariables
        // dereference both, so a drawing needs a model space and a paper space record; should
        // several records be of one kind, the last one counts.
        for (const BlockRecord& b : m_d.blockRecords)
            (b.paperSpace ? m_paperSpace : m_modelSpace) = &b;
        // Handles must be unique in the file, so the highest one in use is sought over every kind
        // of record the model holds, including the BLOCK and ENDBLK handles inside a block record.
        Handle highest = 0;
        for (const Layer& l : m_d.layers)
            highest = std::max(highest, l.handle);
        for (const Linetype& t : m_d.linetypes)
            highest = std::max(highest, t.handle);
        for (const TextStyle& s : m_d.styles)
            highest = std::max(highest, s.handle);
        for (const Entity& e : m_d.entities)
            highest = std::max(highest, e.handle);
        for (const auto& t : m_d.tables)
            highest = std::max(highest, t.second.handle);
        for (const Dictionary& dict : m_d.dictionaries)
            highest = std::max(highest, dict.handle);
        for (const BlockRecord& b : m_d.blockRecords)
            highest = std::max({highest, b.handle, b.blockBegin, b.blockEnd});
        for (const AppId& a : m_d.appIds)
            highest = std::max(highest, a.handle);
        m_handseed = highest + 1;
        // $HANDSEED is hexadecimal text. Each digit shifts the value by four bits, so "1F" becomes
        // 1 and then 1 << 4 | 15 = 31. The larger of this seed and the highest handle plus one is
        // kept, so that a seed set too low cannot produce a handle already in use.
        if (const Group* g = Var("$HANDSEED", 5)) {
            Handle seed = 0;
            for (const char c : g->value)
                if (std::isxdigit(static_cast<unsigned char>(c)))
                    seed = seed << 4 | static_cast<Handle>(std::isdigit(static_cast<unsigned char>(c))
                                                              ? c - '0'
                                                              : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
            m_handseed = std::max(m_handseed, seed);
        }
        // The viewport entity header table has no DXF counterpart.
        m_vpEntHdrControl = m_handseed++;
        // Dictionaries are the only objects entered in this set. Dictionary entries and optional
        // references are checked against it, so that none of them names an object missing from the
        // file.
        for (const Dictionary& dict : m_d.dictionaries)
            m_written.insert(dict.handle);
        // Only the root dictionary is searched for these names. One that is not found leaves its
        // member at 0, which is written as a null handle.
        for (const Dictionary& dict : m_d.dictionaries)
            if (dict.handle == m_d.namedObjects)
                for (const auto& entry : dict.entries) {
                    if (entry.first == "ACAD_GROUP")
                        m_groupDict = entry.second;
                    else if (entry.first == "ACAD_MLINESTYLE")
                        m_mlineDict = entry.second;
                    else if (entry.first == "ACAD_LAYOUT")
                        m_layoutDict = entry.second;
                    else if (entry.first == "ACAD_PLOTSTYLENAME")
                        m_plotStyleDict = entry.second;
                }
        return cCAD_OK;
    }

    // Turns a reference to an object outside the written set into a null handle, since a reader
    // would otherwise follow it to a handle that the object map does not hold.
    Handle IfWritten(Handle h) const { return m_written.count(h) ? h : 0; }

    // Objects ---------------------------------------------------------------------

    // Starts an object of `type`: common data up to its own fields.
    void Begin(BitWriter& w, int type, Handle handle, std::size_t& sizeAt)
    {
        // The type is written before the position is taken because the size field comes right
        // after it. That field is a raw 32-bit value of fixed width, so End can fill it in later
        // without moving any bits that follow.
        w.BS(type);
        sizeAt = w.BitCount();
        w.RL(0); // the size in bits of the data before the handles
        w.H(0, handle);
        w.BS(0); // no extended data
    }

    // The reactor count is a promise: that many reactor handles must follow the owner in the
    // handle part. Table records and controls pass 0; a dictionary below the root passes 1 and
    // writes its owner a second time.
    void BeginObject(BitWriter& w, int type, Handle handle, std::size_t& sizeAt, int reactors)
    {
        Begin(w, type, handle, sizeAt);
        w.BL(reactors);
    }

    // Entity common data; `owner` non-zero writes the owner (block entities).
    void BeginEntity(BitWriter& w, int type, Handle handle, std::size_t& sizeAt, bool owned, int colour)
    {
        // The flags written here decide which handles a reader expects later. An owned entity
        // needs a non-zero owner passed to EntityHandles, and one in model space needs 0 there.
        // Linetype and plot style are by layer, so no handle is written for either.
        Begin(w, type, handle, sizeAt);
        w.B(false);          // no preview picture
        w.BB(owned ? 0 : 2); // owned by a block record, or in model space
        w.BL(0);             // reactors
        w.B(false);          // links to the previous and next entity follow
        // The callers pass 256, by layer, for BLOCK and ENDBLK, and the result of ColourOf for
        // drawn entities.
        w.BS(colour);
        w.BD(1.0);    // linetype scale
        w.BB(0);      // linetype by layer
        w.BB(0);      // plot style by layer
        w.BS(0);      // visible
        w.RC(29);     // lineweight by layer
    }

    // The handles carry no names in the file; their order identifies them, so it must not change.
    // The previous and next handles are written even when null, because BeginEntity has announced
    // them; null marks an end of the chain.
    void EntityHandles(BitWriter& w, Handle owner, Handle prev, Handle next, Handle layer)
    {
        if (owner)
            w.H(kSoftPointer, owner);
        w.H(kHardOwner, 0); // no extension dictionary
        w.H(kSoftPointer, prev);
        w.H(kSoftPointer, next);
        w.H(kHardPointer, layer);
    }

    // Ends the object: patches its data size and files it under its handle.
    void End(BitWriter& w, std::size_t sizeAt, std::size_t handlesAt, Handle handle)
    {
        // The size counts the bits from the start of the object up to its first handle, which is
        // how a reader finds the handle part. It is therefore taken before any handle is written.
        w.PatchRL(sizeAt, static_cast<std::uint32_t>(handlesAt));
        // Filing under the handle sorts the objects for the object map. Two objects with one
        // handle would leave just the later one, so handles must be unique by now.
        m_objects[handle] = w.Bytes();
    }

    // Two of the DXF flag bits have a place of their own here: 64 (referenced) and 16 (dependent
    // on an external reference). Flags of 80 set both. The remaining bits belong to the kind of
    // record, and its own fields deal with them.
    void TableEntryStart(BitWriter& w, const std::string& name, int flags)
    {
        w.T(name);
        w.B((flags & 64) != 0);
        w.BS(0); // xref index + 1
        w.B((flags & 16) != 0);
    }

    // Every table record begins its handle part with these three in this order; the block record
    // writes the same three itself because it does not go through TableEntry.
    void TableEntryHandles(BitWriter& w, Handle control)
    {
        w.H(kSoftPointer, control);
        w.H(kHardOwner, 0);    // no extension dictionary
        w.H(kHardPointer, 0);  // no external reference block
    }

    // A table record: common data, its name and flags, `fields`, the
    // handles every record has, then `handles`.
    void TableEntry(int type, Handle handle, const std::string& name, int flags, Handle control,
                    const std::function<void(BitWriter&)>& fields,
                    const std::function<void(BitWriter&)>& handles = nullptr)
    {
        // The two callbacks exist because data and handles lie in separate parts of the object:
        // the first runs before the boundary is measured, the second after it. Both run before
        // this call returns, so lambdas may capture the caller's locals by reference.
        BitWriter w;
        std::size_t sizeAt;
        BeginObject(w, type, handle, sizeAt, 0);
        TableEntryStart(w, name, flags);
        fields(w);
        const std::size_t handlesAt = w.BitCount();
        TableEntryHandles(w, control);
        // An empty function means the record has no handles beyond the common ones, as with text
        // styles, linetypes and applications.
        if (handles)
            handles(w);
        End(w, sizeAt, handlesAt, handle);
    }

    // Writes the object that owns a table's records. Only `entries` are counted; `extra` holds
    // records the format expects after them without counting them, namely ByLayer and ByBlock for
    // linetypes and the two spaces for blocks.
    void Control(int type, Handle handle, const std::vector<Handle>& entries, const std::vector<Handle>& extra,
                  bool dimstyle = false)
    {
        // A table the drawing does not have gets no control object at all.
        if (!handle)
            return;
        BitWriter w;
        std::size_t sizeAt;
        BeginObject(w, type, handle, sizeAt, 0);
        w.BL(static_cast<std::int64_t>(entries.size()));
        // The dimension style control has one more byte than the others, placed after the count.
        if (dimstyle)
            w.RC(0);
        const std::size_t handlesAt = w.BitCount();
        w.H(kSoftPointer, 0); // owner: none
        w.H(kHardOwner, 0);
        for (const Handle h : entries)
            w.H(kSoftOwner, h);
        for (const Handle h : extra)
            w.H(kHardOwner, h);
        End(w, sizeAt, handlesAt, handle);
    }

    // Encodes every object into m_objects. The order of the steps here does not show in the file,
    // as Assemble writes the objects by rising handle. A missing layer or an oversized text ends
    // it with an error.
    CAD_Error Objects()
    {
        const Handle blockControl = TableHandle("BLOCK_RECORD"), layerControl = TableHandle("LAYER"),
                     styleControl = TableHandle("STYLE"), ltypeControl = TableHandle("LTYPE"),
                     appIdControl = TableHandle("APPID");

        // Linetypes.
        std::vector<Handle> ltypeEntries;
        for (const Linetype& t : m_d.linetypes) {
            // ByLayer and ByBlock get a record like every other linetype but stay out of the
            // counted entries; they are handed to the control separately below.
            if (t.handle != m_byLayer && t.handle != m_byBlock)
                ltypeEntries.push_back(t.handle);
            TableEntry(kLtype, t.handle, t.name, t.flags, ltypeControl, [&](BitWriter& w) {
                w.T(t.description);
                w.BD(t.patternLength);
                w.RC('A');
                w.RC(0); // no dashes
                // R2000 has a strings area of fixed size in each linetype, so the 256 bytes are
                // there even though no dash uses them.
                for (int i = 0; i < 256; ++i)
                    w.RC(0); // the strings area
            });
        }
        std::vector<Handle> ltypeExtra;
        // ByLayer must come before ByBlock, since a reader tells the two uncounted handles apart
        // by position.
        if (m_byLayer)
            ltypeExtra.push_back(m_byLayer);
        if (m_byBlock)
            ltypeExtra.push_back(m_byBlock);
        Control(kLtypeControl, ltypeControl, ltypeEntries, ltypeExtra);

        // Layers.
        std::vector<Handle> layerEntries;
        for (const Layer& l : m_d.layers) {
            layerEntries.push_back(l.handle);
            // Packs the layer state into one value: bit 1 frozen, 2 off, 4 frozen in new
            // viewports, 8 locked, 16 plotted, and the lineweight index from bit 5 up. A locked,
            // switched-off, plotted layer of lineweight 25 gives 8 | 2 | 16 | 7 << 5 = 250. A
            // negative DXF colour is what marks a layer as off.
            const int values = (l.flags & 1 ? 1 : 0) | (l.flags & 2 ? 4 : 0) | (l.flags & 4 ? 8 : 0) |
                               (l.colour < 0 ? 2 : 0) | (l.plot ? 16 : 0) | LineweightIndex(l.lineweight) << 5;
            // A layer without a linetype name counts as continuous, and so does one whose name
            // matches no linetype record.
            const Handle ltype = LinetypeHandle(l.linetype.empty() ? "CONTINUOUS" : l.linetype);
            TableEntry(
                kLayer, l.handle, l.name, l.flags, layerControl,
                [&](BitWriter& w) {
                    w.BS(values);
                    w.BS(l.colour);
                },
                [&](BitWriter& w) {
                    w.H(kHardPointer, 0); // plot style
                    w.H(kHardPointer, ltype ? ltype : m_continuous);
                });
        }
        Control(kLayerControl, layerControl, layerEntries, {});

        // Text styles.
        std::vector<Handle> styleEntries;
        for (const TextStyle& s : m_d.styles) {
            styleEntries.push_back(s.handle);
            TableEntry(kStyle, s.handle, s.name, s.flags, styleControl, [&](BitWriter& w) {
                // The vertical flag (4) precedes the shape file flag (1), the reverse of their bit
                // order in DXF.
                w.B((s.flags & 4) != 0);
                w.B((s.flags & 1) != 0);
                w.BD(s.fixedHeight);
                w.BD(s.widthFactor);
                w.BD(s.oblique);
                w.RC(static_cast<std::uint8_t>(s.generation));
                w.BD(s.lastHeight);
                w.T(s.font);
                w.T(s.bigFont);
            });
        }
        Control(kStyleControl, styleControl, styleEntries, {});

        // Registered applications.
        std::vector<Handle> appIdEntries;
        for (const AppId& a : m_d.appIds) {
            appIdEntries.push_back(a.handle);
            TableEntry(kAppId, a.handle, a.name, a.flags, appIdControl, [](BitWriter& w) { w.RC(0); });
        }
        Control(kAppIdControl, appIdControl, appIdEntries, {});

        // Tables the drawing keeps empty.
        Control(kViewControl, TableHandle("VIEW"), {}, {});
        Control(kUcsControl, TableHandle("UCS"), {}, {});
        Control(kVportControl, TableHandle("VPORT"), {}, {});
        Control(kDimStyleControl, TableHandle("DIMSTYLE"), {}, {}, true);
        Control(kVpEntHdrControl, m_vpEntHdrControl, {}, {});

        // Block records with their BLOCK and ENDBLK entities; the model
        // space's entities in their order.
        std::vector<Handle> blockEntries, blockExtra;
        // Model space goes first, then paper space. The counted list stays empty, because both are
        // recorded as uncounted extras of the block control.
        for (const BlockRecord* b : {m_modelSpace, m_paperSpace})
            blockExtra.push_back(b->handle);
        for (const BlockRecord& b : m_d.blockRecords) {
            // Comparing addresses works because m_modelSpace points into the very list this loop
            // walks by reference.
            const bool model = &b == m_modelSpace;
            BitWriter w;
            std::size_t sizeAt;
            BeginObject(w, kBlockHeader, b.handle, sizeAt, 0);
            TableEntryStart(w, b.name, 0);
            w.B(false); // anonymous
            w.B(false); // has attributes
            w.B(false); // is an xref
            w.B(false); // xref overlaid
            w.B(false); // loaded
            w.BD3(0.0, 0.0, 0.0);
            w.T(std::string()); // xref path
            w.RC(0);            // no inserts
            w.T(std::string()); // description
            w.BL(0);            // no preview
            const std::size_t handlesAt = w.BitCount();
            w.H(kSoftPointer, blockControl);
            w.H(kHardOwner, 0);
            w.H(kHardPointer, 0);
            w.H(kHardOwner, b.blockBegin);
            // The block record names the first and last entity of its chain, and the entities link
            // the rest. Only model space has entities; for paper space, or an empty drawing, both
            // ends are null and front() and back() are not called.
            const bool any = model && !m_d.entities.empty();
            w.H(kSoftPointer, any ? m_d.entities.front().handle : 0);
            w.H(kSoftPointer, any ? m_d.entities.back().handle : 0);
            w.H(kHardOwner, b.blockEnd);
            w.H(kHardPointer, IfWritten(b.layout));
            End(w, sizeAt, handlesAt, b.handle);

            // BLOCK and ENDBLK both go on this layer, so one look-up serves for the two. A name
            // without a layer record fails the conversion.
            const Layer* layer = FindLayer(b.beginLayer);
            if (!layer)
                return cCAD_MissingRecord;
            BitWriter begin;
            // sizeAt is reused for all three objects of the block. That works because each End has
            // patched its object before the next BeginEntity sets the variable again.
            BeginEntity(begin, kBlock, b.blockBegin, sizeAt, true, 256);
            begin.T(b.name);
            std::size_t at = begin.BitCount();
            EntityHandles(begin, b.handle, 0, 0, layer->handle);
            End(begin, sizeAt, at, b.blockBegin);
            BitWriter end;
            BeginEntity(end, kEndBlk, b.blockEnd, sizeAt, true, 256);
            at = end.BitCount();
            EntityHandles(end, b.handle, 0, 0, layer->handle);
            End(end, sizeAt, at, b.blockEnd);
        }
        Control(kBlockControl, blockControl, blockEntries, blockExtra);

        // Dictionaries, with the entries whose objects the drawing holds.
        for (const Dictionary& dict : m_d.dictionaries) {
            std::vector<std::pair<std::string, Handle>> entries;
            for (const auto& e : dict.entries)
                if (m_written.count(e.second))
                    entries.push_back(e);
            BitWriter w;
            std::size_t sizeAt;
            const bool root = dict.handle == m_d.namedObjects;
            BeginObject(w, kDictionary, dict.handle, sizeAt, root ? 0 : 1);
            w.BL(static_cast<std::int64_t>(entries.size()));
            w.BS(dict.cloning);
            w.RC(dict.hardOwner ? 1 : 0);
            for (const auto& e : entries)
                w.T(e.first);
            const std::size_t handlesAt = w.BitCount();
            // The root dictionary has no owner and no reactors. Any other writes its owner twice,
            // first as owner and then as the single reactor announced above.
            w.H(kSoftPointer, root ? 0 : dict.owner);
            if (!root)
                w.H(kSoftPointer, dict.owner);
            w.H(kHardOwner, 0);
            // The reference code follows the dictionary's own flag, so the handles agree with the
            // ownership byte written before them.
            for (const auto& e : entries)
                w.H(dict.hardOwner ? kHardOwner : kSoftOwner, e.second);
            End(w, sizeAt, handlesAt, dict.handle);
        }

        // Entities.
        for (std::size_t i = 0; i < m_d.entities.size(); ++i) {
            const Entity& e = m_d.entities[i];
            // Entities form a doubly linked chain in drawing order: of three with handles 40, 41
            // and 42, the middle one points to 40 and 42, while the first has a null previous and
            // the last a null next.
            const Handle prev = i ? m_d.entities[i - 1].handle : 0;
            const Handle next = i + 1 < m_d.entities.size() ? m_d.entities[i + 1].handle : 0;
            if (CAD_Error err = WriteEntity(e, prev, next); err != cCAD_OK)
                return err;
        }
        return cCAD_OK;
    }

    // The true colour is consulted only for an entity coloured by block. With index 0 and
    // 0xFF0000, a function that returns 1 gives 1; an entity whose own index is 3 keeps 3 and the
    // function is not called.
    int ColourOf(const Entity& e) const
    {
        if (e.colour == 0 && e.hasTrueColour && m_toIndex) {
            const int index = m_toIndex(e.trueColour);
            // A result outside 1 to 255 is ignored, which also keeps 0 (by block) and 256 (by
            // layer) from being taken for a real colour.
            if (index >= 1 && index <= 255)
                return index;
        }
        return e.colour;
    }

    // Each case starts the object and writes the fields of its kind; the shared tail adds the
    // handles and files the object. An error return comes before End, so no half-written object
    // enters the map.
    CAD_Error WriteEntity(const Entity& e, Handle prev, Handle next)
    {
        const Layer* layer = FindLayer(e.layer);
        if (!layer)
            return cCAD_MissingRecord;
        BitWriter w;
        std::size_t sizeAt;
        switch (e.kind) {
        case Entity::LWPolyline: {
            BeginEntity(w, kLWPolyline, e.handle, sizeAt, false, ColourOf(e));
            // Flag 512 marks a closed line and 4 says that a constant width follows. A closed line
            // of width 0.5 has flags 516 and the width after them; with width 0 both the flag and
            // the value are left out.
            int flags = e.closed ? 512 : 0;
            if (e.width != 0.0)
                flags |= 4;
            w.BS(flags);
            if (flags & 4)
                w.BD(e.width);
            w.BL(static_cast<std::int64_t>(e.vertices.size()));
            for (std::size_t k = 0; k < e.vertices.size(); ++k) {
                // The first vertex is written in full. Each later coordinate is encoded against
                // the same coordinate of the vertex before it, so the vertices have to be read
                // back in order.
                if (k == 0) {
                    w.RD2(e.vertices[k].x, e.vertices[k].y);
                } else {
                    w.DD(e.vertices[k].x, e.vertices[k - 1].x);
                    w.DD(e.vertices[k].y, e.vertices[k - 1].y);
                }
            }
            break;
        }
        case Entity::Hatch: {
            BeginEntity(w, kHatch, e.handle, sizeAt, false, ColourOf(e));
            w.BD(e.elevation);
            w.BD3(0.0, 0.0, 1.0);
            w.T(e.pattern);
            w.B(e.solid);
            w.B(false); // not associative
            w.BL(static_cast<std::int64_t>(e.paths.size()));
            for (const auto& loop : e.paths) {
                // This flag makes the path a list of edges rather than a polyline, so an edge
                // count and typed edges must follow. Each line edge carries both its end points,
                // even where one starts at the previous one's end.
                w.BL(1); // an external boundary of edges
                w.BL(static_cast<std::int64_t>(loop.size()));
                for (const auto& edge : loop) {
                    w.RC(1); // a line
                    w.RD2(edge.first.x, edge.first.y);
                    w.RD2(edge.second.x, edge.second.y);
                }
                w.BL(0); // no boundary objects
            }
            w.BS(e.hatchStyle);
            w.BS(e.patternType);
            w.BL(0); // no seed points
            break;
        }
        case Entity::MText: {
            BeginEntity(w, kMText, e.handle, sizeAt, false, ColourOf(e));
            w.BD3(e.x, e.y, e.z);
            w.BD3(0.0, 0.0, 1.0);
            // MTEXT stores its rotation as the direction of its x axis, not as an angle. The
            // degrees are turned into radians, with acos(-1) as pi, and then into a unit vector: 0
            // gives (1, 0, 0) and 90 gives (0, 1, 0) up to rounding.
            const double a = e.rotation * std::acos(-1.0) / 180.0;
            w.BD3(e.rotation == 0.0 ? 1.0 : std::cos(a), e.rotation == 0.0 ? 0.0 : std::sin(a), 0.0);
            w.BD(e.rectWidth);
            w.BD(e.height);
            w.BS(e.attachment);
            w.BS(1); // left to right
            // The extents are not measured from the text: the text height and the width of the box
            // are used instead.
            w.BD(e.height); // extents height
            w.BD(e.rectWidth);
            // The limit counts bytes, not characters: 32766 pass and 32767 fail. It is checked
            // before the string is written.
            if (e.text.size() > 32766)
                return cCAD_TooLarge;
            w.T(e.text);
            w.BS(1);   // line spacing: at least
            w.BD(1.0); // line spacing factor
            w.B(false);
            break;
        }
        }
        // From here on just handles may be written, as this position becomes the object's data
        // size. The owner is 0 to match the entities having been started as not owned.
        const std::size_t handlesAt = w.BitCount();
        EntityHandles(w, 0, prev, next, layer->handle);
        // The style handle follows the common handles for MTEXT alone. The first text style is
        // used for every MTEXT, so the drawing must have at least one.
        if (e.kind == Entity::MText)
            w.H(kHardPointer, m_d.styles.front().handle);
        End(w, sizeAt, handlesAt, e.handle);
        return cCAD_OK;
    }

    // Sections ---------------------------------------------------------------------

    void HeaderVariables(BitWriter& w) const
    {
        // The variables are a bare sequence without names or tags. Each value must keep its place
        // and its type, for one added, dropped or written with another width shifts all that
        // follow. Handles stand among the data here, not in a part of their own as in objects.
        w.BD(412148564080.0);
        w.BD(1.0);
        w.BD(1.0);
        w.BD(1.0);
        w.T("m");
        w.T("");
        w.T("");
        w.T("");
        w.BL(24);
        w.BL(0);
        w.H(kHardPointer, 0); // current viewport entity header
        w.B(true);            // DIMASO
        w.B(true);            // DIMSHO
        w.B(false);           // PLINEGEN
        // Variables read from the drawing fall back to the given default when the DXF lacks them;
        // the ones written as constants are the same in every file.
        w.B(Int("$ORTHOMODE", 70, 0) != 0);
        w.B(Int("$REGENMODE", 70, 1) != 0);
        w.B(Int("$FILLMODE", 70, 1) != 0);
        w.B(Int("$QTEXTMODE", 70, 0) != 0);
        w.B(Int("$PSLTSCALE", 70, 1) != 0);
        w.B(false); // LIMCHECK
        w.B(true);  // USRTIMER
        w.B(false); // SKPOLY
        w.B(false); // ANGDIR
        w.B(false); // SPLFRAME
        w.B(Int("$MIRRTEXT", 70, 0) != 0);
        w.B(Int("$WORLDVIEW", 70, 1) != 0);
        w.B(Int("$TILEMODE", 70, 1) != 0);
        w.B(Int("$PLIMCHECK", 70, 0) != 0);
        w.B(false); // VISRETAIN
        w.B(false); // DISPSILH
        w.B(false); // PELLIPSE
        w.BS(Int("$PROXYGRAPHICS", 70, 1));
        w.BS(Int("$TREEDEPTH", 70, 3020));
        w.BS(Int("$LUNITS", 70, 2));
        w.BS(Int("$LUPREC", 70, 4));
        w.BS(Int("$AUNITS", 70, 0));
        w.BS(Int("$AUPREC", 70, 0));
        w.BS(Int("$ATTMODE", 70, 1));
        w.BS(Int("$PDMODE", 70, 0));
        w.BS(Int("$USERI1", 70, 0));
        for (int i = 0; i < 4; ++i)
            w.BS(0); // USERI2 .. USERI5
        w.BS(Int("$SPLINESEGS", 70, 8));
        w.BS(6); // SURFU
        w.BS(6); // SURFV
        w.BS(6); // SURFTYPE
        w.BS(Int("$SURFTAB1", 70, 6));
        w.BS(Int("$SURFTAB2", 70, 6));
        w.BS(6);  // SPLINETYPE
        w.BS(3);  // SHADEDGE
        w.BS(70); // SHADEDIF
        w.BS(0);  // UNITMODE
        w.BS(Int("$MAXACTVP", 70, 64));
        w.BS(4);  // ISOLINES
        w.BS(0);  // CMLJUST
        w.BS(50); // TEXTQLTY
        w.BD(Real("$LTSCALE", 40, 1.0));
        w.BD(Real("$TEXTSIZE", 40, 2.5));
        w.BD(0.05); // TRACEWID
        w.BD(0.1);  // SKETCHINC
        w.BD(0.0);  // FILLETRAD
        w.BD(0.0);  // THICKNESS
        w.BD(0.0);  // ANGBASE
        w.BD(Real("$PDSIZE", 40, 0.0));
        w.BD(Real("$PLINEWID", 40, 0.0));
        for (int i = 0; i < 5; ++i)
            w.BD(0.0); // USERR1 .. USERR5
        w.BD(0.5); // CHAMFERA
        w.BD(0.5); // CHAMFERB
        w.BD(1.0); // CHAMFERC
        w.BD(0.0); // CHAMFERD
        w.BD(0.5); // FACETRES
        w.BD(1.0); // CMLSCALE
        w.BD(Real("$CELTSCALE", 40, 1.0));
        w.T("acad"); // MENUNAME
        // Julian date: whole days and the milliseconds since their start.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // Julian days begin at noon, so twelve hours are added before the split into days. At
        // 1970-01-01 00:00 UTC this gives day 2440587 and 43200000 ms, that is 2440587.5; twelve
        // hours later it gives 2440588 and 0.
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + 43200000LL;
        const long long day = ms / 86400000LL + 2440587LL, msOfDay = ms % 86400000LL;
        // Creation and update carry the same moment, the time of the conversion, so two runs on
        // one DXF do not give identical files.
        w.BL(day);     // TDCREATE
        w.BL(msOfDay);
        w.BL(day);     // TDUPDATE
        w.BL(msOfDay);
        w.BL(0); // TDINDWG
        w.BL(0);
        w.BL(0); // TDUSRTIMER
        w.BL(0);
        w.BS(Int("$CECOLOR", 62, 256));
        // This is the next free handle, already past the one given to the viewport entity header
        // control.
        w.H(0, m_handseed);
        const Layer* clayer = FindLayer(Text("$CLAYER", 8, "0"));
        // Falls back from the named layer to the first layer, and to a null handle when there are
        // no layers at all.
        w.H(kHardPointer, clayer ? clayer->handle : (m_d.layers.empty() ? 0 : m_d.layers.front().handle));
        // The first style is the fallback when $TEXTSTYLE names none of the styles, and it
        // requires the list not to be empty. Style names are compared exactly here, unlike
        // linetype names.
        Handle textStyle = m_d.styles.front().handle;
        for (const TextStyle& s : m_d.styles)
            if (s.name == Text("$TEXTSTYLE", 7, "Standard"))
                textStyle = s.handle;
        w.H(kHardPointer, textStyle);
        const Handle celtype = LinetypeHandle(Text("$CELTYPE", 6, "ByLayer"));
        w.H(kHardPointer, celtype ? celtype : m_byLayer);
        w.H(kHardPointer, 0); // DIMSTYLE: the drawing keeps no dimension styles
        w.H(kHardPointer, 0); // CMLSTYLE: nor multiline styles
        w.BD(0.0);            // PSVPSCALE
        // Paper space.
        w.BD3(0.0, 0.0, 0.0);
        // A minimum of 1e20 above a maximum of -1e20 is the mark of empty extents: any real point
        // would widen them. Model space below uses the same values for each coordinate the DXF
        // does not give.
        w.BD3(1.0e20, 1.0e20, 1.0e20);
        w.BD3(-1.0e20, -1.0e20, -1.0e20);
        w.RD2(0.0, 0.0);
        w.RD2(12.0, 9.0);
        w.BD(0.0);
        UCS(w);
        // Model space.
        w.BD3(Real("$INSBASE", 10, 0.0), Real("$INSBASE", 20, 0.0), Real("$INSBASE", 30, 0.0));
        w.BD3(Real("$EXTMIN", 10, 1.0e20), Real("$EXTMIN", 20, 1.0e20), Real("$EXTMIN", 30, 1.0e20));
        w.BD3(Real("$EXTMAX", 10, -1.0e20), Real("$EXTMAX", 20, -1.0e20), Real("$EXTMAX", 30, -1.0e20));
        w.RD2(Real("$LIMMIN", 10, 0.0), Real("$LIMMIN", 20, 0.0));
        w.RD2(Real("$LIMMAX", 10, 12.0), Real("$LIMMAX", 20, 9.0));
        w.BD(0.0);
        UCS(w);
        w.T(""); // DIMPOST
        w.T(""); // DIMAPOST
        DimensionVariables(w);
        // The table controls appear in a fixed order, and a table that is not in the drawing still
        // takes its place as a null handle.
        w.H(kHardOwner, TableHandle("BLOCK_RECORD"));
        w.H(kHardOwner, TableHandle("LAYER"));
        w.H(kHardOwner, TableHandle("STYLE"));
        w.H(kHardOwner, TableHandle("LTYPE"));
        w.H(kHardOwner, TableHandle("VIEW"));
        w.H(kHardOwner, TableHandle("UCS"));
        w.H(kHardOwner, TableHandle("VPORT"));
        w.H(kHardOwner, TableHandle("APPID"));
        w.H(kHardOwner, TableHandle("DIMSTYLE"));
        w.H(kHardOwner, m_vpEntHdrControl);
        w.H(kHardPointer, IfWritten(m_groupDict));
        w.H(kHardPointer, IfWritten(m_mlineDict));
        w.H(kHardOwner, m_d.namedObjects);
        w.BS(1);  // TSTACKALIGN
        w.BS(70); // TSTACKSIZE
        w.T("");  // HYPERLINKBASE
        w.T("");  // STYLESHEET
        w.H(kHardPointer, IfWritten(m_layoutDict));
        w.H(kHardPointer, 0); // plot settings
        w.H(kHardPointer, IfWritten(m_plotStyleDict));
        // Packs the lineweight index into bits 0 to 4, the end caps into 5 and 6 and the join
        // style into 7 and 8; the masks keep an odd value from spilling into its neighbours. With
        // every variable absent the result is 29 | 0x200 | 0x400 | 0x800 | 0x2000 = 0x2E1D.
        int flags = LineweightIndex(Int("$CELWEIGHT", 370, -1)) & 0x1F;
        flags |= (Int("$ENDCAPS", 280, 0) & 3) << 5;
        flags |= (Int("$JOINSTYLE", 280, 0) & 3) << 7;
        // The bit has the opposite sense of the variable: it is set when lineweights are not
        // displayed.
        if (!Int("$LWDISPLAY", 290, 0))
            flags |= 0x200;
        flags |= 0x400; // XEDIT off
        flags |= 0x800; // EXTNAMES
        if (Int("$PSTYLEMODE", 290, 1))
            flags |= 0x2000;
        w.BL(flags);
        w.BS(Int("$INSUNITS", 70, 0));
        w.BS(0); // CEPSNTYPE by layer
        w.T(""); // FINGERPRINTGUID
        w.T(""); // VERSIONGUID
        // Paper space comes before model space here, the reverse of the order in the block
        // control.
        w.H(kHardPointer, m_paperSpace->handle);
        w.H(kHardPointer, m_modelSpace->handle);
        w.H(kHardPointer, m_byLayer);
        w.H(kHardPointer, m_byBlock);
        w.H(kHardPointer, m_continuous);
        // Four short values of no known meaning close the variables.
        for (int i = 0; i < 4; ++i)
            w.BS(0);
    }

    static void UCS(BitWriter& w)
    {
        // Writes the world coordinate system with no named or base UCS. HeaderVariables calls it
        // once for each space, and the length must be right in both places for the values after it
        // to line up.
        w.BD3(0.0, 0.0, 0.0); // origin
        w.BD3(1.0, 0.0, 0.0); // x axis
        w.BD3(0.0, 1.0, 0.0); // y axis
        w.H(kHardPointer, 0); // named UCS
        w.H(kHardPointer, 0); // orthographic reference
        w.BS(0);              // orthographic view
        w.H(kHardPointer, 0); // base UCS
        for (int i = 0; i < 6; ++i)
            w.BD3(0.0, 0.0, 0.0); // orthographic origins
    }

    // The dimension variables, AutoCAD 2000's defaults for imperial drawings.
    static void DimensionVariables(BitWriter& w)
    {
        // Like the variables around them, these are identified by position alone. None comes from
        // the DXF, so the function needs no drawing.
        w.BD(1.0);    // DIMSCALE
        w.BD(0.18);   // DIMASZ
        w.BD(0.0625); // DIMEXO
        w.BD(0.38);   // DIMDLI
        w.BD(0.18);   // DIMEXE
        w.BD(0.0);    // DIMRND
        w.BD(0.0);    // DIMDLE
        w.BD(0.0);    // DIMTP
        w.BD(0.0);    // DIMTM
        w.B(false);   // DIMTOL
        w.B(false);   // DIMLIM
        w.B(true);    // DIMTIH
        w.B(true);    // DIMTOH
        w.B(false);   // DIMSE1
        w.B(false);   // DIMSE2
        w.BS(0);      // DIMTAD
        w.BS(0);      // DIMZIN
        w.BS(0);      // DIMAZIN
        w.BD(0.18);   // DIMTXT
        w.BD(0.09);   // DIMCEN
        w.BD(0.0);    // DIMTSZ
        w.BD(25.4);   // DIMALTF
        w.BD(1.0);    // DIMLFAC
        w.BD(0.0);    // DIMTVP
        w.BD(1.0);    // DIMTFAC
        w.BD(0.09);   // DIMGAP
        w.BD(0.0);    // DIMALTRND
        w.B(false);   // DIMALT
        w.BS(2);      // DIMALTD
        w.B(false);   // DIMTOFL
        w.B(false);   // DIMSAH
        w.B(false);   // DIMTIX
        w.B(false);   // DIMSOXD
        w.BS(0);      // DIMCLRD
        w.BS(0);      // DIMCLRE
        w.BS(0);      // DIMCLRT
        w.BS(0);      // DIMADEC
        w.BS(4);      // DIMDEC
        w.BS(4);      // DIMTDEC
        w.BS(2);      // DIMALTU
        w.BS(2);      // DIMALTTD
        w.BS(0);      // DIMAUNIT
        w.BS(0);      // DIMFRAC
        w.BS(2);      // DIMLUNIT
        // The decimal separator is stored as its character code, 46.
        w.BS('.');    // DIMDSEP
        w.BS(0);      // DIMTMOVE
        w.BS(0);      // DIMJUST
        w.B(false);   // DIMSD1
        w.B(false);   // DIMSD2
        w.BS(1);      // DIMTOLJ
        w.BS(0);      // DIMTZIN
        w.BS(0);      // DIMALTZ
        w.BS(0);      // DIMALTTZ
        w.B(false);   // DIMUPT
        w.BS(3);      // DIMATFIT
        // The text style, the leader block and the three arrow blocks are null, as no dimension
        // style here refers to any.
        w.H(kHardPointer, 0); // DIMTXSTY
        w.H(kHardPointer, 0); // DIMLDRBLK
        w.H(kHardPointer, 0); // DIMBLK
        w.H(kHardPointer, 0); // DIMBLK1
        w.H(kHardPointer, 0); // DIMBLK2
        // These hold the DXF lineweight itself, -2 for by block, and not the index that
        // LineweightIndex gives.
        w.BS(-2);     // DIMLWD
        w.BS(-2);     // DIMLWE
    }

    static void Append(std::string& out, const std::uint8_t* bytes, std::size_t size)
    {
        out.append(reinterpret_cast<const char*>(bytes), size);
    }
    static void AppendRS(std::string& out, std::uint16_t v)
    {
        // The low byte goes first whatever the machine's own byte order: 0xC0C1 is written as C1
        // C0.
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    static void AppendRL(std::string& out, std::uint32_t v)
    {
        // The low word goes first, so 0x12345678 becomes 78 56 34 12.
        AppendRS(out, static_cast<std::uint16_t>(v));
        AppendRS(out, static_cast<std::uint16_t>(v >> 16));
    }
    // A sentinel-framed section: start sentinel, size, data, CRC, end sentinel.
    static void Section(std::string& out, const std::uint8_t* start, const std::vector<std::uint8_t>& data,
                        const std::uint8_t* end)
    {
        Append(out, start, 16);
        // The size counts the data alone, while the CRC covers the size field and the data but
        // neither sentinel. Building both in a separate string gives the CRC exactly that range.
        // The frame adds 38 bytes, which is the whole length of the empty class section.
        std::string body;
        AppendRL(body, static_cast<std::uint32_t>(data.size()));
        Append(body, data.data(), data.size());
        const std::uint16_t crc =
            CRC16(reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), 0xC0C1);
        out += body;
        AppendRS(out, crc);
        Append(out, end, 16);
    }

    static void AppendMS(std::string& out, std::size_t v)
    {
        // Stores 15 bits a word, lowest first, with the top bit set while more words follow. 40000
        // becomes 0x9C40 and 0x0001, in bytes 40 9C 01 00. Testing at the end of the loop makes 0
        // take one word.
        do {
            std::uint16_t word = static_cast<std::uint16_t>(v & 0x7FFF);
            v >>= 15;
            if (v)
                word |= 0x8000;
            AppendRS(out, word);
        } while (v);
    }
    // Stores 7 bits a byte, lowest first, with the top bit set while more follow. Unsigned 300
    // becomes AC 02, and signed -5 becomes 45, the magnitude with the sign bit 0x40.
    static void AppendMC(std::string& out, long long v, bool isSigned)
    {
        bool negative = false;
        unsigned long long u;
        if (isSigned && v < 0) {
            negative = true;
            u = static_cast<unsigned long long>(-v);
        } else {
            u = static_cast<unsigned long long>(v);
        }
        for (;;) {
            // The last byte keeps bit 6 for the sign when the value is signed.
            const unsigned long long room = isSigned ? 0x40 : 0x80;
            // A signed value may need one more byte to leave the sign bit free: 100 is the single
            // byte 64 unsigned but E4 00 signed, since 64 alone would read as -36.
            if (u < room) {
                std::uint8_t last = static_cast<std::uint8_t>(u);
                if (negative)
                    last |= 0x40;
                out.push_back(static_cast<char>(last));
                return;
            }
            out.push_back(static_cast<char>(0x80 | (u & 0x7F)));
            u >>= 7;
        }
    }

    CAD_Error Assemble(std::string& out)
    {
        constexpr std::size_t records = 3;
        // Offsets in the file count from its start, but the header is built last because it needs
        // them. Its size is thus worked out beforehand: 21 + 4 + 27 + 2 + 16 = 70 bytes for three
        // locators.
        constexpr std::size_t fileHeaderSize = 0x15 + 4 + records * 9 + 2 + 16;
        std::string body;
        // Header variables.
        BitWriter header;
        HeaderVariables(header);
        std::string headerSection;
        Section(headerSection, kHeaderStart, header.Bytes(), kHeaderEnd);
        // Classes: none.
        std::string classSection;
        Section(classSection, kClassesStart, {}, kClassesEnd);
        const std::size_t headerAt = fileHeaderSize;
        const std::size_t classesAt = headerAt + headerSection.size();
        body = headerSection + classSection;
        // Objects.
        std::vector<std::pair<Handle, std::size_t>> map;
        // The std::map yields the objects by rising handle, which the object map needs because it
        // stores handle steps as unsigned numbers.
        for (const auto& object : m_objects) {
            // The offset is taken before the record is appended, so it points at the record's size
            // field.
            map.emplace_back(object.first, fileHeaderSize + body.size());
            std::string record;
            // The size is in bytes and leaves out both itself and the CRC; the CRC, though, covers
            // the size field as well as the data.
            AppendMS(record, object.second.size());
            Append(record, object.second.data(), object.second.size());
            const std::uint16_t crc =
                CRC16(reinterpret_cast<const std::uint8_t*>(record.data()), record.size(), 0xC0C1);
            AppendRS(record, crc);
            body += record;
        }
        // The object map, in sections of at most 2032 bytes.
        const std::size_t mapAt = fileHeaderSize + body.size();
        std::string mapBytes;
        std::size_t i = 0;
        for (;;) {
            std::string section;
            // Both references restart at 0 in each section, so a section can be read without the
            // ones before it. For handle 1 at 500 and handle 3 at 560 the pairs are (1, 500) and
            // (2, 60), in bytes 01 F4 03 02 3C.
            Handle lastHandle = 0;
            long long lastLoc = 0;
            while (i < map.size()) {
                std::string pair;
                AppendMC(pair, static_cast<long long>(map[i].first - lastHandle), false);
                AppendMC(pair, static_cast<long long>(map[i].second) - lastLoc, true);
                // 2030 bytes of pairs and the two size bytes make the limit of 2032. A pair that
                // does not fit is dropped without advancing, then encoded again in the next
                // section, where its steps count from 0.
                if (section.size() + pair.size() > 2030)
                    break;
                section += pair;
                lastHandle = map[i].first;
                lastLoc = static_cast<long long>(map[i].second);
                ++i;
            }
            std::string framed;
            // The size counts itself and the pairs but not the CRC. Both the size and the CRC are
            // written high byte first here, unlike the other numbers in the file.
            const std::size_t size = section.size() + 2;
            framed.push_back(static_cast<char>(size >> 8));
            framed.push_back(static_cast<char>(size & 0xFF));
            framed += section;
            const std::uint16_t crc =
                CRC16(reinterpret_cast<const std::uint8_t*>(framed.data()), framed.size(), 0xC0C1);
            framed.push_back(static_cast<char>(crc >> 8));
            framed.push_back(static_cast<char>(crc & 0xFF));
            mapBytes += framed;
            // An empty section marks the end of the map, so the loop stops only after writing one.
            // It is there even if there are no objects.
            if (section.empty())
                break;
        }
        body += mapBytes;
        // Offsets and sizes go into 32-bit fields in the locators. The sums before this point use
        // size_t, and the check comes before they are narrowed.
        if (fileHeaderSize + body.size() > 0x7FFFFFFF)
            return cCAD_TooLarge;

        // The file header.
        std::string head = "AC1015";
        head.append(5, '\0');
        head.push_back('\0'); // maintenance version
        head.push_back('\x01');
        AppendRL(head, 0); // no preview image
        head.push_back('\0');
        head.push_back('\0');
        AppendRS(head, 30); // code page: ANSI 1252
        AppendRL(head, records);
        const std::size_t locators[records][2] = {{headerAt, headerSection.size()},
                                                  {classesAt, classSection.size()},
                                                  {mapAt, mapBytes.size()}};
        for (std::size_t r = 0; r < records; ++r) {
            // Readers find the sections by record number: 0 for the header variables, 1 for the
            // classes and 2 for the object map, so the rows above must keep this order.
            head.push_back(static_cast<char>(r));
            AppendRL(head, static_cast<std::uint32_t>(locators[r][0]));
            AppendRL(head, static_cast<std::uint32_t>(locators[r][1]));
        }
        // Covers the 52 bytes written so far. The constant xored in depends on the number of
        // locators, so changing `records` calls for another one.
        std::uint16_t crc = CRC16(reinterpret_cast<const std::uint8_t*>(head.data()), head.size(), 0);
        crc ^= 0xA598; // three locators
        AppendRS(head, crc);
        Append(head, kFileHeaderEnd, 16);
        // Every offset already written assumes the size computed at the top, so a header of
        // another length would put them all out of place; it is refused instead.
        if (head.size() != fileHeaderSize)
            return cCAD_TooLarge;
        out = head + body;
        return cCAD_OK;
    }

    const Drawing& m_d;
    const TrueColourToIndex& m_toIndex;
    // A handle left at 0 means that the drawing has no such record, and it is written as a null
    // handle.
    Handle m_byLayer = 0, m_byBlock = 0, m_continuous = 0, m_handseed = 0, m_vpEntHdrControl = 0;
    Handle m_groupDict = 0, m_mlineDict = 0, m_layoutDict = 0, m_plotStyleDict = 0;
    const BlockRecord* m_modelSpace = nullptr;
    const BlockRecord* m_paperSpace = nullptr;
    std::set<Handle> m_written;
    // Holds the finished bytes of each object without size prefix or CRC, which Assemble adds. The
    // ordering by handle is relied on there.
    std::map<Handle, std::vector<std::uint8_t>> m_objects;
};

} // namespace

CAD_Error WriteDWG(const Drawing& drawing, const TrueColourToIndex& toIndex, std::string& out)
{
    // A new writer for each call means that no handles or objects carry over from an earlier
    // drawing. The file image is returned in memory and nothing is written to disk here.
    Writer writer(drawing, toIndex);
    return writer.Run(out);
}

} // namespace CADKit
} // namespace Platform
} // namespace Corvanta
