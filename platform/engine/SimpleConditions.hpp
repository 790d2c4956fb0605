/*
 * Holds value tests that each pair a stored value with an operation number. A caller constructs or
 * sets up a condition and then asks Meets about an element's value; the real and text forms do so
 * through virtual interfaces, the integer and GUID forms through plain methods. For storage, each
 * class lists its members in a static Fields template and judges them in IsValidState, the two
 * hooks the templates of SerialFields.hpp call. Setters take operation numbers unchecked, so a bad
 * number shows up only in IsValidState. The numbering differs between the classes, so an operation
 * number means nothing without its class.
 */
#pragma once
// The engine's simple conditions: integers, reals, texts and GUIDs.
//
// Operation types, as stored criteria carry them:
//   IntCondition, GuidCondition     0 equal, 1 not equal; integers also 2 less, 3 greater,
//                                   4 less or equal, 5 greater or equal
//   RealSimpleCondition             1 equal, 2 less, 3 greater, 4 not equal, 5 less or equal,
//                                   6 greater or equal
//   StringSimpleCondition (and its  1 contains, 2 begins with, 3 ends with, 4 equal,
//   case-insensitive form)          5 not equal, 6 does not contain
#include "engine/Condition.hpp"

namespace MirelEF {

// Compares an element's integer exactly, with no tolerance. Meets is not an override here, so a
// caller needs the concrete type to test a value.
class IntCondition : public ConditionBase<IntCondition, ICondition> {
public:
    // These numbers go into stored data as they are, so renumbering would change the meaning of
    // saved conditions. IsValidState tests a range from the first to the last, so a new operation
    // has to extend the range without gaps.
    enum OperationType : Int32 { Equal = 0, NotEqual = 1, Less = 2, Greater = 3, LessOrEqual = 4, GreaterOrEqual = 5 };

    static const Tavi::ClassInfo classInfo;

    IntCondition () = default;
    explicit IntCondition (Int32 value, Int32 operationType = Equal) : value (value), operationType (operationType) {}

    // The caller owns the returned copy.
    IntCondition* Clone () const override { return new IntCondition (*this); }

    // The element's value stands on the left of the operator: with value 5 and Less, 4 passes and
    // 5 does not, while LessOrEqual lets both pass.
    bool Meets (Int32 elemValue) const
    {
        switch (operationType) {
            case Equal:          return elemValue == value;
            case NotEqual:       return elemValue != value;
            case Less:           return elemValue < value;
            case Greater:        return elemValue > value;
            case LessOrEqual:    return elemValue <= value;
            case GreaterOrEqual: return elemValue >= value;
            // Reached when the constructor or SetOperationType was given a number outside 0 to 5;
            // such a condition matches nothing.
            default:             return false;
        }
    }
    // Takes the element's value with the equality test.
    void Setup (Int32 elemValue);
    // Only NotEqual counts as negated; the ordering tests, such as Less, do not.
    bool IsNegatedOperationType () const override { return operationType == NotEqual; }

    Int32 GetValue () const { return value; }
    void SetValue (Int32 newValue) { value = newValue; }
    Int32 GetOperationType () const { return operationType; }
    // Takes any number without a check. With an invalid one, WriteFields and WriteFieldsXML return
    // ErrParam before they write anything.
    void SetOperationType (Int32 type) { operationType = type; }

    bool operator== (const IntCondition& other) const { return value == other.value && operationType == other.operationType; }

    // Self is const when writing and mutable when reading, so this one list serves both
    // directions. The binary visitors ignore the names, which makes the order of the calls the
    // binary layout; the XML visitors use the names as well. Reordering or renaming entries breaks
    // data already stored.
    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        io ("OperationType", self.operationType);
        io ("Value", self.value);
    }
    // ReadFields runs this on its copy, so a stored operation number of 6, for example, gives
    // ErrBadFormat and leaves the target object as it was.
    bool IsValidState () const { return operationType >= Equal && operationType <= GreaterOrEqual; }

private:
    Int32 value = 0;
    Int32 operationType = Equal;
};

