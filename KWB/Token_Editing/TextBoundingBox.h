#pragma once
// The selection box of a text token: a double click on its frame opens the
// in-place editor upright over the run (its top-left corner on the frame's),
// in the run's font at its font size cut to whole pixels, h + h / 5 high for
// the font's line height h; the box's handles and pivot are hidden from then
// on. Return writes the edited text to the run as one undoable command of
// the document view, Escape leaves the run as it was. Either way the editor
// goes; a second open while one is open does nothing.

#include "KWB/Token_Editing/BoundingBox.h"

#include <QFont>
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
    // Opens the editor (nothing while one is open).
    void EditTextToken();
    // The run's font with its pixel size, its text, size and extent.
    QFont Font() const;
    QString Text() const;
    double FontSize() const;
    double TextHeight() const;
    double TextWidth() const;
    // The open editor's text; empty when no edit is open.
    QString NewText() const;
    void SetTextEditNewWidth(double width) { m_newWidth = width; }
    double GetTextEditNewWidth() const { return m_newWidth; }
    // The open editor, or null.
    OnPageTextEdit* GetTextEdit() const { return m_editor; }

public slots:
    // Writes the open editor's text into the run (one undoable step) when it
    // differs; nothing without an open editor or a single run.
    void SaveText();
    void CancelText() {}
    void FinishTextEditing(bool save);

private:
    PdfTextToken* TextToken() const;

    QPointer<OnPageTextEdit> m_editor;
    QPointer<QGraphicsProxyWidget> m_proxy;
    double m_newWidth = 0;
};

} // namespace KWB
} // namespace Corvanta
