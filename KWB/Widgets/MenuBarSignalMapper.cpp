/*
 * Looks up the sender of a signal in three separate maps and re-emits each value found as a typed
 * Mapped signal. SetMapping just fills the maps, so the caller has to connect the sender to Map()
 * itself. DocumentChange rewires the view-mode and selection-forcing signals from the old view to
 * the new one and leaves the maps as they are.
 */
#include "KWB/Widgets/MenuBarSignalMapper.h"

#include "KWB/Conversion/ConversionSelectionController.h"

namespace Corvanta {
namespace KWB {

namespace {

// A linear scan, because the maps are keyed by sender and not by value. When two senders carry the
// same value, the lower pointer wins, whichever was mapped first.
template <typename Value> QObject* FirstSender(const QMap<QObject*, Value>& map, Value value)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value() == value)
            return it.key();
    return nullptr;
}

} // namespace

MenuBarSignalMapper::MenuBarSignalMapper(QObject* parent) : QSignalMapper(parent)
{
    qRegisterMetaType<SelectionForcing>("SelectionForcing");
    qRegisterMetaType<ViewMode>("ViewMode");
    qRegisterMetaType<Zoom>("Zoom");
}

MenuBarSignalMapper::~MenuBarSignalMapper() = default;

void MenuBarSignalMapper::SetMapping(QObject* sender, SelectionForcing value)
{
    m_selectionForcing.insert(sender, value);
}

void MenuBarSignalMapper::SetMapping(QObject* sender, ViewMode value)
{
    m_viewMode.insert(sender, value);
}

void MenuBarSignalMapper::SetMapping(QObject* sender, Zoom value)
{
    m_zoom.insert(sender, value);
}

QObject* MenuBarSignalMapper::Mapping(SelectionForcing value) const
{
    return FirstSender(m_selectionForcing, value);
}

QObject* MenuBarSignalMapper::Mapping(ViewMode value) const
{
    return FirstSender(m_viewMode, value);
}

QObject* MenuBarSignalMapper::Mapping(Zoom value) const
{
    return FirstSender(m_zoom, value);
}

void MenuBarSignalMapper::Map()
{
    // sender() is null when Map() is called directly instead of through a signal; the lookups then
    // find nothing unless null itself was mapped.
    QObject* const source = sender();
    const auto forcing = m_selectionForcing.constFind(source);
    if (forcing != m_selectionForcing.cend())
        emit Mapped(forcing.value());
    const auto viewMode = m_viewMode.constFind(source);
    if (viewMode != m_viewMode.cend())
        emit Mapped(viewMode.value());
    const auto zoom = m_zoom.constFind(source);
    if (zoom != m_zoom.cend())
        emit Mapped(zoom.value());
}

void MenuBarSignalMapper::DocumentChange(MainDocView* previous, MainDocView* current)
{
    const auto viewModeSignal = qOverload<ViewMode>(&MenuBarSignalMapper::Mapped);
    const auto forcingSignal = qOverload<SelectionForcing>(&MenuBarSignalMapper::Mapped);
    if (previous) {
        disconnect(this, viewModeSignal, previous, &MainDocView::SetViewMode);
        // The view is asked for its controller again, so this undoes the earlier connection only
        // if the view still answers with the same one.
        if (ConversionSelectionController* controller = previous->GetConversionSelectionController())
            disconnect(this, forcingSignal, controller, &ConversionSelectionController::SetSelectionForcing);
    }
    if (current) {
        // The unique flag keeps a repeated call with the same view from doubling the connection,
        // which would deliver each signal twice. It works here because both slots are member
        // functions; Qt does not support it for lambdas.
        const auto type = static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection);
        connect(this, viewModeSignal, current, &MainDocView::SetViewMode, type);
        if (ConversionSelectionController* controller = current->GetConversionSelectionController())
            connect(this, forcingSignal, controller, &ConversionSelectionController::SetSelectionForcing, type);
    }
}

} // namespace KWB
} // namespace Corvanta
