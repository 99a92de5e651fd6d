#pragma once
// An explicit destination: the array that names a page (a page object, or
// a page number) and how the page is fitted into the window.
//
//   [page /XYZ left top zoom]   2 to 5 elements
//   [page /Fit]  [page /FitB]   exactly 2
//   [page /FitH top]  [page /FitV left]  [page /FitBH top]  [page /FitBV left]
//                               2 or 3
//   [page /FitR left bottom right top]   exactly 6
//
// Element 0 given by reference is the page, bound unread; null stands for
// page 1. A number element may be null: left and top then are NOT_SET (a
// NaN: test with std::isnan, never by comparing with NOT_SET), zoom and the
// "FitR" numbers 0. Any other array (a length outside the type's, a fit
// name not in the list, a number element given by reference) is refused
// with ERR_PDF_SYNTAX; a holder keeps a refused direct array as read.
//
// Saving writes the canonical form, not the array read: always five
// elements for /XYZ and three for the H and V types, NOT_SET and a zero
// zoom as null, a non-finite number as 0. A fit type outside the
// enumeration is refused with ERR_INCONSISTENCY (the value as the error's
// extra value).

#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/COS/Object.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_Page;

class Destination : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Destination>;

    // Callers pass these as numbers: the values are fixed.
    enum Type : std::int32_t {
        TYPE_XYZ = 0,
        TYPE_FIT = 1,
        TYPE_FIT_H = 2,
        TYPE_FIT_V = 3,
        TYPE_FIT_R = 4,
        TYPE_FIT_B = 5,
        TYPE_FIT_BH = 6,
        TYPE_FIT_BV = 7,
    };

    // A number that is not set (a quiet NaN).
    static const double NOT_SET;

    Memory::SwapablePtr<Dictionary_Page> m_Page;
    // Used when m_Page is empty: the number as the file holds it, the first
    // page being 0 (null reads as 0).
    std::uint32_t m_PageNumber = 0;
    Type m_Type = TYPE_XYZ;
    double m_Left;
    double m_Right = 0;
    double m_Top;
    double m_Bottom = 0;
    double m_Zoom = 0;

    Destination();
    // ERR_WRONG_PARAM for a null object, ERR_PDF_SYNTAX for anything but a
    // well-formed destination array (a reference is not followed).
    Destination(Document& document, const COS::ConstObjectPtr& object);
    ~Destination() override;

    // Takes an array (a reference: bound, and with check read first as a
    // skeleton and taken only when it is an array).
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

    COS::ObjectPtr SaveSerialize() const override;

private:
    // A zoom of 0 and a null zoom both keep the current one; the form the
    // file gave is written back.
    bool m_ZoomReadAsNumber = false;
};

using DestinationPtr = Destination::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
