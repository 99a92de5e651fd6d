#pragma once
// What the properties dialog of the annotation type edits, handed from the
// page item to its controller as the values before and after the dialog.
//
// Placeholder: carries no values yet; the annotation type fills it in place.

#include <QMetaType>

namespace Corvanta {
namespace KWB {

struct InDialogTextMarkupAnnotationProperties {
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogTextMarkupAnnotationProperties)
