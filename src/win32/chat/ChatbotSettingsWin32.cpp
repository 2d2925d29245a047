// Where the Windows front end finds the user's settings file: quorvell\quorvell.conf in the
// roaming application-data folder, beside the user's other programs' settings.

#include "core/chat/ChatbotSettings.h"

#include <iostream>
#include <sstream>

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
    // A GUI program's standard error goes nowhere unless it was redirected, so what is wrong
    // with the file also goes to the debugger's output, where a Windows user looking for
    // why the program ignores the file (DebugView, a debugger) finds it.
    std::ostringstream complaints;
    const ChatbotEndpoint endpoint = chatbotEndpointFromFile(built, userSettingsPath(), complaints);
    if (!complaints.str().empty()) {
        std::cerr << complaints.str();
        ::OutputDebugStringA(complaints.str().c_str());
    }
    return endpoint;
}
