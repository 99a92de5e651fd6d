#pragma once
// The annotation controller of one document view.
//
// Placeholder: remembers which pages were asked about; loading writes a log
// line only. The annotation core fills it in place.

#include <QHash>
#include <QObject>

namespace Corvanta {
namespace KWB {

class MainDocView;

class AnnotationController : public QObject {
    Q_OBJECT
public:
    explicit AnnotationController(MainDocView* view);
    ~AnnotationController() override = default;

    MainDocView* GetMainDocView() const { return m_view; }
    // A page asked about for the first time is recorded as not loaded.
    bool AreAnnotationsLoaded(quint32 pageNo);
    void LoadAnnotationsForPage(quint32 pageNo);

private:
    MainDocView* m_view;
    QHash<quint32, bool> m_loaded;
};

} // namespace KWB
} // namespace Corvanta
