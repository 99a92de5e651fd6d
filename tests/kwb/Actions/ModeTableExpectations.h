#pragma once
// What the per-mode action table must give: the nine mode keys and, per
// group of commands, the state each key leaves them in. The registry's own
// test checks the actions against it; the menu and tool bar test checks what
// the user sees of the same commands.

#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace Corvanta {
namespace KWB {
namespace ActionTest {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

struct Key {
    Mode mode;
    Sub sub;
    const char* name;
};

// The nine keys, in the order of the columns below.
inline const Key kKeys[9] = {
    {Mode::NoDocument, Sub::NoDocument, "NoDocument"},
    {Mode::Conversion, Sub::Snapshot, "Conversion: Snapshot"},
    {Mode::Conversion, Sub::Conversion, "Conversion: Conversion"},
    {Mode::Conversion, Sub::CustomSpreadsheetConversion, "Conversion: CustomSpreadsheetConversion"},
    {Mode::PDFEdit, Sub::EditAcroForms, "PDFEdit: EditAcroForms"},
    {Mode::PDFEdit, Sub::EditAnnotations, "PDFEdit: EditAnnotations"},
    {Mode::PDFEdit, Sub::EditPageContentAndLayout, "PDFEdit: EditPageContentAndLayout"},
    {Mode::ReadOnly, Sub::ReadOnly, "ReadOnly"},
    {Mode::Busy, Sub::Busy, "Busy"},
};

// What each group of commands shows after entering each key: "on"/"off"
// for the enabled state, "checked"/"unchecked" for the checked state, "-"
// where the key leaves the command as it was.
struct ExpectedGroup {
    const char* ids;
    const char* states;
};
inline const ExpectedGroup kExpected[] = {
    {"1, 2", "off | on | on | on | on | on | on | off | off"},
    {"13, 12", "off | off | on | off | on | on | on | off | off"},
    {"3", "off | on | on | on | on | on | on | on | -"},
    {"5, 6", "off | on | on | on | on | on | on | on | off"},
    {"15 to 19", "off | on | on | off | off | off | off | off | off"},
    {"29", "off | on | on | on | on | on | on | on | off"},
    {"30 to 36, 38, 39, 37", "off | on | on | on | on | on | on | on | off"},
    {"52, 51, 53 to 55", "off | - | on | off | - | - | - | off | off"},
    {"73, 75, 74, 76, 78 to 81, 83, 14, 85, 82", "off | on | on | off | off | off | off | off | off"},
    {"105", "off | on | on | off | off | off | off | off | off"},
    {"4", "off | off | on | on | on | on | on | off | off"},
    {"24", "off | off | on | off | on | on | on | off | off"},
    {"48, 49, 106 to 108", "off | off | off | on | off | off | off | off | off"},
    {"84", "on | on | on | on | on | on | on | on | -"},
    {"72", "off | on | on | on | off | off | off | off | off"},
    {"67", "off | on | on | off | off | off | off | off | off"},
    {"70, 20", "off | on | on | on | on | on | on | on | off"},
    {"25 to 28", "off | on | on | on | on | on | on | on | off"},
    {"40, 41", "off | on | on | on | off | off | off | off | off"},
    {"71", "off | off | off | off | on | on | on | off | off"},
    {"110 to 135", "off | off | off | off | on | off | off | off | off"},
    {"137 to 176, 179, 180", "off | off | off | off | off | on | off | off | off"},
    {"185 to 191", "off | on | on | on | on | on | on | on | -"},
    {"183, 192", "off | on | on | on | on | on | on | on | off"},
    {"182, 184, 193 to 195", "off | off | off | off | on | on | on | off | off"},
    {"196 to 235, 241 to 244", "off | off | off | off | off | off | on | off | off"},
    {"245 to 265", "off | off | off | off | off | off | off | off | off"},
    {"266, 267", "off | off | off | off | off | off | off | off | off"},
    {"268 to 273", "off | off | off | off | off | off | off | off | off"},
    {"89, 88, 91, 90, 99, 98, 86, 87, 92, 93", "unchecked | - | - | - | - | - | - | - | -"},
    {"100", "checked | checked | checked | - | checked | checked | checked | checked | -"},
};

enum class Expect { On, Off, Checked, Unchecked, Same };

inline Expect Parse(const QString& text)
{
    if (text == "on")
        return Expect::On;
    if (text == "off")
        return Expect::Off;
    if (text == "checked")
        return Expect::Checked;
    if (text == "unchecked")
        return Expect::Unchecked;
    EXPECT_EQ(text, "-");
    return Expect::Same;
}

// Identifier to its nine expectations; commands absent have none.
inline std::map<unsigned int, std::vector<Expect>> ExpectedTable()
{
    std::map<unsigned int, std::vector<Expect>> table;
    for (const auto& group : kExpected) {
        std::vector<Expect> states;
        for (const QString& state : QString(group.states).split('|'))
            states.push_back(Parse(state.trimmed()));
        EXPECT_EQ(states.size(), 9u) << group.ids;
        for (const QString& part : QString(group.ids).split(',')) {
            const QStringList range = part.trimmed().split(" to ");
            const unsigned int first = range.front().toUInt();
            const unsigned int last = range.back().toUInt();
            for (unsigned int id = first; id <= last; ++id) {
                EXPECT_EQ(table.count(id), 0u) << "identifier " << id << " listed twice";
                table[id] = states;
            }
        }
    }
    return table;
}

inline bool IsCheckedExpectation(Expect e)
{
    return e == Expect::Checked || e == Expect::Unchecked;
}

} // namespace ActionTest
} // namespace KWB
} // namespace Corvanta
