/*
 * Checks that objects and plain values survive a trip through a byte buffer, and that damaged or
 * foreign data is refused without harm. Values go into a MemoryOChannel, its bytes are handed to a
 * MemoryIChannel, and the reads must follow the order of the writes. Sample and Other wrap their
 * fields in a frame that carries GUID and version, which lets a reader reject or skip a whole
 * object. The registry tests then create such objects from their GUID alone. They share one
 * ClassRegistry instance, so each test takes out again what it put in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/ClassRegistry.hpp"
#include "base/MemoryChannel.hpp"

using namespace Tavi;

namespace {

// A serialisable class in three versions: 1.0 has the type, 2.0 adds the name, 2.1
// appends a flag that 2.0 readers skip.
class Sample : public Object {
public:
    static const ClassInfo classInfo;

    // A new object starts with type 1; ReadingPastTheFrameFails relies on this value to see that a
    // failed read stored nothing.
    Int32 type = 1;
    UniString name;
    bool flag = false;
    // Tests lower this to produce the layout of an older version with the current class. It
    // affects writing alone: Read goes by the version found in the frame.
    ClassVersion writeVersion = classInfo.GetVersion ();

    const ClassInfo& GetClassInfo () const override { return classInfo; }

    // The fields go out in the order in which versions added them, and the conditions must match
    // those in Read. Version 1.0 gives the type alone, 2.0 type and name, 2.1 type, name and flag.
    GSErrCode Write (MemoryOChannel& oc) const override
    {
        OFrame frame (oc, classInfo.GetGuid (), writeVersion);
        oc.Write (type);
        if (writeVersion.major >= 2)
            oc.Write (name);
        if (writeVersion >= ClassVersion (2, 1))
            oc.Write (flag);
        return frame.End ();
    }

    // Reads into locals and copies them to the members only after the frame has ended without
    // error, so a failure at any field leaves the object as it was. The single reads are not
    // checked here because a failed read sticks in the channel and the result of End decides.
    GSErrCode Read (MemoryIChannel& ic) override
    {
        IFrame frame (ic, classInfo);
        // With an unknown class or major version the fields cannot be interpreted, so nothing is
        // read. The caller can still go on with the data behind the frame.
        if (frame.GetStatus () != NoError)
            return frame.GetStatus ();
        Int32 newType = 0;
        UniString newName;
        bool newFlag = false;
        ic.Read (newType);
        // A 1.0 frame holds no name. Reading one anyway would run past its payload, so the local
        // keeps its empty default instead.
        if (frame.GetMainVersion () >= 2)
            ic.Read (newName);
        if (frame.GetVersion () >= ClassVersion (2, 1))
            ic.Read (newFlag);
        const GSErrCode err = frame.End ();
        if (err == NoError) {
            type = newType;
            name = newName;
            flag = newFlag;
        }
        return err;
    }
};

// Version 2.1 is the newest layout that Read understands; a frame marked 3.0 is answered with
// ErrVersion.
const ClassInfo Sample::classInfo ("Sample", "{6F1B0C3E-2A4D-4E5F-8899-AABBCCDDEEFF}", ClassVersion (2, 1));

class Other : public Object {
public:
    static const ClassInfo classInfo;
    const ClassInfo& GetClassInfo () const override { return classInfo; }
    // Writes a frame with no fields in it, which is enough for a class that only has to differ
    // from Sample by its GUID.
    GSErrCode Write (MemoryOChannel& oc) const override { OFrame frame (oc, classInfo); return frame.End (); }
    GSErrCode Read (MemoryIChannel& ic) override { IFrame frame (ic, classInfo); return frame.End (); }
};

const ClassInfo Other::classInfo ("Other", "{00000000-0000-0000-0000-0000000000AB}", ClassVersion (1, 0));

// Ties the registration to a scope. The destructor also runs when an ASSERT leaves the test early,
// so later tests do not find Sample still registered.
struct RegisteredSample {
    RegisteredSample () { ClassRegistry::GetInstance ().Register<Sample> (); }
    ~RegisteredSample () { ClassRegistry::GetInstance ().Unregister (Sample::classInfo.GetGuid ()); }
};

}  // namespace

TEST (MemoryChannel, RoundTripsEveryValueKind)
{
    MemoryOChannel oc;
    oc.Write (true);
    oc.Write (Int8 (-5));
    oc.Write (UInt16 (65535));
    oc.Write (std::numeric_limits<Int32>::min ());
    oc.Write (UInt32 (0xFFFFE4A5u));
    oc.Write (std::numeric_limits<Int64>::min ());
    oc.Write (UInt64 (0x0123456789ABCDEFULL));
    // Negative zero compares equal to 0.0, so the check further down has to look at the sign bit.
    oc.Write (-0.0);
    oc.Write (Guid ("{BA103A86-9B3A-409f-91FC-2E09221A45E2}"));
    oc.Write (UniString ("ÉTAGE"));
    oc.Write (std::string ("8-bit"));
    oc.Write (UniString ());

    MemoryIChannel ic (oc.GetData ());
    bool b = false;
    Int8 i8 = 0;
    UInt16 u16 = 0;
    Int32 i32 = 0;
    UInt32 u32 = 0;
    Int64 i64 = 0;
    UInt64 u64 = 0;
    // The start values differ from what was written, here 1.0 and below "x" for the empty string,
    // so a read that stores nothing is noticed.
    double d = 1.0;
    Guid g;
    UniString s ("x"), empty ("x");
    std::string narrow;
    // A braced list is evaluated from left to right, which guarantees that the reads run in the
    // order of the writes. The same calls as function arguments would have no fixed order.
    for (GSErrCode err : { ic.Read (b), ic.Read (i8), ic.Read (u16), ic.Read (i32), ic.Read (u32), ic.Read (i64),
                           ic.Read (u64), ic.Read (d), ic.Read (g), ic.Read (s), ic.Read (narrow), ic.Read (empty) })
        EXPECT_EQ (err, NoError);
    EXPECT_TRUE (b);
    EXPECT_EQ (i8, -5);
    EXPECT_EQ (u16, 65535);
    EXPECT_EQ (i32, std::numeric_limits<Int32>::min ());
    EXPECT_EQ (u32, 0xFFFFE4A5u);
    EXPECT_EQ (i64, std::numeric_limits<Int64>::min ());
    EXPECT_EQ (u64, 0x0123456789ABCDEFULL);
    EXPECT_TRUE (std::signbit (d));
    EXPECT_EQ (g, Guid ("{BA103A86-9B3A-409F-91FC-2E09221A45E2}"));
    EXPECT_EQ (s, "ÉTAGE");
    EXPECT_EQ (narrow, "8-bit");
    EXPECT_EQ (empty, "");
    EXPECT_TRUE (ic.IsAtEnd ());
}

TEST (MemoryChannel, LayoutIsLittleEndian)
{
    MemoryOChannel oc;
    oc.Write (UInt32 (0x01020304));
    oc.Write (UniString ("ab"));
    // 0x01020304 is stored lowest byte first as 4, 3, 2, 1. The string follows as a four-byte
    // length, 2, and its bytes without a terminator.
    const std::vector<UInt8> expected { 4, 3, 2, 1, 2, 0, 0, 0, 'a', 'b' };
    EXPECT_EQ (oc.GetData (), expected);
}

TEST (MemoryChannel, TruncatedInputFailsAtEveryCutAndLeavesOutputsUnchanged)
{
    Sample sample;
    sample.type = 12;
    sample.name = "Curtain Wall";
    sample.flag = true;
    MemoryOChannel oc;
    sample.Write (oc);
    const std::vector<UInt8>& full = oc.GetData ();
    // Stops one byte short of the full size, as the complete data would read without error. Cut 0
    // covers an empty channel.
    for (USize cut = 0; cut < full.size (); ++cut) {
        MemoryIChannel ic (full.data (), cut);
        Sample read;
        // 99 is neither the default 1 nor the written 12, so it shows both a reset and a partly
        // stored object.
        read.type = 99;
        EXPECT_NE (read.Read (ic), NoError) << "cut at " << cut;
        EXPECT_EQ (read.type, 99) << "cut at " << cut;
        EXPECT_EQ (ic.GetStatus (), ErrEndOfData) << "cut at " << cut;
    }
}

TEST (MemoryChannel, CorruptStringLengthIsAnErrorNotAnAllocation)
{
    // The first four bytes give the length 0x7FFFFFFF, about two thousand million, while a single
    // byte follows. The length must be compared with what is left before storage is reserved for
    // it.
    const std::vector<UInt8> data { 0xFF, 0xFF, 0xFF, 0x7F, 'a' };
    MemoryIChannel ic (data);
    UniString s ("unchanged");
    EXPECT_EQ (ic.Read (s), ErrEndOfData);
    EXPECT_EQ (s, "unchanged");
    Int32 after = 0;
    EXPECT_EQ (ic.Read (after), ErrEndOfData);   // the failure sticks
}

TEST (MemoryChannel, BoolOtherThanZeroOrOneIsBadFormat)
{
    // A stored bool is 0 or 1; the 2 is reported as an error and not taken as true.
    const std::vector<UInt8> data { 2 };
    MemoryIChannel ic (data);
    bool b = false;
    EXPECT_EQ (ic.Read (b), ErrBadFormat);
}

TEST (ClassFrame, OlderAndNewerMinorVersionsRead)
{
    for (const ClassVersion version : { ClassVersion (1, 0), ClassVersion (2, 0), ClassVersion (2, 1) }) {
        Sample sample;
        sample.writeVersion = version;
        // All three fields are set for each version, although older layouts drop some. A 2.0 frame
        // must therefore come back with "Beam" but with flag false.
        sample.type = 7;
        sample.name = "Beam";
        sample.flag = true;
        MemoryOChannel oc;
        ASSERT_EQ (sample.Write (oc), NoError);
        oc.Write (Int32 (1234));   // what follows the frame must stay readable

        MemoryIChannel ic (oc.GetData ());
        Sample read;
        ASSERT_EQ (read.Read (ic), NoError);
        EXPECT_EQ (read.type, 7);
        EXPECT_EQ (read.name, version.major >= 2 ? "Beam" : "");
        EXPECT_EQ (read.flag, version >= ClassVersion (2, 1));
        Int32 after = 0;
        EXPECT_EQ (ic.Read (after), NoError);
        EXPECT_EQ (after, 1234);
    }
}

TEST (ClassFrame, UnknownVersionOrClassIsAnErrorAndIsSkipped)
{
    struct Case {
        Guid classGuid;
        ClassVersion version;
    } cases[] = {
        { Sample::classInfo.GetGuid (), ClassVersion (3, 0) },   // newer major
        { Other::classInfo.GetGuid (), ClassVersion (1, 0) },    // another class
    };
    for (const Case& c : cases) {
        MemoryOChannel oc;
        {
            // The frame is written by hand because Sample::Write would always use its own GUID.
            // The inner scope ends the frame before 1234 is written; otherwise that number would
            // count as payload.
            OFrame frame (oc, c.classGuid, c.version);
            oc.Write (Int32 (5));
            oc.Write (UniString ("payload"));
        }
        oc.Write (Int32 (1234));
        MemoryIChannel ic (oc.GetData ());
        Sample read;
        read.type = 99;
        // A different class gives the same code as a newer major version. Unlike ErrEndOfData,
        // this error does not block the channel, so the number behind the frame can still be read.
        EXPECT_EQ (read.Read (ic), ErrVersion);
        EXPECT_EQ (read.type, 99);
        Int32 after = 0;
        EXPECT_EQ (ic.Read (after), NoError);
        EXPECT_EQ (after, 1234);
    }
}

TEST (ClassFrame, ReadingPastTheFrameFails)
{
    // A frame that claims a shorter payload than the reader expects.
    MemoryOChannel oc;
    {
        OFrame frame (oc, Sample::classInfo);
        oc.Write (Int32 (5));
    }
    // These bytes form a valid string exactly where the reader looks for the name, so the limit of
    // the frame has to stop it. The 5 already read stays in a local and type remains 1.
    oc.Write (UniString ("outside the frame"));
    MemoryIChannel ic (oc.GetData ());
    Sample read;
    EXPECT_EQ (read.Read (ic), ErrEndOfData);
    EXPECT_EQ (read.type, 1);
}

TEST (ClassRegistry, CreatesRegisteredClassesByGuid)
{
    RegisteredSample registered;
    ClassRegistry& registry = ClassRegistry::GetInstance ();
    EXPECT_TRUE (registry.IsRegistered (Sample::classInfo.GetGuid ()));
    ASSERT_NE (registry.Find (Sample::classInfo.GetGuid ()), nullptr);
    EXPECT_EQ (registry.Find (Sample::classInfo.GetGuid ())->GetName (), "Sample");
    EXPECT_NE (registry.CreateAs<Sample> (Sample::classInfo.GetGuid ()), nullptr);
    // The GUID is known, but the object made for it is a Sample and no Other, so the caller gets
    // null.
    EXPECT_EQ (registry.CreateAs<Other> (Sample::classInfo.GetGuid ()), nullptr);
    EXPECT_EQ (registry.Create (Other::classInfo.GetGuid ()), nullptr);
    EXPECT_EQ (registry.Find (Other::classInfo.GetGuid ()), nullptr);

    // A second registration of the GUID, a null GUID or no constructor change nothing.
    EXPECT_EQ (registry.Register (ClassInfo ("Impostor", Sample::classInfo.GetGuid (), ClassVersion (1, 0)),
                                  [] { return Owner<Object> (new Other ()); }),
               ErrParam);
    EXPECT_EQ (registry.Find (Sample::classInfo.GetGuid ())->GetName (), "Sample");
    EXPECT_EQ (registry.Register (ClassInfo ("Null", NullGuid, ClassVersion (1, 0)), [] { return Owner<Object> (new Other ()); }),
               ErrParam);
    EXPECT_EQ (registry.Register (Other::classInfo, nullptr), ErrParam);
    EXPECT_FALSE (registry.IsRegistered (Other::classInfo.GetGuid ()));
}

namespace {

// A class whose Object part is not at its start, so that a wrong cast shows.
struct Padding {
    virtual ~Padding () = default;
    // As the first base, this part pushes Sample away from the start of the object. The known
    // numbers reveal a pointer that is off.
    Int64 padding[3] = { 1, 2, 3 };
};
// GetClassInfo is inherited and still returns the info of Sample; the class info below serves as
// the key for the registration.
class Shifted : public Padding, public Sample {
public:
    static const ClassInfo classInfo;
};
const ClassInfo Shifted::classInfo ("Shifted", "{00000000-0000-0000-0000-0000000000AC}", ClassVersion (1, 0));

}  // namespace

// CreateAs checks the kind once per class and requested type; what it learnt must neither
// let a wrong kind through nor shift the object.
TEST (ClassRegistry, CreateAsRefusesTheWrongKindEveryTime)
{
    ClassRegistry& registry = ClassRegistry::GetInstance ();
    ASSERT_EQ (registry.Register<Shifted> (), NoError);
    // The first round makes the check and the later ones rely on its remembered result, so both
    // paths have to give the same answers.
    for (int round = 0; round < 3; ++round) {
        Owner<Sample> asSample = registry.CreateAs<Sample> (Shifted::classInfo.GetGuid ());
        ASSERT_NE (asSample, nullptr);
        const auto* shifted = dynamic_cast<Shifted*> (asSample.get ());
        ASSERT_NE (shifted, nullptr);
        // The static_cast adds the offset of the Sample part, and the pointer from CreateAs must
        // already include it.
        EXPECT_EQ (static_cast<const Sample*> (shifted), asSample.get ());
        EXPECT_EQ (shifted->padding[2], 3);
        EXPECT_EQ (asSample->type, 1);
        EXPECT_NE (registry.CreateAs<Object> (Shifted::classInfo.GetGuid ()), nullptr);
        EXPECT_EQ (registry.CreateAs<Other> (Shifted::classInfo.GetGuid ()), nullptr);
    }
    EXPECT_TRUE (registry.Unregister (Shifted::classInfo.GetGuid ()));

    // A general constructor may make objects of different classes: each is checked.
    int made = 0;
    // The function holds a reference to the local counter, so it has to be unregistered before the
    // test ends. Calls 0 and 2 make a Sample, calls 1 and 3 an Other.
    ASSERT_EQ (registry.Register (Other::classInfo, [&made] () -> Owner<Object> {
                   if (made++ % 2 == 0)
                       return Owner<Object> (new Sample ());
                   return Owner<Object> (new Other ());
               }),
               NoError);
    for (int round = 0; round < 4; ++round)
        EXPECT_EQ (registry.CreateAs<Sample> (Other::classInfo.GetGuid ()) != nullptr, round % 2 == 0) << round;
    EXPECT_TRUE (registry.Unregister (Other::classInfo.GetGuid ()));
    EXPECT_EQ (registry.CreateAs<Sample> (Other::classInfo.GetGuid ()), nullptr);
}

TEST (ClassRegistry, DynamicObjectsRoundTripAndUnknownClassesAreSkipped)
{
    RegisteredSample registered;
    Sample sample;
    sample.type = 14;
    sample.name = "Railing";
    Other other;
    MemoryOChannel oc;
    WriteDynamicObject (oc, other);   // not registered
    WriteDynamicObject (oc, sample);

    MemoryIChannel ic (oc.GetData ());
    Owner<Object> result;
    // The frame of the unregistered class is passed over as a whole, and the next call starts at
    // the Sample behind it.
    EXPECT_EQ (ReadDynamicObject (ic, result), ErrVersion);
    EXPECT_EQ (result, nullptr);
    ASSERT_EQ (ReadDynamicObject (ic, result), NoError);
    auto* read = dynamic_cast<Sample*> (result.get ());
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->type, 14);
    EXPECT_EQ (read->name, "Railing");
    EXPECT_TRUE (ic.IsAtEnd ());
}
