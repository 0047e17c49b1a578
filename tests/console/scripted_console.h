#pragma once
// A console that plays a script of typed lines and records everything as one transcript:
// output as written, each typed line echoed with its line break as a terminal would show it,
// and the other services as markers. Pauses advance a fake clock instead of waiting.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

namespace zelvane::testing {

class ScriptedConsole : public Console {
   public:
    explicit ScriptedConsole(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {}

    void clear_screen() override { transcript += "<clear>"; }
    void open_document(std::string_view name) override {
        opened.emplace_back(name);
        transcript += "<open " + std::string(name) + ">";
    }
    void pause(int seconds) override {
        pauses.push_back(seconds);
        transcript += "<pause " + std::to_string(seconds) + ">";
    }

    bool script_used_up() const { return lines_.empty(); }

    std::string transcript;
    std::vector<std::string> opened;
    std::vector<int> pauses;
    // Where the stack stood at each read, end of input included: the address of the reading
    // call's frame. A menu re-entered from inside a lesson reads deeper with every trip.
    std::vector<std::uintptr_t> read_depths;

   protected:
    void write(std::string_view text) override { transcript += text; }
    std::optional<std::string> read_line(std::string_view prompt) override {
        transcript += prompt;
        read_depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
        if (lines_.empty()) return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        transcript += line + "\n";
        return line;
    }

   private:
    std::deque<std::string> lines_;
};

}  // namespace zelvane::testing
