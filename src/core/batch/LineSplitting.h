#pragma once
// Splitting the lines of a text into files named after their first words.
//
// Lines end at CR LF: empty lines between two line breaks count, a final line break adds
// none, and a line break never starts on the second byte of a character. Each line splits at
// single spaces into words (two spaces in a row give an empty word, a trailing space adds
// none), and every word of a line, each followed by CR LF, is appended to the file
// first word + ".TXT" in the folder, created when missing. A line gives no file when it is
// empty, or its first word is empty, is "." or "..", or holds a separator, a control
// character or another character no file name may hold: a source never makes the run write
// outside its folder, and never names a file with a line break or an escape in it.

#include "core/batch/FileDescriptor.h"
#include "core/common/Text.h"

#include <functional>
#include <memory>
#include <string_view>

class BatchFolder;

// Counts the lines of a text that comes in pieces, each of which may end anywhere.
class LineCounter {
public:
    LineCounter();
    ~LineCounter();
    void feed(std::string_view piece);
    // The number of lines of the whole text fed.
    long long finish();

private:
    struct Scan;
    std::unique_ptr<Scan> scan_;
};

// Splits a text that comes in pieces, each of which may end anywhere. The appends to the
// files are gathered and written together, so a source costs time in proportion to its size,
// and written out whenever they reach a fixed amount, so it costs memory of a fixed size
// whatever its length. After line k of `lineCount` `setProgress` gets
// floor((k + 1) / lineCount × 1000), at most 1000: the position runs one line ahead.
class LineSplitter {
public:
    LineSplitter(const BatchFolder& folder, long long lineCount,
                 std::function<void(int)> setProgress);
    ~LineSplitter();
    LineSplitter(const LineSplitter&) = delete;
    LineSplitter& operator=(const LineSplitter&) = delete;

    void feed(std::string_view piece);
    // The whole text has been fed: the last line ends, and every gathered append is written.
    void finish();

private:
    struct Split;
    std::unique_ptr<Split> split_;
};

// Splits the whole of `text` into the files of the folder `folder`.
void splitLinesIntoFiles(std::string_view text, const Text& folder,
                         const std::function<void(int)>& setProgress);

// Splits the text of the file `source` (its bytes up to the first NUL byte, its markers
// expanded) into the files of `folder`, reading it twice in pieces of a fixed size: once to
// count its lines for the progress, once to split them.
void splitFileIntoFiles(OpenFile source, const BatchFolder& folder,
                        const std::function<void(int)>& setProgress);
