/*
 * Builds the dialog for CAD conversion options and validates what the user entered. The
 * constructor copies the stored settings into members and fills the controls from them; accept
 * reads the controls back into the same members, checks the numbers and closes the dialog only if
 * they pass. Callers read the members through the getters after an accepted result. The shared
 * ConversionOptions instance is written only from accept, and only when the default box is
 * checked.
 */
#include "KWB/Conversion/Convert2AutoCADDialog.h"

#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/GroupBox.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/RadioButton.h"

#include <QButtonGroup>
#include <QLocale>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// A group of two exclusive radio buttons; `value` 0 or 1 checks one.
GroupBox* TwoChoices(const QString& title, const QString& first, const QString& second, int value,
                     QButtonGroup*& group, RadioButton** firstButton, RadioButton** secondButton, QWidget* parent) {
    // Button ids 0 and 1 follow the order of adding, which accept relies on when it reads a group
    // back. The two button pointers are optional outputs; null means the caller does not need
    // them.
    auto* box = new GroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(GetUIScaledSize(10));
    auto* a = new RadioButton(first, box);
    auto* b = new RadioButton(second, box);
    layout->addWidget(a);
    layout->addWidget(b);
    // The box owns the group, so the pointer handed back is valid only as long as the box lives.
    group = new QButtonGroup(box);
    group->setExclusive(true);
    group->addButton(a, 0);
    group->addButton(b, 1);
    // A value other than 0 or 1 leaves both buttons unchecked, and accept then reads the group as
    // its second choice.
    a->setChecked(value == 0);
    b->setChecked(value == 1);
    if (firstButton)
        *firstButton = a;
    if (secondButton)
        *secondButton = b;
    return box;
}

} // namespace

