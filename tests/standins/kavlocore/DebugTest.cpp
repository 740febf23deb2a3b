/*
 * Exercises two pieces of process-wide state: the flag that allows throwing and the buffer behind
 * the dbg stream. Both are changed for a while and then put back, by a scope object or by hand.
 * Each test has to leave them as it found them, because the next one starts from the same globals.
 */
#include "kavlocore/Debug.h"
#include "kavlocore/testing/DebugCapture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace KavloCore {
namespace {

TEST(AllowThrow, OffByDefaultAndSettable)
{
    EXPECT_FALSE(GetAllowThrow());
    SetAllowThrow(true);
    EXPECT_TRUE(GetAllowThrow());
    SetAllowThrow(false);
    EXPECT_FALSE(GetAllowThrow());
}

TEST(AllowThrow, ScopeRestoresThePreviousValue)
{
    {
        ScopedAllowThrow outer(true);
        EXPECT_TRUE(GetAllowThrow());
        {
            ScopedAllowThrow inner(false);
            EXPECT_FALSE(GetAllowThrow());
        }
        EXPECT_TRUE(GetAllowThrow());
    }
    EXPECT_FALSE(GetAllowThrow());
}

TEST(DebugStream, CaptureSeesLinesEndedWithEndl)
{
    Testing::DebugCapture capture;
    dbg << "EXCEPTION: " << "boom" << std::endl;
    dbg << "UNKNOWN EXCEPTION: " << std::endl;
    // The space before the line break comes from the literal itself; endl adds only the newline.
    EXPECT_EQ(capture.Text(), "EXCEPTION: boom\nUNKNOWN EXCEPTION: \n");
    capture.Clear();
    EXPECT_EQ(capture.Text(), "");
}

TEST(DebugStream, CaptureRestoresThePreviousBuffer)
{
    std::stringbuf outer;
    std::streambuf* original = SetDebugStreamBuffer(&outer);
    {
        Testing::DebugCapture capture;
        dbg << "inner" << std::endl;
        EXPECT_EQ(capture.Text(), "inner\n");
    }
    dbg << "outer" << std::endl;
    EXPECT_EQ(outer.str(), "outer\n");
    // Setting a buffer returns the one it replaces. The original must go back before outer is
    // destroyed, or dbg would keep pointing at a dead object.
    EXPECT_EQ(SetDebugStreamBuffer(original), &outer);
}

TEST(DebugStream, NullBufferDiscardsAndKeepsTheStreamGood)
{
    std::stringbuf first;
    std::streambuf* original = SetDebugStreamBuffer(&first);
    std::streambuf* previous = SetDebugStreamBuffer(nullptr);
    EXPECT_EQ(previous, &first);
    dbg << "discarded " << 42 << std::endl;
    // A standard stream whose buffer is null goes bad on output, so a null argument has to be
    // handled without leaving the stream in that state.
    EXPECT_TRUE(dbg.good());
    EXPECT_EQ(first.str(), "");
    SetDebugStreamBuffer(original);
}

} // namespace
} // namespace KavloCore
