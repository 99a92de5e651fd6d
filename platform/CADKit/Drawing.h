#pragma once
// The kit's drawing model: what it reads from a DXF and writes to a DWG.

#include "platform/CADKit/CADKit.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace Platform {
namespace CADKit {

using Handle = std::uint64_t;

// One group of a DXF record: its code and its value line as read.
struct Group {
    int code = 0;
    std::string value;
};

// A header variable with the groups that follow its name.
using HeaderVariables = std::map<std::string, std::vector<Group>>;

struct Point2 {
    double x = 0.0, y = 0.0;
};

struct Layer {
    Handle handle = 0;
    std::string name;
    int flags = 0;
    int colour = 7; // negative when the layer is off
    std::string linetype;
    int lineweight = -3;
    bool plot = true;
};

struct Linetype {
    Handle handle = 0;
    std::string name;
    std::string description;
    int flags = 0;
    double patternLength = 0.0;
};

struct TextStyle {
    Handle handle = 0;
    std::string name;
    int flags = 0;
    double fixedHeight = 0.0, widthFactor = 1.0, oblique = 0.0, lastHeight = 2.5;
    int generation = 0;
    std::string font, bigFont;
};

struct AppId {
    Handle handle = 0;
    std::string name;
    int flags = 0;
};

struct BlockRecord {
    Handle handle = 0;
    std::string name;
    Handle layout = 0;      // group 340
    Handle blockBegin = 0;  // the BLOCK entity
    Handle blockEnd = 0;    // the ENDBLK entity
    std::string beginLayer; // the layer of BLOCK and ENDBLK
    bool paperSpace = false;
};

struct Dictionary {
    Handle handle = 0;
    Handle owner = 0;
    int cloning = 1;
    bool hardOwner = false;
    std::vector<std::pair<std::string, Handle>> entries;
};

struct Entity {
    enum Kind { LWPolyline, Hatch, MText };
    Kind kind = LWPolyline;
    Handle handle = 0;
    std::string layer;
    int colour = 256; // by layer
    bool hasTrueColour = false;
    std::uint32_t trueColour = 0;
    // LWPOLYLINE: the vertices and the constant width. HATCH: one boundary
    // loop per path, each edge a line from a vertex to the next.
    std::vector<Point2> vertices;
    double width = 0.0;
    bool closed = false;
    std::vector<std::vector<std::pair<Point2, Point2>>> paths;
    std::string pattern;
    bool solid = true;
    double elevation = 0.0;
    int hatchStyle = 0, patternType = 1;
    // MTEXT.
    double x = 0.0, y = 0.0, z = 0.0, height = 0.0, rotation = 0.0, rectWidth = 0.0;
    int attachment = 1;
    std::string text;
};

// A table as the DXF declares it: its handle.
struct Table {
    Handle handle = 0;
    int declared = 0; // group 70 (a count the kit does not trust)
};

struct Drawing {
    HeaderVariables header;
    std::map<std::string, Table> tables; // by table name
    std::vector<Linetype> linetypes;
    std::vector<Layer> layers;
    std::vector<TextStyle> styles;
    std::vector<AppId> appIds;
    std::vector<BlockRecord> blockRecords;
    std::vector<Dictionary> dictionaries; // the root first, as in the DXF
    std::vector<Entity> entities;
    Handle namedObjects = 0;
};

// Reads the DXF text `text` into `drawing`.
CAD_Error ReadDXF(const std::string& text, Drawing& drawing);

// Writes `drawing` as an AC1015 file into `out`.
CAD_Error WriteDWG(const Drawing& drawing, const TrueColourToIndex& toIndex, std::string& out);

} // namespace CADKit
} // namespace Platform
} // namespace Corvanta
