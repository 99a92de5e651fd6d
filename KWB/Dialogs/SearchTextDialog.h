#pragma once
// "Search": the modeless text-search window of a document view. The search
// controller creates it once, connects its signals and shows it; closing
// (Cancel, Escape, the window's close control) only hides it, remembers its
// place and emits CancelSearch(). Init prepares each further showing with
// the current search settings.
//
// The Search button reads "&Search" until a request was made and "&Next"
// after one; a request sends SetSearchText first only when the text was
// edited since the last request, then SearchNext(). Toggling a check box
// sends its new state and turns the caption back to "&Search". Return and
// Enter make a request whatever the button's state; other keys that reach
// the window are dropped. User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

#include <QPoint>
#include <QString>

namespace Corvanta {
namespace KWB {

class CheckBox;
class FooterButton;
class LineEdit;

class SearchTextDialog : public Dialog {
    Q_OBJECT

public:
    SearchTextDialog(const QString& text, bool wholeWords, bool caseSensitive, QWidget* parent = nullptr);
    ~SearchTextDialog() override;

    void Init(const QString& text, bool wholeWords, bool caseSensitive);

signals:
    void SetSearchText(QString text);
    void SetWholeWords(bool on);
    void SetCaseSensitive(bool on);
    void SearchNext();
    void CancelSearch();

public slots:
    void OnSearchTextEdited(const QString& text);
    void OnWholeWordsChecked();
    void OnCaseSensitiveChecked();
    void OnSearchRequest();
    void OnCancelRequest();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPoint m_position;
    bool m_positionSet = false;
    bool m_textEdited = false;
    LineEdit* m_text;
    CheckBox* m_wholeWords;
    CheckBox* m_caseSensitive;
    FooterButton* m_search;
    FooterButton* m_cancel;
};

} // namespace KWB
} // namespace Corvanta
