/*
 * Builds the side panel's controls and lays them out, with no reaction to them beyond the tool
 * buttons' actions. The constructor adds one titled group after another to a column inside a
 * scroll area, using the helpers at the top for groups and buttons, then fixes the scroll area's
 * size from the finished content and puts the two main buttons outside it. The page range label
 * styles itself anew each time a range is set.
 */
#include "KWB/CustomExcelConversion/CustomExcelWidget.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/RightSidePanelToolButton.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

const QColor panelGrey(223, 223, 223);

// Setting the palette colour alone paints nothing; the widget fills its background only because
// autofill is switched on as well.
void MakeOpaque(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::Window, panelGrey);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A titled group whose vertical layout starts with the returned grid.
QGridLayout* AddGroup(QVBoxLayout* content, const QString& title, QWidget* owner, RightSideWidget::GroupBox*& group)
{
    // The group goes back to the caller through the reference, because the controls put in the
    // grid need it as their parent.
    group = new RightSideWidget::GroupBox(title, owner);
    auto* column = new QVBoxLayout;
    column->setSpacing(GetUIScaledSize(10));
    auto* grid = new QGridLayout;
    grid->setSpacing(GetUIScaledSize(10));
    column->addLayout(grid);
    // GroupColumn relies on this layout being the group's own: the grid comes first in it, and
    // full-width controls are added below.
    group->setLayout(column);
    content->addWidget(group);
    return grid;
}

// Works only for a group made by AddGroup, which installs a QVBoxLayout. The cast is unchecked, so
// a group with another kind of layout must not be passed.
QVBoxLayout* GroupColumn(QWidget* group)
{
    return static_cast<QVBoxLayout*>(group->layout());
}

// The registry's action, or a stand-in owned by `owner` where the registry
// has none (the button needs an action to follow).
Action* ToolAction(unsigned int id, QObject* owner)
{
    if (ActionManager* registry = ActionManager::GetInstance())
        if (Action* action = registry->GetAction(id))
            return action;
    auto* standIn = new Action(nullptr, id, owner);
    standIn->setCheckable(true);
    return standIn;
}

RightSidePanel::ActionToolButton* MakeActionButton(unsigned int id, const char* icon, const char* caption,
                                                   QWidget* group, QObject* owner)
{
    auto* button = new RightSidePanel::ActionToolButton(ToolAction(id, owner), QString::fromLatin1(icon),
                                                        GetUIScaledSize(20), GetUIScaledSize(20),
                                                        QString::fromLatin1(caption), group);
    button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    return button;
}

// Unlike MakeActionButton this binds no action, so the button does nothing until someone connects
// it.
RightSidePanel::ModeToolButton* MakeModeButton(const char* icon, const char* caption, QWidget* group)
{
    return new RightSidePanel::ModeToolButton(QString::fromLatin1(icon), GetUIScaledSize(20), GetUIScaledSize(20),
                                              QString::fromLatin1(caption), nullptr, group);
}

