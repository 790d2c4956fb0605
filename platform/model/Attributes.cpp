/*
 * Translates between attribute type ids and four-character register codes through one constant
 * table, and supplies the parts of the attribute classes that need code: the thickness of a
 * composite and access to the pens of a pen table by number.
 */
#include "model/Attributes.hpp"

#include "model/ElemType.hpp"

namespace ADB {

namespace {

struct RegisterCode {
    AttributeTypeId typeId;
    UInt32          code;
};

// Both lookups scan this table and take the first match, so each type id and each code should
// appear once for the translation to work in both directions.
const RegisterCode registerCodes[] = {
    { PenTypeId, MirelElem::FourCharCode ("PEN ") },
    { LayerTypeId, MirelElem::FourCharCode ("LAYR") },
    { LayerCombinationTypeId, MirelElem::FourCharCode ("LCMB") },
    { FillTypeId, MirelElem::FourCharCode ("FILL") },
    { LineTypeTypeId, MirelElem::FourCharCode ("LTYP") },
    { SurfaceTypeId, MirelElem::FourCharCode ("MAT2") },
    { CompositeTypeId, MirelElem::FourCharCode ("COMP") },
    { ProfileTypeId, MirelElem::FourCharCode ("PROF") },
    { BuildingMaterialTypeId, MirelElem::FourCharCode ("BMAT") },
    { RoomCategoryTypeId, MirelElem::FourCharCode ("RMC2") },
    { PenTableTypeId, MirelElem::FourCharCode ("PTBL") },
    { MEPSystemTypeId, MirelElem::FourCharCode ("MEPS") },
};

}  // namespace

UInt32 GetRegisterTypeCode (AttributeTypeId typeId)
{
    for (const RegisterCode& rc : registerCodes)
        if (rc.typeId == typeId)
            return rc.code;
    // Zero means that the type has no register code.
    return 0;
}

Tavi::Optional<AttributeTypeId> FindTypeIdByRegisterCode (UInt32 registerCode)
{
    for (const RegisterCode& rc : registerCodes)
        if (rc.code == registerCode)
            return rc.typeId;
    return {};
}

Attribute::~Attribute () = default;

// Adds up all skins, so 0.1, 0.05 and 0.1 give 0.25; without skins the result is 0.
double Composite::GetTotalThickness () const
{
    double total = 0.0;
    for (const CompositeSkin& skin : skins)
        total += skin.thickness;
    return total;
}

const Pen* PenTable::GetPen (Int32 number) const
{
    if (number < 1 || number > MaxPenIndex)
        return nullptr;
    // Pens are numbered from 1 but stored from 0: pen 1 is in slot 0. The pointer leads into this
    // table, so a later SetPen for that number shows through it.
    return &pens[std::size_t (number - 1)];
}

bool PenTable::SetPen (Int32 number, const Pen& pen)
{
    // Checked before writing, so a refused number leaves the table unchanged.
    if (number < 1 || number > MaxPenIndex)
        return false;
    pens[std::size_t (number - 1)] = pen;
    return true;
}

}  // namespace ADB
