/*
 * Builds an editing side panel from collapsible boxes and gives typed access to the values its
 * controls show. The constructor calls one Make method per box; these create the controls through
 * small factory helpers, hand them actions looked up by id and keep those needed later in member
 * pointers. Setters push a value into a control and getters read it back from the same control, so
 * the widgets themselves hold the state and no second copy has to be kept in step. The cap, join
 * and transform controls sit in arrays whose index carries meaning, so their order must match the
 * style values and field numbers the accessors use.
 */
#include "KWB/Token_Editing/ContentAndLayoutPanel.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/ActionPushButton.h"
#include "KWB/Widgets/ModeComboBox.h"
#include "KWB/Widgets/ModeDoubleSpinBox.h"
#include "KWB/Widgets/ModeLabel.h"
#include "KWB/Widgets/PixmapButton.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// The name is appended to a resource prefix that already ends in a slash, so "bold.png" becomes
// ":/Images/ToolBox/ContentAndLayout/bold.png". Latin-1 is enough because callers pass plain ASCII
// file names.
QString Icon(const char* name)
{
    return QStringLiteral(":/Images/ToolBox/ContentAndLayout/") + QLatin1String(name);
}

// Yields null when there is no registry, and the factories below pass that on to the control's
// constructor unchanged.
Action* GetAction(unsigned int id)
{
    ActionManager* registry = ActionManager::GetInstance();
    return registry ? registry->GetAction(id) : nullptr;
}

// A checkable image button's checked state, set as the user would.
void Check(ActionPixmapButton* button, bool on)
{
    // The comparison avoids a needless setChecked call when the button already shows the wanted
    // state.
    if (button && button->isChecked() != on)
        button->setChecked(on);
    // The action is examined after the button, with its state read afresh: if changing the button
    // has already changed the action, the test fails and the action is not set a second time. A
    // null button or a button without an action ends here.
    if (Action* action = button ? button->GetAction() : nullptr)
        if (action->isCheckable() && action->isChecked() != on)
            action->setChecked(on);
}

// The first entry of exactly `text` becomes current when its index is
// above 0.
void SelectFirst(QComboBox* list, const QString& text)
{
    // Equal entries can occur more than once, because items added by code are not subject to the
    // duplicate setting of the box; findText returns the lowest index. It returns -1 for no match,
    // which the test below also rejects. Case counts, so "arial" does not find "Arial".
    const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at > 0)
        list->setCurrentIndex(at);
}

} // namespace

// The member pointers get their null defaults before this body runs, and the Make calls then fill
// them in. The accessors dereference those pointers without a test, so each Make call whose
// controls an accessor uses has to stay in this constructor.
ContentAndLayoutPanel::ContentAndLayoutPanel(ModeManager* manager, QWidget* parent) : ToolPanel(manager, parent)
{
    // The headers' images at the size of the panel's other images.
    const int side = GetUIScaledSize(16);
    AddSubToolBox(Icon("insertedittext.png"), side, side, QStringLiteral("Insert and Edit Text"), MakeTextWidget());
    AddSubToolBox(Icon("insertimage.png"), side, side, QStringLiteral("Manage Images"), MakeImageWidget());
    AddSubToolBox(Icon("shapelinefills.png"), side, side, QStringLiteral("Shapes Lines and Fills"),
                  MakeShapesWidget());
    AddSubToolBox(Icon("transform.png"), side, side, QStringLiteral("Transform"), MakeTransformWidget());
    AddSeparator();
    // A plain button between the boxes: it has no content widget and gets no action id here.
    m_paragraphs = AddPixmapButton(Icon("paragraph.png"), side, side, QStringLiteral("Paragraphs"));
    AddSubToolBox(Icon("alignment.png"), side, side, QStringLiteral("Alignment"), MakeAlignmentWidget());
}

// Nothing is deleted by hand: the controls are created with a Qt parent widget, and that parent
// deletes them. The member pointers do not own what they point to.
ContentAndLayoutPanel::~ContentAndLayoutPanel() = default;

ModeLabel* ContentAndLayoutPanel::Label(const QString& text, QWidget* parent)
{
    return new ModeLabel(text, GetModeManager(), parent);
}

