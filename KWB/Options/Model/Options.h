#pragma once
// The user-interface state that survives a restart, kept in "Options.UI.xml"
// of the user data directory through the typed XML settings store: main
// window geometry and state, tool bar, balloon and custom spreadsheet panel
// visibility, the recent files, and the common unit and last dialog folder
// owned elsewhere. The last search and print settings live only while the
// program runs and are never written.

#include "KWB/Model/Error.h"

#include <QByteArray>
#include <QObject>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWB {

class Options : public QObject {
    Q_OBJECT

public:
    static Options* GetInstance();
    // Deletes the instance without saving; a later GetInstance makes a new one.
    static void Destroy();

    // Every field to its default; the search text is kept.
    void Reset();
    void LoadDefault();
    // The empty record, or why the file could not be written (the previous
    // file then stays as it was).
    Error SaveDefault();
    static QString DefaultPath();

    QByteArray GetMainWindowGeometry() const { return m_mainWindowGeometry; }
    void SetMainWindowGeometry(const QByteArray& geometry) { m_mainWindowGeometry = geometry; }
    QByteArray GetMainWindowState() const { return m_mainWindowState; }
    void SetMainWindowState(const QByteArray& state) { m_mainWindowState = state; }
    QSize GetMainWindowSize() const { return m_mainWindowSize; }
    void SetMainWindowSize(const QSize& size) { m_mainWindowSize = size; }
    bool GetFooterToolbarVisible() const { return m_footerToolbarVisible; }
    // Emits FooterToolbarVisibleChanged when the value changes.
    void SetFooterToolbarVisible(bool visible);
    bool GetMainToolbarVisible() const { return m_mainToolbarVisible; }
    void SetMainToolbarVisible(bool visible) { m_mainToolbarVisible = visible; }
    bool GetBalloonsVisible() const { return m_balloonsVisible; }
    void SetBalloonsVisible(bool visible) { m_balloonsVisible = visible; }
    int GetMenuBarHeight() const { return m_menuBarHeight; }
    void SetMenuBarHeight(int height) { m_menuBarHeight = height; }
    QStringList GetRecentFileList() const { return m_recentFileList; }
    void SetRecentFileList(const QStringList& files) { m_recentFileList = files; }
    QString GetSearchText() const { return m_searchText; }
    void SetSearchText(const QString& text) { m_searchText = text; }
    bool GetSearchWholeWords() const { return m_searchWholeWords; }
    void SetSearchWholeWords(bool wholeWords) { m_searchWholeWords = wholeWords; }
    bool GetSearchCaseSensitive() const { return m_searchCaseSensitive; }
    void SetSearchCaseSensitive(bool caseSensitive) { m_searchCaseSensitive = caseSensitive; }
    QPagedPaintDevice::PageSize GetPrintPaperSize() const { return m_printPaperSize; }
    void SetPrintPaperSize(QPagedPaintDevice::PageSize size) { m_printPaperSize = size; }
    QPrinter::Orientation GetPrintPageOrientation() const { return m_printPageOrientation; }
    void SetPrintPageOrientation(QPrinter::Orientation orientation) { m_printPageOrientation = orientation; }
    bool GetCustomExcelPanelVisible() const { return m_customExcelPanelVisible; }
    void SetCustomExcelPanelVisible(bool visible) { m_customExcelPanelVisible = visible; }
    bool GetCustomExcelPreviewVisible() const { return m_customExcelPreviewVisible; }
    void SetCustomExcelPreviewVisible(bool visible) { m_customExcelPreviewVisible = visible; }
    // The server missing resource files are fetched from ("host" or
    // "host:port"); empty, the default, means no download.
    QString GetDownloadServer() const { return m_downloadServer; }
    void SetDownloadServer(const QString& server) { m_downloadServer = server; }

signals:
    void FooterToolbarVisibleChanged(bool visible);

private:
    Options();

    static Options* s_instance;

    QByteArray m_mainWindowGeometry;
    QByteArray m_mainWindowState;
    QSize m_mainWindowSize;
    bool m_footerToolbarVisible = true;
    bool m_mainToolbarVisible = true;
    bool m_balloonsVisible = true;
    int m_menuBarHeight = 0;
    QStringList m_recentFileList;
    QString m_searchText;
    bool m_searchWholeWords = false;
    bool m_searchCaseSensitive = true;
    QPagedPaintDevice::PageSize m_printPaperSize = QPagedPaintDevice::Letter;
    QPrinter::Orientation m_printPageOrientation = QPrinter::Portrait;
    bool m_customExcelPanelVisible = true;
    bool m_customExcelPreviewVisible = false;
    QString m_downloadServer;
};

} // namespace KWB
} // namespace Corvanta
