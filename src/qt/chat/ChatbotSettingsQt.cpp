// Where the Qt front end finds the user's settings file.

#include "core/chat/ChatbotSettings.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <iostream>

// The settings path under Qt's writable generic config folder, in the file system's encoding;
// empty when Qt names no such folder.
std::string userSettingsPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) {
        return {};
    }
    return QFile::encodeName(folder + QStringLiteral("/quorvell/quorvell.conf")).toStdString();
}

// Hands the file reader `built` as the base endpoint and standard error as its output stream.
ChatbotEndpoint chatbotEndpointWithUserSettings(const ChatbotEndpoint& built) {
    return chatbotEndpointFromFile(built, userSettingsPath(), std::cerr);
}
