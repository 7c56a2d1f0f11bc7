// KeyCharacters.cpp: the characters of the latest key presses from a display.
#include "KeyCharacters.h"

#include <deque>
#include <mutex>

namespace krd::ui {
namespace {

/// More presses than a person types before a program translates them.
constexpr size_t kKept = 64;

struct NotedPress {
    HWND hwnd;
    UINT virtualKey;
    LPARAM lParam;
    BYTE character;
};

struct NotedPresses {
    std::mutex lock;
    std::deque<NotedPress> presses;
};

NotedPresses& Noted() {
    static NotedPresses noted;
    return noted;
}

} // namespace

void RememberKeyCharacter(HWND hwnd, UINT virtualKey, LPARAM lParam, BYTE character) {
    NotedPresses& noted = Noted();
    std::lock_guard guard(noted.lock);
    noted.presses.push_back(NotedPress{hwnd, virtualKey, lParam, character});
    if (noted.presses.size() > kKept)
        noted.presses.pop_front();
}

std::optional<BYTE> TakeKeyCharacter(HWND hwnd, UINT virtualKey, LPARAM lParam) {
    NotedPresses& noted = Noted();
    std::lock_guard guard(noted.lock);
    for (auto press = noted.presses.begin(); press != noted.presses.end(); ++press) {
        if (press->hwnd == hwnd && press->virtualKey == virtualKey && press->lParam == lParam) {
            const BYTE character = press->character;
            noted.presses.erase(press);
            return character;
        }
    }
    return std::nullopt;
}

} // namespace krd::ui
