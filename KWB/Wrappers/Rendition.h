#pragma once
// Renditions: what a rendition action plays. A media rendition plays one
// media clip in a window of a kind; a selector rendition lists alternatives
// (not offered here). Wrappers over renditions of a document read them under
// the document's lock and never let a failure out (logged, neutral value).

#include "DOD/DAL/Rendition.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Corvanta {
namespace KWB {

class MediaClip;
class PdfDocument;

namespace DODWrappers {
// The window a media rendition wants (/SP /BE /W).
enum WindowType : qint32 {
    FLOATING = 0,
    FULL_SCREEN = 1,
    HIDDEN = 2,
    ANNOTATION_RECT = 3,
};
} // namespace DODWrappers

class Rendition : public QObject {
    Q_OBJECT
public:
    explicit Rendition(QObject* parent);
    Rendition(std::shared_ptr<DOD::DAL::Rendition> rendition, PdfDocument* document, QObject* parent);
    ~Rendition() override;

    // 1 media rendition, 2 selector rendition.
    virtual int GetRenditionType() const = 0;
    QString GetName() const;

    std::shared_ptr<DOD::DAL::Rendition> GetDODRendition() const { return m_rendition; }
    PdfDocument* GetDocument() const { return m_document; }

protected:
    PdfDocument* m_document = nullptr;
    std::shared_ptr<DOD::DAL::Rendition> m_rendition;
};

class MediaRendition : public Rendition {
public:
    // A new library rendition playing the clip's library clip; a library
    // refusal (a clip without library object) passes to the caller.
    MediaRendition(MediaClip* clip, const QString& name, DODWrappers::WindowType windowType, QObject* parent);
    MediaRendition(std::shared_ptr<DOD::DAL::MediaRendition> rendition, PdfDocument* document, QObject* parent);

    int GetRenditionType() const override { return 1; }
    // A new wrapper of the clip (a child of this rendition), or null.
    MediaClip* GetMediaClip() const;
    DODWrappers::WindowType GetBestEffortWindowType() const;

private:
    std::shared_ptr<DOD::DAL::MediaRendition> m_media;
    // The clip a rendition built from values plays (the library rendition
    // has no document to read it from).
    std::shared_ptr<DOD::DAL::MediaClip> m_valueClip;
};

class SelectorRendition : public Rendition {
    Q_OBJECT
public:
    SelectorRendition(std::shared_ptr<DOD::DAL::SelectorRendition> rendition, PdfDocument* document,
                      QObject* parent);

    int GetRenditionType() const override { return 2; }

private:
    std::shared_ptr<DOD::DAL::SelectorRendition> m_selector;
};

} // namespace KWB
} // namespace Corvanta