// Tests a real number through the IRealCondition interface. Its operations start at 1, unlike
// those of IntCondition: a stored 1 is Equal here but NotEqual there, and 0 is invalid here.
// Numbers must not be passed from one class to the other without translation.
class RealSimpleCondition : public ConditionBase<RealSimpleCondition, IRealCondition> {
public:
    enum OperationType : Int32 { Equal = 1, Less = 2, Greater = 3, NotEqual = 4, LessOrEqual = 5, GreaterOrEqual = 6 };
    // Two reals closer than this are equal (lengths are in metres).
    static constexpr double Epsilon = 1e-5;

    static const Tavi::ClassInfo classInfo;

    RealSimpleCondition () = default;
    explicit RealSimpleCondition (double value, Int32 operationType = Equal) : value (value), operationType (operationType) {}

    RealSimpleCondition* Clone () const override { return new RealSimpleCondition (*this); }

    bool Meets (double elemValue) const override;
    void Setup (double elemValue) override;
    bool IsNegatedOperationType () const override { return operationType == NotEqual; }

    double GetValue () const override { return value; }
    void SetValue (double newValue) { value = newValue; }
    Int32 GetOperationType () const { return operationType; }
    void SetOperationType (Int32 type) { operationType = type; }

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        io ("OperationType", self.operationType);
        io ("Value", self.value);
    }
    // Only the operation number is judged; the real value itself is not examined.
    bool IsValidState () const { return operationType >= Equal && operationType <= GreaterOrEqual; }

protected:
    // Protected rather than private because the constructor of RevealAnchorCondition assigns both
    // members directly.
    double value = 0.0;
    Int32 operationType = Equal;
};

// A real condition on the reveal depth of a door or window, measured from one of two
// locations: reveal anchor type 1 (location 0) or 2 (location 1).
class RevealAnchorCondition : public ConditionBase<RevealAnchorCondition, RealSimpleCondition> {
public:
    static const Tavi::ClassInfo classInfo;

    RevealAnchorCondition () = default;
    RevealAnchorCondition (double value, Int32 operationType, Int32 revealAnchorType)
        : revealAnchorType (revealAnchorType)
    {
        // Inherited members cannot appear in this constructor's initializer list, so they are
        // assigned in the body. The parameters hide the members of the same name, hence the
        // explicit this.
        this->value = value;
        this->operationType = operationType;
    }

    RevealAnchorCondition* Clone () const override { return new RevealAnchorCondition (*this); }

    Int32 GetRevealAnchorType () const { return revealAnchorType; }
    void SetRevealAnchorType (Int32 type) { revealAnchorType = type; }

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        // The base fields come first, followed by the anchor type, giving the binary order
        // operation, value, anchor. Self stays the derived type in the nested call, so both parts
        // work on the same object.
        RealSimpleCondition::Fields (self, io);
        io ("RevealAnchorType", self.revealAnchorType);
    }
    // Hides the base version, so the base test has to be called explicitly; without it a bad
    // operation number would pass when this class is read or written.
    bool IsValidState () const
    {
        return RealSimpleCondition::IsValidState () && revealAnchorType >= 0 && revealAnchorType <= 2;
    }

private:
    Int32 revealAnchorType = 1;
};

// Exact text test (case and accents count).
class StringSimpleCondition : public ConditionBase<StringSimpleCondition, IStringCondition> {
public:
    // Stored numbers again, with an order of their own: equality is 4 here, while 1 means
    // Contains.
    enum OperationType : Int32 { Contains = 1, BeginsWith = 2, EndsWith = 3, Equal = 4, NotEqual = 5, DoesNotContain = 6 };

    static const Tavi::ClassInfo classInfo;

    StringSimpleCondition () = default;
    // With only a text given, the condition looks for it anywhere in the element's text. The
    // integer, real and GUID conditions default to equality instead, so pass Equal when an exact
    // match is wanted.
    explicit StringSimpleCondition (const Tavi::UniString& value, Int32 operationType = Contains)
        : value (value), operationType (operationType) {}

    StringSimpleCondition* Clone () const override { return new StringSimpleCondition (*this); }

