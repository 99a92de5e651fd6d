/*
 * Lays out a fixed-height bar of picture buttons with captions from constant tables, shows or
 * hides most of them as the interaction mode changes, and paints its own background behind them.
 * The constructor builds the layouts and then calls SetupElements, which fills the grid and the
 * pointer arrays that later calls index. SetInteractionMode turns a mode into one flag, and
 * SetGroupsVisible applies it. Widget sizes are scaled once, at construction, while the background
 * asks for the scale on each paint.
 */
#include "KWB/Widgets/MainToolBar.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Util/Icons.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ActionPixmapButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

namespace Corvanta {
namespace KWB {

namespace {

struct Command {
    // Grid column, not the command's index: divider columns lie in between, so Excel has index 5
    // but column 7.
    int column;
    const char* caption;
    unsigned int action;
    const char* image;
};

// In MainToolBar::Command order.
const Command kCommands[MainToolBar::CommandCount] = {
    {0, "Open", OpenAction, ":/Images/MainToolBar/open.%1"},
    {1, "Create", CreatePdfAction, ":/Images/MainToolBar/create.%1"},
    {2, "Save", SaveAction, ":/Images/MainToolBar/save.%1"},
    {4, "All", SelectAllPagesAction, ":/Images/MainToolBar/all.%1"},
    {5, "Area", SelectAreaAction, ":/Images/MainToolBar/area.%1"},
    {7, "Excel", ExcelConversionAction, ":/Images/MainToolBar/excel.%1"},
    {8, "Word", WordStandardConversionAction, ":/Images/MainToolBar/word.%1"},
    {9, "PowerPoint", PowerPointConversionAction, ":/Images/MainToolBar/powerpoint.%1"},
    {10, "OpenOffice", OpenOfficeConversionAction, ":/Images/MainToolBar/open_office.%1"},
    {11, "HTML", HtmlConversionAction, ":/Images/MainToolBar/html.%1"},
    {12, "AutoCAD", AutoCadConversionAction, ":/Images/MainToolBar/autocad.%1"},
    {13, "Image", ImagesConversionAction, ":/Images/MainToolBar/image.%1"},
    {15, "Batch", BatchConversionAction, ":/Images/MainToolBar/batch.%1"},
    {17, "Tell a Friend", TellAFriendAction, ":/Images/MainToolBar/tell_a_friend.%1"},
    {19, "Search", SearchAction, ":/Images/MainToolBar/search.%1"},
};

// The columns kCommands leaves free. Moving a command means moving these, the header spans and the
// column tests in SetupElements with it.
const int kSeparatorColumns[] = {3, 6, 14, 16, 18};

struct MinimumWidth {
    int column;
    int width;
};
const MinimumWidth kMinimumWidths[] = {{0, 40}, {1, 40}, {2, 40},  {4, 40},  {5, 56},
                                       {7, 45}, {8, 57}, {11, 55}, {13, 55}, {15, 41}};

} // namespace

MainToolBar::HeaderLabel::HeaderLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Makes the layout place the widget's full rectangle instead of the one the platform style
    // reports, so style margins don't shift the header.
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(QStringLiteral("QLabel{font-size: %1px;font-weight: bold;color: #c0c0c0;margin: 0 0 0 0;}")
                      .arg(GetUIScaledSize(12)));
}

MainToolBar::HeaderLabel::~HeaderLabel() = default;

MainToolBar::Label::Label(const QString& text, Action* action, QWidget* parent) : ActionLabel(text, action, parent)
{
    // Each arg() replaces all copies of the lowest marker left, so two calls fill both rules:
    // first the font size, then the bottom margin.
    setStyleSheet(QStringLiteral("QLabel{font-size: %1px;color: black;margin: 0 0 %2px 0;}"
                                 "QLabel:disabled{font-size: %1px;color: rgb( 128, 128, 128 );margin: 0 0 %2px 0;}")
                      .arg(GetUIScaledSize(11))
                      .arg(GetUIScaledSize(5)));
}

MainToolBar::Label::~Label() = default;

MainToolBar::Separator::Separator(QWidget* parent)
    : ImageLabel(QStringLiteral(":/Images/MainToolBar/main-toolbar-divider.%1").arg(GetUIScaledResourceFormat()),
                 GetUIScaledSize(3), GetUIScaledSize(76), parent)
{
    setAlignment(Qt::AlignCenter);
}

MainToolBar::Separator::~Separator() = default;

MainToolBar::MainToolBar(ModeManager* modeManager, QWidget* parent) : QWidget(parent), ModeObjectItem(modeManager)
{
    setFixedHeight(GetUIScaledSize(76));
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(GetUIScaledSize(10), 0, 0, 0);
    m_layout->setSpacing(0);
    m_grid = new QGridLayout();
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    // Must follow setSpacing(0), which sets both directions and would wipe out this gap.
    m_grid->setHorizontalSpacing(GetUIScaledSize(5));
    m_layout->addLayout(m_grid, 0);
    // Takes up the spare width, so the grid stays packed at the left.
    m_layout->addStretch(0);
    SetupElements();
}

MainToolBar::~MainToolBar() = default;

void MainToolBar::SetupElements()
{
    ActionManager* registry = ActionManager::GetInstance();
    const QString format = GetUIScaledResourceFormat();
    m_selectHeader = new HeaderLabel(QStringLiteral("Select"), this);
    m_convertHeader = new HeaderLabel(QStringLiteral("Convert to File Type"), this);
    for (int i = 0; i < CommandCount; ++i) {
        Action* action = registry->GetAction(kCommands[i].action);
        m_labels[i] = new Label(QString::fromLatin1(kCommands[i].caption), action, this);
        m_buttons[i] = new ActionPixmapButton(action, QString::fromLatin1(kCommands[i].image).arg(format),
                                              GetUIScaledSize(35), GetUIScaledSize(34), this);
    }

    for (int i = 0; i < CommandCount; ++i) {
        m_grid->addWidget(m_buttons[i], 1, kCommands[i].column, Qt::AlignCenter);
        m_grid->addWidget(m_labels[i], 2, kCommands[i].column, Qt::AlignCenter);
    }
    for (int column : kSeparatorColumns) {
        auto* separator = new Separator(this);
        m_grid->addWidget(separator, 0, column, 3, 1, Qt::AlignCenter);
        // Only the dividers that SetGroupsVisible hides need a pointer; those in columns 3 and 6
        // are left to their Qt parent.
        if (column == 14)
            m_batchSeparator = separator;
        else if (column == 16)
            m_tellAFriendSeparator = separator;
        else if (column == 18)
            m_searchSeparator = separator;
    }
    // Spans columns 4 and 5, over All and Area; the next header starts at 7 and spans seven, 7 to
    // 13, from Excel to Image.
    m_grid->addWidget(m_selectHeader, 0, 4, 1, 2, Qt::AlignCenter);
    m_grid->addWidget(m_convertHeader, 0, 7, 1, 7, Qt::AlignCenter);

    for (const MinimumWidth& minimum : kMinimumWidths)
        m_grid->setColumnMinimumWidth(minimum.column, GetUIScaledSize(minimum.width));

    m_selectHeader->setFocusPolicy(Qt::NoFocus);
    m_convertHeader->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < CommandCount; ++i) {
        m_labels[i]->setFocusPolicy(Qt::NoFocus);
        m_buttons[i]->setFocusPolicy(Qt::NoFocus);
    }
}

