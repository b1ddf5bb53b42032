#!/usr/bin/python3
"""Reads a spreadsheet file with an independent reader and prints what it
holds, one JSON array per line:
  ["sheet", name]
  ["width", column, characters]            custom widths only
  ["cell", row, column, type, value, bold, align, format]
type is "s" (text), "n" (number) or "b" (blank cell that carries a style);
align is "general", "left", "center" or "right"; format is the number format
of a number cell ("General" or e.g. "#,##0"), "" for other cells.
Usage: read_workbook.py FILE xlsx|xls|ods"""

import json
import sys

PAD = 0.7109375  # the padding Excel adds to a width in characters


def out(*item):
    print(json.dumps(list(item), ensure_ascii=True))


def norm_align(a):
    return {None: "general", "general": "general", "left": "left", "start": "left",
            "center": "center", "right": "right", "end": "right"}.get(a, a)


def ooxml_unescape(text):
    """What Excel shows for a text: "_xHHHH_" stands for the character HHHH."""
    import re
    return re.sub("_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def read_xlsx(path):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    for ws in wb.worksheets:
        out("sheet", ws.title)
        widths = {}
        for dim in ws.column_dimensions.values():
            if dim.customWidth and dim.width:
                for c in range(dim.min, dim.max + 1):
                    widths[c - 1] = dim.width - PAD
        for c in sorted(widths):
            out("width", c, round(widths[c], 2))
        for (r, c) in sorted(ws._cells):
            cell = ws._cells[(r, c)]
            if cell.value is None and not cell.has_style:
                continue
            if cell.value is None:
                t, v, fmt = "b", None, ""
            elif cell.data_type == "n":
                t, v, fmt = "n", cell.value, cell.number_format
            else:
                t, v, fmt = "s", ooxml_unescape(str(cell.value)), ""
            out("cell", r - 1, c - 1, t, v, bool(cell.font.b), norm_align(cell.alignment.horizontal), fmt)


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    aligns = {0: "general", 1: "left", 2: "center", 3: "right"}
    for sh in book.sheets():
        out("sheet", sh.name)
        for c in sorted(sh.colinfo_map):
            out("width", c, round(sh.colinfo_map[c].width / 256.0 - PAD, 2))
        for r in range(sh.nrows):
            for c in range(sh.row_len(r)):
                cell = sh.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                xf = book.xf_list[cell.xf_index]
                bold = bool(book.font_list[xf.font_index].bold)
                align = aligns.get(xf.alignment.hor_align, str(xf.alignment.hor_align))
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    out("cell", r, c, "s", cell.value, bold, align, "")
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    out("cell", r, c, "n", cell.value, bold, align, book.format_map[xf.format_key].format_str)
                elif cell.ctype == xlrd.XL_CELL_BLANK:
                    out("cell", r, c, "b", None, bold, align, "")
                else:
                    out("cell", r, c, "?", str(cell.value), bold, align, "")


def read_ods(path):
    from odf import teletype
    from odf.namespaces import FONS, NUMBERNS, OFFICENS, STYLENS, TABLENS
    from odf.opendocument import load
    from odf.table import Table

    doc = load(path)

    def attr(el, ns, name):
        return el.attributes.get((ns, name))

    styles = {}
    number_styles = {}
    for holder in (doc.automaticstyles, doc.styles):
        for el in holder.childNodes:
            name = attr(el, STYLENS, "name")
            if el.qname == (NUMBERNS, "number-style"):
                fmt = "General"
                for n in el.childNodes:
                    if n.qname == (NUMBERNS, "number"):
                        places = int(attr(n, NUMBERNS, "decimal-places") or 0)
                        grouping = attr(n, NUMBERNS, "grouping") == "true"
                        fmt = ("#,##0" if grouping else "0") + ("." + "0" * places if places else "")
                number_styles[name] = fmt
            elif el.qname == (STYLENS, "style"):
                info = {"bold": False, "align": "general", "data": attr(el, STYLENS, "data-style-name"),
                        "width": None}
                for p in el.childNodes:
                    if p.qname == (STYLENS, "text-properties"):
                        info["bold"] = attr(p, FONS, "font-weight") == "bold"
                    elif p.qname == (STYLENS, "paragraph-properties"):
                        info["align"] = norm_align(attr(p, FONS, "text-align"))
                    elif p.qname == (STYLENS, "table-column-properties"):
                        info["width"] = attr(p, STYLENS, "column-width")
                styles[name] = info

    def chars(width):
        # LibreOffice's measure: 0.08815 in a character, padding as in Excel.
        units = {"in": 1.0, "cm": 1 / 2.54, "mm": 1 / 25.4, "pt": 1 / 72.0}
        for u, f in units.items():
            if width.endswith(u):
                return float(width[:-len(u)]) * f / 0.08815 - PAD
        raise ValueError(width)

    for table in doc.spreadsheet.getElementsByType(Table):
        out("sheet", attr(table, TABLENS, "name"))
        col = 0
        for el in table.childNodes:
            if el.qname != (TABLENS, "table-column"):
                continue
            n = int(attr(el, TABLENS, "number-columns-repeated") or 1)
            st = styles.get(attr(el, TABLENS, "style-name"))
            for k in range(n):
                if st and st["width"]:
                    out("width", col + k, round(chars(st["width"]), 2))
            col += n
        row = 0
        for tr in table.childNodes:
            if tr.qname != (TABLENS, "table-row"):
                continue
            rows = int(attr(tr, TABLENS, "number-rows-repeated") or 1)
            c = 0
            for tc in tr.childNodes:
                if tc.qname != (TABLENS, "table-cell"):
                    continue
                cols = int(attr(tc, TABLENS, "number-columns-repeated") or 1)
                stname = attr(tc, TABLENS, "style-name")
                st = styles.get(stname, {"bold": False, "align": "general", "data": None})
                vtype = attr(tc, OFFICENS, "value-type")
                for rr in range(rows if (vtype or stname) else 0):
                    for k in range(cols):
                        args = (row + rr, c + k)
                        if vtype == "string":
                            text = "\n".join(teletype.extractText(p) for p in tc.childNodes
                                             if p.qname[1] == "p")
                            out("cell", *args, "s", text, st["bold"], st["align"], "")
                        elif vtype == "float":
                            out("cell", *args, "n", float(attr(tc, OFFICENS, "value")), st["bold"], st["align"],
                                number_styles.get(st["data"], "General"))
                        elif vtype:
                            out("cell", *args, "?", vtype, st["bold"], st["align"], "")
                        else:
                            out("cell", *args, "b", None, st["bold"], st["align"], "")
                c += cols
            row += rows


if __name__ == "__main__":
    {"xlsx": read_xlsx, "xls": read_xls, "ods": read_ods}[sys.argv[2]](sys.argv[1])
