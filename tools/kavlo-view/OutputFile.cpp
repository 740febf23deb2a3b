/*
 * Creates a hidden temporary file beside the target and opens a stream on it for the caller to
 * write to. Commit closes the stream and renames the file over the target, so all writing must be
 * finished by then. Every other way out goes through discard, which closes and removes whatever is
 * left.
 */
#include "OutputFile.h"

#include "ViewerError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace KavloView {

OutputFile::OutputFile(const std::string& path) : path_(path)
{
    const std::filesystem::path target(path);
    if (std::filesystem::is_directory(target)) {
        throw ViewerError("cannot write '" + path + "': it is a folder");
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the six X characters in place, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        throw ViewerError("cannot write '" + path + "': " + std::strerror(errno));
    }
    temporary_ = name.data();
    // mkstemp makes the file private; the output gets the permissions any new file would get.
    const mode_t mask = umask(0);
    umask(mask);
    // With a mask of 022 the file gets mode 0644.
    fchmod(fd, 0666 & ~mask);
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        // Saved first, since the cleanup calls may change errno. The cleanup is done by hand
        // because the destructor does not run when a constructor throws.
        const int error = errno;
        close(fd);
        discard();
        throw ViewerError("cannot write '" + path + "': " + std::strerror(error));
    }
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::discard()
{
    // Each part is reset once handled, so a repeated call does nothing.
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
}

void OutputFile::Commit()
{
    const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed) {
        discard();
        throw ViewerError("cannot write '" + path_ + "': " + std::strerror(error));
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int renameError = errno;
        discard();
        throw ViewerError("cannot write '" + path_ + "': " + std::strerror(renameError));
    }
    // With the name cleared, the destructor has nothing to remove.
    temporary_.clear();
}

} // namespace KavloView
