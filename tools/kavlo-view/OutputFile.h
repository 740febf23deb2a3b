// An output file that appears whole or not at all: written to a temporary file in the same folder and
// renamed over the target only when Commit is called; a file never committed is removed.
#pragma once

#include <cstdio>
#include <string>

namespace KavloView {

class OutputFile {
public:
    // Throws ViewerError when the folder cannot take a new file.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* Stream() { return stream_; }
    const std::string& Path() const { return path_; }
    // Flushes, closes and renames; throws ViewerError on failure (the temporary file is removed).
    void Commit();

private:
    void discard();

    std::string path_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
};

// Writes the RGBA image as an 8-bit RGB PNG; throws ViewerError on failure.
void WritePng(OutputFile& file, const unsigned char* rgba, int width, int height);

} // namespace KavloView
