// File names, source references, classification and library parts of a project.
#include <gtest/gtest.h>

#include "project/Classification.hpp"
#include "project/FileNames.hpp"
#include "project/LibraryParts.hpp"
#include "project/SourceReferences.hpp"

using Tavi::Guid;
using Tavi::UniString;

TEST (FileNames, CompareIgnoresLetterCaseOnly)
{
    struct Case {
        const char* a;
        const char* b;
        // The exact result, not just its sign: it is compared for equality and negated for the
        // swapped pair, so only -1, 0 and 1 make sense here.
        int expected;
    };
    // The first difference decides the order. "Core.mod" and "Core .mod" part at the fifth
    // character, where the full stop (0x2E) sorts after the space (0x20), giving 1. An empty name
    // sorts before a non-empty one.
    const Case cases[] = {
        { "Module.pln", "module.PLN", 0 },
        { "Stiege Ä.pln", "STIEGE ä.pln", 0 },
        { "Stra\xC3\x9F" "e.mod", "STRASSE.mod", 0 },          // full case folding
        { "Caf\x65\xCC\x81.mod", "CAF\xC3\x89.mod", 0 },          // decomposed and composed forms
        { "Core A.mod", "Core B.mod", -1 },
        { "core b.mod", "Core A.mod", 1 },
        { "Core.mod", "Core .mod", 1 },
        { "", "a", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (std::string (c.a) + " vs " + c.b);
        EXPECT_EQ (CHCompareFileNames (c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign, while 0 stays 0; a sort that uses this
        // comparison relies on that.
        EXPECT_EQ (CHCompareFileNames (c.b, c.a), -c.expected);
        // The equality function has to agree with the comparison, including for the folded and
        // decomposed spellings.
        EXPECT_EQ (CHEqualFileNames (c.a, c.b), c.expected == 0);
    }
}

TEST (SourceReferences, DisplayNameAndNodeOrder)
{
    // The three references cover the choice of display name: a given name wins even for a file in
    // another folder, a file beside the project file shows its bare name, and an unnamed file
    // elsewhere shows its full path.
    const PRJ::SourceReference named (Guid::Generate (), "/site/refs/Survey.dwg", "Site survey");
    const PRJ::SourceReference beside (Guid::Generate (), "/projects/house/Survey.dwg");
    const PRJ::SourceReference elsewhere (Guid::Generate (), "/site/refs/Survey.dwg");
    EXPECT_EQ (named.ComposeDisplayName ("/projects/house/House.xml"), UniString ("Site survey"));
    EXPECT_EQ (beside.ComposeDisplayName ("/projects/house/House.xml"), UniString ("Survey.dwg"));
    EXPECT_EQ (elsewhere.ComposeDisplayName ("/projects/house/House.xml"), UniString ("/site/refs/Survey.dwg"));

    PRJ::SourceReferenceRoot root;
    const Guid a = Guid::Generate ();
    const Guid b = Guid::Generate ();
    // Node b goes in first and must come back at index 0. The GUIDs are generated, so an order by
    // GUID would match this only by chance.
    EXPECT_TRUE (root.AddNode (Tavi::NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::XRef, b, "x.dwg")));
    EXPECT_TRUE (root.AddNode (Tavi::NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::HotlinkSource, a, "C:\\mods\\Core.mod")));
    // The GUID alone decides what counts as a duplicate: another location does not help, and the
    // count stays at 2.
    EXPECT_FALSE (root.AddNode (Tavi::NewRef<PRJ::SourceNode> (PRJ::SourceNode::Kind::XRef, b, "again.dwg")));
    ASSERT_EQ (root.GetNodeCount (), 2u);
    EXPECT_EQ (root.GetNodes ()[0]->GetGuid (), b);
    ASSERT_EQ (root.GetHotlinkSourceNodes ().GetSize (), 1u);
    // The name is cut at the backslash of a Windows path, while the stored path comes back
    // unchanged.
    EXPECT_EQ (root.GetHotlinkSourceNodes ()[0]->GetNameFromLocation (), UniString ("Core.mod"));
    EXPECT_EQ (root.FindNode (a)->GetFilePath (), UniString ("C:\\mods\\Core.mod"));
    EXPECT_TRUE (root.FindNode (Guid::Generate ()).IsNull ());
}

TEST (Classification, TreeOrderAndRefusals)
{
    PRJ::ClassificationContainer container;
    const Guid system = Guid::Generate ();
    const Guid walls = Guid::Generate ();
    const Guid outer = Guid::Generate ();
    const Guid slabs = Guid::Generate ();
    ASSERT_TRUE (container.AddSystem ({ system, "Uniclass", "2015" }));
    // An empty parent GUID puts the item at the top level of the system.
    ASSERT_TRUE (container.AddItem (system, {}, { walls, "Ss_25", "Wall systems" }));
    ASSERT_TRUE (container.AddItem (system, {}, { slabs, "Ss_30", "Slab systems" }));
    // The child is added after its parent's sibling, so the order of adding would be Ss_25, Ss_30,
    // Ss_25_10. The walk below has to place it straight after its parent instead.
    ASSERT_TRUE (container.AddItem (system, walls, { outer, "Ss_25_10", "Outer walls" }));

    EXPECT_FALSE (container.AddSystem ({ system, "Again" }));                         // duplicate GUID
    EXPECT_FALSE (container.AddItem (system, {}, { walls, "X", "dup" }));             // duplicate GUID
    // The item GUIDs in the next two calls are fresh, so the unknown system and the unknown parent
    // are the only grounds for refusal.
    EXPECT_FALSE (container.AddItem (Guid::Generate (), {}, { Guid::Generate (), "X", "no system" }));
    EXPECT_FALSE (container.AddItem (system, Guid::Generate (), { Guid::Generate (), "X", "no parent" }));
    // Systems and items share one set of GUIDs, so an item cannot take the GUID of its system.
    EXPECT_FALSE (container.AddItem (system, {}, { system, "X", "GUID of a system" }));

    std::vector<std::string> order;
    for (const PRJ::ClassificationItem* item : container.GetItemsOfSystem (system))
        order.push_back (item->GetId ().ToUtf8 ());
    EXPECT_EQ (order, (std::vector<std::string> { "Ss_25", "Ss_25_10", "Ss_30" }));
    EXPECT_EQ (container.FindItem (outer)->GetParentGuid (), walls);
    EXPECT_EQ (container.FindItem (outer)->GetDisplayText (), UniString ("Ss_25_10 Outer walls"));
    // The refused additions leave nothing behind: walls, slabs and outer are the three.
    EXPECT_EQ (container.GetItemCount (), 3u);
}

TEST (LibraryParts, AncestryAndOrder)
{
    const Guid opening = Guid::Generate ();
    const Guid door = Guid::Generate ();
    const Guid slidingDoor = Guid::Generate ();
    const Guid window = Guid::Generate ();
    PRJ::LibPartHandlerRegistry registry;
    // An empty parent makes a root. The tree is opening above door and window, with slidingDoor
    // below door.
    ASSERT_TRUE (registry.RegisterSubtype (opening, {}));
    ASSERT_TRUE (registry.RegisterSubtype (door, opening));
    ASSERT_TRUE (registry.RegisterSubtype (slidingDoor, door));
    ASSERT_TRUE (registry.RegisterSubtype (window, opening));
    EXPECT_FALSE (registry.RegisterSubtype (door, window));          // registered before
    // The ancestor comes first and the search climbs more than one level: slidingDoor, door,
    // opening. The next line shows that a subtype counts as its own ancestor.
    EXPECT_TRUE (registry.IsRegisteredAncestor (opening, slidingDoor));
    EXPECT_TRUE (registry.IsRegisteredAncestor (door, door));
    EXPECT_FALSE (registry.IsRegisteredAncestor (window, slidingDoor));
    EXPECT_FALSE (registry.IsRegisteredAncestor (slidingDoor, door));
    EXPECT_FALSE (registry.IsRegisteredAncestor (opening, Guid::Generate ()));

    PRJ::LibrarySet set;
    // Both the plain names and the order of adding put "B door" first. Only sorting by the
    // localised names, "A Tür" before "b Tür", yields "Z door" first.
    PRJ::LibraryPart b (Guid::Generate (), "B door", door);
    b.SetLocalisedName ("b Tür");
    PRJ::LibraryPart a (Guid::Generate (), "Z door", door);
    a.SetLocalisedName ("A Tür");
    PRJ::LibraryPart broken (Guid::Generate (), "Broken", door);
    broken.SetValid (false);
    ASSERT_TRUE (set.AddPart (b));
    // An invalid part is accepted into the set and left out only when the valid parts are listed.
    ASSERT_TRUE (set.AddPart (broken));
    ASSERT_TRUE (set.AddPart (a));
    EXPECT_FALSE (set.AddPart (a));
    const auto ordered = set.GetValidPartsByLocalisedName ();
    ASSERT_EQ (ordered.GetSize (), 2u);
    EXPECT_EQ (ordered[0]->GetName (), UniString ("Z door"));
    EXPECT_EQ (ordered[1]->GetName (), UniString ("B door"));
}
