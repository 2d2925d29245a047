/*
 * Tests the settings page inside MainWindow. Creating the window looks up the skin library, beside
 * the program or in the system directory. The scheme radios store a skin blob in Appearance and
 * change the application palette, and the opacity slider sets windowAlpha, the window opacity and
 * a caption. ApplicationLookGuard compares against and can bring back the look from before each
 * test. It is created after WidgetTest::SetUp and released before WidgetTest::TearDown, so a
 * palette changed in one test does not reach the next. installLibrary places the test-built
 * library where the lookup is meant to find it.
 */
#include "qt/settings/SettingsPage.h"
#include "ApplicationLookGuard.h"
#include "Contrast.h"
#include "WidgetTest.h"
#include "core/settings/Appearance.h"
#include "core/settings/SkinLocation.h"
#include "core/settings/SkinSchemes.h"
#include "qt/app/MainWindow.h"
#include "qt/app/PageButton.h"
#include "qt/assets/Assets.h"
#include "qt/common/Codec.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <memory>

namespace {

// The main window's frame behind the page buttons, at its lightest.
const QColor kFrame("#34445A");

class SettingsPageTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Created after the base set-up so the look it records is the one that set-up left.
        look = std::make_unique<ApplicationLookGuard>();
    }
    void TearDown() override {
        // Released first, so the look is put back while the base fixture's state still exists.
        look.reset();
        WidgetTest::TearDown();
    }

    // Puts the library this build made into `folder` (a link, so one copy is ever loaded).
    void installLibrary(const QString& folder) const {
        ASSERT_TRUE(QDir().mkpath(folder));
        // QFile::link makes a symbolic link, so both folders point at the one built file.
        ASSERT_TRUE(QFile::link(QString::fromUtf8(QUORVELL_TEST_SKIN_LIBRARY),
                                folder + "/" + kSkinLibraryFileName));
    }
    QString programDir() const { return toQt(services.paths.programDir); }
    QString systemDir() const { return toQt(services.paths.systemLibraryDir); }

    // The radios are found by object name; number starts at 1, so 单选框1 is the first radio.
    static QRadioButton* radio(const MainWindow& window, int number) {
        return window.settingsPage->findChild<QRadioButton*>(QString::fromUtf8("单选框") +
                                                             QString::number(number));
    }
    static QByteArray blob(int number) {
        // kSkinSchemes is indexed from 0, hence number - 1.
        return assetBytes(QString::fromUtf8(kSkinSchemes[number - 1].blobName));
    }
    // Copies the stored skin bytes into a QByteArray so they can be compared with the asset bytes
    // directly.
    QByteArray skinData() const {
        return QByteArray(appearance.skinData.data(),
                          static_cast<qsizetype>(appearance.skinData.size()));
    }

    std::unique_ptr<ApplicationLookGuard> look;
};

TEST_F(SettingsPageTest, CreationFindsTheLibraryBesideTheProgramAndKeepsTheOwnLook) {
    installLibrary(programDir());
    MainWindow window(services);
    // The stored path is the folder joined with the library's file name.
    EXPECT_EQ(appearance.skinLibraryPath, services.paths.programDir + "/libSkinH_EL.so");
    EXPECT_TRUE(appearance.skinData.empty());
    EXPECT_TRUE(look->unchanged());
    EXPECT_TRUE(radio(window, 1)->isChecked());
}

TEST_F(SettingsPageTest, CreationPrefersTheSystemDirectoryCopy) {
    installLibrary(programDir());
    // With a copy in both places, the system directory copy is the one chosen.
    installLibrary(systemDir());
    MainWindow window(services);
    EXPECT_EQ(appearance.skinLibraryPath, services.paths.systemLibraryDir + "/libSkinH_EL.so");
}

// The look's texts are freed with the program-wide state, once.
TEST(Appearance, IsReleasedWithTheProgramState) {
    ProgramState state;
    Appearance appearance(state);
    appearance.skinLibraryPath = "/lib/libSkinH_EL.so";
    appearance.skinData = std::string(4096, 'x');
    // Releasing the program state must empty both texts of an Appearance that was built on it.
    state.releaseGlobals();
    EXPECT_TRUE(appearance.skinLibraryPath.empty());
    EXPECT_TRUE(appearance.skinData.empty());
    // A capacity equal to that of a fresh empty string shows the 4,096 bytes were freed, not only
    // cleared.
    EXPECT_EQ(appearance.skinData.capacity(), std::string().capacity());
}

class SchemeRadioTest : public SettingsPageTest,
                        public ::testing::WithParamInterface<SkinSchemeSpec> {};

