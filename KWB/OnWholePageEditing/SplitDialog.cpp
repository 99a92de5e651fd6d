/*
 * Builds a form of three radio buttons, two number fields and two extra buttons from top to
 * bottom, mostly out of rows made by Row(). The widgets are created in the initializer list and
 * placed in layouts by the constructor body, and the button box's signals end the dialog.
 */
#include "KWB/OnWholePageEditing/SplitDialog.h"

#include "KWB/OnWholePageEditing/PlainPageDialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// A row: leading spacing, then the widgets with `gap` between them, then a
// stretch when asked.
QHBoxLayout* Row(int indent, std::initializer_list<QWidget*> widgets, int gap = 0, bool stretch = false)
{
    auto* row = new QHBoxLayout;
    row->addSpacing(indent);
    bool first = true;
    for (QWidget* widget : widgets) {
        // The gap goes between widgets only: Row(40, {label, field}, 20, true) gives 40 of
        // spacing, the label, 20, the field, then the stretch.
        if (!first && gap)
            row->addSpacing(gap);
        row->addWidget(widget);
        first = false;
    }
    if (stretch)
        row->addStretch();
    // The row has no parent yet; addLayout() on the main layout takes ownership of it.
    return row;
}

} // namespace

// The dialog is the parent of these widgets and deletes them, so the destructor has nothing to
// free. The three radio buttons share that parent, which by Qt's auto-exclusive default makes them
// one group without a QButtonGroup.
SplitDialog::SplitDialog(QWidget* parent)
    : QDialog(parent), m_splitLabel(LaidOutByRect(new QLabel(tr("Split document by:"), this))),
      m_maxPagesLabel(LaidOutByRect(new QLabel(tr("Max pages:"), this))),
      m_maxMBLabel(LaidOutByRect(new QLabel(tr("Max MB:"), this))),
      m_byPages(LaidOutByRect(new QRadioButton(tr("Number of &pages"), this))),
      m_bySize(LaidOutByRect(new QRadioButton(tr("&File size"), this))),
      m_byBookmarks(LaidOutByRect(new QRadioButton(tr("Top-level &bookmarks"), this))),
      m_maxPages(LaidOutByRect(new QSpinBox(this))), m_maxMB(LaidOutByRect(new QSpinBox(this))),
      m_outputOptions(LaidOutByRect(new QPushButton(tr("&Output Options"), this))),
      m_applyToMultiple(LaidOutByRect(new QPushButton(tr("&Apply to Multiple"), this)))
{
    setWindowTitle(tr("Split Document"));
    const PlainButtons buttons = MakePlainButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_buttonBox = buttons.box;
    // Radio buttons start unchecked, so one choice is set here; checking another later clears it.
    m_byPages->setChecked(true);
    m_outputOptions->setFixedSize(122, 33);
    m_applyToMultiple->setFixedSize(122, 33);

    QVBoxLayout* layout = MakePlainMainLayout(this);
    layout->addWidget(m_splitLabel);
    layout->addLayout(Row(20, {m_byPages}));
    layout->addLayout(Row(40, {m_maxPagesLabel, m_maxPages}, 20, true));
    layout->addLayout(Row(20, {m_bySize}));
    layout->addLayout(Row(40, {m_maxMBLabel, m_maxMB}, 20, true));
    layout->addLayout(Row(20, {m_byBookmarks}));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_outputOptions);
    buttonRow->addWidget(m_applyToMultiple);
    buttonRow->addSpacing(10);
    FinishPlainLayout(layout, buttonRow, m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

SplitDialog::~SplitDialog() = default;

} // namespace KWB
} // namespace Corvanta
