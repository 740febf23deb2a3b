// Keys: native keys, renumbering in local and global scope, resolution rules, public keys.
#include "GraphicsDbFixture.h"

#include <iterator>
#include <map>
#include <vector>

namespace {

using Keys = GraphicsDbTest;

// The value -1 means failure and -2 is the root, so the first segment created gets -3. Recreating
// a deleted path gives a new key, here -5, so an old key cannot start to mean another object.
TEST_F(Keys, NativeKeysRunDownFromMinusTwoAndAreNeverReused)
{
    const HC_KEY a = HC_Create_Segment("/a");
    const HC_KEY b = HC_Create_Segment("/b");
    EXPECT_EQ(a, -3);
    EXPECT_EQ(b, -4);
    HC_Delete_By_Key(a);
    EXPECT_EQ(keyStatus(a), "invalid");
    EXPECT_EQ(HC_Create_Segment("/a"), -5);
    EXPECT_EQ(keyStatus(a), "invalid");
    EXPECT_EQ(keyStatus(0), "invalid");
    EXPECT_EQ(keyStatus(-1), "invalid");
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);   // the validity probe never reports
}

TEST_F(Keys, LocalKeyResolvesOnlyWhileItsOwnerIsCurrent)
{
    HC_Open_Segment("/picture");
    // This open creates the segment and returns its native key. It must be closed again before the
    // renumbering, because a local key is looked up in the current segment and belongs to the
    // node's owner.
    const HC_KEY node = HC_Open_Segment("1");
    HC_Close_Segment();
    EXPECT_EQ(HC_Renumber_Key(node, 1, "local"), 1);
    EXPECT_EQ(keyStatus(1), "valid");
    EXPECT_EQ(HC_Open_Segment("1"), 1);   // reopening answers with the public key
    EXPECT_EQ(keyStatus(1), "invalid");   // inside node 1, key 1 means nothing
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(keyStatus(1), "invalid");   // at the root neither
    EXPECT_EQ(HC_Show_Original_Key(1), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_INVALID_KEY);
    // Naming the owner explicitly resolves the local key without opening anything.
    EXPECT_EQ(GraphicsDb_Resolve(GraphicsDb_Lookup("/picture"), 1), node);
}

TEST_F(Keys, GlobalKeysResolveEverywhere)
{
    const HC_KEY a = HC_Create_Segment("/a/b");
    EXPECT_EQ(HC_Renumber_Key(a, 77, "global"), 77);
    HC_Open_Segment("/z");
    // A global key works from an unrelated segment, where a local one would find nothing.
    EXPECT_EQ(HC_Show_Original_Key(77), a);
    EXPECT_EQ(keyType(77), "segment");
    HC_Close_Segment();
    // Renumbering again replaces the key; the old one is gone.
    EXPECT_EQ(HC_Renumber_Key(77, 78, "GLOBAL"), 78);
    // An object holds one renumbered key at a time. The key 77 was used to name the object in the
    // very call that replaced it, and it stops resolving as soon as 78 is in place.
    EXPECT_EQ(keyStatus(77), "invalid");
    EXPECT_EQ(object(a).renumbered_key, 78);
}

TEST_F(Keys, DeletionFreesRenumberedKeys)
{
    const HC_KEY a = HC_Create_Segment("/a");
    HC_Renumber_Key(a, 50, "global");
    HC_Open_Segment("/b");
    const HC_KEY shell = triangle();
    HC_Renumber_Key(shell, 7, "local");
    // The local key is still usable here because its owner is open. Deleting through it must drop
    // both the number and the native key.
    HC_Delete_By_Key(7);
    HC_Close_Segment();
    HC_Delete_By_Key(50);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    for (HC_KEY gone : {a, shell, HC_KEY(50)})
        EXPECT_EQ(keyStatus(gone), "invalid");
    const HC_KEY c = HC_Create_Segment("/c");
    // Renumbered keys can be used again after a deletion, unlike native ones, so the new segment
    // may take 50 and must be the object it resolves to.
    EXPECT_EQ(HC_Renumber_Key(c, 50, "global"), 50);
    EXPECT_EQ(HC_Show_Original_Key(50), c);
}

