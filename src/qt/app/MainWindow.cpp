#include "qt/app/MainWindow.h"

#include "core/app/ClockLine.h"
#include "core/app/Services.h"
#include "core/common/Dialogs.h"
#include "core/common/ProgramState.h"
#include "core/power/PreparingPowerService.h"
#include "qt/app/GraphicButton.h"
#include "qt/app/PageButton.h"
#include "qt/assets/Assets.h"
#include "qt/batch/BatchPage.h"
#include "qt/calc/CalcPage.h"
#include "qt/chat/ChatPage.h"
#include "qt/common/Codec.h"
#include "qt/common/FormLayout.h"
#include "qt/common/FormTimer.h"
#include "qt/common/WindowPlacement.h"
#include "qt/notes/NotesPage.h"
#include "qt/power/PowerPage.h"
#include "qt/settings/SettingsPage.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWindow>

namespace {

QLabel* pictureBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                   const char* picture) {
    auto* box = placeControl(new QLabel(parent), name, left, top, width, height);
    const QPixmap pixmap = assetPicture(QString::fromUtf8(picture));
    box->setPixmap(pixmap);
    // A picture of the box's own size in device pixels is drawn as it is; only another size is
    // scaled to fit, which keeps a second, scaled copy of it.
    box->setScaledContents(pixmap.size() != QSize(width, height) * box->devicePixelRatioF());
    return box;
}

} // namespace