// The image is a bare file name that Icon completes, and its side is the scaled size that the box
// headers use too. An empty tip leaves the tooltip as the button's constructor set it.
ActionPixmapButton* ContentAndLayoutPanel::Button(unsigned int action, const char* image, const QString& tip,
                                                  QWidget* parent)
{
    const int side = GetUIScaledSize(16);
    auto* button = new ActionPixmapButton(GetAction(action), Icon(image), side, side, parent);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

ActionPushButton* ContentAndLayoutPanel::Push(unsigned int action, const QString& text, QWidget* parent)
{
    return new ActionPushButton(GetAction(action), text, parent);
}

// Range, decimals and step are left to the caller, which has to set them for each field.
ActionDoubleSpinBox* ContentAndLayoutPanel::Spin(unsigned int action, QWidget* parent)
{
    return new ActionDoubleSpinBox(GetAction(action), parent);
}

// The returned layout has no parent yet. The caller must add it to another layout, which then owns
// it and gives the buttons their place in the widget.
QHBoxLayout* ContentAndLayoutPanel::ButtonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* button : buttons)
        row->addWidget(button);
    // The stretch takes up the spare width, which keeps the buttons together at the left instead
    // of spreading them over the row.
    row->addStretch(1);
    return row;
}

// Draws a thin grey line by stretching a single pixel. The given layout should already be
// installed on a widget, since the label is created without a parent and gets one only when its
// row is added to that layout.
void ContentAndLayoutPanel::AddLocalSeparator(QVBoxLayout* layout)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(QColor(QStringLiteral("#b9b9b9")));
    auto* line = new QLabel;
    line->setPixmap(QPixmap::fromImage(image));
    // Scaling lets the 1 by 1 pixmap fill the whole label, so the line follows the panel's width
    // while the fixed height keeps it one pixel thick.
    line->setScaledContents(true);
    line->setFixedHeight(1);
    auto* row = new QHBoxLayout;
    row->addSpacing(1);
    row->addWidget(line);
    row->addSpacing(1);
    layout->addSpacing(1);
    layout->addLayout(row);
    layout->addSpacing(1);
}

QWidget* ContentAndLayoutPanel::MakeTextWidget()
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(8);
    layout->setContentsMargins(23, 5, 0, 21);
    layout->addWidget(Label(tr("Existing Fonts:"), widget));

    auto* fonts = new QHBoxLayout;
    fonts->setSpacing(1);
    fonts->setContentsMargins(0, 0, 0, 0);
    m_fonts = new ActionComboBox(GetAction(FontNamesAction), widget);
    m_sizes = new ActionComboBox(GetAction(FontSizesAction), widget);
    // Both lists accept typed text, so the current text need not be one of the entries. The
    // duplicate setting applies to what the user types; addItem and addItems still append equal
    // texts.
    for (QComboBox* list : {static_cast<QComboBox*>(m_fonts), static_cast<QComboBox*>(m_sizes)}) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::InsertAlphabetically);
        list->setDuplicatesEnabled(false);
    }
    m_fonts->setMinimumWidth(150);
    m_sizes->setMinimumWidth(50);
    // These are stored as text in the same form that AddFontSize produces, so a size of 12.0
    // formatted as "12" matches the entry here.
    m_sizes->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                       QStringLiteral("12"), QStringLiteral("14")});
    m_addFont = Push(AddSystemFontAction, QStringLiteral("Add"), widget);
    m_addFont->setToolTip(QStringLiteral("Add System Font"));
    m_addFont->setFixedSize(50, 20);
    fonts->addWidget(m_fonts);
    fonts->addWidget(m_sizes);
    fonts->addSpacing(10);
    fonts->addWidget(m_addFont);
    fonts->addStretch(1);
    layout->addLayout(fonts);

    // These three are kept in members because the style setters and getters use them; the two
    // colour buttons in the same row have no accessor and are not stored.
    m_bold = Button(TokenBoldAction, "bold.png", QString(), widget);
    m_italic = Button(TokenItalicAction, "italic.png", QString(), widget);
    m_underline = Button(TokenUnderlineAction, "underline.png", QString(), widget);
    auto* styles =
        ButtonRow({m_bold, m_italic, m_underline, Button(ApplyTextColourAction, "applycolor.png", QString(), widget),
                   Button(ChangeTextColourAction, "changecolor.png", QString(), widget)});
    // Replaces the spacing of 1 that ButtonRow has set, so the style buttons touch each other.
    styles->setSpacing(0);
    layout->addLayout(styles);
    return widget;
}

