"""Two generator runs give the same bytes: the build's files and a fresh run."""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

import support
from snugart import manifest


class DeterminismTest(unittest.TestCase):
    def test_a_second_run_makes_identical_files(self):
        built = support.asset_dir()
        python = os.environ.get("SNUG_ASSET_PYTHON", sys.executable)
        with tempfile.TemporaryDirectory() as fresh:
            subprocess.run([python, os.path.join(support.ASSET_SOURCE, "generate.py"), "--out", fresh],
                           check=True, stdout=subprocess.DEVNULL)
            names = manifest.names()
            _, mismatch, errors = filecmp.cmpfiles(built, fresh, names, shallow=False)
            self.assertEqual(errors, [], "missing from one of the runs")
            self.assertEqual(mismatch, [], "files that differ between two runs")


if __name__ == "__main__":
    unittest.main()
