"""Every asset the game's C++ code names is in the generated set."""
import os
import unittest

import support
import scan_names
from snugart import manifest


class GameNamesTest(unittest.TestCase):
    def test_every_name_in_the_game_sources_is_generated(self):
        game = os.environ.get("SNUG_GAME_DIR", os.path.join(support.HERE, "..", "..", "game"))
        available = set(os.listdir(support.asset_dir()))
        problems = scan_names.check([game], available, manifest.family_of)
        report = "\n".join("%s: %r %s" % p for p in problems)
        self.assertEqual(problems, [], "asset names in the game that the generator does not make:\n" + report)


if __name__ == "__main__":
    unittest.main()
