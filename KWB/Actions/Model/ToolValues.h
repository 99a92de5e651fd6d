#pragma once
// The tool values that the tool actions stand for. The action registry turns
// a checked tool action into one of these (ActionManager.h), and the
// controllers of the current document install the matching tool. Only the
// numeric values are fixed; the mappers carry them as int.

#include <QMetaType>

namespace Corvanta {
namespace KWB {

// Annotation tools: value v from 1 to 40 belongs to action 136 + v.
enum ANNOTATION_TOOL {
    AnnotToolCaret = 1,
    AnnotToolFileAttachment = 2,
    AnnotToolFreeText = 3,
    AnnotToolFreeTextCallout = 4,
    AnnotToolEllipse = 5,
    AnnotToolInk = 6,
    AnnotToolLine = 7,
    AnnotToolPolygon = 8,
    AnnotToolPolyLine = 9,
    AnnotToolSquare = 10,
    // 11 to 32: the stamps; value v gives the stamp type v + 3.
    AnnotToolFirstStamp = 11,
    AnnotToolLastStamp = 32,
    AnnotToolHighlight = 33,
    AnnotToolLink = 34,
    AnnotToolMovieScreen = 35, // screen annotation of screen type 1
    AnnotToolScreen = 36,      // screen annotation of screen type 0
    AnnotToolSquiggly = 37,
    AnnotToolStickyNote = 38,
    AnnotToolStrikeOut = 39,
    AnnotToolUnderline = 40,
    AnnotToolUnreported = 41, // never announced
    AnnotToolSelection = 42,  // the default tool
    AnnotToolNoOperation = 43,
    AnnotToolDeleteAll = 44, // the delete-all command: no tool is installed
};

// Form-field tools.
enum FormFieldTool {
    FormToolTextField = 0,
    FormToolCheckBox = 1,
    FormToolRadioButton = 2,
    FormToolPushButton = 3,
    FormToolDropDown = 4,
    FormToolListBox = 5,
};

namespace CEC {

// Custom spreadsheet tools.
enum Tool {
    ToolDrawTable = 0,
    ToolColumnLines = 1, // add or move column lines
    ToolRowLines = 2,    // add or move row lines
    ToolEraseColumnLine = 3,
    ToolEraseRowLine = 4,
    ToolDeleteColumn = 5,
    ToolDeleteRow = 6,
    ToolDeleteTable = 7,
    ToolEditFooter = 8,
    ToolEditHeader = 9,
    ToolNone = 10, // the default
};

} // namespace CEC

// Registers the three types with Qt's meta-type system; idempotent.
void RegisterToolMetaTypes();

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::ANNOTATION_TOOL)
Q_DECLARE_METATYPE(Corvanta::KWB::FormFieldTool)
Q_DECLARE_METATYPE(Corvanta::KWB::CEC::Tool)
