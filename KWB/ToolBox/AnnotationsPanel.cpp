/*
 * Builds the annotation buttons from a static table, binding each to its command in the action
 * registry, except for the stamp row, whose button opens a menu instead. The buttons are made
 * first, then SetupMenu fills the menu and hangs it on the stamp button, and last the toggled
 * signals of the stamp commands are tied to that button's checked state. Menu entries are the
 * registry's own actions, so a stamp's state is kept in one place.
 */
#include "KWB/ToolBox/AnnotationsPanel.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/Menu.h"

namespace Corvanta {
namespace KWB {

namespace {

// One row of the panel; identifier 0 marks the stamp button.
struct ToolRow {
    unsigned int action;
    // Name without folder and extension: "stickynote" is loaded from
    // ":/Images/ToolBox/Annotations/stickynote.png".
    const char* image;
    const char* text;
};

// Row order is button order. One row has to keep the identifier 0, because m_stampButton is set
// from it and the constructor and SetupMenu both rely on that pointer.
const ToolRow kTools[] = {
    {FirstAnnotationToolAction + 37, "stickynote", QT_TRANSLATE_NOOP("AnnotationsPanel", "Add a Sticky Note")},
    {FirstAnnotationToolAction + 33, "insertlink", QT_TRANSLATE_NOOP("AnnotationsPanel", "Insert Link")},
    {0, "stamp", QT_TRANSLATE_NOOP("AnnotationsPanel", "Stamp ...")},
    {FirstAnnotationToolAction + 32, "highlighttext", QT_TRANSLATE_NOOP("AnnotationsPanel", "Highlight Text")},
    {DeleteAllAnnotationsAction, "deleteannotations", QT_TRANSLATE_NOOP("AnnotationsPanel", "Delete All Annotations")},
    {FirstAnnotationToolAction + 7, "poly", QT_TRANSLATE_NOOP("AnnotationsPanel", "Polygon")},
    {FirstAnnotationToolAction + 8, "polyline", QT_TRANSLATE_NOOP("AnnotationsPanel", "Poly Line")},
    {FirstAnnotationToolAction + 4, "circle", QT_TRANSLATE_NOOP("AnnotationsPanel", "Circle")},
    {FirstAnnotationToolAction + 9, "square", QT_TRANSLATE_NOOP("AnnotationsPanel", "Square")},
    {FirstAnnotationToolAction + 3, "freetext", QT_TRANSLATE_NOOP("AnnotationsPanel", "Free Text")},
    {FirstAnnotationToolAction, "paragraph", QT_TRANSLATE_NOOP("AnnotationsPanel", "Paragraph")},
    {FirstAnnotationToolAction + 39, "underline", QT_TRANSLATE_NOOP("AnnotationsPanel", "Underline")},
    {FirstAnnotationToolAction + 38, "strikeout", QT_TRANSLATE_NOOP("AnnotationsPanel", "Strikeout")},
    {FirstAnnotationToolAction + 34, "movie", QT_TRANSLATE_NOOP("AnnotationsPanel", "Movie")},
    {FirstAnnotationToolAction + 1, "fileattach", QT_TRANSLATE_NOOP("AnnotationsPanel", "Attach")},
    {FirstAnnotationToolAction + 6, "line", QT_TRANSLATE_NOOP("AnnotationsPanel", "Line")},
    {FirstAnnotationToolAction + 5, "ink", QT_TRANSLATE_NOOP("AnnotationsPanel", "Ink")},
};

struct StampGroup {
    const char* title;
    // Listed in menu order, so 160 comes before 159 in its submenu.
    std::initializer_list<unsigned int> actions;
};

const StampGroup kStampGroups[] = {
    {QT_TRANSLATE_NOOP("AnnotationsPanel", "Dynamic"), {164, 165, 166, 167, 168}},
    {QT_TRANSLATE_NOOP("AnnotationsPanel", "Bussines"), {147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158}},
    {QT_TRANSLATE_NOOP("AnnotationsPanel", "Sign here"), {160, 159, 161, 162, 163}},
};

// Inclusive range of the stamp identifiers, 22 in all, matching the 5 + 12 + 5 listed in the
// groups. A stamp added to a group but outside this range would appear in the menu without
// affecting the stamp button's checked state.
constexpr unsigned int kFirstStamp = 147;
constexpr unsigned int kLastStamp = 168;

} // namespace

AnnotationsPanel::AnnotationsPanel(ModeManager* manager, QWidget* parent) : ToolPanel(manager, parent)
{
    ActionManager* registry = ActionManager::GetInstance(manager);
    const int side = GetUIScaledSize(16);
    for (const ToolRow& row : kTools) {
        const QString image = QStringLiteral(":/Images/ToolBox/Annotations/%1.png").arg(QLatin1String(row.image));
        const QString text = tr(row.text);
        if (row.action == 0) {
            m_stampButton = AddPixmapButton(image, side, side, text);
            m_buttons.append(m_stampButton);
        } else {
            m_buttons.append(AddActionPixmapButton(registry->GetAction(row.action), image, side, side, text));
        }
    }
    // Uses m_stampButton, so it has to follow the loop.
    SetupMenu();
    // A button that is not checkable ignores setChecked, so this comes before the connections.
    m_stampButton->setCheckable(true);
    for (unsigned int id = kFirstStamp; id <= kLastStamp; ++id)
        if (Action* stamp = registry->GetAction(id))
            connect(stamp, &QAction::toggled, m_stampButton, &QAbstractButton::setChecked);
}

AnnotationsPanel::~AnnotationsPanel() = default;

void AnnotationsPanel::SetupMenu()
{
    ActionManager* registry = ActionManager::GetInstance();
    // The menus are the panel's children, so they go with it.
    m_stampMenu = new Menu(this);
    for (const StampGroup& group : kStampGroups) {
        auto* submenu = new Menu(tr(group.title), this);
        // An identifier without a registered action adds no entry; the submenu is added even if it
        // stays empty.
        for (unsigned int id : group.actions)
            if (Action* stamp = registry ? registry->GetAction(id) : nullptr)
                submenu->addAction(stamp);
        m_stampMenu->addMenu(submenu);
    }
    m_stampButton->setMenu(m_stampMenu);
}

} // namespace KWB
} // namespace Corvanta
