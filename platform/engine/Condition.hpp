#pragma once
// Conditions: what a criterion tests a value of the element against. Every condition is a
// serialisable object (class information, binary frame, XML element named after the class)
// and knows its operation type; the typed interfaces add the test for one kind of value.
#include "base/Guid.hpp"
#include "base/MemoryChannel.hpp"
#include "base/Object.hpp"
#include "base/UniString.hpp"
#include "base/XMLChannel.hpp"
#include "engine/SerialFields.hpp"

namespace MirelEF {

using Tavi::GSErrCode;
using Tavi::Int32;
using Tavi::UInt32;

class ICondition : public Tavi::Object {
public:
    ~ICondition () override;

    // A new copy; the caller owns it.
    virtual ICondition* Clone () const = 0;
    // Whether the operation type is the negation of a positive test (not equal, does not
    // contain, is not). Callers use it to tell "no value" from "does not match".
    virtual bool IsNegatedOperationType () const = 0;
    virtual GSErrCode ReadXML (Tavi::XMLIChannel& ic) = 0;
    virtual GSErrCode WriteXML (Tavi::XMLOChannel& oc) const = 0;
};

// Tests a text. The IFC conditions of the library derive from this too.
class IStringCondition : public ICondition {
public:
    IStringCondition* Clone () const override = 0;
    virtual bool Meets (const Tavi::UniString& text) const = 0;
    // Takes the text of an element as the value to test against.
    virtual void Setup (const Tavi::UniString& text) = 0;
};

// Tests a number of the element (lengths, areas, angles, ...).
class IRealCondition : public ICondition {
public:
    IRealCondition* Clone () const override = 0;
    virtual bool Meets (double value) const = 0;
    virtual void Setup (double value) = 0;
    virtual double GetValue () const = 0;
};

// Conditions on where an element comes from or what it refers to (hotlinked module, X-ref,
// opening anchor). Type 0 is "is", any other value "is not".
class IRefCondition : public ICondition {
public:
    IRefCondition* Clone () const override = 0;
    Int32 GetType () const { return type; }
    void SetType (Int32 newType) { type = newType; }
    bool IsNegatedOperationType () const override { return type != 0; }

protected:
    Int32 type = 0;
};

// Implements the object framework's part of a condition class from its field list:
// Derived provides `static const Tavi::ClassInfo classInfo`, the static template
// `Fields (self, io)` and optionally `IsValidState ()`, refusing values that are out of
// range after a read. Readers change nothing on failure.
template <typename Derived, typename Base>
class ConditionBase : public Base {
public:
    const Tavi::ClassInfo& GetClassInfo () const override { return Derived::classInfo; }
    Base* Clone () const override { return new Derived (Self ()); }

    GSErrCode Write (Tavi::MemoryOChannel& oc) const override { return Serial::WriteFields (oc, Self (), Derived::classInfo); }
    GSErrCode Read (Tavi::MemoryIChannel& ic) override
    {
        return Serial::ReadFields (ic, static_cast<Derived&> (*this), Derived::classInfo);
    }
    GSErrCode WriteXML (Tavi::XMLOChannel& oc) const override { return Serial::WriteFieldsXML (oc, Self (), Derived::classInfo); }
    GSErrCode ReadXML (Tavi::XMLIChannel& ic) override
    {
        return Serial::ReadFieldsXML (ic, static_cast<Derived&> (*this), Derived::classInfo);
    }

    bool IsValidState () const { return true; }

private:
    const Derived& Self () const { return static_cast<const Derived&> (*this); }
};

}  // namespace MirelEF
