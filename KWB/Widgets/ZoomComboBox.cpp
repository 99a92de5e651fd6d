#include "KWB/Widgets/ZoomComboBox.h"

#include "KWB/Actions/ActionIds.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/RegistryAction.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

const QString ZoomComboBox::FIT_WIDTH_STRING = QStringLiteral("Fit Width");
const QString ZoomComboBox::FIT_PAGE_STRING = QStringLiteral("Fit Page");
const QString ZoomComboBox::ACTUAL_SIZE_STRING = QStringLiteral("Actual Size");

namespace {

struct Preset {
    const char* text;
    double zoom;
};

const Preset kPresets[] = {{"400%", 4.0}, {"300%", 3.0}, {"200%", 2.0}, {"150%", 1.5}, {"125%", 1.25}, {"100%", 1.0},
                           {"75%", 0.75}, {"50%", 0.5},  {"25%", 0.25}, {"10%", 0.1},  {"5%", 0.05}};

const unsigned int kActualSizeAction = ActualSizeAction;
const unsigned int kFitPageAction = FitPageAction;
const unsigned int kFitWidthAction = FitWidthAction;

void SetChecked(unsigned int id, bool checked)
{
    if (Action* action = RegistryAction(id))
        action->setChecked(checked);
}

} // namespace

ZoomComboBox::ZoomComboBox(QWidget* parent) : ComboBox(parent)
{
    for (const Preset& preset : kPresets)
        addItem(QIcon(), QString::fromLatin1(preset.text), preset.zoom);
    addItem(QIcon(), ACTUAL_SIZE_STRING);
    addItem(QIcon(), FIT_PAGE_STRING);
    addItem(QIcon(), FIT_WIDTH_STRING);
    setEditable(true);
    // Typed text is read on Return alone; a completion would pick and apply
    // an entry of its own.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setCurrentIndex(FindZoom(1.0));

    SetReactOnRetrunPressed(true);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZoomComboBox::OnIndexChanged);
    if (Action* action = RegistryAction(kFitWidthAction))
        connect(action, &QAction::triggered, this, &ZoomComboBox::SetFitWidth);
    if (Action* action = RegistryAction(kFitPageAction))
        connect(action, &QAction::triggered, this, &ZoomComboBox::SetFitPage);
    if (Action* action = RegistryAction(kActualSizeAction))
        connect(action, &QAction::triggered, this, &ZoomComboBox::SetActualSize);
}

ZoomComboBox::~ZoomComboBox() = default;

bool ZoomComboBox::IsValid(QString& text)
{
    const QRegExp pattern(QStringLiteral("([0-9]*)?(\\.)?([0-9]*)?%?|") + FIT_WIDTH_STRING + QLatin1Char('|') +
                              FIT_PAGE_STRING + QLatin1Char('|') + ACTUAL_SIZE_STRING,
                          Qt::CaseInsensitive, QRegExp::RegExp);
    QRegExpValidator validator(pattern);
    int position = 0;
    QString copy = text;
    return validator.validate(copy, position) == QValidator::Acceptable;
}

// Return reaches the box by two roads: delivered to the edit field (the
// filter takes it there, before the field reports it and hands it back to
// the box), or to the box holding the focus (keyPressEvent takes it before
// the box passes it on to the field). Each road applies the text once.
void ZoomComboBox::SetReactOnRetrunPressed(bool react)
{
    m_reactOnReturn = react;
    lineEdit()->removeEventFilter(this);
    if (react)
        lineEdit()->installEventFilter(this);
}

bool ZoomComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (m_reactOnReturn && watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnReturnPressed();
            return true;
        }
    }
    return ComboBox::eventFilter(watched, event);
}

void ZoomComboBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_reactOnReturn) {
            OnReturnPressed();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    ComboBox::keyPressEvent(event);
}

void ZoomComboBox::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta > 0)
        ZoomIn();
    else if (delta < 0)
        ZoomOut();
    event->accept();
}

void ZoomComboBox::DocumentChange(MainDocView* previous, MainDocView* current)
{
    if (previous) {
        disconnect(this, &ZoomComboBox::ZoomChanged, previous, &BasicDocView::SetZoom);
        disconnect(previous, &BasicDocView::FittingZoomChanged, this, &ZoomComboBox::SetFittingZoom);
    }
    if (current) {
        connect(this, &ZoomComboBox::ZoomChanged, current, &BasicDocView::SetZoom, Qt::UniqueConnection);
        connect(current, &BasicDocView::FittingZoomChanged, this, &ZoomComboBox::SetFittingZoom, Qt::UniqueConnection);
    }
}

bool ZoomComboBox::IsNumeric(int index) const
{
    bool numeric = false;
    itemData(index).toDouble(&numeric);
    return index >= 0 && index < count() && numeric;
}

double ZoomComboBox::EntryZoom(int index) const
{
    return itemData(index).toDouble();
}

