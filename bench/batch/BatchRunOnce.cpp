// Runs one batch operation once through the engine, without a window, and prints how long it
// took: for measuring one operation's memory and time by outside tools.
//
//   bench_batch_run merge <folder> [type]     merge the folder's files into 汇总.TXT
//   bench_batch_run split <source file>       split the source's lines into files
//
// For example the peak memory of a split: /usr/bin/time -v bench_batch_run split source.txt

#include "core/batch/BatchOperations.h"
#include "qt/common/Codec.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

class PlainFields final : public BatchFields {
public:
    Text read(BatchField field) override { return texts[field]; }
    void write(BatchField field, const Text& text) override { texts[field] = text; }
    std::map<BatchField, Text> texts;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3 || (std::strcmp(argv[1], "merge") != 0 && std::strcmp(argv[1], "split") != 0)) {
        std::fprintf(stderr, "usage: bench_batch_run merge <folder> [type] | split <source>\n");
        return 2;
    }
    const bool merge = std::strcmp(argv[1], "merge") == 0;
    PlainFields fields;
    fields.texts[BatchField::Folder] = fromQt(QString::fromLocal8Bit(argv[2]));
    fields.texts[BatchField::Type] = argc > 3 ? fromQt(QString::fromLocal8Bit(argv[3])) : "txt";
    int lastProgress = -1;
    const auto start = std::chrono::steady_clock::now();
    runBatchOperation(merge ? BatchOperation::MergeIntoSummary
                            : BatchOperation::SplitLinesIntoFiles,
                      {fields, [&lastProgress](int position) { lastProgress = position; }, {}});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %.3f s, last progress %d\n", argv[1], seconds, lastProgress);
    return 0;
}
