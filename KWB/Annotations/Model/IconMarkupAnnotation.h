#pragma once
// What the file-attachment and sound models share: the icon (/Name) read
// through the kind's name table and written with the icon setter habit
// (KWB/Annotations/Model/EmbeddedFileSupport.h), its registration
// as a meta type, and a move that moves the rectangle. `Self` is the model
// (its IconTypeChanged signal, its kSiteFile for the call sites), `Dod`
// the library class, `Icon` the icon enumeration with the icon `kFallback`
// that a missing, unknown or unreadable /Name reads as.

#include "KWB/Annotations/Model/AnnotationModels.h"
#include "KWB/Annotations/Model/EmbeddedFileSupport.h"
#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QMetaType>
#include <QPointF>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// The PDF name of `icon` in `names` (the icons 0 to N - 1 in order); null
// for every other value.
template <typename Icon, std::size_t N> const char* IconPdfName(Icon icon, const char* const (&names)[N])
{
    return icon >= 0 && std::size_t(icon) < N ? names[icon] : nullptr;
}

// The icon `names` gives `name` (exact, case-sensitive); `fallback` for
// every other name.
template <typename Icon, std::size_t N>
Icon IconFromPdfName(const std::string& name, const char* const (&names)[N], Icon fallback)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return Icon(i);
    return fallback;
}

} // namespace Annotations

template <typename Self, typename Dod, typename Icon, Icon kFallback,
          Icon (*kFromPdfName)(const std::string&), const char* (*kPdfName)(Icon)>
class IconMarkupAnnotation : public MarkupAnnotation {
public:
    Icon GetIconType() const
    {
        return Wrappers::Guarded(GetDocument(), KWB_CALL_SITE(Self::kSiteFile), nullptr, kFallback, [&] {
            Handle();
            return kFromPdfName(Typed<Dod>()->GetIcon());
        });
    }

    void SetIconType(Icon icon, bool emitIfUnchanged)
    {
        Annotations::SetIconHabit(
            GetDocument(), KWB_CALL_SITE(Self::kSiteFile), GetIconType(), icon, emitIfUnchanged, kPdfName(icon),
            [&](const std::string& name) {
                Handle();
                Typed<Dod>()->SetIcon(name);
            },
            [&](Icon value) { emit static_cast<Self*>(this)->IconTypeChanged(value); });
    }

    void MoveAnnotation(QPointF offset) override { Annotations::MoveRectangle(*this, offset); }

protected:
    IconMarkupAnnotation(std::shared_ptr<Dod> annotation, PdfDocument* document, QObject* parent,
                         const char* iconTypeName)
        : MarkupAnnotation(std::move(annotation), document, parent)
    {
        static const int iconType = qRegisterMetaType<Icon>(iconTypeName);
        (void)iconType;
    }
};

} // namespace KWB
} // namespace Corvanta
