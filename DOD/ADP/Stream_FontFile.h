#pragma once
// An embedded font program (/FontFile, /FontFile2 or /FontFile3 of a font
// descriptor): the program's bytes as the stream's data, the lengths of its
// parts, its format name and its metadata. Nothing here looks into the
// program: FreeType recognises the format from the bytes, and the lengths are
// not compared with the data. There is no /Type.

#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/ADP/Stream_Metadata.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_FontFile(F)                                                                             \
    F(IntegerPtr, length1, "Length1", Kit::Ref())                                                                      \
    F(IntegerPtr, length2, "Length2", Kit::Ref())                                                                      \
    F(IntegerPtr, length3, "Length3", Kit::Ref())                                                                      \
    F(NamePtr, subtype, "Subtype", Kit::Ref())                                                                         \
    F(Stream_MetadataPtr, metadata, "Metadata", Kit::Ref())

class Stream_FontFile : public StreamBase {
    CORVANTA_TYPED_CLASS(Stream_FontFile, StreamBase, CORVANTA_FIELDS_Stream_FontFile)
};

using Stream_FontFilePtr = Stream_FontFile::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
