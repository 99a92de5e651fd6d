#pragma once
// The plain-text writer: one object converts the selected pages of a
// conversion document to text, into the new file `path` or, for an empty
// path, appended to `text` (the clipboard conversion). The constructor runs
// the whole conversion.
//
// Each page's selected text tokens are laid out line by line in reading
// order; a table column starts three characters after the widest entry of
// the column before it. Pages that wrote text are separated by one empty
// line; the output always ends with a line break. The line break is chosen
// by Conv2TextNewLineFormat (1 and 2: LF, 3: CR LF); the file's encoding by
// Conv2TextFileEncoding:
//   1  locale encoding, every byte of 128 or more then "?" (7-bit text)
//   2  locale encoding, "?" for characters it cannot encode
//   3  UTF-8 with EF BB BF
//   4  UTF-16 little-endian with FF FE
//   5  UTF-16 big-endian with FE FF
// The byte-order mark is written once, before the first text.
//
// Failures: ERR_WRONG_FORMAT (no document), ERR_NO_SELECTION, ERR_FILE_SAVE
// (something exists at `path`; nothing is touched), the file's own errors
// (ERR_FILE_CREATE, ERR_FILE_IO for a failed or short write, flush or
// close), ERR_ABORTED from the monitor, and the errors of drawing and layout
// analysis. After any failure no token stays marked and the partial file is
// removed; in memory mode the text appended so far stays in `text`.

#include "converter/Util/File.h"

#include "converter/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;
class ProgressMonitorWrapper;
class Token;
class Tokenizer;
struct AssembledWord;

class PDF2Text {
public:
    static constexpr unsigned kDefaultWorkers = 8;

    // `maxWorkers` bounds the threads that convert pages (1: the calling
    // thread alone); the output is the same for any number. Left at
    // kDefaultWorkers, the workers also follow the text conversion's
    // memory budget (PageParallel::TextBudget).
    PDF2Text(const std::wstring& path, std::wstring& text, Document* doc, ProgressMonitor* monitor,
             unsigned maxWorkers = kDefaultWorkers);
    virtual ~PDF2Text();
    PDF2Text(const PDF2Text&) = delete;
    PDF2Text& operator=(const PDF2Text&) = delete;

    // One piece of text to the output: appended to the memory string, or
    // encoded into the file (the byte-order mark before the first piece).
    void Write(const std::wstring& text);
    // The line-break text `count` times.
    void WriteNewLines(unsigned long count);

private:
    // One page's text pieces, in the order they are written.
    struct PageText {
        std::vector<std::wstring> pieces;
        bool wrote = false;
    };

    void Convert(const std::wstring& path, ProgressMonitor* monitor, unsigned maxWorkers);
    // Draws and analyses page `number` of `doc` and collects its text.
    // `progress` is the calling thread's wrapper, null on a worker.
    static void ConvertPage(Document& doc, PageNumber number, ProgressMonitor* monitor,
                            ProgressMonitorWrapper* progress, const std::wstring& newLine, PageText& out);
    // Collects the selected text tokens of the chain `first`; true when any
    // was written. `words` are the page's words before the analysis.
    static bool WritePageTokens(const Token* first, const Tokenizer& tokenizer, const std::wstring& newLine,
                                const std::vector<AssembledWord>& words, PageText& out);
    void WriteBytes(const std::string& bytes);

    Document* m_doc;
    std::wstring m_newLine;
    std::shared_ptr<File> m_file;
    bool m_markWritten = false;
    std::wstring& m_text;
};

} // namespace VUD
} // namespace Corvanta
