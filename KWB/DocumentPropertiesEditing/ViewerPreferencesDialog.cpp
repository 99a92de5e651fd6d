/*
 * Shows viewer settings from a variant map in check boxes, lists and a group for the open
 * destination, and reports what the user altered. Exec loads the controls, handing the destination
 * to the group's Initialize, and then runs the modal loop. Inside the group the page box and the
 * zoom mode list drive each other through their change signals, so the order of assignments and
 * the disconnecting of a signal matter there. On OK the dialog compares its own controls with the
 * initial map and asks the group for its verdict; GetChanges then merges both results.
 */
#include "KWB/DocumentPropertiesEditing/ViewerPreferencesDialog.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/SpinBox.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Upper limit of the zoom box in percent, also used to clamp a stored zoom before it is shown.
const int kMaxZoom = 6400;

// Returns false when the variant has no unsigned reading, as with the invalid variant a missing
// key gives.
bool ReadUnsigned(const QVariant& value, unsigned int& result)
{
    bool ok = false;
    result = value.toUInt(&ok);
    return ok;
}

} // namespace

// ---------------------------------------------------------------- StartWith

StartWithGroupBox::StartWithGroupBox(unsigned int pageCount, QWidget* parent)
    : GroupBox(tr("Start With"), parent),
      m_pageBox(new SpinBox(this)),
      m_zoomModeList(new ComboBox(this)),
      m_zoomBox(new SpinBox(this)),
      m_percent(new Label(QStringLiteral("%"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(new Label(tr("Page:"), this));
    m_pageBox->setMinimumWidth(GetUIScaledSize(85));
    // The spin box works with int, so the count is capped at the largest int and raised to at
    // least 1: a count of 0 gives the range 1 to 1, and 3000000000 gives 1 to 2147483647.
    m_pageBox->setRange(1, int(std::max(1u, std::min(pageCount, 0x7fffffffu))));
    row->addWidget(m_pageBox);
    row->addSpacing(GetUIScaledSize(50));
    row->addWidget(new Label(tr("Zoom Mode:"), this));
    m_zoomModeList->setMinimumWidth(GetUIScaledSize(90));
    m_zoomModeList->addItems({tr("Custom"), tr("Fit Window"), tr("Fit Width")});
    row->addWidget(m_zoomModeList);
    m_zoomBox->setMinimumWidth(GetUIScaledSize(60));
    m_zoomBox->setRange(0, kMaxZoom);
    row->addWidget(m_zoomBox);
    // The layout uses the widget's full rectangle rather than the item rectangle suggested by the
    // style.
    m_percent->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    row->addWidget(m_percent);
    // Connected after the ranges and entries are set. Adding the first entry already changes the
    // current index, which would otherwise run ZoomModeChanged during construction.
    connect(m_pageBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &StartWithGroupBox::PageChanged);
    connect(m_zoomModeList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &StartWithGroupBox::ZoomModeChanged);
}

StartWithGroupBox::~StartWithGroupBox() = default;

// Loads the stored destination and then records what the controls really show. The assignments
// below trigger PageChanged and ZoomModeChanged, so their order matters.
void StartWithGroupBox::Initialize(const PdfDestination& destination)
{
    m_storedPage = int(std::min<std::uint32_t>(destination.pageNo, 0x7fffffffu));
    // Set before the page box, so that PageChanged does not take the jump to the stored page for a
    // step out of the undefined state.
    m_currentPage = m_storedPage;
    m_storedZoom = destination.zoom;
    m_storedZoomMode = int(destination.zoomMode);
    if (destination.zoomMode == ZoomModeUndefined) {
        // Page 0 exists just for an undefined destination. The box shows its special text at the
        // minimum, so 0 appears as "Undefined".
        m_pageBox->setMinimum(0);
        m_pageBox->setSpecialValueText(tr("Undefined"));
        m_pageBox->setValue(0);
        PageChanged(0);
        // The fourth entry is added in this case alone; with a defined destination the user cannot
        // choose it.
        m_zoomModeList->addItem(tr("Undefined"));
        m_zoomBox->setEnabled(false);
        m_percent->setEnabled(false);
    } else {
        m_pageBox->setValue(m_storedPage);
        // Cut to a whole number toward zero and to the box's range.
        const double zoom = std::isfinite(destination.zoom) ? destination.zoom : 0.0;
        // For example, 66.7 gives 66, 7000 gives 6400 and -5 gives 0; NaN and infinity were
        // replaced by 0 above.
        m_zoomBox->setValue(int(std::max(0.0, std::min(double(kMaxZoom), std::trunc(zoom)))));
    }
    // A changed index runs ZoomModeChanged, which sets the zoom box to 0 for the two fit modes.
    // For Custom, the list already stands on its first entry, no signal comes and the zoom set
    // above stays.
    if (m_zoomModeList->currentIndex() != m_storedZoomMode)
        m_zoomModeList->setCurrentIndex(m_storedZoomMode);
    // Read back last, after clamping and the slots. A Fit Width destination stored with zoom 80
    // ends up showing 0; comparing with 80 would report a change the user never made.
    m_shownPage = m_pageBox->value();
    m_shownZoom = m_zoomBox->value();
}

// Keeps zoom mode and zoom in step with the page. Page 0 means undefined and switches the zoom
// off; going from 0 to 1 selects Custom, enables the zoom box and sets it to 100. A move between
// two pages above 0 leaves the zoom alone.
void StartWithGroupBox::PageChanged(int value)
{
    if (value <= 0) {
        // The search finds nothing while Initialize is still running its undefined case, because
        // the entry is added after this slot has been called.
        const int undefined = m_zoomModeList->findText(tr("Undefined"));
        if (undefined >= 0)
            m_zoomModeList->setCurrentIndex(undefined);
        m_zoomBox->setValue(0);
        m_zoomBox->setEnabled(false);
        m_percent->setEnabled(false);
    } else if (m_currentPage == 0) {
        const int custom = m_zoomModeList->findText(tr("Custom"));
        if (custom >= 0)
            m_zoomModeList->setCurrentIndex(custom);
        m_zoomBox->setEnabled(true);
        m_zoomBox->setValue(100);
        m_percent->setEnabled(true);
    }
    // Remembered so that the next call can tell whether the page is leaving 0.
    m_currentPage = value;
}

void StartWithGroupBox::ZoomModeChanged(int index)
{
    // The page box is set below. With the signal still connected, that would run PageChanged,
    // which sets the mode list again and would overwrite the choice being handled. Both branches
    // reach the connect at the end, so exactly one connection remains.
    disconnect(m_pageBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &StartWithGroupBox::PageChanged);
    // Covers the "Undefined" entry, which follows the three regular ones, and -1 for no selection.
    if (index < 0 || index > 2) {
        m_zoomBox->setValue(0);
        m_zoomBox->setEnabled(false);
        m_pageBox->setValue(0);
        m_currentPage = 0;
        m_percent->setEnabled(false);
    } else {
        if (m_storedZoomMode == ZoomModeUndefined) {
            m_pageBox->setValue(1);
            m_currentPage = 1;
        }
        // Custom starts from 100 percent. The fit modes take no zoom number, so the box goes to 0
        // and is disabled.
        if (index == ZoomModeCustom) {
            m_zoomBox->setEnabled(true);
            m_zoomBox->setValue(100);
            m_percent->setEnabled(true);
        } else {
            m_zoomBox->setValue(0);
            m_zoomBox->setEnabled(false);
            m_percent->setEnabled(false);
        }
    }
    connect(m_pageBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &StartWithGroupBox::PageChanged);
}

// Also fills m_newDestination when something changed, so it has to run before GetChanges.
bool StartWithGroupBox::InformationChanged()
{
    // Compared with what was shown, not with the stored values: a zoom of
    // 33.5 % shows as 33 and is no change until the user changes something.
    const bool changed = m_pageBox->value() != m_shownPage || m_zoomBox->value() != m_shownZoom ||
                         m_zoomModeList->currentIndex() != m_storedZoomMode;
    if (!changed)
        return false;
    m_newDestination.zoomMode = PdfZoomMode(m_zoomModeList->currentIndex());
    m_newDestination.pageNo = std::uint32_t(std::max(0, m_pageBox->value()));
    // An untouched zoom keeps its stored fraction: with 66.7 stored and 66 shown, changing just
    // the page still returns 66.7. Going from Custom 150 to Fit Width puts 0 in the box, which
    // differs from 150, so 0 is returned.
    m_newDestination.zoom = m_zoomBox->value() != m_shownZoom ? double(m_zoomBox->value()) : m_storedZoom;
    return true;
}

// Inserts the destination without checking for a change; the dialog calls it only when
// InformationChanged returned true.
void StartWithGroupBox::GetChanges(QMap<QString, QVariant>& changes)
{
    changes.insert(QStringLiteral("Destination"), QVariant::fromValue(m_newDestination));
}

// ------------------------------------------------------------------ Dialog

const char* const ViewerPreferencesDialog::FlagKeys[6] = {
    "Hide Toolbar", "Hide Window User Interface",       "Center Window",
    "Hide Menubar", "Resize Window to First Page Size", "Show Document Title",
};

ViewerPreferencesDialog::ViewerPreferencesDialog(unsigned int pageCount, QWidget* parent)
    : Dialog("Edit-ViewerPreferences.htm", parent),
      m_pageModeLabel(new Label(tr("Page Mode:"), this)),
      m_pageModeList(new ComboBox(this)),
      m_nonFullScreenLabel(new Label(tr("Page Mode after Full Screen:"), this)),
      m_nonFullScreenList(new ComboBox(this)),
      m_pageLayoutLabel(new Label(tr("Page Layout:"), this)),
      m_pageLayoutList(new ComboBox(this)),
      m_startWith(new StartWithGroupBox(pageCount, this)),
      m_ok(new FooterButton(tr("OK"), this)),
      m_cancel(new FooterButton(tr("Cancel"), this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Viewer Preferences"));
    // The same strings serve as map keys and, translated, as check box captions, so rewording a
    // caption here also changes the key.
    for (int i = 0; i < 6; ++i)
        m_flags[i] = new CheckBox(tr(FlagKeys[i]), this);
    auto* column = new QVBoxLayout;
    column->setSpacing(GetUIScaledSize(10));
    auto* grid = new QGridLayout;
    grid->setSpacing(GetUIScaledSize(10));
    // Fills the grid by columns, three flags in each: index 1 goes to row 1, column 0 and index 4
    // to row 1, column 1.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(m_flags[i], i % 3, i / 3);
    column->addLayout(grid);

    // In these three lists an entry's position is the value read from and written to the map.
    // Reordering or inserting entries would therefore change what gets stored.
    m_pageModeList->addItems({tr("Normal View"), tr("Outline Panel"), tr("Thumbnail Panel"), tr("Full Screen"),
                              tr("Optional Content Group Panel"), tr("Attachments Panel")});
    m_nonFullScreenList->addItems(
        {tr("Normal View"), tr("Outline Panel"), tr("Thumbnail Panel"), tr("Optional Content Group Panel")});
    m_pageLayoutList->addItems({tr("Single Page"), tr("One Column"), tr("Two Columns, First Page on Left"),
                                tr("Two Columns, First Page on Right"), tr("Two Pages, First Page on Left"),
                                tr("Two Pages, First Page on Right")});
    m_pageLayoutList->setMinimumWidth(GetUIScaledSize(250));
    auto* form = new QFormLayout;
    form->setSpacing(GetUIScaledSize(10));
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->setLabelAlignment(Qt::AlignLeft);
    for (Label* label : {m_pageModeLabel, m_nonFullScreenLabel, m_pageLayoutLabel})
        label->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    form->addRow(m_pageModeLabel, m_pageModeList);
    form->addRow(m_nonFullScreenLabel, m_nonFullScreenList);
    form->addRow(m_pageLayoutLabel, m_pageLayoutList);
    column->addLayout(form);
    m_startWith->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    column->addWidget(m_startWith);
    column->addStretch();
    m_mainLayout->addLayout(column);

    connect(m_ok, &QAbstractButton::clicked, this, &ViewerPreferencesDialog::OkButtonClicked);
    connect(m_cancel, &QAbstractButton::clicked, this, &ViewerPreferencesDialog::CancelButtonClicked);
    connect(m_pageModeList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ViewerPreferencesDialog::PageModeChanged);
    FinishLayout(nullptr, m_ok, m_cancel);
}

ViewerPreferencesDialog::~ViewerPreferencesDialog() = default;

// Returns 0 for an unreadable value just as for Cancel, so the caller needs no separate error
// case. The reason goes to the log.
int ViewerPreferencesDialog::Exec(QMap<QString, QVariant>& preferences)
{
    m_initial = preferences;
    m_changes.clear();
    for (int i = 0; i < 6; ++i)
        m_flags[i]->setChecked(m_initial.value(QLatin1String(FlagKeys[i])).toBool());

    unsigned int value = 0;
    if (!ReadUnsigned(m_initial.value(QStringLiteral("Page Mode")), value)) {
        KWB_LOG << Message("Cannot convert from QVariant to unsigned integer");
        return 0;
    }
    m_pageModeList->setCurrentIndex(int(value));
    // Called directly because setCurrentIndex sends no signal when the index stays the same. With
    // page mode 0 the list already stands at 0, and the full-screen controls would otherwise
    // remain enabled.
    PageModeChanged(int(value));

    if (!ReadUnsigned(m_initial.value(QStringLiteral("Page Mode after Full Screen")), value)) {
        KWB_LOG << Message("Cannot convert from QVariant to unsigned integer");
        return 0;
    }
    m_nonFullScreenList->setCurrentIndex(int(value));

    if (!ReadUnsigned(m_initial.value(QStringLiteral("Page Layout")), value)) {
        KWB_LOG << Message("Cannot convert from QVariant to unsigned integer");
        return 0;
    }
    m_pageLayoutList->setCurrentIndex(int(value));

    const QVariant destination = m_initial.value(QStringLiteral("Destination"));
    // Reading a variant of another type with value() would quietly give a default destination, so
    // the type is checked first.
    if (destination.userType() != qMetaTypeId<PdfDestination>()) {
        KWB_LOG << Message("Cannot convert from QVariant to PdfDestination");
        return 0;
    }
    m_startWith->Initialize(destination.value<PdfDestination>());
    return exec();
}

// Replaces the caller's map, then adds the destination if the group reported a change at the last
// OK.
void ViewerPreferencesDialog::GetChanges(QMap<QString, QVariant>& changes)
{
    changes = m_changes;
    if (m_startWithChanged)
        m_startWith->GetChanges(changes);
}

// Collects the differences in m_changes while answering. The list after full screen is compared
// even while disabled, so a choice made there still counts after the page mode is switched back.
bool ViewerPreferencesDialog::InformationChanged()
{
    bool changed = false;
    for (int i = 0; i < 6; ++i) {
        const QString key = QLatin1String(FlagKeys[i]);
        if (m_flags[i]->isChecked() != m_initial.value(key).toBool()) {
            m_changes.insert(key, m_flags[i]->isChecked());
            changed = true;
        }
    }
    const struct {
        const char* key;
        ComboBox* list;
    } lists[] = {{"Page Mode", m_pageModeList},
                 {"Page Mode after Full Screen", m_nonFullScreenList},
                 {"Page Layout", m_pageLayoutList}};
    for (const auto& entry : lists) {
        const QString key = QLatin1String(entry.key);
        unsigned int initial = 0;
        // Exec has already refused to open on such a value, so after a successful Exec this does
        // not occur.
        if (!ReadUnsigned(m_initial.value(key), initial)) {
            KWB_LOG << Message("Cannot convert from QVariant to unsigned integer");
            continue;
        }
        // With page layout 0 initially and the third entry selected, 2 is recorded.
        if (int(initial) != entry.list->currentIndex()) {
            m_changes.insert(key, entry.list->currentIndex());
            changed = true;
        }
    }
    // Evaluated in its own statement: placed directly in the || below, it would be skipped
    // whenever another control had changed, and the new destination would not be filled.
    m_startWithChanged = m_startWith->InformationChanged();
    return changed || m_startWithChanged;
}

void ViewerPreferencesDialog::OkButtonClicked()
{
    // The value given to done becomes the result of exec, and so of Exec.
    done(InformationChanged() ? 1 : 0);
}

void ViewerPreferencesDialog::CancelButtonClicked()
{
    done(0);
}

// The mode after full screen has a meaning just for documents that open in full screen, so its
// label and list are enabled for that mode alone.
void ViewerPreferencesDialog::PageModeChanged(int index)
{
    const bool fullScreen = index == PageModeFullScreen;
    m_nonFullScreenLabel->setEnabled(fullScreen);
    m_nonFullScreenList->setEnabled(fullScreen);
}

} // namespace KWB
} // namespace Corvanta