QWidget* ContentAndLayoutPanel::MakeImageWidget()
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(8);
    layout->setContentsMargins(23, 5, 0, 21);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(5);
    ActionPushButton* insert = Push(InsertImageAction, QStringLiteral("Insert"), widget);
    ActionPushButton* remove = Push(DeleteImageAction, QStringLiteral("Delete"), widget);
    insert->setFixedSize(100, 20);
    remove->setFixedSize(100, 20);
    grid->addWidget(insert, 0, 0, Qt::AlignCenter);
    grid->addWidget(remove, 0, 1, Qt::AlignCenter);
    layout->addLayout(grid);
    return widget;
}

// Stacks the line properties, the fill colour, the shape creation buttons and the Apply and Delete
// pair, with separators between the property groups. Only the line controls are stored in members.
QWidget* ContentAndLayoutPanel::MakeShapesWidget()
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(Label(tr("Line Properties:"), widget));
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(2);
    form->setVerticalSpacing(2);
    m_lineWidth = Spin(LineWidthAction, widget);
    // A negative width given to SetTokenLineWidth is therefore raised to 0.
    m_lineWidth->setMinimum(0);
    m_lineWidth->setDecimals(1);
    m_lineWidth->setSingleStep(1);
    form->addRow(Label(tr("Line Width"), widget), m_lineWidth);
    form->addRow(Label(tr("Line Color"), widget), Button(LineColourAction, "linescolor.png", QString(), widget));
    // The array index equals the numeric LineCapStyle value: 0 butt, 1 round, 2 square.
    // SetTokenLineCapStyle and GetTokenLineCapStyle convert by index alone, so reordering these
    // lines would change what they mean. The middle button's action id is the first id plus 1.
    m_caps[0] = Button(FirstLineCapAction, "linecapbutt.png", QStringLiteral("Butt"), widget);
    m_caps[1] = Button(FirstLineCapAction + 1, "linecapround.png", QStringLiteral("Round"), widget);
    m_caps[2] = Button(LastLineCapAction, "linecapsquare.png", QStringLiteral("Square"), widget);
    form->addRow(Label(tr("Cap Style"), widget), ButtonRow({m_caps[0], m_caps[1], m_caps[2]}));
    // As with the caps, the index is the LineJoinStyle value: 0 miter, 1 round, 2 bevel.
    m_joins[0] = Button(FirstLineJoinAction, "linejoinmiter.png", QStringLiteral("Miter"), widget);
    m_joins[1] = Button(FirstLineJoinAction + 1, "linejoinround.png", QStringLiteral("Round"), widget);
    m_joins[2] = Button(LastLineJoinAction, "linejoinbevel.png", QStringLiteral("Bevel"), widget);
    form->addRow(Label(tr("Join Style"), widget), ButtonRow({m_joins[0], m_joins[1], m_joins[2]}));
    m_miterLimit = Spin(MiterLimitAction, widget);
    // The spin box clamps to this range, so its initial value cannot stay below 2, and a limit of
    // 12 set later is stored as 10.
    m_miterLimit->setRange(2, 10);
    m_miterLimit->setDecimals(1);
    m_miterLimit->setSingleStep(1);
    m_miterLimit->setFixedHeight(20);
    form->addRow(Label(tr("Miter Limit"), widget), m_miterLimit);
    m_lineStyle = new ActionComboBox(GetAction(LineStyleAction), widget);
    m_lineStyle->setEditable(false);
    m_lineStyle->setDuplicatesEnabled(false);
    m_lineStyle->setMaxVisibleItems(6);
    m_lineStyle->setIconSize(QSize(119, 16));
    const struct {
        const char* icon;
        const char* text;
    } styles[] = {{"linedashsolid.png", "Solid"},         {"linedash3on3off.png", "3 on 3 off"},
                  {"linedash2on2off.png", "2 on 2 off"},  {"linedash2on1off.png", "2 on 1 off"},
                  {"linedash1on2off.png", "1 on 2 off"},  {"linedash1on1off.png", "1 on 1 off"}};
    // Each entry carries its position as item data: the six dash patterns get 0 to 5, and the
    // counter then stands at 6 for the "Custom..." entry added after the loop. Inserting a pattern
    // in the middle would renumber those behind it.
    int data = 0;
    for (const auto& style : styles)
        m_lineStyle->addItem(QIcon(Icon(style.icon)), QString::fromLatin1(style.text), data++);
    m_lineStyle->addItem(QStringLiteral("Custom..."), data);
    form->addRow(Label(tr("Line Style"), widget), m_lineStyle);
    layout->addLayout(form);
    AddLocalSeparator(layout);

    layout->addWidget(Label(tr("Fill Properties:"), widget));
    auto* fill = new QGridLayout;
    fill->setHorizontalSpacing(5);
    fill->setVerticalSpacing(5);
    fill->setColumnMinimumWidth(2, 10);
    fill->setColumnMinimumWidth(3, 20);
    fill->setColumnMinimumWidth(4, 20);
    fill->addWidget(Label(tr("Fill Color"), widget), 0, 0, Qt::AlignLeft);
    fill->addWidget(Button(FillColourAction, "fillcolor.png", QStringLiteral("Fill color"), widget), 0, 1,
                    Qt::AlignLeft);
    layout->addLayout(fill);
    layout->addWidget(Label(tr("Lines:"), widget));
    layout->addLayout(
        ButtonRow({Button(CreateLineAction, "createvectortokenline.png", QStringLiteral("Line"), widget),
                   Button(CreateArrowAction, "createvectortokenlinearrow.png", QStringLiteral("Arrow"), widget)}));
    layout->addWidget(Label(tr("Basic Shapes:"), widget));
    layout->addLayout(ButtonRow(
        {Button(CreateCircleAction, "createvectortokencircle.png", QStringLiteral("Circle"), widget),
         Button(CreateTriangleAction, "createvectortokentriangle.png", QStringLiteral("Triangle"), widget),
         Button(CreateRectangleAction, "createvectortokenrectangle.png", QStringLiteral("Rectangle"), widget)}));
    AddLocalSeparator(layout);
    auto* apply = new QGridLayout;
    apply->setHorizontalSpacing(5);
    apply->setVerticalSpacing(5);
    ActionPushButton* applyButton = Push(ApplyShapeAction, QStringLiteral("Apply"), widget);
    ActionPushButton* deleteButton = Push(DeleteShapeAction, QStringLiteral("Delete"), widget);
    applyButton->setToolTip(QStringLiteral("Apply"));
    deleteButton->setToolTip(QStringLiteral("Delete"));
    applyButton->setFixedSize(100, 20);
    deleteButton->setFixedSize(100, 20);
    apply->addWidget(applyButton, 0, 0, Qt::AlignCenter);
    apply->addWidget(deleteButton, 0, 1, Qt::AlignCenter);
    layout->addLayout(apply);
    return widget;
}

