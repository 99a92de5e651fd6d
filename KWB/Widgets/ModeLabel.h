#pragma once
// A text label that follows the interaction mode: on every mode change (and
// when it is given a table while a manager is set) it writes its table's row
// for the exact mode key onto itself as Qt properties (ApplyModeProperties),
// then emits InteractionModeChanged, also for an empty row. Properties the
// row does not name keep their values.

#include "KWB/ModeManager/ModeObjectItem.h"

#include <QLabel>

namespace Corvanta {
namespace KWB {

class ModeManager;

class ModeLabel : public QLabel, public ModeObjectItem {
    Q_OBJECT

public:
    // A null manager: the label is never told a mode by a manager.
    explicit ModeLabel(ModeManager* manager, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ModeLabel(const QString& text, ModeManager* manager, QWidget* parent = nullptr,
              Qt::WindowFlags flags = Qt::WindowFlags());
    ~ModeLabel() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
};

} // namespace KWB
} // namespace Corvanta
