#pragma once
// The options of one open document, copied into its core when it is opened
// or created.

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace DAL {

struct DocumentOptions {
    // The most undo snapshots the typed document and every loaded content
    // keep; 0 switches undo off.
    std::uint32_t MaxUndoSteps = 0;
    // True: the form-field value setters write the field and widget
    // dictionaries at once. False: they record the value in the core's
    // pending values, which the getters read first and which the next save
    // writes into the fields.
    bool DirectFieldValues = false;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
