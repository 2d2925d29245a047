#include "core/batch/BatchOperations.h"

#include "core/batch/BatchFolder.h"
#include "core/batch/BatchPaths.h"
#include "core/batch/CountReading.h"
#include "core/batch/FileText.h"
#include "core/batch/LineSplitting.h"
#include "core/batch/MatchingFiles.h"
#include "core/batch/SummaryMerge.h"
#include "core/batch/Trash.h"
#include "core/common/GbkCodec.h"

#include <cerrno>
#include <vector>

namespace {

constexpr int kFullBar = 1000;

// Reports only positions that differ from the last one reported in this run; the first one
// always goes out, since a run starts from wherever the previous run left the bar.
class ProgressReport {
public:
    explicit ProgressReport(const std::function<void(int)>& setProgress)
        : setProgress_(setProgress) {}
    void operator()(int position) {
        if (position != last_ && setProgress_) {
            last_ = position;
            setProgress_(position);
        }
    }

private:
    const std::function<void(int)>& setProgress_;
    int last_ = -1;
};

std::vector<MatchingEntry> listFromFields(const BatchRun& run, const BatchFolder& folder) {
    return listMatchingEntries(folder, run.fields.read(BatchField::Type), run.pumpPendingMessages);
}

// True when the run may go on; otherwise the user is told why.
bool namesAccepted(const BatchRun& run, BatchOperation operation, const Text& type,
                   const Text& parameter) {
    const auto refusal = refusalOfNames(operation, type, parameter);
    if (refusal && run.refuse) {
        run.refuse(*refusal);
    }
    return !refusal;
}

// Moves the listed `file` to the new name `name` when that is a valid target; a new name
// that exists already is never replaced.
void renameInFolder(const BatchFolder& folder, const Text& folderText, const MatchingEntry& file,
                    const Text& name) {
    const auto entry = BatchFolder::entryName(name);
    if (entry && isValidTargetPath(folderText + kPathSeparator + name)) {
        folder.renameWithoutReplacing(file.native, *entry);
    }
}

// The folder is opened once, before the listing: every name of the run is looked up in the
// folder listed, whatever the folder box says meanwhile. After the listing no event runs
// until the operation returns, so texts read once after it are the texts of every step.

void renameToSeries(const BatchRun& run) {
    const Text folderText = run.fields.read(BatchField::Folder);
    const BatchFolder folder(folderText);
    const std::vector<MatchingEntry> files = listFromFields(run, folder);
    const Text prefix = run.fields.read(BatchField::Parameter);
    const Text type = run.fields.read(BatchField::Type);
    if (!namesAccepted(run, BatchOperation::RenameToSeries, type, prefix)) {
        return;
    }
    ProgressReport progress(run.setProgress);
    const long long count = static_cast<long long>(files.size());
    for (long long i = 1; i <= count; ++i) {
        Text name = prefix;
        name.append(decimal(i)).append(".").append(type);
        renameInFolder(folder, folderText, files[static_cast<std::size_t>(i - 1)], name);
        progress(progressPosition(i, count));
    }
}

void changeExtension(const BatchRun& run) {
    const Text folderText = run.fields.read(BatchField::Folder);
    const BatchFolder folder(folderText);
    const std::vector<MatchingEntry> files = listFromFields(run, folder);
    const Text parameter = run.fields.read(BatchField::Parameter);
    if (!namesAccepted(run, BatchOperation::ChangeExtension, {}, parameter)) {
        return;
    }
    // Appended, not written "." + text: GCC 12 at -O2 warns falsely (-Wrestrict) about the
    // inlined insert that form turns into.
    Text dotted = ".";
    dotted.append(parameter);
    const Text extension(extensionOf(dotted));
    if (extension.size() < 2) {
        return;
    }
    ProgressReport progress(run.setProgress);
    const long long count = static_cast<long long>(files.size());
    for (long long i = 1; i <= count; ++i) {
        const MatchingEntry& file = files[static_cast<std::size_t>(i - 1)];
        renameInFolder(folder, folderText, file, withExtension(file.name, extension));
        progress(progressPosition(i, count));
    }
}

// A failure that every later file of the folder would meet as well ends the run: a missing
// or read-only folder, a full disk.
bool failsForWholeFolder(int error) {
    return error == ENOENT || error == ENOTDIR || error == EROFS || meansNoSpaceLeft(error);
}

void generateFiles(const BatchRun& run) {
    const Text countText = run.fields.read(BatchField::Parameter);
    const long long count = fileCountOf(countText);
    const long long divisor = progressDivisorOf(countText);
    const BatchFolder folder(run.fields.read(BatchField::Folder));
    const Text type = run.fields.read(BatchField::Type);
    const Text content = run.fields.read(BatchField::Content);
    if (!namesAccepted(run, BatchOperation::GenerateFiles, type, countText) || !folder.isOpen()) {
        return;
    }
    ProgressReport progress(run.setProgress);
    for (long long i = 1; i <= count; ++i) {
        Text name = decimal(i);
        name.append(".").append(type);
        errno = 0;
        const auto entry = BatchFolder::entryName(name);
        if (entry && !folder.writeFile(*entry, BatchFolder::WriteMode::Replace, content) &&
            failsForWholeFolder(errno)) {
            return;
        }
        progress(progressPosition(i, divisor));
    }
}

void deleteFiles(const BatchRun& run) {
    const BatchFolder folder(run.fields.read(BatchField::Folder));
    const std::vector<MatchingEntry> files = listFromFields(run, folder);
    ProgressReport progress(run.setProgress);
    const long long count = static_cast<long long>(files.size());
    for (long long i = 1; i <= count; ++i) {
        const std::string& name = files[static_cast<std::size_t>(i - 1)].native;
        if (!run.trash || !run.trash->moveToTrash(folder, name)) {
            folder.remove(name);
        }
        progress(progressPosition(i, count));
    }
}

// The summary starts with what the content box holds and goes straight to the file; the box
// never holds the files' texts. It is emptied once the new summary is in place, and keeps
// its text when the summary cannot be written.
void mergeIntoSummary(const BatchRun& run) {
    const BatchFolder folder(run.fields.read(BatchField::Folder));
    const std::vector<MatchingEntry> files = listFromFields(run, folder);
    const Text leadingText = run.fields.read(BatchField::Content);
    const auto summaryName = BatchFolder::entryName(summaryFileName());
    ProgressReport progress(run.setProgress);
    const long long count = static_cast<long long>(files.size());
    if (folder.isOpen() && summaryName &&
        mergeIntoSummaryFile(folder, *summaryName, leadingText, files,
                             [&](long long done) { progress(progressPosition(done, count)); })) {
        run.fields.write(BatchField::Content, {});
    }
}

void splitLines(const BatchRun& run) {
    run.fields.write(BatchField::Type, "txt");
    const Text source = run.fields.read(BatchField::Folder);
    const BatchFolder folder(folderPartOf(source));
    if (!folder.isOpen()) {
        return;
    }
    ProgressReport progress(run.setProgress);
    // The source is the file the user chose: a link is followed to it.
    splitFileIntoFiles(openRegularFile(source), folder,
                       [&progress](int position) { progress(position); });
}

void runOperation(BatchOperation operation, const BatchRun& run) {
    switch (operation) {
    case BatchOperation::RenameToSeries:
        renameToSeries(run);
        break;
    case BatchOperation::ChangeExtension:
        changeExtension(run);
        break;
    case BatchOperation::GenerateFiles:
        generateFiles(run);
        break;
    case BatchOperation::DeleteFiles:
        deleteFiles(run);
        break;
    case BatchOperation::MergeIntoSummary:
        mergeIntoSummary(run);
        break;
    case BatchOperation::SplitLinesIntoFiles:
        splitLines(run);
        break;
    default:
        break;
    }
}

} // namespace

