"""A manual page made from a program's --help, so the two never disagree.

    man_page.py --program PATH --name snugtail --summary "..." --date-from NEWS --version V
                --replace BUILD=INSTALLED ... --out snugtail.6.gz

The help's first line ("usage: ...") is the synopsis, its option lines ("  --name ARG   what it does")
the OPTIONS, every other line a paragraph of the DESCRIPTION. --replace swaps the build tree's
folders the help names for the installed ones. The page is gzipped without a name or a time in its
header, and dated by the newest release in NEWS, so the same sources give the same bytes."""
import argparse
import gzip
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import news  # noqa: E402

OPTION = re.compile(r"^  (-\S+(?: [^ ].*?)?)(?:\s{2,}(.*))?$")


def roff(text):
    """Text as roff shows it: backslashes and leading dots or quotes escaped, hyphens as minus signs."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def page(help_text, name, summary, description, date, version):
    lines = help_text.rstrip("\n").split("\n")
    usage = lines[0]
    if not usage.startswith("usage: "):
        raise SystemExit("%s --help: the first line is not 'usage: ...'" % name)
    out = [
        '.TH %s 6 "%s" "%s %s" "Games"' % (name.upper(), date, name, version),
        ".SH NAME",
        "%s \\- %s" % (roff(name), roff(summary)),
        ".SH SYNOPSIS",
        ".B %s" % roff(name),
        roff(usage[len("usage: ") + len(name):].strip()),
        ".SH DESCRIPTION",
        roff(description),
    ]
    options = []
    paragraph = False
    for line in lines[1:]:
        match = OPTION.match(line)
        if match and line.startswith("  -"):
            options.append([match.group(1).strip(), (match.group(2) or "").strip()])
        elif line.startswith("    ") and options:
            options[-1][1] += " " + line.strip()
        elif line.strip():
            # Lines in a row are one paragraph, as the help wraps them.
            if not paragraph:
                out.append(".PP")
            out.append(roff(line.strip()))
            paragraph = True
            continue
        paragraph = False
    if options:
        out.append(".SH OPTIONS")
        for flag, what in options:
            out.append(".TP")
            out.append(".B %s" % roff(flag))
            out.append(roff(what))
    out.append(".SH SEE ALSO")
    out.append("The game's home is its menu entry; %s \\-\\-help prints this page's options." % roff(name))
    return "\n".join(out) + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--name", required=True)
    ap.add_argument("--summary", required=True)
    ap.add_argument("--description", required=True, help="the DESCRIPTION's first paragraph")
    ap.add_argument("--news", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--replace", action="append", default=[], metavar="FROM=TO")
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    env = {k: v for k, v in os.environ.items() if not k.startswith("SNUGTAIL_")}
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    done = subprocess.run([args.program, "--help"], capture_output=True, text=True, env=env, timeout=60)
    if done.returncode != 0:
        raise SystemExit("%s --help failed: %s" % (args.program, done.stderr))
    text = done.stdout
    for pair in args.replace:
        old, new = pair.split("=", 1)
        if not old:
            raise SystemExit("--replace %s: nothing to replace" % pair)
        text = text.replace(old, new)
    with open(args.news, encoding="utf-8") as f:
        date = news.parse(f.read())[0][1].isoformat()
    data = gzip.compress(page(text, args.name, args.summary, args.description, date, args.version).encode(), compresslevel=9, mtime=0)
    news.write_if_changed(args.out, data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
