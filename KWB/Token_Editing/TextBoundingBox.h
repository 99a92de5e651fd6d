#pragma once
// The selection box of a text token: a double click on its frame opens the
// in-place editor over the run, in the run's font at its font size in
// pixels; Return writes the edited text to the run as one undoable command
// of the document view, Escape leaves the run as it was. Either way the
// editor goes.

#include "KWB/Token_Editing/BoundingBox.h"

#include <QPointer>

class QGraphicsProxyWidget;

namespace Corvanta {
namespace KWB {

class OnPageTextEdit;
class PdfTextToken;

class TextBoundingBox : public BoundingBox {
    Q_OBJECT

public:
    TextBoundingBox(PdfToken* token, MainDocViewPageItem* item, QGraphicsItem* parent, int mode);
    ~TextBoundingBox() override;

    void OnMouseDoubleClick() override;
    void SetTextEditNewWidth(double width) { m_newWidth = width; }
    double GetTextEditNewWidth() const { return m_newWidth; }
    // The open editor, or null.
    OnPageTextEdit* GetTextEdit() const { return m_editor; }

public slots:
    void FinishTextEditing(bool save);

private:
    PdfTextToken* TextToken() const;

    QPointer<OnPageTextEdit> m_editor;
    QPointer<QGraphicsProxyWidget> m_proxy;
    double m_newWidth = 0;
};

} // namespace KWB
} // namespace Corvanta
