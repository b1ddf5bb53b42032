#!/usr/bin/env python3
"""Turns the GEDCOM standards' machine-readable descriptions into Tagmetry's
own tables (src/analysis/StandardTables.cpp): per version a type graph (a
line's type from its parent's type and its tag), with each child's allowed
{min:max}, each type's payload form, enumerations and pointer targets.

Usage: gen_standard_tables.py [--check] STANDARDS_DIR OUTPUT.cpp
STANDARDS_DIR holds gedcom7-extracted-files/, gedcomstore/ and gedinline/.
--check writes nothing: exit 0 when OUTPUT.cpp is what the sources give,
1 when not, 77 when the sources are not there.
"""
import os
import re
import sys

MANY = 255

# Payload names of the 5.x grammars with a checked form; all others are text.
FORMS_5 = {
    'DATE_VALUE': 'DateValue', 'DATE_LDS_ORD': 'DateValue', 'ENTRY_RECORDING_DATE': 'DateValue',
    'DATE_EXACT': 'DateExact', 'CHANGE_DATE': 'DateExact', 'TRANSMISSION_DATE': 'DateExact',
    'FILE_CREATION_DATE': 'DateExact', 'PUBLICATION_DATE': 'DateExact',
    'DATE_PERIOD': 'DatePeriod', 'AGE_AT_EVENT': 'Age', 'TIME_VALUE': 'Time',
    'COUNT_OF_CHILDREN': 'Integer', 'COUNT_OF_MARRIAGES': 'Integer',
    'GENERATIONS_OF_ANCESTORS': 'Integer', 'GENERATIONS_OF_DESCENDANTS': 'Integer',
    'NUMBER_OF_RELATIONSHIPS': 'Integer', 'HAPPENED': 'YNull',
}
# Enumerated payloads of the 5.x grammars: their values come from the value grammars.
ENUMS_5 = ['SEX_VALUE', 'PEDIGREE_LINKAGE_TYPE', 'ADOPTED_BY_WHICH_PARENT', 'CERTAINTY_ASSESSMENT',
           'RESTRICTION_NOTICE', 'CHILD_LINKAGE_STATUS']


def die(msg):
    sys.exit('gen_standard_tables: ' + msg)


class Graph:
    """One version: types, each with a payload form and children by tag."""

    def __init__(self, name):
        self.name = name
        self.types = []   # dicts: name, form, enum (tuple or None), target
        self.children = {}  # type -> list of (tag, child type, min, max, link)
        self.root = self.add_type('(file)', 'None')

    def add_type(self, name, form, enum=None, target=''):
        # cont: which continuation lines may follow (1 CONT, 2 CONC).
        self.types.append({'name': name, 'form': form, 'enum': enum, 'target': target, 'cont': 0})
        self.children[len(self.types) - 1] = []
        return len(self.types) - 1

    def add_child(self, parent, tag, child, lo, hi, link=0):
        for i, (t, c, a, b, l) in enumerate(self.children[parent]):
            if t == tag and l == link:
                if c != child:
                    # The grammar names the tag twice here: the first one holds.
                    sys.stderr.write('note: %s: %s under %s twice, first kept\n'
                                     % (self.name, tag, self.types[parent]['name']))
                self.children[parent][i] = (t, c, min(a, lo), max(b, hi), l)
                return
        self.children[parent].append((tag, child, lo, hi, link))


# ---- 5.x grammars in the standard's own notation --------------------------

LINE = re.compile(r'^\s*(?:n\s+)?(?:\+(\d+)\s+)?(.*?)\s*\{(\d+):(\d+|M)\}\s*\*?\s*$')


