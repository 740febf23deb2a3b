// The segment-tree report, read from trees built with direct graphics calls below the picture.
#include "XmlWellFormed.h"

#include "bridge/SegmentManager.h"
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"
#include "kavlocore/XmlReport.h"
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

const char* const kLocal = "local";
// Compared character for character: three decimals, and two blanks after each group of four
// numbers.
const char* const kIdentityMatrixText =
    " = [ 1.000, 0.000, 0.000, 0.000,  0.000, 1.000, 0.000, 0.000,  0.000, 0.000, 1.000, 0.000,  0.000, "
    "0.000, 0.000, 1.000 ]";

std::string pictureChild(const std::string& relative)
{
    return std::string(AdapterFixture::kPicturePath) + "/" + relative;
}

// Creates a segment (and what is missing above it) at a pathname below the picture; its native key.
HC_KEY createBelowPicture(const std::string& relative)
{
    return HC_Create_Segment(pictureChild(relative).c_str());
}

// Gives the object with native key `native` the local key `key` in its owner at `ownerPath`.
void renumberIn(const std::string& ownerPath, HC_KEY native, HC_KEY key)
{
    // The owner has to be open, because a local key is given within the segment that is open.
    HC_Open_Segment(ownerPath.c_str());
    ASSERT_EQ(HC_Renumber_Key(native, key, kLocal), key);
    HC_Close_Segment();
}

// Runs `work` with the segment at `path` open.
void inSegment(const std::string& path, const std::function<void()>& work)
{
    HC_Open_Segment(path.c_str());
    work();
    HC_Close_Segment();
}

// Every object of the tree below the root, one line each, in item order: what the report must not change.
std::string treeSnapshot()
{
    std::ostringstream out;
    // Segments still to be visited are kept on a stack by native key. The order is the same on
    // every run over an unchanged tree, so two snapshots can be compared as text.
    std::vector<HC_KEY> pending{LookupSegment("/")};
    while (!pending.empty()) {
        const HC_KEY segment = pending.back();
        pending.pop_back();
        for (const GraphicsDb_Object& item : ItemsOf(segment)) {
            out << item.type << ' ' << item.name << ' ' << item.native_key << ' ' << item.renumbered_key << ' '
                << item.owner << ' ' << item.target << '\n';
            // Only owned segments are followed. An include is written with its target but not
            // entered, so a cycle of includes cannot keep the loop going.
            if (item.kind == GRAPHICSDB_KIND_SEGMENT) {
                pending.push_back(item.native_key);
            }
        }
    }
    return out.str();
}

