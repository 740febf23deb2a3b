// kavlo-view: loads a model (or builds the sample assembly), builds it through the back-end as a host
// does, applies picks, hides and filters, and writes the picture as a PNG (and, on request, the
// segment-tree report). Any failure is one line on stderr, a non-zero exit status and no output file.
#include "Interaction.h"
#include "ModelLoader.h"
#include "OutputFile.h"
#include "Progress.h"
#include "SampleAssembly.h"
#include "SceneConstruction.h"
#include "ViewerError.h"
#include "ViewerHost.h"
#include "ViewerOptions.h"

#include <exception>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

constexpr const char* kProgramName = "kavlo-view";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Run(const KavloView::ViewerOptions& options)
{
    using namespace KavloView;
    Progress progress;
    const Model model = options.model.empty() ? SampleAssembly::Make() : ModelLoader::Load(options.model, progress);

    ViewerHost host(options.width, options.height);
    std::ostringstream printed;
    SceneConstruction scene(host.Adapter(), host.Builder(), progress);
    Interaction act(host, scene, printed);
    act.CheckPixels(options);
    host.ApplyDisplayOptions(options.filter, options.tessellation);
    scene.Build(model);
    host.FitCamera(options.view);
    for (const PixelPosition& p : options.hides) {
        act.Hide(p);
    }
    for (const PixelPosition& p : options.picks) {
        act.Pick(p, options.select);
    }
    progress.Stage("drawing");
    const std::vector<unsigned char> rgba = host.Render();
    progress.Done();

    // Both files are written whole before either replaces what was there.
    OutputFile png(options.out);
    WritePng(png, rgba.data(), options.width, options.height);
    std::unique_ptr<OutputFile> report;
    if (!options.report.empty()) {
        report = std::make_unique<OutputFile>(options.report);
        const std::string xml = host.Report();
        if (std::fwrite(xml.data(), 1, xml.size(), report->Stream()) != xml.size()) {
            throw ViewerError("cannot write '" + options.report + "'");
        }
    }
    if (report) {
        report->Commit();
    }
    png.Commit();
    std::cout << printed.str() << "wrote " << options.out << " (" << options.width << "x" << options.height << ", "
              << model.TriangleCount() << " triangles, " << scene.Entities() << " entities)\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const KavloView::ViewerOptions options =
            KavloView::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << KavloView::UsageText();
            return 0;
        }
        return Run(options);
    } catch (const KavloView::ViewerError& error) {
        std::cerr << kProgramName << ": " << error.what() << "\n";
        return error.IsUsage() ? kExitUsage : kExitFailure;
    } catch (const std::exception& error) {
        std::cerr << kProgramName << ": " << error.what() << "\n";
        return kExitFailure;
    } catch (...) {
        std::cerr << kProgramName << ": unexpected failure\n";
        return kExitFailure;
    }
}
