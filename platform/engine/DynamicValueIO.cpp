/*
 * Stores dynamic values in binary and XML form through one shared pair of payload functions,
 * WritePayload and ReadPayload. Each takes a small visitor that receives a field name and a value;
 * the XML visitor uses the name, while the binary one writes or reads by order alone. The four
 * public functions handle the kind and the defined flag first, since the reader needs both to know
 * which payload follows, if there is one. Readers hand over the result after the whole value has
 * been read.
 */
#include "engine/DynamicValueIO.hpp"

namespace MirelEF {

using Tavi::DynamicValue;
using Tavi::GSErrCode;
using Tavi::Int32;
using Tavi::Int64;
using Tavi::NoError;
using Tavi::Owner;
using Tavi::UInt32;
using Kind = DynamicValue::Kind;

// The default-constructed value of each class stands for "undefined" while still carrying its
// kind. A number cast to Kind that matches no case falls through to null, so readers check the
// kind first.
Owner<DynamicValue> CreateUndefinedValue (Kind kind)
{
    switch (kind) {
        case Kind::Integer:        return Tavi::NewOwner<Tavi::IntValue> ();
        case Kind::Real:           return Tavi::NewOwner<Tavi::NumValue> ();
        case Kind::String:         return Tavi::NewOwner<Tavi::StringValue> ();
        case Kind::Bool:           return Tavi::NewOwner<Tavi::BoolValue> ();
        case Kind::Guid:           return Tavi::NewOwner<Tavi::GuidValue> ();
        case Kind::AttributeIndex: return Tavi::NewOwner<Tavi::AttributeIndexValue> ();
        case Kind::StringList:     return Tavi::NewOwner<Tavi::StringListValue> ();
    }
    return nullptr;
}

namespace {

bool IsKnownKind (Int32 kind)
{
    // Relies on Integer being the first kind and StringList the last, with no gaps between them. A
    // kind added outside that range needs this test changed, along with the three switches over
    // Kind.
    return kind >= Int32 (Kind::Integer) && kind <= Int32 (Kind::StringList);
}

// Writes the payload of a defined value through a visitor taking (name, value).
template <typename Writer>
void WritePayload (const DynamicValue& value, Writer&& write, GSErrCode& err)
{
    switch (value.GetKind ()) {
        case Kind::Integer:        err = write ("Value", Tavi::IntValue::Get (value)); break;
        case Kind::Real:           err = write ("Value", Tavi::NumValue::Get (value)); break;
        case Kind::String:         err = write ("Value", Tavi::StringValue::Get (value)); break;
        case Kind::Bool:           err = write ("Value", Tavi::BoolValue::Get (value)); break;
        case Kind::Guid:           err = write ("Value", Tavi::GuidValue::Get (value)); break;
        // The index is stored as a plain Int32, and ReadPayload builds the AttributeIndex again
        // from the same type.
        case Kind::AttributeIndex: err = write ("Value", Tavi::AttributeIndexValue::Get (value).ToInt32 ()); break;
        case Kind::StringList: {
            const auto& items = Tavi::StringListValue::Get (value);
            // The count goes first because the reader has no end mark to look for. An empty list
            // is written as a count of 0 with no items, which differs from an undefined list, for
            // which no payload is written.
            err = write ("Count", UInt32 (items.size ()));
            for (const Tavi::UniString& item : items) {
                // This leaves the loop alone; the error of the failed write stays in err for the
                // caller.
                if (err != NoError)
                    break;
                err = write ("Item", item);
            }
            break;
        }
    }
}

// Reads the payload of a defined value of a kind through a visitor taking (name, out).
template <typename Reader>
GSErrCode ReadPayload (Kind kind, Reader&& read, Owner<DynamicValue>& result)
{
    GSErrCode err = NoError;
    switch (kind) {
        case Kind::Integer: {
            Int64 v = 0;
            // The owner is set after a successful read, so on failure result stays as the caller
            // passed it. The other single-value cases follow the same pattern.
            if ((err = read ("Value", v)) == NoError)
                result = Tavi::NewOwner<Tavi::IntValue> (v);
            break;
        }
        case Kind::Real: {
            double v = 0.0;
            if ((err = read ("Value", v)) == NoError)
                result = Tavi::NewOwner<Tavi::NumValue> (v);
            break;
        }
        case Kind::String: {
            Tavi::UniString v;
            if ((err = read ("Value", v)) == NoError)
                result = Tavi::NewOwner<Tavi::StringValue> (v);
            break;
        }
        case Kind::Bool: {
            bool v = false;
            if ((err = read ("Value", v)) == NoError)
                result = Tavi::NewOwner<Tavi::BoolValue> (v);
            break;
        }
        case Kind::Guid: {
            Tavi::Guid v;
            if ((err = read ("Value", v)) == NoError)
                result = Tavi::NewOwner<Tavi::GuidValue> (v);
            break;
        }
        case Kind::AttributeIndex: {
            Int32 v = 0;
            if ((err = read ("Value", v)) == NoError)
                result = Tavi::NewOwner<Tavi::AttributeIndexValue> (Tavi::AttributeIndex (v));
            break;
        }
        case Kind::StringList: {
            UInt32 count = 0;
            err = read ("Count", count);
            std::vector<Tavi::UniString> items;
            // A failed count read leaves err set, so the loop is not entered. A failed item ends
            // the loop, and the strings gathered so far are dropped because result is not set.
            for (UInt32 i = 0; i < count && err == NoError; ++i) {
                Tavi::UniString item;
                if ((err = read ("Item", item)) == NoError)
                    items.push_back (item);
            }
            if (err == NoError)
                result = Tavi::NewOwner<Tavi::StringListValue> (std::move (items));
            break;
        }
    }
    return err;
}

}  // namespace

GSErrCode WriteDynamicValue (Tavi::MemoryOChannel& oc, const DynamicValue& value)
{
    // Order in the binary form: kind as Int32, defined flag, then the payload. An undefined value
    // ends after the flag.
    GSErrCode err = oc.Write (Int32 (value.GetKind ()));
    if (err == NoError)
        err = oc.Write (!value.IsUndefined ());
    if (err == NoError && !value.IsUndefined ())
        WritePayload (value, [&] (const char*, const auto& v) { return oc.Write (v); }, err);
    return err;
}

GSErrCode ReadDynamicValue (Tavi::MemoryIChannel& ic, Owner<DynamicValue>& value)
{
    Int32 kind = 0;
    bool defined = false;
    GSErrCode err = ic.Read (kind);
    if (err == NoError)
        err = ic.Read (defined);
    if (err != NoError)
        return err;
    // Checked before the number is cast to Kind, for defined and undefined values alike.
    if (!IsKnownKind (kind))
        return Tavi::ErrBadFormat;
    // A defined value starts as null and is filled in by ReadPayload; an undefined one is complete
    // at this point.
    Owner<DynamicValue> result = defined ? nullptr : CreateUndefinedValue (Kind (kind));
    if (defined) {
        // A string list may not claim more items than the data could hold.
        err = ReadPayload (Kind (kind), [&] (const char* name, auto& v) {
            // The value is read first, so GetAvailable counts what remains after the count itself.
            // Each item is taken to need at least 4 units: with 40 available, a count of 10 passes
            // and 11 gives ErrBadFormat, before any item is read. The type test at compile time
            // keeps the comparison with a number away from strings and GUIDs.
            const GSErrCode e = ic.Read (v);
            if constexpr (std::is_same_v<std::decay_t<decltype (v)>, UInt32>)
                if (e == NoError && std::string_view (name) == "Count" && v > ic.GetAvailable () / 4)
                    return Tavi::ErrBadFormat;
            return e;
        }, result);
    }
    if (err == NoError)
        value = std::move (result);
    return err;
}

GSErrCode WriteDynamicValueXML (Tavi::XMLOChannel& oc, const DynamicValue& value)
{
    // Unlike the binary form, the fields carry names here, and these must match the ones in
    // ReadDynamicValueXML.
    GSErrCode err = oc.Write ("ValueKind", Int32 (value.GetKind ()));
    if (err == NoError)
        err = oc.Write ("Defined", !value.IsUndefined ());
    if (err == NoError && !value.IsUndefined ())
        WritePayload (value, [&] (const char* name, const auto& v) { return oc.Write (name, v); }, err);
    return err;
}

GSErrCode ReadDynamicValueXML (Tavi::XMLIChannel& ic, Owner<DynamicValue>& value)
{
    Int32 kind = 0;
    bool defined = false;
    GSErrCode err = ic.Read ("ValueKind", kind);
    if (err == NoError)
        err = ic.Read ("Defined", defined);
    if (err != NoError)
        return err;
    if (!IsKnownKind (kind))
        return Tavi::ErrBadFormat;
    Owner<DynamicValue> result = defined ? nullptr : CreateUndefinedValue (Kind (kind));
    // The visitor passes the payload's own names on to the channel, so "Value", "Count" and "Item"
    // are spelled in the payload functions alone.
    if (defined)
        err = ReadPayload (Kind (kind), [&] (const char* name, auto& v) { return ic.Read (name, v); }, result);
    if (err == NoError)
        value = std::move (result);
    return err;
}

}  // namespace MirelEF
