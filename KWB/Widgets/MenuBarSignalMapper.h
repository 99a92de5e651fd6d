#pragma once
// The menu bar's signal mapper: besides QSignalMapper's own mappings (the
// recent-file entries map to their paths and reach mapped(QString) through
// map()), three maps from a sender to a typed value. Map(), connected to a
// sender's signal, emits Mapped(SelectionForcing), then Mapped(ViewMode),
// then Mapped(Zoom), one for each map that holds the sender; a sender in
// none emits nothing.
//
// SetMapping replaces the sender's value in the map of the value's type and
// connects nothing; Mapping(value) answers the first sender (in pointer
// order) mapped to the value, or null. Entries are never removed: the
// senders are actions of the registry, which outlive the mapper.
//
// DocumentChange moves Mapped(ViewMode) -> SetViewMode and
// Mapped(SelectionForcing) -> the selection controller's
// SetSelectionForcing from one view to the other (direct connections, one
// each), so the typed signals reach the current tab's view only.
// Mapped(Zoom) is connected to nothing here. GUI thread only.

#include "KWB/Conversion/Model/SelectionForcing.h"
#include "KWB/DocumentSwap.h"
#include "KWB/Views/MainDocView.h"

#include <QMap>
#include <QSignalMapper>

namespace Corvanta {
namespace KWB {

// A zoom command carried by the mapper; no menu entry is mapped to one.
enum Zoom {
    ZoomStepIn = 0,
    ZoomStepOut = 1,
    ZoomToActualSize = 2,
    ZoomToFitPage = 3,
    ZoomToFitWidth = 4,
};

class MenuBarSignalMapper : public QSignalMapper, public DocumentSwap {
    Q_OBJECT

public:
    explicit MenuBarSignalMapper(QObject* parent = nullptr);
    ~MenuBarSignalMapper() override;

    void SetMapping(QObject* sender, SelectionForcing value);
    void SetMapping(QObject* sender, ViewMode value);
    void SetMapping(QObject* sender, Zoom value);
    QObject* Mapping(SelectionForcing value) const;
    QObject* Mapping(ViewMode value) const;
    QObject* Mapping(Zoom value) const;

    void DocumentChange(MainDocView* previous, MainDocView* current) override;

signals:
    void Mapped(SelectionForcing selectionForcing);
    void Mapped(ViewMode viewMode);
    void Mapped(Zoom zoom);

public slots:
    void Map();

private:
    QMap<QObject*, SelectionForcing> m_selectionForcing;
    QMap<QObject*, ViewMode> m_viewMode;
    QMap<QObject*, Zoom> m_zoom;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::Zoom)
