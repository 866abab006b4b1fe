"""Finds the asset names the game's C++ code names, and checks them against a set of files.

A name is a string literal ending in .png, .jpg, .mp3 or .m4a.  Adjacent literals are
joined the way the compiler joins them; comments are skipped.  A printf-style number
(%d, %02d, %i, %u) is expanded with the range the asset list gives that family; a
pattern the asset list does not know must still match at least one file.
"""
import os
import re

EXTENSIONS = (".png", ".jpg", ".mp3", ".m4a")
SOURCE_EXTENSIONS = (".cpp", ".hpp", ".h", ".cc")
_CONVERSION = re.compile(r"%[-+ 0#]*\d*[diu]|%s|\{\}")


_RAW_PREFIXES = ("R", "u8R", "uR", "UR", "LR")
_PREFIX = re.compile(r"(?:u8|u|U|L)?R?\"")


def string_literals(text):
    """The string literals of C++ source text, adjacent ones joined, comments skipped."""
    return [v for v, _, _ in literal_tokens(text)]


def literal_tokens(text):
    """(value, start, end) of every string literal, adjacent ones joined."""
    out = []
    start = 0
    i, n = 0, len(text)
    pending = None  # a literal that the next one may still join
    while i < n:
        ch = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            continue
        if ch == "'" and not (i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if ch == '"':
            k = i
            while k > 0 and (text[k - 1].isalnum() or text[k - 1] == "_"):
                k -= 1
            if text[k:i] in _RAW_PREFIXES:
                close = text.find("(", i)
                delim = text[i + 1:close]
                end = text.find(")" + delim + '"', close)
                value = text[close + 1:end]
                i = end + len(delim) + 2
            else:
                j = i + 1
                buf = []
                while j < n and text[j] != '"':
                    if text[j] == "\\" and j + 1 < n:
                        buf.append(_ESCAPES.get(text[j + 1], text[j + 1]))
                        j += 2
                    else:
                        buf.append(text[j])
                        j += 1
                value = "".join(buf)
                i = j + 1
            if pending is None:
                pending, start = value, k
            else:
                pending += value
            end = i
            continue
        if pending is not None and not ch.isspace() and not _PREFIX.match(text, i):
            out.append((pending, start, end))
            pending = None
        i += 1
    if pending is not None:
        out.append((pending, start, end))
    return out


_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def _base(name):
    return name.replace("\\", "/").rsplit("/", 1)[-1]


def _is_asset(name):
    return name.endswith(EXTENSIONS) and len(name) >= 4


def _starts_a_name(name):
    return bool(name) and (name[0].isalnum() or _CONVERSION.match(name) is not None)


# What may stand between a name's first part and its numbered ending:
# "Color" + std::to_string(n) + "_ipad.png", "Short_Hair" + number + "_ipad.png",
# or a table row {"dog_hairband", "_pannel_ipad.png", 0, 19}.
_JOIN_NUMBER = re.compile(r"^\s*\+\s*(?:std::)?(?:to_string\s*\([^()]*\)|[A-Za-z_][\w:.>-]*(?:\(\))?)\s*\+\s*$")
_JOIN_ROW = re.compile(r"^\s*,\s*$")
_ROW_RANGE = re.compile(r"\s*,\s*(-?\d+)\s*,\s*(-?\d+)")


def asset_references(text):
    """What the code asks for: ("name", name), ("pattern", printf pattern),
    ("range", pattern, first, last) or ("suffix", ending) for a name built elsewhere."""
    toks = literal_tokens(text)
    refs = []
    for k, (value, start, end) in enumerate(toks):
        name = _base(value)
        if not _is_asset(name):
            continue
        if _starts_a_name(name):
            refs.append(("pattern", name) if _CONVERSION.search(name) else ("name", name))
            continue
        prev = toks[k - 1] if k > 0 else None
        between = text[prev[2]:start] if prev else ""
        if prev and _starts_a_name(prev[0]) and not _is_asset(prev[0]):
            if _JOIN_ROW.match(between):
                m = _ROW_RANGE.match(text, end)
                if m:
                    refs.append(("range", prev[0] + "%d" + name, int(m.group(1)), int(m.group(2))))
                    continue
                refs.append(("pattern", prev[0] + "%d" + name))
                continue
            if _JOIN_NUMBER.match(between):
                refs.append(("pattern", prev[0] + "%d" + name))
                continue
        if not (name.startswith(".") and name.count(".") == 1):
            refs.append(("suffix", name))
    return refs


def asset_literals(text):
    """The asset names written out whole in the text (printf patterns kept as they are)."""
    return [r[1] for r in asset_references(text) if r[0] in ("name", "pattern")]


def source_files(root):
    if not os.path.isdir(root):
        return []
    out = []
    for d, _, files in os.walk(root):
        for f in files:
            if f.endswith(SOURCE_EXTENSIONS):
                out.append(os.path.join(d, f))
    return sorted(out)


def expand(literal, family_of):
    """(names the literal stands for, None) or (None, regex) when its family is unknown."""
    if not _CONVERSION.search(literal):
        return [literal], None
    entry = family_of(literal)
    if entry is not None:
        return [n for n, _ in entry.names()], None
    pieces = _CONVERSION.split(literal)
    return None, re.compile("^" + "(.+)".join(re.escape(p) for p in pieces) + "$")


def check(roots, available, family_of):
    """Problems found: (file, reference, why) for every name not in `available`."""
    problems = []
    for path in [p for r in roots for p in source_files(r)]:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for ref in asset_references(text):
            kind, what = ref[0], ref[1]
            if kind == "suffix":
                if not any(a.endswith(what) for a in available):
                    problems.append((path, what, "no generated file ends so"))
                continue
            if kind == "range":
                names = [what.replace("%d", str(n), 1) for n in range(ref[2], ref[3] + 1)]
                rx = None
            else:
                names, rx = expand(what, family_of)
            if names is not None:
                missing = [n for n in names if n not in available]
                if missing:
                    problems.append((path, what, "not generated: " + ", ".join(missing[:5])))
            elif not any(rx.match(a) for a in available):
                problems.append((path, what, "matches no generated file"))
    return problems
