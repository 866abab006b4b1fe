"""SIZES.md documents exactly the generator's size table."""
import os
import re
import unittest

import support
from snugart.sizes import SIZES


class SizeTableDocTest(unittest.TestCase):
    def test_the_document_matches_the_table(self):
        text = open(os.path.join(support.ASSET_SOURCE, "SIZES.md"), encoding="utf-8").read()
        rows = {}
        for m in re.finditer(r"^\|\s*`([a-z_]+)`\s*\|\s*(\d+)\s*x\s*(\d+)\s*\|", text, re.M):
            self.assertNotIn(m.group(1), rows, "row %s appears twice" % m.group(1))
            rows[m.group(1)] = (int(m.group(2)), int(m.group(3)))
        self.assertEqual(rows, SIZES)


if __name__ == "__main__":
    unittest.main()
