/*
 * Runs the viewer as a child process and returns its exit code with what it wrote. Both output
 * streams go to files in the working folder, which the parent reads once the child has ended and
 * then deletes, so they do not show up among the viewer's own results. Without a configured path
 * ViewerAvailable is false, so callers ask it before RunViewer.
 */
#include "ViewerProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace KavloHoops {
namespace Testing {
namespace {

#ifdef KAVLO_VIEW_PATH
constexpr const char* kViewerPath = KAVLO_VIEW_PATH;
#else
constexpr const char* kViewerPath = "";
#endif

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

bool ViewerAvailable()
{
    return *kViewerPath != '\0' && access(kViewerPath, X_OK) == 0;
}

ViewerRun RunViewer(const std::vector<std::string>& arguments, const std::string& folder)
{
    ViewerRun run;
    const std::string outPath = folder + "/.viewer-stdout";
    const std::string errPath = folder + "/.viewer-stderr";
    std::vector<std::string> argv = {kViewerPath};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) {
        // These pointers refer into argv's strings, so argv must stay unchanged until execv, which
        // also needs the closing null.
        pointers.push_back(a.data());
    }
    pointers.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0) {
            // _exit skips the exit handlers and buffered output that the child inherited from the
            // test process.
            _exit(127);
        }
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(kViewerPath, pointers.data());
        _exit(127);
    }
    int status = 0;
    // The exit code stays -1 when fork fails or a signal ends the child.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

} // namespace Testing
} // namespace KavloHoops
