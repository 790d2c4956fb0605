# Writes a C++ source that holds the given resource files as byte arrays, one per language
# (the file name without extension is the language).
# cmake -DINPUTS=a.rsrc|b.rsrc -DOUTPUT=out.cpp -P EmbedText.cmake
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(body "")
set(table "")
set(count 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(language ${input} NAME_WE)
  file(READ ${input} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND body "const unsigned char Text_${language}[] = {\n${bytes}0x00 };\n\n")
  string(APPEND table "    { \"${language}\", reinterpret_cast<const char*> (Text_${language}), ${size} },\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from lib/resources/*.rsrc; do not edit.\n"
"#include \"resources/EmbeddedResources.hpp\"\n\n"
"namespace MirelElemFilterUI::Detail {\n\n"
"namespace {\n\n${body}}  // namespace\n\n"
"const EmbeddedResource EmbeddedResources[] = {\n${table}};\n"
"const std::size_t EmbeddedResourceCount = ${count};\n\n"
"}  // namespace MirelElemFilterUI::Detail\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
