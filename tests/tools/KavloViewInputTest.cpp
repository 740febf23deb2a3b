// kavlo-view on bad input: one line on stderr naming the problem, a non-zero exit status, and no
// output file (nor any temporary one) left behind.
#include "ViewerFixture.h"

#include <fstream>

namespace KavloHoops {
namespace Testing {
namespace {

// One command line that must fail. In the table below, exitCode is 2 when the arguments themselves
// are wrong, and 1 when they are well formed but the file or pixel they name cannot be used.
struct BadInput {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
    int exitCode;
};

// Files the cases use, made in the test's folder.
void MakeInputs(const std::string& folder)
{
    std::ofstream(folder + "/garbage.bin") << "this is not a model of any kind \x01\x02\x03";
    // Well-formed glTF whose single node has no mesh, so it gets past the importer and fails on
    // the later check for meshes.
    std::ofstream(folder + "/empty.gltf")
        << R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"name":"empty"}],"scene":0})";
    // Two vertices and no face, which the importer is expected to refuse although the syntax is
    // valid OBJ.
    std::ofstream(folder + "/points.obj") << "v 0 0 0\nv 1 0 0\n";
}

// In name order, as the test compares the whole list with the folder's listing; a leftover
// out.png, report.xml or temporary file would make them differ.
const std::vector<std::string> kInputs = {"empty.gltf", "garbage.bin", "points.obj"};

class KavloViewInputTest : public ViewerFixture, public ::testing::WithParamInterface<BadInput> {};

TEST_P(KavloViewInputTest, FailsWithOneLineAndNoOutput)
{
    const BadInput& c = GetParam();
    // All three files are made for each case, even those that use none, so one expected listing
    // serves the whole table.
    MakeInputs(Folder());
    // The case's own arguments come last, so that an option missing its value is the last word.
    std::vector<std::string> arguments = {"--out", "out.png", "--report", "report.xml"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ViewerRun run = RunViewer(arguments, Folder());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, "");
    // Must stop the test here: for an empty string size() - 1 wraps round to npos, the value find
    // returns when there is no newline, and the next check would pass.
    ASSERT_FALSE(run.err.empty());
    // The first newline must also be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.rfind("kavlo-view: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Files(), kInputs);
}

// Pixels count from 0, so in a 100x80 window the last column is 99 and "100,10" is the nearest
// miss. "-1,5" parses as a pixel and is rejected only for its position, hence status 1, while
// "12;5" fails to parse and gives 2.
const BadInput kBadInputs[] = {
    {"missing_file", {"no-such-model.obj"}, "'no-such-model.obj' does not exist", 1},
    {"unreadable_file", {"."}, "'.' cannot be read", 1},
    {"refused_format", {"garbage.bin"}, "'garbage.bin' was refused by the importer", 1},
    {"refused_content", {"points.obj"}, "'points.obj' was refused by the importer", 1},
    {"no_meshes", {"empty.gltf"}, "'empty.gltf' holds no meshes", 1},
    {"pick_outside", {"--size", "100x80", "--pick", "100,10"}, "--pick 100,10 lies outside the 100x80 window", 1},
    {"hide_outside", {"--hide", "-1,5"}, "--hide -1,5 lies outside", 1},
    {"unknown_option", {"--zoom", "2"}, "unknown option '--zoom'", 2},
    {"missing_value", {"--pick"}, "--pick needs a value", 2},
    {"malformed_pixel", {"--pick", "12;5"}, "--pick expects X,Y", 2},
    {"malformed_size", {"--size", "640x"}, "--size expects WxH", 2},
    {"size_too_small", {"--size", "8x8"}, "--size expects WxH", 2},
    {"unknown_view", {"--view", "back"}, "--view expects front, top, side or iso", 2},
    {"unknown_filter", {"--filter", "faces=on,meshes=off"}, "not 'meshes'", 2},
    {"malformed_filter", {"--filter", "edges=maybe"}, "--filter expects NAME=on or NAME=off", 2},
    {"two_models", {"a.obj", "b.obj"}, "more than one model file", 2},
    {"select_without_pick", {"--select"}, "--select needs at least one --pick", 2},
};
// The name becomes part of the test's name, so in each row it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KavloViewInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

} // namespace
} // namespace Testing
} // namespace KavloHoops