MainWindow::MainWindow(Services& services, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), services_(services) {
    setObjectName("MainWindow");
    setWindowTitle(QString::fromUtf8("“Quorvell^Milvo”"));
    buildForm();
    // The window is a dialog for its way of closing (Esc and the system's close both come to
    // reject(), and finished() tells whoever waits for it); its buttons are not dialog
    // buttons. Enter must click none of them: the focus starts on "关机", which asks nothing.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }
    runCreationSequence();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect whole = screen->geometry();
        move(whole.left() + (whole.width() - width()) / 2,
             whole.top() + (whole.height() - height()) / 2);
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::buildForm() {
    // The design size; the creation sequence sets the height the window really has.
    resize(500, 337);

    图片框1 = pictureBox(this, "图片框1", 0, 0, 500, 320, "background.png");

    选择夹2 = placeControl(new QTabWidget(图片框1), "选择夹2", 60, 40, 440, 280);
    // The page buttons do the navigation; the control's own tab strip is not drawn.
    选择夹2->tabBar()->hide();
    选择夹2->setDocumentMode(true);
    // A power action may end the program with the session before a signal could reach it.
    power_ =
        std::make_unique<PreparingPowerService>(services_.power, [this] { keepUnsavedNotes(); });
    powerPage = new PowerPage(services_.dialogs, services_.clock, *power_, services_.sound,
                              services_.state, 选择夹2);
    batchPage = new BatchPage(services_.dialogs, services_.clock, services_.trash, 选择夹2);
    notesPage = new NotesPage(services_.dialogs, services_.paths.documentsDir,
                              services_.paths.stateDir, 选择夹2);
    calcPage = new CalcPage(services_.dialogs, 选择夹2);
    chatPage = new ChatPage(services_.dialogs, services_.clock, services_.chatbot,
                            services_.makeChatRequest, 选择夹2);
    settingsPage = new SettingsPage(services_.appearance, services_.paths, 选择夹2);
    // Added in the order of Page, so each page's index is its Page.
    for (QWidget* page : std::initializer_list<QWidget*>{powerPage, batchPage, notesPage, calcPage,
                                                         chatPage, settingsPage}) {
        page->setAutoFillBackground(true);
        选择夹2->addTab(page, page->objectName());
    }
    选择夹2->setCurrentIndex(static_cast<int>(Page::Power));

    图片框3 = pictureBox(图片框1, "图片框3", 60, 40, 440, 10, "strip.png");
    图片框3->setAttribute(Qt::WA_TransparentForMouseEvents);

    PageButton** buttons[] = {&超级按钮1, &超级按钮2, &超级按钮3,
                              &超级按钮5, &超级按钮6, &超级按钮4};
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        const PageButtonSpec& spec = kPageButtons[i];
        // 超级按钮5 and 超级按钮6 stand on the window itself, the others on the background.
        QWidget* parent = spec.page == Page::Calc || spec.page == Page::Chat
                              ? static_cast<QWidget*>(this)
                              : 图片框1;
        *buttons[i] = placeControl(new PageButton(QString::fromUtf8(spec.caption), parent),
                                   spec.name, spec.left, 16, 50, 25);
        connect(*buttons[i], &QPushButton::clicked, this,
                [this, page = spec.page] { showPage(page); });
    }

    滑块 = pictureBox(图片框1, "滑块", 70, 40, 50, 3, "slider.png");
    滑块->setAttribute(Qt::WA_TransparentForMouseEvents);

    struct Graphic {
        GraphicButton** control;
        const char* name;
        const char* picture; // "<picture>.png" at rest, "<picture>_hover.png" under the mouse
        const char* role;
        int left, top, size;
    };
    const Graphic graphics[] = {
        {&图形按钮1, "图形按钮1", "minimise", "最小化", 433, 8, 30},
        {&图形按钮2, "图形按钮2", "close", "退出", 469, 8, 30},
        {&图形按钮8, "图形按钮8", "emblem", "时钟", 0, 200, 60},
        {&图形按钮3, "图形按钮3", "exit", "询问后退出", 0, 260, 60},
    };
    for (const Graphic& graphic : graphics) {
        const QString picture = QString::fromUtf8(graphic.picture);
        *graphic.control =
            placeControl(new GraphicButton(
                             assetPicture(picture + ".png"),
                             [hover = picture + "_hover.png"] { return assetPicture(hover); },
                             QString::fromUtf8(graphic.role), 图片框1),
                         graphic.name, graphic.left, graphic.top, graphic.size, graphic.size);
    }
    connect(图形按钮1, &QAbstractButton::clicked, this, [this] { placeMinimised(*this); });
    connect(图形按钮2, &QAbstractButton::clicked, this, &MainWindow::endProgramUnlessNotesStay);
    connect(图形按钮3, &QAbstractButton::clicked, this, &MainWindow::confirmExit);

    托盘菜单 = new QMenu(QString::fromUtf8("托盘菜单"), this);
    托盘菜单->setObjectName("托盘菜单");
    显示窗口 = 托盘菜单->addAction(QString::fromUtf8("显示窗口"));
    退出软件 = 托盘菜单->addAction(QString::fromUtf8("退出软件"));
    恢复透明度 = 托盘菜单->addAction(QString::fromUtf8("恢复透明度"));
    connect(显示窗口, &QAction::triggered, this, &MainWindow::showWindow);
    connect(退出软件, &QAction::triggered, this, &MainWindow::endProgramUnlessNotesStay);
    connect(恢复透明度, &QAction::triggered, this, [this] { setWindowAlpha(*this, 255); });

    时钟1 = new FormTimer("时钟1", 1000, this);
    connect(时钟1, &FormTimer::tick, this, &MainWindow::updateClockLine);

    orderTabWalk();
}

void MainWindow::orderTabWalk() {
    // The page control's own strip is not drawn, so neither it nor the control (whose focus
    // would pass to the strip) takes the focus; the pages' controls do.
    选择夹2->setFocusPolicy(Qt::NoFocus);
    选择夹2->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Tab walks the form's order: the page buttons, the shown page's controls (those of the
    // hidden pages are passed over), then the graphic buttons.
    // The text boxes pass Tab on, as a window's edit boxes do, instead of typing it.
    for (QTextEdit* box : 选择夹2->findChildren<QTextEdit*>()) {
        box->setTabChangesFocus(true);
    }
    for (QPlainTextEdit* box : 选择夹2->findChildren<QPlainTextEdit*>()) {
        box->setTabChangesFocus(true);
    }
    QList<QWidget*> walk{超级按钮1, 超级按钮2, 超级按钮3, 超级按钮5, 超级按钮6, 超级按钮4};
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (选择夹2->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus)) {
            walk.append(next);
        }
    }
    walk << 图形按钮1 << 图形按钮2 << 图形按钮8 << 图形按钮3;
    for (qsizetype i = 1; i < walk.size(); ++i) {
        setTabOrder(walk[i - 1], walk[i]);
    }
}