void MainToolBar::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode&)
{
    switch (mode) {
    case DocumentInteractionMode::NoDocument:
    case DocumentInteractionMode::Conversion:
    case DocumentInteractionMode::ReadOnly:
        SetGroupsVisible(true);
        break;
    case DocumentInteractionMode::PDFEdit:
        SetGroupsVisible(false);
        break;
    // Keeps what the last listed mode set: after PDFEdit, an unlisted mode leaves the groups
    // hidden.
    default:
        break;
    }
}

// Names each item to toggle, so a command added to the enum stays visible in every mode until it
// is listed here too.
void MainToolBar::SetGroupsVisible(bool visible)
{
    const auto command = [this, visible](Command which) {
        m_buttons[which]->setVisible(visible);
        m_labels[which]->setVisible(visible);
    };
    m_selectHeader->setVisible(visible);
    command(All);
    command(Area);
    m_convertHeader->setVisible(visible);
    for (Command which : {Excel, Word, PowerPoint, OpenOffice, HTML, AutoCAD, Image})
        command(which);
    m_batchSeparator->setVisible(visible);
    command(Batch);
    m_tellAFriendSeparator->setVisible(visible);
    command(TellAFriend);
    m_searchSeparator->setVisible(visible);
    command(Search);
}

int MainToolBar::GetXPositionForBubbleStep_3() const
{
    // geometry() is relative to the tool bar because the buttons are its direct children, and it
    // means something only once the layout has run.
    const QRect powerPoint = m_buttons[PowerPoint]->geometry();
    const int openOffice = m_buttons[OpenOffice]->geometry().x();
    const int gapStart = powerPoint.x() + powerPoint.width();
    // For a button at x 300, 35 wide, and the next at 361, the gap starts at 335 and the result is
    // 335 + 26 / 2 = 348. An odd gap rounds down.
    return gapStart + (openOffice - gapStart) / 2;
}

void MainToolBar::paintEvent(QPaintEvent*)
{
    const QString format = GetUIScaledResourceFormat();
    const std::unique_ptr<QPixmap> left = GetPixmap(
        QStringLiteral(":/Images/MainToolBar/background_left.%1").arg(format), GetUIScaledSize(2), GetUIScaledSize(76));
    const std::unique_ptr<QPixmap> tile =
        GetPixmap(QStringLiteral(":/Images/MainToolBar/main-tool-bar-bg.%1").arg(format), GetUIScaledSize(16),
                  GetUIScaledSize(76));
    QPainter painter(this);
    const int leftWidth = GetUIScaledSize(2);
    const int tileWidth = GetUIScaledSize(16);
    if (left && !left->isNull())
        painter.drawPixmap(QRect(0, 0, leftWidth, height()), *left);
    // The width test keeps a zero step from looping for ever. With 2 and 16 unscaled and a width
    // of 40, tiles start at 2, 18 and 34, and the last is cut off at the widget's edge.
    if (tile && !tile->isNull() && tileWidth > 0)
        for (int x = leftWidth; x < width(); x += tileWidth)
            painter.drawPixmap(QRect(x, 0, tileWidth, height()), *tile);
}

} // namespace KWB
} // namespace Corvanta
