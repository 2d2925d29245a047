#pragma once
// The six batch operations over the matching files of one folder or the lines of one text
// file. A run works directly on the file system and asks nothing; a file that cannot be
// renamed, created, read, written or deleted is skipped and the run goes on. Only a name text
// that would lead out of the folder is refused, before anything is touched. A run never
// throws: a failure of any kind (memory included) ends it like a failed step.

#include "core/common/Text.h"

#include <functional>
#include <optional>

class Trash;

// The item index of the operation chooser.
enum class BatchOperation {
    RenameToSeries = 0,
    ChangeExtension = 1,
    GenerateFiles = 2,
    DeleteFiles = 3,
    MergeIntoSummary = 4,
    SplitLinesIntoFiles = 5,
};

// The operation at item `index` of the chooser; none for any other index (no item chosen).
std::optional<BatchOperation> batchOperationAt(int index);

// The page's four edit boxes.
enum class BatchField {
    Folder,    // the folder; for splitting, the source file's path
    Type,      // the file type, without its dot
    Parameter, // the prefix, the new extension or the number of files
    Content,   // the content of generated files; the merge's collecting buffer
};

// Where a run reads and writes the edit boxes. A run reads each text at the moment a step
// needs it: a listing lets events run, and they may change what the boxes hold.
class BatchFields {
public:
    virtual ~BatchFields() = default;
    virtual Text read(BatchField field) = 0;
    virtual void write(BatchField field, const Text& text) = 0;
};

struct BatchRun {
    BatchFields& fields;
    // The progress bar's new position, 0 to 1000; only changes are reported.
    std::function<void(int)> setProgress;
    // Lets pending events run; called by listings after each file found.
    std::function<void()> pumpPendingMessages;
    // Tells the user why the run was refused (refusalOfNames); the run then ends.
    std::function<void(const Text&)> refuse = {};
    // Where deleted files go; a file no trash can take, or every file when there is none, is
    // deleted for good.
    Trash* trash = nullptr;
};

// Runs `operation`.
void runBatchOperation(BatchOperation operation, const BatchRun& run);

// Why a run of `operation` must not go on with these texts of the type and parameter boxes,
// or nothing when it may. A text that becomes part of the new names (the prefix and the type
// of a renaming, the new extension, the type of generated files) must not hold a separator:
// every name a run gives stays directly inside the chosen folder.
std::optional<Text> refusalOfNames(BatchOperation operation, const Text& type,
                                   const Text& parameter);

// The progress position after `done` of `total` steps: floor(done / total × 1000), never
// above the bar's end, so a run that counts past its total shows a full bar.
int progressPosition(long long done, long long total);

// The summary file's name, in the folder of a merge.
const Text& summaryFileName();