void MainWindow::runCreationSequence() {
    settingsPage->locateSkinLibrary(services_.paths.skinDefaultPath);
    settingsPage->applyCurrentSkin();
    // The form's size is the window's for good: a window manager offers no resize of a window
    // whose smallest and largest sizes are the same.
    setFixedSize(width(), 320);
    batchPage->registerDropTarget(选择夹2);
    services_.state.powerStatusText.clear();
    services_.state.alarmStatusText.clear();
    setWindowAlpha(*this, 225);
    addTrayIcon();
    calcPage->startWithFirstOperand();
    notesPage->readNotes();
    batchPage->resetProgressDisplay();
    chatPage->writeHelpText();
}

void MainWindow::addTrayIcon() {
    trayIcon = new QSystemTrayIcon(programIcon(), this);
    trayIcon->setToolTip("Halvane");
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    handleTrayEvent(TrayEvent::Click);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    handleTrayEvent(TrayEvent::DoubleClick);
                    break;
                case QSystemTrayIcon::Context:
                    handleTrayEvent(TrayEvent::Context);
                    break;
                default:
                    break;
                }
            });
    // Without a notification area the program simply has no tray icon.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon->show();
    }
}

void MainWindow::runUntilClosed() {
    // Not modal: a modal window would take the input of every other window of the program,
    // the tray icon's among them.
    QEventLoop closed;
    connect(this, &QDialog::finished, &closed, &QEventLoop::quit);
    setWindowModality(Qt::NonModal);
    show();
    closed.exec(QEventLoop::DialogExec);
}

void MainWindow::showPage(Page page) {
    for (const PageButtonSpec& spec : kPageButtons) {
        if (spec.page == page) {
            选择夹2->setCurrentIndex(static_cast<int>(page));
            滑块->move(spec.left, 滑块->y());
            return;
        }
    }
}

void MainWindow::updateClockLine() {
    powerPage->showClockLine(clockLineText(services_.clock.now(), services_.state.powerStatusText,
                                           services_.state.alarmStatusText));
}

void MainWindow::handleTrayEvent(TrayEvent type) {
    switch (type) {
    case TrayEvent::DoubleClick:
        show();
        break;
    case TrayEvent::Context:
        托盘菜单->popup(QCursor::pos() + QPoint(3, 3));
        break;
    default:
        break;
    }
}

void MainWindow::confirmExit() {
    if (services_.dialogs.messageBox("真的要退出吗？"_gbk, "提示信息"_gbk,
                                     MessageStyle::OkCancel) == MessageAnswer::Ok) {
        endProgramUnlessNotesStay();
    }
}

void MainWindow::endProgramUnlessNotesStay() {
    if (notesPage->mayClose()) {
        services_.endProgram();
    }
}

void MainWindow::reject() {
    if (notesPage->mayClose()) {
        QDialog::reject();
    }
}

void MainWindow::bringForward() {
    showWindow();
    raise();
    activateWindow();
}

void MainWindow::offerRecoveredNotes() {
    notesPage->offerRecoveredNotes();
}

void MainWindow::keepUnsavedNotes() {
    notesPage->keepUnsavedNotesBeforeEnd();
}

void MainWindow::showWindow() {
    show();
    placeCentred(*this);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // A press anywhere on the surface may start a drag of the window; the drag itself starts
    // with the first move of the pressed pointer. A move handed to the window system on the
    // press alone would, after a release without a move (a touchpad tap), leave some window
    // managers moving the window with the pointer until the next click.
    dragState_ = DragState::Pressed;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || dragState_ == DragState::None) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    if (dragState_ == DragState::Pressed) {
        // The window system moves the window where it can; otherwise it follows the pointer
        // here.
        const bool systemMove = windowHandle() && windowHandle()->startSystemMove();
        dragState_ = systemMove ? DragState::None : DragState::Following;
    }
    if (dragState_ == DragState::Following) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
    event->accept();
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragState_ = DragState::None;
    QDialog::mouseReleaseEvent(event);
}
