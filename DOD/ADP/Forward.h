#pragma once
// Typed classes the core refers to before they are defined.

namespace Corvanta {
namespace DOD {
namespace ADP {

class Document;
class Dictionary_Catalog;
class Dictionary_DocumentInformation;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