TEST_F(Keys, RenumberRefusals)
{
    HC_Open_Segment("/owner");
    const HC_KEY s1 = triangle();
    const HC_KEY s2 = triangle();
    ASSERT_EQ(HC_Renumber_Key(s1, 5, "local"), 5);
    // Asking for the key an item already has succeeds and is not treated as a clash with itself.
    EXPECT_EQ(HC_Renumber_Key(s1, 5, "local"), 5);   // the key it already has
    // Each row breaks one rule. Key 5 is held by the first shell, 0 and -7 are outside the
    // positive range for new keys, the root has no owner to hold a local key, and -999 names
    // nothing.
    const struct {
        HC_KEY key;
        HC_KEY newKey;
        const char *scope;
        int code;
    } cases[] = {
        {s2, 5, "local", GRAPHICSDB_E_KEY_IN_USE},
        {s2, 0, "local", GRAPHICSDB_E_BAD_KEY_VALUE},
        {s2, -7, "local", GRAPHICSDB_E_BAD_KEY_VALUE},
        {s2, 6, "sideways", GRAPHICSDB_E_UNKNOWN_OPTION},
        {-2, 6, "local", GRAPHICSDB_E_NO_OWNER},
        {-999, 6, "local", GRAPHICSDB_E_INVALID_KEY},
        {s2, 6, nullptr, GRAPHICSDB_E_NULL_POINTER},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HC_Renumber_Key(c.key, c.newKey, c.scope), -1);
        EXPECT_EQ(lastCode(), c.code) << c.newKey;
    }
    // After all these refusals the second shell still has no renumbered key, so none of them took
    // effect halfway.
    EXPECT_EQ(object(s2).renumbered_key, -1);
    // Subsegments and items share one local key space.
    const HC_KEY child = HC_Create_Segment("child");
    // The clash is between a subsegment and a shell, which shows that the two kinds cannot hold
    // the same local number under one owner.
    EXPECT_EQ(HC_Renumber_Key(child, 5, "local"), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_KEY_IN_USE);
    HC_Close_Segment();
}

// The spellings as the option table has them are told apart in line; every other one goes the general
// way, which folds case and spaces or refuses. Both ways must agree, on the words and around them.
TEST_F(Keys, ScopeSpellingsTheInLineWayAndTheGeneralWayAgree)
{
    constexpr int kRefused = -1;
    const struct {
        const char *scope;
        int expected;   // a GRAPHICSDB_SCOPE_*, or kRefused
    } cases[] = {
        {"local", GRAPHICSDB_SCOPE_LOCAL},   {"global", GRAPHICSDB_SCOPE_GLOBAL},
        {"Local", GRAPHICSDB_SCOPE_LOCAL},   {" GLOBAL ", GRAPHICSDB_SCOPE_GLOBAL},
        {"loca", kRefused},                  {"locals", kRefused},
        {"local ", GRAPHICSDB_SCOPE_LOCAL},  {"globa", kRefused},
        {"globall", kRefused},               {"l", kRefused},
        {"", kRefused},                      {"no local", kRefused},
        {"lOcal", GRAPHICSDB_SCOPE_LOCAL},   {"glocal", kRefused},
    };
    HC_Open_Segment("/owner");
    // Each case takes a fresh number, starting at 101, so a refusal can come from the spelling
    // alone and not from a key in use.
    HC_KEY next = 100;
    for (const auto &c : cases) {
        // Clearing here lets the zero count below speak for the current spelling, not for refusals
        // earlier in the table.
        GraphicsDb_Clear_Errors();
        const HC_KEY shell = triangle();
        const HC_KEY key = ++next;
        if (c.expected == kRefused) {
            EXPECT_EQ(HC_Renumber_Key(shell, key, c.scope), -1) << '"' << c.scope << '"';
            EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION) << '"' << c.scope << '"';
            // The message quotes the scope exactly as it was passed, with its case and spaces
            // unfolded.
            EXPECT_EQ(lastMessage(), std::string("unknown scope \"") + c.scope + "\"");
            EXPECT_EQ(object(shell).renumbered_key, -1);
            continue;
        }
        EXPECT_EQ(HC_Renumber_Key(shell, key, c.scope), key) << '"' << c.scope << '"';
        EXPECT_EQ(GraphicsDb_Error_Count(), 0) << '"' << c.scope << '"';
        EXPECT_EQ(object(shell).renumbered_key, key);
        EXPECT_EQ(object(shell).scope, c.expected) << '"' << c.scope << '"';
    }
    HC_Close_Segment();
}

