// What the user sees of each page, under the program's own look and under each of the nine
// colour schemes: every control stands inside its page, every caption is whole, the notes cell
// editor stays inside its cell and the list, and a time list opens at most 20 rows high on its
// selected item. ctest runs this program at scale 1 and again with QT_SCALE_FACTOR=2.

#include "ApplicationLookGuard.h"
#include "WidgetTest.h"
#include "core/app/Navigation.h"
#include "core/settings/SkinLocation.h"
#include "core/settings/SkinSchemes.h"
#include "qt/app/Fonts.h"
#include "qt/app/MainWindow.h"
#include "qt/app/PageButton.h"
#include "qt/common/Codec.h"
#include "qt/common/FormTimer.h"
#include "qt/notes/NotesPage.h"
#include "qt/power/PowerPage.h"
#include "qt/settings/SettingsPage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <sstream>
#include <string>

namespace {

// One parameter of the suite: `name` becomes the suffix of each test's name.
struct LookCase {
    const char* name;
    int radio; // 0: the program's own look, no scheme chosen
};

// The program's own look comes first, then one case for each scheme. `names` is indexed by `radio
// - 1`, so the schemes' radios must run from 1 to 9; for example, radio 3 gives "compact".
std::vector<LookCase> everyLook() {
    std::vector<LookCase> looks{{"own_look", 0}};
    const char* const names[] = {"grey_white",  "black", "compact", "blue", "red",
                                 "blue_violet", "pure",  "green",   "wood"};
    for (const SkinSchemeSpec& scheme : kSkinSchemes) {
        looks.push_back({names[scheme.radio - 1], scheme.radio});
    }
    return looks;
}

// For example, QRect(5, 6, 70, 20) is written as "5,6 70x20".
std::string describe(const QRect& r) {
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

std::string nameOf(const QWidget* control) {
    return control->objectName().toStdString();
}

// A caption as it is drawn: an "&" only marks the key of a mnemonic.
QString drawnText(QString text) {
    // The placeholder keeps an escaped "&&" from being removed with the mnemonic marks. For
    // example, "A&&B &Save" becomes "A\x01B &Save", then "A\x01B Save", then "A&B Save".
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove('&')
        .replace('\x01', '&');
}

// The form's controls are named after the form; the parts Qt builds inside them are not.
bool isFormControl(const QWidget* widget) {
    // Controls with no name, and controls whose name starts with "qt_", are left out of the layout
    // checks.
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QStringLiteral("qt_"));
}

// Each test runs once for every case that everyLook returns.
class LayoutTest : public WidgetTest, public ::testing::WithParamInterface<LookCase> {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        look = std::make_unique<ApplicationLookGuard>();
        installProgramFonts();
        const QString programDir = toQt(services.paths.programDir);
        ASSERT_TRUE(QDir().mkpath(programDir));
        // This links the test's skin library into the program directory under the file name the
        // program looks for, before the window is built.
        ASSERT_TRUE(QFile::link(QString::fromUtf8(QUORVELL_TEST_SKIN_LIBRARY),
                                programDir + "/" + kSkinLibraryFileName));
        window = std::make_unique<MainWindow>(services);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // When radio is 0, no scheme is clicked. Otherwise the scheme's radio button is found by
        // its name plus the number and clicked. A non-empty application style sheet is the sign
        // that the scheme was applied.
        if (GetParam().radio > 0) {
            auto* radio = window->settingsPage->findChild<QRadioButton*>(
                QString::fromUtf8("单选框") + QString::number(GetParam().radio));
            ASSERT_NE(radio, nullptr);
            radio->click();
            ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the scheme was not applied";
        }
        // The longest texts the captions take in use.
        clock.set(2019, 12, 26, 12, 30, 59);
        window->updateClockLine();
        window->settingsPage->滑块条1->setValue(3);
        // Pending events are processed here, so the captions already carry the clock and slider
        // values before any test measures them.
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        look.reset();
        WidgetTest::TearDown();
    }

    // Events are processed before currentWidget is read, so the page switch and its layout have
    // taken effect.
    QWidget* page(Page shown) {
        window->showPage(shown);
        QApplication::processEvents();
        return window->选择夹2->currentWidget();
    }

    std::unique_ptr<ApplicationLookGuard> look;
    std::unique_ptr<MainWindow> window;
};

