#include "frontend/opening_notice.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.hpp"
#include "engine/render/text.hpp"
#include "platform/url_opener.hpp"

namespace game {

void OpeningNotice::describe(engine::TypeBuilder<OpeningNotice>& t) {
    t.setting("Notice", &OpeningNotice::Notice)
        .setting("Label", &OpeningNotice::Label)
        .setting("Seconds", &OpeningNotice::Seconds);
}

std::string OpeningNotice::notice_text(const std::string& address) {
    std::string host = address;
    if (const auto scheme = host.find("://"); scheme != std::string::npos)
        host.erase(0, scheme + 3);
    if (const auto end = host.find_first_of("/?#"); end != std::string::npos) host.erase(end);
    if (host.empty()) host = address;
    return "Opening " + host + "\u2026";
}

void OpeningNotice::Awake() {
    // Addresses opened before this scene (another scene's taps) are not news here.
    seen_ = platform::UrlOpener::opened().size();
    if (Notice) Notice->set_active(false);
}

void OpeningNotice::Update() {
    const auto& opened = platform::UrlOpener::opened();
    if (opened.size() < seen_) seen_ = 0;  // the list was cleared
    if (opened.size() > seen_) {
        seen_ = opened.size();
        if (Label) Label->text = notice_text(opened.back());
        if (Notice) Notice->set_active(true);
        left_ = Seconds;
        return;
    }
    if (left_ <= 0.0f) return;
    // Real time: the notice must go even while the game is paused for an overlay.
    left_ -= engine::time().unscaled_delta_time();
    if (left_ <= 0.0f && Notice) Notice->set_active(false);
}

}  // namespace game