def parse_notation(path):
    """Structures: name -> list of lines (level, spec, min, max)."""
    structs, cur = {}, None
    text = open(path, encoding='latin-1').read()
    # Some grammars leave continuation lines in comments: they still say where those may stand.
    text = re.sub(r'/\*(\s*\+\d+\s+(?:CONT|CONC|\[[ A-Z|]*\])\s+<[A-Z_0-9]+>\s*\{\d+:(?:\d+|M)\}\s*)\*/',
                  lambda m: m.group(1) if re.search(r'\bCON[CT]\b', m.group(1)) else m.group(0), text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    for raw in text.splitlines():
        line = raw.rstrip()
        m = re.match(r'^([A-Z][A-Z0-9_]*)\s*:\s*=?\s*(\S.*)?$', line)
        if m and not raw.startswith(' ') and '{' not in line:
            cur = m.group(1)
            structs[cur] = []
            continue
        s = line.strip()
        if not s or s in ('[', '|', ']') or cur is None or '=' in s.split('{')[0] and '{' not in s:
            continue
        m = LINE.match(line)
        if not m:
            continue
        level = int(m.group(1) or 0)
        hi = MANY if m.group(4) == 'M' else int(m.group(4))
        structs[cur].append((level, m.group(2).strip(), int(m.group(3)), hi))
    return structs


def split_spec(spec):
    """(tags, payload) of a line's text; tags empty for a <<STRUCTURE>> reference."""
    ref = re.fullmatch(r'<<([A-Z_0-9]+)>>', spec)
    if ref:
        return None, ref.group(1)
    spec = re.sub(r'^@<?XREF:[A-Z]+>?@\s+', '', spec)
    m = re.match(r'^\[([^\]<@]*)\]\s*(.*)$', spec)
    if m:
        tags = [t.strip() for t in m.group(1).split('|') if t.strip()]
        return tags, m.group(2).strip()
    m = re.match(r'^([A-Z_0-9]+)\s*(.*)$', spec)
    if not m:
        die('cannot read line: ' + spec)
    return [m.group(1)], m.group(2).strip()


def payload_form(payload, enums):
    """(form, enum values or None, pointer target) of a 5.x payload text."""
    if not payload:
        return 'None', None, ''
    ptr = re.search(r'@<?XREF:([A-Z]+)>?@', payload)
    if ptr:
        return ('PointerOrNull' if 'NULL' in payload else 'Pointer'), None, ptr.group(1)
    if re.fullmatch(r'\[\s*Y\s*\|\s*<NULL>\s*\]', payload):
        return 'YNull', None, ''
    m = re.fullmatch(r'<([A-Z_0-9]+)>', payload)
    if m:
        name = m.group(1)
        if name in enums:
            return 'Enum', enums[name], ''
        return FORMS_5.get(name, 'Text'), None, ''
    return 'Text', None, ''


def read_value_enums(path, prefer_suffix=None):
    values = {}
    lines = open(path, encoding='latin-1').read().splitlines()
    for i, line in enumerate(lines[:-1]):
        m = re.match(r'^([A-Z_0-9]+)\s*:=', line)
        if not m:
            continue
        alt = re.fullmatch(r'\[([^<\]]*)\]', lines[i + 1].strip())
        if alt:
            values[m.group(1)] = tuple(v.strip() for v in alt.group(1).split('|') if v.strip())
    out = {}
    for name in ENUMS_5:
        if prefer_suffix and name + prefer_suffix in values:
            out[name] = values[name + prefer_suffix]
        elif name in values:
            out[name] = values[name]
    return out


RECORDS_5 = [('HEADER', 1, 1), ('SUBMISSION_RECORD', 0, 1), ('FAM_RECORD', 0, MANY),
             ('FAM_GROUP_RECORD', 0, MANY), ('INDIVIDUAL_RECORD', 0, MANY),
             ('MULTIMEDIA_RECORD', 0, MANY), ('NOTE_RECORD', 0, MANY), ('REPOSITORY_RECORD', 0, MANY),
             ('SOURCE_RECORD', 0, MANY), ('SUBMITTER_RECORD', 0, MANY), ('END_OF_FILE', 1, 1),
             ('TRAILER', 1, 1)]


def build_5(name, path, enums):
    structs = parse_notation(path)
    g = Graph(name)
    line_type = {}  # (struct, index) -> type

    def type_of(struct, i):
        key = (struct, i)
        if key not in line_type:
            level, spec, _, _ = structs[struct][i]
            tags, payload = split_spec(spec)
            form, enum, target = payload_form(payload, enums)
            line_type[key] = g.add_type('%s/%s' % (struct, '|'.join(tags)), form, enum, target)
            fill(struct, i, line_type[key])
        return line_type[key]

    def items(struct, start, level):
        """Lines at `level` from `start` until the block ends: (struct, index)."""
        lines, out, i = structs[struct], [], start
        while i < len(lines) and lines[i][0] >= level:
            if lines[i][0] == level:
                out.append(i)
            i += 1
        return out

    def add_items(parent, struct, indexes, lo_mul, hi_mul, seen=()):
        """Adds the lines as children of `parent`; returns their types."""
        out = []
        for i in indexes:
            level, spec, lo, hi = structs[struct][i]
            tags, payload = split_spec(spec)
            lo2 = lo * lo_mul
            hi2 = MANY if MANY in (hi, hi_mul) else hi * hi_mul
            if tags is None:
                if payload not in structs:
                    die('%s: unknown structure %s' % (name, payload))
                if payload in seen:
                    die('%s: %s includes itself' % (name, payload))
                added = add_items(parent, payload, items(payload, 0, 0), lo2, hi2, seen + (payload,))
                # Lines below a reference add to each line it brings in (5.5: HUSB under a family event).
                below = items(struct, i + 1, level + 1) if i + 1 < len(structs[struct]) and \
                    structs[struct][i + 1][0] == level + 1 else []
                for t in added:
                    add_items(t, struct, below, 1, 1)
                out.extend(added)
                continue
            if set(tags) <= {'CONT', 'CONC'}:
                # Continuation lines are joined to the line they continue: its value is text.
                if g.types[parent]['form'] == 'None':
                    g.types[parent]['form'] = 'Text'
                g.types[parent]['cont'] |= (1 if 'CONT' in tags else 0) | (2 if 'CONC' in tags else 0)
                continue
            child = type_of(struct, i)
            out.append(child)
            form = g.types[child]['form']
            link = 1 if form.startswith('Pointer') else 0
            for tag in tags:
                g.add_child(parent, tag, child, lo2, hi2, link)
        return out

    def fill(struct, i, t):
        level = structs[struct][i][0]
        add_items(t, struct, items(struct, i + 1, level + 1) if i + 1 < len(structs[struct]) and
                  structs[struct][i + 1][0] == level + 1 else [], 1, 1)

    for rec, lo, hi in RECORDS_5:
        if rec in structs:
            add_items(g.root, rec, items(rec, 0, 0), lo, hi)
    if not any(t['cont'] for t in g.types):
        # A grammar without continuation lines: any value may go on in either.
        for t in g.types:
            if t['form'] != 'None':
                t['cont'] = 3
    settle_variants(g)
    return g


def settle_variants(g):
    """A tag with a pointer form and another form under one parent: the
    pointer one is taken for a link value, the other for any other value."""
    for parent, kids in g.children.items():
        tags = {}
        for k in kids:
            tags.setdefault(k[0], []).append(k)
        out = []
        for tag, ks in tags.items():
            if len(ks) == 1:
                t, c, a, b, _ = ks[0]
                out.append((t, c, a, b, 0))
                continue
            for t, c, a, b, l in ks:
                out.append((t, c, a, b, 1 if l else 2))
        g.children[parent] = out


# ---- 7.0 extracted files -----------------------------------------------------

def read_tsv(path):
    rows = [l.rstrip('\n').split('\t') for l in open(path, encoding='utf-8')]
    return rows[1:]


def build_70(folder):
    ex = os.path.join(folder, 'extracted-files')
    g = Graph('7.0')
    tags_of = {}
    for fn in os.listdir(os.path.join(ex, 'tags')):
        text = open(os.path.join(ex, 'tags', fn), encoding='utf-8').read()
        uri = re.search(r'^uri:\s*(\S+)', text, re.M)
        tag = re.search(r"^standard tag:\s*'?([^'\s]+)'?", text, re.M)
        if uri and tag:
            tags_of[uri.group(1)] = tag.group(1)
    payload = {r[0]: r[1] for r in read_tsv(os.path.join(ex, 'payloads.tsv'))}
    card = {(r[0], r[1]): r[2] for r in read_tsv(os.path.join(ex, 'cardinalities.tsv'))}
    enum_set = {r[0]: r[1] for r in read_tsv(os.path.join(ex, 'enumerations.tsv'))}
    set_values = {}
    for s, v in read_tsv(os.path.join(ex, 'enumerationsets.tsv')):
        set_values.setdefault(s, []).append(tags_of.get(v) or v.rsplit('/', 1)[-1])
    type_ids = {'': g.root}

    def form_of(uri):
        p = payload.get(uri, '')
        ptr = re.fullmatch(r'@<https://gedcom.io/terms/v7/record-([A-Z]+)>@', p)
        if ptr:
            return 'Pointer', None, ptr.group(1)
        forms = {'': 'None', 'Y|<NULL>': 'YNull',
                 'http://www.w3.org/2001/XMLSchema#nonNegativeInteger': 'Integer',
                 'https://gedcom.io/terms/v7/type-Date': 'DateValue',
                 'https://gedcom.io/terms/v7/type-Date#exact': 'DateExact',
                 'https://gedcom.io/terms/v7/type-Date#period': 'DatePeriod',
                 'https://gedcom.io/terms/v7/type-Time': 'Time',
                 'https://gedcom.io/terms/v7/type-Age': 'Age',
                 'https://gedcom.io/terms/v7/type-Enum': 'Enum',
                 'https://gedcom.io/terms/v7/type-List#Enum': 'EnumList'}
        f = forms.get(p, 'Text')
        enum = None
        if f in ('Enum', 'EnumList'):
            if uri not in enum_set:
                die('7.0: no enumeration for ' + uri)
            enum = tuple(set_values[enum_set[uri]])
        return f, enum, ''

    def type_for(uri):
        if uri not in type_ids:
            f, enum, target = form_of(uri)
            type_ids[uri] = g.add_type(uri.rsplit('/', 1)[-1], f, enum, target)
        return type_ids[uri]

    for sup, tag, sub in read_tsv(os.path.join(ex, 'substructures.tsv')):
        if tag in ('CONT', 'CONC'):
            continue  # continuation lines are joined to the line they continue; CONT continues any value
        parent = type_for(sup) if sup else g.root
        # The files leave out the records' own cardinalities: HEAD and TRLR once, the rest any number.
        c = card.get((sup, sub), '{1:1}' if not sup and tag in ('HEAD', 'TRLR') else '{0:M}')
        m = re.fullmatch(r'\{(\d+):(\d+|M)\}', c)
        g.add_child(parent, tag, type_for(sub), int(m.group(1)),
                    MANY if m.group(2) == 'M' else int(m.group(2)))
    for t in g.types:
        if t['form'] != 'None':
            t['cont'] = 1
    if not any(k[0] == 'TRLR' for k in g.children[g.root]):
        g.add_child(g.root, 'TRLR', g.add_type('TRLR', 'None'), 1, 1)
    settle_variants(g)
    return g


# ---- output ------------------------------------------------------------------

def c_str(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def emit(graphs):
    w = []
    w.append('// Generated by scripts/gen_standard_tables.py from the GEDCOM standards\'')
    w.append('// machine-readable descriptions (see src/analysis/standard/NOTICE). Do not edit.')
    w.append('#include "StandardTables.h"')
    w.append('')
    w.append('namespace tagmetry::standard {')
    w.append('namespace {')
    w.append('')
    for key, g, fold in graphs:
        # Enumeration sets of the version, shared by types.
        sets, set_list, values = {}, [], []
        for t in g.types:
            if t['enum'] is not None and t['enum'] not in sets:
                sets[t['enum']] = len(set_list)
                set_list.append((len(values), len(t['enum'])))
                values.extend(t['enum'])
        w.append('const char* const k%sValues[] = {%s};' % (key, ', '.join(c_str(v) for v in values) or 'nullptr'))
        w.append('const TEnumSet k%sSets[] = {%s};' % (
            key, ', '.join('{%d, %d}' % s for s in set_list) or '{0, 0}'))
        children, types = [], []
        for i, t in enumerate(g.types):
            kids = sorted(g.children[i], key=lambda k: (k[0], k[4]))
            first = len(children)
            slot_of = {}
            for tag, c, a, b, l in kids:
                slot_of.setdefault(tag, (len(children) - first, a, b))
                s, a0, b0 = slot_of[tag]
                slot_of[tag] = (s, min(a0, a), max(b0, b))
                children.append([tag, c, a, b, l])
            for k in children[first:]:
                s, a, b = slot_of[k[0]]
                k[2], k[3] = a, b
                k.append(s)
            if len(children) - first > 255:
                die('too many children')
            enum = sets[t['enum']] if t['enum'] is not None else 0xFFFF
            types.append('  {%s, TForm::%s, %d, %s, %d, %d, %d},' % (
                c_str(t['name']), t['form'], enum, c_str(t['target']), first, len(children) - first, t['cont']))
        w.append('const TChild k%sChildren[] = {' % key)
        for tag, c, a, b, l, s in children:
            w.append('  {%s, %d, %d, %d, %d, %d},' % (c_str(tag), c, a, b, l, s))
        w.append('};')
        w.append('const TType k%sTypes[] = {' % key)
        w.extend(types)
        w.append('};')
        tags = sorted({k[0] for k in children})
        w.append('const char* const k%sTags[] = {%s};' % (key, ', '.join(c_str(t) for t in tags)))
        w.append('')
    w.append('}  // namespace')
    w.append('')
    for key, g, fold in graphs:
        w.append('const TVersion k%s = {%s, k%sTypes, std::size(k%sTypes), k%sChildren, std::size(k%sChildren),'
                 % (key, c_str(g.name), key, key, key, key))
        w.append('                   k%sSets, k%sValues, k%sTags, std::size(k%sTags), %s};'
                 % (key, key, key, key, 'true' if fold else 'false'))
    w.append('')
    w.append('}  // namespace tagmetry::standard')
    return '\n'.join(w) + '\n'


def main():
    args = sys.argv[1:]
    check = args[:1] == ['--check']
    if check:
        args = args[1:]
    if len(args) != 2:
        die('usage: gen_standard_tables.py [--check] STANDARDS_DIR OUTPUT.cpp')
    src, out = args
    if check and not os.path.isdir(src):
        print('standards not found: ' + src)
        sys.exit(77)
    store = os.path.join(src, 'gedcomstore')
    inline = os.path.join(src, 'gedinline')
    e55 = read_value_enums(os.path.join(inline, 'value-grammar.txt'))
    e551 = read_value_enums(os.path.join(inline, 'value-grammar.txt'), '_551')
    e555 = read_value_enums(os.path.join(inline, 'value-grammar-555.txt'))
    graphs = [
        ('V55', build_5('5.5', os.path.join(store, 'gedcomobjects_5.5.gedg'), e55), True),
        ('V551', build_5('5.5.1', os.path.join(store, 'gedcomobjects_5.5.1.gedg'), e551), True),
        ('V555', build_5('5.5.5', os.path.join(inline, 'tag-tree-555.txt'), e555), True),
        ('V70', build_70(os.path.join(src, 'gedcom7-extracted-files')), False),
    ]
    text = emit(graphs)
    if check:
        same = open(out, encoding='utf-8').read() == text
        if not same:
            print(out + ' is not what the standards give: run scripts/gen_standard_tables.py')
        sys.exit(0 if same else 1)
    open(out, 'w', encoding='utf-8').write(text)


if __name__ == '__main__':
    main()
