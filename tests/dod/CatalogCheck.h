#pragma once
// The catalog check every real file passes: the typed document's catalog
// loads with no other typed object loaded, and it passes the round-trip
// check of the typed classes against the file's raw catalog.

#include "DOD/ADP/Dictionary_Catalog.h"
#include "DOD/ADP/Document.h"

#include "TypedRoundTrip.h"

#include <gtest/gtest.h>

namespace CatalogCheck {

using namespace Corvanta;
using namespace Corvanta::DOD;

inline std::size_t LoadedObjects(const ADP::Document& document)
{
    std::size_t n = 0;
    for (const auto& entry : document.GetObjects())
        n += entry.GetRef() && entry.GetRef()->object ? 1 : 0;
    return n;
}

// To be called on a document nothing has loaded from yet.
inline ::testing::AssertionResult LoadsAloneAndRoundTrips(ADP::Document& document)
{
    if (LoadedObjects(document) != 0)
        return ::testing::AssertionFailure() << "objects were loaded before the catalog";
    COS::ObjectPtr written;
    try {
        written = document.catalog->SaveSerialize();
    } catch (const Error& e) {
        return ::testing::AssertionFailure() << "the catalog does not load and save: error " << e.Code();
    }
    if (LoadedObjects(document) != 1)
        return ::testing::AssertionFailure() << LoadedObjects(document) << " objects loaded with the catalog";
    COS::ObjectPtr raw;
    if (document.GetCOSObject(COS::Object(document.catalog.GetObjNum(), document.catalog.GetGenNum()), raw).Failed())
        return ::testing::AssertionFailure() << "the raw catalog does not read";
    return TypedRoundTrip::WrittenAgainTheSame<ADP::Dictionary_Catalog>(document, *raw, written);
}

} // namespace CatalogCheck
