#!/usr/bin/env python3
"""Prints an .xlsx workbook as openpyxl reads it, as JSON: its properties, the program its app part names,
and each sheet's name, frozen cell, filter range, column widths and rows (dates as YYYY-MM-DD)."""
import datetime
import json
import re
import sys
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter


def value(v):
    if isinstance(v, datetime.datetime):
        return v.date().isoformat() if v.time() == datetime.time() else v.isoformat()
    if isinstance(v, datetime.date):
        return v.isoformat()
    return v


def main(path):
    book = openpyxl.load_workbook(path)
    with zipfile.ZipFile(path) as z:
        damaged = z.testzip()  # every member's CRC
        if damaged is not None:
            sys.exit("damaged member: " + damaged)
        app = z.read("docProps/app.xml").decode("utf-8") if "docProps/app.xml" in z.namelist() else ""
    application = re.search(r"<Application>(.*?)</Application>", app)
    out = {
        "title": book.properties.title,
        "creator": book.properties.creator,
        "lastModifiedBy": book.properties.lastModifiedBy,
        "application": application.group(1) if application else None,
        "sheets": [],
    }
    for sheet in book.worksheets:
        widths = {}
        for c in range(1, sheet.max_column + 1):
            d = sheet.column_dimensions.get(get_column_letter(c))
            widths[get_column_letter(c)] = d.width if d is not None else None
        out["sheets"].append({
            "name": sheet.title,
            "freeze": sheet.freeze_panes,
            "filter": sheet.auto_filter.ref,
            "widths": widths,
            "rows": [[value(v) for v in row] for row in sheet.iter_rows(values_only=True)],
        })
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
