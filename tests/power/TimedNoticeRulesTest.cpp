// Which owner a notice gets and what it answers, on the fake dialogs: no window system.

#include "core/power/TimedNotice.h"

#include "FakeDialogs.h"

#include <gtest/gtest.h>

namespace {

// Stands for a window of the front end; the logic only passes it on.
NativeWindow* const kProgramWindow = reinterpret_cast<NativeWindow*>(0x1000);
// A second fake handle, different from kProgramWindow, so a given owner can be told apart from a
// found one.
NativeWindow* const kOtherWindow = reinterpret_cast<NativeWindow*>(0x2000);

class TimedNoticeRules : public ::testing::Test {
protected:
    // The returned finder counts every call in searches and answers with found. The count shows
    // whether showTimedNotice searched at all.
    NoticeOwnerFinder finder() {
        return [this] {
            ++searches;
            return found;
        };
    }
    FakeDialogs dialogs;
    NativeWindow* found = kProgramWindow;
    int searches = 0;
};

// Calls with only the text, so every other field of the box takes its default value.
TEST_F(TimedNoticeRules, DefaultsAreAnOkBoxFriendlyReminderFiveSecondsOwnedByTheFoundWindow) {
    const int answer = showTimedNotice(dialogs, finder(), "你好"_gbk);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const DialogCall notice = dialogs.boxes()[0];
    EXPECT_EQ(notice.kind, DialogCall::Timed);
    EXPECT_EQ(notice.text, "你好"_gbk);
    EXPECT_EQ(notice.title, "友情提醒"_gbk);
    EXPECT_EQ(notice.style, MessageStyle::Ok);
    EXPECT_EQ(notice.timeoutMs, 5000);
    EXPECT_EQ(notice.owner, kProgramWindow);
    EXPECT_EQ(searches, 1);
    // A box that timed out still follows the platform-answer-minus-one rule checked by
    // NoticeAnswer.
    EXPECT_EQ(answer, TimedAnswer::TimedOut - 1);
}

// The owner: given (even none) wins without a search; left out, the finder's answer; without
// a finder, none.
struct OwnerCase {
    const char* name;
    // std::nullopt means the owner was left out; a held nullptr means none was given on purpose,
    // which still skips the search.
    std::optional<NativeWindow*> given;
    bool withFinder;
    NativeWindow* expectedOwner;
    int expectedSearches;
};

class NoticeOwner : public TimedNoticeRules, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(NoticeOwner, OwnerIsTheGivenOneOrTheFoundOne) {
    const OwnerCase& row = GetParam();
    // An empty NoticeOwnerFinder stands for having no finder, as in left_out_no_finder.
    showTimedNotice(dialogs, row.withFinder ? finder() : NoticeOwnerFinder{}, "x",
                    {.owner = row.given});
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].owner, row.expectedOwner);
    EXPECT_EQ(searches, row.expectedSearches);
}

INSTANTIATE_TEST_SUITE_P(
    Notice, NoticeOwner,
    ::testing::Values(OwnerCase{"given_window", kOtherWindow, true, kOtherWindow, 0},
                      OwnerCase{"given_none", nullptr, true, nullptr, 0},
                      OwnerCase{"left_out_found", std::nullopt, true, kProgramWindow, 1},
                      OwnerCase{"left_out_no_finder", std::nullopt, false, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The platform's answer minus one, whatever closed the box.
struct AnswerCase {
    const char* name;
    int platformAnswer;
    int expected;
};

class NoticeAnswer : public TimedNoticeRules, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(NoticeAnswer, IsThePlatformAnswerMinusOne) {
    // Queues the one answer the fake platform gives for the timed box.
    dialogs.timedAnswers = {GetParam().platformAnswer};
    EXPECT_EQ(showTimedNotice(dialogs, finder(), "x", {.style = MessageStyle::OkCancel}),
              GetParam().expected);
}

// A button and a time-out are mapped alike. Ok + 1 comes back as Ok, and TimedOut comes back as
// TimedOut - 1.
INSTANTIATE_TEST_SUITE_P(
    Notice, NoticeAnswer,
    ::testing::Values(AnswerCase{"ok", MessageAnswer::Ok + 1, MessageAnswer::Ok},
                      AnswerCase{"cancel", MessageAnswer::Cancel + 1, MessageAnswer::Cancel},
                      AnswerCase{"timed_out", TimedAnswer::TimedOut, TimedAnswer::TimedOut - 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The designated initializer sets only these three fields; the owner stays left out, so the finder
// is still used.
TEST_F(TimedNoticeRules, GivenTitleStyleAndTimeOutReachTheBox) {
    showTimedNotice(
        dialogs, finder(), "x",
        {.style = MessageStyle::IconInformation, .title = "设置提醒："_gbk, .timeoutMs = 350});
    const DialogCall notice = dialogs.boxes().at(0);
    EXPECT_EQ(notice.title, "设置提醒："_gbk);
    EXPECT_EQ(notice.style, MessageStyle::IconInformation);
    EXPECT_EQ(notice.timeoutMs, 350);
}

} // namespace
