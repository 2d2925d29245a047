// The chat's edit boxes on Qt: their line breaks against the program's CR LF.
#include "qt/chat/EditBoxText.h"
#include "core/common/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(EditBoxTextTest, LineBreaksConvertAtTheControl) {
    EXPECT_EQ(toEditBoxText("a\r\nb\rc\nd"), QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(fromEditBoxText(QStringLiteral("a\nb\n")), "a\r\nb\r\n");
    EXPECT_EQ(fromEditBoxText(toEditBoxText("行一\r\n行二"_gbk)), "行一\r\n行二"_gbk);
}

} // namespace
