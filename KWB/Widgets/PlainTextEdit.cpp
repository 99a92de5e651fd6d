#include "KWB/Widgets/PlainTextEdit.h"

namespace Corvanta {
namespace KWB {

PlainTextEdit::PlainTextEdit(ModeManager* manager, QWidget* parent) : QPlainTextEdit(parent), ModeObjectItem(manager)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

PlainTextEdit::PlainTextEdit(const QString& text, ModeManager* manager, QWidget* parent)
    : QPlainTextEdit(text, parent), ModeObjectItem(manager)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

PlainTextEdit::~PlainTextEdit() = default;

void PlainTextEdit::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    emit InteractionModeChanged(mode, subMode);
}

} // namespace KWB
} // namespace Corvanta