TEST_F(Keys, TypeTextsOfEveryKind)
{
    const HC_KEY style = HC_Create_Segment("/styles/s");
    const HC_KEY shared = HC_Create_Segment("/shared");
    HC_Open_Segment("/owner");
    const float points[] = {0, 0, 0, 1, 1, 1};
    const char16_t text[] = u"hi";
    // The rows create their items as the table is initialised, so the owner must already be open.
    // It stays open until the checks are done.
    const struct {
        HC_KEY key;
        const char *type;
    } cases[] = {
        {GraphicsDb_Lookup("/owner"), "segment"},
        {HC_Include_Segment_By_Key(shared), "include"},
        {HC_Style_Segment_By_Key(style), "style"},
        {triangle(), "shell"},
        {HC_Insert_Polyline(2, points), "polyline"},
        {HC_Insert_Polygon(2, points), "polygon"},
        {HC_Insert_Marker(0, 0, 0), "marker"},
        {HC_Insert_Text_With_Encoding(0, 0, 0, "wcs", text), "text"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyType(c.key), c.type);
    // Asking for the type of an unknown key answers "invalid" and also records an error, unlike
    // the status probe, which stays silent.
    EXPECT_EQ(keyType(12345), "invalid");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_INVALID_KEY);
    HC_Close_Segment();
}

TEST_F(Keys, IncludeRenumberedToNodeIdResolvesInItsOwner)
{
    const HC_KEY shared = HC_Create_Segment("?Picture/1/5/9");
    // The shared segment gets 9 as a global key and the include will get 9 as a local one. They
    // may coexist because the scopes are separate, and the current segment decides which is found.
    ASSERT_EQ(HC_Renumber_Key(shared, 9, "global"), 9);
    HC_Open_Segment("?Picture/1/7");
    const HC_KEY include = HC_Include_Segment_By_Key(shared);
    EXPECT_EQ(HC_Renumber_Key(include, 9, "local"), 9);
    // Inside node 7, key 9 is the include (local keys come before global ones).
    EXPECT_EQ(HC_Show_Original_Key(9), include);
    char path[HC_TEXT_MAX];
    // The key given is the include's, but the answer describes its target: the target's native
    // key, not its public 9, and the path where the target really lives.
    EXPECT_EQ(HC_Show_Include_Segment(9, path), shared);
    EXPECT_STREQ(path, "/display/view0/picture/1/5/9");
    char owner[HC_TEXT_MAX];
    // A pathname leads to the shared segment and so to its owner, node 5. Key 9 inside node 7
    // means the include, whose owner is node 7. Mixing up the two lookups would give the wrong
    // parent.
    EXPECT_EQ(HC_Show_Owner(path, owner), GraphicsDb_Lookup("?Picture/1/5"));
    EXPECT_STREQ(owner, "/display/view0/picture/1/5");
    EXPECT_EQ(HC_Show_Owner_By_Key(9, owner), GraphicsDb_Lookup("?Picture/1/7"));
    HC_Close_Segment();
    // Once node 7 is closed, its local keys no longer hide the global one, and 9 means the shared
    // segment again.
    EXPECT_EQ(HC_Show_Original_Key(9), shared);
}

TEST_F(Keys, ContentsSearchGivesPublicKeysInItemOrder)
{
    const HC_KEY shared = HC_Create_Segment("/shared");
    HC_Open_Segment("/node");
    // Geometry and subsegments are created alternately, so the searches below must filter by kind
    // and still keep the order of creation.
    const HC_KEY shell = triangle();
    HC_Renumber_Key(shell, 42, "local");
    const HC_KEY child = HC_Create_Segment("child");
    const HC_KEY include = HC_Include_Segment_By_Key(shared);
    const HC_KEY marker = HC_Insert_Marker(1, 2, 3);
    HC_Close_Segment();

    HC_Open_Segment("/node");
    // The dot names the open segment. Includes count as subsegments for this filter, so the child
    // and the include are both found and the shell and marker are not.
    HC_Begin_Contents_Search(".", "subsegment");
    char type[HC_KEY_TYPE_MAX];
    HC_KEY key = 0;
    std::vector<std::pair<std::string, HC_KEY>> found;
    // A return of 0 ends the loop without recording an error, but the search stays on the stack
    // until it is ended explicitly.
    while (HC_Find_Contents(type, &key))
        found.emplace_back(type, key);
    HC_End_Contents_Search();
    EXPECT_EQ(found, (std::vector<std::pair<std::string, HC_KEY>>{{"segment", child}, {"include", include}}));
    found.clear();
    HC_Begin_Contents_Search(".", "geometry");
    while (HC_Find_Contents(type, &key))
        found.emplace_back(type, key);
    HC_End_Contents_Search();
    // The shell comes back as 42, its local key, while the marker has no renumbered key and comes
    // back under its native one. A caller can use either directly while the segment is open.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, HC_KEY>>{{"shell", 42}, {"marker", marker}}));
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Search_Depth(), 0);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    HC_End_Contents_Search();
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NO_SEARCH);
    EXPECT_EQ(HC_Find_Contents(type, &key), 0);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NO_SEARCH);
}

