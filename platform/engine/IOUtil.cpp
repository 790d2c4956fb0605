/*
 * Reads stored objects by class and derives repeatable GUIDs from texts. Every GenerateGuid
 * overload ends in the one that takes a list of parts, which hashes them twice and packs the 128
 * bits into a GUID. Changing the hashing, the separator or the order of parts changes the GUIDs,
 * which then no longer match stored ones.
 */
#include "engine/IOUtil.hpp"

#include "engine/EngineClasses.hpp"

namespace MirelEF {

Tavi::GSErrCode IOUtil::ReadDynamicClass (Tavi::MemoryIChannel& ic, Tavi::Owner<Tavi::Object>& result)
{
    // Must come before the read, which finds the class by its GUID in the registry.
    RegisterEngineClasses ();
    return Tavi::ReadDynamicObject (ic, result);
}

namespace {

// Two independent 64-bit FNV-1a hashes over the parts, each part followed by a separator
// byte so that ("ab", "c") and ("a", "bc") differ.
Tavi::UInt64 Fnv1a (std::initializer_list<Tavi::UniString> parts, Tavi::UInt64 basis)
{
    Tavi::UInt64 hash = basis;
    for (const Tavi::UniString& part : parts) {
        for (const unsigned char c : part.ToUtf8 ()) {
            hash ^= c;
            hash *= 0x100000001B3ull;
        }
        hash ^= 0x1F;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

Tavi::Guid GenerateGuid (std::initializer_list<Tavi::UniString> parts)
{
    const Tavi::UInt64 high = Fnv1a (parts, 0xCBF29CE484222325ull);
    // Same parts, another starting value, which gives the second half of the GUID.
    const Tavi::UInt64 low = Fnv1a (parts, 0x84222325CBF29CE4ull);
    std::array<Tavi::UInt8, 8> tail {};
    // Highest byte first: i = 0 shifts by 56, i = 7 by 0.
    for (int i = 0; i < 8; ++i)
        tail[std::size_t (i)] = Tavi::UInt8 (low >> (56 - 8 * i));
    // Marked as a name-based GUID (version 5 layout, variant 10).
    tail[0] = Tavi::UInt8 ((tail[0] & 0x3F) | 0x80);
    // Keeps the low 12 bits and sets the top four to 5, so 0xABCD becomes 0x5BCD; these fixed bits
    // also rule out a null GUID.
    const Tavi::UInt16 versioned = Tavi::UInt16 ((Tavi::UInt16 (high) & 0x0FFF) | 0x5000);
    return Tavi::Guid (Tavi::UInt32 (high >> 32), Tavi::UInt16 (high >> 16), versioned, tail);
}

Tavi::Guid GenerateGuid (const Tavi::UniString& name)
{
    return GenerateGuid ({ name });
}

Tavi::Guid GenerateGuid (Tavi::Int32 contentType, const Tavi::UniString& propertyName, const Tavi::UniString& propertySetName,
                         Tavi::Int32 ifcType, Tavi::Int32 valueType)
{
    // Numbers enter the hash as decimal text.
    return GenerateGuid ({ Tavi::UniString (std::to_string (contentType)), propertyName, propertySetName,
                           Tavi::UniString (std::to_string (ifcType)), Tavi::UniString (std::to_string (valueType)) });
}

}  // namespace MirelEF