// Each caption fits the room its control draws it in.
void expectWholeText(QWidget* control) {
    // The control's own font is used for measuring, since a scheme's style sheet can change it.
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
        // The room for the text is the contents rectangle less the label's margin on all four
        // sides.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        EXPECT_LE(metrics.horizontalAdvance(drawnText(label->text())), room.width())
            << nameOf(label) << " cuts \"" << label->text().toStdString() << "\"";
        EXPECT_LE(metrics.height(), room.height()) << nameOf(label) << " cuts its text's height";
    }
    // A PageButton is measured against its whole width and height, with its text taken as is. Any
    // other push button with a caption is measured against the contents rectangle its style gives
    // it.
    if (auto* page = qobject_cast<PageButton*>(control)) {
        EXPECT_LE(metrics.horizontalAdvance(page->text()), page->width()) << nameOf(page);
        EXPECT_LE(metrics.height(), page->height()) << nameOf(page);
    } else if (auto* button = qobject_cast<QPushButton*>(control);
               button && !button->text().isEmpty()) {
        // The option is built from the button itself, so the style computes the contents rectangle
        // for this button's state, font and text.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(metrics.horizontalAdvance(drawnText(button->text())), room.width())
            << nameOf(button) << " cuts \"" << button->text().toStdString() << "\" in "
            << describe(room);
        EXPECT_LE(metrics.height(), room.height()) << nameOf(button) << " in " << describe(room);
    }
    if (auto* group = qobject_cast<QGroupBox*>(control); group && !group->title().isEmpty()) {
        // The title, drawn bold by some styles, between the frame's corners.
        QFont bold = group->font();
        bold.setBold(true);
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(drawnText(group->title())) + 16,
                  group->width())
            << nameOf(group);
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        // Every item is checked, not only the current one, because whichever item is picked is
        // drawn in the same edit field.
        for (int item = 0; item < list->count(); ++item) {
            EXPECT_LE(metrics.horizontalAdvance(list->itemText(item)), field.width())
                << nameOf(list) << " cuts item \"" << list->itemText(item).toStdString() << "\"";
        }
        EXPECT_LE(metrics.height(), field.height()) << nameOf(list) << " in " << describe(field);
    }
}

// Each page is first checked to lie inside the page container. Then each visible, named, non-empty
// control on it is checked. `checked` above zero keeps a page whose controls were all skipped from
// passing with nothing tested.
TEST_P(LayoutTest, EveryControlStandsInsideItsPageWithItsTextWhole) {
    for (const PageButtonSpec& spec : kPageButtons) {
        QWidget* shown = page(spec.page);
        SCOPED_TRACE(std::string("page ") + spec.caption);
        ASSERT_TRUE(window->选择夹2->rect().contains(
            QRect(shown->mapTo(window->选择夹2, QPoint(0, 0)), shown->size())));
        int checked = 0;
        for (QWidget* control : shown->findChildren<QWidget*>()) {
            // isVisibleTo(shown) judges visibility relative to the page itself, not to the window.
            if (!isFormControl(control) || !control->isVisibleTo(shown) ||
                control->size().isEmpty()) {
                continue;
            }
            ++checked;
            const QRect onPage(control->mapTo(shown, QPoint(0, 0)), control->size());
            EXPECT_TRUE(shown->rect().contains(onPage))
                << nameOf(control) << " at " << describe(onPage) << " leaves the page "
                << describe(shown->rect());
            // The check against the direct parent catches a control that overflows its group box
            // while still lying inside the page.
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
                << nameOf(control) << " leaves " << nameOf(control->parentWidget());
            expectWholeText(control);
        }
        EXPECT_GT(checked, 0);
    }
    // The page buttons sit outside the pages, so their captions are checked here separately.
    for (PageButton* button : window->findChildren<PageButton*>()) {
        expectWholeText(button);
    }
}

