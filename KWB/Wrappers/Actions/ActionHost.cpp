#include "KWB/Wrappers/Actions/ActionHost.h"

#include <atomic>

namespace Corvanta {
namespace KWB {

namespace {

std::atomic<const ActionHost*> l_host{nullptr};

} // namespace

const ActionHost* ActionHost::Get()
{
    return l_host.load();
}

void ActionHost::Install(const ActionHost* host)
{
    l_host.store(host);
}

QWidget* ActionHost::WindowOf(MainDocView* view)
{
    const ActionHost* host = Get();
    return view != nullptr && host != nullptr ? host->GetWindow(view) : nullptr;
}

Util::PdfTabOpener ActionHost::TabOpenerOf(MainDocView* view)
{
    const ActionHost* host = Get();
    return view != nullptr && host != nullptr ? host->GetTabOpener(view) : Util::PdfTabOpener();
}

} // namespace KWB
} // namespace Corvanta
