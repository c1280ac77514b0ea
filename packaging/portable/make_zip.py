#!/usr/bin/env python3
"""Writes a zip of a folder tree with fixed entry order, times and permissions, so that the same
files always give the same bytes. Usage: make_zip.py <folder> <zip>; the folder's entries are stored
relative to it (so <folder>/Relaydesk/... becomes Relaydesk/... in the zip)."""
import os
import sys
import time
import zipfile


def main(root: str, out: str) -> None:
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    entries = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        rel = os.path.relpath(folder, root)
        if rel != ".":
            entries.append((rel.replace(os.sep, "/") + "/", None))
        for name in sorted(files):
            path = os.path.join(folder, name)
            entries.append((os.path.relpath(path, root).replace(os.sep, "/"), path))
    with zipfile.ZipFile(out, "w") as archive:
        for name, path in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 0  # MS-DOS attributes, as Windows' own zips
            if path is None:
                info.external_attr = 0x10  # directory
                archive.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                info.external_attr = 0x20  # archive bit
                with open(path, "rb") as source:
                    archive.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
