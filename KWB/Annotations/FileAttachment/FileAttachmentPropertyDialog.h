#pragma once
// The properties dialog of a file attachment, on the form of the attachment
// options dialog: colour, opacity (1 to 100 per cent, validated), the icons
// tinted in the colour, title, subject and date. A click on an icon
// announces it (IconChanged, for the live preview); a picked colour
// re-tints the list. What it shares with the sound dialog:
// KWB/Annotations/FileAttachment/IconPropertyDialog.h. GUI thread only.

#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"
#include "KWB/Annotations/FileAttachment/IconPropertyDialog.h"

namespace Corvanta {

using FileAttachmentDialogTwin =
    IconPropertyDialogOf<KWB::Annotations::FILE_ATTACHMENT_ICON, KWB::Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN,
                         KWB::Annotations::FILE_ATTACHMENT_ICON_TAG>;

class FileAttachmentPropertyDialog : public FileAttachmentDialogTwin {
    Q_OBJECT

public:
    explicit FileAttachmentPropertyDialog(QWidget* parent = nullptr);
    ~FileAttachmentPropertyDialog() override;

    // The icon of the list's current row.
    KWB::Annotations::FILE_ATTACHMENT_ICON GetIconIndex() const { return CurrentRowIcon(); }
    // The list text of an icon ("" for one without a row).
    static QString IconText(KWB::Annotations::FILE_ATTACHMENT_ICON icon);

signals:
    void IconChanged(KWB::Annotations::FILE_ATTACHMENT_ICON icon);

protected:
    void AnnounceIcon(KWB::Annotations::FILE_ATTACHMENT_ICON icon) override { emit IconChanged(icon); }
};

} // namespace Corvanta
