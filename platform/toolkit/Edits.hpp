/*
 * Declares a small family of panel items that hold one value each and let observers follow what
 * the user enters. The numeric edits keep a value with its minimum and maximum, and their setters
 * keep the value inside that range. RealEdit is the base of the unit edits, which override the
 * value kind and type name and inherit storage, clamping and notification. The user entry methods
 * are private and reached through the befriended test driver, so other callers use the setters,
 * which stay silent towards observers.
 */
#pragma once
// Text, integer, positive integer and real edits; the real edits of the unit kinds
// (length, area, volume, polar angle, millimetre/point, structural quantities) show their
// value through the number-to-text conversion. Values set from code are clamped to the
// range and send no event; values the user enters are clamped and send one change event
// when they differ from the old value.
#include "base/Events.hpp"
#include "toolkit/Item.hpp"
#include "toolkit/Observers.hpp"
#include "toolkit/Units.hpp"

namespace DG {

// The text itself is kept by the Item base; this class adds the length limit and the change
// notification.
class TextEdit : public Item {
public:
    TextEdit (Panel& panel, Int16 itemId);
    TextEdit (Panel& panel, const Rect& rect, Int32 maxLength = 0);
    const char* GetTypeName () const override { return "TextEdit"; }

    void Attach (TextEditBaseObserver& observer) { observers.Attach (observer); }
    void Detach (TextEditBaseObserver& observer) { observers.Detach (observer); }

    // 0: no limit (in code points).
    void SetMaxLength (Int32 length) { maxLength = length; }
    Int32 GetMaxLength () const { return maxLength; }

private:
    friend class Testing::Driver;
    void UserType (const Tavi::UniString& newText);

    // Consulted only when the user types. Lowering it doesn't shorten a text already there, and a
    // negative value acts like 0.
    Int32 maxLength = 0;
    Tavi::EventSource<TextEditBaseObserver> observers;
};

// Shares the typing, limit and observer handling of TextEdit, constructors included; only the type
// name differs.
class MultiLineEdit : public TextEdit {
public:
    using TextEdit::TextEdit;
    const char* GetTypeName () const override { return "MultiLineEdit"; }
};

// A signed 32-bit edit. Its text is derived from the value on request, so there is no second copy
// to keep in step.
class IntEdit : public Item {
public:
    IntEdit (Panel& panel, Int16 itemId);
    IntEdit (Panel& panel, const Rect& rect);
    const char* GetTypeName () const override { return "IntEdit"; }

    void Attach (IntEditObserver& observer) { observers.Attach (observer); }
    void Detach (IntEditObserver& observer) { observers.Detach (observer); }

    void SetValue (Int32 newValue);
    Int32 GetValue () const { return value; }
    void SetMin (Int32 newMin);
    void SetMax (Int32 newMax);
    // The value is clamped after each step. Going from 0..10 with value 5 to 20..30, SetMin raises
    // the value to 20 although the maximum is still 10, and SetMax then leaves it at 20. No
    // observer is told.
    void SetRange (Int32 newMin, Int32 newMax) { SetMin (newMin); SetMax (newMax); }
    Int32 GetMin () const { return minValue; }
    Int32 GetMax () const { return maxValue; }

    Tavi::UniString GetText () const override;
    void Describe (SnapshotNode& node) const override;

private:
    friend class Testing::Driver;
    void UserEnter (Int32 newValue);

    // Write this only through SetValue, which keeps it in range and reports the state change.
    Int32 value = 0;
    Int32 minValue = INT32_MIN;
    Int32 maxValue = INT32_MAX;
    Tavi::EventSource<IntEditObserver> observers;
};

// The unsigned counterpart of IntEdit. Zero is accepted by default; call SetMin (1) where only
// values above zero make sense.
class PosIntEdit : public Item {
public:
    PosIntEdit (Panel& panel, Int16 itemId);
    PosIntEdit (Panel& panel, const Rect& rect);
    const char* GetTypeName () const override { return "PosIntEdit"; }

    void Attach (PosIntEditObserver& observer) { observers.Attach (observer); }
    void Detach (PosIntEditObserver& observer) { observers.Detach (observer); }

    void SetValue (UInt32 newValue);
    UInt32 GetValue () const { return value; }
    void SetMin (UInt32 newMin);
    void SetMax (UInt32 newMax);
    // The minimum is set first here too: from 20..30 with value 25 to 0..10, the value stays 25
    // after SetMin and drops to 10 in SetMax.
    void SetRange (UInt32 newMin, UInt32 newMax) { SetMin (newMin); SetMax (newMax); }
    UInt32 GetMin () const { return minValue; }
    UInt32 GetMax () const { return maxValue; }

