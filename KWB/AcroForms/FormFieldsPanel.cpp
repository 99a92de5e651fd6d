#include "KWB/AcroForms/FormFieldsPanel.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ActionPixmapButton.h"

#include <QGridLayout>
#include <QLabel>

namespace Corvanta {
namespace KWB {

namespace {

QString Image(const char* name)
{
    return QStringLiteral(":/Images/ToolBox/Forms/%1.png").arg(QLatin1String(name));
}

// The image side of the panel's buttons: the drawings are 16 pixels, scaled.
int Side()
{
    return GetUIScaledSize(16);
}

struct Cell {
    int row, column;
    unsigned int action;
    const char* image;
    const char* text;
};

} // namespace

FormFieldsPanel::FormFieldsPanel(ModeManager* manager, QWidget* parent) : ToolPanel(manager, parent)
{
    ActionManager* registry = ActionManager::GetInstance(manager);
    const struct {
        unsigned int action;
        const char* image;
        const char* text;
    } buttons[] = {
        {110, "editbox", "Add Edit Box"},      {111, "checkbox", "Add Check Box"},
        {112, "radio", "Add Radio Button"},    {115, "pushbutton", "Add Push Button"},
        {114, "dropdown", "Add Drop Down"},    {113, "listbox", "Add List Box"},
        {117, "form_properties", "Properties"}, {134, "deleteform", "Delete Form Elements"},
    };
    for (const auto& b : buttons)
        if (Action* action = registry->GetAction(b.action))
            AddActionPixmapButton(action, Image(b.image), Side(), Side(), QString::fromLatin1(b.text));
    AddSubToolBox(Image("alignment"), Side(), Side(), QStringLiteral("Alignment"), CreateAligmentWidget());
    AddSubToolBox(Image("form_set_same_size"), Side(), Side(), QStringLiteral("Set to same size"),
                  CreateSetToSameSizeWidget());
    AddSubToolBox(Image("form_center"), Side(), Side(), QStringLiteral("Center"), CreateCenterWidget());
    AddSubToolBox(Image("form_distribute"), Side(), Side(), QStringLiteral("Distribute Eventy"),
                  CreateDistrtibuteWidget());
}

FormFieldsPanel::~FormFieldsPanel() = default;

namespace {

QWidget* Grid(QWidget* panel, std::initializer_list<Cell> cells)
{
    auto* content = new QWidget(panel);
    auto* grid = new QGridLayout(content);
    grid->setSpacing(0);
    grid->setVerticalSpacing(25);
    grid->setContentsMargins(23, 5, 5, 5);
    ActionManager* registry = ActionManager::GetInstance();
    for (const Cell& cell : cells)
        if (Action* action = registry->GetAction(cell.action))
            grid->addWidget(new ActionPixmapButton(action, Image(cell.image), Side(), Side(),
                                                   QString::fromLatin1(cell.text), panel),
                            cell.row, cell.column, Qt::AlignLeft);
    return content;
}

} // namespace

QWidget* FormFieldsPanel::CreateAligmentWidget()
{
    return Grid(this, {{0, 0, 122, "top", "Top"},
                       {0, 1, 123, "bottom", "Bottom"},
                       {1, 0, 120, "left", "Left"},
                       {1, 1, 121, "right", "Right"},
                       {2, 0, 124, "form_align_vert", "Vertically"},
                       {2, 1, 125, "form_align_horz", "Horizontally"}});
}

QWidget* FormFieldsPanel::CreateSetToSameSizeWidget()
{
    return Grid(this, {{0, 0, 131, "top", "Width"}, {0, 1, 132, "bottom", "Height"}, {1, 0, 133, "left", "Both"}});
}

QWidget* FormFieldsPanel::CreateCenterWidget()
{
    return Grid(this, {{0, 0, 128, "form_center_vert", "Vertically"},
                       {0, 1, 129, "form_center_horz", "Horizontally"},
                       {1, 0, 130, "form_center_both", "Both"}});
}

QWidget* FormFieldsPanel::CreateDistrtibuteWidget()
{
    return Grid(this, {{0, 0, 126, "form_distribute_vert", "Vertically"},
                       {0, 1, 127, "form_distribute_horz", "Horizontally"}});
}

AlignFormFieldsSubPanel::AlignFormFieldsSubPanel(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(6);
    ActionManager* registry = ActionManager::GetInstance();
    // Each edge's own picture and label, in cells of their own.
    const Cell cells[] = {{0, 0, 120, "left", "Left"},
                          {0, 2, 121, "right", "Right"},
                          {1, 0, 122, "top", "Top"},
                          {1, 2, 123, "bottom", "Bottom"}};
    for (const Cell& cell : cells) {
        Action* action = registry ? registry->GetAction(cell.action) : nullptr;
        if (!action)
            continue;
        grid->addWidget(new ActionPixmapButton(action, Image(cell.image), Side(), Side(), this), cell.row,
                        cell.column, Qt::AlignBottom);
        grid->addWidget(new QLabel(tr(cell.text), this), cell.row, cell.column + 1, Qt::AlignBottom);
    }
}

} // namespace KWB
} // namespace Corvanta
