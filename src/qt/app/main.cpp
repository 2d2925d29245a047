// Quorvell: a small desktop time assistant.

#include "core/app/Services.h"
#include "core/app/StateFolder.h"
#include "core/chat/BuiltInChatbot.h"
#include "core/chat/ChatbotSettings.h"
#include "core/chat/HttpModule.h"
#include "core/common/Clock.h"
#include "core/common/FileSizeSignal.h"
#include "core/common/ProgramState.h"
#include "core/settings/Appearance.h"
#include "core/settings/SkinLocation.h"
#include "qt/app/EndSignals.h"
#include "qt/app/Fonts.h"
#include "qt/app/GuardedApplication.h"
#include "qt/app/MainWindow.h"
#include "qt/app/SingleInstance.h"
#include "qt/app/SplashWindow.h"
#include "qt/assets/Assets.h"
#include "qt/batch/FreedesktopTrash.h"
#include "qt/common/Codec.h"
#include "qt/common/QtDialogs.h"
#include "qt/common/QtTranslations.h"
#include "qt/power/LinuxPowerService.h"
#include "qt/power/ModuleSoundPlayer.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <atomic>
#include <chrono>

#ifndef QUORVELL_SKIN_DEFAULT_PATH
#define QUORVELL_SKIN_DEFAULT_PATH ""
#endif
#ifndef QUORVELL_SYSTEM_LIBRARY_DIR
#define QUORVELL_SYSTEM_LIBRARY_DIR ""
#endif
#ifndef QUORVELL_MODULE_DIR
#define QUORVELL_MODULE_DIR ""
#endif

int main(int argc, char** argv) {
    // A write past the file-size limit fails like any other write instead of ending the program.
    ignoreFileSizeSignal();
    GuardedApplication app(argc, argv);
    const Text stateDir =
        xdgStateFolder(fromQt(qEnvironmentVariable("XDG_STATE_HOME")), fromQt(QDir::homePath()));
    // A second start hands over to the running copy, which brings its window forward.
    SingleInstance instance(stateDir);
    if (instance.handedOver()) {
        return 0;
    }
    installQtTranslations(app);
    QApplication::setApplicationName("Quorvell");
    // The program ends through its own end alone. A box closed while no other window shows (a
    // question at start, before the main window is up) must not end it with the notes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programIcon());
    installProgramFonts();

    ProgramState state;
    // Made before the release below, so that its clean-up runs while it still exists.
    Appearance appearance(state);
    const ProgramState::ReleaseAtEnd release(state);

    SystemClock clock;
    QtDialogs dialogs;
    app.setDialogs(&dialogs);
    // What the first window does not need is loaded or connected when first used: the buses
    // on the first power action, the audio libraries on the first ring, libcurl with the first
    // chat message. The modules lie beside the program (a build) or where the install put them.
    LinuxPowerService power([] { return QDBusConnection::systemBus(); },
                            [] { return QDBusConnection::sessionBus(); });
    const QStringList moduleFolders{QApplication::applicationDirPath(),
                                    QString::fromUtf8(QUORVELL_MODULE_DIR)};
    ModuleSoundPlayer sound(moduleFolders);
    HttpModule http(nativeNames(moduleFolders));
    // Deleted files go to the desktop's trash; the home trash lies in the user's data folder.
    FreedesktopTrash trash(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .toStdString(),
        mountPointOf, clock);
    const ProgramPaths paths{
        fromQt(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
        fromQt(QApplication::applicationDirPath()),
        fromQt(QString::fromUtf8(QUORVELL_SYSTEM_LIBRARY_DIR)),
        fromQt(QString::fromUtf8(QUORVELL_SKIN_DEFAULT_PATH)),
        stateDir,
    };
    Services services{state,
                      appearance,
                      dialogs,
                      clock,
                      power,
                      sound,
                      paths,
                      [] { QCoreApplication::exit(0); },
                      chatbotEndpointWithUserSettings(builtInChatbotEndpoint()),
                      [&http](const std::atomic<bool>* stop, std::chrono::milliseconds limit) {
                          return http.makeRequest(stop, limit);
                      },
                      &trash};
    const EndSignals endSignals(services.endProgram);
    // Where the skin library lies is settled once before any window, with no preferred path;
    // the main window settles it again with the built-in default.
    appearance.skinLibraryPath = locateSkinLibrary(paths, Text());

    SplashWindow splash(dialogs, [&services, &endSignals, &app, &instance] {
        MainWindow window(services);
        QObject::connect(&instance, &SingleInstance::windowWanted, &window,
                         &MainWindow::bringForward);
        // Ended from outside, the program first keeps the notes not yet saved.
        QObject::connect(&endSignals, &EndSignals::ending, &window, &MainWindow::keepUnsavedNotes);
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                         &MainWindow::keepUnsavedNotes);
        window.offerRecoveredNotes();
        window.runUntilClosed();
        // However the window's loop ended, notes the user did not give up are kept.
        window.keepUnsavedNotes();
        // Closing the main window, by Esc or the system's close, ends the program as its
        // exit command does.
        services.endProgram();
    });

    QApplication::exec();
    return 0;
}
