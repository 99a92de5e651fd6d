#pragma once
// Answers every error box the code under test opens: while an ErrorBoxes
// object lives, a timer finds each modal error box, keeps its message and
// presses its "&OK" button. Other modal widgets are left alone.

#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Widgets/KitScale.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace Corvanta {
namespace KWB {
namespace PDFCreationTest {

class ErrorBoxes {
public:
    ErrorBoxes() : m_scale(1.0)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<ErrorMessageDialog*>(QApplication::activeModalWidget());
            if (!box || box->property("answeredByTest").toBool())
                return;
            box->setProperty("answeredByTest", true);
            m_messages.append(box->GetMessageLabel() ? box->GetMessageLabel()->text() : QString());
            // Pressed from a fresh turn of the box's own event loop.
            QTimer::singleShot(0, box->GetOkButton(), [box] { box->GetOkButton()->click(); });
        });
        m_timer.start();
    }

    int Count() const { return m_messages.size(); }
    const QStringList& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    KitTest::ScopedScale m_scale;
    QTimer m_timer;
    QStringList m_messages;
};

} // namespace PDFCreationTest
} // namespace KWB
} // namespace Corvanta
