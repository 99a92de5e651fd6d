/*
 * Keeps the progress windows in a list ordered by age and works out their places in the column
 * from it. A new window is laid out before it is listed, and a closing one is still listed while
 * the others move up or down, so the two paths count from the list's size differently.
 */
#include "KWB/printrelay/UnsolicitedPDFCreationProgressManager.h"

#include "KWB/PDFCreation/PDFCreationProgressDialog.h"
#include "KWB/Util/Model/UIScale.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace Corvanta {
namespace KWB {

namespace {

// The slot of list position `position` when `count` windows are listed
// (position 0 is the oldest).
int SlotOf(int count, int position)
{
    // The row is count - 1, the column the position, and -1 fills unused places. A lone window
    // takes slot 2, the middle; of three, the oldest takes slot 3 and the newest slot 1.
    static const int kSlots[5][5] = {
        {2, -1, -1, -1, -1}, {2, 1, -1, -1, -1}, {3, 2, 1, -1, -1}, {3, 2, 1, 0, -1}, {4, 3, 2, 1, 0}};
    if (count < 1 || count > 5 || position < 0 || position >= count)
        return -1;
    return kSlots[count - 1][position];
}

} // namespace

UnsolicitedPDFCreationProgressManager::UnsolicitedPDFCreationProgressManager(QObject* parent) : QObject(parent)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect();
    m_left = geometry.width() / 2 - GetUIScaledSize(250);
    m_top = geometry.height() / 2 - GetUIScaledSize(176);
}

UnsolicitedPDFCreationProgressManager::~UnsolicitedPDFCreationProgressManager() = default;

int UnsolicitedPDFCreationProgressManager::SlotTop(int slot) const
{
    // Slots are 88 high with a gap of 1. Unscaled, on a screen 1080 high, m_top is 540 - 176 = 364
    // and slot 2 starts at 364 + 176 + 2 = 542.
    return m_top + GetUIScaledSize(88 * slot) + GetUIScaledSize(slot);
}

void UnsolicitedPDFCreationProgressManager::Place(PDFCreationProgressDialog* dialog, int slot) const
{
    dialog->setGeometry(m_left, SlotTop(slot), dialog->width(), GetUIScaledSize(88));
}

void UnsolicitedPDFCreationProgressManager::Arrange(int count, PDFCreationProgressDialog* except)
{
    int position = 0;
    for (PDFCreationProgressDialog* dialog : m_dialogs) {
        if (dialog == except)
            continue;
        // The position advances only for windows that stay, so the skipped one leaves no gap.
        const int slot = SlotOf(count, position++);
        if (slot >= 0)
            Place(dialog, slot);
    }
}

PDFCreationProgressDialog* UnsolicitedPDFCreationProgressManager::AddProgressDialog(const QString& text,
                                                                                    const QString& pdfPath)
{
    auto* dialog = new PDFCreationProgressDialog(text, pdfPath, nullptr);
    // Before the append, size() is the number of older windows and so also this one's position.
    LayoutDialog(m_dialogs.size(), dialog);
    m_dialogs.append(dialog);
    ActivateAllDialogs();
    connect(dialog, &PDFCreationProgressDialog::CloseRequestSignal, this,
            &UnsolicitedPDFCreationProgressManager::OneDialogIsClosed, Qt::QueuedConnection);
    return dialog;
}

void UnsolicitedPDFCreationProgressManager::LayoutDialog(int count, PDFCreationProgressDialog* dialog)
{
    dialog->Show();
    if (count >= 5) {
        dialog->setGeometry(QRect(0, 0, 0, 0));
        return;
    }
    Arrange(count + 1, nullptr);
    Place(dialog, SlotOf(count + 1, count));
}

void UnsolicitedPDFCreationProgressManager::ActivateAllDialogs()
{
    for (PDFCreationProgressDialog* dialog : m_dialogs)
        if (dialog->isVisible() && !dialog->isActiveWindow())
            dialog->activateWindow();
}

void UnsolicitedPDFCreationProgressManager::OneDialogIsClosed(PDFCreationProgressDialog* dialog)
{
    if (!m_dialogs.contains(dialog))
        return;
    // The closing window still counts in size(), hence the - 1. When the middle one of three
    // closes, the oldest moves to slot 2 and the newest stays in slot 1.
    if (m_dialogs.size() <= 5)
        Arrange(m_dialogs.size() - 1, dialog);
    m_dialogs.removeAll(dialog);
    dialog->deleteLater();
}

} // namespace KWB
} // namespace Corvanta
