/*
 * Decides from the chosen operation which captions and rows the batch page shows, and turns chosen
 * or dropped paths into the text a box gets.
 */
#include "core/batch/BatchPageRules.h"

#include "core/batch/BatchPaths.h"
#include "core/common/GbkCodec.h"

BatchPageLabels batchPageLabelsFor(std::optional<BatchOperation> operation) {
    if (!operation) {
        return {};
    }
    switch (*operation) {
    case BatchOperation::RenameToSeries:
        return {"文件目录"_gbk, "取前缀名"_gbk, true, false};
    case BatchOperation::ChangeExtension:
        return {"文件目录"_gbk, "新扩展名"_gbk, true, false};
    case BatchOperation::GenerateFiles:
        return {std::nullopt, "生成数量"_gbk, true, true};
    // Deleting, merging and splitting end here: captions stay as they are and both rows are
    // hidden.
    default:
        return {};
    }
}

Text folderTextFor(std::optional<BatchOperation> operation, const Text& chosenPath) {
    // An empty operation never equals SplitLinesIntoFiles, so with none chosen the path is cut to
    // its folder.
    return operation == BatchOperation::SplitLinesIntoFiles ? chosenPath : folderPartOf(chosenPath);
}

Text droppedPathsText(const std::vector<Text>& paths) {
    if (paths.size() == 1) {
        return paths.front();
    }
    Text text;
    for (const Text& path : paths) {
        text += path + "\r\n";
    }
    return text;
}
