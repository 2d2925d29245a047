// The skin library's one export, called as the program calls it: looked up by name in the
// library this build made.

#include "skinlib/SkinAttach.h"
#include "ApplicationLookGuard.h"
#include "core/settings/SkinSchemes.h"
#include "qt/assets/Assets.h"

#include <QLibrary>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string shippedBlob(int radio) {
    const QByteArray bytes = assetBytes(QString::fromUtf8(kSkinSchemes[radio - 1].blobName));
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

TEST(SkinAttach, ExportRefusesBadArgumentsWithANonZeroResult) {
    const ApplicationLookGuard look;
    QLibrary raw(QString::fromUtf8(QUORVELL_TEST_SKIN_LIBRARY));
    const auto attach =
        reinterpret_cast<decltype(&SkinH_AttachRes)>(raw.resolve("SkinH_AttachRes"));
    ASSERT_NE(attach, nullptr);
    const std::string blob = shippedBlob(3);
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob.data());
    const int size = static_cast<int>(blob.size());
    EXPECT_EQ(attach(nullptr, 10, nullptr, 0, 0, 0), kSkinBadArguments);
    EXPECT_EQ(attach(bytes, -1, nullptr, 0, 0, 0), kSkinBadArguments);
    EXPECT_EQ(attach(bytes, size, nullptr, 30, 0, 0), kSkinBadArguments);
    EXPECT_EQ(attach(bytes, size - 1, nullptr, 0, 0, 0), kSkinMalformed);
    EXPECT_TRUE(look.unchanged());
    // A password is accepted and not used.
    EXPECT_EQ(attach(bytes, size, "secret", 0, 0, 0), kSkinAttached);
    EXPECT_FALSE(look.unchanged());
}

} // namespace
