// Where the Windows front end finds the user's settings file: quorvell\quorvell.conf in the
// roaming application-data folder, beside the user's other programs' settings.

#include "core/chat/ChatbotSettings.h"

#include <iostream>

#include <windows.h>

#include <shlobj.h>

std::string userSettingsPath() {
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) ||
        folder[0] == '\0') {
        return {};
    }
    return std::string(folder) + "\\quorvell\\quorvell.conf";
}

ChatbotEndpoint chatbotEndpointWithUserSettings(const ChatbotEndpoint& built) {
    return chatbotEndpointFromFile(built, userSettingsPath(), std::cerr);
}