// Returns the same pointer with its own type, so that a control can be created, set up and stored
// in its member in one expression.
template <typename Button> Button* NoFocus(Button* button)
{
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The height is fixed because the label starts without text; its row keeps the same height before
// and after the first range.
CustomExcelPageRangeLabel::CustomExcelPageRangeLabel(QWidget* parent) : Label(QString(), parent)
{
    setFixedHeight(GetUIScaledSize(18));
}

CustomExcelPageRangeLabel::~CustomExcelPageRangeLabel() = default;

void CustomExcelPageRangeLabel::SetRange(const CEC::PageRange& range, const QColor& color)
{
    // The comparison is with the exact value of Qt::transparent, not with an alpha of 0. A red
    // with alpha 0 takes the other branch and is shown as red at alpha 191.
    if (color == QColor(Qt::transparent)) {
        setStyleSheet(QStringLiteral("QLabel{border-radius: %1px;background: transparent;color: black;font-size: %2px;}")
                          .arg(GetUIScaledSize(1))
                          .arg(GetUIScaledSize(11)));
    } else {
        // The colour's own alpha is ignored. Pure red gives "rgba( 255, 0, 0, 191 )".
        setStyleSheet(
            QStringLiteral(
                "QLabel{border-radius: %1px;background: rgba( %2, %3, %4, %5 );color: white;font-size: %6px;}")
                .arg(GetUIScaledSize(1))
                .arg(color.red())
                .arg(color.green())
                .arg(color.blue())
                .arg(191)
                .arg(GetUIScaledSize(11)));
    }
    // Pages 3 to 7 give " 3 - 7 "; the outer blanks keep the digits off the edge of the coloured
    // background.
    setText(QStringLiteral(" %1 - %2 ").arg(range.firstPage).arg(range.lastPage));
}

// The order of the steps matters towards the end: all controls have to be in the content's layout
// before it is polished and measured, and the scroll area takes its width and height limit from
// that measurement.
CustomExcelWidget::CustomExcelWidget(QWidget* parent) : RightSideWidget(parent, Qt::WindowFlags())
{
    auto* scroll = new QScrollArea(this);
    auto* content = new QWidget(this);
    scroll->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    content->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    MakeOpaque(content);
    auto* contentLayout = new QVBoxLayout;
    const int gap = GetUIScaledSize(10);
    contentLayout->setContentsMargins(gap, gap, gap, gap);
    contentLayout->setSpacing(gap);

    // Both variables are reused: every AddGroup call points them at the new group, so the controls
    // that follow it belong to that group until the next call.
    GroupBox* group = nullptr;
    QGridLayout* grid = AddGroup(contentLayout, QStringLiteral("Page Range"), this, group);
    grid->addWidget(new Label(QStringLiteral("Current Page Range:"), group), 0, 0, Qt::AlignLeft);
    pageRangeLabel = new PageRangeLabel(group);
    grid->addWidget(pageRangeLabel, 0, 1, Qt::AlignLeft);
    extendButton = MakeModeButton(":/Images/SidePanels/CustomSpreadsheet-PageRages-Extend.%1", "Extend...", group);
    grid->addWidget(extendButton, 1, 0);
    excludeButton = MakeModeButton(":/Images/SidePanels/CustomSpreadsheet-PageRages-Exclude.%1", "Exclude", group);
    grid->addWidget(excludeButton, 1, 1);

    grid = AddGroup(contentLayout, QStringLiteral("Tables"), this, group);
    addTableButton = MakeActionButton(86, ":/Images/SidePanels/CustomSpreadsheet-Tables-Add.%1", "Add", group, this);
    grid->addWidget(addTableButton, 0, 0);
    deleteTableButton =
        MakeActionButton(87, ":/Images/SidePanels/CustomSpreadsheet-Tables-Delete.%1", "Delete", group, this);
    grid->addWidget(deleteTableButton, 0, 1);
    replotButton = MakeModeButton(":/Images/SidePanels/CustomSpreadsheet-Tables-RecalcColumns.%1", "Replot", group);
    grid->addWidget(replotButton, 1, 0);

    grid = AddGroup(contentLayout, QStringLiteral("Columns"), this, group);
    addColumnsButton =
        MakeActionButton(89, ":/Images/SidePanels/CustomSpreadsheet-Columns-Split.%1", "Add Columns", group, this);
    grid->addWidget(addColumnsButton, 0, 0);
    eraseColumnLineButton = MakeActionButton(91, ":/Images/SidePanels/CustomSpreadsheet-Columns-Merge.%1",
                                             "Erase Column Line", group, this);
    grid->addWidget(eraseColumnLineButton, 0, 1);
    // The entries carry no data of their own, so only index and text tell them apart. Reordering
    // them changes what an index stands for.
    splitModeBox = new ComboBox(group);
    splitModeBox->addItem(QStringLiteral("Never Split "));
    splitModeBox->addItem(QStringLiteral("Always Split"));
    splitModeBox->addItem(QStringLiteral("Split Only Between Words"));
    splitModeBox->addItem(QStringLiteral("Split if 2 Spaces Between Words"));
    splitModeBox->addItem(QStringLiteral("Split if 3 Spaces Between Words"));
    GroupColumn(group)->addWidget(splitModeBox);
    columnTypesButton = NoFocus(new StandardButton(QStringLiteral("Column Types..."), group));
    GroupColumn(group)->addWidget(columnTypesButton);

    grid = AddGroup(contentLayout, QStringLiteral("Rows"), this, group);
    addRowsButton = MakeActionButton(88, ":/Images/SidePanels/CustomSpreadsheet-Rows-Split.%1", "Add Rows", group, this);
    grid->addWidget(addRowsButton, 0, 0);
    eraseRowLineButton =
        MakeActionButton(90, ":/Images/SidePanels/CustomSpreadsheet-Rows-Merge.%1", "Erase Row Line", group, this);
    grid->addWidget(eraseRowLineButton, 0, 1);
    showRowsBox = NoFocus(new CheckBox(QStringLiteral("Show Rows"), group));
    grid->addWidget(showRowsBox, 1, 0, Qt::AlignLeft);
    manualRowEditingBox = NoFocus(new CheckBox(QStringLiteral("Manual Row Editing"), group));
    grid->addWidget(manualRowEditingBox, 1, 1, Qt::AlignLeft);
    rowSettingsButton = NoFocus(new StandardButton(QStringLiteral("Row Settings..."), group));
    GroupColumn(group)->addWidget(rowSettingsButton);

    grid = AddGroup(contentLayout, QStringLiteral("Header and Footer"), this, group);
    editHeaderButton = MakeActionButton(98, ":/Images/SidePanels/CustomSpreadsheet-HeadersHeaders-SetHeader.%1",
                                        "Edit Header", group, this);
    grid->addWidget(editHeaderButton, 0, 0);
    editFooterButton = MakeActionButton(99, ":/Images/SidePanels/CustomSpreadsheet-HeadersFooters-SetFooter.%1",
                                        "Edit Footer", group, this);
    grid->addWidget(editFooterButton, 0, 1);
    headerFooterSettingsButton = NoFocus(new StandardButton(QStringLiteral("Settings..."), group));
    GroupColumn(group)->addWidget(headerFooterSettingsButton);

    // The two switches belong to no group, so they get a grid of their own directly in the
    // content's column.
    auto* switches = new QGridLayout;
    switches->setSpacing(gap);
    showPreviewBox = NoFocus(new CheckBox(QStringLiteral("Show Preview"), this));
    switches->addWidget(showPreviewBox, 0, 0, Qt::AlignLeft);
    onlyCurrentPageBox = NoFocus(new CheckBox(QStringLiteral("Only Current Page"), this));
    switches->addWidget(onlyCurrentPageBox, 0, 1, Qt::AlignLeft);
    contentLayout->addLayout(switches);
    // The stretch takes up spare height, which keeps the groups together at the top.
    contentLayout->addStretch();

    // Until now the groups and switches were children of the panel. Installing the layout makes
    // them children of the content widget, so that they scroll with it.
    content->setLayout(contentLayout);
    content->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // Sized from the styled controls: the style sheets change the sizes at
    // polish time.
    content->ensurePolished();
    content->resize(content->sizeHint());
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFrameShadow(QFrame::Plain);
    // The width is fixed to that of the content plus a scaled 20, so the panel does not scroll
    // sideways to reach a control at its natural size.
    scroll->setFixedWidth(content->width() + GetUIScaledSize(20));
    // The scroll area may grow up to the height of its content and no further; with less room it
    // shrinks and scrolls.
    scroll->setMaximumHeight(content->height());
    scroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_mainLayout->addWidget(scroll);

    // These two are children of the panel and not of the content, so they stay in view however far
    // the controls are scrolled.
    convertButton = NoFocus(new ConvertPrimaryButton(QStringLiteral("Convert"), this));
    cancelButton = NoFocus(new StandardButton(QStringLiteral("Cancel"), this));
    FinishLayout(convertButton, cancelButton);
}

CustomExcelWidget::~CustomExcelWidget() = default;

void CustomExcelWidget::SetCurrentPageRange(const CEC::PageRange& range, const QColor& color)
{
    pageRangeLabel->SetRange(range, color);
}

} // namespace KWB
} // namespace Corvanta
