#pragma once
// A plain-text editor that follows the interaction mode as ModeLabel does:
// the exact row of its table is written onto it as Qt properties, then
// InteractionModeChanged is emitted.

#include "KWB/ModeManager/ModeObjectItem.h"

#include <QPlainTextEdit>

namespace Corvanta {
namespace KWB {

class ModeManager;

class PlainTextEdit : public QPlainTextEdit, public ModeObjectItem {
    Q_OBJECT

public:
    explicit PlainTextEdit(ModeManager* manager, QWidget* parent = nullptr);
    PlainTextEdit(const QString& text, ModeManager* manager, QWidget* parent = nullptr);
    ~PlainTextEdit() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

signals:
    void InteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
};

} // namespace KWB
} // namespace Corvanta