int ZoomComboBox::FindZoom(double zoom) const
{
    return findData(zoom, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

int ZoomComboBox::FindEntryText(const QString& text) const
{
    return findData(text, Qt::DisplayRole, Qt::MatchFixedString);
}

void ZoomComboBox::Choose(int index)
{
    if (index < 0)
        return;
    if (index == currentIndex()) {
        if (m_entryKind == 2) {
            setEditText(itemText(index));
            OnIndexChanged();
        }
        return;
    }
    setCurrentIndex(index);
}

void ZoomComboBox::OnIndexChanged()
{
    if (!m_reactOnReturn)
        return;
    const QString text = itemText(currentIndex());
    if (text == FIT_WIDTH_STRING) {
        m_entryKind = 0;
        SetChecked(kFitWidthAction, true);
        emit ZoomChanged(QVariant(16));
    } else if (text == FIT_PAGE_STRING) {
        m_entryKind = 0;
        SetChecked(kFitPageAction, true);
        emit ZoomChanged(QVariant(15));
    } else if (text == ACTUAL_SIZE_STRING) {
        m_entryKind = 1;
        emit ZoomChanged(QVariant(14));
        // "Actual Size (100%)" carries no check mark of its own: the fits
        // lose theirs, so the menu shows no fit while the size is actual.
        SetChecked(kFitWidthAction, false);
        SetChecked(kFitPageAction, false);
        SetChecked(kActualSizeAction, true);
    } else {
        m_entryKind = 1;
        emit ZoomChanged(QVariant(EntryZoom(currentIndex())));
        SetChecked(kFitWidthAction, false);
        SetChecked(kFitPageAction, false);
        SetChecked(kActualSizeAction, false);
    }
}

void ZoomComboBox::OnReturnPressed()
{
    const QString typed = currentText();
    QString copy = typed;
    copy.replace(QLatin1Char(','), QLatin1Char('.'));
    if (copy.endsWith(QLatin1Char('%')))
        copy.chop(1);
    const int point = copy.indexOf(QLatin1Char('.'));
    if (point >= 0)
        copy.truncate(point + 3);
    bool ok = false;
    const double number = copy.toDouble(&ok);
    if (ok && !std::isnan(number)) {
        const double zoom = std::min(MAX_ZOOM, std::max(MIN_ZOOM, number / 100.0));
        const int index = FindZoom(zoom);
        if (index < 0) {
            m_entryKind = 2;
            m_freeZoom = zoom;
            setEditText(copy + QLatin1Char('%'));
            emit ZoomChanged(QVariant(zoom));
        } else if (index == currentIndex() && m_entryKind != 2) {
            emit ZoomChanged(QVariant(zoom));
        } else {
            Choose(index);
        }
        return;
    }
    int index = -1;
    if (typed.compare(FIT_PAGE_STRING, Qt::CaseInsensitive) == 0)
        index = FindEntryText(FIT_PAGE_STRING);
    else if (typed.compare(FIT_WIDTH_STRING, Qt::CaseInsensitive) == 0)
        index = FindEntryText(FIT_WIDTH_STRING);
    else
        index = FindEntryText(ACTUAL_SIZE_STRING);
    if (index == currentIndex() && m_entryKind != 2)
        setEditText(itemText(index));
    else
        Choose(index);
}

double ZoomComboBox::StepBase() const
{
    return m_entryKind == 2 ? m_freeZoom : m_fittingZoom;
}

void ZoomComboBox::ZoomIn()
{
    if (m_entryKind == 1) {
        if (itemText(currentIndex()).compare(ACTUAL_SIZE_STRING, Qt::CaseInsensitive) == 0) {
            Choose(FindZoom(1.0) - 1);
            return;
        }
        if (IsNumeric(currentIndex() - 1))
            Choose(currentIndex() - 1);
        return;
    }
    const double base = StepBase();
    int chosen = -1;
    for (int i = 0; i < count(); ++i)
        if (IsNumeric(i) && !(EntryZoom(i) < base))
            chosen = i;
    Choose(chosen);
}

void ZoomComboBox::ZoomOut()
{
    if (m_entryKind == 1) {
        if (itemText(currentIndex()).compare(ACTUAL_SIZE_STRING, Qt::CaseInsensitive) == 0) {
            Choose(FindZoom(1.0) + 1);
            return;
        }
        if (IsNumeric(currentIndex() + 1))
            Choose(currentIndex() + 1);
        return;
    }
    const double base = StepBase();
    for (int i = 0; i < count(); ++i)
        if (IsNumeric(i) && EntryZoom(i) < base) {
            Choose(i);
            return;
        }
}

void ZoomComboBox::SetFitWidth()
{
    Choose(FindEntryText(FIT_WIDTH_STRING));
}

void ZoomComboBox::SetFitPage()
{
    Choose(FindEntryText(FIT_PAGE_STRING));
}

void ZoomComboBox::SetActualSize()
{
    Choose(FindEntryText(ACTUAL_SIZE_STRING));
}

void ZoomComboBox::SetFittingZoom(double zoom)
{
    m_fittingZoom = zoom;
    emit FittingZoomChanged(zoom);
}

void ZoomComboBox::OnCurrentTabChanged(FittingMode fittingMode, double zoom)
{
    switch (fittingMode) {
    case FitWidth:
        Choose(FindEntryText(FIT_WIDTH_STRING));
        m_fittingZoom = zoom;
        emit FittingZoomChanged(zoom);
        return;
    case FitPage:
        Choose(FindEntryText(FIT_PAGE_STRING));
        m_fittingZoom = zoom;
        emit FittingZoomChanged(zoom);
        return;
    case ActualSize:
        Choose(FindEntryText(ACTUAL_SIZE_STRING));
        return;
    default:
        break;
    }
    const int index = FindZoom(zoom);
    if (index >= 0) {
        Choose(index);
        return;
    }
    m_entryKind = 2;
    m_freeZoom = zoom;
    QString percent = QStringLiteral("%1").arg(zoom * 100.0, 0, 'g');
    const int point = percent.indexOf(QLatin1Char('.'));
    if (point >= 0)
        percent.truncate(point + 3);
    setEditText(percent + QLatin1Char('%'));
}

} // namespace KWB
} // namespace Corvanta
