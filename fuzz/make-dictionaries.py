#!/usr/bin/env python3
"""Writes the fuzz dictionaries from the seed corpora and the readers' sources.

Run by hand after a format gains names (python3); the build only reads the .dict files.
Each dictionary holds the names of its format: XML element and attribute names found in the
seed corpus and in the readers' sources, class GUIDs (as text and, for binary forms, as the
16 bytes the memory channel writes), and a few structural tokens.
"""
import pathlib
import re
import uuid

FUZZ = pathlib.Path(__file__).resolve().parent
ROOT = FUZZ.parent

IDENT = re.compile(r'"([A-Za-z][A-Za-z0-9_]{1,48})"')
GUID = re.compile(r'\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}')
XML_ELEMENT = re.compile(rb'<([A-Za-z_][A-Za-z0-9_.-]*)')
XML_ATTRIBUTE = re.compile(rb'\s([A-Za-z_][A-Za-z0-9_.-]*)="')


def sources(*patterns):
    for pattern in patterns:
        yield from sorted(ROOT.glob(pattern))


def escape(data: bytes) -> str:
    out = []
    for b in data:
        if b in (0x22, 0x5C) or b < 0x20 or b > 0x7E:
            out.append('\\x%02X' % b)
        else:
            out.append(chr(b))
    return '"' + ''.join(out) + '"'


def xml_tokens(corpus_dirs, source_patterns):
    elements, attributes, guids = set(), set(), set()
    for directory in corpus_dirs:
        for path in sorted((FUZZ / directory).rglob('*')):
            if path.is_file():
                data = path.read_bytes()
                elements.update(m.decode() for m in XML_ELEMENT.findall(data))
                attributes.update(m.decode() for m in XML_ATTRIBUTE.findall(data))
                guids.update(GUID.findall(data.decode('latin-1')))
    for path in sources(*source_patterns):
        text = path.read_text(encoding='utf-8', errors='replace')
        elements.update(IDENT.findall(text))
        guids.update(GUID.findall(text))
    tokens = set()
    for name in elements:
        tokens.update({('<%s>' % name).encode(), ('</%s>' % name).encode()})
    for name in attributes:
        tokens.add(('%s="' % name).encode())
    tokens.update(g.encode() for g in guids)
    tokens.update({b'<?xml version="1.0" encoding="UTF-8"?>', b'/>', b'true', b'false', b'-1', b'4294967295',
                   b'9223372036854775807', b'1e308', b'nan', b'&amp;', b'&#x0;', b'<![CDATA[', b']]>', b'<!--'})
    return tokens, guids


def binary_guid(text: str) -> bytes:
    return uuid.UUID(text.strip('{}')).bytes_le


def write(name, tokens, comment):
    path = FUZZ / name
    lines = ['# %s' % comment, '# Written by fuzz/make-dictionaries.py.']
    lines += [escape(t) for t in sorted(tokens) if 0 < len(t) <= 128]
    path.write_text('\n'.join(lines) + '\n')
    print('%s: %d entries' % (path.relative_to(ROOT), len(lines) - 2))


ENGINE_SOURCES = ['platform/engine/*.cpp', 'platform/engine/*.hpp', 'platform/base/XMLChannel.cpp']
IFC_SOURCES = ['lib/IFC*.cpp', 'lib/IFC*.hpp', 'lib/CommonAttributes.*']

tokens, _ = xml_tokens(['base/corpus/xml'], ['platform/base/XMLChannel.cpp'])
write('base/xml.dict', tokens, 'XML documents as the XML channel reads them.')

expression, engine_guids = xml_tokens(['engine/corpus'], ENGINE_SOURCES)
binary = {binary_guid(g) for g in engine_guids} | {b'\x00\x00\x00\x00', b'\xff\xff\xff\xff', b'\x01\x00', b'\x02\x00'}
write('engine/criterion-expression.dict', expression | binary, 'Criterion expressions, XML and binary.')

ifc, ifc_guids = xml_tokens(['ifc/corpus'], ENGINE_SOURCES + IFC_SOURCES)
write('ifc/ifc-criteria.dict', ifc | {binary_guid(g) for g in ifc_guids} | binary, 'IFC criteria in criterion expressions, XML and binary.')

criteria_set, _ = xml_tokens(['criteriaset/corpus'], ENGINE_SOURCES + IFC_SOURCES + ['samplehost/CriteriaSetFile.cpp', 'platform/engine/NamedExpression.cpp'])
write('criteriaset/criteria-set.dict', criteria_set, 'Criteria set files.')

library_sets, _ = xml_tokens(['sets/corpus'], ENGINE_SOURCES + IFC_SOURCES + ['lib/NamedExpressionXMLIO.cpp', 'lib/ImportCriteriaSetFromXml.cpp',
                                                                        'lib/XMLIOServices.cpp', 'platform/engine/NamedExpression.cpp'])
write('sets/criteria-sets.dict', library_sets | criteria_set, 'Stored criteria sets and their containers, as the library reads them.')

project, _ = xml_tokens(['project/corpus'], ['samplehost/ProjectFile*.cpp', 'samplehost/ProjectFile*.hpp'])
write('project/project-file.dict', project | criteria_set, 'Project files.')

write('base/resources.dict', {b'[strings ', b'[alert ', b'[icon ', b'[dialog ', b' = ', b'"', b'\\"', b'\\n', b'\\t', b'\\\\',
                              b'%d', b'%T', b'^1', b'^2', b'#', b'\n', b'2147483647', b'-2147483648'},
      'Resource texts.')

memory = {binary_guid('{6F1B0C3E-2A4D-4E5F-8899-AABBCCDDEEFF}'), binary_guid('{00000000-0000-0000-0000-0000000000AB}'),
          b'\x02\x01', b'\x01\x00', b'\x00\x00\x00\x00', b'\xff\xff\xff\xff', b'\x00\x00\x00\x80', b'\x00\x00\x00\x00\x00\x00\xf0\x3f'}
write('base/binary.dict', memory, 'Class frames of the memory channel.')
