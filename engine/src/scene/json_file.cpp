/*
 * Reads a file into memory under a size limit and parses it as JSON, turning failures into short
 * reasons for the caller to put after a file name. Reading comes first, then the limit check on
 * the raw text, then the parser. Functions that can fail return false and fill `reason`, which is
 * otherwise left alone.
 */
#include "scene/json_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "scene/json_limits.hpp"

namespace engine::scene {
namespace {

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 7:
// syntax error while parsing ..."; keep only what comes after the place.
std::string parse_reason(const std::string& what) {
    // Starting at "column " skips any earlier ": ". A message with no column is cut at its first
    // ": ", and one with no ": " is kept whole.
    const auto column = what.find("column ");
    const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

bool parse_json_text(const std::string& text, nlohmann::json& out, std::string& reason) {
    // Runs before parsing, so text that breaks a limit never reaches the parser.
    if (auto problem = json_limit_problem(text)) {
        reason =
            problem->pointer.empty() ? problem->reason : problem->pointer + ": " + problem->reason;
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character, counting from 1.
        const std::size_t end = std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0);
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        reason = "not valid JSON at line " + std::to_string(line) + ", column " +
                 std::to_string(column) + ": " + parse_reason(e.what());
        return false;
    } catch (const nlohmann::json::exception& e) {
        reason = std::string("not valid JSON: ") + parse_reason(e.what());
        return false;
    }
}

std::string megabytes(std::size_t bytes) {
    // A shift by 20 divides by 1048576 and rounds down, so limits that are not whole megabytes are
    // shown smaller.
    return std::to_string(bytes >> 20) + " MB";
}

bool read_text_file(const std::string& path, std::size_t max_bytes, std::string& text,
                    std::string& reason) {
    auto fail = [&](std::string why) {
        reason = std::move(why);
        return false;
    };
    // Non-blocking, so that a named pipe is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::string("cannot read the file: ") + std::strerror(errno));
    // Closes the descriptor on every return below, the failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the checks apply to the very file
    // that is read, even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        return fail(std::string("cannot read the file: ") + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) return fail("cannot read the file: it is a folder");
    if (!S_ISREG(info.st_mode)) return fail("cannot read the file: it is not a regular file");
    if (static_cast<std::size_t>(info.st_size) > max_bytes) {
        return fail("larger than " + megabytes(max_bytes));
    }
    // Cleared only after the checks; a failure during reading leaves the part read so far in
    // `text`.
    text.clear();
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            return fail(std::string("cannot read the file: ") + std::strerror(errno));
        }
        text.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is held to the same limit.
        if (text.size() > max_bytes) return fail("larger than " + megabytes(max_bytes));
    }
    return true;
}

// Parsing is skipped when reading fails, so `reason` comes from the step that failed. `out`
// changes only on success.
bool read_json_file(const std::string& path, nlohmann::json& out, std::string& reason) {
    std::string text;
    return read_text_file(path, kMaxSceneFileBytes, text, reason) &&
           parse_json_text(text, out, reason);
}

}  // namespace engine::scene
