#include "KWB/Wrappers/Actions/PDFLaunchAction.h"

#include "KWB/Util/Model/PdfTargets.h"
#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/Actions/ActionHost.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/Actions/pdflaunchaction")

PDFLaunchAction::PDFLaunchAction(QObject* parent) : PDFAction(parent)
{
    SetActionType(PDF_ACTION_LAUNCH);
}

PDFLaunchAction::PDFLaunchAction(QString location, const WindowsParameters& parameters, bool newWindow,
                                 QObject* parent)
    : PDFAction(parent), m_location(std::move(location)), m_defaultDirectory(parameters.defaultDirectory),
      m_operation(parameters.operation), m_parameters(parameters.parameters), m_newWindow(newWindow)
{
    SetActionType(PDF_ACTION_LAUNCH);
    SetDocument(DocumentOf(parent));
    m_launch = std::make_shared<DOD::DAL::LaunchAction>(
        Util::ToPDLU8(m_location), DOD::DAL::LaunchAction::NewWindow, Util::ToPDLU8(m_defaultDirectory),
        m_operation == 1 ? DOD::DAL::LaunchAction::Print : DOD::DAL::LaunchAction::Open, Util::ToPDLU8(m_parameters));
    SetDODAction(m_launch);
}

PDFLaunchAction::PDFLaunchAction(std::shared_ptr<DOD::DAL::LaunchAction> action, PdfDocument* document,
                                 QObject* parent)
    : PDFAction(action, document, parent), m_launch(std::move(action))
{
    SetActionType(PDF_ACTION_LAUNCH);
    if (!m_launch)
        return;
    Wrappers::GuardedVoid(document, KWB_SITE, nullptr, [&] {
        m_location = Util::FromPDLU8(m_launch->GetFilePath());
        m_operation = m_launch->GetWinOperation() == DOD::DAL::LaunchAction::Print ? 1 : 0;
        m_parameters = Util::FromPDLU8(m_launch->GetWinAppParams());
        m_defaultDirectory = Util::FromPDLU8(m_launch->GetWinDefDir());
        m_newWindow = m_launch->GetDestinationWindow() == DOD::DAL::LaunchAction::NewWindow;
    });
}

WindowsParameters PDFLaunchAction::GetWindowsParameters() const
{
    WindowsParameters parameters;
    parameters.defaultDirectory = m_defaultDirectory;
    parameters.operation = m_operation;
    parameters.parameters = m_parameters;
    return parameters;
}

bool PDFLaunchAction::ExecuteAction(MainDocView* view)
{
    const QString documentPath = GetDocument() ? GetDocument()->GetFilePath() : QString();
    return Util::StartPdfProgram(m_location, documentPath, ActionHost::WindowOf(view));
}

} // namespace KWB
} // namespace Corvanta
