#include "wm_ping.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <xcb/xcb.h>

using Clock = std::chrono::steady_clock;

namespace {

constexpr std::chrono::milliseconds kPingInterval{100};

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return found;
}

} // namespace

WmPinger::WmPinger(std::uint32_t window) : window_(window) {
    auto *c = xcb_connect(nullptr, nullptr);
    connection_ = c;
    if (xcb_connection_has_error(c))
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask =
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::free(error);
        return;
    }
    ready_ = true;
    thread_ = std::thread([this] { run(); });
}

WmPinger::~WmPinger() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    xcb_disconnect(static_cast<xcb_connection_t *>(connection_));
}

void WmPinger::run() {
    auto *c = static_cast<xcb_connection_t *>(connection_);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(c, "_NET_WM_PING");
    std::map<std::uint32_t, Clock::time_point> sent;
    std::uint32_t stamp = 1;
    Clock::time_point next = Clock::now();
    while (!stop_) {
        const Clock::time_point now = Clock::now();
        if (now >= next) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window_;
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = stamp;
            message.data.data32[2] = window_;
            xcb_send_event(c, 0, window_, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&message));
            xcb_flush(c);
            sent[stamp++] = now;
            next = now + kPingInterval;
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto *answer = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (answer->window == root && answer->data.data32[0] == ping) {
                    auto it = sent.find(answer->data.data32[1]);
                    if (it != sent.end()) {
                        std::lock_guard guard(lock_);
                        const auto waited = Clock::now() - it->second;
                        longest_ = std::max(longest_, waited);
                        waits_.push_back(
                            std::chrono::duration_cast<std::chrono::milliseconds>(waited));
                        ++answered_;
                        sent.erase(it);
                    }
                }
            }
            std::free(event);
        }
        {
            std::lock_guard guard(lock_);
            unanswered_ = !sent.empty();
            if (unanswered_)
                oldest_unanswered_ = sent.begin()->second;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
}

std::chrono::milliseconds WmPinger::longest_wait() {
    std::lock_guard guard(lock_);
    auto longest = longest_;
    if (unanswered_)
        longest = std::max(longest, Clock::now() - oldest_unanswered_);
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

int WmPinger::answered() {
    std::lock_guard guard(lock_);
    return answered_;
}

std::string WmPinger::distribution() {
    std::vector<std::chrono::milliseconds> waits;
    {
        std::lock_guard guard(lock_);
        waits = waits_;
    }
    if (waits.empty())
        return "no ping answered";
    std::sort(waits.begin(), waits.end());
    auto at = [&waits](double share) {
        const auto index = static_cast<std::size_t>(share * static_cast<double>(waits.size() - 1));
        return std::to_string(waits[index].count());
    };
    return std::to_string(waits.size()) + " pings answered: median " + at(0.5) + " ms, 99th " +
           at(0.99) + " ms, longest " + std::to_string(longest_wait().count()) + " ms";
}