// Lays out four rows of transform fields, with column 0 for the row titles, columns 1 and 3 for X
// and Y and column 2 as a gap. The table below sets up the fields in m_transform order:
// translation X and Y, scale X and Y, skew X and Y, rotation.
QWidget* ContentAndLayoutPanel::MakeTransformWidget()
{
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(5);
    grid->setColumnMinimumWidth(2, 10);
    grid->addWidget(Label(tr("X"), widget), 0, 1, Qt::AlignLeft);
    grid->addWidget(Label(tr("Y"), widget), 0, 3, Qt::AlignLeft);
    const QString degrees = QStringLiteral(" ") + QChar(0x00B0);
    const struct {
        double low, high;
        int decimals;
        double step;
        bool wrapping;
        QString suffix;
    } fields[7] = {
        {-10000, 10000, 1, 0.1, false, QStringLiteral(" pt")}, {-10000, 10000, 1, 0.1, false, QStringLiteral(" pt")},
        {-100, 100, 2, 0.1, false, QString()},                 {-100, 100, 2, 0.1, false, QString()},
        {-85, 85, 0, 1, false, degrees},                       {-85, 85, 0, 1, false, degrees},
        {-360, 360, 0, 1, true, degrees},
    };
    for (int i = 0; i < 7; ++i) {
        // The action id is computed from the index, so the seven ids starting at TranslateXAction
        // must be consecutive and in the same order as the table; index 4, for example, is the X
        // skew.
        ActionDoubleSpinBox* field = Spin(TranslateXAction + unsigned(i), widget);
        field->setRange(fields[i].low, fields[i].high);
        // The decimals limit the stored value as well as the display. A translation of 1.26 is
        // kept as 1.3, and an angle of 12.4 as 12, and the getters return these rounded values.
        field->setDecimals(fields[i].decimals);
        field->setSingleStep(fields[i].step);
        // Wrapping is on for the rotation only: stepping up from 360 continues at -360, while the
        // other fields stop at their limits.
        field->setWrapping(fields[i].wrapping);
        field->setSuffix(fields[i].suffix);
        field->setFixedHeight(20);
        field->setMinimumWidth(80);
        m_transform[i] = field;
    }
    const char* rows[4] = {"Translate", "Scale", "Skew", "Rotate"};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(Label(tr(rows[r]), widget), r + 1, 0, Qt::AlignLeft);
        // Row r uses fields 2r and 2r + 1. For r = 2 these are 4 and 5, the two skews, on grid row
        // 3. The last row has field 6 alone, and reading 2r + 1 there would run past the array's
        // end.
        grid->addWidget(m_transform[2 * r], r + 1, 1, Qt::AlignLeft);
        if (r < 3)
            grid->addWidget(m_transform[2 * r + 1], r + 1, 3, Qt::AlignLeft);
    }
    ActionPushButton* transform = Push(ApplyTransformAction, QStringLiteral("Transform"), widget);
    transform->setFixedHeight(20);
    transform->setMinimumWidth(80);
    // Goes into the cell that the rotation row leaves free, row 4 and column 3.
    grid->addWidget(transform, 4, 3, Qt::AlignCenter);
    return widget;
}

