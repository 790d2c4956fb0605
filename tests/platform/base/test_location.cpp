/*
 * Checks which paths IO::Location accepts as legal and how names are added to and removed from its
 * end. A legal path here is absolute, free of empty, "." and ".." components, valid UTF-8 and
 * within the length limits.
 */
#include <gtest/gtest.h>

#include "base/Location.hpp"

using namespace Tavi;

TEST (Location, LegalityTest)
{
    const std::string longName (256, 'a');
    const std::string maxName (255, 'a');
    // The path with a NUL passes its length of 13, since a plain literal would stop at the NUL and
    // leave the legal path /home/a.
    struct Case {
        std::string path;
        bool legal;
    } cases[] = {
        { "/home/anna/Walls.xml", true },
        { "/home/anna/Étage 2 (1).xml", true },
        { "/", true },
        { "/" + maxName, true },
        { "", false },
        { "Walls.xml", false },                        // relative
        { "./Walls.xml", false },
        { "/home/anna/../bert/Walls.xml", false },     // climbs out
        { "/home/./Walls.xml", false },
        { "/home//Walls.xml", false },
        { "/home/anna/", false },                      // names a directory, not a file
        { "/" + longName, false },
        { std::string ("/home/a\0b.xml", 13), false },
        { "/home/\xC3\x28.xml", false },                // broken UTF-8
        { "/home/\xC0\xAF.xml", false },                // overlong '/'
        { "/" + std::string (4095, 'a'), false },     // too long in all
    };
    for (const Case& c : cases)
        EXPECT_EQ (IO::Location (c.path).IsLegal (), c.legal) << '"' << c.path << '"';
}

TEST (Location, ComponentsAreAddedAndRemoved)
{
    IO::Location location ("/home/anna");
    EXPECT_EQ (location.AppendToLocal ("Walls.xml"), NoError);
    EXPECT_EQ (location.ToString (), "/home/anna/Walls.xml");
    EXPECT_EQ (location.GetLastLocalName (), "Walls.xml");
    // Refused names must leave the location as it was, which the removal below confirms by
    // arriving at /home/anna.
    EXPECT_EQ (location.AppendToLocal ("a/b"), ErrParam);
    EXPECT_EQ (location.AppendToLocal (""), ErrParam);
    EXPECT_TRUE (location.DeleteLastLocalName ());
    EXPECT_EQ (location.ToString (), "/home/anna");
    EXPECT_TRUE (location.DeleteLastLocalName ());
    // This step goes from /home to the root, where a further removal returns false.
    EXPECT_TRUE (location.DeleteLastLocalName ());
    EXPECT_EQ (location.ToString (), "/");
    EXPECT_FALSE (location.DeleteLastLocalName ());
}
