#pragma once
// What the link options dialog edits, handed from the link page item to the
// link controller as the values before and after the dialog. The action is
// not owned (its Qt parent is the document) and must outlive the command;
// it is written only when `actionChanged` says the user changed the action.

#include "KWB/Annotations/Model/DashPattern.h"
#include "KWB/Annotations/Model/LinkBorder.h"

#include <QColor>
#include <QMetaType>

namespace Corvanta {
namespace KWB {

class PDFAction;

struct InDialogLinkAnnotationProperties {
    InDialogLinkAnnotationProperties() = default;
    InDialogLinkAnnotationProperties(QColor colour, LINK_HIGHLIGHT_MODE mode, double width, DashPattern pattern,
                                     BORDER_LINE_STYLE style, PDFAction* action, bool actionChanged = false)
        : m_color(colour), m_highlightMode(mode), m_borderLineWidth(width), m_dashPattern(pattern),
          m_borderStyle(style), m_action(action), m_actionChanged(actionChanged)
    {
    }

    QColor m_color;
    LINK_HIGHLIGHT_MODE m_highlightMode = LINK_HIGHLIGHT_INVERT;
    double m_borderLineWidth = 1.0;
    DashPattern m_dashPattern;
    BORDER_LINE_STYLE m_borderStyle = BORDER_LINE_SOLID;
    PDFAction* m_action = nullptr;
    bool m_actionChanged = false;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogLinkAnnotationProperties)
