/*
 * Implements the value handling of the text and number edits. Each edit has two ways in: a setter
 * for code, which stores the value and reports a state change, and a user entry method, which goes
 * through that same setter and then notifies the observers if the stored value really changed. The
 * numeric edits share one pattern for clamping and range changes and differ in value type and text
 * conversion. Observers run last, so they already see the new value in the edit and get the old
 * one from the event.
 */
#include "toolkit/Edits.hpp"

#include <algorithm>

#include "toolkit/Snapshot.hpp"

namespace DG {

// ---- text edit ------------------------------------------------------------------------

TextEdit::TextEdit (Panel& panel, Int16 itemId) : Item (panel, itemId) {}

TextEdit::TextEdit (Panel& panel, const Rect& rect, Int32 maxLength) : Item (panel, rect), maxLength (maxLength) {}

// The argument replaces the whole text; it is not inserted into what is there.
void TextEdit::UserType (const Tavi::UniString& typed)
{
    Tavi::UniString newText = typed;
    if (maxLength > 0 && Int32 (newText.GetCodePointCount ()) > maxLength) {
        // Cut at a code point boundary.
        const std::string& bytes = newText.ToUtf8 ();
        // Each outer round takes one lead byte and its continuation bytes. With maxLength 2 and
        // the bytes 61 C3 A9 62, cut goes to 1, then 3, and the text keeps its first two code
        // points.
        Tavi::USize cut = 0;
        Int32 count = 0;
        while (cut < bytes.size () && count < maxLength) {
            ++cut;
            // UTF-8 continuation bytes have the top bits 10. Stopping before them would split a
            // character.
            while (cut < bytes.size () && (static_cast<unsigned char> (bytes[cut]) & 0xC0) == 0x80)
                ++cut;
            ++count;
        }
        newText = Tavi::UniString (bytes.substr (0, cut));
    }
    // Compared after the cut, so typing past the limit sends nothing if the shortened text equals
    // the current one.
    if (newText == text)
        return;
    // Copied before SetText replaces the text, because the event has to carry the old one.
    Tavi::UniString previous = text;
    SetText (newText);
    TextEditChangeEvent event (*this, previous);
    observers.NotifyAll ([&] (TextEditBaseObserver& o) { o.TextEditChanged (event); });
}

// ---- integer edits --------------------------------------------------------------------

IntEdit::IntEdit (Panel& panel, Int16 itemId) : Item (panel, itemId) {}

IntEdit::IntEdit (Panel& panel, const Rect& rect) : Item (panel, rect) {}

void IntEdit::SetValue (Int32 newValue)
{
    // std::clamp needs its lower bound not to exceed the upper one. With minimum 10 and maximum 5
    // the upper bound becomes 10, so the minimum wins and each value ends up as 10.
    newValue = std::clamp (newValue, minValue, std::max (minValue, maxValue));
    if (newValue == value)
        return;
    value = newValue;
    StateChanged ();
}

void IntEdit::SetMin (Int32 newMin)
{
    minValue = newMin;
    // Setting the current value again pulls it into the new range; if it already fits, nothing is
    // reported.
    SetValue (value);
}

void IntEdit::SetMax (Int32 newMax)
{
    maxValue = newMax;
    SetValue (value);
}

void IntEdit::UserEnter (Int32 newValue)
{
    const Int32 previous = value;
    SetValue (newValue);
    // The stored value is compared, not the entered one: in the range 0..10 with value 10,
    // entering 15 is clamped to 10 and sends no event.
    if (value == previous)
        return;
    IntEditChangeEvent event (*this, previous);
    observers.NotifyAll ([&] (IntEditObserver& o) { o.IntEditChanged (event); });
}

Tavi::UniString IntEdit::GetText () const
{
    return IntegerToText (value);
}

void IntEdit::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("value", value);
    node.Set ("range", Tavi::UniString::Printf ("%d..%d", minValue, maxValue));
}

PosIntEdit::PosIntEdit (Panel& panel, Int16 itemId) : Item (panel, itemId) {}

PosIntEdit::PosIntEdit (Panel& panel, const Rect& rect) : Item (panel, rect) {}

void PosIntEdit::SetValue (UInt32 newValue)
{
    newValue = std::clamp (newValue, minValue, std::max (minValue, maxValue));
    if (newValue == value)
        return;
    value = newValue;
    StateChanged ();
}

void PosIntEdit::SetMin (UInt32 newMin)
{
    minValue = newMin;
    SetValue (value);
}

void PosIntEdit::SetMax (UInt32 newMax)
{
    maxValue = newMax;
    SetValue (value);
}

void PosIntEdit::UserEnter (UInt32 newValue)
{
    const UInt32 previous = value;
    SetValue (newValue);
    if (value == previous)
        return;
    PosIntEditChangeEvent event (*this, previous);
    observers.NotifyAll ([&] (PosIntEditObserver& o) { o.PosIntEditChanged (event); });
}

Tavi::UniString PosIntEdit::GetText () const
{
    // Widened to 64 bits first, so values above INT32_MAX, such as 4000000000, stay positive.
    return IntegerToText (Int64 (value));
}

void PosIntEdit::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    node.Set ("value", Tavi::UniString::Printf ("%u", value));
    node.Set ("range", Tavi::UniString::Printf ("%u..%u", minValue, maxValue));
}

// ---- real edits -----------------------------------------------------------------------

RealEdit::RealEdit (Panel& panel, Int16 itemId) : Item (panel, itemId) {}

RealEdit::RealEdit (Panel& panel, const Rect& rect) : Item (panel, rect) {}

void RealEdit::SetValue (double newValue)
{
    newValue = std::clamp (newValue, minValue, std::max (minValue, maxValue));
    // An exact comparison without tolerance: even a tiny difference counts as a change.
    if (newValue == value)
        return;
    value = newValue;
    StateChanged ();
}

void RealEdit::SetMin (double newMin)
{
    minValue = newMin;
    SetValue (value);
}

void RealEdit::SetMax (double newMax)
{
    maxValue = newMax;
    SetValue (value);
}

void RealEdit::UserEnter (double newValue)
{
    const double previous = value;
    SetValue (newValue);
    if (value == previous)
        return;
    RealEditChangeEvent event (*this, previous);
    observers.NotifyAll ([&] (RealEditObserver& o) { o.RealEditChanged (event); });
}

Tavi::UniString RealEdit::GetText () const
{
    // GetValueKind is virtual, so this one conversion serves the derived unit edits too.
    return NumberToText (value, GetValueKind ());
}

void RealEdit::Describe (SnapshotNode& node) const
{
    Item::Describe (node);
    // The snapshot holds the converted text rather than the raw number, and unlike the integer
    // edits it lists no range.
    node.Set ("value", GetText ());
    node.Set ("kind", Int32 (GetValueKind ()));
}

SAMQuantityEdit::SAMQuantityEdit (Panel& panel, Int16 itemId, ValueKind kind) : RealEdit (panel, itemId), kind (kind) {}

SAMQuantityEdit::SAMQuantityEdit (Panel& panel, const Rect& rect, ValueKind kind) : RealEdit (panel, rect), kind (kind) {}

}  // namespace DG