    bool Meets (const Tavi::UniString& text) const override;
    // Takes the element's text with the equality test.
    void Setup (const Tavi::UniString& text) override;
    bool IsNegatedOperationType () const override;

    const Tavi::UniString& GetValue () const { return value; }
    void SetValue (const Tavi::UniString& newValue) { value = newValue; }
    Int32 GetOperationType () const { return operationType; }
    void SetOperationType (Int32 type) { operationType = type; }

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        io ("OperationType", self.operationType);
        io ("Value", self.value);
    }
    // Holds for 1 to 6, relying on Contains being the lowest and DoesNotContain the highest number
    // without gaps between them.
    bool IsValidState () const { return operationType >= Contains && operationType <= DoesNotContain; }

private:
    Tavi::UniString value;
    Int32 operationType = Contains;
};

// The same tests with the case of every script folded ("STRASSE" equals "straße").
class StringSimpleCaseInsensitiveCondition : public ConditionBase<StringSimpleCaseInsensitiveCondition, IStringCondition> {
public:
    using OperationType = StringSimpleCondition::OperationType;

    static const Tavi::ClassInfo classInfo;

    StringSimpleCaseInsensitiveCondition () = default;
    explicit StringSimpleCaseInsensitiveCondition (const Tavi::UniString& value,
                                                   Int32 operationType = StringSimpleCondition::Contains)
        : value (value), operationType (operationType) {}

    StringSimpleCaseInsensitiveCondition* Clone () const override { return new StringSimpleCaseInsensitiveCondition (*this); }

    bool Meets (const Tavi::UniString& text) const override;
    void Setup (const Tavi::UniString& text) override;
    bool IsNegatedOperationType () const override;

    const Tavi::UniString& GetValue () const { return value; }
    void SetValue (const Tavi::UniString& newValue) { value = newValue; }
    Int32 GetOperationType () const { return operationType; }
    void SetOperationType (Int32 type) { operationType = type; }

    // Writes the same field names in the same order as StringSimpleCondition, and the operation
    // numbers are shared too. The two forms therefore differ in storage only by the class
    // information passed to the serial templates.
    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        io ("OperationType", self.operationType);
        io ("Value", self.value);
    }
    bool IsValidState () const
    {
        // The OperationType alias names the enum type but does not bring its enumerators into this
        // class, so they are qualified with StringSimpleCondition.
        return operationType >= StringSimpleCondition::Contains && operationType <= StringSimpleCondition::DoesNotContain;
    }

private:
    Tavi::UniString value;
    Int32 operationType = StringSimpleCondition::Contains;
};

// Tests an element's GUID for identity. GUIDs have no meaningful order here, so there are just two
// operations, numbered like the first two of IntCondition.
class GuidCondition : public ConditionBase<GuidCondition, ICondition> {
public:
    enum OperationType : Int32 { Equal = 0, NotEqual = 1 };

    static const Tavi::ClassInfo classInfo;

    GuidCondition () = default;
    explicit GuidCondition (const Tavi::Guid& value, Int32 operationType = Equal) : value (value), operationType (operationType) {}

    GuidCondition* Clone () const override { return new GuidCondition (*this); }

    bool Meets (const Tavi::Guid& elemValue) const;
    void Setup (const Tavi::Guid& elemValue);
    bool IsNegatedOperationType () const override { return operationType == NotEqual; }

    const Tavi::Guid& GetValue () const { return value; }
    void SetValue (const Tavi::Guid& newValue) { value = newValue; }
    Int32 GetOperationType () const { return operationType; }
    void SetOperationType (Int32 type) { operationType = type; }

    template <typename Self, typename IO>
    static void Fields (Self& self, IO& io)
    {
        io ("OperationType", self.operationType);
        io ("Value", self.value);
    }
    // Anything but 0 or 1 is refused, including the ordering numbers 2 to 5 that IntCondition
    // accepts.
    bool IsValidState () const { return operationType == Equal || operationType == NotEqual; }

private:
    Tavi::Guid value;
    Int32 operationType = Equal;
};

}  // namespace MirelEF