QString Convert2AutoCADDialog::NumberText(double value) {
    // Qt's shortest round-trip form.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

Convert2AutoCADDialog::Convert2AutoCADDialog(QWidget* parent) : Dialog("File-Convert2AutoCAD.htm", parent) {
    setWindowTitle(tr("Convert to AutoCAD"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    ConversionOptions* options = ConversionOptions::GetInstance();
    // Until Convert is pressed the getters return these stored values.
    m_format = options->GetAutoCADFormat();
    m_palette = options->GetAutoCADColorPalette();
    m_units = options->GetAutoCADUnits();
    m_width = options->GetAutoCADPolylineWidth();
    m_x = options->GetAutoCADX();
    m_y = options->GetAutoCADY();
    m_merge = options->GetAutoCADMerge();
    m_scale = options->GetAutoCADScale();

    const int spacing = GetUIScaledSize(10);
    auto* row1 = new QHBoxLayout;
    row1->setSpacing(spacing);
    // The enumerators are passed as button indexes, so DWG must stay 0 and DXF 1; the other three
    // groups depend on their numbering in the same way. Only this group hands out its buttons,
    // because m_dwg takes the focus below and m_dxf has a getter.
    row1->addWidget(TwoChoices(QStringLiteral("AutoCAD Format"), QStringLiteral("D&WG (Drawing Format)"),
                               QStringLiteral("&DXF (Drawing Exchange Format)"), int(m_format), m_groups[0], &m_dwg,
                               &m_dxf, this));
    row1->addWidget(TwoChoices(QStringLiteral("Color Palette"), QStringLiteral("&Standard (AutoCAD 2000)"),
                               QStringLiteral("&RGB (AutoCAD 2004)"), int(m_palette), m_groups[1], nullptr, nullptr,
                               this));
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(spacing);
    row2->addWidget(TwoChoices(QStringLiteral("Units"), QStringLiteral("&Millimeters"), QStringLiteral("&Inches"),
                               int(m_units), m_groups[2], nullptr, nullptr, this));
    row2->addWidget(TwoChoices(QStringLiteral("Polyline Width"), QStringLiteral("&From Source Document"),
                               QStringLiteral("&Zero"), int(m_width), m_groups[3], nullptr, nullptr, this));
    auto* point = new GroupBox(QStringLiteral("Insertion Point"), this);
    auto* pointLayout = new QVBoxLayout(point);
    pointLayout->setSpacing(spacing);
    m_xEdit = new LineEdit(point);
    m_yEdit = new LineEdit(point);
    // Builds one labelled row per coordinate. Each pair is a copy, but its second half points to
    // the real edit field.
    for (auto pair : {std::make_pair(QStringLiteral("X:"), m_xEdit), std::make_pair(QStringLiteral("Y:"), m_yEdit)}) {
        auto* line = new QHBoxLayout;
        line->addWidget(new Label(pair.first, point));
        pair.second->setMinimumWidth(GetUIScaledSize(80));
        line->addWidget(pair.second);
        pointLayout->addLayout(line);
    }
    m_xEdit->setText(NumberText(m_x));
    m_yEdit->setText(NumberText(m_y));
    row2->addWidget(point);

    auto* row3 = new QHBoxLayout;
    // A wider gap than in the other rows separates the merge box from the scale field.
    row3->setSpacing(GetUIScaledSize(50));
    m_mergeBox = new CheckBox(QStringLiteral("Merge Connected Segments into &Polyline"), this);
    m_mergeBox->setChecked(m_merge);
    row3->addWidget(m_mergeBox);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new Label(QStringLiteral("Scale:"), this));
    m_scaleEdit = new LineEdit(this);
    m_scaleEdit->setMinimumWidth(GetUIScaledSize(80));
    m_scaleEdit->setText(NumberText(m_scale));
    scaleRow->addWidget(m_scaleEdit);
    row3->addLayout(scaleRow);
    row3->addStretch();

    m_mainLayout->addLayout(row1);
    m_mainLayout->addLayout(row2);
    m_mainLayout->addLayout(row3);

    m_saveAsDefault = new CheckBox(QStringLiteral("S&ave Current Settings as Default"), this);
    m_convert = new FooterButton(QStringLiteral("Con&vert"), this);
    m_cancel = new FooterButton(QStringLiteral("&Cancel"), this);
    m_convert->setDefault(true);
    // Leads to the override below, so the numbers are checked before the dialog can close; Cancel
    // goes straight to QDialog::reject and skips the checks.
    connect(m_convert, &QPushButton::clicked, this, &Convert2AutoCADDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishLayout(m_saveAsDefault, m_convert, m_cancel);
    m_dwg->setFocus(Qt::OtherFocusReason);
}

Convert2AutoCADDialog::~Convert2AutoCADDialog() = default;

// Copies the controls into the members first and checks afterwards. After a failed check the
// dialog stays open with the members already changed, so the getters are meant to be read only
// once the dialog was accepted.
void Convert2AutoCADDialog::accept() {
    // buttons() lists the buttons in the order they were added, so first() is the one with id 0.
    auto choice = [this](int group) { return m_groups[group]->buttons().first()->isChecked() ? 0 : 1; };
    m_format = choice(0) == 0 ? ConversionParams::AutoCADDWG : ConversionParams::AutoCADDXF;
    m_palette = AutoCADConversionOptions::ColorPalette(choice(1));
    m_units = AutoCADConversionOptions::Units(choice(2));
    m_width = AutoCADConversionOptions::PolylineWidth(choice(3));
    bool xOk = false, yOk = false, scaleOk = false;
    m_x = m_xEdit->text().toDouble(&xOk);
    m_y = m_yEdit->text().toDouble(&yOk);
    m_scale = m_scaleEdit->text().toDouble(&scaleOk);
    m_merge = m_mergeBox->isChecked();
    // The scale is checked before the insertion point, so when both are wrong only this message
    // appears. The flag is tested first because m_scale means nothing after a failed parse.
    if (!scaleOk || !ConversionOptions::IsValidAutoCADScale(m_scale)) {
        InfoMessageDialog::ShowInfo(tr("The scale should not be less than 0.00001 and greater than 100,000"));
        return;
    }
    // Unreadable text and out-of-range values for X or Y share one message.
    if (!xOk || !yOk || !ConversionOptions::IsValidAutoCADX(m_x) || !ConversionOptions::IsValidAutoCADY(m_y)) {
        InfoMessageDialog::ShowInfo(tr("The transition values cannot be greater than 100,000,000"));
        return;
    }
    // Reached only after every check has passed, so a rejected number never becomes a default.
    if (m_saveAsDefault->isChecked()) {
        ConversionOptions* options = ConversionOptions::GetInstance();
        options->SetAutoCADFormat(m_format);
        options->SetAutoCADColorPalette(m_palette);
        options->SetAutoCADUnits(m_units);
        options->SetAutoCADPolylineWidth(m_width);
        options->SetAutoCADX(m_x);
        options->SetAutoCADY(m_y);
        options->SetAutoCADMerge(m_merge);
        options->SetAutoCADScale(m_scale);
    }
    // Calls the base directly to close with the Accepted result; calling accept() here would
    // recurse.
    QDialog::accept();
}

} // namespace KWB
} // namespace Corvanta
