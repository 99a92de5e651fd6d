#pragma once
// The index of the installed fonts, made ahead on a thread of its own while
// the program builds its window and opens the first document: the first
// page that uses a font the file does not embed then finds it made (or, if
// it comes first, waits for the one under way) instead of making it itself
// on the render thread. Without a current index in the user's cache folder
// that is a scan of every installed font file, a large part of the first
// page's render.
//
// Started by the constructor once the document access layer is up (its data
// directories name the data folders' fonts); the destructor waits for the
// thread, so the layer must not stop before. Nothing of the thread's work
// reaches the caller: a failure (no font installed, an unreadable folder) is
// left for the first real use to meet and report.

#include <thread>

namespace Corvanta {
namespace KWB {

class FontIndexAhead {
public:
    FontIndexAhead();
    ~FontIndexAhead();
    FontIndexAhead(const FontIndexAhead&) = delete;
    FontIndexAhead& operator=(const FontIndexAhead&) = delete;

    // Waits for the index; at once after the first call.
    void Wait();

private:
    std::thread m_thread;
};

} // namespace KWB
} // namespace Corvanta
