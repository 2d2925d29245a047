/*
 * Checks mergeCookies against a table of sent and received cookie texts, and then the helpers
 * cookieName, removeDuplicates and indexOfText on their own. Each row gives both inputs and the
 * expected merge. The test checks three things: the return value, that the sent variable was
 * overwritten with that same text, and that the received variable only lost its spaces.
 */
#include "core/chat/CookieMerging.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the gtest parameter name through the lambda in the instantiation, so it may
// only hold characters gtest accepts in test names.
struct MergeCase {
    const char* name;
    Text sent;
    Text received;
    Text merged;
};

class MergeCookiesTest : public ::testing::TestWithParam<MergeCase> {};

// Both arguments go to mergeCookies by reference, so it is given copies held in locals, which are
// inspected after the call.
TEST_P(MergeCookiesTest, GivesTheMergedTextInBothVariables) {
    Text sent = GetParam().sent;
    Text received = GetParam().received;
    EXPECT_EQ(mergeCookies(sent, received), GetParam().merged);
    EXPECT_EQ(sent, GetParam().merged);
    // The received text only loses its spaces.
    EXPECT_EQ(received, removeAllSpaces(GetParam().received));
}

// Received items come first, then the sent items whose names were not received. For example, "a=1;
// b=2" with "b=3" gives "b=3; a=1", and a received value of exactly "deleted" drops that name.
INSTANTIATE_TEST_SUITE_P(
    CookieTable, MergeCookiesTest,
    ::testing::Values(MergeCase{"ReceivedValueReplacesSentOne", "a=1; b=2", "b=3", "b=3; a=1"},
                      MergeCase{"DeletedCookieIsGoneWithItsOldValue", "a=1; b=2", "b=deleted",
                                "a=1"},
                      MergeCase{"DeletingAnUnknownCookieChangesNothing", "a=1", "c=deleted", "a=1"},
                      MergeCase{"NothingSentGivesTheReceivedItems", "", "x=1;y=2", "x=1; y=2"},
                      MergeCase{"SpacesGoFirstInsideValuesToo", "a = 1 ; b=2", "", "a=1; b=2"},
                      MergeCase{"FirstOfTwoSentItemsOfOneNameIsTaken", "a=1; a=2", "", "a=1"},
                      MergeCase{"ExactRepeatIsDropped", "", "a=1; a=1", "a=1"},
                      MergeCase{"ReceivedItemsAreNotComparedByName", "", "a=1; a=2", "a=1; a=2"},
                      MergeCase{"NamesAreComparedWithCase", "A=1", "a=2", "a=2; A=1"},
                      MergeCase{"OnlyTheExactLowercaseMarkDeletes", "deleted; x=DELETED", "",
                                "deleted; x=DELETED"},
                      MergeCase{"FullWidthSpacesGoToo",
                                "a=1\xA1\xA1; b=\xA1\xA1"
                                "2",
                                "", "a=1; b=2"},
                      MergeCase{"BothEmptyGiveEmpty", "", "", ""}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// The name ends at the first '=', so " a = 1=2" gives "a". A text with no '=' is a name as a
// whole, and "=x" has an empty one.
TEST(CookieHelpersTest, NameIsTheTrimmedTextBeforeTheFirstEquals) {
    EXPECT_EQ(cookieName(" a = 1=2"), "a");
    EXPECT_EQ(cookieName(" flag "), "flag");
    EXPECT_EQ(cookieName("=x"), "");
}

// indexOfText gives the last matching index, so it is 2 for the second "y", and -1 when nothing
// matches.
TEST(CookieHelpersTest, RemoveDuplicatesKeepsTheFirstOfEqualPiecesInOrder) {
    EXPECT_EQ(removeDuplicates("b=1; a=1; b=1; a=2", "; "), "b=1; a=1; a=2");
    EXPECT_EQ(removeDuplicates("", "; "), "");
    EXPECT_EQ(indexOfText({"x", "y", "y"}, "y"), 2);
    EXPECT_EQ(indexOfText({"x"}, "z"), -1);
}

} // namespace
