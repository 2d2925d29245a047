/*
 * Checks splitting a text file into one file per first word. Each CR LF line's words go, one per
 * CR LF line, onto the end of "<first word>.TXT" in the source's folder. The SplitLines fixture
 * writes sub/source.txt, points the Folder field at it and runs the batch operation, recording its
 * progress and pump calls. Further tests cover first words that would name a place outside the
 * folder or hold control characters, binary input, and appending to existing files. A randomized
 * test compares the whole-text operation and the piecewise LineSplitter with a literal
 * word-by-word reference. A last test checks that LineCounter's count does not depend on where the
 * text is cut.
 */
#include "core/batch/LineSplitting.h"

#include "FieldTexts.h"
#include "TestFolder.h"
#include "core/batch/BatchFolder.h"
#include "core/batch/BatchOperations.h"
#include "core/common/GbkCodec.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>

namespace {

using Names = std::vector<Text>;

// Splitting runs over a source file in a sub-folder, so a write outside the source's folder
// would show in the folder above it.
class SplitLines : public ::testing::Test {
protected:
    void SetUp() override { folder.makeFolder("sub"); }

    void split(const std::string& source) {
        folder.write("sub/source.txt", source);
        fields.texts[BatchField::Folder] = folder / "sub/source.txt";
        // Set to something other than "txt" so the tests can see the operation replace it with
        // "txt".
        fields.texts[BatchField::Type] = "jpg";
        // Only progress is cleared per run, so it holds the last run alone, while pumps add up
        // over every run of the test.
        progress.clear();
        runBatchOperation(
            BatchOperation::SplitLinesIntoFiles,
            {fields, [this](int position) { progress.push_back(position); }, [this] { ++pumps; }});
    }

    // Reads relative to "sub", giving nullopt when the target was not written.
    std::optional<std::string> target(const Text& name) { return folder.read("sub/" + name); }

