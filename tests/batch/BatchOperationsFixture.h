#pragma once
// A batch run over a temporary folder, with the edit boxes as plain texts and what the run
// reported kept for the checks.

#include "FieldTexts.h"
#include "TestFolder.h"
#include "core/batch/BatchOperations.h"

#include <gtest/gtest.h>
#include <vector>

class BatchOperations : public ::testing::Test {
public:
    void SetUp() override {
        fields.texts[BatchField::Folder] = folder.path();
        fields.texts[BatchField::Type] = "txt";
    }

    void run(BatchOperation operation) {
        progress.clear();
        refusals.clear();
        runBatchOperation(
            operation, {fields, [this](int position) { progress.push_back(position); },
                        [this] { ++pumps; }, [this](const Text& why) { refusals.push_back(why); }});
    }

    void set(BatchField field, const Text& text) { fields.texts[field] = text; }

    TestFolder folder;
    FieldTexts fields;
    std::vector<int> progress;
    int pumps = 0;
    std::vector<Text> refusals;
};

using Names = std::vector<Text>;
