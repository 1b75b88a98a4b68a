# Prints what xlrd reads from a worksheet file: the BIFF version, then per row its cells as
# "<type>:<value>" separated by " | " (types: text, number, date).
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], ragged_rows=True)
print("biff", book.biff_version)
sheet = book.sheet_by_index(0)
names = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_DATE: "date",
         xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_BLANK: "blank", xlrd.XL_CELL_BOOLEAN: "bool"}
for r in range(sheet.nrows):
    cells = []
    for c in range(sheet.row_len(r)):
        cell = sheet.cell(r, c)
        value = cell.value
        if cell.ctype == xlrd.XL_CELL_DATE:
            value = "%04d-%02d-%02d" % xlrd.xldate_as_tuple(value, book.datemode)[:3]
        elif cell.ctype == xlrd.XL_CELL_NUMBER:
            value = repr(value)
        cells.append("%s:%s" % (names.get(cell.ctype, cell.ctype), value))
    print(" | ".join(cells))
