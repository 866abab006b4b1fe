"""What the include paths cannot hold back: the platform's own headers sit in /usr/include for every
library, and a relative path climbs out of any include root. The game, the runtime and the engine core include
neither, so that everything platform-specific stays in a backend or a host.

    platform_includes.py <source tree>     prints each offence, exits 1 when there is one
"""
import pathlib
import re
import sys

# SDL, GL and EGL, curl, JNI, Emscripten, and the libraries the backends wrap.
PLATFORM = re.compile(r"^(SDL2?/|SDL\.h|GL/|GLES2?/|GLES3/|EGL/|KHR/|curl/|jni\.h|emscripten|stb/|"
                      r"turbojpeg\.h|jpeglib\.h|libav|libsw|android/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def offences(path):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        bracket, name = match.groups()
        if bracket == "<" and PLATFORM.match(name):
            yield number, f"platform header <{name}>"
        elif bracket == '"' and ".." in pathlib.PurePosixPath(name).parts:
            yield number, f'relative path "{name}"'


def layer_files(root):
    for path in sorted((root / "game").rglob("*")):
        yield path
    # The runtime knows no platform either: the host hands it the services.
    for path in sorted((root / "runtime").rglob("*")):
        yield path
    # The core's own folder and its service interfaces; engine/backends/ is where platforms belong.
    for path in sorted((root / "engine").glob("*")):
        yield path
    for path in sorted((root / "engine" / "services").glob("*")):
        yield path


def main(root):
    found = 0
    for path in layer_files(root):
        if path.suffix not in (".cpp", ".hpp", ".h", ".inc"):
            continue
        for number, what in offences(path):
            print(f"{path.relative_to(root)}:{number}: {what}")
            found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
