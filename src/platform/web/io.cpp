// Reading standard input and writing standard output and error in the web build: the page's
// terminal in a browser, node's standard streams under node. Both wait through Asyncify, on the
// one thread there is.
#include "platform/io.h"

#include <emscripten.h>

#include <cerrno>
#include <string_view>

#include "platform/web/page.h"

namespace zelvane::platform {
namespace {

// Node names an error by its code ("EPIPE"); the program's messages want the number.
constexpr struct {
    std::string_view code;
    int number;
} node_errors[] = {
    {"EPIPE", EPIPE}, {"ENOSPC", ENOSPC}, {"EBADF", EBADF},   {"EISDIR", EISDIR},
    {"EFBIG", EFBIG}, {"EDQUOT", EDQUOT}, {"EINVAL", EINVAL}, {"ECONNRESET", ECONNRESET},
};

constexpr std::size_t code_room = 32;

int error_number(const char* code) noexcept {
    for (const auto& error : node_errors) {
        if (error.code == code) return error.number;
    }
    return EIO;
}

// The waits below unwind the stack through Asyncify. The program goes on in a callback of the
// runtime's own, which takes an exit of the program for the end it is rather than for an error.
// clang-format off

// The page's keys are held here, on the JavaScript side, between reads: a read takes what fits
// and leaves the rest. A read of the page may instead end as its terminal's columns change
// (-2), or as a document comes that was to be shown (-3). Under node a descriptor that another program left non-blocking is waited
// for, as the end of input comes as a read of nothing. A page that fails to read or write ends
// the session as a failed read or write of a stream does.
EM_JS(int, read_bytes, (char* buffer, std::size_t capacity, char* code, std::size_t code_size), {
    return Asyncify.handleSleep(wakeUp => (async () => {
        const page = Module.zelvanePage;
        if (page) {
            if (!Module.zelvaneHeld || Module.zelvaneHeld.length == 0) {
                let got;
                try {
                    got = await page.read();
                } catch (e) {
                    stringToUTF8('EIO', code, code_size);
                    return -1;
                }
                // Not keys: the page's news for the program.
                if (got === 'columns') return -2;
                if (got === 'document') return -3;
                Module.zelvaneHeld = got;
            }
            const held = Module.zelvaneHeld;
            const taken = Math.min(held.length, capacity);
            HEAPU8.set(held.subarray(0, taken), buffer);
            Module.zelvaneHeld = held.subarray(taken);
            return taken;
        }
        const fs = require('fs');
        for (;;) {
            try {
                return fs.readSync(0, HEAPU8, buffer, capacity, null);
            } catch (e) {
                if (e.code === 'EOF') return 0;
                if (e.code !== 'EAGAIN') {
                    stringToUTF8(String(e.code), code, code_size);
                    return -1;
                }
                await new Promise(resolve => setTimeout(resolve, 10));
            }
        }
    })().then(result => callUserCallback(() => wakeUp(result))));
});

// A page is given the program's standard output to show and to say, and the line editor's
// drawing (the descriptor `drawing`) to show alone.
EM_JS(int, write_bytes, (int fd, const char* bytes, std::size_t size, char* code, std::size_t code_size), {
    // Called again as the stack is put back after a wait: the wait's result is the answer.
    if (Asyncify.state === Asyncify.State.Rewinding) return Asyncify.handleSleep(() => {});
    const page = Module.zelvanePage;
    if (page) {
        try {
            if (fd == 2) err(UTF8ToString(bytes, size));
            else page.write(HEAPU8.slice(bytes, bytes + size), fd == 1);
            return 0;
        } catch (e) {
            stringToUTF8('EIO', code, code_size);
            return -1;
        }
    }
    const fs = require('fs');
    // 0 once all is written, -1 after a fault, and nothing while the descriptor would block.
    const write = () => {
        try {
            while (size > 0) {
                const put = fs.writeSync(fd, HEAPU8, bytes, size);
                bytes += put;
                size -= put;
            }
            return 0;
        } catch (e) {
            if (e.code === 'EAGAIN') return undefined;
            stringToUTF8(String(e.code), code, code_size);
            return -1;
        }
    };
    const done = write();
    if (done !== undefined) return done;
    // Only a descriptor left non-blocking by another program makes the program wait to write.
    return Asyncify.handleSleep(wakeUp => (async () => {
        for (;;) {
            await new Promise(resolve => setTimeout(resolve, 10));
            const result = write();
            if (result !== undefined) return result;
        }
    })().then(result => callUserCallback(() => wakeUp(result))));
});

EM_JS(void, page_say, (const char* text, std::size_t size), {
    Module.zelvanePage.say(UTF8ToString(text, size));
});

EM_JS(void, give_back_bytes, (const char* bytes, std::size_t size), {
    const back = HEAPU8.slice(bytes, bytes + size);
    const held = Module.zelvaneHeld || new Uint8Array(0);
    const joined = new Uint8Array(back.length + held.length);
    joined.set(back);
    joined.set(held, back.length);
    Module.zelvaneHeld = joined;
});

// clang-format on

// Not a descriptor of the program's: the page's terminal without its screen reader log.
constexpr int drawing = 3;

void write_to(int fd, std::string_view bytes) {
    char code[code_room] = {};
    if (write_bytes(fd, bytes.data(), bytes.size(), code, sizeof code) < 0)
        throw SessionEnded{EndReason::output_failed, error_number(code)};
}

}  // namespace

void web::write_drawing(std::string_view bytes) { write_to(drawing, bytes); }

void web::say(std::string_view text) { page_say(text.data(), text.size()); }

void web::give_back(const char* bytes, std::size_t size) {
    if (size > 0) give_back_bytes(bytes, size);
}

web::Keys web::read_keys(char* buffer, std::size_t capacity) {
    char code[code_room] = {};
    int got = read_bytes(buffer, capacity, code, sizeof code);
    for (; got == -3; got = read_bytes(buffer, capacity, code, sizeof code)) web::show_awaited_document();
    if (got == -2) return {0, true};
    if (got < 0) throw SessionEnded{EndReason::input_failed, error_number(code)};
    return {static_cast<std::size_t>(got), false};
}

std::size_t read_input(char* buffer, std::size_t capacity) {
    for (;;) {
        const web::Keys keys = web::read_keys(buffer, capacity);
        if (!keys.columns_changed) return keys.size;
    }
}

void write_output(std::string_view bytes) { write_to(1, bytes); }

void write_error(std::string_view text) noexcept {
    char code[code_room] = {};
    (void)write_bytes(2, text.data(), text.size(), code, sizeof code);
}

const char* error_text(int error) noexcept { return c_library_error_text(error); }

}  // namespace zelvane::platform
