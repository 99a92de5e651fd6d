#include "KWB/MainWindow.h"
#include "KWB/Util/Model/ErrorNames.h"

#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/BubbleHintController.h"
#include "KWB/Config.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/CustomExcelPanel.h"
#include "KWB/CustomExcelConversion/ExcelItemDelegate.h"
#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"
#include "KWB/Dialogs/AdvancedUIOptionsDialog.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/MainController.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/RecentFiles.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/PDFCreation/CreationProgressBubble.h"
#include "KWB/PDFCreation/SolicitedPDFCreationProgressPanel.h"
#include "KWB/PreviewPanel/PreviewPanelWidget.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/DockWidget.h"
#include "KWB/Widgets/FooterToolBar.h"
#include "KWB/Widgets/MainTabWidget.h"
#include "KWB/Widgets/MainToolBar.h"
#include "KWB/Widgets/MenuBar.h"
#include "KWB/Widgets/RegistryAction.h"
#include "KWB/Widgets/StatusBar.h"
#include "KWB/Widgets/TableView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

namespace Corvanta {
namespace KWB {

MainWindow::MainWindow(ModeManager* modeManager, MainController* controller, QWidget* parent)
    : QMainWindow(parent, Qt::WindowFlags()), ModeObjectItem(modeManager), m_controller(controller),
      m_modeManager(modeManager)
{
    setWindowTitle(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
    setMinimumWidth(GetUIScaledSize(1024));
    setMinimumHeight(GetUIScaledSize(600));
    Options* options = Options::GetInstance();
    restoreGeometry(options->GetMainWindowGeometry());
    restoreState(options->GetMainWindowState(), 0);
    setAcceptDrops(true);

    SetupMenuBar();
    SetupMainLayout();
    CreatePreviewPanel();
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    BindActions();
    setAttribute(Qt::WA_AlwaysShowToolTips);

    m_bubbleController = new BubbleHintController(this);
    m_bubbleController->SetBubblesVisibility(options->GetBalloonsVisible());
    if (Action* balloons = RegistryAction(ShowTipBalloonsAction))
        balloons->setChecked(options->GetBalloonsVisible());

    m_stepOneBubble = new BubbleHintDialog(GetUIScaledSize(2), GetUIScaledSize(25), GetUIScaledSize(30),
                                           BubbleHintDialog::Step1OpenFile, this);
    m_stepTwoBubble = new BubbleHintDialog(GetUIScaledSize(2), GetUIScaledSize(21), GetUIScaledSize(25),
                                           BubbleHintDialog::Step2SelectData, this);
    m_stepOneBubble->hide();
    m_stepTwoBubble->hide();
    m_creationProgressBubble =
        new CreationProgressBubble(GetUIScaledSize(2), GetUIScaledSize(24), GetUIScaledSize(50), this);
    m_creationProgressBubble->hide();
    m_bubbleController->AddBubble(m_stepOneBubble);
    m_bubbleController->AddBubble(m_stepTwoBubble);
}

MainWindow::~MainWindow()
{
    // The dock's thumbnails hold pages of a document the tabs may delete
    // first.
    if (m_previewPanel)
        m_previewPanel->ReleaseDocument();
    delete m_creationProgressPanel;
}

void MainWindow::SetupMenuBar()
{
    m_menuBar = new MenuBar(m_modeManager, this);
    setMenuBar(m_menuBar);
}

void MainWindow::SetupMainLayout()
{
    Options* options = Options::GetInstance();
    m_centralWidget = new QWidget(this);
    auto* layout = new QHBoxLayout(m_centralWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_centralWidget);

    m_mainToolBar = new MainToolBar(m_modeManager, this);
    m_toolBarHolder = addToolBar(tr("Tools"));
    m_toolBarHolder->setObjectName(QStringLiteral("Tools"));
    m_toolBarHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_toolBarHolder->setMovable(false);
    m_toolBarHolder->addWidget(m_mainToolBar);

    m_tabWidget = new MainTabWidget(m_modeManager, this);
    layout->addWidget(m_tabWidget, 1);

    m_creationProgressPanel = new SolicitedPDFCreationProgressPanel(nullptr);

    m_footerToolBar = new FooterToolBar(m_centralWidget);
    m_statusBar = new StatusBar(this);
    m_statusBar->setWidget(m_footerToolBar);
    setStatusBar(m_statusBar);

    m_previewDock = new DockWidget(m_modeManager, this);
    m_previewDock->setObjectName(QStringLiteral("CustomExcelPreviewDock"));
    QWidget* oldTitle = m_previewDock->titleBarWidget();
    m_previewDock->setTitleBarWidget(new QWidget(m_previewDock));
    if (oldTitle)
        oldTitle->deleteLater();
    m_previewDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_previewDock->setFeatures(QDockWidget::DockWidgetMovable);
    m_previewDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, m_previewDock);
    if (Action* preview = RegistryAction(ExcelPreviewToggleAction))
        preview->setChecked(options->GetCustomExcelPreviewVisible());
    m_previewDock->hide();

    m_previewTable = new TableView(nullptr);
    m_previewTable->setWordWrap(true);
    m_previewTable->setItemDelegate(new ExcelItemDelegate(this));
    m_previewDock->setWidget(m_previewTable);

    m_customExcelPanel = new CustomExcelPanel(m_modeManager, this);
    m_customExcelPanel->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_customExcelPanel->setAllowedAreas(Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, m_customExcelPanel);
    if (Action* panel = RegistryAction(ExcelPanelAction))
        panel->setChecked(options->GetCustomExcelPanelVisible());
    m_customExcelPanel->hide();

    if (Action* mainToolbar = RegistryAction(MainToolBarAction))
        mainToolbar->setChecked(options->GetMainToolbarVisible());
    m_toolBarHolder->setVisible(options->GetMainToolbarVisible());
    if (Action* footer = RegistryAction(FooterBarAction))
        footer->setChecked(options->GetFooterToolbarVisible());
    m_statusBar->setVisible(options->GetFooterToolbarVisible());
}

void MainWindow::CreatePreviewPanel()
{
    m_previewPanel = new PreviewPanelWidget(m_modeManager, this);
    m_previewPanel->setAllowedAreas(Qt::LeftDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_previewPanel);
    m_previewPanel->hide();
}

void MainWindow::BindActions()
{
    if (Action* action = RegistryAction(FacebookAction))
        connect(action, &QAction::triggered, this, &MainWindow::OpenFacebook);
    if (Action* action = RegistryAction(TwitterAction))
        connect(action, &QAction::triggered, this, &MainWindow::OpenTwitter);
    if (Action* action = RegistryAction(ExitAction)) {
        connect(action, &QAction::triggered, this, &QWidget::close);
        // In no menu and on no widget: without this its shortcut never fires.
        addAction(action);
    }
    if (Action* action = RegistryAction(LoadExcelTemplateAction))
        connect(action, &QAction::triggered, this, &MainWindow::LoadCustomExcelTemplate);
    if (Action* action = RegistryAction(SaveExcelTemplateAction))
        connect(action, &QAction::triggered, this, &MainWindow::SaveCustomExcelTemplate);
    if (Action* action = RegistryAction(ExcelPanelAction))
        connect(action, &QAction::toggled, this, &MainWindow::SetCustomExcelPanelVisible);
    if (Action* action = RegistryAction(HideExcelPreviewAction))
        connect(action, &QAction::triggered, this, &MainWindow::HideCustomExcelPreviewDock);
    if (Action* action = RegistryAction(ShowExcelPreviewAction))
        connect(action, &QAction::triggered, this, &MainWindow::ShowCustomExcelPreviewDock);
    connect(Options::GetInstance(), &Options::FooterToolbarVisibleChanged, m_statusBar, &QWidget::setVisible);
}

BubbleHintDialog* MainWindow::GetBubble(BubbleHintDialog::BubbleMeaning meaning) const
{
    switch (meaning) {
    case BubbleHintDialog::Step1OpenFile:
        return m_stepOneBubble;
    case BubbleHintDialog::Step2SelectData:
        return m_stepTwoBubble;
    case BubbleHintDialog::Step3Convert:
        return m_stepThreeBubble;
    }
    return nullptr;
}

bool MainWindow::IsCustomExcelPreviewDockVisible() const
{
    return m_previewDock && m_previewDock->isVisible();
}

bool MainWindow::IsCreationProgressVisible() const
{
    return m_creationProgressBubble && m_creationProgressBubble->isVisible();
}

void MainWindow::OpenTwitter()
{
    QDesktopServices::openUrl(QUrl(GetURL(URL_TWITTER), QUrl::TolerantMode));
}

void MainWindow::OpenFacebook()
{
    QDesktopServices::openUrl(QUrl(GetURL(URL_FACEBOOK), QUrl::TolerantMode));
}

void MainWindow::SetMainToolbarVisible(bool visible)
{
    m_toolBarHolder->setVisible(visible);
    Options::GetInstance()->SetMainToolbarVisible(visible);
}

void MainWindow::SetCustomExcelPanelVisible(bool visible)
{
    Options::GetInstance()->SetCustomExcelPanelVisible(visible);
    m_customExcelPanel->SetVisible(visible);
}

void MainWindow::ShowCustomExcelPanel(bool show)
{
    m_customExcelPanel->SetVisible(show);
}

void MainWindow::ShowCustomExcelPreviewTableDock(bool show)
{
    m_previewDock->SetVisible(show);
}

void MainWindow::ShowErrorMessageBox(KWB::Error error)
{
    ErrorMessageDialog::ShowError(error, this);
}

void MainWindow::CleanUp()
{
    Options* options = Options::GetInstance();
    options->SetMainWindowGeometry(saveGeometry());
    options->SetMainWindowState(saveState(0));
    RecentFiles::Instance()->SaveToSettings();
}

void MainWindow::ShowFileOpenDialog()
{
    const QStringList files = FileDialog::GetOpenFilesDialog(
        this, QStringLiteral("All Supported Files (*.pdf *.txt);;PDF Files (*.pdf);;Text Files (*.txt)"), nullptr,
        QString());
    if (files.isEmpty())
        return;
    FilePathsAndSourceNames requests;
    for (const QString& file : files)
        requests.append(FilePathsAndSourceName{file, QString(), QString()});
    emit OpenFilesRequest(requests);
}

void MainWindow::ShowPreviewPanel(bool show)
{
    m_previewPanel->setVisible(show);
    if (!m_stepThreeBubble) {
        m_stepThreeBubble = new BubbleHintDialog(GetUIScaledSize(2), GetUIScaledSize(21), GetUIScaledSize(25),
                                                 BubbleHintDialog::Step3Convert, this);
        m_stepThreeBubble->hide();
        m_bubbleController->AddBubble(m_stepThreeBubble);
    }
    if (m_previewPanel && !m_previewPanelRelayed) {
        connect(m_previewPanel, &PreviewPanelWidget::OpenFilesRequest, this, &MainWindow::OpenFilesRequest);
        m_previewPanelRelayed = true;
    }
}

void MainWindow::ShowFirstStepBubble()
{
    if (m_hintFlag && m_tabWidget->count() == 0)
        m_bubbleController->ShowBubble(BubbleHintDialog::Step1OpenFile);
}

QPoint MainWindow::GetTabWidgetCentralPosition() const
{
    QPoint point;
    if (QWidget* page = m_tabWidget->currentWidget())
        point = m_tabWidget->mapToParent(page->mapTo(m_tabWidget, QPoint(page->width() / 2, page->height() / 2)));
    if (m_previewPanel)
        point.setX(m_previewPanel->GetActualSize().width() + m_tabWidget->GetActualSize().width() / 2 - 5);
    return point;
}

QPoint MainWindow::CalculateBubblesPosition(BubbleHintDialog::BubbleMeaning meaning) const
{
    const int menuHeight = m_menuBar->height();
    const int toolHeight = m_mainToolBar->height();
    switch (meaning) {
    case BubbleHintDialog::Step1OpenFile: {
        int y = menuHeight;
        const Action* mainToolbar = RegistryAction(MainToolBarAction);
        if (mainToolbar && mainToolbar->isChecked())
            y += toolHeight * 2 / 3;
        return QPoint(0, y);
    }
    case BubbleHintDialog::Step2SelectData:
        return GetTabWidgetCentralPosition() + QPoint(0, 50);
    case BubbleHintDialog::Step3Convert:
        return QPoint(m_mainToolBar->GetXPositionForBubbleStep_3(), menuHeight + toolHeight / 4);
    }
    return QPoint();
}

QPoint MainWindow::CreationProgressBubblePosition() const
{
    return QPoint(m_footerToolBar->CreationProgressPanelButtonXPos() - 20,
                  height() - m_creationProgressBubble->height() - GetUIScaledSize((FooterToolBar::HEIGHT * 3) / 4));
}

void MainWindow::ShowCreationProgressBubble(bool show)
{
    m_creationProgressBubble->setVisible(show);
    m_creationProgressBubble->move(show ? CreationProgressBubblePosition() : QPoint(0, 0));
}

void MainWindow::CalculateProgressBubblePosition()
{
    m_creationProgressBubble->move(CreationProgressBubblePosition());
}

void MainWindow::DocumentChange(MainDocView* previous, MainDocView* current)
{
    Options* options = Options::GetInstance();
    if (previous) {
        if (CECDocController* controller = previous->GetCECDocController()) {
            disconnect(this, &MainWindow::LoadCECTemplateRequest, controller,
                       &CECDocController::LoadCustomExcelTemplate);
            disconnect(this, &MainWindow::SaveCECTemplateRequest, controller,
                       &CECDocController::SaveCustomExcelTemplate);
        }
        if (auto* doc = qobject_cast<BasicConversionDocument*>(previous->GetDoc()))
            disconnect(doc, &BasicConversionDocument::TablePreviewChanged, this,
                       &MainWindow::CustomExcelPreviewModelChanged);
    }
    // The form-field commands reach the current view's controller only.
    if (previous)
        if (MainFormFieldsControler* forms = previous->GetMainFormFieldControler())
            forms->DisconnectAllFormFieldActions();
    if (current)
        if (MainFormFieldsControler* forms = current->GetMainFormFieldControler())
            forms->ConnectAllFormFieldActions();
    m_currentView = current;
    if (current) {
        ShowPreviewPanel(true);
        m_previewDock->SetVisible(options->GetCustomExcelPreviewVisible());
        m_previewTable->setModel(nullptr);
        m_previewTable->reset();
        auto* doc = qobject_cast<BasicConversionDocument*>(current->GetDoc());
        if (doc && doc->GetCustomExcelPreviewModel())
            m_previewTable->setModel(doc->GetCustomExcelPreviewModel());
        auto* basic = qobject_cast<BasicDocument*>(current->GetDoc());
        if (basic && basic->GetDocumentInteractionMode() == DocumentInteractionMode::Conversion &&
            basic->GetDocumentInteractionSubMode() == DocumentInteractionSubMode::CustomSpreadsheetConversion) {
            m_customExcelPanel->SetVisible(options->GetCustomExcelPanelVisible());
            m_previewDock->SetVisible(options->GetCustomExcelPreviewVisible());
        } else {
            m_customExcelPanel->SetVisible(false);
            m_previewDock->SetVisible(false);
        }
        // Each request reaches exactly the current view's controller.
        if (CECDocController* controller = current->GetCECDocController()) {
            connect(this, &MainWindow::LoadCECTemplateRequest, controller, &CECDocController::LoadCustomExcelTemplate,
                    Qt::UniqueConnection);
            connect(this, &MainWindow::SaveCECTemplateRequest, controller, &CECDocController::SaveCustomExcelTemplate,
                    Qt::UniqueConnection);
        }
        if (doc)
            connect(doc, &BasicConversionDocument::TablePreviewChanged, this,
                    &MainWindow::CustomExcelPreviewModelChanged, Qt::UniqueConnection);
    } else {
        m_customExcelPanel->SetVisible(false);
        m_previewDock->SetVisible(false);
    }
    if (m_menuBar)
        m_menuBar->DocumentChange(previous, current);
    if (m_footerToolBar)
        m_footerToolBar->DocumentChange(previous, current);
    if (m_previewPanel)
        m_previewPanel->DocumentChange(previous, current);
    if (m_customExcelPanel)
        m_customExcelPanel->DocumentChange(previous, current);
}

void MainWindow::SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode)
{
    if (mode != DocumentInteractionMode::Conversion || !m_customExcelPanel)
        return;
    if (subMode == DocumentInteractionSubMode::CustomSpreadsheetConversion)
        m_customExcelPanel->SetVisible(Options::GetInstance()->GetCustomExcelPanelVisible());
    else if (subMode == DocumentInteractionSubMode::Conversion)
        m_customExcelPanel->SetVisible(false);
}

void MainWindow::LoadCustomExcelTemplate()
{
    const QString path = FileDialog::GetOpenFileDialog(
        this,
        QStringLiteral("All Supported Files (*.pcvt *.tkwb);;Conversion Template Files (*.pcvt);;"
                       "Folivex 7.0 Conversion Template Files (*.tkwb)"),
        nullptr, QString());
    if (path.isEmpty())
        return;
    emit LoadCECTemplateRequest(path);
}

void MainWindow::SaveCustomExcelTemplate()
{
    MainDocView* view = m_currentView.data();
    if (!view || !view->GetDoc())
        return;
    QString proposed = QFileInfo(view->GetDoc()->GetFilePath()).completeBaseName() + QStringLiteral(".pcvt");
    for (;;) {
        const QString path = FileDialog::GetSaveAsDialog(
            this, proposed, QStringLiteral("Conversion Template Files (*.pcvt)"), nullptr, QString(), false);
        if (path.isEmpty())
            return;
        proposed = path;
        // The template writer replaces the file once the new one is
        // complete; here the target is only checked to be replaceable.
        const QFileInfo target(path);
        const QFileInfo folder(target.absolutePath());
        const bool replaceable =
            !target.isDir() && folder.isDir() && folder.isWritable() && (!target.exists() || target.isFile());
        if (replaceable) {
            emit SaveCECTemplateRequest(path);
            return;
        }
        ErrorMessageDialog::ShowError(Util::WithWriteRefusal(tr("Cannot access file: ") + path, path), nullptr);
    }
}

void MainWindow::HideCustomExcelPreviewDock()
{
    m_previewDock->SetVisible(false);
}

void MainWindow::ShowCustomExcelPreviewDock()
{
    m_previewDock->SetVisible(true);
}

void MainWindow::CustomExcelPreviewModelChanged(KWB::IReadOnlyDoc* docPtr)
{
    MainDocView* view = m_currentView.data();
    if (!view || docPtr != view->GetDoc() || !m_previewDock || !m_previewDock->isVisible())
        return;
    auto* doc = qobject_cast<BasicConversionDocument*>(docPtr);
    if (!doc)
        return;
    m_previewTable->setModel(nullptr);
    m_previewTable->reset();
    m_previewTable->setModel(doc->GetCustomExcelPreviewModel());
    m_previewTable->resizeColumnsToContents();
    m_previewTable->resizeRowsToContents();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == (Qt::ControlModifier | Qt::AltModifier) && event->key() == Qt::Key_A) {
        AdvancedUIOptionsDialog dialog(this);
        dialog.exec();
    }
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    const int tabs = m_tabWidget->count();
    for (int i = 0; i < tabs; ++i) {
        const int index = m_tabWidget->currentIndex();
        if (index >= 0 && !m_tabWidget->CloseTab(index, false)) {
            event->ignore();
            return;
        }
    }
    CleanUp();
    if (m_controller)
        m_controller->Disconnect();
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    event->accept();
    QWidget::dragEnterEvent(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->accept();
    QWidget::dragMoveEvent(event);
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    QWidget::dragLeaveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls()) {
        FilePathsAndSourceNames requests;
        for (const QUrl& url : data->urls())
            requests.append(FilePathsAndSourceName{QDir::toNativeSeparators(url.toLocalFile()), QString(), QString()});
        emit OpenFilesRequest(requests);
    }
    event->accept();
    QWidget::dropEvent(event);
}

MainDocView* MainWindow::GetCurrentView() const
{
    return m_currentView.data();
}

} // namespace KWB
} // namespace Corvanta
