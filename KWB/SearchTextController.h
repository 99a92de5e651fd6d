#pragma once
// The text search of one main document view: one match per request.
//
// It shows a non-modal search dialog, keeps the text and its two options
// (whole words, case sensitive) in the user settings, asks the document for
// the next match (the document continues after the previous match, wraps
// from the last page to the first and reports no match once it is back where
// the search began), marks the match on its page, scrolls it into view when
// it is not wholly shown and moves the dialog off the match. A search that
// finds nothing starts afresh from the current page next time. Progress of
// a long search shows in a progress dialog over the view. GUI thread only.

#include <QObject>
#include <QString>

namespace Corvanta {
namespace KWB {

class MainDocView;
class ProgressMonitor;
class SearchTextDialog;

class SearchTextController : public QObject {
    Q_OBJECT

public:
    explicit SearchTextController(MainDocView* view);
    ~SearchTextController() override;

    // Forgets the search under way (the document's state and the mark).
    void ResetSearch();

    quint32 GetHitPage() const { return m_hitPage; }
    SearchTextDialog* GetDialog() const { return m_dialog; }
    ProgressMonitor* GetProgressMonitor() const { return m_monitor; }

public slots:
    void OnSearchStart();
    void OnSearchNext();
    void OnSearchCancel();
    void OnSetSearchText(QString searchText);
    void OnSetWholeWords(bool isWholeWords);
    void OnSetCaseSensitive(bool isCaseSensitive);

    void OnProgressStarted(int minValue, int maxValue, int initialValue, QString message);
    void OnProgress(int value);
    void OnProgressMessage(QString message);
    void OnProgressFinished();

signals:
    void SearchProgressStarted(int minValue, int maxValue, int initialValue, QString message);
    void SearchProgress(int value);
    void SearchProgressMessage(QString message);
    void SearchProgressFinished();

private:
    void ClearMark(quint32 pageNo);

    MainDocView* m_view;
    quint32 m_hitPage = 0;
    SearchTextDialog* m_dialog = nullptr;
    ProgressMonitor* m_monitor;
};

} // namespace KWB
} // namespace Corvanta
