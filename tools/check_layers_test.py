#!/usr/bin/env python3
"""tools/check-layers on scratch trees: a clean one passes, and each way past the layers is a fault.

Usage: check_layers_test.py CHECK_LAYERS
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else None
FLOORS = ["core", "forms", "platform", "formstate+shellcopy", "backup", "language", "infowindows+initials+keeping",
          "app"]

# One file of every kind of place, each including what it may.
CLEAN = {
    "core/CMakeLists.txt": "add_library(core text.cpp)",
    "core/text.h": "#pragma once\n#include <string>\n#include <cstdint>\n#include <stdint.h>",
    "core/text.cpp": '#include "core/text.h"\n#include "core/version.h"',
    "core/version.h.in": "#pragma once",
    "forms/CMakeLists.txt": "add_library(forms form.cpp)",
    "forms/form.h": '#pragma once\n#include "core/text.h"',
    "forms/form.cpp": '#include "forms/form.h"',
    "platform/CMakeLists.txt": "if(WIN32)\n  add_library(platform win32/shell.cpp)\nelse()\n  add_library(platform\n"
                               "    posix/shell.cpp  # the native build's\n  )\nendif()",
    "platform/shell.h": '#pragma once\n#include "forms/form.h"',
    "platform/win32/shell.cpp": '#include "platform/shell.h"\n#include "platform/win32/ansi.h"\n#include <Windows.h>\n'
                                "#include <shellapi.h>",
    "platform/win32/ansi.h": "#pragma once\n#include <windows.h>",
    "platform/posix/shell.cpp": '#include "platform/shell.h"\n#include <unistd.h>\n#include <sys/stat.h>',
    "formstate/CMakeLists.txt": "add_library(formstate form_ini.cpp)",
    "formstate/form_ini.h": '#pragma once\n#include "platform/shell.h"',
    "formstate/form_ini.cpp": '#include "formstate/form_ini.h"',
    "shellcopy/file_operation.h": '#pragma once\n#include "platform/shell.h"',
    "backup/run.h": '#pragma once\n#include "formstate/form_ini.h"\n#include "shellcopy/file_operation.h"',
    "language/language.h": '#pragma once\n#include "backup/run.h"',
    "initials/frm_initialen.h": '#pragma once\n#include "language/language.h"',
    "keeping/frm_backups.h": '#pragma once\n#include "language/language.h"',
    "app/hauptform.h": '#pragma once\n#include "initials/frm_initialen.h"\n#include "keeping/frm_backups.h"',
    "main.cpp": '#include "app/hauptform.h"\n#include "platform/shell.h"',
    "CMakeLists.txt": "add_executable(vemokeep main.cpp)",
    "tests/CMakeLists.txt": "vk_suite(core core/text_test.cpp) support/app_harness.cpp platform_posix/shell_test.cpp "
                            "platform_win32/shell_test.cpp language/language_test.cpp",
    "tests/support/app_harness.h": '#pragma once\n#include "app/hauptform.h"\n#include "platform/posix/shell.h"',
    "tests/support/app_harness.cpp": '#include "tests/support/app_harness.h"\n#include <gtest/gtest.h>',
    "platform/posix/shell.h": "#pragma once",
    "tests/core/text_test.cpp": '#include "core/text.h"\n#include <gtest/gtest.h>\n#include <gmock/gmock.h>',
    "tests/language/language_test.cpp": '#include "language/language.h"\n#include "tests/support/app_harness.h"\n'
                                        '#include "tests/language/fixture.h"',
    "tests/language/fixture.h": "#pragma once",
    "tests/platform_posix/shell_test.cpp": '#include "platform/posix/shell.h"\n#include <dirent.h>',
    "tests/platform_win32/shell_test.cpp": '#include "platform/win32/ansi.h"\n#include <commctrl.h>',
    "fuzz/CMakeLists.txt": "fuzz_profile.cpp",
    "fuzz/fuzz_profile.cpp": '#include "platform/posix/shell.h"\n#include "core/text.h"\n#include <unistd.h>',
    "tools/CMakeLists.txt": "add_executable(demo_driver demo_driver.cpp)",
    "tools/demo_driver.cpp": '#include "tools/windriver/ui.h"\n#include "core/path.h"\n#include <windows.h>',
    "tools/windriver/CMakeLists.txt": "ui.cpp",
    "tools/windriver/ui.h": "#pragma once\n#include <windows.h>",
    "tools/windriver/ui.cpp": '#include "tools/windriver/ui.h"\n#include "platform/win32/handles.h"',
    "platform/win32/handles.h": "#pragma once",
    "core/path.h": "#pragma once",
    "bench/CMakeLists.txt": "probe.cpp",
    "bench/probe.cpp": '#include "tools/windriver/ui.h"\n#include <psapi.h>',
    "tests/e2e/CMakeLists.txt": "e2e_test.cpp",
    "tests/e2e/e2e_test.cpp": '#include "tests/e2e/stick.h"\n#include "tools/windriver/ui.h"\n#include <gtest/gtest.h>',
    "tests/e2e/stick.h": '#pragma once\n#include "core/path.h"\n#include <windows.h>',
    # Not scanned: the build's own tree and what git keeps.
    "build/native/CMakeFiles/x.cpp": "#include <windows.h>",
    ".git/hooks/x.h": "#include <windows.h>",
}

# (what it shows, files added or replaced, the fault's file and words)
HOLES = [
    ("a Windows header spelled with capitals in core", {"core/a.h": "#include <Windows.h>"},
     "core/a.h: includes <Windows.h>, a Windows header"),
    ("a Windows header other than windows.h", {"forms/a.h": "#include <objbase.h>"}, "forms/a.h: includes <objbase.h>"),
    ("one no list could name", {"app/a.h": "#include <WinNls.h>"}, "app/a.h: includes <WinNls.h>"),
    ("a Windows header in a platform interface", {"platform/a.h": "#include <shellapi.h>"},
     "platform/a.h: includes <shellapi.h>"),
    ("the runtime's threads in the product", {"backup/a.h": "#include <thread>"}, "backup/a.h: includes <thread>"),
    ("the runtime's threads in the Windows adapter", {"platform/win32/a.h": "#include <mutex>"},
     "platform/win32/a.h: includes <mutex>"),
    ("a Windows header in the POSIX adapter", {"platform/posix/a.h": "#include <windows.h>"},
     "platform/posix/a.h: includes <windows.h>"),
    ("a Windows header in the composition root", {"main.cpp": "#include <windows.h>"}, "main.cpp: includes <windows.h>"),
    ("a Windows header in a native test", {"tests/core/a.h": "#include <windows.h>"},
     "tests/core/a.h: includes <windows.h>"),
    ("a Windows header in the tests' support", {"tests/support/a.h": "#include <windows.h>"},
     "tests/support/a.h: includes <windows.h>"),
    ("a Windows header in a header kind the old check skipped", {"core/a.hpp": "#include <windows.h>"},
     "core/a.hpp: includes <windows.h>"),
    ("a POSIX header in core", {"core/a.h": "#include <unistd.h>"}, "core/a.h: includes <unistd.h>, a POSIX header"),
    ("a POSIX header in the Win32 adapter", {"platform/win32/a.h": "#include <sys/stat.h>"},
     "platform/win32/a.h: includes <sys/stat.h>"),
    ("a POSIX header in the window driver", {"tools/windriver/a.h": "#include <dirent.h>"},
     "tools/windriver/a.h: includes <dirent.h>"),
    ("a test framework in the product", {"core/a.h": "#include <gtest/gtest.h>"},
     "core/a.h: includes <gtest/gtest.h>, a test framework"),
    ("a folder that is no layer", {"util/a.h": "#pragma once"}, "util/a.h: in util/, which is no known"),
    ("a source at the root beside main.cpp", {"extra.cpp": ""}, "extra.cpp: in the source root, which is no known"),
    ("a folder inside a layer", {"core/sub/a.h": "#pragma once"}, "core/sub/a.h: in core/sub/, which is no known"),
    ("a folder named build inside a layer", {"app/build/a.h": "#include <windows.h>"}, "app/build/a.h: in app/build/"),
    ("a test folder of no layer", {"tests/misc/a.h": "#pragma once"}, "tests/misc/a.h: in tests/misc/"),
    ("a folder inside tools", {"tools/other/a.h": "#pragma once"}, "tools/other/a.h: in tools/other/"),
    ("an include from a folder that is no layer", {"core/a.h": '#include "docs/notes.txt"', "docs/notes.txt": ""},
     'core/a.h: includes "docs/notes.txt", in a folder that is no known place'),
    ("a sibling window folder", {"keeping/a.h": '#include "initials/frm_initialen.h"'},
     'keeping/a.h: includes "initials/frm_initialen.h" from initials/, a sibling on the floor of keeping'),
    ("the other way between siblings", {"initials/a.h": '#include "keeping/frm_backups.h"'},
     "a sibling on the floor of initials"),
    ("siblings below the windows", {"formstate/a.h": '#include "shellcopy/file_operation.h"'},
     "from shellcopy/, a sibling on the floor of formstate"),
    ("a window folder above language", {"language/a.h": '#include "keeping/frm_backups.h"'},
     "language/a.h: includes \"keeping/frm_backups.h\" from keeping/, a layer above language"),
    ("the backup run reaching a window", {"backup/a.h": '#include "language/language.h"'}, "a layer above backup"),
    ("core reaching the model", {"core/a.h": '#include "forms/form.h"'}, "a layer above core"),
    ("the composition root included", {"app/a.h": '#include "main.cpp"'}, 'app/a.h: includes "main.cpp"'),
    ("a window reaching an adapter", {"app/a.h": '#include "platform/posix/shell.h"'},
     'app/a.h: includes "platform/posix/shell.h", an adapter only its own folder may know'),
    ("one adapter reaching the other", {"platform/posix/a.h": '#include "platform/win32/ansi.h"'},
     "platform/posix/a.h: includes \"platform/win32/ansi.h\", an adapter"),
    ("a test above the layer it tests", {"tests/language/a.h": '#include "app/hauptform.h"'},
     'tests/language/a.h: includes "app/hauptform.h" from app/, a layer above language'),
    ("a test of a window reaching its sibling", {"tests/keeping/a.h": '#include "initials/frm_initialen.h"'},
     "tests/keeping/a.h: includes \"initials/frm_initialen.h\" from initials/, a sibling"),
    ("a test of an adapter above the platform", {"tests/platform_win32/a.h": '#include "app/hauptform.h"'},
     "a layer above platform"),
    ("a test reaching an adapter", {"tests/core/a.h": '#include "platform/posix/shell.h"'},
     'tests/core/a.h: includes "platform/posix/shell.h", an adapter'),
    ("a test of the other adapter", {"tests/platform_posix/a.h": '#include "platform/win32/ansi.h"'}, "an adapter"),
    ("a test reaching another test folder", {"tests/core/a.h": '#include "tests/language/fixture.h"'},
     'tests/core/a.h: includes "tests/language/fixture.h" of tests/language/'),
    ("the support reaching a test folder", {"tests/support/a.h": '#include "tests/language/fixture.h"'},
     'tests/support/a.h: includes "tests/language/fixture.h" of tests/language/'),
    ("the fuzz targets above the adapter they fuzz", {"fuzz/a.h": '#include "app/hauptform.h"'},
     'fuzz/a.h: includes "app/hauptform.h" from app/, a layer above platform'),
    ("the product reaching a test", {"app/a.h": '#include "tests/support/app_harness.h"'},
     'app/a.h: includes "tests/support/app_harness.h"; the product knows no test'),
    ("the product reaching its driver", {"app/a.h": '#include "tools/windriver/ui.h"'},
     "the product and its tests know nothing of what drives the exe"),
    ("the driver reaching the product", {"tools/a.h": '#include "app/hauptform.h"'},
     'tools/a.h: includes "app/hauptform.h"; code that drives the exe knows none of the product'),
    ("the acceptance suite reaching the tests' support", {"tests/e2e/a.h": '#include "tests/support/app_harness.h"'},
     "tests/e2e/a.h: includes \"tests/support/app_harness.h\"; code that drives the exe"),
    ("an include not named from the source root", {"tests/language/a.h": '#include "support/app_harness.h"'},
     'tests/language/a.h: includes "support/app_harness.h", not a path from the source root'),
    ("a source left out of its list", {"forms/extra.cpp": '#include "forms/form.h"'},
     "forms/extra.cpp: not listed in forms/CMakeLists.txt"),
    ("a layer's sources out of order",
     {"forms/CMakeLists.txt": "add_library(forms STATIC\n  form.cpp\n  control.cpp\n)",
      "forms/control.cpp": '#include "forms/form.h"'},
     "forms/CMakeLists.txt: add_library(forms) lists control.cpp after form.cpp, out of order"),
    ("a suite's tests out of order",
     {"tests/CMakeLists.txt": "vk_suite(core\n  core/text_test.cpp\n  core/path_test.cpp\n)\nvk_suite(language "
                              "language/language_test.cpp)\nsupport/app_harness.cpp platform_posix/shell_test.cpp "
                              "platform_win32/shell_test.cpp",
      "tests/core/path_test.cpp": '#include "core/path.h"\n#include <gtest/gtest.h>'},
     "tests/CMakeLists.txt: vk_suite(core) lists core/path_test.cpp after core/text_test.cpp, out of order"),
    ("two units in a circle", {"forms/form.cpp": '#include "forms/form.h"\n#include "forms/program.h"',
                               "forms/program.h": '#pragma once\n#include "forms/form.h"'},
     "forms/form <-> forms/program: units that include each other in a circle"),
]


def run(files):
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text + "\n", encoding="utf-8")
        done = subprocess.run([sys.executable, str(CHECK), str(root), *FLOORS], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayers(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn(": 0 faults", out)

    def test_each_hole_is_a_fault(self):
        for what, files, fault in HOLES:
            with self.subTest(what):
                code, out = run({**CLEAN, **files})
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)
                # The one fault the change brings, no others.
                self.assertIn(": 1 faults", out)


if __name__ == "__main__":
    unittest.main()
