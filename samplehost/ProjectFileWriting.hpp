#pragma once
// Internal to the project file writer: attribute helpers and the writers of the sections
// kept in their own files.
#include <pugixml.hpp>

#include "base/DynamicValue.hpp"
#include "project/Project.hpp"

namespace SampleHost::FileWriting {

void SetText (pugi::xml_node node, const char* name, const Tavi::UniString& value);
void SetInt (pugi::xml_node node, const char* name, Tavi::Int64 value);
void SetReal (pugi::xml_node node, const char* name, double value);
void SetBool (pugi::xml_node node, const char* name, bool value);
void SetGuid (pugi::xml_node node, const char* name, const Tavi::Guid& value);
// type="..." value="..." (string lists as <Item>s)
void WriteDynamicValue (pugi::xml_node node, const Tavi::DynamicValue& value);

void WriteProperties (pugi::xml_node root, const PRJ::Project& project);
void WriteCriteriaSets (pugi::xml_node root, const PRJ::Project& project);
// The element's <Plan>, when it has plan geometry.
void WritePlanGeometry (pugi::xml_node elemNode, const PRJ::Project& project, const EDB::GeneralElem& elem);

}  // namespace SampleHost::FileWriting
