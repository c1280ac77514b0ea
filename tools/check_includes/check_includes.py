#!/usr/bin/env python3
"""Checks that the layers include only downwards.

    check_includes.py [ROOT]      checks the tree at ROOT (default: the repository), exit 1 on a breach
    check_includes.py --self-test plants one breach of each kind in a scratch tree and insists it is caught

Our layers, lowest first: src/core (pure logic), src/app (the application, through ports only),
src/win32 (the Windows side). A file may include its own layer and those below it, never one
above; core and app include no Windows header at all. The tests and tools follow the layer they
exercise. Every breach is printed as file:line, so the build log points at it.
"""
import os
import re
import sys
import tempfile

LAYERS = ("core", "app", "win32")

# Folder -> the layers of ours its files may include, and whether Windows headers are allowed.
RULES = [
    ("src/core", {"core"}, False),
    ("src/app", {"core", "app"}, False),
    ("src/win32", {"core", "app", "win32"}, True),
    ("tests/unit", {"core"}, False),
    ("tests/app", {"core", "app"}, False),
    ("bench", {"core", "app"}, False),
    ("fuzz", {"core"}, False),
]

# The Windows SDK headers a file could reach the system through.
WINDOWS_HEADERS = {
    "windows.h", "windowsx.h", "winbase.h", "winuser.h", "wingdi.h", "winreg.h", "winnls.h", "winhttp.h",
    "wininet.h", "winsock2.h", "ws2tcpip.h", "shellapi.h", "shlobj.h", "shlwapi.h", "shobjidl.h", "commctrl.h",
    "commdlg.h", "objbase.h", "ole2.h", "oleauto.h", "combaseapi.h", "imm.h", "dwmapi.h", "uxtheme.h",
    "tlhelp32.h", "psapi.h", "processthreadsapi.h", "synchapi.h", "fileapi.h", "handleapi.h", "errhandlingapi.h",
    "sddl.h", "aclapi.h", "wincrypt.h", "winternl.h", "ntstatus.h", "tchar.h", "io.h", "direct.h",
}

SOURCE_EXTENSIONS = (".cpp", ".hpp", ".h", ".cc", ".inc", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def rule_for(relative):
    for folder, allowed, windows_ok in RULES:
        if relative == folder or relative.startswith(folder + "/"):
            return folder, allowed, windows_ok
    return None


def check_file(root, relative):
    found = rule_for(relative)
    if found is None:
        return []
    folder, allowed, windows_ok = found
    layer = folder.split("/")[-1]
    breaches = []
    with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            name = name.strip().replace("\\", "/")
            where = f"{relative}:{number}"
            if ".." in name.split("/"):
                breaches.append(f"{where}: includes {name} through '..'; name it from src/ instead")
                continue
            top = name.split("/", 1)[0] if "/" in name else None
            if top in LAYERS and top not in allowed:
                breaches.append(f"{where}: {folder} includes {name}, a layer above it "
                                f"({folder} may include {', '.join(sorted(allowed))})")
            elif not windows_ok and name.split("/")[-1].lower() in WINDOWS_HEADERS:
                breaches.append(f"{where}: {folder} includes the Windows header {name}; "
                                f"only src/win32 talks to Windows")
    return breaches


def check_tree(root):
    breaches = []
    files = 0
    for folder, _, _ in RULES:
        base = os.path.join(root, folder)
        for directory, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith(SOURCE_EXTENSIONS):
                    continue
                relative = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                files += 1
                breaches.extend(check_file(root, relative))
    return files, sorted(breaches)


def report(root):
    files, breaches = check_tree(root)
    for breach in breaches:
        print(breach)
    if breaches:
        print(f"include directions: {len(breaches)} breach(es) in {files} files")
        return 1
    print(f"include directions: {files} files, core -> core; app -> core, app; win32 -> core, app, win32; "
          f"no Windows header outside src/win32")
    return 0


# Each planted file, its text, and the breach (file:line and a word of the message) that must be reported.
PLANTED = [
    ("src/core/files/planted.cpp", '#include "core/files/file_io.hpp"\n#include "win32/handles.hpp"\n',
     "src/core/files/planted.cpp:2", "win32/handles.hpp"),
    ("src/core/text/planted.hpp", '#pragma once\n\n#  include "app/trelly_app.hpp"\n',
     "src/core/text/planted.hpp:3", "app/trelly_app.hpp"),
    ("src/app/planted.cpp", '// #include "win32/wide.hpp" in a comment is no include\n#include <windows.h>\n',
     "src/app/planted.cpp:2", "Windows header"),
    ("src/app/ports/planted.hpp", '#include "core/text/utf8.hpp"\n#include "win32/wide.hpp"\n',
     "src/app/ports/planted.hpp:2", "win32/wide.hpp"),
    ("src/app/planted_relative.cpp", '#include "../win32/wide.hpp"\n',
     "src/app/planted_relative.cpp:1", "'..'"),
    ("tests/unit/planted_test.cpp", '#include "app/trelly_app.hpp"\n',
     "tests/unit/planted_test.cpp:1", "app/trelly_app.hpp"),
]
# Includes that are allowed and must not be reported.
ALLOWED = [
    ("src/win32/fine.cpp", '#include <windows.h>\n#include "app/trelly_app.hpp"\n#include "core/files/file_io.hpp"\n'
                           '#include "win32/handles.hpp"\n'),
    ("src/app/fine.cpp", '#include "app/trelly_app.hpp"\n#include "core/text/utf8.hpp"\n#include <string>\n'),
    ("src/core/fine.cpp", '#include "core/text/utf8.hpp"\n// see win32/file_io_windows.cpp\n#include <vector>\n'),
    ("tests/app/fine_test.cpp", '#include "sim/fake_ui.hpp"\n#include "app/trelly_app.hpp"\n'),
]


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def plant(relative, text):
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

        for relative, text in ALLOWED:
            plant(relative, text)
        files, breaches = check_tree(root)
        if breaches:
            print("self-test: allowed includes were reported:\n  " + "\n  ".join(breaches))
            return 1
        for relative, text, where, word in PLANTED:
            plant(relative, text)
        files, breaches = check_tree(root)
        failed = False
        for relative, text, where, word in PLANTED:
            hits = [b for b in breaches if b.startswith(where + ":") and word in b]
            if len(hits) != 1:
                print(f"self-test: the breach planted at {where} ({word}) was not reported once")
                failed = True
        if len(breaches) != len(PLANTED):
            print("self-test: reported more than was planted:\n  " + "\n  ".join(breaches))
            failed = True
        if failed:
            return 1
        print(f"include check self-test: all {len(PLANTED)} planted breaches caught, "
              f"{len(ALLOWED)} allowed files passed")
        return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) > 2:
        print(__doc__)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    return report(os.path.abspath(root))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