TEST_P(SchemeRadioTest, ClickAppliesTheSchemeToTheWholeProgram) {
    installLibrary(programDir());
    MainWindow window(services);
    const int number = GetParam().radio;
    // click() checks the radio and emits the signals a user click would.
    radio(window, number)->click();
    // A palette reaches the widgets through posted events, as the event loop would deliver.
    QApplication::processEvents();

    EXPECT_TRUE(radio(window, number)->isChecked());
    EXPECT_EQ(skinData(), blob(number));
    EXPECT_EQ(appearance.skinData.size(), static_cast<std::size_t>(GetParam().blobLength));
    EXPECT_NE(QApplication::palette(), look->palette());
    EXPECT_NE(window.settingsPage->palette().color(QPalette::Window),
              look->palette().color(QPalette::Window));
    // The page buttons stand on the dark frame; the scheme keeps their captions readable.
    const QColor caption = window.超级按钮1->property("textColor").value<QColor>();
    // 4.5:1 is the WCAG contrast minimum for normal text, measured against the frame at its
    // lightest.
    EXPECT_GE(contrastRatio(caption, kFrame), 4.5) << caption.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SettingsPage, SchemeRadioTest, ::testing::ValuesIn(kSkinSchemes),
                         [](const auto& info) {
                             // Gives names such as Radio6.
                             return "Radio" + std::to_string(info.param.radio);
                         });

TEST_F(SettingsPageTest, TheSameSchemeChosenTwiceIsAppliedTwice) {
    installLibrary(programDir());
    MainWindow window(services);
    radio(window, 6)->click();
    const QPalette applied = QApplication::palette();
    // The look is put back first, so the second click has a visible change to make.
    look->restore();
    ASSERT_NE(QApplication::palette(), applied);

    radio(window, 6)->click();
    EXPECT_EQ(QApplication::palette(), applied);
}

TEST_F(SettingsPageTest, WithoutALibraryAClickChangesNothingVisible) {
    MainWindow window(services);
    // When no library is found, the stored path falls back to the default skin path.
    EXPECT_EQ(appearance.skinLibraryPath, services.paths.skinDefaultPath);
    radio(window, 9)->click();
    EXPECT_TRUE(radio(window, 9)->isChecked());
    EXPECT_FALSE(radio(window, 1)->isChecked());
    // The scheme's blob is still stored even though nothing can apply it.
    EXPECT_EQ(skinData(), blob(9));
    EXPECT_TRUE(look->unchanged());
    // No message box is shown for the missing library.
    EXPECT_TRUE(dialogs.boxes().empty());
}

// ---- opacity

struct SliderCase {
    int position;
    // The rows fit 255 × (100 − position) / 100, rounded down; for example position 50 gives
    // 127.5, stored as 127.
    int alpha;
};

class SliderTest : public SettingsPageTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, PositionSetsTheOpacityAndTheCaption) {
    MainWindow window(services);
    // The slider starts at 1, so it is moved elsewhere first to come back to 1 as a change.
    window.settingsPage->滑块条1->setValue(GetParam().position == 1 ? 2 : 1);
    window.settingsPage->滑块条1->setValue(GetParam().position);
    EXPECT_EQ(appearance.windowAlpha, GetParam().alpha);
    // Opacity is the alpha scaled to the range 0 to 1.
    EXPECT_DOUBLE_EQ(window.windowOpacity(), GetParam().alpha / 255.0);
    EXPECT_EQ(fromQt(window.settingsPage->透明标签窗口->text()),
              "窗口透明数值："_gbk + decimal(GetParam().alpha));
}

INSTANTIATE_TEST_SUITE_P(SettingsPage, SliderTest,
                         ::testing::Values(SliderCase{1, 252}, SliderCase{50, 127},
                                           SliderCase{99, 2}, SliderCase{100, 0}),
                         [](const auto& info) {
                             return "Position" + std::to_string(info.param.position);
                         });

TEST_F(SettingsPageTest, BeforeTheSliderMovesTheCaptionHasNoNumberAndTheWindowIs225) {
    MainWindow window(services);
    EXPECT_EQ(window.settingsPage->透明标签窗口->text(), QString::fromUtf8("窗口透明数值："));
    // The starting opacity of 225/255 is not the 252 that slider position 1 gives once the slider
    // moves.
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 225 / 255.0);
    const QSlider* slider = window.settingsPage->滑块条1;
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->pageStep(), 5);
}

TEST_F(SettingsPageTest, RestoringOpacityMakesTheWindowOpaqueAndLeavesSliderAndCaption) {
    MainWindow window(services);
    window.settingsPage->滑块条1->setValue(100);
    ASSERT_DOUBLE_EQ(window.windowOpacity(), 0.0);

    // Triggering the action changes only the window opacity; the slider, the caption and
    // windowAlpha keep the value from position 100.
    window.恢复透明度->trigger();
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    EXPECT_EQ(window.settingsPage->滑块条1->value(), 100);
    EXPECT_EQ(window.settingsPage->透明标签窗口->text(), QString::fromUtf8("窗口透明数值：0"));
    EXPECT_EQ(appearance.windowAlpha, 0);
}

TEST_F(SettingsPageTest, SchemeAndOpacityStayIndependent) {
    installLibrary(programDir());
    MainWindow window(services);
    window.settingsPage->滑块条1->setValue(50);
    // The scheme is applied after the opacity is set, and the opacity must survive it.
    radio(window, 3)->click();
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 127 / 255.0);
    const QPalette applied = QApplication::palette();
    // Moving the slider afterwards must leave the scheme's palette and stored blob alone.
    window.settingsPage->滑块条1->setValue(20);
    EXPECT_EQ(QApplication::palette(), applied);
    EXPECT_EQ(skinData(), blob(3));
}

} // namespace
