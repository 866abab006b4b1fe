"""Snugtail's picture and sound generator: every asset is drawn or synthesised here."""
