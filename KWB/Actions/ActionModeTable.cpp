// The per-mode action table: in which interaction mode and sub-mode each
// command is enabled, and for the custom spreadsheet tools whether they are
// checked. 31 behaviours, built in order, each attached to its commands
// after all its rows are in; every action keeps its own copy. A row names a
// mode mask and a sub-mode mask (ModeBehaviour::AddModeBehaviour); a later
// row for the same key replaces the earlier value.
#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"

#include <vector>

namespace Corvanta {
namespace KWB {

namespace {

struct Row {
    unsigned int modeMask;
    unsigned int subModeMask;
    bool value;
};

// An inclusive range of identifiers; a single one has first == last.
struct Ids {
    unsigned int first;
    unsigned int last;
};

struct BehaviourSpec {
    int copyOf; // index of an earlier behaviour this one starts as, or -1
    const char* property;
    std::vector<Row> rows;
    std::vector<Ids> ids; // attached in this order
};

// Row sets that several behaviours share.
// Enabled wherever a document is open and idle (behaviours 4, 6, 7, 17, 18, 24).
const std::vector<Row> kOpenDocument = {
    {1, 2048, false}, {16, 8192, false}, {2, 7, true}, {4, 224, true}, {8, 4096, true}};
// Enabled in the snapshot and plain conversion sub-modes only (9, 10, 16).
const std::vector<Row> kSnapshotAndConversion = {{1, 2048, false}, {16, 8192, false}, {2, 3, true},
                                                 {2, 4, false},    {4, 224, false},   {8, 4096, false}};
// Disabled in every key (27 to 29).
const std::vector<Row> kNowhere = {
    {1, 2048, false}, {16, 8192, false}, {2, 7, false}, {4, 224, false}, {8, 4096, false}};

// Masks: 1/2048 NoDocument, 2/x Conversion (1 Snapshot, 2 Conversion,
// 4 CustomSpreadsheetConversion), 4/x PDFEdit (32 EditAcroForms, 64
// EditAnnotations, 128 EditPageContentAndLayout), 8/4096 ReadOnly,
// 16/8192 Busy.
const std::vector<BehaviourSpec>& Table()
{
    static const std::vector<BehaviourSpec> table = {
        // 1: save, save as
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {8, 4096, false}, {4, 224, true}, {2, 7, true}},
         {{1, 1}, {2, 2}}},
        // 2: redo, undo
        {0, "enabled", {{2, 5, false}}, {{13, 13}, {12, 12}}},
        // 3: close
        {-1, "enabled", {{1, 2048, false}, {2, 7, true}, {4, 224, true}, {8, 4096, true}}, {{3, 3}}},
        // 4: print, page setup
        {-1, "enabled", kOpenDocument, {{5, 6}}},
        // 5: page range, select all pages, all on page, deselect all, deselect last
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {8, 4096, false}, {2, 3, true}, {2, 4, false}, {4, 224, false}},
         {{15, 19}}},
        // 6: go to page
        {-1, "enabled", kOpenDocument, {{29, 29}}},
        // 7: view modes and zoom commands
        {-1, "enabled", kOpenDocument, {{30, 36}, {38, 39}, {37, 37}}},
        // 8: whole-page delete, rotate, move, resize, scale
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {8, 4096, false}, {2, 6, false}, {2, 2, true}},
         {{52, 52}, {51, 51}, {53, 55}}},
        // 9: conversions, snapshot, the unshown conversion, copy
        {-1,
         "enabled",
         kSnapshotAndConversion,
         {{73, 73}, {75, 75}, {74, 74}, {76, 76}, {78, 81}, {83, 83}, {14, 14}, {85, 85}, {82, 82}}},
        // 10: load custom Excel template
        {-1, "enabled", kSnapshotAndConversion, {{105, 105}}},
        // 11: document information
        {-1,
         "enabled",
         {{1, 2048, false},
          {16, 8192, false},
          {2, 2, true},
          {2, 1, false},
          {2, 4, true},
          {4, 224, true},
          {8, 4096, false}},
         {{4, 4}}},
        // 12: viewer preferences
        {-1,
         "enabled",
         {{1, 2048, false},
          {16, 8192, false},
          {2, 2, true},
          {2, 1, false},
          {2, 4, false},
          {4, 224, true},
          {8, 4096, false}},
         {{24, 24}}},
        // 13: Excel panel, Excel preview, save template, hide and show the preview
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {2, 3, false}, {2, 4, true}, {4, 224, false}, {8, 4096, false}},
         {{48, 49}, {106, 108}}},
        // 14: batch conversion
        {-1, "enabled", {{1, 2048, true}, {2, 7, true}, {4, 224, true}, {8, 4096, true}}, {{84, 84}}},
        // 15: convert to Excel
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {2, 7, true}, {4, 224, false}, {8, 4096, false}},
         {{72, 72}}},
        // 16: select area
        {-1, "enabled", kSnapshotAndConversion, {{67, 67}}},
        // 17: search text, search next
        {-1, "enabled", kOpenDocument, {{70, 70}, {20, 20}}},
        // 18: first, previous, next, last page
        {-1, "enabled", kOpenDocument, {{25, 28}}},
        // 19: rotate the view
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {2, 7, true}, {4, 224, false}, {8, 4096, false}},
         {{40, 41}}},
        // 20: the footer's rotate command in the PDF editing mode
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {2, 7, false}, {4, 224, true}, {8, 4096, false}},
         {{71, 71}}},
        // 21: form-field commands
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {2, 7, false}, {4, 192, false}, {8, 4096, false}, {4, 32, true}},
         {{110, 135}}},
        // 22: annotation tools, select, no tool
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {2, 7, false}, {4, 160, false}, {8, 4096, false}, {4, 64, true}},
         {{137, 176}, {179, 180}}},
        // 23: bookmarks panel commands
        {-1, "enabled", {{1, 2048, false}, {2, 7, true}, {4, 224, true}, {8, 4096, true}}, {{185, 191}}},
        // 24: export attachment, go to bookmark
        {-1, "enabled", kOpenDocument, {{183, 183}, {192, 192}}},
        // 25: unbound commands
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {8, 4096, false}, {4, 224, true}, {2, 7, false}},
         {{182, 182}, {184, 184}, {193, 195}}},
        // 26: content-and-layout commands
        {-1,
         "enabled",
         {{1, 2048, false}, {16, 8192, false}, {2, 7, false}, {4, 96, false}, {8, 4096, false}, {4, 128, true}},
         {{196, 235}, {241, 244}}},
        // 27 to 29: commands that nothing shows
        {-1, "enabled", kNowhere, {{245, 265}}},
        {-1, "enabled", kNowhere, {{266, 267}}},
        {-1, "enabled", kNowhere, {{268, 273}}},
        // 30: custom spreadsheet tools
        {-1,
         "checked",
         {{1, 2048, false}},
         {{89, 89}, {88, 88}, {91, 91}, {90, 90}, {99, 99}, {98, 98}, {86, 87}, {92, 93}}},
        // 31: no custom spreadsheet tool
        {-1, "checked", {{1, 2048, true}, {4, 224, true}, {2, 3, true}, {8, 4096, true}}, {{100, 100}}},
    };
    return table;
}

} // namespace

void ActionManager::SetupModes()
{
    const std::vector<BehaviourSpec>& table = Table();
    std::vector<ModeBehaviour> built;
    built.reserve(table.size());
    for (const BehaviourSpec& spec : table) {
        ModeBehaviour behaviour = spec.copyOf >= 0 ? built[static_cast<size_t>(spec.copyOf)] : ModeBehaviour();
        const QString property = QLatin1String(spec.property);
        for (const Row& row : spec.rows)
            behaviour.AddModeBehaviour(row.modeMask, row.subModeMask, property,
                                       row.value ? QStringLiteral("true") : QStringLiteral("false"));
        for (const Ids& ids : spec.ids)
            for (unsigned int id = ids.first; id <= ids.last; ++id)
                if (Action* action = GetAction(id))
                    action->SetModeBehaviour(behaviour);
        built.push_back(behaviour);
    }
}

} // namespace KWB
} // namespace Corvanta
