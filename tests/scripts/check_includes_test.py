"""The include check on small trees: each case adds one include to a clean tree and says what the
check must report (None: nothing)."""
import contextlib
import importlib.machinery
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
checker = importlib.machinery.SourceFileLoader(
    "check_includes", os.path.join(HERE, "..", "..", "scripts", "check-includes")).load_module()

CMAKE = """
island_module(engine_core   engine/core   engine_math Threads::Threads)
island_module(engine_render engine/render engine_core  # GL
                                          PkgConfig::GLES)
island_module(toolkit       toolkit       engine_core engine_render)
island_module(game_enums    game/enums    engine_core)
island_module(game          game          game_enums toolkit engine_render EXCLUDE enums)
"""

CLEAN = {
    "engine/core/Object.h": [],
    "engine/render/Mesh.h": ["engine/core/Object.h"],
    "toolkit/Types.h": ["engine/core/Object.h"],
    "game/enums/Kind.h": [],
    "game/base/MB.h": ["engine/render/Mesh.h", "game/enums/Kind.h"],
    "game/ship/Ship.h": ["game/base/MB.h"],
    "game/leftovers/Bot.h": ["game/base/MB.h"],
    "game/world/Island.cpp": ["game/ship/Ship.h", "game/world/Island.h", "toolkit/Types.h"],
    "game/world/Island.h": [],
    "game/player/Player.cpp": ["game/world/Island.h"],
    "app/main.cpp": ["game/player/Player.h", "engine/core/Object.h"],
}

CASES = [
    # (file, the include added to it, what the report must say)
    (None, None, None),
    ("engine/core/Object.cpp", "engine/render/Mesh.h", "engine_core does not link engine_render"),
    ("toolkit/Helper.cpp", "game/base/MB.h", "toolkit does not link game"),
    ("game/base/MB.cpp", "app/main.h", "game does not link app"),
    ("game/enums/Kind.cpp", "game/base/MB.h", "game_enums does not link game"),
    ("game/base/MB.cpp", "game/player/Player.h", "game/player stands above game/base"),
    ("game/world/Island.cpp", "game/player/Player.h", "game/player stands above game/world"),
    ("game/ship/Ship.cpp", "game/leftovers/Bot.h", "game/leftovers stands beside game/ship"),
    ("game/Boot.cpp", "game/player/Player.h", None),  # the root files stand above every folder
    ("game/player/Player.cpp", "game/Boot.h", "game/*.h stands above game/player"),
    ("game/fishing/Rod.cpp", "game/base/MB.h", "game/fishing/ has no place in GAME_FOLDERS"),
    ("game/enums/Kind.cpp", "toolkit/Types.h", None),  # renames only: no toolkit library needed
    ("engine/core/Object.cpp", "bench/Timer.h", "no module of CMakeLists.txt holds"),
]


def write_tree(root, files):
    with open(os.path.join(root, "CMakeLists.txt"), "w") as f:
        f.write(CMAKE)
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("#pragma once\n" + "".join(f'#include "{i}"\n' for i in includes) + "#include <vector>\n")


class CheckIncludesTest(unittest.TestCase):
    def test_each_upward_include_is_reported_with_its_file_and_line(self):
        for file, include, says in CASES:
            with self.subTest(file=file, include=include), tempfile.TemporaryDirectory() as root:
                files = {k: list(v) for k, v in CLEAN.items()}
                if file:
                    files.setdefault(file, []).append(include)
                write_tree(root, files)
                problems = checker.check(root)
                if says is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    line = len(files[file]) + 1  # after "#pragma once" and the includes before it
                    self.assertTrue(problems[0].startswith(f"{file}:{line}: "), problems[0])
                    self.assertIn(says, problems[0])

    def test_a_renaming_header_is_checked_by_what_it_includes(self):
        with tempfile.TemporaryDirectory() as root:
            files = {k: list(v) for k, v in CLEAN.items()}
            files["toolkit/Types.h"] = ["engine/render/Mesh.h"]  # needs the GL module now
            files["game/enums/Kind.cpp"] = ["toolkit/Types.h"]
            write_tree(root, files)
            problems = checker.check(root)
            self.assertEqual(len(problems), 1, problems)
            self.assertIn("game/enums/Kind.cpp:2: through toolkit/Types.h:2: includes engine/render/Mesh.h", problems[0])

    def test_the_program_exits_1_on_a_problem_and_0_on_a_clean_tree(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            with contextlib.redirect_stdout(io.StringIO()) as out:
                self.assertEqual(checker.main(["check-includes", root]), 0)
                write_tree(root, {**CLEAN, "game/base/MB.cpp": ["game/world/Island.h"]})
                self.assertEqual(checker.main(["check-includes", root]), 1)
            self.assertIn("game/base/MB.cpp:2: includes game/world/Island.h", out.getvalue())


if __name__ == "__main__":
    unittest.main()
