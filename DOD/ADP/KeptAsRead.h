#pragma once
// Keeping whole the objects of typed classes that are read by hand (a
// halftone or a shading is a dictionary or a stream, and its keys depend on
// its type, so the kit's key lists do not fit them).
//
// After such a class has read its members, it writes them once as it would
// save them; every entry of the raw object that this writing does not
// reproduce (a key no member models, a value of a form its member refuses,
// a value equal to a default the writer leaves out, a direct object its
// class writes in another form) is kept as read. Saving puts the kept value
// back in its key's place for as long as the members of that key write what
// they wrote right after loading, and adds the kept entries no member writes
// after the modelled keys; a member changed since is written instead.

#include "DOD/ADP/Kit/RawEntries.h"
#include "DOD/COS/Dictionary.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// `raw` is the dictionary read (a stream's dictionary when `stream`, whose
// stored-form keys are never kept); `modelled` what the members write.
void KeepUnreproduced(const COS::Dictionary& raw, const COS::Dictionary& modelled, bool stream, Kit::RawEntries& kept);

// The last step of saving: the kept values back in `out`.
void WriteKept(const Kit::RawEntries& kept, COS::Dictionary& out);

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