    Tavi::UniString GetText () const override;
    void Describe (SnapshotNode& node) const override;

private:
    friend class Testing::Driver;
    void UserEnter (UInt32 newValue);

    UInt32 value = 0;
    UInt32 minValue = 0;
    UInt32 maxValue = UINT32_MAX;
    Tavi::EventSource<PosIntEditObserver> observers;
};

// Holds a double and leaves its presentation to GetValueKind. A new unit edit needs only to
// override that and the type name, as the range and event logic never looks at the kind.
class RealEdit : public Item {
public:
    RealEdit (Panel& panel, Int16 itemId);
    RealEdit (Panel& panel, const Rect& rect);
    const char* GetTypeName () const override { return "RealEdit"; }

    void Attach (RealEditObserver& observer) { observers.Attach (observer); }
    void Detach (RealEditObserver& observer) { observers.Detach (observer); }

    // Not virtual: derived edits get the same clamping whatever their kind.
    void SetValue (double newValue);
    double GetValue () const { return value; }
    void SetMin (double newMin);
    void SetMax (double newMax);
    void SetRange (double newMin, double newMax) { SetMin (newMin); SetMax (newMax); }
    double GetMin () const { return minValue; }
    double GetMax () const { return maxValue; }

    // How the value is shown and read back.
    virtual ValueKind GetValueKind () const { return RealKind; }
    Tavi::UniString GetText () const override;
    void Describe (SnapshotNode& node) const override;

private:
    friend class Testing::Driver;
    void UserEnter (double newValue);

    double value = 0.0;
    // Finite default limits, so an infinite value is clamped to one of them as well.
    double minValue = -1.0e35;
    double maxValue = 1.0e35;
    Tavi::EventSource<RealEditObserver> observers;
};

// The kind affects the text and the snapshot, not the stored number, which GetValue returns
// unconverted.
class LengthEdit : public RealEdit {
public:
    using RealEdit::RealEdit;
    const char* GetTypeName () const override { return "LengthEdit"; }
    ValueKind GetValueKind () const override { return LengthKind; }
};

// Differs from LengthEdit only in its kind and type name; the same goes for VolumeEdit.
class AreaEdit : public RealEdit {
public:
    using RealEdit::RealEdit;
    const char* GetTypeName () const override { return "AreaEdit"; }
    ValueKind GetValueKind () const override { return AreaKind; }
};

class VolumeEdit : public RealEdit {
public:
    using RealEdit::RealEdit;
    const char* GetTypeName () const override { return "VolumeEdit"; }
    ValueKind GetValueKind () const override { return VolumeKind; }
};

// Angles in degrees.
class PolarAngleEdit : public RealEdit {
public:
    using RealEdit::RealEdit;
    const char* GetTypeName () const override { return "PolarAngleEdit"; }
    // Nothing here wraps the angle: with the default range, 370 is stored as 370. Set a range if
    // the value must stay within one turn.
    ValueKind GetValueKind () const override { return AngleKind; }
};

// Font sizes: millimetres inside, shown in millimetres or points.
class MMPointEdit : public RealEdit {
public:
    using RealEdit::RealEdit;
    const char* GetTypeName () const override { return "MMPointEdit"; }
    // Code that sets the value or the range works with the stored unit, whichever unit is on
    // display.
    ValueKind GetValueKind () const override { return FontSizeKind; }
};

// Structural quantities: kinds 24 to 28.
class SAMQuantityEdit : public RealEdit {
public:
    // The kind is taken as given and not checked against the structural range.
    SAMQuantityEdit (Panel& panel, Int16 itemId, ValueKind kind);
    SAMQuantityEdit (Panel& panel, const Rect& rect, ValueKind kind);
    const char* GetTypeName () const override { return "SAMQuantityEdit"; }
    ValueKind GetValueKind () const override { return kind; }
    // One edit serves every structural kind; the row being edited sets the kind it needs.
    void SetValueKind (ValueKind newKind) { kind = newKind; StateChanged (); }

private:
    // Has no default, so each constructor must set it. Changing it later keeps the value and range
    // as they are and sends no change event, but the state change is still reported because the
    // shown text depends on the kind.
    ValueKind kind;
};

}  // namespace DG
