#!/usr/bin/env python3
"""check_links.py FILE_OR_FOLDER...: every relative link and image in the
Markdown files given (a folder: its *.md files) names a file that exists and,
with #anchor, a heading of that file as GitHub names it. Prints each broken
link as FILE:LINE: target: reason and exits with 1 when there is one."""
import re
import sys
from pathlib import Path

FENCE = re.compile(r"^\s*(```|~~~)")
INLINE_CODE = re.compile(r"`[^`]*`")
# The end of [text](target) or ![alt](target), whose text may have begun on a line before.
LINK = re.compile(r"\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(path):
    """The file's lines with their numbers, code blocks left out."""
    in_fence = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            in_fence = not in_fence
            continue
        if not in_fence:
            yield number, line


def slug(heading):
    """GitHub's anchor for a heading: its text lower-cased, punctuation
    dropped, blanks made hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").lower()
    text = "".join(c for c in text if c.isalnum() or c in "-_ ")
    return text.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        found, seen = set(), {}
        for _, line in prose_lines(path):
            match = HEADING.match(line)
            if match:
                base = slug(match.group(2))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else f"{base}-{count}")
        cache[path] = found
    return cache[path]


def broken_links(path):
    for number, line in prose_lines(path):
        code = [span.span() for span in INLINE_CODE.finditer(line)]
        for match in LINK.finditer(line):
            if any(start < match.start() < end for start, end in code):
                continue  # written as code, not a link
            target = match.group(1)
            if EXTERNAL.match(target):
                continue
            file_part, _, anchor = target.partition("#")
            linked = (path.parent / file_part).resolve() if file_part else path.resolve()
            if not linked.exists():
                yield number, target, "no such file"
            elif anchor and linked.suffix != ".md":
                yield number, target, "an anchor into a file that is no Markdown"
            elif anchor and anchor not in anchors(linked):
                yield number, target, f"no heading with the anchor #{anchor} in {linked.name}"


def markdown_files(arguments):
    for argument in map(Path, arguments):
        yield from sorted(argument.glob("*.md")) if argument.is_dir() else [argument]


def main(arguments):
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    broken = 0
    for path in markdown_files(arguments):
        for number, target, reason in broken_links(path):
            print(f"{path}:{number}: {target}: {reason}")
            broken += 1
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
