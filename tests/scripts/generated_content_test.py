"""The committed content is what the generators write: both run into a temporary folder, and
every file they write must equal the committed one byte for byte, and every committed file that
says it was written by a generator must still be written by one."""
import os
import subprocess
import sys
import tempfile
import unittest

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
# The sound generator takes the longest (half a minute of synthesis).
GENERATORS = ["generate_world.py", "generate_ui.py", "generate_leftovers.py", "generate_audio.py"]
MARK = "// Written by content/tools/"


def files_under(root):
    out = set()
    for dirpath, _, names in os.walk(root):
        for name in names:
            out.add(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))
    return out


class GeneratedContentTest(unittest.TestCase):
    def test_the_generators_write_the_committed_files(self):
        resources = os.path.join(CONTENT, "resources")
        with tempfile.TemporaryDirectory() as out:
            for g in GENERATORS:
                subprocess.run([sys.executable, "-B", os.path.join(CONTENT, "tools", g), "--resources", out], check=True)
            written = files_under(out)
            self.assertTrue(written)
            for path in sorted(written):
                with self.subTest(file=path):
                    committed = os.path.join(resources, path)
                    self.assertTrue(os.path.exists(committed), f"{path} is written but not committed")
                    with open(os.path.join(out, path), "rb") as a, open(committed, "rb") as b:
                        same = a.read() == b.read()
                    self.assertTrue(same, f"content/resources/{path} differs from what its generator "
                                    "writes: run the generator and commit the result")
        for path in sorted(files_under(resources) - written):
            with open(os.path.join(resources, path), errors="replace") as f:
                first = f.readline()
            with self.subTest(file=path):
                self.assertFalse(first.startswith(MARK), f"{path} says it is generated, but no generator writes it")


if __name__ == "__main__":
    unittest.main()