std::optional<BatchOperation> batchOperationAt(int index) {
    if (index < static_cast<int>(BatchOperation::RenameToSeries) ||
        index > static_cast<int>(BatchOperation::SplitLinesIntoFiles)) {
        return std::nullopt;
    }
    return static_cast<BatchOperation>(index);
}

namespace {

// "<what>不能包含“/”：文件只能在所选目录中<done>，请重新输入！", with the platform's separator.
Text refusalText(const Text& what, const Text& done) {
    Text text = what;
    text.append("不能包含“"_gbk).push_back(kPathSeparator);
    text.append("”：文件只能在所选目录中"_gbk).append(done).append("，请重新输入！"_gbk);
    return text;
}

} // namespace

std::optional<Text> refusalOfNames(BatchOperation operation, const Text& type,
                                   const Text& parameter) {
    // A "/" byte is taken as a separator wherever it stands, even after a lead byte it cannot
    // follow; a "\" (Windows) only as a character of its own, since it is the second byte of
    // many GBK characters.
    const auto holdsSeparator = [](std::string_view text) {
        if (text.find('/') != std::string_view::npos) {
            return true;
        }
        for (std::size_t pos = 0; pos < text.size(); pos += characterLength(text, pos)) {
            if (isPathSeparator(text[pos])) {
                return true;
            }
        }
        return false;
    };
    switch (operation) {
    case BatchOperation::RenameToSeries:
        if (holdsSeparator(parameter)) {
            return refusalText("前缀名"_gbk, "改名"_gbk);
        }
        if (holdsSeparator(type)) {
            return refusalText("文件类型"_gbk, "改名"_gbk);
        }
        break;
    case BatchOperation::ChangeExtension:
        if (holdsSeparator(parameter)) {
            return refusalText("新扩展名"_gbk, "改名"_gbk);
        }
        break;
    case BatchOperation::GenerateFiles:
        if (holdsSeparator(type)) {
            return refusalText("文件类型"_gbk, "生成"_gbk);
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

int progressPosition(long long done, long long total) {
    if (total <= 0 || done <= 0) {
        return 0;
    }
    return done >= total ? kFullBar : static_cast<int>(done * kFullBar / total);
}

const Text& summaryFileName() {
    return "汇总.TXT"_gbk;
}

void runBatchOperation(BatchOperation operation, const BatchRun& run) {
    // A run that cannot go on (no memory left, an error of the platform) ends like a failed
    // step: the program goes on, and every file not yet touched stays as it was.
    try {
        runOperation(operation, run);
    } catch (...) {
    }
}