QWidget* ContentAndLayoutPanel::MakeAlignmentWidget()
{
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setSpacing(0);
    // Must follow setSpacing, which sets both directions and would otherwise reset the vertical
    // gap to 0.
    grid->setVerticalSpacing(25);
    grid->setContentsMargins(23, 5, 5, 5);
    const int side = GetUIScaledSize(16);
    const struct {
        unsigned int action;
        const char* icon;
        const char* title;
        int row, column;
    } buttons[] = {{AlignTokensTopAction, "top.png", "Top", 0, 0},
                   {AlignTokensBottomAction, "bottom.png", "Bottom", 0, 1},
                   {AlignTokensLeftAction, "left.png", "Left", 1, 0},
                   {AlignTokensRightAction, "right.png", "Right", 1, 1}};
    for (const auto& b : buttons)
        grid->addWidget(new ActionPixmapButton(GetAction(b.action), Icon(b.icon), side, side,
                                               QString::fromLatin1(b.title), widget),
                        b.row, b.column, Qt::AlignLeft);
    return widget;
}

// Removes all font entries, including those appended by AddFont, and leaves the sizes alone. Since
// SetFontNames only appends, call this first when a list is to be replaced.
void ContentAndLayoutPanel::ClearFontNames()
{
    m_fonts->clear();
}

void ContentAndLayoutPanel::SetFontNames(QStringList& names)
{
    m_fonts->addItems(names);
}

// The name is appended even if it is already listed. With entries A, B, C, adding B gives A, B, C,
// B, and the lookup then selects the earlier B at index 1.
void ContentAndLayoutPanel::AddFont(QString& family)
{
    m_fonts->addItem(family);
    SelectFirst(m_fonts, family);
}

void ContentAndLayoutPanel::AddFontSize(double size)
{
    // Format 'g' drops trailing zeros, so 12.0 becomes "12" and 10.5 stays "10.5". With the
    // initial sizes, adding 12 appends a second "12" at index 6, but the one at index 4 becomes
    // current.
    const QString text = QString::number(size, 'g', 6);
    m_sizes->addItem(text);
    SelectFirst(m_sizes, text);
}

void ContentAndLayoutPanel::SetBold(bool on)
{
    Check(m_bold, on);
}
void ContentAndLayoutPanel::SetItalic(bool on)
{
    Check(m_italic, on);
}
void ContentAndLayoutPanel::SetUnderline(bool on)
{
    Check(m_underline, on);
}

void ContentAndLayoutPanel::SetTokenLineWidth(double width)
{
    m_lineWidth->setValue(width);
}
double ContentAndLayoutPanel::GetTokenLineWidth() const
{
    return m_lineWidth->value();
}

void ContentAndLayoutPanel::SetTokenLineCapStyle(LineCapStyle style)
{
    // The value is used as an index into an array of three, so anything outside 0 to 2 has to be
    // turned away before the access below.
    if (style < 0 || style > 2) {
        KWB_LOG << Message("Wrong line cap style!");
        return;
    }
    Check(m_caps[style], true);
}

// Tests the buttons in index order, so the lowest checked one decides. If none is checked, the
// call is logged and butt is returned, which callers cannot tell from a real butt setting.
LineCapStyle ContentAndLayoutPanel::GetTokenLineCapStyle() const
{
    for (int i = 0; i < 3; ++i)
        if (m_caps[i]->isChecked())
            return LineCapStyle(i);
    KWB_LOG << Message("None line cap style set!");
    return ButtCap;
}

