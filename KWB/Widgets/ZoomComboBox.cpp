#include "KWB/Widgets/ZoomComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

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

const Preset kPresets[] = {{"400%", 4.0},  {"300%", 3.0}, {"200%", 2.0},  {"150%", 1.5},
                           {"125%", 1.25}, {"100%", 1.0}, {"75%", 0.75},  {"50%", 0.5},
                           {"25%", 0.25},  {"10%", 0.1},  {"5%", 0.05}};

} // namespace

ZoomComboBox::ZoomComboBox(QWidget* parent) : ComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typed text is read by OnReturnPressed alone; an inline completion
    // would pick an entry (and apply it) a second time.
    setCompleter(nullptr);
    for (const Preset& preset : kPresets)
        addItem(QIcon(), QString::fromLatin1(preset.text), preset.zoom);
    addItem(QIcon(), ACTUAL_SIZE_STRING);
    addItem(QIcon(), FIT_PAGE_STRING);
    addItem(QIcon(), FIT_WIDTH_STRING);
    setCurrentIndex(5);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ZoomComboBox::OnActivated);
    SetReactOnRetrunPressed(true);
}

ZoomComboBox::~ZoomComboBox() = default;

void ZoomComboBox::SetReactOnRetrunPressed(bool react)
{
    m_reactOnReturn = react;
    lineEdit()->removeEventFilter(this);
    if (react)
        lineEdit()->installEventFilter(this);
}

// Return and Enter in the edit field are taken here and go no further: the
// box would otherwise hand the ignored key back to the field, which then
// reports it a second time.
bool ZoomComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnReturnPressed();
            return true;
        }
    }
    return ComboBox::eventFilter(watched, event);
}

void ZoomComboBox::OnReturnPressed()
{
    QString text = currentText().trimmed();
    for (const QString& word : {ACTUAL_SIZE_STRING, FIT_PAGE_STRING, FIT_WIDTH_STRING})
        if (text.compare(word, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(findText(word));
            emit ZoomChanged(word);
            return;
        }
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    if (!ok || !(percent > 0)) {
        setEditText(itemText(currentIndex()));
        return;
    }
    const double zoom = std::min(MAX_ZOOM, std::max(MIN_ZOOM, percent / 100.0));
    const int preset = findData(zoom, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (preset >= 0)
        setCurrentIndex(preset);
    else
        setEditText(QString::number(zoom * 100.0, 'g', 6) + QLatin1Char('%'));
    emit ZoomChanged(zoom);
}

void ZoomComboBox::OnActivated(int index)
{
    if (!m_reactOnReturn)
        return;
    bool numeric = false;
    const double zoom = itemData(index).toDouble(&numeric);
    if (numeric)
        emit ZoomChanged(zoom);
    else
        emit ZoomChanged(itemText(index));
}

} // namespace KWB
} // namespace Corvanta
