/*
 * Carries a job's steps out as signal texts and a cancel request in as a flag. Report looks the
 * step up through MessageText, while Cancel sets the flag that Abort reads.
 */
#include "KWB/PDFCreation/Model/PDFCreationProgressListener.h"

namespace Corvanta {
namespace KWB {

PDFCreationProgressListener::PDFCreationProgressListener(QObject* parent) : QObject(parent) {}

PDFCreationProgressListener::~PDFCreationProgressListener() = default;

QString PDFCreationProgressListener::MessageText(PCR::ProgressListener::Msg message)
{
    // The step's number is the index, so the order here has to follow the values of Msg: 0 gives
    // "Creating job", 10 "Saving result PDF", and 11 an empty text.
    static const char* const texts[] = {
        "Creating job",
        "Printing",
        "Waiting for PS file to be produced",
        "Merging hyperlinks, bookmarks, comments",
        "Generating PDF file",
        "Adding document information",
        "Applying view settings",
        "Encrypting PDF file",
        "Adding image to PDF",
        "Drawing image",
        "Saving result PDF",
    };
    const int index = static_cast<int>(message);
    if (index < 0 || index >= static_cast<int>(sizeof texts / sizeof texts[0]))
        return QString();
    return QString::fromLatin1(texts[index]);
}

void PDFCreationProgressListener::Report(PCR::ProgressListener::Msg message)
{
    const QString text = MessageText(message);
    if (!text.isEmpty())
        emit MessageChanged(text);
}

bool PDFCreationProgressListener::Abort()
{
    return m_abort.load();
}

void PDFCreationProgressListener::Cancel()
{
    // Stays set until Reset, so a listener used again needs Reset first.
    m_abort.store(true);
}

void PDFCreationProgressListener::Reset()
{
    m_abort.store(false);
}

} // namespace KWB
} // namespace Corvanta