// The values of one attribute in document order, e.g. every "ID" of the Segment elements.
std::vector<std::string> attributeValues(const std::string& xml, const std::string& element,
                                         const std::string& attribute)
{
    std::vector<std::string> values;
    // The part before the attribute cannot cross a ">", so the match stays within one tag. As "<"
    // comes directly before the element name, "Segment" does not match an IncludeSegment element.
    const std::regex pattern("<" + element + "\\b[^>]*\\b" + attribute + "=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), pattern); it != std::sregex_iterator(); ++it) {
        values.push_back((*it)[1].str());
    }
    return values;
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search goes on behind each match, so matches never overlap: "aa" is found once in "aaa".
    // The text searched for must not be empty, or the position would not advance.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

class SegmentReportTest : public AdapterFixture {
protected:
    // Reports on one key and checks along the way that each opened element was closed and that the
    // document is well formed. These checks are EXPECT and not ASSERT, because ASSERT cannot be
    // used in a function returning a value.
    std::string Report(HC_KEY key)
    {
        KavloCore::XmlReport report;
        Segments().GetSegmentReport(key, report);
        EXPECT_EQ(report.Depth(), 0);
        EXPECT_EQ(XmlProblem(report.GetDocument(), false), "");
        return report.GetText();
    }

    // The report of everything below the picture.
    std::string PictureReport() { return Report(PictureKey()); }
};

TEST_F(SegmentReportTest, SegmentWithoutChildrenGivesNoElements)
{
    // The segment asked about gets no element of its own; the report starts with its children.
    EXPECT_EQ(PictureReport(), "");
    const HC_KEY empty = createBelowPicture("empty");
    EXPECT_EQ(Report(empty), "");
}

TEST_F(SegmentReportTest, PlainChildGivesOnlyItsIdNameAndGlobalKey)
{
    const HC_KEY plain = createBelowPicture("plain");
    const std::string id = std::to_string(plain);
    // Without a renumbering the local key and the global key are both the native key.
    EXPECT_EQ(PictureReport(), "<Segment ID=\"" + id + "\" Name=\"plain\" GlobalKey=\"" + id + "\"/>");
}

TEST_F(SegmentReportTest, ChildrenComeInAscendingSignedKeyOrder)
{
    // Native keys are handed out downwards, so the later segment has the lower key; a renumbered key
    // is positive and comes last.
    const HC_KEY first = createBelowPicture("first");
    const HC_KEY second = createBelowPicture("second");
    const HC_KEY renumbered = createBelowPicture("renumbered");
    renumberIn(kPicturePath, renumbered, 5);
    ASSERT_LT(second, first);

    const std::string xml = PictureReport();
    // If the native keys were -12 and -11, the order would be -12, -11, 5. Compared as unsigned
    // numbers, the 5 would come first.
    EXPECT_EQ(attributeValues(xml, "Segment", "ID"),
              (std::vector<std::string>{std::to_string(second), std::to_string(first), "5"}));
    EXPECT_EQ(attributeValues(xml, "Segment", "Name"), (std::vector<std::string>{"second", "first", "renumbered"}));
    // The global key is the native key, also for the renumbered child.
    EXPECT_EQ(attributeValues(xml, "Segment", "GlobalKey"),
              (std::vector<std::string>{std::to_string(second), std::to_string(first), std::to_string(renumbered)}));
}

// One setting and the element it should produce. The function in set runs with the node's segment
// open, so the setting lands on that node.
struct SettingCase {
    const char* name;
    std::function<void()> set;
    // The one Attribute element the node gets; "" for none.
    std::string expected;
};

// Found by the test library through the namespace of SettingCase; it prints the case's name where
// the type could otherwise only be shown as raw bytes.
void PrintTo(const SettingCase& setting, std::ostream* out)
{
    *out << setting.name;
}

class SegmentReportSettingTest : public SegmentReportTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SegmentReportSettingTest, NodeReportsItsOwnSetting)
{
    const HC_KEY node = createBelowPicture("node");
    inSegment(pictureChild("node"), GetParam().set);
    const std::string id = std::to_string(node);
    const std::string head = "<Segment ID=\"" + id + "\" Name=\"node\" GlobalKey=\"" + id + "\"";
    // A node with nothing to report is a self-closing element; otherwise the attribute stands
    // between its start and end tags.
    const std::string expected = GetParam().expected.empty() ? head + "/>" : head + ">" + GetParam().expected + "</Segment>";
    EXPECT_EQ(PictureReport(), expected);
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The translation is in the last row, as values 13 to 15, and the report prints it in the same
// place: 2.500, -1.000, 0.125.
const float kTranslation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2.5f, -1, 0.125f, 1};