void ContentAndLayoutPanel::SetTokenLineJoinStyle(LineJoinStyle style)
{
    if (style < 0 || style > 2) {
        KWB_LOG << Message("None line join style set!");
        // Only the pressed look changes. GetTokenLineJoinStyle tests the checked state, so it goes
        // on reporting whichever button was checked before.
        m_joins[0]->setDown(true);
        return;
    }
    Check(m_joins[style], true);
}

// Works like the cap getter, with miter as the logged fallback.
LineJoinStyle ContentAndLayoutPanel::GetTokenLineJoinStyle() const
{
    for (int i = 0; i < 3; ++i)
        if (m_joins[i]->isChecked())
            return LineJoinStyle(i);
    KWB_LOG << Message("None line join style set!");
    return MiterJoin;
}

void ContentAndLayoutPanel::SetTokenLineJoinMiterLimit(double limit)
{
    m_miterLimit->setValue(limit);
}
double ContentAndLayoutPanel::GetTokenLineJoinMiterLimit() const
{
    return m_miterLimit->value();
}

// The transform setters and getters address m_transform by fixed numbers, 0 to 6, in the order
// MakeTransformWidget fills it. A value beyond the field's range is clamped: a skew of 90 reads
// back as 85.
void ContentAndLayoutPanel::SetTokenTranslationX(double value)
{
    m_transform[0]->setValue(value);
}
void ContentAndLayoutPanel::SetTokenTranslationY(double value)
{
    m_transform[1]->setValue(value);
}
void ContentAndLayoutPanel::SetTokenScaleX(double value)
{
    m_transform[2]->setValue(value);
}
void ContentAndLayoutPanel::SetTokenScaleY(double value)
{
    m_transform[3]->setValue(value);
}
void ContentAndLayoutPanel::SetTokenSkewX(double value)
{
    m_transform[4]->setValue(value);
}
void ContentAndLayoutPanel::SetTokenSkewY(double value)
{
    m_transform[5]->setValue(value);
}
void ContentAndLayoutPanel::SetTokenRotation(double value)
{
    // Clamped, not wrapped: the field wraps only the user's steps.
    QDoubleSpinBox* field = m_transform[6];
    // With the range of -360 to 360, a value of 400 is shown as 360 and -400 as -360.
    field->setValue(qBound(field->minimum(), value, field->maximum()));
}
double ContentAndLayoutPanel::GetTokenTranslationX() const
{
    return m_transform[0]->value();
}
double ContentAndLayoutPanel::GetTokenTranslationY() const
{
    return m_transform[1]->value();
}
double ContentAndLayoutPanel::GetTokenScaleX() const
{
    return m_transform[2]->value();
}
double ContentAndLayoutPanel::GetTokenScaleY() const
{
    return m_transform[3]->value();
}
double ContentAndLayoutPanel::GetTokenSkewX() const
{
    return m_transform[4]->value();
}
double ContentAndLayoutPanel::GetTokenSkewY() const
{
    return m_transform[5]->value();
}
double ContentAndLayoutPanel::GetTokenRotation() const
{
    return m_transform[6]->value();
}

// Returns a copy in list order, repeated names included, so changing the result does not affect
// the list.
QStringList ContentAndLayoutPanel::GetFontNames() const
{
    QStringList names;
    for (int i = 0; i < m_fonts->count(); ++i)
        names << m_fonts->itemText(i);
    return names;
}

// The list is editable, so this is the text in its edit field, which may be a name that is not
// among the entries.
QString ContentAndLayoutPanel::GetCurrentFont() const
{
    return m_fonts->currentText();
}

double ContentAndLayoutPanel::GetCurrentFontSize() const
{
    return m_sizes->currentText().toDouble();
}

bool ContentAndLayoutPanel::IsBold() const
{
    return m_bold->isChecked();
}
bool ContentAndLayoutPanel::IsItalic() const
{
    return m_italic->isChecked();
}
bool ContentAndLayoutPanel::IsUnderline() const
{
    return m_underline->isChecked();
}

// Hands out the panel's own widget, not a copy. The panel's widget tree keeps ownership, so
// callers must not delete it.
QComboBox* ContentAndLayoutPanel::GetFontList() const
{
    return m_fonts;
}
QComboBox* ContentAndLayoutPanel::GetSizeList() const
{
    return m_sizes;
}

QDoubleSpinBox* ContentAndLayoutPanel::GetTransformField(int index) const
{
    // An index such as -1 or 7 gives null, so callers must test the result.
    return index >= 0 && index < 7 ? m_transform[index] : nullptr;
}

} // namespace KWB
} // namespace Corvanta
