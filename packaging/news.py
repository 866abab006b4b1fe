"""Turns NEWS (at the root) into what the package carries: a Debian changelog (gzipped, for
share/doc/snugtail/changelog.gz) and the AppStream <releases> element of the metainfo.

    news.py --news NEWS --version 30.4 --changelog OUT.gz --releases OUT.xml --maintainer "N <m>"

Fails when NEWS is not in its form or its newest release is not --version, so the two stay in step.
Both outputs depend on NEWS alone (no clock), so a rebuild makes the same bytes."""
import argparse
import datetime
import gzip
import re
import sys
from xml.sax.saxutils import escape

HEADING = re.compile(r"^(\d+(?:\.\d+)+) \((\d{4}-\d{2}-\d{2})\)$")


def parse(text):
    """[(version, date, [item, ...]), ...] newest first. The lines before the first heading are the
    file's own introduction."""
    releases = []
    for number, line in enumerate(text.splitlines(), 1):
        heading = HEADING.match(line)
        if heading:
            date = datetime.date.fromisoformat(heading.group(2))
            releases.append((heading.group(1), date, []))
        elif not releases or not line.strip():
            continue
        elif line.startswith("  * "):
            releases[-1][2].append(line[4:].strip())
        elif line.startswith("    ") and releases[-1][2]:
            releases[-1][2][-1] += " " + line.strip()
        else:
            raise SystemExit("NEWS:%d: expected '  * an item' or its continuation, indented by four" % number)
    if not releases:
        raise SystemExit("NEWS: no release in it")
    for version, _, items in releases:
        if not items:
            raise SystemExit("NEWS: release %s lists no change" % version)
    return releases


def wrap(text, first, rest, width=79):
    lines, line = [], first
    for word in text.split():
        if len(line) + 1 + len(word) > width and line.strip() not in ("", "*"):
            lines.append(line)
            line = rest + word
        else:
            line = line + ("" if line.endswith(" ") else " ") + word
    lines.append(line)
    return lines


def changelog(releases, maintainer):
    out = []
    for version, date, items in releases:
        out.append("snugtail (%s) unstable; urgency=medium" % version)
        out.append("")
        for item in items:
            out.extend(wrap(item, "  * ", "    "))
        out.append("")
        stamp = datetime.datetime.combine(date, datetime.time(), datetime.timezone.utc)
        out.append(" -- %s  %s" % (maintainer, stamp.strftime("%a, %d %b %Y %H:%M:%S +0000")))
        out.append("")
    return "\n".join(out[:-1]) + "\n"


def releases_xml(releases):
    out = ["  <releases>"]
    for version, date, items in releases:
        out.append('    <release version="%s" date="%s">' % (version, date.isoformat()))
        out.append("      <description>")
        out.append("        <ul>")
        for item in items:
            out.append("          <li>%s</li>" % escape(item))
        out.append("        </ul>")
        out.append("      </description>")
        out.append("    </release>")
    out.append("  </releases>")
    return "\n".join(out)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--news", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--maintainer", required=True)
    ap.add_argument("--changelog")
    ap.add_argument("--releases")
    ap.add_argument("--date", action="store_true", help="print the newest release's date as seconds since 1970")
    args = ap.parse_args(argv)
    with open(args.news, encoding="utf-8") as f:
        releases = parse(f.read())
    if releases[0][0] != args.version:
        raise SystemExit("NEWS: the newest release is %s, the project is %s" % (releases[0][0], args.version))
    if args.changelog:
        # mtime 0 and no name in the header: the same NEWS gives the same bytes.
        data = gzip.compress(changelog(releases, args.maintainer).encode(), compresslevel=9, mtime=0)
        write_if_changed(args.changelog, data)
    if args.releases:
        write_if_changed(args.releases, releases_xml(releases).encode())
    if args.date:
        stamp = datetime.datetime.combine(releases[0][1], datetime.time(), datetime.timezone.utc)
        print(int(stamp.timestamp()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
