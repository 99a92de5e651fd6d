#include "kwb/Views/ViewFixtures.h"

#include "KWB/Views/BasicScrollArea.h"

#include <QScrollBar>
#include <QTest>

namespace Corvanta {
namespace KWBTest {

void ShowWithViewport(KWB::BasicDocView& view, QSize viewport)
{
    view.show();
    QScrollBar* bar = view.GetScrollArea()->GetScrollBar(Qt::Vertical);
    const int barWidth = bar->sizeHint().width();
    view.resize(viewport.width() + barWidth, viewport.height());
    view.GetScrollArea()->SetScrollBarVisible(Qt::Horizontal, false);
    for (int i = 0; i < 5 && view.GetViewportSize() != QSizeF(viewport); ++i)
        QApplication::processEvents();
    view.InitLayout();
}

} // namespace KWBTest
} // namespace Corvanta
