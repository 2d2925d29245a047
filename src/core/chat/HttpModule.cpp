/*
 * Loads the HTTP module through ProgramModule and hands out request objects made by its factory
 * export, running the module's setup export only on the first makeRequest call.
 */
#include "core/chat/HttpModule.h"

#include "core/common/ProgramModule.h"

HttpModule::HttpModule(std::vector<std::string> folders)
    : module_(std::make_unique<ProgramModule>(kModuleFileName, std::move(folders))) {}

HttpModule::~HttpModule() = default;

std::unique_ptr<HttpRequest> HttpModule::makeRequest(const std::atomic<bool>* stop,
                                                     std::chrono::milliseconds transferLimit) {
    // call_once runs the setup at most once, even for concurrent callers; when the setup export is
    // missing or fails, newRequest_ stays null and every later call returns null without retrying.
    std::call_once(setUp_, [this] {
        auto* setUp = module_->resolve<bool()>(kSetUpSymbol);
        if (setUp && setUp()) {
            newRequest_ = module_->resolve<NewRequest>(kNewRequestSymbol);
        }
    });
    if (!newRequest_) {
        return nullptr;
    }
    // The unique_ptr owns the object from here and deletes it through HttpRequest's virtual
    // destructor.
    return std::unique_ptr<HttpRequest>(newRequest_(stop, transferLimit.count()));
}

bool HttpModule::isLoaded() const {
    return module_->isLoaded();
}
