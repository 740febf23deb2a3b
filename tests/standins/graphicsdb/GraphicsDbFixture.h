// A fresh graphics database per test, helpers that read results back through the inspection API, and a
// consistency check of the whole database after every test.
#pragma once

#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

// A case's description as a test name, which may hold only letters, digits and '_'.
inline std::string TestNameOf(const char *text)
{
    std::string name;
    for (const char *c = text; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// Gives the picture a window of width x height pixels and a camera at (0, 0, 10) looking down the z axis,
// y up, whose field at the origin is fieldWidth x fieldHeight.
inline void LookDownZ(const char *picture, int width, int height, double fieldWidth, double fieldHeight,
                      const char *projection = "orthographic")
{
    ASSERT_EQ(GraphicsDb_Set_Window(picture, width, height), 1);
    const double eye[3] = {0, 0, 10};
    const double target[3] = {0, 0, 0};
    const double up[3] = {0, 1, 0};
    ASSERT_EQ(GraphicsDb_Set_Camera(picture, eye, target, up, fieldWidth, fieldHeight, projection), 1);
}

// A square window of the given side, so that world x and y from -1 to 1 are window x and y.
inline void ShowWorldSquare(const char *picture, int pixels)
{
    LookDownZ(picture, pixels, pixels, 2, 2);
}

class GraphicsDbTest : public ::testing::Test {
protected:
    void SetUp() override { GraphicsDb_Reset(); }

    void TearDown() override
    {
        char report[4096];
        EXPECT_EQ(GraphicsDb_Check_Consistency(report, sizeof report), 1) << report;
    }

    // Code of the last error record, 0 when none was made since the last clear.
    static int lastCode()
    {
        GraphicsDb_Error error{};
        return GraphicsDb_Last_Error(&error) ? error.code : 0;
    }

    static std::string lastMessage()
    {
        GraphicsDb_Error error{};
        return GraphicsDb_Last_Error(&error) ? error.message : "";
    }

    static std::string attribute(HC_KEY segment, const char *name)
    {
        char text[HC_TEXT_MAX];
        GraphicsDb_Inspect_Attribute(segment, name, text, sizeof text);
        return text;
    }

    static std::vector<HC_KEY> drawnPath(const char *pathname)
    {
        std::vector<HC_KEY> path(600);
        path.resize(static_cast<std::size_t>(GraphicsDb_Drawn_Path(pathname, path.data(), 600)));
        return path;
    }

    static std::string net(const std::vector<HC_KEY> &path, const char *name)
    {
        char text[HC_TEXT_MAX];
        GraphicsDb_Inspect_Net(static_cast<int>(path.size()), path.data(), name, text, sizeof text);
        return text;
    }

    static std::string net(const char *pathname, const char *name) { return net(drawnPath(pathname), name); }

    static GraphicsDb_Object object(HC_KEY native)
    {
        GraphicsDb_Object out{};
        GraphicsDb_Inspect_Object(native, &out);
        return out;
    }

    static std::string keyStatus(HC_KEY key)
    {
        char status[HC_KEY_STATUS_MAX];
        HC_Show_Key_Status(key, status);
        return status;
    }

    static std::string keyType(HC_KEY key)
    {
        char type[HC_KEY_TYPE_MAX];
        HC_Show_Key_Type(key, type);
        return type;
    }

    static HC_KEY triangle()
    {
        static const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        static const int faces[] = {3, 0, 1, 2};
        return HC_Insert_Shell(3, points, 4, faces);
    }

    static std::string pathOf(HC_KEY key)
    {
        char path[HC_TEXT_MAX];
        HC_Show_Segment(key, path);
        return path;
    }
};
