#pragma once
// The interaction state that drives the whole user interface: a mode (no
// document, conversion, PDF editing, read-only, busy) refined by a sub-mode.
// Both are single bits, so that a behaviour table can name several of them
// in one mask (ModeBehaviour::AddModeBehaviour).
//
// Sub-modes 16, 256, 512 and 1024 have no name; the page items still treat
// 16 as a form-design working mode. Values outside the tables are carried as
// they are: the mode manager treats an unknown mode like ReadOnly and never
// broadcasts an unknown sub-mode.

#include <QMetaType>
#include <QtGlobal>

namespace Corvanta {
namespace KWB {

enum class DocumentInteractionMode : quint32 {
    NoDocument = 1, // no document is open
    Conversion = 2, // viewing, selection and conversion
    PDFEdit = 4,    // a PDF document is being edited
    ReadOnly = 8,   // the mode manager's initial mode
    Busy = 16,      // a long operation runs; controls are locked
};

enum class DocumentInteractionSubMode : quint32 {
    Snapshot = 1,                    // Conversion: drawing a snapshot area
    Conversion = 2,                  // Conversion: plain viewing and selection
    CustomSpreadsheetConversion = 4, // Conversion: the custom spreadsheet mode
    VectorTokenCreation = 8,         // PDFEdit: a vector-shape creation tool is on
    EditAcroForms = 32,              // PDFEdit: form-field design
    EditAnnotations = 64,            // PDFEdit: annotation editing
    EditPageContentAndLayout = 128,  // PDFEdit: page content and layout editing
    NoDocument = 2048,               // NoDocument
    ReadOnly = 4096,                 // ReadOnly: the manager's initial sub-mode
    Busy = 8192,                     // Busy
    Printing = 16384,                // Busy: a document prints
};

// The mode bits and sub-mode bits a behaviour mask can name.
constexpr quint32 kModeBitCount = 5;     // 1 to 16
constexpr quint32 kSubModeBitCount = 15; // 1 to 16384

// Registers both types with Qt's meta-type system (for signal spies and
// queued connections); idempotent.
void RegisterInteractionModeMetaTypes();

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::DocumentInteractionMode)
Q_DECLARE_METATYPE(Corvanta::KWB::DocumentInteractionSubMode)
