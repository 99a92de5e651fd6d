#pragma once
// The rules that decide whether the mode manager may enter a mode or
// broadcast a sub-mode. Each rule reads the manager's current pair; the
// manager asks the mode rule before it stores a requested pair and the
// sub-mode rule after, so a sub-mode rule sees the new mode.
//
// ModeManager::GetDocInteractionModeRule and GetDocInteractionSubModeRule
// hand out new rule objects: every mode has a rule (ReadOnlyModeRule for 8,
// 16 and every unknown value); sub-modes 8 (VectorTokenCreation), 16384
// (Printing) and every unnamed value have none, and are never broadcast.

#include "KWB/ModeManager/DocumentInteractionMode.h"

namespace Corvanta {
namespace KWB {

class ModeManager;

class ModeRule {
public:
    explicit ModeRule(const ModeManager* manager) : m_manager(manager) {}
    virtual ~ModeRule() = default;
    ModeRule(const ModeRule&) = delete;
    ModeRule& operator=(const ModeRule&) = delete;

    virtual bool CanActivate() const = 0;

protected:
    DocumentInteractionMode CurrentMode() const;

private:
    const ModeManager* m_manager;
};

// Mode rules: each mode may always be entered.
class NoDocumentModeRule : public ModeRule {
public:
    using ModeRule::ModeRule;
    bool CanActivate() const override { return true; }
};

class ConversionModeRule : public ModeRule {
public:
    using ModeRule::ModeRule;
    bool CanActivate() const override { return true; }
};

class PDFEditModeRule : public ModeRule {
public:
    using ModeRule::ModeRule;
    bool CanActivate() const override { return true; }
};

// ReadOnly, Busy and every value without a name.
class ReadOnlyModeRule : public ModeRule {
public:
    using ModeRule::ModeRule;
    bool CanActivate() const override { return true; }
};

// Sub-mode rules: a sub-mode is broadcast only with the mode it belongs to.
template <DocumentInteractionMode Mode> class SubModeOfRule : public ModeRule {
public:
    using ModeRule::ModeRule;
    bool CanActivate() const override { return CurrentMode() == Mode; }
};

class SnapshotSubModeRule : public SubModeOfRule<DocumentInteractionMode::Conversion> {
public:
    using SubModeOfRule::SubModeOfRule;
};

class ConversionSubModeRule : public SubModeOfRule<DocumentInteractionMode::Conversion> {
public:
    using SubModeOfRule::SubModeOfRule;
};

class CustomSpreadsheetConversionSubModeRule : public SubModeOfRule<DocumentInteractionMode::Conversion> {
public:
    using SubModeOfRule::SubModeOfRule;
};

class EditAcroFormsSubModeRule : public SubModeOfRule<DocumentInteractionMode::PDFEdit> {
public:
    using SubModeOfRule::SubModeOfRule;
};

class EditAnnotationsSubModeRule : public SubModeOfRule<DocumentInteractionMode::PDFEdit> {
public:
    using SubModeOfRule::SubModeOfRule;
};

class EditPageContentAndLayoutSubModeRule : public SubModeOfRule<DocumentInteractionMode::PDFEdit> {
public:
    using SubModeOfRule::SubModeOfRule;
};

class NoDocumentSubModeRule : public SubModeOfRule<DocumentInteractionMode::NoDocument> {
public:
    using SubModeOfRule::SubModeOfRule;
};

class ReadOnlySubModeRule : public SubModeOfRule<DocumentInteractionMode::ReadOnly> {
public:
    using SubModeOfRule::SubModeOfRule;
};

class BusySubModeRule : public SubModeOfRule<DocumentInteractionMode::Busy> {
public:
    using SubModeOfRule::SubModeOfRule;
};

} // namespace KWB
} // namespace Corvanta
