#pragma once
// The progress dialog of the custom spreadsheet worker's next request, shown
// on a document view's overlay.

namespace Corvanta {
namespace KWB {

class CustomExcelDocWorker;
class MainDocView;
class MainProgressDialog;

// Opens the dialog on `view`'s overlay (no parent without a view) and wires
// it to `worker`: its progress, its end (and, with `cancelClosesDialog`, a
// cancel) close it, its Cancel cancels. A run still winding down is waited
// for first, and the dialog that run reported to is cut off from the worker
// before the next run starts, so that no receiver of the worker's signals is
// disconnected while the thread emits to it.
MainProgressDialog* OpenCustomExcelProgressDialog(CustomExcelDocWorker* worker, MainDocView* view, bool cancellable,
                                                  bool cancelClosesDialog);

} // namespace KWB
} // namespace Corvanta