    TestFolder folder;
    FieldTexts fields;
    std::vector<int> progress;
    int pumps = 0;
};

TEST_F(SplitLines, everyWordOfALineGoesToTheFileOfItsFirstWord) {
    // The first and third lines both start with "X", so "X Q" is appended after "X Y Z" in the
    // same file, and "W" alone gets a file of one line.
    split("X Y Z\r\nW\r\nX Q\r\n");
    EXPECT_EQ(target("X.TXT"), "X\r\nY\r\nZ\r\nX\r\nQ\r\n");
    EXPECT_EQ(target("W.TXT"), "W\r\n");
    EXPECT_EQ(fields.texts[BatchField::Type], "txt");
    EXPECT_EQ(progress, (std::vector<int>{666, 1000}));
    EXPECT_EQ(pumps, 0);
    // Only "sub" at the top means nothing was written in the folder above the source's.
    EXPECT_EQ(folder.names(), Names{"sub"});
}

TEST_F(SplitLines, doubleSpaceGivesAnEmptyLineAndATrailingSpaceNone) {
    // "a  b" has an empty word between its two spaces, which becomes an empty CR LF line, while
    // the space ending "c d " yields no word at all.
    split("a  b\r\nc d ");
    EXPECT_EQ(target("a.TXT"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(target("c.TXT"), "c\r\nd\r\n");
}

TEST_F(SplitLines, markersAreExpandedBeforeSplitting) {
    // "%n" becomes a line break before splitting, so "next one" is a line of its own; "~甲~" and
    // "`q`" become quoted words and "%s" its value text.
    split(gbkFromUtf8("k %s ~甲~ `q`%nnext one"));
    EXPECT_EQ(target("k.TXT"), gbkFromUtf8("k\r\n(空)\r\n“甲”\r\n\"q\"\r\n"));
    EXPECT_EQ(target("next.TXT"), "next\r\none\r\n");
}

TEST_F(SplitLines, existingFilesAreAppendedToAgainOnEveryRun) {
    // The bytes already in a.TXT stay, and each of the two runs appends its own two words.
    folder.write("sub/a.TXT", "old\r\n");
    split("a b");
    split("a c");
    EXPECT_EQ(target("a.TXT"), "old\r\na\r\nb\r\na\r\nc\r\n");
}

TEST_F(SplitLines, theSourceMayBeItsOwnTarget) {
    folder.write("sub/a.TXT", "a b");
    fields.texts[BatchField::Folder] = folder / "sub/a.TXT";
    runBatchOperation(BatchOperation::SplitLinesIntoFiles, {fields, {}, {}});
    // The result "a ba\r\nb\r\n" shows the source was read whole before its own first word's file
    // got the words appended.
    EXPECT_EQ(target("a.TXT"), "a ba\r\nb\r\n");
}

TEST_F(SplitLines, namesOutsideGbkAreWritten) {
    // The first word is the emoji's GBK form; the file still appears under that name.
    const Text emoji = gbkFromUtf8("\xF0\x9F\x98\x80");
    split(emoji + " x");
    EXPECT_EQ(target(emoji + ".TXT"), emoji + "\r\nx\r\n");
}

TEST_F(SplitLines, euroSignIsOneByteAndTheLineBreakBehindItCounts) {
    // The euro sign is taken as one byte, so it does not swallow the "\r" behind it and "y z"
    // still starts a new line.
    split(gbkFromUtf8("x €\r\ny z"));
    EXPECT_EQ(target("x.TXT"), "x\r\n\x80\r\n");
    EXPECT_EQ(target("y.TXT"), "y\r\nz\r\n");
}

TEST_F(SplitLines, noLineWritesOutsideTheSourceFolder) {
    // An absolute path beside the test's folder, in the platform's own form.
    const Text outside = folder.path() + "-escape";
    const Text replacement = gbkFromUtf8("\xEF\xBF\xBD"); // what a wrong byte is read as
    folder.makeFolder(replacement);
    // Each first word here is a parent step, an absolute path, "." or "..", or holds "/", "\\" or
    // ":", or is empty through a leading space or an empty line; only "ok" may name a file.
    split("../x y\r\n" + outside +
          " y\r\n.. y\r\n. y\r\na/b y\r\na\\b y\r\na:b y\r\n"
          "\x81/x y\r\n\x81:x y\r\n y leading space\r\n\r\nok z");
    EXPECT_EQ(folder.names(), (Names{"sub", replacement}));
    EXPECT_FALSE(std::filesystem::exists(TestFolder::fsPath(outside + ".TXT")));
    EXPECT_EQ(folder.read(replacement + "/x.TXT"), std::nullopt);
    EXPECT_EQ(TestFolder::namesIn(folder / "sub"), (Names{"ok.TXT", "source.txt"}));
    EXPECT_EQ(progress.back(), 1000);
}

// A name with a line break, an escape sequence or a tab in it is no name a user can handle;
// the later words of a line are contents and go through as they are.
TEST_F(SplitLines, firstWordsWithControlCharactersNameNoFile) {
    // The first words hold ESC, DEL, a tab, a bare LF, a bare CR or 0x01 and name no file; the
    // last line keeps those bytes in a later word.
    split("a\x1B[2J x\r\nb\x7F y\r\nc\td z\r\nline\nbreak w\r\ncr\rhere u\r\n\x01 t\r\n"
          "ok v\x1B\t\x7F");
    EXPECT_EQ(TestFolder::namesIn(folder / "sub"), (Names{"ok.TXT", "source.txt"}));
    EXPECT_EQ(target("ok.TXT"), "ok\r\nv\x1B\t\x7F\r\n");
    EXPECT_EQ(progress.back(), 1000);
}

TEST_F(SplitLines, missingOrEmptySourceWritesNothing) {
    // A missing source still turns the Type field to "txt" and writes nothing.
    fields.texts[BatchField::Folder] = folder / "sub/missing.txt";
    fields.texts[BatchField::Type] = "jpg";
    runBatchOperation(BatchOperation::SplitLinesIntoFiles, {fields, {}, {}});
    EXPECT_EQ(fields.texts[BatchField::Type], "txt");
    // An empty source reports no progress at all.
    split("");
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(TestFolder::namesIn(folder / "sub"), Names{"source.txt"});
}

TEST_F(SplitLines, binarySourceStaysInsideItsFolder) {
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    // Random bytes, with spaces and line breaks often enough to give short first words.
    std::string bytes;
    for (int i = 0; i < 256 * 1024; ++i) {
        // Every 50th position is CR LF and every other 16th a space; the rest are bytes 1 to 255,
        // since random() % 255 + 1 is never zero.
        bytes += i % 50 == 0   ? "\r\n"
                 : i % 16 == 0 ? " "
                               : std::string(1, char(random() % 255 + 1));
    }
    // One NUL byte is placed in the middle as well.
    bytes[200000] = '\0';
    split(bytes);
    EXPECT_EQ(folder.names(), Names{"sub"});
    // More than one entry in "sub" means at least one first word was written besides the source.
    EXPECT_GT(TestFolder::namesIn(folder / "sub").size(), 1u);
    EXPECT_EQ(progress.back(), 1000);
}

// The words a literal reading gives: for every word, read the target, append the word and
// CR LF, write it back; skipping the lines the program skips.
void splitLiterally(const Text& text, const Text& folder) {
    // Reads and rewrites the target once per word, so it gives the expected bytes without any
    // buffering the program may do, and it skips the same first words the program refuses.
    for (const Text& line : splitText(text, "\r\n")) {
        const std::vector<Text> words = splitText(line, " ");
        // Empty first words, "." and ".." would name the folder itself or its parent.
        if (words.empty() || words[0].empty() || words[0] == "." || words[0] == "..") {
            continue;
        }
        // Looked for among the characters, not the bytes: a GBK character may end in "\\".
        if (gbkToUtf16(words[0]).find_first_of(u"?/\\<>*|:\"") != std::u16string::npos) {
            continue;
        }
        if (std::any_of(words[0].begin(), words[0].end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            continue;
        }
        const Text target = folder + "/" + words[0] + ".TXT";
        for (const Text& word : words) {
            std::string bytes;
            // A target that does not exist yet reads as empty.
            if (std::ifstream file(TestFolder::fsPath(target), std::ios::binary); file) {
                bytes.assign(std::istreambuf_iterator<char>(file), {});
            }
            bytes += word + "\r\n";
            std::ofstream(TestFolder::fsPath(target), std::ios::binary | std::ios::trunc) << bytes;
        }
    }
}

// The same text fed to the splitter in pieces of random sizes, empty ones included.
void splitInPieces(const Text& text, const Text& folder, std::mt19937& random) {
    // The whole text is counted first, and that total goes to the splitter before any of the text
    // is fed.
    LineCounter counter;
    counter.feed(text);
    const BatchFolder target(folder);
    LineSplitter splitter(target, counter.finish(), {});
    for (std::size_t pos = 0; pos < text.size();) {
        // Lengths 0 to 3, so empty feeds occur and pieces can cut CR LF or a two-byte character
        // apart.
        const std::size_t length = random() % 4;
        splitter.feed(std::string_view(text).substr(pos, length));
        pos += length;
    }
    // Flushes the last line when the text does not end in CR LF.
    splitter.finish();
}

std::map<Text, std::string> contentsOf(const TestFolder& folder) {
    std::map<Text, std::string> contents;
    for (const Text& name : folder.names()) {
        contents[name] = *folder.read(name);
    }
    return contents;
}

// 300 random texts of up to 39 pieces. Every folder starts with a.TXT holding "old\r\n", so
// appending is checked too.
TEST(SplitLinesIntoFiles, givesTheFilesOfTheLiteralReading) {
    const std::vector<std::string> pieces = {"a",    "b",        "c",    " ", " ", "\r\n",
                                             "\r\n", "\r",       "\n",   ".", "/", "\x81",
                                             ":",    "\xB0\xA1", "\xFF", "%", "0", "\x80"};
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        Text text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            text += pieces[random() % pieces.size()];
        }
        TestFolder fast;
        // From here "pieces" names this folder; the vector of pieces is not used again in the
        // round.
        TestFolder pieces;
        TestFolder literal;
        fast.write("a.TXT", "old\r\n");
        pieces.write("a.TXT", "old\r\n");
        literal.write("a.TXT", "old\r\n");
        // The folder is given with a trailing separator, as the batch operation passes it.
        splitLinesIntoFiles(text, fast.path() + "/", {});
        splitInPieces(text, pieces.path(), random);
        splitLiterally(text, literal.path());
        // ASSERT ends the test at the first differing text and prints it.
        ASSERT_EQ(contentsOf(fast), contentsOf(literal)) << "source: " << text;
        ASSERT_EQ(contentsOf(pieces), contentsOf(literal)) << "source: " << text;
    }
}

// Lines are counted as the common splitting at CR LF counts them, wherever the text is cut.
TEST(LineCounter, countsTheLinesOfTheCommonSplittingWhereverTheTextIsCut) {
    // 2000 random texts of up to 11 pieces, each cut once anywhere from byte 0 to its end. A cut
    // can fall between "\r" and "\n" or inside a two-byte character.
    const std::vector<std::string> pieces = {"a",    " ",        "\r\n", "\r",   "\n",
                                             "\x81", "\xB0\xA1", "0",    "\x80", "\xFF"};
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        Text text;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            text += pieces[random() % pieces.size()];
        }
        const std::size_t cut = text.empty() ? 0 : random() % (text.size() + 1);
        LineCounter counter;
        // The two halves fed one after the other must count as many lines as splitting the whole
        // text at CR LF gives.
        counter.feed(std::string_view(text).substr(0, cut));
        counter.feed(std::string_view(text).substr(cut));
        ASSERT_EQ(counter.finish(), static_cast<long long>(splitText(text, "\r\n").size()))
            << "source: " << text << ", cut after byte " << cut;
    }
}

} // namespace
