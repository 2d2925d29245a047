/*
 * Shows the self-closing box and returns the platform's answer minus one.
 */
#include "core/power/TimedNotice.h"

int showTimedNotice(Dialogs& dialogs, const NoticeOwnerFinder& findOwner, const Text& text,
                    const NoticeOptions& options) {
    // An owner given, even a null one, is used as is; only when none is given is the finder asked.
    NativeWindow* owner = options.owner ? *options.owner : (findOwner ? findOwner() : nullptr);
    return dialogs.timedMessageBox(owner, text, options.title, options.style, options.timeoutMs) -
           1;
}
