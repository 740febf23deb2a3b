/*
 * Checks the display options object: its default values, its setters, and the listeners it tells
 * about changes. A setter first stores the new value and then calls the listeners in the order
 * they were added, but an equal value triggers no round at all. Each round works on a snapshot of
 * the listener list, so listeners may edit the list or call setters while being notified. Copies
 * and assignments carry values and leave listeners alone. The recording listener counts its calls,
 * remembers the sources and can run a hook on each notification.
 */
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/testing/RecordingOptionsListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KavloCore {
namespace {

using Testing::RecordingOptionsListener;

TEST(RenderingOptions, Defaults)
{
    // CreateDefault hands over a new object that the caller must delete, hence the unique_ptr.
    const std::unique_ptr<RenderingOptions> options(RenderingOptions::CreateDefault());
    EXPECT_TRUE(options->GetDisplayFaces());
    EXPECT_TRUE(options->GetDisplayEdges());
    EXPECT_TRUE(options->GetDisplayClouds());
    EXPECT_TRUE(options->GetDisplayPMI());
    EXPECT_FALSE(options->GetDisplayVertices());
    EXPECT_FALSE(options->GetDisplayTessellation());
    EXPECT_EQ(options->GetDefaultFaceColor(), RGBAColor(200, 200, 200, 255));
    EXPECT_EQ(options->GetDefaultEdgeColor(), RGBAColor(0, 0, 0, 255));
    EXPECT_EQ(options->GetDefaultTessEdgeColor(), RGBAColor(64, 64, 64, 255));
    EXPECT_EQ(options->GetDefaultVertexColor(), RGBAColor(255, 0, 0, 255));
    EXPECT_EQ(options->GetDefaultCloudColor(), RGBAColor(0, 0, 255, 255));
    EXPECT_EQ(options->GetDefaultPMIColor(), RGBAColor(0, 128, 0, 255));
    EXPECT_EQ(options->GetHighlightColor(), RGBAColor(255, 255, 0, 255));
}

// The six entity colours must give six different int values, so that mixing up two getters or two
// copied fields would show. The highlight and tessellation edge defaults must also differ from two
// particular colours.
TEST(RenderingOptions, DefaultColoursMakeEveryCopyVisible)
{
    const RenderingOptions options;
    const RGBAColor colours[] = {options.GetDefaultFaceColor(),   options.GetDefaultEdgeColor(),
                                 options.GetDefaultTessEdgeColor(), options.GetDefaultVertexColor(),
                                 options.GetDefaultCloudColor(),  options.GetDefaultPMIColor()};
    std::set<int> distinct;
    for (const RGBAColor& c : colours) {
        // All six have alpha 255, so the alpha bits that the int form drops cannot make two of
        // them collide.
        distinct.insert(c.ToPositiveInt());
    }
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_NE(options.GetHighlightColor(), RGBAColor(255, 204, 0, 255));
    EXPECT_NE(options.GetDefaultTessEdgeColor(), RGBAColor(0, 151, 223, 255));
}

// Each setter: a value different from the default, and a way to read it back.
struct SetterCase {
    const char* name;
    std::function<void(RenderingOptions&)> change;
    std::function<bool(const RenderingOptions&)> changed;
};

// A new option needs a row here to get its notifications tested. The value must differ from the
// default, or the first call would be silent: flags that start true are set to false and the other
// way round, and (1, 2, 3) is the default of no colour.
const SetterCase kSetters[] = {
    {"DisplayFaces", [](RenderingOptions& o) { o.SetDisplayFaces(false); },
     [](const RenderingOptions& o) { return !o.GetDisplayFaces(); }},
    {"DisplayEdges", [](RenderingOptions& o) { o.SetDisplayEdges(false); },
     [](const RenderingOptions& o) { return !o.GetDisplayEdges(); }},
    {"DisplayClouds", [](RenderingOptions& o) { o.SetDisplayClouds(false); },
     [](const RenderingOptions& o) { return !o.GetDisplayClouds(); }},
    {"DisplayPMI", [](RenderingOptions& o) { o.SetDisplayPMI(false); },
     [](const RenderingOptions& o) { return !o.GetDisplayPMI(); }},
    {"DisplayVertices", [](RenderingOptions& o) { o.SetDisplayVertices(true); },
     [](const RenderingOptions& o) { return o.GetDisplayVertices(); }},
    {"DisplayTessellation", [](RenderingOptions& o) { o.SetDisplayTessellation(true); },
     [](const RenderingOptions& o) { return o.GetDisplayTessellation(); }},
    {"DefaultFaceColor", [](RenderingOptions& o) { o.SetDefaultFaceColor(RGBAColor(1, 2, 3)); },
     [](const RenderingOptions& o) { return o.GetDefaultFaceColor() == RGBAColor(1, 2, 3); }},
    {"DefaultEdgeColor", [](RenderingOptions& o) { o.SetDefaultEdgeColor(RGBAColor(1, 2, 3)); },
     [](const RenderingOptions& o) { return o.GetDefaultEdgeColor() == RGBAColor(1, 2, 3); }},
    {"DefaultTessEdgeColor", [](RenderingOptions& o) { o.SetDefaultTessEdgeColor(RGBAColor(1, 2, 3)); },
     [](const RenderingOptions& o) { return o.GetDefaultTessEdgeColor() == RGBAColor(1, 2, 3); }},
    {"DefaultVertexColor", [](RenderingOptions& o) { o.SetDefaultVertexColor(RGBAColor(1, 2, 3)); },
     [](const RenderingOptions& o) { return o.GetDefaultVertexColor() == RGBAColor(1, 2, 3); }},
    {"DefaultCloudColor", [](RenderingOptions& o) { o.SetDefaultCloudColor(RGBAColor(1, 2, 3)); },
     [](const RenderingOptions& o) { return o.GetDefaultCloudColor() == RGBAColor(1, 2, 3); }},
    {"DefaultPMIColor", [](RenderingOptions& o) { o.SetDefaultPMIColor(RGBAColor(1, 2, 3)); },
     [](const RenderingOptions& o) { return o.GetDefaultPMIColor() == RGBAColor(1, 2, 3); }},
    {"HighlightColor", [](RenderingOptions& o) { o.SetHighlightColor(RGBAColor(1, 2, 3)); },
     [](const RenderingOptions& o) { return o.GetHighlightColor() == RGBAColor(1, 2, 3); }},
};

TEST(RenderingOptions, EverySetterNotifiesOnChangeOnly)
{
    for (const SetterCase& c : kSetters) {
        SCOPED_TRACE(c.name);
        // Fresh options and listeners for each row, so that counts start at zero and no earlier
        // setter has moved the option away from its default.
        RenderingOptions options;
        RecordingOptionsListener first;
        RecordingOptionsListener second;
        // Shared by both hooks, because the separate counts could not tell which listener was
        // called first.
        std::vector<const void*> order;
        first.SetHook([&](IRenderingOptions*) { order.push_back(&first); });
        second.SetHook([&](IRenderingOptions*) { order.push_back(&second); });
        options.AddListener(&first);
        options.AddListener(&second);

        c.change(options);
        EXPECT_TRUE(c.changed(options));
        EXPECT_EQ(first.Count(), 1);
        // Listeners receive the options object itself as the source of the change.
        EXPECT_EQ(first.Last(), &options);
        EXPECT_EQ(order, (std::vector<const void*>{&first, &second}));

        // The same value a second time: the setter has to compare before it stores and notifies.
        c.change(options);
        EXPECT_EQ(first.Count(), 1) << "an equal value notifies nobody";
        EXPECT_EQ(second.Count(), 1);
    }
}

TEST(RenderingOptions, ValueIsStoredBeforeListenersHearOfIt)
{
    RenderingOptions options;
    RecordingOptionsListener listener;
    // Starts as true, which is also the default of the option. It becomes false only if the hook
    // runs and already finds the new value.
    bool seen = true;
    listener.SetHook([&](IRenderingOptions* source) {
        // The downcast is valid because the source of this round is the RenderingOptions declared
        // above.
        seen = static_cast<RenderingOptions*>(source)->GetDisplayFaces();
    });
    options.AddListener(&listener);
    options.SetDisplayFaces(false);
    EXPECT_FALSE(seen);
}

TEST(RenderingOptions, AddListenerIgnoresNullAndDuplicates)
{
    RenderingOptions options;
    RecordingOptionsListener listener;
    options.AddListener(nullptr);
    options.AddListener(&listener);
    // A second entry for the same listener would make the count below 2.
    options.AddListener(&listener);
    options.SetDisplayEdges(false);
    EXPECT_EQ(listener.Count(), 1);
    options.RemoveListener(&listener);
    // Removing a listener that is no longer registered, or null, does nothing.
    options.RemoveListener(&listener);
    options.RemoveListener(nullptr);
    // Has to be a real change, from false back to true, for the unchanged count to prove the
    // removal; setting an equal value would be silent anyway.
    options.SetDisplayEdges(true);
    EXPECT_EQ(listener.Count(), 1);
}

// A listener removed during a round is not called even if its turn was still to come, because it
// may already be gone by then. One added during a round waits for the next.
TEST(RenderingOptions, EachRoundWorksOnASnapshot)
{
    RenderingOptions options;
    RecordingOptionsListener remover;
    RecordingOptionsListener removed;
    RecordingOptionsListener added;
    remover.SetHook([&](IRenderingOptions*) {
        options.RemoveListener(&removed);
        options.AddListener(&added);
    });
    // The order matters: remover has to run first, while removed is still waiting for its call.
    options.AddListener(&remover);
    options.AddListener(&removed);

    options.SetDisplayFaces(false);
    EXPECT_EQ(remover.Count(), 1);
    EXPECT_EQ(removed.Count(), 0) << "removed during the round: skipped";
    EXPECT_EQ(added.Count(), 0) << "added during the round: not called in it";

    // The hook is dropped so that the second round leaves the list alone; remover itself stays
    // registered.
    remover.SetHook(nullptr);
    options.SetDisplayFaces(true);
    EXPECT_EQ(added.Count(), 1);
}

TEST(RenderingOptions, ListenersMayChangeOptionsAgainFromNotify)
{
    // The adapter's own setters come back to its Notify; its guard turns the nested round away.
    RenderingOptions options;
    RecordingOptionsListener listener;
    bool notifying = false;
    int nestedRounds = 0;
    listener.SetHook([&](IRenderingOptions*) {
        // The outer call sets the flag and changes the edges option, which starts a nested round
        // on the same listener. That call sees the flag, counts itself and returns, giving two
        // notifications and one nested round.
        if (notifying) {
            ++nestedRounds;
            return;
        }
        notifying = true;
        // Edges start as true, so this is a real change; an equal value would start no nested
        // round.
        options.SetDisplayEdges(false);
        notifying = false;
    });
    options.AddListener(&listener);
    options.SetDisplayFaces(false);
    EXPECT_EQ(listener.Count(), 2);
    EXPECT_EQ(nestedRounds, 1);
    EXPECT_FALSE(options.GetDisplayEdges());
}

TEST(RenderingOptions, CopyingCopiesValuesOnlyAndNotifiesNobody)
{
    RenderingOptions source;
    RecordingOptionsListener sourceListener;
    source.AddListener(&sourceListener);
    source.SetDisplayVertices(true);
    // Forgets the notification caused by the change above, so that the later checks for zero see
    // just what copying does.
    sourceListener.Reset();

    RenderingOptions copy(source);
    EXPECT_TRUE(copy.GetDisplayVertices());
    // A change on the copy would reach the source's listener if the list had been copied along.
    copy.SetDisplayFaces(false);
    EXPECT_EQ(sourceListener.Count(), 0) << "listeners are not copied";

    RenderingOptions target;
    RecordingOptionsListener targetListener;
    target.AddListener(&targetListener);
    target = source;
    EXPECT_TRUE(target.GetDisplayVertices());
    EXPECT_EQ(targetListener.Count(), 0) << "assignment notifies nobody";
    // Faces are still at their default of true after the assignment, so this is a change and has
    // to reach the target's listener.
    target.SetDisplayFaces(false);
    EXPECT_EQ(targetListener.Count(), 1) << "assignment keeps the target's own listeners";
    EXPECT_EQ(sourceListener.Count(), 0);
}

TEST(RenderingOptions, DestructionNotifiesNobody)
{
    RecordingOptionsListener listener;
    {
        // The inner scope destroys the options while the listener is still alive to record a call.
        // Tests that declare the listener after the options depend on this silence, because there
        // the listener is destroyed first.
        RenderingOptions options;
        options.AddListener(&listener);
    }
    EXPECT_EQ(listener.Count(), 0);
}

TEST(RenderingOptions, ExplicitNotificationReportsTheSource)
{
    RenderingOptions options;
    RenderingOptions other;
    RecordingOptionsListener listener;
    options.AddListener(&listener);
    // Notifying by hand needs no changed value. Without an argument or with null the object
    // reports itself, while another object is passed on as the source, which gives options, other,
    // options.
    options.NotifyListeners();
    options.NotifyListeners(&other);
    options.NotifyListeners(nullptr);
    EXPECT_EQ(listener.Notifications(), (std::vector<IRenderingOptions*>{&options, &other, &options}));
}

} // namespace
} // namespace KavloCore
