/*
 * Lets the user retype a text run directly on the page. A double click leads to EditTextToken,
 * which hides the frame and lays an editor over it through a graphics proxy. FinishTextEditing
 * optionally saves and then removes the editor. Saving runs a TextEditCommand through the view, so
 * the change becomes an undo step, and the frame then reads its token again. The presence of
 * m_editor tells whether an edit is in progress.
 */
#include "KWB/Token_Editing/TextBoundingBox.h"

#include "KWB/Token_Editing/OnPageTextEdit.h"
#include "KWB/Token_Editing/PDFPageContentEditor.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/UndoCommand.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QFontMetrics>
#include <QGraphicsProxyWidget>

namespace Corvanta {
namespace KWB {

namespace {

// Retyping one text run: the first run writes the text, undo and redo leave
// the content to the document and redraw.
class TextEditCommand : public UndoCommand {
public:
    // Keeps the token's kind and index instead of a token pointer, since the frame's token objects
    // can be replaced while the command is still on the undo stack.
    TextEditCommand(MainDocViewPageItem* item, TokenInfo token, QString text, QVector<QRectF> rects,
                    PdfDocument* document)
        : UndoCommand(document, nullptr, nullptr), m_item(item), m_token(token), m_text(std::move(text)),
          m_rects(std::move(rects))
    {
    }

protected:
    void FirstTimeRedoAction() override
    {
        PDFPageContentEditor* editor = m_item->GetContentEditor();
        if (!editor)
            return;
        // The token is fetched by index for this one call, and the unique_ptr deletes it
        // afterwards.
        std::unique_ptr<PdfTextToken> token(editor->GetTextToken(unsigned(m_token.index)));
        if (token)
            token->SetText(m_text);
        Refresh();
    }
    void UndoAction() override { Refresh(); }
    void RedoAction() override { Refresh(); }

private:
    // A translation by (0, 0) with the flag false moves nothing; it is used for its refresh of the
    // stored areas.
    void Refresh()
    {
        if (PageEditingController* controller = m_item->GetEditingController())
            controller->TranslateTokens({m_token}, m_rects, 0, 0, false);
    }