TEST_F(Keys, ContentsSearchesNestSixteenDeep)
{
    for (int i = 0; i < 16; ++i)
        HC_Begin_Contents_Search("/", "everything");
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    // The seventeenth search is refused and adds no level, so exactly sixteen ends are needed to
    // unwind.
    HC_Begin_Contents_Search("/", "everything");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_TOO_DEEP);
    EXPECT_EQ(GraphicsDb_Search_Depth(), 16);
    for (int i = 0; i < 16; ++i)
        HC_End_Contents_Search();
}

// The local keys of one segment against a plain map, through binds, clashes, renumbering and deletion
// in a mixed order: sequential ids, ids whose low bits are all zero, the largest keys, down to one key
// and none, then many again.
TEST_F(Keys, LocalKeysOfManyItemsResolveLikeAMap)
{
    const HC_KEY segment = HC_Open_Segment("/many");
    std::vector<HC_KEY> keys;
    for (HC_KEY k = 1; k <= 70; ++k)
        keys.push_back(k);
    // Shifting by 24 leaves the low 24 bits zero, so a table that picked slots from low bits alone
    // would put these forty keys together.
    for (HC_KEY k = 1; k <= 40; ++k)
        keys.push_back(k << 24);
    // These ten keys count down from the largest 64-bit signed value. With the two groups before
    // them there are 120 distinct keys.
    for (HC_KEY k = 0; k < 10; ++k)
        keys.push_back(0x7FFFFFFFFFFFFFFFLL - k);
    std::map<HC_KEY, HC_KEY> model;   // local key -> native key of its marker
    auto check = [&](const char *phase) {
        // Every key ever used is looked up, including those deleted or replaced, which must give
        // -1. This catches stale entries as well as lost ones.
        for (HC_KEY key : keys) {
            const auto found = model.find(key);
            EXPECT_EQ(GraphicsDb_Resolve(segment, key), found == model.end() ? -1 : found->second)
                << phase << ", key " << key;
        }
    };
    for (HC_KEY key : keys) {
        const HC_KEY marker = HC_Insert_Marker(0.0, 0.0, 0.0);
        ASSERT_EQ(HC_Renumber_Key(marker, key, "local"), key);
        model[key] = marker;
    }
    check("all bound");
    // A key in use by another item is refused and changes nothing.
    const HC_KEY spare = HC_Insert_Marker(1.0, 0.0, 0.0);
    // Slot 5 holds key 6, which its marker keeps; the spare marker remains without a local key to
    // the end.
    EXPECT_EQ(HC_Renumber_Key(spare, keys[5], "local"), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_KEY_IN_USE);
    check("after a clash");
    // Every third item deleted, every fifth of the rest renumbered to a key nobody had.
    HC_KEY fresh = 1000;
    // The loop appends to the list it walks, so it uses an index and a copied key, because growth
    // may move the storage. The first 120 slots add 16 keys, 1000 to 1015. Slots 125 and 130 are
    // then renumbered again, adding 1016 and 1017, and the walk ends at 138 slots.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const HC_KEY key = keys[i];
        if (i % 3 == 0) {
            HC_Delete_By_Key(key);
            model.erase(key);
        } else if (i % 5 == 0) {
            // The marker is looked up before its old entry is erased, since the same object must
            // be found under the new key.
            const HC_KEY marker = model[key];
            ASSERT_EQ(HC_Renumber_Key(key, fresh, "local"), fresh);
            model.erase(key);
            model[fresh] = marker;
            keys.push_back(fresh++);
        }
    }
    check("after deleting and renumbering");
    // Down to one key and none, then bound again.
    for (auto it = model.begin(); it != model.end();) {
        // Stopping when the next entry is the end leaves one key. The map is sorted, so the
        // survivor is its largest, two below the 64-bit maximum, as the slots of the two above it
        // were renumbered or deleted.
        if (std::next(it) == model.end())
            break;
        HC_Delete_By_Key(it->first);
        it = model.erase(it);
    }
    check("one key left");
    HC_Delete_By_Key(model.begin()->first);
    model.clear();
    check("none left");
    // Every second slot is bound again, 69 in all, including numbers whose items were deleted or
    // renumbered away. This shows that an emptied set of local keys can fill up again.
    for (std::size_t i = 0; i < keys.size(); i += 2) {
        const HC_KEY marker = HC_Insert_Marker(0.0, 1.0, 0.0);
        ASSERT_EQ(HC_Renumber_Key(marker, keys[i], "local"), keys[i]);
        model[keys[i]] = marker;
    }
    check("bound again");
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Error_Count(), 1);   // the clash alone; the fixture checks the key counts
}

} // namespace
