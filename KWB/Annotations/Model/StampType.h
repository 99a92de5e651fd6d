#pragma once
// The stamp kinds and their PDF names (/Name of a stamp annotation).
//
// 0 to 13 are the standard names, 14 to 26 the business stamps ("SB..."),
// 27 to 30 the sign-here stamps ("SH..."), 31 to 35 the dynamic stamps
// ("#D..."); 99 is a name that is not recognised. The stamp tools carry the
// kinds 14 to 35 (the tool number plus 3).

#include <QtGlobal>

namespace Corvanta {
namespace KWB {

enum STAMP_TYPE : qint32 {
    STAMP_APPROVED = 0,
    STAMP_AS_IS = 1,
    STAMP_CONFIDENTIAL = 2,
    STAMP_DEPARTMENTAL = 3,
    STAMP_DRAFT = 4,
    STAMP_EXPERIMENTAL = 5,
    STAMP_EXPIRED = 6,
    STAMP_FINAL = 7,
    STAMP_FOR_COMMENT = 8,
    STAMP_FOR_PUBLIC_RELEASE = 9,
    STAMP_NOT_APPROVED = 10,
    STAMP_NOT_FOR_PUBLIC_RELEASE = 11,
    STAMP_SOLD = 12,
    STAMP_TOP_SECRET = 13,
    STAMP_SB_APPROVED = 14,
    STAMP_SB_COMPLETED = 15,
    STAMP_SB_CONFIDENTIAL = 16,
    STAMP_SB_DRAFT = 17,
    STAMP_SB_FINAL = 18,
    STAMP_SB_FOR_COMMENT = 19,
    STAMP_SB_FOR_PUBLIC_RELEASE = 20,
    STAMP_SB_INFORMATION_ONLY = 21,
    STAMP_SB_NOT_APPROVED = 22,
    STAMP_SB_NOT_FOR_PUBLIC_RELEASE = 23,
    STAMP_SB_PRELIMINARY_RESULTS = 24,
    STAMP_SB_VOID = 25,
    STAMP_SB_REJECTED = 26,
    STAMP_SH_ACCEPTED = 27,
    STAMP_SH_INITIAL_HERE = 28,
    STAMP_SH_SIGN_HERE = 29,
    STAMP_SH_WITNESS = 30,
    STAMP_D_APPROVED = 31,
    STAMP_D_CONFIDENTIAL = 32,
    STAMP_D_RECEIVED = 33,
    STAMP_D_REVIEWED = 34,
    STAMP_D_REVISED = 35,
    STAMP_UNKNOWN = 99,

    // The range of the stamp tools.
    STAMP_FIRST = STAMP_SB_APPROVED,
    STAMP_LAST = STAMP_D_REVISED,
};

// The name a stamp of the kind stores (ASCII), null for 99 and values
// outside the table.
const char* StampTypeWrittenName(STAMP_TYPE type);

// The kind of a stored name as text (exact, case-sensitive); 99 for a name
// of no kind, "SBInformationOnly" among them.
STAMP_TYPE StampTypeFromName(const QString& name);

} // namespace KWB
} // namespace Corvanta