    MainDocViewPageItem* m_item;
    TokenInfo m_token;
    QString m_text;
    QVector<QRectF> m_rects;
};

} // namespace

TextBoundingBox::TextBoundingBox(PdfToken* token, MainDocViewPageItem* item, QGraphicsItem* parent, int mode)
    : BoundingBox(token, item, parent, mode)
{
}

TextBoundingBox::~TextBoundingBox()
{
    // Deleting the proxy also deletes the editor embedded in it. With no edit open the pointer is
    // null and nothing happens.
    delete m_proxy.data();
}

// Gives null unless exactly one token is selected and it is a text token, so the accessors below
// fall back to empty values for groups and other kinds.
PdfTextToken* TextBoundingBox::TextToken() const
{
    const QVector<PdfToken*> tokens = GetTokens();
    return tokens.size() == 1 ? dynamic_cast<PdfTextToken*>(tokens.front()) : nullptr;
}

void TextBoundingBox::OnMouseDoubleClick()
{
    EditTextToken();
}

QFont TextBoundingBox::Font() const
{
    PdfTextToken* token = TextToken();
    if (!token)
        return QFont();
    QFont font = token->GetFont();
    // The size is cut to a whole number and kept at 1 or more, because Qt does not accept a pixel
    // size of zero: 11.7 becomes 11 and 0.4 becomes 1.
    font.setPixelSize(qMax(1, int(token->GetFontSize())));
    return font;
}

QString TextBoundingBox::Text() const
{
    PdfTextToken* token = TextToken();
    return token ? token->GetText() : QString();
}

double TextBoundingBox::FontSize() const
{
    PdfTextToken* token = TextToken();
    return token ? token->GetFontSize() : 0;
}

double TextBoundingBox::TextHeight() const
{
    PdfTextToken* token = TextToken();
    return token ? token->GetTextHeight() : 0;
}

double TextBoundingBox::TextWidth() const
{
    PdfTextToken* token = TextToken();
    return token ? token->GetTextWidth() : 0;
}

QString TextBoundingBox::NewText() const
{
    return m_editor ? m_editor->toPlainText() : QString();
}

void TextBoundingBox::EditTextToken()
{
    PdfTextToken* token = TextToken();
    // A second double click during an edit must not create another editor.
    if (!token || m_editor)
        return;
    const QFont font = Font();
    const QString text = token->GetText();
    if (m_frame)
        m_frame->setVisible(false);
    if (m_pivot)
        m_pivot->setVisible(false);
    const QFontMetrics metrics(font);
    const int h = metrics.height();

    auto* editor = new OnPageTextEdit(m_pageItem, this, nullptr);
    editor->setFont(font);
    // Leaves some room beyond the line height: with h = 20 and an adjustment of 4 the limit is 20
    // + 20 / 4 = 25.
    editor->setMaximumHeight(h + h / editor->GetHeightAdjust());
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    editor->setLineWrapMode(QTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setFrameStyle(QFrame::NoFrame);
    editor->setStyleSheet(QStringLiteral(
        "Corvanta--KWB--OnPageTextEdit{/*background: transparent;*/selection-background-color: red;}"));
    editor->setPlainText(text);
    editor->SaveOldWidth();
    // The width is measured with the adjustment text appended, so the field is wider than the run
    // itself.
    editor->resize(metrics.horizontalAdvance(text + editor->GetWidthAdjust()), h + h / editor->GetHeightAdjust());

    // The proxy becomes a sibling of the frame, not its child, because Qt hides the children of a
    // hidden item. Its position is therefore mapped into the parent's coordinates.
    m_proxy = new QGraphicsProxyWidget(m_frame->parentItem());
    m_proxy->setWidget(editor);
    m_proxy->setPos(m_frame->mapToParent(m_frame->GetBorderRect().topLeft()));
    m_proxy->setZValue(m_frame->zValue() + 1);
    m_editor = editor;
    editor->setEnabled(true);
    editor->setFocus(Qt::OtherFocusReason);
    editor->moveCursor(QTextCursor::End);
}

void TextBoundingBox::FinishTextEditing(bool save)
{
    if (!m_editor)
        return;
    // Saving has to come first, since SaveText reads the new text from m_editor.
    if (save)
        SaveText();
    // The editor's own key handler is on the stack: it goes later.
    if (m_proxy) {
        m_proxy->hide();
        m_proxy->deleteLater();
        m_proxy = nullptr;
    }
    // Cleared at once although the widget lives until the deferred deletion; a repeated call then
    // returns early and a new edit can start.
    m_editor = nullptr;
}

void TextBoundingBox::SaveText()
{
    PdfTextToken* token = TextToken();
    if (m_editor && token && m_frame) {
        const QString text = m_editor->toPlainText();
        // The area is taken before the command runs, so it covers the run as it stood before
        // retyping.
        const QRectF before = m_pageItem->MapToUserSpace(m_frame->RectInParentsCoords());
        MainDocView* view = m_pageItem->GetDocView();
        auto* doc = view ? dynamic_cast<PdfDocument*>(view->GetDoc()) : nullptr;
        // Unchanged text creates no command and so leaves no empty undo step.
        if (view && doc && text != token->GetText()) {
            const TokenInfo info = token->GetTokenInfo();
            view->ExecuteCommand(new TextEditCommand(m_pageItem, info, text, {before}, doc));
            // The run is read anew: its operator may have been rewritten.
            try {
                if (PDFPageContentEditor* editor = m_pageItem->GetContentEditor())
                    m_frame->ReplaceTokens({editor->GetTextToken(unsigned(info.index))});
            } catch (...) {
                // The edit is made and can be undone; only this frame keeps
                // the token it read before.
            }
            Update();
        }
    }
}

} // namespace KWB
} // namespace Corvanta
