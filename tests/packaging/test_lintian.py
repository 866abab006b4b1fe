"""lintian, at its most demanding (--pedantic), has nothing to say against the .deb: no error, no
warning, no pedantic note."""
import glob
import os
import shutil
import unittest

import installed
from installed import run


class LintianTest(unittest.TestCase):
    def test_the_deb_is_clean(self):
        if not shutil.which("lintian"):
            self.fail("lintian is not installed (scripts/install-deps.sh installs it)")
        work = installed.scratch(self)
        out = run([installed.CPACK, "--config", os.path.join(installed.BUILD, "CPackConfig.cmake"), "-G", "DEB",
                   "-B", work], timeout=600)
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        (deb,) = glob.glob(os.path.join(work, "*.deb"))
        out = run(["lintian", "--pedantic", "--display-info", "--no-tag-display-limit", deb], timeout=600)
        tags = [line for line in out.stdout.splitlines() if line[:2] in ("E:", "W:", "P:")]
        self.assertEqual(tags, [], out.stdout + out.stderr)
        self.assertIn(out.returncode, (0,), out.stdout + out.stderr)


if __name__ == "__main__":
    unittest.main()