INSTANTIATE_TEST_SUITE_P(
    Settings, SegmentReportSettingTest,
    ::testing::Values(
        SettingCase{"None", [] {}, ""},
        SettingCase{"LinesColourWhenFacesColourIsEmpty", [] { HC_Set_Color_By_Value("lines", "RGB", 1, 0, 0); },
                    "<Attribute Type=\"Color\" Color=\"(r=1 g=0 b=0)\"/>"},
        SettingCase{"FacesColourBeforeLinesColour",
                    [] {
                        // Lines are coloured first and faces second, and the faces colour is
                        // reported although lines come first in the next case's setup too; one
                        // Attribute element is written however many channels are set.
                        HC_Set_Color_By_Value("lines", "RGB", 1, 0, 0);
                        HC_Set_Color_By_Value("faces", "RGB", 0, 0, 1);
                    },
                    "<Attribute Type=\"Color\" Color=\"(r=0 g=0 b=1)\"/>"},
        SettingCase{"MarkersColourLast", [] { HC_Set_Color_By_Value("markers", "RGB", 0, 1, 0); },
                    "<Attribute Type=\"Color\" Color=\"(r=0 g=1 b=0)\"/>"},
        // Edges are not among the channels the report looks at.
        SettingCase{"EdgesColourAloneGivesNoColour", [] { HC_Set_Color_By_Value("edges", "RGB", 0, 1, 0); }, ""},
        SettingCase{"IdentityMatrix", [] { HC_Set_Modelling_Matrix(kIdentity); },
                    std::string("<Attribute Type=\"Transform\" Transform=\"") + kIdentityMatrixText + "\"/>"},
        SettingCase{"TranslationInReturnedOrder", [] { HC_Set_Modelling_Matrix(kTranslation); },
                    "<Attribute Type=\"Transform\" Transform=\" = [ 1.000, 0.000, 0.000, 0.000,  0.000, 1.000, "
                    "0.000, 0.000,  0.000, 0.000, 1.000, 0.000,  2.500, -1.000, 0.125, 1.000 ]\"/>"},
        SettingCase{"Visibility", [] { HC_Set_Visibility("faces=off,edges=on"); },
                    "<Attribute Type=\"Visibility\" Visibility=\"faces=off,edges=on\"/>"},
        SettingCase{"AllThreeInOrder",
                    [] {
                        // Set in the reverse of the order in which they are reported, so the order
                        // in the report cannot come from the order of the calls.
                        HC_Set_Visibility("text=off");
                        HC_Set_Modelling_Matrix(kIdentity);
                        HC_Set_Color_By_Value("faces", "RGB", 1, 1, 1);
                    },
                    std::string("<Attribute Type=\"Color\" Color=\"(r=1 g=1 b=1)\"/>") +
                        "<Attribute Type=\"Transform\" Transform=\"" + kIdentityMatrixText + "\"/>" +
                        "<Attribute Type=\"Visibility\" Visibility=\"text=off\"/>"}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

TEST_F(SegmentReportTest, GeometryItemsAreListedWithTheirTypeAndKeyAsFound)
{
    createBelowPicture("node");
    HC_KEY shell = -1;
    HC_KEY marker = -1;
    inSegment(pictureChild("node"), [&] {
        const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const int faces[4] = {3, 0, 1, 2};
        shell = HC_Insert_Shell(3, points, 4, faces);
        marker = HC_Insert_Marker(0, 0, 0);
        // Only the shell gets a local key; the marker keeps its native one, so that both kinds of
        // key are seen in the report.
        ASSERT_EQ(HC_Renumber_Key(shell, 77, kLocal), 77);
    });
    const std::string xml = PictureReport();
    // Geometry is not sorted by key as child segments are: the shell with key 77 stands before the
    // marker, whose native key is negative.
    EXPECT_EQ(attributeValues(xml, "Geometry", "Type"), (std::vector<std::string>{"shell", "marker"}));
    // The key as found, written as an unsigned 64-bit value: a native key wraps around.
    EXPECT_EQ(attributeValues(xml, "Geometry", "ID"),
              (std::vector<std::string>{"77", std::to_string(static_cast<unsigned long long>(marker))}));
}

TEST_F(SegmentReportTest, ChildrenOfChildrenAreNestedInTheirParent)
{
    const HC_KEY a = createBelowPicture("a");
    const HC_KEY b = createBelowPicture("a/b");
    const HC_KEY c = createBelowPicture("a/b/c");
    const std::string xml = PictureReport();
    // Leaves the tag open, so that the caller can add ">" for an element with children or "/>" for
    // one without.
    const auto element = [](HC_KEY key, const char* name) {
        return "<Segment ID=\"" + std::to_string(key) + "\" Name=\"" + name + "\" GlobalKey=\"" + std::to_string(key) +
               "\"";
    };
    EXPECT_EQ(xml, element(a, "a") + ">" + element(b, "b") + ">" + element(c, "c") + "/></Segment></Segment>");
}

// Sets up a segment outside the picture with a faces colour and one child, and an owner below the
// picture that includes it. The report of the owner can therefore show the colour and the child
// only by way of the include.
class SegmentReportIncludeTest : public SegmentReportTest {
protected:
    void SetUp() override
    {
        SegmentReportTest::SetUp();
        shared_ = HC_Create_Segment("/library/shared");
        leaf_ = HC_Create_Segment("/library/shared/leaf");
        inSegment("/library/shared", [] { HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0); });
        owner_ = createBelowPicture("owner");
        inSegment(pictureChild("owner"), [this] { include_ = HC_Include_Segment_By_Key(shared_); });
        // Without a valid include the tests built on this would have nothing to report, so they
        // stop here.
        ASSERT_LT(include_, -1);
    }

    HC_KEY shared_ = -1;
    HC_KEY leaf_ = -1;
    HC_KEY owner_ = -1;
    HC_KEY include_ = -1;
};

TEST_F(SegmentReportIncludeTest, IncludeIsReportedThroughTheIncludedSegment)
{
    const std::string xml = Report(owner_);
    const std::string include = std::to_string(include_);
    const std::string leaf = std::to_string(leaf_);
    // ID and GlobalKey belong to the include itself, while the name, the colour and the child come
    // from the included segment. The text IncludeType stands before the attributes.
    EXPECT_EQ(xml, "<IncludeSegment ID=\"" + include + "\" Name=\"shared\" GlobalKey=\"" + include +
                       "\">IncludeType<Attribute Type=\"Color\" Color=\"(r=1 g=0 b=0)\"/><Segment ID=\"" + leaf +
                       "\" Name=\"leaf\" GlobalKey=\"" + leaf + "\"/></IncludeSegment>");
}

TEST_F(SegmentReportIncludeTest, RenumberedIncludeKeepsItsLocalIdAndNativeGlobalKey)
{
    renumberIn(pictureChild("owner"), include_, 9);
    const std::string xml = Report(owner_);
    EXPECT_EQ(attributeValues(xml, "IncludeSegment", "ID"), std::vector<std::string>{"9"});
    // The renumbering changes only ID: the local key 9 goes there, and GlobalKey still holds the
    // native key of the include.
    EXPECT_EQ(attributeValues(xml, "IncludeSegment", "GlobalKey"), std::vector<std::string>{std::to_string(include_)});
}

TEST_F(SegmentReportIncludeTest, ReportCreatesNoSegmentAndChangesNothing)
{
    const std::string before = treeSnapshot();
    // The counter would also show a change that was undone before the second snapshot, which the
    // text comparison cannot.
    const long long changes = ChangeCounter();
    PictureReport();
    EXPECT_EQ(treeSnapshot(), before);
    EXPECT_EQ(ChangeCounter(), changes);
    // Looking the included segment's name up inside the owner would have created this one.
    EXPECT_EQ(LookupSegment(pictureChild("owner/shared")), -1);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    EXPECT_EQ(GraphicsDb_Search_Depth(), 0);
    EXPECT_EQ(Segments().NOpenSegments(), 0);
}

TEST_F(SegmentReportIncludeTest, SegmentIncludedTwiceOnDifferentBranchesIsReportedTwice)
{
    createBelowPicture("other");
    inSegment(pictureChild("other"), [this] { HC_Include_Segment_By_Key(shared_); });
    // Having reported a segment once does not stop the walk from entering it again on another
    // branch; only a cycle is cut off.
    EXPECT_EQ(count(PictureReport(), "Name=\"leaf\""), 2);
}

TEST_F(SegmentReportIncludeTest, IncludeCycleIsReportedButNotEnteredAgain)
{
    // shared includes owner, which includes shared. A database that refuses cycles outright leaves the
    // walk nothing to guard against.
    HC_KEY back = -1;
    // Closes the circle, unless the database refuses, in which case back stays or becomes -1.
    inSegment("/library/shared", [&] { back = HC_Include_Segment_By_Key(owner_); });
    if (back == -1) {
        GraphicsDb_Clear_Errors();
        // Second way in: move the including segment below the segment it includes.
        inSegment("/library", [&] { HC_Move_By_Key(owner_, "/library/shared/leaf"); });
        if (LookupSegment("/library/shared/leaf/owner") == -1) {
            GTEST_SKIP() << "the graphics database refuses every include cycle, so none can be reported";
        }
    }
    // The walk starts inside shared, which gets no element at that point. It finds owner, and
    // within it the include of shared, which is listed but not entered. That gives one element for
    // each name.
    const std::string xml = Report(shared_);
    EXPECT_EQ(XmlProblem(xml, true), "");
    // Each segment of the cycle appears once as listed and once as the cut-off include.
    EXPECT_EQ(count(xml, "Name=\"shared\""), 1);
    EXPECT_EQ(count(xml, "Name=\"owner\""), 1);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_F(SegmentReportTest, KeyThatIsNotValidGivesEmptyReportAndLeavesTheStack)
{
    createBelowPicture("node");
    const HC_KEY deleted = createBelowPicture("gone");
    HC_Delete_By_Key(deleted);

    // Once with nothing open, once in the middle of a caller's bracket.
    for (const bool callerBracket : {false, true}) {
        if (callerBracket) {
            Segments().OpenPicture();
            Segments().OpenSegment(pictureChild("node").c_str());
        }
        const std::string stackBefore = Segments().ToString();
        const int framesBefore = GraphicsDb_Open_Depth();
        // A deleted segment, a number that was never a key, and the two values that cannot be
        // keys. None of them may add to the report or touch the stack.
        for (const HC_KEY key : {deleted, HC_KEY{123456}, HC_KEY{0}, HC_KEY{-1}}) {
            EXPECT_EQ(Report(key), "") << "key " << key;
            EXPECT_EQ(Segments().ToString(), stackBefore) << "key " << key;
            EXPECT_EQ(GraphicsDb_Open_Depth(), framesBefore) << "key " << key;
        }
    }
    // This leaves the picture as the last entry, which the plain close then takes off.
    Segments().CloseAllOpenSegments();
    Segments().CloseSegment();
}

TEST_F(SegmentReportTest, WithoutPictureTheReportIsEmpty)
{
    SegmentManager manager;
    KavloCore::XmlReport report;
    // The root is a valid key, so the empty report comes from the manager having no picture and
    // not from the key.
    manager.GetSegmentReport(LookupSegment("/"), report);
    EXPECT_EQ(report.GetText(), "");
    EXPECT_EQ(manager.NOpenSegments(), 0);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_F(SegmentReportTest, ReportDuringACallersBracketLeavesItOpen)
{
    createBelowPicture("node/child");
    Segments().OpenPicture();
    Segments().OpenSegment(pictureChild("node").c_str());
    const std::string stackBefore = Segments().ToString();

    // The report starts at the picture although the node below it is open. The two elements are
    // node and its child.
    EXPECT_EQ(count(Report(PictureKey()), "<Segment"), 2);
    EXPECT_EQ(Segments().ToString(), stackBefore);
    // The picture and the node opened by the caller, as before the report.
    EXPECT_EQ(GraphicsDb_Open_Depth(), 2);
    Segments().CloseSegment();
    Segments().ClosePicture();
}

TEST_F(SegmentReportTest, ChildWhosePathCannotBeReadIsMarkedAndNotEntered)
{
    const HC_KEY node = createBelowPicture("node");
    createBelowPicture("node/below");
    // Makes the library fail when the path of the child is asked for. Its name is read from that
    // path, so the name stays empty.
    ASSERT_EQ(GraphicsDb_Inject("HC_Show_Segment", 1, GRAPHICSDB_INJECT_FAIL, "no path"), 1);
    const std::string id = std::to_string(node);
    // The Status attribute marks the failure. The key is still known and written, but the child
    // named below is absent because the segment was not entered.
    EXPECT_EQ(PictureReport(),
              "<Segment ID=\"" + id + "\" Name=\"\" GlobalKey=\"" + id + "\" Status=\"true\"/>");
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_F(SegmentReportTest, ExceptionFromTheReportLeavesNothingOpen)
{
    createBelowPicture("a/b");
    inSegment(pictureChild("a/b"), [] { HC_Insert_Marker(0, 0, 0); });
    // A report writer that refuses geometry, thrown while the geometry search is running two levels down.
    class FailingReport : public KavloCore::XmlReport {
    public:
        // Other elements go on to the base class, so the walk gets down to the marker before the
        // exception is thrown.
        void OpenElement(const std::string& name) override
        {
            if (name == "Geometry") {
                throw std::runtime_error("report full");
            }
            XmlReport::OpenElement(name);
        }
    } report;
    // The exception must reach the caller, and on its way out the open segments and the running
    // searches of each level have to be closed.
    EXPECT_THROW(Segments().GetSegmentReport(PictureKey(), report), std::runtime_error);
    EXPECT_EQ(Segments().NOpenSegments(), 0);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    EXPECT_EQ(GraphicsDb_Search_Depth(), 0);
}

TEST_F(SegmentReportTest, DeepTreesAreReportedWhole)
{
    // Pathnames limit ownership chains to a few hundred levels; a chain of includes has no such limit.
    int ownedLevels = 0;
    std::string path = "chain";
    // Each round creates one more level and adds two characters to the path, until picture path
    // and chain together reach 1000 characters. The levels are counted because their number
    // depends on the length of the picture path.
    while (path.size() + std::string(kPicturePath).size() < 1000) {
        ASSERT_NE(createBelowPicture(path), -1);
        ++ownedLevels;
        path += "/c";
    }
    constexpr int kIncludeLevels = 3000;
    std::vector<HC_KEY> links;
    for (int i = 0; i < kIncludeLevels; ++i) {
        links.push_back(HC_Create_Segment(("/links/l" + std::to_string(i)).c_str()));
    }
    // Each link includes the next and the last includes nothing, which makes 2999 includes for
    // 3000 links. The include of the first link in chain is the one that brings the count to 3000.
    for (int i = 0; i + 1 < kIncludeLevels; ++i) {
        inSegment("/links/l" + std::to_string(i), [&] { ASSERT_LT(HC_Include_Segment_By_Key(links[i + 1]), -1); });
    }
    inSegment(pictureChild("chain"), [&] { HC_Include_Segment_By_Key(links[0]); });

    KavloCore::XmlReport report;
    Segments().GetSegmentReport(PictureKey(), report);
    const std::string& xml = report.GetText();
    // The links lie outside the picture and are reached only through includes, so they are not
    // counted as Segment elements. The blank after the name ends it, so that no longer element
    // name is counted.
    EXPECT_EQ(count(xml, "<Segment "), ownedLevels);
    EXPECT_EQ(count(xml, "<IncludeSegment "), kIncludeLevels);
    EXPECT_EQ(report.Depth(), 0);
    EXPECT_EQ(XmlProblem(xml, true), "");
    EXPECT_EQ(Segments().NOpenSegments(), 0);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_F(SegmentReportTest, MixedTreeGivesWellFormedXml)
{
    createBelowPicture("a & b");
    // Holds the characters that XML reserves, the quote included, since the name is written inside
    // a quoted attribute.
    createBelowPicture("quote \" and <angle>");
    inSegment(pictureChild("a & b"), [] {
        HC_Set_Visibility("faces=off");
        HC_Insert_Marker(1, 2, 3);
    });
    const HC_KEY shared = HC_Create_Segment("/library/x");
    // Puts an include next to a visibility setting and a marker, so that one segment yields each
    // kind of child element at once.
    inSegment(pictureChild("a & b"), [&] { HC_Include_Segment_By_Key(shared); });

    KavloCore::XmlReport report;
    Segments().GetSegmentReport(PictureKey(), report);
    EXPECT_EQ(XmlProblem(report.GetDocument(), false), "");
    // The parts of the names that need no escaping, such as the blanks, must come through
    // unchanged.
    EXPECT_NE(report.GetText().find("Name=\"a &amp; b\""), std::string::npos);
    EXPECT_NE(report.GetText().find("Name=\"quote &quot; and &lt;angle&gt;\""), std::string::npos);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
