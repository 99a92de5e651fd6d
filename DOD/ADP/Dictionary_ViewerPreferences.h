#pragma once
// A document's viewer preferences: every entry a plain value with its PDF
// default, so that the access layer reads and sets them directly and a new
// document gets preferences with no raw object behind them. An entry is
// written only when it differs from its default; names are compared
// exactly, with case.
//
// Values the preferences cannot hold are kept as read and written back for
// as long as their member stays as loaded: a name outside an enumeration's
// table, a /PickTrayByPDFSize that is no boolean, a /NumCopies outside 2 to
// 5, a /PrintPageRange with an odd count, a negative page, a page beyond
// 32 bits or an element that is no integer (its member holds what could be
// read: the pairs before the bad element, or nothing for a negative or too
// large page).

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_ViewerPreferences(F)                                                                \
    F(bool, m_HideToolbar, "HideToolbar", Kit::Value(false))                                                           \
    F(bool, m_HideMenubar, "HideMenubar", Kit::Value(false))                                                           \
    F(bool, m_HideWindowUI, "HideWindowUI", Kit::Value(false))                                                         \
    F(bool, m_FitWindow, "FitWindow", Kit::Value(false))                                                               \
    F(bool, m_CenterWindow, "CenterWindow", Kit::Value(false))                                                         \
    F(bool, m_DisplayDocTitle, "DisplayDocTitle", Kit::Value(false))                                                   \
    F(NonFullScreenPageMode, m_NonFullScreenPageMode, "NonFullScreenPageMode",                                         \
      Kit::Enum(NonFullScreenPageMode::UseNone, kNonFullScreenPageModes))                                              \
    F(Direction, m_Direction, "Direction", Kit::Enum(Direction::L2R, kDirections))                                     \
    F(Boundary, m_ViewArea, "ViewArea", Kit::Enum(Boundary::CropBox, kBoundaries))                                     \
    F(Boundary, m_ViewClip, "ViewClip", Kit::Enum(Boundary::CropBox, kBoundaries))                                     \
    F(Boundary, m_PrintArea, "PrintArea", Kit::Enum(Boundary::CropBox, kBoundaries))                                   \
    F(Boundary, m_PrintClip, "PrintClip", Kit::Enum(Boundary::CropBox, kBoundaries))                                   \
    F(PrintScaling, m_PrintScaling, "PrintScaling", Kit::Enum(PrintScaling::AppDefault, kPrintScalings))               \
    F(Duplex, m_Duplex, "Duplex", Kit::Enum(Duplex::NotGiven, kDuplexes))

class Dictionary_ViewerPreferences : public DictionaryBase {
public:
    enum class NonFullScreenPageMode : std::int32_t { UseNone = 0, UseOutlines = 1, UseThumbs = 2, UseOC = 3 };
    enum class Direction : std::int32_t { L2R = 0, R2L = 1 };
    enum class Boundary : std::int32_t { MediaBox = 0, CropBox = 1, BleedBox = 2, TrimBox = 3, ArtBox = 4 };
    enum class PrintScaling : std::int32_t { None = 0, AppDefault = 1 };
    enum class Duplex : std::int32_t { NotGiven = 0, Simplex = 1, DuplexFlipShortEdge = 2, DuplexFlipLongEdge = 3 };
    enum class PickTrayByPDFSize : std::int32_t { NotGiven = 0, True = 1, False = 2 };
    // Pairs of first and last page.
    using PrintPageRange = std::vector<std::uint32_t>;

    // The PDF defaults are in the tables, so that a file that names one
    // reads as the default (and writes nothing).
    static constexpr Kit::EnumName<NonFullScreenPageMode> kNonFullScreenPageModes[] = {
        {"UseNone", NonFullScreenPageMode::UseNone},
        {"UseOutlines", NonFullScreenPageMode::UseOutlines},
        {"UseThumbs", NonFullScreenPageMode::UseThumbs},
        {"UseOC", NonFullScreenPageMode::UseOC}};
    static constexpr Kit::EnumName<Direction> kDirections[] = {{"L2R", Direction::L2R}, {"R2L", Direction::R2L}};
    static constexpr Kit::EnumName<Boundary> kBoundaries[] = {{"MediaBox", Boundary::MediaBox},
                                                              {"CropBox", Boundary::CropBox},
                                                              {"BleedBox", Boundary::BleedBox},
                                                              {"TrimBox", Boundary::TrimBox},
                                                              {"ArtBox", Boundary::ArtBox}};
    static constexpr Kit::EnumName<PrintScaling> kPrintScalings[] = {{"None", PrintScaling::None},
                                                                     {"AppDefault", PrintScaling::AppDefault}};
    static constexpr Kit::EnumName<Duplex> kDuplexes[] = {{"Simplex", Duplex::Simplex},
                                                          {"DuplexFlipShortEdge", Duplex::DuplexFlipShortEdge},
                                                          {"DuplexFlipLongEdge", Duplex::DuplexFlipLongEdge}};

    CORVANTA_TYPED_CLASS(Dictionary_ViewerPreferences, DictionaryBase, CORVANTA_FIELDS_Dictionary_ViewerPreferences)

    PickTrayByPDFSize m_PickTrayByPDFSize = PickTrayByPDFSize::NotGiven;
    // An even count of pages is the setter's concern; the list is written
    // as it stands.
    PrintPageRange m_PrintPageRange;
    // Only 2 to 5 are written.
    std::uint8_t m_NumCopies = 1;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;

private:
    // What the load left in the page list when /PrintPageRange was kept as
    // read.
    bool m_rangeKept = false;
    PrintPageRange m_loadedRange;
};

using Dictionary_ViewerPreferencesPtr = Dictionary_ViewerPreferences::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
