#pragma once
// The thumbnails panel of the preview dock. For now only the call the page
// commands make after every change of the pages: SetDoc writes one log line
// and shows nothing; the panel itself comes with the preview dock.

#include <QWidget>

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;

class ThumbnailsWidget : public QWidget {
    Q_OBJECT

public:
    explicit ThumbnailsWidget(QWidget* parent = nullptr);
    ~ThumbnailsWidget() override;

    void SetDoc(IReadOnlyDoc* doc, unsigned short rotation);
};

} // namespace KWB
} // namespace Corvanta
