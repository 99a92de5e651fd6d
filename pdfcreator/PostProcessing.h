#pragma once
// The steps every created document passes before it is saved: its pages get
// the paper size and scale of the settings, the viewer settings and the
// opening view are written, and the standard security handler with the
// chosen passwords and permissions is made for the save. Nothing is caught
// here: a failure leaves the document half changed, and callers discard it.

#include "DOD/COS/Crypt/SecurityHandler.h"
#include "DOD/DAL/Document.h"
#include "pdfcreator/Error.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace PCR {

class Options;
class ProgressListener;

// When the settings ask for it, gives every page the paper size (scaled by
// 100 / Scale, around the box's centre) and multiplies its user unit by
// Scale / 100, so the paper keeps its physical size. Asks the listener (may
// be null) before each page: ERR_ABORTED.
void ResizePages(const Options& options, std::shared_ptr<DOD::DAL::Document> document, ProgressListener* listener);

// Writes the viewer preferences, page mode, page layout and the opening view
// (on the settings' page, or the last page when the document is shorter).
void AddDisplayOptions(const Options& options, std::shared_ptr<DOD::DAL::Document> document);

// The handler to encrypt with, empty for none (encryption off, or both
// passwords empty). ERR_ENCRYPT for two equal passwords; the handler's own
// DOD::Error for a password it refuses. An empty change password makes the
// open password the owner password.
DOD::COS::SecurityHandler::Ptr CreateSecurityHandler(const Options& options, bool forNewDocument);

// The permission word of the settings' flags.
std::uint32_t GetPermissions(const Options& options);

// The paper width and height in millimetres, turned for landscape.
void GetPageDimensions(const Options& options, double& width, double& height);

} // namespace PCR
} // namespace Corvanta
