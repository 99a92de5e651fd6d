#pragma once
// What the sticky note's properties dialog edits, handed from the page item
// to its controller as the values before and after the dialog.

#include "KWB/Annotations/Model/StickyNoteIconType.h"

#include "KWB/Annotations/IconAnnotationProperties.h"

#include <QMetaType>

namespace Corvanta {
namespace KWB {

struct InDialogStickyNoteAnnotationProperties
    : IconAnnotationProperties<Annotations::STICKY_NOTE_ICON_TYPE, Annotations::Comment> {
    using IconAnnotationProperties::IconAnnotationProperties;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::InDialogStickyNoteAnnotationProperties)