// Every cell, the first and the last column included, at the top of the list and in the last
// row shown, and in a list scrolled sideways.
TEST_P(LayoutTest, TheNotesCellEditorStaysInsideItsCellAndTheList) {
    QWidget* notes = page(Page::Notes);
    NotesPage& notesPage = *window->notesPage;
    QTreeWidget& list = *notesPage.超级列表框1;
    QLineEdit& editor = *notesPage.编辑框6;
    // Thirty notes make the list taller than its viewport, so a cut last row and a sideways scroll
    // can both occur.
    for (int i = 0; i < 30; ++i) {
        notesPage.addNote();
    }
    QApplication::processEvents();
    const QRect viewport(list.viewport()->mapTo(notes, QPoint(0, 0)), list.viewport()->size());
    // The last row shown whole (a press on a row the list's edge cuts scrolls the list first).
    int lastShown = list.indexAt(QPoint(1, list.viewport()->height() - 1)).row();
    // QRect's bottom is top plus height minus 1. With a viewport 200 high and rows 20 high, row 9
    // ends at 199 and is whole. With rows 22 high, row 9 ends at 219, which is 200 or more, so it
    // is cut and row 8 is used instead.
    if (list.visualRect(list.model()->index(lastShown, 0)).bottom() >= list.viewport()->height()) {
        --lastShown;
    }
    // A value above 0 makes the first row and the last shown row two different rows.
    ASSERT_GT(lastShown, 0);
    for (const int scrolled : {0, 30}) {
        for (const int row : {0, lastShown}) {
            for (int column = 0; column < kNoteColumns; ++column) {
                // The scroll value is set again before every cell, so each cell starts from the
                // same sideways offset whatever the one before left behind.
                list.horizontalScrollBar()->setValue(scrolled);
                SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column) +
                             ", scrolled " + std::to_string(scrolled));
                const QModelIndex index = list.model()->index(row, column);
                // The double click lands in the centre of the cell's shown part, so a cell partly
                // scrolled out of view is still hit inside the viewport.
                QTest::mouseDClick(
                    list.viewport(), Qt::LeftButton, {},
                    list.visualRect(index).intersected(list.viewport()->rect()).center());
                ASSERT_TRUE(editor.isVisible());
                ASSERT_EQ(notesPage.noteEditRow, row);
                ASSERT_EQ(notesPage.noteEditColumn, column);
                const QRect cellRect = list.visualRect(index);
                const QRect cell(list.viewport()->mapTo(notes, cellRect.topLeft()),
                                 cellRect.size());
                EXPECT_TRUE(cell.contains(editor.geometry()))
                    << "editor " << describe(editor.geometry()) << ", cell " << describe(cell);
                EXPECT_TRUE(viewport.contains(editor.geometry()))
                    << "editor " << describe(editor.geometry()) << ", list's rows "
                    << describe(viewport);
                EXPECT_GE(editor.height(), editor.minimumSizeHint().height())
                    << "the edited text is cut";
                // The expected editor is the cell less its top pixel, clipped to the viewport. For
                // example, cell (10,40 80x20) gives (10,41 80x19); with a viewport starting at x
                // 15, it gives (15,41 75x19).
                EXPECT_EQ(editor.geometry(), cell.adjusted(0, 1, 0, 0).intersected(viewport))
                    << "the editor does not fill the shown part of its cell";
                // Escape must close the editor, so that each cell starts with no editor open.
                QTest::keyClick(&editor, Qt::Key_Escape);
                ASSERT_FALSE(editor.isVisible());
            }
        }
    }
}

// Each time list opens below itself, at most 20 rows high, on the item it shows.
TEST_P(LayoutTest, ATimeListOpensAtMostTwentyRowsHighOnItsSelectedItem) {
    page(Page::Power);
    PowerPage& power = *window->powerPage;
    // The lists stop following the clock, as after a user's pick, so a tick during a slow run
    // moves no list while it is open.
    power.时钟6->setPeriod(0);
    power.时钟7->setPeriod(0);
    for (QComboBox* list : {power.组合框时1, power.组合框分1, power.组合框秒1, power.组合框时,
                            power.组合框分, power.组合框秒}) {
        SCOPED_TRACE(nameOf(list));
        // This picks the seventh item from the end, so the popup has to scroll to bring it into
        // sight. For a list of 60 items, that is index 53.
        list->setCurrentIndex(list->count() - 7);
        list->showPopup();
        QAbstractItemView& view = *list->view();
        QWidget* popup = view.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        // The height of the first row is taken as the height of every row.
        const int rowHeight = view.visualRect(view.model()->index(0, 0)).height();
        ASSERT_GT(rowHeight, 0);
        int rowsShown = 0;
        for (int row = 0; row < list->count(); ++row) {
            // Rows only partly inside the viewport also count as shown.
            rowsShown +=
                view.visualRect(view.model()->index(row, 0)).intersects(view.viewport()->rect())
                    ? 1
                    : 0;
        }
        EXPECT_LE(rowsShown, 20);
        EXPECT_LE(view.viewport()->height(), 20 * rowHeight);
        // The popup is allowed two rows' height beyond the 20 rows.
        EXPECT_LE(popup->height(), 20 * rowHeight + 2 * rowHeight)
            << "a popup " << popup->height() << " pixels high";
        EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())))
            << "the selected item is not in sight";
        // The row current in the popup must be the list's selected item.
        EXPECT_EQ(view.currentIndex().row(), list->currentIndex());
        list->hidePopup();
    }
}

// Each test's name takes the case's name as its suffix, for example "own_look". That is why the
// names are made only of letters and underscores.
INSTANTIATE_TEST_SUITE_P(Looks, LayoutTest, ::testing::ValuesIn(everyLook()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
