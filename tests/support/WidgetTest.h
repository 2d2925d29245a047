#pragma once
// The ground of every widget test: offscreen, a temporary home and documents folder, boxes
// answered by FakeDialogs on a FakeClock, and a watchdog that fails the test (instead of
// hanging it) when a real modal dialog is left open.

#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeServices.h"
#include "core/app/Services.h"
#include "core/common/ProgramState.h"
#include "core/settings/Appearance.h"

#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary home folder and the documents folder inside it (created).
    QString homeDir() const;
    QString documentsDir() const;
    // The program's state folder inside the home folder (not created).
    QString stateDir() const;

    FakeClock clock;
    FakeDialogs dialogs;
    FakePowerService power;
    FakeSoundPlayer sound;
    ProgramState state;
    // Every page and window under test is given these; paths point into the temporary home.
    // endProgram only counts its calls.
    Appearance appearance{state};
    Services services{state, appearance, dialogs, clock,
                      power, sound,      {},      [this] {
                          ++endProgramCalls; }};
    int endProgramCalls = 0;

private:
    std::unique_ptr<QTemporaryDir> home_;
    QTimer watchdog_;
    QByteArray savedHome_;
};
